#include "db/Database.h"

#include "db/DaySerial.h"
#include "db/EmbeddedEngine.h"
#include "db/LockErrors.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>
#include <sqlext.h>
#include <sqlite3.h>

namespace fin {

// ---------------------------------------------------------------- statement log

namespace {

struct LogState {
    std::atomic<bool> on{false};
    QMutex mutex;
    QStringList texts;
};

LogState& logState()
{
    static LogState state;
    return state;
}

} // namespace

void StatementLog::setEnabled(bool on) { logState().on = on; }
bool StatementLog::enabled() { return logState().on; }

void StatementLog::clear()
{
    QMutexLocker lock(&logState().mutex);
    logState().texts.clear();
}

QStringList StatementLog::statements()
{
    QMutexLocker lock(&logState().mutex);
    return logState().texts;
}

int StatementLog::count()
{
    QMutexLocker lock(&logState().mutex);
    return int(logState().texts.size());
}

int StatementLog::count(const QString& containing)
{
    QMutexLocker lock(&logState().mutex);
    return int(std::count_if(logState().texts.cbegin(), logState().texts.cend(),
                             [&](const QString& s) { return s.contains(containing); }));
}

void StatementLog::record(const QString& sql)
{
    if (!enabled())
        return;
    QMutexLocker lock(&logState().mutex);
    logState().texts.append(sql);
}

// ---------------------------------------------------------------- serials, connection strings

double toDaySerial(const QDateTime& dt)
{
    return dt.isValid() ? serial::make(dt.date(), dt.time().msecsSinceStartOfDay() / 1000.0) : 0.0;
}

double toDaySerial(const QDate& d)
{
    return d.isValid() ? serial::make(d) : 0.0;
}

QDateTime fromDaySerial(double value)
{
    const serial::Stamp s = serial::split(value);
    if (!s.date.isValid())
        return {};
    return QDateTime(s.date, QTime::fromMSecsSinceStartOfDay(s.seconds * 1000));
}

namespace {

struct Entry {
    QString key;
    qsizetype keyStart; // of the key as written
    qsizetype start;    // of the raw value, braces included
    qsizetype length;
};

// The "Key=Value" entries; a value in braces may hold ';' ("}}" is a literal brace).
QList<Entry> entries(const QString& cs)
{
    QList<Entry> out;
    const qsizetype n = cs.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype eq = cs.indexOf(u'=', i);
        const qsizetype semi = cs.indexOf(u';', i);
        if (eq < 0)
            break;
        if (semi >= 0 && semi < eq) {
            i = semi + 1;
            continue;
        }
        qsizetype s = eq + 1;
        while (s < n && cs.at(s).isSpace())
            ++s;
        qsizetype end = s;
        if (s < n && cs.at(s) == u'{') {
            for (end = s + 1; end < n; ++end) {
                if (cs.at(end) != u'}')
                    continue;
                if (end + 1 < n && cs.at(end + 1) == u'}') {
                    ++end;
                    continue;
                }
                ++end;
                break;
            }
        }
        const qsizetype stop = cs.indexOf(u';', end);
        end = stop < 0 ? n : stop;
        out.append({cs.mid(i, eq - i).trimmed(), i, eq + 1, end - eq - 1});
        i = end + 1;
    }
    return out;
}

QString rawValue(const QString& cs, const QString& key)
{
    for (const Entry& e : entries(cs))
        if (e.key.compare(key, Qt::CaseInsensitive) == 0)
            return cs.mid(e.start, e.length).trimmed();
    return {};
}

QString unbraced(const QString& raw)
{
    if (raw.size() >= 2 && raw.startsWith(u'{') && raw.endsWith(u'}'))
        return raw.mid(1, raw.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    return raw;
}

bool isPasswordKey(const QString& key)
{
    return key.compare(u"PWD", Qt::CaseInsensitive) == 0 || key.compare(u"Password", Qt::CaseInsensitive) == 0;
}

} // namespace

QString connectionStringValue(const QString& connectionString, const QString& key)
{
    return unbraced(rawValue(connectionString, key));
}

const QString kPasswordMask = QStringLiteral("****");

QString maskPassword(const QString& connectionString)
{
    QString out = connectionString;
    const QList<Entry> list = entries(connectionString);
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (isPasswordKey(it->key))
            out.replace(it->start, it->length, kPasswordMask);
    return out;
}

QString unmaskPassword(const QString& edited, const QString& original)
{
    // The original's password values by key (folded) in the order they appear.
    QHash<QString, QStringList> values;
    for (const Entry& e : entries(original))
        if (isPasswordKey(e.key))
            values[e.key.toCaseFolded()].append(original.mid(e.start, e.length));
    struct Restore {
        qsizetype start;
        qsizetype length;
        QString value;
    };
    QList<Restore> restores;
    QHash<QString, int> seen;
    for (const Entry& e : entries(edited)) {
        if (!isPasswordKey(e.key))
            continue;
        const QString key = e.key.toCaseFolded();
        const int occurrence = seen[key]++;
        const QStringList& real = values[key];
        if (occurrence < real.size() && QStringView(edited).mid(e.start, e.length).trimmed() == kPasswordMask)
            restores.append({e.start, e.length, real.at(occurrence)});
    }
    QString out = edited;
    for (auto it = restores.crbegin(); it != restores.crend(); ++it) // from the end: earlier positions stay valid
        out.replace(it->start, it->length, it->value);
    return out;
}

QString Database::odbcDatabaseName(const QString& connectionString)
{
    const QString& cs = connectionString;
    const auto startsWithKey = [&](const QList<Entry>& list, const char* key) {
        return !list.isEmpty() && list.first().key.compare(QLatin1String(key), Qt::CaseInsensitive) == 0 &&
               cs.left(list.first().start).trimmed().size() == qsizetype(qstrlen(key)) + 1;
    };
    const QList<Entry> list = entries(cs);
    if (cs.contains(u".dsn", Qt::CaseInsensitive)) {
        if (startsWithKey(list, "FILEDSN"))
            return cs.mid(list.first().start);
        throw DbError({0, QStringLiteral("String de conexão não suportada pelo ODBC: \".dsn\" só pode aparecer "
                                         "no valor de FILEDSN=, como primeira entrada."),
                       QStringLiteral("ODBC")});
    }
    if (cs.contains(u"DRIVER=", Qt::CaseInsensitive) || cs.contains(u"SERVER=", Qt::CaseInsensitive))
        return cs;
    const auto dsn = std::find_if(list.cbegin(), list.cend(), [](const Entry& e) {
        return e.key.compare(u"DSN", Qt::CaseInsensitive) == 0;
    });
    if (dsn == list.cend())
        return cs; // a bare data source name, QODBC's own form
    if (dsn == list.cbegin() && startsWithKey(list, "DSN"))
        return cs.mid(dsn->start);
    // DSN= later in the string (or written with blanks): its entry first, the others in their order.
    QString rest;
    for (const Entry& e : list) {
        if (&e == &*dsn)
            continue;
        rest += u';' + cs.mid(e.keyStart, e.start + e.length - e.keyStart);
    }
    return cs.mid(dsn->start, dsn->length) + rest;
}

// ---------------------------------------------------------------- errors

bool isLockError(Engine engine, bool sqliteTarget, long nativeCode, const QStringList& sqlStates)
{
    const long primary = nativeCode & 0xff;
    if (sqliteTarget && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED))
        return true;
    if (engine != Engine::Odbc)
        return false;
    for (const QString& state : sqlStates)
        if (state == u"HYT00" || state == u"40001")
            return true;
    if (sqliteTarget)
        return false;
    static constexpr long serverCodes[] = {1205, 1222, 54, 60, 30006};
    return std::find(std::begin(serverCodes), std::end(serverCodes), nativeCode) != std::end(serverCodes);
}

