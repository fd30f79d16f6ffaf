/*
 * Converts amounts between currencies through the quotations in GRLACOTA, with two ways of holding
 * the rates. The free functions use cache(), which keeps one rate per currency and date and runs a
 * statement for each new pair; a RateTable reads a currency's quotations once and looks dates up
 * in memory. Both pick the highest rate of the latest day not after the one asked for, and both
 * divide in factorOf. A missing rate travels as 0.0 until factorOf turns it into an empty
 * optional.
 */
#include "services/ModMoeda.h"

#include "db/Cents.h"
#include "db/Schema.h"
#include "platform/Messages.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace fin {

namespace {

// Rates and reported pairs of the current run, for the connection they were read on.
struct RateCache {
    const Database* db = nullptr;
    QHash<QString, double> rates;          // currency + "|" + date
    QSet<QString> reported;                // source + "|" + target
};

RateCache& cache()
{
    static RateCache c;
    Database* current = session().database.get();
    if (c.db != current) {
        // Rates and reported pairs of the former connection go together. References handed out
        // earlier still point to the same static object.
        c = RateCache();
        c.db = current;
    }
    return c;
}

QString currencyKey(const QString& code)
{
    const int width = columnWidth(QStringLiteral("GRLACOTA"), QStringLiteral("ACOTA_MOEDA_COTA"));
    // Without a positive width from the schema the code is used trimmed and unpadded.
    return width > 0 ? padCode(code.trimmed(), width) : code.trimmed();
}

// Rate of the source over rate of the target. A missing (or unusable) rate
// gives no value, never a division by zero, and is said once per pair.
std::optional<double> factorOf(const QString& from, const QString& to, double sourceRate, double targetRate,
                               QSet<QString>& reported)
{
    // Source rate 5 and target rate 2 give 2.5, so 100 of the source become 250 of the target.
    // Negative rates are turned down like missing ones.
    if (sourceRate > 0.0 && targetRate > 0.0)
        return sourceRate / targetRate;
    // Direction matters: A to B and B to A are two pairs, with one message each.
    const QString pair = from + QLatin1Char('|') + to;
    if (!reported.contains(pair)) {
        reported.insert(pair);
        showMessage(QStringLiteral("Erro na conversão de Moeda: ") + from + QStringLiteral(" para ") + to,
                    MsgIcon::Critical);
    }
    return std::nullopt;
}

// A currency code as conversions read it: trimmed, and a blank one (a bank or
// account registered without a currency) the company's default currency.
QString currencyOrDefault(const QString& code)
{
    const QString c = code.trimmed();
    return c.isEmpty() ? session().DefaultCurrency.trimmed() : c;
}

void reportFailedRead(const DbError& e, const QString& currency)
{
    ShowError(e.info(), QStringLiteral("Erro na obtenção da cotação da moeda: ") + currency.trimmed());
}

double readRate(const QString& currency, const QString& yyyymmdd)
{
    // The inner SELECT finds the latest quotation day, up to the day asked for if one is given;
    // MAX then settles several entries on that day. With quotations on days 5 and 10, day 8 gets
    // the rate of day 5, and day 3 finds no row and gives 0.
    QString sql = QStringLiteral(
        "SELECT ACOTA_MOEDA_COTA, MAX(ACOTA_VALOR_COTA) AS COTACAO FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = ? "
        "AND ACOTA_DATA_COTA IN (SELECT MAX(ACOTA_DATA_COTA) FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = ?");
    const QString code = currencyKey(currency);
    // Bound in the order of the question marks: the code for the outer and the inner condition,
    // then the date.
    QVariantList binds{code, code};
    if (!yyyymmdd.isEmpty()) {
        sql += QStringLiteral(" AND ACOTA_DATA_COTA <= ?");
        binds << yyyymmdd;
    }
    sql += QStringLiteral(") GROUP BY ACOTA_MOEDA_COTA ORDER BY ACOTA_MOEDA_COTA");
    try {
        Recordset rs = session().db().query(sql, binds);
        return rs.next() ? rs.number(QStringLiteral("COTACAO")) : 0.0;
    } catch (const DbError& e) {
        reportFailedRead(e, currency);
        return 0.0;
    }
}

} // namespace

bool CurrencyExists(const QString& code)
{
    const int width = columnWidth(QStringLiteral("GRLAMOED"), QStringLiteral("AMOED_CODIGO"));
    try {
        Recordset rs = session().db().query(QStringLiteral("SELECT AMOED_CODIGO FROM GRLAMOED WHERE AMOED_CODIGO = ?"),
                                            {width > 0 ? padCode(code.trimmed(), width) : code.trimmed()});
        return rs.next();
    } catch (const DbError& e) {
        ShowError(e.info(), QStringLiteral("Erro na verificação da Moeda: ") + code.trimmed());
        // A failed check answers like an unknown code; the error box is what tells them apart.
        return false;
    }
}

