// The partner summary on a large database, measured as a ratio (<= 1.0 means
// the target is met):
//
//   summary-partner-group-usd  "Resumo por Cliente/Aplicação/Categoria" with
//                              "Devedor", "Grupo", "Em Aberto" and "Quitado", no
//                              dates, currency "US$" (each group converted at its
//                              own date): from the press of "&Consultar" to the
//                              painted grid with TxtTotal, over the bare engine
//                              stepping the same statement and reading every
//                              column, per paired run, divided by the target 1.25.
//
// It also prints the statements each run sends: they must not grow with the
// rows (one rate statement per currency, the summary itself).
//
//   bench_summaries DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"
#include "db/Database.h"
#include "platform/Grid.h"
#include "queries/FrameView.h"
#include "queries/summaries/GroupSummary.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace fin;

namespace {

using bench::bareRun;
using bench::fail;
using bench::Series;

constexpr double kTarget = 1.25;

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(QStringLiteral("bench_summaries"));
    QTextStream& out = bench::out();
    const QString name = QStringLiteral("summary-partner-group-usd");
    if (!args.wanted(name))
        return 0;
    bench::openSession(args.database);

    QueryScreenView view(std::make_unique<GroupSummaryScreen>(PartnerSummaryWindow(LedgerKind::Receivable)));
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    view.findChild<QRadioButton*>(QStringLiteral("optOpçãoEmp(1)"))->click();
    view.findChild<QCheckBox*>(QStringLiteral("chkTipoRec(1)"))->click();
    view.findChild<QLineEdit*>(QStringLiteral("txtMoeda"))->setText(QStringLiteral("US$"));
    Grid* grid = view.grid();
    bench::PaintCounter paints(grid->viewport());
    auto* button = view.findChild<QPushButton*>(QStringLiteral("cmdConsultar"));

    auto statement = [&view] {
        view.readFields();
        auto& s = static_cast<GroupSummaryScreen&>(view.queryLogic());
        const QueryContext c{s.definition(), s.params(), session().dialect(), GetServerDateTime(),
                             s.params().code(QStringLiteral("txtMoeda"))};
        return s.statement(c);
    };
    auto consult = [&] { return bench::untilPainted(paints, [button] { QTest::mouseClick(button, Qt::LeftButton); }); };

    // Warm the page cache and the window.
    qint64 rows = 0;
    bareRun(statement(), &rows);
    consult();

    Series times, bares, paired;
    int statements = 0;
    for (int run = 0; run < args.runs; ++run) {
        const qint64 bare = bareRun(statement(), &rows);
        StatementLog::setEnabled(true);
        StatementLog::clear();
        const qint64 full = consult();
        statements = StatementLog::count();
        StatementLog::setEnabled(false);
        if (!bench::messages().isEmpty())
            fail(bench::messages().join(u'|'));
        if (view.queryLogic().totals().value(0) <= 0 || grid->gridModel()->dataRowCount() == 0)
            fail(QStringLiteral("Resumo vazio"));
        bares.add(double(bare) / 1e6);
        times.add(double(full) / 1e6);
        paired.add(double(full) / double(bare) / kTarget);
    }
    out << QString::asprintf("%s: %lld summary rows into %d grid rows, %d statements per run, TxtTotal %s\n",
                             qPrintable(name), rows, grid->gridModel()->dataRowCount(), statements,
                             qPrintable(view.findChild<QLabel*>(QStringLiteral("TxtTotal"))->text()));
    out << QString::asprintf("%s: bare engine median %.1f ms (spread %.1f-%.1f), window / bare %.2f\n", qPrintable(name),
                             bares.median(), bares.low(), bares.high(), paired.median() * kTarget);
    bench::report(name, times, QStringLiteral("ms"), paired);
    out << QString::asprintf("worst ratio: %.2f\n", bench::worstRatio());
    return 0;
}
