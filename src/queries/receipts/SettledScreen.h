#pragma once
// Receipts (payments) in a period: the instalments settled inside a range of
// settlement dates, one row per instalment in settlement-date order, with the
// gross value, the parts of the net value, the days late and the bank account
// the money went through. One design for both ledgers: SettledSide says what
// differs (frmConRecDRec "Posição Geral de Recebimentos", frmConPagDPag
// "Posição Geral de Pagamentos").
#include "queries/QueryScreen.h"

namespace fin {

struct SettledSide {
    LedgerKind kind = LedgerKind::Receivable;
    QString formName, title, reportTitle, lateTitle;   // printed titles end with the currency
    QString dateLine;                                  // "RECEBIDO DE: " / "PAGAMENTO  DE: "
    QString firstHeading;
    QStringList titles;          // "Doc. de Rec.", "Recebimento", "Valor Rec.", "Banco Rec.", "Agência Rec.", "Conta Rec.", "Carteira"
    QString documentPicker;      // "Selecione um Documento (Recebimento)"
    QString lowerDateHint, upperDateHint, lowerDocumentHint, upperDocumentHint;
    QString ordering;
    QString lateCondition;       // ">= 1" / "> 0"

    const LedgerSide& ledger() const { return LedgerSide::of(kind); }
    static const SettledSide& receivable();
    static const SettledSide& payable();
};

class SettledScreen : public QueryScreen {
public:
    explicit SettledScreen(const SettledSide& side);
    const SettledSide& side() const { return m_side; }

    QString statementFor(const QueryContext& c) const { return statement(c); }
    QString observationSql(int row) const;
    bool drillDown(int row) override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    QString levelText(int level, const QString& key) const override;
    void printRow(int row, PrintContext& context) override;

private:
    const SettledSide& m_side;
};

} // namespace fin
