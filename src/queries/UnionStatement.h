#pragma once
// One statement of parts joined by UNION ALL over one declared column list:
// every part selects the same fields in the same order, so one row reader
// reads them all. The list is declared once (a column table's SELECT list, or
// field names with their default expressions); each part gives its FROM,
// WHERE and GROUP BY and the expressions where it differs from the defaults.
//
//   UnionStatement u(table);                       // fields and default expressions
//   for (LedgerKind k : {Receivable, Payable}) u.add(partOf(LedgerSide::of(k)));
//   const QString sql = u.sql(QStringLiteral("1, 2"));
//
// Literals that stand in for a column of another part (' ' for a bearer, a
// line number, a blank account) take the column's type on every server when
// the part gives them through text(), number() and so on.
#include "db/Dialect.h"
#include "queries/ColumnTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace fin {

struct UnionPart {
    // Expressions by field (case-insensitive); a field not given takes the
    // list's default, and a field without either is an error.
    QHash<QString, QString> select;
    QString from;                 // "PARCELAR, DOCUMENTOR, SUPAEMPR"
    QStringList where;            // conditions joined by AND (empty ones dropped)
    QStringList groupBy;          // empty: no GROUP BY

    UnionPart& set(const QString& field, const QString& expression);
};

class UnionStatement {
public:
    explicit UnionStatement(const QStringList& fields);
    // Every field the table reads, in its order (each once); the table's
    // expressions are the defaults, a field without one needs each part's.
    explicit UnionStatement(const ColumnTable& table);

    const QStringList& fields() const { return m_fields; }
    void setDefault(const QString& field, const QString& expression);
    UnionStatement& add(const UnionPart& part);
    int partCount() const { return int(m_parts.size()); }

    // One part's SELECT ("SELECT expr AS field, ... FROM ... WHERE ... GROUP BY ...").
    QString partSql(int index) const;
    // Every part joined by " UNION ALL ", then " ORDER BY " + `orderBy` when given.
    // Throws std::logic_error when a part leaves a field without an expression.
    QString sql(const QString& orderBy = {}) const;

    // Typed stand-ins, so that the parts agree in type on every server:
    // a text of `width` characters (blank-padded), an expression as text.
    static QString text(const Dialect& d, const QString& value, int width);
    static QString asText(const Dialect& d, const QString& expression, int width);

private:
    QString expressionOf(const UnionPart& part, const QString& field) const;

    QStringList m_fields;
    QHash<QString, QString> m_defaults;   // by upper-cased field
    QList<UnionPart> m_parts;
};

} // namespace fin
