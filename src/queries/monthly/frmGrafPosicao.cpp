/*
 * Draws the twelve months of the matrix rows as a chart, read from the matrix screen's temporary
 * view. The constructor does all the work: it sets the titles, lets load read and convert the
 * rows, and redraws. Each row goes both into a calculation grid with full amounts and into a chart
 * series in thousands. The view is read once, so later changes to it do not reach an open chart.
 */
#include "queries/monthly/frmGrafPosicao.h"

#include "platform/Grid.h"
#include "platform/Messages.h"
#include "queries/RowFill.h"
#include "services/ModConverte.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

namespace fin {

// SUM with GROUP BY folds the view's rows into one per name and currency, as the view is a union
// of twelve monthly blocks.
QString MonthlyChartStatement(const MonthlyChartRequest& r, const Dialect& d)
{
    QStringList sums;
    for (int k = 1; k <= 12; ++k)
        sums << QStringLiteral("SUM(VALOR%1) AS VALOR%1").arg(k);
    QString sql = QStringLiteral("SELECT NOME, MOEDA, ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + r.view;
    if (r.mode == u"GridsPos")
        sql += QStringLiteral(" WHERE NOME = ") + d.sqlText(r.name);
    return sql + QStringLiteral(" GROUP BY NOME, MOEDA ORDER BY NOME, MOEDA");
}

frmGrafPosicao::frmGrafPosicao(const MonthlyChartRequest& request, QWidget* parent)
    : ChartWindow(QStringLiteral("frmGrafPosição"), request.title,
                  {Chart::Type::Bars, Chart::Type::Columns, Chart::Type::Lines}, parent),
      m_calc(std::make_unique<GridModel>())
{
    // Fourteen columns: the name at 0, the months at 1 to 12 and the total at 13, the positions
    // load writes to.
    m_calc->setFormat(QStringLiteral("<Nome|>Valor1|>Valor2|>Valor3|>Valor4|>Valor5|>Valor6|>Valor7|>Valor8|>Valor9|"
                                     ">Valor10|>Valor11|>Valor12|>Total"));
    chart()->setType(Chart::Type::Columns);
    applyTitles();
    m_drawn = load(request);
    chart()->redraw();
}

// Defined here because the header merely forward-declares GridModel, and unique_ptr needs the full
// type to delete it.
frmGrafPosicao::~frmGrafPosicao() = default;

void frmGrafPosicao::applyTitles()
{
    chart()->setTitle(QStringLiteral("Valor Total no mês"));
    chart()->setValueAxisTitle(QStringLiteral("(em milhares)"));
}

bool frmGrafPosicao::load(const MonthlyChartRequest& request)
{
    const QList<QDate> ends = monthly::twelveMonthEnds(request.baseDate);
    QList<monthly::ChartItem> items;
    try {
        if (request.view.isEmpty() || ends.isEmpty()) {
            showMessage(monthly::NoChartData, MsgIcon::Warning, {}, this);
            return false;
        }
        Recordset rs = session().db().query(MonthlyChartStatement(request, session().dialect()));
        AmountConverter converter(request.currency, ends.last());
        while (rs.next()) {
            const QString moeda = rs.text(1);
            monthly::ChartItem item{rs.text(0).trimmed(), {}};
            m_calc->beginRow();
            m_calc->setText(0, item.label);
            double total = 0;
            for (int k = 0; k < 12; ++k) {
                // Months start at field 2, after NOME and MOEDA. A month without a rate counts as
                // zero in both the series and the total.
                const double value =
                    converter.convertAt(roundCents(ToNumber(rs.value(2 + k))), moeda, ends[k]).value_or(0.0);
                item.values << value;
                total += value;
                m_calc->setNumber(k + 1, value);
            }
            m_calc->setNumber(13, roundCents(total));
            m_calc->endRow();
            items << item;
        }
        m_calc->flush();
    } catch (const DbError& e) {
        ShowError(e);
        return false;
    }
    if (items.isEmpty()) {
        showMessage(monthly::NoChartData, MsgIcon::Warning, {}, this);
        return false;
    }
    // In GridsPos the items are the currencies of one name, so they stay separate series.
    if (request.mode == u"BotaoPos")
        items = monthly::lumpIntoOthers(items);
    Chart& c = *chart();
    c.setSeriesCount(int(items.size()));
    c.setPointCount(12);
    for (int k = 0; k < 12; ++k)
        c.setPointLabel(k, GetMonthName(ends[k]).left(3) + u'/' + ends[k].toString(QStringLiteral("yy")));
    // The axis is in thousands: 1250.00 is plotted as 1.25, while the calculation grid keeps
    // 1250.00.
    for (int s = 0; s < items.size(); ++s) {
        c.setSeriesLegend(s, items[s].label);
        for (int k = 0; k < 12; ++k)
            c.setValue(s, k, items[s].values.value(k) / 1000.0);
    }
    return true;
}

} // namespace fin
