#pragma once
// The database roles every window uses: one shared connection (`Database`),
// its transaction bracket (`Workspace`) and forward-only recordsets that read
// fields by name, case-insensitively. Screens never touch QSqlDatabase.
//
// A connection string naming the SQLite driver ("Driver=SQLite3;Database=path")
// opens the embedded engine natively; any other string goes to ODBC.
// Every failure throws fin::DbError.
#include "db/DbError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUtf8StringView>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

namespace fin {

enum class Engine { Embedded, Odbc };

// Statement log for tests and diagnostics: off by default.
class StatementLog {
public:
    static void setEnabled(bool on);
    static bool enabled();
    static void clear();
    static QStringList statements();   // texts in the order they ran
    static int count();
    static int count(const QString& containing); // statements whose text contains the given text
    static void record(const QString& sql);
};

// One row source, read forward only. Field lookup by name ignores case.
// Typed accessors: a NULL field reads as empty text, 0 or an invalid date-time;
// isNull() tells NULL apart from an empty value. Accessors by index are cheap
// (no lookup, nothing cached); accessors by name look the index up.
// A recordset belongs to its Database: one that outlives it reads as ended.
class Recordset {
public:
    Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    bool next();                        // advance; false at the end
    // From here on the rows are read ahead on a second thread (embedded engine;
    // nothing elsewhere): the engine finds the next rows while the caller works
    // on the current one, and the fields read as they would from the statement.
    // The connection's progress callback is then asked on this thread while
    // rows are awaited (its stop interrupts the statement as usual). For a
    // caller that changes nothing the statement reads until its last row.
    void readAhead();
    bool eof() const;                   // true before the first next() of an empty set, and after the end
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const; // -1 when absent

    QVariant value(int i) const;
    QVariant value(const QString& name) const;  // throws DbError when the field does not exist
    bool isNull(int i) const;
    bool isNull(const QString& name) const;
    QString text(int i) const;                   // right-trimmed is NOT applied: codes keep their padding
    QString text(const QString& name) const;
    // The field's text as UTF-8 without a copy, for readers that store it at
    // once (the result grid): valid until next() or the next read of the same
    // field. The text is that of text(): NULL gives an empty view.
    QUtf8StringView utf8(int i) const;
    double number(int i) const;                  // NULL or empty gives 0
    double number(const QString& name) const;
    QDateTime dateTime(int i) const;             // day serial, native date-time or text; NULL gives invalid
    QDateTime dateTime(const QString& name) const;
    // A date field as a day serial: a number as it stands, a native date-time or
    // a text as dateTime() reads it; no value for NULL or an unreadable text.
    std::optional<double> daySerial(int i) const;

    // Implementation detail for the database layer.
    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> d;
};

// Whether opening the embedded engine may create its file: only the demo
// generator and test fixtures create databases; every other open needs an
// existing file.
enum class OpenMode { Existing, Create };

class Database {
public:
    // Opens a connection. Throws DbError with the driver's message (never the
    // password). On the embedded engine a file that does not exist is refused
    // with "Arquivo de banco de dados não encontrado: <path>" unless `mode` is Create.
    static std::unique_ptr<Database> open(const QString& connectionString, OpenMode mode = OpenMode::Existing);
    ~Database();

    // The engine a connection string selects: Embedded when its Driver= value is
    // SQLite3 or SQLite (any case, no braces), Odbc otherwise.
    static Engine engineFor(const QString& connectionString);
    // How long a write waits for another connection's lock before it fails as locked.
    // Applies to connections opened afterwards. Default 5000 ms.
    static void setBusyTimeoutMs(int ms);
    static int busyTimeoutMs();

    Engine engine() const;
    QString connectionString() const;
    // True when the statements run on SQLite: the embedded engine, or an ODBC
    // connection whose server reports itself as SQLite (SQL_DBMS_NAME), however
    // it was named (a driver, a DSN). SYSDATE and GRANT are then adapted before
    // they run, and its date columns are read as day numbers.
    bool isSqliteTarget() const;

    // The connection string as QODBC must be given it so that the driver manager
    // receives `connectionString` as typed. QODBC passes a string holding
    // "DRIVER=" or "SERVER=" unchanged and puts "DSN=" before any other (and
    // "FILEDSN=" before one that mentions ".dsn"), so a string of the form
    // "DSN=name;UID=...;PWD=..." goes without its leading "DSN=" (which QODBC
    // writes back). A DSN entry that is not the first one is moved to the front.
    static QString odbcDatabaseName(const QString& connectionString);

    // Runs a SELECT; binds are positional ("?").
    Recordset query(const QString& sql, const QVariantList& binds = {});
    // Runs a statement that returns no rows; gives the number of rows affected.
    int execute(const QString& sql, const QVariantList& binds = {});

    // Long statements. On the embedded engine `callback` is asked about every
    // few thousand engine steps while a statement runs, also before its first
    // row; true from it interrupts the statement, which then fails with an
    // error isInterrupted() recognises. An empty callback removes it. ODBC
    // connections install nothing: their callers look between rows.
    void setProgressCallback(std::function<bool()> callback);
    // Interrupts the statement running on the embedded engine (a no-op elsewhere).
    void interrupt();
    // Whether the error is that of an interrupted statement.
    static bool isInterrupted(const DbError& error);

    void beginTrans();
    void commitTrans();
    void rollback();
    bool inTransaction() const;

    // Name of the underlying Qt connection, for the database layer and tests only.
    QString qtConnectionName() const;

private:
    Database();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The transaction bracket of the shared connection.
class Workspace {
public:
    explicit Workspace(Database* db = nullptr) : m_db(db) {}
    void setDatabase(Database* db) { m_db = db; }
    Database* database() const { return m_db; }
    void BeginTrans() { m_db->beginTrans(); }
    void CommitTrans() { m_db->commitTrans(); }
    void Rollback() { m_db->rollback(); }

private:
    Database* m_db;
};

// Runs `body` inside a transaction; rolls back and rethrows on any exception.
template <class F>
void inTransaction(Database& db, F&& body)
{
    db.beginTrans();
    try {
        body();
        db.commitTrans();
    } catch (...) {
        try { db.rollback(); } catch (...) {}
        throw;
    }
}

// Dates on the embedded engine are REAL day numbers counted from 1899-12-30 00:00.
double toDaySerial(const QDateTime& dt);
double toDaySerial(const QDate& d);
QDateTime fromDaySerial(double serial);

// Connection strings are "Key=Value;Key=Value" (keys case-insensitive); a value
// in braces may hold ";" ("}}" inside is a literal brace; a brace left open
// runs to the end). The three routines below read a string with one parser, so
// that masking and unmasking always agree on where each value starts and ends.
//
// The value of the first entry of the key, its braces removed; empty when absent.
QString connectionStringValue(const QString& connectionString, const QString& key);
// The connection string with the values of PWD= and Password= (any case) replaced by "****".
QString maskPassword(const QString& connectionString);
// The edited form of a masked string with each password value still "****"
// given back the value of the same key and occurrence (the first PWD=, the
// second PWD=, ...) of the original, so that maskPassword() then
// unmaskPassword() of an unchanged text gives the original string exactly.
QString unmaskPassword(const QString& edited, const QString& original);

} // namespace fin
