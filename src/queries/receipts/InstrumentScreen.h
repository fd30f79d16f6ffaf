#pragma once
// Settlements by instrument (frmConPagDPaV "Posição Geral por Tipo de
// Pagamento", frmConRecDReV "Posição Geral por Tipo de Recebimento"): the
// instalments and the instruments that settle them, without a date range,
// chosen by the settling document, its number, the bank account, the status
// and a type option. Every statement selects one declared column list, so the
// parts of an instrument (cheques and cancelled cheques, the three kinds of
// bank return) are joined by UNION ALL and read by one row reader.
#include "queries/QueryScreen.h"

namespace fin {

// What a type option lists.
enum class InstrumentKind { All, Cheque, Batch, Credit, Unlinked, Edi };

struct InstrumentSide {
    LedgerKind kind = LedgerKind::Payable;
    QString formName, title, reportTitle, optionCaption, documentCaption;
    QList<InstrumentKind> options;     // in the order of the option group
    QStringList optionTitles;          // "Todos", ...
    QStringList printedKinds;          // "TODOS", ...
    QStringList gridOrder;             // shown fields in the grid's order
    QString observationTable;

    const LedgerSide& ledger() const { return LedgerSide::of(kind); }
    bool isPayable() const { return kind == LedgerKind::Payable; }
    static const InstrumentSide& receivable();
    static const InstrumentSide& payable();
};

class InstrumentScreen : public QueryScreen {
public:
    explicit InstrumentScreen(const InstrumentSide& side);
    const InstrumentSide& side() const { return m_side; }

    InstrumentKind kindOf(const ScreenParams& params) const;
    QString statementFor(const QueryContext& c) const { return statement(c); }
    QString observationSql(int row) const;
    bool drillDown(int row) override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    void printRow(int row, PrintContext& context) override;

private:
    const InstrumentSide& m_side;
};

} // namespace fin
