#pragma once
// ModSistema: the frame of every print run and the folder and file checks.
//
// A run, one at a time in the program:
//   if (!CheckPrinterOrientation(PageOrientation::Landscape, title)) return;
//   PrintRunGuard guard;                    // aborts the run on an early exit
//   if (!StartPrintPage(window)) { ShowError(LastPrintError()); return; }
//   PrintJob& p = *CurrentPrintJob();       // header, detail lines ...
//   ... when the page is full: StartPrintPage(window) and the header again
//   ... PollPrintRun() between lines: status line, repaint; true once the
//       user pressed Esc: print the interruption line and end
//   if (!EndPrint()) ShowError(LastPrintError());
//
// The window's status line (ShowStatus) follows the run: "Imprimindo página N"
// while it prints, then where it went ("Arquivo PDF gravado em <path>" or
// "Relatório impresso: N páginas"). While a run prints, the window (and the
// windows holding it) cannot be closed, since the loop that prints it is
// still running.
#include "db/DbError.h"
#include "platform/PrintJob.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

namespace fin {

// The printing keys of the program settings: "Impressao/Destino",
// "Impressao/PastaPdf", "Impressao/Orientacao".
PrintSettings ReadPrintSettings();

// First call of a run. Compares the orientation the printer is set to
// (PrintJob::printerOrientation of the settings) with the one the report needs and asks
// whether to go on when they differ. True when printing may go on; the run
// then prints in the orientation the report needs. `reportName` (the printed
// title) names the PDF file and the printer's document (default: the current
// window's name). While another run is printing it says so and returns false.
bool CheckPrinterOrientation(PageOrientation needed, const QString& reportName = {});
// Names the run's document after CheckPrinterOrientation, for callers that
// know their printed title only once their parameters are checked; no effect
// once the first page has started.
void SetPrintReportName(const QString& reportName);

// Starts a printed page: the first call opens the job on the backend the
// settings name (PrintJob::create with ReadPrintSettings()) and
// shows the wait pointer on `window`; later calls start a new page. False
// when the job could not be opened (LastPrintError() says why; no run left open).
[[nodiscard]] bool StartPrintPage(QWidget* window);

// The job of the running print run; nullptr outside a run.
PrintJob* CurrentPrintJob();
bool PrintRunning();

// True once the user pressed Esc during the run. Lets pending window events
// through first, each time it is called.
bool PrintStopRequested();
void RequestPrintStop();

// The call between the lines of a print loop, cheap enough for every line: at
// most once per PrintPollInterval() it writes "Imprimindo página N" into the
// status line of the run's window and lets window events through (the window
// repaints, Esc is read). True once the user asked to stop.
bool PollPrintRun();
// The last line of a run the user stopped.
inline const QString PrintInterruptedLine =
    QStringLiteral("RELATÓRIO FOI INTERROMPIDO PELO USUÁRIO ANTES DO TÉRMINO NORMAL");
// Milliseconds between two looks of PollPrintRun() (100); 0 looks at every
// call (tests). Returns the previous value.
int SetPrintPollInterval(int milliseconds);
int PrintPollInterval();

// Ends the document and sends it to its destination; restores the window's
// pointer. False when the document could not be completed (LastPrintError()).
[[nodiscard]] bool EndPrint();
// Ends a failed run without sending anything.
void AbortPrint();
// The last failed start or end, for ShowError: number -1, the job's text,
// source "ModSistema".
ErrorInfo LastPrintError();

// Ends the run with AbortPrint() when it is still running at scope exit.
class PrintRunGuard {
public:
    PrintRunGuard() = default;
    ~PrintRunGuard();
    PrintRunGuard(const PrintRunGuard&) = delete;
    PrintRunGuard& operator=(const PrintRunGuard&) = delete;
};

// Prints the picture of a window as one landscape page, through the whole
// run above: a Chart's own drawing (Chart::toImage), any other widget as it
// looks (QWidget::grab). `title` names the PDF file and the printer's
// document. Failures go to ShowError; true when the page was printed.
bool PrintPicture(QWidget* window, const QString& title);

// ---- the page header --------------------------------------------------------------------

// The head of every printed page, in the report's fixed-pitch font: the
// company (after the report's own prefix, if any) with "PÁGINA :" and the page
// number ("#,###") at the right margin; the title with "DATA :" and the date
// and time ("DD/MM/YYYY HH:MM"); a blank line; the parameter lines and a blank
// line; the column headings.
enum class PageHeaderLayout {
    // Query and report screens: "PÁGINA : 1", "DATA : ..."; the blank line
    // after the parameter lines stands even when there are none.
    Screen,
    // Result viewers: "PÁGINA :1", "DATA :..."; no blank line for missing
    // parameter lines, and one after the headings, before the rows.
    Viewer,
};

struct PageHeader {
    QString company;
    QString title;
    QDateTime time;
    QStringList parameterLines;
    QStringList headings;
    PageHeaderLayout layout = PageHeaderLayout::Screen;
    bool pageNumber = true;   // false: the company line carries no "PÁGINA :"
};

// Prints the header at the top of the job's current page (after StartPrintPage).
void PrintPageHeader(PrintJob& job, const PageHeader& header);

// True when the folder exists (an empty path does not).
bool DirectoryExists(const QString& path);
// True when the file exists and is a file (an empty path or a folder is not).
bool FileExists(const QString& path);

} // namespace fin
