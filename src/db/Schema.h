#pragma once
// The schema of the suite's tables that this module reads or writes: columns,
// types, widths and keys. It is written as SQL in src/db/schema/*.sql (compiled
// in under ":/schema/", read in name order) and parsed once. The embedded
// engine's tables are created from it; fixtures and the demo generator insert
// through it so that code columns are stored blank-padded to their width.
//
// The files hold CREATE TABLE and CREATE [UNIQUE] INDEX statements, ";" ends a
// statement (outside quotes), "--" starts a comment. Column types: CHAR(n),
// VARCHAR(n), INTEGER, NUMERIC(p,s), DATETIME, TEXT; a column may carry
// NOT NULL and DEFAULT <literal>; the key is a PRIMARY KEY (...) clause.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

namespace fin {

class Database;

enum class ColType { Char, VarChar, Integer, Numeric, DateTime, Text };

struct Column {
    QString name;
    ColType type = ColType::Char;
    int width = 0;          // characters for Char/VarChar; 0 otherwise
    int precision = 0;      // Numeric(p, s)
    int scale = 0;
    bool notNull = false;
    QString defaultSql;     // DEFAULT clause as written; empty when none
};

struct Index {
    QString name;
    QStringList columns;
    bool unique = false;
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    QList<Index> indexes;
    const Column* column(const QString& name) const; // case-insensitive; nullptr when absent
};

// Parses schema text (the statements of one or more files). Throws DbError
// naming the statement for anything it cannot read, for a table defined twice,
// and for a key or index over a column the table lacks.
QList<Table> parseSchema(const QString& sqlText);

// The tables of every ":/schema/*.sql" resource, parsed once. Throws DbError
// when the compiled-in schema cannot be read.
const QList<Table>& schemaTables();
const Table* findTable(const QString& name);            // case-insensitive
int columnWidth(const QString& table, const QString& column); // 0 when unknown or not a code column

// Blank-pads (or cuts) a code to its width.
QString padCode(const QString& value, int width);

// The statement that creates a table on the embedded engine: CREATE TABLE IF
// NOT EXISTS with the declared types (Numeric columns as REAL, so that whole
// amounts never divide as integers); a Char column without its own DEFAULT
// defaults to blanks of its width and a Numeric or Integer one to 0, so that
// rows written without them hold blank codes and zero amounts. Without its key
// when `withKey` is false (see SchemaPart::BulkLoadTables).
QString createTableSql(const Table& table, bool withKey = true);

// Tables: every table with its key. Indexes: every index. All: both.
// BulkLoadTables: the tables without their keys; the Indexes step then builds
// the key of such a table as the unique index "pk_<table>". Loading many rows
// is much faster that way: BulkLoadTables, the rows, then Indexes.
enum class SchemaPart { Tables = 1, Indexes = 2, All = 3, BulkLoadTables = 4 };

// Creates the tables and indexes on an embedded database (IF NOT EXISTS), inside
// one transaction (or inside the caller's, when one is open). A table that
// exists without some of the columns gains them. Running it again is harmless.
void createSchema(Database& db, SchemaPart part = SchemaPart::All);

// Inserts one row; Char columns are padded to their width, empty dates stored as NULL,
// QDate/QDateTime values stored as day serials on the embedded engine. Columns left
// out take their defaults (see createTableSql). Throws DbError for an unknown table
// or column and for a date text it cannot read.
void insertRow(Database& db, const QString& table, const QVariantMap& values);

// Bulk writer of one table on the embedded engine: one prepared INSERT, run
// once per row, with the conversions of insertRow. Use it inside a transaction
// for speed; it must not outlive the Database.
class RowWriter {
public:
    // Throws DbError for an unknown table or column, or when `db` is not the embedded engine.
    RowWriter(Database& db, const QString& table, const QStringList& columns);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // One row, values in the order of the columns. Throws DbError.
    void add(const QVariantList& values);
    qint64 rowsWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fin
