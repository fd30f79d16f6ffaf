/*
 * Runs an entry window's checks up to the first failure, and its SQL statement as one transaction
 * whose outcome is shown to the user and returned.
 */
#include "queries/EntryWindow.h"

#include "db/Database.h"
#include "platform/Messages.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

namespace fin {

EntryCheckFailure RunEntryChecks(const QList<EntryCheck>& checks)
{
    for (const EntryCheck& c : checks) {
        // An entry without a function counts as passed; checks after a failing one are not run.
        const QString message = c.check ? c.check() : QString();
        if (!message.isEmpty())
            return {c.field, message};
    }
    return {};
}

EntryWriteResult RunEntryWrite(const QString& sql, const EntryWriteMessages& messages)
{
    Workspace& ws = session().workspace;
    try {
        Database& db = session().db();
        if (!ws.database())
            ws.setDatabase(&db);
        ws.BeginTrans();
        try {
            db.execute(sql);
            ws.CommitTrans();
        } catch (...) {
            // A failing rollback is swallowed so that the rethrow below still carries the
            // statement's own error, which decides the message shown.
            try {
                ws.Rollback();
            } catch (...) {
            }
            throw;
        }
        return EntryWriteResult::Written;
    } catch (const DbError& e) {
        const QString refusal = e.refusal() == Refusal::Lock           ? messages.locked
                              : e.refusal() == Refusal::DuplicateKey   ? messages.duplicate
                              : e.refusal() == Refusal::Referenced     ? messages.referenced
                                                                       : QString();
        // A refusal with no text of its own is handled like any other error and returns Failed,
        // not Refused.
        if (!refusal.isEmpty()) {
            showMessage(refusal, MsgIcon::Warning);
            return EntryWriteResult::Refused;
        }
        ShowError(e, messages.errorContext);
        return EntryWriteResult::Failed;
    }
}

} // namespace fin
