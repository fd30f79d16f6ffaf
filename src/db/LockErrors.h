#pragma once
// Which driver errors mean "another connection holds the record": the write
// may succeed later, so the caller reports a lock rather than a failure.
#include "db/Database.h"

namespace fin {

// nativeCode: the driver's native error number; sqlStates: the ODBC SQLSTATEs
// of the failed statement (empty on the embedded engine).
//   SQLite (embedded or through ODBC): SQLITE_BUSY, SQLITE_LOCKED (extended codes included)
//   ODBC: SQLSTATE HYT00 (timeout) and 40001 (serialization failure, deadlock victim);
//         SQL Server / Sybase 1205 (deadlock) and 1222 (lock timeout);
//         Oracle ORA-00054 (resource busy), ORA-00060 (deadlock), ORA-30006 (lock wait timeout).
bool isLockError(Engine engine, bool sqliteTarget, long nativeCode, const QStringList& sqlStates);

// Why a write was refused, by the same driver facts: a lock (isLockError), or
//   a duplicate key: SQLite SQLITE_CONSTRAINT_PRIMARYKEY / _UNIQUE; SQLSTATE 23505;
//     SQL Server / Sybase 2627 and 2601; SQL Anywhere -193 and -196; Oracle ORA-00001;
//   a row that others refer to: SQLite SQLITE_CONSTRAINT_FOREIGNKEY; SQLSTATE 23503;
//     SQL Server / Sybase 547 (and Sybase 546); SQL Anywhere -198; Oracle ORA-02292.
// Refusal::None for every other error.
Refusal classifyRefusal(Engine engine, bool sqliteTarget, long nativeCode, const QStringList& sqlStates);

} // namespace fin
