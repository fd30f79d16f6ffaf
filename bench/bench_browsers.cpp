// The instalment browser (frmConRecRed) on a large database, measured as a ratio
// (<= 1.0 means the target is met):
//
//   browser-step-DIRECTION  one "&Próximo" or "&Anterior" from the middle of the
//                           company's keys, from its statements to the filled
//                           labels, grids and totals, over the bare engine stepping
//                           the same statements as far as the window reads them
//                           (the step's own statement to its first row, the others
//                           to their end): (window / bare) / 1.25, per step.
//
// Each run walks 50 steps each way from the middle; the figure is the median of
// every step of every run, its spread the lowest and highest step. The number of
// statements a step runs is printed with one step's time (the descriptions of a
// partner and a portfolio are read once per key while the window is open).
// Bound statements (the title rules) run bare with their parameters unset: an
// index probe that finds nothing, as cheap as the window's.
//
//   bench_browsers DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"
#include "db/Database.h"
#include "queries/browsers/BrowserWindows.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>

using namespace fin;

namespace {

constexpr double kTarget = 1.25;
constexpr int kSteps = 50;

QStringList middleKey()
{
    Recordset count = session().db().query(QStringLiteral("SELECT count(*) FROM PARCELAR WHERE CodigoEmp = '01'"));
    count.next();
    const qint64 middle = qint64(count.number(0)) / 2;
    Recordset rs = session().db().query(
        QStringLiteral("SELECT CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela FROM PARCELAR WHERE CodigoEmp = '01' "
                       "ORDER BY CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela LIMIT 1 OFFSET ")
        + QString::number(middle));
    if (!rs.next())
        bench::fail(QStringLiteral("sem parcelas na empresa 01"));
    QStringList key;
    for (int i = 0; i < 5; ++i)
        key << rs.text(i).trimmed();
    return key;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(QStringLiteral("bench_browsers"));
    bench::openSession(args.database);
    QTextStream& out = bench::out();

    frmConRecRed view;
    view.resize(1280, 900);
    view.show();
    QCoreApplication::processEvents();
    const QStringList start = middleKey();

    for (const StepDirection direction : {StepDirection::Next, StepDirection::Previous}) {
        const QString name = direction == StepDirection::Next ? QStringLiteral("browser-step-next")
                                                              : QStringLiteral("browser-step-previous");
        if (!args.wanted(name))
            continue;
        bench::Series ms, ratio;
        QList<int> counts;
        for (int run = 0; run < args.runs; ++run) {
            view.setScreenKey(start);
            if (!view.loadTyped())
                bench::fail(QStringLiteral("a parcela do meio não carregou: ") + start.join(u'/'));
            for (int step = 0; step < kSteps; ++step) {
                StatementLog::setEnabled(true);
                StatementLog::clear();
                QElapsedTimer timer;
                timer.start();
                if (!view.stepTo(direction))
                    bench::fail(QStringLiteral("o passo não achou parcela"));
                const qint64 windowNs = timer.nsecsElapsed();
                const QStringList statements = StatementLog::statements();
                StatementLog::setEnabled(false);
                qint64 bareNs = 0;
                for (int i = 0; i < statements.size(); ++i)
                    bareNs += bench::bareRun(statements[i], nullptr, i == 0 ? 1 : -1);
                counts << int(statements.size());
                ms.add(windowNs / 1e6);
                ratio.add(double(windowNs) / double(std::max<qint64>(bareNs, 1)) / kTarget);
                if (run == 0 && step == kSteps / 2)
                    out << QString::asprintf("%s: um passo %.1f ms, %d instruções (o motor sozinho %.1f ms)\n",
                                             qPrintable(name), windowNs / 1e6, int(statements.size()), bareNs / 1e6);
            }
        }
        std::sort(counts.begin(), counts.end());
        out << QString::asprintf("%s: instruções por passo %d a %d\n", qPrintable(name), counts.first(), counts.last());
        bench::report(name, ms, QStringLiteral("ms"), ratio);
    }
    if (!bench::messages().isEmpty())
        out << "mensagens: " << bench::messages().join(QStringLiteral(" | ")) << '\n';
    out << QString::asprintf("worst ratio: %.2f\n", bench::worstRatio());
    return 0;
}
