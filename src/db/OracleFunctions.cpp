// The Oracle functions of the embedded engine. This file is compiled twice:
// into the database layer, where the functions are registered on every
// embedded connection, and (with FIN_SQLITE_EXTENSION) into a loadable SQLite
// extension for connections through the SQLite ODBC driver.
#include "db/Clock.h"
#include "db/DaySerial.h"
#include "db/EmbeddedEngine.h"

#ifdef FIN_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace fin {
namespace {
// The fixed instant as a day serial, NaN for the real clock. Atomic: SQLite
// may call sysdate() on another thread's connection.
std::atomic<double> g_fixedClock{std::numeric_limits<double>::quiet_NaN()};
} // namespace

QDateTime clockNow()
{
    const double fixed = g_fixedClock.load(std::memory_order_relaxed);
    if (std::isnan(fixed))
        return QDateTime::currentDateTime();
    const serial::Stamp s = serial::split(fixed);
    return QDateTime(s.date, QTime(0, 0).addSecs(s.seconds));
}

void setFixedClock(const QDateTime& instant)
{
    g_fixedClock.store(instant.isValid()
                           ? serial::make(instant.date(), instant.time().msecsSinceStartOfDay() / 1000)
                           : std::numeric_limits<double>::quiet_NaN(),
                       std::memory_order_relaxed);
}

} // namespace fin

