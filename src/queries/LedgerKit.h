#pragma once
// The ledger pieces of the query screens, beside LedgerRules: the standard
// date bases of a side, the colours of open instalments by due date and
// their legend under the grid. The frame itself knows none of them.
#include "db/LedgerRules.h"
#include "queries/ScreenDefinition.h"

namespace fin {

// The five standard bases of a ledger side: Vencimento, Emissão,
// Recebimento / Pagamento, Programado, Chegada, with the side's columns,
// hints, printed names and orderings.
QList<DateBasis> StandardDateBases(const LedgerSide& side);

// An open instalment (its settlement date NULL) due before the run's date
// takes "Parcelas Vencidas", one not yet due "Parcelas a Vencer".
ColorRule OpenByDue(const QString& settlementField);

// The legend of those colours.
QList<std::pair<QColor, QString>> OverdueLegend();

} // namespace fin
