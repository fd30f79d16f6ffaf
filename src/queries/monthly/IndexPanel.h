#pragma once
// The financial indices ("Índices Financeiros - Contas a Receber" and the
// group's "Índices Financeiros " of receivables and payables): one grid row
// per index, its name and its value with the row's own mask, over a range of
// group companies, in the chosen currency. The amount rows drill into the
// titles behind them.
#include "queries/FrameView.h"
#include "queries/QueryScreen.h"

namespace fin {

class IndexScreen : public QueryScreen {
public:
    // Every index either screen shows.
    enum Index {
        Available, Unavailable, Commitment, Overdue, Default, PartnersOverdue, PartnersCurrent, InstalmentsOverdue,
        MeanDaysOverdue, LargestOverdue, LargestOverduePartner, MostDaysOverdue, MostDaysPartner, MeanOpen,
        MeanReceived, DueThisMonth, DueNextMonth, Received, ReceivedThisMonth, ReceivedThisYear, Payable,
        PayableOverdue, PayableThisMonth, PayableNextMonth, Paid, PaidThisMonth, PaidThisYear
    };
    explicit IndexScreen(bool group);

    bool group() const { return m_group; }
    // The indices shown, in order, and their names.
    QList<Index> indices() const;
    static QString indexName(Index index);
    // The statements A to F of the parameters at `today` (F and E only on the group screen).
    QString statementOf(char which, const ScreenParams& p, const Dialect& d) const;
    // The value of an index of the last run.
    double value(Index index) const { return m_values.value(index); }
    QString drillStatement(Index index) const;
    std::optional<DrillRequest> drillFor(int row, int column) const override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printRow(int row, PrintContext& context) override;

protected:
    QString statement(const QueryContext& context) const override;
    QList<GridColumn> columns(const QueryContext& context) const override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void afterRows(const QueryContext& context, RowFill& fill) override;

private:
    QStringList common(const LedgerRules& r, const ScreenParams& p, const Dialect& d, bool portfolio) const;
    QString valueTitle(const ScreenParams& p) const;

    bool m_group;
    QHash<int, double> m_values;
    QHash<int, QString> m_texts;
};

class IndexView : public QueryScreenView {
    Q_OBJECT
protected:
    IndexView(bool group, QWidget* parent) : QueryScreenView(std::make_unique<IndexScreen>(group), parent) {}
};

class frmConRecIndF : public IndexView {
    Q_OBJECT
public:
    explicit frmConRecIndF(QWidget* parent = nullptr) : IndexView(false, parent) {}
};
class frmConGrpIndF : public IndexView {
    Q_OBJECT
public:
    explicit frmConGrpIndF(QWidget* parent = nullptr) : IndexView(true, parent) {}
};

} // namespace fin
