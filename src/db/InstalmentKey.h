#pragma once
// The equalities that pick one document or one instalment of a ledger table
// by its key, with the key's values as literals. The title lists (observations,
// attachments, which side a title belongs to), the attachment list and the
// positions' drill-downs all select a row's document this way.
#include "db/Dialect.h"
#include "db/LedgerRules.h"

#include <QString>

namespace fin {

// A document's key, and its instalment, as a row shows them.
struct InstalmentKey {
    QString company, unit, partnerType, partnerCode, document, series, number, instalment;
};

// Which part of the key the condition compares.
enum class KeyScope {
    Document,     // company, unit, [partner,] document type, series, number
    Instalment,   // the same and the instalment
};

// How the key's columns are written.
struct KeyColumns {
    QString qualifier;        // "PARCELAR" writes "PARCELAR.CodigoEmp"; empty: bare names
    bool upperCase = false;   // "CODIGOEMP" instead of "CodigoEmp"
};

// "CodigoEmp = '01' AND CodigoUnidade = 'MATRIZ  ' AND ... AND Numero = '77      '"
// on `table`: each value trimmed, then blank-padded (or cut) to the width of
// its column in `table` and quoted by the dialect. The partner (TipoEmpresa,
// CodigoEmpresa) comes after the unit when `withPartner` is true.
QString InstalmentKeyCondition(const QString& table, const Dialect& dialect, const InstalmentKey& key,
                               bool withPartner, KeyScope scope, const KeyColumns& columns = {});
// The same with the partner where the side's document key holds it (payables).
QString InstalmentKeyCondition(const LedgerSide& side, const QString& table, const Dialect& dialect,
                               const InstalmentKey& key, KeyScope scope, const KeyColumns& columns = {});

} // namespace fin
