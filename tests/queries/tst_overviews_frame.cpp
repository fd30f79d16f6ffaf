// Frame capabilities the company overviews use: page headers without a page
// number, a grand-total line with the screen's caption or none, and a screen
// that reads a statement's rows itself and merges them into lines, with
// subtotal rows that keep the header from sorting.
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"

#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "support/MessageRecorder.h"

#include <QtTest>
#include <map>

using namespace fin;
using namespace fin::test;

namespace {

// One line per unit (its amounts converted and added up), and a closing
// subtotal row when asked.
class MergingScreen : public ExampleScreen {
public:
    // The flag is only stored here; it takes effect in readAllRows(), where it decides on the
    // closing row.
    explicit MergingScreen(ScreenDefinition d, bool subtotal) : ExampleScreen(std::move(d)), m_subtotal(subtotal) {}

protected:
    // Works in two passes: first the whole recordset is added up by unit, then one grid row is
    // written for each unit. No row can be written during the reading, since a later record may
    // still add to a unit already met.
    bool readAllRows(Recordset& rs, const QueryContext&, RowFill& fill, const std::function<bool(int)>& stop) override
    {
        // The map keeps its keys sorted, so U1 comes out as row 0 whatever the order of the
        // statement's rows; mergedLinesAndSubtotals() reads row 0 on that ground.
        std::map<QString, double> units;
        const int unit = RowFill::field(rs, QStringLiteral("Unidade"));
        const int value = RowFill::field(rs, QStringLiteral("Valor"));
        const int currency = RowFill::field(rs, QStringLiteral("Moeda"));
        int read = 0;
        // The order of the two tests matters: stop() is asked only when a row was fetched, and
        // gets the number of rows merged before it, 0 for the first. An amount that cannot be
        // converted counts as 0.0, but its unit still gets a line.
        while (rs.next() && !stop(read++))
            units[rs.text(unit).trimmed()] += fill.convert(rs.number(value), rs.text(currency)).value_or(0.0);
        GridModel& m = fill.model();
        double sum = 0;
        for (const auto& [code, amount] : units) {
            m.beginRow();
            m.setText(0, code);
            m.setNumber(4, amount);
            m.endRow();
            // Only the merged lines feed total 0, as 20 + 7 = 27. The subtotal row below is
            // written to the grid alone; adding it here as well would double the total to 54.
            fill.add(0, amount);
            sum += amount;
        }
        // Appended after the loop, so it closes the grid and its sum is complete. The row index
        // that appendTotalRow() returns is what places the sum in column 4, the amounts' column.
        if (m_subtotal)
            m.setCellNumber(m.appendTotalRow(QStringLiteral("TOTAL ")), 4, sum);
        // Set in both cases, so a screen without the row reports false explicitly.
        setSubtotalsShown(m_subtotal);
        return true;
    }

private:
    bool m_subtotal;
};

// Joins the pages of the last recording into one list. Page limits are lost, but the first entry
// is still the first line of the first page, where the header test looks.
QStringList printedLines()
{
    QStringList lines;
    for (const QStringList& page : PrintJob::lastRecording())
        lines += page;
    return lines;
}

} // namespace

class TestOverviewsFrame : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }

    void init()
    {
        m_fx.fresh();
        // Counted from the present moment, so the instalments fall due in the future whenever the
        // test is run.
        const QDateTime due = QDateTime::currentDateTime().addDays(2);
        addInstalment(m_fx.db(), "U1", "DUP", "1", due, 10);
        // The foreign amount makes the merge convert before it adds: without conversion U1 would
        // come to 12, not 20.
        addInstalment(m_fx.db(), "U1", "DUP", "2", due, 2, "US$");
        addInstalment(m_fx.db(), "U2", "NF", "4", due, 7);
    }

    void cleanup() { m_fx.stop(); }

    void mergedLinesAndSubtotals()
    {
        MessageRecorder messages;
        for (bool subtotal : {false, true}) {
            MergingScreen s(exampleDefinition(), subtotal);
            QVERIFY(s.query());
            // The data row count stays 2 in both passes, while rowCount() below takes in the
            // subtotal row and goes from 2 to 3.
            QCOMPARE(s.model().dataRowCount(), 2);
            QCOMPARE(s.model().cellText(0, 0), QStringLiteral("U1"));
            QCOMPARE(s.model().cellValue(0, 4).toDouble(), 20.0);   // 10 + 2 US$ at 5
            QCOMPARE(s.totals(), QList<double>({27.0}));            // the subtotal row is in no total
            QCOMPARE(s.model().rowCount(), subtotal ? 3 : 2);
            QCOMPARE(s.subtotalsShown(), subtotal);
        }
    }

    void pageHeaderAndGrandTotalLine_data()
    {
        QTest::addColumn<bool>("pageNumbers");
        QTest::addColumn<QString>("caption");
        QTest::newRow("standard") << true << framemsg::GrandTotal;
        QTest::newRow("no page number, own caption") << false << QStringLiteral("TOTAL GERAL ");
        // The empty caption is what asks for no grand-total line; the test method branches on it.
        QTest::newRow("no grand total") << true << QString();
    }

    void pageHeaderAndGrandTotalLine()
    {
        QFETCH(bool, pageNumbers);
        QFETCH(QString, caption);
        // A local copy, so the two changed settings reach this row's screen and no other.
        ScreenDefinition d = exampleDefinition();
        d.pageNumbers = pageNumbers;
        d.grandTotalCaption = caption;
        ExampleScreen s(d);
        MessageRecorder messages;
        QVERIFY(s.query());
        // Recording is on just around print(); the recorded pages are read after it is off again.
        PrintJob::setRecorderMode(true);
        QVERIFY(s.print());
        PrintJob::setRecorderMode(false);
        const QStringList lines = printedLines();
        QVERIFY(!lines.isEmpty());
        // Compared with the flag, not just verified, so the label must be there when asked for and
        // absent when not.
        QCOMPARE(lines.first().contains(QStringLiteral("PÁGINA :")), pageNumbers);
        // Anchored at the line's start and matching either wording, so a grand total under the
        // wrong caption is still found and then fails the startsWith() check.
        const QStringList totals = lines.filter(QRegularExpression(QStringLiteral("^(T O T A L|TOTAL GERAL)")));
        if (caption.isEmpty()) {
            QVERIFY(totals.isEmpty());
        } else {
            QCOMPARE(totals.size(), 1);
            QVERIFY(totals.first().startsWith(caption));
        }
    }
};

QTEST_MAIN(TestOverviewsFrame)
#include "tst_overviews_frame.moc"
