#include "queries/monthly/MonthlyWindows.h"

#include "queries/monthly/MonthlyView.h"
#include "queries/monthly/frmGrafPrazos.h"
#include "services/WindowOpeners.h"

namespace fin {

void registerMonthlyWindows()
{
    frmGrafPrazos::registerOpener();
    const auto menu = [](const char* name, auto make) {
        registerOpener(QLatin1String(name), [make](const QVariantMap&) -> QWidget* { return make(); });
    };
    menu("frmConRecAno", [] { return new frmConRecAno; });   // 8.1.3.5
    menu("frmConPagAno", [] { return new frmConPagAno; });   // 8.1.2.10
}

} // namespace fin
