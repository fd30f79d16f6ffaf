#pragma once
// A query screen's logic: the frame's query flow over the screen's columns,
// statement and row reader, the result grid model with totals and colours, the
// capacity message, printing of the rows read, export and drill-down.
//
// A screen derives from QueryScreen, passes its ScreenDefinition and supplies:
//   a column table  ScreenDefinition::columns, or columnTable() when its titles
//                   follow the parameters: grid columns, SELECT list, row reading,
//                   hidden values, totals, row colour and default print lines
//   statement()     the SELECT of a run in the server's dialect
// and, as it needs them, printTitle() / parameterLines() / columnHeadings() /
// printRow() and drillDown(). Its view derives from QueryScreenView.
//
// A run's lifecycle: beforeRows() (a temporary view created, an opening line
// appended), the statement's rows, afterRows() (a closing line, a figure of the
// run); what a step opened it hands to onRunClose(), which the frame runs before
// the next run, after a failed one, when the screen closes and at program exit.
// Every step sees the run's own parameters (those captured with its rows); an
// error in any step ends the run cleanly through ShowError.
// A screen with cells the table cannot describe overrides prepareRows() (field
// indexes once per run, RowFill::field) and readRow() (called for each row
// after the declared cells are set), or columns() for a grid of its own.
#include "queries/RowFill.h"
#include "queries/ScreenLogic.h"

#include "db/Database.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fin {

class GridModel;
struct GridColumn;
class TableReader;

// What a statement builder gets: the run's parameters (those being captured),
// the dialect and the server's clock read once for the run.
struct QueryContext {
    const ScreenDefinition& definition;
    const ScreenParams& params;
    Dialect dialect;
    QDateTime serverNow;
    QString currency;                 // the currency of the amounts shown (normalised)

    QDate serverDate() const { return serverNow.date(); }
    QString serverDay() const;        // "YYYYMMDD": the conversion date
    QString text(const QString& value) const { return dialect.sqlText(value); }
    const DateBasis* basis() const { return ChosenBasis(definition, params); }
    QString period(const QString& column) const { return PeriodCondition(definition, params, column, dialect); }
    QString range(const QString& stem, const QString& column) const { return RangeSql(definition, params, stem, column, dialect); }
    QString lower(const QString& stem) const { return RangeLower(definition, params, stem); }
    QString upper(const QString& stem) const { return RangeUpper(definition, params, stem); }
};

// What the status line says after a query: "258.018 linhas listadas",
// "1 linha listada".
QString RowsListedText(int rows);

// Where a drill-down goes: a viewer of the title lists (by its window name,
// with a caption, the statement and optionally a grid format of its own), or
// a named grid of the screen itself.
struct DrillRequest {
    QString viewer;           // "frmConsTitulos"; empty: the rows go to `grid`
    QString caption;
    QString sql;
    QString headerFormat;
    QString grid;             // a NamedGrid of the screen
};

// Thrown by a run step that has already told the user why it failed (its own
// message box): the run ends as a failed one without a second box.
struct RunStepReported {};

class QueryScreen : public ScreenLogic {
public:
    explicit QueryScreen(ScreenDefinition definition);
    ~QueryScreen() override;

    // The grid model the rows go to: the screen's own, or the view's grid
    // (useModel; the view keeps it alive).
    GridModel& model() const { return *m_model; }
    void useModel(GridModel* model);

    // "&Consultar": the query flow. False when a check failed, the statement
    // failed (the grid and totals are then cleared) or the clock could not be read.
    // A run that ends says in the window's status line how many rows it listed.
    bool query();
    // The grand totals of the last run and their text ("###,###,##0.00").
    const QList<double>& totals() const { return m_totals; }
    QString totalText(int index) const;
    // True while the grid shows subtotal rows of the table's levels: a header
    // click then does not sort, and the grid's hint is the one without sorting.
    bool subtotalsShown() const { return m_subtotals; }
    // True when the user stopped the last run with Esc: its rows so far stay
    // on the grid with their totals (printable, exportable), without the
    // steps after the rows and the figures; the status line says it stopped.
    bool stopped() const { return m_stopped; }
    // True when the last run stopped at the grid's capacity.
    bool truncated() const { return m_truncated; }

