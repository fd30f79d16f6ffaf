// The partner windows reached the way a user reaches them: the main window's
// menu on the demo database, "&Consultar" pressed on a panel set for the
// demo's data, the grid read, the rows printed (recorder) and exported.
#include "pickers/frmTabExpGrid.h"
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "queries/FrameView.h"
#include "queries/QueryScreen.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "support/ExpectedFile.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

// Runs seven partner query screens through one shared test body, one data row per screen. A row
// names the menu item, the window expected from it, the start of its title and the values to type.
// The body opens the window, fills the panel, queries, and then prints and exports from the same
// grid model. MessageRecorder is emptied once the main window is active, so text found in it later
// counts as a complaint from the screen under test. Checks for particular windows come last and
// depend on the query having run.
class TestPartnersMenu : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so a row starts from a newly opened session. When
    // the company row is missing, QVERIFY returns before the columns are read, and Qt Test skips
    // the test body for that row.
    void init()
    {
        // Has to come first, because the query below goes through session().db().
        DemoDatabase::openSession();
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
    }
    void cleanup() { resetSession(); }

    void openQueryPrintExport_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fields");   // name=value pairs typed before the query
        // Counted back from the demo's day rather than the system clock, so the period follows the
        // data. A demo day of 15/03/2024 gives "15/03/2023", in the day-first form the rows below
        // use for their date fields.
        const QString yearAgo = DemoDatabase::today().addYears(-1).toString(QStringLiteral("dd/MM/yyyy"));
        QTest::newRow("8.1.1.2") << "mnuConEmpPos" << "frmConEmpPos" << "Posição Geral de Empresas por Vencimento - "
                                 << QStringList{};
        QTest::newRow("8.1.1.3") << "mnuConEmpPosII" << "frmConEmpPosII" << "Posição Geral de Empresas por Código - "
                                 << QStringList{"txtCódigoEmpresaInicial=1"};
        QTest::newRow("8.1.1.4") << "mnuConEmpPosIII" << "frmConEmpPosIII" << "Posição Geral de Empresas por CNPJ/CPF - "
                                 << QStringList{"txtCGC=12345678"};
        QTest::newRow("8.1.1.6") << "mnuConEmpPosH" << "frmConEmpPosH"
                                 << "Movimento no Contas a Pagar e Receber no Período por Empresa - "
                                 << QStringList{"txtInicial=" + yearAgo, "txtCódigoEmpresaFinal=00010"};
        // Both names are combo boxes, so the values are entries chosen from a list. A list that
        // can't be edited keeps its old choice when the text matches no entry, so the text has to
        // be exact.
        QTest::newRow("8.1.1.11") << "mnuConEmpPoD" << "frmConEmpPoD" << "Posição Detalhado Contas a Pagar e Receber - "
                                  << QStringList{"Combo1=Categoria", "Combo2=Empresa"};
        QTest::newRow("8.1.1.7") << "mnuConEmpAdt" << "frmConEmpAdt" << "Extrato de Adiantamento - "
                                 << QStringList{"txtDataInicial=" + yearAgo};
        QTest::newRow("8.1.1.8") << "mnuConLogTit" << "frmConLogTit" << "Consulta Log de Titulos - " << QStringList{};
    }

    void openQueryPrintExport()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(QStringList, fields);
        // Landscape printer settings, so that no orientation question comes up.
        const FixedOutputRun settings(QDateTime::currentDateTime());
        // Declared before the main window and therefore destroyed after it, so the recorder is
        // still there while the window is torn down.
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        // Drops what was recorded while the main window started. Without this, the checks for
        // empty texts further down would also count messages from before the screen opened.
        messages.clear();

        QAction* action = main.menuAction(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        // The cast gives null for a widget of another class. The typed pointer is needed later for
        // grid() and queryLogic().
        auto* w = qobject_cast<QueryScreenView*>(sub->widget());
        QVERIFY(w);
        QCOMPARE(w->objectName(), form);
        QVERIFY(w->windowTitle().startsWith(title));
        for (const QString& pair : fields) {
            // Splits at the first equals sign. For "txtCGC=12345678" the sign is at index 6, so
            // left(6) is the field name "txtCGC" and mid(7) the value "12345678".
            const qsizetype eq = pair.indexOf(u'=');
            // findChild matches on type as well as name, so a text field gives null here and falls
            // through to the QLineEdit lookup below.
            if (auto* list = w->findChild<QComboBox*>(pair.left(eq))) {
                list->setCurrentText(pair.mid(eq + 1));
                continue;
            }
            auto* edit = w->findChild<QLineEdit*>(pair.left(eq));
            QVERIFY2(edit, qPrintable(pair));
            edit->setText(pair.mid(eq + 1));
        }
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        GridModel* model = w->grid()->gridModel();
        QVERIFY(model->dataRowCount() > 0);

        // Recorder mode is switched off again before the result is checked. A failing check
        // returns from the function at once, and cleanup() doesn't reset the mode, so checking
        // first could leave it on for later rows.
        PrintJob::setRecorderMode(true);
        const bool printed = w->queryLogic().print();
        PrintJob::setRecorderMode(false);
        QVERIFY2(printed && messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        // Asks for at least 11 line breaks, so an empty or nearly empty recording fails even when
        // print() returned true.
        QVERIFY(PagesText(PrintJob::lastRecording()).count(u'\n') > 10);
        // The export is built in memory and judged by its line breaks: a grid with 25 data rows
        // needs at least 25. Heading lines may push the count higher, hence >= and not an exact
        // match.
        const QByteArray exported = GridExportBytes(*model, QStringLiteral("consulta.csv"), {});
        QVERIFY(exported.count('\n') >= model->dataRowCount());
        // F3 on the change log's document type opens the document-type picker.
        if (form == u"frmConLogTit") {
            const auto second = static_cast<LookupSource*>(w)->secondLookup(QStringLiteral("TXTDOCUMENTOINICIAL"));
            QVERIFY(second && second->kind == LookupKind::DocumentType);
        }
        // The partner positions print their advance and cancelled grids too, and export nothing.
        if (auto* position = qobject_cast<QueryScreenView*>(w); position && form.startsWith(u"frmConEmpPosI")) {
            // Of the table's rows, frmConEmpPosII and frmConEmpPosIII get here. The prefix ends in
            // "I", which leaves out frmConEmpPos and frmConEmpPosH.
            QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("cmdGeraArq"))->isVisible());
            // The demo's customer 00001 has instalments cancelled by grouping, in their colour.
            if (form == u"frmConEmpPosII") {
                const GridModel* cancelled = w->findChild<Grid*>(QStringLiteral("grdCancelados"))->gridModel();
                int grouped = 0;
                for (int row = 0; row < cancelled->rowCount(); ++row)
                    grouped += cancelled->rowColor(row) == rowcolor::Grouped ? 1 : 0;
                // The failure text is the number of rows in the grid, which tells an empty grid
                // from one whose rows have other colours.
                QVERIFY2(grouped > 0, qPrintable(QString::number(cancelled->rowCount())));
            }
            // The recording is read inside the loop, before the next button's print can take its
            // place as the last one.
            for (const char* button : {"cmdImprimirAdt", "cmdImprimirCanc"}) {
                PrintJob::setRecorderMode(true);
                w->findChild<QPushButton*>(QString::fromLatin1(button))->click();
                PrintJob::setRecorderMode(false);
                QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
                QVERIFY(PagesText(PrintJob::lastRecording()).contains(QStringLiteral("POSIÇÃO GERAL POR")));
            }
            // "&Dados Cadastrais" opens the partner's registration sheet.
            w->findChild<QPushButton*>(QStringLiteral("cmdDadosCadastrais"))->click();
            // Looks through the whole list of child windows, so the check doesn't depend on which
            // one is active. On failure the names found are printed.
            QStringList open;
            for (QMdiSubWindow* child : main.mdiArea()->subWindowList())
                open << child->widget()->objectName();
            QVERIFY2(open.contains(QStringLiteral("frmConsEmpDetalhe")), qPrintable(open.join(u' ')));
        }
    }
};

QTEST_MAIN(TestPartnersMenu)
#include "tst_partners_menu.moc"
