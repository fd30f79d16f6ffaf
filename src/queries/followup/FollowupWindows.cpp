/*
 * Registers how the follow-up windows are created by name. The history window's opener ignores its
 * arguments, frmMovRecAco's passes them on to the window, and the partner sheet registers through
 * its own function.
 */
#include "queries/followup/FollowupWindows.h"

#include "queries/followup/frmConEmpHis.h"
#include "queries/followup/frmConsEmpDetalhe.h"
#include "queries/followup/frmMovRecAco.h"
#include "services/WindowOpeners.h"

namespace fin {

void registerFollowupWindows()
{
    registerOpener(QStringLiteral("frmConEmpHis"), [](const QVariantMap&) -> QWidget* { return new frmConEmpHis; });
    registerOpener(QStringLiteral("frmMovRecAco"),
                   [](const QVariantMap& arguments) -> QWidget* { return new frmMovRecAco(arguments); });
    registerPartnerSheet();
}

} // namespace fin
