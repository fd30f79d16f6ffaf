/*
 * Decides which menu items a user may use: read() loads the held codes, allows() checks one code
 * against them, and AuthorizeMenuItem() applies the answer to the action. Codes get the same
 * padding when stored and when looked up, so the two compare equal.
 */
#include "shell/Authorization.h"

#include "db/Schema.h"
#include "services/SessionParams.h"

#include <QAction>

namespace fin {

namespace {

QString asFunctionCode(const QString& code)
{
    return padCode(code, 8);
}

} // namespace

UserAuthorizations UserAuthorizations::read()
{
    const SessionParams& s = session();
    Recordset rs = s.db().query(QStringLiteral("SELECT Funcao FROM AutorizaMatr WHERE CodigoEmp = ? AND Matricula = ?"),
                                {padCode(s.CompanyCode, 2), padCode(s.UserId, 15)});
    UserAuthorizations a;
    while (rs.next())
        a.m_codes.insert(asFunctionCode(rs.text(0)));
    return a;
}

UserAuthorizations UserAuthorizations::denyAll()
{
    UserAuthorizations a;
    a.m_denyAll = true;
    return a;
}

bool UserAuthorizations::allows(const QString& functionCode) const
{
    // Tested first, because denyAll() leaves the set empty, and an empty set allows every code.
    if (m_denyAll)
        return false;
    return m_codes.isEmpty() || m_codes.contains(asFunctionCode(functionCode));
}

bool AuthorizeMenuItem(QAction* item, const QString& functionCode, const UserAuthorizations& authorizations,
                       bool withinReach)
{
    const bool usable = withinReach && authorizations.allows(functionCode);
    item->setVisible(usable);
    item->setEnabled(usable);
    return usable;
}

} // namespace fin
