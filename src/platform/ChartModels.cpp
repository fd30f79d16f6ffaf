/*
 * Holds figures in a plain table and turns a source model into the fixed layout that chart mappers
 * read. ChartTable copies no figures: it keeps the list of source rows drawn and the list of
 * series shown, and each read goes through these to the source cell. Its setSource() connects to
 * the model's signals and rebuilds both lists. After that a change of shape rebuilds them inside a
 * reset, while a cell change is translated into the table's own rows and columns and passed on.
 * The rows must be rebuilt before the shown series, since rows may themselves be the series.
 */
#include "platform/ChartModels.h"

#include "platform/AppLocale.h"
#include "platform/Grid.h"

#include <algorithm>

namespace fin {

// ---- ChartValues --------------------------------------------------------------

void ChartValues::setSeriesCount(int count)
{
    count = std::max(0, count);
    beginResetModel();
    m_values.resize(count);
    // Each series is kept exactly m_pointCount long, old and new ones alike; validPoint() relies
    // on this when it checks a point against that one number.
    for (auto& s : m_values)
        s.resize(m_pointCount, 0.0);
    m_legends.resize(count);
    endResetModel();
}

void ChartValues::setPointCount(int count)
{
    beginResetModel();
    m_pointCount = std::max(0, count);
    for (auto& s : m_values)
        s.resize(m_pointCount, 0.0);
    m_pointLabels.resize(m_pointCount);
    endResetModel();
}

bool ChartValues::validPoint(int series, int point) const
{
    return series >= 0 && series < seriesCount() && point >= 0 && point < m_pointCount;
}

void ChartValues::setValue(int series, int point, double value)
{
    if (!validPoint(series, point))
        return;
    m_values[series][point] = value;
    const QModelIndex cell = index(point, series + 1);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

double ChartValues::value(int series, int point) const
{
    return validPoint(series, point) ? m_values[series][point] : 0.0;
}

void ChartValues::setPointLabel(int point, const QString& label)
{
    if (point < 0 || point >= m_pointCount)
        return;
    m_pointLabels[point] = label;
    // Labels are cells of column 0, so a new label is announced as a cell change; ChartTable turns
    // it into a change of its vertical header.
    const QModelIndex cell = index(point, 0);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void ChartValues::setLegend(int series, const QString& legend)
{
    if (series < 0 || series >= seriesCount())
        return;
    m_legends[series] = legend;
    emit headerDataChanged(Qt::Horizontal, series + 1, series + 1);
}

void ChartValues::clear()
{
    beginResetModel();
    m_values.clear();
    m_legends.clear();
    m_pointLabels.clear();
    m_pointCount = 0;
    endResetModel();
}

ChartBinding ChartValues::binding() const
{
    ChartBinding b;
    b.labelColumn = 0;
    // Three series give the value columns 1, 2 and 3, because column 0 holds the labels. The list
    // does not grow with the table afterwards.
    for (int s = 0; s < seriesCount(); ++s)
        b.valueColumns << s + 1;
    b.skipTotalRows = false;
    return b;
}

int ChartValues::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_pointCount; }

int ChartValues::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : seriesCount() + 1; }

QVariant ChartValues::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == 0)
        return pointLabel(index.row());
    return value(index.column() - 1, index.row());
}

QVariant ChartValues::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 1)
        return legend(section - 1);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- ChartTable ---------------------------------------------------------------

void ChartTable::setSource(QAbstractItemModel* model, const ChartBinding& binding)
{
    beginResetModel();
    // The old source is cut off before the new one is read. If it was in the middle of a change,
    // its closing signal no longer arrives, so m_changing is cleared below as well.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = model;
    m_grid = qobject_cast<const GridModel*>(model);
    m_binding = binding;
    m_changing = false;
    connectSource();
    rebuild();
    endResetModel();
}

void ChartTable::connectSource()
{
    QAbstractItemModel* s = m_source;
    if (!s)
        return;
    using M = QAbstractItemModel;
    // Each kind of change comes as a pair of signals, before and after. The first opens a reset
    // and the second rebuilds the lists and closes it, so nobody has to translate single row or
    // column moves.
    auto about = [this] { sourceAboutToChange(); };
    auto done = [this] { sourceChanged(); };
    m_connections << connect(s, &M::modelAboutToBeReset, this, about) << connect(s, &M::modelReset, this, done)
                  << connect(s, &M::rowsAboutToBeInserted, this, about) << connect(s, &M::rowsInserted, this, done)
                  << connect(s, &M::rowsAboutToBeRemoved, this, about) << connect(s, &M::rowsRemoved, this, done)
                  << connect(s, &M::rowsAboutToBeMoved, this, about) << connect(s, &M::rowsMoved, this, done)
                  << connect(s, &M::columnsAboutToBeInserted, this, about)
                  << connect(s, &M::columnsInserted, this, done)
                  << connect(s, &M::columnsAboutToBeRemoved, this, about)
                  << connect(s, &M::columnsRemoved, this, done)
                  << connect(s, &M::columnsAboutToBeMoved, this, about) << connect(s, &M::columnsMoved, this, done)
                  << connect(s, &M::layoutAboutToBeChanged, this, about) << connect(s, &M::layoutChanged, this, done)
                  << connect(s, &M::dataChanged, this, &ChartTable::sourceCellsChanged)
                  << connect(s, &M::headerDataChanged, this, [this] {
                         // Legends (value column titles) or categories (of rows as series).
                         if (m_changing)
                             return;
                         if (columnCount() > 1)
                             emit headerDataChanged(Qt::Horizontal, 1, columnCount() - 1);
                         if (rowCount() > 0)
                             emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
                     });
    // The model goes before the chart (a window closing): nothing is read from
    // it any more, the chart shows no series.
    m_connections << connect(s, &QObject::destroyed, this, [this] {
        // If the model dies in the middle of a change, the reset is already open and must not be
        // opened twice. m_grid is a plain pointer that does not clear itself, so it is set to null
        // before rebuild() could use it.
        if (!m_changing)
            beginResetModel();
        m_changing = false;
        m_source = nullptr;
        m_grid = nullptr;
        rebuild();
        endResetModel();
    });
}

