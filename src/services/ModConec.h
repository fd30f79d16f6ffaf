#pragma once
// Passwords of the suite's users and the program-version record.
// Passwords are kept as a salted, slow hash in GRLAMATR.AMATR_SENHA; the clear
// text is never stored, logged or recovered.
#include <QByteArray>
#include <QString>

namespace fin {

// Iterations of the password hash: HashPassword writes kPasswordIterations;
// VerifyPassword refuses a stored count outside the range. The highest count
// takes about a second and a half to check, room for raising the count the
// program writes without letting a stored value hold the sign-in.
inline constexpr int kPasswordIterations = 60000;
inline constexpr int kMinPasswordIterations = 10000;
inline constexpr int kMaxPasswordIterations = 1000000;

// PBKDF2-HMAC-SHA256 with a 32-byte key, the derivation of the stored form.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations);
// The stored form of a clear password (a fresh salt each call).
QString HashPassword(const QString& clear);
// True when the clear password matches the stored form.
bool VerifyPassword(const QString& clear, const QString& stored);
// False (with its message) for an empty password or one with characters outside A-Z and 0-9.
bool CheckPasswordText(const QString& text);
// Writes the running version into DocNumero for session().CompanyCode and the program code.
// A failure shows the error box, preceded by the lock message when another connection holds the row.
void RecordProgramVersion(const QString& programCode);

} // namespace fin
