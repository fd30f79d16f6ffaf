/*
 * Stateless text helpers: trimming, accent and sign replacement through a lookup table, and
 * Portuguese month names picked by number.
 */
#include "services/ModConverte.h"

#include <QHash>

namespace fin {

QString NormalizeInput(const QString& text, bool code)
{
    const QString t = text.trimmed();
    return code ? t.toUpper() : t;
}

QString RemoveAccents(const QString& text)
{
    // Built on the first call and then only read.
    static const QHash<QChar, QChar> table = [] {
        QHash<QChar, QChar> t;
        const auto map = [&t](const QString& from, const QString& to) {
            for (qsizetype i = 0; i < from.size(); ++i)
                t.insert(from.at(i), to.at(i));
        };
        // The two strings are paired by position, so they must keep the same length and order:
        // "ç", the last of 24, meets "c".
        map(QStringLiteral("ãõñáéíóúâêîôûàèìòùäëïöüç"), QStringLiteral("aonaeiouaeiouaeiouaeiouc"));
        map(QStringLiteral("ÃÕÑÁÉÍÓÚÂÊÎÔÛÀÈÌÒÙÄËÏÖÜÇ"), QStringLiteral("AONAEIOUAEIOUAEIOUAEIOUC"));
        const QString signs = QStringLiteral("~´^`¨!@#$%&*\\|?{}[]£¢§ªº°");
        // Each sign becomes one blank instead of vanishing, so the result keeps the length of the
        // input.
        map(signs, QString(signs.size(), u' '));
        return t;
    }();
    QString out = text;
    for (QChar& c : out)
        c = table.value(c, c);
    return out;
}

QString RemoveCharacter(const QString& text, QChar character)
{
    return QString(text).remove(character);
}

QString GetMonthName(int month)
{
    static const char* const names[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf8(names[month - 1]);
}

QString GetMonthName(const QDate& date)
{
    return date.isValid() ? GetMonthName(date.month()) : QString();
}

} // namespace fin
