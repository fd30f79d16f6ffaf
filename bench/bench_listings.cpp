// The printed listing by application and category on a large database, as a
// ratio (<= 1.0 meets the target):
//
//   listing-application   "&Imprimir" of the receivables' report in the group
//                         scope, both statuses, the whole period, the five levels
//                         totalled, "Imprime Histórico", through a print backend
//                         that lays out every line and keeps only the page being
//                         printed: the run's time over 1.25 times the bare
//                         engine stepping the same statement and reading every
//                         column, per paired run.
//
// Each figure is the median of the runs (five by default), with its spread. The
// statements of one run are counted: they must not grow with the rows.
//
//   bench_listings DATABASE [--runs N] [--only PREFIX]
#include "BenchKit.h"

#include "db/Database.h"
#include "platform/PrintJob.h"
#include "reports/listings/ApplicationReport.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QElapsedTimer>

using namespace fin;
using namespace fin::bench;

namespace {

constexpr double kTarget = 1.25;

// Lays every line out on the current page, as a printer backend does, and
// keeps nothing once the page is done.
class LayoutJob final : public PrintJob {
public:
    explicit LayoutJob(PageOrientation orientation) : PrintJob(Destination::Recorder, orientation)
    {
        setActive(true);
    }
    ~LayoutJob() override { abort(); }
    qint64 characters = 0;

protected:
    Cell cellSize() const override { return {10, 20}; }
    double pageWidth() const override { return 2200; }
    double pageHeight() const override { return 1500; }
    void applyFont() override {}
    void drawText(double, double, int line, int column, const QString& text) override
    {
        while (m_page.size() <= line)
            m_page.append(QString());
        QString& l = m_page[line];
        if (l.size() < column)
            l += QString(column - l.size(), QLatin1Char(' '));
        l.replace(column, text.size(), text);
        characters += text.size();
    }
    void drawPicture(const QImage&, double, double, double, double, int, int) override {}
    bool startPage() override
    {
        m_page.clear();
        return true;
    }
    bool finish() override { return true; }
    void discard() override { m_page.clear(); }

private:
    QStringList m_page;
};

void setUp(ApplicationReport& s)
{
    s.load();
    ScreenParams& p = s.params();
    p.setOption(QStringLiteral("optOpçãoEmp"), 0);
    p.setText(QStringLiteral("txtInicial"), QStringLiteral("01/01/1990"));
    p.setText(QStringLiteral("txtFinal"), QStringLiteral("31/12/2099"));
    p.setChecked(QStringLiteral("chkTipoRec"), 0, true);
    p.setChecked(QStringLiteral("chkTipoRec"), 1, true);
    for (int i = 0; i < 5; ++i)
        p.setChecked(QStringLiteral("chkTotal"), i, true);
    p.setChecked(QStringLiteral("chkHistorico"), 0, true);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Args args = parseArgs(QStringLiteral("bench_listings"));
    int status = 0;
    try {
        openSession(args.database);
        PrintJob::setFactoryOverride([](const QString&, PageOrientation o) { return std::make_unique<LayoutJob>(o); });
        ApplicationReport screen(LedgerSide::receivable());
        setUp(screen);
        const QString name = QStringLiteral("listing-application");
        if (args.wanted(name)) {
            const QueryContext c{screen.definition(), screen.params(), session().dialect(), GetServerDateTime(),
                                 session().DefaultCurrency};
            const QString sql = screen.statementFor(c);
            qint64 rows = 0;
            bareRun(sql, &rows);   // warms the page cache
            screen.printReport();
            Series bare, full, ratio;
            int statements = 0;
            for (int run = 0; run < args.runs; ++run) {
                const bool bareFirst = run % 2 == 0;
                qint64 b = 0, w = 0;
                const auto window = [&] {
                    StatementLog::setEnabled(true);
                    StatementLog::clear();
                    QElapsedTimer t;
                    t.start();
                    if (!screen.printReport())
                        fail(QStringLiteral("a impressão não terminou: ") + messages().join(QStringLiteral(" | ")));
                    w = t.nsecsElapsed();
                    statements = StatementLog::count();
                    StatementLog::setEnabled(false);
                };
                if (bareFirst) {
                    b = bareRun(sql, &rows);
                    window();
                } else {
                    window();
                    b = bareRun(sql, &rows);
                }
                bare.add(double(b) / 1e6);
                full.add(double(w) / 1e6);
                ratio.add(double(w) / double(b) / kTarget);
            }
            out() << QString::asprintf("%s: %lld rows, %d statements per run, bare engine median %.1f ms (spread %.1f-%.1f)\n",
                                       qPrintable(name), rows, statements, bare.median(), bare.low(), bare.high());
            report(name, full, QStringLiteral("ms"), ratio);
        }
        out() << QString::asprintf("worst ratio: %.2f\n", worstRatio());
    } catch (const DbError& e) {
        QTextStream(stderr) << "erro: " << e.info().description << '\n';
        status = 1;
    }
    out().flush();
    PrintJob::setFactoryOverride({});
    resetSession();
    return status;
}
