/*
 * Builds the SQL, grid shape, drill-down and printout of a summary of money that passed through
 * bank accounts. statement() unites two parts of settled allocations with three parts of bank
 * movements, each giving company, level code, date, currency and a signed result, and shape()
 * tells the base class how to fold those rows into lines. A drill-down calls the same part
 * builders in list mode, with the codes of the clicked line from lineKeyFor() as an extra
 * condition, so a sum and its documents share their filters. That path reads the shape of the last
 * run, so a run has to come first. The chosen level, 0 to 2, serves as enum value, list index and
 * column offset, so those orders have to agree.
 */
#include "queries/overviews/frmConApCSitu.h"

#include "db/Schema.h"
#include "pickers/TitleList.h"
#include "platform/Grid.h"
#include "queries/PrintContext.h"
#include "queries/UnionStatement.h"
#include "queries/overviews/OverviewKit.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

namespace fin {

using namespace overview;

namespace {

// These keys tie the groups declared in makeDefinition() to the code that reads them back by box
// position. In OptAtributo 0 is active, 1 internal, 2 inactive and 3 external; in chkTipoSit 0 is
// registered and 1 cleared. Reordering the captions without changing the readers would silently
// swap the filters.
const QString kSummary = QStringLiteral("xResumo");
const QString kAttributes = QStringLiteral("OptAtributo");
const QString kStates = QStringLiteral("chkTipoSit");

// An index outside 0 to 2 falls back to 0, the unit summary, so callers can use the result
// unchecked as an index into three-entry lists and as an offset from ColUnidade.
int levelOf(const ScreenParams& p)
{
    const int i = p.option(kSummary);
    return i >= 0 && i <= 2 ? i : 0;
}

// One flag drives the scope of the SQL, the extra company level in shape(), the printed headings
// and the layout of printRow(). They have to agree, or the company would be summed but not shown.
bool groupScope(const ScreenParams& p)
{
    return p.checked(QStringLiteral("chkGrupo"));
}

// The level's column on the allocation lines and on the bank movements, and its alias.
struct LevelColumns {
    QString allocation, movement, alias;
};
// Allocations and movements name the application and the category differently, while the unit is
// CodigoUnidade on both. The alias has to equal the codeField that shape() gives the level,
// because the rows are read by that name.
LevelColumns levelColumns(int level)
{
    switch (level) {
    case ConApCSitu::ByApplication: return {QStringLiteral("CodigoAplicacao"), QStringLiteral("Aplicacao"), QStringLiteral("Aplicacao")};
    case ConApCSitu::ByCategory: return {QStringLiteral("CodigoCategoria"), QStringLiteral("Categoria"), QStringLiteral("Categoria")};
    default: return {QStringLiteral("CodigoUnidade"), QStringLiteral("CodigoUnidade"), QStringLiteral("Unidade")};
    }
}

// The movement-state and account-attribute boxes on a movement and its account.
QStringList movementChoices(const ScreenParams& p, const QString& company, const QString& bank, const QString& agency,
                            const QString& account)
{
    // The company, bank, agency and account arguments are SQL expressions, not values: they go
    // unquoted into the subquery below and tie CONTA to the movement of the surrounding query. An
    // empty list means no restriction.
    QStringList w;
    const bool registered = p.checked(kStates, 0);
    const bool cleared = p.checked(kStates, 1);
    // Only a one-sided choice adds a condition. With both boxes ticked, the default, a movement
    // passes whether or not COMPENSACAO is filled; a null there is what counts as registered but
    // not cleared.
    if (registered && !cleared)
        w << QStringLiteral("MOVIMENTOBANCO.COMPENSACAO IS NULL");
    if (cleared && !registered)
        w << QStringLiteral("MOVIMENTOBANCO.COMPENSACAO IS NOT NULL");
    // Boxes 0 and 2 are the two values of INATIVA, boxes 1 and 3 the two values of INTERNA, and
    // each pair filters on its own. With all but "Inativas" ticked, the internal/external pair
    // cancels out and just CONTA.INATIVA = '0' remains.
    QStringList conta;
    const bool active = p.checked(kAttributes, 0), internal = p.checked(kAttributes, 1);
    const bool inactive = p.checked(kAttributes, 2), external = p.checked(kAttributes, 3);
    if (active && !inactive)
        conta << QStringLiteral("CONTA.INATIVA = '0'");
    if (inactive && !active)
        conta << QStringLiteral("CONTA.INATIVA = '1'");
    if (internal && !external)
        conta << QStringLiteral("CONTA.INTERNA = '1'");
    if (external && !internal)
        conta << QStringLiteral("CONTA.INTERNA = '0'");
    // Testing the account with EXISTS leaves the FROM lists of the callers alone and cannot
    // multiply their rows. Without an attribute condition the test is dropped, so a movement then
    // counts even if no CONTA row matches it.
    if (!conta.isEmpty())
        w << QStringLiteral("EXISTS (SELECT 1 FROM CONTA WHERE CONTA.CODIGOEMP = ") + company + QStringLiteral(" AND CONTA.CODIGOBANCO = ")
                 + bank + QStringLiteral(" AND CONTA.CODIGOAGENCIA = ") + agency + QStringLiteral(" AND CONTA.CODIGO = ") + account
                 + QStringLiteral(" AND ") + conta.join(QStringLiteral(" AND ")) + u')';
    return w;
}

// The range names listed in the check order recur as plain strings in c.range() and in the printed
// parameter lines, so a renamed range has to be changed in all of these places.
ScreenDefinition makeDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConApCSitu");
    d.title = QStringLiteral("Unidade, Aplicação e Categoria em Bancos");
    d.ranges = {ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final.")),
                ranges::application(QStringLiteral("Aplicação inicial deve ser menor ou igual a final.")),
                ranges::category(QStringLiteral("Categoria inicial deve ser menor ou igual a final."))};
    // Index 2 is the category, third in the list just above; a range inserted before it would
    // receive this hint instead.
    d.ranges[2].upperHint = QStringLiteral("Informe a Categoria Final");
    d.currency = CurrencyParam{};
    PeriodParam period;
    period.frameCaption = QStringLiteral("Registro");
    d.period = period;
    // The captions stand in the order of the Level enum, since the index of the chosen option is
    // used directly as the level.
    d.options = {OptionGroup{kSummary, QStringLiteral("Resumo"),
                             {QStringLiteral("Unidade"), QStringLiteral("Aplicação"), QStringLiteral("Categoria")}, 0,
                             QStringLiteral("Resumo por Unidade."), {}}};
    d.checks = {CheckGroup{QStringLiteral("chkGrupo"), {}, {QStringLiteral("Consulta Grupo de Empresas")}, {false},
                           QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"), {},
                           CheckGroup::Pick::Any},
                CheckGroup{kAttributes, QStringLiteral("Conta Corrente"),
                           {QStringLiteral("Ativas"), QStringLiteral("Internas"), QStringLiteral("Inativas"), QStringLiteral("Externas")},
                           {true, true, true, true}, QStringLiteral("Selecione o atributo da Conta."),
                           QStringLiteral("Pelo menos um atributo deverá ser escolhido"), CheckGroup::Pick::AtLeastOne},
                CheckGroup{kStates, QStringLiteral("Em Bancos"), {QStringLiteral("Registrado"), QStringLiteral("Compensado")},
                           {true, true}, QStringLiteral("Selecione a situação do movimento."),
                           QStringLiteral("Pelo menos uma situação do movimento deverá ser escolhida"), CheckGroup::Pick::AtLeastOne},
                CheckGroup{QStringLiteral("chkTipoCat"), QStringLiteral("Categoria"), {QStringLiteral("Receita"), QStringLiteral("Despesa")},
                           {true, true}, QStringLiteral("Informe o tipo de categoria"),
                           QStringLiteral("Pelo menos um tipo de categoria deverá ser escolhido"), CheckGroup::Pick::AtLeastOne}};
    d.checkOrder = {CheckStep::range(QStringLiteral("Unidade")), CheckStep::range(QStringLiteral("Aplicação")),
                    CheckStep::range(QStringLiteral("Categoria")), CheckStep::period(), CheckStep::currency()};
    d.gridHint = QStringLiteral("Consultando conforme parâmetros solicitados. Selecione o campo para ordenação. Selecione o valor "
                                "para detalhamento dos documentos. F2-Copia seleção");
    d.noMovementRow = true;
    // The order matters: shape() keeps the default total indices, 0 and 1 for the amounts and 2
    // for the balance, and kAmountEnds lists the print positions in the same order.
    d.totals = {TotalDef{QStringLiteral("lblTotalReceitas"), QStringLiteral("Total Receitas"), 0},
                TotalDef{QStringLiteral("lblTotalDespesas"), QStringLiteral("Total Despesas"), 0},
                TotalDef{QStringLiteral("txtTotal"), QStringLiteral("Saldo Total"), 0}};
    d.grandTotalCaption = QStringLiteral("TOTAL GERAL");
    return d;
}

} // namespace

