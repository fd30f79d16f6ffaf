#pragma once
// "Posição Geral de Empresas por Vencimento" (menu 8.1.1.2): the receivable and
// payable instalments of a range of partners of the current company side by
// side, by due date, the net value in "Valor a Receber" or (negated) in
// "Valor a Pagar", and the balance of the query. Printed with a total per due date.
#include "queries/QueryScreen.h"

namespace fin {

class ConEmpPosScreen : public QueryScreen {
public:
    static inline const QString HiddenUnit = QStringLiteral("Unidade");
    static inline const QString HiddenCurrency = QStringLiteral("Moeda");
    static inline const QString HiddenSide = QStringLiteral("Lado");   // "R" / "P"

    ConEmpPosScreen();

    QString statementFor(const QueryContext& context) const { return statement(context); }
    QueryContext contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const;

    // The row's observations (receivable: OBSERVACAOR; payable: OBSERVACAOP with the partner).
    QString observationSql(int row) const;
    bool drillDown(int row) override;

    QString printTitle(const ScreenParams& params) const override;
    QStringList parameterLines(const ScreenParams& params) const override;
    QStringList columnHeadings(const ScreenParams& params) const override;
    void printTotals(PrintContext& context) override;

protected:
    QString statement(const QueryContext& context) const override;
    void afterRows(const QueryContext& context, RowFill& fill) override;
    bool printBody(PrintContext& context) override;
};

ScreenDefinition ConEmpPosDefinition();

} // namespace fin
