#pragma once
// The general position report by document of either ledger: the instalments
// of the current company by unit, partner and document over a period on one
// of five dates, open and/or settled, three printed lines each, subtotals of
// the chosen unit, partner and date levels kept apart for open and settled
// instalments. Payables come in two parts joined by UNION ALL: instalments in
// no payment instrument, then those in a batch, an account credit or a cheque
// (marked "VINC." on their first line).
#include "db/LedgerRules.h"
#include "reports/ListingReport.h"
#include "reports/ReportScreenView.h"
#include "services/ModTabelas.h"

namespace fin {

class PositionReport : public ListingReport {
public:
    explicit PositionReport(const LedgerSide& side);

    const LedgerSide& side() const { return m_side; }
    QString statementFor(const QueryContext& c) const { return statement(c); }

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

    // The amounts a row adds to its subtotals, open or settled, in this order.
    enum Amount { Additions, Interest, Fine, Taxes, Discount, Deductions, Gross, Net, AmountCount };

protected:
    QString statement(const QueryContext& c) const override;
    void prepareRecords(const Recordset& rs, const QueryContext& c) override;
    ListingRow readListingRow(const Recordset& rs) override;
    void printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context) override;
    void printSubtotal(const BreakEvent& event, PrintContext& context) override;

private:
    QString part(const QueryContext& c, const QString& linked) const;
    void printAmounts(PrintContext& context, const QString& label, const QList<double>& sums, int offset);

    LedgerSide m_side;
    DescriptionCache m_names;
    QDate m_today;
    struct Fields;
    std::shared_ptr<Fields> f;
    // The current row.
    bool m_settled = false;
    int m_daysLate = 0;
    QList<std::optional<double>> m_values;   // AmountCount values, converted
    std::optional<double> m_interestPerDay;
};

class frmRelRecPos : public ListingReportView {
    Q_OBJECT
public:
    explicit frmRelRecPos(QWidget* parent = nullptr);
};

class frmRelPagPos : public ListingReportView {
    Q_OBJECT
public:
    explicit frmRelPagPos(QWidget* parent = nullptr);
};

} // namespace fin
