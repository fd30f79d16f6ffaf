#pragma once
// Registers the two position windows with the main window's menu tree
// ("frmConRecPos" for 8.1.3.1, "frmConPagPos" for 8.1.2.1). Called from
// registerAllWindows().
#include "queries/positions/frmConPagPos.h"
#include "queries/positions/frmConRecPos.h"
#include "shell/MenuTree.h"

namespace fin {

inline void registerPositionWindows()
{
    registerWindow(QStringLiteral("frmConRecPos"), [] { return new frmConRecPos; });
    registerWindow(QStringLiteral("frmConPagPos"), [] { return new frmConPagPos; });
}

} // namespace fin
