// Rows read ahead on a second thread (Recordset::readAhead): the same fields
// as a plain read across many batches, a failure and a stop at their row, other
// statements meanwhile, and the connection's progress callback afterwards.
#include "db/Database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

using namespace fin;

namespace {

sqlite3* handleOf(Database& db)
{
    const QSqlDatabase qdb = QSqlDatabase::database(db.qtConnectionName(), false);
    return *static_cast<sqlite3* const*>(qdb.driver()->handle().constData());
}

// fail_at(k, n): k, or an error "falhou em n" when k reaches n.
void failAt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_int(argv[0]) >= sqlite3_value_int(argv[1]))
        return sqlite3_result_error(ctx, "falhou em n", -1);
    sqlite3_result_int(ctx, sqlite3_value_int(argv[0]));
}

// Every field of the current row as each accessor reads it. The value comes
// first: a text read of a blob turns the engine's own value into a text.
QStringList fieldsOf(const Recordset& rs)
{
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QVariant value = rs.value(i);
        QString line = value.toString() + u'|' + QString::number(value.typeId()) + u'|';
        const std::optional<double> serial = rs.daySerial(i);
        line += rs.text(i) + u'|' + QString::fromUtf8(rs.utf8(i).data(), rs.utf8(i).size()) + u'|'
                + QString::number(rs.number(i)) + u'|' + (rs.isNull(i) ? u'N' : u'v') + u'|'
                + (serial ? QString::number(*serial) : QString()) + u'|' + rs.dateTime(i).toString(Qt::ISODate);
        out << line;
    }
    return out;
}

const QString kRows = QStringLiteral(
    "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 3000) "
    "SELECT k, CASE k % 5 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'ação ' || k ELSE printf('%08d  ', k) END AS txt, "
    "k * 0.25 AS r, CASE WHEN k % 7 = 0 THEN x'00414243' END AS b, 45832.5 + k AS d, "
    "CASE WHEN k % 3 = 0 THEN '2025-03-04 10:11:12' END AS dt FROM n ORDER BY k DESC");

} // namespace

class TestReadAhead : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;

private slots:
    void initTestCase()
    {
        db = Database::open(QStringLiteral("Driver=SQLite3;Database=:memory:"));
        QCOMPARE(sqlite3_create_function_v2(handleOf(*db), "fail_at", 2, SQLITE_UTF8, nullptr, failAt, nullptr,
                                            nullptr, nullptr),
                 SQLITE_OK);
        db->execute(QStringLiteral("CREATE TABLE t (k INTEGER, txt TEXT)"));
        db->execute(QStringLiteral("INSERT INTO t VALUES (1, 'um'), (2, 'dois')"));
    }

    // Rows across several batches read the same through every accessor, the
    // first row (read before the reading thread starts) included, by name too.
    void readsTheSameFieldsAsAPlainRead_data()
    {
        QTest::addColumn<bool>("afterFirstNext");
        QTest::newRow("before the first row is taken") << false;
        QTest::newRow("after it") << true;
    }
    void readsTheSameFieldsAsAPlainRead()
    {
        QFETCH(bool, afterFirstNext);
        QList<QStringList> plain;
        Recordset a = db->query(kRows);
        while (a.next())
            plain << fieldsOf(a);
        QCOMPARE(plain.size(), 3000);

        Recordset b = db->query(kRows);
        QList<QStringList> ahead;
        if (afterFirstNext) {
            QVERIFY(b.next());
            b.readAhead();
            ahead << fieldsOf(b);
        } else {
            b.readAhead();
        }
        while (b.next()) {
            ahead << fieldsOf(b);
            QCOMPARE(b.text(QStringLiteral("TXT")), ahead.last().value(1).section(u'|', 2, 2));
        }
        QVERIFY(b.eof());
        QVERIFY(!b.next());
        QCOMPARE(ahead, plain);
    }

    // A failure of the statement comes after the rows read before it, as the
    // plain read gives it; the connection then runs the next statement.
    void failureComesAtItsRow()
    {
        Recordset rs = db->query(QStringLiteral(
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 5000) "
            "SELECT fail_at(k, 1700) AS k FROM n"));
        rs.readAhead();
        int rows = 0;
        try {
            while (rs.next()) {
                QCOMPARE(int(rs.number(0)), rows + 1);
                ++rows;
            }
            QFAIL("no failure");
        } catch (const DbError& e) {
            QVERIFY2(e.info().description.contains(QStringLiteral("falhou em n")), qPrintable(e.info().description));
        }
        QCOMPARE(rows, 1699);
        Recordset again = db->query(QStringLiteral("SELECT COUNT(*) FROM t"));
        QVERIFY(again.next());
        QCOMPARE(again.number(0), 2.0);
    }

    // While rows are awaited the progress callback is asked on the caller's
    // thread; its stop ends the statement as an interrupted one. Afterwards
    // the engine asks the callback again for the statements of this thread.
    void progressCallbackStopsOnTheCallersThread()
    {
        QThread* const caller = QThread::currentThread();
        bool otherThread = false;
        bool armed = false;   // from the start of the read-ahead on
        int asked = 0;
        db->setProgressCallback([&] {
            otherThread = otherThread || QThread::currentThread() != caller;
            return armed && ++asked >= 3;
        });
        // Many engine steps a row: the engine asks its stop flag between them.
        Recordset rs = db->query(QStringLiteral(
            "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 400), "
            "m(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM m WHERE j < 20000) "
            "SELECT k, (SELECT COUNT(*) FROM m WHERE j >= k) AS c FROM n"));
        armed = true;
        rs.readAhead();
        int rows = 0;
        bool interrupted = false;
        try {
            while (rs.next())
                ++rows;
        } catch (const DbError& e) {
            interrupted = Database::isInterrupted(e);
        }
        QVERIFY(interrupted);
        QVERIFY(!otherThread);
        QVERIFY(asked >= 3);
        QVERIFY2(rows < 400, qPrintable(QString::number(rows)));

        // The engine's own handler is back: a long statement of this thread stops too.
        asked = 0;
        db->setProgressCallback([&] { return true; });
        bool stopped = false;
        try {
            Recordset plain = db->query(QStringLiteral(
                "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1000000) SELECT SUM(k) FROM n"));
            plain.next();
        } catch (const DbError& e) {
            stopped = Database::isInterrupted(e);
        }
        db->setProgressCallback({});
        QVERIFY(stopped);
    }

    // Other statements run on the connection between rows read ahead, and a
    // recordset left half-way ends its reading thread at once.
    void otherStatementsMeanwhileAndAnEarlyEnd()
    {
        QElapsedTimer timer;
        timer.start();
        {
            Recordset rs = db->query(QStringLiteral(
                "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 100000000) SELECT k FROM n"));
            rs.readAhead();
            for (int i = 0; i < 2000; ++i) {
                QVERIFY(rs.next());
                QCOMPARE(int(rs.number(0)), i + 1);
                if (i % 500 == 0) {
                    Recordset other = db->query(QStringLiteral("SELECT txt FROM t WHERE k = ?"), {2});
                    QVERIFY(other.next());
                    QCOMPARE(other.text(0), QStringLiteral("dois"));
                }
            }
        }
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(db->execute(QStringLiteral("UPDATE t SET txt = txt WHERE k = 1")), 1);
    }
};

QTEST_GUILESS_MAIN(TestReadAhead)
#include "tst_readahead.moc"
