#pragma once
// "Now" as the program reads it where no server answers: the embedded engine's
// sysdate() (and so GetServerDateTime on that engine), the workstation clock
// of the server kinds that have none, and the print header's fallback.
//
// Test hook: setFixedClock() pins that instant, so that printed dates, days
// late, row colours and conversion dates do not move with the calendar. The
// loadable extension of the ODBC path has its own copy of the clock and is not
// pinned by it.
#include <QDateTime>

namespace fin {

// The local date and time: the fixed instant while a test has set one.
QDateTime clockNow();

// Tests only: clockNow() answers `instant` (to the second) until this is
// called again with an invalid QDateTime, which gives the real clock back.
void setFixedClock(const QDateTime& instant);

} // namespace fin
