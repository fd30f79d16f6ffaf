// The ODBC path: QODBC over unixODBC with the SQLite ODBC driver on a fixture
// file, with the Oracle functions loaded as an extension; reached by driver
// name and through a data source (DSN=) of an odbc.ini of the test's own.
#include "OracleTextCases.h"
#include "db/Cents.h"
#include "db/Database.h"
#include "db/EmbeddedEngine.h"
#include "db/LockErrors.h"
#include "db/Schema.h"
#include "support/OdbcFixture.h"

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
    const QString library = test::sqliteOdbcLibrary();
    if (library.isEmpty())
        return {};
    QFile ini(dir.filePath(QStringLiteral("odbcinst.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return {};
    ini.write("[SQLite3 ODBC Driver]\nDriver=" + library.toUtf8() + "\n");
    ini.close();
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    return QStringLiteral("{SQLite3 ODBC Driver}");
}

// Every field of every row as the date accessors read it: NULL or not, the
// date-time, the day serial to the second (the driver's text of a number has
// 15 significant digits, the engine's double 17).
QStringList dateReads(Recordset rs)
{
    QStringList out;
    while (rs.next()) {
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const std::optional<double> serial = rs.daySerial(i);
            out << QStringLiteral("%1|null %2|%3|%4")
                       .arg(rs.fieldName(i).toUpper())
                       .arg(rs.isNull(i))
                       .arg(rs.dateTime(i).toString(Qt::ISODate),
                            serial ? QString::number(std::llround(*serial * 86400)) : QStringLiteral("-"));
        }
    }
    return out;
}

} // namespace

class TestOdbc : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString driver;
    QString connection;
    QString file;
    // The README's form of a connection string: a data source, a user and a password.
    const QString dataSource = QStringLiteral("DSN=FINDEMO;UID=consulta;PWD=secret");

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
        file = dir.filePath(QStringLiteral("fixture.db"));
        connection = QStringLiteral("Driver=%1;Database=%2").arg(driver, file);
        QVERIFY(test::writeSqliteDataSource(dir.path(), QStringLiteral("FINDEMO"), file));

        auto db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + file, OpenMode::Create);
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

    // The string reaches the driver manager as typed (QODBC would otherwise
    // make it "DSN=DSN=FINDEMO;..."), and the server is recognised as SQLite
    // by what the connection reports, so SYSDATE and the functions work.
    void dataSourceAsTyped_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::newRow("README form") << dataSource;
        QTest::newRow("DSN not first") << "UID=consulta;DSN=FINDEMO;PWD=secret";
        QTest::newRow("lower-case key") << "dsn=FINDEMO";
    }
    void dataSourceAsTyped()
    {
        QFETCH(QString, connection);
        auto db = Database::open(connection);
        QCOMPARE(db->engine(), Engine::Odbc);
        QVERIFY(db->isSqliteTarget());
        Recordset clock = db->query(QStringLiteral("SELECT  DISTINCT SYSDATE as Agora  FROM Empresa "));
        QVERIFY(clock.next());
        QCOMPARE(clock.dateTime(QStringLiteral("Agora")).date(), QDate::currentDate());
        QCOMPARE(db->execute(QStringLiteral("GRANT SELECT ON Parceiro TO PUBLIC")), 0);
    }

    void unknownDataSourceFails()
    {
        try {
            Database::open(QStringLiteral("DSN=NAOEXISTE;UID=consulta;PWD=Segredo#77"));
            QFAIL("open succeeded");
        } catch (const DbError& e) {
            QVERIFY2(!e.info().description.contains(u"Segredo#77"), qPrintable(e.info().description));
            QVERIFY2(!e.info().description.contains(u"DSN=DSN"), qPrintable(e.info().description));
        }
    }

    // Dates of the real schema (DATETIME columns holding day numbers) read
    // through ODBC exactly as on the embedded engine: the driver announces them
    // as timestamps it cannot read.
    void schemaDatesReadAsEmbedded()
    {
        const QString ledger = dir.filePath(QStringLiteral("ledger.db"));
        {
            auto db = Database::open(QStringLiteral("Driver=SQLite3;Database=") + ledger, OpenMode::Create);
            createSchema(*db);
            const QVariantMap key{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                  {"Serie", "1"}, {"Numero", "1001"}};
            QVariantMap open = key, settled = key;
            open.insert({{"Parcela", "01"}, {"Emissao", QDate(2024, 2, 29)}, {"Vencimento", QDate(2024, 3, 31)},
                         {"Valor", 22579.1}, {"ValorOutroD", 0.005}});
            settled.insert({{"Parcela", "02"}, {"Emissao", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))},
                            {"Vencimento", QDate(1899, 12, 30)}, {"Recebimento", QDateTime(QDate(2024, 1, 2), QTime(8, 30))},
                            {"Valor", 10.0}});
            insertRow(*db, QStringLiteral("PARCELAR"), open);
            insertRow(*db, QStringLiteral("PARCELAR"), settled);
        }
        const QString sql = QStringLiteral(
            "SELECT Emissao, Vencimento, Recebimento, PARCELAR.Programada FROM PARCELAR ORDER BY Parcela");
        auto embedded = Database::open(QStringLiteral("Driver=SQLite3;Database=") + ledger);
        auto odbc = Database::open(QStringLiteral("Driver=%1;Database=%2").arg(driver, ledger));
        const QStringList expected = dateReads(embedded->query(sql));
        QCOMPARE(dateReads(odbc->query(sql)), expected);
        // Date columns read after a later column, and arithmetic on them in the statement.
        Recordset late = odbc->query(QStringLiteral(
            "SELECT TRUNC(Vencimento - Emissao) AS Prazo, Parcela, Vencimento FROM PARCELAR ORDER BY Parcela"));
        QVERIFY(late.next());
        QCOMPARE(late.text(1), QStringLiteral("01"));
        QCOMPARE(late.text(0), QStringLiteral("31"));
        QCOMPARE(late.dateTime(2), QDate(2024, 3, 31).startOfDay());
        // The reads are the dates themselves, not merely equal on both paths.
        Recordset rs = odbc->query(sql);
        QVERIFY(rs.next());
        QCOMPARE(rs.dateTime(QStringLiteral("Emissao")), QDate(2024, 2, 29).startOfDay());
        QVERIFY(rs.isNull(QStringLiteral("Recebimento")));
        QVERIFY(rs.next());
        QCOMPARE(rs.dateTime(QStringLiteral("Recebimento")), QDateTime(QDate(2024, 1, 2), QTime(8, 30)));
        QCOMPARE(rs.daySerial(rs.fieldIndex(QStringLiteral("Vencimento"))), std::optional<double>(0.0));

        // An amount the engine holds as 22579.0949999... and the driver hands
        // over as the text 22579.095 comes to the same cents on both paths.
        const QString net = QStringLiteral("SELECT Valor - ValorOutroD FROM PARCELAR WHERE Parcela = '01'");
        Recordset a = embedded->query(net), b = odbc->query(net);
        QVERIFY(a.next() && b.next());
        QCOMPARE(roundCents(a.number(0)), 22579.10);
        QCOMPARE(roundCents(b.number(0)), 22579.10);
    }

    void likeAndCase_data() { test::oracleTextCases(); }
    void likeAndCase()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        auto db = Database::open(connection);
        Recordset rs = db->query(QStringLiteral("SELECT ") + expression + QStringLiteral(" AS v"));
        QVERIFY(rs.next());
        QCOMPARE(rs.text(0), expected);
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
