#pragma once
// The twelve-month matrix screens ("Posição de Recebimentos Mensal",
// "Posição de Pagamentos Mensal"): per debtor (creditor), application,
// category or category class and currency, the sums of the twelve months that
// end with a base date, read from a temporary view the run creates (CREATE
// VIEW, GRANT) and drops at the next run, on close and at program exit. Month
// k is converted into the query currency at its last day. A double click on a
// name charts its row, on a month opens that month's titles, on "Total" the
// titles of the twelve months.
#include "queries/QueryScreen.h"
#include "queries/monthly/MonthlyKit.h"

#include <QDate>

namespace fin {

// What differs between the two screens.
struct MonthlySide {
    const LedgerSide* ledger = nullptr;
    QString formName;
    QString title;                     // window title
    QString captionTitle;              // "Posição de Recebimentos Mensal - "
    QString viewPrefix;                // "VKOVR"
    QString partnerCaption;            // "Devedores"
    QStringList bases;                 // the four basis captions
    QStringList basisHints;
    QStringList printedBases;          // "VENCIMENTO ATÉ " ...
    QStringList drillBasisTitles;      // "^Vencimento" ...
    QString noStatusMessage;
    QString readOrder;                 // "ORDER BY 16 ASC, 1, 2 ASC"
    QString printTitlePrefix;          // "Posição de Recebimentos Mensal das "
    QString categoryHintSuffix;        // "Categoria" / "Categorias"
    QString typeUpperHint;
    QString dataCaption;               // "Documentos a Receber"

    static const MonthlySide& receivable();
    static const MonthlySide& payable();
};

// The grouping options (optTipo).
enum class MonthlyGrouping { Partner, Application, Category, Class };

// The temporary view's statements, display-free.
namespace monthlyview {
// The grouping of a run's parameters.
MonthlyGrouping grouping(const ScreenParams& p);
// The read: one row per name and currency (ORDEM '1'), one total per currency (ORDEM '2').
QString readStatement(const MonthlySide& side, const QString& name);
// The user a GRANT names: empty when no GRANT is due (no DbUser, or the
// connection's own user, the "UID=" of its string).
QString grantee(const QString& dbUser, const QString& connectionString);
// True for a plain identifier (letters, digits, "_", "$", "#", not starting with a digit).
bool plainIdentifier(const QString& text);
} // namespace monthlyview

class MonthlyScreen : public QueryScreen {
public:
    explicit MonthlyScreen(const MonthlySide& side);
    // The view goes while the screen's own members still live.
    ~MonthlyScreen() override;

    const MonthlySide& side() const { return m_side; }
    // The name of the run's live view; empty while there is none.
    QString viewName() const { return m_view; }
    // The twelve month ends of the last run, oldest first.
    const QList<QDate>& monthEnds() const { return m_monthEnds; }
    // The chart titles of all rows and of one row's name.
    QString chartTitle() const;
    QString rowChartTitle(const QString& name) const;

    // CREATE VIEW name AS block 1 UNION ALL ... block 12, for the parameters.
    QString createStatement(const QString& name, const ScreenParams& p, const Dialect& d) const;
    // The drill-down statement of a row's name and a column (1..12 a month, 13 the twelve).
    QString drillStatement(const QString& name, int column) const;
    std::optional<DrillRequest> drillFor(int row, int column) const override;
    // A double click on a row's name: the chart of that row (the view opens it).
    bool drillDown(int row) override;
    std::function<void(const QString& name)> openRowChart;
    // The row's name (column 0) when `row` is a name row.
    QString rowName(int row) const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;
    QString checkParams(const ScreenParams& params) const override;

protected:
    QString statement(const QueryContext& context) const override;
    QList<GridColumn> columns(const QueryContext& context) const override;
    void beforeRows(const QueryContext& context, RowFill& fill) override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void printRow(int row, PrintContext& context) override;
    bool printBody(PrintContext& context) override;

private:
    void dropView();
    QString groupingTitle(const ScreenParams& p) const;

    MonthlySide m_side;
    QString m_view;
    QList<QDate> m_monthEnds;
    int m_fName = -1, m_fMoeda = -1, m_fOrdem = -1;
    int m_fValues[12] = {};
    QList<double> m_monthTotals;
};

} // namespace fin