Refusal classifyRefusal(Engine engine, bool sqliteTarget, long nativeCode, const QStringList& sqlStates)
{
    if (isLockError(engine, sqliteTarget, nativeCode, sqlStates))
        return Refusal::Lock;
    if (sqliteTarget) {
        if (nativeCode == SQLITE_CONSTRAINT_PRIMARYKEY || nativeCode == SQLITE_CONSTRAINT_UNIQUE)
            return Refusal::DuplicateKey;
        if (nativeCode == SQLITE_CONSTRAINT_FOREIGNKEY)
            return Refusal::Referenced;
    }
    if (engine != Engine::Odbc)
        return Refusal::None;
    for (const QString& state : sqlStates) {
        if (state == u"23505")
            return Refusal::DuplicateKey;
        if (state == u"23503")
            return Refusal::Referenced;
    }
    if (sqliteTarget)
        return Refusal::None;
    static constexpr long duplicateCodes[] = {2627, 2601, -193, -196, 1};
    static constexpr long referenceCodes[] = {547, 546, -198, 2292};
    if (std::find(std::begin(duplicateCodes), std::end(duplicateCodes), nativeCode) != std::end(duplicateCodes))
        return Refusal::DuplicateKey;
    if (std::find(std::begin(referenceCodes), std::end(referenceCodes), nativeCode) != std::end(referenceCodes))
        return Refusal::Referenced;
    return Refusal::None;
}

namespace {

// The SQLSTATEs of a failed ODBC statement: Qt keeps only the native code.
QStringList odbcStates(const QSqlQuery* q)
{
    QStringList states;
    if (!q || !q->result())
        return states;
    const QVariant h = q->result()->handle();
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return states;
    SQLHANDLE stmt = *static_cast<const SQLHANDLE*>(h.constData());
    if (!stmt)
        return states;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, stmt, i, state, &native, nullptr, 0, &length)))
            break;
        states.append(QString::fromLatin1(reinterpret_cast<const char*>(state)));
    }
    return states;
}

// The driver's error as a DbError, with any trace of the password removed.
DbError dbError(const QSqlError& e, Engine engine, bool sqlite, const QString& connectionString = {},
                const QSqlQuery* q = nullptr)
{
    QString text = maskPassword(e.text().trimmed());
    for (const char* key : {"PWD", "Password"}) {
        const QString pwd = connectionStringValue(connectionString, QLatin1String(key));
        if (pwd.size() >= 4)
            text.replace(pwd, QStringLiteral("****"));
    }
    return DbError({e.nativeErrorCode().toLong(), text,
                    engine == Engine::Embedded ? QStringLiteral("SQLite") : QStringLiteral("ODBC")},
                   classifyRefusal(engine, sqlite, e.nativeErrorCode().toLong(),
                                   engine == Engine::Odbc ? odbcStates(q) : QStringList()));
}

// An error of the embedded engine's own statements.
DbError sqliteError(sqlite3* h)
{
    const int code = sqlite3_extended_errcode(h);
    return DbError({code, QString::fromUtf8(sqlite3_errmsg(h)), QStringLiteral("SQLite")},
                   classifyRefusal(Engine::Embedded, true, code, {}));
}

} // namespace


