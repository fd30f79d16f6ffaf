#pragma once
// SQL literals of the configured server, the server clock, the error box and
// the small number and date readings every screen shares. The literal routines
// read session().ServerKind; their forms live in fin::Dialect.
#include "db/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace fin {

// Date "DDMMYYYY" and date-time "DDMMYYYYHHMMSS" digit texts ("/", ":" and
// blanks between the digits are allowed) as literals of the configured server.
// An impossible date throws DbError {-1, "Data inválida", "SqlDate"}.
QString SqlDate(const QString& ddmmyyyy);
QString SqlDate(const QDate& date);
QString SqlDateTime(const QString& ddmmyyyyhhmmss);
QString SqlDateTime(const QDateTime& dateTime);
// The server's current date-time expression ("SYSDATE", "GETDATE()", "NOW(*)"),
// or the workstation's date as a literal for "SQLBASE" and "ACCESS".
QString SqlNow();
// Locale-free numeric literal: "." decimal, no thousands, "-" negatives.
// Two decimals for amounts; exchange rates pass 4.
QString SqlNumber(double value, int decimals = 2);
// Quoted text literal, embedded quotes doubled ("\" doubled too under "SYBASEANY").
QString SqlText(const QString& text);

// The server's current date and time, read through session().db() (the
// workstation's clock for "SQLBASE" and "ACCESS"). On failure shows the error
// box and gives an invalid QDateTime: callers then leave their date fields empty.
QDateTime GetServerDateTime();

// A field value as a number: null or empty gives 0; a text is read with "."
// or "," as decimal separator (when both appear, the last one is the decimal one).
double ToNumber(const QVariant& value);
// A date typed as "DD/MM/YYYY" (also "DD/MM/YY": years from 90 belong to the
// 1900s, the others to the 2000s); an invalid QDate when it names no real day.
QDate DateFromText(const QString& text);
// True when the text is a real calendar date in the form above.
bool CheckDate(const QString& text);
// The last day of the date's month.
QDate LastDayOfMonth(const QDate& date);

// The error box: context text, then "Error #  " number, a line break, and the
// description, source and program name.
void ShowError(const ErrorInfo& error, const QString& context = {});
void ShowError(const DbError& error, const QString& context = {});
// The text ShowError shows.
QString ErrorBoxText(const ErrorInfo& error, const QString& context = {});
// A failed write: a lock refusal first shows "Impossível gravar dados, Registro
// está bloqueado por outro usuário"; then the error box.
void ShowWriteError(const DbError& error, const QString& context = {});

// The program's name as the error box shows it.
QString ProgramName();
// "major.minor Rev. revision" of the running build.
QString ProgramVersionText();

} // namespace fin
