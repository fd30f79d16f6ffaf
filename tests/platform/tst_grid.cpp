/*
 * Checks the grid model, its number masks and text pool, and the view on top of them. Rows are
 * built between beginRow and endRow or appended as totals, then read back as texts, typed values,
 * colours and hidden values, before and after sorting. Several tests compare a fast path with a
 * plain one: bytes with formatted text, the sort with a reference order, column widths with those
 * of QTableView. Appended rows are announced by flush or later by the event loop, so tests that
 * look through a view flush or wait first. Each test fills a model of its own.
 */
#include "platform/Grid.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace fin;

// Lets an alignment travel inside a QVariant, as the test data of formatString and the reads of
// Qt::TextAlignmentRole need.
Q_DECLARE_METATYPE(Qt::Alignment)

namespace {

// The table view's own fitting of a column, beside the grid's.
class ProbeGrid : public Grid {
public:
    int gridHint(int column) const { return sizeHintForColumn(column); }
    // The qualified name bypasses virtual dispatch, so this is the base class's calculation on the
    // same view, data and font as gridHint.
    int tableHint(int column) const { return QTableView::sizeHintForColumn(column); }
};

// A column's cells in the order sorting must give: empty < number < text
// (reversed when descending), numbers by value, texts without regard to case,
// equal cells in the order they had.
QList<int> referenceOrder(const GridModel& m, int column, Qt::SortOrder order)
{
    QList<int> rows;
    for (int r = 0; r < m.rowCount(); ++r)
        rows << r;
    // Ranks a cell as 0 for empty, 1 for a number and 2 for text; the ranks are compared first,
    // and contents matter just between cells of one rank.
    const auto cls = [&](int r) { return m.cellIsEmpty(r, column) ? 0 : m.cellIsNumber(r, column) ? 1 : 2; };
    const auto compare = [&](int a, int b) {
        if (cls(a) != cls(b))
            return cls(a) < cls(b) ? -1 : 1;
        if (cls(a) == 1) {
            const double x = m.cellValue(a, column).toDouble(), y = m.cellValue(b, column).toDouble();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        return cls(a) == 2 ? m.cellText(a, column).compare(m.cellText(b, column), Qt::CaseInsensitive) : 0;
    };
    // Descending order tests for c > 0 instead of reversing the ascending list, because reversing
    // would also turn round the equal cells. Equal cells give false both ways, as a strict
    // ordering requires.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = compare(a, b);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    return rows;
}

} // namespace

class TestGrid : public QObject {
    Q_OBJECT

    // Columns: document (text), amount (number), due date (date).
    static void fillThree(GridModel& m)
    {
        m.setColumns({{"Documento", Qt::AlignLeft, CellKind::Text, {}},
                      {"Valor", Qt::AlignRight, CellKind::Number, {}},
                      {"Vencimento", Qt::AlignLeft, CellKind::Date, {}}});
        // The rows are picked so that wrong sorting shows: 1000, 20 and 3 order differently as
        // texts, the two 20s reveal an unstable sort, "nf-2" a case-sensitive one, the dates cross
        // a year boundary and the last one is invalid, leaving an empty cell.
        const struct { const char* doc; double amount; QDate due; } rows[] = {
            {"NF-3", 1000, {2024, 1, 1}},
            {"NF-1", 20, {2023, 12, 31}},
            {"nf-2", 3, {2024, 2, 15}},
            {"NF-4", 20, {}},
        };
        for (const auto& r : rows) {
            // On failure QVERIFY leaves this helper and not the test that called it, though the
            // failure is still recorded.
            QVERIFY(m.beginRow());
            m.setText(0, QString::fromLatin1(r.doc));
            m.setNumber(1, r.amount);
            m.setDate(2, r.due);
            m.endRow();
        }
        // The total is 1000 + 20 + 3 + 20 = 1043 and stands in the last row, index 4.
        m.appendTotalRow(QStringLiteral("Total Geral"));
        m.setCellNumber(m.rowCount() - 1, 1, 1043);
    }

