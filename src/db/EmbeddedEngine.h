#pragma once
// The embedded engine: an SQLite database that runs the Oracle-family
// statements as the screens write them. Dates are day serials (DaySerial.h).
//
// Each connection gets the Oracle functions the statements use:
//   TO_DATE(text, fmt)   -> day serial; NULL for NULL or unreadable text
//   TO_CHAR(x, fmt)      day serial as text by format; TO_CHAR(x) the text of x
//   TRUNC(x [, n])       toward zero (a date serial gives its day start)
//   MONTHS_BETWEEN(a, b) Oracle's rule
//   sysdate()            local current date-time as a serial, read once per
//                        execution of a statement (the same for all its rows)
//   NVL(a, b)
//   LIKE                 case-sensitive, as Oracle's ("%", "_", ESCAPE); SQLite's
//                        own ignores the case of A to Z
//   UPPER(x), LOWER(x)   every letter folded, not only A to Z
// Format elements: DD, MM, YYYY, YY, HH24, MI, SS; any other non-alphanumeric
// character (and "quoted text") is a separator.
//
// The same functions are built as a loadable extension (oracleExtensionPath())
// for connections that reach an SQLite file through the SQLite ODBC driver.
#include <QString>

struct sqlite3;

namespace fin::embedded {

// The statement with every bare SYSDATE (any case, outside quotes, not part of
// a longer identifier, not already called) turned into sysdate().
QString rewriteSysdate(const QString& sql);

// True for a GRANT statement (leading blanks ignored, any case): SQLite has no users.
bool isGrant(const QString& sql);

// Registers the Oracle functions on a connection; gives an SQLite result code.
int registerOracleFunctions(sqlite3* db);

// The engine's process-wide settings, before its first connection: a sort of
// up to 256 MB stays in one block of memory (see the source). Later calls, and
// a call after the engine has started, change nothing.
void configureLibrary();

// Prepares a new embedded connection: Oracle functions, busy timeout and the
// pragmas of a read-mostly reporting database. Throws DbError.
void configureConnection(sqlite3* db, bool fileDatabase, int busyTimeoutMs);

// The loadable extension with the Oracle functions: next to the program, or
// where the build put it. Empty when it cannot be found.
QString oracleExtensionPath();

} // namespace fin::embedded
