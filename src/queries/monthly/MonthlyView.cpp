/*
 * Adds a chart button to the twelve-month matrix view and opens the chart window. The button and a
 * double click on a row's name both end in openChart, the button with an empty name, which stands
 * for all rows. The chart is given the name of the run's temporary view, not figures, so it needs
 * a run whose view is still live.
 */
#include "queries/monthly/MonthlyView.h"

#include "platform/Messages.h"
#include "queries/monthly/frmGrafPosicao.h"
#include "services/ModSistema.h"

#include <QPushButton>
#include <QStyle>

namespace fin {

MonthlyView::MonthlyView(const MonthlySide& side, QWidget* parent)
    : QueryScreenView(std::make_unique<MonthlyScreen>(side), parent)
{
    QPushButton* chart = addButton(QStringLiteral("cmdGrafPos"), {}, QStringLiteral("Grafico"));
    chart->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    chart->setToolTip(QStringLiteral("Grafico"));
    connect(chart, &QPushButton::clicked, this, [this] { openChart(); });
    monthly().openRowChart = [this](const QString& name) { openChart(name); };
}

frmGrafPosicao* MonthlyView::openChart(const QString& name)
{
    MonthlyScreen& s = monthly();
    if (!s.hasRun() || s.viewName().isEmpty()) {
        showMessage(monthly::NoChartData, MsgIcon::Warning, {}, this);
        return nullptr;
    }
    const ScreenParams& p = s.captured();
    // An empty name selects BotaoPos and the general title; "ACME" would select GridsPos, that
    // row's title and a filter on it.
    MonthlyChartRequest request{name.isEmpty() ? QStringLiteral("BotaoPos") : QStringLiteral("GridsPos"),
                                name.isEmpty() ? s.chartTitle() : s.rowChartTitle(name), s.viewName(),
                                DateFromText(p.text(QStringLiteral("txtInicial"))), p.code(QStringLiteral("txtMoeda")), name};
    auto* window = new frmGrafPosicao(request);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return window;
}

} // namespace fin