// ---------------------------------------------------------------- recordset

namespace {

int askProgress(void* context)
{
    const auto* callback = static_cast<const std::function<bool()>*>(context);
    return (*callback)() ? 1 : 0;
}

int askStop(void* context)
{
    return static_cast<const std::atomic<bool>*>(context)->load(std::memory_order_relaxed) ? 1 : 0;
}

// Engine steps between two calls of the progress callback: often enough that
// Esc answers at once, rare enough to cost nothing measurable.
constexpr int kProgressSteps = 20000;

// Statements of an embedded connection still open in recordsets: they are
// finalized before the connection closes.
struct EmbeddedConnection {
    sqlite3* handle = nullptr;
    QList<Recordset::Impl*> open;
    std::function<bool()> progress;       // the engine's progress handler asks it
    // While a recordset reads ahead, its statement steps on another thread:
    // the engine then asks only that reader's stop flag, and the callback is
    // asked on this thread while the rows are awaited.
    std::atomic<bool>* aheadStop = nullptr;
    // The connection is opened without the engine's own mutex: while a
    // recordset reads ahead, its thread and this one take turns on it under
    // this lock (this thread takes it only then; see Guard).
    std::recursive_mutex lock;

    // This thread's use of the connection, under the lock while another
    // thread may be using it.
    struct Guard {
        std::unique_lock<std::recursive_mutex> held;
        explicit Guard(EmbeddedConnection* c)
        {
            if (c && c->aheadStop)
                held = std::unique_lock(c->lock);
        }
    };

    void installProgress()
    {
        if (!handle)
            return;
        if (aheadStop)
            sqlite3_progress_handler(handle, kProgressSteps, askStop, aheadStop);
        else if (progress)
            sqlite3_progress_handler(handle, kProgressSteps, askProgress, &progress);
        else
            sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    }
};

QDateTime parseDateText(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return {};
    bool numeric = false;
    const double serial = s.toDouble(&numeric);
    if (numeric)
        return fromDaySerial(serial);
    for (const char* fmt : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(fmt));
        if (dt.isValid())
            return dt;
    }
    return QDateTime::fromString(s, Qt::ISODateWithMs);
}

} // namespace

// Rows come from an SQLite statement on the embedded engine (read straight
// from the handle, column by column as asked) or from a QSqlQuery on ODBC.
struct Recordset::Impl {
    sqlite3_stmt* stmt = nullptr;
    EmbeddedConnection* owner = nullptr;
    std::optional<QSqlQuery> query;
    Engine engine = Engine::Embedded;
    bool sqlite = true;
    QStringList names;
    QHash<QString, int> byName; // case-folded name -> index
    bool hasRow = false;
    bool firstPending = true;
    mutable std::vector<QByteArray> converted; // utf8() of fields not held as UTF-8 text, by index
    // ODBC to an SQLite file: its date columns hold day numbers, which the
    // driver cannot turn into the timestamps it announces for them (it gives
    // NULL). Those columns are read as the driver's text of the stored value,
    // once per row, straight from the statement handle.
    SQLHANDLE odbcStmt = nullptr;
    std::vector<bool> storedAsText;             // by index: read as the stored text
    mutable std::vector<std::optional<QString>> storedText; // this row's text; nullopt: not read yet

    // Reading ahead (see Recordset::readAhead): a second thread steps the
    // statement and copies its rows, a batch at a time, into memory of their
    // own; this thread reads the fields there while the engine finds the next rows.
    struct AheadCell {
        int type = SQLITE_NULL;
        quint32 offset = 0, length = 0;   // TEXT and BLOB: the bytes in the batch
        qint64 whole = 0;                 // INTEGER
        double real = 0;                  // FLOAT
    };
    struct Batch {
        std::vector<AheadCell> cells;     // rows × columns
        std::vector<char> bytes;
        int rows = 0;
        bool last = false;                // the statement ended after these rows
        std::optional<DbError> error;     // ... with this failure
    };
    struct Ahead {
        static constexpr int kRows = 512;      // rows a batch
        static constexpr size_t kDepth = 8;    // batches read and not yet taken
        int columns = 0;
        std::thread thread;
        std::mutex mutex;
        std::condition_variable ready, room;
        std::deque<std::unique_ptr<Batch>> full;
        std::vector<std::unique_ptr<Batch>> spare;
        std::atomic<bool> stop{false};
        std::unique_ptr<Batch> current;
        int row = 0;
        const AheadCell* cells = nullptr;      // the current row's
    };
    std::unique_ptr<Ahead> ahead;

    Impl(sqlite3_stmt* st, EmbeddedConnection* conn) : stmt(st), owner(conn)
    {
        owner->open.append(this);
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            names.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
        index();
        try {
            fetch();
        } catch (...) {
            release(); // no destructor runs for a constructor that throws
            throw;
        }
    }

    Impl(QSqlQuery&& q, bool onSqlite) : query(std::move(q)), engine(Engine::Odbc), sqlite(onSqlite)
    {
        const QSqlRecord rec = query->record();
        for (int i = 0; i < rec.count(); ++i)
            names.append(rec.fieldName(i));
        if (sqlite) {
            const QVariant h = query->result() ? query->result()->handle() : QVariant();
            if (h.metaType() == QMetaType::fromType<SQLHANDLE>())
                odbcStmt = *static_cast<const SQLHANDLE*>(h.constData());
            for (int i = 0; i < rec.count(); ++i) {
                const int type = rec.field(i).metaType().id();
                storedAsText.push_back(odbcStmt && (type == QMetaType::QDateTime || type == QMetaType::QDate ||
                                                    type == QMetaType::QTime));
            }
            storedText.resize(storedAsText.size());
        }
        index();
        fetch();
    }

