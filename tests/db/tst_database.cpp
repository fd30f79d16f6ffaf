// The database layer on the embedded engine: connection strings, recordsets,
// binds, transactions, locks between connections, the statement log; the
// rounding of amounts to their cents.
#include "db/Cents.h"
#include "db/Database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;

// Tests on memory() start from an empty database of their own. Those that need a file or two
// connections use `dir`, which is removed with the object.
class TestDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString fileConnection(const QString& name) const
    {
        return QStringLiteral("Driver=SQLite3;Database=") + dir.filePath(name);
    }

    static std::unique_ptr<Database> memory()
    {
        // Each open of ":memory:" gives a new, private database that disappears with its
        // connection.
        return Database::open(QStringLiteral("Driver=SQLite3;Database=:memory:"));
    }

    static int countRows(Database& db, const QString& table)
    {
        Recordset rs = db.query(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
        // A recordset starts before its first row, so next() must be called before the count can
        // be read.
        rs.next();
        return int(rs.number(0));
    }

private slots:
    void engineFor_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("embedded");
        QTest::newRow("SQLite3") << "Driver=SQLite3;Database=demo/financeiro.db" << true;
        QTest::newRow("sqlite, any case") << "driver=sqlite;database=x.db" << true;
        QTest::newRow("blanks around") << " DRIVER = SQLite3 ;Database=x.db" << true;
        // Braces decide here: the same name without them selects the embedded engine, as in the
        // first row.
        QTest::newRow("braced name goes to ODBC") << "DRIVER={SQLite3};Database=x.db" << false;
        QTest::newRow("ODBC driver name") << "Driver={SQLite3 ODBC Driver};Database=x.db" << false;
        QTest::newRow("server") << "Driver={SQL Server};Server=s;UID=u;PWD=p" << false;
        QTest::newRow("DSN") << "DSN=FINANCEIRO;UID=u" << false;
    }
    void engineFor()
    {
        QFETCH(QString, connection);
        QFETCH(bool, embedded);
        QCOMPARE(Database::engineFor(connection) == Engine::Embedded, embedded);
    }

    void connectionStringValue_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("key in any case") << "DSN=x;Database=a.db;UID=u" << "DATABASE" << "a.db";
        QTest::newRow("braces removed") << "Driver={SQLite3 ODBC Driver};X=1" << "driver" << "SQLite3 ODBC Driver";
        // Inside braces "}}" stands for one "}" and a single "}" ends the value, so {a;b}}c} reads
        // as a;b}c and its ";" separates nothing.
        QTest::newRow("braces hold ;") << "PWD={a;b}}c};UID=u" << "pwd" << "a;b}c";
        QTest::newRow("after a braced value") << "PWD={a;b};UID=u" << "UID" << "u";
        // An absent key reads as empty text. QCOMPARE treats a null and an empty QString as equal,
        // so this does not tell them apart.
        QTest::newRow("absent") << "DSN=x" << "UID" << "";
    }
    void connectionStringValue()
    {
        QFETCH(QString, connection);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // The qualifier is needed because the slot of the same name hides the function inside the
        // class.
        QCOMPARE(fin::connectionStringValue(connection, key), value);
    }

    void maskPassword_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("masked");
        // The mask is four stars whatever the length of the password, so it does not give the
        // length away.
        QTest::newRow("PWD") << "DSN=x;UID=u;PWD=segredo;Server=s" << "DSN=x;UID=u;PWD=****;Server=s";
        QTest::newRow("Password, lower case") << "uid=u;password=segredo" << "uid=u;password=****";
        // The braced value is masked as a whole. Cut at its inner ";" it would leave "gredo}"
        // readable.
        QTest::newRow("braced") << "Pwd={se;gredo};UID=u" << "Pwd=****;UID=u";
        QTest::newRow("both") << "PWD=a1;Password=b2" << "PWD=****;Password=****";
        QTest::newRow("none") << "Driver=SQLite3;Database=x.db" << "Driver=SQLite3;Database=x.db";
    }
    void maskPassword()
    {
        QFETCH(QString, connection);
        QFETCH(QString, masked);
        QCOMPARE(fin::maskPassword(connection), masked);
    }

    // Masking for display and unmasking on save read the string alike: an
    // unchanged (masked) field saves the original text, malformed or not.
    void unmaskRoundTrip_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::newRow("plain") << "DSN=FINDEMO;UID=consulta;PWD=secret";
        // Without a closing brace the value runs to the end, so the UID is part of the password
        // and is masked with it.
        QTest::newRow("open brace runs to the end") << "PWD={ab;UID=c";
        QTest::newRow("text after the closing brace") << "PWD={a}b;c}";
        QTest::newRow("repeated key") << "PWD=x;PWD=y";
        QTest::newRow("PWD and Password") << "Password=p1;UID=u;pwd=p2";
        QTest::newRow("braced with ; and }}") << "Pwd={se;gr}}edo};UID=u";
        QTest::newRow("blanks around") << "UID=u; PWD = sec ret ;X=1";
        QTest::newRow("empty password") << "PWD=;UID=u";
        // The password really is four stars, so the masked and the original text are the same.
        QTest::newRow("the mask itself") << "PWD=****;UID=u";
        QTest::newRow("no password") << "Driver=SQLite3;Database=x.db";
        QTest::newRow("key without value") << "UID=u;PWD;PWD=z";
    }
    void unmaskRoundTrip()
    {
        QFETCH(QString, connection);
        const QString shown = fin::maskPassword(connection);
        QCOMPARE(fin::unmaskPassword(shown, connection), connection);
    }

    void unmaskEdited_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("saved");
        // Only the stars are replaced by the original password; the changed DSN and UID stay as
        // edited.
        QTest::newRow("other entry changed") << "DSN=FIN;UID=u;PWD=secret" << "DSN=NOVO;UID=v;PWD=****"
                                             << "DSN=NOVO;UID=v;PWD=secret";
        QTest::newRow("new password typed") << "DSN=FIN;PWD=secret" << "DSN=FIN;PWD=outra" << "DSN=FIN;PWD=outra";
        // Masks are matched with the original entries by occurrence: the first PWD gets x back,
        // and the second keeps the z typed over it.
        QTest::newRow("second of two retyped") << "PWD=x;PWD=y" << "PWD=****;PWD=z" << "PWD=x;PWD=z";
        // The original holds no password to put back, so the stars are kept as typed.
        QTest::newRow("mask typed where there was none") << "DSN=FIN" << "DSN=FIN;PWD=****" << "DSN=FIN;PWD=****";
        // The value returns with its braces, without which its ";" would split it. The key keeps
        // the lower case of the edit.
        QTest::newRow("key case kept as edited") << "PWD={a;b}" << "pwd=****;UID=u" << "pwd={a;b};UID=u";
    }
    void unmaskEdited()
    {
        QFETCH(QString, original);
        QFETCH(QString, edited);
        // QTEST fetches the expected value from the named column itself, so "saved" needs no
        // QFETCH.
        QTEST(fin::unmaskPassword(edited, original), "saved");
    }

    // What QODBC must be handed so that the driver manager receives the string
    // as typed: QODBC writes "DSN=" before any string without "DRIVER=" or
    // "SERVER=", and "FILEDSN=" before one that mentions ".dsn".
    void odbcDatabaseName_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("handed");
        // The leading "DSN=" is taken off because QODBC puts it back.
        QTest::newRow("DSN first") << "DSN=FINDEMO;UID=consulta;PWD=secret" << "FINDEMO;UID=consulta;PWD=secret";
        QTest::newRow("dsn in lower case") << "dsn=FINDEMO" << "FINDEMO";
        QTest::newRow("braced DSN") << "DSN={Fin Demo};PWD={a;b}" << "{Fin Demo};PWD={a;b}";
        // The DSN entry moves to the front, where the prefix written by QODBC will meet its name.
        QTest::newRow("DSN later") << "UID=consulta;DSN=FINDEMO;PWD=secret" << "FINDEMO;UID=consulta;PWD=secret";
        QTest::newRow("driver string unchanged") << "Driver={FreeTDS};Server=s;UID=u;PWD=p"
                                                 << "Driver={FreeTDS};Server=s;UID=u;PWD=p";
        // "SERVER=" keeps QODBC from adding a prefix, so taking "DSN=" off here would lose it.
        QTest::newRow("DSN with a server") << "DSN=X;SERVER=s" << "DSN=X;SERVER=s";
        QTest::newRow("bare data source name") << "FINDEMO" << "FINDEMO";
        QTest::newRow("file data source") << "FILEDSN=/etc/fin.dsn;PWD=p" << "/etc/fin.dsn;PWD=p";
    }
    void odbcDatabaseName()
    {
        QFETCH(QString, connection);
        QTEST(Database::odbcDatabaseName(connection), "handed");
    }

    void odbcDatabaseNameRefusesWhatQodbcWouldRewrite()
    {
        // The ".dsn" stands in the Database value, so QODBC would put "FILEDSN=" before the string
        // in whatever form it were handed over. An error is expected instead of a changed
        // connection.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::odbcDatabaseName(QStringLiteral("DSN=X;Database=/d/a.dsn")));
    }

    // Half away from zero on the decimal the value stands for (its 15
    // significant digits), not on the binary double: 1.005 is stored as
    // 1.00499999..., and 22579.10 - 0.005 adds up to 22579.0949999...
    void roundCents_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("cents");
        QTest::newRow("binary sum below x.xx5") << 22579.10 - 0.005 << 22579.10;
        QTest::newRow("22579.095") << 22579.095 << 22579.10;
        QTest::newRow("1.005") << 1.005 << 1.01;
        QTest::newRow("2.675") << 2.675 << 2.68;
        QTest::newRow("1.115") << 1.115 << 1.12;
        QTest::newRow("0.125") << 0.125 << 0.13;
        // Must not be rounded in two steps: 8.3449999 taken first to 8.345 would end at 8.35.
        QTest::newRow("below half") << 8.3449999 << 8.34;
        QTest::newRow("-1.005") << -1.005 << -1.01;
        QTest::newRow("-2.675") << -2.675 << -2.68;
        QTest::newRow("0.005") << 0.005 << 0.01;
        QTest::newRow("-0.005") << -0.005 << -0.01;
        QTest::newRow("0.0049") << 0.0049 << 0.0;
        QTest::newRow("tiny") << 1e-20 << 0.0;
        // Fifteen significant digits with three decimals: the half cent is still within the digits
        // that count, and the carry runs through to a thirteenth digit before the point.
        QTest::newRow("999999999999.995") << 999999999999.995 << 1000000000000.0;
        QTest::newRow("-999999999999.995") << -999999999999.995 << -1000000000000.0;
        QTest::newRow("999999999999.994") << 999999999999.994 << 999999999999.99;
        QTest::newRow("whole cents kept") << 123.45 << 123.45;
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 0.3;
        // Here the fifteen digits end at the first decimal, so there is nothing left to round and
        // the value comes back unchanged.
        QTest::newRow("beyond the cents") << 12345678901234.5 << 12345678901234.5;
    }
    void roundCents()
    {
        QFETCH(double, value);
        QFETCH(double, cents);
        QCOMPARE(fin::roundCents(value), cents);
    }

    void roundCentsNeverGivesNegativeZero()
    {
        // The sign bit is read because -0.0 compares equal to 0.0, so QCOMPARE would not notice
        // it. A negative zero would show as "-0" when printed.
        for (double v : {-0.004, -0.0, -1e-12})
            QVERIFY2(!std::signbit(fin::roundCents(v)), qPrintable(QString::number(v)));
    }

    // Only the demo generator and the fixtures create databases: a mistyped
    // file is reported, and no empty database is left in its place.
    void missingFileIsNotCreated()
    {
        const QString file = dir.filePath(QStringLiteral("nao-existe.db"));
        try {
            // Opened without OpenMode::Create, the mode that the second half of the test uses on
            // the same path.
            Database::open(QStringLiteral("Driver=SQLite3;Database=") + file);
            // Reached only when open() does not throw. Without it the test would pass with no
            // error raised.
            QFAIL("open succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.info().description, QStringLiteral("Arquivo de banco de dados não encontrado: ") + file);
        }
        QVERIFY(!QFile::exists(file));
        auto created = Database::open(QStringLiteral("Driver=SQLite3;Database=") + file, OpenMode::Create);
        created->execute(QStringLiteral("CREATE TABLE t (k INTEGER)"));
        // Closes the connection, so that the last open proves the file can be opened in the
        // default mode once it exists.
        created.reset();
        QVERIFY(QFile::exists(file));
        QVERIFY(Database::open(QStringLiteral("Driver=SQLite3;Database=") + file));
    }

    void daySerials()
    {
        // Day 0 is 30 December 1899, which makes 1 January 1900 day 2. The fraction is the part of
        // the day gone by: 18:00 is 0.75.
        QCOMPARE(toDaySerial(QDate(1899, 12, 30)), 0.0);
        QCOMPARE(toDaySerial(QDate(1900, 1, 1)), 2.0);
        QCOMPARE(toDaySerial(QDateTime(QDate(2024, 2, 29), QTime(18, 0))), 45351.75);
        QCOMPARE(fromDaySerial(45351.75), QDateTime(QDate(2024, 2, 29), QTime(18, 0)));
        // One ten-millionth of a day is under nine milliseconds, so this serial is rounded up to
        // midnight and the date moves on with it.
        QCOMPARE(fromDaySerial(45351.9999999), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        // The last second of a year: a loss in the double must neither drop the second nor carry
        // it into the next year.
        const QDateTime lastSecond(QDate(2024, 12, 31), QTime(23, 59, 59));
        QCOMPARE(fromDaySerial(toDaySerial(lastSecond)), lastSecond);
    }

    void openErrorsHideThePassword_data()
    {
        QTest::addColumn<QString>("connection");
        // Both strings fail for a reason other than the password, yet carry it. The message must
        // say something without repeating it.
        QTest::newRow("no file named") << "Driver=SQLite3;PWD=Segredo#77";
        QTest::newRow("missing folder") << "Driver=SQLite3;Database=/no/such/folder/x.db;PWD=Segredo#77";
    }
    void openErrorsHideThePassword()
    {
        QFETCH(QString, connection);
        try {
            Database::open(connection);
            QFAIL("open succeeded");
        } catch (const DbError& e) {
            QVERIFY(!e.info().description.isEmpty());
            QVERIFY(!e.info().description.contains(u"Segredo#77"));
        }
    }

    void eachDatabaseHasItsOwnConnection()
    {
        QString first;
        {
            auto a = memory();
            auto b = memory();
            QVERIFY(a->qtConnectionName() != b->qtConnectionName());
            QVERIFY(QSqlDatabase::contains(a->qtConnectionName()));
            // The name is copied because `a` is gone after the block, where the check shows that
            // its Qt connection was removed with it.
            first = a->qtConnectionName();
            QCOMPARE(a->engine(), Engine::Embedded);
            QVERIFY(a->isSqliteTarget());
        }
        QVERIFY(!QSqlDatabase::contains(first));
    }

    void recordsetReadsTypedFields()
    {
        auto db = memory();
        // SQLite neither pads nor cuts a CHAR(5), so the blanks of "  01 " must come back just as
        // they were bound.
        db->execute(QStringLiteral("CREATE TABLE Titulo (Codigo CHAR(5), Nome TEXT, Valor REAL, Vencto REAL, Obs TEXT)"));
        const QDateTime due(QDate(2024, 2, 29), QTime(13, 45, 10));
        // The last bind is an empty text, not NULL. The checks on Obs below keep the two apart:
        // here isNull is false, in the second row it is true.
        QCOMPARE(db->execute(QStringLiteral("INSERT INTO Titulo VALUES (?, ?, ?, ?, ?)"),
                             {QStringLiteral("  01 "), QStringLiteral("Ação"), 1234.5, due, QStringLiteral("")}),
                 1);
        db->execute(QStringLiteral("INSERT INTO Titulo VALUES (?, ?, ?, ?, ?)"),
                    {QStringLiteral("  02 "), QVariant(), QVariant(), QDate(2024, 3, 1), QVariant()});

        // typeof shows how the date was stored: as a number, the day serial, not as text.
        Recordset rs = db->query(QStringLiteral("SELECT Codigo, Nome, Valor, Vencto, Obs, typeof(Vencto) AS t "
                                                "FROM Titulo ORDER BY Codigo"));
        QCOMPARE(rs.fieldCount(), 6);
        QCOMPARE(rs.fieldName(3), QStringLiteral("Vencto"));
        QCOMPARE(rs.fieldIndex(QStringLiteral("VALOR")), 2);
        // fieldIndex answers -1 for an unknown name, while value() throws for the same name
        // further down.
        QCOMPARE(rs.fieldIndex(QStringLiteral("Ausente")), -1);
        // Before the first next() eof() already tells whether there are rows, without moving to
        // one.
        QVERIFY(!rs.eof());

        QVERIFY(rs.next());
        QCOMPARE(rs.text(QStringLiteral("codigo")), QStringLiteral("  01 "));
        QCOMPARE(rs.text(QStringLiteral("NOME")), QStringLiteral("Ação"));
        QCOMPARE(rs.number(QStringLiteral("Valor")), 1234.5);
        QCOMPARE(rs.dateTime(QStringLiteral("vencto")), due);
        QCOMPARE(rs.text(QStringLiteral("t")), QStringLiteral("real"));
        QVERIFY(!rs.isNull(QStringLiteral("Obs")));
        QCOMPARE(rs.text(QStringLiteral("Obs")), QString(""));

        QVERIFY(rs.next());
        QVERIFY(rs.isNull(QStringLiteral("Nome")));
        QVERIFY(rs.isNull(QStringLiteral("Obs")));
        // NULL reads as an empty text and as 0, so a caller for whom the difference matters has to
        // ask isNull first.
        QCOMPARE(rs.text(QStringLiteral("Nome")), QString());
        QCOMPARE(rs.number(QStringLiteral("Valor")), 0.0);
        QCOMPARE(rs.dateTime(QStringLiteral("Vencto")), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(QStringLiteral("Ausente")));
        QVERIFY(!rs.next());
        QVERIFY(rs.eof());
        // Calling next() again past the end stays false and does not throw.
        QVERIFY(!rs.next());
    }

    void emptyRecordsetIsAtEofAtOnce()
    {
        auto db = memory();
        // The condition 1 = 2 gives no row, but the column is still known.
        Recordset rs = db->query(QStringLiteral("SELECT 1 AS a WHERE 1 = ?"), {2});
        QVERIFY(rs.eof());
        QVERIFY(!rs.next());
        QCOMPARE(rs.fieldCount(), 1);
    }

    void recordsetOutlivingItsDatabaseEnds()
    {
        // Declared outside the block so that it outlives the database. One row is still unread
        // when the connection goes; the recordset must then report its end and a null field rather
        // than fail.
        Recordset rs;
        {
            auto db = memory();
            rs = db->query(QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
            QVERIFY(rs.next());
        }
        QVERIFY(rs.eof());
        QVERIFY(!rs.next());
        QVERIFY(rs.isNull(0));
    }

    void dateTimeReadsEveryForm_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime t(QDate(2024, 2, 29), QTime(13, 45, 10));
        // 13:45:10 is second 49510 of 86400, which is 0.5730324 of the day. The reading has to
        // land on the whole second although the decimals are cut.
        QTest::newRow("serial") << "45351.5730324074" << t;
        QTest::newRow("integer serial") << "45351" << t.date().startOfDay();
        QTest::newRow("text with blank") << "'2024-02-29 13:45:10'" << t;
        QTest::newRow("ISO text") << "'2024-02-29T13:45:10'" << t;
        QTest::newRow("date text") << "'2024-02-29'" << t.date().startOfDay();
        QTest::newRow("NULL") << "NULL" << QDateTime();
        // Text that is no date gives an invalid QDateTime, the same as NULL, and no error.
        QTest::newRow("unreadable text") << "'amanhã'" << QDateTime();
    }
    void dateTimeReadsEveryForm()
    {
        QFETCH(QString, expression);
        QFETCH(QDateTime, expected);
        auto db = memory();
        // The expression is joined into the statement, not bound, because its SQL type is what the
        // case is about.
        Recordset rs = db->query(QStringLiteral("SELECT ") + expression);
        QVERIFY(rs.next());
        QCOMPARE(rs.dateTime(0), expected);
    }

    void executeGivesRowsAffected()
    {
        auto db = memory();
        db->execute(QStringLiteral("CREATE TABLE t (k INTEGER, v TEXT)"));
        db->execute(QStringLiteral("INSERT INTO t VALUES (1, 'a'), (2, 'a'), (3, 'b')"));
        QCOMPARE(db->execute(QStringLiteral("UPDATE t SET v = ? WHERE v = ?"), {QStringLiteral("c"), QStringLiteral("a")}), 2);
        // No matching row is a normal result of 0, not an error.
        QCOMPARE(db->execute(QStringLiteral("DELETE FROM t WHERE k > ?"), {10}), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("UPDATE NoSuchTable SET x = 1")));
        // Two placeholders and one value: the statement must be refused, not run with a missing
        // bind.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("UPDATE t SET v = ? WHERE k = ?"), {1}));
        QCOMPARE(countRows(*db, "t"), 3);
    }

    void transactions()
    {
        auto db = memory();
        db->execute(QStringLiteral("CREATE TABLE t (k INTEGER)"));
        QVERIFY(!db->inTransaction());

        db->beginTrans();
        QVERIFY(db->inTransaction());
        // Transactions do not nest. The refused call must leave the first one open, since the
        // insert after it is undone by the rollback.
        QVERIFY_THROWS_EXCEPTION(DbError, db->beginTrans());
        db->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        db->rollback();
        QVERIFY(!db->inTransaction());
        QCOMPARE(countRows(*db, "t"), 0);

        // The Workspace acts on the same connection, so its transaction covers the insert made
        // directly through `db`.
        Workspace ws(db.get());
        ws.BeginTrans();
        db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
        ws.CommitTrans();
        QCOMPARE(countRows(*db, "t"), 1);

        // With no transaction open, both ends of the bracket are refused.
        QVERIFY_THROWS_EXCEPTION(DbError, db->commitTrans());
        QVERIFY_THROWS_EXCEPTION(DbError, db->rollback());

        // A failure inside the bracket leaves nothing written.
        QVERIFY_THROWS_EXCEPTION(DbError, inTransaction(*db, [&] {
                                     db->execute(QStringLiteral("INSERT INTO t VALUES (3)"));
                                     db->execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (4)"));
                                 }));
        // The error passes through inTransaction after the rollback. The one row left is the 2
        // committed above; the 3 is gone.
        QVERIFY(!db->inTransaction());
        QCOMPARE(countRows(*db, "t"), 1);
    }

    void lockedWriteIsRefused()
    {
        // The short wait is set only while the two connections open and is put back right after,
        // so the refused write fails quickly and databases opened later get the longer one.
        Database::setBusyTimeoutMs(50);
        const QString cs = fileConnection(QStringLiteral("lock.db"));
        auto first = Database::open(cs, OpenMode::Create);
        auto second = Database::open(cs);
        Database::setBusyTimeoutMs(5000);
        // Created outside the transaction, so the second connection can already see the table.
        first->execute(QStringLiteral("CREATE TABLE t (k INTEGER)"));

        first->beginTrans();
        first->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        try {
            // The first connection holds the write lock with its uncommitted row. The error must
            // be recognisable as a lock, not as a faulty statement.
            second->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
            QFAIL("the second write was not refused");
        } catch (const DbError& e) {
            QVERIFY2(e.isLocked(), qPrintable(e.info().description));
        }
        QCOMPARE(countRows(*second, "t"), 0); // readers do not wait for the writer
        first->commitTrans();

        QCOMPARE(countRows(*second, "t"), 1);
        // The value tells whose row it is: the 1 of the first connection. The refused 2 was not
        // written later.
        Recordset rs = second->query(QStringLiteral("SELECT k FROM t"));
        QVERIFY(rs.next());
        QCOMPARE(rs.number(0), 1.0);
        QVERIFY(!rs.next());
    }

    void otherErrorsAreNotLocks()
    {
        auto db = memory();
        try {
            db->query(QStringLiteral("SELECT * FROM NoSuchTable"));
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(!e.isLocked());
            // The engine's own text must survive in the description, so that the missing table can
            // be named to the user.
            QVERIFY(e.info().description.contains(u"NoSuchTable"));
        }
    }

    void clockQueryRuns()
    {
        auto db = memory();
        db->execute(QStringLiteral("CREATE TABLE Empresa (Codigo CHAR(3))"));
        db->execute(QStringLiteral("INSERT INTO Empresa VALUES ('001'), ('002')"));
        // SQLite has no SYSDATE, so the layer has to supply it. The uneven blanks and mixed case
        // belong to the case. Empresa has two rows, but DISTINCT leaves one because both carry the
        // same moment.
        Recordset rs = db->query(QStringLiteral("SELECT  DISTINCT SYSDATE as Agora  FROM Empresa "));
        QVERIFY(rs.next());
        QCOMPARE(rs.dateTime(QStringLiteral("agora")).date(), QDate::currentDate());
        QVERIFY(!rs.next());
    }

    void statementLogRecordsWhatTheCallerWrote()
    {
        auto db = memory();
        // The log belongs to the class, not to one database, so entries of earlier tests are
        // cleared first.
        StatementLog::clear();
        db->query(QStringLiteral("SELECT 1"));
        QCOMPARE(StatementLog::count(), 0); // off by default

        StatementLog::setEnabled(true);
        db->execute(QStringLiteral("CREATE TABLE Empresa (Codigo CHAR(3))"));
        db->query(QStringLiteral("SELECT SYSDATE FROM Empresa WHERE Codigo = ?"), {QStringLiteral("001")});
        // SQLite knows no GRANT, yet the call must not throw, and it is counted in the log.
        db->execute(QStringLiteral("GRANT SELECT ON Empresa TO PUBLIC"));
        QVERIFY_THROWS_EXCEPTION(DbError, db->query(QStringLiteral("SELECT * FROM Ausente")));
        StatementLog::setEnabled(false);
        db->query(QStringLiteral("SELECT 2"));

        // Four entries: CREATE, SELECT, GRANT and the failed SELECT, which is logged although it
        // threw. The statements run before and after the log was enabled are absent.
        QCOMPARE(StatementLog::count(), 4);
        QCOMPARE(StatementLog::count(QStringLiteral("Empresa")), 3);
        // The entry keeps SYSDATE and the "?" as the caller wrote them: neither the translation
        // for the engine nor the bound value appears.
        QCOMPARE(StatementLog::statements().at(1), QStringLiteral("SELECT SYSDATE FROM Empresa WHERE Codigo = ?"));
        StatementLog::clear();
        QCOMPARE(StatementLog::count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
