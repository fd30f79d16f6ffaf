#pragma once
// The monthly company dashboard ("Consulta Situação Geral da Empresa no Mês",
// menu 8.1.4.3): what falls due today and this month and what is overdue, on
// each side; what was received and paid today and this month, through
// instalments and manual bank entries; the open amounts due from today on in
// seven bands per side; today's receipts per receiving bank. The instalments
// are taken by their due or planned date (the basis date). Scope, hand-over
// to the lists and printing as the situation dashboard.
#include "db/CompanyScope.h"
#include "queries/FrameView.h"
#include "queries/overviews/DashboardView.h"
#include "queries/QueryScreen.h"

#include <QHash>
#include <array>

namespace fin {

class RateTable;

class MonthDashboard : public QueryScreen {
public:
    struct Side {
        int todayCount = 0;
        double today = 0;            // open, basis date today
        int monthCount = 0;
        double month = 0;            // open, basis date in this month
        double overdue = 0;          // open, a day or more past the basis date
        double settledToday = 0;     // "Movimentação no Caixa"
        double settledMonth = 0;
        std::array<double, 7> bands{};   // open from today on, by days to the basis date
    };

    MonthDashboard();

    QString statement(const QueryContext& context) const override;   // today's receipts by bank
    QString instalmentStatement(const QueryContext& context) const;
    QString bandStatement(const QueryContext& context, bool receivable) const;

    const Side& side(bool receivable) const { return receivable ? m_rec : m_pag; }
    QString fieldText(const QString& field) const;
    static QStringList figureFields();

    bool figureDrillDown(const QString& field);
    // The condition of a figure on a side's instalments (empty: none), and whether it is of settled ones.
    QString figureCondition(const QString& field, bool receivable, bool& settled) const;
    bool drillDown(int row) override;
    QString bankAccountsSql(const QString& bank) const;

    void clear() override;
    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams&) const override { return {}; }
    QStringList columnHeadings(const ScreenParams&) const override { return {}; }

protected:
    QList<GridColumn> columns(const QueryContext& context) const override;
    bool readAllRows(Recordset& rs, const QueryContext& context, RowFill& fill,
                     const std::function<bool(int)>& stop) override;
    void afterRows(const QueryContext& context, RowFill& fill) override;
    bool printBody(PrintContext& context) override;

private:
    ScopeMode scope(const ScreenParams& params) const;
    QString basis(const LedgerRules& rules, const ScreenParams& params) const;

    Side m_rec, m_pag;
    double m_bankRecToday = 0, m_bankRecMonth = 0, m_bankPagToday = 0, m_bankPagMonth = 0;
    bool m_filled = false;
};

class frmConEmpGerMes : public DashboardView {
    Q_OBJECT
public:
    explicit frmConEmpGerMes(QWidget* parent = nullptr);

    MonthDashboard& dashboard() const;

protected:
    QString figureText(const QString& field) const override { return dashboard().fieldText(field); }
    void drillFigure(const QString& field) override { dashboard().figureDrillDown(field); }
};

} // namespace fin
