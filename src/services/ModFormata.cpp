#include "services/ModFormata.h"

#include "db/Dialect.h"
#include "platform/Masks.h"
#include "services/SessionParams.h"

#include <QLocale>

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

QString FormatNumber(double value, const QString& mask)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isNumberPlaceholder(mask.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return mask;
    const QString core = mask.mid(first, last - first + 1);
    const qsizetype point = core.indexOf(u'.');
    const QString intMask = point < 0 ? core : core.left(point);
    const QString fracMask = point < 0 ? QString() : core.mid(point + 1);
    const int decimals = int(fracMask.count(u'0') + fracMask.count(u'#'));
    const int requiredDecimals = int(fracMask.count(u'0'));

    const QString plain = Dialect::sqlNumber(value, decimals); // "-1234.50", rounded in decimal
    if (plain == QLatin1String("NULL"))
        return {};
    const bool negative = plain.startsWith(u'-');
    const QString unsignedText = negative ? plain.mid(1) : plain;
    const qsizetype dot = unsignedText.indexOf(u'.');
    QString intDigits = dot < 0 ? unsignedText : unsignedText.left(dot);
    QString fracDigits = dot < 0 ? QString() : unsignedText.mid(dot + 1);

    while (intDigits.startsWith(u'0'))
        intDigits.remove(0, 1);
    intDigits = intDigits.rightJustified(intMask.count(u'0'), u'0');
    if (intMask.contains(u','))
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, u'.');
    while (fracDigits.size() > requiredDecimals && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);

    QString number = intDigits;
    if (!fracDigits.isEmpty())
        number += u',' + fracDigits;
    return mask.left(first) + (negative ? QStringLiteral("-") : QString()) + number + mask.mid(last + 1);
}

QString FormatDate(const QDate& date, const QString& format)
{
    return date.isValid() ? QLocale::c().toString(date, MaskToQtDateFormat(format)) : QString();
}

QString FormatDate(const QDateTime& dateTime, const QString& format)
{
    return dateTime.isValid() ? QLocale::c().toString(dateTime, MaskToQtDateFormat(format)) : QString();
}

} // namespace fin
