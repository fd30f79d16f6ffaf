#pragma once
// The balances per agency and account of one bank, filled by a company
// overview: it sets DrillCaption (the title, followed by the caption suffix),
// creates the window, fills its grid GridContaCorrente with
// BankBalanceLayout rows (agency code, agency name, account code, account
// name, balance) and its hidden fields (setParams), and shows it. A
// double-click opens the account's entries in frmConsLancBanco.
#include "db/Dialect.h"
#include "pickers/ResultViewer.h"

#include <QDate>

namespace fin {

inline const QString BankBalanceLayout = QStringLiteral("<Agência|<|<Conta|<|>Saldo");

// The hidden fields ParamBanco, ParamMoeda, ParamTela and ParamEmpresa.
struct BankBalanceParams {
    QString bank;          // ParamBanco
    QString currency;      // ParamMoeda: the currency of the balances
    QString screen;        // ParamTela: "frmConEmpGer" or "frmConEmpGerMes"
    QString companyOnly;   // ParamEmpresa: "S" when the overview is set to the current company only
};

// The entries of one account handed to frmConsLancBanco (BankEntryColumns):
// inflows UNION ALL outflows negated, newest first within the account, limited
// to the companies the user may see (and to `company` when companyOnly is
// "S"). For frmConEmpGerMes only entries not typed by hand that settled a
// receivable instalment received on `today`.
QString AccountEntriesSql(const BankBalanceParams& params, const QString& agency, const QString& account,
                          const QString& company, const QString& user, const QDate& today, const Dialect& dialect);

// The printed title and lines.
QString BankBalancePrintTitle(const BankBalanceParams& params);
QStringList BankBalanceHeadings(const BankBalanceParams& params, const QString& company);
QString BankBalancePrintRow(const GridModel& model, int row);

class frmGridallBanco : public ResultViewer {
    Q_OBJECT
public:
    explicit frmGridallBanco(QWidget* caller = nullptr, QWidget* parent = nullptr);

    void setParams(const BankBalanceParams& params);
    BankBalanceParams params() const;

    // Double-click: the entries of the row's account. False without a row.
    bool openAccountEntries(int row);
    bool print();
};

} // namespace fin
