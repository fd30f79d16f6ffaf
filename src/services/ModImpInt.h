#pragma once
// Per-user folders: the folder a user chose last time for a purpose (grid
// export, follow-up attachments), remembered per company, user and option in
// PARAMIMPINT, and the checks a folder passes before a file choice starts there.
//
// Paths are the workstation's (Linux) paths: a folder is usable when it is an
// absolute path of a folder that exists.
#include <QString>

namespace fin {

// Option codes (ten characters, blank-padded).
inline const QString kUserFolderGridExport = QStringLiteral("EXPGRID   ");
inline const QString kUserFolderFollowUp = QStringLiteral("CRBACOCOB ");

// The folder stored for the session's CompanyCode and UserId under the option,
// through CleanPath; empty when there is none. A failing read shows the error
// box with "Erro na obtenção do Diretório padrão do usuário" and gives empty.
QString GetUserFolder(const QString& option);
// Stores the folder for the session's company, the user and the option: inserts
// the row when there is none, else updates its LOCALANEXO, in one transaction.
// A failure is rolled back and shown (a lock refusal with "Impossível gravar
// dados, Registro está bloqueado por outro usuário", then the error box); false then.
bool SaveUserFolder(const QString& folder, const QString& option, const QString& user);
// The folder part of a full file path (up to the last "/", which is left out;
// "/" itself for a file at the root); empty when the path has no "/".
QString GetPathFolder(const QString& path);
// True when the folder is an absolute path and exists as a folder.
bool IsUsableFolder(const QString& folder);
// Where a file choice for the option starts: the remembered folder when it is
// usable, else the program folder.
QString UserFolderOrProgramFolder(const QString& option);

} // namespace fin
