/*
 * Ties each overview's menu name to a function that creates its window, so a window can be opened
 * by name without the caller knowing its class.
 */
#include "queries/overviews/RegisterOverviews.h"

#include "queries/overviews/CompanyDashboard.h"
#include "queries/overviews/KeyedSummary.h"
#include "queries/overviews/MonthDashboard.h"
#include "queries/overviews/frmConApCSitu.h"
#include "queries/overviews/frmConPosGrp.h"
#include "services/WindowOpeners.h"

namespace fin {

namespace {

template <class Window>
void menuWindow(const char* name)
{
    // The parameter map is ignored, so Window must be constructible without arguments. Every call
    // creates a new window and keeps no pointer to it.
    registerOpener(QString::fromLatin1(name), [](const QVariantMap&) -> QWidget* { return new Window; });
}

} // namespace

void registerOverviewWindows()
{
    menuWindow<frmConPosGer>("frmConPosGer");   // 8.1.1.1
    menuWindow<frmConEmpGer>("frmConEmpGer");   // 8.1.4.2
    menuWindow<frmConEmpGerMes>("frmConEmpGerMes"); // 8.1.4.3
    menuWindow<frmConPosGrp>("frmConPosGrp");   // 8.1.4.5
    menuWindow<frmConApCSitu>("frmConApCSitu"); // 8.1.4.6
    menuWindow<frmConPosBan>("frmConPosBan");   // 8.1.4.7
}

} // namespace fin
