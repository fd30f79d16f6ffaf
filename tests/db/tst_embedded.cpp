// The embedded engine: the Oracle functions by execution (LIKE and the case
// functions included), the SYSDATE rewrite and the GRANT rule.
#include "db/Database.h"
#include "db/EmbeddedEngine.h"
#include "OracleTextCases.h"

#include <QtTest>

using namespace fin;

namespace {

// Builds an expected value through toDaySerial, with the time defaulting to midnight;
// serialOf(2024, 3, 1) is 45352, one day after the leap day's 45351.
double serialOf(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0)
{
    return toDaySerial(QDateTime(QDate(y, m, d), QTime(hh, mi, ss)));
}

} // namespace

// Most tests come in pairs: Qt Test runs the _data() slot first, then calls the slot of the same
// name once for each row. A row carries an SQL expression and its expected value, which usually go
// through eval() and checkScalar(). The rewrite and GRANT recognition rows call the embedded
// functions directly and need no database.
class TestEmbedded : public QObject {
    Q_OBJECT

private:
    // Opened once by initTestCase() and shared by the tests that run SQL. They create no tables
    // here, so their order does not matter.
    std::unique_ptr<Database> db;

    // One scalar expression, evaluated by the engine.
    Recordset eval(const QString& expression)
    {
        // The expression is pasted in unescaped, so each caller must pass complete SQL, with its
        // own quotes.
        Recordset rs = db->query(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS v"));
        // This helper returns a value, so the usual QVERIFY, which leaves by a plain return, does
        // not fit; qFatal ends the whole run instead.
        if (!rs.next())
            qFatal("no row");
        // The recordset is already on its row: callers read field 0 at once and must not call
        // next() first.
        return rs;
    }

    // The type of the expected value picks the check: an invalid QVariant means NULL, a double is
    // compared as a number, and the rest as text. A failed check returns from this helper only, so
    // callers make it their last statement.
    void checkScalar(const QString& expression, const QVariant& expected)
    {
        Recordset rs = eval(expression);
        if (!expected.isValid()) {
            QVERIFY2(rs.isNull(0), qPrintable(expression + " gave " + rs.text(0)));
        } else if (expected.typeId() == QMetaType::Double) {
            // NULL is ruled out first, so that an expected 0.0 cannot be met by a NULL read as a
            // number.
            QVERIFY2(!rs.isNull(0), qPrintable(expression + " gave NULL"));
            // As part of a day, 1e-9 is about 0.09 ms, so a result one second off still fails.
            // Near 12345678901.23 neighbouring doubles lie about 2e-6 apart, so there the check
            // asks for the very same double.
            QVERIFY2(qAbs(rs.number(0) - expected.toDouble()) < 1e-9,
                     qPrintable(QStringLiteral("%1 gave %2, expected %3").arg(expression, rs.text(0), expected.toString())));
        } else {
            QCOMPARE(rs.text(0), expected.toString());
        }
    }

private slots:
    void initTestCase()
    {
        // The in-memory database lasts only as long as its connection, so each run starts empty.
        db = Database::open(QStringLiteral("Driver=SQLite3;Database=:memory:"));
    }

    // The shared cases must supply the text columns "expression" and "expected", which
    // likeAndCase() fetches by name.
    void likeAndCase_data() { test::oracleTextCases(); }
    void likeAndCase()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        Recordset rs = eval(expression);
        QCOMPARE(rs.text(0), expected);
    }

