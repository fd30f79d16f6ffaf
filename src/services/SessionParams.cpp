/*
 * Keeps one session and one handover record per process; resetSession() assigns over them, so
 * references to the records stay valid.
 */
#include "services/SessionParams.h"

namespace fin {

Database& SessionParams::db() const
{
    if (!database)
        throw DbError({-1, QStringLiteral("É necessário selecionar uma conexão."), QStringLiteral("SessionParams")});
    return *database;
}

void SessionParams::setDatabase(std::unique_ptr<Database> db)
{
    database = std::shared_ptr<Database>(std::move(db));
    // Passes a plain pointer, so the workspace must be repointed after each replacement.
    workspace.setDatabase(database.get());
}

SessionParams& session()
{
    static SessionParams s;
    return s;
}

ScreenHandover& handover()
{
    static ScreenHandover h;
    return h;
}

void resetSession()
{
    session() = SessionParams();
    handover() = ScreenHandover();
}

} // namespace fin
