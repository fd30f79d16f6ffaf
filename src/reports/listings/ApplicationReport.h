#pragma once
// The position report by application and category of either ledger: the
// allocation lines of the instalments, one printed line per document, date,
// application and category with the gross and the net value, ordered and
// totalled by up to five levels the user lists (unit, partner, application,
// date, category). In the group scope the company is an outer, silent level:
// a change of company closes every level, so no subtotal mixes companies.
#include "db/LedgerRules.h"
#include "reports/ListingReport.h"
#include "reports/ReportScreenView.h"
#include "reports/listings/ListingColumns.h"

#include <QHash>
#include "services/ModTabelas.h"

namespace fin {

class ApplicationReport : public ListingReport {
public:
    explicit ApplicationReport(const LedgerSide& side);

    const LedgerSide& side() const { return m_side; }
    QString statementFor(const QueryContext& c) const { return statement(c); }

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

    // Where the amounts end on the detail, subtotal and total lines.
    static constexpr int kGrossEnd = 120;
    static constexpr int kNetEnd = 138;

protected:
    QString statement(const QueryContext& c) const override;
    void prepareRecords(const Recordset& rs, const QueryContext& c) override;
    ListingRow readListingRow(const Recordset& rs) override;
    void printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context) override;

private:
    bool groupScope(const ScreenParams& p) const;

    LedgerSide m_side;
    DescriptionCache m_names;
    int f_emp = -1, f_unit = -1, f_type = -1, f_code = -1, f_doc = -1, f_serie = -1, f_number = -1;
    int f_docRef = -1, f_numRef = -1, f_history = -1, f_issue = -1, f_due = -1, f_settled = -1;
    int f_app = -1, f_cat = -1, f_gross = -1, f_net = -1, f_name = -1, f_currency = -1, f_basisDate = -1;
    QList<std::optional<double>> m_amounts;
    // The fields of the level keys and the currency, and the row made from them.
    RepeatedText m_emp, m_unit, m_type, m_code, m_app, m_cat, m_currency;
    ListingRow m_row;
    QDate m_lastDay;
    QHash<QString, QString> m_appLabels, m_catLabels;   // "code name" per code
    QStringList m_lastKeys, m_lastLabels;   // the previous row's, per ordering level
    bool m_history = false;                 // the run prints the history line
    PrintLine m_line;                       // the detail lines' buffer
};

class frmRecRelUac : public ListingReportView {
    Q_OBJECT
public:
    explicit frmRecRelUac(QWidget* parent = nullptr);
};

class frmPagRelUac : public ListingReportView {
    Q_OBJECT
public:
    explicit frmPagRelUac(QWidget* parent = nullptr);
};

} // namespace fin
