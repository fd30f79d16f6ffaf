#pragma once
// Pieces the partner windows share: the forecast-document exclusion, the
// partner key range, the "Docto. de Previsão" box, the printed title
// suffixes of the open / settled choice, and the column widths of codes
// compared as literals.
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/InstalmentKey.h"
#include "db/LedgerRules.h"
#include "queries/ScreenDefinition.h"

#include <QString>

namespace fin::partners {

inline const QString kForecast = QStringLiteral("chkDocPrevisao");
inline const QString kState = QStringLiteral("chkTipoRec");

// "Docto. de Previsão", cleared: forecast documents (DOCUMENTO.TIPO '6') are left out.
CheckGroup ForecastBox();
// "Em Aberto" / "Quitado" of frame "Tipo de Documento" ("Em Aberto" ticked).
CheckGroup StateBoxes(const QString& frameCaption, const QString& noneMessage);

// NOT EXISTS a DOCUMENTO row of the header's company and type with TIPO '6';
// empty when the box is ticked.
QString ForecastExclusion(const QString& documentTable, const ScreenParams& params);
QString ForecastExclusion(const QString& documentTable);

// Open, settled or both by the state boxes.
Settlement StateChoice(const ScreenParams& params);
// " - EM ABERTO", " - QUITADO" or " - EM ABERTO E QUITADO".
QString StateSuffix(const ScreenParams& params);

// The partner key (type followed by code) of `prefix` between the typed ends of
// the pairs "TipoEmpresa" and "CódigoEmpresa".
QString PartnerRange(const ScreenDefinition& definition, const ScreenParams& params, const QString& prefix,
                     const Dialect& dialect);
// "C-00001 ATÉ T-99999": both ends of the partner pairs as printed.
QString PartnerRangeText(const ScreenDefinition& definition, const ScreenParams& params,
                         const QString& separator = QStringLiteral(" ATÉ "));

// A code blank-padded to the width of its column, as stored.
QString Padded(const QString& code, int width);

// The companies of the group, txtEmpresaInicial / txtEmpresaFinal, "00" to "99".
RangePair GroupCompanies(const QString& message);

// The day of a date field; `otherwise` when it is NULL.
QDate DayOf(const Recordset& rs, int field, const QDate& otherwise);

// The observations of one instalment of a side, in their line order.
QString ObservationSql(const LedgerSide& side, const InstalmentKey& key, const Dialect& dialect);

} // namespace fin::partners
