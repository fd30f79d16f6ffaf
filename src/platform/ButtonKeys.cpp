#include "platform/ButtonKeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace fin {

namespace {

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
            return false;
        if (!button->isEnabled() || !button->isVisible())
            return false;
        // A held key repeats: the button is pressed once per key press only.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

QPointer<EnterPressesButtons>& instance()
{
    static QPointer<EnterPressesButtons> filter;
    return filter;
}

} // namespace

void installEnterPressesButtons()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || instance())
        return;
    instance() = new EnterPressesButtons(app);   // goes with the application
    app->installEventFilter(instance());
}

} // namespace fin
