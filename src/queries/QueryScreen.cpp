/*
 * Runs a query screen from parameter check to printed page. query() reads the server clock once,
 * closes what the previous run left open, takes the column table into m_table, fills the grids the
 * rows depend on, reads the rows with their subtotals and running balance, and then fills the
 * remaining grids, figures and totals row. The parameters are captured only when all that
 * succeeds; any failure it catches goes through failRun(), which empties the screen. Printing,
 * drill-downs and row conditions work afterwards from the filled model and m_table, so both must
 * stay as the run left them.
 */
#include "queries/QueryScreen.h"

#include "db/Schema.h"
#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "platform/Grid.h"
#include "platform/GridRows.h"
#include "platform/Messages.h"
#include "queries/LevelBreaks.h"
#include "queries/RunWatch.h"
#include "queries/TableReader.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

namespace fin {

namespace {

// The currency amounts are converted to: the code in the declared currency parameter, or the
// session's default when the screen declares no such parameter.
QString runCurrency(const ScreenDefinition& d, const ScreenParams& p)
{
    return d.currency ? p.code(d.currency->field) : session().DefaultCurrency.trimmed();
}

} // namespace

// Only exactly one row takes the singular; zero goes through the mask and the plural, as "0 linhas
// listadas".
QString RowsListedText(int rows)
{
    return rows == 1 ? QStringLiteral("1 linha listada")
                     : FormatNumber(rows, QStringLiteral("#,###,###,##0")) + QStringLiteral(" linhas listadas");
}

QString QueryContext::serverDay() const
{
    return FormatDate(serverNow.date(), QStringLiteral("YYYYMMDD"));
}

// ---- the screen ---------------------------------------------------------------------------

QueryScreen::QueryScreen(ScreenDefinition definition)
    : ScreenLogic(std::move(definition)), m_reader(std::make_unique<TableReader>()),
      m_own(std::make_unique<GridModel>()), m_model(m_own.get()), m_ownTotals(std::make_unique<GridModel>()),
      m_totalsModel(m_ownTotals.get()),
      m_totals(this->definition().totals.size(), 0.0)
{
}

QueryScreen::~QueryScreen()
{
    // A view or table a run left open goes with the window.
    try {
        // An exception leaving a destructor would end the program, so a step that fails here is
        // dropped silently.
        closeRun();
    } catch (...) {
    }
}

// Registers a step that undoes something the run opened. Steps pile up until closeRun() takes them
// all, which happens at the next run, on a failed run, when the application quits or when the
// screen is destroyed.
void QueryScreen::onRunClose(std::function<void()> step)
{
    m_closeSteps << std::move(step);
    // The quit connection is made once, with the first step, and only if an application object
    // exists. The watch object is the connection's context and belongs to the screen, so a
    // destroyed screen is no longer called at quit.
    if (!m_exitWatch && QCoreApplication::instance()) {
        m_exitWatch = std::make_unique<QObject>();
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_exitWatch.get(), [this] {
            try {
                closeRun();
            } catch (...) {
            }
        });
    }
}

// The list is emptied before the first step runs, so a second call, such as the destructor's after
// the application's quit signal, finds nothing to do.
void QueryScreen::closeRun()
{
    // Each step once, the last opened first; a failing step does not keep the others from running.
    const QList<std::function<void()>> steps = std::exchange(m_closeSteps, {});
    std::optional<DbError> failure;
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        try {
            steps[i]();
        } catch (const DbError& e) {
            // The first failure is the one reported, after the remaining steps have had their
            // turn; later ones are dropped.
            if (!failure)
                failure = e;
        }
    }
    if (failure)
        throw *failure;
}

void QueryScreen::beforeRows(const QueryContext&, RowFill&) {}

void QueryScreen::afterRows(const QueryContext&, RowFill&) {}

// Null goes back to the screen's own model. A model passed in is kept as a plain pointer and stays
// the caller's, so it must live as long as the screen uses it.
void QueryScreen::useModel(GridModel* model)
{
    m_model = model ? model : m_own.get();
}

void QueryScreen::useTotalsModel(GridModel* model)
{
    m_totalsModel = model ? model : m_ownTotals.get();
}

// Returns the model registered under the name, or makes one at the first request when the
// definition declares such a grid. An undeclared name gives null, which callers with a name from
// outside must check.
GridModel* QueryScreen::namedGrid(const QString& name) const
{
    if (GridModel* m = m_grids.value(name))
        return m;
    bool declared = false;
    for (const NamedGrid& g : definition().grids)
        declared = declared || g.name == name;
    if (!declared)
        return nullptr;
    // Creating on demand changes no visible state, hence the cast in a const method. m_ownGrids
    // owns the model and m_grids finds it by name; the models are held by pointer, so their
    // addresses stay valid as the list grows.
    auto* self = const_cast<QueryScreen*>(this);
    self->m_ownGrids.push_back(std::make_unique<GridModel>());
    self->m_grids.insert(name, self->m_ownGrids.back().get());
    return self->m_ownGrids.back().get();
}

