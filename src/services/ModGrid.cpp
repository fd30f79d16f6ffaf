/*
 * Lays out, fills, fits and copies result grids that are looked up on a window by object name. A
 * layout runs in a fixed order: InitGrid resets a column counter kept on the grid, SetGridHeader
 * claims one column per call and advances it, and FinishGridLayout cuts what lies beyond it. For
 * filling, a RecordBinding collects column descriptions, bind() turns them into field indexes for
 * one recordset, and read() writes the current record into the row that FillGridFromRecordset has
 * begun. AdjustFormGrids belongs after the rows are in, since it samples and measures their cells.
 */
#include "services/ModGrid.h"

#include "db/Database.h"
#include "db/FieldIndexes.h"
#include "platform/Clipboard.h"
#include "platform/AppLocale.h"
#include "platform/Grid.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"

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
// Bounds the cost of choosing an alignment in a large grid; a text that first appears in row 1001
// does not count.
constexpr int kAlignmentSample = 1000;

void fitToTitle(Grid& grid, int column, const QString& title)
{
    // A title 50 pixels wide gives 50 + 2 * 12 = 74.
    const int width = grid.horizontalHeader()->fontMetrics().horizontalAdvance(title) + 2 * kWidthMargin;
    grid.setColumnWidth(column, width);
}

