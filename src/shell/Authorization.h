#pragma once
// Menu authorisation: the function codes a user holds in a company
// (`AutorizaMatr`), read in one statement, and the rule that makes a menu item
// usable or withheld.
#include <QSet>
#include <QString>

class QAction;

namespace fin {

class UserAuthorizations {
public:
    // All `AutorizaMatr` rows of session().UserId and session().CompanyCode, in
    // one statement with the keys bound. Throws DbError.
    static UserAuthorizations read();
    // What a failed read leaves: no function allowed.
    static UserAuthorizations denyAll();

    // A user without rows for the company uses every function; a user with rows
    // only the codes he holds. Codes are compared as eight-character texts.
    bool allows(const QString& functionCode) const;
    bool hasRows() const { return !m_codes.isEmpty(); }

private:
    QSet<QString> m_codes;   // eight characters each
    bool m_denyAll = false;
};

// Shows and enables the item when the user may use the function, else hides
// and disables it; `withinReach` false (a menu above it is withheld) withholds
// it too. Gives whether the item is usable.
bool AuthorizeMenuItem(QAction* item, const QString& functionCode, const UserAuthorizations& authorizations,
                       bool withinReach = true);

// Context text of an activation whose parameters could not be read.
inline constexpr char kActivationErrorText[] =
    "Parâmetros não cadastrados corretamente, verifique e corrija antes de prosseguir.";

} // namespace fin
