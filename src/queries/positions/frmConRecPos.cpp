/*
 * Sets up the shared PositionView for the receivable side.
 */
#include "queries/positions/frmConRecPos.h"

namespace fin {

frmConRecPos::frmConRecPos(QWidget* parent) : PositionView(PositionSide::receivable(), parent) {}

} // namespace fin