void ChartTable::sourceAboutToChange()
{
    if (m_changing)
        return;
    m_changing = true;
    beginResetModel();
}

void ChartTable::sourceChanged()
{
    // A model may announce a change only once it is made (or a reset that
    // began before the chart was bound ends now).
    if (!m_changing)
        beginResetModel();
    // The lists must be ready before endResetModel(), whose signal makes the listeners read the
    // table at once.
    m_changing = false;
    rebuild();
    endResetModel();
}

void ChartTable::sourceCellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (m_changing || !topLeft.isValid() || !bottomRight.isValid())
        return;
    const int top = topLeft.row(), bottom = bottomRight.row();
    const int left = topLeft.column(), right = bottomRight.column();

    // Positions among the drawn rows / the value columns that the change touches.
    const auto lo = std::lower_bound(m_rows.begin(), m_rows.end(), top);
    // Both searches need m_rows ascending. With rows 0, 1, 3, 4 drawn and a change in rows 2 to 3,
    // lo stands at position 2 and hi at 3, so only position 2 is touched. A change in row 2 alone
    // gives lo == hi and nothing to report.
    const auto hi = std::upper_bound(m_rows.begin(), m_rows.end(), bottom);
    if (lo == hi)
        return;
    const int firstRow = int(lo - m_rows.begin()), lastRow = int(hi - m_rows.begin()) - 1;
    int firstValue = -1, lastValue = -1;
    // The value columns may be in any order, so the result is the span from the first hit to the
    // last. For columns 3, 1, 5 and a change in 3 to 5 it is 0 to 2, which reports column 1 too;
    // that costs only an extra read.
    for (int i = 0; i < m_binding.valueColumns.size(); ++i) {
        const int c = m_binding.valueColumns[i];
        if (c >= left && c <= right) {
            if (firstValue < 0)
                firstValue = i;
            lastValue = i;
        }
    }
    const int label = m_binding.labelColumn;
    const bool labelTouched = label >= 0 && label >= left && label <= right;

    // Series and points of the touched rows and value columns.
    const bool byColumns = m_binding.seriesByColumns;
    const int firstPoint = byColumns ? firstRow : firstValue, lastPoint = byColumns ? lastRow : lastValue;
    const int firstSeries = byColumns ? firstValue : firstRow, lastSeries = byColumns ? lastValue : lastRow;
    if (firstPoint >= 0 && firstSeries >= 0) {
        // From series numbers to table columns: with series 0, 2, 3 shown and 1 to 2 touched, s0
        // is at position 1 and s1 at 2, so column 2 is reported. s1 already stands one past the
        // last hit, hence no + 1 for it.
        const auto s0 = std::lower_bound(m_shown.begin(), m_shown.end(), firstSeries);
        const auto s1 = std::upper_bound(m_shown.begin(), m_shown.end(), lastSeries);
        if (s0 != s1)
            emit dataChanged(index(firstPoint, int(s0 - m_shown.begin()) + 1),
                             index(lastPoint, int(s1 - m_shown.begin())), {Qt::DisplayRole});
    }
    // The label column is read through headers here, as categories or as legends, so its change
    // goes out as a header change.
    if (labelTouched) {
        if (byColumns)
            emit headerDataChanged(Qt::Vertical, firstRow, lastRow);
        else if (columnCount() > 1)
            emit headerDataChanged(Qt::Horizontal, 1, columnCount() - 1);
    }
}

void ChartTable::rebuild()
{
    m_rows.clear();
    if (m_source) {
        const int n = m_source->rowCount();
        // With 6 rows in the source, firstRow 2 and rowCount 5 the end is 6, not 7, and rows 2 to
        // 5 are drawn. Going upwards keeps m_rows ascending for the searches in
        // sourceCellsChanged().
        const int first = std::max(0, m_binding.firstRow);
        const int end = m_binding.rowCount < 0 ? n : std::min(n, first + m_binding.rowCount);
        for (int r = first; r < end; ++r)
            if (!(m_binding.skipTotalRows && m_grid && m_grid->isTotalRow(r)))
                m_rows.push_back(r);
    }
    rebuildShown();
}