    bool readsStoredText(int i) const { return i >= 0 && size_t(i) < storedAsText.size() && storedAsText[size_t(i)]; }

    // The stored value of a date column as the driver's text (a day number, or
    // a date text written by another program); a null QString for NULL.
    const QString& stored(int i) const
    {
        std::optional<QString>& kept = storedText[size_t(i)];
        if (kept)
            return *kept;
        QByteArray bytes;
        bool null = true;
        char buffer[128];
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN r = SQLGetData(odbcStmt, SQLUSMALLINT(i + 1), SQL_C_CHAR, buffer, sizeof buffer, &indicator);
            if (r == SQL_NO_DATA || !SQL_SUCCEEDED(r) || indicator == SQL_NULL_DATA)
                break;
            const qsizetype got = indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof buffer)
                                      ? qsizetype(sizeof buffer) - 1
                                      : qsizetype(indicator);
            bytes.append(buffer, got);
            null = false;
            if (r == SQL_SUCCESS)
                break;
        }
        kept = null ? QString() : QString::fromUtf8(bytes);
        return *kept;
    }

    // The stored text as the embedded engine gives the same value: a number as a number.
    QVariant storedValue(int i) const
    {
        const QString& t = stored(i);
        if (t.isNull())
            return {};
        bool ok = false;
        const qlonglong whole = t.toLongLong(&ok);
        if (ok)
            return QVariant(whole);
        const double number = t.toDouble(&ok);
        return ok ? QVariant(number) : QVariant(t);
    }

    ~Impl() { release(); }

    void index()
    {
        for (int i = int(names.size()) - 1; i >= 0; --i) // the first of equal names wins
            byName.insert(names.at(i).toCaseFolded(), i);
    }

    void release()
    {
        endAhead();
        const EmbeddedConnection::Guard guard(owner);
        if (owner) {
            owner->open.removeOne(this);
        }
        sqlite3_finalize(stmt);
        owner = nullptr;
        stmt = nullptr;
        hasRow = false;
    }

    // The statement's current row into the batch.
    void copyRow(Batch& b, int columns) const
    {
        for (int i = 0; i < columns; ++i) {
            AheadCell c;
            c.type = sqlite3_column_type(stmt, i);
            switch (c.type) {
            case SQLITE_INTEGER: c.whole = sqlite3_column_int64(stmt, i); break;
            case SQLITE_FLOAT: c.real = sqlite3_column_double(stmt, i); break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const char* p = c.type == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))
                                                      : static_cast<const char*>(sqlite3_column_blob(stmt, i));
                const int n = sqlite3_column_bytes(stmt, i);
                c.offset = quint32(b.bytes.size());
                c.length = quint32(n);
                if (p && n > 0)
                    b.bytes.insert(b.bytes.end(), p, p + n);
                break;
            }
            default: break;
            }
            b.cells.push_back(c);
        }
        ++b.rows;
    }

    // The reading thread: batches of rows until the statement ends, fails or is stopped.
    void readAheadLoop()
    {
        Ahead& a = *ahead;
        sqlite3* handle = sqlite3_db_handle(stmt);
        std::recursive_mutex& connection = owner->lock;
        for (;;) {
            std::unique_ptr<Batch> b;
            {
                std::unique_lock lock(a.mutex);
                a.room.wait(lock, [&] { return a.stop.load() || a.full.size() < Ahead::kDepth; });
                if (a.stop.load()) {
                    // Stopped between batches: a reader waiting for rows gets
                    // the end of an interrupted statement.
                    auto end = std::make_unique<Batch>();
                    end->last = true;
                    end->error = DbError({SQLITE_INTERRUPT, QString::fromUtf8(sqlite3_errstr(SQLITE_INTERRUPT)),
                                          QStringLiteral("SQLite")});
                    a.full.push_back(std::move(end));
                    lock.unlock();
                    a.ready.notify_one();
                    return;
                }
                if (!a.spare.empty()) {
                    b = std::move(a.spare.back());
                    a.spare.pop_back();
                }
            }
            if (!b)
                b = std::make_unique<Batch>();
            b->cells.clear();
            b->bytes.clear();
            b->rows = 0;
            b->last = false;
            b->error.reset();
            // The connection's lock across a step and its reading, so that a
            // statement of the other thread neither comes between them nor
            // changes the error message of a failed step.
            while (b->rows < Ahead::kRows && !b->last) {
                std::lock_guard turn(connection);
                const int rc = sqlite3_step(stmt);
                if (rc == SQLITE_ROW) {
                    copyRow(*b, a.columns);
                } else {
                    if (rc != SQLITE_DONE)
                        b->error = sqliteError(handle);
                    sqlite3_reset(stmt);
                    b->last = true;
                }
            }
            const bool last = b->last;
            {
                std::lock_guard lock(a.mutex);
                a.full.push_back(std::move(b));
            }
            a.ready.notify_one();
            if (last)
                return;
        }
    }

    void startAhead()
    {
        if (ahead || query || !stmt || !hasRow || !owner || owner->aheadStop)
            return;
        ahead = std::make_unique<Ahead>();
        ahead->columns = sqlite3_column_count(stmt);
        // The current row stays readable: it is the first of the first batch.
        ahead->current = std::make_unique<Batch>();
        copyRow(*ahead->current, ahead->columns);
        ahead->cells = ahead->current->cells.data();
        owner->aheadStop = &ahead->stop;
        owner->installProgress();
        ahead->thread = std::thread([this] { readAheadLoop(); });
    }

    // Stops and joins the reading thread; the connection's progress handler back.
    void endAhead()
    {
        if (!ahead)
            return;
        {
            std::lock_guard lock(ahead->mutex);
            ahead->stop = true;
        }
        ahead->room.notify_all();
        if (ahead->thread.joinable())
            ahead->thread.join();
        if (owner && owner->aheadStop == &ahead->stop) {
            owner->aheadStop = nullptr;
            owner->installProgress();
        }
        ahead.reset();
        if (stmt)
            sqlite3_reset(stmt);
    }

    // The next row read ahead. While waiting for it the connection's progress
    // callback is asked, on this thread, as the engine would ask it; its stop
    // interrupts the statement, which then fails as an interrupted one.
    void fetchAhead()
    {
        Ahead& a = *ahead;
        if (++a.row < a.current->rows) {
            a.cells = a.current->cells.data() + size_t(a.row) * size_t(a.columns);
            return;
        }
        for (;;) {
            Batch& done = *a.current;
            if (done.last) {
                hasRow = false;
                const std::optional<DbError> error = done.error;
                endAhead();
                if (error)
                    throw *error;
                return;
            }
            std::unique_lock lock(a.mutex);
            a.spare.push_back(std::move(a.current));
            a.room.notify_one();
            while (a.full.empty()) {
                if (a.ready.wait_for(lock, std::chrono::milliseconds(10), [&] { return !a.full.empty(); }))
                    break;
                lock.unlock();
                if (owner && owner->progress && owner->progress())
                    a.stop = true;
                lock.lock();
            }
            a.current = std::move(a.full.front());
            a.full.pop_front();
            lock.unlock();
            a.room.notify_one();
            a.row = 0;
            if (a.current->rows > 0) {
                a.cells = a.current->cells.data();
                return;
            }
        }
    }

    // This thread's turn on the connection for reading this statement's row
    // (none needed for rows read ahead, which are in memory of their own).
    EmbeddedConnection::Guard turn() const { return EmbeddedConnection::Guard(ahead ? nullptr : owner); }

    // The current row's field as read ahead; NULL out of range.
    const AheadCell* aheadCell(int i) const
    {
        static const AheadCell none;
        return i >= 0 && i < ahead->columns ? ahead->cells + i : &none;
    }
    QByteArrayView aheadBytes(const AheadCell* c) const
    {
        static const char empty[] = "";
        return c->length ? QByteArrayView(ahead->current->bytes.data() + c->offset, qsizetype(c->length))
                         : QByteArrayView(empty, 0);
    }

    // A field of the current row, looked up once: read ahead, or the
    // statement's value (one call into the statement per field).
    struct Field {
        const Impl& rs;
        sqlite3_value* v = nullptr;
        const AheadCell* c = nullptr;
        int type() const { return c ? c->type : typeOf(v); }
        double real() const
        {
            return c ? (c->type == SQLITE_INTEGER ? double(c->whole) : c->real) : sqlite3_value_double(v);
        }
        qint64 whole() const { return c ? c->whole : sqlite3_value_int64(v); }
        QByteArrayView text() const { return c ? rs.aheadBytes(c) : bytesOf(v); }
        QByteArrayView blob() const
        {
            return c ? rs.aheadBytes(c)
                     : QByteArrayView(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        }
    };
    Field field(int i) const { return ahead ? Field{*this, nullptr, aheadCell(i)} : Field{*this, cell(i), nullptr}; }

    // Steps to the next row; a failure while stepping (a lock, a function error) throws.
    void fetch()
    {
        if (ahead)
            return fetchAhead();
        if (query) {
            std::fill(storedText.begin(), storedText.end(), std::nullopt);
            hasRow = query->next();
            if (!hasRow && query->lastError().type() != QSqlError::NoError)
                throw dbError(query->lastError(), engine, sqlite, {}, &*query);
            return;
        }
        if (!stmt) {
            hasRow = false;
            return;
        }
        const int rc = sqlite3_step(stmt);
        hasRow = rc == SQLITE_ROW;
        if (hasRow)
            return;
        // Done: reset at once, so that a read finished early holds no lock.
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            throw sqliteError(sqlite3_db_handle(stmt));
    }

    // The field's value in the current row (nullptr once the statement is released),
    // read with the value functions: one call into the statement per field. The
    // connection is used from one thread, which is what these unprotected values need.
    sqlite3_value* cell(int i) const { return stmt ? sqlite3_column_value(stmt, i) : nullptr; }
    static int typeOf(sqlite3_value* v) { return v ? sqlite3_value_type(v) : SQLITE_NULL; }

    // The engine keeps text as UTF-8: read as stored, without SQLite's own translation.
    static QByteArrayView bytesOf(sqlite3_value* v)
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QByteArrayView(p, p ? sqlite3_value_bytes(v) : 0);
    }

    QVariant columnValue(int i) const
    {
        const Field f = field(i);
        switch (f.type()) {
        case SQLITE_INTEGER: return QVariant(qlonglong(f.whole()));
        case SQLITE_FLOAT: return QVariant(f.real());
        case SQLITE_TEXT: return QVariant(QString::fromUtf8(f.text()));
        case SQLITE_BLOB: {
            const QByteArrayView b = f.blob();
            return QVariant(QByteArray(b.data(), b.size()));
        }
        default: return QVariant();
        }
    }

    int require(const QString& name) const
    {
        const int i = byName.value(name.toCaseFolded(), -1);
        if (i < 0)
            throw DbError({0, QStringLiteral("Campo não encontrado no resultado: %1").arg(name),
                           QStringLiteral("Recordset")});
        return i;
    }
};

