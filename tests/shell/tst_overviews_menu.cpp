// The company overviews and receivable-versus-payable summaries reached from
// the main window's menu on the demo database: "&Consultar" fills the grid
// (and the dashboards' figures) without a message, and the page prints.
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

// Runs one scenario for each row of a table: open the window from the menu, query, check grid and
// labels, then print to the recorder. A row carries all that differs between windows, so covering
// another one takes a new row and no new code. Messages are collected from before the main window
// exists, cleared once after activation, and must then stay empty through both query and print.
class TestOverviewsMenu : public QObject {
    Q_OBJECT

private slots:
    // Takes the currency and the company's short name from the row of company '01', trimmed of
    // padding, so the session matches the demo data. If that row cannot be read, the check fails
    // here and Qt Test skips the test body.
    void init()
    {
        DemoDatabase::openSession();
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
    }
    void cleanup() { resetSession(); }

    // The title is only the beginning of the caption, hence the trailing dash and space. The
    // figures are object names and must match letter for letter, with their mixed case; the "(0)"
    // in "TxtTotala(0)" is part of the name, not an index.
    void opensQueriesAndPrints_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("figures");   // labels that must show a figure other than zero
        QTest::newRow("8.1.4.2") << "mnuConEmpGer" << "frmConEmpGer" << "Consulta Situação Geral da Empresa - "
                                 << QStringList{"Txttotalabtr(0)", "Txttotalabtp(0)", "TxtTotala(0)", "txtTotalfer(0)",
                                                "txtTotalfep(0)", "Txttotalabtr(1)", "txtRecMesBanco", "txtPagMesBanco",
                                                "txtRecHojeBanco"};
        QTest::newRow("8.1.4.3") << "mnuConEmpGerMes" << "frmConEmpGerMes" << "Consulta Situação Geral da Empresa no Mês - "
                                 << QStringList{"txtTotalfer", "txtTotalfep", "TxtTotala", "txtTotalaa", "txtRecMes",
                                                "txtRecMesBanco", "txtValor30(1)", "txtValor30(0)"};
        QTest::newRow("8.1.4.5") << "mnuConPosGrp" << "frmConPosGrp" << "Posição Geral Receber e Pagar - "
                                 << QStringList{"lblReceber", "lblPagar"};
        QTest::newRow("8.1.4.6") << "mnuConApCSitu" << "frmConApCSitu" << "Unidade, Aplicação e Categoria em Bancos - "
                                 << QStringList{"lblTotalReceitas", "lblTotalDespesas"};
        QTest::newRow("8.1.4.7") << "mnuConPosBan" << "frmConPosBan" << "Posição Geral Contas a Pagar e Receber por Banco - "
                                 << QStringList{"lblTotalReceitas", "lblTotalDespesas"};
        // The item is spelled with a small "p" and its window with a capital one. Both are
        // compared as written, so neither can be derived from the other.
        QTest::newRow("8.1.1.1") << "mnuConposGer" << "frmConPosGer" << "Posição Geral Contas a Pagar e Receber por Empresa - "
                                 << QStringList{"TxtTotal"};
    }

    void opensQueriesAndPrints()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QStringList, figures);
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        // Drops what the activation reported, so that the checks below see only messages from this
        // window.
        messages.clear();

        QAction* action = main.menuAction(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QWidget* w = sub->widget();
        QCOMPARE(w->objectName(), form);
        QVERIFY2(w->windowTitle().startsWith(title), qPrintable(w->windowTitle()));

        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        GridModel* model = w->findChild<Grid*>(QStringLiteral("grdconsulta"))->gridModel();
        QVERIFY(model->dataRowCount() > 0);
        // The whole text is compared: a label fails when it is empty or reads exactly "0,00", and
        // passes with "1.234,50" or a negative amount. The label's name goes into the failure
        // text, since one row checks several.
        for (const QString& f : figures) {
            auto* label = w->findChild<QLabel*>(f);
            QVERIFY2(label, qPrintable(f));
            QVERIFY2(!label->text().isEmpty() && label->text() != QStringLiteral("0,00"), qPrintable(f + u' ' + label->text()));
        }

        // The printer set to the page's orientation: the dashboards print upright, the summaries across.
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"),
                                  form.startsWith(QStringLiteral("frmConEmpGer")) ? QStringLiteral("retrato")
                                                                                  : QStringLiteral("paisagem"));
        // The prefix tested above also fits "frmConEmpGerMes", so both dashboards get "retrato"
        // and the other four windows "paisagem". The recorder has to be on before the click for
        // the pages to be captured.
        PrintJob::setRecorderMode(true);
        w->findChild<QPushButton*>(QStringLiteral("cmdImprimir"))->click();
        // Switched off before the checks, not after: a failing QVERIFY returns at once, and
        // cleanup() here resets only the session, so the mode would carry over into the next row.
        PrintJob::setRecorderMode(false);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        QVERIFY(!PrintJob::lastRecording().isEmpty());
    }
};

QTEST_MAIN(TestOverviewsMenu)
#include "tst_overviews_menu.moc"
