// The main window with query windows open, as a user has it: the windows
// fill the frame and keep their state when others open and close, and the
// active window's own Alt keys win over the menu bar's.
#include "services/SessionParams.h"
#include "shell/MenuTree.h"
#include "shell/mdiMain.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace fin;
using namespace fin::test;

class TestMdiChildren : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        DemoDatabase::openSession();
        session().ArrangeScreens = QStringLiteral("N");
    }
    void cleanup() { resetSession(); }

    // Both windows fill the frame; the first stays so when the second opens,
    // comes forward as it was when the second closes.
    void windowsOpenFillingTheFrame()
    {
        MessageRecorder messages;
        mdiMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activate();
        main.menuAction(QStringLiteral("mnuConRecPos"))->trigger();
        QMdiSubWindow* first = main.mdiArea()->activeSubWindow();
        QVERIFY(first);
        QVERIFY(first->isMaximized());
        const QRect area = main.mdiArea()->viewport()->rect();
        QCOMPARE(first->geometry(), area);

        main.menuAction(QStringLiteral("mnuConPagPos"))->trigger();
        QMdiSubWindow* second = main.mdiArea()->activeSubWindow();
        QVERIFY(second && second != first);
        QVERIFY(second->isMaximized());
        QCOMPARE(second->geometry(), area);
        QVERIFY(first->isMaximized());
        QCOMPARE(first->geometry(), area);

        second->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(main.mdiArea()->subWindowList(), QList<QMdiSubWindow*>{first});
        QVERIFY(first->isMaximized());
        QCOMPARE(first->geometry(), area);
    }

    // A window taller than the frame (the company dashboard on a small screen)
    // scrolls in it: its foot can be brought into view.
    void aTallWindowScrollsInASmallFrame()
    {
        MessageRecorder messages;
        mdiMain main;
        main.resize(800, 480);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activate();
        main.menuAction(QStringLiteral("mnuConEmpGer"))->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QApplication::processEvents();
        QScrollBar* bar = main.mdiArea()->verticalScrollBar();
        QVERIFY(sub->height() > main.mdiArea()->viewport()->height());
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        QCOMPARE(sub->geometry().bottom(), main.mdiArea()->viewport()->rect().bottom());
    }

    // Alt+C with the focus in a query window presses "&Consultar", every time,
    // and "8.1- &Consulta" stays closed; outside the window it opens the menu.
    void altKeyOfTheActiveWindowWins()
    {
        MessageRecorder messages;
        mdiMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activate();
        main.activateWindow();
        QTRY_VERIFY(main.isActiveWindow());
        main.menuAction(QStringLiteral("mnuConRecPos"))->trigger();
        QWidget* screen = main.mdiArea()->activeSubWindow()->widget();
        auto* field = screen->findChild<QLineEdit*>(QStringLiteral("txtUnidadeFinal"));
        auto* query = screen->findChild<QPushButton*>(QStringLiteral("cmdConsultar"));
        QVERIFY(field && query);
        QSignalSpy pressed(query, &QPushButton::clicked);
        for (int i = 1; i <= 3; ++i) {
            field->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), field);
            QTest::keyClick(field, Qt::Key_C, Qt::AltModifier);
            QCOMPARE(pressed.count(), i);
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
            QVERIFY(!field->text().contains(u'c'));
        }
        // Without a window of its own holding the key, Alt+C opens the menu.
        main.mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::keyClick(&main, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuCon"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    }

    // Every window the menu opens closes with its own end button ("&Fim", or
    // "&Voltar" where it has no "&Fim"), and only that window: the program goes on.
    void everyWindowsEndButtonClosesOnlyIt()
    {
        MessageRecorder messages;
        mdiMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activate();
        int opened = 0;
        for (const MenuItem& item : menuTree()) {
            const QString name = QLatin1String(item.name);
            QAction* action = main.menuAction(name);
            if (item.command != MenuCommand::Window || !action || !action->isEnabled())
                continue;
            action->trigger();
            QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
            QVERIFY2(sub, qPrintable(name));
            auto* end = sub->widget()->findChild<QPushButton*>(QStringLiteral("cmdFim"));
            if (!end)
                for (QPushButton* b : sub->widget()->findChildren<QPushButton*>())
                    if (b->text() == u"&Voltar")
                        end = b;
            QVERIFY2(end && end->isEnabled(), qPrintable(name));
            end->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(main.mdiArea()->subWindowList().isEmpty(), qPrintable(name));
            QVERIFY2(main.isVisible(), qPrintable(name));
            ++opened;
        }
        QVERIFY(opened > 20);
    }
};

QTEST_MAIN(TestMdiChildren)
#include "tst_mdi_children.moc"
