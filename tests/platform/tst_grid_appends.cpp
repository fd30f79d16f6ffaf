// Rows appended to a shown grid while a query reads: announced as one
// insertion at the end (no reset: the current cell stays), the rows in view
// show as they were, a change to a shown row is announced at once, and rows
// that come into view are painted.
#include "platform/Grid.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace fin;

namespace {

struct PaintCount : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void appendRows(GridModel& m, int from, int count)
{
    for (int r = from; r < from + count; ++r) {
        m.beginRow();
        m.setText(0, QStringLiteral("linha %1").arg(r));
        m.endRow();
    }
}

} // namespace

class TestGridAppends : public QObject {
    Q_OBJECT

private slots:
    void appendsAreInsertionsAndSparePaintsBelowTheView()
    {
        Grid grid;
        GridModel* m = grid.gridModel();
        QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m->setColumns({{QStringLiteral("Texto")}});
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        PaintCount paints;
        grid.viewport()->installEventFilter(&paints);
        QSignalSpy resets(m, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(m, &QAbstractItemModel::rowsInserted);

        // The first rows fill the view: painted.
        appendRows(*m, 0, 100);
        QTRY_COMPARE(inserts.size(), 1);
        QCOMPARE(inserts.at(0).at(1).toInt(), 0);
        QCOMPARE(inserts.at(0).at(2).toInt(), 99);
        QTRY_VERIFY(paints.count > 0);
        grid.setCurrentIndex(m->index(2, 0));
        QTest::qWait(100);   // every repaint the current cell asked for is done
        const int before = paints.count;
        const QImage shown = grid.viewport()->grab().toImage();

        // More rows below the last visible one: the scroll bar grows, the cells stay.
        appendRows(*m, 100, 500);
        QTRY_COMPARE(inserts.size(), 2);
        QTest::qWait(100);
        QCOMPARE(grid.verticalScrollBar()->maximum() > 0, true);
        QCOMPARE(grid.currentIndex().row(), 2);
        QCOMPARE(grid.viewport()->grab().toImage(), shown);
        QCOMPARE(resets.size(), 0);

        // A change to a row already shown during a batch is announced.
        QSignalSpy changes(m, &QAbstractItemModel::dataChanged);
        appendRows(*m, 600, 1);
        m->setCellText(1, 0, QStringLiteral("mudou"));
        QCOMPARE(changes.size(), 1);
        QTRY_COMPARE(inserts.size(), 3);
        QTRY_VERIFY(paints.count > before);
        QCOMPARE(grid.cellText(1, 0), QStringLiteral("mudou"));

        // Rows that land in the view's empty part are painted.
        m->clear();
        appendRows(*m, 0, 3);
        QTRY_COMPARE(inserts.size(), 4);
        QTest::qWait(100);
        const int few = paints.count;
        const QImage three = grid.viewport()->grab().toImage();
        appendRows(*m, 3, 2);
        QTRY_COMPARE(inserts.size(), 5);
        QTRY_VERIFY(paints.count > few);
        QVERIFY(grid.viewport()->grab().toImage() != three);
        QCOMPARE(m->rowCount(), 5);
    }
};

QTEST_MAIN(TestGridAppends)
#include "tst_grid_appends.moc"
