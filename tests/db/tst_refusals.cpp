// Why the database refused a write: a lock, a duplicate key or a row that
// others refer to, by the driver's native code and SQLSTATEs of every server
// kind, and as the embedded engine reports them for real.
#include "db/Database.h"
#include "db/LockErrors.h"

#include <QtTest>

using namespace fin;

Q_DECLARE_METATYPE(fin::Refusal)

class TestRefusals : public QObject {
    Q_OBJECT

    static std::unique_ptr<Database> memory()
    {
        return Database::open(QStringLiteral("Driver=SQLite3;Database=:memory:"));
    }

    static Refusal refusalOf(Database& db, const QString& sql)
    {
        try {
            db.execute(sql);
        } catch (const DbError& e) {
            return e.refusal();
        }
        return Refusal(-1);
    }

private slots:
    void codes_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<int>("native");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<Refusal>("refusal");
        const QStringList none;
        QTest::newRow("embedded busy") << false << true << 5 << none << Refusal::Lock;
        QTest::newRow("embedded primary key") << false << true << 1555 << none << Refusal::DuplicateKey;
        QTest::newRow("embedded unique index") << false << true << 2067 << none << Refusal::DuplicateKey;
        QTest::newRow("embedded foreign key") << false << true << 787 << none << Refusal::Referenced;
        QTest::newRow("embedded not null") << false << true << 1299 << none << Refusal::None;
        QTest::newRow("embedded, server code means nothing") << false << true << 2627 << none << Refusal::None;
        QTest::newRow("sql server primary key") << true << false << 2627 << none << Refusal::DuplicateKey;
        QTest::newRow("sql server unique index") << true << false << 2601 << none << Refusal::DuplicateKey;
        QTest::newRow("sql server reference") << true << false << 547 << none << Refusal::Referenced;
        QTest::newRow("sybase reference") << true << false << 546 << none << Refusal::Referenced;
        QTest::newRow("anywhere primary key") << true << false << -193 << none << Refusal::DuplicateKey;
        QTest::newRow("anywhere index") << true << false << -196 << none << Refusal::DuplicateKey;
        QTest::newRow("anywhere referenced") << true << false << -198 << none << Refusal::Referenced;
        QTest::newRow("oracle unique") << true << false << 1 << none << Refusal::DuplicateKey;
        QTest::newRow("oracle child found") << true << false << 2292 << none << Refusal::Referenced;
        QTest::newRow("oracle lock") << true << false << 54 << none << Refusal::Lock;
        QTest::newRow("state unique") << true << false << 0 << QStringList{"23505"} << Refusal::DuplicateKey;
        QTest::newRow("state foreign key") << true << false << 0 << QStringList{"23503"} << Refusal::Referenced;
        QTest::newRow("state timeout wins") << true << false << 2627 << QStringList{"HYT00"} << Refusal::Lock;
        QTest::newRow("generic constraint state") << true << false << 0 << QStringList{"23000"} << Refusal::None;
        QTest::newRow("sqlite through odbc, server code") << true << true << 2627 << none << Refusal::None;
        QTest::newRow("syntax error") << true << false << 102 << QStringList{"42000"} << Refusal::None;
    }
    void codes()
    {
        QFETCH(bool, odbc);
        QFETCH(bool, sqlite);
        QFETCH(int, native);
        QFETCH(QStringList, states);
        QFETCH(Refusal, refusal);
        QCOMPARE(classifyRefusal(odbc ? Engine::Odbc : Engine::Embedded, sqlite, native, states), refusal);
    }

    // The embedded engine's own errors carry the classification.
    void embeddedErrorsAreClassified()
    {
        auto db = memory();
        db->execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        db->execute(QStringLiteral("CREATE TABLE parent (k CHAR(2) PRIMARY KEY)"));
        db->execute(QStringLiteral("CREATE TABLE child (c INTEGER, k CHAR(2) REFERENCES parent (k))"));
        db->execute(QStringLiteral("CREATE TABLE other (a INTEGER, b INTEGER, UNIQUE (a, b))"));
        db->execute(QStringLiteral("INSERT INTO parent VALUES ('01')"));
        db->execute(QStringLiteral("INSERT INTO child VALUES (1, '01')"));
        db->execute(QStringLiteral("INSERT INTO other VALUES (1, 2)"));

        QCOMPARE(refusalOf(*db, QStringLiteral("INSERT INTO parent VALUES ('01')")), Refusal::DuplicateKey);
        QCOMPARE(refusalOf(*db, QStringLiteral("INSERT INTO other VALUES (1, 2)")), Refusal::DuplicateKey);
        QCOMPARE(refusalOf(*db, QStringLiteral("DELETE FROM parent WHERE k = '01'")), Refusal::Referenced);
        QCOMPARE(refusalOf(*db, QStringLiteral("INSERT INTO nowhere VALUES (1)")), Refusal::None);
        try {
            db->execute(QStringLiteral("INSERT INTO parent VALUES ('01')"));
        } catch (const DbError& e) {
            QVERIFY(!e.isLocked());
        }
    }
};

QTEST_GUILESS_MAIN(TestRefusals)
#include "tst_refusals.moc"
