// The receivables and payables positions reached the way a user reaches them:
// the main window's menu on the demo database, fields typed, "&Consultar"
// pressed, the grid and its totals read.
#include "platform/Grid.h"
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

// Checks the receivables and payables position screens with one body and two data rows. init()
// opens a session on the demo database and copies the company's currency and short name into it
// before a main window exists. The body then opens the screen from the menu, widens the unit range
// and queries. It goes on to read the row colours from the grid's model and the total from a
// label.
class TestPositionsMenu : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The session must be open before its database can be queried for the company row.
        DemoDatabase::openSession();
        // What sign-in takes from the company row.
        Recordset rs = session().db().query(QStringLiteral("SELECT MoedaPadrao, NomeAbrev FROM EMPRESA WHERE Codigo = '01'"));
        QVERIFY(rs.next());
        session().DefaultCurrency = rs.text(QStringLiteral("MoedaPadrao")).trimmed();
        session().CompanyShortName = rs.text(QStringLiteral("NomeAbrev")).trimmed();
    }
    void cleanup() { resetSession(); }

    void positionsOpenFromTheMenuAndQuery_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::newRow("8.1.3.1") << "mnuConRecPos" << "frmConRecPos" << "Contas a Receber, Posição Geral - ";
        QTest::newRow("8.1.2.1") << "mnuConPagPos" << "frmConPagPos" << "Contas a Pagar, Posição Geral - ";
    }

    void positionsOpenFromTheMenuAndQuery()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        // Outlives the main window, which is declared after it and so destroyed first.
        MessageRecorder messages;
        mdiMain main;
        main.show();
        main.activate();
        messages.clear();   // the demo user's notifications

        QAction* action = main.menuAction(item);
        // The pointer is tested first, so an unknown item fails the check instead of being
        // dereferenced.
        QVERIFY(action && action->isEnabled());
        QVERIFY(main.isReachable(item));
        action->trigger();
        QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QWidget* w = sub->widget();
        QCOMPARE(w->objectName(), form);
        QVERIFY(w->windowTitle().startsWith(title));

        // Changes only the upper end of the unit range, to a value meant to sort after the demo's
        // units. The other fields keep what the panel opened with.
        w->findChild<QLineEdit*>(QStringLiteral("txtUnidadeFinal"))->setText(QStringLiteral("ZZZZZZZZ"));
        w->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        GridModel* model = w->findChild<Grid*>(QStringLiteral("grdconsulta"))->gridModel();
        // Also gives the colour loop below its meaning, since that loop would pass without
        // checking anything on an empty grid.
        QVERIFY(model->dataRowCount() > 0);
        // Every row is open (the untouched panel), coloured overdue or not yet due.
        for (int row = 0; row < model->dataRowCount(); ++row)
            QVERIFY(model->rowColor(row) == rowcolor::Overdue || model->rowColor(row) == rowcolor::NotDue);
        // The total is read as displayed text, with a decimal comma, so zero appears as "0,00". A
        // blank label is refused too, as it would otherwise differ from "0,00" and pass.
        const QString gross = w->findChild<QLabel*>(QStringLiteral("txtTotalB"))->text();
        QVERIFY2(!gross.isEmpty() && gross != QStringLiteral("0,00"), qPrintable(gross));
    }
};

QTEST_MAIN(TestPositionsMenu)
#include "tst_positions_menu.moc"