Recordset::Recordset() = default;
Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::~Recordset() = default;

bool Recordset::next()
{
    if (!d)
        return false;
    if (d->firstPending) {
        d->firstPending = false;
        return d->hasRow;
    }
    if (d->hasRow) {
        const EmbeddedConnection::Guard turn = d->turn();
        d->fetch();
    }
    return d->hasRow;
}

void Recordset::readAhead()
{
    if (d)
        d->startAhead();
}

bool Recordset::eof() const { return !d || !d->hasRow; }
int Recordset::fieldCount() const { return d ? int(d->names.size()) : 0; }
QString Recordset::fieldName(int i) const { return d ? d->names.value(i) : QString(); }
int Recordset::fieldIndex(const QString& name) const { return d ? d->byName.value(name.toCaseFolded(), -1) : -1; }

QVariant Recordset::value(int i) const
{
    const EmbeddedConnection::Guard turn = d->turn();
    if (d->readsStoredText(i))
        return d->storedValue(i);
    return d->query ? d->query->value(i) : d->columnValue(i);
}

bool Recordset::isNull(int i) const
{
    const EmbeddedConnection::Guard turn = d->turn();
    if (d->readsStoredText(i))
        return d->stored(i).isNull();
    return d->query ? d->query->isNull(i) : d->field(i).type() == SQLITE_NULL;
}

