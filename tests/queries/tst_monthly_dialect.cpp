// Whole days and whole months as the band, chart and ranking windows count
// them, executed on the embedded engine (the Oracle forms) against a pinned
// clock: the time of day at either end never moves a count.
#include "db/Clock.h"
#include "db/Dialect.h"
#include "support/Fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

class TestMonthlyDialect : public QObject {
    Q_OBJECT

private slots:
    void wholeDaysAndMonths_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("days");     // from `at` to the clock
        QTest::addColumn<int>("months");
        const QDate d(2026, 3, 15);
        QTest::newRow("yesterday's last second") << QDateTime(d.addDays(-1), QTime(23, 59, 59)) << 1 << 0;
        QTest::newRow("today's first second") << QDateTime(d, QTime(0, 0)) << 0 << 0;
        QTest::newRow("tonight") << QDateTime(d, QTime(23, 59, 59)) << 0 << 0;
        QTest::newRow("tomorrow") << QDateTime(d.addDays(1), QTime(0, 0, 1)) << -1 << 0;
        QTest::newRow("end of January") << QDateTime(QDate(2026, 1, 31), QTime(23, 0)) << 43 << 2;
        QTest::newRow("first of April") << QDateTime(QDate(2026, 4, 1), QTime(0, 0)) << -17 << -1;
        QTest::newRow("December") << QDateTime(QDate(2025, 12, 1), QTime(12, 0)) << 104 << 3;
    }
    void wholeDaysAndMonths()
    {
        QFETCH(QDateTime, at);
        QFETCH(int, days);
        QFETCH(int, months);
        TempDatabase db;
        setFixedClock(QDateTime(QDate(2026, 3, 15), QTime(10, 30, 15)));
        const Dialect d(QStringLiteral("ORACLE"));
        const QString x = d.sqlDateTime(at);
        db.insert(QStringLiteral("EMPRESA"), {{"Codigo", "01"}});
        Recordset rs = db.db().query(QStringLiteral("SELECT ") + d.wholeDaysBetween(x, d.currentDateTime()) + QStringLiteral(" AS D, ")
                           + d.wholeMonthsToNow(x) + QStringLiteral(" AS M FROM EMPRESA"));
        QVERIFY(rs.next());
        QCOMPARE(int(rs.number(0)), days);
        QCOMPARE(int(rs.number(1)), months);
        setFixedClock({});
    }
};

QTEST_MAIN(TestMonthlyDialect)
#include "tst_monthly_dialect.moc"
