#pragma once
// Databases for tests: an empty embedded database with the whole schema, opened
// as the session's connection, and the small demo database built once per process.
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

namespace fin::test {

// Opens the embedded database at `path` into fin::session() (after a reset):
// ServerKind "ORACLE", ConnectionString "Driver=SQLite3;Database=<path>".
// The file must exist unless `mode` is OpenMode::Create.
void openSessionOn(const QString& path, const QString& userId, const QString& companyCode,
                   OpenMode mode = OpenMode::Existing);

// An embedded database in a temporary folder with every table and index,
// opened into fin::session() (ServerKind "ORACLE", ConnectionString
// "Driver=SQLite3;Database=<path>", the given user and company).
// The destructor closes the connection and resets the session.
class TempDatabase {
public:
    explicit TempDatabase(const QString& userId = QStringLiteral("ADMIN"),
                          const QString& companyCode = QStringLiteral("01"));
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    QString path() const;
    QString connectionString() const;
    Database& db() const;                  // the session's connection

    void setUserId(const QString& userId);
    void setCompanyCode(const QString& companyCode);

    // insertRow on the session's connection: codes padded, dates as day serials.
    void insert(const QString& table, const QVariantMap& values) const;
    // A count of rows of a table, optionally with a WHERE clause and its binds.
    int count(const QString& table, const QString& where = {}, const QVariantList& binds = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The small demo database (fixed seed, built for the current day so that the
// server clock sees open instalments both overdue and not yet due), built once
// per test process into a temporary folder. Tests must not write to it.
class DemoDatabase {
public:
    static QString path();
    static QString connectionString();
    static QDate today();                 // the reference day the demo was built for
    // Opens it into fin::session() as TempDatabase does; the caller resets the session.
    static void openSession(const QString& userId = QStringLiteral("ADMIN"),
                            const QString& companyCode = QStringLiteral("01"));
};

} // namespace fin::test
