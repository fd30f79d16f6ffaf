#pragma once
// The display masks of dates and times as the windows write them
// ("DD/MM/YYYY", "DD/MM/YYYY HH:MM:SS", "YYYYMMDD", "MM/YYYY" ...), turned into
// Qt's date-time formats. The grid and the formatting routines read the same
// masks, so both go through this one conversion.
#include <QString>

namespace fin {

// The Qt form of a date mask, letters in either case: "YYYY", "YY", "DD" and
// "HH" as such; "MM" is the month, or the minutes once "HH" was seen; "NN" is
// the minutes and "SS" the seconds. Any other letter is quoted (printed as
// it stands); other characters are copied.
// "DD/MM/YYYY HH:MM:SS" gives "dd/MM/yyyy HH:mm:ss".
QString MaskToQtDateFormat(const QString& mask);

} // namespace fin
