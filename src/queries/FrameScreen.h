#pragma once
// The logic every query and report screen shares, without a display: its
// declarations, the current parameter values and those captured by the last
// run, the caption, "&Limpar", the checks, and the print run with its page
// header. QueryScreen and ReportScreen derive from it.
#include "queries/FrameParams.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;

namespace fin {

class PrintJob;
class ScreenLogic;

// A printed line composed by column: text placed at a column (blanks fill the
// gap; a later text overwrites what it covers) or ending at a column.
class PrintLine {
public:
    PrintLine() = default;
    explicit PrintLine(const QString& text) : m_text(text) {}
    PrintLine& at(int column, const QString& text);
    PrintLine& right(int endColumn, const QString& text);   // last character at endColumn
    PrintLine& pad(int width);                              // blank-padded to the width
    const QString& text() const { return m_text; }
    operator const QString&() const { return m_text; }

private:
    QString m_text;
};

// A text cut or blank-padded to exactly `width` characters (left-aligned), or
// right-aligned in it.
QString Fit(const QString& text, int width);
QString FitRight(const QString& text, int width);

// The printed period line: the basis' printed name, then " DE: " lower
// " ATÉ " upper, " A PARTIR DE: " lower, " ATÉ: " upper, or ": TODOS OS REGISTROS".
QString PeriodPrintLine(const QString& printedName, const QDate& lower, const QDate& upper);
// label + lower + " ATÉ " + upper of a declared pair (its printLabel).
QString RangePrintLine(const ScreenDefinition& definition, const ScreenParams& params, const QString& stem);

// A print run as a screen sees it: lines go to the job, a full page starts a
// new one with the page header, and the run's parameters are the captured ones.
class PrintContext {
public:
    PrintContext(ScreenLogic& screen, const ScreenParams& params, QWidget* window);

    PrintJob& job() const;
    const ScreenParams& params() const { return m_params; }
    ScreenLogic& screen() const { return m_screen; }

    // Prints a line; when the page is full a new page with its header comes first.
    void line(const QString& text = {});
    // Keeps the next `count` lines on one page (a new page first when they do not fit).
    void keep(int count);
    // Between rows: PollPrintRun() (status line with the page, repaint, Esc).
    // True once the user asked to stop, on a screen that allows it.
    bool stopRequested();
    int page() const;
    // The date and time the run prints after "DATA :", read once per run.
    const QDateTime& time() const { return m_time; }

    // Starts a new page with the header (used by line(); public for screens
    // that break pages on their own groups).
    void newPage();
    void header();

private:
    ScreenLogic& m_screen;
    const ScreenParams& m_params;
    QWidget* m_window;
    QDateTime m_time;
};

class ScreenLogic {
public:
    explicit ScreenLogic(ScreenDefinition definition);
    virtual ~ScreenLogic();
    ScreenLogic(const ScreenLogic&) = delete;
    ScreenLogic& operator=(const ScreenLogic&) = delete;

    const ScreenDefinition& definition() const { return m_def; }

    // The panel's values (the view writes them before each run) and the
    // values of the last successful run: what print, export and drill-down use.
    ScreenParams& params() { return m_params; }
    const ScreenParams& params() const { return m_params; }
    const ScreenParams& captured() const { return m_captured; }
    bool hasRun() const { return m_hasRun; }

    // The window of the screen, for buttons, pointer and printing (may be none).
    void setWindow(QWidget* window) { m_window = window; }
    QWidget* window() const { return m_window; }

    // The window title: ScreenCaption(title).
    QString caption() const;
    // Load: defaults into the parameters (as "&Limpar").
    virtual void load();
    // "&Limpar": every parameter back to its start value; results cleared.
    virtual void clear();
    // The first failing check's message, in the screen's order (empty: none).
    QString check() const { return checkParams(m_params); }
    virtual QString checkParams(const ScreenParams& params) const;

    // The date basis chosen (nullptr when the screen has none) and its caption,
    // as lblDataInicial shows it.
    const DateBasis* basis(const ScreenParams& params) const { return ChosenBasis(m_def, params); }
    QString basisCaption() const;

    // "&Imprimir": the print run. Checks, CheckPrinterOrientation, buttons
    // disabled while printing, page headers, printBody(), the grand total and
    // EndPrint; errors go to ShowError and every path enables the buttons again.
    // A run stopped with Esc ends with the interruption line and no grand
    // total, and returns false. The document (PDF file, printer queue) is
    // named after printTitle().
    bool print();

    // ---- print layout (each screen's) -------------------------------------
    // Second header line: printTitle() + option suffixes.
    virtual QString printTitle(const ScreenParams& params) const;
    // Parameter lines: the period, each printed range, the currency.
    virtual QStringList parameterLines(const ScreenParams& params) const;
    // Column heading lines, printed as they stand.
    virtual QStringList columnHeadings(const ScreenParams& params) const;
    // The page header (StartPrintPage is the context's): company and
    // "PÁGINA :", title and "DATA :", parameter lines, column headings.
    virtual void printPageHeader(PrintContext& context);
    // The grand-total line: "T O T A L   G E R A L" and each total at its column.
    virtual void printTotals(PrintContext& context);
    // The last column of a grand total's amount on that line.
    virtual int totalPrintEnd(int index) const { return m_def.totals.value(index).printEndColumn; }
    // The grand totals of the run being printed.
    virtual QList<double> printTotalsValues() const = 0;

protected:
    // The detail lines of a run; returns false when the user stopped it.
    virtual bool printBody(PrintContext& context) = 0;
    // The parameters a print uses: by default a copy of the current ones once
    // checked (nullptr after showing the failed check's message); QueryScreen
    // prints with those captured by its last run.
    virtual const ScreenParams* printParams();
    void capture(const ScreenParams& params) { m_captured = params; m_hasRun = true; }
    void forgetRun() { m_captured = {}; m_hasRun = false; }

private:
    ScreenDefinition m_def;
    ScreenParams m_params;
    ScreenParams m_captured;
    ScreenParams m_printed;   // a print run's own checked copy of the fields
    bool m_hasRun = false;
    QPointer<QWidget> m_window;
};

} // namespace fin
