#pragma once
// The ODBC path in tests: the SQLite ODBC driver (Debian's libsqliteodbc) on
// a fixture file, reached by driver name or through a data source of an
// odbc.ini of the test's own.
#include <QString>

namespace fin::test {

// The SQLite3 ODBC driver library; empty when it is not installed.
QString sqliteOdbcLibrary();

// Writes `folder`/odbc.ini with the data source `dsn` on the SQLite file
// `databaseFile` (the SQLite3 ODBC driver by its library, the Oracle functions
// through LoadExt=) and points unixODBC's user data sources at it (ODBCINI).
// False when the driver or the extension is missing or the file cannot be written.
bool writeSqliteDataSource(const QString& folder, const QString& dsn, const QString& databaseFile);

} // namespace fin::test
