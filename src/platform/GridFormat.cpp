// Grid format strings and number masks: the texts the grid shows for its numbers.
#include "platform/Grid.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace fin {

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- helpers

QList<GridColumn> parseGridFormat(const QString& format)
{
    QList<GridColumn> out;
    // split() on an empty string would yield one empty entry, so without this an empty format
    // would make one untitled column instead of none.
    if (format.isEmpty())
        return out;
    for (const QString& entry : format.split(u'|')) {
        GridColumn c;
        QString title = entry;
        if (!title.isEmpty()) {
            // Only the first character can be a marker and it is cut from the title: ">Valor"
            // gives a right-aligned "Valor", and "<<x" keeps the title "<x".
            switch (title.front().unicode()) {
            case '<': c.alignment = Qt::AlignLeft; title.remove(0, 1); break;
            case '^': c.alignment = Qt::AlignHCenter; title.remove(0, 1); break;
            case '>': c.alignment = Qt::AlignRight; title.remove(0, 1); break;
            default: break;
            }
        }
        c.title = title;
        out.append(c);
    }
    return out;
}

// Splits the mask into prefix, digit part and suffix, then counts the digit part. "R$ #,##0.0#"
// gives prefix "R$ ", grouping, minInteger 1, decimals 2 and minDecimals 1. A mask without digit
// characters becomes all prefix.
NumberMask NumberMask::parse(const QString& mask)
{
    NumberMask m;
    const auto isDigitChar = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    qsizetype first = 0;
    while (first < mask.size() && !isDigitChar(mask.at(first)))
        ++first;
    qsizetype last = mask.size();
    while (last > first && !isDigitChar(mask.at(last - 1)))
        --last;
    m.prefix = mask.left(first);
    m.suffix = mask.mid(last);
    bool fraction = false;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = mask.at(i);
        if (c == u'.') {
            fraction = true;
        } else if (c == u',') {
            if (!fraction)
                m.grouping = true;
        } else if (fraction) {
            ++m.decimals;
            // The last '0' after the point sets the minimum, so "0.0#0" still requires three
            // decimals.
            if (c == u'0')
                m.minDecimals = m.decimals;
        } else if (c == u'0') {
            ++m.minInteger;
        }
    }
    return m;
}

QString NumberMask::format(double value) const
{
    QString out;
    appendTo(value, out);
    return out;
}

void NumberMask::appendTo(double value, QString& out) const
{
    // NaN and infinity append nothing, not even the prefix or suffix.
    if (!std::isfinite(value))
        return;
    // The digits once, then the text in one piece: this runs for every amount shown or exported.
    const QString digits = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = digits.indexOf(u'.');
    QStringView whole = point < 0 ? QStringView(digits) : QStringView(digits).left(point);
    QStringView frac = point < 0 ? QStringView() : QStringView(digits).mid(point + 1);
    // The sign is judged on the rounded digits: -0.004 with two decimals is "0.00" and gets no
    // minus.
    const bool negative = value < 0 && std::any_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c >= u'1' && c <= u'9';
    });
    // Optional decimals go only while they are trailing zeros: 1.5 under "0.0##" starts as "1.500"
    // and ends as "1,5".
    while (frac.size() > minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    // Without a '0' before the point a zero whole part disappears: 0.5 under "#.00" shows as
    // ",50".
    if (whole == u"0" && minInteger == 0)
        whole = {};
    const qsizetype zeros = std::max<qsizetype>(0, minInteger - whole.size());
    const qsizetype length = zeros + whole.size();
    if (const qsizetype needed = out.size() + 1 + prefix.size() + length + length / 3 + 1 + frac.size() + suffix.size();
        out.capacity() < needed)
        out.reserve(needed);
    if (negative)
        out += u'-';
    out += prefix;
    for (qsizetype i = 0; i < length; ++i) {
        // Counts the digits still to come, padding zeros included: with seven digits the dots fall
        // before i = 1 and i = 4, as in 1.234.567.
        if (grouping && i > 0 && (length - i) % 3 == 0)
            out += u'.';
        out += i < zeros ? QChar(u'0') : whole[i - zeros];
    }
    if (!frac.isEmpty()) {
        out += u',';
        out += frac;
    }
    out += suffix;
}