// A declared figure that the run did not fill reads as zero in its mask; a field that is not
// declared gives an empty text.
QString QueryScreen::figureText(const QString& field) const
{
    for (const PanelFigure& f : definition().figures)
        if (f.field == field)
            return FormatNumber(m_figures.value(field), f.mask);
    return {};
}

QString QueryScreen::namedStatement(const QString&, const QueryContext&) const
{
    return {};
}

// The context of the last completed run, rebuilt from the captured parameters and its clock.
// query() builds its own instead, because until it ends captured() still belongs to the run
// before.
QueryContext QueryScreen::runContext() const
{
    return QueryContext{definition(), captured(), session().dialect(), m_runTime, runCurrency(definition(), captured())};
}

// The named grids and the figures of a run, each from its named statement.
void QueryScreen::fillOutputs(const QueryContext& context)
{
    for (const NamedGrid& g : definition().grids) {
        // These were filled by fillBeforeRows() ahead of the row loop, and the balance has already
        // used them.
        if (g.beforeRows)
            continue;
        const QString sql = namedStatement(g.name, context);
        // A grid without a statement still gets its headings.
        if (sql.isEmpty())
            namedGrid(g.name)->setColumns(g.columns.gridColumns());
        else
            fillGrid(g, sql, context);
    }
    for (const PanelFigure& f : definition().figures) {
        const QString sql = namedStatement(f.field, context);
        if (sql.isEmpty())
            continue;
        Recordset rs = session().db().query(sql);
        // The currency column is optional. Without it the index is negative and the values are
        // added up unconverted.
        const int currency = rs.fieldIndex(QStringLiteral("Moeda"));
        AmountConverter converter(context.currency, context.serverDate());
        double sum = 0;
        while (rs.next()) {
            // The value is taken from the first column of the statement, whatever its name, and
            // rounded to cents before conversion.
            const double value = roundCents(rs.number(0));
            const std::optional<double> converted = currency < 0 ? std::optional<double>(value)
                                                                 : converter.convert(value, rs.text(currency));
            // An amount that cannot be converted counts as zero, so one missing rate does not lose
            // the whole figure.
            sum += converted.value_or(0.0);
        }
        m_figures.insert(f.field, roundCents(sum));
    }
}

// A named grid from a statement through its own column table.
void QueryScreen::fillGrid(const NamedGrid& grid, const QString& sql, const QueryContext& context)
{
    GridModel& m = *namedGrid(grid.name);
    m.setColumns(grid.columns.gridColumns());
    // The number of total slots is the highest index used plus one: columns feeding totals 0 and 2
    // need three slots, with slot 1 left unused.
    int totals = 0;
    for (const ScreenColumn& c : grid.columns.columns)
        totals = qMax(totals, c.total + 1);
    Recordset rs = session().db().query(sql);
    TableReader reader;
    if (!grid.summed) {
        RowFill fill(m, context.currency, context.serverDate(), totals);
        reader.resolve(grid.columns, rs, m);
        // A row refused by beginRow() ends the reading without a message, and the rows read so far
        // stay.
        while (rs.next() && m.beginRow()) {
            reader.read(rs, fill);
            m.endRow();
        }
        m.flush();
        m_gridTotals.insert(grid.name, fill.totals());
        return;
    }
    // Each row converted at its own date first, then rows of one key added up.
    GridModel rowsRead;
    rowsRead.setColumns(grid.columns.gridColumns());
    RowFill fill(rowsRead, context.currency, context.serverDate(), totals);
    reader.resolve(grid.columns, rs, rowsRead);
    while (rs.next() && rowsRead.beginRow()) {
        reader.read(rs, fill);
        rowsRead.endRow();
    }
    rowsRead.flush();
    QList<int> keyColumns, amountColumns;
    QStringList hiddenNames;
    int shown = 0;
    // Cell indexes count shown columns only: with a hidden column first, the next two are cells 0
    // and 1. A hidden field therefore cannot be part of the summing key.
    for (const ScreenColumn& c : grid.columns.columns) {
        if (c.hidden) {
            hiddenNames << c.title;
            continue;
        }
        const int column = shown++;
        if (grid.sumBy.contains(c.field, Qt::CaseInsensitive))
            keyColumns << column;
        if (c.read == ColumnRead::Amount || c.read == ColumnRead::RawAmount)
            amountColumns << column;
    }
    auto keyOf = [&](int row) {
        QStringList key;
        for (int c : keyColumns)
            key << rowsRead.cellText(row, c);
        return key;
    };
    // Each row is compared only with the key before it, so the statement must bring the rows of
    // one key together: keys A, A, B, A give three grid rows, not two.
    int last = -1;
    QStringList lastKey;
    for (int r = 0; r < rowsRead.rowCount(); ++r) {
        const QStringList key = keyOf(r);
        if (last >= 0 && key == lastKey) {
            // Rounding after each addition keeps binary fractions from building up: 10.10 plus
            // 5.25 is stored as 15.35 before the next row is added.
            for (int c : amountColumns)
                m.setCellNumber(last, c, roundCents(m.cellValue(last, c).toDouble() + rowsRead.cellValue(r, c).toDouble()));
            continue;
        }
        // The first row of a key supplies the texts, dates and hidden values of the summed row;
        // later rows of that key add their amounts and nothing else.
        last = m.appendRow();
        lastKey = key;
        for (int c = 0; c < rowsRead.columnCount(); ++c) {
            const QVariant v = rowsRead.cellValue(r, c);
            // Amount cells are written as numbers even when the value read is empty, because the
            // addition above reads them back as numbers.
            if (amountColumns.contains(c))
                m.setCellNumber(last, c, v.toDouble());
            else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                m.setCellDate(last, c, v.toDateTime());
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                m.setCellNumber(last, c, v.toDouble());
            else
                m.setCellText(last, c, rowsRead.cellText(r, c));
        }
        for (const QString& h : hiddenNames)
            m.setHiddenValue(last, h, rowsRead.hiddenValue(r, h));
    }
    m.flush();
    // The totals were gathered while the single rows were read, so joining rows of one key does
    // not count anything twice.
    m_gridTotals.insert(grid.name, fill.totals());
}

