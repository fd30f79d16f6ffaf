#pragma once
// Accounting reconciliation by partner (frmConRecPCoc, frmConPagPCoc): per
// ledger account that stands for partners, and per partner under it, the
// opening balance at the start of a period, what was invoiced and what was
// settled (by day, month, or day and document type) and the running balance,
// for the accountants to compare with the general ledger. Allocation lines of
// an advance category count under the partner's advance account; settlements
// count only when their settling type is posted to the ledger.
#include "queries/QueryScreen.h"

#include "services/ModTabelas.h"

#include <QHash>

namespace fin {

struct ReconciliationSide {
    LedgerKind kind = LedgerKind::Receivable;
    QString formName, title, reportTitle;
    QString invoiceDate;         // "Emissao" / "Chegada"

    const LedgerSide& ledger() const { return LedgerSide::of(kind); }
    static const ReconciliationSide& receivable();
    static const ReconciliationSide& payable();
};

class ReconciliationScreen : public QueryScreen {
public:
    explicit ReconciliationScreen(const ReconciliationSide& side);
    const ReconciliationSide& side() const { return m_side; }

    static inline const QString WorkGrid = QStringLiteral("grdCalculo");
    static inline const QString NoAdvanceDefault
        = QStringLiteral("Agência padrão de adiantamento não foi cadastrada, verifique e corrija.");

    QString statementFor(const QueryContext& c) const { return statement(c); }
    QString namedStatement(const QString& name, const QueryContext& c) const override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    QString levelText(int level, const QString& key) const override;
    void beforeRows(const QueryContext& context, RowFill& fill) override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    bool printBody(PrintContext& context) override;
    void printRow(int row, PrintContext& context) override;

private:
    QString periodStatement(const QueryContext& c, bool opening) const;
    const ReconciliationSide& m_side;
    int m_monthField = -1;
    mutable QHash<QString, QString> m_accountNames;   // per run
    mutable DescriptionCache m_names;                  // per run
};

} // namespace fin
