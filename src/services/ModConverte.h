#pragma once
// Text conversions and month names.
#include <QChar>
#include <QDate>
#include <QString>

namespace fin {

// A typed parameter in the form screens check and put into statements:
// trimmed; codes (code = true) also upper-cased, as codes are stored.
QString NormalizeInput(const QString& text, bool code = true);
// Accented letters to plain ones; the marks and signs ~ ´ ^ ` ¨ ! @ # $ % & * \ | ? { } [ ] £ ¢ § ª º ° to blanks.
QString RemoveAccents(const QString& text);
// The text without any occurrence of the character.
QString RemoveCharacter(const QString& text, QChar character);
// "Janeiro" ... "Dezembro"; empty for a month outside 1 to 12 or an invalid date.
QString GetMonthName(int month);
QString GetMonthName(const QDate& date);

} // namespace fin
