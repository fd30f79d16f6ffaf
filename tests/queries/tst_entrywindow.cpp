// The entry-window frame: checks stop at the first failure in order; a write
// is one statement in a transaction of the session's workspace, a refusal is
// answered in the window's words, any other error goes to the error box, and
// nothing stays written after a failure.
#include "queries/EntryWindow.h"

#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

// A check is a name with a function whose empty answer means passed. RunEntryWrite sorts a
// statement's outcome into Written, Refused or Failed, and the recorder shows which words reached
// the user. The write test uses one table throughout, so each step depends on the row the first
// insert left.
class TestEntryWindow : public QObject {
    Q_OBJECT

private slots:
    void checksStopAtTheFirstFailure()
    {
        QStringList ran;
        // Name and message are captured by value because the returned check runs after this call
        // has ended; only the list of names is shared.
        const auto check = [&ran](const QString& name, const QString& message) {
            return EntryCheck{name, [&ran, name, message] {
                                  ran << name;
                                  return message;
                              }};
        };
        const EntryCheckFailure f = RunEntryChecks({check("a", {}), check("b", "falhou b"), check("c", "falhou c")});
        QCOMPARE(f.field, QStringLiteral("b"));
        QCOMPARE(f.message, QStringLiteral("falhou b"));
        QCOMPARE(ran, (QStringList{"a", "b"}));
        QVERIFY(!RunEntryChecks({check("a", {})}).failed());
    }

    void writesAndRefusals()
    {
        // Only the opening of this database runs under the 50 ms wait; the setting is back at 5000
        // before the second connection opens.
        Database::setBusyTimeoutMs(50);
        TempDatabase db;
        Database::setBusyTimeoutMs(5000);
        db.db().execute(QStringLiteral("CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT)"));
        const EntryWriteMessages words{QStringLiteral("bloqueado"), QStringLiteral("duplicado"), QStringLiteral("vinculado"),
                                       QStringLiteral("contexto")};
        MessageRecorder messages;
        QCOMPARE(RunEntryWrite(QStringLiteral("INSERT INTO t VALUES (1, 'a')"), words), EntryWriteResult::Written);
        // Key 1 is already taken, so the primary key refuses the row and the second text is shown.
        QCOMPARE(RunEntryWrite(QStringLiteral("INSERT INTO t VALUES (1, 'b')"), words), EntryWriteResult::Refused);
        QCOMPARE(messages.texts(), QStringList{"duplicado"});
        // Without its own words a refusal goes to the error box.
        messages.clear();
        QCOMPARE(RunEntryWrite(QStringLiteral("INSERT INTO t VALUES (1, 'b')"), {}), EntryWriteResult::Failed);
        QCOMPARE(messages.count(), 1);
        messages.clear();
        // The table does not exist, which is no refusal: the error box answers, with the context
        // text in it.
        QCOMPARE(RunEntryWrite(QStringLiteral("UPDATE nada SET x = 1"), words), EntryWriteResult::Failed);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(u"contexto"));

        // The uncommitted insert holds SQLite's write lock until the rollback below, so the update
        // in between is refused as locked.
        auto other = Database::open(db.connectionString());
        other->beginTrans();
        other->execute(QStringLiteral("INSERT INTO t VALUES (2, 'outro')"));
        messages.clear();
        QCOMPARE(RunEntryWrite(QStringLiteral("UPDATE t SET v = 'c' WHERE k = 1"), words), EntryWriteResult::Refused);
        QCOMPARE(messages.texts(), QStringList{"bloqueado"});
        other->rollback();
        QVERIFY(!db.db().inTransaction());
        // Key 2 went with the rollback and the refused writes added nothing, which leaves the row
        // (1, 'a').
        QCOMPARE(db.count(QStringLiteral("t")), 1);
        Recordset rs = db.db().query(QStringLiteral("SELECT v FROM t"));
        QVERIFY(rs.next());
        QCOMPARE(rs.text(0), QStringLiteral("a"));
    }

    void chosenRow()
    {
        ChosenRow r;
        QVERIFY(!r.chosen());
        // Row 0 is a real choice, which is why "none" has to be -1.
        r.choose(0);
        QVERIFY(r.chosen());
        QCOMPARE(r.row(), 0);
        r.clear();
        QCOMPARE(r.row(), -1);
    }
};

QTEST_MAIN(TestEntryWindow)
#include "tst_entrywindow.moc"
