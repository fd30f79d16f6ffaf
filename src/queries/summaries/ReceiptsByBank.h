#pragma once
// Receipts (payments) of a settlement-date range summarised by the account
// the money came in (went out) through, the settling document, the date, or
// a combination of these: the net value and its parts, each sum converted at
// its own settlement date, subtotals when the first key changes, a "Total
// Geral" row of data rows only under the grid.
#include "queries/QueryScreen.h"
#include "services/ModTabelas.h"

namespace fin {

// The keys of a summary option: up to three of bank, document and date.
enum class ReceiptKey { Bank, Document, Date };

class ReceiptsByBankScreen : public QueryScreen {
public:
    explicit ReceiptsByBankScreen(LedgerKind kind);

    const LedgerSide& side() const { return m_side; }
    // The keys of the chosen option ("Banco/Data": bank, date).
    static QList<ReceiptKey> keysOf(const ScreenParams& params);
    QString statement(const QueryContext& context) const override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    bool printBody(PrintContext& context) override;

private:
    // The amount cells of a grid row placed under the printed headings.
    PrintLine amountsLine(int row, PrintLine line) const;
    const LedgerSide& m_side;
    DescriptionCache m_banks;
};

} // namespace fin
