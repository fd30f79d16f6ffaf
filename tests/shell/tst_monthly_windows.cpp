// The monthly matrix, band, ranking and index windows as the user meets them
// on the demo database: each opened from its menu item, queried, printed (the
// recorder's pages), its chart drawn; the open-titles chart through its opener;
// no temporary view left once the windows are closed.
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "queries/FrameView.h"
#include "queries/QueryScreen.h"
#include "queries/monthly/AbcScreen.h"
#include "queries/monthly/MonthlyView.h"
#include "queries/monthly/frmGrafPosicao.h"
#include "queries/monthly/frmGrafPrazos.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "services/WindowOpeners.h"
#include "shell/mdiMain.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Counts the views listed in sqlite_master, then drives windows through menu, query, print and
// chart and uses that count to see that they clean up. The data-driven test runs one menu item per
// row inside an inner block, so that the main window is gone before the last count. The second
// test builds its chart window straight from the opener, without a main window. Both rely on
// init() for the session, the currency and the print recorder.
int views()
{
    Recordset rs = session().db().query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'"));
    rs.next();
    return int(rs.number(0));
}

} // namespace

class TestMonthlyWindows : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        DemoDatabase::openSession();
        session().DefaultCurrency = QStringLiteral("R$");
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("paisagem"));
        PrintJob::setRecorderMode(true);
    }
    // Qt Test runs this after each row even when a check has failed and left the test early, so
    // the recorder mode, which is static, does not stay on for the next one.
    void cleanup()
    {
        PrintJob::setRecorderMode(false);
        resetSession();
    }

    void fromTheMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        // Each suffix serves twice: "RecAno" gives the item "mnuConRecAno" and the window
        // "frmConRecAno".
        for (const char* w : {"RecAno", "PagAno", "RecPra", "PagPra", "RecAtr", "PagAtr", "RecAbc", "PagAbc", "RecIndF"})
            QTest::newRow(w) << QStringLiteral("mnuCon") + QLatin1String(w) << QStringLiteral("frmCon") + QLatin1String(w);
        QTest::newRow("GrpIndF") << QStringLiteral("mnuConGrpIndF") << QStringLiteral("frmConGrpIndF");
    }
    void fromTheMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        // Declared outside the block so that it outlives the main window.
        MessageRecorder messages;
        {
            mdiMain main;
            main.show();
            main.activate();
            messages.clear();   // the notifications of the activation
            QAction* action = main.menuAction(item);
            QVERIFY(action && action->isEnabled());
            action->trigger();
            QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
            QVERIFY(sub);
            auto* view = qobject_cast<QueryScreenView*>(sub->widget());
            QVERIFY(view);
            QCOMPARE(view->objectName(), window);
            // Only some of the screens have this field; the others are queried as they open. Where
            // it exists it takes the fixture's day, written day, month, year.
            if (auto* base = view->findChild<QLineEdit*>(QStringLiteral("txtInicial")))
                base->setText(DemoDatabase::today().toString(QStringLiteral("dd/MM/yyyy")));
            // Delay screens: the open instalments late today.
            view->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
            QVERIFY2(messages.count() == 0, qPrintable(messages.texts().join(u'\n')));
            const GridModel* m = view->grid()->gridModel();
            QVERIFY(m->dataRowCount() > 0);
            // Some figure is not zero.
            bool figure = false;
            // Stops at the first hit and skips column 0. A cell counts if its value converts to a
            // number other than zero, or if its text holds a digit from 1 to 9. The text test
            // catches formatted figures: "1.234,50" does not convert to a double but matches,
            // while "0,00" does neither.
            for (int r = 0; r < m->rowCount() && !figure; ++r)
                for (int c = 1; c < m->columnCount() && !figure; ++c)
                    figure = m->cellValue(r, c).toDouble() != 0 || m->cellText(r, c).contains(QRegularExpression(QStringLiteral("[1-9]")));
            QVERIFY(figure);
            view->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();
            QVERIFY(!PrintJob::lastRecording().isEmpty());
            // The casts pick the extra steps by window class: a screen that is neither a
            // MonthlyView nor an AbcView gives null twice and is only queried and printed.
            if (auto* monthly = qobject_cast<MonthlyView*>(view)) {
                // Exactly one view stands while a queried monthly window is open; the count after
                // the block expects it gone.
                QVERIFY(views() == 1);
                frmGrafPosicao* chart = monthly->openChart();
                QVERIFY(chart && chart->drawn());
                QVERIFY(chart->chart()->seriesCount() <= 10);
                chart->close();
            }
            if (auto* abc = qobject_cast<AbcView*>(view)) {
                QWidget* chart = abc->openChart();
                QVERIFY(chart);
                chart->close();
            }
            QVERIFY2(messages.count() == 0, qPrintable(messages.texts().join(u'\n')));
        }
        // Windows released with deleteLater() wait for this event. Counting before it is delivered
        // could still find the views of windows not yet destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(views(), 0);
    }

    void openTitlesByTermFromItsOpener()
    {
        MessageRecorder messages;
        QVERIFY(hasOpener(QStringLiteral("frmGrafPrazos")));
        // The test owns the window through the pointer; the cast below only borrows it.
        std::unique_ptr<QWidget> w(CreateWindow(QStringLiteral("frmGrafPrazos"),
                                                {{QStringLiteral("scope"), QStringLiteral("Grupo")},
                                                 {QStringLiteral("currency"), QStringLiteral("R$")}}));
        auto* chart = qobject_cast<frmGrafPrazos*>(w.get());
        QVERIFY(chart);
        QCOMPARE(chart->windowTitle(), QStringLiteral("Titulos em Aberto por Prazo"));
        double receivable = 0, payable = 0;
        for (int p = 0; p < TermChartData::pointCount(); ++p) {
            receivable += chart->data().value(TermChartData::Receivable, p);
            payable += chart->data().value(TermChartData::Payable, p);
            // The balance is a plain sum because payables are held as negative amounts: 500
            // receivable and -200 payable give 300. The two sign checks after the loop pin that
            // convention.
            QCOMPARE(chart->data().value(TermChartData::Balance, p),
                     chart->data().value(TermChartData::Receivable, p) + chart->data().value(TermChartData::Payable, p));
        }
        QVERIFY(receivable > 0);
        QVERIFY(payable < 0);
        QCOMPARE(chart->chart()->pointLabel(0), QStringLiteral("<"));
        QCOMPARE(chart->chart()->pointLabel(1), QStringLiteral("Hoje"));
        QCOMPARE(chart->chart()->pointLabel(14), QStringLiteral(">"));
        // The balance series starts hidden although its values are already filled, as the loop has
        // shown; one click on the box brings it up.
        QVERIFY(!chart->chart()->isSeriesVisible(TermChartData::Balance));
        chart->balanceBox()->click();
        QVERIFY(chart->chart()->isSeriesVisible(TermChartData::Balance));
        QVERIFY(chart->printChart());
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(TestMonthlyWindows)
#include "tst_monthly_windows.moc"
