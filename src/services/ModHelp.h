#pragma once
// Help documents: folder "HELP" under the program folder, named after the window.
#include <QString>
#include <QStringList>

namespace fin {

// The program folder: setting "Pastas/Programa", else the executable's folder.
QString ProgramFolder();
// The help document for the name: the first of name + ".DOC", ".TXT", ".PDF",
// ".CHM" found in ProgramFolder() + "/HELP/" (each extension also tried in lower
// case); empty when none exists.
QString FindHelpDocument(const QString& name);
// Opens the help document: a ".CHM" through the help viewer of setting
// "Programas/Ajuda" (default "xchm") with the path as argument, the others
// through the desktop's opener. None found, or the opening fails: the error box
// with "Erro na Instalação do Aplicativo".
void ShowHelp(const QString& name);

} // namespace fin