bool QueryScreen::isBeforeRowsGrid(const QString& name) const
{
    for (const NamedGrid& g : definition().grids)
        if (g.name == name)
            return g.beforeRows;
    return false;
}

void QueryScreen::fillBeforeRows(const QueryContext& context)
{
    for (const NamedGrid& g : definition().grids) {
        if (!g.beforeRows)
            continue;
        // Emptied before anything else, so that openings of the previous run cannot reach the
        // balance when this grid has no statement this time.
        namedGrid(g.name)->clear();
        const QString sql = namedStatement(g.name, context);
        if (sql.isEmpty()) {
            namedGrid(g.name)->setColumns(g.columns.gridColumns());
            continue;
        }
        try {
            fillGrid(g, sql, context);
        } catch (const DbError& e) {
            if (g.failureMessage.isEmpty())
                throw;
            // The grid's own message goes in front of the database text, while number and source
            // stay as they were for whoever examines the error.
            throw DbError(ErrorInfo{e.info().number, g.failureMessage + QStringLiteral("\n") + e.info().description,
                                    e.info().source});
        }
    }
}

// Reads the opening balances from the grid named by the balance, as pairs of key and amount. Rows
// (001, 100.00), (002, 50.00) and (001, 25.00) come back as (001, 125.00) and (002, 50.00). The
// ascending key order matters: query() walks the list once, forward, beside the rows.
QList<std::pair<QStringList, double>> QueryScreen::balanceOpenings() const
{
    QList<std::pair<QStringList, double>> openings;
    const RunningBalance& b = m_table.balance;
    if (b.openingGrid.isEmpty() || b.field.isEmpty())
        return openings;
    GridModel* m = namedGrid(b.openingGrid);
    const NamedGrid* grid = nullptr;
    for (const NamedGrid& g : definition().grids)
        if (g.name == b.openingGrid)
            grid = &g;
    if (!m || !grid)
        return openings;
    // A field of the grid: its shown column, or the name it is kept under.
    auto valueOf = [&](int row, const QString& field) -> QVariant {
        const int shown = grid->columns.shownIndex(field);
        // Numbers keep their value so that the opening amount does not depend on how its cell is
        // formatted; other cells give the text shown.
        if (shown >= 0)
            return m->cellIsNumber(row, shown) ? m->cellValue(row, shown) : QVariant(m->cellText(row, shown));
        for (const ScreenColumn& c : grid->columns.columns)
            if (c.hidden && c.field.compare(field, Qt::CaseInsensitive) == 0)
                return m->hiddenValue(row, c.title);
        return {};
    };
    for (int r = 0; r < m->rowCount(); ++r) {
        // A total row repeats amounts of the rows above it and would count them twice.
        if (m->isTotalRow(r))
            continue;
        QStringList key;
        for (const QString& k : b.openingKeys)
            key << valueOf(r, k).toString().trimmed();
        openings.append({key, valueOf(r, b.openingAmount).toDouble()});
    }
    // In the order of the rows' keys; one opening per key.
    std::stable_sort(openings.begin(), openings.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<std::pair<QStringList, double>> merged;
    for (const auto& o : openings) {
        if (!merged.isEmpty() && merged.last().first == o.first)
            merged.last().second = roundCents(merged.last().second + o.second);
        else
            merged << o;
    }
    return merged;
}

QString QueryScreen::levelText(int, const QString& key) const
{
    return key;
}

// One total row under the result grid's columns: each column's total where
// the table feeds one, the definition's caption ("Totais") in the first column otherwise.
void QueryScreen::fillTotalsGrid()
{
    GridModel& t = *m_totalsModel;
    // The headings are copied from the result grid, so both grids line up column by column even
    // when no total row follows.
    t.setColumns(m_model->columnCount() ? [this] {
        QList<GridColumn> cs;
        for (int c = 0; c < m_model->columnCount(); ++c)
            cs << m_model->column(c);
        return cs;
    }() : QList<GridColumn>{});
    if (!definition().totalsGrid || t.columnCount() == 0)
        return t.flush();
    const int row = t.appendTotalRow(definition().totalsGridCaption);
    int shown = 0;
    for (const ScreenColumn& c : m_table.columns) {
        if (c.hidden)
            continue;
        const int column = shown++;
        // A column whose total index has no slot in m_totals keeps an empty cell.
        if (c.total >= 0 && c.total < m_totals.size())
            t.setCellNumber(row, column, m_totals[c.total]);
    }
    t.flush();
}

// query() passes true after its row loop, because the grids filled before the rows already belong
// to the new run and must survive the clearing of the old outputs.
void QueryScreen::clearOutputs(bool keepBeforeRows)
{
    for (auto it = m_grids.cbegin(); it != m_grids.cend(); ++it) {
        if (keepBeforeRows && isBeforeRowsGrid(it.key()))
            continue;
        it.value()->clear();
        it.value()->flush();
    }
    m_gridTotals.clear();
    m_figures.clear();
    m_totalsModel->clear();
    m_totalsModel->flush();
}

// An index outside the declared totals is accepted and shows zero in the default mask.
QString QueryScreen::totalText(int index) const
{
    const QString mask = index >= 0 && index < definition().totals.size() ? definition().totals[index].mask
                                                                           : QStringLiteral("###,###,##0.00");
    return FormatNumber(m_totals.value(index), mask);
}

// Returns false when the check fails, the clock cannot be read or the run fails. A run stopped by
// the user or cut at the grid's capacity still returns true, with its rows on the grid.
bool QueryScreen::query()
{
    BusyOperation busy(window());
    const QString message = check();
    if (!message.isEmpty()) {
        showMessage(message, MsgIcon::Warning);
        return false;
    }
    // The clock once: conversion date and row colours of the whole run.
    const QDateTime now = GetServerDateTime();
    // Leaving here, like leaving on a failed check, keeps the previous run on the screen, since
    // nothing has been cleared yet.
    if (!now.isValid())
        return false;
    // One copy serves the statement and the capture at the end, so fields edited while the run
    // handles events cannot make the two differ.
    const ScreenParams run = params();
    const QueryContext context{definition(), run, session().dialect(), now, runCurrency(definition(), run)};
    const int totalCount = int(definition().totals.size());

    ClearRateCache();
    m_failureContext.clear();
    m_truncated = false;
    m_stopped = false;
    m_totals = QList<double>(totalCount, 0.0);
    try {
        // What the previous run left open closes before this one opens its own.
        closeRun();
        // The table comes first because columns() builds the grid columns from it by default;
        // columns and capacity must be set before the first row is begun.
        m_table = columnTable(context);
        m_model->setColumns(columns(context));
        m_model->setCapacity(GridCapacity());
        RowFill fill(*m_model, context.currency, now.date(), totalCount);
        beforeRows(context, fill);
        // Subtotal rows of the table's levels and the running balance, from the
        // level-break engine: the rows a change of key closes and opens come
        // before the row that changes it.
        std::optional<LevelBreaks> breaks;
        // An empty table means the screen writes its cells itself in readRow(); levels, balance
        // and grouping are then off.
        const bool declared = !m_table.isEmpty();
        const RunningBalance& balance = m_table.balance;
        const int balanceColumn = declared && !balance.field.isEmpty() ? m_table.shownIndex(balance.field) : -1;
        const int openingColumn = balance.openingField.isEmpty() ? balanceColumn : m_table.shownIndex(balance.openingField);
        bool gridLevels = false;
        // Levels that exist on paper only make no rows on the grid; printBody() handles them from
        // the finished grid.
        for (const SubtotalLevel& l : m_table.levels)
            gridLevels = gridLevels || !l.printOnly;
        m_subtotals = declared && (gridLevels || balanceColumn >= 0);
        // The openings of the balance come from the grids filled before the rows.
        fillBeforeRows(context);
        QList<std::pair<QStringList, double>> openings = balanceOpenings();
        qsizetype nextOpening = 0;
        int balancePosition = -1;
        bool balanceShown = false;   // the opening row of the run is on the grid
        // Esc stops the statement (on the embedded engine before its first row
        // too) or the row loop; the rows read so far stay on the grid.
        RunWatch watch(window(), session().db());
        int rows = 0;
        // How many leading key parts identify one balance. Level 1 gives 2: the balance runs per
        // pair of first and second key, and the close rows of levels 0 and 1 show it. Level -1
        // gives 0, a single balance for the whole run.
        const int depth = balance.level + 1;
        auto showBalance = [&] {
            if (balanceShown)
                return;
            // Marked even when there is no opening caption, because the closing row is written
            // only if this point was reached.
            balanceShown = true;
            if (balance.openingCaption.isEmpty())
                return;
            double opening = 0;
            for (const auto& o : openings)
                opening += o.second;
            const int row = m_model->appendTotalRow(balance.openingCaption);
            m_model->setCellNumber(row, balanceColumn, roundCents(opening));
        };
        // Openings of keys up to `keys` (the row's, cut to the balance's level).
        auto feedOpenings = [&](const QStringList& keys, bool all) {
            // nextOpening only moves forward, so each opening is fed at most once and the rows
            // must arrive in key order. With openings 001, 003 and 005, a row of key 003 feeds the
            // first two and leaves 005 waiting.
            while (nextOpening < openings.size() && (all || !(keys < openings[nextOpening].first))) {
                // The engine expects one value per summed amount; only the balance's own position
                // carries the opening, the others stay zero.
                QList<double> amounts(breaks->grandSums().size(), 0.0);
                if (balancePosition >= 0)
                    amounts[balancePosition] = openings[nextOpening].second;
                breaks->opening(openings[nextOpening].first, amounts);
                ++nextOpening;
            }
        };
        try {
            Recordset rs = session().db().query(statement(context));
            if (definition().readAhead)
                rs.readAhead();
            if (declared)
                m_reader->resolve(m_table, rs, *m_model);
            prepareRows(rs, context);
            const auto stop = [&watch](int read) { return watch.poll(read); };
            // True means the screen read the whole result itself; the level engine is then not
            // created and the loop below is skipped.
            const bool ownLines = readAllRows(rs, context, fill, stop);
            if (!ownLines && m_subtotals) {
                QList<BreakLevel> levels;
                for (const SubtotalLevel& l : m_table.levels)
                    levels << BreakLevel{l.caption, l.closeRow, l.printOnly};
                const QList<int> amountColumns = m_reader->amountColumns();
                for (int i = 0; i < m_table.columns.size(); ++i)
                    if (m_table.columns[i].field.compare(balance.amount, Qt::CaseInsensitive) == 0)
                        balancePosition = m_reader->amountPosition(i);
                // The amount columns are captured by copy because the list ends with this block,
                // while the engine calls back until finish() after the loop. Grand totals are
                // passed over here: the closing row shows them.
                breaks.emplace(levels, int(amountColumns.size()), [&, amountColumns](const BreakEvent& e) {
                    if (e.kind == BreakEvent::Kind::GrandTotal)
                        return;
                    const SubtotalLevel& l = m_table.levels[e.level];
                    if (e.kind == BreakEvent::Kind::Open && !l.openRow)
                        return;
                    if (e.kind == BreakEvent::Kind::Close && !e.totalled)
                        return;
                    if (e.kind != BreakEvent::Kind::Open && e.kind != BreakEvent::Kind::Close)
                        return;
                    // A level row can be the first thing written to the grid, and the run's
                    // opening row has to stand above it.
                    showBalance();
                    const bool open = e.kind == BreakEvent::Kind::Open;
                    const QString text = open ? l.openCaption + levelText(e.level, e.key)
                                              : l.caption + (l.closeText ? levelText(e.level, e.key) : QString());
                    const int row = m_model->appendTotalRow(QString());
                    // The caption falls back to the first column when the level names no text
                    // field or that field is not shown.
                    m_model->setCellText(row, qMax(0, l.textField.isEmpty() ? 0 : m_table.shownIndex(l.textField)), text);
                    if (!open)
                        for (int i = 0; i < amountColumns.size(); ++i)
                            if (amountColumns[i] >= 0)
                                m_model->setCellNumber(row, amountColumns[i], e.sums.value(i));
                    // An open row shows the opening of the balance's own level; a close row the
                    // balance of its level where the balance runs in it.
                    if (balanceColumn >= 0 && balancePosition >= 0 && (open ? e.level == balance.level : e.level < depth))
                        m_model->setCellNumber(row, open ? openingColumn : balanceColumn,
                                               roundCents(e.balance.value(balancePosition)));
                }, LevelBreaks::Medium::Grid);
                breaks->setListKeysWithoutRows(!balance.openingGrid.isEmpty());
            }
            // Grid rows of the table's grouping keys (ColumnTable::groupBy).
            const bool grouped = declared && !m_table.groupBy.isEmpty();
            std::unordered_map<std::string, int> groupRows;
            // The key of the last row read and its grid row: results ordered by
            // the key bring its rows together, which then need no lookup.
            std::string lastKey;
            int lastRow = -1;
            while (!ownLines && rs.next()) {
                // Counts rows read, including those added to an existing grid row, so a long
                // grouped result can still be stopped.
                if (watch.poll(rows))
                    break;
                if (breaks) {
                    const QStringList& keys = m_reader->keys(rs);
                    // Openings go in before the row itself, so that a balance already holds its
                    // opening when the first amount of the key is added.
                    if (!openings.isEmpty())
                        feedOpenings(keys.mid(0, depth), false);
                    breaks->row(keys, m_reader->amounts(rs, fill));
                }
                if (grouped) {
                    const std::string& key = m_reader->groupKey(rs);
                    // Before the first grid row lastRow is -1, so an empty key, equal to the empty
                    // lastKey, still goes to the lookup and then gets a row of its own.
                    int row = key == lastKey ? lastRow : -1;
                    if (row < 0) {
                        const auto seen = groupRows.find(key);
                        row = seen == groupRows.end() ? -1 : seen->second;
                    }
                    if (row >= 0) {
                        if (row != lastRow) {
                            lastKey = key;
                            lastRow = row;
                        }
                        // A row added to an existing one makes no grid row, so beforeRow() and
                        // readRow() are not called for it.
                        m_reader->addTo(row, rs, fill);
                        ++rows;
                        continue;
                    }
                }
                // The run's opening row comes before its first row.
                if (breaks && balanceColumn >= 0)
                    showBalance();
                beforeRow(rs, fill);
                // A full grid ends the loop but not the run: the rows so far are kept, the user is
                // told and m_truncated records it.
                if (!m_model->beginRow()) {
                    m_truncated = true;
                    ShowError(ErrorInfo{0, definition().capacityMessage, definition().formName});
                    break;
                }
                if (declared)
                    m_reader->read(rs, fill);
                // Runs after the table has filled its cells, so a screen can replace or complete
                // them before the row is closed.
                readRow(rs, fill);
                // The engine has already taken this row, so the balance shown includes the row's
                // own amount.
                if (breaks && balanceColumn >= 0 && balancePosition >= 0) {
                    const QList<double> b = balance.level < 0 ? breaks->grandBalance() : breaks->balance(balance.level);
                    m_model->setNumber(balanceColumn, roundCents(b.value(balancePosition)));
                }
                m_model->endRow();
                // The row's index is known only once it is ended, and it counts the subtotal rows
                // above it.
                if (grouped) {
                    lastKey = m_reader->groupKey(rs);
                    lastRow = m_model->rowCount() - 1;
                    groupRows.emplace(lastKey, lastRow);
                }
                ++rows;
            }
        } catch (const DbError& e) {
            // An interruption the user asked for is a normal end of the loop. Other database
            // errors, and interruptions without a stop request, fail the run.
            if (!watch.stopped() || !Database::isInterrupted(e))
                throw;
        }
        m_stopped = watch.stopped();
        // After a stop or a full grid the remaining openings are not fed: their rows may simply
        // not have been read, and the keys would look as if they had no movement.
        if (breaks) {
            // Keys with an opening balance and no rows after the last row.
            if (!m_stopped && !m_truncated)
                feedOpenings({}, true);
            // Closes the levels still open, so it must follow the last opening and precede the
            // closing row, which belongs below every subtotal.
            breaks->finish();
            if (balanceShown && !balance.closingCaption.isEmpty()) {
                const int row = m_model->appendTotalRow(balance.closingCaption);
                const QList<int> amountColumns = m_reader->amountColumns();
                for (int i = 0; i < amountColumns.size(); ++i)
                    if (amountColumns[i] >= 0)
                        m_model->setCellNumber(row, amountColumns[i], breaks->grandSums().value(i));
                if (balancePosition >= 0)
                    m_model->setCellNumber(row, balanceColumn, roundCents(breaks->grandBalance().value(balancePosition)));
            }
        }
        // A stopped run shows its rows and their totals, and none of the
        // steps or figures that speak for the whole selection.
        if (!m_stopped)
            afterRows(context, fill);
        // A stopped run without rows does not prove that the selection is empty, so the row saying
        // so is left out.
        if (!m_stopped && definition().noMovementRow && m_model->dataRowCount() == 0)
            appendNoMovementRow(*m_model);
        m_model->flush();
        // Taken after afterRows(), which can still work on the fill, and before fillTotalsGrid(),
        // which reads m_totals.
        m_totals = fill.totals();
        clearOutputs(true);
        if (!m_stopped)
            fillOutputs(context);
        fillTotalsGrid();
    } catch (const DbError& e) {
        failRun(&e);
        return false;
    } catch (const RunStepReported&) {
        // This exception brings no error to show, so the screen is emptied without a message from
        // here.
        failRun(nullptr);
        return false;
    }
    // From here on hasRun(), printing and drill-downs refer to this run; a failure before this
    // point forgets the earlier run instead.
    capture(run);
    m_runTime = now;
    ShowStatus(window(), m_stopped ? RunStoppedText(m_model->dataRowCount()) : RowsListedText(m_model->dataRowCount()));
    return true;
}

// Shows the run's error before closing what the run opened, so the cause comes first and a failure
// while closing appears as a second message. Closing errors are caught here because the caller is
// already handling a failure.
void QueryScreen::failRun(const DbError* error)
{
    // A run that failed half-way shows nothing as if it were complete.
    const int totalCount = int(definition().totals.size());
    m_model->clear();
    m_model->flush();
    m_totals = QList<double>(totalCount, 0.0);
    m_subtotals = false;
    clearOutputs();
    forgetRun();
    if (error)
        ShowError(*error, std::exchange(m_failureContext, {}));
    try {
        closeRun();
    } catch (const DbError& closing) {
        ShowError(closing);
    }
}

void QueryScreen::clear()
{
    ScreenLogic::clear();
    m_model->clear();
    m_model->flush();
    m_totals = QList<double>(definition().totals.size(), 0.0);
    m_truncated = false;
    m_subtotals = false;
    m_stopped = false;
    clearOutputs();
}

bool QueryScreen::exportGrid()
{
    if (m_model->dataRowCount() == 0) {
        showMessage(framemsg::NoExportData, MsgIcon::Warning);
        return false;
    }
    return OpenGridExport({window(), m_model, definition().formName, definition().title});
}

bool QueryScreen::drillDown(int)
{
    return false;
}

// Total rows and positions outside the grid have nothing behind them. A request from drillFor()
// takes precedence; otherwise the screen's own drillDown(row) decides, which by default does
// nothing and returns false.
bool QueryScreen::drillDown(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount() || m_model->isTotalRow(row))
        return false;
    if (const std::optional<DrillRequest> request = drillFor(row, column))
        return openDrill(*request);
    return drillDown(row);
}

