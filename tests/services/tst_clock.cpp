// The fixed clock of the tests: once set, the embedded engine's SYSDATE, the
// server clock read through it, the workstation clock of the kinds without
// one and their date literal all give the fixed instant; cleared, the real
// clock is back.
#include "db/Clock.h"
#include "db/Database.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

class TestClock : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        setFixedClock({});
    }

    void fixedInstantEverywhere()
    {
        TempDatabase db;
        db.insert(QStringLiteral("EMPRESA"), {{"Codigo", "01"}});
        MessageRecorder messages;
        // The last second of a leap day: the day and the second both show.
        const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 59));
        setFixedClock(fixed.addMSecs(400));   // kept to the second, as sysdate() gives it
        QCOMPARE(clockNow(), fixed);

        Recordset rs = db.db().query(QStringLiteral("SELECT SYSDATE AS Agora, TRUNC(SYSDATE) AS Hoje FROM EMPRESA"));
        QVERIFY(rs.next());
        QCOMPARE(rs.dateTime(QStringLiteral("Agora")), fixed);
        QCOMPARE(rs.dateTime(QStringLiteral("Hoje")), QDateTime(fixed.date(), QTime(0, 0)));
        QCOMPARE(GetServerDateTime(), fixed);

        session().ServerKind = QStringLiteral("SQLBASE");
        QCOMPARE(GetServerDateTime(), fixed);
        QCOMPARE(SqlNow(), QStringLiteral("'02/29/2024'"));
        session().ServerKind = QStringLiteral("ACCESS");
        QCOMPARE(SqlNow(), QStringLiteral("#02/29/2024#"));
        QCOMPARE(messages.count(), 0);

        setFixedClock({});
        QVERIFY(qAbs(clockNow().secsTo(QDateTime::currentDateTime())) <= 1);
        session().ServerKind = QStringLiteral("ORACLE");
        QVERIFY(qAbs(GetServerDateTime().secsTo(QDateTime::currentDateTime())) <= 2);
    }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