ConApCSitu::ConApCSitu() : SummaryScreen(makeDefinition()) {}

// Selects the allocations of settled instalments on one side of the ledger. With `list` false it
// returns sums per company, level, date and currency, payables negative, and ignores `negate`.
// With `list` true it returns unsummed rows in the title list's columns, with the sign left to
// `negate`. Both modes share the conditions in `w`, so a filter added there changes the totals and
// the drill-down together. `lineKey` is a finished SQL condition, or empty for the whole summary.
QString ConApCSitu::settledPart(const QueryContext& c, const LedgerSide& side, const QString& lineKey, bool list, bool negate) const
{
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const LedgerRules a = allocationRules(side, d);
    const LedgerRules inst(side, d);
    const QString company = a.alloc(QStringLiteral("CodigoEmp"));
    const LevelColumns lc = levelColumns(levelOf(p));
    const ScopeMode mode = groupScope(p) ? ScopeMode::Group : ScopeMode::Company;
    QStringList w{scopeOf(d, mode).condition(company),
                  c.range(QStringLiteral("Unidade"), a.alloc(QStringLiteral("CodigoUnidade"))),
                  c.range(QStringLiteral("Aplicação"), a.alloc(QStringLiteral("CodigoAplicacao"))),
                  c.range(QStringLiteral("Categoria"), a.alloc(QStringLiteral("CodigoCategoria"))),
                  c.period(a.alloc(QStringLiteral("Recebimento"))),
                  QStringLiteral("CATEGORIA.Codigo = ") + a.alloc(QStringLiteral("CodigoCategoria")), categoryGroup(p),
                  a.alloc(QStringLiteral("Recebimento IS NOT NULL")), a.documentJoin(), allocationInstalmentJoin(side),
                  inst.notSettledByCancellation()};
    // The settlement counts when the account shows its movement (tested, not
    // joined, so that one settlement booked twice is not counted twice).
    QStringList m{QStringLiteral("MOVIMENTOBANCO.CODIGOEMP = ") + inst.inst(QStringLiteral("CodigoEmp")),
                  QStringLiteral("MOVIMENTOBANCO.CODIGOBANCO = ") + inst.inst(QStringLiteral("BancoRecebimento")),
                  QStringLiteral("MOVIMENTOBANCO.CODIGOAGENCIA = ") + inst.inst(QStringLiteral("AgenciaRecebimento")),
                  QStringLiteral("MOVIMENTOBANCO.CODIGOCONTA = ") + inst.inst(QStringLiteral("ContaRecebimento")),
                  QStringLiteral("MOVIMENTOBANCO.CODIGODOCUMENTO = ") + inst.inst(QStringLiteral("DoctoRecebimento")),
                  QStringLiteral("MOVIMENTOBANCO.NUMERO = ") + inst.inst(QStringLiteral("NumeroRecebimento")),
                  QStringLiteral("(MOVIMENTOBANCO.DATA          = ") + inst.inst(QStringLiteral("MOVIMENTO")) + QStringLiteral(" or ")
                      + QStringLiteral("MOVIMENTOBANCO.DATA          = ") + inst.inst(QStringLiteral("RECEBIMENTO")) + u')',
                  QStringLiteral("MOVIMENTOBANCO.SINAL <> '3'")};
    // The state and account choices belong inside the EXISTS, so that they are tested on the very
    // movement that matches the settlement. MOVIMENTOBANCO is not in the outer FROM, so they could
    // not refer to it from there.
    m << movementChoices(p, QStringLiteral("MOVIMENTOBANCO.CODIGOEMP"), QStringLiteral("MOVIMENTOBANCO.CODIGOBANCO"),
                         QStringLiteral("MOVIMENTOBANCO.CODIGOAGENCIA"), QStringLiteral("MOVIMENTOBANCO.CODIGOCONTA"));
    w << QStringLiteral("EXISTS (SELECT 1 FROM MOVIMENTOBANCO WHERE ") + andJoin(m) + u')';
    if (!lineKey.isEmpty())
        w << lineKey;
    // These are comma joins, so each table depends on a condition in `w` to tie it to the
    // allocation. Without the document or instalment join the rows would multiply and inflate the
    // sums. For the same reason the list adds SUPAEMPR and its partner join together.
    const QString from = side.allocationTable + QStringLiteral(", PERMISSAO, CATEGORIA, ") + side.documentTable + QStringLiteral(", ")
        + side.instalmentTable;
    if (list) {
        AllocationList l;
        const int level = levelOf(p);
        // The instalment column of the list is reused for the code of the category or application;
        // only the unit summary keeps the real instalment there. drillFor() chooses the heading by
        // the same test, so both have to change together.
        l.parcela = level == ByCategory ? a.alloc(QStringLiteral("CodigoCategoria"))
                    : level == ByApplication ? a.alloc(QStringLiteral("CodigoAplicacao"))
                                             : a.alloc(QStringLiteral("Parcela"));
        l.emissao = a.alloc(QStringLiteral("Recebimento"));
        l.banco = inst.inst(QStringLiteral("BancoRecebimento"));
        l.agencia = inst.inst(QStringLiteral("AgenciaRecebimento"));
        l.conta = inst.inst(QStringLiteral("ContaRecebimento"));
        l.negate = negate;
        w << a.partnerJoin();
        return QStringLiteral("SELECT ") + allocationSelect(a, l) + QStringLiteral(" FROM ") + from + QStringLiteral(", SUPAEMPR WHERE ")
            + andJoin(w);
    }
    // The outer brackets do two jobs: they enclose the argument of the "sum" written in front
    // below, and they keep the whole expression together. A value of 100.00 with 5.00 discount and
    // 2.00 surcharge gives 97.00, which a payable turns into -97.00 and so into the expense
    // column.
    const QString net = QStringLiteral("(") + a.alloc(QStringLiteral("Valor")) + QStringLiteral(" - ") + a.alloc(QStringLiteral("ValorDesconto"))
        + QStringLiteral(" + ") + a.alloc(QStringLiteral("ValorAcrescimo")) + QStringLiteral(" )");
    const QString level = a.alloc(lc.allocation);
    // Date and currency stay in the grouping because shape() converts each row by its own Data and
    // Moeda; rows of one line are merged only after that. Summing over several days or currencies
    // here would leave nothing correct to convert. The column order has to match movementPart(),
    // as a UNION pairs columns by position.
    return QStringLiteral("SELECT ") + company + QStringLiteral(" AS Empresa, ") + level + QStringLiteral(" AS ") + lc.alias + QStringLiteral(", ")
        + a.alloc(QStringLiteral("Recebimento")) + QStringLiteral(" AS Data, ") + a.doc(QStringLiteral("Moeda")) + QStringLiteral(" AS Moeda, sum")
        + net + (side.isPayable() ? QStringLiteral(" * -1") : QString()) + QStringLiteral(" AS Resultado FROM ") + from
        + QStringLiteral(" WHERE ") + andJoin(w) + QStringLiteral(" GROUP BY ") + company + QStringLiteral(", ") + level + QStringLiteral(", ")
        + a.alloc(QStringLiteral("Recebimento")) + QStringLiteral(", ") + a.doc(QStringLiteral("Moeda"));
}

