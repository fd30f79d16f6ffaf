// The payables position valued at a forecast date on the large database, as a
// ratio (<= 1.0 means the target is met):
//
//   forecast-default-payable  frmConPagPosI with its panel untouched, the forecast
//                             date the demo's day + 30 and the currency "US$" (each
//                             amount converted at its row's due date): from the press
//                             of "&Consultar" to the painted grid and totals grid, over
//                             the bare engine stepping the same statement and reading
//                             every column, per paired run, divided by 1.25.
//
// It also prints the statements each run sends (they must not grow with the rows:
// the rows' statement, the currency check and one quotation statement per currency).
//
//   bench_forecast DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"
#include "db/Database.h"
#include "platform/Grid.h"
#include "queries/positions/ValuedWindows.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace fin;

namespace {

constexpr double kRatioTarget = 1.25;

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(QStringLiteral("bench_forecast"));
    QTextStream& out = bench::out();
    try {
        bench::openSession(args.database);
        const QString name = QStringLiteral("forecast-default-payable");
        if (!args.wanted(name)) {
            out << "worst ratio: " << bench::worstRatio() << '\n';
            return 0;
        }
        Recordset last = session().db().query(QStringLiteral("SELECT MAX(Emissao) AS Dia FROM DOCUMENTOP"));
        last.next();
        const QDate demoDay = last.dateTime(QStringLiteral("Dia")).date();

        frmConPagPosI view;
        view.resize(1280, 800);
        view.show();
        Grid* grid = view.findChild<Grid*>(QStringLiteral("grdconsulta"));
        bench::PaintCounter paints(grid->viewport());
        view.findChild<QLineEdit*>(QStringLiteral("txtDataPrev"))->setText(demoDay.addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
        view.findChild<QLineEdit*>(QStringLiteral("txtMoeda"))->setText(QStringLiteral("US$"));
        QCoreApplication::processEvents();
        auto* button = view.findChild<QPushButton*>(QStringLiteral("cmdConsultar"));
        auto& screen = static_cast<ValuedPositionScreen&>(view.queryLogic());
        const auto statement = [&] {
            view.readFields();
            return screen.statementFor(screen.contextFor(screen.params(), session().dialect(), GetServerDateTime()));
        };
        const auto consult = [&] {
            return bench::untilPainted(paints, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        };

        // Warms the page cache and the window.
        bench::bareRun(statement());
        consult();

        bench::Series times, bares, paired;
        qint64 rows = 0;
        int statements = 0;
        for (int run = 0; run < args.runs; ++run) {
            const qint64 bare = bench::bareRun(statement(), &rows);
            StatementLog::clear();
            StatementLog::setEnabled(true);
            const qint64 full = consult();
            StatementLog::setEnabled(false);
            statements = StatementLog::count();
            if (grid->gridModel()->dataRowCount() != rows)
                bench::fail(QStringLiteral("Linhas divergentes: %1 na grade, %2 no motor")
                                .arg(grid->gridModel()->dataRowCount()).arg(rows));
            bares.add(double(bare) / 1e6);
            times.add(double(full) / 1e6);
            paired.add(double(full) / double(bare) / kRatioTarget);
        }
        out << QString::asprintf("%s: %lld rows, %d statements per run, bare engine median %.1f ms (spread %.1f-%.1f), "
                                 "window/bare median %.3f\n",
                                 qPrintable(name), rows, statements, bares.median(), bares.low(), bares.high(),
                                 paired.median() * kRatioTarget);
        for (const QString& m : bench::messages())
            out << "message: " << m << '\n';
        bench::report(name, times, QStringLiteral("ms"), paired);
        out << "worst ratio: " << bench::worstRatio() << '\n';
    } catch (const std::exception& e) {
        bench::fail(QString::fromLocal8Bit(e.what()));
    }
    resetSession();
    return 0;
}