// Lists the series without a hidden flag by their own numbers; the place in this list plus 1 is
// the table column.
void ChartTable::rebuildShown()
{
    m_shown.clear();
    for (int s = 0, n = seriesCount(); s < n; ++s)
        if (!isSeriesHidden(s))
            m_shown.push_back(s);
}

void ChartTable::setSeriesHidden(int series, bool hidden)
{
    if (series < 0 || series >= seriesCount() || isSeriesHidden(series) == hidden)
        return;
    beginResetModel();
    if (m_hidden.size() <= series)
        m_hidden.resize(series + 1, false);
    m_hidden[series] = hidden;
    rebuildShown();
    endResetModel();
}

// Leaves m_shown as it is and sends no signal, so a call has to be followed by setSource(), as
// Chart does.
void ChartTable::keepHiddenFlags(int count)
{
    if (m_hidden.size() > count)
        m_hidden.resize(std::max(0, count));
}

int ChartTable::seriesCount() const
{
    if (!m_source)
        return 0;
    return m_binding.seriesByColumns ? int(m_binding.valueColumns.size()) : int(m_rows.size());
}

int ChartTable::pointCount() const
{
    if (!m_source)
        return 0;
    return m_binding.seriesByColumns ? int(m_rows.size()) : int(m_binding.valueColumns.size());
}

// Gives -1 when out of range, as sourceColumnOf() does; number() and text() answer that with 0 or
// an empty text.
int ChartTable::sourceRowOf(int series, int point) const
{
    const int i = m_binding.seriesByColumns ? point : series;
    return i >= 0 && i < int(m_rows.size()) ? m_rows[size_t(i)] : -1;
}

int ChartTable::sourceColumnOf(int series, int point) const
{
    return m_binding.valueColumns.value(m_binding.seriesByColumns ? series : point, -1);
}

double ChartTable::number(int row, int column) const
{
    if (!m_source || row < 0 || column < 0)
        return 0.0;
    if (m_grid) {
        // The typed value: the display text of a grid cell is formatted.
        if (!m_grid->cellIsNumber(row, column))
            return 0.0;
        bool ok = false;
        const double v = m_grid->cellValue(row, column).toDouble(&ok);
        return ok ? v : 0.0;
    }
    const QVariant v = m_source->data(m_source->index(row, column));
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        // A text as the program writes numbers ("1.234,50"), else a plain one.
        const QString t = v.toString().trimmed();
        // The order matters for a text that both readings accept: the program's locale wins.
        d = programLocale().toDouble(t, &ok);
        if (!ok)
            d = t.toDouble(&ok);
    } else {
        d = v.toDouble(&ok);
    }
    return ok ? d : 0.0;
}

QString ChartTable::text(int row, int column) const
{
    if (!m_source || row < 0 || column < 0)
        return {};
    return m_source->data(m_source->index(row, column)).toString();
}

double ChartTable::value(int series, int point) const
{
    if (series < 0 || series >= seriesCount() || point < 0 || point >= pointCount())
        return 0.0;
    const double v = number(sourceRowOf(series, point), sourceColumnOf(series, point));
    // A figure of 125000 with divisor 1000 is drawn as 125.
    return m_binding.divisor != 0 ? v / m_binding.divisor : 0.0;
}

QString ChartTable::pointLabel(int point) const
{
    if (point < 0 || point >= pointCount() || !m_source)
        return {};
    if (m_binding.seriesByColumns)
        return text(m_rows[size_t(point)], m_binding.labelColumn);
    return m_source->headerData(m_binding.valueColumns[point], Qt::Horizontal).toString();
}

QString ChartTable::legend(int series) const
{
    if (series < 0 || series >= seriesCount() || !m_source)
        return {};
    if (!m_binding.legendFromHeader)
        return m_binding.legends.value(series);
    if (m_binding.seriesByColumns)
        return m_source->headerData(m_binding.valueColumns[series], Qt::Horizontal).toString();
    return text(m_rows[size_t(series)], m_binding.labelColumn);
}

QString ChartTable::category(int point) const
{
    const QString label = pointLabel(point);
    return label.isEmpty() ? QString::number(point + 1) : label;
}

int ChartTable::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : pointCount(); }

int ChartTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size()) + 1;
}

QVariant ChartTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= rowCount()
        || index.column() >= columnCount())
        return {};
    // The x value of the point for line mappers, as a number and not as the label.
    if (index.column() == 0)
        return double(index.row());
    // Columns skip hidden series: with series 0 and 2 shown, column 2 reads series 2.
    return value(m_shown[size_t(index.column() - 1)], index.row());
}

QVariant ChartTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section >= 0 && section < rowCount() ? QVariant(category(section)) : QVariant();
    // Column 0 has no title, since it is no series.
    if (section >= 1 && section < columnCount())
        return legend(m_shown[size_t(section - 1)]);
    return {};
}

} // namespace fin
