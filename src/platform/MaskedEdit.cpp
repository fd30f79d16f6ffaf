#include "platform/MaskedEdit.h"

#include <QSignalBlocker>

namespace fin {

QString toQtInputMask(const QString& mask)
{
    if (mask.isEmpty())
        return {};
    // Characters that Qt reads as mask or meta characters must be escaped to stay literal.
    static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        switch (c.unicode()) {
        case '#': case '9': out += u'9'; break;
        case '?': out += u'a'; break;
        case 'A': case 'a': out += u'n'; break;
        case '&': case 'C': out += u'x'; break;
        case '>': case '<': out += c; break;
        case '\\':
            if (++i < mask.size()) {
                if (qtMeta.contains(mask.at(i)))
                    out += u'\\';
                out += mask.at(i);
            }
            break;
        default:
            if (qtMeta.contains(c))
                out += u'\\';
            out += c;
        }
    }
    return out + QStringLiteral("; ");
}

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent) {}

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent) : QLineEdit(parent)
{
    setMask(mask);
}

void MaskedEdit::setMask(const QString& mask)
{
    m_mask = mask;
    const QSignalBlocker quiet(this);
    const QString current = QLineEdit::text();
    setInputMask(toQtInputMask(mask));
    // What QLineEdit::text() gives with nothing typed (the separators alone).
    QLineEdit::setText({});
    m_emptyText = QLineEdit::text();
    QLineEdit::setText(current);
}

QString MaskedEdit::text() const
{
    if (m_mask.isEmpty())
        return QLineEdit::text();
    if (isBlank())
        return {};
    QString shown = displayText();
    while (shown.endsWith(u' '))
        shown.chop(1);
    return shown;
}

void MaskedEdit::setText(const QString& text)
{
    QLineEdit::setText(text);
}

QString MaskedEdit::digits() const
{
    QString out;
    for (QChar c : QLineEdit::text())
        if (c.isDigit())
            out += c;
    return out;
}

bool MaskedEdit::isBlank() const
{
    if (m_mask.isEmpty())
        return QLineEdit::text().trimmed().isEmpty();
    // QLineEdit::text() of a masked field keeps the separators and drops the blanks.
    return QLineEdit::text() == m_emptyText;
}

QDate MaskedEdit::date() const
{
    return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
}

void MaskedEdit::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

} // namespace fin
