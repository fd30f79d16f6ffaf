/*
 * Keeps the program's single print run in one static PrintRun and carries it from start to finish.
 * The orientation check leaves an orientation and a name pending, the first StartPrintPage turns
 * them into a job, later calls add pages, and EndPrint or AbortPrint finishes. A run counts as
 * running exactly while the job exists, and closeRun brings the state back to none after success,
 * failure or abort. Polling processes window events inside the caller's print loop, so other
 * handlers can run between two lines; the event filter turns Esc into a stop request and refuses
 * to close the window meanwhile.
 */
#include "services/ModSistemaPrint.h"

#include "platform/Chart.h"
#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace fin {

namespace {

// While a run prints: Esc anywhere in the program asks it to stop, and a
// close of the run's window or of a window holding it is refused (the print
// loop of that window is still on the stack).
class RunEventFilter : public QObject {
public:
    // Both pointers lead to fields of the static run, not to copies: a stop set here is seen by
    // the print loop, and a window destroyed meanwhile reads as null through the QPointer.
    RunEventFilter(bool* stop, const QPointer<QWidget>* window) : m_stop(stop), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A message box shown meanwhile keeps its own Esc.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && !QApplication::activeModalWidget()) {
            *m_stop = true;
            // The key is consumed, so the focused control does not act on it as well. The job is
            // not touched here; the print loop decides when to end.
            return true;
        }
        if (event->type() == QEvent::Close && watched->isWidgetType() && *m_window) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == *m_window || widget->isAncestorOf(*m_window)) {
                // ignore() makes the close count as refused, and returning true keeps the event
                // from the widget's own close handler.
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool* m_stop;
    const QPointer<QWidget>* m_window;
};

constexpr int kDefaultPollInterval = 100;   // milliseconds

// The state of the one run. checked, orientation and reportName may be filled before a job exists;
// lastError and pollInterval outlive the run.
struct PrintRun {
    bool checked = false;                    // CheckPrinterOrientation said go on
    PageOrientation orientation = PageOrientation::Portrait;
    QString reportName;
    std::unique_ptr<PrintJob> job;
    QPointer<QWidget> window;
    bool stop = false;
    std::unique_ptr<RunEventFilter> filter;
    QElapsedTimer sincePoll;
    int shownPage = 0;                       // the page the status line shows
    int pollInterval = kDefaultPollInterval;
    ErrorInfo lastError;
};

PrintRun& run()
{
    static PrintRun r;
    return r;
}

void setError(const QString& text)
{
    run().lastError = ErrorInfo{-1, text, QStringLiteral("ModSistema")};
}

void showPage(int page)
{
    PrintRun& r = run();
    // Remembered so that PollPrintRun writes the status line again only when the page has changed.
    r.shownPage = page;
    ShowStatus(r.window, QStringLiteral("Imprimindo página ") + FormatNumber(page, QStringLiteral("#,##0")), true);
}

QString pageCount(int pages)
{
    return FormatNumber(pages, QStringLiteral("#,##0"))
        + (pages == 1 ? QStringLiteral(" página") : QStringLiteral(" páginas"));
}

// Back to no run: pointer restored, stop key released, `status` in the
// window's status line.
void closeRun(const QString& status = {})
{
    // Also called without a job, to drop what an orientation check left pending.
    PrintRun& r = run();
    if (r.window) {
        r.window->unsetCursor();
        // An empty status wipes the page message; when no page was shown and there is nothing to
        // say, the line keeps its text.
        if (r.shownPage > 0 || !status.isEmpty())
            ShowStatus(r.window, status);
    }
    r.window = nullptr;
    // Destroying the filter also takes it off the application, so no separate removal is needed.
    r.filter.reset();
    r.job.reset();
    r.checked = false;
    r.reportName.clear();
    r.stop = false;
    r.shownPage = 0;
}

} // namespace

PrintSettings ReadPrintSettings()
{
    return PrintSettings{ProgramSettings::value(QStringLiteral("Impressao/Destino")).toString(),
                         ProgramSettings::value(QStringLiteral("Impressao/PastaPdf")).toString(),
                         ProgramSettings::value(QStringLiteral("Impressao/Orientacao")).toString()};
}

