// The row of an empty result: shown in the first column, counted as no data.
#include "platform/GridRows.h"

#include <QTest>

using namespace fin;

class TestGridRows : public QObject {
    Q_OBJECT

private slots:
    void noMovementRow_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default caption") << QString() << "Sem movimento ";
        QTest::newRow("caption of its own") << "Sem movimento" << "Sem movimento";
    }
    void noMovementRow()
    {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        GridModel m;
        // A first column of amounts shows the caption as it stands.
        m.setColumns({{"Valor", Qt::AlignRight, CellKind::Number, {}}, {"Nome", Qt::AlignLeft, CellKind::Text, {}}});
        const int row = caption.isNull() ? appendNoMovementRow(m) : appendNoMovementRow(m, caption);
        QCOMPARE(row, 0);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.dataRowCount(), 0);
        QVERIFY(m.isTotalRow(0));
        QCOMPARE(m.cellText(0, 0), expected);
        QVERIFY(m.cellIsEmpty(0, 1));
        // Sorting keeps it where it is, and the grid still holds no data row.
        m.sort(0, Qt::DescendingOrder);
        QCOMPARE(m.cellText(0, 0), expected);
        QCOMPARE(m.dataRowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestGridRows)
#include "tst_gridrows.moc"
