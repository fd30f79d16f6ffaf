/*
 * Acts out the Enter key on a field that was filled by code: emits the signals of the edit, then
 * moves the focus to the next usable field.
 */
#include "services/ModKey.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace fin {

namespace {

QLineEdit* lineEditOf(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line;
    // A combo box that is not editable has no line edit; SendKeyStroke then emits nothing but
    // still moves the focus.
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return field->findChild<QLineEdit*>();   // other composite fields
}

// The next control of the field's window in tab order that takes the focus.
QWidget* nextField(QWidget* field)
{
    QWidget* window = field->window();
    for (QWidget* w = field->nextInFocusChain(); w && w != field; w = w->nextInFocusChain()) {
        if (w->window() != window || w->focusProxy())
            continue;
        // Children of a composite field can follow it in the chain and would keep the focus inside
        // the same field.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window)
            && !field->isAncestorOf(w))
            return w;
    }
    return nullptr;
}

} // namespace

void SendKeyStroke(QWidget* field)
{
    if (!field)
        return;
    // Tested before lineEditOf, which would find the spin box's inner line edit, whereas the
    // signal here comes from the spin box itself.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
        emit spin->editingFinished();
    } else if (QLineEdit* line = lineEditOf(field)) {
        emit line->returnPressed();
        emit line->editingFinished();
    }
    // Searched after the signals, so that fields enabled or hidden by directly connected handlers
    // are taken into account.
    if (QWidget* next = nextField(field))
        next->setFocus(Qt::TabFocusReason);
}

} // namespace fin
