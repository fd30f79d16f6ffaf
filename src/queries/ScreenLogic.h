#pragma once
// The logic every query and report screen shares, without a display: its
// declarations, the current parameter values and those captured by the last
// run, the caption, "&Limpar", the checks, and the print run with its page
// header. QueryScreen and ReportScreen derive from it.
#include "queries/PrintContext.h"
#include "queries/ScreenDefinition.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <utility>

class QWidget;

namespace fin {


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
    QString check() const
    {
        m_failedField.clear();
        return checkParams(m_params);
    }
    virtual QString checkParams(const ScreenParams& params) const;
    // The field the last check() failed on, where its check names one, handed
    // over once: the window puts the cursor there after the message.
    QString takeFailedField() const { return std::exchange(m_failedField, QString()); }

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
    // True while a print run of the screen goes on (its grid printouts included).
    bool printing() const { return m_printing; }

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
    // The grand-total line: the definition's caption ("T O T A L   G E R A L")
    // and each total at its column; none when the caption is empty.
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
    bool m_printing = false;
    mutable QString m_failedField;
    QPointer<QWidget> m_window;
};

} // namespace fin
