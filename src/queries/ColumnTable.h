#pragma once
// The declared columns of a query screen: one table per screen from which the
// frame derives the grid columns, the SELECT list, the row reading (each
// column's reader resolved once per run), the default print lines and
// headings, and what the export writes (the shown columns).
//
// A row of the table is a shown column of the grid, or a value kept with the
// grid row under its name (hidden), or both fields of a cell that joins two.
// The table's order is the order of the SELECT list, so a statement that
// orders by column positions counts the table's fields in order.
#include "db/Dialect.h"
#include "platform/Grid.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace fin {

// How a column's value is read from the row.
enum class ColumnRead : quint8 {
    Text,       // the field's text without its blank padding
    Joined,     // two fields' texts, a blank between them when both are given
    Date,       // a day number or date-time; NULL leaves the cell empty
    Integer,    // a count (days late); NULL leaves the cell empty
    Number,     // a number as it stands
    Amount,     // an amount to its cents, converted into the screen's currency
    RawAmount,  // an amount to its cents in the row's own currency (kept for drill-downs)
};

// The date each row's amounts are converted at.
enum class ConversionDate : quint8 {
    Query,      // the server's date read once for the run
    RowDate,    // the row's own date (ColumnTable::conversionField)
    MonthEnd,   // the last day of the month of the row's date
    MonthStart, // the first day of the month of the row's date
};

// The row colour a column decides, applied after the row's cells in the
// table's order (a later rule over an earlier one). ByDate: a row whose
// `openField` is NULL takes `before` when the date is before the run's date,
// else `from`. WhenFlag: a row whose column reads `flag` (blank padding
// aside) takes `from`; a statement's EXISTS test gives such a flag, so the
// colour costs no statement per row.
struct ColorRule {
    enum class Kind : quint8 { None, ByDate, WhenFlag };
    Kind kind = Kind::None;
    QString openField;        // NULL while the row is open (a settlement date)
    QColor before;
    QColor from;
    QString flag = {};

    static ColorRule whenFlag(const QString& flag, const QColor& color)
    {
        return ColorRule{Kind::WhenFlag, {}, {}, color, flag};
    }
};

struct ScreenColumn {
    QString field;            // the alias the row is read by ("CodigoDocumento")
    QString title;            // the grid title; for a hidden value, the name it is kept under
    ColumnRead read = ColumnRead::Text;
    CellKind kind = CellKind::Text;
    QString mask;
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 0;            // shown width in characters; 0: the grid sizes it
    bool hidden = false;      // kept with the row, not shown
    int printColumn = -1;     // default print line: where the value starts; -1: not printed
    int printWidth = 0;       // characters it takes there (right-aligned columns end at the last)
    int total = -1;           // the grand total a converted amount feeds
    QString expression;       // the SELECT expression; empty: the field is not selected by the table
    QString joinField;        // Joined: the second field
    QString joinExpression;
    ColorRule color;
    QString emptyText;        // Date: the text a NULL date shows ("Sem movimento "); empty: an empty cell

    // Readers of the usual kinds; `expression` is what the statement selects AS `field`.
    static ScreenColumn text(const QString& field, const QString& title, const QString& expression = {});
    static ScreenColumn joined(const QString& field, const QString& joinField, const QString& title,
                               const QString& expression = {}, const QString& joinExpression = {});
    static ScreenColumn date(const QString& field, const QString& title, const QString& expression = {});
    static ScreenColumn integer(const QString& field, const QString& title, const QString& expression = {});
    static ScreenColumn amount(const QString& field, const QString& title, int total = -1,
                               const QString& expression = {});
    // A value kept with the row under `name` and not shown.
    static ScreenColumn hiddenText(const QString& field, const QString& name, const QString& expression = {});
    static ScreenColumn hiddenAmount(const QString& field, const QString& name, const QString& expression = {});

    ScreenColumn& at(int column, int width) { printColumn = column; printWidth = width; return *this; }
    ScreenColumn& sized(int characters) { width = characters; return *this; }
    ScreenColumn& masked(const QString& m) { mask = m; return *this; }
    ScreenColumn& colored(const ColorRule& rule) { color = rule; return *this; }
    ScreenColumn& whenEmpty(const QString& text) { emptyText = text; return *this; }
};

// A level of the grid's subtotal rows: rows are read in the order of the
// levels' fields, and when a field's value changes a total row closes the
// level (deepest first), its first cell `caption` + the value, the totalled
// amounts of its rows under their columns (and its balance under the running
// balance's column). A level can open with a row of its own too.
struct SubtotalLevel {
    QString field;
    QString caption;          // "Total da Unidade "
    bool closeRow = true;     // false: the level closes without a row
    bool openRow = false;     // a row opens the level: `openCaption` + its text, its opening balance
    QString openCaption;
    QString textField;        // the shown column of the open and close rows' text; empty: the first
    bool closeText = true;    // the close row's caption is followed by the level's text
    // Closed on paper only: the grid leaves the level out (QueryScreen::printBreaks).
    bool printOnly = false;
};

// A running balance over the rows. Each detail row shows under `field` the
// balance of level `level` (the whole run when -1) after the row: the opening
// balance of its key plus the amounts `amount` of its rows so far. The
// openings come from a named grid filled before the rows (NamedGrid::beforeRows),
// one row per key: `openingKeys` are its fields holding the keys of levels 0
// to `level`, `openingAmount` its amount. A key with an opening balance and
// no rows is listed too (it opens and closes with its balance).
struct RunningBalance {
    QString field;            // the shown column of the balance ("Saldo"); empty: no balance
    QString amount;           // the totalled amount of the table that moves it (shown or hidden)
    int level = -1;
    QString openingGrid;      // empty: every balance opens at zero
    QStringList openingKeys;
    QString openingAmount;
    QString openingCaption;   // "SALDO INICIAL": a first row with the run's opening balance
    QString closingCaption;   // "SALDO FINAL": a last row with the run's sums and balance
    QString openingField;     // the shown column of a level's opening balance on its open row; empty: `field`
};

struct ColumnTable {
    QList<ScreenColumn> columns;
    QList<SubtotalLevel> levels;                  // outermost first; empty: no subtotal rows
    RunningBalance balance;
    // One grid row per distinct value of these fields, wherever in the result
    // its rows come: the first row read of a key makes the grid row (its texts
    // and dates, the first name read), the later ones add their converted
    // amounts to its amount cells and totals (a screen's readRow() runs for the
    // first row of a key only). Empty: one grid row per row.
    QStringList groupBy;
    QString currencyField;                        // the row's currency, for Amount columns
    ConversionDate conversion = ConversionDate::Query;
    QString conversionField;                      // RowDate / MonthEnd: the date field
    QString conversionFallback;                   // the date field of a row whose conversionField is NULL

    bool isEmpty() const { return columns.isEmpty(); }
    // Appends a column; gives its index among the shown columns (-1 for a hidden value).
    int add(const ScreenColumn& column);

    // The shown columns as the grid takes them.
    QList<GridColumn> gridColumns() const;
    // The grid index of a shown column by its field; -1 when none.
    int shownIndex(const QString& field) const;
    // "expression AS field, ..." in the table's order, each field once (a
    // hidden value that reads a shown column's field adds nothing).
    QStringList selectList() const;
    // The default column headings: each printed column's title at its place.
    QString printHeading() const;
};

} // namespace fin
