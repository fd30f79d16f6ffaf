// The receivables position on a large database: the untouched panel (every
// open instalment of the company, plain mode) from the statement to a filled
// grid model with totals, against the bare engine stepping the same statement
// and reading every column; the grid's memory per row; and the rows per
// second of a delimited export of the grid. The last line is the ratio.
//
//   bench_positions DATABASE [--runs N]
#include "db/Database.h"
#include "db/EmbeddedEngine.h"
#include "pickers/frmTabExpGrid.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "queries/positions/PositionScreen.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <cstdio>

using namespace fin;

namespace {

QTextStream out(stdout);

void openSession(const QString& path)
{
    SessionParams& s = session();
    s.ServerKind = QStringLiteral("ORACLE");
    s.ConnectionString = QStringLiteral("Driver=SQLite3;Database=") + path;
    s.UserId = QStringLiteral("ADMIN");
    s.CompanyCode = QStringLiteral("01");
    s.DecimalSeparator = QStringLiteral(",");
    s.setDatabase(Database::open(s.ConnectionString));
    Recordset rs = s.db().query(QStringLiteral("SELECT Nome, NomeAbrev, MoedaPadrao FROM EMPRESA WHERE Codigo = ?"),
                                {s.CompanyCode});
    if (rs.next()) {
        s.CompanyName = rs.text(0).trimmed();
        s.CompanyShortName = rs.text(1).trimmed();
        s.DefaultCurrency = rs.text(2).trimmed();
    }
}

// The bare engine: the same statement on the same connection (so with the same
// functions registered), every column of every row read as the driver would.
qint64 bareRun(const QString& sql, qint64* rows)
{
    QSqlDatabase qdb = QSqlDatabase::database(session().db().qtConnectionName(), false);
    auto* handle = *static_cast<sqlite3**>(qdb.driver()->handle().data());
    const QByteArray text = embedded::rewriteSysdate(sql).toUtf8();
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        throw DbError(ErrorInfo{-1, QString::fromUtf8(sqlite3_errmsg(handle)), QStringLiteral("bench")});
    const int columns = sqlite3_column_count(stmt);
    qint64 n = 0;
    double sink = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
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
    const qint64 ns = timer.nsecsElapsed();
    if (sink == -1)
        std::puts("");
    *rows = n;
    return ns;
}

// The database layer alone: the same statement stepped through a Recordset,
// every column read as the screen reads it (text, or number for amounts and dates).
qint64 recordsetRun(const QString& sql)
{
    QElapsedTimer timer;
    timer.start();
    Recordset rs = session().db().query(sql);
    const int columns = rs.fieldCount();
    qsizetype sink = 0;
    while (rs.next())
        for (int c = 0; c < columns; ++c)
            sink += rs.text(c).size();
    const qint64 ns = timer.nsecsElapsed();
    if (sink == -1)
        std::puts("");
    return ns;
}

qint64 screenRun(PositionScreen& screen)
{
    QElapsedTimer timer;
    timer.start();
    if (!screen.query())
        throw DbError(ErrorInfo{-1, QStringLiteral("A consulta falhou"), QStringLiteral("bench")});
    return timer.nsecsElapsed();
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DATABASE"), QStringLiteral("demo database"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("runs of each side (best counts)"),
                                        QStringLiteral("N"), QStringLiteral("3"));
    parser.addOption(runsOption);
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !QFileInfo::exists(parser.positionalArguments().first())) {
        QTextStream(stderr) << "uso: bench_positions BANCO [--runs N]\n";
        return 2;
    }
    const int runs = std::max(1, parser.value(runsOption).toInt());
    QStringList messages;
    setMessageHandler([&messages](const MsgRequest& r) {
        messages << r.text;
        return r.yesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    });

    try {
        openSession(parser.positionalArguments().first());
        PositionScreen screen(PositionSide::receivable());
        screen.load();
        const ScreenParams params = screen.params();
        const QString sql =
            screen.statementFor(screen.contextFor(params, session().dialect(), GetServerDateTime()));

        qint64 rows = 0;
        bareRun(sql, &rows);   // warms the page cache for both sides
        qint64 bare = std::numeric_limits<qint64>::max(), full = bare, layer = bare;
        for (int i = 0; i < runs; ++i) {
            bare = std::min(bare, bareRun(sql, &rows));
            layer = std::min(layer, recordsetRun(sql));
            full = std::min(full, screenRun(screen));
        }
        const GridModel& model = screen.model();
        if (model.rowCount() != rows)
            throw DbError(ErrorInfo{-1, QStringLiteral("Linhas divergentes: %1 na grade, %2 no motor")
                                            .arg(model.rowCount()).arg(rows), QStringLiteral("bench")});

        QElapsedTimer timer;
        timer.start();
        const QString file = QFileInfo(parser.positionalArguments().first()).absolutePath()
            + QStringLiteral("/bench_positions.csv");
        GridExportOptions options;
        options.delimited = true;
        options.delimiter = QStringLiteral(";");
        QSaveFile csv(file);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(GridExportBytes(model, file, options)) < 0 || !csv.commit())
            throw DbError(ErrorInfo{-1, QStringLiteral("Falha ao gravar ") + file, QStringLiteral("bench")});
        const qint64 exportNs = timer.nsecsElapsed();

        const double ratio = double(full) / double(bare);
        out << "statement: " << sql.size() << " characters\n";
        out << "rows: " << rows << " (best of " << runs << " runs)\n";
        out << "totals: Bruto " << screen.totalText(0) << "  Liquido " << screen.totalText(1) << '\n';
        out << QString::asprintf("bare engine: %.1f ms\n", ms(bare));
        out << QString::asprintf("recordset reading every column as text: %.1f ms (%.3f of bare)\n", ms(layer),
                                 double(layer) / double(bare));
        out << QString::asprintf("position to grid with totals: %.1f ms\n", ms(full));
        out << QString::asprintf("grid memory: %.0f bytes per row (%.1f MB)\n",
                                 rows ? double(model.memoryBytes()) / double(rows) : 0.0, model.memoryBytes() / 1e6);
        out << QString::asprintf("csv export: %.0f rows per second (%.1f ms, %s)\n",
                                 exportNs ? double(rows) * 1e9 / double(exportNs) : 0.0, ms(exportNs),
                                 qPrintable(file));
        if (!messages.isEmpty())
            out << "messages: " << messages.join(QStringLiteral(" | ")) << '\n';
        out << QString::asprintf("ratio: %.3f\n", ratio);
    } catch (const DbError& e) {
        QTextStream(stderr) << "erro: " << e.info().description << '\n';
        resetSession();
        return 1;
    }
    out.flush();
    resetSession();   // the connection goes before Qt's own statics
    return 0;
}
