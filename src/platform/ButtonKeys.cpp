#include "platform/ButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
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

// When a dialog closes and no shown window is active, the modal dialog still
// open under it, or else the window it came from, is made active again. A
// window manager does this on its own; without one the X server hands the
// keyboard to the root window, and every key after a message box was lost.
class FocusReturnsToOpener : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        if (!dialog->isWindow() || dialog->windowType() != Qt::Dialog)
            return false;
        QPointer<QWidget> opener = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        QTimer::singleShot(0, this, [opener] {
            if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
                return;   // already given back, or the user went on elsewhere
            QWidget* next = QApplication::activeModalWidget();
            if (!next)
                next = opener;
            if (!next)
                next = onlyMainWindow();
            if (next && next->isVisible())
                next->activateWindow();
        });
        return false;
    }

private:
    // A dialog opened without a window: the program's one visible window, if
    // there is just one.
    static QWidget* onlyMainWindow()
    {
        QWidget* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowType() != Qt::Window)
                continue;
            if (found)
                return nullptr;
            found = w;
        }
        return found;
    }
};

QPointer<FocusReturnsToOpener>& focusInstance()
{
    static QPointer<FocusReturnsToOpener> filter;
    return filter;
}

} // namespace

void installFocusReturnsToOpener()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || focusInstance())
        return;
    focusInstance() = new FocusReturnsToOpener(app);
    app->installEventFilter(focusInstance());
}

void installEnterPressesButtons()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || instance())
        return;
    instance() = new EnterPressesButtons(app);   // goes with the application
    app->installEventFilter(instance());
}

} // namespace fin
