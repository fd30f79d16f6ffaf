// The printed listing reports reached the way a user reaches them: the main
// window's menu on the demo database, "&Imprimir" pressed, the pages read.
#include "platform/PrintJob.h"
#include "services/SessionParams.h"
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

// One table-driven test covers all the reports. The windows differ in their fields, so the test
// fills in whatever fields and boxes it finds and judges the result by the printed lines.
class TestListingsMenu : public QObject {
    Q_OBJECT

private slots:
    // Runs anew for each report, so a window cannot pass on session values to the next one. A
    // missing company row skips that report's test.
    void init()
    {
        DemoDatabase::openSession();
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
    }
    void cleanup() { resetSession(); }

    void reportsPrintFromTheMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");   // a text only detail lines carry
        QTest::newRow("8.2.2.1") << "mnuRelRecPos" << "frmRelRecPos" << "Contas a Receber, Posição Geral - " << "SUB-TOTAL ";
        QTest::newRow("8.2.1.1") << "mnuRelPagPos" << "frmRelPagPos" << "Contas a Pagar, Posição Geral - " << "SUB-TOTAL ";
        QTest::newRow("8.2.2.3") << "mnuRelRecBan" << "frmRelRecBan" << "Contas a Receber, Posição por Banco - "
                                 << "T O T A L   C O N T A";
        QTest::newRow("8.2.1.3") << "mnuRelPagBan" << "frmRelPagBan" << "Contas a Pagar por Banco - " << "T O T A L   C O N T A";
        QTest::newRow("8.2.2.4") << "mnuRelRecPoa" << "frmRelRecPoa"
                                 << "Contas a Receber, Posição em Aberto Retroativo a Data informada - " << "SUB-TOTAL ";
        QTest::newRow("8.2.1.4") << "mnuRelPagPoa" << "frmRelPagPoa"
                                 << "Contas a Pagar, Posição em Aberto Retroativo a Data informada - " << "SUB-TOTAL ";
        QTest::newRow("8.2.2.5") << "mnuRelRecPba" << "frmRelRecPba"
                                 << "Contas a Receber, Posição em Aberto Retroativo a Data informada por Carteira" << "TOTAL NO BANCO";
        QTest::newRow("8.2.2.2") << "mnuRecRelUac" << "frmRecRelUac" << "Contas a Receber por Aplicação e Categoria - "
                                 << "SUB-TOTAL ";
        QTest::newRow("8.2.1.2") << "mnuPagRelUac" << "frmPagRelUac" << "Contas a Pagar por Aplicação e Categoria - "
                                 << "SUB-TOTAL ";
    }

    void reportsPrintFromTheMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        messages.clear();

        QAction* action = main.menuAction(item);
        // The name of the item is added to the failure text, since the bare condition would not
        // tell which menu entry is missing or disabled.
        QVERIFY2(action && action->isEnabled(), qPrintable(item));
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QWidget* w = sub->widget();
        QCOMPARE(w->objectName(), form);
        QVERIFY2(w->windowTitle().startsWith(title), qPrintable(w->windowTitle()));

        // The whole span of the demo's dates, every total ticked.
        const QDate today = DemoDatabase::today();
        // No window needs to have all four fields; a name that is not found is passed over. The
        // retroactive date lies 30 days back, and the others span three years to either side of
        // the demo's today.
        for (const auto& [field, value] : {std::pair{"txtInicial", today.addYears(-3)}, std::pair{"txtFinal", today.addYears(3)},
                                           std::pair{"txtDataPos", today.addDays(-30)}, std::pair{"txtDataSel", today.addYears(3)}})
            if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(field)))
                e->setText(value.toString(QStringLiteral("dd/MM/yyyy")));
        // Tries chkTotal(0) to chkTotal(4) and ticks those the window has. Searching for
        // QAbstractButton finds them whatever kind of button they are.
        for (int i = 0; i < 5; ++i)
            if (auto* box = w->findChild<QAbstractButton*>(QStringLiteral("chkTotal(%1)").arg(i)))
                box->setChecked(true);
        PrintJob::setRecorderMode(true);
        w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();
        // Has to be switched off here, because cleanup() in this class resets just the session,
        // and a failed check below would return with the recorder still on.
        PrintJob::setRecorderMode(false);
        // Passes when nothing was shown, and otherwise demands that each message is the
        // orientation question; any other text fails and is printed.
        for (const QString& m : messages.texts())
            QVERIFY2(m.contains(QStringLiteral("imprimir no modo")), qPrintable(m));   // the orientation question
        // The pages are joined into one list of lines, so the searches below do not depend on
        // where the page breaks fall.
        QStringList lines;
        for (const QStringList& page : PrintJob::lastRecording())
            lines << page;
        // A single hit is not enough: at least two lines must carry the text. On a failure the
        // first 40 lines of the report are printed to show what came out instead.
        QVERIFY2(lines.filter(detail).size() > 1, qPrintable(lines.mid(0, 40).join(u'\n')));
        QVERIFY(!lines.filter(QStringLiteral("T O T A L   G E R A L")).isEmpty()
                || !lines.filter(QStringLiteral("TOTAL")).isEmpty());
    }
};

QTEST_MAIN(TestListingsMenu)
#include "tst_listings_menu.moc"
