// The embedded engine's clock within a statement, and the fast field reads of
// a recordset (UTF-8 views, day serials) against the plain accessors.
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

// pause_ms(n): sleeps n milliseconds and gives n, so that a statement spans clock ticks.
void pauseMs(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    QThread::msleep(ulong(sqlite3_value_int(argv[0])));
    sqlite3_result_int(ctx, sqlite3_value_int(argv[0]));
}

} // namespace

class TestFieldReads : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;

private slots:
    void initTestCase()
    {
        db = Database::open(QStringLiteral("Driver=SQLite3;Database=:memory:"));
        QCOMPARE(sqlite3_create_function_v2(handleOf(*db), "pause_ms", 1, SQLITE_UTF8, nullptr, pauseMs, nullptr,
                                            nullptr, nullptr),
                 SQLITE_OK);
        db->execute(QStringLiteral("CREATE TABLE t (k INTEGER, txt TEXT, r REAL, b BLOB)"));
        db->execute(QStringLiteral("INSERT INTO t VALUES (1, 'abc', 1.5, NULL), (2, '  padded  ', 45832.0, x'414243'),"
                                   " (3, 'ação', -0.25, NULL), (4, '', NULL, NULL), (5, NULL, 12, NULL)"));
    }

    // Oracle's SYSDATE is one instant for a whole statement: every row and every
    // occurrence, although the statement runs across clock seconds; the next
    // execution of the same prepared statement reads the clock again.
    void sysdateIsOneInstantPerExecution()
    {
        sqlite3* h = handleOf(*db);
        sqlite3_stmt* st = nullptr;
        const char* sql = "SELECT sysdate(), pause_ms(600), sysdate() FROM t WHERE k <= 2";
        QCOMPARE(sqlite3_prepare_v2(h, sql, -1, &st, nullptr), SQLITE_OK);
        auto run = [st] {
            QList<double> seen;
            while (sqlite3_step(st) == SQLITE_ROW)
                seen << sqlite3_column_double(st, 0) << sqlite3_column_double(st, 2);
            sqlite3_reset(st);
            return seen;
        };
        const QList<double> first = run();
        const QList<double> second = run();
        sqlite3_finalize(st);
        QCOMPARE(first.size(), 4);
        QCOMPARE(second.size(), 4);
        for (double v : first)
            QCOMPARE(v, first.front());
        for (double v : second)
            QCOMPARE(v, second.front());
        QVERIFY(second.front() > first.front());

        // The same through a recordset, with the bare word rewritten.
        Recordset rs = db->query(QStringLiteral("SELECT SYSDATE AS a, pause_ms(600) AS p, SYSDATE AS b FROM t WHERE k <= 2"));
        QList<double> rows;
        while (rs.next())
            rows << rs.number(0) << rs.number(2);
        QCOMPARE(rows.size(), 4);
        for (double v : rows)
            QCOMPARE(v, rows.front());
        QVERIFY(rows.front() > second.front());
    }

    // utf8() gives the bytes of text() for every type, and each field's view
    // stays valid while the other fields of the row are read.
    void utf8IsTheTextOfEveryField()
    {
        Recordset rs = db->query(QStringLiteral("SELECT k, txt, r, b, NULL AS n FROM t ORDER BY k"));
        int rows = 0;
        while (rs.next()) {
            ++rows;
            QList<QUtf8StringView> views;
            for (int i = 0; i < rs.fieldCount(); ++i)
                views << rs.utf8(i);
            for (int i = 0; i < rs.fieldCount(); ++i) {
                QCOMPARE(QByteArray(views[i].data(), views[i].size()), rs.text(i).toUtf8());
                QCOMPARE(QString::fromUtf8(rs.utf8(i)), rs.text(i));
            }
        }
        QCOMPARE(rows, 5);
        QVERIFY(rs.utf8(0).isEmpty());   // after the end
    }

    void daySerial_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");   // invalid: no value
        QTest::newRow("real") << "45351.75" << QVariant(45351.75);
        QTest::newRow("integer") << "45351" << QVariant(45351.0);
        QTest::newRow("null") << "NULL" << QVariant();
        QTest::newRow("ISO text") << "'2024-02-29'" << QVariant(45351.0);
        QTest::newRow("ISO text with time") << "'2024-02-29 18:00:00'" << QVariant(45351.75);
        QTest::newRow("unreadable text") << "'abc'" << QVariant();
        QTest::newRow("empty text") << "''" << QVariant();
    }
    void daySerial()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        Recordset rs = db->query(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS v"));
        QVERIFY(rs.next());
        const std::optional<double> serial = rs.daySerial(0);
        QCOMPARE(serial.has_value(), expected.isValid());
        if (serial)
            QCOMPARE(*serial, expected.toDouble());
        // The same instant as dateTime() reads.
        QCOMPARE(serial ? fromDaySerial(*serial) : QDateTime(), rs.dateTime(0));
    }
};

QTEST_GUILESS_MAIN(TestFieldReads)
#include "tst_fieldreads.moc"
