/*
 * Supplies the measuring and reporting half of every benchmark: the command line, the session, the
 * timed engine run and the printed ratios. A program needs its application object first, then
 * parseArgs and openSession, because bareRun borrows the connection held by the session. Timings
 * are gathered in Series and handed to report, which prints them and stores each median ratio in a
 * function-local map that worstRatio reads at the end. Failures leave as a DbError thrown by fail,
 * except a bad command line, which ends the process.
 */
#include "BenchKit.h"

#include <QCoreApplication>

#include "db/Database.h"
#include "db/DbError.h"
#include "db/EmbeddedEngine.h"
#include "platform/Messages.h"
#include "services/SessionParams.h"

#include <QCommandLineParser>
#include <QEvent>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QWidget>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace fin::bench {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// The database must be set before the query, which goes through s.db(). When no EMPRESA row
// matches the company, the names and the default currency keep their earlier values.
void openSession(const QString& path, const QString& company)
{
    SessionParams& s = session();
    s.ServerKind = QStringLiteral("ORACLE");
    s.ConnectionString = QStringLiteral("Driver=SQLite3;Database=") + path;
    s.UserId = QStringLiteral("ADMIN");
    s.CompanyCode = company;
    s.DecimalSeparator = QStringLiteral(",");
    s.setDatabase(Database::open(s.ConnectionString));
    // The connection closes with the application, while the SQL module's
    // connection list still exists: closed later, by the session's static
    // destructor, it crashed the program on its way out.
    static const bool closesWithApplication = [] {
        // The static initialiser runs once, so repeated calls to openSession register a single
        // routine.
        qAddPostRoutine([] { session().setDatabase(nullptr); });
        return true;
    }();
    Q_UNUSED(closesWithApplication)
    Recordset rs = s.db().query(QStringLiteral("SELECT Nome, NomeAbrev, MoedaPadrao FROM EMPRESA WHERE Codigo = ?"),
                                {s.CompanyCode});
    if (rs.next()) {
        s.CompanyName = rs.text(0).trimmed();
        s.CompanyShortName = rs.text(1).trimmed();
        s.DefaultCurrency = rs.text(2).trimmed();
    }
}

void fail(const QString& what)
{
    throw DbError(ErrorInfo{-1, what, QStringLiteral("bench")});
}

// Field two of statm counts resident pages, hence the multiplication: 2,500 pages of 4,096 bytes
// give 10,240,000. An unreadable file gives 0.
qint64 residentBytes()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

qint64 bareRun(const QString& sql, qint64* rows, qint64 maxRows)
{
    // The false argument fetches the connection without trying to open it.
    QSqlDatabase qdb = QSqlDatabase::database(session().db().qtConnectionName(), false);
    // The driver's variant holds a sqlite3*, so data() points at that pointer and needs one
    // dereference.
    auto* handle = *static_cast<sqlite3**>(qdb.driver()->handle().data());
    // Done before the timer starts, so the rewriting and conversion are not charged to the engine;
    // preparing and finalizing are.
    const QByteArray text = embedded::rewriteSysdate(sql).toUtf8();
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    const int columns = sqlite3_column_count(stmt);
    qint64 n = 0;
    double sink = 0;
    int rc = SQLITE_ROW;
    // The limit is tested before stepping: with maxRows 1 the second step never runs, and rc stays
    // SQLITE_ROW, which counts as success below.
    while ((maxRows < 0 || n < maxRows) && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: sink += sqlite3_column_double(stmt, c); break;
            case SQLITE_TEXT: sink += sqlite3_column_bytes(stmt, c) + *sqlite3_column_text(stmt, c); break;
            default: break;
            }
        }
        ++n;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    const qint64 ns = timer.nsecsElapsed();
    // Using the sum keeps the optimiser from discarding the column reads.
    if (sink == -1)
        std::puts("");
    if (rows)
        *rows = n;
    return ns;
}

struct PaintCounter::Filter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // Returning false lets the widget still receive and paint the event.
        return false;
    }
};

PaintCounter::PaintCounter(QWidget* w) : m_filter(new Filter)
{
    w->installEventFilter(m_filter);
}

PaintCounter::~PaintCounter()
{
    // Destroying a QObject also removes it from the widget's event filters.
    delete m_filter;
}

int PaintCounter::count() const
{
    return m_filter->count;
}

double Series::median() const
{
    // Sorts a copy, leaving the values in run order. 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5; an empty
    // series gives 0.
    std::vector<double> v = values;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Series::low() const
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Series::high() const
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

namespace {
std::map<QString, double>& ratios()
{
    static std::map<QString, double> r;
    return r;
}
} // namespace

void report(const QString& name, const Series& s, const QString& unit, const Series& ratio)
{
    out() << QString::asprintf("%-28s median %9.1f %s (spread %.1f-%.1f)\n", qPrintable(name), s.median(),
                               qPrintable(unit), s.low(), s.high());
    // Reporting the same name again replaces its earlier ratio.
    ratios()[name] = ratio.median();
    out() << QString::asprintf("ratio %s: %.2f (spread %.2f-%.2f)\n", qPrintable(name), ratio.median(), ratio.low(),
                               ratio.high());
    out().flush();
}

double worstRatio()
{
    // Stays 0 when nothing was reported, as when --only matches no figure.
    double worst = 0;
    for (const auto& [name, r] : ratios())
        worst = std::max(worst, r);
    return worst;
}

QStringList& messages()
{
    static QStringList m;
    return m;
}

Args parseArgs(const QString& program)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DATABASE"), QStringLiteral("demo database"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs of each figure (median counts)"),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("only the figures starting with PREFIX"),
                                        QStringLiteral("PREFIX"));
    parser.addOption(runsOption);
    parser.addOption(onlyOption);
    parser.process(QCoreApplication::arguments());
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        QTextStream(stderr) << "uso: " << program << " BANCO [--runs N] [--only PREFIXO]\n";
        std::exit(2);
    }
    Args a;
    a.database = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    // Text that is not a number converts to 0, so it becomes one run, as do zero and negatives.
    a.runs = std::max(1, parser.value(runsOption).toInt());
    a.only = parser.value(onlyOption);
    setMessageHandler([](const MsgRequest& r) {
        messages() << r.text;
        return r.yesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    });
    return a;
}

} // namespace fin::bench