QString Recordset::text(int i) const
{
    const EmbeddedConnection::Guard turn = d->turn();
    if (d->readsStoredText(i)) {
        const QVariant v = d->storedValue(i);
        return v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
                                               : v.toString();
    }
    if (d->query)
        return d->query->value(i).toString();
    const Impl::Field f = d->field(i);
    switch (f.type()) {
    case SQLITE_INTEGER: return QString::number(f.whole());
    case SQLITE_FLOAT: return QString::number(f.real(), 'g', QLocale::FloatingPointShortest);
    case SQLITE_NULL: return QString();
    default: return QString::fromUtf8(f.text());
    }
}

QUtf8StringView Recordset::utf8(int i) const
{
    const EmbeddedConnection::Guard turn = d->turn();
    if (!d->query) {
        const Impl::Field f = d->field(i);
        switch (f.type()) {
        case SQLITE_TEXT: return QUtf8StringView(f.text());
        case SQLITE_NULL: return {};
        default: break;
        }
    }
    if (i < 0 || i >= d->names.size())
        return {};
    if (d->converted.size() < size_t(d->names.size()))
        d->converted.resize(d->names.size());
    QByteArray& kept = d->converted.at(size_t(i));
    kept = text(i).toUtf8();
    return QUtf8StringView(kept);
}

double Recordset::number(int i) const
{
    const EmbeddedConnection::Guard turn = d->turn();
    // NULL and unreadable text give 0.
    if (d->readsStoredText(i))
        return d->stored(i).toDouble();
    if (d->query)
        return d->query->value(i).toDouble();
    const Impl::Field f = d->field(i);
    switch (f.type()) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return f.real();
    case SQLITE_NULL: return 0.0;
    default: return QString::fromUtf8(f.text()).toDouble();
    }
}

QDateTime Recordset::dateTime(int i) const
{
    const EmbeddedConnection::Guard turn = d->turn();
    if (!d->query) {
        const Impl::Field f = d->field(i);
        switch (f.type()) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return fromDaySerial(f.real());
        case SQLITE_NULL: return {};
        default: return parseDateText(QString::fromUtf8(f.text()));
        }
    }
    if (d->readsStoredText(i))
        return parseDateText(d->stored(i));
    const QVariant v = d->query->value(i);
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QString:
    case QMetaType::QByteArray: return parseDateText(v.toString());
    default: {
        bool ok = false;
        const double serial = v.toDouble(&ok);
        return ok ? fromDaySerial(serial) : QDateTime();
    }
    }
}

std::optional<double> Recordset::daySerial(int i) const
{
    const EmbeddedConnection::Guard turn = d->turn();
    if (!d->query) {
        const Impl::Field f = d->field(i);
        switch (f.type()) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return f.real();
        case SQLITE_NULL: return std::nullopt;
        default: break;
        }
    } else {
        const QVariant v = value(i);
        if (v.isNull())
            return std::nullopt;
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong: return v.toDouble();
        default: break;
        }
    }
    const QDateTime dt = dateTime(i);
    return dt.isValid() ? std::optional<double>(toDaySerial(dt)) : std::nullopt;
}

QVariant Recordset::value(const QString& name) const { return value(d ? d->require(name) : -1); }
bool Recordset::isNull(const QString& name) const { return isNull(d ? d->require(name) : -1); }
QString Recordset::text(const QString& name) const { return text(d ? d->require(name) : -1); }
double Recordset::number(const QString& name) const { return number(d ? d->require(name) : -1); }
QDateTime Recordset::dateTime(const QString& name) const { return dateTime(d ? d->require(name) : -1); }

// ---------------------------------------------------------------- database

