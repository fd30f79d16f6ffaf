#pragma once
// Drill-down into a filled list: the company overviews run a summary
// statement themselves and hand its lines to one of the list windows
// (frmGridallUnidade: totals per company, unit and currency; frmGridallBanco:
// balances per agency and account). The caption, kind and grid layout go
// through ScreenHandover (DrillCaption, DrillKind, DrillGridFormat), the
// list's hidden fields are set and the list is shown modally.
#include "pickers/frmGridallBanco.h"
#include "pickers/frmGridallUnidade.h"

#include <QString>
#include <functional>

class QWidget;

namespace fin {

class GridModel;

struct FilledList {
    QString caption;          // DrillCaption: the list's title
    QString kind;             // DrillKind: "Rec", "Pag", "Ban"
    QString format;           // DrillGridFormat
    // Fills the list's grid (its columns are set from `format` first).
    std::function<void(GridModel&)> fill;
};

// The unit list with its hidden fields pDe, pBaixa and pCondição.
bool OpenUnitList(QWidget* caller, const FilledList& list, const UnitTotalsParams& params);
// The bank list with its hidden fields ParamTela, ParamMoeda, ParamBanco and ParamEmpresa.
bool OpenBankList(QWidget* caller, const FilledList& list, const BankBalanceParams& params);

} // namespace fin