    // A named grid of the definition (nullptr when none): filled by each run,
    // a chart binds its model.
    GridModel* namedGrid(const QString& name) const;
    // The view's grid widget of that name takes the rows (the view keeps it alive).
    void useNamedGrid(const QString& name, GridModel* model) { m_grids.insert(name, model); }
    // The totals of a named grid's columns, by their total indexes.
    QList<double> namedGridTotals(const QString& name) const { return m_gridTotals.value(name); }
    // The totals grid (ScreenDefinition::totalsGrid): the result grid's
    // columns and one total row; the view's grdConsultaT (useTotalsModel).
    GridModel& totalsModel() const { return *m_totalsModel; }
    void useTotalsModel(GridModel* model);
    // A figure of the last run and its text with the figure's mask.
    double figure(const QString& field) const { return m_figures.value(field); }
    QString figureText(const QString& field) const;

    // "&Limpar": parameters back to their start values, grid and totals cleared.
    void clear() override;
    // "&Gera Arq.": "Dados insuficientes para gerar arquivo" on an empty grid,
    // else the export dialog (OpenGridExport). True when handed over.
    bool exportGrid();
    // Grid double click on a shown row: the screen's drill-down (none by default).
    virtual bool drillDown(int row);
    // Double click on a cell: the drill-down drillFor() builds for the row and
    // column, else drillDown(row). A total row drills nowhere.
    bool drillDown(int row, int column);
    // Double click on a figure of the result panel: figureDrill()'s.
    bool figureDrillDown(const QString& field);
    // Carries a request out: the viewer shown, or the statement's rows put
    // into the named grid. True when done.
    bool openDrill(const DrillRequest& request);
    // The drill-down of a cell, built from runContext() (the captured
    // parameters) and the row's key (rowKeyCondition); none by default.
    virtual std::optional<DrillRequest> drillFor(int row, int column) const;
    virtual std::optional<DrillRequest> figureDrill(const QString& field) const;
    // The row's values of the table's fields as conditions on their SELECT
    // expressions ("PARCELAR.CodigoUnidade = 'U1      '"), codes padded to their
    // columns' widths, joined by AND.
    QString rowKeyCondition(int row, const QStringList& fields) const;

    // A screen listing rows of several companies keeps each row's company as
    // the hidden value RowCompany; the row's drill-downs and printed lines read
    // it there. The session's company for a row that does not keep one.
    static inline const QString RowCompany = QStringLiteral("CodigoEmp");
    QString rowCompany(int row) const;

