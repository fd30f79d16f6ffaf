#include "shell/mdiMain.h"

#include "platform/AppLocale.h"
#include "platform/ExternalProgram.h"
#include "platform/Messages.h"
#include "services/ModHelp.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "shell/Authorization.h"
#include "shell/MenuTree.h"
#include "shell/Notifications.h"
#include "services/WindowOpeners.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QStatusBar>

#include <optional>

namespace fin {

namespace {

// The window name an MDI child was opened under.
constexpr char kWindowName[] = "windowName";

} // namespace

mdiMain::mdiMain(QWidget* parent) : QMainWindow(parent), m_area(new QMdiArea(this))
{
    static const bool windowsRegistered = (registerAllWindows(), true);
    Q_UNUSED(windowsRegistered);
    setObjectName(QStringLiteral("mdiMain"));
    setCentralWidget(m_area);
    m_area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // A window taller or wider than the frame (a dashboard on a laptop's
    // screen) scrolls in it rather than being cut off.
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    resize(1024, 720);
    statusBar();   // shows the items' hints
    buildMenus();
    // Shortcut events go to their owners (the menu bar, the children's buttons):
    // watched application-wide, for the clash of Alt keys (eventFilter).
    qApp->installEventFilter(this);
    // The window the user works in is the one the about window reports.
    connect(m_area, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        if (!sub || !sub->widget())
            return;
        handover().CurrentFormName = sub->widget()->objectName();
        handover().CurrentFormCaption = sub->widget()->windowTitle();
    });
    // Windows opened by other windows (OpenWindow) become children of this frame too.
    setWindowPresenter([this](const QString& name, const QVariantMap& arguments) { return openWindow(name, arguments); });
    connect(this, &QObject::destroyed, [] { setWindowPresenter({}); });
}

void mdiMain::buildMenus()
{
    QHash<QString, QMenu*> menus;
    for (const MenuItem& item : menuTree()) {
        const QString name = QLatin1String(item.name);
        const QString parentName = QLatin1String(item.parent);
        QWidget* container = parentName.isEmpty() ? static_cast<QWidget*>(menuBar()) : menus.value(parentName);
        QAction* action = nullptr;
        if (item.command == MenuCommand::Submenu) {
            auto* menu = new QMenu(QString::fromUtf8(item.caption), container);
            menu->setObjectName(name);
            menu->setToolTipsVisible(true);
            menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = new QAction(QString::fromUtf8(item.caption), container);
            connect(action, &QAction::triggered, this, [this, name] { runItem(name); });
        }
        action->setObjectName(name);
        action->setProperty(kHelpContext, HelpContext(QLatin1String(item.number)));
        action->setProperty(kFunctionCode, FunctionCode(QLatin1String(item.number)));
        container->addAction(action);
        m_actions.insert(name, action);
    }
    markWindowsNotBuilt();
    // The window menu lists the open child windows below its own items.
    m_windowMenu = menus.value(QStringLiteral("mnuJanela"));
    m_windowListStart = m_windowMenu->addSeparator();
    connect(m_windowMenu, &QMenu::aboutToShow, this, &mdiMain::fillWindowMenu);
}

void mdiMain::fillWindowMenu()
{
    const QList<QAction*> actions = m_windowMenu->actions();
    for (qsizetype i = actions.indexOf(m_windowListStart) + 1; i < actions.size(); ++i)
        delete actions[i];
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    m_windowListStart->setVisible(!windows.isEmpty());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows[i];
        QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        connect(a, &QAction::triggered, m_area, [this, sub = QPointer(sub)] {
            if (sub)
                m_area->setActiveSubWindow(sub);
        });
    }
}

QAction* mdiMain::menuAction(const QString& itemName) const
{
    return m_actions.value(itemName);
}

