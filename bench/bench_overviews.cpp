// The company situation dashboard on a large database, measured as a ratio
// (<= 1.25 meets the target):
//
//   overview-group   a refresh of frmConEmpGer with "Grupo", the default
//                    currency and the band panel of open receivables chosen
//                    (cmdPrazo(0)): from the press of "&Consultar" to the filled
//                    figures, panel and grid (painted), over the bare engine
//                    stepping the same statements (clock, banks, instalments,
//                    movements, bands) and reading every column, in the same run.
//
// The statements of a refresh are fixed: rates once per currency, nothing per
// row or company. Their count is printed, on the large database and on a
// small one built here, and must be equal.
//
//   bench_overviews DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"
#include "db/Database.h"
#include "platform/Grid.h"
#include "queries/overviews/CompanyDashboard.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace fin;

namespace {

constexpr double kTarget = 1.25;

struct Refresh {
    qint64 windowNs = 0;
    qint64 bareNs = 0;
    int statements = 0;
};

// One refresh in the window, then the same statements on the bare engine.
Refresh refresh(frmConEmpGer& view)
{
    Refresh r;
    bench::PaintCounter painted(view.grid()->viewport());
    StatementLog::setEnabled(true);
    StatementLog::clear();
    r.windowNs = bench::untilPainted(painted, [&] { view.findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click(); });
    const QStringList statements = StatementLog::statements();
    StatementLog::setEnabled(false);
    r.statements = int(statements.size());
    for (const QString& sql : statements)
        r.bareNs += bench::bareRun(sql);
    return r;
}

frmConEmpGer* openDashboard()
{
    auto* view = new frmConEmpGer;
    view->resize(1200, 900);
    view->show();
    QCoreApplication::processEvents();
    // The band panel of open receivables, chosen once: each refresh fills it again.
    view->findChild<QPushButton*>(QStringLiteral("cmdConsultar"))->click();
    view->findChild<QPushButton*>(QStringLiteral("cmdPrazo(0)"))->click();
    QCoreApplication::processEvents();
    return view;
}

// The statements of a refresh on a small demo database.
int smallCount()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo-3000.db"));
    // The demo generator beside the benchmarks' build (scripts/bench builds both).
    const QString generator = QCoreApplication::applicationDirPath() + QStringLiteral("/../finconsulta-demo");
    if (QProcess::execute(generator, {path, QStringLiteral("--instalments"), QStringLiteral("3000")}) != 0)
        bench::fail(QStringLiteral("no small demo database: ") + generator);
    bench::openSession(path);
    std::unique_ptr<frmConEmpGer> view(openDashboard());
    const int n = refresh(*view).statements;
    view.reset();
    resetSession();
    return n;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(QStringLiteral("bench_overviews"));
    QTextStream& out = bench::out();
    try {
        if (!args.wanted(QStringLiteral("overview-group")))
            return 0;
        const int small = smallCount();
        bench::openSession(args.database);
        std::unique_ptr<frmConEmpGer> view(openDashboard());
        bench::Series window, ratio;
        int statements = 0;
        for (int i = 0; i < args.runs; ++i) {
            const Refresh r = refresh(*view);
            statements = r.statements;
            window.add(double(r.windowNs) / 1e6);
            ratio.add(double(r.windowNs) / double(r.bareNs) / kTarget);
        }
        out << "statements per refresh: " << statements << " (3,000-instalment database: " << small << ")\n";
        if (statements != small)
            bench::fail(QStringLiteral("the statements of a refresh depend on the data"));
        if (!bench::messages().isEmpty())
            out << "messages: " << bench::messages().join(QStringLiteral(" | ")) << '\n';
        bench::report(QStringLiteral("overview-group"), window, QStringLiteral("ms"), ratio);
        view.reset();
        resetSession();
        out << "worst ratio: " << bench::worstRatio() << '\n';
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
