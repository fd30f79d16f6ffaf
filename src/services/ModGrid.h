#pragma once
// The common behaviour of the windows' result grids: "grdconsulta" (the main
// result) and "grdConsultaT" (a second list), found on a window by name.
// Prepare before a query, lay out the columns from their titles, add total
// rows, fit widths and alignment after filling, copy the selection.
//
// And the loop every list shares from a statement's records to a grid: a row
// per record up to the grid's capacity, the capacity message when it is
// reached, each column read from its field by a binding resolved once.
#include "db/Database.h"
#include "platform/Grid.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace fin {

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

// ---- from records to a grid ----------------------------------------------------

// Capacity messages of the dialogs and screens: the filtering pickers and the
// query screens (the user can narrow the selection), the generic picker and
// the viewers, the attachment list.
inline const QString kCapacityNarrow = QStringLiteral(
    "Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros");
inline const QString kCapacityPartial = QStringLiteral(
    "Informação selecionada excede a capacidade da consulta, não será mostrada toda a informação");
inline const QString kCapacityPlain = QStringLiteral("Informação selecionada excede a capacidade da consulta");

// Greatest number of rows of a result grid: program setting
// "Consulta/CapacidadeGrade", default 1,000,000.
qsizetype GridCapacity();

// What a fill did.
struct GridFill {
    int rows = 0;             // data rows added
    bool truncated = false;   // stopped at the grid's capacity
};

// Shows the capacity message through ShowError (source: `source`, else the program's name).
void ReportGridCapacity(const QString& capacityMessage, const QString& source = {});

// The record-to-grid loop over an open recordset: for each record a row is
// begun on the model, filled by `readRow(rs)` and ended. At the model's
// capacity the loop stops and `capacityMessage` goes to ShowError once. A
// DbError of the recordset or of the reader goes to the caller, which decides
// what the rows read so far mean; the rows are announced (flush) on success.
template <class ReadRow>
GridFill FillGridFromRecordset(GridModel& model, Recordset& rs, const QString& capacityMessage, ReadRow&& readRow,
                               const QString& source = {})
{
    GridFill fill;
    while (rs.next()) {
        if (!model.beginRow()) {
            fill.truncated = true;
            ReportGridCapacity(capacityMessage, source);
            break;
        }
        readRow(rs);
        model.endRow();
        ++fill.rows;
    }
    model.flush();
    return fill;
}

// How a field becomes a cell (or a hidden value).
enum class CellRead {
    Text,           // the text as read: codes keep their padding
    RightTrimmed,   // without trailing blanks
    Trimmed,        // without blanks on either side
    Number,         // a number (ToNumber: an empty text is 0)
    Date,           // a date or date-time field
};

// The grid columns of a list bound to the fields of its statement, in column
// order. Names are resolved once per recordset (bind()); a name the statement
// does not return leaves its column empty, and a NULL field leaves its cell
// empty. Hidden values are set on every row: an absent or NULL field gives an
// empty text, 0 or an invalid date-time by its read.
class RecordBinding {
public:
    // Custom cell: writes the field into the column of the row being built.
    using Reader = std::function<void(GridModel& model, int column, const Recordset& rs, int field)>;

    // Every alias into the next columns, all read alike.
    static RecordBinding of(const QStringList& aliases, CellRead read = CellRead::Text);

    // The next column, from the field of that name.
    RecordBinding& column(const QString& alias, CellRead read = CellRead::Text);
    RecordBinding& column(const QString& alias, Reader reader);
    // The next column, from the field at that position.
    RecordBinding& columnAt(int field, CellRead read = CellRead::Text);
    RecordBinding& columnAt(int field, Reader reader);
    // The next column stays empty.
    RecordBinding& skip();
    // A hidden value of each row, under `key`, from the field of that name.
    RecordBinding& hidden(const QString& key, const QString& alias, CellRead read);

    // Resolves the names in `rs`, before its first record.
    void bind(const Recordset& rs);
    // Writes the current record into the row being built (bind() first).
    void read(GridModel& model, const Recordset& rs) const;

private:
    struct Part {
        QString alias;        // empty: by position, or a skipped column
        int field = -1;       // resolved index
        CellRead read = CellRead::Text;
        Reader reader;
        QString hiddenKey;    // set for hidden values
        bool byPosition = false;
    };
    RecordBinding& add(Part part);
    QList<Part> m_parts;
};

// Runs `sql` on the session's database and reads its records through the
// binding into the model (columns set first). The capacity message as
// FillGridFromRecordset; a failing statement goes to ShowError, keeping the
// rows read. Gives the number of rows added.
int FillGridFromSql(GridModel& model, const QString& sql, RecordBinding binding,
                    const QString& capacityMessage = kCapacityPartial);
// One text cell per alias (NULL as blank).
int FillGridFromSql(GridModel& model, const QString& sql, const QStringList& aliases,
                    const QString& capacityMessage = kCapacityPartial);

} // namespace fin