bool mdiMain::isReachable(const QString& itemName) const
{
    for (const MenuItem* item = findMenuItem(itemName); item; item = findMenuItem(QLatin1String(item->parent))) {
        const QAction* a = m_actions.value(QLatin1String(item->name));
        if (!a->isVisible() || !a->isEnabled())
            return false;
    }
    return !itemName.isEmpty() && m_actions.contains(itemName);
}

bool mdiMain::event(QEvent* e)
{
    const bool handled = QMainWindow::event(e);
    if (e->type() == QEvent::WindowDeactivate && m_activating) {
        // A box opened by the activation took the focus; its closing brings the
        // window back, and that return is no new activation.
        m_ownBoxReturn = true;
    } else if (e->type() == QEvent::WindowActivate) {
        if (!std::exchange(m_ownBoxReturn, false) && !m_activating)
            activate();
    }
    return handled;
}

bool mdiMain::eventFilter(QObject* watched, QEvent* e)
{
    // An Alt key held by several owners reaches them in turn, flagged as
    // ambiguous: the menu bar then opens its menu, a button only takes the
    // focus. When the menu bar is one of them, the child window's button is pressed.
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
        auto* w = qobject_cast<QWidget*>(watched);
        const QKeySequence key = static_cast<QShortcutEvent*>(e)->key();
        if (w && w->window() == this) {
            bool menuHasKey = false;
            for (const QAction* a : menuBar()->actions())
                menuHasKey = menuHasKey || (a->isVisible() && QKeySequence::mnemonic(a->text()) == key);
            if (QAbstractButton* button = menuHasKey ? childButtonFor(key) : nullptr) {
                button->click();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

QAbstractButton* mdiMain::childButtonFor(const QKeySequence& key) const
{
    const QMdiSubWindow* sub = m_area->activeSubWindow();
    const QWidget* focus = QApplication::focusWidget();
    if (!sub || !sub->widget() || !focus || !sub->isAncestorOf(focus))
        return nullptr;
    for (QAbstractButton* b : sub->widget()->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == key)
            return b;
    return nullptr;
}

void mdiMain::activate()
{
    if (m_activating)
        return;
    QScopedValueRollback guard(m_activating, true);
    SessionParams& s = session();
    installProgramLocale();
    setWindowTitle(programTitle() + QStringLiteral(" - Versão ") + ProgramVersionText() + QStringLiteral(" - ")
                   + s.CompanyName);
    applyAuthorizations();
    s.AccountMask = LoadAccountMask(s.CompanyCode);
    ShowUserNotifications(m_shownNotifications);
}

void mdiMain::applyAuthorizations()
{
    UserAuthorizations authorizations = UserAuthorizations::denyAll();
    std::optional<DbError> failure;
    try {
        authorizations = UserAuthorizations::read();
        session().HasAuthorizations = authorizations.hasRows();
    } catch (const DbError& e) {
        failure = e;
    }
    // The tree lists each submenu before its items, so a parent's verdict is known first.
    QHash<QString, bool> usable;
    for (const MenuItem& item : menuTree()) {
        const QString code = FunctionCode(QLatin1String(item.number));
        if (code.isEmpty())
            continue;
        const QString parent = QLatin1String(item.parent);
        QAction* action = m_actions.value(QLatin1String(item.name));
        usable.insert(QLatin1String(item.name),
                      AuthorizeMenuItem(action, code, authorizations, parent.isEmpty() || usable.value(parent)));
    }
    markWindowsNotBuilt();
    // Said once the items are withheld, so that nothing withheld is usable meanwhile.
    if (failure)
        ShowError(*failure, QString::fromUtf8(kActivationErrorText) + u'\n');
}

void mdiMain::markWindowsNotBuilt()
{
    for (const MenuItem& item : menuTree()) {
        if (item.command != MenuCommand::Window)
            continue;
        QAction* action = m_actions.value(QLatin1String(item.name));
        const bool built = isWindowRegistered(QLatin1String(item.window));
        const QString hint = built ? QString() : QString::fromUtf8(kUnderConstruction);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        if (!built)
            action->setEnabled(false);
        else if (item.number[0] == '\0')
            action->setEnabled(true);   // numbered items are enabled by their authorisation
    }
}

void mdiMain::runItem(const QString& itemName)
{
    const MenuItem* item = findMenuItem(itemName);
    if (!item || !isReachable(itemName))
        return;
    switch (item->command) {
    case MenuCommand::Window:
        openWindow(QLatin1String(item->window));
        break;
    case MenuCommand::Calculator:
        startCalculator();
        break;
    case MenuCommand::Help:
        ShowHelp(QStringLiteral("VovUCon"));
        break;
    case MenuCommand::Cascade:
        m_area->cascadeSubWindows();
        break;
    case MenuCommand::Tile:
        m_area->tileSubWindows();
        break;
    case MenuCommand::Back:
        startMainMenu();
        break;
    case MenuCommand::Quit:
        close();
        break;
    case MenuCommand::Submenu:
        break;
    }
}

QMdiSubWindow* mdiMain::subWindowOf(const QString& windowName) const
{
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (sub->widget() && sub->property(kWindowName).toString() == windowName)
            return sub;
    return nullptr;
}

QWidget* mdiMain::openedWindow(const QString& windowName) const
{
    const QMdiSubWindow* sub = subWindowOf(windowName);
    return sub ? sub->widget() : nullptr;
}

QWidget* mdiMain::openWindow(const QString& windowName, const QVariantMap& arguments)
{
    // A window opened for something of its own (arguments) is a new child.
    if (QMdiSubWindow* sub = arguments.isEmpty() ? subWindowOf(windowName) : nullptr) {
        if (sub->isMinimized())
            sub->showNormal();
        m_area->setActiveSubWindow(sub);
        return sub->widget();
    }
    QWidget* window = CreateWindow(windowName, arguments);
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(windowName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setProperty(kWindowName, windowName);
    // A window that closes itself takes its frame with it (queued: the frame may
    // be the one deleting it).
    connect(window, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
    // A window opens filling the frame (maximized in the area) unless its size is fixed.
    const QLayout* layout = window->layout();
    const bool fixedSize = (layout && layout->sizeConstraint() == QLayout::SetFixedSize)
        || window->minimumSize() == window->maximumSize();
    if (fixedSize)
        sub->show();
    else
        sub->showMaximized();
    m_area->setActiveSubWindow(sub);
    if (session().ArrangeScreens == QLatin1String("S"))
        m_area->cascadeSubWindows();
    return window;
}

void mdiMain::startCalculator()
{
    const QString program =
        ProgramSettings::value(QStringLiteral("Programas/Calculadora"), QStringLiteral("gnome-calculator")).toString();
    if (!ExternalProgram::start(program.trimmed()))
        showMessage(QStringLiteral("Erro na Instalação do Aplicativo"), MsgIcon::Critical);
}

void mdiMain::startMainMenu()
{
    const SessionParams& s = session();
    const QString program = ProgramSettings::value(QStringLiteral("Programas/MenuPrincipal"),
                                                   ProgramFolder() + QStringLiteral("/VOVU"))
                                .toString();
    // The suite's menu program returns to this module's caller with the session's user, company and settings file.
    const QStringList arguments{QStringLiteral("ChamadaModulo"), s.UserId, s.CompanyCode, s.ConnectionFile};
    if (!ExternalProgram::start(program.trimmed(), arguments))
        showMessage(QStringLiteral("Função não está instalada corretamente, verifique e corrija antes de tentar novamente"),
                    MsgIcon::Critical);
}

void mdiMain::closeEvent(QCloseEvent* e)
{
    m_area->closeAllSubWindows();
    if (!m_area->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    // Every other window of the run goes too, the hidden sign-in window included.
    QList<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            others << w;
    for (const QPointer<QWidget>& w : others)
        if (w)
            w->close();
    e->accept();
}

} // namespace fin
