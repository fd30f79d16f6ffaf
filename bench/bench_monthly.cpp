// The monthly matrix on a large database and the chart of many points,
// measured as ratios (<= 1.0 means the target is met):
//   monthly-matrix   "&Consultar" of the receivables matrix ("Devedores",
//                    "Grupo", "Em Aberto" + "Quitado", "Vencimento", base date
//                    the server's today) until the grid with its totals is
//                    painted, against the bare engine running the same
//                    statements (create, read, drop) in the same run; target 1.25
//   chart-1000       a chart of 1,000 points redrawn and drawn as a picture; target 250 ms
// It prints the statements of each query run, which must not grow with the rows.
//
//   bench_monthly DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"
#include "db/Database.h"
#include "platform/Chart.h"
#include "platform/Grid.h"
#include "queries/monthly/MonthlyView.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace fin;

namespace {

QTextStream& out = bench::out();
constexpr double kMatrixTarget = 1.25;
constexpr double kChartTargetMs = 250.0;

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(QStringLiteral("bench_monthly"));
    try {
        if (args.wanted(QStringLiteral("monthly-matrix"))) {
            bench::openSession(args.database);
            if (session().DefaultCurrency.trimmed().isEmpty())
                session().DefaultCurrency = QStringLiteral("R$");
            frmConRecAno view;
            view.resize(1280, 800);
            view.show();
            Grid* grid = view.findChild<Grid*>(QStringLiteral("grdconsulta"));
            bench::PaintCounter paints(grid->viewport());
            const QDate today = GetServerDateTime().date();
            view.findChild<QLineEdit*>(QStringLiteral("txtInicial"))->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
            view.findChild<QCheckBox*>(QStringLiteral("chkTipoRec(1)"))->click();
            view.findChild<QRadioButton*>(QStringLiteral("optOpçãoEmp(0)"))->click();
            auto* consult = view.findChild<QPushButton*>(QStringLiteral("cmdConsultar"));
            MonthlyScreen& screen = view.monthly();
            bench::Series ms, ratio;
            int statements = -1;
            for (int run = 0; run < args.runs; ++run) {
                StatementLog::setEnabled(true);
                StatementLog::clear();
                const qint64 window = bench::untilPainted(paints, [consult] { QTest::mouseClick(consult, Qt::LeftButton); });
                const int count = StatementLog::count();
                StatementLog::setEnabled(false);
                if (screen.model().dataRowCount() == 0 || !bench::messages().isEmpty())
                    bench::fail(QStringLiteral("a consulta mensal não listou: ") + bench::messages().join(u' '));
                // From the second run on, each run also drops the previous run's view.
                if (run > 1 && count != statements)
                    bench::fail(QStringLiteral("comandos por consulta variaram"));
                statements = count;
                // The bare engine: the same create, read and drop under a name of its own.
                const QString name = QStringLiteral("VKOVB") + QString::number(run);
                const QString create = screen.createStatement(name, screen.captured(), session().dialect());
                qint64 bare = bench::bareRun(create);
                bare += bench::bareRun(monthlyview::readStatement(screen.side(), name));
                bare += bench::bareRun(QStringLiteral("DROP VIEW ") + name);
                // The window's figure holds the previous view's drop as well.
                bare += bench::bareRun(QStringLiteral("SELECT 1"));
                ms.add(window / 1e6);
                ratio.add(double(window) / double(bare) / kMatrixTarget);
            }
            out << "monthly-matrix: " << screen.model().dataRowCount() << " rows, " << statements
                << " statements per run\n";
            bench::report(QStringLiteral("monthly-matrix"), ms, QStringLiteral("ms"), ratio);
        }
        if (args.wanted(QStringLiteral("chart-1000"))) {
            Chart chart;
            chart.resize(1200, 800);
            chart.show();
            chart.setSeriesCount(10);
            chart.setPointCount(100);
            for (int s = 0; s < 10; ++s)
                for (int p = 0; p < 100; ++p)
                    chart.setValue(s, p, (s + 1) * 10.0 + p % 17);
            chart.setType(Chart::Type::Lines);
            bench::Series ms, ratio;
            for (int run = 0; run < args.runs; ++run) {
                QElapsedTimer t;
                t.start();
                chart.setType(run % 2 ? Chart::Type::Columns : Chart::Type::Lines);
                chart.redraw();
                QCoreApplication::processEvents();
                const QImage picture = chart.toImage();
                const double elapsed = t.nsecsElapsed() / 1e6;
                if (picture.isNull())
                    bench::fail(QStringLiteral("o gráfico não foi desenhado"));
                ms.add(elapsed);
                ratio.add(elapsed / kChartTargetMs);
            }
            bench::report(QStringLiteral("chart-1000"), ms, QStringLiteral("ms"), ratio);
        }
    } catch (const DbError& e) {
        bench::fail(e.info().description);
    }
    out << QString::asprintf("worst ratio: %.2f\n", bench::worstRatio());
    resetSession();
    return 0;
}
