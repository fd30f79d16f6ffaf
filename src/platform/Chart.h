#pragma once
// The chart of the chart windows and band panels, over Qt Charts: a table of
// series by points, point labels, series legends, chart and axis titles and a
// type (horizontal bars, vertical columns, lines). Setters only store; redraw()
// builds the drawing, toImage() draws a picture of it for printing (also
// offscreen, also of a chart never shown). A double click emits doubleClicked()
// (the windows print on it).
#include <QChartView>
#include <QList>
#include <QSize>
#include <QStringList>

class QImage;

namespace fin {

class Chart : public QChartView {
    Q_OBJECT
public:
    enum class Type { Bars, Columns, Lines };   // Bars are horizontal

    explicit Chart(QWidget* parent = nullptr);

    void setType(Type type) { m_type = type; }
    Type type() const { return m_type; }

    void setTitle(const QString& title) { m_title = title; }
    QString title() const { return m_title; }
    void setValueAxisTitle(const QString& title) { m_valueAxisTitle = title; }
    QString valueAxisTitle() const { return m_valueAxisTitle; }
    void setCategoryAxisTitle(const QString& title) { m_categoryAxisTitle = title; }
    QString categoryAxisTitle() const { return m_categoryAxisTitle; }
    // A line of text under the chart.
    void setFootnote(const QString& text) { m_footnote = text; }
    QString footnote() const { return m_footnote; }

    // Resizing keeps the values that still fit; new values are 0.
    void setSeriesCount(int count);
    int seriesCount() const { return int(m_values.size()); }
    void setPointCount(int count);
    int pointCount() const { return m_pointCount; }

    void setValue(int series, int point, double value);
    double value(int series, int point) const;
    void setPointLabel(int point, const QString& label);
    QString pointLabel(int point) const;
    void setSeriesLegend(int series, const QString& legend);
    QString seriesLegend(int series) const;
    // A hidden series keeps its values and is left out of the drawing.
    void setSeriesVisible(int series, bool visible);
    bool isSeriesVisible(int series) const;

    // Values written on the bars or points: `format` holds "@value" where
    // the value goes, with `decimals` decimals (e.g. "@value %", 1).
    void setValueLabels(bool visible, const QString& format = QStringLiteral("@value"), int decimals = 1);
    bool valueLabelsVisible() const { return m_valueLabels; }

    // Series and points gone, titles kept.
    void clearData();

    // Builds the drawing from the stored data.
    void redraw();
    // The drawing as a picture of `size` pixels (white background).
    QImage toImage(const QSize& size = QSize(1600, 1000)) const;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QChart* buildChart() const;
    bool validPoint(int series, int point) const;

    Type m_type = Type::Columns;
    QString m_title;
    QString m_valueAxisTitle;
    QString m_categoryAxisTitle;
    QString m_footnote;
    int m_pointCount = 0;
    QList<QList<double>> m_values;      // [series][point]
    QStringList m_pointLabels;
    QStringList m_legends;
    QList<bool> m_visible;
    bool m_valueLabels = false;
    QString m_labelFormat = QStringLiteral("@value");
    int m_labelDecimals = 1;
};

} // namespace fin