    QList<double> printTotalsValues() const override { return m_totals; }
    // Where a total's printed amount ends: its TotalDef's column, else the end of
    // the printed column of the table that feeds it.
    int totalPrintEnd(int index) const override;
    // The table's printed titles at their columns, when it places any.
    QStringList columnHeadings(const ScreenParams& params) const override;

protected:
    // The statement of a named grid or figure (empty: the frame leaves it to the screen).
    virtual QString namedStatement(const QString& name, const QueryContext& context) const;
    // The context of the last run, over its captured parameters (drill-downs, printing).
    QueryContext runContext() const;
    // The column table of a run: by default the definition's.
    virtual ColumnTable columnTable(const QueryContext& context) const;
    // The grid columns of a run: by default the table's shown columns.
    virtual QList<GridColumn> columns(const QueryContext& context) const;
    virtual QString statement(const QueryContext& context) const = 0;
    // The text of a level's key on its rows ("Total em " + text): the key itself by default.
    virtual QString levelText(int level, const QString& key) const;
    // Once per run, after the table's readers are resolved (nothing by default).
    virtual void prepareRows(const Recordset& rs, const QueryContext& context);
    // Before each row of the statement, ahead of its beginRow: rows appended
    // here (a group's heading, its opening balance) come before it (nothing by default).
    virtual void beforeRow(const Recordset& rs, RowFill& fill);
    // Between the frame's beginRow and endRow, after the declared cells (nothing by default).
    virtual void readRow(const Recordset& rs, RowFill& fill);
    // A screen whose grid lines merge several rows (a summary whose rows come
    // per currency and are converted before they are added up) reads the whole
    // statement itself and appends its lines to fill.model(), totals through
    // fill.add(); `stop` is asked between rows with the rows read so far and
    // says when the user pressed Esc. True when it did; by default the frame's
    // row loop reads the rows (false).
    virtual bool readAllRows(Recordset& rs, const QueryContext& context, RowFill& fill,
                             const std::function<bool(int)>& stop);
    // Such a screen says whether its lines include subtotal rows (the header
    // then does not sort, as with the table's levels).
    void setSubtotalsShown(bool shown) { m_subtotals = shown; }
    // Before the statement runs; rows appended here come before its rows (nothing by default).
    virtual void beforeRows(const QueryContext& context, RowFill& fill);
    // After the statement's last row (nothing by default).
    virtual void afterRows(const QueryContext& context, RowFill& fill);
    // Registers what ends a step's work (drops a view); run once, see above.
    // A step that uses the derived screen's members needs that screen's
    // destructor to call closeRun(): this class's destructor runs after them.
    void onRunClose(std::function<void()> step);
    // Runs the registered close steps now (the next run does it first itself).
    void closeRun();
    // The text the error box of a failing step shows before the error, from
    // now until the run ends ("Erro consultando view temporaria"); each run starts without.
    void setFailureContext(const QString& text) { m_failureContext = text; }
    // The table's SELECT list for a run ("expression AS field, ...").
    QString selectList(const QueryContext& context) const { return columnTable(context).selectList().join(QStringLiteral(", ")); }
    // The column table of the last run (or of the run being read).
    const ColumnTable& runTable() const { return m_table; }
    // The printed lines of one grid row (shown order), through the context.
    virtual void printRow(int row, PrintContext& context);
    // The printed line that closes a print-only level: its caption (and text)
    // and the sums of its rows at their totals' print columns.
    virtual void printLevelTotal(int level, const QString& key, const QList<double>& sums, const QList<int>& totals,
                                 PrintContext& context);
    // Every data row of the grid through printRow(), watching the stop key;
    // the print-only levels close between them.
    bool printBody(PrintContext& context) override;
    // Every grid row, total rows included, through printRow(), watching the
    // stop key: for a screen whose balance rows are its printed totals.
    bool printEveryRow(PrintContext& context);
    const ScreenParams* printParams() override;
    // The server clock of the last run.
    QDateTime runTime() const { return m_runTime; }

private:
        ColumnTable m_table;
    std::unique_ptr<TableReader> m_reader;
    QList<std::function<void()>> m_closeSteps;
    std::unique_ptr<QObject> m_exitWatch;     // runs the close steps when the program quits
    void fillOutputs(const QueryContext& context);
    void failRun(const DbError* error);
    void fillGrid(const NamedGrid& grid, const QString& sql, const QueryContext& context);
    void fillTotalsGrid();
    void clearOutputs(bool keepBeforeRows = false);
    bool isBeforeRowsGrid(const QString& name) const;
    // The grids filled before the rows, each from its named statement.
    void fillBeforeRows(const QueryContext& context);
    // The running balance's openings from its grid: keys (outermost first) and
    // amounts, in key order, one per key.
    QList<std::pair<QStringList, double>> balanceOpenings() const;

    std::unique_ptr<GridModel> m_own;
    GridModel* m_model;
    QHash<QString, GridModel*> m_grids;
    std::vector<std::unique_ptr<GridModel>> m_ownGrids;
    QHash<QString, QList<double>> m_gridTotals;
    std::unique_ptr<GridModel> m_ownTotals;
    GridModel* m_totalsModel;
    QHash<QString, double> m_figures;
    QList<double> m_totals;
    bool m_truncated = false;
    bool m_subtotals = false;
    bool m_stopped = false;
    QDateTime m_runTime;
    QString m_failureContext;
};

} // namespace fin
