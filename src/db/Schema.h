#pragma once
// The schema of the suite's tables that this module reads or writes: columns,
// types, widths and keys, described once in C++. The embedded engine's tables
// are created from it; fixtures and the demo generator insert through it so
// that code columns are stored blank-padded to their width.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace fin {

class Database;

enum class ColType { Char, VarChar, Integer, Numeric, DateTime, Text };

struct Column {
    QString name;
    ColType type = ColType::Char;
    int width = 0;          // characters for Char/VarChar; 0 otherwise
};

struct Table {
    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    QList<QStringList> indexes;
    const Column* column(const QString& name) const; // case-insensitive; nullptr when absent
};

const QList<Table>& schemaTables();
const Table* findTable(const QString& name);            // case-insensitive
int columnWidth(const QString& table, const QString& column); // 0 when unknown or not a code column

// Blank-pads (or cuts) a code to its width.
QString padCode(const QString& value, int width);

// Creates every table and index on an embedded database (CREATE TABLE IF NOT EXISTS).
void createSchema(Database& db);

// Inserts one row; Char columns are padded to their width, empty dates stored as NULL,
// QDate/QDateTime values stored as day serials on the embedded engine.
void insertRow(Database& db, const QString& table, const QVariantMap& values);

} // namespace fin
