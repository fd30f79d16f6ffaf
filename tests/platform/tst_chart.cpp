// The chart: series and points, labels and legends, titles, the three types,
// hidden series, the picture for printing and the double click.
#include "platform/Chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>

using namespace fin;

namespace {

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

QAbstractAxis* axis(QChart* chart, Qt::Orientation o)
{
    const auto axes = chart->axes(o);
    return axes.isEmpty() ? nullptr : axes.first();
}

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
        chart.setSeriesCount(1);
        QCOMPARE(chart.seriesCount(), 1);
        QCOMPARE(chart.value(0, 1), 20.0);
        QCOMPARE(chart.seriesLegend(1), QString());

        chart.clearData();
        QCOMPARE(chart.seriesCount(), 0);
        QCOMPARE(chart.pointCount(), 0);
        QCOMPARE(chart.title(), QString("Valor Total no mês"));
    }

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

        const auto o = Qt::Orientation(categoryAxis);
        auto* categories = qobject_cast<QBarCategoryAxis*>(axis(c, o));
        QVERIFY(categories);
        QCOMPARE(categories->categories(), QStringList({"<", "Hoje", "03/25"}));
        QCOMPARE(categories->titleText(), QString("(Mês/Ano)"));
        auto* values = qobject_cast<QValueAxis*>(axis(c, o == Qt::Vertical ? Qt::Horizontal : Qt::Vertical));
        QVERIFY(values);
        QCOMPARE(values->titleText(), QString("(em milhares)"));
        QVERIFY(values->min() <= -15 && values->max() >= 30);

        // The values and legends reach the drawing.
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series.first())) {
            QCOMPARE(bars->count(), 2);
            QCOMPARE(bars->barSets()[1]->label(), QString("A Pagar"));
            QCOMPARE(bars->barSets()[1]->at(2), -15.0);
        } else {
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
        chart.setValueLabels(true, "@value %", 1);
        chart.redraw();
        auto* bars = qobject_cast<QAbstractBarSeries*>(chart.chart()->series().first());
        QVERIFY(bars->isLabelsVisible());
        QCOMPARE(bars->labelsFormat(), QString("@value %"));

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
        const QImage first = chart.toImage(QSize(800, 500));
        QCOMPARE(first.size(), QSize(800, 500));
        QVERIFY(hasInk(first));
        // The same data charted twice gives the same drawing; switching the
        // type and back keeps the data.
        QCOMPARE(chart.toImage(QSize(800, 500)), first);
        chart.setType(Chart::Type::Lines);
        const QImage lines = chart.toImage(QSize(800, 500));
        QVERIFY(lines != first);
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
        QTest::mouseDClick(chart.viewport(), Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
