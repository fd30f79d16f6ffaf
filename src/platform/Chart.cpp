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
#include <QValueAxis>
#include <cmath>

namespace fin {

namespace {
// The footnote, kept under the plot area whatever the chart's size.
class FootnotedChart : public QChart {
public:
    explicit FootnotedChart(const QString& footnote)
    {
        if (footnote.isEmpty())
            return;
        m_note = new QGraphicsSimpleTextItem(footnote, this);
        QMarginsF m = margins();
        m.setBottom(m.bottom() + m_note->boundingRect().height() + 4);
        setMargins(m.toMargins());
    }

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
    QGraphicsSimpleTextItem* m_note = nullptr;
};
}

Chart::Chart(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    redraw();
}

void Chart::setSeriesCount(int count)
{
    count = std::max(0, count);
    m_values.resize(count);
    for (auto& s : m_values)
        s.resize(m_pointCount, 0.0);
    m_legends.resize(count);
    m_visible.resize(count, true);
}

void Chart::setPointCount(int count)
{
    m_pointCount = std::max(0, count);
    for (auto& s : m_values)
        s.resize(m_pointCount, 0.0);
    m_pointLabels.resize(m_pointCount);
}

bool Chart::validPoint(int series, int point) const
{
    return series >= 0 && series < seriesCount() && point >= 0 && point < m_pointCount;
}

void Chart::setValue(int series, int point, double value)
{
    if (validPoint(series, point))
        m_values[series][point] = value;
}

double Chart::value(int series, int point) const
{
    return validPoint(series, point) ? m_values[series][point] : 0.0;
}

void Chart::setPointLabel(int point, const QString& label)
{
    if (point >= 0 && point < m_pointCount)
        m_pointLabels[point] = label;
}

QString Chart::pointLabel(int point) const { return m_pointLabels.value(point); }

void Chart::setSeriesLegend(int series, const QString& legend)
{
    if (series >= 0 && series < seriesCount())
        m_legends[series] = legend;
}

QString Chart::seriesLegend(int series) const { return m_legends.value(series); }

void Chart::setSeriesVisible(int series, bool visible)
{
    if (series >= 0 && series < seriesCount())
        m_visible[series] = visible;
}

bool Chart::isSeriesVisible(int series) const { return m_visible.value(series, false); }

void Chart::setValueLabels(bool visible, const QString& format, int decimals)
{
    m_valueLabels = visible;
    m_labelFormat = format;
    m_labelDecimals = std::max(0, decimals);
}

void Chart::clearData()
{
    m_values.clear();
    m_legends.clear();
    m_visible.clear();
    m_pointLabels.clear();
    m_pointCount = 0;
}

QChart* Chart::buildChart() const
{
    auto* chart = new FootnotedChart(m_footnote);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setLocalizeNumbers(true);     // the program's locale: decimal comma
    chart->setTitle(m_title);

    QStringList categories;
    for (int p = 0; p < m_pointCount; ++p)
        categories << (m_pointLabels.value(p).isEmpty() ? QString::number(p + 1) : m_pointLabels.value(p));
    auto* categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    categoryAxis->setTitleText(m_categoryAxisTitle);
    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(m_valueAxisTitle);

    const bool horizontal = m_type == Type::Bars;
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);

    double low = 0, high = 0;
    if (m_type == Type::Lines) {
        for (int s = 0; s < seriesCount(); ++s) {
            if (!m_visible[s])
                continue;
            auto* line = new QLineSeries;
            line->setName(m_legends[s]);
            for (int p = 0; p < m_pointCount; ++p) {
                line->append(p, m_values[s][p]);
                low = std::min(low, m_values[s][p]);
                high = std::max(high, m_values[s][p]);
            }
            if (m_valueLabels) {
                line->setPointLabelsFormat(QString(m_labelFormat).replace(QStringLiteral("@value"),
                                                                         QStringLiteral("@yPoint")));
                line->setPointLabelsVisible(true);
            }
            chart->addSeries(line);
            line->attachAxis(categoryAxis);
            line->attachAxis(valueAxis);
        }
    } else {
        QAbstractBarSeries* bars = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                              : static_cast<QAbstractBarSeries*>(new QBarSeries);
        for (int s = 0; s < seriesCount(); ++s) {
            if (!m_visible[s])
                continue;
            auto* set = new QBarSet(m_legends[s]);
            for (int p = 0; p < m_pointCount; ++p) {
                *set << m_values[s][p];
                low = std::min(low, m_values[s][p]);
                high = std::max(high, m_values[s][p]);
            }
            bars->append(set);
        }
        if (m_valueLabels) {
            bars->setLabelsFormat(m_labelFormat);
            // Qt writes bar labels with significant digits: enough for the
            // whole part of the largest value and the decimals asked for.
            const double largest = std::max(std::abs(low), std::abs(high));
            const int whole = largest >= 1 ? int(std::floor(std::log10(largest))) + 1 : 1;
            bars->setLabelsPrecision(whole + m_labelDecimals);
            bars->setLabelsVisible(true);
        }
        chart->addSeries(bars);
        bars->attachAxis(categoryAxis);
        bars->attachAxis(valueAxis);
    }
    valueAxis->setRange(low, high > low ? high : low + 1);
    valueAxis->applyNiceNumbers();
    chart->legend()->setVisible(seriesCount() > 0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

void Chart::redraw()
{
    QChart* old = chart();
    setChart(buildChart());
    delete old;
}

QImage Chart::toImage(const QSize& size) const
{
    QImage image(size.isValid() && !size.isEmpty() ? size : QSize(1600, 1000), QImage::Format_RGB32);
    image.fill(Qt::white);
    QGraphicsScene scene;
    QChart* chart = buildChart();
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
