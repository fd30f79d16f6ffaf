/*
 * Converts row amounts into one currency and writes dates, amounts and colours into a grid model
 * while keeping running totals. RowFill passes conversions to its AmountConverter, which remembers
 * the factors it has looked up. A missing rate or null field travels as an empty optional, and the
 * cell, total or colour is then left as it was.
 */
#include "queries/RowFill.h"

#include "db/Cents.h"
#include "platform/Grid.h"
#include "services/ModFormata.h"
#include "services/ModMoeda.h"

#include <cmath>

namespace fin {

// ---- conversion -----------------------------------------------------------------------

AmountConverter::AmountConverter(const QString& currency, const QDate& day)
    : m_currency(currency), m_day(FormatDate(day, QStringLiteral("YYYYMMDD")))
{
}

std::optional<double> AmountConverter::factor(const QString& source)
{
    // Before the first lookup m_lastSource is null, and Qt treats a null string as equal to an
    // empty one. Without the isNull() test an empty source would match and return a factor never
    // looked up.
    if (source == m_lastSource && !m_lastSource.isNull())
        return m_lastFactor;
    auto it = m_factors.constFind(source);
    // A missing rate is stored as well, so it is not looked up again for later rows.
    if (it == m_factors.constEnd())
        it = m_factors.insert(source, ConversionFactor(source, m_currency, m_day));
    m_lastSource = source;
    m_lastFactor = *it;
    return m_lastFactor;
}

std::optional<double> AmountConverter::convert(double amount, const QString& sourceCurrency)
{
    const std::optional<double> f = factor(sourceCurrency);
    if (!f)
        return std::nullopt;
    // For example, 10.00 at a factor of 1.2345 gives 12.345, which is then rounded to cents.
    return roundCents(*f == 1.0 ? amount : amount * *f);
}

std::optional<double> AmountConverter::factorAt(const QString& source, const QDate& day)
{
    const qint64 julian = day.toJulianDay();
    if (julian == m_lastAtDay && source == m_lastAtSource && !m_lastAtSource.isNull())
        return m_lastAtFactor;
    m_lastAtFactor = m_rates.factor(source, m_currency, FormatDate(day, QStringLiteral("YYYYMMDD")));
    m_lastAtSource = source;
    m_lastAtDay = julian;
    return m_lastAtFactor;
}

std::optional<double> AmountConverter::convertAt(double amount, const QString& sourceCurrency, const QDate& day)
{
    // A row without a usable date falls back to the factor of the run's own day.
    if (!day.isValid())
        return convert(amount, sourceCurrency);
    const std::optional<double> f = factorAt(sourceCurrency, day);
    if (!f)
        return std::nullopt;
    return roundCents(*f == 1.0 ? amount : amount * *f);
}

// ---- row loop --------------------------------------------------------------------------

RowFill::RowFill(GridModel& model, const QString& currency, const QDate& serverDate, int totals)
    : m_model(model), m_converter(currency, serverDate), m_serverDate(serverDate),
      m_todaySerial(toDaySerial(serverDate)), m_totals(totals, 0.0)
{
}

int RowFill::field(const Recordset& rs, const QString& alias)
{
    const int i = rs.fieldIndex(alias);
    if (i < 0)
        throw DbError(ErrorInfo{-1, QStringLiteral("Campo não encontrado: ") + alias, QStringLiteral("QueryScreen")});
    return i;
}

void RowFill::add(int total, std::optional<double> amount)
{
    // An index out of range, such as -1, is ignored, whereas total() requires a valid one.
    if (amount && total >= 0 && total < m_totals.size())
        m_totals[total] += *amount;
}

void RowFill::setDate(int column, const Recordset& rs, int field)
{
    if (const std::optional<double> serial = rs.daySerial(field))
        m_model.setDateSerial(column, *serial);
}

void RowFill::setAmount(int column, std::optional<double> amount)
{
    if (amount)
        m_model.setNumber(column, *amount);
}

void RowFill::colorOpen(const Recordset& rs, int dueField)
{
    colorByDate(rs, dueField, rowcolor::Overdue, rowcolor::NotDue);
}

void RowFill::colorByDate(const Recordset& rs, int dateField, const QColor& before, const QColor& from)
{
    // floor() drops the time of day: with today at 45000, a field of 45000.75 counts as today and
    // gets the "from" colour, while 44999.9 gets "before".
    if (const std::optional<double> day = rs.daySerial(dateField))
        m_model.setRowColor(std::floor(*day) < m_todaySerial ? before : from);
}

} // namespace fin
