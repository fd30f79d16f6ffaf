/*
 * Registers by name the factories that create the monthly matrix, band, ranking, index and chart
 * windows. No window is built here; each one is created when its factory is called.
 */
#include "queries/monthly/MonthlyWindows.h"

#include "queries/monthly/AbcScreen.h"
#include "queries/monthly/BandPanel.h"
#include "queries/monthly/IndexPanel.h"
#include "queries/monthly/MonthlyView.h"
#include "queries/monthly/frmGrafPrazos.h"
#include "services/WindowOpeners.h"

namespace fin {

void registerMonthlyWindows()
{
    // This window registers itself because its opener reads arguments, while the helper below
    // drops the argument map.
    frmGrafPrazos::registerOpener();
    // Each factory lambda has its own type, hence the auto parameter; the declared return type
    // turns the concrete window pointers into QWidget*.
    const auto menu = [](const char* name, auto make) {
        registerOpener(QLatin1String(name), [make](const QVariantMap&) -> QWidget* { return make(); });
    };
    menu("frmConRecAno", [] { return new frmConRecAno; });   // 8.1.3.5
    menu("frmConPagAno", [] { return new frmConPagAno; });   // 8.1.2.10
    menu("frmConRecPra", [] { return new frmConRecPra; });   // 8.1.3.8
    menu("frmConPagPra", [] { return new frmConPagPra; });   // 8.1.2.8
    menu("frmConRecAtr", [] { return new frmConRecAtr; });   // 8.1.3.9
    menu("frmConPagAtr", [] { return new frmConPagAtr; });   // 8.1.2.9
    menu("frmConRecAbc", [] { return new frmConRecAbc; });   // 8.1.3.20
    menu("frmConPagAbc", [] { return new frmConPagAbc; });   // 8.1.2.18
    menu("frmConRecIndF", [] { return new frmConRecIndF; }); // 8.1.3.19
    menu("frmConGrpIndF", [] { return new frmConGrpIndF; }); // 8.1.4.10
}

} // namespace fin
