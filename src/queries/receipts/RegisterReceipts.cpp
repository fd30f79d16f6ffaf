/*
 * Registers the openers of the receipt and payment query windows under their form names. Each
 * opener builds a screen and hands it to a new QueryScreenView, which owns it through a
 * unique_ptr. registerReceiptsWindows has to run before the menu asks for one of these names.
 */
#include "queries/receipts/RegisterReceipts.h"

#include "queries/FrameView.h"
#include "queries/receipts/DivergenceScreen.h"
#include "queries/receipts/InstrumentScreen.h"
#include "queries/receipts/MovementScreen.h"
#include "queries/receipts/ReconciliationScreen.h"
#include "queries/receipts/SettledScreen.h"
#include "services/WindowOpeners.h"

#include <memory>

namespace fin {

namespace {

// The factory is copied into the opener and runs again at each opening, so two openings share
// neither view nor screen.
template <typename Make>
void menuWindow(const char* name, Make make)
{
    // The menu opens its windows without arguments.
    registerOpener(QLatin1String(name), [make](const QVariantMap&) -> QWidget* { return make(); });
}

} // namespace

void registerReceiptsWindows()
{
    // Receivable and payable windows use the same screen class and differ in the side passed in;
    // DivergenceScreen takes none. For the reconciliation windows the name must equal the formName
    // of the side.
    menuWindow("frmConRecDRec", [] { return new QueryScreenView(std::make_unique<SettledScreen>(SettledSide::receivable())); });   // 8.1.3.4
    menuWindow("frmConPagDPag", [] { return new QueryScreenView(std::make_unique<SettledScreen>(SettledSide::payable())); });      // 8.1.2.4
    menuWindow("frmConPagDPaV", [] { return new QueryScreenView(std::make_unique<InstrumentScreen>(InstrumentSide::payable())); });    // 8.1.2.11
    menuWindow("frmConRecDReV", [] { return new QueryScreenView(std::make_unique<InstrumentScreen>(InstrumentSide::receivable())); }); // 8.1.3.11
    menuWindow("frmConRecDiv", [] { return new QueryScreenView(std::make_unique<DivergenceScreen>()); });                          // 8.1.3.10
    menuWindow("frmConRecPosH", [] { return new QueryScreenView(std::make_unique<MovementScreen>(MovementSide::receivable())); }); // 8.1.3.15
    menuWindow("frmConPagPosH", [] { return new QueryScreenView(std::make_unique<MovementScreen>(MovementSide::payable())); });    // 8.1.2.17
    menuWindow("frmConRecPCoc", [] { return new QueryScreenView(std::make_unique<ReconciliationScreen>(ReconciliationSide::receivable())); }); // 8.1.3.17
    menuWindow("frmConPagPCoc", [] { return new QueryScreenView(std::make_unique<ReconciliationScreen>(ReconciliationSide::payable())); });    // 8.1.2.15
}

} // namespace fin
