// The receipt, payment and reconciliation windows reached the way a user
// reaches them: the main window's menu on the demo database, the period
// typed, "&Consultar" pressed, rows on the grid, then printed.
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "support/ExpectedFile.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

// Takes nine receipt, payment, movement and reconciliation windows through the same steps, one
// data row each. The body opens the window from the menu, clicks a radio button when the row names
// one, and types a period into the date fields the window has. It then queries and presses the
// print button with PrintJob in recorder mode, so the printed pages can be read back as text.
// Recorder mode is shared beyond a single test, and cleanup() is where it is switched off.
class TestReceiptsMenu : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row. A missing company row makes QVERIFY return before the columns are
    // read, and the body is then skipped.
    void init()
    {
        DemoDatabase::openSession();
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
    }
    // Qt Test calls this after a failed check too. The body turns recorder mode on and may return
    // early, so switching it off here keeps it from reaching the next row.
    void cleanup()
    {
        PrintJob::setRecorderMode(false);
        resetSession();
    }

    void windowsOpenFromTheMenuQueryAndPrint_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("option");   // a radio button to click first, or empty
        QTest::newRow("8.1.3.4") << "mnuConRecDRec" << "frmConRecDRec" << "Posição Geral de Recebimentos - " << "";
        QTest::newRow("8.1.2.4") << "mnuConPagDPag" << "frmConPagDPag" << "Posição Geral de Pagamentos - " << "";
        // The option is the radio button's full object name, with the index in brackets as part of
        // the text.
        QTest::newRow("8.1.2.11") << "mnuConPagDPaV" << "frmConPagDPaV" << "Posição Geral por Tipo de Pagamento - "
                                  << "OptTipo(1)";
        QTest::newRow("8.1.3.11") << "mnuConRecDReV" << "frmConRecDReV" << "Posição Geral por Tipo de Recebimento - "
                                  << "OptTipo(2)";
        QTest::newRow("8.1.3.10") << "mnuConRecDiv" << "frmConRecDiv" << "Contas a Receber, Divergências - " << "";
        QTest::newRow("8.1.3.15") << "mnuConRecPosH" << "frmConRecPosH" << "Movimento no Contas a Receber no Período - "
                                  << "";
        QTest::newRow("8.1.2.17") << "mnuConPagPosH" << "frmConPagPosH" << "Movimento no Contas a Pagar no Período - " << "";
        QTest::newRow("8.1.3.17") << "mnuConRecPCoc" << "frmConRecPCoc"
                                  << "Conciliação Contábil de Empresas no Contas a Receber - " << "";
        QTest::newRow("8.1.2.15") << "mnuConPagPCoc" << "frmConPagPCoc"
                                  << "Conciliação Contábil de Empresas no Contas a Pagar - " << "";
    }

    void windowsOpenFromTheMenuQueryAndPrint()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QString, option);
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        // Empties the recorder after start-up, so the later checks see just the messages that come
        // from opening, querying and printing.
        messages.clear();

        QAction* action = main.menuAction(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QWidget* w = sub->widget();
        QCOMPARE(w->objectName(), form);
        QVERIFY2(w->windowTitle().startsWith(title), qPrintable(w->windowTitle()));

        // Clicked before the query so that the chosen type takes part in it. Rows with an empty
        // option keep the window's own default.
        if (!option.isEmpty())
            w->findChild<QRadioButton*>(option)->click();
        // The last three months of the demo's ledger.
        const QDate today = DemoDatabase::today();
        // Both date fields are optional: a window without one keeps its own period. addMonths
        // falls back to the last valid day of a shorter month, so a demo day of 31/05/2023 gives
        // 28/02/2023.
        if (auto* from = w->findChild<QLineEdit*>(QStringLiteral("txtInicial")))
            from->setText(today.addMonths(-3).toString(QStringLiteral("dd/MM/yyyy")));
        if (auto* to = w->findChild<QLineEdit*>(QStringLiteral("txtFinal")))
            to->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
        // Pressed once the option and dates are in place, since the query works from the panel as
        // it stands at that moment.
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        GridModel* model = w->findChild<Grid*>(QStringLiteral("grdconsulta"))->gridModel();
        // An empty result fails here with the window's name, before printing is tried.
        QVERIFY2(model->dataRowCount() > 0, qPrintable(form));

        // Has to be on before the button is clicked, so that the click makes a recording for
        // lastRecording() to return.
        PrintJob::setRecorderMode(true);
        w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        const QString pages = PagesText(PrintJob::lastRecording());
        // The page marker shows that at least a first page was recorded. What the page holds is
        // not compared.
        QVERIFY(pages.contains(QStringLiteral("=== página 1 ===")));
    }
};

QTEST_MAIN(TestReceiptsMenu)
#include "tst_receipts_menu.moc"
