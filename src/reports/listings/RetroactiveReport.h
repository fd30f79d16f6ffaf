#pragma once
// The open position at a past date X, printed: the instalments issued by X and
// not settled by it (nor settled by cancellation by X), optionally limited to
// those whose basis date falls by a second date Y, each valued at X (the
// planned discount while not due, fine and interest per day late once overdue;
// payables in a payment instrument printed by X at their stored amounts, in the
// second part of a UNION ALL). The portfolio form (receivables) groups the
// instalments first by their current collection bank, agency, account and
// portfolio, each with its heading and total lines.
#include "db/LedgerRules.h"
#include "reports/ListingReport.h"
#include "reports/ReportScreenView.h"
#include "services/ModTabelas.h"

namespace fin {

class RetroactiveReport : public ListingReport {
public:
    RetroactiveReport(const LedgerSide& side, bool byPortfolio);

    const LedgerSide& side() const { return m_side; }
    bool byPortfolio() const { return m_byPortfolio; }
    QString statementFor(const QueryContext& c) const { return statement(c); }

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

    enum Amount { Additions, Taxes, Deductions, Discount, Interest, Fine, Gross, Net, Forecast, AmountCount };

protected:
    QString statement(const QueryContext& c) const override;
    void prepareRecords(const Recordset& rs, const QueryContext& c) override;
    ListingRow readListingRow(const Recordset& rs) override;
    void printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context) override;
    void printLevelOpened(const BreakEvent& event, PrintContext& context) override;
    void printSubtotal(const BreakEvent& event, PrintContext& context) override;

private:
    QString part(const QueryContext& c, const QString& linked) const;
    void printAmounts(PrintContext& context, const QString& label, const QList<double>& sums);

    LedgerSide m_side;
    bool m_byPortfolio;
    DescriptionCache m_names;
    QDate m_x;
    struct Fields;
    std::shared_ptr<Fields> f;
    int m_days = 0;
    bool m_linked = false;
    QList<std::optional<double>> m_values;
    QString m_company;
};

class frmRelRecPoa : public ListingReportView {
    Q_OBJECT
public:
    explicit frmRelRecPoa(QWidget* parent = nullptr);
};

class frmRelPagPoa : public ListingReportView {
    Q_OBJECT
public:
    explicit frmRelPagPoa(QWidget* parent = nullptr);
};

class frmRelRecPba : public ListingReportView {
    Q_OBJECT
public:
    explicit frmRelRecPba(QWidget* parent = nullptr);
};

} // namespace fin
