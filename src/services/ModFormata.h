#pragma once
// Display masks: registration numbers, ledger accounts, address lines, and
// the number and date masks of the screens and printouts.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace fin {

// 14 digits as "99.999.999/9999-99" (fewer digits are zero-padded on the left;
// non-digits are ignored; empty when there is no digit).
QString FormatCnpj(const QString& digits);
// 11 digits as "999.999.999-99" (same padding rules).
QString FormatCpf(const QString& digits);
// The code laid into a mask: each "9" takes the next character of the code,
// any other mask character is copied. The first form uses session().AccountMask.
QString FormatAccountCode(const QString& code);
QString FormatAccountCode(const QString& code, const QString& mask);
// "street,number - complement - district"; parts are trimmed and empty parts
// are left out with their separator.
QString FormatAddress(const QString& street, const QString& number,
                      const QString& complement, const QString& district);

// A number in a mask such as "#,###,###,##0.00", "###,###,##0.00",
// "#,###,###,##0", "#########0.00", "########0.0000" or "#,###", written with
// Brazilian separators ("," decimal, "." thousands). In the mask, "0" is a
// digit always written, "#" a digit written when significant, "," asks for
// thousands grouping and "." places the decimals; other characters before or
// after the digits are copied. Never "-0,00".
QString FormatNumber(double value, const QString& mask);

// A date or date-time in "DD/MM/YYYY", "DDMMYYYY", "YYYYMMDD",
// "DD/MM/YYYY HH:MM" (also "DD/MM/YYYY HH:MM:SS", "MM/YYYY", "YYYYMM");
// empty for an invalid value.
QString FormatDate(const QDate& date, const QString& format = QStringLiteral("DD/MM/YYYY"));
QString FormatDate(const QDateTime& dateTime, const QString& format = QStringLiteral("DD/MM/YYYY"));

} // namespace fin
