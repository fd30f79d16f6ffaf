#pragma once
// The program's own regional settings: Brazilian Portuguese, short date
// "dd/MM/yyyy", "," decimal and "." thousands. Installed as the process's
// default locale at start-up; the workstation's settings are never written.
#include <QLocale>

namespace fin {

inline constexpr char kShortDateFormat[] = "dd/MM/yyyy";

QLocale programLocale();
void installProgramLocale();   // QLocale::setDefault(programLocale())

} // namespace fin
