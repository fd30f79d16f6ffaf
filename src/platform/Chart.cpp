/*
 * Draws a table of figures as bars, columns or lines with Qt Charts, in a view or into an image.
 * Chart holds two models: ChartValues for figures set one by one, and ChartTable, which reads
 * either those or a bound model. A changed figure travels from the source through ChartTable to
 * DrawnChart, which refreshes its axes and labels on a cell change and makes its series anew on a
 * reset. Type, titles and label settings are only stored in Chart until buildChart() gives them to
 * a new DrawnChart, for redraw() and toImage() alike.
 */
#include "platform/Chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBarModelMapper>
#include <QVXYModelMapper>
#include <QValueAxis>
#include <cmath>

namespace fin {

namespace {

// How a drawing looks, fixed when it is built.
struct Look {
    Chart::Type type;
    bool valueLabels;
    QString labelFormat;
    int labelDecimals;
};

// A drawing of the chart table: series made by model mappers over the table,
// rebuilt when the table changes shape; categories, the value range and the
// legends of lines follow its cells and headers. The footnote is kept under
// the plot area whatever the chart's size.
class DrawnChart : public QChart {
public:
    DrawnChart(ChartTable* table, const Look& look, const QString& footnote) : m_table(table), m_look(look)
    {
        setAnimationOptions(QChart::NoAnimation);
        setLocalizeNumbers(true);     // the program's locale: decimal comma
        if (!footnote.isEmpty()) {
            m_note = new QGraphicsSimpleTextItem(footnote, this);
            QMarginsF m = margins();
            // Room for the note at the bottom edge: its height plus 4, the same gap resizeEvent()
            // leaves under it.
            m.setBottom(m.bottom() + m_note->boundingRect().height() + 4);
            setMargins(m.toMargins());
        }
        const bool horizontal = look.type == Chart::Type::Bars;
        m_categories = new QBarCategoryAxis;
        m_values = new QValueAxis;
        addAxis(m_categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        addAxis(m_values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        legend()->setAlignment(Qt::AlignBottom);

        // A reset may change the number of series, so they are made anew; cell and header changes
        // keep them. With this as context object, the connections end when redraw() deletes the
        // drawing.
        connect(table, &QAbstractItemModel::modelReset, this, [this] { populate(); });
        connect(table, &QAbstractItemModel::dataChanged, this, [this] { refresh(); });
        connect(table, &QAbstractItemModel::headerDataChanged, this, [this] { refresh(); });
        populate();
    }

    QBarCategoryAxis* categoryAxis() const { return m_categories; }
    QValueAxis* valueAxis() const { return m_values; }

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* event) override
    {
        QChart::resizeEvent(event);
        if (m_note) {
            const QRectF r = m_note->boundingRect();
            m_note->setPos((size().width() - r.width()) / 2, size().height() - r.height() - 4);
        }
    }

private:
    // The series, anew: one bar series whose sets a mapper reads from the
    // table's series columns, or a line per series column, each read by a mapper
    // from column 0 (the point's position) and its own column.
    void populate()
    {
        removeAllSeries();            // their mappers go with them
        if (!m_table)
            return;
        const int columns = m_table->columnCount();
        if (m_look.type == Chart::Type::Lines) {
            for (int c = 1; c < columns; ++c) {
                auto* line = new QLineSeries;
                // The line is the mapper's parent, so deleting the series deletes the mapper.
                // Column 0 gives point p the x value p, where the category axis has category p.
                auto* mapper = new QVXYModelMapper(line);
                mapper->setXColumn(0);
                mapper->setYColumn(c);
                mapper->setSeries(line);
                mapper->setModel(m_table);
                if (m_look.valueLabels) {
                    // Line labels use the placeholder @yPoint where bars use @value: "@value %"
                    // becomes "@yPoint %".
                    line->setPointLabelsFormat(QString(m_look.labelFormat)
                                                   .replace(QStringLiteral("@value"), QStringLiteral("@yPoint")));
                    line->setPointLabelsVisible(true);
                }
                addSeries(line);
                // An axis can be attached only once the series is in the chart that owns the axis.
                line->attachAxis(m_categories);
                line->attachAxis(m_values);
            }
        } else {
            QAbstractBarSeries* bars = m_look.type == Chart::Type::Bars
                ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                : static_cast<QAbstractBarSeries*>(new QBarSeries);
            auto* mapper = new QVBarModelMapper(bars);
            mapper->setFirstBarSetColumn(1);
            mapper->setLastBarSetColumn(columns - 1);
            mapper->setSeries(bars);
            mapper->setModel(m_table);
            if (m_look.valueLabels) {
                bars->setLabelsFormat(m_look.labelFormat);
                bars->setLabelsVisible(true);
            }
            addSeries(bars);
            bars->attachAxis(m_categories);
            bars->attachAxis(m_values);
        }
        refresh();
    }

    void refresh()
    {
        if (!m_table)
            return;
        QStringList categories;
        for (int p = 0, n = m_table->rowCount(); p < n; ++p)
            categories << m_table->headerData(p, Qt::Vertical).toString();
        if (categories != m_categories->categories()) {
            m_categories->clear();
            m_categories->append(categories);
        }

        // Starting at 0 keeps zero on the axis: figures from 5 to 20 give the range 0 to 20,
        // figures from -5 to -2 give -5 to 0.
        double low = 0, high = 0;
        for (int p = 0, n = m_table->rowCount(); p < n; ++p)
            for (int c = 1, columns = m_table->columnCount(); c < columns; ++c) {
                const double v = m_table->data(m_table->index(p, c)).toDouble();
                low = std::min(low, v);
                high = std::max(high, v);
            }
        // With no figures, or only zeros, the range would have no width, so it becomes 0 to 1.
        m_values->setRange(low, high > low ? high : low + 1);
        m_values->applyNiceNumbers();

        const auto drawn = series();
        for (int i = 0; i < drawn.size(); ++i) {
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(drawn[i])) {
                // Qt writes bar labels with significant digits: enough for the
                // whole part of the largest value and the decimals asked for.
                const double largest = std::max(std::abs(low), std::abs(high));
                // For 1234.5 the logarithm is about 3.09, so there are 4 whole digits, and with
                // one decimal the precision is 5. Below 1 the leading zero counts as one digit,
                // which also keeps 0 away from log10.
                const int whole = largest >= 1 ? int(std::floor(std::log10(largest))) + 1 : 1;
                bars->setLabelsPrecision(whole + m_look.labelDecimals);
            } else {
                // Line i was made from column i + 1, so its legend is that column's header. Bar
                // sets take their names through the mapper instead.
                drawn[i]->setName(m_table->headerData(i + 1, Qt::Horizontal).toString());
            }
        }
        legend()->setVisible(m_table->seriesCount() > 0);
    }

