#pragma once
// The views of the twelve-month matrix screens: the frame's query view with
// the chart button (all rows) and the chart of a row's name on a double click.
#include "queries/FrameView.h"
#include "queries/monthly/MonthlyScreen.h"

namespace fin {

class frmGrafPosicao;

class MonthlyView : public QueryScreenView {
    Q_OBJECT
public:
    MonthlyScreen& monthly() const { return static_cast<MonthlyScreen&>(queryLogic()); }
    // The chart of every row (cmdGrafPos) or of one name; nullptr when there is no result.
    frmGrafPosicao* openChart(const QString& name = {});

protected:
    MonthlyView(const MonthlySide& side, QWidget* parent);
};

class frmConRecAno : public MonthlyView {
    Q_OBJECT
public:
    explicit frmConRecAno(QWidget* parent = nullptr) : MonthlyView(MonthlySide::receivable(), parent) {}
};

class frmConPagAno : public MonthlyView {
    Q_OBJECT
public:
    explicit frmConPagAno(QWidget* parent = nullptr) : MonthlyView(MonthlySide::payable(), parent) {}
};

} // namespace fin
