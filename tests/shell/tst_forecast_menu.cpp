// The valued positions reached the way a user reaches them: the main window's
// menu on the demo database, the valuation date typed, "&Consultar" pressed,
// the grid and its totals grid read, the rows printed and exported.
#include "pickers/frmTabExpGrid.h"
#include "platform/Grid.h"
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

// Both tests are table-driven: the function ending in _data supplies the rows, and the function of
// the same name runs once for each. A further position of the same kind needs just a new row, as
// long as its window uses the same names for its grids and buttons.
class TestForecastMenu : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row, not once for the class, so each row starts from a fresh session
    // with the company's currency and short name set.
    void init()
    {
        DemoDatabase::openSession();
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
        // If the company row is missing, the failure here makes Qt Test skip the test function for
        // this data row.
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
    }
    void cleanup()
    {
        // The tests switch the recorder on and leave it on, so it is switched off here, where it
        // also happens after a failed check.
        PrintJob::setRecorderMode(false);
        resetSession();
    }

    // Each row gives the menu action, the object name and the start of the title of the window it
    // opens, the name of its date field and the date to type.
    void openFromTheMenuQueryPrintAndExport_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dateField");
        // Distance from the demo's today. The txtDataPrev windows look 30 days ahead, the
        // retroactive txtDataPos windows 60 days back.
        QTest::addColumn<int>("days");
        QTest::newRow("8.1.3.2") << "mnuConrecPos1" << "frmConRecPos1" << "Contas a Receber, Posição na Data Prevista - "
                                 << "txtDataPrev" << 30;
        QTest::newRow("8.1.2.2") << "mnuConPagPosI" << "frmConPagPosI" << "Contas a Pagar, Posição na Data Prevista - "
                                 << "txtDataPrev" << 30;
        QTest::newRow("8.1.3.27") << "mnuConRecPRt" << "frmConRecPRt"
                                  << "Contas a Receber, Posição em Aberto (Retroativo) - " << "txtDataPos" << -60;
        QTest::newRow("8.1.2.23") << "mnuConPagPRt" << "frmConPagPRt"
                                  << "Contas a Pagar, Posição em Aberto (Retroativo) - " << "txtDataPos" << -60;
    }

    void openFromTheMenuQueryPrintAndExport()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QString, dateField);
        QFETCH(int, days);
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        messages.clear();   // the demo user's notifications

        QAction* action = main.menuAction(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QWidget* w = sub->widget();
        QCOMPARE(w->objectName(), form);
        QVERIFY(w->windowTitle().startsWith(title));

        // Without the valuation date nothing runs.
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Data inválida, não pode estar em branco")});
        // Cleared so that the check for no messages after the second query does not meet the
        // refusal just provoked.
        messages.clear();

        // Counted from the demo's own date and not from the clock, so that the distance to the
        // demo documents stays as the table intends.
        const QDate x = DemoDatabase::today().addDays(days);
        w->findChild<QLineEdit*>(dateField)->setText(x.toString(QStringLiteral("dd/MM/yyyy")));
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        // findChild compares names with regard to case, so grdconsulta here and grdConsultaT below
        // must keep their different spelling.
        GridModel* model = w->findChild<Grid*>(QStringLiteral("grdconsulta"))->gridModel();
        QVERIFY(model->dataRowCount() > 0);
        const GridModel* totals = w->findChild<Grid*>(QStringLiteral("grdConsultaT"))->gridModel();
        QCOMPARE(totals->cellText(0, 0), QStringLiteral("Total Geral"));
        // Shows that the totals were really added up. Column 0 holds the label and is left out; a
        // column counts when it is neither empty nor "0,00". Cells "", "0,00" and "1.250,00" pass
        // because of the third, while a row of zeros fails.
        bool someTotal = false;
        for (int c = 1; c < totals->columnCount(); ++c)
            someTotal = someTotal || (!totals->cellText(0, c).isEmpty() && totals->cellText(0, c) != QStringLiteral("0,00"));
        QVERIFY(someTotal);

        PrintJob::setRecorderMode(true);
        w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();
        // A printer set to portrait asks before the landscape report (answered yes).
        const QStringList shown = messages.texts().filter(QStringLiteral("modo paisagem"), Qt::CaseSensitive);
        // The two sizes agree only if every message shown is the orientation question. No message
        // at all passes as well, as zero equals zero.
        QCOMPARE(messages.texts().size(), shown.size());
        const PrintJob::RecordedPages pages = PrintJob::lastRecording();
        QVERIFY(!pages.isEmpty());
        // The grand total closes the report, so it is looked for on the last page.
        QVERIFY(pages.last().join(u'\n').contains(QStringLiteral("TOTAL GERAL")));

        GridExportOptions delimited;
        delimited.delimited = true;
        delimited.delimiter = QStringLiteral(";");
        const QByteArray file = GridExportBytes(*model, form + QStringLiteral(".csv"), delimited);
        // At least one line break per data row. The comparison is not for equality, so heading or
        // total lines in the file do no harm.
        QVERIFY(file.count('\n') >= model->dataRowCount());
    }

    // The positions selected by document, by state, by CNPJ group and by user.
    void selectedPositionsFromTheMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        // Empty for the windows that are queried without a CNPJ. The test then leaves txtCGC alone
        // and skips the check for the carrier.
        QTest::addColumn<QString>("cnpj");
        QTest::newRow("8.1.3.3") << "mnuConRecPosII" << "frmConRecPosII"
                                 << "Contas a Receber, Posição Geral por Documento - " << QString();
        QTest::newRow("8.1.2.3") << "mnuConPagPosII" << "frmConPagPosII"
                                 << "Contas a Pagar, Posição Geral por Documento - " << QString();
        QTest::newRow("8.1.3.14") << "mnuConRecCan" << "frmConRecCan" << "Contas a Receber, Documentos Cancelados - "
                                  << QString();
        QTest::newRow("8.1.2.20") << "mnuConPagSts" << "frmConPagSts" << "Consulta Documentos pelo Status - " << QString();
        // The demo user registered, authorised, changed or paid most payables.
        QTest::newRow("8.1.2.13") << "mnuConPagPosM" << "frmConPagPosM" << "Contas a Pagar, Posição Geral na Matrícula - "
                                  << QString();
        // The demo's customers 00001 to 00003 and a carrier share the base 12345678.
        QTest::newRow("8.1.3.28") << "mnuConRecPosG" << "frmConRecPosG"
                                  << "Contas a Receber, Posição Geral no Grupo de CNPJ - " << "12345678000276";
    }

    void selectedPositionsFromTheMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QString, cnpj);
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        messages.clear();
        QAction* action = main.menuAction(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QWidget* w = sub->widget();
        QCOMPARE(w->objectName(), form);
        QVERIFY(w->windowTitle().startsWith(title));
        if (!cnpj.isEmpty())
            w->findChild<QLineEdit*>(QStringLiteral("txtCGC"))->setText(cnpj);
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        GridModel* model = w->findChild<Grid*>(QStringLiteral("grdconsulta"))->gridModel();
        QVERIFY(model->dataRowCount() > 0);
        if (!cnpj.isEmpty()) {
            // A "T" in column 0 marks a carrier. The typed 12345678000276 has the base 12345678,
            // so finding a carrier among the rows shows that the group reaches past the customers
            // to every kind of partner with that base.
            bool carrier = false;
            for (int r = 0; r < model->dataRowCount(); ++r)
                carrier = carrier || model->cellText(r, 0) == QStringLiteral("T");
            QVERIFY(carrier);
        }
        PrintJob::setRecorderMode(true);
        w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();
        QVERIFY(!PrintJob::lastRecording().isEmpty());
        // The options keep their default values here, as the counterpart to the semicolon export
        // of the other test.
        GridExportOptions fixed;
        QVERIFY(GridExportBytes(*model, form + QStringLiteral(".txt"), fixed).count('\n') >= model->dataRowCount());
    }
};

QTEST_MAIN(TestForecastMenu)
#include "tst_forecast_menu.moc"
