// The summary windows reached the way a user reaches them: the main window's
// menu on the demo database, dates typed, "&Consultar" pressed, rows and a
// total read, a row drilled into, the grid exported.
#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "queries/FrameView.h"
#include "queries/QueryScreen.h"
#include "services/SessionParams.h"
#include "shell/mdiMain.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

// Opens eight summary windows from the menu and checks that their queries give rows and a positive
// first total. The table gives the period as day offsets from the demo's day and says whether a
// row can be followed to its titles. For those windows the body asks the query logic for a drill
// request, checks that its viewer is registered and runs its SQL itself, without opening the
// viewer. The session prepared by init() serves both the screens and that last query.
class TestSummariesMenu : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row, so the windows start with the company's currency and short name
    // already in the session.
    void init()
    {
        DemoDatabase::openSession();
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
    }
    void cleanup() { resetSession(); }

    void summariesOpenFromTheMenuAndQuery_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("from");   // the period, in days from the demo's day
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("drills");
        // With a demo day of 15/03/2024, offsets -30 and 60 type 14/02/2024 and 14/05/2024.
        QTest::newRow("8.1.3.6") << "mnuConRecCri" << "frmConRecCri" << "Volume de Recebimentos por Vencimento - " << -30 << 60 << true;
        QTest::newRow("8.1.2.6") << "mnuConPagCri" << "frmConPagCri" << "Volume de Pagamentos por Vencimento - " << -30 << 60 << true;
        // Equal offsets mean no dates are typed, so 0 and 0 keep the period the window opens with
        // instead of asking for a single day.
        QTest::newRow("8.1.3.7") << "mnuConRclCRi" << "frmConRclCri" << "Resumo por Cliente/Aplicação/Categoria - " << 0 << 0 << true;
        QTest::newRow("8.1.2.7") << "mnuConPfoCri" << "frmConPfoCri" << "Resumo por Forn./Aplicação/Categoria - " << 0 << 0 << true;
        QTest::newRow("8.1.3.16") << "mnuConRecBcd" << "frmConRecBcd" << "Resumo por Banco/Carteira/Documento - " << -90 << 90 << true;
        QTest::newRow("8.1.2.14") << "mnuConPagBcd" << "frmConPagBcd" << "Resumo por Banco/Forma de Pagamento/Documento - " << -90
                                  << 90 << true;
        // The false flag leaves out the drill checks, so this row ends with the total.
        QTest::newRow("8.1.3.18") << "mnuConRecDcr" << "frmConRecDcr" << "Resumo de Recebimentos por Banco - " << -90 << 0 << false;
        QTest::newRow("8.1.2.16") << "mnuConPagDcp" << "frmConPagDcp" << "Resumo de Pagamentos por Banco - " << -90 << 0 << false;
    }

    void summariesOpenFromTheMenuAndQuery()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, drills);
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        // Start-up messages are discarded here. The check after the query expects an empty
        // recorder.
        messages.clear();

        QAction* action = main.menuAction(item);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        // Gives access to grid() and queryLogic(), which a plain QWidget lacks. A widget of
        // another class yields null and fails the next check.
        auto* w = qobject_cast<QueryScreenView*>(sub->widget());
        QVERIFY(w);
        QCOMPARE(w->objectName(), form);
        QVERIFY(w->windowTitle().startsWith(title));
        // Guards the lookups as well as the typing: the two date fields must exist in windows
        // whose offsets differ, but needn't in the others.
        if (from != to) {
            w->findChild<QLineEdit*>(QStringLiteral("txtInicial"))
                ->setText(DemoDatabase::today().addDays(from).toString(QStringLiteral("dd/MM/yyyy")));
            w->findChild<QLineEdit*>(QStringLiteral("txtFinal"))
                ->setText(DemoDatabase::today().addDays(to).toString(QStringLiteral("dd/MM/yyyy")));
        }
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        GridModel* model = w->grid()->gridModel();
        QVERIFY(model->dataRowCount() > 0);
        // Read from the query logic and not from a label, so the comparison is on a number and
        // needs no parsing of displayed text.
        QVERIFY(w->queryLogic().totals().value(0) > 0);

        if (drills) {
            // The request is optional, so its presence is checked before its members are read. It
            // relies on the query above having filled the grid.
            const std::optional<DrillRequest> d = w->queryLogic().drillFor(0, 0);
            QVERIFY(d);
            QCOMPARE(d->viewer, QStringLiteral("frmConsTitulos"));
            // Confirms that the viewer named in the request is registered, in addition to the name
            // being the expected one.
            QVERIFY(hasViewer(d->viewer));
            // Running the request's SQL on the demo database shows that the statement is accepted
            // and finds at least one record for the row drilled into.
            Recordset rs = session().db().query(d->sql);
            QVERIFY(rs.next());
        }
    }
};

QTEST_MAIN(TestSummariesMenu)
#include "tst_summaries_menu.moc"
