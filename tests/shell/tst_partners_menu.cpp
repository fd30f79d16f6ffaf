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
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

class TestPartnersMenu : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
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
        const QString yearAgo = DemoDatabase::today().addYears(-1).toString(QStringLiteral("dd/MM/yyyy"));
        QTest::newRow("8.1.1.2") << "mnuConEmpPos" << "frmConEmpPos" << "Posição Geral de Empresas por Vencimento - "
                                 << QStringList{};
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
        auto* w = qobject_cast<QueryScreenView*>(sub->widget());
        QVERIFY(w);
        QCOMPARE(w->objectName(), form);
        QVERIFY(w->windowTitle().startsWith(title));
        for (const QString& pair : fields) {
            const qsizetype eq = pair.indexOf(u'=');
            auto* edit = w->findChild<QLineEdit*>(pair.left(eq));
            QVERIFY2(edit, qPrintable(pair));
            edit->setText(pair.mid(eq + 1));
        }
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        GridModel* model = w->grid()->gridModel();
        QVERIFY(model->dataRowCount() > 0);

        PrintJob::setRecorderMode(true);
        const bool printed = w->queryLogic().print();
        PrintJob::setRecorderMode(false);
        QVERIFY2(printed && messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        QVERIFY(PagesText(PrintJob::lastRecording()).count(u'\n') > 10);
        const QByteArray exported = GridExportBytes(*model, QStringLiteral("consulta.csv"), {});
        QVERIFY(exported.count('\n') >= model->dataRowCount());
    }
};

QTEST_MAIN(TestPartnersMenu)
#include "tst_partners_menu.moc"
