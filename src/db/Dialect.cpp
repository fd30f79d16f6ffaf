/*
 * Turns values and column expressions into SQL text for the configured server; nothing here runs a
 * statement. The constructor fixes the server kind and derives its family once, and the const
 * methods read just those two, so they need no order of calls. Literals mostly test the exact
 * kind, because kinds sharing the Oracle family differ in how they write dates, while functions
 * and operators go by family. Date texts are parsed to Qt types first and then take the same path
 * as typed dates. Column expressions are pasted in as given, so quoting a value is the caller's
 * part, through the literal methods.
 */
#include "db/Dialect.h"

#include "db/Clock.h"
#include "db/DbError.h"

#include <algorithm>
#include <cmath>

namespace fin {

namespace {

const QString kOracle = QStringLiteral("ORACLE");
const QString kAnywhere = QStringLiteral("SYBASEANY");

// Compares exact upper-case names, so it relies on the constructor having trimmed and upper-cased
// the kind. An empty or unknown kind is no error: it lands in the Oracle family.
DialectFamily familyOf(const QString& kind)
{
    if (kind == QLatin1String("SQLSERVER") || kind == QLatin1String("SYBASESRV"))
        return DialectFamily::SqlServer;
    if (kind == kAnywhere)
        return DialectFamily::Anywhere;
    return DialectFamily::Oracle;
}

[[noreturn]] void throwInvalidDate(const char* source)
{
    throw DbError(ErrorInfo{-1, QStringLiteral("Data inválida"), QString::fromLatin1(source)});
}

// The digits of a date text; "/", ":" and blanks between them are ignored.
QString digitsOf(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'/' || c == u':' || c == u' ')
            continue;
        // One foreign character empties the whole result, which then fails the callers' length
        // check. Only ASCII digits pass, not those of other scripts.
        if (c < u'0' || c > u'9')
            return {};
        out.append(c);
    }
    return out;
}

