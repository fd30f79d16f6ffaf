/*
 * Fills the window registry, so that menu items and other screens can make windows by name. The
 * lambdas below construct nothing yet: each runs only when its window is asked for. Some windows
 * are listed one by one, while others come from a function that registers a whole group. A name
 * registered again replaces the earlier entry, so for a duplicate the later line wins.
 */
#include "shell/MenuTree.h"

#include "pickers/PickerRegistration.h"
#include "pickers/ViewerRegistration.h"
#include "pickers/frmTabExpGrid.h"
#include "queries/browsers/BrowserWindows.h"
#include "queries/followup/FollowupWindows.h"
#include "queries/positions/frmConPagPos.h"
#include "queries/positions/frmConRecPos.h"
#include "queries/receipts/RegisterReceipts.h"
#include "reports/listings/ApplicationReport.h"
#include "reports/listings/BankReport.h"
#include "reports/listings/PositionReport.h"
#include "reports/listings/RetroactiveReport.h"
#include "queries/monthly/MonthlyWindows.h"
#include "queries/partners/PartnerWindows.h"
#include "queries/positions/ValuedWindows.h"
#include "queries/summaries/SummaryWindows.h"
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
    // The text must equal the window column of the menu table, since the lookup is by exact name.
    // The lambda gives a new object on each call and passes it no parent, so its lifetime is left
    // to whoever asked for it.
    registerWindow(QStringLiteral("frmConRecPos"), [] { return new frmConRecPos; });   // 8.1.3.1
    registerWindow(QStringLiteral("frmConPagPos"), [] { return new frmConPagPos; });   // 8.1.2.1
    registerReceiptsWindows();   // 8.1.2.4, 8.1.2.11, 8.1.2.15, 8.1.2.17, 8.1.3.4, 8.1.3.10, 8.1.3.11, 8.1.3.15, 8.1.3.17
    registerWindow(QStringLiteral("frmRelRecPos"), [] { return new frmRelRecPos; });   // 8.2.2.1
    registerWindow(QStringLiteral("frmRelPagPos"), [] { return new frmRelPagPos; });   // 8.2.1.1
    registerWindow(QStringLiteral("frmRelRecBan"), [] { return new frmRelRecBan; });   // 8.2.2.3
    registerWindow(QStringLiteral("frmRelPagBan"), [] { return new frmRelPagBan; });   // 8.2.1.3
    registerWindow(QStringLiteral("frmRelRecPoa"), [] { return new frmRelRecPoa; });   // 8.2.2.4
    registerWindow(QStringLiteral("frmRelPagPoa"), [] { return new frmRelPagPoa; });   // 8.2.1.4
    registerWindow(QStringLiteral("frmRelRecPba"), [] { return new frmRelRecPba; });   // 8.2.2.5
    registerWindow(QStringLiteral("frmRecRelUac"), [] { return new frmRecRelUac; });   // 8.2.2.2
    registerWindow(QStringLiteral("frmPagRelUac"), [] { return new frmPagRelUac; });   // 8.2.1.2
    registerMonthlyWindows();
    registerBrowserWindows();                                                          // 8.1.3.13, 8.1.2.12, 8.1.3.24
    registerPartnerWindows();                                                         // 8.1.1.x
    registerFollowupWindows();   // 8.1.1.5, the follow-up log and the partner registration sheet
    registerForecastWindows();   // 8.1.3.2, 8.1.2.2, and the other valued and selected positions
    // This group hands over pairs of name and factory instead of registering them itself.
    // registerWindow() takes its own copy of each factory, so the list need not outlive the loop.
    for (const auto& [name, factory] : summaryWindows()) registerWindow(name, factory);   // 8.1.3.6 ... 8.1.2.16
    registerOverviewWindows();   // 8.1.1.1, 8.1.4.2, 8.1.4.3, 8.1.4.5 to 8.1.4.7
}

} // namespace fin
