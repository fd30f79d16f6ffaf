#include "shell/MenuTree.h"

#include "pickers/PickerRegistration.h"
#include "pickers/ViewerRegistration.h"
#include "pickers/frmTabExpGrid.h"
#include "queries/positions/PositionWindows.h"

namespace fin {

// Attaches every window the program has to the menu tree, and the pickers,
// viewers and the export dialog to the screens' conventions (F2, drill-down,
// "&Gera Arq."). Each window source declares a registration function in its
// header and adds one line here.
void registerAllWindows()
{
    RegisterPickers();
    RegisterViewers();
    registerGridExport();
    registerPositionWindows();
}

} // namespace fin