// A column holds numbers when its filled cells (the first rows of it) are
// numbers, or texts written as numbers in the program's locale ("1.234,56").
bool holdsNumbers(const GridModel& model, int column)
{
    const QLocale locale = programLocale();
    const int rows = std::min(model.rowCount(), kAlignmentSample);
    // Stays false for a column without filled cells, which therefore keeps the alignment it has.
    bool any = false;
    for (int row = 0; row < rows; ++row) {
        if (model.cellIsEmpty(row, column))
            continue;
        // One filled text that does not parse settles the column as text, so a label such as
        // "Total Geral" among the sampled rows is enough.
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
    // findChild looks at descendants, not at the window itself, so a window that is the grid is
    // tested first.
    if (window->objectName() == QLatin1String(name))
        return qobject_cast<Grid*>(window);
    return window->findChild<Grid*>(QLatin1String(name));
}

void InitGrid(QWidget* window)
{
    if (Grid* grid = findGrid(window)) {
        grid->gridModel()->clear();
        // The earlier columns stay in the model; with the count back at 0, SetGridHeader reuses
        // them from the first one on.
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
        // AdjustFormGrids sets right alignment and does not set left again, so without this reset
        // a text column would inherit the alignment of earlier numbers.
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
    // With 8 columns from before and 5 titles now, columns 5 to 7 go. No title since InitGrid
    // means a count of 0, which drops them all.
    if (laidOut >= model->columnCount())
        return;
    // Drop the columns of an earlier, wider layout (the rows were emptied by InitGrid).
    QList<GridColumn> columns;
    // Widths belong to the view, so they are saved before setColumns replaces the model's columns
    // and put back afterwards.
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
        // Announces rows still pending, so that the resize below measures them too.
        model->flush();
        for (int c = 0; c < model->columnCount(); ++c)
            if (holdsNumbers(*model, c))
                model->setColumnAlignment(c, Qt::AlignRight);
        grid->resizeColumnsToContents();
        // Widened after the resize, which would otherwise overwrite the margin.
        for (int c = 0; c < model->columnCount(); ++c)
            grid->setColumnWidth(c, grid->columnWidth(c) + kWidthMargin);
    }
}

QString GridSelectionText(const Grid& grid)
{
    // Rows top to bottom, each with its selected columns left to right.
    std::map<int, std::set<int>> cells;
    // Overlapping ranges meet in ordered sets, so a cell selected twice is written once.
    // Unselected columns leave no gap: columns 0 and 3 of a row give two texts with one tab
    // between them.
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
        // Focus counts when it is on one of the two named grids; with another Grid focused, the
        // result grid is taken, then the totals grid.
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
    // Independent of the counter SetGridHeader uses: the column goes after those present, so
    // repeating the calls adds the titles a second time.
    const int column = list.gridModel()->addColumn(title);
    fitToTitle(list, column, title);
}

// ---- from records to a grid ----------------------------------------------------------

qsizetype GridCapacity()
{
    const qlonglong rows = ProgramSettings::value(QStringLiteral("Consulta/CapacidadeGrade"), 1'000'000).toLongLong();
    // Zero, a negative number or a text that is no number (toLongLong gives 0) falls back to the
    // default, so the capacity is at least 1.
    return rows > 0 ? qsizetype(rows) : 1'000'000;
}

void ReportGridCapacity(const QString& capacityMessage, const QString& source)
{
    ShowError(ErrorInfo{0, capacityMessage, source.isEmpty() ? ProgramName() : source});
}

namespace {

QString readText(const Recordset& rs, int field, CellRead read)
{
    const QString text = rs.text(field);
    switch (read) {
    case CellRead::RightTrimmed: {
        // Leading blanks stay: "  A1  " becomes "  A1", where Trimmed gives "A1".
        qsizetype n = text.size();
        while (n > 0 && text.at(n - 1).isSpace())
            --n;
        return text.left(n);
    }
    case CellRead::Trimmed:
        return text.trimmed();
    default:
        return text;
    }
}

// A hidden value as its read makes it; `field` -1 or NULL gives the empty one.
QVariant hiddenValueOf(const Recordset& rs, int field, CellRead read)
{
    const bool none = field < 0 || rs.isNull(field);
    switch (read) {
    case CellRead::Number:
        return none ? 0.0 : ToNumber(rs.value(field));
    case CellRead::Date:
        return none ? QDateTime() : rs.dateTime(field);
    default:
        return none ? QString() : readText(rs, field, read);
    }
}

} // namespace

RecordBinding RecordBinding::of(const QStringList& aliases, CellRead read)
{
    RecordBinding b;
    for (const QString& alias : aliases)
        b.column(alias, read);
    return b;
}

RecordBinding& RecordBinding::add(Part part)
{
    // Call order is column order: read() numbers the parts that are not hidden as it meets them,
    // so the calls must follow the grid's columns.
    m_parts << std::move(part);
    return *this;
}

RecordBinding& RecordBinding::column(const QString& alias, CellRead read)
{
    return add({alias, -1, read, {}, {}, false});
}

RecordBinding& RecordBinding::column(const QString& alias, Reader reader)
{
    return add({alias, -1, CellRead::Text, std::move(reader), {}, false});
}

RecordBinding& RecordBinding::columnAt(int field, CellRead read)
{
    return add({{}, field, read, {}, {}, true});
}

RecordBinding& RecordBinding::columnAt(int field, Reader reader)
{
    return add({{}, field, CellRead::Text, std::move(reader), {}, true});
}

RecordBinding& RecordBinding::skip()
{
    // A default part has neither name nor position, so bind() gives it field -1 and read() passes
    // its column without writing.
    return add({});
}

RecordBinding& RecordBinding::hidden(const QString& key, const QString& alias, CellRead read)
{
    return add({alias, -1, read, {}, key, false});
}

void RecordBinding::bind(const Recordset& rs)
{
    QStringList names;
    // One name per part, empty ones included, keeps indexes[i] in step with m_parts[i].
    for (const Part& p : m_parts)
        names << p.alias;
    const FieldIndexes indexes(rs, names, MissingField::Absent);
    for (int i = 0; i < m_parts.size(); ++i) {
        Part& p = m_parts[i];
        // A position past the last field becomes -1, the same mark as an absent name, so read()
        // needs one test for both. With 4 fields, position 4 is already outside.
        if (!p.byPosition)
            p.field = p.alias.isEmpty() ? -1 : indexes[i];
        else if (p.field >= rs.fieldCount())
            p.field = -1;
    }
}

void RecordBinding::read(GridModel& model, const Recordset& rs) const
{
    int column = 0;
    for (const Part& p : m_parts) {
        // Hidden values use up no grid column: with column A, hidden K and column B, the text of B
        // lands in column 1.
        if (!p.hiddenKey.isEmpty()) {
            model.setHidden(p.hiddenKey, hiddenValueOf(rs, p.field, p.read));
            continue;
        }
        // Counted before the test for an absent or NULL field, so that an empty cell does not
        // shift the ones after it.
        const int c = column++;
        if (p.field < 0 || rs.isNull(p.field))
            continue;
        if (p.reader) {
            p.reader(model, c, rs, p.field);
            continue;
        }
        switch (p.read) {
        case CellRead::Number:
            model.setNumber(c, ToNumber(rs.value(p.field)));
            break;
        case CellRead::Date:
            model.setDate(c, rs.dateTime(p.field));
            break;
        default:
            model.setText(c, readText(rs, p.field, p.read));
            break;
        }
    }
}

// The binding comes by value because bind() writes resolved indexes into it; the caller's own
// object stays as it was built.
int FillGridFromSql(GridModel& model, const QString& sql, RecordBinding binding, const QString& capacityMessage)
{
    int added = 0;
    try {
        Recordset rs = session().db().query(sql);
        binding.bind(rs);
        // Counted row by row, so that a failure half-way still tells how many rows stay.
        FillGridFromRecordset(model, rs, capacityMessage, [&](const Recordset& r) {
            binding.read(model, r);
            // Counted after read(), so a record whose reading throws is not in the result.
            ++added;
        });
    } catch (const DbError& e) {
        ShowError(e);
    }
    // An exception skips the flush at the end of the loop; this one announces the rows read before
    // the failure.
    model.flush();
    return added;
}

int FillGridFromSql(GridModel& model, const QString& sql, const QStringList& aliases, const QString& capacityMessage)
{
    return FillGridFromSql(model, sql, RecordBinding::of(aliases), capacityMessage);
}

} // namespace fin
