#pragma once
// Divergences at receipt (frmConRecDiv, "Contas a Receber, Divergências"): the
// debit and credit notes the suite recorded against receivable instalments
// received for a different amount, selected by a date of the source
// instalment, with the note's amount under "Débito" or "Crédito".
#include "queries/QueryScreen.h"

namespace fin {

class DivergenceScreen : public QueryScreen {
public:
    DivergenceScreen();

    QString statementFor(const QueryContext& c) const { return statement(c); }
    QString observationSql(int row) const;
    bool drillDown(int row) override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

protected:
    ColumnTable columnTable(const QueryContext& context) const override;
    QString statement(const QueryContext& context) const override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void printRow(int row, PrintContext& context) override;

private:
    int m_valueField = -1, m_codeField = -1, m_currencyField = -1, m_dateField = -1;
};

} // namespace fin
