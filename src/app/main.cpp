#include "platform/AppLocale.h"
#include "platform/Messages.h"
#include "startup/modGeral.h"

#include <QApplication>
#include <QTextStream>

namespace {

void describe(QCoreApplication& app)
{
    app.setApplicationName(QStringLiteral("finconsulta"));
    app.setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(FIN_VERSION_MAJOR).arg(FIN_VERSION_MINOR).arg(FIN_VERSION_REVISION));
}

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

} // namespace

int main(int argc, char** argv)
{
    // Help and version need no display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-h" || a == "--help" || a == "--help-all" || a == "-v" || a == "--version") {
            QCoreApplication app(argc, argv);
            describe(app);
            return qMax(0, report(fin::parseStartParameters(QCoreApplication::arguments())));
        }
    }

    QApplication app(argc, argv);
    describe(app);
    QApplication::setApplicationDisplayName(fin::programTitle());
    fin::installProgramLocale();
    const fin::StartParameters start = fin::parseStartParameters(QApplication::arguments());
    if (const int code = report(start); code >= 0)
        return code;
    return fin::Main(start) ? app.exec() : 1;
}
