/*
 * Sets up the shared PositionView for the payable side.
 */
#include "queries/positions/frmConPagPos.h"

namespace fin {

frmConPagPos::frmConPagPos(QWidget* parent) : PositionView(PositionSide::payable(), parent) {}

} // namespace fin
