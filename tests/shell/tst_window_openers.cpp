// Windows that other windows open with arguments: OpenWindow gives the
// opener its arguments and the main window shows the result as a child, as
// the menu does; the menu's windows and the openers are one registry.
#include "services/SessionParams.h"
#include "services/WindowOpeners.h"
#include "shell/MenuTree.h"
#include "shell/mdiMain.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QString kPartnerCard = QStringLiteral("frmTstCartao");

// A window that shows the partner it was opened for.
QWidget* partnerCard(const QVariantMap& args)
{
    auto* w = new QLabel(args.value(QStringLiteral("tipo")).toString() + u'-' + args.value(QStringLiteral("codigo")).toString());
    w->setObjectName(kPartnerCard);
    return w;
}

QString shownPartner(const QWidget* w)
{
    auto* label = qobject_cast<const QLabel*>(w);
    return label ? label->text() : QString();
}

} // namespace

class TestWindowOpeners : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        DemoDatabase::openSession();
        session().ArrangeScreens = QStringLiteral("N");
        registerOpener(kPartnerCard, partnerCard);
    }

    void cleanup()
    {
        registerOpener(kPartnerCard, {});
        resetSession();
    }

    // Opened from another window with its arguments: a child of the frame,
    // active; a second partner gets a window of its own, while opening without
    // arguments brings the open window forward as the menu does.
    void opensAsAChildWithItsArguments()
    {
        MessageRecorder messages;   // answers the demo user's notifications
        mdiMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QWidget* first = OpenWindow(kPartnerCard, {{QStringLiteral("tipo"), "C"}, {QStringLiteral("codigo"), "00042"}});
        QVERIFY(first);
        QCOMPARE(shownPartner(first), QStringLiteral("C-00042"));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), first);
        QCOMPARE(main.openedWindow(kPartnerCard), first);

        QWidget* second = OpenWindow(kPartnerCard, {{QStringLiteral("tipo"), "F"}, {QStringLiteral("codigo"), "00007"}});
        QVERIFY(second && second != first);
        QCOMPARE(shownPartner(second), QStringLiteral("F-00007"));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), second);

        QCOMPARE(OpenWindow(kPartnerCard), first);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(main.mdiArea()->activeSubWindow()->widget(), first);
    }

    // One registry: an opener's window is usable from the menu tree's side,
    // a menu window opens through OpenWindow, and removing either removes both.
    void menuWindowsAndOpenersAreOneRegistry()
    {
        QVERIFY(isWindowRegistered(kPartnerCard));
        QWidget* made = createWindow(kPartnerCard);
        QCOMPARE(shownPartner(made), QStringLiteral("-"));
        delete made;

        const QString menuWindow = QStringLiteral("frmTstMenu");
        registerWindow(menuWindow, [] { return new QLabel(QStringLiteral("menu")); });
        QVERIFY(hasOpener(menuWindow));
        QPointer<QWidget> opened = OpenWindow(menuWindow, {{QStringLiteral("ignorado"), 1}});
        QVERIFY(opened);
        QCOMPARE(shownPartner(opened), QStringLiteral("menu"));
        delete opened.data();
        registerWindow(menuWindow, {});
        QVERIFY(!hasOpener(menuWindow));
        QVERIFY(!OpenWindow(menuWindow));
    }

    // Without a main window (or once it is gone) the window opens on its own;
    // an unknown name opens nothing.
    void withoutAMainWindowItOpensOnItsOwn()
    {
        {
            mdiMain main;
        }
        QPointer<QWidget> w = OpenWindow(kPartnerCard, {{QStringLiteral("tipo"), "T"}, {QStringLiteral("codigo"), "1"}});
        QVERIFY(w);
        QVERIFY(w->isWindow());
        QVERIFY(w->isVisible());
        QCOMPARE(w->objectName(), kPartnerCard);
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QCOMPARE(OpenWindow(QStringLiteral("frmNaoExiste")), nullptr);
    }
};

QTEST_MAIN(TestWindowOpeners)
#include "tst_window_openers.moc"
