#include "shell/MenuTree.h"

#include "pickers/PickerRegistration.h"
#include "pickers/ViewerRegistration.h"
#include "pickers/frmTabExpGrid.h"
#include "queries/positions/frmConPagPos.h"
#include "queries/positions/frmConRecPos.h"
#include "queries/overviews/RegisterOverviews.h"

namespace fin {

// Attaches every window the program has to the menu tree, and the pickers,
// viewers and the export dialog to the screens' conventions (F2, drill-down,
// "&Gera Arq."). Each new window adds one line here.
void registerAllWindows()
{
    RegisterPickers();
    RegisterViewers();
    registerGridExport();
    registerWindow(QStringLiteral("frmConRecPos"), [] { return new frmConRecPos; });   // 8.1.3.1
    registerWindow(QStringLiteral("frmConPagPos"), [] { return new frmConPagPos; });   // 8.1.2.1
    registerOverviewWindows();   // 8.1.1.1, 8.1.4.2, 8.1.4.3, 8.1.4.5 to 8.1.4.7
}

} // namespace fin
