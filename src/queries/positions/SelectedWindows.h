#pragma once
// The positions selected otherwise than by bank data: thin views over the
// position design with their own side descriptor.
#include "queries/positions/PositionView.h"

namespace fin {

// "Contas a Receber, Posição Geral por Documento" (menu 8.1.3.3).
class frmConRecPosII : public PositionView {
    Q_OBJECT
public:
    explicit frmConRecPosII(QWidget* parent = nullptr);
};

// "Contas a Pagar, Posição Geral por Documento" (menu 8.1.2.3).
class frmConPagPosII : public PositionView {
    Q_OBJECT
public:
    explicit frmConPagPosII(QWidget* parent = nullptr);
};

// "Contas a Receber, Documentos Cancelados" (menu 8.1.3.14).
class frmConRecCan : public PositionView {
    Q_OBJECT
public:
    explicit frmConRecCan(QWidget* parent = nullptr);
};

// "Consulta Documentos pelo Status" (menu 8.1.2.20).
class frmConPagSts : public PositionView {
    Q_OBJECT
public:
    explicit frmConPagSts(QWidget* parent = nullptr);
};

// "Contas a Receber, Posição Geral no Grupo de CNPJ" (menu 8.1.3.28).
class frmConRecPosG : public PositionView {
    Q_OBJECT
public:
    explicit frmConRecPosG(QWidget* parent = nullptr);
};

} // namespace fin
