#include "shell/MenuTree.h"

namespace fin {

// Each window source declares a registration function in its header (one call
// to registerWindow) and adds one line here.
void registerAllWindows()
{
}

} // namespace fin
