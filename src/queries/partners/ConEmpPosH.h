#pragma once
// "Movimento no Contas a Pagar e Receber no Período por Empresa" (menu
// 8.1.1.6): per business partner of a range, its movement with the group in a
// period over both ledgers (receivable documents issued and received, payable
// documents arrived and paid), opening with its balance before the period and
// carrying a running balance: what the partner owes the group less what the
// group owes it. Only partners with movement in the period are listed.
//
// The openings of every partner come from one grouped statement per run (each
// group converted at its date); the running balances come from the
// level-break engine, one level per partner.
#include "queries/LevelBreaks.h"
#include "queries/QueryScreen.h"

#include <QHash>
#include <memory>

namespace fin {

class ConEmpPosHScreen : public QueryScreen {
public:
    enum Col { ColEmp, ColUnidade, ColDocumento, ColSerie, ColNumero, ColData, ColReceber, ColPagar, ColSaldo };
    static inline const QString OpeningCaption = QStringLiteral("Saldo Anterior");
    static inline const QString HeadingCaption = QStringLiteral("Empresa: ");

    ConEmpPosHScreen();
    ~ConEmpPosHScreen() override;

    QString statementFor(const QueryContext& context) const { return statement(context); }
    // The openings of every partner of the range before the initial date (empty without one).
    QString openingStatement(const QueryContext& context) const;
    QueryContext contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    int totalPrintEnd(int index) const override;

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
    QHash<QString, double> m_openings;     // partner key -> opening balance, converted
    std::unique_ptr<LevelBreaks> m_breaks;
    int m_kind = -1, m_type = -1, m_code = -1, m_name = -1, m_date = -1, m_currency = -1, m_value = -1;
    std::optional<double> m_amount;         // the row's converted amount (beforeRow to readRow)
    bool m_receivable = true;
};

ScreenDefinition ConEmpPosHDefinition();

} // namespace fin
