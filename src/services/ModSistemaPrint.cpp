#include "services/ModSistemaPrint.h"

#include "platform/Messages.h"
#include "services/ProgramSettings.h"
#include "services/SessionParams.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace fin {

namespace {

// Esc anywhere in the program while a run prints asks the run to stop.
class StopKeyFilter : public QObject {
public:
    explicit StopKeyFilter(bool* stop) : m_stop(stop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            *m_stop = true;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool* m_stop;
};

struct PrintRun {
    bool checked = false;                    // CheckPrinterOrientation said go on
    PageOrientation orientation = PageOrientation::Portrait;
    QString reportName;
    std::unique_ptr<PrintJob> job;
    QPointer<QWidget> window;
    bool stop = false;
    std::unique_ptr<StopKeyFilter> filter;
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

// Back to no run: pointer restored, stop key released.
void closeRun()
{
    PrintRun& r = run();
    if (r.window)
        r.window->unsetCursor();
    r.window = nullptr;
    r.filter.reset();
    r.job.reset();
    r.checked = false;
    r.reportName.clear();
    r.stop = false;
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

bool StartPrintPage(QWidget* window)
{
    PrintRun& r = run();
    if (r.job) {
        r.job->newPage();
        if (r.job->isActive())
            return true;
        setError(r.job->errorString());
        r.job->abort();
        closeRun();
        return false;
    }

    const PrintSettings settings = ReadPrintSettings();
    const PageOrientation orientation = r.checked ? r.orientation : PrintJob::printerOrientation(settings);
    QString name = r.reportName;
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
    r.job = std::move(job);
    r.stop = false;
    if (auto* app = QCoreApplication::instance()) {
        r.filter = std::make_unique<StopKeyFilter>(&r.stop);
        app->installEventFilter(r.filter.get());
    }
    if (window) {
        window->setCursor(Qt::WaitCursor);
        r.window = window;
    }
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
    return run().stop;
}

void RequestPrintStop()
{
    if (PrintRunning())
        run().stop = true;
}

bool EndPrint()
{
    PrintRun& r = run();
    bool ok = true;
    if (r.job && !r.job->end()) {
        setError(r.job->errorString());
        ok = false;
    }
    closeRun();
    return ok;
}

void AbortPrint()
{
    if (run().job)
        run().job->abort();
    closeRun();
}

ErrorInfo LastPrintError() { return run().lastError; }

PrintRunGuard::~PrintRunGuard()
{
    if (PrintRunning())
        AbortPrint();
}

bool DirectoryExists(const QString& path)
{
    return !path.trimmed().isEmpty() && QFileInfo(path).isDir();
}

bool FileExists(const QString& path)
{
    return !path.trimmed().isEmpty() && QFileInfo(path).isFile();
}

} // namespace fin
