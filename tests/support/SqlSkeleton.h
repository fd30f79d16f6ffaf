#pragma once
// A statement's text outside its literals, each literal written '?': what a
// typed value can never change. `backslashEscapes`: "\" escapes the next
// character inside a literal (SYBASEANY). An open literal gives "<unterminated>".
#include <QString>

namespace fin::test {

inline QString SqlSkeleton(const QString& sql, bool backslashEscapes)
{
    QString out;
    bool inside = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!inside) {
            if (c == u'\'') {
                inside = true;
                out += QStringLiteral("'?'");
            } else {
                out += c;
            }
            continue;
        }
        if (backslashEscapes && c == u'\\')
            ++i;
        else if (c == u'\'') {
            if (i + 1 < sql.size() && sql.at(i + 1) == u'\'')
                ++i;
            else
                inside = false;
        }
    }
    return inside ? QStringLiteral("<unterminated>") : out;
}

} // namespace fin::test