// kind 0 manual credits, 1 manual debits, 2 CPMF debits.
QString ConApCSitu::movementPart(const QueryContext& c, int kind, const QString& lineKey, bool list, bool negate) const
{
    // Works in the two modes of settledPart(), but here the bank movement is the main table, so
    // unit, application, category and date come from the movement itself. As there, `negate`
    // matters only in list mode.
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const LevelColumns lc = levelColumns(levelOf(p));
    const ScopeMode mode = groupScope(p) ? ScopeMode::Group : ScopeMode::Company;
    const QString mv = QStringLiteral("MOVIMENTOBANCO.");
    // BANCO is joined for its MOEDA, which gives the currency of the movement in both modes.
    QStringList w{scopeOf(d, mode).condition(mv + QStringLiteral("CodigoEmp")),
                  c.range(QStringLiteral("Unidade"), mv + QStringLiteral("CodigoUnidade")),
                  c.range(QStringLiteral("Aplicação"), mv + QStringLiteral("Aplicacao")),
                  c.range(QStringLiteral("Categoria"), mv + QStringLiteral("Categoria")),
                  c.period(mv + QStringLiteral("Data")),
                  QStringLiteral("BANCO.CODIGOEMP = MOVIMENTOBANCO.CODIGOEMP AND BANCO.CODIGO = MOVIMENTOBANCO.CODIGOBANCO"),
                  QStringLiteral("CATEGORIA.Codigo = MOVIMENTOBANCO.Categoria"), categoryGroup(p)};
    // The kinds exclude one another, first by MANUAL 'S' or 'N' and then by SINAL, so no movement
    // is summed in two parts. Any kind other than 0 or 1 is taken as CPMF, whose document code is
    // compared padded to ten characters.
    if (kind == 0)
        w << QStringLiteral("MOVIMENTOBANCO.MANUAL = 'S' AND MOVIMENTOBANCO.SINAL = '1'");
    else if (kind == 1)
        w << QStringLiteral("MOVIMENTOBANCO.MANUAL = 'S' AND MOVIMENTOBANCO.SINAL = '2'");
    else
        // The tax is a debit: a CPMF credit (a reversal) is not an expense.
        w << QStringLiteral("MOVIMENTOBANCO.MANUAL = 'N' AND MOVIMENTOBANCO.CODIGODOCUMENTO = ") + d.sqlText(QStringLiteral("CPMF      "))
                 + QStringLiteral(" AND MOVIMENTOBANCO.SINAL = '2'");
    w << movementChoices(p, mv + QStringLiteral("CODIGOEMP"), mv + QStringLiteral("CODIGOBANCO"), mv + QStringLiteral("CODIGOAGENCIA"),
                         mv + QStringLiteral("CODIGOCONTA"));
    if (!lineKey.isEmpty())
        w << lineKey;
    const QString from = QStringLiteral("MOVIMENTOBANCO, BANCO, PERMISSAO, CATEGORIA");
    if (list) {
        const int level = levelOf(p);
        const QString sign = negate ? QStringLiteral(" *(-1)") : QString();
        const QString blank2 = UnionStatement::text(d, {}, 1);
        // There are 21 expressions, in the order of TitleListColumns, which supplies their aliases
        // by index below. The rows are united with those of allocationSelect(), so position and
        // type have to agree; columns a movement has no value for are filled with empty text or 0.
        // The ninth holds the application code in the application summary and the category code
        // otherwise.
        const QStringList exprs{mv + QStringLiteral("CodigoEmp"), mv + QStringLiteral("CodigoUnidade"), mv + QStringLiteral("TipoEmpresa"),
                                mv + QStringLiteral("CodigoEmpresa"), UnionStatement::text(d, {}, 20), mv + QStringLiteral("CodigoDocumento"),
                                UnionStatement::text(d, {}, 3), mv + QStringLiteral("Numero"),
                                level == ByApplication ? mv + QStringLiteral("Aplicacao") : mv + QStringLiteral("Categoria"),
                                mv + QStringLiteral("Data"), QStringLiteral("0"), QStringLiteral("BANCO.MOEDA"),
                                mv + QStringLiteral("Valor") + sign, QStringLiteral("0"), QStringLiteral("0"), blank2, blank2,
                                mv + QStringLiteral("CodigoBanco"), mv + QStringLiteral("CodigoAgencia"), mv + QStringLiteral("CodigoConta"),
                                mv + QStringLiteral("Historico")};
        QStringList items;
        for (int i = 0; i < exprs.size(); ++i)
            items << exprs[i] + QStringLiteral(" AS ") + TitleListColumns[i];
        return QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ")
            + andJoin(w);
    }
    const QString level = mv + lc.movement;
    // Credits stay positive, and both debit kinds are multiplied by -1 so that the sign alone
    // tells expense from revenue: a manual debit of 40.00 comes out as -40.00.
    return QStringLiteral("SELECT MOVIMENTOBANCO.CodigoEmp AS Empresa, ") + level + QStringLiteral(" AS ") + lc.alias
        + QStringLiteral(", MOVIMENTOBANCO.Data AS Data, BANCO.MOEDA AS Moeda, ")
        + (kind == 0 ? QStringLiteral("SUM(MOVIMENTOBANCO.Valor)  AS Resultado") : QStringLiteral("SUM(MOVIMENTOBANCO.Valor) * -1  AS Resultado"))
        + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") + andJoin(w)
        + QStringLiteral(" GROUP BY MOVIMENTOBANCO.CodigoEmp, ") + level + QStringLiteral(", MOVIMENTOBANCO.Data, BANCO.MOEDA");
}

