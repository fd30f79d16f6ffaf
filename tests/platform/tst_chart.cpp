// The chart: series and points, labels and legends, titles, the three types,
// hidden series, the picture for printing and the double click; a model bound
// to the chart and the drawing following its changes.
#include "platform/Chart.h"
#include "platform/Grid.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QValueAxis>

using namespace fin;

namespace {

// Makes two series of three points: series 0 holds 10, 20, 30 and series 1 holds -5, -10, -15. The
// two counts are set before the legends, labels and values because a write outside the current
// size is ignored, so filling first would leave an empty table.
void fill(Chart& chart)
{
    chart.setTitle("Valor Total no mês");
    chart.setValueAxisTitle("(em milhares)");
    chart.setCategoryAxisTitle("(Mês/Ano)");
    chart.setFootnote("Imprima clicando duas vezes com o mouse");
    chart.setSeriesCount(2);
    chart.setPointCount(3);
    chart.setSeriesLegend(0, "A Receber");
    chart.setSeriesLegend(1, "A Pagar");
    const QStringList labels{"<", "Hoje", "03/25"};
    for (int p = 0; p < 3; ++p) {
        chart.setPointLabel(p, labels[p]);
        chart.setValue(0, p, 10.0 * (p + 1));
        chart.setValue(1, p, -5.0 * (p + 1));
    }
}

// Gives null when the drawing has no axis on that side. types() passes the result straight to
// qobject_cast, which accepts null, so a missing axis shows up as a failed QVERIFY instead of a
// crash.
QAbstractAxis* axis(QChart* chart, Qt::Orientation o)
{
    const auto axes = chart->axes(o);
    return axes.isEmpty() ? nullptr : axes.first();
}

// The figures of a series as the drawing holds them.
QList<double> drawn(const Chart& chart, int series)
{
    QList<double> values;
    const auto all = chart.chart()->series();
    // Bar types hold the whole chart in one series object with a bar set per series, while lines
    // have one object per series. value(0) gives null on an empty list, so a drawing without
    // series falls through both casts and returns an empty list. The index counts what is drawn:
    // with series 0 hidden, index 0 is the chart's series 1.
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(all.value(0))) {
        if (series < bars->count())
            for (int i = 0; i < bars->barSets()[series]->count(); ++i)
                values << bars->barSets()[series]->at(i);
    } else if (auto* line = qobject_cast<QLineSeries*>(all.value(series))) {
        for (int i = 0; i < line->count(); ++i) {
            // A line's x must be the point's index, or the line would not sit on its categories.
            // Returning an empty list makes the comparison in the calling test fail.
            if (line->at(i).x() != i)
                return {};
            values << line->at(i).y();
        }
    }
    return values;
}

// Reads the same two shapes as drawn(): set labels for bar types, series names for lines. Hidden
// series are absent, which is how followsModel() sees that one has gone.
QStringList drawnLegends(const Chart& chart)
{
    QStringList names;
    const auto all = chart.chart()->series();
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(all.value(0))) {
        for (auto* set : bars->barSets())
            names << set->label();
    } else {
        for (auto* s : all)
            names << s->name();
    }
    return names;
}

// Searches both orientations, since horizontal bars carry their categories on the vertical axis
// and the other types on the horizontal one. A missing category axis and one without categories
// both give an empty list.
QStringList drawnCategories(const Chart& chart)
{
    for (auto* a : chart.chart()->axes())
        if (auto* c = qobject_cast<QBarCategoryAxis*>(a))
            return c->categories();
    return {};
}

// The callers dereference the result at once, so this is meant for charts that already have
// figures drawn.
QValueAxis* valueAxis(const Chart& chart)
{
    for (auto* a : chart.chart()->axes())
        if (auto* v = qobject_cast<QValueAxis*>(a))
            return v;
    return nullptr;
}

struct Row {
    QString name;
    double receivable, payable;
};

