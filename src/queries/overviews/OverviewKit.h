#pragma once
// Fragments the company overviews and the receivable-versus-payable summaries
// share: the company scope of the run, the forecast-document test, the
// status, category-group and account-kind choices, the title-list select
// list over allocation lines, and the printed period line.
#include "db/CompanyScope.h"
#include "db/LedgerRules.h"
#include "queries/QueryScreen.h"

#include <QString>
#include <QStringList>

namespace fin::overview {

// The company scope of the signed-in user in a mode.
CompanyScope scopeOf(const Dialect& dialect, ScopeMode mode);

// A document that is not a forecast (DOCUMENTO.TIPO '6'), on the side's header table.
QString notForecast(const LedgerRules& rules);
// The allocation line's instalment on the instalment key (instalment table = allocation table).
QString allocationInstalmentJoin(const LedgerSide& side);
// An allocation line whose instalment was not settled by the cancellation document.
QString allocationNotCancelled(const LedgerRules& rules);
// The rules of the side's allocation lines as the statement's rows: the
// allocation table where the instalment table would stand.
LedgerRules allocationRules(const LedgerSide& side, const Dialect& dialect);

// "Em Aberto" / "Quitado" boxes (chkTipoRec): the condition on a settlement
// date column; empty when both are ticked.
QString statusOn(const ScreenParams& params, const QString& column);
// " - EM ABERTO", " - QUITADO", " - EM ABERTO E QUITADO".
QString statusSuffix(const ScreenParams& params);
// "Receita" / "Despesa" boxes (chkTipoCat): CATEGORIA.GRUPO = 'R' / 'D' when
// only one is ticked.
QString categoryGroup(const ScreenParams& params);
// " - SEM PREVISÃO" / " - COM PREVISÃO".
QString forecastSuffix(const ScreenParams& params);

// The period line of the summaries: the basis caption in capitals, then the
// period (" DE: ", " A PARTIR DE: ", " ATÉ: ", ": TODOS OS REGISTROS").
QString periodLine(const QString& basisCaption, const ScreenParams& params);

// "code - name" / "code" as a level cell shows it.
QString codeAndName(const QString& code, const QString& name);

// The parts of a summary joined by UNION ALL and ordered.
QString unionAll(const QStringList& parts, const QString& orderBy);

// The title-list statement's select list over allocation lines (TitleListColumns).
struct AllocationList {
    QString parcela;          // the column-9 item
    QString emissao;          // the listed date
    QString banco = QStringLiteral("' '"), agencia = QStringLiteral("' '"), conta = QStringLiteral("' '");
    bool negate = false;      // payables in a mixed list
};
QString allocationSelect(const LedgerRules& alloc, const AllocationList& list);

// The title list's header with column 9 and 10 titled.
QString titleLayout(const QString& column9, const QString& column10, bool blankPartner = false,
                    const QString& bankTitles = {});

} // namespace fin::overview
