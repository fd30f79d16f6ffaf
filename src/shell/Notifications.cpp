#include "shell/Notifications.h"

#include "db/Schema.h"
#include "platform/Messages.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QStringList>

namespace fin {

namespace {

// The texts of the user's notifications, one per line; empty when there are none.
QString readUserNotifications()
{
    Recordset rs = session().db().query(QStringLiteral("SELECT NOTIFICACAO FROM NOTIFICACOES WHERE Matricula = ?"),
                                        {padCode(session().UserId, 15)});
    QStringList texts;
    while (rs.next())
        texts << rs.text(0).trimmed();
    return texts.join(u'\n');
}

} // namespace

void ShowUserNotifications(QString& lastShown)
{
    QString pending;
    try {
        pending = readUserNotifications();
    } catch (const DbError& e) {
        ShowError(e, QStringLiteral("Erro na obtenção de Notificações do usuario\n"));
        return;
    }
    // Keep what is pending before the box opens: the box's closing re-activates
    // the main window, which calls this again.
    const bool show = !pending.isEmpty() && pending != lastShown;
    lastShown = pending;
    if (show)
        showMessage(pending, MsgIcon::Information);
}

} // namespace fin
