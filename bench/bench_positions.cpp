// The position windows on a large database, measured as ratios (<= 1.0 means
// the target is met):
//
//   position-PANEL-SIDE  from the press of "&Consultar" to the painted grid with
//                        totals, over the bare engine stepping the same statement
//                        and reading every column: window / bare / 1.10 (the
//                        target is 1.10 times the bare engine), per paired run;
//                        the plain window / bare is printed beside it.
//   sort-KIND            a click on a column title (text, date, amount) of the
//                        wide receivables grid until the grid is painted again:
//                        measured / 100 ms.
//   export-MODE          "&Gera Arquivo" of the wide receivables grid, delimited
//                        and fixed width: 100 MB/s / measured MB/s, that is
//                        measured time / time at 100 MB/s.
//   export-MODE-memory   the peak growth of the process while it exports:
//                        peak / 32 MB.
//   memory-wide-SIDE     growth of the process (resident set) from before the
//                        query to after it, per listed row, in a fresh process so
//                        that the engine's page cache is counted: bytes / 450.
//
// PANEL is "default" (the untouched panel: open instalments) or "wide" ("Em
// Aberto" and "Quitado" ticked). Each timed figure is the median of the runs
// (five by default), the sides alternating within each run; its spread is the
// lowest and the highest of them. The last line is the worst ratio.
//
//   bench_positions DATABASE [--runs N] [--only PREFIX]
//     (--only runs the figures whose name starts with PREFIX, "export" or "sort" say;
//     the export still sorts first, as it is measured on a sorted grid)
//   bench_positions DATABASE --memory-probe receivable|payable   (one figure, for the parent)
#include "BenchKit.h"
#include "db/Database.h"
#include "db/EmbeddedEngine.h"
#include "pickers/frmTabExpGrid.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "queries/positions/PositionScreen.h"
#include "queries/positions/frmConPagPos.h"
#include "queries/positions/frmConRecPos.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

using namespace fin;

namespace {

// "&Consultar" to the painted grid: at most this many times the bare engine.
constexpr double kWindowTarget = 1.10;

using bench::bareRun;
using bench::fail;
using bench::openSession;
using bench::PaintCounter;
using bench::residentBytes;
using bench::Series;

QTextStream& out = bench::out();

constexpr double kSortTargetMs = 100.0;
constexpr double kExportTargetMBs = 100.0;
constexpr double kExportMemoryTargetMB = 32.0;
constexpr double kBytesPerRowTarget = 450.0;

// One position window, shown offscreen as the user sees it.
struct Window {
    std::unique_ptr<PositionView> view;
    Grid* grid = nullptr;
    std::unique_ptr<PaintCounter> paints;
    QString side;

    explicit Window(bool payable)
    {
        if (payable)
            view = std::make_unique<frmConPagPos>();
        else
            view = std::make_unique<frmConRecPos>();
        side = payable ? QStringLiteral("payable") : QStringLiteral("receivable");
        view->resize(1280, 800);
        view->show();
        grid = view->findChild<Grid*>(QStringLiteral("grdconsulta"));
        paints = std::make_unique<PaintCounter>(grid->viewport());
        QCoreApplication::processEvents();
    }

    void setWide(bool wide)
    {
        auto* settled = view->findChild<QCheckBox*>(QStringLiteral("chkTipoRec(1)"));
        if (settled->isChecked() != wide)
            settled->click();
    }

    QString statement()
    {
        view->readFields();
        PositionScreen& s = view->position();
        return s.statementFor(s.contextFor(s.params(), session().dialect(), GetServerDateTime()));
    }

    // Runs `action` and waits for the grid to be painted afterwards: nanoseconds.
    template <class F>
    qint64 untilPainted(F action)
    {
        return bench::untilPainted(*paints, action);
    }