bool QueryScreen::figureDrillDown(const QString& field)
{
    // A drill-down into a named grid uses the captured parameters, which exist only after a run.
    if (!hasRun())
        return false;
    const std::optional<DrillRequest> request = figureDrill(field);
    return request && openDrill(*request);
}

std::optional<DrillRequest> QueryScreen::drillFor(int, int) const
{
    return std::nullopt;
}

std::optional<DrillRequest> QueryScreen::figureDrill(const QString&) const
{
    return std::nullopt;
}

// A request naming a viewer is opened there; otherwise the named grid on this screen is filled
// again from the request's statement. A grid name that is not declared returns false.
bool QueryScreen::openDrill(const DrillRequest& request)
{
    if (!request.viewer.isEmpty())
        return DrillDown(window(), request.viewer, request.caption, request.sql, request.headerFormat);
    for (const NamedGrid& g : definition().grids) {
        if (g.name != request.grid)
            continue;
        BusyOperation busy(window());
        try {
            // Rates as the run read them: a missing one was reported with the run.
            fillGrid(g, request.sql, runContext());
        } catch (const DbError& e) {
            // Emptied on failure, so that the detail of a row chosen earlier is not taken for that
            // of the new one.
            namedGrid(g.name)->clear();
            namedGrid(g.name)->flush();
            ShowError(e);
            return false;
        }
        return true;
    }
    return false;
}