    QPointer<ChartTable> m_table;
    Look m_look;
    QGraphicsSimpleTextItem* m_note = nullptr;
    QBarCategoryAxis* m_categories;
    QValueAxis* m_values;
};

} // namespace

Chart::Chart(QWidget* parent)
    : QChartView(parent), m_values(new ChartValues(this)), m_table(new ChartTable(this))
{
    setRenderHint(QPainter::Antialiasing);
    bindOwnTable();
    redraw();
}

// The binding is a copy that lists one value column per series, so it has to be taken again
// whenever the number of series changes.
void Chart::bindOwnTable() { m_table->setSource(m_values, m_values->binding()); }

void Chart::setModel(QAbstractItemModel* model, const ChartBinding& binding)
{
    // Cleared first, because setSource() works out the shown series from these flags.
    m_table->keepHiddenFlags(0);
    if (model)
        m_table->setSource(model, binding);
    else
        bindOwnTable();
}

QAbstractItemModel* Chart::model() const { return ownTable() ? nullptr : m_table->source(); }

void Chart::setSeriesCount(int count)
{
    if (!ownTable())
        return;
    m_values->setSeriesCount(count);
    // Flags past the new count are dropped: going from 5 series to 3 and back to 5 shows series 3
    // and 4 again, even if they were hidden before.
    m_table->keepHiddenFlags(m_values->seriesCount());
    bindOwnTable();
}

void Chart::setPointCount(int count)
{
    // No new binding is needed: it runs to the last row, and the reset makes ChartTable collect
    // the rows again.
    if (ownTable())
        m_values->setPointCount(count);
}

void Chart::setValue(int series, int point, double value)
{
    if (ownTable())
        m_values->setValue(series, point, value);
}

void Chart::setPointLabel(int point, const QString& label)
{
    if (ownTable())
        m_values->setPointLabel(point, label);
}

void Chart::setSeriesLegend(int series, const QString& legend)
{
    if (ownTable())
        m_values->setLegend(series, legend);
}

void Chart::setSeriesVisible(int series, bool visible) { m_table->setSeriesHidden(series, !visible); }

bool Chart::isSeriesVisible(int series) const
{
    return series >= 0 && series < seriesCount() && !m_table->isSeriesHidden(series);
}

void Chart::setValueLabels(bool visible, const QString& format, int decimals)
{
    m_valueLabels = visible;
    m_labelFormat = format;
    m_labelDecimals = std::max(0, decimals);
}

void Chart::clearData()
{
    m_table->keepHiddenFlags(0);
    m_values->clear();
    bindOwnTable();
}

QChart* Chart::buildChart() const
{
    // Returned without an owner: redraw() hands it to the view, toImage() to its scene.
    auto* chart = new DrawnChart(m_table, Look{m_type, m_valueLabels, m_labelFormat, m_labelDecimals}, m_footnote);
    chart->setTitle(m_title);
    chart->categoryAxis()->setTitleText(m_categoryAxisTitle);
    chart->valueAxis()->setTitleText(m_valueAxisTitle);
    return chart;
}

void Chart::redraw()
{
    QChart* old = chart();
    // The view gives up its previous chart when a new one is set, so the old one must be deleted
    // here, after the exchange.
    setChart(buildChart());
    delete old;
}

QImage Chart::toImage(const QSize& size) const
{
    QImage image(size.isValid() && !size.isEmpty() ? size : QSize(1600, 1000), QImage::Format_RGB32);
    image.fill(Qt::white);
    QGraphicsScene scene;
    QChart* chart = buildChart();
    // The scene takes ownership, so this second drawing is deleted with it and the one in the view
    // stays as it is.
    scene.addItem(chart);
    chart->resize(image.size());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), image.size()), QRectF(QPointF(0, 0), image.size()));
    return image;
}

void Chart::mouseDoubleClickEvent(QMouseEvent* event)
{
    QChartView::mouseDoubleClickEvent(event);
    event->accept();
    emit doubleClicked();
}

} // namespace fin
