#pragma once
// Amounts rounded to their cents the same way on every path.
//
// The servers keep amounts as decimals, so a net value that adds up to
// 22579.095 rounds to 22579.10 there; the embedded engine adds binary doubles
// and holds 22579.0949999..., which a plain rounding would take to 22579.09.
// roundCents() rounds the value as the decimal it stands for: its 15
// significant digits (all a double holds reliably), then half away from zero
// to two decimals. Every amount that enters a grid, a total, a print or an
// export goes through it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fin {

inline double roundCents(double value)
{
    if (value == 0.0)
        return 0.0; // never a negative zero ("-0,00")
    if (!std::isfinite(value))
        return value;
    // Most amounts are far from a half cent: there the binary and the decimal
    // roundings agree, and the decimal form (a printed number) is not needed.
    const double magnitude = std::fabs(value);
    if (magnitude < 1e12) {
        const double cents = magnitude * 100.0;
        const double fraction = cents - std::floor(cents);
        if (std::fabs(fraction - 0.5) > 1e-6 + cents * 1e-13) {
            const double rounded = std::floor(cents + 0.5);
            return rounded == 0.0 ? 0.0 : std::copysign(rounded / 100.0, value);
        }
    }
    // d.dddddddddddddde±x: the 15 significant digits and the decimal exponent.
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    std::int64_t digits = 0;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + (*p - '0');
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // value = digits × 10^(exponent - 14); in cents, digits × 10^(exponent - 12).
    const int drop = 12 - exponent;
    if (drop <= 0) // no digit below the cents: the decimal form as it is
        return std::copysign(std::strtod(text, nullptr), value);
    if (drop > 15) // below 0.001: rounds to zero
        return 0.0;
    std::int64_t scale = 1;
    for (int i = 0; i < drop; ++i)
        scale *= 10;
    std::int64_t cents = digits / scale;
    if ((digits % scale) * 2 >= scale)
        ++cents;
    if (cents == 0)
        return 0.0;
    return std::copysign(double(cents) / 100.0, value);
}

} // namespace fin
