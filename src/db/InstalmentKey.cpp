/*
 * Writes one equality per key column in a fixed order and joins them with AND; the LedgerSide
 * overload looks for TipoEmpresa in the side's document key to decide on the partner, then passes
 * the rest on.
 */
#include "db/InstalmentKey.h"

#include "db/Schema.h"

#include <QStringList>

namespace fin {

QString InstalmentKeyCondition(const QString& table, const Dialect& dialect, const InstalmentKey& key,
                               bool withPartner, KeyScope scope, const KeyColumns& columns)
{
    QStringList parts;
    const auto eq = [&](const char* column, const QString& value) {
        const QString name = QString::fromLatin1(column);
        // The width is looked up under the mixed-case name and the table's own name; upper case
        // and qualifier change just the written text.
        const int width = columnWidth(table, name);
        const QString v = value.trimmed();
        QString written = columns.upperCase ? name.toUpper() : name;
        if (!columns.qualifier.isEmpty())
            written = columns.qualifier + u'.' + written;
        // With a width of 8, " 77 " is trimmed and written as '77      '; without a positive width
        // the trimmed value stands as it is.
        parts << written + QStringLiteral(" = ") + dialect.sqlText(width > 0 ? padCode(v, width) : v);
    };
    eq("CodigoEmp", key.company);
    eq("CodigoUnidade", key.unit);
    if (withPartner) {
        eq("TipoEmpresa", key.partnerType);
        eq("CodigoEmpresa", key.partnerCode);
    }
    eq("CodigoDocumento", key.document);
    eq("Serie", key.series);
    eq("Numero", key.number);
    if (scope == KeyScope::Instalment)
        eq("Parcela", key.instalment);
    return parts.join(QStringLiteral(" AND "));
}

QString InstalmentKeyCondition(const LedgerSide& side, const QString& table, const Dialect& dialect,
                               const InstalmentKey& key, KeyScope scope, const KeyColumns& columns)
{
    return InstalmentKeyCondition(table, dialect, key, side.documentKey.contains(QStringLiteral("TipoEmpresa")), scope,
                                  columns);
}

} // namespace fin
