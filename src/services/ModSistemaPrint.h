#pragma once
// ModSistema: the frame of every print run and the folder and file checks.
//
// A run, one at a time in the program:
//   if (!CheckPrinterOrientation(PageOrientation::Landscape, "relatorio")) return;
//   PrintRunGuard guard;                    // aborts the run on an early exit
//   if (!StartPrintPage(mainWindow)) { ShowError(LastPrintError()); return; }
//   PrintJob& p = *CurrentPrintJob();       // header, detail lines ...
//   ... when the page is full: StartPrintPage(mainWindow) and the header again
//   ... PrintStopRequested(): the user pressed Esc; print the interruption line
//   if (!EndPrint()) ShowError(LastPrintError());
#include "db/DbError.h"
#include "platform/PrintJob.h"

#include <QString>

class QWidget;

namespace fin {

// The printing keys of the program settings: "Impressao/Destino",
// "Impressao/PastaPdf", "Impressao/Orientacao".
PrintSettings ReadPrintSettings();

// First call of a run. Compares the orientation the printer is set to
// (PrintJob::printerOrientation of the settings) with the one the report needs and asks
// whether to go on when they differ. True when printing may go on; the run
// then prints in the orientation the report needs. `reportName` names the
// PDF file (default: the current window's name). While another run is
// printing it says so and returns false.
bool CheckPrinterOrientation(PageOrientation needed, const QString& reportName = {});

// Starts a printed page: the first call opens the job on the backend the
// settings name (PrintJob::create with ReadPrintSettings()) and
// shows the wait pointer on `window`; later calls start a new page. False
// when the job could not be opened (LastPrintError() says why; no run left open).
[[nodiscard]] bool StartPrintPage(QWidget* window);

// The job of the running print run; nullptr outside a run.
PrintJob* CurrentPrintJob();
bool PrintRunning();

// True once the user pressed Esc during the run. Lets pending window events
// through first, so call it between lines of the print loop.
bool PrintStopRequested();
void RequestPrintStop();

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

// True when the folder exists (an empty path does not).
bool DirectoryExists(const QString& path);
// True when the file exists and is a file (an empty path or a folder is not).
bool FileExists(const QString& path);

} // namespace fin
