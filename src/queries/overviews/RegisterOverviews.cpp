#include "queries/overviews/RegisterOverviews.h"

#include "queries/overviews/CompanyDashboard.h"
#include "queries/overviews/frmConPosGrp.h"
#include "services/WindowOpeners.h"

namespace fin {

namespace {

template <class Window>
void menuWindow(const char* name)
{
    registerOpener(QString::fromLatin1(name), [](const QVariantMap&) -> QWidget* { return new Window; });
}

} // namespace

void registerOverviewWindows()
{
    menuWindow<frmConEmpGer>("frmConEmpGer");   // 8.1.4.2
    menuWindow<frmConPosGrp>("frmConPosGrp");   // 8.1.4.5
}

} // namespace fin
