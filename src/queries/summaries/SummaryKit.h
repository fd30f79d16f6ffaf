#pragma once
// Pieces the summary windows share: the scope option ("Empresa" / "Grupo")
// over CompanyScope, the open / settled boxes, the title list drill-down's
// amount columns, and the status words of the printed titles.
#include "db/CompanyScope.h"
#include "db/LedgerRules.h"
#include "queries/ScreenDefinition.h"

#include <QString>
#include <QStringList>

namespace fin {
class GridModel;
}

namespace fin::summaries {

inline const QString kScope = QStringLiteral("optOpçãoEmp");
inline const QString kState = QStringLiteral("chkTipoRec");
inline const QString kGrouping = QStringLiteral("optTipo");
inline const QString kDrillCaption = QStringLiteral("Consulte os Documentos");
inline const QString kTotalCaption = QStringLiteral("Total desta consulta");

// "Empresa" (0) or "Grupo" (1) in frame "Posição".
OptionGroup ScopeOption();
// The scope the parameters chose, for the user and company of the session.
CompanyScope ScopeOf(const ScreenParams& params, const Dialect& dialect);
// "Em Aberto" ticked, "Quitado" not; the last ticked box cannot be unticked
// and says `refused`.
CheckGroup StateChecks(const QString& refused);
Settlement StateOf(const ScreenParams& params);
// "- EM ABERTO", "- QUITADO" or "- EM ABERTO E QUITADO" after `prefix` ("" or " ").
QString StateWords(const ScreenParams& params, const QString& prefix = {});

// A grid amount as printed ("###,###,##0.00"); empty when the cell is (an amount
// that could not be converted).
QString PrintedAmount(const GridModel& model, int row, int column);

// "(X.ValorIRRF + ... + X.ValorOutroD + X.ValorDesconto )" of the side's taxes.
QString AbatementOf(const LedgerSide& side, const QString& table);
// "(X.ValorOutroC + X.ValorJuros + X.ValorMulta)".
QString AdditionOf(const QString& table);

// A title list format with `ninth` over the instalment or line column and
// `dateTitle` over the date; `nameTitle` over the partner's name; bank columns
// titled or left blank.
QString TitleFormat(const QString& nameTitle, const QString& ninth, const QString& dateTitle, bool bankTitles);

} // namespace fin::summaries
