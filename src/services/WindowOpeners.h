#pragma once
// Windows that other windows open, with what they need to know: a partner, a
// document key, a date. A window registers an opener under its window name;
// any window opens it with OpenWindow(name, arguments). The main window
// installs how a window is shown (as a child of its frame, as the menu opens
// windows); without one a window opens on its own.
//
// The menu's windows are registered here too (registerWindow in the shell's
// menu tree is an opener without arguments), so that every window the program
// has is reachable by name from any layer above this one.
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

namespace fin {

// Makes the window (the widget that becomes a child of the main window) from
// its arguments; nullptr when it could not load (it has said why).
using WindowOpener = std::function<QWidget*(const QVariantMap& arguments)>;
// Registers the opener of a window by name ("frmConRecPos"); an empty opener
// removes the registration.
void registerOpener(const QString& windowName, WindowOpener opener);
bool hasOpener(const QString& windowName);
// A new window of that name made by its opener, not shown; nullptr when the
// name is not registered or the opener gave none.
QWidget* CreateWindow(const QString& windowName, const QVariantMap& arguments = {});

// How a window is opened and shown: the main window's frame gives the window
// (new, or the one already open) or nullptr. An empty function removes it.
using WindowPresenter = std::function<QWidget*(const QString& windowName, const QVariantMap& arguments)>;
void setWindowPresenter(WindowPresenter presenter);

// Opens the window of that name with its arguments through the presenter,
// else (no main window) makes it and shows it on its own. Gives the window,
// nullptr when it is not registered or could not load.
QWidget* OpenWindow(const QString& windowName, const QVariantMap& arguments = {});

} // namespace fin