// All five parts run in summary mode without a line key. `negate` is false throughout because the
// sign already comes from the ledger side or the movement kind. Positions 2 and 1 are the level's
// code and the company.
QString ConApCSitu::statement(const QueryContext& c) const
{
    return unionAll({settledPart(c, LedgerSide::receivable(), {}, false, false), settledPart(c, LedgerSide::payable(), {}, false, false),
                     movementPart(c, 0, {}, false, false), movementPart(c, 1, {}, false, false), movementPart(c, 2, {}, false, false)},
                    QStringLiteral(" 2,1 "));
}

SummaryShape ConApCSitu::shape(const QueryContext& c) const
{
    const int level = levelOf(c.params);
    const QString amount = QStringLiteral("##,###,##0.00");
    SummaryShape s;
    // The order is that of the Column enum, whose values index this list. All three level columns
    // are present in each run, but only the chosen one is given a level below.
    s.columns = {GridColumn{QStringLiteral("Empresa")}, GridColumn{QStringLiteral("Unidade")}, GridColumn{QStringLiteral("Aplicação")},
                 GridColumn{QStringLiteral("Categoria")},
                 GridColumn{QStringLiteral("Receita"), Qt::AlignRight, CellKind::Number, amount},
                 GridColumn{QStringLiteral("Despesa"), Qt::AlignRight, CellKind::Number, amount},
                 GridColumn{QStringLiteral("Saldo"), Qt::AlignRight, CellKind::Number, amount}};
    // Names looked up once per run.
    auto names = std::make_shared<DescriptionCache>();
    const bool group = groupScope(c.params);
    // The company goes in first, which makes it the outer part of the line key; outside the group
    // scope the chosen level alone is the key. The lambdas hold the name cache by shared pointer
    // because they are called after shape() has returned.
    if (group)
        s.levels << SummaryLevel{QStringLiteral("Empresa"), {}, ColEmpresa,
                                 [names](const QString& code, const QString&) { return codeAndName(code, names->companyName(code, QStringLiteral("A"))); }};
    const QString company = session().CompanyCode;
    switch (level) {
    case ByApplication:
        s.levels << SummaryLevel{QStringLiteral("Aplicacao"), {}, ColAplicacao,
                                 [names](const QString& code, const QString&) { return codeAndName(code, names->applicationName(code)); }};
        break;
    case ByCategory:
        s.levels << SummaryLevel{QStringLiteral("Categoria"), {}, ColCategoria,
                                 [names](const QString& code, const QString&) { return codeAndName(code, names->categoryName(code)); }};
        break;
    default:
        // Units are named through the session's company. In a group summary the line may belong to
        // another company, where the same unit code could mean something else, so the code is
        // shown alone.
        s.levels << SummaryLevel{QStringLiteral("Unidade"), {}, ColUnidade, [names, group, company](const QString& code, const QString&) {
                                     return group ? code : codeAndName(code, names->unitName(company, code));
                                 }};
    }
    // One signed field feeds both amount columns. Rows of 150.00 and -40.00 on the same line put
    // 150.00 under revenue and -40.00 under expense, and leave a balance of 110.00.
    s.amountFields = {QStringLiteral("Resultado")};
    s.amountColumns = {ColReceita, ColDespesa};
    s.splitBySign = true;
    s.balanceColumn = ColSaldo;
    s.dateField = QStringLiteral("Data");
    return s;
}

