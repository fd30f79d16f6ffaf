// Long runs: the status line counts the rows read, Esc stops the row loop
// (the rows so far stay, with their totals) and, on the embedded engine, a
// statement that has not given its first row yet; no message either way. An
// empty result may show the "Sem movimento " row, which is no data row.
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"

#include "queries/RunWatch.h"
#include "services/ModCMDFoc.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// `count` rows of 1,00 each, made by the engine itself.
QString generated(qint64 count, bool aggregate = false)
{
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(count);
    if (aggregate)
        return n + QStringLiteral("SELECT 'U1' AS Unidade, 'DUP' AS Documento, '1' AS Numero, NULL AS Vencimento, "
                                  "NULL AS Recebimento, 'R$' AS Moeda, COUNT(*) AS Valor FROM n");
    return n + QStringLiteral("SELECT 'U1' AS Unidade, 'DUP' AS Documento, i AS Numero, NULL AS Vencimento, "
                              "NULL AS Recebimento, 'R$' AS Moeda, 1 AS Valor FROM n");
}

void pressEsc(QWidget* to)
{
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

class LongScreen : public ExampleScreen {
public:
    QString sql;
    int escAt = -1;            // the row at which the user presses Esc
    QString statusSeen;        // the status line then
    bool sawRepaintedCount = false;

    explicit LongScreen(ScreenDefinition d = exampleDefinition()) : ExampleScreen(std::move(d)) {}
    QString statement(const QueryContext& c) const override { return sql.isEmpty() ? ExampleScreen::statement(c) : sql; }

protected:
    void readRow(const Recordset&, RowFill& fill) override
    {
        if (fill.model().rowCount() == escAt) {
            statusSeen = StatusText(window());
            pressEsc(window());
        }
    }
};

struct Window {
    QWidget widget;
    QLabel* hint = new QLabel(&widget);
    Window() { hint->setObjectName(QStringLiteral("lblComentário")); }
};

} // namespace

class TestLongRun : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;
    int m_interval = 100;

private slots:
    void initTestCase() { m_fx.start(); }
    void init()
    {
        m_fx.fresh();
        m_interval = RunWatch::setPollInterval(0);
    }
    void cleanup()
    {
        RunWatch::setPollInterval(m_interval);
        m_fx.stop();
    }

    void escStopsTheRowLoop()
    {
        Window w;
        LongScreen s;
        s.setWindow(&w.widget);
        s.sql = generated(200000);
        s.escAt = 1000;
        MessageRecorder messages;
        QVERIFY(s.query());
        QVERIFY(s.stopped());
        // The count shown while reading: rows read before row 1000.
        QVERIFY2(s.statusSeen.endsWith(QStringLiteral(" linhas lidas")), qPrintable(s.statusSeen));
        const int seen = s.statusSeen.section(u' ', 0, 0).remove(u'.').toInt();
        QVERIFY(seen > 0 && seen <= 1000);
        const int kept = s.model().dataRowCount();
        QVERIFY2(kept > 1000 && kept < 2000, qPrintable(QString::number(kept)));
        QCOMPARE(s.totals(), QList<double>({double(kept)}));
        QCOMPARE(StatusText(&w.widget), RunStoppedText(kept));
        QCOMPARE(messages.count(), 0);
        QVERIFY(s.hasRun());

        // The next run starts afresh.
        s.escAt = -1;
        s.sql = generated(3000);
        QVERIFY(s.query());
        QVERIFY(!s.stopped());
        QCOMPARE(s.model().dataRowCount(), 3000);
    }

    void escStopsTheEngineBeforeTheFirstRow()
    {
        Window w;
        LongScreen s;
        s.setWindow(&w.widget);
        // Counting three hundred million rows gives its one row after many seconds.
        s.sql = generated(300000000, true);
        QTimer::singleShot(150, &w.widget, [&w] { pressEsc(&w.widget); });
        MessageRecorder messages;
        QVERIFY(s.query());
        QVERIFY(s.stopped());
        QCOMPARE(s.model().rowCount(), 0);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(StatusText(&w.widget), RunStoppedText(0));
        // The engine is usable at once.
        s.sql.clear();
        QVERIFY(s.query());
        QVERIFY(!s.stopped());
    }

    // A screen whose rows are read ahead: the same grid as the plain loop, and
    // Esc while the loop awaits rows the engine is still finding stops the
    // statement; the rows so far stay with their totals, without a message.
    void readAheadRunsAndStops()
    {
        Window w;
        ScreenDefinition d = exampleDefinition();
        d.readAhead = true;
        LongScreen ahead(d), plain;
        ahead.setWindow(&w.widget);
        plain.setWindow(&w.widget);
        ahead.sql = plain.sql = generated(5000);
        QVERIFY(plain.query());
        QVERIFY(ahead.query());
        QCOMPARE(ahead.model().dataRowCount(), 5000);
        QCOMPARE(ahead.totals(), plain.totals());
        for (int row : {0, 511, 512, 4999})
            for (int c = 0; c < plain.model().columnCount(); ++c)
                QCOMPARE(ahead.model().cellText(row, c), plain.model().cellText(row, c));

        // Each row costs the engine thousands of steps: the loop waits for them.
        ahead.sql = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000), "
            "m(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM m WHERE j < 3000) "
            "SELECT 'U1' AS Unidade, 'DUP' AS Documento, i AS Numero, NULL AS Vencimento, NULL AS Recebimento, "
            "'R$' AS Moeda, (SELECT COUNT(*) FROM m WHERE j > i % 2 - 1) / 3000 AS Valor FROM n");
        QTimer::singleShot(150, &w.widget, [&w] { pressEsc(&w.widget); });
        MessageRecorder messages;
        QVERIFY(ahead.query());
        QVERIFY(ahead.stopped());
        const int kept = ahead.model().dataRowCount();
        QVERIFY2(kept >= 1 && kept < 100000, qPrintable(QString::number(kept)));
        QCOMPARE(ahead.totals(), QList<double>({double(kept)}));
        QCOMPARE(StatusText(&w.widget), RunStoppedText(kept));
        QCOMPARE(messages.count(), 0);
        // The connection is free at once.
        ahead.sql = generated(3000);
        QVERIFY(ahead.query());
        QVERIFY(!ahead.stopped());
        QCOMPARE(ahead.model().dataRowCount(), 3000);
    }

    void emptyResultRow()
    {
        ScreenDefinition d = exampleDefinition();
        d.noMovementRow = true;
        LongScreen s(d);
        MessageRecorder messages;
        QVERIFY(s.query());
        QCOMPARE(s.model().rowCount(), 1);
        QCOMPARE(s.model().cellText(0, 0), QStringLiteral("Sem movimento "));
        QCOMPARE(s.model().dataRowCount(), 0);
        QVERIFY(!s.exportGrid());
        QCOMPARE(messages.lastText(), framemsg::NoExportData);
    }
};

QTEST_MAIN(TestLongRun)
#include "tst_longrun.moc"
