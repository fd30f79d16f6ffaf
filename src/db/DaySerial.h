#pragma once
// Day serials: days counted from 1899-12-30 00:00, the time of day as the
// fraction. Calendar arithmetic only, no time zone: shared by the database
// layer and the SQL functions of the embedded engine.
#include <QDate>
#include <cmath>

namespace fin::serial {

inline constexpr qint64 kEpochJulianDay = 2415019; // 1899-12-30
inline constexpr int kSecondsPerDay = 86400;

struct Stamp {
    QDate date;
    int seconds = 0; // since midnight, rounded to the second
};

// Splits a serial into its calendar day and second of the day; an invalid date when out of range.
inline Stamp split(double serial)
{
    if (!std::isfinite(serial) || std::fabs(serial) > 1e8)
        return {};
    double day = std::floor(serial);
    qint64 seconds = std::llround((serial - day) * kSecondsPerDay);
    qint64 days = qint64(day);
    if (seconds >= kSecondsPerDay) {
        ++days;
        seconds -= kSecondsPerDay;
    }
    return {QDate::fromJulianDay(kEpochJulianDay + days), int(seconds)};
}

inline double make(const QDate& date, double secondsOfDay = 0)
{
    return double(date.toJulianDay() - kEpochJulianDay) + secondsOfDay / kSecondsPerDay;
}

} // namespace fin::serial
