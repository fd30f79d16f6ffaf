// The follow-up log query on a large database, measured as a ratio (<= 1.0
// means the target is met):
//
//   followup-history  "Histórico de Empresas" with both status kinds and both
//                     entry kinds ("Em Aberto" and "Concluído") ticked, no
//                     dates: from the press of "&Consultar" to the painted
//                     grid, over the bare engine stepping the same statement
//                     and reading every column, per paired run; the target is
//                     1.25, so the ratio printed is (window / bare) / 1.25.
//
// Each run also prints the statements it sent (StatementLog), which must not
// grow with the rows. Median of the runs (five by default).
//
//   bench_followup DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"
#include "db/Database.h"
#include "platform/Grid.h"
#include "queries/followup/frmConEmpHis.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

using namespace fin;

namespace {

constexpr double kTarget = 1.25;

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(QStringLiteral("bench_followup"));
    QTextStream& out = bench::out();
    int status = 0;
    try {
        bench::openSession(args.database);
        if (args.wanted(QStringLiteral("followup-history"))) {
            frmConEmpHis view;
            view.resize(1280, 800);
            view.show();
            for (const char* box : {"chkInativo", "chkConcluido"})
                view.findChild<QCheckBox*>(QLatin1String(box))->setChecked(true);
            Grid* grid = view.grid();
            bench::PaintCounter paints(grid->viewport());
            QCoreApplication::processEvents();
            auto* button = view.findChild<QPushButton*>(QStringLiteral("cmdConsultar"));
            const auto statement = [&view] {
                view.readFields();
                return ConEmpHis::statementFor(view.logic().definition(), view.logic().params(), session().dialect());
            };
            const auto consult = [&] {
                return bench::untilPainted(paints, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            };
            qint64 rows = 0;
            bench::bareRun(statement(), &rows);   // warms the page cache and the window
            consult();
            bench::Series ms, bare, ratio;
            int statements = 0;
            for (int run = 0; run < args.runs; ++run) {
                const qint64 engine = bench::bareRun(statement(), &rows);
                StatementLog::setEnabled(true);
                StatementLog::clear();
                const qint64 full = consult();
                statements = StatementLog::count();
                StatementLog::setEnabled(false);
                if (grid->gridModel()->dataRowCount() != rows)
                    bench::fail(QStringLiteral("Linhas divergentes: %1 na grade, %2 no motor")
                                    .arg(grid->gridModel()->dataRowCount()).arg(rows));
                ms.add(double(full) / 1e6);
                bare.add(double(engine) / 1e6);
                ratio.add(double(full) / double(engine) / kTarget);
            }
            // The logic alone (statement, rows into the grid model, no painting), for the record.
            bench::Series logic;
            for (int run = 0; run < args.runs; ++run) {
                QElapsedTimer t;
                t.start();
                view.queryLogic().query();
                logic.add(double(t.nsecsElapsed()) / 1e6);
            }
            out << QString::asprintf("followup-history logic alone: median %.1f ms\n", logic.median());
            out << QString::asprintf("followup-history: %lld rows, %d statements per run, bare engine median %.1f ms "
                                     "(spread %.1f-%.1f), window/bare %.2f\n",
                                     rows, statements, bare.median(), bare.low(), bare.high(), ratio.median() * kTarget);
            bench::report(QStringLiteral("followup-history"), ms, QStringLiteral("ms"), ratio);
        }
        if (!bench::messages().isEmpty())
            out << "messages: " << bench::messages().join(QStringLiteral(" | ")) << '\n';
        out << QString::asprintf("worst ratio: %.2f\n", bench::worstRatio());
    } catch (const DbError& e) {
        QTextStream(stderr) << "erro: " << e.info().description << '\n';
        status = 1;
    }
    out.flush();
    resetSession();
    return status;
}
