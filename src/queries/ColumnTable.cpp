/*
 * Builds column declarations from presets and derives from one ordered list the grid's columns,
 * the SELECT list and the printed heading. The factories differ in reader, cell kind, mask and
 * alignment; chained setters can adjust the returned column before add() stores its copy. Grid
 * positions count shown columns only, while the SELECT list takes in hidden ones too, so the two
 * numberings part after the first hidden value. Each derived list is rebuilt from `columns` on
 * every call.
 */
#include "queries/ColumnTable.h"

#include <QSet>

namespace fin {

namespace {

ScreenColumn make(const QString& field, const QString& title, ColumnRead read, CellKind kind, const QString& mask,
                  Qt::Alignment alignment, const QString& expression)
{
    ScreenColumn c;
    c.field = field;
    c.title = title;
    c.read = read;
    c.kind = kind;
    c.mask = mask;
    c.alignment = alignment;
    c.expression = expression;
    return c;
}

const QString kAmountMask = QStringLiteral("#,###,###,##0.00");

} // namespace

ScreenColumn ScreenColumn::text(const QString& field, const QString& title, const QString& expression)
{
    return make(field, title, ColumnRead::Text, CellKind::Text, {}, Qt::AlignLeft, expression);
}

ScreenColumn ScreenColumn::joined(const QString& field, const QString& joinField, const QString& title,
                                  const QString& expression, const QString& joinExpression)
{
    ScreenColumn c = make(field, title, ColumnRead::Joined, CellKind::Text, {}, Qt::AlignLeft, expression);
    c.joinField = joinField;
    c.joinExpression = joinExpression;
    return c;
}

ScreenColumn ScreenColumn::date(const QString& field, const QString& title, const QString& expression)
{
    return make(field, title, ColumnRead::Date, CellKind::Date, QStringLiteral("DD/MM/YYYY"), Qt::AlignLeft, expression);
}

ScreenColumn ScreenColumn::integer(const QString& field, const QString& title, const QString& expression)
{
    return make(field, title, ColumnRead::Integer, CellKind::Integer, QStringLiteral("#,###,###,##0"), Qt::AlignRight,
                expression);
}

ScreenColumn ScreenColumn::amount(const QString& field, const QString& title, int total, const QString& expression)
{
    ScreenColumn c = make(field, title, ColumnRead::Amount, CellKind::Number, kAmountMask, Qt::AlignRight, expression);
    c.total = total;
    return c;
}

ScreenColumn ScreenColumn::hiddenText(const QString& field, const QString& name, const QString& expression)
{
    ScreenColumn c = text(field, name, expression);
    c.hidden = true;
    return c;
}

ScreenColumn ScreenColumn::hiddenAmount(const QString& field, const QString& name, const QString& expression)
{
    // RawAmount keeps the value in the row's own currency, and `total` stays at -1, so it feeds no
    // grand total.
    ScreenColumn c = make(field, name, ColumnRead::RawAmount, CellKind::Number, {}, Qt::AlignRight, expression);
    c.hidden = true;
    return c;
}

int ColumnTable::add(const ScreenColumn& column)
{
    columns << column;
    if (column.hidden)
        return -1;
    // Counted over the whole list with the new column already in it: after shown, hidden, shown,
    // the third call gives 1, not 2.
    int shown = 0;
    for (const ScreenColumn& c : columns)
        shown += c.hidden ? 0 : 1;
    return shown - 1;
}

QList<GridColumn> ColumnTable::gridColumns() const
{
    QList<GridColumn> grid;
    for (const ScreenColumn& c : columns)
        if (!c.hidden)
            grid << GridColumn{c.title, c.alignment, c.kind, c.mask};
    return grid;
}

int ColumnTable::shownIndex(const QString& field) const
{
    int shown = 0;
    for (const ScreenColumn& c : columns) {
        // A hidden column takes no position and is not matched, so a field declared hidden first
        // and shown later gives the shown one's index.
        if (c.hidden)
            continue;
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return shown;
        ++shown;
    }
    return -1;
}

QStringList ColumnTable::selectList() const
{
    QStringList select;
    QSet<QString> seen;
    auto item = [&](const QString& expression, const QString& alias) {
        // Aliases are compared in upper case and the first expression wins. A column without an
        // expression is not marked as seen, so a later one with the same field can still supply
        // it.
        if (expression.isEmpty() || alias.isEmpty() || seen.contains(alias.toUpper()))
            return;
        seen.insert(alias.toUpper());
        select << expression + QStringLiteral(" AS ") + alias;
    };
    for (const ScreenColumn& c : columns) {
        item(c.expression, c.field);
        if (c.read == ColumnRead::Joined)
            item(c.joinExpression, c.joinField);
    }
    return select;
}

QString ColumnTable::printHeading() const
{
    QString line;
    for (const ScreenColumn& c : columns) {
        if (c.printColumn < 0)
            continue;
        const QString title = c.title.left(c.printWidth);
        // A right-aligned title ends where its amounts end: "Valor" at printColumn 40 with
        // printWidth 12 starts at 40 + 12 - 5 = 47 and ends at 51.
        const int at = c.alignment & Qt::AlignRight ? c.printColumn + c.printWidth - int(title.size()) : c.printColumn;
        if (line.size() < at)
            line += QString(at - line.size(), u' ');
        line = line.left(at) + title + line.mid(at + title.size());
    }
    return line;
}

} // namespace fin