// Writes the same layout as appendTo() into a plain buffer without a terminator and returns the
// length: 0 for a non-finite value, -1 when the caller must take the QString way. The limits below
// keep the result within 53 characters.
int NumberMask::writeAscii(double value, char* out) const
{
    if (!std::isfinite(value))
        return 0;
    const auto ascii = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (decimals > 9 || minInteger > 20 || prefix.size() + suffix.size() > 16 || !ascii(prefix) || !ascii(suffix))
        return -1;
    static constexpr quint64 kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    const quint64 scale = kPowers[decimals];
    const double v = std::fabs(value);
    // Keeps v * scale below 2^63, so the scaled integer fits 64 bits even after rounding up.
    if (v >= 9.2e18 / double(scale))
        return -1;
    // v = mantissa * 2^exponent exactly; v * scale rounded half up in integers.
    const quint64 bits = std::bit_cast<quint64>(v);
    quint64 mantissa = bits & ((quint64(1) << 52) - 1);
    int exponent = int(bits >> 52);
    // Zero and subnormals have no implicit leading mantissa bit and share the lowest exponent.
    if (exponent == 0) {
        exponent = -1074;
    } else {
        mantissa |= quint64(1) << 52;
        exponent -= 1075;
    }
    quint64 scaled = 0;
    if (exponent >= 0) {
        scaled = (mantissa << exponent) * scale;
    } else if (exponent > -128) {
        using Wide = unsigned __int128;
        const int shift = -exponent;
        // The mantissa is below 2^53 and the scale below 2^30, so the product fits easily in 128
        // bits.
        const Wide n = Wide(mantissa) * scale;
        scaled = quint64(n >> shift);
        // The bits shifted out are the remainder. 0.125 with two decimals gives 12 and exactly
        // half, so it becomes 13, shown as 0,13.
        if ((n & ((Wide(1) << shift) - 1)) >= (Wide(1) << (shift - 1)))
            ++scaled;
    }   // else below 2^-75: rounds to zero
    const quint64 whole = scaled / scale;
    quint64 fraction = scaled % scale;
    int fractionDigits = decimals;
    while (fractionDigits > minDecimals && fraction % 10 == 0) {
        fraction /= 10;
        --fractionDigits;
    }
    char wholeDigits[20];
    int wholeLength = 0;
    if (whole != 0 || minInteger > 0)
        wholeLength = int(std::to_chars(wholeDigits, wholeDigits + sizeof wholeDigits, whole).ptr - wholeDigits);
    const int zeros = std::max(0, minInteger - wholeLength);
    const int length = zeros + wholeLength;
    char* p = out;
    if (value < 0 && scaled != 0)
        *p++ = '-';
    for (QChar c : prefix)
        *p++ = char(c.unicode());
    for (int i = 0; i < length; ++i) {
        if (grouping && i > 0 && (length - i) % 3 == 0)
            *p++ = '.';
        *p++ = i < zeros ? '0' : wholeDigits[i - zeros];
    }
    if (fractionDigits > 0) {
        *p++ = ',';
        // Filled from the right so that leading zeros appear: fraction 5 with two digits is
        // written "05".
        for (int i = fractionDigits - 1; i >= 0; --i, fraction /= 10)
            p[i] = char('0' + fraction % 10);
        p += fractionDigits;
    }
    for (QChar c : suffix)
        *p++ = char(c.unicode());
    return int(p - out);
}

QString formatMaskedNumber(double value, const QString& mask)
{
    return NumberMask::parse(mask).format(value);
}

} // namespace fin
