// The dialect forms of every server kind as text, and the Oracle forms by
// execution on the embedded engine.
#include "db/Clock.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "support/ExpectedFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <functional>

using namespace fin;

namespace {

using Form = std::function<QString(const Dialect&)>;

// The forms under test, each with fixed arguments.
const QList<QPair<QString, Form>>& forms()
{
    // Built on the first call and shared afterwards, so both the data functions and the tests walk
    // the same forms in the same order. The name is the key into the three tables of expected
    // texts below, so a new form needs an entry under the same name in each of them.
    static const QList<QPair<QString, Form>> list = {
        {"date", [](const Dialect& d) { return d.sqlDate(QStringLiteral("29022024")); }},
        {"dateTime", [](const Dialect& d) { return d.sqlDateTime(QStringLiteral("31122023235959")); }},
        {"now", [](const Dialect& d) { return d.sqlNow(); }},
        {"text", [](const Dialect& d) { return d.sqlText(QStringLiteral("C:\\tmp\\o'k")); }},
        {"clock", [](const Dialect& d) { return d.clockQuery(); }},
        {"concat", [](const Dialect& d) { return d.concat("a", "b"); }},
        {"concatCast", [](const Dialect& d) { return d.concatCast({{"a", 8}, {"b", 10}, {"c", 2}}); }},
        {"substring", [](const Dialect& d) { return d.substring("x", 1, 6); }},
        {"trimmedLength", [](const Dialect& d) { return d.trimmedLength("x"); }},
        {"upper", [](const Dialect& d) { return d.upper("x"); }},
        {"currentDateTime", [](const Dialect& d) { return d.currentDateTime(); }},
        {"today", [](const Dialect& d) { return d.today(); }},
        {"daysBetween", [](const Dialect& d) { return d.daysBetween("a", "b"); }},
        {"wholeDaysBetween", [](const Dialect& d) { return d.wholeDaysBetween("a", "b"); }},
        {"wholeMonthsBetween", [](const Dialect& d) { return d.wholeMonthsBetween("a", "b"); }},
        {"wholeMonthsToNow", [](const Dialect& d) { return d.wholeMonthsToNow("a"); }},
        {"sameMonthYearAsToday", [](const Dialect& d) { return d.sameMonthYearAsToday("x"); }},
        {"monthEquals", [](const Dialect& d) { return d.monthEquals("x", "'02'"); }},
        {"yearEquals", [](const Dialect& d) { return d.yearEquals("x", "'2024'"); }},
        {"yearMonthText", [](const Dialect& d) { return d.yearMonthText("x"); }},
        {"amountAfterCurrency", [](const Dialect& d) { return d.amountAfterCurrency("MOEDA", "VALOR"); }},
        {"groupByComputed", [](const Dialect& d) { return d.groupByComputed("(b - a)", "Atraso"); }},
    };
    return list;
}

using Expected = QHash<QString, QString>;

// Expected for SQLSERVER and also for SYBASESRV. The widths given to concatCast leave no trace
// here, and both day counts come out as the same DATEDIFF.
Expected sqlServerForms()
{
    return {
        {"date", "'2024/02/29'"},
        {"dateTime", "'2023/12/31 23:59:59'"},
        {"now", "GETDATE()"},
        {"text", "'C:\\tmp\\o''k'"},
        {"clock", "SELECT  DISTINCT GETDATE() as Agora  FROM Empresa "},
        {"concat", "a + b"},
        {"concatCast", "a + b + c"},
        {"substring", "SUBSTRING(x, 1, 6)"},
        {"trimmedLength", "LEN(RTRIM(x))"},
        {"upper", "UPPER(x)"},
        {"currentDateTime", "GETDATE()"},
        {"today", "CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 112))"},
        {"daysBetween", "DATEDIFF(DAY, a, b)"},
        {"wholeDaysBetween", "DATEDIFF(DAY, a, b)"},
        {"wholeMonthsBetween", "DATEDIFF(MONTH, a, b)"},
        {"wholeMonthsToNow", "DATEDIFF(MONTH, a, GETDATE())"},
        {"sameMonthYearAsToday", "MONTH(x) = MONTH(GETDATE()) and YEAR(x) = YEAR(GETDATE())"},
        {"monthEquals", "MONTH(x) = '02'"},
        {"yearEquals", "YEAR(x) = '2024'"},
        {"yearMonthText", "SUBSTRING(CONVERT(CHAR,x,112),1,6)"},
        {"amountAfterCurrency", "MOEDA+' '+CONVERT(CHAR, VALOR)"},
        {"groupByComputed", "(b - a)"},
    };
}

// Here a backslash in a text literal is doubled as well as the quote, so C:\tmp\o'k becomes
// 'C:\\tmp\\o''k'. Grouping goes by the column alias, where the other two tables repeat the
// computed expression.
Expected anywhereForms()
{
    return {
        {"date", "DATE ('2024/02/29')"},
        {"dateTime", "DATETIME ('2023/12/31 23:59:59')"},
        {"now", "NOW(*)"},
        {"text", "'C:\\\\tmp\\\\o''k'"},
        {"clock", "SELECT  DISTINCT NOW(*) as Agora  FROM Empresa "},
        {"concat", "a || b"},
        {"concatCast", "CAST(a AS CHAR(8)) + CAST(b AS CHAR(10)) + CAST(c AS CHAR(2))"},
        {"substring", "SUBSTR(x, 1, 6)"},
        {"trimmedLength", "LENGTH(TRIM(x))"},
        {"upper", "UCASE(x)"},
        {"currentDateTime", "NOW(*)"},
        {"today", "today(*)"},
        {"daysBetween", "(b - a)"},
        {"wholeDaysBetween", "DATEDIFF(DAY, a, b)"},
        {"wholeMonthsBetween", "DATEDIFF(MONTH, a, b)"},
        {"wholeMonthsToNow", "DATEDIFF(MONTH, a, NOW(*))"},
        {"sameMonthYearAsToday", "MONTH(x) = MONTH(NOW(*)) and YEAR(x) = YEAR(NOW(*))"},
        {"monthEquals", "TO_CHAR(x,'MM') = '02'"},
        {"yearEquals", "TO_CHAR(x,'YYYY') = '2024'"},
        {"yearMonthText", "CAST(DATEFORMAT(x, 'YYYYMM') as CHAR)"},
        {"amountAfterCurrency", "MOEDA + CAST(VALOR AS CHAR)"},
        {"groupByComputed", "Atraso"},
    };
}

// Oracle forms of the screens; the literals of a kind other than "ORACLE" are the plain quoted ones.
Expected oracleForms(bool byName)
{
    // The flag changes only the two date literals. The months formula counts calendar months from
    // the year and month parts: December 2023 to March 2024 gives (2024 - 2023) * 12 + 3 - 12 = 3.
    return {
        {"date", byName ? "TO_DATE('29022024','DDMMYYYY')" : "'2024/02/29'"},
        {"dateTime", byName ? "TO_DATE('31122023 235959','DDMMYYYY HH24MISS')" : "'2023/12/31 23:59:59'"},
        {"now", "SYSDATE"},
        {"text", "'C:\\tmp\\o''k'"},
        {"clock", "SELECT  DISTINCT SYSDATE as Agora  FROM Empresa "},
        {"concat", "a || b"},
        {"concatCast", "a || b || c"},
        {"substring", "SUBSTR(x, 1, 6)"},
        {"trimmedLength", "LENGTH(TRIM(x))"},
        {"upper", "UPPER(x)"},
        {"currentDateTime", "SYSDATE"},
        {"today", "TRUNC(SYSDATE)"},
        {"daysBetween", "(b - a)"},
        {"wholeDaysBetween", "(TRUNC(b) - TRUNC(a))"},
        {"wholeMonthsBetween", "((TO_CHAR(b,'YYYY') - TO_CHAR(a,'YYYY')) * 12 + TO_CHAR(b,'MM') - TO_CHAR(a,'MM'))"},
        {"wholeMonthsToNow",
         "((TO_CHAR(SYSDATE,'YYYY') - TO_CHAR(a,'YYYY')) * 12 + TO_CHAR(SYSDATE,'MM') - TO_CHAR(a,'MM'))"},
        {"sameMonthYearAsToday",
         "TO_CHAR(SYSDATE,'MM') = TO_CHAR(x,'MM') and TO_CHAR(SYSDATE,'YYYY') = TO_CHAR(x,'YYYY')"},
        {"monthEquals", "TO_CHAR(x,'MM') = '02'"},
        {"yearEquals", "TO_CHAR(x,'YYYY') = '2024'"},
        {"yearMonthText", "TO_CHAR(x, 'YYYYMM')"},
        {"amountAfterCurrency", "MOEDA||VALOR"},
        {"groupByComputed", "(b - a)"},
    };
}

QString workstationMdy()
{
    // Month first, with leading zeros: 15 March 2024 reads 03/15/2024.
    return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace

// Qt Test runs each private slot on one instance of this class, and pairs a slot with the one of
// the same name ending in _data, which supplies its rows. The members therefore live across rows
// and slots.
class TestDialect : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the directory so that it is destroyed first, before the directory holding its
    // database file is removed.
    std::unique_ptr<Database> m_engine;

    // The value of an expression evaluated by the embedded engine.
    QVariant scalarOnEngine(const QString& expression)
    {
        // The database is created by the first row that needs it and reused by the later ones. The
        // expressions tried here name no table, so it stays without any.
        if (!m_engine)
            m_engine = Database::open(QStringLiteral("Driver=SQLite3;Database=") + m_dir.filePath("scalar.db"), OpenMode::Create);
        Recordset rs = m_engine->query(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS v"));
        return rs.next() ? rs.value(0) : QVariant();
    }

private slots:
    void families_data()
    {
        // The family travels as an int in the column and in the comparison, so a mismatch is
        // reported as two numbers.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("oracleByName");
        QTest::newRow("SQLSERVER") << "SQLSERVER" << int(DialectFamily::SqlServer) << false;
        QTest::newRow("SYBASESRV") << "SYBASESRV" << int(DialectFamily::SqlServer) << false;
        QTest::newRow("SYBASEANY") << "SYBASEANY" << int(DialectFamily::Anywhere) << false;
        QTest::newRow("ORACLE") << "ORACLE" << int(DialectFamily::Oracle) << true;
        // Kinds of the Oracle family other than ORACLE itself share its functions but not its date
        // literals, which is what the separate oracleByName flag tells apart.
        QTest::newRow("SQLBASE") << "SQLBASE" << int(DialectFamily::Oracle) << false;
        QTest::newRow("ACCESS") << "ACCESS" << int(DialectFamily::Oracle) << false;
        // An unrecognised kind, like an empty one, falls back to the Oracle family with the flag
        // off.
        QTest::newRow("unknown") << "POSTGRES" << int(DialectFamily::Oracle) << false;
        QTest::newRow("empty") << "" << int(DialectFamily::Oracle) << false;
        QTest::newRow("lower case, blanks") << "  sqlserver " << int(DialectFamily::SqlServer) << false;
        QTest::newRow("oracle lower case") << "oracle" << int(DialectFamily::Oracle) << true;
    }
    void families()
    {
        QFETCH(QString, kind);
        QFETCH(int, family);
        QFETCH(bool, oracleByName);
        const Dialect d(kind);
        QCOMPARE(int(d.family()), family);
        QCOMPARE(d.isOracleByName(), oracleByName);
        // The kind is kept trimmed and in capitals: "  sqlserver " is reported as "SQLSERVER".
        QCOMPARE(d.serverKind(), kind.trimmed().toUpper());
    }

    void formsAsText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("expected");
        // Seven kinds share three tables. INFORMIX is expected to behave like SQLBASE and ACCESS,
        // apart from their own form of the current date.
        const QList<QPair<QString, Expected>> kinds = {
            {"SQLSERVER", sqlServerForms()},
            {"SYBASESRV", sqlServerForms()},
            {"SYBASEANY", anywhereForms()},
            {"ORACLE", oracleForms(true)},
            {"SQLBASE", oracleForms(false)},
            {"ACCESS", oracleForms(false)},
            {"INFORMIX", oracleForms(false)},
        };
        for (const auto& [kind, expected] : kinds) {
            for (const auto& form : forms()) {
                // A missing key yields an empty string here, which the check below turns into a
                // failure.
                QString text = expected.value(form.first);
                // For these two kinds the current date is a literal taken from the workstation's
                // clock, so the SYSDATE of the shared table is replaced: quotes for SQLBASE, hash
                // signs for ACCESS.
                if (form.first == QLatin1String("now") && kind == QLatin1String("SQLBASE"))
                    text = u'\'' + workstationMdy() + u'\'';
                if (form.first == QLatin1String("now") && kind == QLatin1String("ACCESS"))
                    text = u'#' + workstationMdy() + u'#';
                // Without this, a form added to the list but not to a table would go on as a row
                // expecting empty text. The message names the form that lacks its entry.
                QVERIFY2(!text.isEmpty(), qPrintable(form.first));
                // The row name joins kind and form, as in "ORACLE today", so one combination can
                // be found or run by itself.
                QTest::addRow("%s %s", qPrintable(kind), qPrintable(form.first)) << kind << form.first << text;
            }
        }
    }
    void formsAsText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, form);
        QFETCH(QString, expected);
        const Dialect d(kind);
        // The row carries only the name of the form, so the callable is looked up again. The names
        // were taken from this same list, so one matches.
        for (const auto& f : forms())
            if (f.first == form)
                QCOMPARE(f.second(d), expected);
    }

    // Every form of every kind in one reviewed file, the workstation's date pinned.
    void formsExpectedFile()
    {
        // Some kinds write the workstation's date into their text, which would make the stored
        // file differ from day to day. The date must be pinned before the first form is produced.
        setFixedClock(QDateTime(QDate(2024, 3, 15), QTime(14, 30)));
        QString text;
        for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE", "SQLBASE", "ACCESS", "INFORMIX"}) {
            const Dialect d{QString::fromLatin1(kind)};
            text += QStringLiteral("[%1]\n").arg(QString::fromLatin1(kind));
            // The longest form name has 20 characters, so a width of 22 keeps the texts aligned. A
            // name longer than the width is not cut; it only pushes its text to the right.
            for (const auto& [name, form] : forms())
                text += name.leftJustified(22) + u'«' + form(d) + QStringLiteral("»\n");   // blanks at the ends show
            text += u'\n';
        }
        // The pinned time is withdrawn before the comparison, so that a comparison leaving the
        // function early cannot leave 15 March 2024 in force for the slots that run later.
        setFixedClock({});
        FIN_COMPARE_EXPECTED(QStringLiteral("dialect"), QStringLiteral("forms"), text);
    }

    // The typed overloads give the same literals as the digit texts.
    void typedLiterals()
    {
        // The same two moments as in the digit texts below, chosen at the edges: a day that exists
        // only in leap years and the last second of a year.
        const QDate leap(2024, 2, 29);
        const QDateTime lastSecond(QDate(2023, 12, 31), QTime(23, 59, 59));
        // One kind for each family, plus ACCESS, which belongs to the Oracle family but writes
        // quoted literals.
        for (const QString kind : {"ORACLE", "SYBASEANY", "SQLSERVER", "ACCESS"}) {
            const Dialect d(kind);
            QCOMPARE(d.sqlDate(leap), d.sqlDate(QStringLiteral("29022024")));
            QCOMPARE(d.sqlDateTime(lastSecond), d.sqlDateTime(QStringLiteral("31122023235959")));
            // Separators typed between the digits are accepted.
            QCOMPARE(d.sqlDate(QStringLiteral("29/02/2024")), d.sqlDate(leap));
            QCOMPARE(d.sqlDateTime(QStringLiteral("31/12/2023 23:59:59")), d.sqlDateTime(lastSecond));
        }
        // Midnight is still written out as 000000; a zero time does not shorten the literal to a
        // plain date.
        QCOMPARE(Dialect("ORACLE").sqlDateTime(QStringLiteral("01012024000000")),
                 QStringLiteral("TO_DATE('01012024 000000','DDMMYYYY HH24MISS')"));
    }

    void impossibleDates_data()
    {
        // The flag selects which of the two functions receives the text, since the same digits can
        // be valid for one and wrong for the other.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dateTime");
        QTest::newRow("29 Feb of a common year") << "29022023" << false;
        QTest::newRow("31 April") << "31042024" << false;
        QTest::newRow("month 13") << "01132024" << false;
        QTest::newRow("day 0") << "00012024" << false;
        QTest::newRow("year 0") << "01010000" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("short") << "2902202" << false;
        QTest::newRow("letters") << "ab022024" << false;
        // Eight characters but only seven digits. Separators between digits are accepted, so this
        // row shows that having the right length with a stray sign inside is not enough.
        QTest::newRow("quote") << "29'02024" << false;
        // Fourteen digits are refused as a date rather than cut to the first eight, and further
        // down eight digits are refused as a date-time rather than completed with midnight.
        QTest::newRow("date-time as date") << "29022024000000" << false;
        QTest::newRow("hour 24") << "31122023240000" << true;
        QTest::newRow("minute 60") << "31122023236000" << true;
        QTest::newRow("date only") << "31122023" << true;
        // The time, noon, is valid, so the refusal can only come from 30 February.
        QTest::newRow("bad date part") << "30022024120000" << true;
    }
    void impossibleDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, dateTime);
        for (const QString kind : {"ORACLE", "SYBASEANY", "SQLSERVER", "OTHER"}) {
            const Dialect d(kind);
            try {
                // Each text must raise an error instead of returning a literal. Reaching the next
                // line is the failure, and its message shows what was produced.
                const QString literal = dateTime ? d.sqlDateTime(text) : d.sqlDate(text);
                QFAIL(qPrintable(kind + " accepted " + text + " as " + literal));
            } catch (const DbError& e) {
                // The error's content is part of what is tested, not just its type: number -1, a
                // fixed description, and a source that tells which of the two functions refused
                // the text.
                QCOMPARE(e.info().number, -1L);
                QCOMPARE(e.info().description, QStringLiteral("Data inválida"));
                QCOMPARE(e.info().source, dateTime ? QStringLiteral("SqlDateTime") : QStringLiteral("SqlDate"));
            }
        }
        // The typed overloads refuse a null date or date-time with the same exception type.
        QVERIFY_THROWS_EXCEPTION(DbError, Dialect("ORACLE").sqlDate(QDate()));
        QVERIFY_THROWS_EXCEPTION(DbError, Dialect("ORACLE").sqlDateTime(QDateTime()));
    }

    void sqlText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quote") << "ORACLE" << "abc'd" << "'abc''d'";
        QTest::newRow("empty") << "ORACLE" << "" << "''";
        // Two quotes in give six out: each is doubled, which makes four, and the enclosing pair
        // adds two.
        QTest::newRow("only quotes") << "SQLSERVER" << "''" << "''''''";
        // All four quotes inside are doubled, so the whole text stays a single literal and its OR
        // is never read as SQL.
        QTest::newRow("injection") << "SQLSERVER" << "x' OR '1'='1" << "'x'' OR ''1''=''1'";
        QTest::newRow("backslash kept") << "SQLSERVER" << "a\\b" << "'a\\b'";
        QTest::newRow("backslash doubled under SYBASEANY") << "SYBASEANY" << "a\\b" << "'a\\\\b'";
        // Backslash and quote are doubled independently: a\' gives a\\'' between the enclosing
        // quotes. Doubling only the quote would leave a backslash in front of it.
        QTest::newRow("backslash before quote under SYBASEANY") << "SYBASEANY" << "a\\'" << "'a\\\\'''";
        QTest::newRow("accents kept") << "ORACLE" << "Conexão" << "'Conexão'";
    }
    void sqlText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Dialect(kind).sqlText(text), expected);
    }

    void sqlNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("minus a thousand and a half") << -1000.5 << 2 << "-1000.50";
        QTest::newRow("no thousands separator") << 1234567.891 << 2 << "1234567.89";
        // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
        QTest::newRow("half rounds away from zero") << 0.125 << 2 << "0.13";
        // The nearest double to 2.675 lies slightly below it, so rounding the stored value
        // directly would give 2.67. The expected result follows the decimal number as written.
        QTest::newRow("binary 2.675 rounds up") << 2.675 << 2 << "2.68";
        QTest::newRow("negative half") << -2.675 << 2 << "-2.68";
        // The value rounds to zero, and the sign must go with it: "-0.00" would be wrong.
        QTest::newRow("never minus zero") << -0.001 << 2 << "0.00";
        QTest::newRow("zero") << 0.0 << 2 << "0.00";
        QTest::newRow("rate, four decimals") << 5.123456 << 4 << "5.1235";
        QTest::newRow("small rate") << 0.00005 << 4 << "0.0001";
        // With no decimals the point disappears too, and the half again moves away from zero, from
        // -1.5 to -2.
        QTest::newRow("integer") << -1.5 << 0 << "-2";
        QTest::newRow("large amount") << 98765432109.99 << 2 << "98765432109.99";
        // NaN and the infinities have no numeric literal, so the bare word NULL is written in
        // their place.
        QTest::newRow("not a number") << std::nan("") << 2 << "NULL";
        QTest::newRow("infinite") << HUGE_VAL << 2 << "NULL";
    }
    void sqlNumber()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(Dialect::sqlNumber(value, decimals), expected);
    }

    // A process whose locale writes "," as decimal separator still gets "." literals.
    void sqlNumberUnderCommaLocale()
    {
        const QLocale before;
        // Two independent settings are switched: Qt's default locale here, and the C library's
        // locale below, which governs functions such as printf and strtod.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Copied into a string because the pointer returned by setlocale may be overwritten by the
        // next call, and the name is needed to restore the locale.
        const std::string cBefore = std::setlocale(LC_ALL, nullptr);
        // A null result means the locale is not installed. The C locale is then unchanged and the
        // checks still run under Qt's setting alone, which the message at the end reports.
        const bool systemLocale = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
        // The call without a second argument also fixes the default of two decimals.
        QCOMPARE(Dialect::sqlNumber(-1000.5), QStringLiteral("-1000.50"));
        QCOMPARE(Dialect::sqlNumber(1234.5678, 4), QStringLiteral("1234.5678"));
        QCOMPARE(Dialect("ORACLE").sqlDate(QStringLiteral("29022024")), QStringLiteral("TO_DATE('29022024','DDMMYYYY')"));
        std::setlocale(LC_ALL, cBefore.c_str());
        QLocale::setDefault(before);
        if (!systemLocale)
            qInfo("pt_BR.UTF-8 is not installed: only Qt's default locale was switched");
    }

    // Whole calendar days between two date expressions, by execution of the Oracle
    // form: the clock's time of day at either end never moves the count. The
    // current date-time is played by literals, so every hour can be tried.
    void wholeDaysByExecution_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("expected");
        const QDate day(2024, 2, 28);
        const auto at = [](const QDate& d, int h, int m = 0, int s = 0) { return QDateTime(d, QTime(h, m, s)); };
        // Only eight hours apart, so a plain subtraction would give a third of a day. The form
        // truncates both ends to midnight first and counts 1.
        QTest::newRow("16:00 to the next midnight") << at(day, 16) << at(day.addDays(1), 0) << 1;
        QTest::newRow("23:59:59 to the next midnight") << at(day, 23, 59, 59) << at(day.addDays(1), 0) << 1;
        // Almost 24 hours, but both ends truncate to the same midnight, so the count is 0.
        QTest::newRow("same day, morning to night") << at(day, 0) << at(day, 23, 59, 59) << 0;
        // 36 hours, or 1.5 days, counted as 2 because the calendar goes from 28 February through
        // the 29th to 1 March.
        QTest::newRow("across the leap day") << at(day, 18) << at(day.addDays(2), 6) << 2;
        QTest::newRow("across a year") << at(QDate(2023, 12, 31), 23) << at(QDate(2024, 1, 1), 1) << 1;
        QTest::newRow("backwards") << at(day.addDays(1), 0) << at(day, 16) << -1;
        // Days late of an instalment against the clock: due tomorrow is -1 at every
        // hour of today, due today 0, due yesterday 1 (a due date may carry a time).
        for (const QTime now : {QTime(0, 0), QTime(0, 0, 1), QTime(12, 0), QTime(16, 0), QTime(23, 59), QTime(23, 59, 59)}) {
            // The hour goes into the row names to keep them distinct across the passes of this
            // loop.
            const QByteArray hour = now.toString("hh:mm:ss").toLatin1();
            // The due date is the start and the clock is the end, so a positive count means days
            // late and a negative one days still to go.
            QTest::newRow("due tomorrow at " + hour) << at(day.addDays(1), 0) << QDateTime(day, now) << -1;
            QTest::newRow("due today at " + hour) << at(day, 0) << QDateTime(day, now) << 0;
            // At midnight only 14 hours have passed since 10:00 yesterday, and at 23:59:59 nearly
            // 38; both count as one day late.
            QTest::newRow("due yesterday 10:00 at " + hour) << at(day.addDays(-1), 10) << QDateTime(day, now) << 1;
        }
    }
    void wholeDaysByExecution()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(int, expected);
        const Dialect d("ORACLE");
        // The dialect writes both ends as TO_DATE calls and the count as a difference of TRUNC
        // calls, and the engine evaluates the whole expression without a table.
        QCOMPARE(scalarOnEngine(d.wholeDaysBetween(d.sqlDateTime(from), d.sqlDateTime(to))).toInt(), expected);
    }

    // Whole calendar months: month boundaries crossed, days and times ignored. The
    // last-months windows ("Ult. 3 meses" in March: January to March) rely on it.
    void wholeMonthsByExecution_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("expected");
        const auto at = [](int y, int mo, int d, int h = 0) { return QDateTime(QDate(y, mo, d), QTime(h, 0)); };
        // Only 30 days apart, yet two month boundaries are crossed: 3 - 1 = 2.
        QTest::newRow("end of January to 1 March") << at(2024, 1, 31) << at(2024, 3, 1) << 2;
        QTest::newRow("same month, first to last day") << at(2024, 3, 1) << at(2024, 3, 31, 23) << 0;
        // The year term matters here: 1 * 12 + 3 - 12 = 3.
        QTest::newRow("15 December to 1 March") << at(2023, 12, 15) << at(2024, 3, 1) << 3;
        QTest::newRow("1 January to 31 March") << at(2024, 1, 1) << at(2024, 3, 31, 23) << 2;
        QTest::newRow("a later month is negative") << at(2024, 4, 1) << at(2024, 3, 31, 23) << -1;
        // The count is 12 although 28 February falls a day short of a full year, because the day
        // of the month plays no part.
        QTest::newRow("leap day to a year later") << at(2024, 2, 29) << at(2025, 2, 28) << 12;
        QTest::newRow("fourteen months back") << at(2023, 1, 31, 23) << at(2024, 3, 1) << 14;
    }
    void wholeMonthsByExecution()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(int, expected);
        const Dialect d("ORACLE");
        QCOMPARE(scalarOnEngine(d.wholeMonthsBetween(d.sqlDateTime(from), d.sqlDateTime(to))).toInt(), expected);
        // A missing date must make the whole count NULL, not zero, which would read as "this
        // month".
        QVERIFY(scalarOnEngine(d.wholeMonthsBetween("NULL", d.sqlDateTime(to))).isNull());
    }

    // The Oracle forms run on the embedded engine over a one-row table.
    void oracleFormsByExecution()
    {
        // This test needs tables of its own, so it uses a separate directory and database. The
        // directory is declared first and so outlives the connection to the file inside it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + dir.filePath("dialect.db"), OpenMode::Create);
        // Codes are kept blank-padded to their width, as the suite's CHAR columns are.
        db->execute(QStringLiteral("CREATE TABLE T (Emissao REAL, Vencimento REAL, Nome CHAR(10), Valor REAL)"));
        // ORACLE is the kind whose literals are TO_DATE calls, which the engine evaluates to day
        // serials that fit the REAL date columns.
        const Dialect d("ORACLE");
        const QDate today = QDate::currentDate();
        const QDate tomorrow = today.addDays(1);
        const QDate yesterday = today.addDays(-1);
        const QString vencimento = d.sqlDate(tomorrow);
        // Passing the four values in one arg call replaces the markers in a single pass, so a
        // percent sign inside a value could not be taken for a marker. The name is padded to the
        // ten characters of its column.
        db->execute(QStringLiteral("INSERT INTO T VALUES (%1, %2, %3, %4)")
                        .arg(d.sqlDate(QStringLiteral("29022024")), vencimento, d.sqlText("O'Brien   "),
                             Dialect::sqlNumber(-1000.5)));

        // Unlike the class's own helper, this one reads from T, so expressions can name its
        // columns. T holds one row, hence one value.
        auto scalar = [&](const QString& expression) {
            Recordset rs = db->query(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS v FROM T"));
            if (!rs.next())
                return QVariant();
            return rs.value(0);
        };
        // With a single row in T, the count is 1 when the condition holds and 0 when it does not.
        // COUNT returns a row even when nothing matches.
        auto count = [&](const QString& condition) {
            Recordset rs = db->query(QStringLiteral("SELECT COUNT(*) AS n FROM T WHERE ") + condition);
            rs.next();
            return int(rs.number(0));
        };

        // Dates come back as day serials, numbers whose fraction is the time of day, and are
        // turned into date-times before comparing.
        QCOMPARE(fromDaySerial(scalar("Emissao").toDouble()), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        QCOMPARE(scalar("Nome").toString().trimmed(), QStringLiteral("O'Brien"));
        QCOMPARE(scalar("Valor").toDouble(), -1000.5);
        QCOMPARE(fromDaySerial(scalar(d.sqlDateTime(QStringLiteral("31122023235959"))).toDouble()),
                 QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));

        // Day counts: from 29/02/2024 to 01/03/2025, and calendar days from 28/02/2024 12:00 to it.
        QCOMPARE(scalar(d.daysBetween("Emissao", d.sqlDate(QStringLiteral("01032025")))).toDouble(), 366.0);
        // Noon to the following midnight is half a day but one calendar day.
        QCOMPARE(scalar(d.wholeDaysBetween(d.sqlDateTime(QStringLiteral("28022024120000")), "Emissao")).toInt(), 1);
        QCOMPARE(scalar(d.wholeDaysBetween("Emissao", d.sqlDateTime(QStringLiteral("02032024235959")))).toInt(), 2);
        // Whole days against today: due tomorrow is -1, due today 0, whatever the time of day.
        QCOMPARE(scalar(d.wholeDaysBetween("Vencimento", d.today())).toInt(), -1);
        QCOMPARE(scalar(d.wholeDaysBetween(d.sqlDate(today), d.today())).toInt(), 0);
        QCOMPARE(scalar(d.wholeDaysBetween(d.sqlDate(yesterday), d.today())).toInt(), 1);
        QCOMPARE(count("Vencimento > " + d.today()), 1);
        // This holds only because today() carries no time of day. With the current time in it,
        // today's midnight would already be smaller.
        QCOMPARE(count(d.sqlDate(today) + " >= " + d.today()), 1);

        QCOMPARE(scalar(d.yearMonthText("Emissao")).toString(), QStringLiteral("202402"));
        // Month and year are compared as text with leading zeros, so the argument is '02' and not
        // 2.
        QCOMPARE(count(d.monthEquals("Emissao", d.sqlText("02"))), 1);
        QCOMPARE(count(d.yearEquals("Emissao", d.sqlText("2024"))), 1);
        QCOMPARE(count(d.monthEquals("Emissao", d.sqlText("03"))), 0);
        // The stored date is fixed in February 2024, so the expected count depends on the day the
        // test runs. The next check uses today's date and must always give 1.
        QCOMPARE(count(d.sameMonthYearAsToday("Emissao")), today.year() == 2024 && today.month() == 2 ? 1 : 0);
        QCOMPARE(count(d.sameMonthYearAsToday(d.sqlDate(today))), 1);

        const QDate firstOfMonth(today.year(), today.month(), 1);
        // Starting from the first of the month avoids any shortening of the day in addMonths.
        // Going back 14 months always changes the year, so the year term of the formula is
        // exercised.
        const QDate monthsBack = firstOfMonth.addMonths(-14);
        QCOMPARE(scalar(d.wholeMonthsToNow(d.sqlDate(monthsBack))).toInt(), 14);
        QCOMPARE(scalar(d.wholeMonthsToNow(d.sqlDate(today))).toInt(), 0);

        // The padding is kept: three blanks stand between the name and the X.
        QCOMPARE(scalar(d.concat("Nome", "'X'")).toString(), QStringLiteral("O'Brien   X"));
        // Positions count from 1, and the apostrophe is the second character, so three characters
        // from position 3 are "Bri".
        QCOMPARE(scalar(d.substring("Nome", 3, 3)).toString(), QStringLiteral("Bri"));
        // The three padding blanks are not counted; the apostrophe is, once, since it was doubled
        // only in the literal.
        QCOMPARE(scalar(d.trimmedLength("Nome")).toInt(), 7);
        QCOMPARE(scalar(d.upper("Nome")).toString().trimmed(), QStringLiteral("O'BRIEN"));
        // Only the date is compared, because the time moves on between the query and the check.
        QCOMPARE(fromDaySerial(scalar(d.sqlNow()).toDouble()).date(), today);

        // The clock query reads the server's date-time in the field "Agora".
        db->execute(QStringLiteral("CREATE TABLE Empresa (Codigo CHAR(2))"));
        // Two rows on purpose: the query selects from this table, so without its DISTINCT it would
        // return the date-time twice. The last check expects a single row.
        db->execute(QStringLiteral("INSERT INTO Empresa VALUES ('01'), ('02')"));
        Recordset rs = db->query(d.clockQuery());
        QVERIFY(rs.next());
        const QDateTime agora = rs.dateTime(QStringLiteral("Agora"));
        // The engine's clock and the workstation's are read at different moments, so a difference
        // of less than two minutes either way is accepted.
        QVERIFY(qAbs(agora.secsTo(QDateTime::currentDateTime())) < 120);
        QVERIFY(!rs.next());
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The include after it brings in
// the moc output, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