    qint64 consult()
    {
        auto* button = view->findChild<QPushButton*>(QStringLiteral("cmdConsultar"));
        return untilPainted([button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    qint64 clickTitle(int column)
    {
        QHeaderView* h = grid->horizontalHeader();
        grid->scrollTo(grid->gridModel()->index(0, column));
        QCoreApplication::processEvents();
        const QPoint at(h->sectionViewportPosition(column) + 4, h->height() / 2);
        return untilPainted([h, at] { QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at); });
    }
};

// The peak resident set while `action` runs, sampled every half millisecond.
template <class F>
qint64 peakGrowth(F action)
{
    const qint64 before = residentBytes();
    std::atomic<bool> done{false};
    std::atomic<qint64> peak{before};
    std::thread sampler([&] {
        while (!done.load()) {
            const qint64 r = residentBytes();
            if (r > peak.load())
                peak.store(r);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    action();
    done = true;
    sampler.join();
    return std::max<qint64>(0, std::max(peak.load(), residentBytes()) - before);
}

// A fresh process's growth for one wide query: "ROWS BYTES".
int memoryProbe(const QString& database, bool payable)
{
    openSession(database);
    Window w(payable);
    w.setWide(true);
    QCoreApplication::processEvents();
    const qint64 before = residentBytes();
    w.consult();
    QCoreApplication::processEvents();
    const qint64 after = residentBytes();
    out << w.grid->gridModel()->dataRowCount() << ' ' << (after - before) << '\n';
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DATABASE"), QStringLiteral("demo database"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs of each figure (median counts)"),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption probeOption(QStringLiteral("memory-probe"), QStringLiteral("one memory figure"),
                                         QStringLiteral("SIDE"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("only the figures starting with PREFIX"),
                                        QStringLiteral("PREFIX"));
    parser.addOption(runsOption);
    parser.addOption(probeOption);
    parser.addOption(onlyOption);
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        QTextStream(stderr) << "uso: bench_positions BANCO [--runs N] [--only PREFIXO]\n";
        return 2;
    }
    const QString database = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QString only = parser.value(onlyOption);
    const auto wanted = [&only](const QString& name) { return name.startsWith(only); };
    QStringList messages;
    setMessageHandler([&messages](const MsgRequest& r) {
        messages << r.text;
        return r.yesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    });

    int status = 0;
    try {
        if (parser.isSet(probeOption)) {
            status = memoryProbe(database, parser.value(probeOption) == QStringLiteral("payable"));
            resetSession();
            return status;
        }
        const auto report = [&](const QString& name, const Series& s, const QString& unit, const Series& ratio) {
            if (wanted(name))
                bench::report(name, s, unit, ratio);
        };

        // Memory first, each in a fresh process.
        for (const QString& side : {QStringLiteral("receivable"), QStringLiteral("payable")}) {
            if (!wanted(QStringLiteral("memory-wide-") + side))
                continue;
            QProcess probe;
            probe.start(QCoreApplication::applicationFilePath(),
                        {database, QStringLiteral("--memory-probe"), side});
            if (!probe.waitForFinished(600'000) || probe.exitCode() != 0)
                fail(QStringLiteral("a medida de memória falhou: ") + QString::fromLocal8Bit(probe.readAllStandardError()));
            const QStringList figures = QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n').last(2).first().split(u' ');
            const double rows = figures.value(0).toDouble(), bytes = figures.value(1).toDouble();
            Series perRow, ratio;
            perRow.add(rows > 0 ? bytes / rows : 0);
            ratio.add(perRow.median() / kBytesPerRowTarget);
            out << QString::asprintf("memory-wide-%s: %.0f rows, %.1f MB\n", qPrintable(side), rows, bytes / 1e6);
            report(QStringLiteral("memory-wide-") + side, perRow, QStringLiteral("bytes/row"), ratio);
        }

        openSession(database);
        Window receivable(false), payable(true);
        std::map<QString, Series> times, bares, paired, plain;
        std::map<QString, qint64> rowCounts;
        const bool positions = wanted(QStringLiteral("position-"));
        for (const bool wide : {false, true}) {   // warms the page cache and the windows
            if (!positions)
                break;
            for (Window* w : {&receivable, &payable}) {
                w->setWide(wide);
                qint64 rows = 0;
                bareRun(w->statement(), &rows);
                w->consult();
            }
        }
        for (int run = 0; positions && run < runs; ++run) {
            for (const bool wide : {false, true}) {
                Window* const order[2] = {run % 2 ? &payable : &receivable, run % 2 ? &receivable : &payable};
                for (Window* w : order) {
                    const QString name = QStringLiteral("position-") + (wide ? QStringLiteral("wide-") : QStringLiteral("default-")) + w->side;
                    w->setWide(wide);
                    qint64 rows = 0;
                    const qint64 bare = bareRun(w->statement(), &rows);
                    const qint64 full = w->consult();
                    if (w->grid->gridModel()->dataRowCount() != rows)
                        fail(QStringLiteral("Linhas divergentes: %1 na grade, %2 no motor")
                                 .arg(w->grid->gridModel()->dataRowCount()).arg(rows));
                    rowCounts[name] = rows;
                    bares[name].add(double(bare) / 1e6);
                    times[name].add(double(full) / 1e6);
                    paired[name].add(double(full) / double(bare) / kWindowTarget);
                    plain[name].add(double(full) / double(bare));
                }
            }
        }
        for (const auto& [name, s] : times) {
            if (!wanted(name))
                continue;
            out << QString::asprintf("%s: %lld rows, bare engine median %.1f ms (spread %.1f-%.1f), window/bare %.2f\n",
                                     qPrintable(name), rowCounts[name], bares[name].median(), bares[name].low(),
                                     bares[name].high(), plain[name].median());
            report(name, s, QStringLiteral("ms"), paired[name]);
        }

        // Sorting and export on the wide receivables grid, a cell selected first
        // as the user would have it.
        Window& w = receivable;
        w.setWide(true);
        w.consult();
        GridModel& model = *w.grid->gridModel();
        const qint64 wideRows = model.rowCount();
        const struct { const char* name; int column; } sorts[] = {
            {"sort-text", PositionScreen::ColNome},
            {"sort-date", PositionScreen::ColVencimento},
            {"sort-amount", PositionScreen::ColBruto},
        };
        for (const auto& s : sorts) {
            Series ms, ratio;
            for (int run = 0; run < runs; ++run) {
                w.grid->selectRange({10, 0, 12, 3});
                const double t = double(w.clickTitle(s.column)) / 1e6;
                ms.add(t);
                ratio.add(t / kSortTargetMs);
                if (model.rowCount() != wideRows)
                    fail(QStringLiteral("a ordenação perdeu linhas"));
            }
            report(QString::fromLatin1(s.name), ms, QStringLiteral("ms"), ratio);
        }

        QTemporaryDir dir(QFileInfo(database).absolutePath() + QStringLiteral("/export-XXXXXX"));
        for (const bool delimited : {true, false}) {
            const QString mode = delimited ? QStringLiteral("export-delimited") : QStringLiteral("export-fixed");
            if (!wanted(mode) && !wanted(mode + QStringLiteral("-memory")))
                continue;
            const QString file = dir.filePath(delimited ? QStringLiteral("posicao.csv") : QStringLiteral("posicao.txt"));
            GridExportOptions options;
            options.delimited = delimited;
            options.delimiter = delimited ? QStringLiteral(";") : QString();
            Series speed, ratio, memory, memoryRatio;
            for (int run = 0; run < runs; ++run) {
                QFile::remove(file);
                QElapsedTimer timer;
                GridExportResult result = GridExportResult::WriteFailed;
                qint64 ns = 0;
                const qint64 growth = peakGrowth([&] {
                    timer.start();
                    result = GridExport(model, file, options);
                    ns = timer.nsecsElapsed();
                });
                if (result != GridExportResult::Written)
                    fail(QStringLiteral("Falha ao gravar ") + file);
                const double mbs = double(QFileInfo(file).size()) / 1e6 / (double(ns) / 1e9);
                speed.add(mbs);
                ratio.add(kExportTargetMBs / mbs);
                memory.add(double(growth) / 1e6);
                memoryRatio.add(double(growth) / 1e6 / kExportMemoryTargetMB);
            }
            out << QString::asprintf("%s: %.1f MB file\n", qPrintable(mode), QFileInfo(file).size() / 1e6);
            report(mode, speed, QStringLiteral("MB/s"), ratio);
            report(mode + QStringLiteral("-memory"), memory, QStringLiteral("MB"), memoryRatio);
        }

        if (!messages.isEmpty())
            out << "messages: " << messages.join(QStringLiteral(" | ")) << '\n';
        out << QString::asprintf("worst ratio: %.2f\n", bench::worstRatio());
    } catch (const DbError& e) {
        QTextStream(stderr) << "erro: " << e.info().description << '\n';
        status = 1;
    }
    out.flush();
    resetSession();   // the connection goes before Qt's own statics
    return status;
}
