// Date masks as the windows write them, turned into Qt's formats; the grid's
// cells and the formatting routine write a date alike for every mask.
#include "platform/Grid.h"
#include "platform/Masks.h"
#include "services/ModFormata.h"

#include <QtTest>

using namespace fin;

// The first test fixes the translation of masks letter by letter; the second compares two users of
// masks with each other, so a change in only one of them shows.
class TestMasks : public QObject {
    Q_OBJECT

private slots:
    void qtFormat_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("qt");
        QTest::newRow("date") << "DD/MM/YYYY" << "dd/MM/yyyy";
        // MM is read by its place: the first is the month, the one after HH the minutes, which Qt
        // writes as mm. In MM/YYYY HH:MM below, both readings occur in one mask.
        QTest::newRow("minutes after hours") << "DD/MM/YYYY HH:MM:SS" << "dd/MM/yyyy HH:mm:ss";
        QTest::newRow("NN is minutes") << "HH:NN" << "HH:mm";
        QTest::newRow("month before hours") << "MM/YYYY HH:MM" << "MM/yyyy HH:mm";
        QTest::newRow("compact") << "YYYYMMDD" << "yyyyMMdd";
        QTest::newRow("two-digit year") << "DD/MM/YY" << "dd/MM/yy";
        QTest::newRow("lower case") << "dd/mm/yyyy hh:mm" << "dd/MM/yyyy HH:mm";
        QTest::newRow("other letters quoted") << "DD de MM" << "dd 'd''e' MM";
        QTest::newRow("empty") << "" << "";
    }

    void qtFormat()
    {
        QFETCH(QString, mask);
        QFETCH(QString, qt);
        QCOMPARE(MaskToQtDateFormat(mask), qt);
    }

    void gridAndFormattingAgree_data()
    {
        QTest::addColumn<QString>("mask");
        for (const char* m : {"DD/MM/YYYY", "DD/MM/YYYY HH:MM", "DD/MM/YYYY HH:MM:SS", "YYYYMMDD", "MM/YYYY", "YYYYMM"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }

    void gridAndFormattingAgree()
    {
        QFETCH(QString, mask);
        // Day, month, hour, minute and second are all single digits, so a missing leading zero on
        // either side shows: the full mask needs 09/02/2024 07:05:03.
        const QDateTime when(QDate(2024, 2, 9), QTime(7, 5, 3));
        GridModel m;
        m.addColumn(QStringLiteral("Data"), Qt::AlignLeft, CellKind::DateTime, mask);
        m.beginRow();
        m.setDate(0, when);
        m.endRow();
        // Neither side is compared with a fixed text, so this proves agreement only; the table of
        // formats above holds the exact values.
        QCOMPARE(m.cellText(0, 0), FormatDate(when, mask));
    }
};

QTEST_GUILESS_MAIN(TestMasks)
#include "tst_masks.moc"