QDate parseDate(const QString& ddmmyyyy)
{
    const QString d = digitsOf(ddmmyyyy);
    // Day and month need their leading zeros: "01/03/2024" gives 01032024 and passes, "1/3/2024"
    // gives 132024, six digits, and is refused.
    if (d.size() != 8)
        return {};
    return QDate(d.mid(4, 4).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
}

QDateTime parseDateTime(const QString& ddmmyyyyhhmmss)
{
    const QString d = digitsOf(ddmmyyyyhhmmss);
    if (d.size() != 14)
        return {};
    const QDate date(d.mid(4, 4).toInt(), d.mid(2, 2).toInt(), d.left(2).toInt());
    const QTime time(d.mid(8, 2).toInt(), d.mid(10, 2).toInt(), d.mid(12, 2).toInt());
    // Checked separately because eight and six digits can still name an impossible day or hour,
    // such as 31/02 or 25:00:00.
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// Calendar fields written with plain ASCII digits, whatever the locale.
QString ymdSlashed(const QDate& d)
{
    return QString::asprintf("%04d/%02d/%02d", d.year(), d.month(), d.day());
}

QString dmyDigits(const QDate& d)
{
    return QString::asprintf("%02d%02d%04d", d.day(), d.month(), d.year());
}

QString hms(const QTime& t, const char* separator)
{
    return QString::asprintf("%02d%s%02d%s%02d", t.hour(), separator, t.minute(), separator, t.second());
}

} // namespace

// m_family is computed from m_kind, so m_kind must stay declared before it in the class: members
// are initialised in declaration order.
Dialect::Dialect(const QString& serverKind)
    : m_kind(serverKind.trimmed().toUpper()), m_family(familyOf(m_kind))
{
}

bool Dialect::isOracleByName() const
{
    return m_kind == kOracle;
}

QString Dialect::sqlDate(const QString& ddmmyyyy) const
{
    const QDate d = parseDate(ddmmyyyy);
    if (!d.isValid())
        throwInvalidDate("SqlDate");
    return sqlDate(d);
}

QString Dialect::sqlDate(const QDate& d) const
{
    // Checked again for callers that pass a QDate directly. QDate also holds years before 1 and
    // after 9999, which would not fit the four-digit year field.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        throwInvalidDate("SqlDate");
    // The kind decides, not the family: SQLBASE and ACCESS belong to the Oracle family yet get the
    // plain quoted yyyy/mm/dd text at the end, as the SQL Server kinds do.
    if (m_kind == kOracle)
        return QStringLiteral("TO_DATE('") + dmyDigits(d) + QStringLiteral("','DDMMYYYY')");
    if (m_kind == kAnywhere)
        return QStringLiteral("DATE ('") + ymdSlashed(d) + QStringLiteral("')");
    return u'\'' + ymdSlashed(d) + u'\'';
}

QString Dialect::sqlDateTime(const QString& ddmmyyyyhhmmss) const
{
    const QDateTime dt = parseDateTime(ddmmyyyyhhmmss);
    if (!dt.isValid())
        throwInvalidDate("SqlDateTime");
    return sqlDateTime(dt);
}

QString Dialect::sqlDateTime(const QDateTime& dt) const
{
    const QDate d = dt.date();
    if (!dt.isValid() || d.year() < 1 || d.year() > 9999)
        throwInvalidDate("SqlDateTime");
    const QTime t = dt.time();
    // The blank between date and time digits matches the one in the mask. Milliseconds are
    // dropped, not rounded, so 23:59:59.900 stays on its own day as 235959.
    if (m_kind == kOracle)
        return QStringLiteral("TO_DATE('") + dmyDigits(d) + u' ' + hms(t, "")
            + QStringLiteral("','DDMMYYYY HH24MISS')");
    const QString value = ymdSlashed(d) + u' ' + hms(t, ":");
    if (m_kind == kAnywhere)
        return QStringLiteral("DATETIME ('") + value + QStringLiteral("')");
    return u'\'' + value + u'\'';
}

QString Dialect::sqlNow() const
{
    // These two kinds would otherwise get SYSDATE through their family. Their literal has the
    // month first and no time of day, and ACCESS delimits dates with # instead of quotes.
    if (m_kind == QLatin1String("SQLBASE") || m_kind == QLatin1String("ACCESS")) {
        const QDate d = clockNow().date();
        const QString mdy = QString::asprintf("%02d/%02d/%04d", d.month(), d.day(), d.year());
        return m_kind == QLatin1String("ACCESS") ? u'#' + mdy + u'#' : u'\'' + mdy + u'\'';
    }
    return currentDateTime();
}

QString Dialect::sqlNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("NULL");
    decimals = std::clamp(decimals, 0, 9);
    // Round in decimal: the value scaled to its last decimal is first cut to 15
    // significant digits, so that 2.675 (stored as 2.67499...) gives 2.68.
    const double scaled = QString::number(value * std::pow(10.0, decimals), 'g', 15).toDouble();
    // Keeps llround within the range of qint64; larger amounts are formatted straight from the
    // double.
    if (std::fabs(scaled) >= 9e15)
        return QString::number(value, 'f', decimals);
    // From here the amount is a whole count of its last decimal, so the text needs no further
    // rounding. Padding to decimals + 1 digits leaves one before the point: 0.05 gives 5, then
    // 005, then 0.05. The sign comes from the rounded count, so -0.001 at two decimals gives 0.00
    // without a minus.
    const qint64 units = std::llround(scaled);
    QString digits = QString::number(units < 0 ? -units : units).rightJustified(decimals + 1, u'0');
    if (decimals > 0)
        digits.insert(digits.size() - decimals, u'.');
    return units < 0 ? u'-' + digits : digits;
}

