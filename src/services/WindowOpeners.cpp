/*
 * Keeps window-making functions in one process-wide table and calls them by name. OpenWindow()
 * hands a registered name to the presenter when one is set; otherwise it makes the window through
 * CreateWindow() and shows it itself. Registering a name twice keeps the later opener.
 */
#include "services/WindowOpeners.h"

#include <QHash>
#include <QWidget>

namespace fin {

namespace {

struct Openers {
    QHash<QString, WindowOpener> openers;
    WindowPresenter presenter;
};

Openers& openers()
{
    static Openers o;
    return o;
}

} // namespace

void registerOpener(const QString& windowName, WindowOpener opener)
{
    if (opener)
        openers().openers.insert(windowName, std::move(opener));
    else
        openers().openers.remove(windowName);
}

bool hasOpener(const QString& windowName)
{
    return openers().openers.contains(windowName);
}

QWidget* CreateWindow(const QString& windowName, const QVariantMap& arguments)
{
    const auto it = openers().openers.constFind(windowName);
    return it == openers().openers.cend() ? nullptr : (*it)(arguments);
}

void setWindowPresenter(WindowPresenter presenter)
{
    openers().presenter = std::move(presenter);
}

QWidget* OpenWindow(const QString& windowName, const QVariantMap& arguments)
{
    if (!hasOpener(windowName))
        return nullptr;
    if (openers().presenter)
        return openers().presenter(windowName, arguments);
    QWidget* window = CreateWindow(windowName, arguments);
    if (window) {
        // A name the opener has already given is kept.
        if (window->objectName().isEmpty())
            window->setObjectName(windowName);
        // Closing deletes the window, so the pointer returned below must not be used after that.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    return window;
}

} // namespace fin
