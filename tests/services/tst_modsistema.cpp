// The session-bound SQL literals, the server clock, the error box and the
// number and date readings of the system module.
#include "db/Database.h"
#include "platform/Messages.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;

// The session and the message handler are global, so init() and cleanup() put both back around
// each test; a test then sets the server kind or the connection it needs.
class TestModSistema : public QObject {
    Q_OBJECT

private:
    QList<MsgRequest> boxes;

    // Gives the session an embedded database at path, created if needed, for the tests that must
    // run a statement.
    void openEmbedded(const QString& path)
    {
        session().setDatabase(Database::open(QStringLiteral("Driver=SQLite3;Database=") + path, OpenMode::Create));
    }

private slots:
    void init()
    {
        // Starts without a connection; workstationClock() and the first step of
        // serverClockFailures() depend on that.
        resetSession();
        boxes.clear();
        // Answering Ok at once keeps a box from waiting for a user.
        setMessageHandler([this](const MsgRequest& r) {
            boxes.append(r);
            return MsgAnswer::Ok;
        });
    }
    void cleanup()
    {
        // The handler holds a pointer to this object and must not outlive the test.
        setMessageHandler({});
        resetSession();
    }

    // The literal routines follow session().ServerKind.
    void literalsFollowServerKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("text");
        QTest::newRow("ORACLE") << "ORACLE" << "TO_DATE('29022024','DDMMYYYY')"
                                << "TO_DATE('31122023 235959','DDMMYYYY HH24MISS')" << "SYSDATE" << "'a\\b''c'";
        // This kind doubles the backslash as well as the quote; the other rows double the quote
        // alone.
        QTest::newRow("SYBASEANY") << "SYBASEANY" << "DATE ('2024/02/29')" << "DATETIME ('2023/12/31 23:59:59')"
                                   << "NOW(*)" << "'a\\\\b''c'";
        QTest::newRow("SQLSERVER") << "SQLSERVER" << "'2024/02/29'" << "'2023/12/31 23:59:59'" << "GETDATE()"
                                   << "'a\\b''c'";
        // A kind that is not recognised gets the plain quoted dates of SQLSERVER but SYSDATE as
        // its clock.
        QTest::newRow("unknown") << "DB2" << "'2024/02/29'" << "'2023/12/31 23:59:59'" << "SYSDATE" << "'a\\b''c'";
    }
    void literalsFollowServerKind()
    {
        QFETCH(QString, kind);
        session().ServerKind = kind;
        QTEST(SqlDate(QStringLiteral("29022024")), "date");
        QTEST(SqlDate(QDate(2024, 2, 29)), "date");
        // Fourteen digits, day first: 31 12 2023, then 23 59 59.
        QTEST(SqlDateTime(QStringLiteral("31122023235959")), "dateTime");
        QTEST(SqlNow(), "now");
        QTEST(SqlText(QStringLiteral("a\\b'c")), "text");
        // Two decimals by default, with a point and no thousands separator: -1000.5 becomes
        // -1000.50.
        QCOMPARE(SqlNumber(-1000.5), QStringLiteral("-1000.50"));
        // Four decimals are asked for, and 0.12345 is rounded up, not cut to 0.1234.
        QCOMPARE(SqlNumber(0.12345, 4), QStringLiteral("0.1235"));
        // 2023 has no 29 February, so the text must fail and not turn into a literal.
        QVERIFY_THROWS_EXCEPTION(DbError, SqlDate(QStringLiteral("29022023")));
    }

    void serverClockOnEmbeddedEngine()
    {
        QTemporaryDir dir;
        openEmbedded(dir.filePath("clock.db"));
        session().db().execute(QStringLiteral("CREATE TABLE Empresa (Codigo CHAR(2))"));
        // Two companies would return the clock twice; DISTINCT in the statement makes it one row.
        session().db().execute(QStringLiteral("INSERT INTO Empresa VALUES ('01'), ('02')"));
        // The kind chooses the statement and the connection runs it, so the embedded engine here
        // has to answer Oracle's SYSDATE.
        session().ServerKind = QStringLiteral("ORACLE");
        StatementLog::setEnabled(true);
        StatementLog::clear();
        const QDateTime now = GetServerDateTime();
        StatementLog::setEnabled(false);
        QVERIFY(boxes.isEmpty());
        QVERIFY(now.isValid());
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
        // The double blanks and the trailing blank are part of the text compared.
        QCOMPARE(StatementLog::statements(), QStringList{"SELECT  DISTINCT SYSDATE as Agora  FROM Empresa "});
    }

    // A clock that cannot be read gives no date and one error box.
    void serverClockFailures()
    {
        // This kind reads the clock with a query, so each step below breaks the query at another
        // point: the connection, the table, the row.
        session().ServerKind = QStringLiteral("ORACLE");
        QVERIFY(!GetServerDateTime().isValid());          // no connection
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, MsgIcon::Critical);

        QTemporaryDir dir;
        openEmbedded(dir.filePath("noclock.db"));
        boxes.clear();
        QVERIFY(!GetServerDateTime().isValid());          // no Empresa table
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.startsWith(QStringLiteral("Error #  ")));

        session().db().execute(QStringLiteral("CREATE TABLE Empresa (Codigo CHAR(2))"));
        boxes.clear();
        QVERIFY(!GetServerDateTime().isValid());          // no company row
        QCOMPARE(boxes.size(), 1);
    }

    // "SQLBASE" and "ACCESS" have no clock query: the workstation's clock, no statement.
    void workstationClock_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("SQLBASE") << "SQLBASE";
        // Lower case access has to be recognised just like ACCESS.
        QTest::newRow("ACCESS") << "access";
    }
    void workstationClock()
    {
        QFETCH(QString, kind);
        session().ServerKind = kind;
        const QDateTime now = GetServerDateTime();       // no connection is open
        QVERIFY(boxes.isEmpty());
        // The clock comes without milliseconds: 10:00:05.900 is given as 10:00:05, and compared at
        // 10:00:06.100 it is one second off.
        QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) <= 1);
        QCOMPARE(now.time().msec(), 0);
    }

    void errorBox_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("expected");
        // The context, when there is one, stands directly before Error # with no separator.
        QTest::newRow("no context") << ""
                                    << "Error #  3021\n    Registro não encontrado    (Origem : Recordset)"
                                       "  (Programa : finconsulta)";
        QTest::newRow("context") << "Erro na obtenção da Categoria: 001"
                                 << "Erro na obtenção da Categoria: 001Error #  3021\n    Registro não encontrado"
                                    "    (Origem : Recordset)  (Programa : finconsulta)";
    }
    void errorBox()
    {
        QFETCH(QString, context);
        QFETCH(QString, expected);
        const ErrorInfo info{3021, QStringLiteral("Registro não encontrado"), QStringLiteral("Recordset")};
        ShowError(info, context);
        // A caught DbError must give the same box as the ErrorInfo it carries.
        ShowError(DbError(info), context);
        QCOMPARE(boxes.size(), 2);
        for (const MsgRequest& box : boxes) {
            QCOMPARE(box.text, expected);
            QCOMPARE(box.icon, MsgIcon::Critical);
            QVERIFY(!box.yesNo);
        }
    }

    void writeError_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("count");
        // A lock gives two boxes, first the plain notice for the user and then the technical
        // error; the other failure gives the second alone.
        QTest::newRow("locked record") << true << 2;
        QTest::newRow("other failure") << false << 1;
    }
    void writeError()
    {
        QFETCH(bool, locked);
        QFETCH(int, count);
        // The description says locked in both rows; the flag given to DbError decides.
        ShowWriteError(DbError({5, QStringLiteral("database is locked"), QStringLiteral("PARAMAMB")}, locked));
        QCOMPARE(boxes.size(), count);
        if (locked)
            QCOMPARE(boxes.first().text,
                     QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"));
        QVERIFY(boxes.last().text.startsWith(QStringLiteral("Error #  5\n    database is locked")));
    }

    void versionText()
    {
        // Only the shape is checked, as in 1.2 Rev. 3, so a new version number does not break the
        // test.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+ Rev\\. \\d+$")).match(ProgramVersionText()).hasMatch());
    }

    void toNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("expected");
        // Null, empty and blank values count as zero, not as errors.
        QTest::newRow("null") << QVariant() << 0.0;
        QTest::newRow("typed null") << QVariant(QMetaType::fromType<double>()) << 0.0;
        QTest::newRow("empty text") << QVariant(QString()) << 0.0;
        QTest::newRow("blank text") << QVariant(QStringLiteral("   ")) << 0.0;
        QTest::newRow("double") << QVariant(-1000.5) << -1000.5;
        QTest::newRow("integer") << QVariant(qlonglong(42)) << 42.0;
        QTest::newRow("text with point") << QVariant(QStringLiteral("1234.56")) << 1234.56;
        QTest::newRow("text with comma") << QVariant(QStringLiteral("-1234,56")) << -1234.56;
        // With both signs present the last one is the decimal sign: the comma here, the point in
        // the next row.
        QTest::newRow("brazilian thousands") << QVariant(QStringLiteral("1.234.567,89")) << 1234567.89;
        QTest::newRow("english thousands") << QVariant(QStringLiteral("1,234,567.89")) << 1234567.89;
        // A sign that repeats can only group thousands, so no decimals remain.
        QTest::newRow("repeated points group") << QVariant(QStringLiteral("1.234.567")) << 1234567.0;
        QTest::newRow("padded") << QVariant(QStringLiteral("  15 ")) << 15.0;
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 0.0;
        QTest::newRow("bytes") << QVariant(QByteArray("2.5")) << 2.5;
    }
    void toNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(double, expected);
        QCOMPARE(ToNumber(value), expected);
    }

    void checkDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("31 April") << "31/04/2024" << QDate();
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("29 Feb common year") << "29/02/2023" << QDate();
        // A century year is a leap year only when 400 divides it: 2000 is, 1900 is not.
        QTest::newRow("29 Feb 1900") << "29/02/1900" << QDate();
        QTest::newRow("29 Feb 2000") << "29/02/2000" << QDate(2000, 2, 29);
        QTest::newRow("empty mask") << "00/00/0000" << QDate();
        QTest::newRow("blank mask") << "  /  /    " << QDate();
        QTest::newRow("empty") << "" << QDate();
        // The separators are required: the form without them, which SqlDate takes, is no date
        // here.
        QTest::newRow("digits only") << "29022024" << QDate();
        QTest::newRow("single-digit day") << "1/03/2024" << QDate();
        QTest::newRow("letters") << "aa/03/2024" << QDate();
        QTest::newRow("month 13") << "01/13/2024" << QDate();
        // Two-digit years: 95 and 90 go to the 1900s and 24 to the 2000s.
        QTest::newRow("two-digit year, 1900s") << "15/08/95" << QDate(1995, 8, 15);
        QTest::newRow("two-digit year 90") << "01/01/90" << QDate(1990, 1, 1);
        QTest::newRow("two-digit year, 2000s") << "15/08/24" << QDate(2024, 8, 15);
        QTest::newRow("surrounding blanks") << " 15/08/2024 " << QDate(2024, 8, 15);
    }
    void checkDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // The two routines must agree: CheckDate is true exactly when DateFromText gives a valid
        // date.
        QCOMPARE(DateFromText(text), expected);
        QCOMPARE(CheckDate(text), expected.isValid());
    }

    void lastDayOfMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("February leap, first") << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("February leap, last") << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        QTest::newRow("February common") << QDate(2023, 2, 10) << QDate(2023, 2, 28);
        QTest::newRow("April") << QDate(2024, 4, 15) << QDate(2024, 4, 30);
        // The last day stays itself and does not run into January of the next year.
        QTest::newRow("December") << QDate(2024, 12, 31) << QDate(2024, 12, 31);
        QTest::newRow("invalid") << QDate() << QDate();
    }
    void lastDayOfMonth()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, expected);
        QCOMPARE(LastDayOfMonth(date), expected);
    }
};

// The handler takes the boxes, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestModSistema)
#include "tst_modsistema.moc"
