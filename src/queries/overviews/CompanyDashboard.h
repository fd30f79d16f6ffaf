#pragma once
// The company situation dashboard ("Consulta Situação Geral da Empresa",
// menu 8.1.4.2): for the current company or the group the user may see, the
// open, overdue and settled receivable and payable instalments (all
// documents, and again those whose partner is a group company), today's and
// the month's settlements through instalments and manual bank entries, the
// term bands of one ledger (cmdPrazo) and the balance of every bank.
//
// Sides come from the statement's part (receivable or payable), payable
// figures are shown positive and "Saldo" is receivable minus payable. Open
// amounts convert at their due date, settled ones at their settlement date,
// bank entries at their own date, bands at their conversion date: each
// currency's quotations read once per run.
#include "db/CompanyScope.h"
#include "queries/FrameView.h"
#include "queries/overviews/DashboardView.h"
#include "queries/FilledList.h"
#include "queries/QueryScreen.h"

#include <QDate>
#include <QHash>
#include <array>

namespace fin {

// The figures of one side of a block.
struct SideFigures {
    int openCount = 0;
    double open = 0;
    int overdueCount = 0;
    double overdue = 0;
    std::optional<double> largestOverdue;   // the largest overdue amount and its days
    int largestOverdueDays = 0;
    int settledCount = 0;
    double settled = 0;
    std::optional<double> largestLate;      // the largest amount settled late and its delay
    int largestLateDays = 0;
    double delaySum = 0;                    // days from due to settlement, over the settled ones
    QDate lastSettled;
    double today = 0;                       // settled today / this month (position block)
    double month = 0;
};

struct BlockFigures {
    SideFigures receivable;
    SideFigures payable;
};

// The term bands of the panel: [0] "A  V e n c e r", [1] "V e n c i d o s".
using Bands = std::array<std::array<double, 7>, 2>;
// The band of a day count: 0-29, 30-59, ..., 180 or more (by absolute value when overdue).
int BandOf(int days);

class CompanyDashboard : public QueryScreen {
public:
    enum Block { Position = 0, IntraGroup = 1 };
    // cmdPrazo: what the band panel shows.
    enum BandVariant { OpenReceivable, OpenPayable, SettledReceivable, SettledPayable };

    CompanyDashboard();

    // The statements of a run, by name: "bancos" (the grid), "parcelas"
    // (position block), "grupo" (intra-group block), "creditos", "debitos",
    // "cpmf" (bank entries of the month), "prazos" (the band panel).
    QString statement(const QueryContext& context) const override;
    QString instalmentStatement(const QueryContext& context, Block block) const;
    QString movementStatement(const QueryContext& context, int kind) const;   // 0 credits, 1 debits, 2 CPMF
    QString bandStatement(const QueryContext& context, BandVariant variant) const;

    const BlockFigures& block(Block b) const { return m_blocks[b]; }
    double bankToday(bool receipts) const { return receipts ? m_bankRecToday : m_bankPagToday; }
    double bankMonth(bool receipts) const { return receipts ? m_bankRecMonth : m_bankPagMonth; }
    const Bands& bands() const { return m_bands; }
    std::optional<BandVariant> bandVariant() const { return m_variant; }

    // The text of a figure field ("Txttotalabtr", "txtMaioraarD", ..., "txtValor30(1)");
    // empty before the first query and for a side without what it counts.
    QString fieldText(const QString& field) const;
    // Field names of every figure, in panel order (block 1 fields carry "(1)").
    static QStringList figureFields();

    // cmdPrazo(i): the band panel of the last query's scope and currency. False
    // before the first query or on a failure.
    bool showBands(BandVariant variant);

    // Double click on a figure field: the unit list, or the bank entries for
    // "(Bancos)" figures. False for fields that drill nowhere.
    bool figureDrillDown(const QString& field);
    // What a figure's unit list shows, for the drill-down and its tests.
    struct UnitDrill {
        QString caption;
        UnitTotalsParams params;
        QString sql;
    };
    std::optional<UnitDrill> unitDrill(const QString& field) const;
    // The bank-entry list of a "(Bancos)" figure (BankEntryColumns).
    QString bankEntriesSql(const QString& field) const;
    // The bank row's agency and account balances.
    QString bankAccountsSql(const QString& bank) const;
    void fillBankAccounts(GridModel& model, const QString& bank) const;
    bool drillDown(int row) override;

    void clear() override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override { return {}; }

protected:
    QList<GridColumn> columns(const QueryContext& context) const override;
    bool readAllRows(Recordset& rs, const QueryContext& context, RowFill& fill,
                     const std::function<bool(int)>& stop) override;
    void afterRows(const QueryContext& context, RowFill& fill) override;
    bool printBody(PrintContext& context) override;

private:
    ScopeMode scope(const ScreenParams& params) const;
    void readInstalments(const QueryContext& context, Block block, RateTable& rates);
    void readMovements(const QueryContext& context, RateTable& rates);
    void readBands(const QueryContext& context, BandVariant variant, RateTable& rates);
    QString figureCondition(const QString& field, const LedgerRules& rules, bool& settled) const;

    std::array<BlockFigures, 2> m_blocks;
    double m_bankRecToday = 0, m_bankRecMonth = 0, m_bankPagToday = 0, m_bankPagMonth = 0;
    Bands m_bands{};
    std::optional<BandVariant> m_variant;
    bool m_bandsShown = false;
    bool m_filled = false;
};

class frmConEmpGer : public DashboardView {
    Q_OBJECT
public:
    explicit frmConEmpGer(QWidget* parent = nullptr);

    CompanyDashboard& dashboard() const;

protected:
    QString figureText(const QString& field) const override { return dashboard().fieldText(field); }
    void drillFigure(const QString& field) override { dashboard().figureDrillDown(field); }
};

} // namespace fin