// Turns the hidden codes of a grid line back into SQL, one equality per level of the last run, so
// in the group scope the company is included. `a` must point to the rules of the ledger side when
// `movement` is false; it is not used when `movement` is true, so null is fine there.
QString ConApCSitu::lineKeyFor(int row, bool movement, const LedgerRules* a) const
{
    const Dialect d = session().dialect();
    QStringList w;
    for (const SummaryLevel& lv : runShape().levels) {
        const QString code = lineCode(row, lv.codeField);
        QString column, table;
        // The company is not among the columns of levelColumns(); it is CodigoEmp on allocations
        // and movements alike.
        if (lv.codeField == u"Empresa") {
            column = QStringLiteral("CodigoEmp");
        } else {
            const LevelColumns lc = levelColumns(levelOf(captured()));
            column = movement ? lc.movement : lc.allocation;
        }
        // The table is kept apart from the expression because columnWidth() needs it to find the
        // width to which the code is padded before the comparison.
        table = movement ? QStringLiteral("MOVIMENTOBANCO") : a->side().allocationTable;
        const QString expr = movement ? QStringLiteral("MOVIMENTOBANCO.") + column
                             : lv.codeField == u"Empresa" ? a->doc(column) : a->alloc(column);
        w << expr + QStringLiteral(" = ") + d.sqlText(padCode(code, columnWidth(table, column)));
    }
    return w.join(QStringLiteral(" AND "));
}

