#include "platform/MaskedEdit.h"

#include <algorithm>

#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

namespace fin {

namespace {

bool isControl(QChar c)
{
    const QChar::Category k = c.category();
    return k == QChar::Other_Control || k == QChar::Separator_Line || k == QChar::Separator_Paragraph;
}

} // namespace

QString WithoutControlCharacters(const QString& text)
{
    if (std::none_of(text.cbegin(), text.cend(), isControl))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isControl(c))
            out += c;
    return out;
}

QValidator::State PlainTextValidator::validate(QString& input, int& pos) const
{
    if (std::none_of(input.cbegin(), input.cend(), isControl))
        return Acceptable;
    QString kept;
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (!isControl(input.at(i)))
            kept += input.at(i);
        else if (i < pos)
            --newPos;
    }
    input = kept;
    pos = qMax(newPos, 0);
    return Acceptable;
}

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

MaskedEdit::MaskedEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new PlainTextValidator(this));
}

MaskedEdit::MaskedEdit(const QString& mask, QWidget* parent) : MaskedEdit(parent)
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

void MaskedEdit::fitToContent(const QStringList& samples)
{
    m_samples = samples;
    m_fitted = true;
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
    updateGeometry();
}

QStringList MaskedEdit::contentSamples() const
{
    if (!m_fitted)
        return {};
    return m_samples.isEmpty() ? QStringList{widestMaskText()} : m_samples;
}

QString MaskedEdit::widestMaskText() const
{
    QString out;
    for (qsizetype i = 0; i < m_mask.size(); ++i) {
        const QChar c = m_mask.at(i);
        switch (c.unicode()) {
        case '#': case '9': out += u'0'; break;
        case '?': case 'A': case 'a': case '&': case 'C': out += u'W'; break;
        case '>': case '<': break;
        case '\\':
            if (++i < m_mask.size())
                out += m_mask.at(i);
            break;
        default: out += c;
        }
    }
    return out;
}

QSize MaskedEdit::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    const QStringList samples = contentSamples();
    if (samples.isEmpty())
        return base;
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    for (const QString& sample : samples)
        widest = qMax(widest, fm.horizontalAdvance(sample));
    const QMargins margins = textMargins();
    // The text, QLineEdit's two pixels either side of it, the text margins, and
    // half a character of room for the cursor after the last one.
    const int text = widest + 4 + margins.left() + margins.right()
                     + fm.horizontalAdvance(u'W') / 2 + 1;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int width = style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, fm.height()), this).width();
    return {width, base.height()};
}

QSize MaskedEdit::minimumSizeHint() const
{
    if (!m_fitted)
        return QLineEdit::minimumSizeHint();
    return {sizeHint().width(), QLineEdit::minimumSizeHint().height()};
}

} // namespace fin
