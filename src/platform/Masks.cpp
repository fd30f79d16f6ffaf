#include "platform/Masks.h"

namespace fin {

QString MaskToQtDateFormat(const QString& mask)
{
    struct Token {
        QLatin1StringView mask;
        QLatin1StringView qt;
    };
    // Longer tokens first ("YYYY" before "YY"); "MM" is decided by position.
    static constexpr Token kTokens[] = {
        {QLatin1StringView("YYYY"), QLatin1StringView("yyyy")}, {QLatin1StringView("YY"), QLatin1StringView("yy")},
        {QLatin1StringView("DD"), QLatin1StringView("dd")},     {QLatin1StringView("HH"), QLatin1StringView("HH")},
        {QLatin1StringView("NN"), QLatin1StringView("mm")},     {QLatin1StringView("SS"), QLatin1StringView("ss")},
    };
    QString out;
    bool afterHours = false;
    for (qsizetype i = 0; i < mask.size();) {
        const QStringView rest = QStringView(mask).mid(i);
        bool matched = false;
        for (const Token& t : kTokens) {
            if (rest.startsWith(t.mask, Qt::CaseInsensitive)) {
                out += t.qt;
                i += t.mask.size();
                afterHours = afterHours || t.mask == QLatin1StringView("HH");
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (rest.startsWith(QLatin1StringView("MM"), Qt::CaseInsensitive)) {
            out += afterHours ? QLatin1StringView("mm") : QLatin1StringView("MM");
            i += 2;
            continue;
        }
        const QChar c = mask.at(i++);
        if (c.isLetter())
            out += u'\'' + QString(c) + u'\'';
        else
            out += c;
    }
    return out;
}

} // namespace fin
