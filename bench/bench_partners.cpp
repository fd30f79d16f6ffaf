// The partner movement statement on a large database, measured as a ratio
// (<= 1.25 meets the target, printed as ratio / 1.25 so that <= 1.0 meets it):
//
//   movement-all   frmConEmpPosH with companies "00"-"99", every partner,
//                  "Todas", the initial date a year before the demo's today:
//                  from the statements to the filled grid with the openings and
//                  the running balances, over the bare engine stepping the same
//                  two statements (openings, movement) in the same run.
//
// It also prints the statements a run sends: they must not grow with the rows.
//
//   bench_partners DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"
#include "db/Database.h"
#include "platform/Grid.h"
#include "queries/partners/ConEmpPosH.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QElapsedTimer>

using namespace fin;

namespace {

constexpr double kTarget = 1.25;

// The demo's today: the latest settlement or due date it holds is near it.
QDate demoToday()
{
    Recordset rs = session().db().query(QStringLiteral("SELECT MAX(Emissao) AS D FROM PARCELAR"));
    rs.next();
    const std::optional<double> serial = rs.daySerial(0);
    return serial ? QDate(1899, 12, 30).addDays(qint64(*serial)) : QDate::currentDate();
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(QStringLiteral("bench_partners"));
    QTextStream& out = bench::out();
    try {
        bench::openSession(args.database);
        const QString name = QStringLiteral("movement-all");
        if (!args.wanted(name))
            return 0;
        ConEmpPosHScreen screen;
        screen.load();
        ScreenParams& p = screen.params();
        p.setText(QStringLiteral("txtInicial"), demoToday().addYears(-1).toString(QStringLiteral("dd/MM/yyyy")));
        const QueryContext context = screen.contextFor(p, session().dialect(), GetServerDateTime());
        const QString opening = screen.openingStatement(context);
        const QString movement = screen.statementFor(context);

        bench::Series window, ratio;
        qint64 rows = 0;
        int statements = 0;
        for (int run = 0; run < args.runs; ++run) {
            qint64 openingRows = 0, movementRows = 0;
            const qint64 bare = bench::bareRun(opening, &openingRows) + bench::bareRun(movement, &movementRows);
            StatementLog::setEnabled(true);
            StatementLog::clear();
            QElapsedTimer timer;
            timer.start();
            if (!screen.query())
                bench::fail(QStringLiteral("a consulta falhou: ") + bench::messages().join(u'|'));
            const qint64 took = timer.nsecsElapsed();
            statements = StatementLog::count();
            StatementLog::setEnabled(false);
            rows = screen.model().rowCount();
            if (screen.model().dataRowCount() != movementRows)
                bench::fail(QStringLiteral("a grade não tem as linhas do movimento"));
            window.add(double(took) / 1e6);
            ratio.add(double(took) / double(bare) / kTarget);
        }
        out << "movement-all rows " << rows << " statements per run " << statements << "\n";
        bench::report(name, window, QStringLiteral("ms"), ratio);
        out << "worst ratio: " << bench::worstRatio() << "\n";
    } catch (const DbError& e) {
        bench::fail(e.info().description);
    }
    resetSession();
    return 0;
}