namespace {

std::atomic<int> g_busyTimeoutMs{5000};
std::atomic<quint64> g_connectionSeq{0};

bool isSqliteDriverName(const QString& driver)
{
    return driver.contains(u"sqlite", Qt::CaseInsensitive);
}

// The server's product name as the ODBC connection reports it (SQL_DBMS_NAME);
// empty when the driver does not say.
QString odbcDbmsName(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return {};
    SQLHANDLE dbc = *static_cast<const SQLHANDLE*>(h.constData());
    if (!dbc)
        return {};
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name - 1), &length)))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

// Binds one value on an embedded statement: dates as day serials; an invalid
// QVariant, a null text or an invalid date as NULL.
int bindSqlite(sqlite3_stmt* st, int pos, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return sqlite3_bind_null(st, pos);
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
        return sqlite3_bind_int64(st, pos, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return sqlite3_bind_double(st, pos, v.toDouble());
    case QMetaType::QDate:
        return v.toDate().isValid() ? sqlite3_bind_double(st, pos, toDaySerial(v.toDate())) : sqlite3_bind_null(st, pos);
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? sqlite3_bind_double(st, pos, toDaySerial(v.toDateTime()))
                                        : sqlite3_bind_null(st, pos);
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return b.isNull() ? sqlite3_bind_null(st, pos)
                          : sqlite3_bind_blob64(st, pos, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString t = v.toString();
        return t.isNull() ? sqlite3_bind_null(st, pos)
                          : sqlite3_bind_text16(st, pos, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

// Dates to an SQLite file through ODBC travel as day serials, as the embedded engine stores them.
QVariant odbcSqliteBind(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().isValid() ? QVariant(toDaySerial(v.toDate())) : QVariant();
    case QMetaType::QDateTime: return v.toDateTime().isValid() ? QVariant(toDaySerial(v.toDateTime())) : QVariant();
    default: return v;
    }
}

} // namespace

struct Database::Impl {
    QString connectionString;
    QString name;
    Engine engine = Engine::Embedded;
    bool sqlite = false;
    bool inTrans = false;
    QSqlDatabase db;
    EmbeddedConnection embedded;

    DbError error(const QSqlError& e, const QSqlQuery* q = nullptr) const
    {
        return dbError(e, engine, sqlite, connectionString, q);
    }

    // Prepares and binds an embedded statement; nullptr for a text with no statement.
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& binds)
    {
        StatementLog::record(sql);
        const QString text = embedded::rewriteSysdate(sql);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare16_v2(embedded.handle, text.utf16(), int(text.size() * 2), &st, nullptr) != SQLITE_OK)
            throw sqliteError(embedded.handle);
        if (!st)
            return nullptr;
        const int expected = sqlite3_bind_parameter_count(st);
        if (expected != binds.size()) {
            sqlite3_finalize(st);
            throw DbError({SQLITE_RANGE,
                           QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(expected).arg(binds.size()),
                           QStringLiteral("SQLite")});
        }
        for (int i = 0; i < binds.size(); ++i) {
            if (bindSqlite(st, i + 1, binds.at(i)) != SQLITE_OK) {
                const DbError e = sqliteError(embedded.handle);
                sqlite3_finalize(st);
                throw e;
            }
        }
        return st;
    }

    // Runs a statement through ODBC.
    void run(QSqlQuery& q, const QString& sql, const QVariantList& binds)
    {
        StatementLog::record(sql);
        const QString text = sqlite ? embedded::rewriteSysdate(sql) : sql;
        q.setForwardOnly(true);
        bool ok = false;
        if (binds.isEmpty()) {
            ok = q.exec(text);
        } else if ((ok = q.prepare(text))) {
            for (const QVariant& b : binds)
                q.addBindValue(sqlite ? odbcSqliteBind(b) : b);
            ok = q.exec();
        }
        if (!ok)
            throw error(q.lastError(), &q);
    }
};

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database()
{
    // Recordsets still open lose their rows: their statements must end before the connection.
    const QList<Recordset::Impl*> open = d->embedded.open;
    for (Recordset::Impl* rs : open)
        rs->release();
    if (d->inTrans)
        d->db.rollback();
    d->db.close();
    d->db = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->name);
}

Engine Database::engineFor(const QString& connectionString)
{
    const QString driver = rawValue(connectionString, QStringLiteral("Driver"));
    const bool embedded = driver.compare(u"SQLite3", Qt::CaseInsensitive) == 0 ||
                          driver.compare(u"SQLite", Qt::CaseInsensitive) == 0;
    return embedded ? Engine::Embedded : Engine::Odbc;
}

void Database::setBusyTimeoutMs(int ms) { g_busyTimeoutMs = std::max(0, ms); }
int Database::busyTimeoutMs() { return g_busyTimeoutMs; }

