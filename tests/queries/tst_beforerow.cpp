// Rows a screen appends ahead of a statement row (beforeRow): a heading each
// time the unit changes comes before the unit's first row, is no data row,
// and the rows and totals of the statement stay as they are.
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"

#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

class HeadedScreen : public ExampleScreen {
protected:
    void prepareRows(const Recordset& rs, const QueryContext&) override
    {
        m_unit = RowFill::field(rs, QStringLiteral("Unidade"));
        m_last.clear();
    }
    void beforeRow(const Recordset& rs, RowFill& fill) override
    {
        const QString unit = rs.text(m_unit).trimmed();
        if (unit == m_last)
            return;
        m_last = unit;
        fill.model().appendTotalRow(QStringLiteral("UNIDADE ") + unit);
    }

private:
    int m_unit = -1;
    QString m_last;
};

} // namespace

class TestBeforeRow : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }
    void init()
    {
        m_fx.fresh();
        const QDateTime now = QDateTime::currentDateTime();
        addInstalment(m_fx.db(), "U1", "DUP", "1", now.addDays(3), 10);
        addInstalment(m_fx.db(), "U1", "DUP", "2", now.addDays(4), 15);
        addInstalment(m_fx.db(), "U2", "DUP", "3", now.addDays(5), 20);
    }
    void cleanup() { m_fx.stop(); }

    void headingsComeBeforeTheirRows()
    {
        MessageRecorder messages;
        HeadedScreen s;
        QVERIFY(s.query());
        QStringList rows;
        for (int r = 0; r < s.model().rowCount(); ++r)
            rows << (s.model().isTotalRow(r) ? QStringLiteral("* ") : QString()) + s.model().cellText(r, 0);
        QCOMPARE(rows, QStringList({"* UNIDADE U1", "U1", "U1", "* UNIDADE U2", "U2"}));
        QCOMPARE(s.model().dataRowCount(), 3);
        QCOMPARE(s.totals(), QList<double>({45.0}));
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(TestBeforeRow)
#include "tst_beforerow.moc"
