// Printed lines composed in place: fit() gives what at(column, Fit(...)) gives,
// and a line emptied with clear() and composed again holds nothing of the
// previous one.
#include "queries/PrintContext.h"

#include <QTest>

using namespace fin;

class TestPrintLine : public QObject {
    Q_OBJECT

private slots:
    void fitMatchesFit_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("padded") << "" << 3 << "AB" << 6;
        QTest::newRow("cut") << "" << 0 << "ABCDEFGH" << 5;
        QTest::newRow("exact") << "" << 2 << "ABC" << 3;
        QTest::newRow("empty text keeps the width") << "" << 4 << "" << 3;
        QTest::newRow("zero width") << "XY" << 5 << "ABC" << 0;
        QTest::newRow("over longer text") << "0123456789" << 2 << "ab" << 4;
        QTest::newRow("inside, shorter than the line") << "0123456789" << 1 << "abcdefgh" << 3;
        QTest::newRow("past the end") << "0123" << 8 << "ab" << 3;
        QTest::newRow("negative column") << "0123" << -2 << "ab" << 3;
        QTest::newRow("accents") << "" << 1 << QStringLiteral("HISTÓRICO ÚNICO") << 12;
    }
    void fitMatchesFit()
    {
        QFETCH(QString, start);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, width);
        PrintLine expected(start);
        expected.at(column, Fit(text, width));
        PrintLine line(start);
        line.fit(column, text, width);
        QCOMPARE(line.text(), expected.text());
    }

    void clearedLineComposedAgain()
    {
        PrintLine line;
        line.at(0, QStringLiteral("SUB-TOTAL Categoria 0101 LONGA")).right(40, QStringLiteral("1.234,56"));
        const QString first = line.text();
        line.clear().at(0, QStringLiteral("SUB-TOTAL")).right(20, QStringLiteral("7,00"));
        QCOMPARE(line.text(), PrintLine().at(0, QStringLiteral("SUB-TOTAL")).right(20, QStringLiteral("7,00")).text());
        QCOMPARE(line.text(), QStringLiteral("SUB-TOTAL") + QString(8, u' ') + QStringLiteral("7,00"));
        // A text taken from the line before it was cleared keeps its own characters.
        QCOMPARE(first.size(), 41);
        QVERIFY(first.startsWith(QStringLiteral("SUB-TOTAL Categoria 0101 LONGA")));
        QVERIFY(first.endsWith(QStringLiteral("1.234,56")));
        // Gaps are blanks, also where the earlier line had text.
        line.clear().at(12, QStringLiteral("X"));
        QCOMPARE(line.text(), QString(12, u' ') + u'X');
    }
};

QTEST_MAIN(TestPrintLine)
#include "tst_printline.moc"
