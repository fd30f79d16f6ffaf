// The ODBC path: QODBC over unixODBC with the SQLite ODBC driver on a fixture
// file, with the Oracle functions loaded as an extension.
#include "db/Database.h"
#include "db/EmbeddedEngine.h"
#include "db/LockErrors.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;

namespace {

const char* const kLibrary = "libsqlite3odbc.so";

// The braced name under which the SQLite3 ODBC driver is registered; when the
// system registers none, a private odbcinst.ini in `dir` registers it.
QString sqliteOdbcDriver(const QTemporaryDir& dir)
{
    const QSettings system(QStringLiteral("/etc/odbcinst.ini"), QSettings::IniFormat);
    for (const QString& group : system.childGroups()) {
        if (system.value(group + QStringLiteral("/Driver")).toString().endsWith(QLatin1String(kLibrary)))
            return u'{' + group + u'}';
    }
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/", "/usr/lib/odbc/"}) {
        const QString library = QLatin1String(folder) + QLatin1String(kLibrary);
        if (!QFile::exists(library))
            continue;
        QFile ini(dir.filePath(QStringLiteral("odbcinst.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return {};
        ini.write("[SQLite3 ODBC Driver]\nDriver=" + library.toUtf8() + "\n");
        ini.close();
        qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
        qputenv("ODBCINSTINI", "odbcinst.ini");
        return QStringLiteral("{SQLite3 ODBC Driver}");
    }
    return {};
}

} // namespace

class TestOdbc : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString driver;
    QString connection;

    static int countRows(Database& db)
    {
        Recordset rs = db.query(QStringLiteral("SELECT COUNT(*) AS n FROM Parceiro"));
        rs.next();
        return int(rs.number(0));
    }

private slots:
    void initTestCase()
    {
        driver = sqliteOdbcDriver(dir);
        QVERIFY2(!driver.isEmpty(), "the SQLite ODBC driver is not installed (scripts/setup installs it)");
        QVERIFY2(!embedded::oracleExtensionPath().isEmpty(), "the Oracle functions extension was not built");
        const QString file = dir.filePath(QStringLiteral("fixture.db"));
        connection = QStringLiteral("Driver=%1;Database=%2").arg(driver, file);

        auto db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + file);
        db->execute(QStringLiteral("CREATE TABLE Empresa (Codigo CHAR(3))"));
        db->execute(QStringLiteral("INSERT INTO Empresa VALUES ('001'), ('002')"));
        db->execute(QStringLiteral("CREATE TABLE Parceiro (Codigo CHAR(6), Nome VARCHAR(40), Limite REAL, Cadastro REAL)"));
        const QString insert = QStringLiteral("INSERT INTO Parceiro VALUES (?, ?, ?, ?)");
        db->execute(insert, {QStringLiteral("  0001"), QStringLiteral("Ana Ltda"), 1500.25, QDate(2024, 2, 29)});
        db->execute(insert, {QStringLiteral("  0002"), QString(""), 50.0, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))});
        db->execute(insert, {QStringLiteral("  0003"), QVariant(), 900.0, QVariant()});
    }

    void opensThroughOdbc()
    {
        QCOMPARE(Database::engineFor(connection), Engine::Odbc);
        auto db = Database::open(connection);
        QCOMPARE(db->engine(), Engine::Odbc);
        QVERIFY(db->isSqliteTarget());
        QCOMPARE(db->connectionString(), connection);
    }

    void queryWithBindsAndTypedReads()
    {
        auto db = Database::open(connection);
        Recordset rs = db->query(QStringLiteral("SELECT Codigo, Nome, Limite, Cadastro FROM Parceiro "
                                                "WHERE Limite > ? AND Cadastro >= ? ORDER BY Codigo"),
                                 {100.0, QDate(2024, 1, 1)});
        QVERIFY(rs.next());
        QCOMPARE(rs.text(QStringLiteral("CODIGO")), QStringLiteral("  0001"));
        QCOMPARE(rs.text(QStringLiteral("nome")), QStringLiteral("Ana Ltda"));
        QCOMPARE(rs.number(QStringLiteral("Limite")), 1500.25);
        QCOMPARE(rs.dateTime(QStringLiteral("cadastro")), QDate(2024, 2, 29).startOfDay());
        QVERIFY(!rs.next());

        Recordset all = db->query(QStringLiteral("SELECT Nome, Cadastro FROM Parceiro WHERE Codigo > ? ORDER BY Codigo"),
                                  {QStringLiteral("  0001")});
        QVERIFY(all.next());
        QVERIFY(!all.isNull(0));
        QCOMPARE(all.text(0), QString(""));
        QCOMPARE(all.dateTime(1), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)));
        QVERIFY(all.next());
        QVERIFY(all.isNull(0));
        QVERIFY(!all.dateTime(1).isValid());
        QVERIFY(!all.next());
    }

    void oracleFormsRun()
    {
        auto db = Database::open(connection);
        Recordset clock = db->query(QStringLiteral("SELECT  DISTINCT SYSDATE as Agora  FROM Empresa "));
        QVERIFY(clock.next());
        QCOMPARE(clock.dateTime(QStringLiteral("Agora")).date(), QDate::currentDate());
        QVERIFY(!clock.next());

        Recordset rs = db->query(QStringLiteral("SELECT TO_CHAR(Cadastro, 'DD/MM/YYYY') AS d FROM Parceiro "
                                                "WHERE Cadastro = TO_DATE(?, 'DDMMYYYY')"),
                                 {QStringLiteral("29022024")});
        QVERIFY(rs.next());
        QCOMPARE(rs.text(0), QStringLiteral("29/02/2024"));

        QCOMPARE(db->execute(QStringLiteral("GRANT SELECT ON Parceiro TO PUBLIC")), 0);
    }

    void transactionRolledBack()
    {
        auto db = Database::open(connection);
        db->beginTrans();
        QCOMPARE(db->execute(QStringLiteral("INSERT INTO Parceiro (Codigo, Nome, Limite) VALUES (?, ?, ?)"),
                             {QStringLiteral("  0009"), QStringLiteral("Temporário"), QVariant()}),
                 1);
        Recordset rs = db->query(QStringLiteral("SELECT Nome, Limite FROM Parceiro WHERE Codigo = ?"), {QStringLiteral("  0009")});
        QVERIFY(rs.next());
        QCOMPARE(rs.text(0), QStringLiteral("Temporário"));
        QVERIFY(rs.isNull(1));
        QCOMPARE(countRows(*db), 4);
        db->rollback();
        QCOMPARE(countRows(*db), 3);
    }

    void lockedWriteIsRefused()
    {
        Database::setBusyTimeoutMs(50);
        auto first = Database::open(connection);
        auto second = Database::open(connection);
        Database::setBusyTimeoutMs(5000);
        first->beginTrans();
        first->execute(QStringLiteral("UPDATE Parceiro SET Limite = Limite + 1"));
        try {
            second->execute(QStringLiteral("UPDATE Parceiro SET Limite = 0"));
            QFAIL("the second write was not refused");
        } catch (const DbError& e) {
            QVERIFY2(e.isLocked(), qPrintable(e.info().description));
        }
        first->rollback();
    }

    void lockCodes_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<int>("native");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<bool>("locked");
        const QStringList general{QStringLiteral("HY000")};
        QTest::newRow("SQL Server deadlock victim") << true << false << 1205 << QStringList{"40001"} << true;
        QTest::newRow("SQL Server lock timeout") << true << false << 1222 << general << true;
        QTest::newRow("query timeout") << true << false << 0 << QStringList{"HYT00"} << true;
        QTest::newRow("serialization failure") << true << false << 0 << QStringList{"01000", "40001"} << true;
        QTest::newRow("Oracle resource busy") << true << false << 54 << general << true;
        QTest::newRow("server syntax error") << true << false << 102 << QStringList{"42000"} << false;
        QTest::newRow("SQLite busy through ODBC") << true << true << 5 << general << true;
        QTest::newRow("SQLite error through ODBC") << true << true << 1 << general << false;
        QTest::newRow("server code on SQLite") << true << true << 1205 << general << false;
        QTest::newRow("embedded busy") << false << true << 5 << QStringList() << true;
        QTest::newRow("embedded busy snapshot") << false << true << 517 << QStringList() << true;
        QTest::newRow("embedded shared-cache lock") << false << true << 262 << QStringList() << true;
        QTest::newRow("embedded constraint") << false << true << 19 << QStringList() << false;
    }
    void lockCodes()
    {
        QFETCH(bool, odbc);
        QFETCH(bool, sqlite);
        QFETCH(int, native);
        QFETCH(QStringList, states);
        QFETCH(bool, locked);
        QCOMPARE(isLockError(odbc ? Engine::Odbc : Engine::Embedded, sqlite, native, states), locked);
    }

    void badConnectionsHideThePassword_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::newRow("unknown driver") << "Driver={No Such Driver 42};Database=x.db;UID=u;PWD=Segredo#77";
        QTest::newRow("missing folder") << "Driver=" + driver + ";Database=/no/such/folder/x.db;Password=Segredo#77";
    }
    void badConnectionsHideThePassword()
    {
        QFETCH(QString, connection);
        try {
            Database::open(connection);
            QFAIL("open succeeded");
        } catch (const DbError& e) {
            QVERIFY(!e.info().description.isEmpty());
            QVERIFY2(!e.info().description.contains(u"Segredo#77"), qPrintable(e.info().description));
            QCOMPARE(e.info().source, QStringLiteral("ODBC"));
        }
    }
};

QTEST_GUILESS_MAIN(TestOdbc)
#include "tst_odbc.moc"