std::unique_ptr<Database> Database::open(const QString& connectionString, OpenMode mode)
{
    std::unique_ptr<Database> db(new Database);
    Impl& d = *db->d;
    d.connectionString = connectionString;
    d.engine = engineFor(connectionString);
    d.name = QStringLiteral("fin.db.%1").arg(++g_connectionSeq);

    QString file;
    if (d.engine == Engine::Embedded) {
        d.sqlite = true;
        file = connectionStringValue(connectionString, QStringLiteral("Database"));
        if (file.isEmpty())
            throw DbError({0, QStringLiteral("A conexão não indica o arquivo do banco de dados (Database=)."),
                           QStringLiteral("SQLite")});
        // SQLite would create a missing file as an empty database: a mistyped
        // path must not look like a database without rows.
        if (mode == OpenMode::Existing && file != u":memory:" && !QFileInfo(file).isFile())
            throw DbError({0, QStringLiteral("Arquivo de banco de dados não encontrado: %1").arg(file),
                           QStringLiteral("SQLite")});
        embedded::configureLibrary();
        d.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.name);
        d.db.setDatabaseName(file);
        d.db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs()));
    } else {
        // A string that names the SQLite ODBC driver gets the Oracle functions
        // as an extension and our lock timeout, unless it sets them itself. A
        // data source (DSN=) carries its own settings in odbc.ini.
        QString odbc = connectionString;
        if (isSqliteDriverName(connectionStringValue(connectionString, QStringLiteral("Driver")))) {
            const QString ext = embedded::oracleExtensionPath();
            if (!ext.isEmpty() && connectionStringValue(odbc, QStringLiteral("LoadExt")).isEmpty())
                odbc += QStringLiteral(";LoadExt=") + ext;
            if (connectionStringValue(odbc, QStringLiteral("Timeout")).isEmpty())
                odbc += QStringLiteral(";Timeout=%1").arg(busyTimeoutMs());
        }
        d.db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d.name);
        d.db.setDatabaseName(odbcDatabaseName(odbc));
    }
    if (!d.db.isValid())
        throw DbError({0, QStringLiteral("Driver de banco de dados indisponível: %1").arg(d.db.driverName()),
                       d.engine == Engine::Embedded ? QStringLiteral("SQLite") : QStringLiteral("ODBC")});
    if (!d.db.open())
        throw d.error(d.db.lastError());

    if (d.engine == Engine::Embedded) {
        const QVariant handle = d.db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw DbError({0, QStringLiteral("O driver SQLite não expõe a conexão."), QStringLiteral("SQLite")});
        d.embedded.handle = *static_cast<sqlite3* const*>(handle.constData());
        embedded::configureConnection(d.embedded.handle, file != u":memory:", busyTimeoutMs());
    } else {
        // The statements need the embedded engine's adaptation wherever the
        // server is SQLite, whichever driver or data source reached it.
        d.sqlite = isSqliteDriverName(odbcDbmsName(d.db));
    }
    return db;
}

Engine Database::engine() const { return d->engine; }
QString Database::connectionString() const { return d->connectionString; }
bool Database::isSqliteTarget() const { return d->sqlite; }
QString Database::qtConnectionName() const { return d->name; }

Recordset Database::query(const QString& sql, const QVariantList& binds)
{
    if (d->sqlite && embedded::isGrant(sql)) {
        StatementLog::record(sql);
        return Recordset();
    }
    if (d->engine == Engine::Embedded) {
        const EmbeddedConnection::Guard turn(&d->embedded);
        sqlite3_stmt* st = d->prepare(sql, binds);
        return st ? Recordset(std::make_unique<Recordset::Impl>(st, &d->embedded)) : Recordset();
    }
    QSqlQuery q(d->db);
    d->run(q, sql, binds);
    return Recordset(std::make_unique<Recordset::Impl>(std::move(q), d->sqlite));
}

int Database::execute(const QString& sql, const QVariantList& binds)
{
    if (d->sqlite && embedded::isGrant(sql)) {
        StatementLog::record(sql);
        return 0;
    }
    if (d->engine == Engine::Embedded) {
        const EmbeddedConnection::Guard turn(&d->embedded);
        sqlite3_stmt* st = d->prepare(sql, binds);
        if (!st)
            return 0;
        const sqlite3_int64 before = sqlite3_total_changes64(d->embedded.handle);
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) {
            const DbError e = sqliteError(d->embedded.handle);
            sqlite3_finalize(st);
            throw e;
        }
        sqlite3_finalize(st);
        return int(sqlite3_total_changes64(d->embedded.handle) - before);
    }
    QSqlQuery q(d->db);
    d->run(q, sql, binds);
    return std::max(0, q.numRowsAffected());
}

void Database::setProgressCallback(std::function<bool()> callback)
{
    const EmbeddedConnection::Guard turn(&d->embedded);
    d->embedded.progress = std::move(callback);
    d->embedded.installProgress();
}

void Database::interrupt()
{
    if (d->embedded.handle)
        sqlite3_interrupt(d->embedded.handle);
}

bool Database::isInterrupted(const DbError& error)
{
    return error.info().source == QStringLiteral("SQLite") && (error.info().number & 0xFF) == SQLITE_INTERRUPT;
}

void Database::beginTrans()
{
    if (d->inTrans)
        throw DbError({0, QStringLiteral("Já existe uma transação aberta nesta conexão."), QStringLiteral("Database")});
    const EmbeddedConnection::Guard turn(&d->embedded);
    if (!d->db.transaction())
        throw d->error(d->db.lastError());
    d->inTrans = true;
}

void Database::commitTrans()
{
    if (!d->inTrans)
        throw DbError({0, QStringLiteral("Não há transação aberta para confirmar."), QStringLiteral("Database")});
    // A refused commit (a lock) keeps the transaction open, so that it can be rolled back.
    const EmbeddedConnection::Guard turn(&d->embedded);
    if (!d->db.commit())
        throw d->error(d->db.lastError());
    d->inTrans = false;
}

void Database::rollback()
{
    if (!d->inTrans)
        throw DbError({0, QStringLiteral("Não há transação aberta para desfazer."), QStringLiteral("Database")});
    d->inTrans = false;
    const EmbeddedConnection::Guard turn(&d->embedded);
    if (!d->db.rollback())
        throw d->error(d->db.lastError());
}

bool Database::inTransaction() const { return d->inTrans; }

} // namespace fin
