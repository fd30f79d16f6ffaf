#pragma once
// What the monthly matrix, band, ranking and index windows share: the title
// list statements of their drill-downs, the month windows of a base date, the
// chart windows' frame (chart, type buttons, "&Voltar", a double click prints)
// and the lumping of a chart's surplus series or points into "OUTRAS".
#include "db/LedgerRules.h"
#include "platform/Chart.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class QPushButton;

namespace fin::monthly {

// The deductions and additions of an instalment, as the title lists show them:
// "(PARCELAR.ValorIRRF + ... + PARCELAR.ValorOutroD + PARCELAR.ValorDesconto )".
QString instalmentDeductions(const LedgerRules& rules);
QString instalmentAdditions(const LedgerRules& rules);

// The select list of a title list over instalments: the document's key and
// partner, the instalment's key, `dateExpression` AS Emissao, the amounts and
// the bank columns `bank` ("Cobranca" or "Recebimento": PARCELAR.BancoCobranca ...).
QString instalmentTitleSelect(const LedgerRules& rules, const QString& dateExpression, const QString& bank);
// The same over allocation lines: `parcela` AS Parcela, the line's amounts, blank banks.
QString allocationTitleSelect(const LedgerRules& rules, const QString& dateExpression, const QString& parcela);

// The title list layout with the date column titled `dateTitle` ("^Vencimento");
// `nameTitle` and `parcelTitle` head columns 5 and 9; `banksTitled` false leaves
// the three bank columns untitled.
QString titleLayout(const QString& dateTitle, const QString& nameTitle = {},
                    const QString& parcelTitle = QStringLiteral("<Parc."), bool banksTitled = true);

// The date column in today's year: TO_CHAR(SYSDATE,'YYYY') = TO_CHAR(x,'YYYY') in
// the Oracle family, YEAR(x) = YEAR(now) elsewhere.
QString yearIsCurrent(const Dialect& dialect, const QString& column);

// The twelve months that end with the base date's month, oldest first: each
// month's last day.
QList<QDate> twelveMonthEnds(const QDate& base);
// A month's window on a date column: after the previous month's last day at
// 23:59:59, up to its own last day at 23:59:59.
QString monthWindow(const Dialect& dialect, const QString& column, const QDate& monthEnd);
// The window of the twelve months together.
QString twelveMonthWindow(const Dialect& dialect, const QString& column, const QDate& lastMonthEnd);

// A figure's label in a chart of at most `maxItems` items: the first
// maxItems - 1 kept, the rest summed into "OUTRAS" (values per point).
struct ChartItem {
    QString label;
    QList<double> values;
};
QList<ChartItem> lumpIntoOthers(const QList<ChartItem>& items, int maxItems = 10);
inline const QString OthersLabel = QStringLiteral("OUTRAS");

inline const QString NoChartData = QStringLiteral("Dados insuficientes para gerar um grafico");
inline const QString ChartFootnote = QStringLiteral("Imprima clicando duas vezes com o mouse");

// A chart window: the chart grpConsulta, the type buttons it asks for, the
// window's own widgets above the buttons, "&Voltar". A double click on the
// chart prints its picture as one page.
class ChartWindow : public QWidget {
    Q_OBJECT
public:
    Chart* chart() const { return m_chart; }
    // Redraws as bars, columns or lines, keeping the data.
    void drawAs(Chart::Type type);
    // The chart's picture on one page; false when the print failed (it said why).
    bool printChart();

protected:
    ChartWindow(const QString& formName, const QString& title, QList<Chart::Type> types, QWidget* parent);
    QHBoxLayout* buttonRow() const { return m_buttons; }
    // Called before each redraw: titles that a type button sets again.
    virtual void applyTitles() {}

private:
    Chart* m_chart;
    QHBoxLayout* m_buttons;
};

} // namespace fin::monthly
