#include "shell/MenuTree.h"

#include "pickers/PickerRegistration.h"
#include "pickers/ViewerRegistration.h"
#include "pickers/frmTabExpGrid.h"
#include "queries/positions/frmConPagPos.h"
#include "queries/positions/frmConRecPos.h"
#include "reports/listings/ApplicationReport.h"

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
    registerWindow(QStringLiteral("frmRecRelUac"), [] { return new frmRecRelUac; });   // 8.2.2.2
    registerWindow(QStringLiteral("frmPagRelUac"), [] { return new frmPagRelUac; });   // 8.2.1.2
}

} // namespace fin
