#pragma once
// "Contas a Pagar, Posição Geral" (menu 8.1.2.1).
#include "queries/positions/PositionView.h"

namespace fin {

class frmConPagPos : public PositionView {
    Q_OBJECT
public:
    explicit frmConPagPos(QWidget* parent = nullptr);
};

} // namespace fin