QString ConApCSitu::listStatement(const QueryContext& c, int row, int column) const
{
    // Each ledger side needs a line key built with its own rules, since the tables differ, while
    // the three movement kinds can share one key.
    const LedgerRules rec = allocationRules(LedgerSide::receivable(), c.dialect);
    const LedgerRules pay = allocationRules(LedgerSide::payable(), c.dialect);
    const QString movementKey = lineKeyFor(row, true, nullptr);
    QStringList parts;
    const bool mixed = column == ColSaldo;
    if (column == ColReceita || mixed)
        parts << settledPart(c, LedgerSide::receivable(), lineKeyFor(row, false, &rec), true, false)
              << movementPart(c, 0, movementKey, true, false);
    if (column == ColDespesa || mixed)
        parts << settledPart(c, LedgerSide::payable(), lineKeyFor(row, false, &pay), true, mixed)
              << movementPart(c, 1, movementKey, true, mixed) << movementPart(c, 2, movementKey, true, mixed);
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1,2,3,4,5,6,7,8 ");
}

std::optional<DrillRequest> ConApCSitu::drillFor(int row, int column) const
{
    // The range test relies on revenue, expense and balance being consecutive at the end of the
    // Column enum. Total rows are refused because they carry no level codes, so there would be
    // nothing to build a line key from.
    if (column < ColReceita || column > ColSaldo || row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return std::nullopt;
    const QueryContext c = runContext();
    const int level = levelOf(c.params);
    DrillRequest r;
    // The balance mixes receivables and payables in one list and therefore gets a different viewer
    // from the two one-sided columns.
    r.viewer = column == ColSaldo ? QStringLiteral("frmConsTitulosRecPag") : QStringLiteral("frmConsTitulos");
    r.caption = QStringLiteral("Consulte os Documentos");
    r.sql = listStatement(c, row, column);
    r.headerFormat = titleLayout(level == ByCategory ? QStringLiteral("Categoria") : level == ByApplication ? QStringLiteral("Aplicação")
                                                                                                        : QStringLiteral("Parc."),
                                 column == ColReceita ? QStringLiteral("Recebimento")
                                 : column == ColDespesa ? QStringLiteral("Pagamento")
                                                        : QStringLiteral("Baixa"),
                                 false, QStringLiteral("<Bnc|<Agência|<Conta"));
    return r;
}

QString ConApCSitu::printTitle(const ScreenParams& p) const
{
    static const QStringList levels{QStringLiteral(" - RESUMO POR UNIDADE "), QStringLiteral(" - RESUMO POR APLICAÇÃO "),
                                    QStringLiteral(" - RESUMO POR CATEGORIA ")};
    const bool revenue = p.checked(QStringLiteral("chkTipoCat"), 0);
    const bool expense = p.checked(QStringLiteral("chkTipoCat"), 1);
    // "DESPESAS" is what remains once both boxes together and revenue alone have been ruled out;
    // the definition requires at least one box of this group.
    return (groupScope(p) ? QStringLiteral("POSIÇÃO EM BANCOS NO GRUPO EM ") : QStringLiteral("POSIÇÃO EM BANCOS NA EMPRESA EM "))
        + p.code(QStringLiteral("txtMoeda")) + levels[levelOf(p)]
        + (revenue && expense ? QStringLiteral("- RECEITAS E DESPESAS") : revenue ? QStringLiteral("- RECEITAS") : QStringLiteral("- DESPESAS"));
}

QStringList ConApCSitu::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    const auto range = [&](const QString& label, const QString& stem) {
        return label + RangeLower(d, p, stem) + QStringLiteral(" ATÉ ") + RangeUpper(d, p, stem);
    };
    // The printed order pairs the opposites, so the boxes are read as 0, 2, 1, 3 and not in their
    // order on the screen.
    QString accounts = QStringLiteral("CONTAS     : ");
    if (p.checked(kAttributes, 0))
        accounts += QStringLiteral("ATIVAS ");
    if (p.checked(kAttributes, 2))
        accounts += QStringLiteral("INATIVAS ");
    if (p.checked(kAttributes, 1))
        accounts += QStringLiteral("INTERNAS ");
    if (p.checked(kAttributes, 3))
        accounts += QStringLiteral("EXTERNAS");
    QString entries = QStringLiteral("LANÇAMENTOS : ");
    // The paper says "EM ABERTO" for the box that the screen labels "Registrado"; both stand for
    // movements without a clearing date.
    if (p.checked(kStates, 0))
        entries += QStringLiteral("EM ABERTO ");
    if (p.checked(kStates, 1))
        entries += QStringLiteral("COMPENSADOS ");
    return {periodLine(QStringLiteral("REGISTRO"), p), range(QStringLiteral("UNIDADE DE: "), QStringLiteral("Unidade")),
            range(QStringLiteral("APLICAÇÃO DE: "), QStringLiteral("Aplicação")), range(QStringLiteral("CATEGORIA DE: "), QStringLiteral("Categoria")),
            accounts, entries};
}

