/*
 * Each constructor hands PositionView the side descriptor of its own query, so these five windows
 * differ only in that descriptor; everything else about them is inherited from the shared view.
 */
#include "queries/positions/SelectedWindows.h"

namespace fin {

frmConRecPosII::frmConRecPosII(QWidget* parent) : PositionView(PositionSide::byDocumentReceivable(), parent) {}

frmConPagPosII::frmConPagPosII(QWidget* parent) : PositionView(PositionSide::byDocumentPayable(), parent) {}

frmConRecCan::frmConRecCan(QWidget* parent) : PositionView(PositionSide::cancelledReceivable(), parent) {}

frmConPagSts::frmConPagSts(QWidget* parent) : PositionView(PositionSide::payableByStatus(), parent) {}

frmConRecPosG::frmConRecPosG(QWidget* parent) : PositionView(PositionSide::cnpjGroupReceivable(), parent) {}

} // namespace fin
