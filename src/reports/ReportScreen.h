#pragma once
// A report screen's logic: the same parameter panel and checks as a query
// screen, and a print run that reads the screen's own statement record by
// record (no grid, no export). A screen derives from ReportScreen and supplies
// statement(), prepareRecords() and printRecord(); its totals go through
// addTotal(). Its view derives from ReportScreenView.
#include "queries/QueryScreen.h"

namespace fin {

class ReportScreen : public ScreenLogic {
public:
    explicit ReportScreen(ScreenDefinition definition);

    QList<double> printTotalsValues() const override { return m_totals; }

    // "&Imprimir" of the report's window: the print run (ScreenLogic::print()
    // unless the report orders its steps otherwise).
    virtual bool printReport() { return print(); }

protected:
    virtual QString statement(const QueryContext& context) const = 0;
    virtual void prepareRecords(const Recordset& rs, const QueryContext& context) = 0;
    // The printed lines of one record.
    virtual void printRecord(const Recordset& rs, PrintContext& context) = 0;
    // After the last record of a run that was not stopped (closing lines).
    virtual void endRecords(PrintContext& context) {}
    // Adds to a grand total of the run (converted amounts; no value adds nothing).
    void addTotal(int index, std::optional<double> amount);
    // The amount in the run's currency at the run's server date (one message per
    // run for a missing rate; no value then).
    std::optional<double> convert(double amount, const QString& sourceCurrency);
    // The run's context (valid while printing).
    const QueryContext& context() const { return *m_context; }

    // Checks the current parameters, reads the clock once, runs statement() and
    // prints each record; false when the user stopped the run.
    bool printBody(PrintContext& context) override;

private:
    QList<double> m_totals;
    std::unique_ptr<QueryContext> m_context;
    std::unique_ptr<AmountConverter> m_converter;
};

} // namespace fin
