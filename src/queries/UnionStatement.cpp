/*
 * Builds one SQL text out of several SELECTs that share the same aliased columns. A constructor
 * fixes the field list and may supply defaults, add() stores the parts, and sql() renders each one
 * through partSql(), where expressionOf() prefers the part's own expression to the default. Field
 * keys are upper-cased both when stored and when looked up, so the case a caller uses does not
 * matter.
 */
#include "queries/UnionStatement.h"

#include "db/LedgerRules.h"

#include <QSet>
#include <stdexcept>

namespace fin {

UnionPart& UnionPart::set(const QString& field, const QString& expression)
{
    select.insert(field.toUpper(), expression);
    return *this;
}

UnionStatement::UnionStatement(const QStringList& fields) : m_fields(fields) {}

UnionStatement::UnionStatement(const ColumnTable& table)
{
    QSet<QString> seen;
    // The first occurrence of a field wins: VALOR after Valor is dropped together with its
    // expression. An empty field name adds nothing to the list.
    auto item = [&](const QString& field, const QString& expression) {
        if (field.isEmpty() || seen.contains(field.toUpper()))
            return;
        seen.insert(field.toUpper());
        m_fields << field;
        if (!expression.isEmpty())
            m_defaults.insert(field.toUpper(), expression);
    };
    for (const ScreenColumn& c : table.columns) {
        item(c.field, c.expression);
        if (c.read == ColumnRead::Joined)
            item(c.joinField, c.joinExpression);
    }
}

void UnionStatement::setDefault(const QString& field, const QString& expression)
{
    m_defaults.insert(field.toUpper(), expression);
}

UnionStatement& UnionStatement::add(const UnionPart& part)
{
    UnionPart p = part;
    // Keys of the part's map compare case-insensitively.
    QHash<QString, QString> upper;
    // The map is public and can be filled without set(), so the keys are upper-cased again here;
    // expressionOf() looks up upper-cased keys only.
    for (auto it = part.select.cbegin(); it != part.select.cend(); ++it)
        upper.insert(it.key().toUpper(), it.value());
    p.select = upper;
    m_parts << p;
    return *this;
}

QString UnionStatement::expressionOf(const UnionPart& part, const QString& field) const
{
    const QString key = field.toUpper();
    // A key present with an empty expression still hides the default and so ends in the exception.
    const QString e = part.select.value(key, m_defaults.value(key));
    if (e.isEmpty())
        throw std::logic_error(("union part without an expression for " + field).toStdString());
    return e;
}

QString UnionStatement::partSql(int index) const
{
    const UnionPart& part = m_parts.at(index);
    QStringList items;
    for (const QString& f : m_fields)
        items << expressionOf(part, f) + QStringLiteral(" AS ") + f;
    QString sql = QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + part.from;
    const QString where = andJoin(part.where);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!part.groupBy.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + part.groupBy.join(QStringLiteral(", "));
    return sql;
}

QString UnionStatement::sql(const QString& orderBy) const
{
    QStringList parts;
    for (int i = 0; i < m_parts.size(); ++i)
        parts << partSql(i);
    QString sql = parts.join(QStringLiteral(" UNION ALL "));
    // Added once behind the last part, because it sorts the whole union.
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

QString UnionStatement::asText(const Dialect& d, const QString& expression, int width)
{
    const QString type = d.isOracleFamily() ? QStringLiteral("VARCHAR2") : QStringLiteral("VARCHAR");
    return QStringLiteral("CAST(%1 AS %2(%3))").arg(expression, type).arg(width);
}

QString UnionStatement::text(const Dialect& d, const QString& value, int width)
{
    // The value gets exactly the given width: at width 3, "A" becomes "A" plus two blanks and
    // "ABCD" is cut to "ABC".
    return asText(d, d.sqlText(value.leftJustified(width, u' ', true)), width);
}

} // namespace fin