    void toDate_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // Taking the value as a QVariant lets a row pass a plain double, or QVariant() where NULL
        // is expected.
        auto row = [](const char* name, const char* expr, QVariant v) { QTest::newRow(name) << QString::fromUtf8(expr) << v; };
        // Serial 2 for 1 January 1900 puts day 0 at 30 December 1899.
        row("epoch anchor", "TO_DATE('01011900', 'DDMMYYYY')", 2.0);
        row("leap day", "TO_DATE('29022024', 'DDMMYYYY')", 45351.0);
        row("YYYYMMDD", "TO_DATE('20240229', 'YYYYMMDD')", 45351.0);
        row("DD/MM/YYYY", "TO_DATE('29/02/2024', 'DD/MM/YYYY')", 45351.0);
        row("short fields", "TO_DATE('1/3/2024', 'DD/MM/YYYY')", serialOf(2024, 3, 1));
        row("lower-case format", "TO_DATE('29/02/2024', 'dd/mm/yyyy')", 45351.0);
        row("last second of a year", "TO_DATE('31122024 235959', 'DDMMYYYY HH24MISS')", serialOf(2024, 12, 31, 23, 59, 59));
        // With no separators the widths must come from the format: eight digits of date, then six
        // of time.
        row("date-time digits", "TO_DATE('31122024235959', 'DDMMYYYYHH24MISS')", serialOf(2024, 12, 31, 23, 59, 59));
        row("time with colons", "TO_DATE('29/02/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS')", serialOf(2024, 2, 29, 13, 45, 10));
        // A text that ends before the time fields counts as midnight.
        row("time omitted", "TO_DATE('29/02/2024', 'DD/MM/YYYY HH24:MI:SS')", 45351.0);
        // From here on the format is supported but the text does not fit it; the result is NULL,
        // not an error.
        row("not a leap year", "TO_DATE('29022023', 'DDMMYYYY')", QVariant());
        row("month 13", "TO_DATE('01132024', 'DDMMYYYY')", QVariant());
        row("hour 24", "TO_DATE('01012024 240000', 'DDMMYYYY HH24MISS')", QVariant());
        row("letters", "TO_DATE('abc', 'DDMMYYYY')", QVariant());
        row("trailing text", "TO_DATE('01012024x', 'DDMMYYYY')", QVariant());
        row("empty text", "TO_DATE('', 'DDMMYYYY')", QVariant());
        row("NULL", "TO_DATE(NULL, 'DDMMYYYY')", QVariant());
    }
    void toDate()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        checkScalar(expression, expected);
    }

    void toChar_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        const QString x = QStringLiteral("TO_DATE('29/02/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS')");
        // Each format is applied to the same instant and also names its row. A format added here
        // needs an entry in the table below, or its expected value becomes an empty text.
        for (const char* fmt : {"MM", "YYYY", "YYYYMM", "DD/MM/YYYY", "YYYYMMDD", "DD", "HH24MISS", "HH24:MI",
                                "DD/MM/YYYY HH24:MI:SS"}) {
            static const QHash<QString, QString> expected = {
                {"MM", "02"}, {"YYYY", "2024"}, {"YYYYMM", "202402"}, {"DD/MM/YYYY", "29/02/2024"},
                {"YYYYMMDD", "20240229"}, {"DD", "29"}, {"HH24MISS", "134510"}, {"HH24:MI", "13:45"},
                {"DD/MM/YYYY HH24:MI:SS", "29/02/2024 13:45:10"}};
            QTest::newRow(fmt) << QStringLiteral("TO_CHAR(%1, '%2')").arg(x, QLatin1String(fmt)) << QVariant(expected.value(fmt));
        }
        // The fraction is 0.00864 s short of midnight. Rounding to the nearest second must carry
        // into the date too, giving 1 March and not 29 February with a time of 000000.
        QTest::newRow("rounds to the next day") << "TO_CHAR(45351.9999999, 'DD/MM/YYYY HH24MISS')" << QVariant("01/03/2024 000000");
        QTest::newRow("last second of a year") << "TO_CHAR(TO_DATE('31122024235959', 'DDMMYYYYHH24MISS'), 'YYYYMMDD HH24:MI:SS')"
                                               << QVariant("20241231 23:59:59");
        // The part in double quotes is copied as it stands, without its quotes.
        QTest::newRow("quoted text") << "TO_CHAR(45351, 'YYYY\"-\"MM')" << QVariant("2024-02");
        QTest::newRow("integer") << "TO_CHAR(12)" << QVariant("12");
        // In binary the sum is 0.30000000000000004; the text must not show that tail.
        QTest::newRow("fraction") << "TO_CHAR(0.1 + 0.2)" << QVariant("0.3");
        QTest::newRow("negative") << "TO_CHAR(-2.125)" << QVariant("-2.125");
        QTest::newRow("whole real") << "TO_CHAR(3.0)" << QVariant("3");
        QTest::newRow("text") << "TO_CHAR('001')" << QVariant("001");
        QTest::newRow("NULL") << "TO_CHAR(NULL, 'YYYY')" << QVariant();
        QTest::newRow("NULL without format") << "TO_CHAR(NULL)" << QVariant();
    }
    void toChar()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        checkScalar(expression, expected);
    }

    // Unlike an unreadable text, which gives NULL, a format element the functions do not support
    // must raise DbError.
    void unsupportedFormatIsAnError_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("TO_CHAR") << "TO_CHAR(45351, 'MONTH')";
        QTest::newRow("TO_DATE") << "TO_DATE('01012024', 'DDMMRR')";
    }
    void unsupportedFormatIsAnError()
    {
        QFETCH(QString, expression);
        // eval() both runs the query and fetches the row, so the error may come from either step.
        QVERIFY_THROWS_EXCEPTION(DbError, eval(expression));
    }

    void trunc_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("positive") << "TRUNC(2.7)" << QVariant(2.0);
        QTest::newRow("negative toward zero") << "TRUNC(-2.7)" << QVariant(-2.0);
        QTest::newRow("small negative") << "TRUNC(-0.5)" << QVariant(0.0);
        QTest::newRow("integer") << "TRUNC(7)" << QVariant(7.0);
        QTest::newRow("date serial gives day start") << "TRUNC(45351.75)" << QVariant(45351.0);
        QTest::newRow("last second of a day stays in it")
            << "TRUNC(TO_DATE('28022024 235959', 'DDMMYYYY HH24MISS'))" << QVariant(45350.0);
        QTest::newRow("large amount keeps its cents") << "TRUNC(12345678901.239, 2)" << QVariant(12345678901.23);
        QTest::newRow("last second of a day of a leap day stays on it")
            << "TRUNC(TO_DATE('29022024 235959', 'DDMMYYYY HH24MISS'))" << QVariant(45351.0);
        // From 1 January 12:00 to 2 January 06:00 is 0.75 of a day, hence 0 although the calendar
        // day changes.
        QTest::newRow("whole days between dates") << "TRUNC(TO_DATE('02012024 060000', 'DDMMYYYY HH24MISS') - TO_DATE('01012024 120000', 'DDMMYYYY HH24MISS'))"
                                                  << QVariant(0.0);
        // The difference is -1.5 days; cutting toward zero gives -1, where rounding down would
        // give -2.
        QTest::newRow("whole days going back") << "TRUNC(TO_DATE('01012024', 'DDMMYYYY') - TO_DATE('02012024 120000', 'DDMMYYYY HH24MISS'))"
                                               << QVariant(-1.0);
        // In doubles 1.15 * 100 is 114.99999999999999, so simply scaling and cutting would give
        // 1.14.
        QTest::newRow("two decimals") << "TRUNC(1.15, 2)" << QVariant(1.15);
        QTest::newRow("two decimals negative") << "TRUNC(-1.239, 2)" << QVariant(-1.23);
        QTest::newRow("negative places") << "TRUNC(1234.5, -2)" << QVariant(1200.0);
        // Joining to an empty text shows the stored type: SQLite would print a real as 2.0, so a
        // whole result must come back as an integer.
        QTest::newRow("whole result prints as integer") << "TRUNC(2.7) || ''" << QVariant("2");
        QTest::newRow("NULL") << "TRUNC(NULL)" << QVariant();
    }
    void trunc()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        checkScalar(expression, expected);
    }

    void monthsBetween_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        // The time may be left out of either argument, which then means midnight, as the "time
        // omitted" row of toDate shows.
        auto mb = [](const char* a, const char* b) {
            return QStringLiteral("MONTHS_BETWEEN(TO_DATE('%1', 'DDMMYYYY HH24MISS'), TO_DATE('%2', 'DDMMYYYY HH24MISS'))")
                .arg(QLatin1String(a), QLatin1String(b));
        };
        QTest::newRow("same day") << mb("15032024", "15012024") << QVariant(2.0);
        // Equal day numbers give whole months whatever the times; in the rows with different day
        // numbers the time counts, as in 1.5 / 31 below.
        QTest::newRow("same day, times ignored") << mb("15032024 180000", "15012024 060000") << QVariant(2.0);
        // Two month ends are whole months apart even when their day numbers differ, here 31 and
        // 29.
        QTest::newRow("both month ends") << mb("31032024", "29022024") << QVariant(1.0);
        QTest::newRow("both month ends, 30 and 31") << mb("30042024", "31032024") << QVariant(1.0);
        QTest::newRow("fractional") << mb("16032024", "01032024") << QVariant(15.0 / 31);
        QTest::newRow("fraction with time of day") << mb("02012024 120000", "01012024") << QVariant(1.5 / 31);
        // The month difference is -1 and the day difference 1 - 15 = -14, always divided by 31
        // whatever the month's length.
        QTest::newRow("negative") << mb("01012024", "15022024") << QVariant(-1.0 - 14.0 / 31);
        // 30 January is not a month end, so the day rule applies: one month plus (29 - 30) / 31.
        QTest::newRow("one month end only") << mb("29022024", "30012024") << QVariant(1.0 - 1.0 / 31);
        QTest::newRow("NULL") << "MONTHS_BETWEEN(NULL, 45351)" << QVariant();
    }
    void monthsBetween()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        checkScalar(expression, expected);
    }

    void nvl_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("NULL replaced") << "NVL(NULL, 3)" << QVariant(3.0);
        QTest::newRow("value kept") << "NVL(1, 2)" << QVariant(1.0);
        // This differs from Oracle itself, where an empty text is NULL.
        QTest::newRow("empty text is not NULL") << "NVL('', 'x')" << QVariant("");
        QTest::newRow("both NULL") << "NVL(NULL, NULL)" << QVariant();
    }
    void nvl()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        checkScalar(expression, expected);
    }

    void sysdateIsTheLocalClock()
    {
        // Rounded down to the whole second, because a SYSDATE without fractions read at 10:00:00.7
        // would be 10:00:00, earlier than the raw clock.
        const double before = std::floor(toDaySerial(QDateTime::currentDateTime()) * 86400) / 86400;
        Recordset rs = eval(QStringLiteral("SYSDATE"));
        const double after = toDaySerial(QDateTime::currentDateTime());
        QVERIFY(rs.number(0) >= before && rs.number(0) <= after);
        QCOMPARE(rs.dateTime(0).date(), QDate::currentDate());
    }

    // Only the bare word, in any case, becomes a call; the remaining text must come back
    // unchanged, blanks included. Literals, quoted identifiers, comments, longer names, qualified
    // columns and existing calls are left alone.
    void rewriteSysdate_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted left alone, bare rewritten")
            << "select 'SYSDATE' , sysdate from Empresa" << "select 'SYSDATE' , sysdate() from Empresa";
        QTest::newRow("clock query") << "SELECT  DISTINCT SYSDATE as Agora  FROM Empresa "
                                     << "SELECT  DISTINCT sysdate() as Agora  FROM Empresa ";
        QTest::newRow("mixed case in an expression") << "select trunc(SysDate-1) from t" << "select trunc(sysdate()-1) from t";
        QTest::newRow("at the end") << "where d < SYSDATE" << "where d < sysdate()";
        QTest::newRow("doubled quote inside a literal")
            << "select 'it''s SYSDATE' || SYSDATE from t" << "select 'it''s SYSDATE' || sysdate() from t";
        QTest::newRow("longer identifiers") << "select SYSDATE_X, X_SYSDATE, SYSDATE1 from t" << "select SYSDATE_X, X_SYSDATE, SYSDATE1 from t";
        QTest::newRow("already a call") << "select sysdate () from t" << "select sysdate () from t";
        QTest::newRow("quoted identifier") << "select \"SYSDATE\" from t" << "select \"SYSDATE\" from t";
        QTest::newRow("qualified column") << "select t.sysdate from t" << "select t.sysdate from t";
        QTest::newRow("comment") << "select 1 -- SYSDATE\nfrom t" << "select 1 -- SYSDATE\nfrom t";
        QTest::newRow("no SYSDATE") << "select 1 from t" << "select 1 from t";
    }
    void rewriteSysdate()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(embedded::rewriteSysdate(sql), expected);
    }

    void quotedSysdateRunsAsText()
    {
        // The subquery supplies exactly one row, so no table is needed.
        Recordset rs = db->query(QStringLiteral("select 'SYSDATE' , sysdate from (select 1)"));
        QVERIFY(rs.next());
        QCOMPARE(rs.text(0), QStringLiteral("SYSDATE"));
        QCOMPARE(rs.dateTime(1).date(), QDate::currentDate());
    }

    // GRANT must be the first word, after any blanks and in any case, and must end there: GRANTED
    // does not count.
    void grant_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("isGrant");
        QTest::newRow("plain") << "GRANT SELECT ON Empresa TO PUBLIC" << true;
        QTest::newRow("leading blanks, lower case") << "  \n\tgrant all on t to u" << true;
        QTest::newRow("longer word") << "GRANTED" << false;
        QTest::newRow("inside a statement") << "select 'GRANT' from t" << false;
        QTest::newRow("empty") << "" << false;
    }
    void grant()
    {
        QFETCH(QString, sql);
        QFETCH(bool, isGrant);
        QCOMPARE(embedded::isGrant(sql), isGrant);
    }

    void grantSucceedsWithoutEffect()
    {
        // No table of this name is created here, so success shows that the grant's target is not
        // looked up.
        QCOMPARE(db->execute(QStringLiteral("  grant select on NoSuchTable to public")), 0);
        Recordset rs = db->query(QStringLiteral("GRANT ALL ON NoSuchTable TO u"));
        // The query path gives an empty recordset, already at its end before the first next().
        QVERIFY(rs.eof());
        QVERIFY(!rs.next());
    }
};

QTEST_GUILESS_MAIN(TestEmbedded)
#include "tst_embedded.moc"
