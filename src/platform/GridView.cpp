// The grid view over the model: header, selection by range, current-row frame, keys.
#include "platform/Grid.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include <QBrush>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSet>
#include <QMetaObject>
#include <QScrollBar>
#include <QStyleOptionViewItem>

namespace fin {

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- view

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectItems);
    setSelectionMode(ExtendedSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const bool flip = m_model->sortColumn() == column && m_model->sortOrder() == Qt::AscendingOrder;
        const Qt::SortOrder order = flip ? Qt::DescendingOrder : Qt::AscendingOrder;
        // Sorting resets the model: the current cell is found again by its
        // stored row, and the scroll bars are put back where they were.
        const QModelIndex current = currentIndex();
        const int stored = current.isValid() ? m_model->storageRowOf(current.row()) : -1;
        const int top = verticalScrollBar()->value(), left = horizontalScrollBar()->value();
        m_model->sort(column, order);
        if (const int row = m_model->rowOfStorage(stored); row >= 0)
            selectionModel()->setCurrentIndex(m_model->index(row, current.column()), QItemSelectionModel::NoUpdate);
        verticalScrollBar()->setValue(top);
        horizontalScrollBar()->setValue(left);
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(column, order);
        emit headerClicked(column);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        horizontalHeader()->setSortIndicatorShown(m_model->sortColumn() >= 0);
        if (m_model->sortColumn() >= 0)
            horizontalHeader()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    });
    const auto inView = [this] { m_changedInView = true; };
    connect(m_model, &QAbstractItemModel::modelReset, this, inView);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, inView);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, inView);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, inView);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, inView);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
}

QList<GridRange> Grid::selectedRanges() const
{
    QList<GridRange> out;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        out.append({r.top(), r.left(), r.bottom(), r.right()});
    std::sort(out.begin(), out.end(), [](const GridRange& a, const GridRange& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return out;
}

void Grid::selectRange(const GridRange& range)
{
    m_model->flush();
    const QModelIndex from = m_model->index(range.top, range.left);
    const QModelIndex to = m_model->index(range.bottom, range.right);
    if (!from.isValid() || !to.isValid())
        return;
    selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
}

int Grid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int Grid::sizeHintForColumn(int column) const
{
    if (!m_model || column < 0 || column >= m_model->columnCount())
        return -1;
    ensurePolished();
    QHeaderView* rows = verticalHeader();
    // The rows the table view samples: those in view, then by turns above and
    // below until the header's precision is reached (none more at 0, all at -1).
    const int limit = horizontalHeader()->resizeContentsPrecision();
    const int last = m_model->rowCount() - 1;
    int top = std::max(0, rows->visualIndexAt(0));
    int bottom = rows->visualIndexAt(viewport()->height());
    if (!isVisible() || bottom == -1)
        bottom = last;
    std::vector<int> sample;
    int row = top;
    for (; row <= bottom; ++row) {
        const int logical = rows->logicalIndex(row);
        if (rows->isSectionHidden(logical))
            continue;
        sample.push_back(logical);
        if (int(sample.size()) == limit)
            break;
    }
    int above = top, below = row - 1;
    if (limit != 0 && last >= 0) {
        while (int(sample.size()) != limit && (above > 0 || below < last)) {
            int logical = -1;
            if ((sample.size() % 2 && above > 0) || below == last) {
                while (above > 0 && logical < 0) {
                    const int l = rows->logicalIndex(--above);
                    logical = rows->isSectionHidden(l) ? -1 : l;
                }
            } else {
                while (below < last && logical < 0) {
                    const int l = rows->logicalIndex(++below);
                    logical = rows->isSectionHidden(l) ? -1 : l;
                }
            }
            if (logical >= 0)
                sample.push_back(logical);
        }
    }

    // Advance sums from a table of the font's characters; the delegate measures
    // every cell within a margin of the widest sum (kerning and the delegate's
    // own spacing stay well inside it).
    const QFontMetrics metrics(font());
    std::array<int, 0x300> advance;
    advance.fill(-1);
    QString buffer;
    std::vector<std::pair<int, int>> estimates;   // advance sum, row
    estimates.reserve(sample.size());
    int widest = 0;
    for (int r : sample) {
        const QStringView text = m_model->cellTextView(r, column, buffer);
        int sum = 0;
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < advance.size()) {
                if (advance[u] < 0)
                    advance[u] = metrics.horizontalAdvance(ch);
                sum += advance[u];
            } else {
                sum += metrics.horizontalAdvance(ch);
            }
        }
        estimates.emplace_back(sum, r);
        widest = std::max(widest, sum);
    }
    const int margin = widest / 8 + 2 * metrics.averageCharWidth() + 4;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    const auto measure = [&](int r) {
        const QModelIndex index = m_model->index(r, column);
        hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    };
    // Every cell has the view's font and nothing but its text, so the
    // delegate's width is the text's shaped width plus fixed spacing: the
    // delegate measures the candidate of the widest shaped text. A text of
    // several lines or with control characters is laid out otherwise and
    // goes to the delegate itself.
    const auto plainLine = [](QStringView text) {
        return std::none_of(text.begin(), text.end(), [](QChar ch) {
            return ch.unicode() < 0x20 || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
        });
    };
    // Shaped widths from a text's words: a word of Latin characters that the
    // font neither kerns nor joins (digits, dates, codes) is as wide as its
    // characters shaped one by one, kept per font; any other word is shaped
    // whole, once per distinct word. Words are shaped apart where the font
    // does not kern a space with its neighbours; otherwise the text is shaped whole.
    keepShapesCurrent();
    const QFontMetricsF shaping(font());
    QHash<QString, qreal> shapedWords, shapedTexts;
    const auto shapedOnce = [&shaping](QHash<QString, qreal>& kept, QStringView text) {
        QString key = text.toString();
        const auto found = kept.constFind(key);
        if (found != kept.cend())
            return *found;
        const qreal width = shaping.horizontalAdvance(key);
        kept.insert(std::move(key), width);
        return width;
    };
    const auto textWidth = [&](QStringView text) {
        qreal width = 0;
        for (qsizetype start = 0;;) {
            qsizetype end = text.indexOf(u' ', start);
            if (end < 0)
                end = text.size();
            const QStringView word = text.mid(start, end - start);
            qreal letters = 0;
            bool separate = true;
            for (qsizetype i = 0; i < word.size() && separate; ++i) {
                // Marks, surrogates and other scripts are shaped in context.
                separate = word[i].unicode() < 0x300 && (i == 0 || pairAdjustment(word[i - 1], word[i]) == 0);
                letters += shapedWidth(word[i]);
            }
            width += separate ? letters : shapedOnce(shapedWords, word);
            if (end == text.size())
                return width;
            if ((end > 0 && pairAdjustment(text[end - 1], u' ') != 0)
                || (end + 1 < text.size() && pairAdjustment(u' ', text[end + 1]) != 0))
                return shapedOnce(shapedTexts, text);
            width += shapedWidth(u' ');
            start = end + 1;
        }
    };
    qreal widestShaped = -1;
    int widestRow = -1;
    for (const auto& [sum, r] : estimates) {
        if (sum + margin < widest)
            continue;
        const QStringView text = m_model->cellTextView(r, column, buffer);
        if (!plainLine(text)) {
            measure(r);
            continue;
        }
        const qreal width = textWidth(text);
        if (width > widestShaped) {
            widestShaped = width;
            widestRow = r;
        }
    }
    if (widestRow >= 0)
        measure(widestRow);
    return showGrid() ? hint + 1 : hint;
}

