/*
 * Runs the window that adds up open instalments by due date and lets the user open one day's
 * titles. dueDefinition fixes the fields, checks and both grid columns for a ledger. statement()
 * sums in SQL by due moment and currency, and the grid then converts those sums and joins them by
 * day. drillFor takes the day of a clicked row to drillStatement. Both statements take their
 * conditions from shared(), so that the listed titles answer to the same filters as the sum.
 */
#include "queries/summaries/DueTotals.h"

#include "platform/Grid.h"
#include "queries/summaries/SummaryKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace summaries;

namespace {

const QString kAccounts = QStringLiteral("optTipoConta");
// The text is aligned with the two constants below, counting from 0: DATA starts at column 22 and
// the last letter of VALOR stands on 53. Change the three together.
const QString kHeading = QStringLiteral("                      DATA                       VALOR                          ");
constexpr int kDateColumn = 22;
constexpr int kValueEnd = 53;

ScreenDefinition dueDefinition(const LedgerSide& side)
{
    const bool rec = side.isReceivable();
    ScreenDefinition d;
    d.formName = rec ? QStringLiteral("frmConRecCri") : QStringLiteral("frmConPagCri");
    d.title = rec ? QStringLiteral("Volume de Recebimentos por Vencimento") : QStringLiteral("Volume de Pagamentos por Vencimento");
    d.reportTitle = d.title.toUpper();
    PeriodParam period;
    period.bases = {DateBasis{QStringLiteral("Vencimento"), side.instalmentTable + QStringLiteral(".Vencimento"), {},
                              QStringLiteral("VENCIMENTO"), {}}};
    period.frameCaption = QStringLiteral("Vencimento");
    period.required = true;
    period.lowerHint = QStringLiteral("Informe a data de vencimento inicial. F2 - Consulta Calendário.");
    period.upperHint = QStringLiteral("Informe a data de vencimento final. F2 - Consulta Calendário.");
    d.period = period;
    QList<CheckStep> order{CheckStep::period()};
    // Bank range and account ticks exist on the receivable side alone. shared() reads them under
    // the same condition, so the two tests must stay in step.
    if (rec) {
        RangePair bank = ranges::bank(QStringLiteral("Banco inicial deve ser menor ou igual ao final."));
        bank.lowerHint = bank.upperHint = QStringLiteral("Informe o Número do Banco. F2 - Consulta Bancos.");
        // The label is cleared because parameterLines writes its own two lines, for the period and
        // the currency.
        bank.printLabel.clear();
        d.ranges = {bank};
        order << CheckStep::range(bank.stem);
        const QString refused = QStringLiteral("Pelo menos um atributo deverá ser escolhido");
        CheckGroup accounts{kAccounts, QStringLiteral("Contas Bancárias"),
                            {QStringLiteral("Interna"), QStringLiteral("Externa"), QStringLiteral("Fluxo de Caixa")},
                            {true, true, false}, QStringLiteral("Escolha os atributos das Contas a consultar."),
                            {}, CheckGroup::Pick::AtLeastOne};
        accounts.refusedMessage = refused;
        d.checks = {accounts};
    }
    d.currency = CurrencyParam{};
    order << CheckStep::currency();
    d.checkOrder = order;
    d.totals = {TotalDef{QStringLiteral("TxtTotal"), kTotalCaption, kValueEnd}};
    if (!rec)
        d.printHint = QStringLiteral("Inicia a impressão com os parâmetros solicitados");
    d.gridHint = QStringLiteral("Selecione o campo para ordenação. Selecione o vencimento para consultar os documentos "
                                "associados. F2-Copia seleção");

    using C = ScreenColumn;
    ColumnTable& t = d.columns;
    t.currencyField = QStringLiteral("MOEDA");
    // Each SQL row is converted at its own due date before it joins others of that day. Two
    // currencies due on one day thus arrive as two rows and end as one grid row in the chosen
    // currency.
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("DATA");
    t.add(C::date(QStringLiteral("DATA"), QStringLiteral("Vencimento")));
    t.add(C::amount(QStringLiteral("VALORTOTAL"), QStringLiteral("Valor"), 0).masked(QStringLiteral("#,###,###,##0.00")));
    // A time of day joins its day: one grid row per due day.
    t.groupBy = {QStringLiteral("DATA")};
    return d;
}

} // namespace

DueTotalsScreen::DueTotalsScreen(LedgerKind kind)
    : QueryScreen(dueDefinition(LedgerSide::of(kind))), m_side(LedgerSide::of(kind))
{
}

QStringList DueTotalsScreen::shared(const QueryContext& c) const
{
    const LedgerRules rules(m_side, c.dialect);
    const QString I = m_side.instalmentTable;
    QStringList where{I + QStringLiteral(".CODIGOEMP = ") + c.text(session().CompanyCode), rules.open(),
                      rules.documentJoin(), rules.documentValid()};
    if (m_side.isReceivable()) {
        where << c.range(QStringLiteral("Banco"), I + QStringLiteral(".BancoCobranca"));
        // The account must match on company, bank, agency and number. The test is an EXISTS and
        // not a join, so an account can neither repeat an instalment nor inflate the SUM. An
        // instalment with no registered account is left out even when no attribute condition is
        // added.
        QStringList account{I + QStringLiteral(".CODIGOEMP = CONTA.CODIGOEMP"),
                            I + QStringLiteral(".BANCOCOBRANCA = CONTA.CODIGOBANCO"),
                            I + QStringLiteral(".AGENCIACOBRANCA = CONTA.CODIGOAGENCIA"),
                            I + QStringLiteral(".CONTACOBRANCA = CONTA.CODIGO")};
        const bool internal = c.params.checked(kAccounts, 0);
        const bool external = c.params.checked(kAccounts, 1);
        if (c.params.checked(kAccounts, 2))
            account << QStringLiteral("CONTA.FLUXOCAIXA = '1'");
        // Internal and external are opposites, so ticking both or neither adds no condition.
        // Internal alone asks for INTERNA = '1', external alone for '0'. The cash-flow tick is
        // combined by AND, so it narrows the result: internal plus cash flow needs both flags.
        if (internal != external)
            account << (internal ? QStringLiteral("CONTA.INTERNA = '1'") : QStringLiteral("CONTA.INTERNA = '0'"));
        where << QStringLiteral("EXISTS (SELECT * FROM CONTA WHERE ") + account.join(QStringLiteral(" AND ")) + u')';
    }
    return where;
}

