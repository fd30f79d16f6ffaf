// A run's lifecycle: a step before the rows (a view created, an opening line),
// the rows, a step after them (a closing line) and the close step (the view
// dropped) before the next run, after a failed run, when the screen goes and
// at program exit; every step reads the parameters of its own run.
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"

#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QString kView = QStringLiteral("VTSTUNI");

// The example's rows read through a view the run creates, between an opening
// and a closing line that carry the run's unit range.
class ViewScreen : public ExampleScreen {
public:
    bool failBefore = false;
    QStringList seen;   // the unit range each step read

    QString statement(const QueryContext& c) const override
    {
        return QStringLiteral("SELECT * FROM ") + kView + QStringLiteral(" ORDER BY 4, 1, 2");
    }

protected:
    void beforeRows(const QueryContext& c, RowFill& fill) override
    {
        session().db().execute(QStringLiteral("CREATE VIEW ") + kView + QStringLiteral(" AS ")
                               + ExampleScreen::statement(c).section(QStringLiteral(" ORDER BY"), 0, 0));
        onRunClose([] { session().db().execute(QStringLiteral("DROP VIEW ") + kView); });
        if (failBefore)
            throw DbError(ErrorInfo{-1, QStringLiteral("falhou"), QStringLiteral("teste")});
        line(fill, QStringLiteral("ABERTURA ") + c.lower(QStringLiteral("Unidade")));
    }

    void afterRows(const QueryContext& c, RowFill& fill) override
    {
        line(fill, QStringLiteral("FECHAMENTO ") + c.upper(QStringLiteral("Unidade")));
    }

private:
    void line(RowFill& fill, const QString& text)
    {
        seen << text;
        fill.model().beginRow();
        fill.model().setText(0, text);
        fill.model().setTotal();
        fill.model().endRow();
    }
};

int views()
{
    Recordset rs = session().db().query(QStringLiteral("SELECT COUNT(*) AS N FROM sqlite_master WHERE name = '")
                                        + kView + QStringLiteral("'"));
    rs.next();
    return int(rs.number(0));
}

} // namespace

class TestRunSteps : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }

    void init()
    {
        m_fx.fresh();
        addInstalment(m_fx.db(), "U1", "DUP", "1", QDateTime::currentDateTime().addDays(3), 10);
        addInstalment(m_fx.db(), "U2", "DUP", "2", QDateTime::currentDateTime().addDays(4), 20);
    }

    void cleanup() { m_fx.stop(); }

    void stepsAroundTheRows()
    {
        MessageRecorder messages;
        {
            ViewScreen s;
            s.params().setText(QStringLiteral("txtUnidadeInicial"), QStringLiteral("U1"));
            QVERIFY(s.query());
            QCOMPARE(s.model().rowCount(), 4);
            QCOMPARE(s.model().cellText(0, 0), QStringLiteral("ABERTURA U1"));
            QCOMPARE(s.model().cellText(3, 0), QStringLiteral("FECHAMENTO ZZZZZZZZ"));
            QCOMPARE(s.model().dataRowCount(), 2);
            QCOMPARE(s.totals(), QList<double>({30.0}));
            QCOMPARE(views(), 1);   // kept while its rows are shown

            // The next run drops it before it creates its own; the steps read that run's parameters.
            s.params().setText(QStringLiteral("txtUnidadeInicial"), QStringLiteral("U2"));
            QVERIFY(s.query());
            QCOMPARE(s.model().dataRowCount(), 1);
            QCOMPARE(s.seen.mid(2), QStringList({"ABERTURA U2", "FECHAMENTO ZZZZZZZZ"}));
            QCOMPARE(views(), 1);
        }
        QCOMPARE(views(), 0);   // the screen went
        QCOMPARE(messages.count(), 0);
    }

    void failedRunsClose()
    {
        ViewScreen s;
        MessageRecorder messages;
        // The statement fails: the view made before it is dropped.
        m_fx.db().db().execute(QStringLiteral("ALTER TABLE DOCUMENTOR RENAME TO DOCUMENTOR_X"));
        QVERIFY(!s.query());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(views(), 0);
        QCOMPARE(s.model().rowCount(), 0);
        m_fx.db().db().execute(QStringLiteral("ALTER TABLE DOCUMENTOR_X RENAME TO DOCUMENTOR"));

        // The step before the rows fails after opening the view.
        s.failBefore = true;
        QVERIFY(!s.query());
        QCOMPARE(messages.count(), 2);
        QVERIFY(messages.lastText().contains(QStringLiteral("falhou")));
        QCOMPARE(views(), 0);
        QVERIFY(!s.hasRun());
    }

    void programExitCloses()
    {
        ViewScreen s;
        QVERIFY(s.query());
        QCOMPARE(views(), 1);
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        QCOMPARE(views(), 0);
    }
};

QTEST_MAIN(TestRunSteps)
#include "tst_runsteps.moc"