QStringList ConApCSitu::columnHeadings(const ScreenParams& p) const
{
    // The spacing is part of the layout: printRow() puts the company at 0 and the level at 24 in
    // the group form, the level at 0 in the company form, and ends the amounts at the positions in
    // kAmountEnds. Moving a heading means moving those too.
    static const QStringList group{
        QStringLiteral("EMPRESA                 UNIDADE                                                                               RECEITA            DESPESA              SALDO"),
        QStringLiteral("EMPRESA                 APLICAÇÃO                                                                             RECEITA            DESPESA              SALDO"),
        QStringLiteral("EMPRESA                 CATEGORIA                                                                             RECEITA            DESPESA              SALDO")};
    static const QStringList company{
        QStringLiteral("UNIDADE                                                                                                       RECEITA            DESPESA              SALDO"),
        QStringLiteral("APLICAÇÃO                                                                                                     RECEITA            DESPESA              SALDO"),
        QStringLiteral("CATEGORIA                                                                                                     RECEITA            DESPESA              SALDO")};
    return {(groupScope(p) ? group : company)[levelOf(p)]};
}

namespace {
// Under "RECEITA", "DESPESA" and "SALDO" of the headings (their last letters).
constexpr int kAmountEnds[] = {116, 135, 154};
} // namespace