// Name, "A Receber", "A Pagar", the rows, then a "Total Geral" row.
void fillGrid(GridModel& grid, const QList<Row>& rows)
{
    grid.setColumns({{"Nome"},
                     {"A Receber", Qt::AlignRight, CellKind::Number},
                     {"A Pagar", Qt::AlignRight, CellKind::Number}});
    // The sums go into the total row through setCellNumber, because that row is not built between
    // beginRow and endRow. With kRows they are 5000 + 2500 + 1500 = 9000 and -1000 - 8000 + 0 =
    // -9000; the 9000 is what the "totals kept" case expects to see drawn.
    double rec = 0, pag = 0;
    for (const Row& r : rows) {
        grid.beginRow();
        grid.setText(0, r.name);
        grid.setNumber(1, r.receivable);
        grid.setNumber(2, r.payable);
        grid.endRow();
        rec += r.receivable;
        pag += r.payable;
    }
    const int total = grid.appendTotalRow("Total Geral");
    grid.setCellNumber(total, 1, rec);
    grid.setCellNumber(total, 2, pag);
    // Announces the new rows at once instead of leaving that to the event loop, which does not run
    // between these calls and the checks.
    grid.flush();
}

// The receivables fall from row to row, so an ascending sort on them visibly reverses the order,
// and the zero payable checks that a zero is drawn as a point and not dropped.
const QList<Row> kRows{{"Alfa", 5000, -1000}, {"Beta", 2500, -8000}, {"Gama", 1500, 0}};

// Sets just the label and value columns; the other options keep their defaults until
// bindingOptions() or thousandsFollowChanges() overrides them.
ChartBinding twoSeries()
{
    ChartBinding b;
    b.labelColumn = 0;
    b.valueColumns = {1, 2};
    return b;
}

// Brings a chart to a drawn state once. The tests that change the model afterwards call no redraw
// of their own, so what they see has arrived through the model's signals.
void draw(Chart& chart, Chart::Type type, QAbstractItemModel* model, const ChartBinding& binding)
{
    chart.setType(type);
    chart.setModel(model, binding);
    chart.redraw();
}

// Samples every third pixel in both directions, about a ninth of the image, and stops at the first
// one that is not opaque white. A transparent pixel counts as ink too, since its alpha differs
// from that of qRgb.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