QString DueTotalsScreen::statement(const QueryContext& c) const
{
    const QString I = m_side.instalmentTable, D = m_side.documentTable;
    // The period is kept apart from shared() because the drill-down replaces it with a single day.
    QStringList where{c.period(I + QStringLiteral(".VENCIMENTO"))};
    where << shared(c);
    // The days in date order: grouping alone does not order them.
    return QStringLiteral("SELECT ") + I + QStringLiteral(".VENCIMENTO AS DATA, ") + D + QStringLiteral(".MOEDA AS MOEDA, SUM(")
        + I + QStringLiteral(".VALOR) AS VALORTOTAL FROM ") + I + QStringLiteral(", ") + D + QStringLiteral(" WHERE ")
        + andJoin(where) + QStringLiteral(" GROUP BY ") + I + QStringLiteral(".VENCIMENTO, ") + D
        + QStringLiteral(".MOEDA ORDER BY ") + I + QStringLiteral(".VENCIMENTO");
}

QString DueTotalsScreen::drillStatement(const QueryContext& c, const QDate& day) const
{
    const QString I = m_side.instalmentTable, D = m_side.documentTable;
    const LedgerRules rules(m_side, c.dialect);
    QStringList where{RangeCondition::dates(I + QStringLiteral(".Vencimento"), day, day).sql(c.dialect)};
    where << shared(c) << rules.partnerJoin();
    const QStringList columns{
        D + QStringLiteral(".CodigoEmp AS CodigoEmp"), D + QStringLiteral(".CodigoUnidade AS CodigoUnidade"),
        D + QStringLiteral(".TipoEmpresa AS TipoEmpresa"), D + QStringLiteral(".CodigoEmpresa AS CodigoEmpresa"),
        QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV AS Nome"), I + QStringLiteral(".CodigoDocumento"), I + QStringLiteral(".Serie"),
        I + QStringLiteral(".Numero"), I + QStringLiteral(".Parcela"), I + QStringLiteral(".Emissao AS Emissao"),
        // Whole days, so that a title due tomorrow gives -1 whatever the time of day.
        rules.daysLate() + QStringLiteral(" AS DIFERENCA"), D + QStringLiteral(".Moeda AS Moeda"),
        AbatementOf(m_side, I) + QStringLiteral(" AS Abatimento"), AdditionOf(I) + QStringLiteral("  AS Acrescimo"),
        I + QStringLiteral(".Valor AS Valor"), D + QStringLiteral(".DocRef"), D + QStringLiteral(".NumRef"),
        I + QStringLiteral(".BancoRecebimento AS Banco"), I + QStringLiteral(".AgenciaRecebimento AS Agencia"),
        I + QStringLiteral(".ContaRecebimento AS Conta"), D + QStringLiteral(".Historico AS Historico")};
    const QStringList order{D + QStringLiteral(".CodigoEmp"), D + QStringLiteral(".CodigoUnidade"),
                            D + QStringLiteral(".TipoEmpresa"), D + QStringLiteral(".CodigoEmpresa"),
                            I + QStringLiteral(".CodigoDocumento"), I + QStringLiteral(".Serie"), I + QStringLiteral(".Numero"),
                            I + QStringLiteral(".Parcela")};
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + I + QStringLiteral(", ")
        + D + QStringLiteral(", SUPAEMPR WHERE ") + andJoin(where) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

std::optional<DrillRequest> DueTotalsScreen::drillFor(int row, int) const
{
    // Before a run, outside the rows or on a total row there is no day to open, so no request is
    // made. The clicked column does not matter.
    if (!hasRun() || row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return std::nullopt;
    // Column 0 is DATA, the first column added in dueDefinition. A cell that holds no date
    // converts to an invalid QDate and gives no request.
    const QDate day = model().cellValue(row, 0).toDate();
    if (!day.isValid())
        return std::nullopt;
    return DrillRequest{QStringLiteral("frmConsTitulos"), kDrillCaption, drillStatement(runContext(), day), {}, {}};
}

QStringList DueTotalsScreen::parameterLines(const ScreenParams& p) const
{
    return {QStringLiteral("VENCIMENTO DE : ") + FormatDate(p.date(QStringLiteral("txtInicial")), QStringLiteral("DD/MM/YYYY"))
                + QStringLiteral(" ATE ") + FormatDate(p.date(QStringLiteral("txtFinal")), QStringLiteral("DD/MM/YYYY")),
            QStringLiteral("MOEDA : ") + p.code(QStringLiteral("txtMoeda"))};
}

QStringList DueTotalsScreen::columnHeadings(const ScreenParams&) const
{
    return {kHeading};
}

void DueTotalsScreen::printRow(int row, PrintContext& context)
{
    // Cell 0 is the day and cell 1 the converted sum, which is set to end on the same position as
    // the total defined in dueDefinition.
    context.line(PrintLine().at(kDateColumn, model().cellText(row, 0))
                     .right(kValueEnd, PrintedAmount(model(), row, 1)));
}

} // namespace fin
