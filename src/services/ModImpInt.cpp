/*
 * Reads and writes one remembered folder per company, user and option, and judges whether a folder
 * can be used. GetUserFolder and SaveUserFolder share keyCondition, so both address a row by the
 * same padded key. UserFolderOrProgramFolder chains the read, the check and the fallback. A
 * DbError from the statements ends here in an error box and an empty or false result.
 */
#include "services/ModImpInt.h"

#include "db/Schema.h"
#include "services/ModCMDFoc.h"
#include "services/ModHelp.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/SessionParams.h"

#include <QDir>

namespace fin {

namespace {

const QString kTable = QStringLiteral("PARAMIMPINT");
// The error box context: the message on its own line above the error.
const QString kFolderError = QStringLiteral("Erro na obtenção do Diretório padrão do usuário\n");

// The WHERE clause of one company, user and option, each code padded to its width.
QString keyCondition(const QString& company, const QString& user, const QString& option)
{
    const auto key = [](const QString& column, const QString& value) {
        // The padding must agree with the INSERT in SaveUserFolder, which uses the same
        // columnWidth, so that a stored row is found again.
        return column + QStringLiteral(" = ") + SqlText(padCode(value, columnWidth(kTable, column)));
    };
    return QStringLiteral(" WHERE ") + key(QStringLiteral("CodigoEmp"), company) + QStringLiteral(" AND ")
        + key(QStringLiteral("CodigoMatricula"), user) + QStringLiteral(" AND ")
        + key(QStringLiteral("OPCAO"), option);
}

} // namespace

QString GetUserFolder(const QString& option)
{
    const SessionParams& s = session();
    try {
        Recordset rs = s.db().query(QStringLiteral("SELECT LocalAnexo FROM PARAMIMPINT")
                                    + keyCondition(s.CompanyCode, s.UserId, option));
        return rs.next() ? CleanPath(rs.text(0)) : QString();
    } catch (const DbError& e) {
        ShowError(e, kFolderError);
        return {};
    }
}

bool SaveUserFolder(const QString& folder, const QString& option, const QString& user)
{
    SessionParams& s = session();
    // The user is the parameter here, while GetUserFolder reads for the session's UserId; a folder
    // saved for another user is not the one this session reads back.
    const QString where = keyCondition(s.CompanyCode, user, option);
    // SqlText doubles each "\" itself under "SYBASEANY".
    const QString value = SqlText(folder);
    try {
        Database& db = s.db();
        // The existence test and the write that depends on it share one transaction, so the choice
        // between UPDATE and INSERT and its outcome stand or fall together.
        inTransaction(db, [&] {
            const bool exists = db.query(QStringLiteral("SELECT * FROM PARAMIMPINT") + where).next();
            if (exists) {
                db.execute(QStringLiteral("UPDATE PARAMIMPINT SET LOCALANEXO = ") + value + where);
            } else {
                const auto padded = [&](const QString& column, const QString& v) {
                    return SqlText(padCode(v, columnWidth(kTable, column)));
                };
                db.execute(QStringLiteral("INSERT INTO PARAMIMPINT (CodigoEmp, CodigoMatricula, OPCAO, LOCALANEXO) "
                                          "VALUES (")
                           + padded(QStringLiteral("CodigoEmp"), s.CompanyCode) + QStringLiteral(", ")
                           + padded(QStringLiteral("CodigoMatricula"), user) + QStringLiteral(", ")
                           + padded(QStringLiteral("OPCAO"), option) + QStringLiteral(", ") + value
                           + QStringLiteral(")"));
            }
        });
        return true;
    } catch (const DbError& e) {
        ShowWriteError(e, kFolderError);
        return false;
    }
}

QString GetPathFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // "/a/b.txt" gives "/a". For "/b.txt" the slash is at 0 and left(0) would be empty, hence the
    // separate case for the root.
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool IsUsableFolder(const QString& folder)
{
    // Existence alone is not enough: a relative name would be looked up from the current directory
    // and could exist there by chance.
    return folder.startsWith(u'/') && DirectoryExists(folder);
}

QString UserFolderOrProgramFolder(const QString& option)
{
    const QString folder = GetUserFolder(option);
    // An empty folder, from a missing row or a failed read, does not begin with "/" and so leads
    // to the program folder too.
    return IsUsableFolder(folder) ? folder : ProgramFolder();
}

} // namespace fin