// Rows that carry no company of their own belong to the session's.
QString QueryScreen::rowCompany(int row) const
{
    const QString company = model().hiddenValue(row, RowCompany).toString();
    return company.isEmpty() ? session().CompanyCode : company;
}

// Builds the SQL condition that finds a grid row again, from its cells and hidden values: two
// numeric keys give a text like "T.A = 1 AND T.B = 2". A field without a column or without an
// expression is left out, so the result can be empty, and the caller must not take that for a
// condition.
QString QueryScreen::rowKeyCondition(int row, const QStringList& fields) const
{
    const Dialect d = session().dialect();
    QStringList parts;
    for (const QString& field : fields) {
        int shown = 0;
        for (const ScreenColumn& c : m_table.columns) {
            // The counter advances for every shown column, matching or not, or the cell index
            // would slip.
            const int column = c.hidden ? -1 : shown++;
            if (c.field.compare(field, Qt::CaseInsensitive) != 0 || c.expression.isEmpty())
                continue;
            const QVariant value = column >= 0 ? m_model->cellValue(row, column) : m_model->hiddenValue(row, c.title);
            QString literal;
            if (c.read == ColumnRead::Text) {
                // Codes are stored blank-padded to their column's width.
                const int dot = int(c.expression.indexOf(u'.'));
                // "Tab.Col" is split at the dot to look up the width of Col in Tab; an expression
                // without a dot has no known width and its text is compared unpadded.
                const int width = dot > 0 ? columnWidth(c.expression.left(dot), c.expression.mid(dot + 1)) : 0;
                const QString text = column >= 0 ? m_model->cellText(row, column) : value.toString();
                literal = d.sqlText(width > 0 ? padCode(text, width) : text);
            } else {
                literal = SqlNumber(value.toDouble());
            }
            parts << c.expression + QStringLiteral(" = ") + literal;
            break;
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

ColumnTable QueryScreen::columnTable(const QueryContext&) const
{
    return definition().columns;
}

QList<GridColumn> QueryScreen::columns(const QueryContext&) const
{
    return m_table.gridColumns();
}

void QueryScreen::prepareRows(const Recordset&, const QueryContext&) {}

void QueryScreen::beforeRow(const Recordset&, RowFill&) {}

void QueryScreen::readRow(const Recordset&, RowFill&) {}

// Returning false leaves the reading to query(). An override that returns true has filled the grid
// itself and should call the given function with its row count between rows, since that is how Esc
// reaches it.
bool QueryScreen::readAllRows(Recordset&, const QueryContext&, RowFill&, const std::function<bool(int)>&)
{
    return false;
}

// Where a total's last digit is printed: the declared position, or else the end of the first
// printed column that feeds the total. A column printed at 60 with width 14 ends at 73.
int QueryScreen::totalPrintEnd(int index) const
{
    const int declared = ScreenLogic::totalPrintEnd(index);
    if (declared > 0)
        return declared;
    for (const ScreenColumn& c : m_table.columns)
        if (c.total == index && c.printColumn >= 0)
            return c.printColumn + c.printWidth - 1;
    return declared;
}

QStringList QueryScreen::columnHeadings(const ScreenParams& params) const
{
    const QString heading = m_table.printHeading();
    return heading.isEmpty() ? ScreenLogic::columnHeadings(params) : QStringList{heading};
}

const ScreenParams* QueryScreen::printParams()
{
    // The rows on the grid are printed with the parameters that selected them.
    return hasRun() ? &captured() : ScreenLogic::printParams();
}

// Prints the data rows and the totals of the print-only levels; subtotal rows on the grid are
// skipped. Returns false when the user stops, without closing the open groups, so no total is
// printed for a group cut short.
bool QueryScreen::printBody(PrintContext& context)
{
    // Levels closed on paper only ("Total no Banco"): their keys and the
    // totalled amounts come from the grid rows as printed.
    QList<BreakLevel> levels;
    QList<int> levelFields;   // per print-only level: the shown column, or -1 - the hidden key
    for (const SubtotalLevel& l : m_table.levels) {
        if (!l.printOnly)
            continue;
        levels << BreakLevel{l.caption, l.closeRow, false};
        const int shown = m_table.shownIndex(l.field);
        QString kept = l.field;   // a hidden value is kept under its column's title
        for (const ScreenColumn& c : m_table.columns)
            if (c.hidden && c.field.compare(l.field, Qt::CaseInsensitive) == 0)
                kept = c.title;
        // One number holds either kind of source: a shown column as it is, a hidden key k as -1 -
        // k. Key 2 is stored as -3 and read back below as -1 - (-3) = 2.
        levelFields << (shown >= 0 ? shown : -1 - m_model->hiddenKey(kept));
    }
    QList<int> amountColumns, amountTotals;
    int shownIndex = 0;
    for (const ScreenColumn& c : m_table.columns) {
        if (c.hidden)
            continue;
        if (c.read == ColumnRead::Amount && c.total >= 0) {
            // The two lists run in parallel: the sum at position i comes from amountColumns[i] and
            // is printed under the total amountTotals[i].
            amountColumns << shownIndex;
            amountTotals << c.total;
        }
        ++shownIndex;
    }
    // The engine numbers only the levels it was given, so its level is mapped back to the table's.
    // If levels 1 and 2 of three are print-only, the engine's level 0 is the table's level 1.
    QList<int> printOnlyIndexes;
    for (int i = 0; i < m_table.levels.size(); ++i)
        if (m_table.levels[i].printOnly)
            printOnlyIndexes << i;
    std::optional<LevelBreaks> breaks;
    if (!levels.isEmpty()) {
        breaks.emplace(levels, int(amountColumns.size()), [&](const BreakEvent& e) {
            if (e.kind == BreakEvent::Kind::Close && e.totalled)
                printLevelTotal(printOnlyIndexes[e.level], e.key, e.sums, amountTotals, context);
        });
    }
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->isTotalRow(row))
            continue;
        if (context.stopRequested())
            return false;
        if (breaks) {
            QStringList keys;
            for (int f : levelFields)
                keys << (f >= 0 ? m_model->cellText(row, f) : m_model->hiddenValue(row, -1 - f).toString().trimmed());
            QList<std::optional<double>> amounts;
            // A cell that holds no number is passed as absent rather than as zero.
            for (int c : amountColumns)
                amounts << (m_model->cellIsNumber(row, c) ? std::optional<double>(m_model->cellValue(row, c).toDouble())
                                                          : std::nullopt);
            // Comes before printing the row, so that the total of a group that ends here stands
            // above the first row of the next one.
            breaks->row(keys, amounts, row);
        }
        printRow(row, context);
    }
    if (breaks)
        breaks->finish();
    return true;
}

// Unlike printBody(), prints the grid's total rows too and adds no totals of its own.
bool QueryScreen::printEveryRow(PrintContext& context)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (context.stopRequested())
            return false;
        printRow(row, context);
    }
    return true;
}

