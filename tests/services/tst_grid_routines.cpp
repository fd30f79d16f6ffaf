// The shared grid routines over the result grids of a window, and the loop
// from a statement's records to a grid.
#include "db/Database.h"
#include "db/FieldIndexes.h"
#include "platform/Clipboard.h"
#include "platform/Grid.h"
#include "services/ModGrid.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QtTest>
#include <QWidget>

using namespace fin;

namespace {

// A window with the result grid and, when asked, the totals grid.
struct Window {
    // The grids are created as children of this widget, which deletes them when the window goes
    // out of scope; the two pointers below own nothing.
    QWidget widget;
    Grid* result = nullptr;
    Grid* totals = nullptr;
    explicit Window(bool withResult = true, bool withTotals = false)
    {
        if (withResult) {
            result = new Grid(&widget);
            // The tests pass the routines the window alone, so this object name is what marks the
            // child as the result grid.
            result->setObjectName(kResultGridName);
        }
        if (withTotals) {
            totals = new Grid(&widget);
            totals->setObjectName(kTotalsGridName);
        }
    }
};

// Appends one row per list, cells from column 0 on. The columns must be laid out first, and a
// short list leaves the remaining cells of its row unset.
void fill(Grid* grid, const QList<QStringList>& rows)
{
    GridModel* m = grid->gridModel();
    for (const QStringList& row : rows) {
        m->beginRow();
        for (int c = 0; c < row.size(); ++c)
            m->setText(c, row[c]);
        m->endRow();
    }
    m->flush();
}

// Five records numbered 1 to 5.
const QString kFiveRows = QStringLiteral(
    "SELECT 1 AS N UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5");

} // namespace

// The macro specialises a Qt template, so it stands outside the namespaces and names the type in
// full. copySelection_data() declares a test column of this type.
Q_DECLARE_METATYPE(fin::GridRange)

class TestGridRoutines : public QObject {
    Q_OBJECT

private slots:
    void layoutFromTitles()
    {
        Window w;
        // A layout is InitGrid, one SetGridHeader per column from left to right, then
        // FinishGridLayout; the third title therefore ends up as column 2.
        InitGrid(&w.widget);
        for (const char* title : {"Documento", "Vencimento", "Valor"})
            SetGridHeader(&w.widget, QString::fromLatin1(title));
        FinishGridLayout(&w.widget);
        GridModel* m = w.result->gridModel();
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->column(2).title, QStringLiteral("Valor"));
        QVERIFY(w.result->columnWidth(0) >= w.result->fontMetrics().horizontalAdvance(QStringLiteral("Documento")));