private slots:
    void dataTable()
    {
        Chart chart;
        fill(chart);
        QCOMPARE(chart.seriesCount(), 2);
        QCOMPARE(chart.pointCount(), 3);
        // Series 1 at point 2 is -5 * (2 + 1) = -15.
        QCOMPARE(chart.value(1, 2), -15.0);
        QCOMPARE(chart.pointLabel(1), QString("Hoje"));
        QCOMPARE(chart.seriesLegend(0), QString("A Receber"));
        // Out of range reads and writes are ignored.
        chart.setValue(5, 0, 1.0);
        QCOMPARE(chart.value(5, 0), 0.0);
        QCOMPARE(chart.value(0, -1), 0.0);

        // Growing keeps the values and adds zeros; shrinking keeps what fits.
        chart.setPointCount(4);
        QCOMPARE(chart.value(0, 2), 30.0);
        QCOMPARE(chart.value(0, 3), 0.0);
        // Dropping to one series loses series 1 together with its legend, which then reads as an
        // empty string like any index out of range, while series 0 keeps its figures.
        chart.setSeriesCount(1);
        QCOMPARE(chart.seriesCount(), 1);
        QCOMPARE(chart.value(0, 1), 20.0);
        QCOMPARE(chart.seriesLegend(1), QString());

        // Clearing resets both counts but leaves the titles, so a chart can be refilled without
        // being described again.
        chart.clearData();
        QCOMPARE(chart.seriesCount(), 0);
        QCOMPARE(chart.pointCount(), 0);
        QCOMPARE(chart.title(), QString("Valor Total no mês"));
    }

    // Enumerations travel as int, so they need no metatype of their own. Bars and columns expect
    // one series object because both series are sets inside it, and lines expect two. Horizontal
    // bars are the one case with the categories on the vertical axis.
    void types_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("seriesType");
        QTest::addColumn<int>("seriesObjects");
        QTest::addColumn<int>("categoryAxis");
        QTest::newRow("bars") << int(Chart::Type::Bars) << int(QAbstractSeries::SeriesTypeHorizontalBar) << 1
                              << int(Qt::Vertical);
        QTest::newRow("columns") << int(Chart::Type::Columns) << int(QAbstractSeries::SeriesTypeBar) << 1
                                 << int(Qt::Horizontal);
        QTest::newRow("lines") << int(Chart::Type::Lines) << int(QAbstractSeries::SeriesTypeLine) << 2
                               << int(Qt::Horizontal);
    }

    void types()
    {
        QFETCH(int, type);
        QFETCH(int, seriesType);
        QFETCH(int, seriesObjects);
        QFETCH(int, categoryAxis);

        Chart chart;
        fill(chart);
        chart.setType(Chart::Type(type));
        chart.redraw();

        QChart* c = chart.chart();
        QCOMPARE(c->title(), QString("Valor Total no mês"));
        const auto series = c->series();
        QCOMPARE(series.size(), seriesObjects);
        QCOMPARE(int(series.first()->type()), seriesType);

        // The value axis is looked up on the opposite side from the categories, so a drawing with
        // swapped axes fails at one of the two casts.
        const auto o = Qt::Orientation(categoryAxis);
        auto* categories = qobject_cast<QBarCategoryAxis*>(axis(c, o));
        QVERIFY(categories);
        QCOMPARE(categories->categories(), QStringList({"<", "Hoje", "03/25"}));
        QCOMPARE(categories->titleText(), QString("(Mês/Ano)"));
        auto* values = qobject_cast<QValueAxis*>(axis(c, o == Qt::Vertical ? Qt::Horizontal : Qt::Vertical));
        QVERIFY(values);
        QCOMPARE(values->titleText(), QString("(em milhares)"));
        // The axis has to span both series: -15 is the lowest figure of the second one and 30 the
        // highest of the first.
        QVERIFY(values->min() <= -15 && values->max() >= 30);

        // The values and legends reach the drawing.
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series.first())) {
            QCOMPARE(bars->count(), 2);
            QCOMPARE(bars->barSets()[1]->label(), QString("A Pagar"));
            QCOMPARE(bars->barSets()[1]->at(2), -15.0);
        } else {
            // Indexing is covered by the size check above, which leaves the test function when
            // there are not two objects. The third point is drawn at x = 2, its index, with y =
            // -15.
            auto* line = qobject_cast<QLineSeries*>(series[1]);
            QCOMPARE(line->name(), QString("A Pagar"));
            QCOMPARE(line->at(2), QPointF(2, -15));
        }
    }

    void hiddenSeries()
    {
        Chart chart;
        fill(chart);
        chart.setSeriesVisible(1, false);
        // Lines are used because each visible series is then an object of its own and size()
        // counts them; with bars the size would be 1 whether or not a series was hidden.
        chart.setType(Chart::Type::Lines);
        chart.redraw();
        QCOMPARE(chart.chart()->series().size(), 1);
        QCOMPARE(chart.chart()->series().first()->name(), QString("A Receber"));
        QCOMPARE(chart.value(1, 2), -15.0);          // kept for when it is shown again
        chart.setSeriesVisible(1, true);
        chart.redraw();
        QCOMPARE(chart.chart()->series().size(), 2);
    }

    void valueLabels()
    {
        Chart chart;
        fill(chart);
        // The placeholder is the one bar series understand. For lines the chart has to translate
        // it, since QLineSeries names the figure @yPoint: "@value %" becomes "@yPoint %" with the
        // text around it kept.
        chart.setValueLabels(true, "@value %", 1);
        chart.redraw();
        auto* bars = qobject_cast<QAbstractBarSeries*>(chart.chart()->series().first());
        QVERIFY(bars->isLabelsVisible());
        QCOMPARE(bars->labelsFormat(), QString("@value %"));

        // The label settings are not given again, so they must outlive a change of type.
        chart.setType(Chart::Type::Lines);
        chart.redraw();
        auto* line = qobject_cast<QLineSeries*>(chart.chart()->series().first());
        QVERIFY(line->pointLabelsVisible());
        QCOMPARE(line->pointLabelsFormat(), QString("@yPoint %"));
    }

    void picture()
    {
        Chart chart;                 // never shown
        fill(chart);
        // Neither show() nor redraw() has run, so toImage has to bring the drawing up to date and
        // lay it out at the requested size itself.
        const QImage first = chart.toImage(QSize(800, 500));
        QCOMPARE(first.size(), QSize(800, 500));
        QVERIFY(hasInk(first));
        // The same data charted twice gives the same drawing; switching the
        // type and back keeps the data.
        QCOMPARE(chart.toImage(QSize(800, 500)), first);
        chart.setType(Chart::Type::Lines);
        const QImage lines = chart.toImage(QSize(800, 500));
        QVERIFY(lines != first);
        // The first picture was taken without choosing a type, so matching it here also fixes
        // Columns as the type a new chart starts with.
        chart.setType(Chart::Type::Columns);
        QCOMPARE(chart.toImage(QSize(800, 500)), first);

        // An empty chart still gives a picture.
        Chart empty;
        QVERIFY(!empty.toImage(QSize(200, 100)).isNull());
    }

    void doubleClick()
    {
        Chart chart;
        fill(chart);
        chart.redraw();
        chart.resize(400, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QSignalSpy spy(&chart, &Chart::doubleClicked);
        // The event goes to the viewport, the child widget that receives the mouse in a scroll
        // area. The point is the middle of the 400 by 300 chart.
        QTest::mouseDClick(chart.viewport(), Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(spy.count(), 1);
    }

    void typesOnly_data();
    // QtTest finds a test's data by the name with _data added, so each of these forwards to the
    // shared table and its test runs once per chart type.
    void boundGrid_data() { typesOnly_data(); }
    void boundGrid();
    void followsModel_data() { typesOnly_data(); }
    void followsModel();
    void otherModels();
    void seriesByRows_data() { typesOnly_data(); }
    void seriesByRows();
    void bindingOptions_data();
    void bindingOptions();
    void thousandsFollowChanges();
    void oneDrawingPath();
    void modelGoesFirst();
};

// ---- a bound model ---------------------------------------------------------------

void TestChart::typesOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("bars") << int(Chart::Type::Bars);
    QTest::newRow("columns") << int(Chart::Type::Columns);
    QTest::newRow("lines") << int(Chart::Type::Lines);
}

