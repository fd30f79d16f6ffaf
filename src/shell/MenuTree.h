#pragma once
// The main window's menu tree as one table, and the registry of the windows
// its items open. A window becomes reachable from the menu by registering a
// factory under its window name; an item whose window is not registered stays
// in the menu, disabled, with the hint "Em construção".
#include "services/WindowOpeners.h"

#include <QString>
#include <functional>
#include <span>

class QWidget;

namespace fin {

enum class MenuCommand {
    Submenu,      // a menu holding the items whose parent names it
    Window,       // opens `window` as a child of the frame
    Calculator,   // starts the calculator program
    Help,         // opens the program's help document
    Cascade,      // arranges the child windows in cascade
    Tile,         // arranges the child windows side by side
    Back,         // starts the suite's main menu program
    Quit          // ends the program
};

struct MenuItem {
    const char* parent;   // object name of the enclosing menu; "" at the top level
    const char* name;     // object name of the item ("mnuConRecPos")
    const char* number;   // menu number ("8.1.3.1"); "" for unnumbered items
    const char* caption;
    MenuCommand command;
    const char* window;   // the window a Window item opens ("frmConRecPos"); "" otherwise
};

// Every item, in menu order: a submenu comes right before its own items.
std::span<const MenuItem> menuTree();
// The item of that object name; nullptr when there is none.
const MenuItem* findMenuItem(const QString& name);

// Function code of a menu number: the number without its points, left-aligned
// and blank-padded to eight characters ("8.1.2.10" gives "81210   ").
// Empty for an unnumbered item.
QString FunctionCode(const QString& menuNumber);
// The help context number an item carries: its function code as a number (0
// for unnumbered items). Menu actions hold it in the property kHelpContext and
// their function code in kFunctionCode.
int HelpContext(const QString& menuNumber);
inline constexpr char kHelpContext[] = "helpContext";
inline constexpr char kFunctionCode[] = "functionCode";

// Hint of an item whose window is not built yet.
inline constexpr char kUnderConstruction[] = "Em construção";

// A factory makes a new window (the widget that becomes an MDI child); it may
// give nullptr when the window could not load (it has said why).
using WindowFactory = std::function<QWidget*()>;
// Registers the factory of a window by name ("frmConRecPos"); an empty factory
// removes the registration. The registry is the one of the window openers
// (services/WindowOpeners.h): a window that other windows open with arguments
// registers with registerOpener() and is reachable from the menu as well.
void registerWindow(const QString& windowName, WindowFactory factory);
bool isWindowRegistered(const QString& windowName);
// A new window of that name; nullptr when it is not registered or its factory gave none.
QWidget* createWindow(const QString& windowName);

// Registers every window built so far (RegisterWindows.cpp: one line per
// window source). The main window calls it once, before it builds its menus.
void registerAllWindows();

} // namespace fin
