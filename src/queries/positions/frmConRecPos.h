#pragma once
// "Contas a Receber, Posição Geral" (menu 8.1.3.1).
#include "queries/positions/PositionView.h"

namespace fin {

class frmConRecPos : public PositionView {
    Q_OBJECT
public:
    explicit frmConRecPos(QWidget* parent = nullptr);
};

} // namespace fin