// Two value columns are two series with the grid's numbers, legends from the
// column titles, points labelled by the name column; the total row stays out.
void TestChart::boundGrid()
{
    QFETCH(int, type);
    GridModel grid;
    fillGrid(grid, kRows);
    Chart chart;
    draw(chart, Chart::Type(type), &grid, twoSeries());

    // The model has four rows, but its last one is the total, so three points are expected.
    QCOMPARE(chart.model(), &grid);
    QCOMPARE(chart.seriesCount(), 2);
    QCOMPARE(chart.pointCount(), 3);
    QCOMPARE(drawnLegends(chart), QStringList({"A Receber", "A Pagar"}));
    QCOMPARE(drawnCategories(chart), QStringList({"Alfa", "Beta", "Gama"}));
    QCOMPARE(drawn(chart, 0), QList<double>({5000, 2500, 1500}));
    QCOMPARE(drawn(chart, 1), QList<double>({-1000, -8000, 0}));
    // While a model is bound, value() and pointLabel() answer from it: series 1, point 1 is Beta's
    // payable.
    QCOMPARE(chart.value(1, 1), -8000.0);
    QCOMPARE(chart.pointLabel(2), QString("Gama"));
    QVERIFY(valueAxis(chart)->min() <= -8000 && valueAxis(chart)->max() >= 5000);
}