void Grid::keepShapesCurrent() const
{
    if (m_shapedFont != font() || m_shapedFont.resolveMask() != font().resolveMask()) {
        m_shapedFont = font();
        m_charWidths.clear();
        m_pairAdjustments.clear();
    }
}

qreal Grid::shapedWidth(QChar ch) const
{
    const auto kept = m_charWidths.constFind(ch.unicode());
    if (kept != m_charWidths.cend())
        return *kept;
    const qreal width = QFontMetricsF(m_shapedFont).horizontalAdvance(QString(ch));
    m_charWidths.insert(ch.unicode(), width);
    return width;
}

qreal Grid::pairAdjustment(QChar first, QChar second) const
{
    const quint32 key = quint32(first.unicode()) << 16 | second.unicode();
    const auto kept = m_pairAdjustments.constFind(key);
    if (kept != m_pairAdjustments.cend())
        return *kept;
    const qreal together = QFontMetricsF(m_shapedFont).horizontalAdvance(QString(first) + second);
    const qreal adjustment = together - shapedWidth(first) - shapedWidth(second);
    m_pairAdjustments.insert(key, adjustment);
    return adjustment;
}

void Grid::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTableView::rowsInserted(parent, start, end);
    // Below the view when the row before them already ends at or past its bottom.
    const bool below = !parent.isValid() && start > 0 && isVisible()
                       && rowViewportPosition(start - 1) + rowHeight(start - 1) >= viewport()->height();
    (below ? m_appendedBelow : m_changedInView) = true;
}

void Grid::doItemsLayout()
{
    const bool scrollBarOnly = m_appendedBelow && !m_changedInView;
    m_appendedBelow = m_changedInView = false;
    if (scrollBarOnly) {
        updateGeometries();
        return;
    }
    QTableView::doItemsLayout();
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 || event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace fin
