#include "db/EmbeddedEngine.h"

#include "db/DbError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <sqlite3.h>

namespace fin::embedded {
namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Index just past the quoted text, comment or word starting at i.
qsizetype skipQuoted(const QString& sql, qsizetype i)
{
    const QChar quote = sql.at(i);
    const qsizetype end = sql.indexOf(quote, i + 1);
    return end < 0 ? sql.size() : end + 1;
}

} // namespace

QString rewriteSysdate(const QString& sql)
{
    static const QString word = QStringLiteral("SYSDATE");
    if (!sql.contains(word, Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size() + 8);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        qsizetype end = i + 1;
        if (c == u'\'' || c == u'"') {
            end = skipQuoted(sql, i);
        } else if (c == u'-' && sql.mid(i, 2) == u"--") {
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? sql.size() : end;
        } else if (c == u'/' && sql.mid(i, 2) == u"/*") {
            end = sql.indexOf(u"*/", i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else if (isWordChar(c)) {
            while (end < sql.size() && isWordChar(sql.at(end)))
                ++end;
            if (end - i == word.size() && QStringView(sql).mid(i, end - i).compare(word, Qt::CaseInsensitive) == 0) {
                qsizetype next = end;
                while (next < sql.size() && sql.at(next).isSpace())
                    ++next;
                const bool called = next < sql.size() && sql.at(next) == u'(';
                const bool qualified = i > 0 && sql.at(i - 1) == u'.';
                if (!called && !qualified) {
                    out += u"sysdate()";
                    i = end;
                    continue;
                }
            }
        }
        out += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

bool isGrant(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    static const QString word = QStringLiteral("GRANT");
    if (QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = i + word.size();
    return after >= sql.size() || !isWordChar(sql.at(after));
}

void configureLibrary()
{
    // The engine sorts in memory until a sort outgrows this size, and only
    // then writes sorted runs to temporary files and merges them. Below it a
    // sort's records are packed in one block, given back whole when the
    // statement ends; a sort kept in memory by temp_store=MEMORY instead
    // takes a heap allocation per record and frees each as it is read, which
    // both costs time and leaves the freed pages scattered through the heap.
    // 65,536 pages of 4 KB: 256 MB, more than a million-row result sorts.
    static const int configured = sqlite3_config(SQLITE_CONFIG_PMASZ, 65536u);
    Q_UNUSED(configured)
}

void configureConnection(sqlite3* db, bool fileDatabase, int busyTimeoutMs)
{
    const int rc = registerOracleFunctions(db);
    if (rc != SQLITE_OK)
        throw DbError({rc, QString::fromUtf8(sqlite3_errmsg(db)), QStringLiteral("SQLite")});
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // A read-mostly reporting database: no foreign key checks (the suite's
    // servers keep none for us), and a small page cache (2 MB): a query over a
    // million rows reads far more pages than any cache keeps, and a 64 MB cache
    // made it slower and held its memory for good. Temporary data keeps the
    // engine's default store, in memory up to its cache and the sort size of
    // configureLibrary(), in temporary files beyond.
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF; PRAGMA cache_size=-2000;", nullptr, nullptr, nullptr);
    // Readers never wait for a writer in WAL mode. A file that cannot switch
    // (read-only media, another connection's lock) keeps its journal mode.
    if (fileDatabase)
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
}

QString oracleExtensionPath()
{
    const QString name = QStringLiteral("libfinoracle.so");
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + name;
        if (QFileInfo::exists(beside))
            return beside;
    }
#ifdef FIN_ORACLE_EXTENSION
    if (QFileInfo::exists(QStringLiteral(FIN_ORACLE_EXTENSION)))
        return QStringLiteral(FIN_ORACLE_EXTENSION);
#endif
    return {};
}

} // namespace fin::embedded