    // Total rows are included, so the expected lists of the sorting tests end with "Total Geral".
    static QStringList column(const GridModel& m, int c)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out.append(m.cellText(r, c));
        return out;
    }

private slots:
    void formatString_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<Qt::Alignment>>("alignments");
        // A bar separates the columns, and the first character of each part sets the alignment: <
        // for left, ^ for centre, > for right.
        QTest::newRow("three") << "<Unidade|<Documento|>Valor" << QStringList{"Unidade", "Documento", "Valor"}
                               << QList<Qt::Alignment>{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
        // A marker with nothing after it is still a column, with an empty title.
        QTest::newRow("centre and untitled") << "^Parcela|<" << QStringList{"Parcela", ""}
                                             << QList<Qt::Alignment>{Qt::AlignHCenter, Qt::AlignLeft};
        QTest::newRow("no marker") << "Nome" << QStringList{"Nome"} << QList<Qt::Alignment>{Qt::AlignLeft};
        // An empty format gives no column at all, not one untitled column.
        QTest::newRow("empty") << "" << QStringList{} << QList<Qt::Alignment>{};
    }
    void formatString()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, titles);
        QFETCH(QList<Qt::Alignment>, alignments);
        GridModel m;
        m.setFormat(format);
        // Comes before the loop because the expected lists are indexed by the model's column
        // count.
        QCOMPARE(m.columnCount(), titles.size());
        for (int c = 0; c < m.columnCount(); ++c) {
            QCOMPARE(m.headerData(c, Qt::Horizontal).toString(), titles[c]);
            QCOMPARE(m.column(c).alignment, alignments[c]);
            const auto headerAlign = m.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
            // Masked because a header's alignment may carry a vertical flag too, and just the
            // horizontal part is set by the format.
            QCOMPARE(headerAlign & Qt::AlignHorizontal_Mask, alignments[c]);
        }
    }

    void numberMasks_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        // In a mask the comma asks for grouping and the point marks the decimals; the text is
        // written with the two signs exchanged, and .891 is rounded to ,89.
        QTest::newRow("amount") << 1234567.891 << "#,###,###,##0.00" << "1.234.567,89";
        QTest::newRow("negative") << -1234.5 << "###,###,##0.00" << "-1.234,50";
        // At two decimals -0.001 rounds to zero, and the sign has to go with the digits.
        QTest::newRow("no -0,00") << -0.001 << "#,###,###,##0.00" << "0,00";
        QTest::newRow("no grouping") << 1234.5 << "#########0.00" << "1234,50";
        QTest::newRow("days") << 1234.0 << "#,###,###,##0" << "1.234";
        // A mask without any 0 has no obligatory digit, so zero gives an empty text.
        QTest::newRow("page zero") << 0.0 << "#,###" << "";
        QTest::newRow("rate") << 12.34567 << "########0.0000" << "12,3457";
        // A # after the point is a decimal written when needed: 0.5 stays "0,5" and is not padded
        // to "0,50".
        QTest::newRow("optional decimals") << 0.5 << "#,##0.0#" << "0,5";
        QTest::newRow("prefix") << 10.0 << "R$ #,##0.00" << "R$ 10,00";
        // Rounding carries through all six digits and adds a seventh, so grouping has to be worked
        // out after rounding: 999999.999 becomes 1.000.000,00.
        QTest::newRow("million rounding") << 999999.999 << "#,###,###,##0.00" << "1.000.000,00";
    }
    void numberMasks()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(formatMaskedNumber(value, mask), text);
    }

    // The byte form of a mask writes what format() writes, over values that
    // round half way (exact binary halves and their near misses), negatives
    // that round to zero, -0.0, large and tiny values; masks it does not take
    // are refused, never written differently.
    void numberBytesMatchTheFormat()
    {
        // The masks cover none to nine decimals, grouped and ungrouped digits, optional decimals,
        // leading zeros and text on both sides. Nine decimals is the most the byte form takes; ten
        // are refused below.
        const QStringList masks{QStringLiteral("#,###,###,##0.00"), QStringLiteral("#########0.00"),
                                QStringLiteral("#,###,###,##0"), QStringLiteral("########0.0000"),
                                QStringLiteral("#,##0.0#"), QStringLiteral("0.000"), QStringLiteral("#,###"),
                                QStringLiteral("R$ #,##0.00 (BRL)"), QStringLiteral("000000"),
                                QStringLiteral("#,##0.000000000")};
        QList<double> values{0.0, -0.0, 0.005, 0.015, 0.125, -0.125, 0.375, 1.005, 2.675, 1.115, 0.5, 1.5, 2.5,
                             -2.5, -0.004, -0.005, 999999.995, 999.9995, 1e15, 1e15 + 0.5, 123456789012.345,
                             -9.1e17, 4503599627370497.0, 5e-324, 1e-10, 0.0625, 1e-5, 1.25e-5};
        // Walks evenly through both signs: k / 1000 + 0.0005 lies near the midpoint between two
        // three-decimal values, and k / 8 gives exact ties such as 0.125 at two decimals.
        for (int k = -3000; k <= 3000; ++k)
            values << k / 1000.0 + 0.0005 << k / 8.0 << k / 200.0 << k * 1.005 << k * 12.345;
        // The start value is fixed, so a failing value turns up again on the next run. Shifting by
        // 11 leaves 53 bits, as many as a double holds exactly; the quotient lies from 0 up to but
        // not including 1, and is then centred on zero and scaled by powers from 1 to 1e15.
        quint64 seed = 12345;
        for (int i = 0; i < 5000; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            const double unit = double(seed >> 11) / double(quint64(1) << 53);
            values << (unit - 0.5) * std::pow(10.0, double(i % 16));
        }
        char bytes[NumberMask::kMaxAsciiBytes];
        for (const QString& mask : masks) {
            const NumberMask m = NumberMask::parse(mask);
            for (double v : std::as_const(values)) {
                // A negative length means refused, and that is accepted just when the scaled value
                // reaches 9e18. So -9.1e17 may be refused with two decimals, where it scales to
                // 9.1e19, but must be written by a mask without decimals.
                const int length = m.writeAscii(v, bytes);
                // Refused only past the integer range of the scaled value.
                if (length < 0 && std::fabs(v) * std::pow(10.0, m.decimals) >= 9e18)
                    continue;
                QVERIFY2(length >= 0, qPrintable(mask + QStringLiteral(" %1").arg(v, 0, 'g', 17)));
                // The length is passed along because the text's end is taken from the returned
                // count, not from a terminator in the buffer.
                QCOMPARE(QString::fromLatin1(bytes, length), m.format(v));
            }
        }
        // Not taken: more decimals than the exact digits hold, text beyond ASCII,
        // values past the integer range; infinities write nothing, as format() does.
        QCOMPARE(NumberMask::parse(QStringLiteral("0.0000000000")).writeAscii(1.5, bytes), -1);
        QCOMPARE(NumberMask::parse(QStringLiteral("#,##0.00 €")).writeAscii(1.5, bytes), -1);
        QCOMPARE(NumberMask::parse(QStringLiteral("#,##0.00")).writeAscii(1e19, bytes), -1);
        // A length of 0 is an accepted, empty text, unlike -1, which sends the caller to the
        // general path.
        QCOMPARE(NumberMask::parse(QStringLiteral("#,##0.00")).writeAscii(qInf(), bytes), 0);
    }

    // A grid's number and date cells as bytes are the texts it shows; the
    // cells it cannot write so are refused.
    void numberTextBytesAreTheShownText()
    {
        GridModel m;
        // The same value goes into all four columns of a row, so each kind of cell is tried with
        // whole numbers, fractions, negatives and numbers too large for a date.
        m.setColumns({{QStringLiteral("D"), Qt::AlignLeft, CellKind::Date, {}},
                      {QStringLiteral("T"), Qt::AlignLeft, CellKind::DateTime, QStringLiteral("DD/MM/YY HH:MM:SS")},
                      {QStringLiteral("N"), Qt::AlignLeft, CellKind::Text, {}},
                      {QStringLiteral("I"), Qt::AlignRight, CellKind::Integer, {}}});
        const QList<double> values{45000.0, 45000.99999, 45000.5, -1.0, 0.0, 2958465.0, -0.0, 12345.0, -7.0,
                                   1e14, 3000000.0, 12.25, 1e16};
        char bytes[NumberMask::kMaxAsciiBytes];
        for (double v : values) {
            m.beginRow();
            for (int c = 0; c < 4; ++c)
                m.setNumber(c, v);
            m.endRow();
        }
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < 4; ++c) {
                const double v = m.cellValue(r, c).toDouble();
                // A date cell reads back as a date, which does not convert to a double, so for the
                // first two columns the number comes from the input list. Row r was filled from
                // values[r], which keeps the two in step.
                const double serial = c < 2 ? values[r] : v;
                const int length = m.numberTextAscii(c, serial, bytes);
                // A refusal is allowed at this point, since the caller can fall back on the shown
                // text; what is written must match. The last three comparisons fix which cells are
                // refused and which are not.
                if (length >= 0)
                    QCOMPARE(QString::fromLatin1(bytes, length), m.cellText(r, c));
            }
        // A year past four digits and a fraction in a text column take the general path.
        QCOMPARE(m.numberTextAscii(0, 3000000.0, bytes), -1);
        QCOMPARE(m.numberTextAscii(2, 12.25, bytes), -1);
        // The two bytes are "-7": a whole number in a text column is written without decimals.
        QCOMPARE(m.numberTextAscii(2, -7.0, bytes), 2);
    }

    void displayAndValues()
    {
        GridModel m;
        m.setColumns({{"Texto", Qt::AlignLeft, CellKind::Text, {}},
                      {"Valor", Qt::AlignRight, CellKind::Number, {}},
                      {"Dias", Qt::AlignRight, CellKind::Integer, {}},
                      {"Data", Qt::AlignLeft, CellKind::Date, {}},
                      {"Alterado", Qt::AlignLeft, CellKind::DateTime, {}},
                      {"Bruto", Qt::AlignRight, CellKind::Number, "#########0.00"}});
        // The same 1234.5 goes into columns 1 and 5, showing the default number format, 1.234,50,
        // against the column's own ungrouped mask, 1234,50.
        QVERIFY(m.beginRow());
        m.setText(0, "Cliente A");
        m.setNumber(1, 1234.5);
        m.setNumber(2, -12);
        m.setDate(3, QDate(2024, 3, 5));
        m.setDate(4, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30)));
        m.setNumber(5, 1234.5);
        m.endRow();
        QCOMPARE(column(m, 0), QStringList{"Cliente A"});
        QStringList shown;
        for (int c = 0; c < m.columnCount(); ++c)
            shown.append(m.cellText(0, c));
        QCOMPARE(shown, (QStringList{"Cliente A", "1.234,50", "-12", "05/03/2024", "05/03/2024 14:07", "1234,50"}));
        QCOMPARE(m.cellValue(0, 1), QVariant(1234.5));
        QCOMPARE(m.cellValue(0, 2), QVariant(qlonglong(-12)));
        QCOMPARE(m.cellValue(0, 3), QVariant(QDate(2024, 3, 5)));
        // The shown text stops at the minutes, but the stored value keeps the 30 seconds.
        QCOMPARE(m.cellValue(0, 4).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30)));
        QVERIFY(m.cellIsNumber(0, 1));
        QVERIFY(!m.cellIsNumber(0, 0));

        // A second row: a text overrides the number format; NaN and invalid dates stay empty.
        QVERIFY(m.beginRow());
        m.setText(1, "n/d");
        m.setNumber(2, std::nan(""));
        m.setDate(3, QDate());
        m.endRow();
        QCOMPARE(m.cellText(1, 1), "n/d");
        // The cell's content decides the type of its value: a text in a number column comes back
        // as a string and is not converted.
        QCOMPARE(m.cellValue(1, 1), QVariant("n/d"));
        QVERIFY(m.cellIsEmpty(1, 2));
        QVERIFY(m.cellIsEmpty(1, 3));
        QCOMPARE(m.cellText(1, 2), QString());
        // An empty date cell gives an invalid QVariant, not one that holds an invalid date.
        QVERIFY(!m.cellValue(1, 3).isValid());

        // Alignment: the column's, or by content when asked.
        const auto align = [&](int r, int c) {
            return m.data(m.index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(align(1, 1), Qt::AlignRight);
        // The text "n/d" in the number column moves from right to left, while the number above it
        // stays right. Before the switch both followed the column.
        m.setAlignByContent(true);
        QCOMPARE(align(1, 1), Qt::AlignLeft);
        QCOMPARE(align(0, 1), Qt::AlignRight);
        QCOMPARE(align(0, 0), Qt::AlignLeft);
    }

    void typedSortKeepsTotalsLast()
    {
        GridModel m;
        // Watches the model's signals and indexes through the steps below and turns a breach of
        // the item model's rules into a test failure.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fillThree(m);
        // Announces the rows first, so that each sort works on rows the tester already knows.
        m.flush();

        // By value the order is 3, 20, 20, 1000; compared as texts, "1.000,00" would come first.
        m.sort(1, Qt::AscendingOrder);   // amounts as numbers, not as text
        QCOMPARE(column(m, 0), (QStringList{"nf-2", "NF-1", "NF-4", "NF-3", "Total Geral"}));
        m.sort(1, Qt::DescendingOrder);  // stable: NF-1 before NF-4 as before
        QCOMPARE(column(m, 0), (QStringList{"NF-3", "NF-1", "NF-4", "nf-2", "Total Geral"}));
        // NF-4 has no due date, and empty cells come before any date when ascending.
        m.sort(2, Qt::AscendingOrder);   // dates across years; empty first
        QCOMPARE(column(m, 0), (QStringList{"NF-4", "NF-1", "NF-3", "nf-2", "Total Geral"}));
        m.sort(0, Qt::AscendingOrder);   // texts without regard to case
        QCOMPARE(column(m, 0), (QStringList{"NF-1", "nf-2", "NF-3", "NF-4", "Total Geral"}));
        // After four sorts the total is still the last row and keeps its amount, and dataRowCount
        // leaves it out.
        QVERIFY(m.isTotalRow(4));
        QCOMPARE(m.cellText(4, 1), "1.043,00");
        QCOMPARE(m.dataRowCount(), 4);
    }

    void sortReadsTextsOfTypedColumns()
    {
        // Cells filled as formatted text in typed columns still sort by value.
        GridModel m;
        m.setColumns({{"Valor", Qt::AlignRight, CellKind::Number, {}}, {"Data", Qt::AlignLeft, CellKind::Date, {}}});
        // By text "1.500,00" would come before "200,50"; by value it is the largest.
        const QStringList amounts{"1.500,00", "200,50", "-3,00"};
        // By text "01/01/2024" would come first, although it is the latest of the three dates.
        const QStringList dates{"01/01/2024", "31/12/2023", "15/06/2023"};
        for (int i = 0; i < 3; ++i) {
            m.beginRow();
            m.setText(0, amounts[i]);
            m.setText(1, dates[i]);
            m.endRow();
        }
        m.sort(0);
        QCOMPARE(column(m, 0), (QStringList{"-3,00", "200,50", "1.500,00"}));
        m.sort(1);
        QCOMPARE(column(m, 1), (QStringList{"15/06/2023", "31/12/2023", "01/01/2024"}));
    }

    // Texts sort as a case-insensitive comparison orders them, also when a
    // column stores a text more than once (past its lookup limit) and holds
    // numbers and empty cells besides; numbers across their signs.
    void sortMatchesTheComparison()
    {
        GridModel m;
        m.setColumns({{"Nome", Qt::AlignLeft, CellKind::Text, {}}, {"Valor", Qt::AlignRight, CellKind::Number, {}}});
        // Holds accented and plain spellings, upper and lower case pairs, Greek letters, a shared
        // prefix and a character outside the basic plane, which takes two UTF-16 units.
        const QStringList names{"Ávila", "avila", "AVILA", "Érica", "erica", "Zé", "zeca", "ZE", "Ωmega", "ωmega",
                                "a", "A", "ab", "Ab c", "\U0001F600 riso", "Ç", "ç"};
        constexpr int rows = 3 * 4096 + 500;   // past the lookup limit of a column's pool
        for (int r = 0; r < rows; ++r) {
            QVERIFY(m.beginRow());
            // Mixes all three classes into one column: numbers from -2.5 to 1.5, empty cells where
            // 13 divides r, and texts that come from the short list above or from numbered
            // clients.
            if (r % 11 == 3)
                m.setNumber(0, (r % 5) - 2.5);
            else if (r % 13 != 0)
                m.setTextUtf8(0, (r % 3 ? names[r % names.size()] : QString("Cliente %1").arg(r % 5000)).toUtf8());
            // Odd rows give negatives and even rows positives, with zeros of both signs: row 41
            // stores -0.0 and row 86 stores 0.0. The two are equal and have to keep their order.
            if (r % 17)
                m.setNumber(1, r % 2 ? -double(r % 41) : (r % 43) * 0.5);
            m.endRow();
        }
        for (const int column : {0, 1})
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                // Each row is noted as its sorted cell joined with the other column's cell, so
                // that an exchange of two rows with equal sort cells can still show.
                QList<QString> before;
                for (int r = 0; r < m.rowCount(); ++r)
                    before << m.cellText(r, column) + u'|' + m.cellText(r, 1 - column);
                QList<QString> expected;
                // The reference reads the model, so it has to be computed before the sort changes
                // it. Each round starts from the order the previous one left.
                for (int r : referenceOrder(m, column, order))
                    expected << before[r];
                m.sort(column, order);
                QList<QString> after;
                for (int r = 0; r < m.rowCount(); ++r)
                    after << m.cellText(r, column) + u'|' + m.cellText(r, 1 - column);
                QVERIFY2(after == expected, qPrintable(QString("column %1 order %2").arg(column).arg(int(order))));
            }
    }

    // A column keeps four-byte cells until a value needs eight; every value
    // reads back the same before and after the column widens, across blocks,
    // in a grid column and in a hidden key.
    void cellsKeepTheirValuesWhenAColumnWidens()
    {
        GridModel m;
        m.setColumns({{"Misto", Qt::AlignLeft, CellKind::Text, {}}});
        // The name is turned into a number once, and the loops below use that number for all 70000
        // rows.
        const int key = m.hiddenKey("chave");
        struct Value {
            bool text, empty;
            double number;
            bool narrow;   // fits four bytes: set while filling; the others afterwards
        };
        // The limits are tried from both sides: 1073741823 and -1073741824 are the last values
        // that fit, and one step beyond each is wide. -0.0 is wide as well although it equals 0.0,
        // because its sign has to be kept.
        const QList<Value> values{{false, true, 0, true},        {true, false, 0, true},
                                  {false, false, 0.0, true},     {false, false, -1.0, true},
                                  {false, false, 1073741823.0, true}, {false, false, -1073741824.0, true},
                                  {false, false, 45000.0, true}, {false, false, 1073741824.0, false},
                                  {false, false, -1073741825.0, false}, {false, false, -0.0, false},
                                  {false, false, 1e300, false},  {false, false, 0.25, false}};
        constexpr int rows = 70000;   // more than two blocks
        const auto valueOf = [&](int r) -> const Value& { return values[r % values.size()]; };
        // The first pass leaves the rows with wide values empty, so the column is still narrow
        // when check() first runs.
        for (int r = 0; r < rows; ++r) {
            m.beginRow();
            const Value& v = valueOf(r);
            if (v.text)
                m.setText(0, QString("T%1").arg(r % 1000));
            else if (!v.empty && v.narrow) {
                m.setNumber(0, v.number);
                m.setHiddenNumber(key, v.number);
            }
            m.endRow();
        }
        const auto check = [&] {
            for (int r = 0; r < rows; ++r) {
                const Value& v = valueOf(r);
                if (v.text) {
                    QCOMPARE(m.cellText(r, 0), QString("T%1").arg(r % 1000));
                } else if (v.empty || (!v.narrow && m.cellIsEmpty(r, 0))) {
                    // A wide row that is still empty is accepted, since the first check runs
                    // before those values are set.
                    QVERIFY(m.cellIsEmpty(r, 0));
                } else {
                    // Equality alone cannot tell -0.0 from 0.0, so the sign bits are compared too,
                    // in the visible cell and in the hidden value.
                    const double got = m.cellValue(r, 0).toDouble(), hidden = m.hiddenValue(r, key).toDouble();
                    QVERIFY2(got == v.number && std::signbit(got) == std::signbit(v.number), qPrintable(QString::number(r)));
                    QVERIFY2(hidden == v.number && std::signbit(hidden) == std::signbit(v.number), qPrintable(QString::number(r)));
                }
            }
        };
        check();
        // The wide values arrive in a column that already holds narrow ones in each block, so
        // widening has to convert stored cells and not just new ones.
        for (int r = 0; r < rows; ++r)
            if (!valueOf(r).narrow) {
                m.setCellNumber(r, 0, valueOf(r).number);
                m.setHiddenValue(r, key, valueOf(r).number);
            }
        check();
        // Closes the gap that check() leaves open: after the second pass no wide row may still be
        // empty.
        for (int r = 0; r < rows; ++r)
            QVERIFY(valueOf(r).empty == m.cellIsEmpty(r, 0));
    }

    void coloursAndHiddenValuesFollowTheirRows()
    {
        GridModel m;
        fillThree(m);
        m.setRowColor(0, rowcolor::Overdue);     // NF-3
        m.setRowColor(1, rowcolor::NotDue);      // NF-1
        m.setRowColor(2, rowcolor::Grouped);
        // An invalid colour removes the one just set, so the row goes back to having no
        // background.
        m.setRowColor(2, QColor());              // nf-2: colour taken away
        m.setHiddenValue(0, "chave", "R|001|NF-3");
        m.setHiddenValue(1, "chave", "R|001|NF-1");
        m.setHiddenValue(1, "vencimento", QDate(2023, 12, 31));
        // Hidden values can be reached by number as well as by name, and the number 5 must not
        // collide with the two named keys.
        m.setHiddenValue(0, 5, 42);
        // The order becomes NF-1, nf-2, NF-3, NF-4, so old row 1 is now row 0 and old row 0 is row
        // 2. Colours and hidden values are checked at the new positions.
        m.sort(0);
        QCOMPARE(m.cellText(0, 0), "NF-1");
        QCOMPARE(m.rowColor(0), rowcolor::NotDue);
        QCOMPARE(m.data(m.index(0, 2), Qt::BackgroundRole).value<QBrush>().color(), rowcolor::NotDue);
        QCOMPARE(m.rowColor(2), rowcolor::Overdue);
        QVERIFY(!m.rowColor(1).isValid());
        QVERIFY(!m.data(m.index(1, 0), Qt::BackgroundRole).isValid());
        QCOMPARE(m.hiddenValue(0, "chave"), QVariant("R|001|NF-1"));
        QCOMPARE(m.hiddenValue(0, "vencimento"), QVariant(QDate(2023, 12, 31)));
        QCOMPARE(m.hiddenValue(2, "chave"), QVariant("R|001|NF-3"));
        QCOMPARE(m.hiddenValue(2, 5), QVariant(qlonglong(42)));
        // A key not set on this row, an unknown name and an unknown number all give an invalid
        // value, and reading them is no error.
        QVERIFY(!m.hiddenValue(1, "chave").isValid());
        QVERIFY(!m.hiddenValue(1, "inexistente").isValid());
        QVERIFY(!m.hiddenValue(0, 99).isValid());

        // Builder form, and clear() keeps the columns but forgets the rows.
        m.clear();
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.columnCount(), 3);
        m.beginRow();
        // Without a row number these setters act on the row being built, so they belong between
        // beginRow and endRow. The key name still works after clear().
        m.setRowColor(rowcolor::Dda);
        m.setHidden("chave", "X");
        m.endRow();
        QCOMPARE(m.rowColor(0), rowcolor::Dda);
        QCOMPARE(m.hiddenValue(0, "chave"), QVariant("X"));
    }

    void capacity()
    {
        GridModel m;
        m.setFormat("<A");
        m.setCapacity(2);
        QVERIFY(m.beginRow());
        // Starting a row while another is open closes the first one: both are counted although
        // endRow is not called.
        QVERIFY(m.beginRow());
        QVERIFY(m.isFull());
        QVERIFY(!m.beginRow());
        m.setText(0, "ignored");   // no row being built: nothing happens
        QCOMPARE(m.rowCount(), 2);
        // The limit of 2 applies to beginRow and not to totals; the returned index is that of the
        // new last row.
        QCOMPARE(m.appendTotalRow("Total Geral"), 2);   // totals still fit
        QCOMPARE(m.cellText(1, 0), QString());
    }

    void stringPoolStoresEachTextOnce()
    {
        StringPool pool;
        QCOMPARE(pool.intern(u""), 0u);
        const quint32 a = pool.intern(u"CLIENTE");
        QCOMPARE(pool.intern(QStringLiteral("CLIENTE")), a);
        QList<quint32> ids;
        for (int i = 0; i < 5000; ++i)
            ids.append(pool.intern(QString::number(i)));
        // Read back after all the insertions, so the ids given out early must stay valid while the
        // pool grows.
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(pool.view(ids[i]), QString::number(i));
        // That is the empty text, "CLIENTE" and 5000 numbers; the second request for "CLIENTE"
        // added nothing.
        QCOMPARE(pool.size(), 5002u);
        QCOMPARE(pool.text(a), "CLIENTE");
    }

    void memoryPerRowWithinBudget()
    {
        // 20 columns as a position screen fills them: repeated codes and names,
        // a unique document number, amounts and dates, a colour and a hidden key.
        constexpr int rows = 20000;
        GridModel m;
        QList<GridColumn> cols;
        for (int c = 0; c < 20; ++c)
            cols.append({QString("C%1").arg(c), Qt::AlignLeft, c < 10 ? CellKind::Text : (c < 16 ? CellKind::Number : CellKind::Date), {}});
        m.setColumns(cols);
        m.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            m.beginRow();
            m.setText(0, QString("UN%1").arg(r % 8));
            m.setText(1, QString("C"));
            m.setText(2, QString("%1").arg(r % 500, 5, 10, QChar('0')));
            m.setText(3, QString("Cliente Número %1 Ltda").arg(r % 500));
            m.setText(4, QString("DUPLICATA"));
            m.setText(5, QString("%1").arg(r, 8, 10, QChar('0')));
            // Most text columns repeat a small set of values, which the pool stores once. Column 5
            // and the hidden key differ in each row and are stored in full, so they weigh most on
            // the text side.
            m.setText(6, QString("%1").arg(r % 12 + 1));
            m.setText(7, QString("APL%1").arg(r % 40));
            m.setText(8, QString("%1").arg(r % 30));
            m.setText(9, QString("R$"));
            for (int c = 10; c < 16; ++c)
                m.setNumber(c, r * 1.25 + c);
            for (int c = 16; c < 20; ++c)
                m.setDate(c, QDate(2024, 1, 1).addDays(r % 700));
            m.setRowColor(r % 2 ? rowcolor::Overdue : rowcolor::NotDue);
            m.setHidden(0, QString("R|%1").arg(r));
            m.endRow();
        }
        // Everything the model reports is spread over its rows, fixed costs included; at 20000
        // rows the limit of 600 amounts to 12 million bytes.
        const double perRow = double(m.memoryBytes()) / rows;
        QVERIFY2(perRow <= 600, qPrintable(QString("%1 bytes per row").arg(perRow)));
        // The last row, 19999, is padded to eight digits. Reading it shows that the savings have
        // not cost any content.
        QCOMPARE(m.cellText(rows - 1, 5), "00019999");
        QCOMPARE(m.hiddenValue(rows - 1, 0), QVariant("R|19999"));
    }

    // Fitting a column to its contents gives the table view's own width.
    void fittedWidthsAreTheTableViews()
    {
        ProbeGrid grid;
        GridModel& m = *grid.gridModel();
        m.setColumns({{"Nome", Qt::AlignLeft, CellKind::Text, {}}, {"Valor", Qt::AlignRight, CellKind::Number, {}},
                      {"Data", Qt::AlignLeft, CellKind::Date, {}}, {"Vazio", Qt::AlignLeft, CellKind::Text, {}},
                      {"Histórico", Qt::AlignLeft, CellKind::Text, {}}});
        // Narrow and wide letters, kerning pairs and other scripts are mixed so that the longest
        // text is not simply the widest one.
        const QStringList names{"iiii", "WWWW", "Ação Ltda", "AVAVAVAVAV", "Ωμέγα", "mmmmmmmmm", "il1|", "\U0001F600"};
        // Words the font kerns or joins, spaces beside them, and numbers of equal
        // width; the first two have the same letters and only kerning tells them apart.
        const QStringList histories{QString("To").repeated(15) + " %1", QString("T").repeated(15) + QString("o").repeated(15) + " %1",
                                    "Venda conforme pedido %1", "office affine %1 fiord", "AV %1 To. Wa, Yo", "%1 T", "L' %1"};
        for (int r = 0; r < 3000; ++r) {
            m.beginRow();
            m.setText(0, names[r % names.size()].repeated(1 + r % 3));
            m.setNumber(1, (r % 2 ? -1 : 1) * r * 1111.11);
            m.setDate(2, QDate(2024, 1, 1).addDays(r));
            // Multiplying by 7919 scatters the digits, so neighbouring rows differ, and padding to
            // eight digits keeps the numbers equally long.
            m.setText(4, histories[r % histories.size()].arg(r * 7919 % 100000, 8, 10, QChar(u'0')));
            m.endRow();
        }
        m.flush();
        // The first round measures a grid that is not shown, the second one shown and scrolled,
        // since the rows sampled depend on what is visible.
        for (const bool shown : {false, true}) {
            if (shown) {
                grid.resize(400, 300);
                grid.show();
                QVERIFY(QTest::qWaitForWindowExposed(&grid));
                grid.verticalScrollBar()->setValue(1200);   // the sample starts in view
            }
            for (int c = 0; c < m.columnCount(); ++c)
                QCOMPARE(grid.gridHint(c), grid.tableHint(c));
            // A precision of 0 measures the visible rows alone, and -1 measures all of them. With
            // 3000 rows the default of 1000 takes a part, so the three settings look at different
            // rows.
            grid.horizontalHeader()->setResizeContentsPrecision(shown ? -1 : 0);
            for (int c = 0; c < m.columnCount(); ++c)
                QCOMPARE(grid.gridHint(c), grid.tableHint(c));
            // Restores the default, so the second round starts from the same setting as the first.
            grid.horizontalHeader()->setResizeContentsPrecision(1000);
        }
    }

    void viewIsWired()
    {
        Grid grid;
        grid.setObjectName("grdconsulta");
        GridModel& m = *grid.gridModel();
        fillThree(m);
        grid.resize(500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // fillThree does not flush, so the comparison is repeated while events are processed until
        // the five rows have been announced.
        QTRY_COMPARE(grid.verticalHeader()->count(), 5);   // appended rows announced by the event loop
        QCOMPARE(grid.horizontalHeader()->count(), 3);

        QSignalSpy header(&grid, &Grid::headerClicked);
        const auto clickTitle = [&](int c) {
            QHeaderView* h = grid.horizontalHeader();
            // The position is converted to viewport coordinates, so the click also lands on the
            // right title when columns are scrolled.
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 5, 5));
        };
        // The first click sorts ascending and brings the amount 3 to the top, the second reverses
        // the order and brings 1000. The total stays last both times.
        clickTitle(1);
        QCOMPARE(header.count(), 1);
        QCOMPARE(grid.cellText(0, 0), "nf-2");
        clickTitle(1);
        QCOMPARE(grid.cellText(0, 0), "NF-3");
        QCOMPARE(m.sortOrder(), Qt::DescendingOrder);
        QCOMPARE(grid.cellText(4, 0), "Total Geral");

        // The four numbers are top row, left column, bottom row and right column; the current cell
        // is set to the top of the range.
        grid.selectRange({1, 0, 2, 1});
        QCOMPARE(grid.selectedRanges(), (QList<GridRange>{{1, 0, 2, 1}}));
        QCOMPARE(grid.currentRow(), 1);

        QSignalSpy copy(&grid, &Grid::copyRequested);
        // F2 and Ctrl+C both ask for a copy, hence the two signals.
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(copy.count(), 2);

        QSignalSpy dbl(&grid, &Grid::rowDoubleClicked);
        const QRect cell = grid.visualRect(m.index(2, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());   // the press a double click follows
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(dbl.first().first().toInt(), 2);

        // A new query: the rows go, the titles stay, the sort mark goes.
        m.clear();
        QCOMPARE(grid.verticalHeader()->count(), 0);
        QCOMPARE(grid.horizontalHeader()->count(), 3);
        QVERIFY(!grid.horizontalHeader()->isSortIndicatorShown());

        // A click on a title keeps the current cell on its row (pressing the
        // title made the top row's cell of that column current) and the scroll
        // position, and clears the selection.
        m.setColumns({{"Documento", Qt::AlignLeft, CellKind::Text, {}}, {"Valor", Qt::AlignRight, CellKind::Number, {}}});
        for (int r = 0; r < 500; ++r) {
            m.beginRow();
            m.setText(0, QString("NF-%1").arg(r, 3, 10, QChar('0')));
            // 37 and 500 have no common factor, so each amount from 0 to 499 occurs once. There
            // are no ties, and NF-000 with amount 0 is the first row after an ascending sort.
            m.setNumber(1, (r * 37) % 500);
            m.endRow();
        }
        m.flush();
        grid.selectRange({200, 0, 205, 1});
        grid.verticalScrollBar()->setValue(150);
        const int scrolled = grid.verticalScrollBar()->value();
        // The row is remembered by its text, since its number changes with the sort.
        const QString topRow = grid.cellText(grid.rowAt(0), 0);
        // Makes sure the view really scrolled; with the first row on top, the checks below could
        // pass without proving anything.
        QVERIFY(topRow != grid.cellText(0, 0));
        clickTitle(1);
        QCOMPARE(grid.cellText(grid.currentRow(), 0), topRow);
        QCOMPARE(grid.currentIndex().column(), 1);
        // The current cell has moved to a row that may be far away, and the view must not scroll
        // after it.
        QCOMPARE(grid.verticalScrollBar()->value(), scrolled);
        QVERIFY(grid.selectedRanges().isEmpty());
        QCOMPARE(grid.cellText(0, 0), "NF-000");
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
