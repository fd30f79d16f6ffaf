#include "services/ModFormata.h"

#include "db/Cents.h"
#include "db/Dialect.h"
#include "platform/Masks.h"
#include "services/SessionParams.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace fin {

namespace {

// The digits of a registration number, zero-padded on the left to its width.
QString registrationDigits(const QString& text, int width)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits.isEmpty() ? digits : digits.rightJustified(width, u'0');
}

bool isNumberPlaceholder(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

} // namespace

QString FormatCnpj(const QString& digits)
{
    const QString d = registrationDigits(digits, 14);
    if (d.size() != 14)
        return d;
    return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

QString FormatCpf(const QString& digits)
{
    const QString d = registrationDigits(digits, 11);
    if (d.size() != 11)
        return d;
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

QString FormatAccountCode(const QString& code)
{
    return FormatAccountCode(code, session().AccountMask);
}

QString FormatAccountCode(const QString& code, const QString& mask)
{
    const QString c = code.trimmed();
    QString out;
    qsizetype next = 0;
    for (QChar m : mask) {
        if (next >= c.size())
            break;                      // no separator after the code's last character
        if (m == u'9')
            out.append(c.at(next++));
        else
            out.append(m);
    }
    return out + c.mid(next);           // characters beyond the mask are kept
}

QString FormatAddress(const QString& street, const QString& number,
                      const QString& complement, const QString& district)
{
    QString out = street.trimmed();
    const auto add = [&out](const QString& separator, const QString& part) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            out += (out.isEmpty() ? QString() : separator) + p;
    };
    add(QStringLiteral(","), number);
    add(QStringLiteral(" - "), complement);
    add(QStringLiteral(" - "), district);
    return out;
}

namespace {

// A number mask taken apart once: the literal text around the placeholders,
// the zeros the whole part keeps, thousands grouping and the decimals.
struct NumberMask {
    QString mask;
    QString prefix, suffix;
    int minIntDigits = 0;
    bool grouping = false;
    int decimals = 0;
    int requiredDecimals = 0;
    bool placeholders = false;
    bool used = false;        // a cache slot in use
};

NumberMask parseNumberMask(const QString& mask)
{
    NumberMask m;
    m.mask = mask;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isNumberPlaceholder(mask.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return m;
    m.placeholders = true;
    const QString core = mask.mid(first, last - first + 1);
    const qsizetype point = core.indexOf(u'.');
    const QString intMask = point < 0 ? core : core.left(point);
    const QString fracMask = point < 0 ? QString() : core.mid(point + 1);
    m.prefix = mask.left(first);
    m.suffix = mask.mid(last + 1);
    m.minIntDigits = int(intMask.count(u'0'));
    m.grouping = intMask.contains(u',');
    m.decimals = int(fracMask.count(u'0') + fracMask.count(u'#'));
    m.requiredDecimals = int(fracMask.count(u'0'));
    return m;
}

// The few masks a program uses, each parsed once per thread.
const NumberMask& numberMask(const QString& mask)
{
    thread_local std::array<NumberMask, 8> cache;
    thread_local size_t next = 0;
    // A mask written as a literal at its call site is the same text each time.
    for (const NumberMask& m : cache)
        if (m.used && m.mask.constData() == mask.constData() && m.mask.size() == mask.size())
            return m;
    for (const NumberMask& m : cache)
        if (m.used && m.mask == mask)
            return m;
    NumberMask& slot = cache[next];
    next = (next + 1) % cache.size();
    slot = parseNumberMask(mask);
    slot.used = true;
    return slot;
}

} // namespace

QString FormatNumber(double value, const QString& mask)
{
    const NumberMask& m = numberMask(mask);
    if (!m.placeholders)
        return mask;
    bool negative = false;
    // The digits of the whole and of the fractional part, without sign or
    // leading zeros: written into `buffer` on the amounts' path, else views
    // of the decimal text.
    char16_t buffer[24];
    QString plain;
    QStringView intDigits, fracDigits;
    if (m.decimals == 0 && std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value)) {
        // Whole numbers (counts, page numbers): their digits, nothing to round.
        const qint64 whole = qint64(value);
        negative = whole < 0;
        char16_t* const wholeEnd = buffer + 20;
        char16_t* p = wholeEnd;
        for (qint64 rest = negative ? -whole : whole; rest > 0; rest /= 10)
            *--p = char16_t(u'0' + rest % 10);
        intDigits = QStringView(p, wholeEnd - p);
    } else if (m.decimals == 2 && std::isfinite(value) && std::fabs(value) < 1e13) {
        // Amounts: rounded to their cents as everywhere else, digits from the
        // whole number of cents (no decimal text of the double is needed).
        const qint64 cents = std::llround(roundCents(value) * 100.0);
        negative = cents < 0;
        const qint64 magnitude = negative ? -cents : cents;
        char16_t* const wholeEnd = buffer + 20;
        char16_t* p = wholeEnd;
        for (qint64 whole = magnitude / 100; whole > 0; whole /= 10)
            *--p = char16_t(u'0' + whole % 10);
        intDigits = QStringView(p, wholeEnd - p);
        const int c = int(magnitude % 100);
        buffer[20] = char16_t(u'0' + c / 10);
        buffer[21] = char16_t(u'0' + c % 10);
        fracDigits = QStringView(buffer + 20, 2);
    } else {
        plain = Dialect::sqlNumber(value, m.decimals); // "-1234.50", rounded in decimal
        if (plain == QLatin1String("NULL"))
            return {};
        negative = plain.startsWith(u'-');
        const QStringView unsignedText = negative ? QStringView(plain).mid(1) : QStringView(plain);
        const qsizetype dot = unsignedText.indexOf(u'.');
        intDigits = dot < 0 ? unsignedText : unsignedText.left(dot);
        fracDigits = dot < 0 ? QStringView() : unsignedText.mid(dot + 1);
        qsizetype zeros = 0;
        while (zeros < intDigits.size() && intDigits.at(zeros) == u'0')
            ++zeros;
        intDigits = intDigits.mid(zeros);
    }
    // The zeros the mask keeps before the whole part's digits.
    const qsizetype pad = std::max<qsizetype>(0, m.minIntDigits - intDigits.size());
    qsizetype frac = fracDigits.size();
    while (frac > m.requiredDecimals && fracDigits.at(frac - 1) == u'0')
        --frac;
    const qsizetype n = pad + intDigits.size();
    // Written into the result's own characters: one allocation.
    QString out(m.prefix.size() + 1 + n + n / 3 + 1 + frac + m.suffix.size(), Qt::Uninitialized);
    QChar* o = out.data();
    o = std::copy(m.prefix.cbegin(), m.prefix.cend(), o);
    if (negative)
        *o++ = u'-';
    for (qsizetype i = 0; i < n; ++i) {
        if (m.grouping && i > 0 && (n - i) % 3 == 0)
            *o++ = u'.';
        *o++ = i < pad ? QChar(u'0') : intDigits.at(i - pad);
    }
    if (frac > 0) {
        *o++ = u',';
        o = std::copy(fracDigits.cbegin(), fracDigits.cbegin() + frac, o);
    }
    o = std::copy(m.suffix.cbegin(), m.suffix.cend(), o);
    out.truncate(o - out.constData());
    return out;
}

QString FormatDate(const QDate& date, const QString& format)
{
    if (!date.isValid())
        return {};
    // The usual masks, written straight from the day, month and year.
    int y = 0, month = 0, day = 0;
    date.getDate(&y, &month, &day);
    if (y >= 1000 && y <= 9999) {
        char16_t text[10];
        const auto put = [&text](int at, int n, int digits) {
            for (int i = digits - 1; i >= 0; --i, n /= 10)
                text[at + i] = char16_t(u'0' + n % 10);
        };
        if (format == QLatin1String("DD/MM/YYYY")) {
            put(0, day, 2);
            text[2] = u'/';
            put(3, month, 2);
            text[5] = u'/';
            put(6, y, 4);
            return QString(reinterpret_cast<const QChar*>(text), 10);
        }
        if (format == QLatin1String("YYYYMMDD")) {
            put(0, y, 4);
            put(4, month, 2);
            put(6, day, 2);
            return QString(reinterpret_cast<const QChar*>(text), 8);
        }
    }
    return QLocale::c().toString(date, MaskToQtDateFormat(format));
}

QString FormatDate(const QDateTime& dateTime, const QString& format)
{
    return dateTime.isValid() ? QLocale::c().toString(dateTime, MaskToQtDateFormat(format)) : QString();
}

} // namespace fin
