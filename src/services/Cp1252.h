#pragma once
// Windows-1252 text, which the connection settings files and the export files
// use. Qt 6.4 has no codec for it, so the table lives here.
#include <QByteArray>
#include <QString>

namespace fin {

// Bytes in Windows-1252 to text. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same value, so that decoding and encoding again give the same bytes.
QString decodeCp1252(const QByteArray& bytes);

// Text to Windows-1252. A character the code page cannot hold becomes '?';
// *lossless (when given) tells whether every character was kept.
QByteArray encodeCp1252(const QString& text, bool* lossless = nullptr);

// Text of a settings file: UTF-8 when the bytes are valid UTF-8 (a leading
// byte-order mark is dropped), Windows-1252 otherwise.
QString decodeSettingsText(const QByteArray& bytes);

} // namespace fin
