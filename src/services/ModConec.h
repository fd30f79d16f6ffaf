#pragma once
// Passwords of the suite's users and the program-version record.
// Passwords are kept as a salted, slow hash in GRLAMATR.AMATR_SENHA; the clear
// text is never stored, logged or recovered.
#include <QString>

namespace fin {

// The stored form of a clear password (a fresh salt each call).
QString HashPassword(const QString& clear);
// True when the clear password matches the stored form.
bool VerifyPassword(const QString& clear, const QString& stored);
// False (with its message) for an empty password or one with characters outside A-Z and 0-9.
bool CheckPasswordText(const QString& text);
// Writes the running version into DocNumero for session().CompanyCode and the program code.
void RecordProgramVersion(const QString& programCode);

} // namespace fin