QString Dialect::sqlText(const QString& text) const
{
    QString body = text;
    // SYBASEANY reads a backslash inside a literal as an escape, so a single one could change the
    // text or swallow the character after it.
    if (m_kind == kAnywhere)
        body.replace(u'\\', QStringLiteral("\\\\"));
    body.replace(u'\'', QStringLiteral("''"));
    return u'\'' + body + u'\'';
}

QString Dialect::clockColumn() const
{
    switch (m_family) {
    case DialectFamily::SqlServer: return QStringLiteral(" DISTINCT GETDATE() as Agora ");
    case DialectFamily::Anywhere: return QStringLiteral(" DISTINCT NOW(*) as Agora ");
    case DialectFamily::Oracle: break;
    }
    return QStringLiteral(" DISTINCT SYSDATE as Agora ");
}

QString Dialect::clockQuery() const
{
    // The table only serves to give the SELECT a FROM. DISTINCT folds its rows, which all carry
    // the same clock value, into one; an empty table gives no row.
    return QStringLiteral("SELECT ") + clockColumn() + QStringLiteral(" FROM Empresa ");
}

QString Dialect::concat(const QString& a, const QString& b) const
{
    return isSqlServer() ? a + QStringLiteral(" + ") + b : a + QStringLiteral(" || ") + b;
}

QString Dialect::concatCast(const QList<std::pair<QString, int>>& columns) const
{
    // Joins from left to right, an empty result marking the first column. No columns give an empty
    // text, and the widths count only in the Anywhere form.
    QString out;
    for (const auto& [column, width] : columns) {
        const QString part = isAnywhere()
            ? QStringLiteral("CAST(%1 AS CHAR(%2))").arg(column).arg(width)
            : column;
        // The Anywhere form joins its casts with "+", as the SQL Server form does.
        out = out.isEmpty() ? part : isAnywhere() ? out + QStringLiteral(" + ") + part : concat(out, part);
    }
    return out;
}

QString Dialect::substring(const QString& x, int start, int length) const
{
    return (isSqlServer() ? QStringLiteral("SUBSTRING(") : QStringLiteral("SUBSTR(")) + x + QStringLiteral(", ")
        + QString::number(start) + QStringLiteral(", ") + QString::number(length) + u')';
}

QString Dialect::trimmedLength(const QString& x) const
{
    return isSqlServer() ? QStringLiteral("LEN(RTRIM(%1))").arg(x) : QStringLiteral("LENGTH(TRIM(%1))").arg(x);
}

QString Dialect::upper(const QString& x) const
{
    return isAnywhere() ? QStringLiteral("UCASE(%1)").arg(x) : QStringLiteral("UPPER(%1)").arg(x);
}

QString Dialect::currentDateTime() const
{
    switch (m_family) {
    case DialectFamily::SqlServer: return QStringLiteral("GETDATE()");
    case DialectFamily::Anywhere: return QStringLiteral("NOW(*)");
    case DialectFamily::Oracle: break;
    }
    return QStringLiteral("SYSDATE");
}

// Today at the start of the day, so that comparisons and day counts against a
// due date do not depend on the clock's time of day.
QString Dialect::today() const
{
    switch (m_family) {
    // Style 112 writes yyyymmdd, which fills the eight characters and leaves no room for a time;
    // converting it back gives midnight.
    case DialectFamily::SqlServer: return QStringLiteral("CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 112))");
    case DialectFamily::Anywhere: return QStringLiteral("today(*)");
    case DialectFamily::Oracle: break;
    }
    return QStringLiteral("TRUNC(SYSDATE)");
}

QString Dialect::daysBetween(const QString& a, const QString& b) const
{
    if (isSqlServer())
        return QStringLiteral("DATEDIFF(DAY, %1, %2)").arg(a, b);
    // The arguments swap places because a subtraction starts from the later date while DATEDIFF
    // takes the earlier one first: 01/03 to 05/03 is 4 both ways. Times of day leave a fraction in
    // an Oracle subtraction; wholeDaysBetween avoids it.
    return QStringLiteral("(%1 - %2)").arg(b, a);
}

