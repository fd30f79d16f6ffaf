// The grid's fast fill path: texts given as UTF-8 bytes land in the same pool
// entries as the same texts given as QString, the per-column memory of recent
// texts never hands out a wrong cell, and date cells are written by calendar
// arithmetic exactly as the masks ask.
#include "platform/Grid.h"

#include <QTest>

using namespace fin;

namespace {

QUtf8StringView u8(const QByteArray& bytes)
{
    return QUtf8StringView(bytes.constData(), bytes.size());
}

// A day serial (days from 1899-12-30, time as the fraction).
double serialOf(const QDate& d, int seconds = 0)
{
    return double(QDate(1899, 12, 30).daysTo(d)) + seconds / 86400.0;
}

} // namespace

class TestGridFill : public QObject {
    Q_OBJECT

private slots:
    // One index per text, whichever form it came in; lengths around the hash's
    // four-unit steps, texts beyond ASCII, and enough texts to make the pool grow.
    void poolGivesOneIndexPerText()
    {
        StringPool pool;
        QStringList texts = {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("abcd"),
                             QStringLiteral("abcde"), QStringLiteral("abcdefgh"), QStringLiteral("abcdefghi"),
                             QStringLiteral("ação"), QStringLiteral("São Paulo – Filial"), QStringLiteral("€")};
        for (int i = 0; i < 5000; ++i)
            texts << QStringLiteral("NF %1").arg(i, 6, 10, QLatin1Char('0'));
        QList<quint32> indexes;
        for (const QString& t : texts)
            indexes << pool.intern(u8(t.toUtf8()));
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(pool.intern(QStringView(texts[i])), indexes[i]);
            QCOMPARE(pool.view(indexes[i]).toString(), texts[i]);
        }
        QCOMPARE(qsizetype(pool.size()), texts.size() + 1);   // and the empty text, index 0
        QCOMPARE(pool.intern(QUtf8StringView()), 0u);
    }

    // Texts that share length, first, middle and last bytes take the same slot
    // of a column's recent texts; each row still shows its own text, through
    // the bytes and the QString paths alike, and after clear() nothing stale comes back.
    void recentTextsNeverMixTexts()
    {
        GridModel m;
        m.setColumns({{"Código", Qt::AlignLeft, CellKind::Text, {}}, {"Nome", Qt::AlignLeft, CellKind::Text, {}}});
        const QList<QByteArray> codes = {"A1xB", "A2xB", "A1xB", "A3xB", "A2xB", "", "ção", "A1xB",
                                         "uma descrição bem mais longa que a memória", "A3xB"};
        for (const QByteArray& c : codes) {
            QVERIFY(m.beginRow());
            m.setTextUtf8(0, u8(c));
            m.setText(1, QString::fromUtf8(c));
            m.endRow();
        }
        for (int r = 0; r < codes.size(); ++r) {
            QCOMPARE(m.cellText(r, 0), QString::fromUtf8(codes[r]));
            QCOMPARE(m.cellText(r, 1), m.cellText(r, 0));
            QCOMPARE(m.cellIsEmpty(r, 0), codes[r].isEmpty());
        }

        m.clear();
        for (const QByteArray& c : {QByteArray("A3xB"), QByteArray("A2xB")}) {
            QVERIFY(m.beginRow());
            m.setTextUtf8(0, u8(c));
            m.endRow();
        }
        QCOMPARE(m.cellText(0, 0), QStringLiteral("A3xB"));
        QCOMPARE(m.cellText(1, 0), QStringLiteral("A2xB"));
    }

    // The hidden setters without QVariant keep what setHidden() keeps, with the
    // key typed by its first value.
    void hiddenTextsAndNumbersAsSetHidden()
    {
        GridModel fast, plain;
        for (GridModel* m : {&fast, &plain})
            m->setColumns({{"Doc", Qt::AlignLeft, CellKind::Text, {}}});
        const int unitF = fast.hiddenKey("unidade"), amountF = fast.hiddenKey("valor"), mixedF = fast.hiddenKey("misto");
        const int unitP = plain.hiddenKey("unidade"), amountP = plain.hiddenKey("valor"), mixedP = plain.hiddenKey("misto");
        const struct { const char* unit; double amount; } rows[] = {{"MATRIZ", 10.5}, {"FILIAL SP", -3}, {"", NAN}, {"MATRIZ", 0}};
        for (const auto& r : rows) {
            QVERIFY(fast.beginRow() && plain.beginRow());
            fast.setHiddenUtf8(unitF, QUtf8StringView(r.unit));
            plain.setHidden(unitP, QString::fromUtf8(r.unit));
            fast.setHiddenNumber(amountF, r.amount);
            plain.setHidden(amountP, r.amount);
            // A key first given a text keeps later numbers as texts.
            if (&r == rows) {
                fast.setHiddenUtf8(mixedF, "texto");
                plain.setHidden(mixedP, QStringLiteral("texto"));
            } else {
                fast.setHiddenNumber(mixedF, r.amount);
                plain.setHidden(mixedP, r.amount);
            }
            fast.endRow();
            plain.endRow();
        }
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(fast.hiddenValue(r, "unidade"), plain.hiddenValue(r, "unidade"));
            QCOMPARE(fast.hiddenValue(r, "valor"), plain.hiddenValue(r, "valor"));
            QCOMPARE(fast.hiddenValue(r, "misto"), plain.hiddenValue(r, "misto"));
        }
        QCOMPARE(fast.hiddenValue(0, "valor"), QVariant(10.5));
        QVERIFY(!fast.hiddenValue(2, "unidade").isValid());
        QVERIFY(!fast.hiddenValue(2, "valor").isValid());
        QCOMPARE(fast.hiddenValue(1, "misto"), QVariant(QStringLiteral("-3")));
    }

    void dateCells_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<int>("kind");   // CellKind
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        const int date = int(CellKind::Date), dateTime = int(CellKind::DateTime);
        QTest::newRow("leap day") << serialOf({2024, 2, 29}) << date << "" << "29/02/2024";
        QTest::newRow("day after a leap day") << serialOf({2024, 3, 1}) << date << "" << "01/03/2024";
        QTest::newRow("1900 has no leap day") << 60.0 << date << "" << "28/02/1900";
        QTest::newRow("1900-03-01") << 61.0 << date << "" << "01/03/1900";
        QTest::newRow("2000 is a leap year") << serialOf({2000, 2, 29}) << date << "" << "29/02/2000";
        QTest::newRow("2100 is not") << serialOf({2100, 2, 28}) + 1 << date << "" << "01/03/2100";
        QTest::newRow("epoch") << 0.0 << date << "" << "30/12/1899";
        QTest::newRow("before the epoch") << -1.0 << date << "" << "29/12/1899";
        QTest::newRow("long before, with time") << -36521.25 << dateTime << "" << "01/01/1800 18:00";
        QTest::newRow("year end") << serialOf({2023, 12, 31}, 86399) << dateTime << "DD/MM/YYYY HH:MM:SS"
                                  << "31/12/2023 23:59:59";
        QTest::newRow("rounds into the next day") << serialOf({2023, 12, 31}) + 0.99999999 << dateTime
                                                  << "DD/MM/YYYY HH:MM:SS" << "01/01/2024 00:00:00";
        QTest::newRow("time on a date column is not shown") << serialOf({2024, 7, 4}, 3600) << date << "" << "04/07/2024";
        QTest::newRow("month and year") << serialOf({2024, 7, 4}) << date << "MM/YYYY" << "07/2024";
        QTest::newRow("two-digit year, minutes as NN") << serialOf({2009, 1, 2}, 3 * 3600 + 4 * 60) << dateTime
                                                       << "DD.MM.YY HH:NN" << "02.01.09 03:04";
        QTest::newRow("letters of the mask copied") << serialOf({2024, 7, 4}) << date << "DD de MM" << "04 de 07";
        QTest::newRow("first year") << serialOf({1, 1, 1}) << date << "" << "01/01/0001";
        QTest::newRow("last four-digit year") << serialOf({9999, 12, 31}) << date << "" << "31/12/9999";
        QTest::newRow("five-digit year as Qt writes it") << serialOf({10000, 1, 1}) << date << ""
                                                          << QDate(10000, 1, 1).toString(QStringLiteral("dd/MM/yyyy"));
    }
    void dateCells()
    {
        QFETCH(double, serial);
        QFETCH(int, kind);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        GridModel m;
        m.setColumns({{"Data", Qt::AlignLeft, CellKind(kind), mask}});
        QVERIFY(m.beginRow());
        m.setDateSerial(0, serial);
        m.endRow();
        QCOMPARE(m.cellText(0, 0), expected);
    }
};

QTEST_GUILESS_MAIN(TestGridFill)
#include "tst_gridfill.moc"
