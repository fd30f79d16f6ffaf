#pragma once
// The position report by bank account of either ledger: the instalments of a
// range of the group's companies the user may see, grouped by the account of
// the chosen kind (collection or receipt; payables: to be credited or paying),
// then by the chosen unit, partner and date levels. Settled instalments carry
// what was received or paid; open ones are valued at a forecast date (today
// when none is typed). The row's company is the outermost, silent break, and
// bank and account names come from it.
#include "db/LedgerRules.h"
#include "reports/ListingReport.h"
#include "reports/ReportScreenView.h"
#include "services/ModTabelas.h"

namespace fin {

class BankReport : public ListingReport {
public:
    explicit BankReport(const LedgerSide& side);

    const LedgerSide& side() const { return m_side; }
    QString statementFor(const QueryContext& c) const { return statement(c); }

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

    static constexpr int kValueEnd = 140;

protected:
    QString statement(const QueryContext& c) const override;
    void prepareRecords(const Recordset& rs, const QueryContext& c) override;
    ListingRow readListingRow(const Recordset& rs) override;
    void printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context) override;
    void printLevelOpened(const BreakEvent& event, PrintContext& context) override;
    void printSubtotal(const BreakEvent& event, PrintContext& context) override;

private:
    QString part(const QueryContext& c, const QString& linked) const;

    LedgerSide m_side;
    DescriptionCache m_names;
    QDate m_forecast;
    struct Fields;
    std::shared_ptr<Fields> f;
    int m_days = 0;
    std::optional<double> m_value;
};

class frmRelRecBan : public ListingReportView {
    Q_OBJECT
public:
    explicit frmRelRecBan(QWidget* parent = nullptr);
};

class frmRelPagBan : public ListingReportView {
    Q_OBJECT
public:
    explicit frmRelPagBan(QWidget* parent = nullptr);
};

} // namespace fin