namespace fin::embedded {
namespace {

enum class Element { Day, Month, Year4, Year2, Hour24, Minute, Second, Separator };

struct Token {
    Element element;
    QByteArray text; // separators only
};

// Splits a format into its elements; false when it holds an element we do not know.
bool parseFormat(const QByteArray& fmt, QList<Token>& tokens)
{
    static const struct { const char* name; Element element; } names[] = {
        {"YYYY", Element::Year4}, {"HH24", Element::Hour24}, {"YY", Element::Year2},
        {"MM", Element::Month}, {"MI", Element::Minute}, {"DD", Element::Day}, {"SS", Element::Second},
    };
    const QByteArray upper = fmt.toUpper();
    for (qsizetype i = 0; i < upper.size();) {
        const char c = upper.at(i);
        if (c == '"') {
            const qsizetype end = upper.indexOf('"', i + 1);
            if (end < 0)
                return false;
            tokens.append({Element::Separator, fmt.mid(i + 1, end - i - 1)});
            i = end + 1;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            tokens.append({Element::Separator, fmt.mid(i, 1)});
            ++i;
            continue;
        }
        bool known = false;
        for (const auto& n : names) {
            const qsizetype len = qsizetype(qstrlen(n.name));
            if (upper.mid(i, len) == n.name) {
                tokens.append({n.element, {}});
                i += len;
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
    return true;
}

int elementWidth(Element e)
{
    return e == Element::Year4 ? 4 : 2;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Reads a date-time written by the format; false when the text does not fit it.
// Like Oracle, punctuation in the text need not match the format's, and the
// text may end before the time elements (which then read as zero).
bool parseByFormat(const QByteArray& input, const QList<Token>& tokens, double& serial)
{
    const QByteArray in = input.trimmed();
    int day = -1, month = -1, year = -1, hour = 0, minute = 0, second = 0;
    qsizetype pos = 0;
    auto skipPunctuation = [&] {
        while (pos < in.size() && !isAlnum(in.at(pos)))
            ++pos;
    };
    for (const Token& t : tokens) {
        if (t.element == Element::Separator) {
            skipPunctuation();
            continue;
        }
        skipPunctuation();
        if (pos >= in.size())
            break;
        int value = 0, digits = 0;
        while (digits < elementWidth(t.element) && pos < in.size() && isDigit(in.at(pos))) {
            value = value * 10 + (in.at(pos) - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0)
            return false;
        switch (t.element) {
        case Element::Day: day = value; break;
        case Element::Month: month = value; break;
        case Element::Year4: year = value; break;
        case Element::Year2: year = 2000 + value; break;
        case Element::Hour24: hour = value; break;
        case Element::Minute: minute = value; break;
        case Element::Second: second = value; break;
        case Element::Separator: break;
        }
    }
    skipPunctuation();
    if (pos < in.size() || day < 0 || month < 0 || year < 0)
        return false;
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return false;
    serial = serial::make(date, hour * 3600 + minute * 60 + second);
    return true;
}

QByteArray formatSerial(double value, const QList<Token>& tokens)
{
    const serial::Stamp s = serial::split(value);
    const QDate& d = s.date;
    QByteArray out;
    auto two = [&](int v) { out += QByteArray::number(v).rightJustified(2, '0'); };
    for (const Token& t : tokens) {
        switch (t.element) {
        case Element::Day: two(d.day()); break;
        case Element::Month: two(d.month()); break;
        case Element::Year4: out += QByteArray::number(d.year()).rightJustified(4, '0'); break;
        case Element::Year2: two(d.year() % 100); break;
        case Element::Hour24: two(s.seconds / 3600); break;
        case Element::Minute: two(s.seconds / 60 % 60); break;
        case Element::Second: two(s.seconds % 60); break;
        case Element::Separator: out += t.text; break;
        }
    }
    return out;
}

// The plain text of a number: no exponent, no trailing zeros, "." as decimal point.
QByteArray numberText(double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QByteArray::number(qint64(v));
    const int intDigits = std::max(1, int(std::floor(std::log10(std::fabs(v)))) + 1);
    QByteArray s = QByteArray::number(v, 'f', std::max(0, 15 - intDigits));
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    return s;
}

// A numeric argument, applying numeric affinity to text; false for NULL or non-numeric text.
bool numericArg(sqlite3_value* v, double& out)
{
    const int type = sqlite3_value_numeric_type(v);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return false;
    out = sqlite3_value_double(v);
    return true;
}

QByteArray textArg(sqlite3_value* v)
{
    return QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QByteArray& text)
{
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

bool formatArg(sqlite3_context* ctx, sqlite3_value* v, const char* function, QList<Token>& tokens)
{
    if (parseFormat(textArg(v), tokens))
        return true;
    const QByteArray msg = QByteArray(function) + ": unsupported format '" + textArg(v) + "'";
    sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
    return false;
}

void toDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QList<Token> tokens;
    if (!formatArg(ctx, argv[1], "TO_DATE", tokens))
        return;
    double serial = 0;
    if (parseByFormat(textArg(argv[0]), tokens, serial))
        sqlite3_result_double(ctx, serial);
    else
        sqlite3_result_null(ctx);
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    if (argc == 1) {
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return resultText(ctx, numberText(sqlite3_value_double(argv[0])));
        return resultText(ctx, textArg(argv[0]));
    }
    QList<Token> tokens;
    if (!formatArg(ctx, argv[1], "TO_CHAR", tokens))
        return;
    double value = 0;
    if (!numericArg(argv[0], value) || !serial::split(value).date.isValid())
        return sqlite3_result_null(ctx);
    resultText(ctx, formatSerial(value, tokens));
}

// Truncates toward zero to n decimals; a product within rounding noise of a
// whole number counts as that number, so TRUNC(1.15, 2) gives 1.15. The noise
// allowed is absolute (plus a few units in the last place of large values):
// the last second of a day lies only 1/86400 below the next day's serial and
// must stay on its own day.
double truncateTo(double x, int n)
{
    const double scale = std::pow(10.0, n);
    double r = x * scale;
    const double nearest = std::round(r);
    // A few units in the last place only: day serials carry the time as a
    // fraction, and a wider guard would take the last seconds of a day into the next.
    if (std::fabs(r - nearest) <= 1e-9 + 8 * std::numeric_limits<double>::epsilon() * std::fabs(r))
        r = nearest;
    return std::trunc(r) / scale;
}

void trunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    double x = 0;
    if (!numericArg(argv[0], x) || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    const int n = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER && n >= 0)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const double r = truncateTo(x, n);
    if (n <= 0 && std::fabs(r) < 9e18)
        sqlite3_result_int64(ctx, qint64(r));
    else
        sqlite3_result_double(ctx, r);
}

void monthsBetween(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double a = 0, b = 0;
    if (!numericArg(argv[0], a) || !numericArg(argv[1], b))
        return sqlite3_result_null(ctx);
    const serial::Stamp s1 = serial::split(a), s2 = serial::split(b);
    if (!s1.date.isValid() || !s2.date.isValid())
        return sqlite3_result_null(ctx);
    const QDate &d1 = s1.date, &d2 = s2.date;
    const double months = (d1.year() - d2.year()) * 12 + (d1.month() - d2.month());
    const bool bothMonthEnds = d1.day() == d1.daysInMonth() && d2.day() == d2.daysInMonth();
    if (d1.day() == d2.day() || bothMonthEnds)
        return sqlite3_result_double(ctx, months);
    const double days = (d1.day() - d2.day()) + double(s1.seconds - s2.seconds) / serial::kSecondsPerDay;
    sqlite3_result_double(ctx, months + days / 31.0);
}

// The clock is read once per execution of a statement, as Oracle does: every
// row and every SYSDATE of one statement see the same instant (and reading the
// local time per row would cost a time zone lookup each). The value is kept as
// the statement's auxiliary data under a negative argument index, which SQLite
// shares among all the calls of the statement and drops when it is reset.
constexpr int kStatementClock = -1;

void sysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    if (const auto* kept = static_cast<const double*>(sqlite3_get_auxdata(ctx, kStatementClock)))
        return sqlite3_result_double(ctx, *kept);
    const QDateTime now = clockNow();
    const double value = serial::make(now.date(), now.time().msecsSinceStartOfDay() / 1000);
    // Where SQLite cannot keep it (a value computed while planning), it deletes it at once.
    sqlite3_set_auxdata(ctx, kStatementClock, new double(value), [](void* p) { delete static_cast<double*>(p); });
    sqlite3_result_double(ctx, value);
}

void nvl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// ---- LIKE, UPPER and LOWER as the Oracle family answers them

// The code points of UTF-8 text; a malformed byte stands for itself.
QList<char32_t> codePoints(const QByteArray& utf8)
{
    QList<char32_t> out;
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.constData());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned char c = *p;
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
        bool ok = end - p > extra;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = (p[k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        out.append(ok ? cp : char32_t(c));
        p += ok ? extra + 1 : 1;
    }
    return out;
}

struct PatternItem {
    enum Kind { AnyRun, AnyOne, Literal } kind;
    char32_t cp;
};

// Matches text against a LIKE pattern: "%" any run of characters, "_" exactly
// one, every other character itself with its case (Oracle's LIKE does not fold
// case); the escape character makes the next one literal.
bool likeMatch(const QList<PatternItem>& pattern, const QList<char32_t>& text)
{
    qsizetype p = 0, t = 0;
    qsizetype runAt = -1, runText = 0; // the last "%" and where its run ends so far
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].kind == PatternItem::AnyRun) {
            runAt = p++;
            runText = t;
        } else if (p < pattern.size() && (pattern[p].kind == PatternItem::AnyOne || pattern[p].cp == text[t])) {
            ++p;
            ++t;
        } else if (runAt >= 0) {
            p = runAt + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == PatternItem::AnyRun)
        ++p;
    return p == pattern.size();
}

// like(pattern, text [, escape]): what "text LIKE pattern [ESCAPE escape]" calls.
void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    std::optional<char32_t> escape;
    if (argc == 3) {
        const QList<char32_t> e = codePoints(textArg(argv[2]));
        if (e.size() != 1) {
            static const char msg[] = "ESCAPE expression must be a single character";
            return sqlite3_result_error(ctx, msg, int(sizeof msg - 1));
        }
        escape = e.first();
    }
    QList<PatternItem> pattern;
    const QList<char32_t> written = codePoints(textArg(argv[0]));
    for (qsizetype i = 0; i < written.size(); ++i) {
        const char32_t c = written[i];
        if (escape && c == *escape) {
            if (++i == written.size()) // an escape with nothing after it matches nothing
                return sqlite3_result_int(ctx, 0);
            pattern.append({PatternItem::Literal, written[i]});
        } else if (c == U'%') {
            pattern.append({PatternItem::AnyRun, c});
        } else if (c == U'_') {
            pattern.append({PatternItem::AnyOne, c});
        } else {
            pattern.append({PatternItem::Literal, c});
        }
    }
    sqlite3_result_int(ctx, likeMatch(pattern, codePoints(textArg(argv[1]))) ? 1 : 0);
}

// UPPER and LOWER over every letter, not only A to Z ("cotação" -> "COTAÇÃO").
template <bool Upper>
void changeCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QByteArray text = textArg(argv[0]);
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](char c) { return (unsigned char)c < 0x80; });
    if (ascii)
        return resultText(ctx, Upper ? text.toUpper() : text.toLower());
    const QString s = QString::fromUtf8(text);
    resultText(ctx, (Upper ? s.toUpper() : s.toLower()).toUtf8());
}

} // namespace

int registerOracleFunctions(sqlite3* db)
{
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    static const struct { const char* name; int argc; Fn fn; bool deterministic; } functions[] = {
        {"TO_DATE", 2, toDate, true},
        {"TO_CHAR", 1, toChar, true},
        {"TO_CHAR", 2, toChar, true},
        {"TRUNC", 1, trunc, true},
        {"TRUNC", 2, trunc, true},
        {"MONTHS_BETWEEN", 2, monthsBetween, true},
        {"SYSDATE", 0, sysdate, false},
        {"NVL", 2, nvl, true},
        {"LIKE", 2, like, true},
        {"LIKE", 3, like, true},
        {"UPPER", 1, changeCase<true>, true},
        {"LOWER", 1, changeCase<false>, true},
    };
    for (const auto& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        const int rc = sqlite3_create_function_v2(db, f.name, f.argc, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace fin::embedded

#ifdef FIN_SQLITE_EXTENSION
extern "C" __attribute__((visibility("default"))) int
sqlite3_extension_init(sqlite3* db, char**, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    return fin::embedded::registerOracleFunctions(db);
}
#endif
