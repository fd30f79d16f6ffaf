#pragma once
// The models a chart draws from. The chart never keeps figures of its own: its
// series are Qt Charts model mappers over a ChartTable, and the table reads a
// window's model (a result grid, a hidden calculation grid, or the chart's own
// ChartValues) cell by cell whenever it is asked.
#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace fin {

class GridModel;

// Which part of a model a chart shows, and how.
struct ChartBinding {
    // The column of the point labels (or of the series legends when rows are
    // series); -1: none (points are numbered from 1).
    int labelColumn = 0;
    // The columns holding the figures, in the order they are drawn.
    QList<int> valueColumns;
    // The rows drawn: from firstRow, rowCount of them (-1: to the last row).
    int firstRow = 0;
    int rowCount = -1;
    // True: each value column is a series and each row a point. False: each
    // row is a series and each value column a point (the monthly matrix: a row
    // per company, a column per month).
    bool seriesByColumns = true;
    // True: series legends from the model (the value column's title, or the
    // row's label when rows are series); false: from `legends`.
    bool legendFromHeader = true;
    QStringList legends;
    // What the figures are divided by when drawn: 1000 for amounts shown in
    // thousands. Zero draws zeros.
    double divisor = 1.0;
    // Total rows of a GridModel ("Total Geral" ...) stay out of the drawing.
    bool skipTotalRows = true;
};

// The chart's own table of figures, for the windows that compute their points
// themselves: rows are points, column 0 holds the point labels, column s + 1
// the values of series s, whose legend is that column's title.
class ChartValues : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Resizing keeps the values that still fit; new values are 0.
    void setSeriesCount(int count);
    int seriesCount() const { return int(m_values.size()); }
    void setPointCount(int count);
    int pointCount() const { return m_pointCount; }

    // Out of range writes are ignored, reads give 0 or an empty text.
    void setValue(int series, int point, double value);
    double value(int series, int point) const;
    void setPointLabel(int point, const QString& label);
    QString pointLabel(int point) const { return m_pointLabels.value(point); }
    void setLegend(int series, const QString& legend);
    QString legend(int series) const { return m_legends.value(series); }

    void clear();
    // Shows every series of this table.
    ChartBinding binding() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool validPoint(int series, int point) const;

    int m_pointCount = 0;
    QList<QList<double>> m_values;      // [series][point]
    QStringList m_pointLabels;
    QStringList m_legends;
};

// A live view of a model in the one shape the chart's mappers read: a row per
// point; column 0 the point's position along the category axis (0, 1, ...);
// column c >= 1 the values of the c-th shown series, already divided by the
// binding's divisor; the horizontal header of column c is that series' legend,
// the vertical header of row p the point's category label. Hidden series keep
// their place in series numbering and are left out of the columns.
//
// Cell changes of the model arrive as cell changes here; any change of its
// shape (rows added, removed, moved or sorted, a reset) arrives as a reset.
class ChartTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setSource(QAbstractItemModel* model, const ChartBinding& binding);
    QAbstractItemModel* source() const { return m_source; }
    const ChartBinding& binding() const { return m_binding; }

    void setSeriesHidden(int series, bool hidden);
    bool isSeriesHidden(int series) const { return m_hidden.value(series, false); }
    // Every series hidden or not: the flags of series from `count` on go.
    void keepHiddenFlags(int count);

    // Every series, hidden ones included; values as drawn (divided).
    int seriesCount() const;
    int pointCount() const;
    double value(int series, int point) const;
    QString pointLabel(int point) const;      // as the model has it, may be empty
    QString legend(int series) const;
    // The category of a point: its label, else its number from 1.
    QString category(int point) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void connectSource();
    void sourceAboutToChange();
    void sourceChanged();
    void sourceCellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void rebuild();
    void rebuildShown();
    double number(int row, int column) const;
    QString text(int row, int column) const;
    int sourceRowOf(int series, int point) const;
    int sourceColumnOf(int series, int point) const;

    QPointer<QAbstractItemModel> m_source;
    const GridModel* m_grid = nullptr;        // m_source when it is a grid
    ChartBinding m_binding;
    std::vector<int> m_rows;                  // source rows drawn, ascending
    std::vector<int> m_shown;                 // series drawn, ascending
    QList<bool> m_hidden;
    QList<QMetaObject::Connection> m_connections;
    bool m_changing = false;                  // a reset bracket is open
};

} // namespace fin
