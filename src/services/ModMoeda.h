#pragma once
// Currencies and their conversion: a check that a currency exists, the rate
// of a currency at a date and the conversion of an amount between two
// currencies. Rates are cached per run by currency and date, so a query that
// converts many rows reads each rate once; a missing rate is reported once per
// run and the amount it concerns stays out of every total.
//
// A run that converts at many dates (each row at its own date) keeps a
// RateTable: every quotation of a currency read with one statement the first
// time the currency is asked, each date then answered from memory.
#include "db/Cents.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace fin {

// True when GRLAMOED holds the code. A database error shows the error box and gives false.
bool CurrencyExists(const QString& code);

// The rate of the currency at its latest quotation on or before the date
// ("YYYYMMDD"; empty: its latest quotation). Several quotations on that date
// give the highest; no quotation gives 0. Read once per run and date.
double GetExchangeRate(const QString& currency, const QString& yyyymmdd = {});

// The amount in the target currency at the date ("YYYYMMDD"): amount × rate of
// the source ÷ rate of the target, rounded to its cents (roundCents). A blank
// code (a bank registered without a currency) is the company's default. Equal
// codes (trimmed) give the amount itself (to its cents), without reading a rate. When a
// rate is missing (0) the conversion shows "Erro na conversão de Moeda: " +
// source + " para " + target once per run and pair of currencies, and gives no
// value: the caller lists the row and keeps the amount out of its totals.
std::optional<double> ConvertCurrency(double amount, const QString& source, const QString& target,
                                      const QString& yyyymmdd);

// The factor ConvertCurrency multiplies by (rate of the source ÷ rate of the
// target; 1 for equal codes), unrounded, with the same report of a missing
// rate. For callers that convert many amounts of one currency: each product
// is then rounded to its cents by the caller.
std::optional<double> ConversionFactor(const QString& source, const QString& target, const QString& yyyymmdd);

// Starts a new run: forgets the cached rates and the currencies already
// reported. Query screens call it before each query.
void ClearRateCache();

// The quotations of the currencies a run converts, each currency read once
// (all its quotations, by date) and every date answered from memory with the
// rule of GetExchangeRate: the rate at the latest quotation date on or before
// the date ("YYYYMMDD"; empty: the latest of all), the highest of several on
// that date, 0 when there is none. A failed read shows "Erro na obtenção da
// cotação da moeda: " + currency once and leaves the currency without rates.
// A missing rate is reported once per table and pair of currencies, as
// ConvertCurrency reports it once per run. One table serves one run: make a
// new one for the next.
class RateTable {
public:
    RateTable() = default;

    double rate(const QString& currency, const QString& yyyymmdd = {});
    // The factor of ConversionFactor at the date: 1 for equal codes (no rate
    // read), no value (reported) when a rate is missing.
    std::optional<double> factor(const QString& source, const QString& target, const QString& yyyymmdd);
    // The amount in the target currency, rounded to its cents; no value when a rate is missing.
    std::optional<double> convert(double amount, const QString& source, const QString& target,
                                  const QString& yyyymmdd);

    // One currency's quotations, in date order, the highest rate of each date.
    struct Quotation {
        QString day;    // "YYYYMMDD"
        double rate = 0;
    };
    using Quotations = QList<Quotation>;
    // The rate of the latest quotation on or before the date (empty: the last); 0 when none.
    static double rateAt(const Quotations& quotations, const QString& yyyymmdd);

private:
    const Quotations& quotations(const QString& currency);

    QHash<QString, Quotations> m_currencies;   // by trimmed code
    QSet<QString> m_reported;                  // source + "|" + target
};

} // namespace fin
