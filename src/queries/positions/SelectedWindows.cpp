#include "queries/positions/SelectedWindows.h"

namespace fin {

frmConRecPosII::frmConRecPosII(QWidget* parent) : PositionView(PositionSide::byDocumentReceivable(), parent) {}

frmConPagPosII::frmConPagPosII(QWidget* parent) : PositionView(PositionSide::byDocumentPayable(), parent) {}

} // namespace fin