        // The next query lays out fewer columns: the old ones go, and a column
        // aligned for its amounts starts afresh.
        fill(w.result, {{"NF", "01/01/2024", "10,00"}});
        AdjustFormGrids(&w.widget);
        // 10,00 reads as an amount, so adjusting turns column 2 to the right. The layouts that
        // follow have to lose this alignment again.
        QCOMPARE(m->column(2).alignment, Qt::Alignment(Qt::AlignRight));
        InitGrid(&w.widget);
        SetGridHeader(&w.widget, QStringLiteral("Banco"));
        SetGridHeader(&w.widget, QStringLiteral("Saldo"));
        // Again three columns, but index 2 now belongs to a text column, so a leftover right
        // alignment would show once the grid is adjusted.
        SetGridHeader(&w.widget, QStringLiteral("Histórico"));
        FinishGridLayout(&w.widget);
        QCOMPARE(m->columnCount(), 3);
        fill(w.result, {{"001", "5,00", "Deposito"}});
        AdjustFormGrids(&w.widget);
        QCOMPARE(m->column(2).alignment, Qt::Alignment(Qt::AlignLeft));
        InitGrid(&w.widget);
        SetGridHeader(&w.widget, QStringLiteral("Banco"));
        SetGridHeader(&w.widget, QStringLiteral("Saldo"));
        FinishGridLayout(&w.widget);
        // InitGrid by itself keeps the columns, as initGridKeepsOnlyTitles() checks, so the third
        // one has to go while the new headers are set or the layout is finished.
        QCOMPARE(m->columnCount(), 2);
        QCOMPARE(m->column(0).title, QStringLiteral("Banco"));
        QCOMPARE(m->rowCount(), 0);
    }

    void initGridKeepsOnlyTitles()
    {
        Window w;
        w.result->gridModel()->setFormat(QStringLiteral("<Documento|>Valor"));
        fill(w.result, {{"NF", "1,00"}, {"DP", "2,00"}});
        AddGridRow(&w.widget, QStringLiteral("Total Geral"));
        InitGrid(&w.widget);
        QCOMPARE(w.result->gridModel()->rowCount(), 0);
        QCOMPARE(w.result->gridModel()->columnCount(), 2);
    }

    void totalRowStaysLast()
    {
        Window w;
        w.result->gridModel()->setFormat(QStringLiteral("<Nome|>Valor"));
        fill(w.result, {{"B", "1"}, {"C", "2"}});
        const int total = AddGridRow(&w.widget, QStringLiteral("Total Geral"));
        QCOMPARE(total, 2);
        // False as the last argument gives an ordinary row, which takes part in sorting even
        // though it is added after the total.
        const int group = AddGridRow(&w.widget, QStringLiteral("A"), false);
        QVERIFY(!w.result->gridModel()->isTotalRow(group));
        // Sorting by name gives A, B, C in rows 0 to 2 and leaves the total in row 3.
        w.result->gridModel()->sort(0);
        QCOMPARE(w.result->cellText(0, 0), QStringLiteral("A"));
        QCOMPARE(w.result->cellText(3, 0), QStringLiteral("Total Geral"));
        QCOMPARE(AddGridRow(nullptr, QStringLiteral("Total Geral")), -1);
    }

    void adjustFitsBothGridsAndToleratesMissingOnes()
    {
        Window only(false, true);
        only.totals->gridModel()->setFormat(QStringLiteral("<Texto|<Valor"));
        fill(only.totals, {{"um texto bem mais largo que o titulo", "1.234,56"}});
        AdjustFormGrids(&only.widget);
        // The text is longer than its title, so the width has to come from the contents. Strictly
        // greater means some room beyond the bare text.
        QVERIFY(only.totals->columnWidth(0)
                > only.totals->fontMetrics().horizontalAdvance(QStringLiteral("um texto bem mais largo que o titulo")));
        // Alignment is read through the role a view asks for when painting, and the mask drops the
        // vertical flags before comparing.
        const QModelIndex amount = only.totals->gridModel()->index(0, 1);
        QCOMPARE(amount.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        const QModelIndex text = only.totals->gridModel()->index(0, 0);
        QCOMPARE(text.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));

        // Nothing is compared from here on: the calls pass by returning from a window without
        // grids and from a null window.
        Window none(false, false);
        AdjustFormGrids(&none.widget);
        InitGrid(&none.widget);
        CopyGridSelection(&none.widget);
        AdjustFormGrids(nullptr);
    }

    void copySelection_data()
    {
        QTest::addColumn<GridRange>("range");
        QTest::addColumn<QString>("text");
        // A carriage return closes every copied row, the last one included, so even a single cell
        // has it.
        QTest::newRow("one cell") << GridRange{1, 1, 1, 1} << "b2\r";
        // The range reads first row, first column, last row, last column: rows 0 to 1 and columns
        // 0 to 2, with tabs between the cells of a row.
        QTest::newRow("two rows, three columns") << GridRange{0, 0, 1, 2} << "a1\tb1\tc1\ra2\tb2\tc2\r";
    }

    void copySelection()
    {
        QFETCH(GridRange, range);
        QFETCH(QString, text);
        Window w(true, true);
        w.result->gridModel()->setFormat(QStringLiteral("<A|<B|<C"));
        fill(w.result, {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}});
        w.result->selectRange(range);
        // Leftover text on the clipboard makes a copy that does nothing fail the comparison.
        Clipboard::setText(QStringLiteral("antes"));
        CopyGridSelection(&w.widget);
        QCOMPARE(Clipboard::text(), text);
    }

    void copyJoinsSeparateRanges()
    {
        Window w;
        w.result->gridModel()->setFormat(QStringLiteral("<A|<B|<C"));
        fill(w.result, {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}});
        w.result->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The lower cell a3 is selected first, then c1 is added; the expected text goes by row,
        // not by order of selection, and gives each its own line.
        w.result->selectRange({2, 0, 2, 0});
        w.result->selectionModel()->select(w.result->gridModel()->index(0, 2), QItemSelectionModel::Select);
        QCOMPARE(GridSelectionText(*w.result), QStringLiteral("c1\ra3\r"));
    }

    // Each way a binding reads a field, names in any case; a NULL or absent
    // field leaves its cell empty; hidden values are set on every row.
    void recordBindingReadsEachForm()
    {
        test::TempDatabase db;
        GridModel m;
        for (int c = 0; c < 8; ++c)
            m.addColumn(QString::number(c));
        m.setColumnKind(5, CellKind::DateTime);
        RecordBinding b;
        // Each call takes the next grid column: codigo goes to 0 and DIA to 5, skip passes over 6,
        // and columnAt(0) puts the first field of the record, CODIGO, into 7.
        b.column(QStringLiteral("codigo"), CellRead::RightTrimmed)
            .column(QStringLiteral("NOME"), CellRead::Trimmed)
            .column(QStringLiteral("Valor"), CellRead::Number)
            .column(QStringLiteral("VAZIO"))
            .column(QStringLiteral("AUSENTE"))
            .column(QStringLiteral("DIA"), CellRead::Date)
            .skip()
            .columnAt(0)
            .hidden(QStringLiteral("valor"), QStringLiteral("VALOR"), CellRead::Number)
            .hidden(QStringLiteral("ausente"), QStringLiteral("AUSENTE"), CellRead::Trimmed);
        // The field names come from the first SELECT of the union; the second only supplies values
        // in the same order.
        const int rows = FillGridFromSql(
            m, QStringLiteral("SELECT '01  ' AS CODIGO, ' nome ' AS NOME, '12,50' AS VALOR, NULL AS VAZIO, "
                              "45292.5 AS DIA UNION ALL SELECT ' 2', NULL, 3, 'x', NULL"),
            b);
        QCOMPARE(rows, 2);
        QCOMPARE(m.cellText(0, 0), QStringLiteral("01"));
        QCOMPARE(m.cellText(0, 1), QStringLiteral("nome"));
        QVERIFY(m.cellIsNumber(0, 2));
        QCOMPARE(m.cellValue(0, 2).toDouble(), 12.5);
        QVERIFY(m.cellIsEmpty(0, 3));
        QVERIFY(m.cellIsEmpty(0, 4));
        // The number counts days from 30 December 1899: 45292 is 1 January 2024, and the half day
        // makes it noon.
        QCOMPARE(m.cellValue(0, 5).toDateTime(), QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
        QVERIFY(m.cellIsEmpty(0, 6));
        // Column 7 reads the same field as column 0 without trimming, so the two trailing blanks
        // stay.
        QCOMPARE(m.cellText(0, 7), QStringLiteral("01  "));
        QCOMPARE(m.hiddenValue(0, QStringLiteral("valor")).toDouble(), 12.5);
        QCOMPARE(m.hiddenValue(0, QStringLiteral("ausente")).toString(), QString());
        QCOMPARE(m.cellText(1, 0), QStringLiteral(" 2"));
        QVERIFY(m.cellIsEmpty(1, 1));
        QCOMPARE(m.cellText(1, 3), QStringLiteral("x"));
        QVERIFY(m.cellIsEmpty(1, 5));
        QCOMPARE(m.hiddenValue(1, QStringLiteral("valor")).toDouble(), 3.0);
    }

    // The loop stops at the capacity with the caller's message, once, and
    // says it did; a failing reader reaches the caller; a failing statement
    // is shown and the rows read stay.
    void recordLoopCapacityAndFailures()
    {
        test::TempDatabase db;
        test::MessageRecorder messages;
        GridModel m;
        m.addColumn(QStringLiteral("N"));
        m.setCapacity(3);
        Recordset rs = session().db().query(kFiveRows);
        const int n = RequiredField(rs, QStringLiteral("n"));
        // The callback only sets cells: beginning and ending the rows belongs to the loop.
        const GridFill fill = FillGridFromRecordset(m, rs, kCapacityNarrow, [&](const Recordset& r) {
            m.setNumber(0, r.number(n));
        });
        QCOMPARE(fill.rows, 3);
        QVERIFY(fill.truncated);
        QCOMPARE(m.dataRowCount(), 3);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(kCapacityNarrow));

        m.clear();
        // Room for ten, so the five records can't reach the limit before the callback fails at the
        // fourth.
        m.setCapacity(10);
        Recordset again = session().db().query(kFiveRows);
        QVERIFY_THROWS_EXCEPTION(DbError, FillGridFromRecordset(m, again, kCapacityNarrow, [&](const Recordset& r) {
            if (r.number(0) == 4)
                RequiredField(r, QStringLiteral("AUSENTE"));
            m.setNumber(0, r.number(0));
        }));

        m.clear();
        m.setCapacity(2);
        messages.clear();
        // This overload takes no message from the caller, so the limit is reported with
        // kCapacityPartial.
        QCOMPARE(FillGridFromSql(m, kFiveRows, QStringList{QStringLiteral("N")}), 2);
        QCOMPARE(m.cellText(1, 0), QStringLiteral("2"));
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(kCapacityPartial));
        QCOMPARE(FillGridFromSql(m, QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE"), QStringList{}), 0);
        QCOMPARE(messages.count(), 2);
    }

    void fieldIndexesNameTheMissingField()
    {
        test::TempDatabase db;
        Recordset rs = session().db().query(QStringLiteral("SELECT 1 AS UM, 2 AS DOIS"));
        const FieldIndexes present(rs, {QStringLiteral("dois"), QStringLiteral("Um")});
        // The indexes follow the order of the request, not of the record: DOIS is field 1 and UM
        // is field 0.
        QCOMPARE(present.indexes(), (QList<int>{1, 0}));
        const FieldIndexes optional(rs, {QStringLiteral("TRES"), QStringLiteral("UM")}, MissingField::Absent);
        // A field that may be absent keeps its slot, so UM is still found at position 1 of the
        // request, pointing at field 0.
        QVERIFY(!optional.has(0));
        QCOMPARE(optional[1], 0);
        try {
            // UM exists, so the error has to name TRES; the last argument comes back as the source
            // of the error.
            FieldIndexes(rs, {QStringLiteral("UM"), QStringLiteral("TRES")}, MissingField::Fail, QStringLiteral("Tela"));
            QFAIL("a missing field must fail");
        } catch (const DbError& e) {
            QCOMPARE(e.info().description, QStringLiteral("Campo não encontrado: TRES"));
            QCOMPARE(e.info().source, QStringLiteral("Tela"));
        }
    }
};

// This main creates a QApplication, which the widgets built by these tests need.
QTEST_MAIN(TestGridRoutines)
#include "tst_grid_routines.moc"
