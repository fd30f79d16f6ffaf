#pragma once
// The receivable-versus-payable summaries: a statement of a receivable part
// UNION ALL its payable twin, each row per currency, converted into the
// screen's currency and merged into one grid line per combination of the
// chosen levels (company, unit, bank, partner, application ...). A line shows
// each level's code and name, its receivable and payable amounts and their
// balance; the codes stay with the line as hidden values for the drill-down.
// With subtotals a line closes each group of the first level, out of every
// total; the header does not sort while they are shown.
#include "queries/QueryScreen.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fin {

// One level of a summary's lines: the fields its code and name are read by,
// the grid column that shows them and the hidden value the code is kept under.
struct SummaryLevel {
    QString codeField;        // "Empresa"
    QString nameField;        // "DescEmpresa"; empty: the code alone
    int column = 0;           // shown grid column
    // Shows the line's code and name; empty: code + " " + name.
    std::function<QString(const QString& code, const QString& name)> text;
    // A date: the line's key is the day ("YYYYMMDD"), shown "DD/MM/YYYY".
    bool date = false;
};

// How a run's rows become lines.
struct SummaryShape {
    QList<GridColumn> columns;
    QList<SummaryLevel> levels;          // the key of a line, outermost first
    // Amount fields of the rows and the grid column each sums into; the
    // balance column sums them all. A single signed field with `splitBySign`
    // adds positive amounts to the first column and negative ones to the second.
    QStringList amountFields;
    QList<int> amountColumns;
    int balanceColumn = -1;
    // The grand totals each amount and the balance feed (-1: none).
    QList<int> amountTotals{0, 1};
    int balanceTotal = 2;
    bool splitBySign = false;
    // A name shown in a column of its own (the bank's or the partner's), from the line's first row.
    QString nameField;
    int nameColumn = -1;
    QString currencyField = QStringLiteral("Moeda");
    QString dateField;                   // the row's conversion date; empty: the run's date
    // "Geral" of the bank and partner summaries: the receivable titles and
    // their days, shown as days over titles (blank over no titles).
    QString titlesField;
    QString daysField;
    int punctualityColumn = -1;
    // Subtotals closing each group of the first level: caption + its text.
    bool subtotals = false;
    QString subtotalCaption;
};

// The hidden value under which a level's code is kept with its line.
QString SummaryKeyName(const SummaryLevel& level);

class SummaryScreen : public QueryScreen {
public:
    using QueryScreen::QueryScreen;

    // The code of a level of a line (the hidden value); empty for a total row.
    QString lineCode(int row, const QString& codeField) const;
    // The shape of the last run.
    const SummaryShape& runShape() const { return m_shape; }

protected:
    virtual SummaryShape shape(const QueryContext& context) const = 0;

    QList<GridColumn> columns(const QueryContext& context) const override;
    bool readAllRows(Recordset& rs, const QueryContext& context, RowFill& fill,
                     const std::function<bool(int)>& stop) override;
    // Data lines and subtotal lines, each through printRow().
    bool printBody(PrintContext& context) override;

private:
    SummaryShape m_shape;
};

} // namespace fin