void QueryScreen::printLevelTotal(int level, const QString& key, const QList<double>& sums, const QList<int>& totals,
                                  PrintContext& context)
{
    const SubtotalLevel& l = m_table.levels[level];
    PrintLine line(l.caption + (l.closeText ? levelText(level, key) : QString()));
    // Each sum ends at the position of its total, so it stands under the column it adds up.
    for (int i = 0; i < sums.size() && i < totals.size(); ++i)
        line.right(totalPrintEnd(totals[i]), FormatNumber(roundCents(sums[i]), QStringLiteral("###,###,##0.00")));
    context.line(line);
}

void QueryScreen::printRow(int row, PrintContext& context)
{
    // The declared print positions, when the table has them.
    PrintLine line;
    bool placed = false;
    int shown = 0;
    for (const ScreenColumn& c : m_table.columns) {
        if (c.hidden)
            continue;
        const int column = shown++;
        // The index has already advanced, so a column without a print position still keeps its
        // place in the count.
        if (c.printColumn < 0)
            continue;
        const QString text = m_model->cellText(row, column);
        // Cutting or padding to the exact width keeps a long text from running over the next
        // column.
        line.at(c.printColumn, c.alignment & Qt::AlignRight ? FitRight(text, c.printWidth) : Fit(text, c.printWidth));
        placed = true;
    }
    if (placed)
        return context.line(line);
    // Without any declared position the line is simply all cells joined by a blank, unaligned.
    QStringList cells;
    for (int c = 0; c < m_model->columnCount(); ++c)
        cells << m_model->cellText(row, c);
    context.line(cells.join(u' '));
}

} // namespace fin