// Changes of the grid reach the drawing without a redraw: a figure, a label,
// appended rows (after the total row, which still stays out), a sort; with a
// series hidden, a change of the other one.
void TestChart::followsModel()
{
    QFETCH(int, type);
    GridModel grid;
    fillGrid(grid, kRows);
    Chart chart;
    draw(chart, Chart::Type(type), &grid, twoSeries());

    // Row 1, column 2 is Beta's payable, going from -8000 to -40000. The value axis has to widen
    // along with it, or the new figure would be drawn outside the plot.
    grid.setCellNumber(1, 2, -40000);
    QCOMPARE(drawn(chart, 1), QList<double>({-1000, -40000, 0}));
    QVERIFY(valueAxis(chart)->min() <= -40000);
    grid.setCellText(0, 0, "Aleph");
    QCOMPARE(drawnCategories(chart), QStringList({"Aleph", "Beta", "Gama"}));

    // The model's order is now Alfa, Beta, Gama, total, Delta. Delta is model row 4 but point 3,
    // so a point's index cannot be taken for a row number once a total row has been skipped.
    grid.beginRow();
    grid.setText(0, "Delta");
    grid.setNumber(1, 700);
    grid.setNumber(2, -70);
    grid.endRow();
    // The appended row reaches the chart when it is announced; without this the next comparison
    // would still see three points.
    grid.flush();
    QCOMPARE(drawnCategories(chart), QStringList({"Aleph", "Beta", "Gama", "Delta"}));
    QCOMPARE(drawn(chart, 0), QList<double>({5000, 2500, 1500, 700}));
    QCOMPARE(drawn(chart, 1), QList<double>({-1000, -40000, 0, -70}));

    // Ascending receivables are 700, 1500, 2500, 5000, so Delta moves to row 0 and the labels must
    // move with the figures.
    grid.sort(1, Qt::AscendingOrder);
    QCOMPARE(drawnCategories(chart), QStringList({"Delta", "Gama", "Beta", "Aleph"}));
    QCOMPARE(drawn(chart, 0), QList<double>({700, 1500, 2500, 5000}));

    // From here drawn(chart, 0) is the payable series, the first one still visible, while value()
    // goes on calling it series 1. A change in the model must be mapped from one numbering to the
    // other.
    chart.setSeriesVisible(0, false);
    QCOMPARE(drawnLegends(chart), QStringList({"A Pagar"}));
    grid.setCellNumber(0, 2, -99);                 // Delta's payable
    QCOMPARE(drawn(chart, 0), QList<double>({-99, 0, -40000, -1000}));
    QCOMPARE(chart.value(1, 0), -99.0);            // series keep their numbers

    // An emptied model leaves no points and no figures from the earlier drawing behind.
    grid.clear();
    grid.flush();
    QCOMPARE(chart.pointCount(), 0);
    QCOMPARE(drawn(chart, 0), QList<double>());
}

// Any table model: rows inserted and removed follow, numbers given as numbers
// or as texts.
void TestChart::otherModels()
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Faixa", "Valor"});
    // The value is stored through setData so that a double stays a double in the QVariant; the
    // model takes ownership of the items when the row is appended.
    const auto append = [&](const QString& label, const QVariant& value) {
        auto* v = new QStandardItem;
        v->setData(value, Qt::DisplayRole);
        model.appendRow({new QStandardItem(label), v});
    };
    append("de 0 até 29 dias", 100.0);
    append("de 30 até 59 dias", "1.234,5");
    append("180 dias ou mais", "12.5");
    append("sem valor", "-");
    Chart chart;
    ChartBinding b;
    // The label column is left at its default, and the categories checked below come from column
    // 0.
    b.valueColumns = {1};
    chart.setModel(&model, b);
    // setModel draws by itself, without redraw. The text "1.234,5" is read with a grouping point
    // and a decimal comma as 1234.5, "12.5" with a decimal point as 12.5, and "-", which is no
    // number, as 0.
    QCOMPARE(drawn(chart, 0), QList<double>({100, 1234.5, 12.5, 0}));
    model.removeRows(3, 1);
    QCOMPARE(drawnLegends(chart), QStringList({"Valor"}));

    // Removing from the front shifts the remaining row to index 0, so its label and figure must
    // both be read again from the new position.
    model.removeRows(0, 2);
    QCOMPARE(drawnCategories(chart), QStringList({"180 dias ou mais"}));
    QCOMPARE(drawn(chart, 0), QList<double>({12.5}));
    model.insertRow(0, {new QStandardItem("de 1 até 29 dias"), new QStandardItem("3")});
    QCOMPARE(drawn(chart, 0), QList<double>({3, 12.5}));
    // A header change alone has to rename the legend, as no cell changes with it.
    model.setHeaderData(1, Qt::Horizontal, "Valores");
    QCOMPARE(drawnLegends(chart), QStringList({"Valores"}));
}