bool CheckPrinterOrientation(PageOrientation needed, const QString& reportName)
{
    // Returns before anything is changed, since the stored state belongs to the run still
    // printing.
    if (PrintRunning()) {
        showMessage(QStringLiteral("Favor esperar finalizar a impressão em execução para requerer outra."),
                    MsgIcon::Information);
        return false;
    }
    const PageOrientation printer = PrintJob::printerOrientation(ReadPrintSettings());
    if (printer != needed) {
        const QString text = printer == PageOrientation::Portrait
            ? QStringLiteral("A impressora esta configurada para imprimir no modo retrato.\n"
                             "No entanto é necessário imprimir este relatorio no modo paisagem.\n"
                             "Deseja prosseguir?")
            : QStringLiteral("A impressora esta configurada para imprimir no modo paisagem.\n"
                             "No entanto é possível imprimir este relatorio no modo retrato.\n"
                             "Deseja prosseguir?");
        if (askYesNo(text, QStringLiteral("ATENÇÃO!")) != MsgAnswer::Yes) {
            // Declining discards a name and orientation left by an earlier check, so the next run
            // cannot inherit them.
            closeRun();
            return false;
        }
    }
    PrintRun& r = run();
    r.checked = true;
    r.orientation = needed;
    r.reportName = reportName;
    return true;
}

void SetPrintReportName(const QString& reportName)
{
    if (!PrintRunning())
        run().reportName = reportName;
}

bool StartPrintPage(QWidget* window)
{
    PrintRun& r = run();
    // An existing job means this is a later page. The window argument is then ignored: the run
    // keeps the window given with its first page.
    if (r.job) {
        r.job->newPage();
        // newPage() reports nothing here, so a failed page shows only in the job's state.
        if (r.job->isActive())
            return true;
        // The text is taken first because closeRun destroys the job that holds it.
        setError(r.job->errorString());
        r.job->abort();
        closeRun();
        return false;
    }

    const PrintSettings settings = ReadPrintSettings();
    // Without a preceding check the page follows the printer's own setting.
    const PageOrientation orientation = r.checked ? r.orientation : PrintJob::printerOrientation(settings);
    QString name = r.reportName;
    // The document name falls back from the report name to the current form's name, then to
    // "relatorio".
    if (name.isEmpty())
        name = handover().CurrentFormName;
    if (name.isEmpty())
        name = QStringLiteral("relatorio");

    std::unique_ptr<PrintJob> job = PrintJob::create(name, orientation, settings);
    if (!job || !job->isActive()) {
        setError(job ? job->errorString() : QStringLiteral("Não foi possível iniciar a impressão"));
        closeRun();
        return false;
    }
    // The run takes the job only once it is known to be active, so a failed start never counts as
    // running.
    r.job = std::move(job);
    r.stop = false;
    if (window) {
        window->setCursor(Qt::WaitCursor);
        r.window = window;
    }
    if (auto* app = QCoreApplication::instance()) {
        r.filter = std::make_unique<RunEventFilter>(&r.stop, &r.window);
        app->installEventFilter(r.filter.get());
    }
    showPage(1);
    // Started with page 1 already shown, so the first poll waits a full interval.
    r.sincePoll.start();
    return true;
}

PrintJob* CurrentPrintJob() { return run().job.get(); }

bool PrintRunning() { return run().job != nullptr; }

bool PrintStopRequested()
{
    if (!PrintRunning())
        return false;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    // Read after the events, because the Esc that sets the flag is handled while they are
    // processed.
    return run().stop;
}

void RequestPrintStop()
{
    if (PrintRunning())
        run().stop = true;
}

bool PollPrintRun()
{
    PrintRun& r = run();
    if (!r.job)
        return false;
    // Between two looks only the stored flag is returned: a RequestPrintStop shows at once, while
    // an Esc waits until events are next processed, 100 ms by default.
    if (r.sincePoll.isValid() && r.sincePoll.elapsed() < r.pollInterval)
        return r.stop;
    // Several pages may have gone by since the last look; only the latest is shown.
    if (r.job->pageNumber() != r.shownPage)
        showPage(r.job->pageNumber());
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    // Restarted after the events, so the time they took does not shorten the next interval.
    r.sincePoll.start();
    return r.stop;
}

