// Signing in through a data source: a connection file whose string is the
// README's form ("DSN=FINDEMO;UID=consulta;PWD=secret") reaches a demo
// database through unixODBC and the SQLite ODBC driver (an odbc.ini of the
// test's own), and the receivables position shows what the embedded engine
// shows for the same file: rows, dates, colours and totals.
#include "db/Database.h"
#include "demo/DemoData.h"
#include "platform/Grid.h"
#include "queries/positions/PositionScreen.h"
#include "services/SessionParams.h"
#include "startup/MDIMainLog.h"
#include "startup/modGeral.h"
#include "support/MessageRecorder.h"
#include "support/OdbcFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fin;

namespace {

// What the position shows: every cell of every row with its colour, and the totals.
struct Shown {
    QStringList rows;
    int overdue = 0;
    int notDue = 0;
    int dated = 0;              // rows with a due date
    QStringList totals;
};

} // namespace

class TestDsnPosition : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString file;

    // Signs in with the connection file, as the sign-in window does, and
    // queries the untouched receivables position of the user's company.
    Shown signInAndQuery(const QString& connectionFile)
    {
        resetSession();
        Shown shown;
        test::MessageRecorder messages;
        SignIn signIn;
        if (!signIn.chooseConnection(connectionFile)) {
            qWarning() << "connection refused:" << messages.texts();
            return shown;
        }
        if (signIn.enter(QLatin1String(demo::kQueryUser.id), QLatin1String(demo::kQueryUser.password),
                         QStringLiteral("01"), {}) != SignIn::Outcome::Entered) {
            qWarning() << "sign-in refused:" << messages.texts();
            return shown;
        }
        PositionScreen screen(PositionSide::receivable());
        screen.load();
        if (!screen.query()) {
            qWarning() << "query failed:" << messages.texts();
            return shown;
        }
        const GridModel& m = screen.model();
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m.columnCount(); ++c)
                cells << m.cellText(r, c);
            const QColor colour = m.rowColor(r);
            cells << (colour.isValid() ? colour.name() : QStringLiteral("-"));
            shown.rows << cells.join(u'|');
            shown.overdue += colour == rowcolor::Overdue;
            shown.notDue += colour == rowcolor::NotDue;
            shown.dated += !m.cellText(r, PositionScreen::ColVencimento).trimmed().isEmpty();
        }
        for (int i = 0; i < screen.totals().size(); ++i)
            shown.totals << screen.totalText(i);
        if (!messages.texts().isEmpty())
            qWarning() << "messages:" << messages.texts();
        return shown;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        file = dir.filePath(QStringLiteral("financeiro.db"));
        demo::Options options;
        options.today = QDate::currentDate();
        demo::generate(file, options);
        // One open receivable of the company's own currency whose net value is
        // 22579.10 - 0.005: the engine adds it up as 22579.0949999..., the ODBC
        // driver hands it over as 22579.095; both must show 22.579,10.
        {
            auto db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + file);
            QCOMPARE(db->execute(QStringLiteral(
                         "UPDATE PARCELAR SET Valor = 22579.10, ValorOutroD = 0.005, ValorOutroC = 0, ValorDesconto = 0, "
                         "ValorJuros = 0, ValorMulta = 0, ValorIRRF = 0, ValorINSS = 0, ValorCSLL = 0, ValorCOFINS = 0, "
                         "ValorPIS = 0, ValorISS = 0 WHERE rowid = (SELECT P.rowid FROM PARCELAR P, DOCUMENTOR D, EMPRESA E "
                         "WHERE P.CodigoEmp = '01' AND P.Recebimento IS NULL AND D.CodigoEmp = P.CodigoEmp "
                         "AND D.CodigoUnidade = P.CodigoUnidade AND D.CodigoDocumento = P.CodigoDocumento "
                         "AND D.Serie = P.Serie AND D.Numero = P.Numero AND D.Status <> 'C ' AND D.TipoEmpresa = 'C' "
                         "AND E.Codigo = P.CodigoEmp AND D.Moeda = E.MoedaPadrao ORDER BY P.Vencimento LIMIT 1)")),
                     1);
        }
        QVERIFY2(test::writeSqliteDataSource(dir.path(), QStringLiteral("FINDEMO"), file),
                 "the SQLite ODBC driver or the Oracle functions extension is missing");
        const auto write = [&](const char* name, const QString& connection) {
            QString error;
            QVERIFY2(writeConnectionFile(dir.filePath(QLatin1String(name)),
                                         {QStringLiteral("ORACLE"), connection, QStringLiteral("."), QString()}, &error),
                     qPrintable(error));
        };
        write("DEMO.INI", QStringLiteral("Driver=SQLite3;Database=") + file);
        write("FINDEMO.INI", QStringLiteral("DSN=FINDEMO;UID=consulta;PWD=secret"));
        setConnectionsFolder(dir.path());
    }

    void cleanupTestCase()
    {
        resetSession();
        setConnectionsFolder({});
    }

    void sameRowsDatesColoursAndTotals()
    {
        const Shown embedded = signInAndQuery(QStringLiteral("DEMO.INI"));
        QVERIFY(!embedded.rows.isEmpty());
        QCOMPARE(embedded.dated, embedded.rows.size());
        QVERIFY(embedded.overdue > 0 && embedded.notDue > 0);
        QCOMPARE(embedded.rows.filter(QStringLiteral("|22.579,10|22.579,10|")).size(), 1); // gross and net

        const Shown odbc = signInAndQuery(QStringLiteral("FINDEMO.INI"));
        QCOMPARE(session().database->engine(), Engine::Odbc);
        QVERIFY(session().database->isSqliteTarget());
        QCOMPARE(odbc.rows.size(), embedded.rows.size());
        for (int r = 0; r < odbc.rows.size(); ++r)
            QCOMPARE(odbc.rows.at(r), embedded.rows.at(r));
        QCOMPARE(odbc.overdue, embedded.overdue);
        QCOMPARE(odbc.notDue, embedded.notDue);
        QCOMPARE(odbc.totals, embedded.totals);
    }
};

QTEST_MAIN(TestDsnPosition)
#include "tst_dsn_position.moc"