// Rows as series (a row per company, a column per month): legends from the
// name column, points named by the column titles; a new row is a new series.
void TestChart::seriesByRows()
{
    QFETCH(int, type);
    GridModel grid;
    grid.setColumns({{"Nome"},
                     {"01/25", Qt::AlignRight, CellKind::Number},
                     {"02/25", Qt::AlignRight, CellKind::Number},
                     {"03/25", Qt::AlignRight, CellKind::Number}});
    // Flushes after each row, so a row added once the chart is bound is drawn before the next
    // comparison.
    const auto addRow = [&](const QString& name, double a, double b, double c) {
        grid.beginRow();
        grid.setText(0, name);
        grid.setNumber(1, a);
        grid.setNumber(2, b);
        grid.setNumber(3, c);
        grid.endRow();
        grid.flush();
    };
    addRow("Empresa 01", 1, 2, 3);
    addRow("Empresa 02", 4, 5, 6);
    ChartBinding b;
    b.valueColumns = {1, 2, 3};
    // Turns the table around: each row is a series named by the label column, and each value
    // column is a point named by its title.
    b.seriesByColumns = false;
    Chart chart;
    draw(chart, Chart::Type(type), &grid, b);

    QCOMPARE(drawnLegends(chart), QStringList({"Empresa 01", "Empresa 02"}));
    QCOMPARE(drawnCategories(chart), QStringList({"01/25", "02/25", "03/25"}));
    QCOMPARE(drawn(chart, 1), QList<double>({4, 5, 6}));
    // Row 1 is the second series and column 2 the second of the value columns, so 50 replaces the
    // 5 at point 1.
    grid.setCellNumber(1, 2, 50);
    QCOMPARE(drawn(chart, 1), QList<double>({4, 50, 6}));
    // In this layout the label column holds legends, so an edit there has to change a series name
    // and not a category.
    grid.setCellText(0, 0, "Empresa 00");
    QCOMPARE(drawnLegends(chart), QStringList({"Empresa 00", "Empresa 02"}));
    addRow("OUTRAS", 7, 8, 9);
    QCOMPARE(drawnLegends(chart), QStringList({"Empresa 00", "Empresa 02", "OUTRAS"}));
    QCOMPARE(drawn(chart, 2), QList<double>({7, 8, 9}));
}

void TestChart::bindingOptions_data()
{
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<bool>("skipTotals");
    QTest::addColumn<double>("divisor");
    QTest::addColumn<QStringList>("legends");    // empty: from the header
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QList<double>>("values");   // of the first series
    QTest::addColumn<QString>("legend");         // of the first series drawn
    // An empty list stands for "use the column titles": bindingOptions() derives legendFromHeader
    // from it.
    const QStringList header;
    // The grid has rows 0 to 2 with data and row 3 with the total. A range starting at row 1 with
    // one row is Beta alone.
    QTest::newRow("a range") << 1 << 1 << true << 1.0 << header << QStringList{"Beta"} << QList<double>{2500}
                             << "A Receber";
    // A row count of -1 runs to the end of the model, here rows 2 and 3; the total is then left
    // out and Gama remains.
    QTest::newRow("a range over the total") << 2 << -1 << true << 1.0 << header << QStringList{"Gama"}
                                            << QList<double>{1500} << "A Receber";
    // The same open range with totals kept treats the last row as an ordinary point, labelled
    // "Total Geral" with 9000.
    QTest::newRow("totals kept") << 1 << -1 << false << 1.0 << header << QStringList{"Beta", "Gama", "Total Geral"}
                                 << QList<double>{2500, 1500, 9000} << "A Receber";
    // Starting at row 7 of a four-row model is an empty range and not an error; value(0) on an
    // empty legend list gives the empty string expected here.
    QTest::newRow("past the end") << 7 << 3 << true << 1.0 << header << QStringList() << QList<double>() << QString();
    QTest::newRow("in thousands") << 0 << -1 << true << 1000.0 << header << QStringList{"Alfa", "Beta", "Gama"}
                                  << QList<double>{5, 2.5, 1.5} << "A Receber";
    // A zero divisor must draw 0, since dividing 5000 by it would put an infinite value on the
    // axis.
    QTest::newRow("divisor zero") << 0 << 1 << true << 0.0 << header << QStringList{"Alfa"} << QList<double>{0}
                                  << "A Receber";
    // One legend is given for two series, and the first series takes it in place of its column
    // title.
    QTest::newRow("own legends") << 0 << 1 << true << 1.0 << QStringList{"Receber"} << QStringList{"Alfa"}
                                 << QList<double>{5000} << "Receber";
}

void TestChart::bindingOptions()
{
    QFETCH(int, firstRow);
    QFETCH(int, rowCount);
    QFETCH(bool, skipTotals);
    QFETCH(double, divisor);
    QFETCH(QStringList, legends);
    QFETCH(QStringList, categories);
    QFETCH(QList<double>, values);
    QFETCH(QString, legend);

    GridModel grid;
    fillGrid(grid, kRows);
    ChartBinding b = twoSeries();
    b.firstRow = firstRow;
    b.rowCount = rowCount;
    b.skipTotalRows = skipTotals;
    b.divisor = divisor;
    b.legendFromHeader = legends.isEmpty();
    b.legends = legends;
    Chart chart;
    chart.setModel(&grid, b);
    QCOMPARE(drawnCategories(chart), categories);
    QCOMPARE(drawn(chart, 0), values);
    QCOMPARE(drawnLegends(chart).value(0), legend);
    // The number of points is checked against the expected labels as well, so a drawing that is
    // right over a wrong count still fails.
    QCOMPARE(chart.pointCount(), int(categories.size()));
}

