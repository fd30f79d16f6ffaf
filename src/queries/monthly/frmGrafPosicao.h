#pragma once
// The monthly position chart (frmGrafPosição): the twelve months of the matrix
// screen's rows, read from the screen's live temporary view once when the chart
// opens, each month converted into the query currency at its last day. All
// rows ("BotaoPos", the first nine by name and the rest as "OUTRAS") or one
// row's name ("GridsPos", a series per currency).
#include "queries/monthly/MonthlyKit.h"

#include <QDate>
#include <memory>

namespace fin {

class GridModel;

struct MonthlyChartRequest {
    QString mode;             // "BotaoPos" or "GridsPos"
    QString title;            // the window title
    QString view;             // the screen's current view
    QDate baseDate;
    QString currency;
    QString name;             // "GridsPos": the row's name
};

// The chart's read of the view.
QString MonthlyChartStatement(const MonthlyChartRequest& request, const Dialect& dialect);

class frmGrafPosicao : public monthly::ChartWindow {
    Q_OBJECT
public:
    explicit frmGrafPosicao(const MonthlyChartRequest& request, QWidget* parent = nullptr);
    ~frmGrafPosicao() override;

    // grdCalculo: a row per name and currency, the converted months and their total.
    GridModel& calculation() const { return *m_calc; }
    // False when nothing was drawn (no rows, or the read failed).
    bool drawn() const { return m_drawn; }

protected:
    void applyTitles() override;

private:
    bool load(const MonthlyChartRequest& request);

    std::unique_ptr<GridModel> m_calc;
    bool m_drawn = false;
};

} // namespace fin
