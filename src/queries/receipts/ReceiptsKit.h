#pragma once
// What the receipt and payment windows share: the lookups of their fields,
// the observation list of a row's instalment, the text of a day key and the
// currency of an instrument's bank.
#include "db/InstalmentKey.h"
#include "db/LedgerRules.h"
#include "queries/ScreenDefinition.h"

#include <optional>

namespace fin {

class GridModel;

namespace receipts {

inline const QString ObservationCaption = QStringLiteral("Consulte a Observação da Parcela");
inline const QString ObservationViewer = QStringLiteral("frmConsHist");

// F2 of the currency, unit, bank, agency and account fields (the bank and
// agency typed at the same end narrow the agency and account lists).
std::optional<CodeLookup> FieldLookup(const QString& key, const ScreenParams& params);

// The observations of one instalment, in line order.
QString ObservationSql(const LedgerSide& side, const InstalmentKey& key, const Dialect& dialect);

// A day key as the rows give it (a day number, or a date-time text) as "DD/MM/YYYY".
QString DayText(const QString& key);

// A bank's currency, the default currency when the bank has none filled in.
QString BankCurrency(const QString& column, const Dialect& dialect);

// Partner as printed: type "-" code and the name.
QString PartnerText(const QString& type, const QString& code, const QString& name);

} // namespace receipts
} // namespace fin
