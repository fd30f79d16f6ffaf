// The receipts in a period on a large database, measured as a ratio (<= 1.0
// means the target is met):
//
//   receipts-subtotal-usd  "Posição de Recebimento" over the whole span with
//                          "Sub Total" ticked and every amount converted to US$
//                          at its settlement date: from the press of
//                          "&Consultar" to the painted grid with its subtotal
//                          rows and totals, over the bare engine stepping the
//                          same statement and reading every column: window /
//                          bare / 1.25, per paired run.
//
// Each run also prints the statements it sent (rates are read once per
// currency, so the count does not grow with the rows).
//
//   bench_receipts DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"
#include "db/Database.h"
#include "platform/Grid.h"
#include "queries/FrameView.h"
#include "queries/receipts/SettledScreen.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace fin;

namespace {

constexpr double kRatioTarget = 1.25;

QTextStream& out = bench::out();

struct Window {
    std::unique_ptr<QueryScreenView> view;
    Grid* grid = nullptr;
    std::unique_ptr<bench::PaintCounter> paints;

    Window()
    {
        view = std::make_unique<QueryScreenView>(std::make_unique<SettledScreen>(SettledSide::receivable()));
        view->resize(1280, 800);
        view->show();
        grid = view->findChild<Grid*>(QStringLiteral("grdconsulta"));
        paints = std::make_unique<bench::PaintCounter>(grid->viewport());
        view->findChild<QLineEdit*>(QStringLiteral("txtInicial"))->setText(QStringLiteral("01/01/1900"));
        view->findChild<QLineEdit*>(QStringLiteral("txtFinal"))->setText(QStringLiteral("31/12/2099"));
        view->findChild<QLineEdit*>(QStringLiteral("txtMoeda"))->setText(QStringLiteral("US$"));
        auto* subtotal = view->findChild<QCheckBox*>(QStringLiteral("chkSubTotal"));
        if (!subtotal->isChecked())
            subtotal->click();
        QCoreApplication::processEvents();
    }

    QString statement()
    {
        view->readFields();
        auto& s = static_cast<SettledScreen&>(view->queryLogic());
        const ScreenParams& p = s.params();
        return s.statementFor(QueryContext{s.definition(), p, session().dialect(), GetServerDateTime(),
                                           p.code(QStringLiteral("txtMoeda"))});
    }

    qint64 consult()
    {
        auto* button = view->findChild<QPushButton*>(QStringLiteral("cmdConsultar"));
        return bench::untilPainted(*paints, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(QStringLiteral("bench_receipts"));
    const QString name = QStringLiteral("receipts-subtotal-usd");
    if (!args.wanted(name))
        return 0;
    try {
        bench::openSession(args.database);
        Window w;
        qint64 rows = 0;
        bench::bareRun(w.statement(), &rows);   // warms the page cache and the window
        w.consult();
        bench::Series times, bares, ratios;
        int statements = 0;
        for (int run = 0; run < args.runs; ++run) {
            const qint64 bare = bench::bareRun(w.statement(), &rows);
            StatementLog::setEnabled(true);
            StatementLog::clear();
            const qint64 full = w.consult();
            statements = StatementLog::count();
            StatementLog::setEnabled(false);
            if (!bench::messages().isEmpty())
                bench::fail(QStringLiteral("mensagens: ") + bench::messages().join(u'|'));
            if (w.grid->gridModel()->dataRowCount() != rows)
                bench::fail(QStringLiteral("Linhas divergentes: %1 na grade, %2 no motor")
                                .arg(w.grid->gridModel()->dataRowCount())
                                .arg(rows));
            out << QString::asprintf("%s run %d: %lld rows, %d statements\n", qPrintable(name), run + 1, rows, statements);
            bares.add(double(bare) / 1e6);
            times.add(double(full) / 1e6);
            ratios.add(double(full) / double(bare) / kRatioTarget);
        }
        out << QString::asprintf("%s: %lld rows, %d statements per run, bare engine median %.1f ms (spread %.1f-%.1f), "
                                 "subtotal rows %d\n",
                                 qPrintable(name), rows, statements, bares.median(), bares.low(), bares.high(),
                                 w.grid->gridModel()->rowCount() - w.grid->gridModel()->dataRowCount());
        bench::report(name, times, QStringLiteral("ms"), ratios);
        out << QString::asprintf("worst ratio: %.2f\n", bench::worstRatio());
    } catch (const std::exception& e) {
        out << "erro: " << e.what() << "\n";
        resetSession();
        return 1;
    }
    resetSession();
    return 0;
}
