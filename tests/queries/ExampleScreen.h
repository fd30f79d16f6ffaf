/*
 * Supplies a working screen to tests: exampleDefinition describes it as data, ExampleScreen hands
 * that to QueryScreen, and statement() turns it into SQL. The two halves are tied by names and by
 * order, since the statement takes its select list from the screen and sorts by position in it. A
 * change to the columns therefore has to be checked against the statement.
 */
#pragma once
// The smallest query screen on the frame: a column table, a definition and a
// statement. Receivable instalments of the company by unit and due date, the
// value converted into txtMoeda and totalled, open rows coloured by due date.
#include "db/LedgerRules.h"
#include "queries/LedgerKit.h"
#include "queries/QueryScreen.h"
#include "services/SessionParams.h"

namespace fin::test {

// Returns a new definition on each call, so a test can change its copy before building a screen.
// It is inline because a header may be included in several source files.
inline ScreenDefinition exampleDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmTstExemplo");
    d.title = QStringLiteral("Parcelas por Unidade");
    d.reportTitle = QStringLiteral("RELAÇÃO DE PARCELAS POR UNIDADE");
    d.ranges = {ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."))};
    d.currency = CurrencyParam{};
    PeriodParam period;
    period.bases = {DateBasis{QStringLiteral("Vencimento"), QStringLiteral("PARCELAR.Vencimento"), {},
                              QStringLiteral("VENCIMENTO"), {}}};
    d.period = period;
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Total"), 59}};
    d.legend = OverdueLegend();

    using C = ScreenColumn;
    ColumnTable& t = d.columns;
    // Names the hidden Moeda column added below, which carries the currency of each row; renaming
    // one requires renaming the other.
    t.currencyField = QStringLiteral("Moeda");
    t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), QStringLiteral("PARCELAR.CodigoUnidade")).at(0, 8));
    t.add(C::joined(QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Documento"),
                    QStringLiteral("PARCELAR.CodigoDocumento"), QStringLiteral("PARCELAR.Numero"))
              .at(10, 20));
    // The colour rule names the Recebimento column, which is added only after this one, so it is
    // tied by name and not by position.
    t.add(C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), QStringLiteral("PARCELAR.Vencimento"))
              .colored(OpenByDue(QStringLiteral("Recebimento")))
              .at(32, 10));
    t.add(C::date(QStringLiteral("Recebimento"), QStringLiteral("Recebimento"), QStringLiteral("PARCELAR.Recebimento")));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), QStringLiteral("DOCUMENTOR.Moeda")));
    t.add(C::amount(QStringLiteral("Valor"), QStringLiteral("Valor"), 0, QStringLiteral("PARCELAR.Valor")).at(44, 16));
    return d;
}

class ExampleScreen : public QueryScreen {
public:
    // The definition is taken by value and moved on, so the screen keeps its own and a caller's
    // object stays as it was.
    explicit ExampleScreen(ScreenDefinition definition = exampleDefinition()) : QueryScreen(std::move(definition)) {}

    // The company code is read from the session on each call, so the session must be set up first.
    // The document join ties the two tables; without it every instalment would pair with every
    // document.
    QString statement(const QueryContext& c) const override
    {
        const LedgerRules rules(LedgerSide::receivable(), c.dialect);
        return QStringLiteral("SELECT ") + selectList(c) + QStringLiteral(" FROM PARCELAR, DOCUMENTOR WHERE ")
            + andJoin({rules.documentJoin(), QStringLiteral("PARCELAR.CodigoEmp = ") + c.text(session().CompanyCode),
                       c.range(QStringLiteral("Unidade"), QStringLiteral("PARCELAR.CodigoUnidade")),
                       c.period(QStringLiteral("PARCELAR.Vencimento"))})
            + QStringLiteral(" ORDER BY 4, 1, 2");
    }
};

} // namespace fin::test
