#include "services/ModGrid.h"

#include "platform/Clipboard.h"
#include "platform/AppLocale.h"
#include "platform/Grid.h"

#include <QFontMetrics>
#include <QLocale>
#include <algorithm>
#include <QHeaderView>
#include <QWidget>
#include <map>
#include <set>

namespace fin {

namespace {

// Columns laid out since the last InitGrid, kept on the grid itself.
constexpr char kLayoutProperty[] = "finLayoutColumns";
constexpr int kWidthMargin = 12;
constexpr int kAlignmentSample = 1000;

void fitToTitle(Grid& grid, int column, const QString& title)
{
    const int width = grid.horizontalHeader()->fontMetrics().horizontalAdvance(title) + 2 * kWidthMargin;
    grid.setColumnWidth(column, width);
}

// A column holds numbers when its filled cells (the first rows of it) are
// numbers, or texts written as numbers in the program's locale ("1.234,56").
bool holdsNumbers(const GridModel& model, int column)
{
    const QLocale locale = programLocale();
    const int rows = std::min(model.rowCount(), kAlignmentSample);
    bool any = false;
    for (int row = 0; row < rows; ++row) {
        if (model.cellIsEmpty(row, column))
            continue;
        if (!model.cellIsNumber(row, column)) {
            bool ok = false;
            locale.toDouble(model.cellText(row, column).trimmed(), &ok);
            if (!ok)
                return false;
        }
        any = true;
    }
    return any;
}

} // namespace

Grid* findGrid(QWidget* window, const char* name)
{
    if (!window)
        return nullptr;
    if (window->objectName() == QLatin1String(name))
        return qobject_cast<Grid*>(window);
    return window->findChild<Grid*>(QLatin1String(name));
}

void InitGrid(QWidget* window)
{
    if (Grid* grid = findGrid(window)) {
        grid->gridModel()->clear();
        grid->setProperty(kLayoutProperty, 0);
    }
}

void SetGridHeader(QWidget* window, const QString& title)
{
    Grid* grid = findGrid(window);
    if (!grid)
        return;
    GridModel* model = grid->gridModel();
    const int column = grid->property(kLayoutProperty).toInt();
    if (column < model->columnCount()) {
        // A column of the earlier layout starts afresh: text, aligned left.
        model->setColumnTitle(column, title);
        model->setColumnKind(column, CellKind::Text);
        model->setColumnAlignment(column, Qt::AlignLeft);
    } else
        model->addColumn(title);
    grid->setProperty(kLayoutProperty, column + 1);
    fitToTitle(*grid, column, title);
}

void FinishGridLayout(QWidget* window)
{
    Grid* grid = findGrid(window);
    if (!grid)
        return;
    GridModel* model = grid->gridModel();
    const int laidOut = grid->property(kLayoutProperty).toInt();
    if (laidOut >= model->columnCount())
        return;
    // Drop the columns of an earlier, wider layout (the rows were emptied by InitGrid).
    QList<GridColumn> columns;
    QList<int> widths;
    for (int c = 0; c < laidOut; ++c) {
        columns << model->column(c);
        widths << grid->columnWidth(c);
    }
    model->setColumns(columns);
    for (int c = 0; c < laidOut; ++c)
        grid->setColumnWidth(c, widths[c]);
}

int AddGridRow(QWidget* window, const QString& firstCell, bool total)
{
    Grid* grid = findGrid(window);
    if (!grid)
        return -1;
    GridModel* model = grid->gridModel();
    if (total)
        return model->appendTotalRow(firstCell);
    const int row = model->appendRow();
    model->setCellText(row, 0, firstCell);
    return row;
}

void AdjustFormGrids(QWidget* window)
{
    for (const char* name : {kResultGridName, kTotalsGridName}) {
        Grid* grid = findGrid(window, name);
        if (!grid)
            continue;
        GridModel* model = grid->gridModel();
        model->flush();
        for (int c = 0; c < model->columnCount(); ++c)
            if (holdsNumbers(*model, c))
                model->setColumnAlignment(c, Qt::AlignRight);
        grid->resizeColumnsToContents();
        for (int c = 0; c < model->columnCount(); ++c)
            grid->setColumnWidth(c, grid->columnWidth(c) + kWidthMargin);
    }
}

QString GridSelectionText(const Grid& grid)
{
    // Rows top to bottom, each with its selected columns left to right.
    std::map<int, std::set<int>> cells;
    for (const GridRange& r : grid.selectedRanges())
        for (int row = r.top; row <= r.bottom; ++row)
            for (int column = r.left; column <= r.right; ++column)
                cells[row].insert(column);
    QString text;
    for (const auto& [row, columns] : cells) {
        QStringList texts;
        for (int column : columns)
            texts << grid.cellText(row, column);
        text += texts.join(QLatin1Char('\t')) + QLatin1Char('\r');
    }
    return text;
}

void CopyGridSelection(QWidget* window)
{
    Grid* grid = nullptr;
    if (window) {
        if (auto* focused = qobject_cast<Grid*>(window->focusWidget());
            focused && (focused == findGrid(window, kResultGridName) || focused == findGrid(window, kTotalsGridName)))
            grid = focused;
    }
    if (!grid)
        grid = findGrid(window, kResultGridName);
    if (!grid)
        grid = findGrid(window, kTotalsGridName);
    if (grid)
        Clipboard::setText(GridSelectionText(*grid));
}

void SetListHeader(Grid& list, const QString& title)
{
    const int column = list.gridModel()->addColumn(title);
    fitToTitle(list, column, title);
}

} // namespace fin
