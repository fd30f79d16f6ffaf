#pragma once
// The common behaviour of the windows' result grids: "grdconsulta" (the main
// result) and "grdConsultaT" (a second list), found on a window by name.
// Prepare before a query, lay out the columns from their titles, add total
// rows, fit widths and alignment after filling, copy the selection.
#include <QString>

class QWidget;

namespace fin {

class Grid;

inline constexpr char kResultGridName[] = "grdconsulta";
inline constexpr char kTotalsGridName[] = "grdConsultaT";

// The window's grid of that name; nullptr when it has none.
Grid* findGrid(QWidget* window, const char* name = kResultGridName);

// First grid call of a query: empties the window's result grid, keeping its
// titles, and starts a new column layout.
void InitGrid(QWidget* window);
// Lays out the next column of the result grid under the title, its width fitted to the title.
void SetGridHeader(QWidget* window, const QString& title);
// After the last title: completes the layout (columns beyond the last title are
// dropped; titles take their columns' alignment).
void FinishGridLayout(QWidget* window);
// Appends a row whose first cell holds the text: a total row ("Total Geral"),
// kept last by sorting, or with total false a plain row (the first row of a
// group). Gives the row's index, -1 when the window has no result grid.
int AddGridRow(QWidget* window, const QString& firstCell, bool total = true);
// After filling: fits each column of both grids (those present) to its widest
// cell and aligns the cells: numbers right, text left.
void AdjustFormGrids(QWidget* window);
// Copies the selected cells of the window's focused grid (the result grid
// otherwise) to the clipboard: tab between cells, a carriage return after each row.
void CopyGridSelection(QWidget* window);
// The text CopyGridSelection puts on the clipboard.
QString GridSelectionText(const Grid& grid);

// Adds a column under the title, its width fitted to the title, to a list that
// the window fills itself (the rows it has stay).
void SetListHeader(Grid& list, const QString& title);

} // namespace fin
