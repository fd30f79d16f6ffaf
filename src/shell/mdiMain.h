#pragma once
// The program's main window: an MDI frame whose menu tree (MenuTree.h) opens
// every window as a child. Each activation of the window sets the program's
// locale, the caption, the menu authorisations, the account mask and shows the
// user's notifications.
#include <QHash>
#include <QMainWindow>
#include <QVariantMap>

class QAbstractButton;
class QAction;
class QKeySequence;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace fin {

class mdiMain : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMain(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_area; }

    // What each activation does; the window's own activation events call it.
    void activate();

    // The menu item of that object name ("mnuConRecPos"); nullptr when absent.
    QAction* menuAction(const QString& itemName) const;
    // True when the item and every menu above it are shown and enabled.
    bool isReachable(const QString& itemName) const;

    // Opens the window as a child, or brings it forward when it is open already;
    // arranges the children when session().ArrangeScreens is "S". Gives the
    // window, nullptr when it is not registered or could not load. It does not
    // check the menu: callers on a user's behalf check isReachable() first.
    // With arguments (OpenWindow from another window) a new child always opens.
    QWidget* openWindow(const QString& windowName, const QVariantMap& arguments = {});
    // The open child window of that name; nullptr when it is not open.
    QWidget* openedWindow(const QString& windowName) const;

protected:
    bool event(QEvent* e) override;
    // The active child window's own Alt keys win over the menu bar's: an
    // Alt+letter that both a button of the child window (the focus being in
    // it) and a top-level menu carry presses the button.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void runItem(const QString& itemName);
    void applyAuthorizations();
    // Disables, with the hint "Em construção", the items whose window is not registered.
    void markWindowsNotBuilt();
    void fillWindowMenu();
    void startCalculator();
    void startMainMenu();
    QMdiSubWindow* subWindowOf(const QString& windowName) const;
    // The enabled, shown button of the active child window (holding the focus)
    // whose mnemonic is `key`; nullptr when none.
    QAbstractButton* childButtonFor(const QKeySequence& key) const;

    QMdiArea* m_area;
    QHash<QString, QAction*> m_actions;   // by item name
    QMenu* m_windowMenu = nullptr;
    QAction* m_windowListStart = nullptr;
    QString m_shownNotifications;
    bool m_activating = false;
    bool m_ownBoxReturn = false;
};

} // namespace fin