int ConApCSitu::totalPrintEnd(int index) const
{
    // An index outside 0 to 2 is clamped to the nearest amount column, so the array is never read
    // past its ends.
    return kAmountEnds[qBound(0, index, 2)];
}

void ConApCSitu::printRow(int row, PrintContext& context)
{
    const ScreenParams& p = context.params();
    const GridModel& m = model();
    // Unit, application and category columns follow one another in the order of the levels, so
    // level 2 gives ColUnidade + 2, which is ColCategoria.
    const int levelColumn = ColUnidade + levelOf(p);
    PrintLine line;
    // A total row carries its caption in the first column whatever the scope, so it is printed
    // from there without being cut to a column width.
    if (m.isTotalRow(row)) {
        line.at(0, m.cellText(row, 0));
    } else if (groupScope(p)) {
        // Cutting the company to 23 characters leaves one blank before the level at 24. The
        // level's 60 characters then end at 84, the same limit as the single text of the company
        // form, well short of the first amount.
        line.at(0, Fit(m.cellText(row, ColEmpresa), 23)).at(24, Fit(m.cellText(row, levelColumn), 60));
    } else {
        line.at(0, Fit(m.cellText(row, levelColumn), 84));
    }
    // An empty cell prints as blank, not as 0.00, so a line with revenue only shows nothing under
    // expense.
    for (int i = 0; i < 3; ++i)
        if (!m.cellIsEmpty(row, ColReceita + i))
            line.right(kAmountEnds[i], FormatNumber(m.cellValue(row, ColReceita + i).toDouble(), QStringLiteral("###,###,##0.00")));
    context.line(line);
}

frmConApCSitu::frmConApCSitu(QWidget* parent) : QueryScreenView(std::make_unique<ConApCSitu>(), parent) {}

} // namespace fin
