#pragma once
// Movement in a period with opening and running balance (frmConRecPosH,
// frmConPagPosH): for the group companies the user may see, the open balance
// before the period, each document's invoicings and settlements inside it in
// date order (a day's invoicings first) and the balance after each of them,
// gross values converted at each movement's own date.
#include "queries/QueryScreen.h"

namespace fin {

struct MovementSide {
    LedgerKind kind = LedgerKind::Receivable;
    QString formName, title, reportTitle;
    QString invoiceDate;         // "Emissao" / "Chegada"

    const LedgerSide& ledger() const { return LedgerSide::of(kind); }
    static const MovementSide& receivable();
    static const MovementSide& payable();
};

class MovementScreen : public QueryScreen {
public:
    explicit MovementScreen(const MovementSide& side);
    const MovementSide& side() const { return m_side; }

    static inline const QString OpeningGrid = QStringLiteral("grdSaldoInicial");
    QString statementFor(const QueryContext& c) const { return statement(c); }
    QString namedStatement(const QString& name, const QueryContext& c) const override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

protected:
    QString statement(const QueryContext& context) const override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    bool printBody(PrintContext& context) override;
    void printRow(int row, PrintContext& context) override;

private:
    QStringList commonFilters(const QueryContext& c) const;
    const MovementSide& m_side;
    int m_kindField = -1;
};

} // namespace fin