// The divisor applies to a changed figure as well: the chart divides what it
// reads, it keeps nothing divided.
void TestChart::thousandsFollowChanges()
{
    GridModel grid;
    fillGrid(grid, kRows);
    ChartBinding b = twoSeries();
    b.divisor = 1000;
    Chart chart;
    draw(chart, Chart::Type::Lines, &grid, b);
    // Gama's payable becomes -12345, which is drawn as -12345 / 1000 = -12.345 beside -1 and -8,
    // while the grid keeps the undivided number.
    grid.setCellNumber(2, 2, -12345);
    QCOMPARE(drawn(chart, 1), QList<double>({-1, -8, -12.345}));
    QCOMPARE(grid.cellValue(2, 2).toDouble(), -12345.0);
    // The upper bound shows that the axis is scaled on divided figures: an undivided 5000 among
    // the receivables would push the maximum far past 100.
    QVERIFY(valueAxis(chart)->min() <= -12.345 && valueAxis(chart)->max() < 100);
}

// The chart's own table draws exactly as a grid holding the same figures.
void TestChart::oneDrawingPath()
{
    Chart own;
    fill(own);
    GridModel grid;
    grid.setColumns({{"Nome"},
                     {"A Receber", Qt::AlignRight, CellKind::Number},
                     {"A Pagar", Qt::AlignRight, CellKind::Number}});
    const QStringList labels{"<", "Hoje", "03/25"};
    // The figures are copied from the first chart, and the column titles equal its legends, so
    // both charts get the same content and differ in where it is stored.
    for (int p = 0; p < 3; ++p) {
        grid.beginRow();
        grid.setText(0, labels[p]);
        grid.setNumber(1, own.value(0, p));
        grid.setNumber(2, own.value(1, p));
        grid.endRow();
    }
    grid.flush();
    Chart bound;
    fill(bound);                          // the titles
    // Binding replaces the bound chart's own figures as the source. Comparing whole images then
    // covers layout, colours and legends that the reading helpers do not look at.
    bound.setModel(&grid, twoSeries());
    QCOMPARE(bound.toImage(QSize(800, 500)), own.toImage(QSize(800, 500)));
}

// A model destroyed before the chart leaves an empty drawing; the chart's own
// table comes back with setModel(nullptr). While a model is bound, the own
// table's setters change nothing.
void TestChart::modelGoesFirst()
{
    Chart chart;
    // Allocated on the heap so that it can be destroyed while the chart still refers to it.
    auto* grid = new GridModel;
    fillGrid(*grid, kRows);
    chart.setModel(grid, twoSeries());
    chart.redraw();
    // Both setters aim at the chart's own table, which is not in use now, so the counts and
    // figures stay those of the grid: two series, and 5000 at the first point.
    chart.setValue(0, 0, 1);
    chart.setSeriesCount(5);
    QCOMPARE(chart.seriesCount(), 2);
    QCOMPARE(chart.value(0, 0), 5000.0);

    delete grid;
    QCOMPARE(chart.model(), nullptr);
    QCOMPARE(chart.seriesCount(), 0);
    QCOMPARE(drawn(chart, 0), QList<double>());
    // Drawing must still work right after the model has gone, with no call in between to tell the
    // chart.
    QVERIFY(!chart.toImage(QSize(200, 100)).isNull());

    // The size is given again because this part starts from the own table as it is, without
    // assuming what it held. Point 0 is not written, so it reads as zero and the series is drawn
    // as 0, 3.
    chart.setModel(nullptr, {});
    chart.setSeriesCount(1);
    chart.setPointCount(2);
    chart.setValue(0, 1, 3);
    QCOMPARE(drawn(chart, 0), QList<double>({0, 3}));
}

// QTEST_MAIN creates the application object that the widgets need before any test runs. The class
// has Q_OBJECT inside a .cpp file, so its generated code has to be included after it.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