double GetExchangeRate(const QString& currency, const QString& yyyymmdd)
{
    RateCache& c = cache();
    // Trimming lets padded and unpadded spellings share one entry. An empty date has an entry of
    // its own, for the latest rate.
    const QString key = currency.trimmed() + QLatin1Char('|') + yyyymmdd;
    if (const auto it = c.rates.constFind(key); it != c.rates.constEnd())
        return *it;
    // A failed read is kept too: its error box is shown once per run.
    const double rate = readRate(currency, yyyymmdd);
    c.rates.insert(key, rate);
    return rate;
}

std::optional<double> ConvertCurrency(double amount, const QString& source, const QString& target,
                                      const QString& yyyymmdd)
{
    // Equal currencies need no quotation, so this succeeds even when the currency has no rate at
    // all; the amount is still rounded.
    if (currencyOrDefault(source) == currencyOrDefault(target))
        return roundCents(amount);
    const std::optional<double> factor = ConversionFactor(source, target, yyyymmdd);
    if (!factor)
        return std::nullopt;
    // Rounding comes last, on the product; the factor itself is not rounded.
    return roundCents(amount * *factor);
}

std::optional<double> ConversionFactor(const QString& source, const QString& target, const QString& yyyymmdd)
{
    const QString from = currencyOrDefault(source);
    const QString to = currencyOrDefault(target);
    if (from == to)
        return 1.0;
    return factorOf(from, to, GetExchangeRate(from, yyyymmdd), GetExchangeRate(to, yyyymmdd), cache().reported);
}

void ClearRateCache()
{
    RateCache& c = cache();
    c.rates.clear();
    // Forgetting the reported pairs as well lets a rate that is still missing be announced again.
    c.reported.clear();
}

// ---- the quotations of a run -----------------------------------------------------------

double RateTable::rateAt(const Quotations& quotations, const QString& yyyymmdd)
{
    if (quotations.isEmpty())
        return 0.0;
    if (yyyymmdd.isEmpty())
        return quotations.last().rate;
    // Dates compare as "YYYYMMDD" texts, as the statement compares them.
    const auto after = std::upper_bound(quotations.cbegin(), quotations.cend(), yyyymmdd,
                                        [](const QString& day, const Quotation& q) { return day < q.day; });
    return after == quotations.cbegin() ? 0.0 : std::prev(after)->rate;
}

// The reference points into m_currencies; rate() takes its value out before another currency is
// read.
const RateTable::Quotations& RateTable::quotations(const QString& currency)
{
    const QString code = currency.trimmed();
    // A currency without quotations is held as an empty list too, so it is not queried again.
    if (const auto it = m_currencies.constFind(code); it != m_currencies.constEnd())
        return *it;
    Quotations list;
    try {
        Recordset rs = session().db().query(
            QStringLiteral("SELECT ACOTA_DATA_COTA, ACOTA_VALOR_COTA FROM GRLACOTA WHERE ACOTA_MOEDA_COTA = ? "
                           "ORDER BY ACOTA_DATA_COTA"),
            {currencyKey(code)});
        // Gathered apart from the result, so that a read breaking off half-way leaves no partial
        // list behind.
        Quotations read;
        while (rs.next())
            read << Quotation{rs.text(0).trimmed(), rs.number(1)};
        // In date order as texts compare, whatever the server's collation; one
        // entry per date with its highest rate.
        std::stable_sort(read.begin(), read.end(), [](const Quotation& a, const Quotation& b) { return a.day < b.day; });
        for (const Quotation& q : read) {
            // Entries of 4.9 and 5.1 for one day become a single 5.1, the same choice as MAX in
            // readRate.
            if (!list.isEmpty() && list.last().day == q.day)
                list.last().rate = std::max(list.last().rate, q.rate);
            else
                list << q;
        }
    } catch (const DbError& e) {
        // Kept empty: the error box is shown once, every date then gives 0.
        reportFailedRead(e, code);
        list.clear();
    }
    return *m_currencies.insert(code, list);
}

double RateTable::rate(const QString& currency, const QString& yyyymmdd)
{
    return rateAt(quotations(currency), yyyymmdd);
}

std::optional<double> RateTable::factor(const QString& source, const QString& target, const QString& yyyymmdd)
{
    const QString from = currencyOrDefault(source);
    const QString to = currencyOrDefault(target);
    if (from == to)
        return 1.0;
    // Uses m_reported instead of the set in cache(), so a pair that ConversionFactor has announced
    // can be announced again here.
    return factorOf(from, to, rate(from, yyyymmdd), rate(to, yyyymmdd), m_reported);
}

std::optional<double> RateTable::convert(double amount, const QString& source, const QString& target,
                                         const QString& yyyymmdd)
{
    const std::optional<double> f = factor(source, target, yyyymmdd);
    if (!f)
        return std::nullopt;
    // For equal currencies factor() gives exactly 1.0, and the amount goes to the rounding
    // unmultiplied.
    return roundCents(*f == 1.0 ? amount : amount * *f);
}

} // namespace fin
