#pragma once
// The ABC rankings ("ABC do Contas a Receber", "ABC do Contas a Pagar"):
// partners, groups of partners sharing a CNPJ root (legal entities only),
// applications, categories or category classes ranked by the value of their
// instalments in a period ending now, largest first: total, monthly average
// and share of the grand total, in the company's default currency. The share
// chart (frmGrafAbc) draws the ranked rows' shares, the tenth point "OUTRAS".
#include "queries/FrameView.h"
#include "queries/QueryScreen.h"
#include "queries/monthly/MonthlyKit.h"

#include <QMap>

namespace fin {

struct AbcSide {
    const LedgerSide* ledger = nullptr;
    QString formName;
    QString title;                 // "ABC do Contas a Receber - "
    QStringList groupings;         // option captions
    QStringList groupingHints;
    QStringList periodHints;
    QStringList bases;
    QStringList basisHints;
    QStringList printedBases;
    QStringList columnTitles;      // the first column's title per grouping
    QStringList chartTitles;
    QStringList printTitles;       // "ABC POR DEVEDOR EM " ...
    QStringList printHeadings;     // "DEVEDOR" ...
    QStringList drillDateTitles;   // "^Vencimento" ...
    QString rootPartnerType;       // "C" / "F"

    static const AbcSide& receivable();
    static const AbcSide& payable();
};

class AbcScreen : public QueryScreen {
public:
    enum Grouping { Partner, PartnerRoot, Application, Category, Class };
    explicit AbcScreen(const AbcSide& side);

    const AbcSide& side() const { return m_side; }
    // The months the period's total is divided by, at `today`.
    static int periodMonths(int period, const QDate& today);
    // The grand total statement and the ranking statement of the parameters.
    QString totalStatement(const ScreenParams& p, const Dialect& d) const;
    QString rankingStatement(const ScreenParams& p, const Dialect& d) const;
    QString drillStatement(const QString& key) const;
    std::optional<DrillRequest> drillFor(int row, int column) const override;
    // The chart's title for the last run.
    QString chartTitle() const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printRow(int row, PrintContext& context) override;
    void printTotals(PrintContext& context) override;

protected:
    QString statement(const QueryContext& context) const override;
    QList<GridColumn> columns(const QueryContext& context) const override;
    void beforeRows(const QueryContext& context, RowFill& fill) override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void afterRows(const QueryContext& context, RowFill& fill) override;

private:
    QStringList filters(const ScreenParams& p, const Dialect& d, bool ranking) const;
    QString keyExpression(int grouping, const Dialect& d) const;
    QString label(int grouping, const QString& key);

    AbcSide m_side;
    double m_grandTotal = 0;
    int m_months = 1;
    QMap<QString, double> m_keyTotals;
    int m_fKey = -1, m_fDate = -1, m_fSettled = -1, m_fCurrency = -1, m_fValue = -1;
};

class AbcView : public QueryScreenView {
    Q_OBJECT
public:
    AbcScreen& abc() const { return static_cast<AbcScreen&>(queryLogic()); }
    // cmdGrafPos: the share chart of the grid's ranked rows; nullptr when empty.
    QWidget* openChart();

protected:
    AbcView(const AbcSide& side, QWidget* parent);
};

class frmConRecAbc : public AbcView {
    Q_OBJECT
public:
    explicit frmConRecAbc(QWidget* parent = nullptr) : AbcView(AbcSide::receivable(), parent) {}
};
class frmConPagAbc : public AbcView {
    Q_OBJECT
public:
    explicit frmConPagAbc(QWidget* parent = nullptr) : AbcView(AbcSide::payable(), parent) {}
};

// The share chart: a point per ranked row of the grid (total rows left out)
// with its share, at most ten points, the tenth "OUTRAS".
class frmGrafAbc : public monthly::ChartWindow {
    Q_OBJECT
public:
    frmGrafAbc(const QString& title, const GridModel& grid, int labelColumn, int shareColumn, QWidget* parent = nullptr);
    bool drawn() const { return m_drawn; }

protected:
    void applyTitles() override;

private:
    bool m_drawn = false;
};

} // namespace fin