QString Dialect::wholeDaysBetween(const QString& a, const QString& b) const
{
    if (isOracleFamily())
        return QStringLiteral("(TRUNC(%1) - TRUNC(%2))").arg(b, a);
    return QStringLiteral("DATEDIFF(DAY, %1, %2)").arg(a, b);
}

QString Dialect::wholeMonthsBetween(const QString& a, const QString& b) const
{
    // The subtractions make the server convert the TO_CHAR texts to numbers. From 15/11/2023 to
    // 02/02/2024: (2024 - 2023) * 12 + 2 - 11 = 3.
    if (isOracleFamily())
        return QStringLiteral("((TO_CHAR(%2,'YYYY') - TO_CHAR(%1,'YYYY')) * 12 + TO_CHAR(%2,'MM') - TO_CHAR(%1,'MM'))")
            .arg(a, b);
    return QStringLiteral("DATEDIFF(MONTH, %1, %2)").arg(a, b);
}

QString Dialect::wholeMonthsToNow(const QString& a) const
{
    return wholeMonthsBetween(a, currentDateTime());
}

QString Dialect::sameMonthYearAsToday(const QString& x) const
{
    // The year is compared as well, or March of last year would match March of this one.
    if (isOracleFamily())
        return QStringLiteral("TO_CHAR(SYSDATE,'MM') = TO_CHAR(%1,'MM') and TO_CHAR(SYSDATE,'YYYY') = TO_CHAR(%1,'YYYY')")
            .arg(x);
    const QString now = currentDateTime();
    return QStringLiteral("MONTH(%1) = MONTH(%2) and YEAR(%1) = YEAR(%2)").arg(x, now);
}

QString Dialect::monthEquals(const QString& x, const QString& v) const
{
    // MONTH gives a number, 3 for March, while TO_CHAR gives the text 03, so a text value for v
    // needs its leading zero there.
    return isSqlServer() ? QStringLiteral("MONTH(%1) = %2").arg(x, v) : QStringLiteral("TO_CHAR(%1,'MM') = %2").arg(x, v);
}

QString Dialect::yearEquals(const QString& x, const QString& v) const
{
    return isSqlServer() ? QStringLiteral("YEAR(%1) = %2").arg(x, v) : QStringLiteral("TO_CHAR(%1,'YYYY') = %2").arg(x, v);
}

QString Dialect::yearMonthText(const QString& x) const
{
    switch (m_family) {
    // Style 112 gives 20240331 for 31/03/2024, and its first six characters are 202403. Year
    // before month makes the text sort in date order.
    case DialectFamily::SqlServer: return QStringLiteral("SUBSTRING(CONVERT(CHAR,%1,112),1,6)").arg(x);
    case DialectFamily::Anywhere: return QStringLiteral("CAST(DATEFORMAT(%1, 'YYYYMM') as CHAR)").arg(x);
    case DialectFamily::Oracle: break;
    }
    return QStringLiteral("TO_CHAR(%1, 'YYYYMM')").arg(x);
}

QString Dialect::amountAfterCurrency(const QString& moeda, const QString& amount) const
{
    switch (m_family) {
    // With a number on one side, + means addition in SQL Server, so the amount is made text first;
    // the || of the last form converts it by itself.
    case DialectFamily::SqlServer: return QStringLiteral("%1+' '+CONVERT(CHAR, %2)").arg(moeda, amount);
    case DialectFamily::Anywhere: return QStringLiteral("%1 + CAST(%2 AS CHAR)").arg(moeda, amount);
    case DialectFamily::Oracle: break;
    }
    return moeda + QStringLiteral("||") + amount;
}

QString Dialect::groupByComputed(const QString& expression, const QString& alias) const
{
    return isAnywhere() ? alias : expression;
}

} // namespace fin
