#pragma once
// Open totals by due date: the open instalments due in a date range summed
// per day in one currency (each day's amounts converted at that day), on the
// receivable side only those whose collection account is registered with the
// ticked attributes. A double click lists the day's titles.
#include "queries/QueryScreen.h"

namespace fin {

class DueTotalsScreen : public QueryScreen {
public:
    explicit DueTotalsScreen(LedgerKind kind);

    const LedgerSide& side() const { return m_side; }
    QString statement(const QueryContext& context) const override;
    std::optional<DrillRequest> drillFor(int row, int column) const override;
    QString drillStatement(const QueryContext& context, const QDate& day) const;

    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

protected:
    void printRow(int row, PrintContext& context) override;

private:
    // The conditions the summary and its drill-down share, but the dates.
    QStringList shared(const QueryContext& context) const;
    const LedgerSide& m_side;
};

} // namespace fin
