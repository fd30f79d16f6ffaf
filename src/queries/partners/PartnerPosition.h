#pragma once
// "Posição Geral de Empresas por Código" (frmConEmpPosII, menu 8.1.1.3) and
// "... por CNPJ/CPF" (frmConEmpPosIII, 8.1.1.4): one partner's (or every
// partner of a type whose CNPJ starts with / CPF equals the typed digits)
// whole relationship with the group: its receivable and payable instalments
// (payables negated), the cancelled records, the movement of its advance
// account, and the panel that splits the open items into overdue, open,
// discounted and unauthorised and the settled ones by the account that
// received or paid them.
//
// Each documents row carries its class, decided by the statement with the
// same conditions the title lists use (discount portfolio, advance account of
// the row's own company and partner, internal account), so a figure and its
// list agree. Rows convert at their own date: open ones at the due date,
// settled ones at the settlement, advance movements at the movement.
#include "pickers/frmGridAnexos.h"
#include "queries/QueryScreen.h"

namespace fin {

class PartnerPositionScreen : public QueryScreen {
public:
    // The panel, in the order of the definition's totals.
    enum Figure {
        RecOverdue, RecOpen, RecDiscount, RecAdvance, RecInternal, RecSettled,
        PayOverdue, PayOpen, PayUnauthorised, PayAdvance, PayInternal, PaySettled,
        QueryTotal, AdvanceBalance, OpenBalance, BalanceWithAdvance, FigureCount
    };
    // What "&Imprimir", "Imprimir &Adt." and "Imprimir Ca&nc." print.
    enum class Printout { Documents, Advance, Cancelled };
    static inline const QString Cancelled = QStringLiteral("grdCancelados");
    static inline const QString Advance = QStringLiteral("grdAdiantamento");
    static inline const QString Busy =
        QStringLiteral("Favor esperar finalizar a impressão em execução para requerer outra.");

    explicit PartnerPositionScreen(bool byCnpj);

    bool byCnpj() const { return m_byCnpj; }
    QueryContext contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const;
    QString statementFor(const QueryContext& context) const { return statement(context); }
    QString documentTotalsStatement(const QueryContext& context) const;
    QString namedStatementFor(const QString& name, const QueryContext& context) const
    {
        return namedStatement(name, context);
    }
    // The legal name and code of the partner the last check found (by CNPJ/CPF:
    // the first partner found), shown beside "Razão Social" from that check on,
    // even when a later check refuses the run; a code not found clears them,
    // and so does "&Limpar".
    QString partnerName() const { return m_name; }
    QString partnerCode() const { return m_code; }
    // The balance labels as the last run left them.
    QString balanceCaption() const;
    QString balanceWithAdvanceCaption() const;

    // The title list of a figure of the panel, over the last run's parameters
    // and with the figure's own conditions (none for the open totals, and by
    // CNPJ/CPF none for the settled ones).
    std::optional<DrillRequest> panelList(Figure figure) const;

    // The document of a documents row as the attachment list takes it (a
    // payable row with its partner); no value for a row that is no document.
    std::optional<AttachmentKey> attachmentKey(int row) const;

    // A double click on a cancelled record: its observations (empty: no record there).
    QString cancelledObservationSql(int row) const;
    bool cancelledDrillDown(int row);

    // One of the three printouts; a request while another runs is refused with Busy.
    bool printOut(Printout which);

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;
    QString checkParams(const ScreenParams& params) const override;
    void clear() override;
    bool drillDown(int row) override;

protected:
    QString statement(const QueryContext& context) const override;
    QString namedStatement(const QString& name, const QueryContext& context) const override;
    void beforeRows(const QueryContext& context, RowFill& fill) override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void afterRows(const QueryContext& context, RowFill& fill) override;
    bool printBody(PrintContext& context) override;

private:
    QString partnerFilter(const QString& table, const QueryContext& c) const;
    QString advanceStatement(const QueryContext& context, bool summed) const;
    const GridModel& printedGrid() const;

    bool m_byCnpj;
    Printout m_printout = Printout::Documents;
    mutable QString m_name;
    mutable QString m_code;
    int m_grouped = -1, m_dda = -1;
    int m_class = -1, m_days = -1, m_net = -1, m_currency = -1, m_convDate = -1, m_side = -1;
};

ScreenDefinition PartnerPositionDefinition(bool byCnpj);

} // namespace fin
