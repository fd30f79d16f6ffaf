/*
 * Runs a report's statement and hands its rows one by one to the derived class, with the query
 * context, the converter and the totals rebuilt for each run so that nothing carries over from the
 * one before.
 */
#include "reports/ReportScreen.h"

#include "services/ModMoeda.h"
#include "services/SessionParams.h"

namespace fin {

ReportScreen::ReportScreen(ScreenDefinition definition)
    : ScreenLogic(std::move(definition)), m_totals(this->definition().totals.size(), 0.0)
{
}

void ReportScreen::addTotal(int index, std::optional<double> amount)
{
    if (amount && index >= 0 && index < m_totals.size())
        m_totals[index] += *amount;
}

std::optional<double> ReportScreen::convert(double amount, const QString& sourceCurrency)
{
    // Until a run has created the converter, amounts pass through unchanged.
    return m_converter ? m_converter->convert(amount, sourceCurrency) : std::optional<double>(amount);
}

bool ReportScreen::printBody(PrintContext& print)
{
    const ScreenDefinition& d = definition();
    const ScreenParams& p = print.params();
    const QString currency = d.currency ? p.code(d.currency->field) : session().DefaultCurrency.trimmed();
    // The statement and the converter share the clock reading of print.time(), so both work on the
    // same day.
    m_context = std::make_unique<QueryContext>(QueryContext{d, p, session().dialect(), print.time(), currency});
    m_converter = std::make_unique<AmountConverter>(currency, print.time().date());
    m_totals = QList<double>(d.totals.size(), 0.0);
    ClearRateCache();
    Recordset rs = session().db().query(statement(*m_context));
    prepareRecords(rs, *m_context);
    while (rs.next()) {
        // A stop leaves before endRecords(), so what was summed so far gets no closing lines.
        if (print.stopRequested())
            return false;
        printRecord(rs, print);
    }
    endRecords(print);
    return true;
}

} // namespace fin
