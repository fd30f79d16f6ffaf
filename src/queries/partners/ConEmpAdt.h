#pragma once
// "Extrato de Adiantamento" (menu 8.1.1.7): for every advance account of a
// range of group companies and partners (an account whose code is the
// partner type and code, in the agency CONTAPADRAO marks 'AD'), its balance at
// the start of the period, the movement with a running balance, the partner's
// open documents of the account's company that the advance may settle (overdue
// and future, receivable and payable) and the balance at the end.
//
// A run reads the accounts, every account's opening and every account's
// movement and pending documents in one statement each, whatever the number
// of accounts.
#include "queries/QueryScreen.h"

#include <QHash>

namespace fin {

class ConEmpAdtScreen : public QueryScreen {
public:
    enum Col { ColCodigo, ColEmp, ColUnidade, ColDocumento, ColSerie, ColNumero, ColData, ColValor, ColSaldo, ColHistorico };
    // Situations of frame "Situação" (chkTipoSit).
    enum Situation { Opening, Overdue, Movement, Future, Closing };

    ConEmpAdtScreen();

    QueryContext contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const;
    QString accountsStatement(const QueryContext& context) const;
    QString openingStatement(const QueryContext& context) const;   // empty without an initial date
    QString statementFor(const QueryContext& context) const { return statement(context); }

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

protected:
    QString statement(const QueryContext& context) const override;
    QList<GridColumn> columns(const QueryContext& context) const override;
    void beforeRows(const QueryContext& context, RowFill& fill) override;
    void prepareRows(const Recordset& rs, const QueryContext& context) override;
    void beforeRow(const Recordset& rs, RowFill& fill) override;
    void readRow(const Recordset& rs, RowFill& fill) override;
    void afterRows(const QueryContext& context, RowFill& fill) override;
    bool printBody(PrintContext& context) override;

private:
    struct Account {
        QString key;           // company + bank + agency + account, as stored
        QString code;
        QString description;
        double opening = 0;
    };
    void openAccount(RowFill& fill, int index);
    void closeAccount(RowFill& fill);
    void toPhase(RowFill& fill, int phase);
    void pendingTotal(RowFill& fill);

    ScreenParams m_run;
    QList<Account> m_accounts;
    int m_current = -1;          // the open account
    int m_last = -1;             // the last account closed
    // 0 opened, 1 movement, 2 overdue payables, 3 future payables, 4 / 5 receivables, 6 closed
    int m_phase = 0;
    bool m_moved = false;
    double m_balance = 0;        // opening plus movement so far
    double m_pending = 0;        // the pending group being listed
    double m_total = 0;          // final balances of the accounts closed
    QDate m_today;
    int m_key[4] = {-1, -1, -1, -1};
    int m_kind = -1, m_date = -1, m_currency = -1, m_value = -1, m_sign = -1;
    std::optional<double> m_amount;
};

ScreenDefinition ConEmpAdtDefinition();

} // namespace fin
