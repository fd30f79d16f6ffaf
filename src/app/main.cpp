#include "platform/Messages.h"
#include "services/SessionParams.h"
#include "startup/modGeral.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QSplashScreen>
#include <QTextStream>
#include <QTimer>

namespace {

// Prints the help, the version or a wrong command line; returns the exit code,
// or -1 when the program is to start.
int report(const fin::StartParameters& start)
{
    if (!start.output.isEmpty()) {
        QTextStream(stdout) << start.output << Qt::endl;
        return 0;
    }
    if (!start.error.isEmpty()) {
        QTextStream(stderr) << start.error << Qt::endl;
        return 2;
    }
    return -1;
}

// The session's connection is a static object, and Qt's SQL connections and
// drivers end with the application: it is closed before the application goes,
// on every way out of main().
struct SessionRelease {
    ~SessionRelease() { fin::resetSession(); }
};

// Test hook, for tests that run this program and look at how it ends: with
// FIN_CLOSE_WHEN_SHOWN set, every message box is answered at once (OK, or "Não"
// to a question) and its text written to standard error, and each main window
// (the sign-in window, the main window) is closed as soon as it is shown.
class CloseWhenShown : public QObject {
public:
    using QObject::QObject;

    static void installIfAsked(QApplication& app)
    {
        if (!qEnvironmentVariableIsSet("FIN_CLOSE_WHEN_SHOWN"))
            return;
        fin::setMessageHandler([](const fin::MsgRequest& r) {
            QTextStream(stderr) << "message: " << r.text << Qt::endl;
            return r.yesNo ? fin::MsgAnswer::No : fin::MsgAnswer::Ok;
        });
        app.installEventFilter(new CloseWhenShown(&app));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QMainWindow*>(watched); window && window->isWindow())
                closeLater(window);
        return false;
    }

private:
    // Closed once the splash window has gone: a window closed while the splash
    // is still visible is not the last one, and the program would not end.
    static void closeLater(QPointer<QMainWindow> window)
    {
        QTimer::singleShot(10, [window] {
            if (!window)
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QSplashScreen*>(w) && w->isVisible())
                    return closeLater(window);
            window->close();
        });
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Help and version need no display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version") {
            QCoreApplication app(argc, argv);
            fin::describeProgram();
            return qMax(0, report(fin::parseStartParameters(QCoreApplication::arguments())));
        }
    }

    QApplication app(argc, argv);
    const SessionRelease release;   // after the application: ends first
    fin::prepareApplication();
    CloseWhenShown::installIfAsked(app);
    const fin::StartParameters start = fin::parseStartParameters(QApplication::arguments());
    if (const int code = report(start); code >= 0)
        return code;
    return fin::Main(start) ? app.exec() : 1;
}