int SetPrintPollInterval(int milliseconds)
{
    // A negative value becomes 0. Elapsed time is never below 0, so every poll then does the full
    // work.
    return std::exchange(run().pollInterval, std::max(0, milliseconds));
}

int PrintPollInterval() { return run().pollInterval; }

bool EndPrint()
{
    PrintRun& r = run();
    // Ending without a job counts as success and only clears a pending check.
    if (!r.job) {
        closeRun();
        return true;
    }
    const int pages = r.job->pageNumber();
    if (!r.job->end()) {
        setError(r.job->errorString());
        closeRun();
        return false;
    }
    // The text is built before closeRun is entered, while the job can still tell its destination
    // and path.
    closeRun(r.job->destination() == PrintJob::Destination::Pdf
                 ? QStringLiteral("Arquivo PDF gravado em ") + r.job->outputPath()
                 : QStringLiteral("Relatório impresso: ") + pageCount(pages));
    return true;
}

void AbortPrint()
{
    // Without a job this only clears pending state. lastError is left alone, so the reason can
    // still be read afterwards.
    if (run().job)
        run().job->abort();
    closeRun();
}

ErrorInfo LastPrintError() { return run().lastError; }

PrintRunGuard::~PrintRunGuard()
{
    // After EndPrint the job is gone and the guard does nothing, on success as on failure.
    if (PrintRunning())
        AbortPrint();
}

bool PrintPicture(QWidget* window, const QString& title)
{
    if (!window)
        return false;
    // Taken before the orientation question, so that the page shows the
    // window as the user asked for it.
    const auto* chart = qobject_cast<const Chart*>(window);
    const QImage picture = chart ? chart->toImage() : window->grab().toImage();
    // A refusal is the user's own choice or was already explained by a message, so no error box
    // follows.
    if (!CheckPrinterOrientation(PageOrientation::Landscape, title))
        return false;
    PrintRunGuard guard;
    if (!StartPrintPage(window)) {
        ShowError(LastPrintError());
        return false;
    }
    CurrentPrintJob()->printImage(picture);
    if (!EndPrint()) {
        ShowError(LastPrintError());
        return false;
    }
    return true;
}

// ---- the page header --------------------------------------------------------------------

namespace {

// `left` from the first column and `right` ending at the right margin.
QString headerLine(const PrintJob& job, const QString& left, const QString& right)
{
    const int start = std::max(0, job.columnsPerLine() - int(right.size()));
    QString line = left.leftJustified(start, u' ');
    // With 80 columns and "PÁGINA : 1" (10 characters) start is 70. A shorter left text is padded
    // to that column; a longer one is overwritten in columns 70 to 79, and whatever it has beyond
    // them still follows.
    return line.left(start) + right + line.mid(start + right.size());
}

} // namespace

void PrintPageHeader(PrintJob& job, const PageHeader& h)
{
    const bool viewer = h.layout == PageHeaderLayout::Viewer;
    const QString gap = viewer ? QString() : QStringLiteral(" ");
    // Set before any line, so the header does not depend on the font size used last.
    job.setFont(PrintJob::DefaultFontSize);
    if (h.pageNumber)
        job.printLine(headerLine(job, h.company,
                                 QStringLiteral("PÁGINA :") + gap + FormatNumber(job.pageNumber(), QStringLiteral("#,###"))));
    else
        job.printLine(h.company);
    job.printLine(headerLine(job, h.title,
                             QStringLiteral("DATA :") + gap + FormatDate(h.time, QStringLiteral("DD/MM/YYYY HH:MM"))));
    job.printLine();
    for (const QString& line : h.parameterLines)
        job.printLine(line);
    if (!viewer || !h.parameterLines.isEmpty())
        job.printLine();
    for (const QString& line : h.headings)
        job.printLine(line);
    if (viewer)
        job.printLine();
}

bool DirectoryExists(const QString& path)
{
    // Trimming serves only the test for a blank path; the lookup uses the path as given.
    return !path.trimmed().isEmpty() && QFileInfo(path).isDir();
}

bool FileExists(const QString& path)
{
    // A symbolic link is judged by its target, so a link to a folder gives false.
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

} // namespace fin
