/*
 * Turns a character count or a set of hint texts into a minimum width in pixels, measured with the
 * widget's own font. The text is measured first, the style or the label's margins then add what
 * surrounds it, and atLeast applies the result. Since atLeast can raise a minimum but not lower
 * it, the functions may be called again after texts change, and a field keeps the largest width
 * asked for so far.
 */
#include "startup/FieldWidths.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace fin {

namespace {

// The width a line edit needs to show `textWidth` pixels of text: the style's
// frame around the text and Qt's inner margin of 2 pixels on each side.
int lineEditWidth(const QLineEdit* edit, int textWidth)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins text = edit->textMargins();
    // 100 pixels of text without text margins make an inner width of 104, to which the style adds
    // its frame.
    const QSize inner(textWidth + 4 + text.left() + text.right(), edit->fontMetrics().height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, inner, edit).width();
}

void atLeast(QWidget* w, int width)
{
    w->setMinimumWidth(qMax(w->minimumWidth(), width));
}

} // namespace

void fitCodeField(QLineEdit* edit, int characters)
{
    atLeast(edit, lineEditWidth(edit, edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('W')))));
}

void fitTextField(QWidget* widget, int characters)
{
    // An average of 7 pixels and 60 characters give 420, which a label takes as it stands.
    const int text = widget->fontMetrics().averageCharWidth() * characters;
    auto* edit = qobject_cast<QLineEdit*>(widget);
    atLeast(widget, edit ? lineEditWidth(edit, text) : text);
}

void fitCodeField(QComboBox* combo, int characters)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QSize inner(combo->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('W'))) + 4,
                      combo->fontMetrics().height());
    atLeast(combo, combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, inner, combo).width());
}

void fitHintLine(QLabel* hintLine, const QWidget* window, const QStringList& others)
{
    QStringList texts = others;
    // A widget without the property yields an empty text of width 0, so the children need no
    // filtering.
    for (const QWidget* w : window->findChildren<QWidget*>())
        texts << w->property(kHintProperty).toString();
    int widest = 0;
    for (const QString& t : texts)
        widest = qMax(widest, hintLine->fontMetrics().horizontalAdvance(t));
    const QMargins m = hintLine->contentsMargins();
    atLeast(hintLine, widest + 2 * hintLine->frameWidth() + 2 * hintLine->margin() + m.left() + m.right());
}

} // namespace fin
