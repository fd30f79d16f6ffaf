#pragma once
// The chart of the chart windows and band panels, over Qt Charts: series by
// points, point labels, series legends, chart and axis titles and a type
// (horizontal bars, vertical columns, lines).
//
// The figures are a model's: setModel() binds a window's model (a GridModel,
// say) and the drawing follows it, a changed cell, added or removed rows,
// through Qt Charts' model mappers. Without a model the chart draws its own
// table of values (setSeriesCount ... setValue), a model of the same kind, so
// there is one drawing path. Figures reach the drawing as they change; the
// type, titles and value labels are taken by redraw(). toImage() draws a
// picture for printing (also offscreen, also of a chart never shown). A double
// click emits doubleClicked() (the windows print on it).
#include "platform/ChartModels.h"

#include <QChartView>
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

    // ---- a window's model
    // Draws `model` as `binding` says; the chart reads it, keeps no copy, and
    // forgets it when it is destroyed. nullptr: back to the chart's own table.
    // Series visibility starts afresh.
    void setModel(QAbstractItemModel* model, const ChartBinding& binding);
    // The bound model; nullptr while the chart draws its own table.
    QAbstractItemModel* model() const;
    const ChartBinding& binding() const { return m_table->binding(); }

    // ---- the chart's own table (its setters do nothing while a model is bound)
    // Resizing keeps the values that still fit; new values are 0.
    void setSeriesCount(int count);
    void setPointCount(int count);
    void setValue(int series, int point, double value);
    void setPointLabel(int point, const QString& label);
    void setSeriesLegend(int series, const QString& legend);

    // ---- what is drawn, from the model or the table
    int seriesCount() const { return m_table->seriesCount(); }
    int pointCount() const { return m_table->pointCount(); }
    // A figure as drawn (divided by the binding's divisor); 0 out of range.
    double value(int series, int point) const { return m_table->value(series, point); }
    QString pointLabel(int point) const { return m_table->pointLabel(point); }
    QString seriesLegend(int series) const { return m_table->legend(series); }
    // A hidden series keeps its values and is left out of the drawing.
    void setSeriesVisible(int series, bool visible);
    bool isSeriesVisible(int series) const;

    // Values written on the bars or points: `format` holds "@value" where
    // the value goes, with `decimals` decimals (e.g. "@value %", 1).
    void setValueLabels(bool visible, const QString& format = QStringLiteral("@value"), int decimals = 1);
    bool valueLabelsVisible() const { return m_valueLabels; }

    // Series and points gone (a bound model let go), titles kept.
    void clearData();

    // Builds the drawing anew: the type, titles and value labels as set now.
    void redraw();
    // The drawing as a picture of `size` pixels (white background).
    QImage toImage(const QSize& size = QSize(1600, 1000)) const;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QChart* buildChart() const;
    bool ownTable() const { return m_table->source() == m_values; }
    void bindOwnTable();

    Type m_type = Type::Columns;
    QString m_title;
    QString m_valueAxisTitle;
    QString m_categoryAxisTitle;
    QString m_footnote;
    ChartValues* m_values;              // the chart's own table
    ChartTable* m_table;                // what the mappers read
    bool m_valueLabels = false;
    QString m_labelFormat = QStringLiteral("@value");
    int m_labelDecimals = 1;
};

} // namespace fin
