#pragma once
// The user's pending notifications (`NOTIFICACOES`), written by the suite's
// other programs and shown when the main window becomes active.
#include <QString>

namespace fin {

// Shows the user's notifications in one message box. `lastShown` holds the text
// this routine showed before: the same text is not shown again (closing the box
// re-activates the main window, which must not bring it back), a changed one is,
// and with no notifications it is cleared. A failed read shows the error box
// with "Erro na obtenção de Notificações do usuario" and keeps `lastShown`.
void ShowUserNotifications(QString& lastShown);

} // namespace fin
