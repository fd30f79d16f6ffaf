#pragma once
// The valued position windows: thin views over ValuedPositionScreen, one per
// side, and their registration by window name.
#include "queries/FrameView.h"
#include "queries/positions/ValuedPosition.h"

namespace fin {

// "Contas a Receber, Posição na Data Prevista" (menu 8.1.3.2).
class frmConRecPos1 : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConRecPos1(QWidget* parent = nullptr);
};

// "Contas a Pagar, Posição na Data Prevista" (menu 8.1.2.2).
class frmConPagPosI : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConPagPosI(QWidget* parent = nullptr);
};

// "Contas a Receber, Posição em Aberto (Retroativo)" (menu 8.1.3.27).
class frmConRecPRt : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConRecPRt(QWidget* parent = nullptr);
};

// "Contas a Pagar, Posição em Aberto (Retroativo)" (menu 8.1.2.23).
class frmConPagPRt : public QueryScreenView {
    Q_OBJECT
public:
    explicit frmConPagPRt(QWidget* parent = nullptr);
};

// Registers the windows above and the selected positions (SelectedWindows.h)
// under their names (the menu opens them by name).
void registerForecastWindows();

} // namespace fin
