/*
 * Builds the payable and receivable position, summed by bank or by business partner, as SQL for a
 * summary grid. form() turns the parameters into the summary, date basis and level columns that
 * the other methods rely on. statement() unions one grouped SELECT per side and status from
 * part(), and shape() tells the grid which field fills which column, in the same key order.
 * drillFor() and listStatement() reuse conditions() to list the documents behind an amount.
 * Printing derives its positions from the same form, so a new level has to be carried through the
 * statement, shape, drill-down and print methods together.
 */
#include "queries/overviews/KeyedSummary.h"

#include "db/Schema.h"
#include "pickers/TitleList.h"
#include "platform/Grid.h"
#include "queries/PrintContext.h"
#include "queries/overviews/OverviewKit.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

namespace fin {

using namespace overview;

namespace {

// The values index kBasisNames and kBasisHints directly, so the three must keep the same order.
// They are not the option indexes of a screen; basisOf() translates those.
enum Basis { Due, Issue, SettledOn, Planned, Arrival, IssueArrival, Competence };
const QStringList kBasisNames{QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Baixa"),
                              QStringLiteral("Programado"), QStringLiteral("Chegada"), QStringLiteral("Emissão/Chegada"),
                              QStringLiteral("Competência")};
const QStringList kBasisHints{QStringLiteral("Consulta será selecionada pela data de Vencimento"),
                              QStringLiteral("Consulta será selecionada pela data de Emissão"),
                              QStringLiteral("Consulta será selecionada pela data de Recebimento/Pagamento"),
                              QStringLiteral("Consulta será selecionada pela data Programada"),
                              QStringLiteral("Consulta será selecionada pela data de Chegada"),
                              QStringLiteral("Consulta será selecionada pela data de Emissão (CRB)/Chegada (CPG)"),
                              QStringLiteral("Consulta será selecionada pela data de Competência")};

// The bases a screen offers, by option index.
QList<int> basesOf(SummaryKey key)
{
    // The bank screen reads open instalments only, so it offers no settlement date. That shifts
    // the later options: index 2 is Planned on the bank screen but SettledOn on the partner
    // screen.
    return key == SummaryKey::Bank ? QList<int>{Due, Issue, Planned, Arrival, IssueArrival, Competence}
                                   : QList<int>{Due, Issue, SettledOn, Planned, Arrival, IssueArrival, Competence};
}

int basisOf(SummaryKey key, const ScreenParams& p)
{
    // The option index is looked up in the screen's own list, never cast to Basis. With index 5,
    // the bank screen gives Competence and the partner screen IssueArrival. An index outside the
    // list falls back to the due date.
    const QList<int> bases = basesOf(key);
    const int i = p.option(QStringLiteral("optData"));
    return i >= 0 && i < bases.size() ? bases[i] : Due;
}

int summaryOf(const ScreenParams& p)
{
    // The index of the chosen "Resumo" option serves directly as the summary code, so the captions
    // in makeDefinition() must stay in the order of the codes. Anything outside 0 to 5 becomes the
    // general summary.
    const int s = p.option(QStringLiteral("SSOption"));
    return s >= 0 && s <= 5 ? s : 0;
}

bool isAllocation(int summary)
{
    // Relies on the order of the summary codes: application, category and the two combined come
    // last, and these read the allocation lines instead of the instalments.
    return summary >= KeyedSummary::ByApplication;
}

QString pad(const QString& table, const QString& column, const QString& value, const Dialect& d)
{
    // The code is brought to the column's width before it is quoted, so a key compared with a
    // column has the form that column's width asks for. The table and column given must therefore
    // be those of the compared expression.
    return d.sqlText(padCode(value, columnWidth(table, column)));
}

// Describes the parameters, checks, hints and totals of one of the two screens. The control names
// and range stems set here are the strings by which the rest of the code reads the parameters, so
// renaming one means changing its readers too.
ScreenDefinition makeDefinition(SummaryKey key)
{
    const bool bank = key == SummaryKey::Bank;
    ScreenDefinition d;
    d.formName = bank ? QStringLiteral("frmConPosBan") : QStringLiteral("frmConPosGer");
    d.title = bank ? QStringLiteral("Posição Geral Contas a Pagar e Receber por Banco")
                   : QStringLiteral("Posição Geral Contas a Pagar e Receber por Empresa");
    d.ranges << ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    if (bank) {
        d.ranges << ranges::bank() << ranges::agency() << ranges::account();
    } else {
        d.ranges << ranges::partnerType(QStringLiteral("T"), QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."))
                 << ranges::partnerCode(QStringLiteral("Empresa inicial deve ser menor ou igual ao final."));
    }
    d.currency = CurrencyParam{};
    PeriodParam period;
    // The bases are added in the order of basesOf(), which is what lets basisOf() turn the chosen
    // option index back into a basis.
    for (int b : basesOf(key))
        period.bases << DateBasis{kBasisNames[b], QString(), kBasisHints[b], kBasisNames[b].toUpper(), QString()};
    d.period = period;
    // Only the bank screen can look beyond the session's company. Index 0 is the group and 1 the
    // company; the company is preselected.
    if (bank)
        d.options << OptionGroup{QStringLiteral("optOpçãoEmp"), QStringLiteral("Posição"),
                                 {QStringLiteral("Grupo"), QStringLiteral("Empresa")}, 1,
                                 QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"),
                                 {}};
    const QString by = bank ? QStringLiteral("Banco") : QStringLiteral("Empresa");
    d.options << OptionGroup{QStringLiteral("SSOption"), QStringLiteral("Resumo"),
                             {QStringLiteral("Geral"), QStringLiteral("Vencimento"),
                              bank ? QStringLiteral("Unidade") : QStringLiteral("Documento"), QStringLiteral("Aplicação"),
                              QStringLiteral("Categoria"), QStringLiteral("Aplic/Categ.")},
                             0,
                             bank ? QStringLiteral("Posição Geral por Banco.")
                                  : QStringLiteral("Posição Geral por Empresa, informando pontualidade dos Clientes."),
                             {}};
    // The bank screen asks for the kind of account where the partner screen asks for the document
    // state, since its statement always reads open instalments. Both groups require at least one
    // tick.
    if (bank)
        d.checks << CheckGroup{QStringLiteral("optTipoConta"), QStringLiteral("Contas Bancárias"),
                               {QStringLiteral("Interna"), QStringLiteral("Externa")}, {true, true}, hints::BankData,
                               QStringLiteral("Pelo menos um atributo deverá ser escolhido"), CheckGroup::Pick::AtLeastOne};
    else
        d.checks << CheckGroup{QStringLiteral("chkTipoRec"), QStringLiteral("Tipo de Documento"),
                               {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false}, hints::DocumentState,
                               framemsg::NoMovementType, CheckGroup::Pick::AtLeastOne};
    // Both boxes start clear: forecast documents are then left out by conditions(), and no
    // subtotals are made. The subtotal box also adds a second level to one of the summaries, see
    // form().
    d.checks << CheckGroup{QStringLiteral("chkDocPrevisao"), {}, {QStringLiteral("Docto. de Previsão")}, {false}, {}, {},
                           CheckGroup::Pick::Any}
             << CheckGroup{QStringLiteral("chkSubtotal"), {}, {QStringLiteral("Sub-Total")}, {false}, {}, {},
                           CheckGroup::Pick::Any};
    d.checkOrder << CheckStep::range(QStringLiteral("Unidade"));
    // Bank, agency and account form one composite check with a single message, while the partner's
    // type and code are two separate range checks.
    if (bank)
        d.checkOrder << CheckStep::composite({QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta")},
                                             QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual ao final."));
    else
        d.checkOrder << CheckStep::range(QStringLiteral("TipoEmpresa")) << CheckStep::range(QStringLiteral("CódigoEmpresa"));
    d.checkOrder << CheckStep::period() << CheckStep::currency();
    d.gridHint = bank ? QStringLiteral("Consultando conforme parâmetros solicitados. Selecione o campo para ordenação. Selecione o "
                                       "valor para detalhamento dos documentos. F2-Copia seleção")
                      : QStringLiteral("Consultando conforme parâmetros solicitados. Selecione o campo para ordenação desde que a "
                                       "opção de sub-totais não esteja selecionada. Selecione o valor para detalhamento dos "
                                       "documentos. F2-Copia seleção");
    d.gridHintUnsorted = QStringLiteral("Consultando conforme parâmetros solicitados. Selecione o valor para detalhamento dos "
                                        "documentos. F2-Copia seleção");
    d.noMovementRow = true;
    // The order of these totals is the index that totalPrintEnd() receives: receivable, payable
    // and balance for banks. The partner screen has a single total, which shape() feeds from the
    // balance.
    if (bank)
        d.totals = {TotalDef{QStringLiteral("lblTotalReceitas"), QStringLiteral("Total a Receber"), 0},
                    TotalDef{QStringLiteral("lblTotalDespesas"), QStringLiteral("Total a Pagar"), 0},
                    TotalDef{QStringLiteral("txtTotal"), QStringLiteral("Saldo Total"), 0}};
    else
        d.totals = {TotalDef{QStringLiteral("TxtTotal"), QStringLiteral("Total desta consulta"), 0}};
    d.grandTotalCaption = bank ? QStringLiteral("TOTAL GERAL") : QStringLiteral("T O T A I S");
    (void)by;
    return d;
}

} // namespace

// What a run's parameters make of the summary: its levels and titles.
struct KeyedSummary::Form {
    int summary = General;
    bool withDate = false;       // the unit/document-and-date form
    int basis = Due;
    QStringList keyTitles;       // "Banco" / "Tipo", "Empresa"
    QStringList levelTitles;     // the level columns
};

// The definition is made from the key argument because the base class is constructed before m_key
// is set.
KeyedSummary::KeyedSummary(SummaryKey key) : SummaryScreen(makeDefinition(key)), m_key(key) {}

KeyedSummary::Form KeyedSummary::form(const ScreenParams& p) const
{
    Form f;
    f.summary = summaryOf(p);
    f.basis = basisOf(m_key, p);
    // Ticking subtotals splits one summary into two levels, and which one depends on the screen:
    // the due-date summary for banks, the document summary for partners. In the other summaries
    // the box leaves the columns as they are.
    f.withDate = f.summary == (m_key == SummaryKey::Bank ? ByDate : ByUnitOrDocument) && p.checked(QStringLiteral("chkSubtotal"));
    f.keyTitles = m_key == SummaryKey::Bank ? QStringList{QStringLiteral("Banco")}
                                           : QStringList{QStringLiteral("Tipo"), QStringLiteral("Empresa")};
    // General has no level to group by; its single column holds the customers' punctuality
    // instead. It still counts as a level column, so the amounts start one further to the right.
    switch (f.summary) {
    case General: f.levelTitles = {QStringLiteral("Pontualidade Média dos Clientes")}; break;
    case ByDate: f.levelTitles = {kBasisNames[f.basis]}; break;
    case ByUnitOrDocument:
        f.levelTitles = {m_key == SummaryKey::Bank ? QStringLiteral("Unidade") : QStringLiteral("Documento")};
        break;
    case ByApplication: f.levelTitles = {QStringLiteral("Aplicação")}; break;
    case ByCategory: f.levelTitles = {QStringLiteral("Categoria")}; break;
    default: f.levelTitles = {QStringLiteral("Aplicação"), QStringLiteral("Categoria")}; break;
    }
    // Both screens put the date second, after the unit or the document. part() selects the two
    // keys in this order and shape() places them in it.
    if (f.withDate && m_key == SummaryKey::Bank)
        f.levelTitles = {QStringLiteral("Unidade"), kBasisNames[f.basis]};
    if (f.withDate && m_key == SummaryKey::Partner)
        f.levelTitles = {QStringLiteral("Documento"), kBasisNames[f.basis]};
    return f;
}

int KeyedSummary::receivableColumn(const ScreenParams& p) const
{
    // The amounts stand right after the key and level columns, followed by the name. A bank
    // summary by unit has 1 + 1 columns, so receivable, payable, balance and name are columns 2,
    // 3, 4 and 5; a partner summary by document and date has 2 + 2, so they are 4 to 7.
    const Form f = form(p);
    return int(f.keyTitles.size() + f.levelTitles.size());
}

QString KeyedSummary::basisColumn(const LedgerRules& r, bool allocation, const ScreenParams& p) const
{
    // Issue, settlement and due date are read from the allocation line itself in allocation
    // summaries and from the instalment otherwise. The planned date is always the instalment's,
    // arrival and competence always the document's.
    const LedgerSide& side = r.side();
    const QString inst = side.instalmentTable + u'.';
    switch (basisOf(m_key, p)) {
    case Issue: return allocation ? r.alloc(QStringLiteral("Emissao")) : inst + QStringLiteral("Emissao");
    case SettledOn: return allocation ? r.alloc(QStringLiteral("Recebimento")) : inst + QStringLiteral("Recebimento");
    case Planned: return inst + QStringLiteral("Programada");
    case Arrival: return r.doc(QStringLiteral("Chegada"));
    // This basis means a different date on each side: issue for receivables, arrival for payables.
    // One period therefore filters the two halves of the union by different columns.
    case IssueArrival:
        return side.isReceivable() ? (allocation ? r.alloc(QStringLiteral("Emissao")) : inst + QStringLiteral("Emissao"))
                                   : r.doc(QStringLiteral("Chegada"));
    case Competence: return r.doc(QStringLiteral("Competencia"));
    default: return allocation ? r.alloc(QStringLiteral("Vencimento")) : inst + QStringLiteral("Vencimento");
    }
}

namespace {

// The bank, agency and account of a side's instalment: the collection account
// of a receivable, the paying account of a payable.
QStringList accountColumns(const LedgerSide& side)
{
    // Callers take the entries by position: 0 is the bank, 1 the agency, 2 the account. Each comes
    // with its table name in front, ready for use in a condition.
    const QString t = side.instalmentTable + u'.';
    if (side.isReceivable())
        return {t + QStringLiteral("BancoCobranca"), t + QStringLiteral("AgenciaCobranca"), t + QStringLiteral("ContaCobranca")};
    return {t + QStringLiteral("BancoRecebimento"), t + QStringLiteral("AgenciaRecebimento"), t + QStringLiteral("ContaRecebimento")};
}

} // namespace

// `rules` name the statement's rows: the instalments, or (allocation) the
// allocation lines with their instalment beside them.
QStringList KeyedSummary::conditions(const QueryContext& c, const LedgerRules& r, bool allocation, bool settled) const
{
    // Collects the WHERE terms of one side and one status. part() and listStatement() both start
    // from this list, which keeps the documents of a drill-down in step with the amounts of the
    // grid; a filter added to only one of them would make the two disagree.
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const LedgerSide& side = r.side();
    const QString inst = side.instalmentTable + u'.';
    QStringList w;
    if (m_key == SummaryKey::Bank) {
        // The bank screen can cover the group or the company through the scope condition; the
        // partner screen is tied to the session's company.
        const ScopeMode mode = p.option(QStringLiteral("optOpçãoEmp")) == 0 ? ScopeMode::Group : ScopeMode::Company;
        w << scopeOf(d, mode).condition(r.doc(QStringLiteral("CodigoEmp")));
    } else {
        w << r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(" = ") + pad(side.documentTable, QStringLiteral("CodigoEmp"), session().CompanyCode, d);
    }
    w << c.range(QStringLiteral("Unidade"), r.doc(QStringLiteral("CodigoUnidade"))) << r.documentValid();
    // Forecast documents are left out unless their box is ticked, so they enter neither the
    // amounts nor the drill-down by default.
    if (!p.checked(QStringLiteral("chkDocPrevisao")))
        w << notForecast(r);
    if (allocation) {
        w << r.documentJoin();
        if (m_key == SummaryKey::Bank || basisOf(m_key, p) == Planned)
            w << allocationInstalmentJoin(side);
    } else {
        w << r.documentJoin();
    }
    if (m_key == SummaryKey::Bank) {
        const QStringList acc = accountColumns(side);
        // This join supplies the bank's name, and being an inner join it also filters: an
        // instalment without a bank code, or whose code has no BANCO row in its own company, does
        // not appear in the summary.
        w << QStringLiteral("BANCO.CODIGOEMP = ") + inst + QStringLiteral("CODIGOEMP AND BANCO.CODIGO = ") + acc[0];
        w << RangeCondition::bank(acc[0], acc[1], acc[2],
                                  {c.lower(QStringLiteral("Banco")), c.lower(QStringLiteral("Agência")), c.lower(QStringLiteral("Conta"))},
                                  {c.upper(QStringLiteral("Banco")), c.upper(QStringLiteral("Agência")), c.upper(QStringLiteral("Conta"))})
                 .sql(d);
        const bool internal = p.checked(QStringLiteral("optTipoConta"), 0);
        const bool external = p.checked(QStringLiteral("optTipoConta"), 1);
        // With both kinds ticked no test is added, so an instalment counts even if its account has
        // no CONTA row. With one kind ticked, a CONTA row of that kind must exist. EXISTS is used
        // rather than a join, so that the test cannot multiply rows and inflate the sums.
        if (internal != external)
            w << QStringLiteral("EXISTS ( SELECT * FROM CONTA WHERE CONTA.CODIGOEMP = ") + inst
                     + QStringLiteral("CODIGOEMP AND CONTA.CODIGOBANCO = ") + acc[0] + QStringLiteral(" AND CONTA.CODIGOAGENCIA = ")
                     + acc[1] + QStringLiteral(" AND CONTA.CODIGO = ") + acc[2]
                     + (internal ? QStringLiteral(" AND CONTA.INTERNA = '1' )") : QStringLiteral(" AND CONTA.INTERNA = '0' )"));
    } else {
        // The partner range compares type and code together on the document's table, and the
        // partner join brings in SUPAEMPR, from which part() takes the short name.
        w << RangeCondition::partner(side.documentTable, c.lower(QStringLiteral("TipoEmpresa")), c.lower(QStringLiteral("CódigoEmpresa")),
                                     c.upper(QStringLiteral("TipoEmpresa")), c.upper(QStringLiteral("CódigoEmpresa")))
                 .sql(d)
          << r.partnerJoin();
    }
    // Status: open instalments, or (partners) settled ones without the cancellations.
    const QString settledOn = allocation ? r.alloc(QStringLiteral("Recebimento")) : inst + QStringLiteral("Recebimento");
    // A missing settlement date is what makes a row open. The test reads the allocation line's own
    // date in allocation summaries, the instalment's otherwise.
    if (!settled) {
        w << settledOn + QStringLiteral(" IS NULL");
    } else {
        w << settledOn + QStringLiteral(" IS NOT NULL");
        // A cancellation also leaves a settlement date, so a row counts as settled only when it
        // was not closed that way. Allocation lines need their own form of this test.
        w << (allocation ? allocationNotCancelled(r) : LedgerRules(side, d).notSettledByCancellation());
    }
    const int basis = basisOf(m_key, p);
    const QString column = basisColumn(r, allocation, p);
    const QString period = c.period(column);
    // When the period gives no text there is no date limit, and rows are then taken whatever their
    // basis date, even an empty one.
    if (!period.isEmpty()) {
        if (allocation && basis == Planned && m_key == SummaryKey::Partner)
            w << QStringLiteral("EXISTS ( SELECT 1 FROM ") + side.instalmentTable + QStringLiteral(" WHERE ")
                     + allocationInstalmentJoin(side) + QStringLiteral(" AND ") + period + QStringLiteral(" )");
        else
            w << period;
    }
    return w;
}

QString KeyedSummary::part(const QueryContext& c, const LedgerSide& side, bool settled) const
{
    // Writes the grouped SELECT of one side and one status. The parts are joined by UNION ALL, so
    // each must give the same number of columns in the same order; whatever a side lacks is filled
    // with 0.
    const Dialect& d = c.dialect;
    const Form f = form(c.params);
    const bool allocation = isAllocation(f.summary);
    const bool bank = m_key == SummaryKey::Bank;
    const bool rec = side.isReceivable();
    const LedgerRules r = allocation ? allocationRules(side, d) : LedgerRules(side, d);
    const QString inst = side.instalmentTable + u'.';
    QStringList select, group;
    // A key goes into the select list and the GROUP BY together, since SQL rejects a plain column
    // that is selected beside sums but not grouped. The order of the calls is also the column
    // order that statement() sorts by.
    const auto item = [&](const QString& expr, const QString& alias) {
        select << expr + QStringLiteral(" AS ") + alias;
        group << expr;
    };
    // The keys come first because statement() orders by position. Receivables and payables keep
    // their bank in different columns, but both come out as BancoRecebimento, so the two sides
    // meet on the same bank line.
    if (bank) {
        item(accountColumns(side)[0], QStringLiteral("BancoRecebimento"));
    } else {
        item(r.doc(QStringLiteral("TipoEmpresa")), QStringLiteral("TipoEmpresa"));
        item(r.doc(QStringLiteral("CodigoEmpresa")), QStringLiteral("CodigoEmpresa"));
    }
    QString amount;
    // Application comes before category, as in the grid. The combined summary passes both tests
    // and so gets both keys.
    if (allocation) {
        if (f.summary != ByCategory)
            item(r.alloc(QStringLiteral("CodigoAplicacao")), QStringLiteral("Aplicacao"));
        if (f.summary != ByApplication)
            item(r.alloc(QStringLiteral("CodigoCategoria")), QStringLiteral("Categoria"));
        // An allocation line counts as its value less discount plus surcharge: 100 with a discount
        // of 10 and a surcharge of 5 adds 95.
        amount = QStringLiteral("sum(") + r.alloc(QStringLiteral("Valor")) + QStringLiteral(" - ") + r.alloc(QStringLiteral("ValorDesconto"))
            + QStringLiteral(" + ") + r.alloc(QStringLiteral("ValorAcrescimo")) + QStringLiteral(" )");
    } else {
        // Unit or document is selected before the date, so that the two-level form sorts by date
        // within it. The date is aliased Vencimento whatever the basis, because shape() looks for
        // it under that one name.
        if (f.summary == ByUnitOrDocument || (f.withDate && bank))
            item(bank ? r.doc(QStringLiteral("CodigoUnidade")) : r.doc(QStringLiteral("CodigoDocumento")),
                 bank ? QStringLiteral("Unidade") : QStringLiteral("Documento"));
        if (f.summary == ByDate || f.withDate)
            item(basisColumn(r, false, c.params), QStringLiteral("Vencimento"));
        amount = QStringLiteral("sum(") + r.net() + u')';
    }
    // Amounts are grouped by the document's currency, so sums of different currencies never mix in
    // one row. One grid line can therefore receive several rows of the statement.
    item(r.doc(QStringLiteral("MOEDA")), QStringLiteral("Moeda"));
    if (f.summary == General) {
        // Days run from the due date to the receipt for settled instalments, and to the server's
        // date for those still open, so an open title's delay changes from one day to the next.
        const QString days = settled ? d.wholeDaysBetween(inst + QStringLiteral("Vencimento"), inst + QStringLiteral("Recebimento"))
                                     : d.wholeDaysBetween(inst + QStringLiteral("Vencimento"), d.sqlDate(c.serverDate()));
        // The punctuality is the customers' only: payables give 0 titles and 0 days, which leaves
        // the average untouched while keeping the columns of the union aligned. The count and the
        // sum of days stay separate, as shape() explains.
        select << (rec ? QStringLiteral("count(*)") : QStringLiteral("0")) + QStringLiteral(" AS Titulos")
               << (rec ? QStringLiteral("sum(") + days + u')' : QStringLiteral("0")) + QStringLiteral(" AS Pontualidade");
    }
    // Each side fills its own amount column and puts 0 in the other. Payables come out negative:
    // 100 to receive and 40 to pay give a RESULTADOR of 100 and a RESULTADOP of -40, which add up
    // to a balance of 60.
    if (rec)
        select << amount + QStringLiteral(" AS RESULTADOR") << QStringLiteral("0 AS RESULTADOP");
    else
        select << QStringLiteral("0 AS RESULTADOR") << amount + QStringLiteral(" * -1 AS RESULTADOP");
    // The name is selected last but grouped like a key. It depends on the bank or partner already
    // grouped, and it stands after the amounts so as not to disturb the sort positions.
    const QString name = bank ? QStringLiteral("BANCO.NOME") : QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV");
    item(name, QStringLiteral("Nome"));
    QString from = allocation ? side.allocationTable + QStringLiteral(", ") : QString();
    if (!allocation || bank || basisOf(m_key, c.params) == Planned)
        from += side.instalmentTable + QStringLiteral(", ");
    from += side.documentTable + (bank ? QStringLiteral(", BANCO, PERMISSAO") : QStringLiteral(", SUPAEMPR"));
    if (allocation && !bank && basisOf(m_key, c.params) == Planned)
        from.remove(side.instalmentTable + QStringLiteral(", "));   // read through EXISTS
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from
        + QStringLiteral(" WHERE ") + andJoin(conditions(c, r, allocation, settled)) + QStringLiteral(" GROUP BY ")
        + group.join(QStringLiteral(", "));
}

QString KeyedSummary::statement(const QueryContext& c) const
{
    // Joins the parts of both sides for each wanted status. The bank screen always gives two
    // parts, open receivables and open payables; the partner screen gives two for each ticked
    // state, so four when both are ticked.
    QStringList parts;
    const bool bank = m_key == SummaryKey::Bank;
    const bool open = bank || c.params.checked(QStringLiteral("chkTipoRec"), 0);
    const bool settled = !bank && c.params.checked(QStringLiteral("chkTipoRec"), 1);
    for (bool s : {false, true}) {
        if ((s && !settled) || (!s && !open))
            continue;
        parts << part(c, LedgerSide::receivable(), s) << part(c, LedgerSide::payable(), s);
    }
    // The count of key and level columns tells how many leading columns to sort by. For partners
    // by document and date it is 4: type, code, document, date. In the general summary the
    // punctuality column is no key of the statement, so the last position falls on the currency.
    const int n = int(form(c.params).keyTitles.size() + form(c.params).levelTitles.size());
    QStringList order;
    // Sorting by position works over the whole union, where the parts' own column names differ. It
    // brings the rows of one line together although they come from different parts.
    for (int i = 1; i <= std::min(n, 4); ++i)
        order << QString::number(i);
    return unionAll(parts, u' ' + order.join(QStringLiteral(", ")) + u' ');
}

SummaryShape KeyedSummary::shape(const QueryContext& c) const
{
    // Maps the statement's fields to the grid. The field names must be the aliases written by
    // part(), and the levels must follow the order in which it selects the keys.
    const Form f = form(c.params);
    const bool bank = m_key == SummaryKey::Bank;
    SummaryShape s;
    const QString amount = QStringLiteral("##,###,##0.00");
    for (const QString& t : f.keyTitles)
        s.columns << GridColumn{t};
    // In the general summary the level column holds a number of days with two decimals; in the
    // others it holds a code or a date as text.
    for (const QString& t : f.levelTitles)
        s.columns << GridColumn{t, f.summary == General ? Qt::AlignRight : Qt::AlignLeft,
                                f.summary == General ? CellKind::Number : CellKind::Text,
                                f.summary == General ? QStringLiteral("###0.00") : QString()};
    const int first = int(s.columns.size());
    s.columns << GridColumn{QStringLiteral("Val. Receber"), Qt::AlignRight, CellKind::Number, amount}
              << GridColumn{QStringLiteral("Val. Pagar"), Qt::AlignRight, CellKind::Number, amount}
              << GridColumn{QStringLiteral("Saldo"), Qt::AlignRight, CellKind::Number, amount}
              << GridColumn{QStringLiteral("Nome")};
    // Shows the code as it is and ignores the function's second argument; the levels that need no
    // description share it.
    const auto code = [](const QString& c, const QString&) { return c; };
    if (bank) {
        s.levels << SummaryLevel{QStringLiteral("BancoRecebimento"), {}, 0, code};
    } else {
        s.levels << SummaryLevel{QStringLiteral("TipoEmpresa"), {}, 0, code}
                 << SummaryLevel{QStringLiteral("CodigoEmpresa"), {}, 1, code};
    }
    // The first level column follows the keys: 1 for banks, 2 for partners.
    const int level = int(f.keyTitles.size());
    switch (f.summary) {
    case General:
        // The count and the days are handed over separately because averages cannot be averaged. A
        // row of 2 titles with 10 days and one of 4 titles with 2 days give 12 / 6 = 2 days, while
        // the mean of 5 and 0.5 would be 2.75.
        s.titlesField = QStringLiteral("Titulos");
        s.daysField = QStringLiteral("Pontualidade");
        s.punctualityColumn = level;
        break;
    case ByDate:
    case ByUnitOrDocument:
        // The two-level form passes both tests, and the date then moves one column to the right.
        // For partners the document is in column 2 and the date in column 3; a date alone would
        // take column 2.
        if (f.summary == ByUnitOrDocument || f.withDate)
            s.levels << SummaryLevel{bank ? QStringLiteral("Unidade") : QStringLiteral("Documento"), {}, level, code};
        if (f.summary == ByDate || f.withDate) {
            SummaryLevel date{QStringLiteral("Vencimento"), {}, level + (f.withDate ? 1 : 0), code};
            // The flag marks the level as a day; listStatement() relies on it to limit the
            // drill-down by a time span instead of an equal code.
            date.date = true;
            s.levels << date;
        }
        break;
    case ByApplication: s.levels << SummaryLevel{QStringLiteral("Aplicacao"), {}, level, code}; break;
    case ByCategory: {
        // The category's name, read once per run.
        auto names = std::make_shared<DescriptionCache>();
        s.levels << SummaryLevel{QStringLiteral("Categoria"), {}, level,
                                 [names](const QString& c, const QString&) { return codeAndName(c, names->categoryName(c)); }};
        break;
    }
    default: {
        // The cache is held by a shared pointer that the lambda copies, so it lives as long as the
        // level that uses it, well past the end of this method.
        auto names = std::make_shared<DescriptionCache>();
        s.levels << SummaryLevel{QStringLiteral("Aplicacao"), {}, level, code}
                 << SummaryLevel{QStringLiteral("Categoria"), {}, level + 1,
                                 [names](const QString& c, const QString&) { return codeAndName(c, names->categoryName(c)); }};
    }
    }
    // The two lists go by the same index: RESULTADOR fills the receivable column and RESULTADOP
    // the one after it.
    s.amountFields = {QStringLiteral("RESULTADOR"), QStringLiteral("RESULTADOP")};
    s.amountColumns = {first, first + 1};
    s.balanceColumn = first + 2;
    s.nameField = QStringLiteral("Nome");
    s.nameColumn = first + 3;
    // The partner screen defines one total only, so its single place, index 0, is given to the
    // balance and the two amounts get none.
    if (!bank) {
        s.amountTotals = {-1, -1};
        s.balanceTotal = 0;
    }
    s.subtotals = c.params.checked(QStringLiteral("chkSubtotal"));
    s.subtotalCaption = QStringLiteral("TOTAL ");
    return s;
}

// ---- drill-down --------------------------------------------------------------------------------

QString KeyedSummary::listStatement(const QueryContext& c, int row, int column) const
{
    // Rebuilds the run's conditions for the clicked side or sides and narrows them by the line's
    // own key, so the list shows the documents that make up the amount. The column decides the
    // sides, the ticked states decide the statuses.
    const Dialect& d = c.dialect;
    const Form f = form(c.params);
    const bool allocation = isAllocation(f.summary);
    const bool bank = m_key == SummaryKey::Bank;
    const int first = receivableColumn(c.params);
    const bool open = bank || c.params.checked(QStringLiteral("chkTipoRec"), 0);
    const bool settledToo = !bank && c.params.checked(QStringLiteral("chkTipoRec"), 1);
    // Writes the list of one side and status. With negate, the amounts are turned round, which is
    // used for payables listed together with receivables.
    const auto sidePart = [&](const LedgerSide& side, bool negate, bool settled) {
        const LedgerRules r = allocation ? allocationRules(side, d) : LedgerRules(side, d);
        const QStringList acc = accountColumns(side);
        QStringList w = conditions(c, r, allocation, settled);
        const QString sign = negate ? QStringLiteral(" * (-1)") : QString();
        QString select;
        if (allocation) {
            AllocationList l;
            // The list's parcel column carries the application code, or the category code in the
            // other two allocation summaries; drillFor() titles the column to match.
            l.parcela = f.summary == ByApplication ? r.alloc(QStringLiteral("CodigoAplicacao"))
                                                   : r.alloc(QStringLiteral("CodigoCategoria"));
            l.emissao = basisColumn(r, true, c.params);
            // Bank details are filled for the bank screen only; for partners' allocations they
            // stay unset, and drillFor() leaves their headings out as well.
            if (bank) {
                l.banco = acc[0];
                l.agencia = acc[1];
                l.conta = acc[2];
            }
            l.negate = negate;
            select = allocationSelect(r, l);
        } else {
            TitleSelect t;
            // The field named for the issue date carries the date of the chosen basis, whose name
            // drillFor() gives to the column.
            t.emissao = basisColumn(r, false, c.params);
            // Works on a copy of the side's tax columns, to which the other deductions are added,
            // since the loop below puts the table name before each one.
            QStringList deductions = side.taxColumns;
            deductions << QStringLiteral("ValorOutroD") << QStringLiteral("ValorDesconto");
            for (QString& x : deductions)
                x = r.inst(x);
            t.valor = r.inst(QStringLiteral("Valor")) + sign;
            // The parentheses make the sign apply to the whole sum. Deductions of 3 and 2 give (3
            // + 2) * (-1) = -5, while without them only the last term would be negated and the
            // result would be 1.
            t.abatimento = u'(' + deductions.join(QStringLiteral(" + ")) + u')' + sign;
            t.acrescimo = u'(' + r.inst(QStringLiteral("ValorOutroC")) + QStringLiteral(" + ") + r.inst(QStringLiteral("ValorJuros"))
                + QStringLiteral(" + ") + r.inst(QStringLiteral("ValorMulta")) + u')' + sign;
            t.banco = acc[0];
            t.agencia = acc[1];
            t.conta = acc[2];
            select = TitleListSelectList(r, t);
        }
        // The line's own key.
        for (const SummaryLevel& lv : runShape().levels) {
            // Each level of the run adds one condition with the code the line was built from, not
            // with the text shown in the cell, which may also hold a name.
            const QString value = lineCode(row, lv.codeField);
            QString expr, table = side.documentTable, col;
            // The bank column arrives with its table in front; the part after the dot is the bare
            // column name that pad() needs to look up the width.
            if (lv.codeField == u"BancoRecebimento") { expr = acc[0]; table = side.instalmentTable; col = acc[0].mid(acc[0].indexOf(u'.') + 1); }
            else if (lv.codeField == u"TipoEmpresa" || lv.codeField == u"CodigoEmpresa" || lv.codeField == u"Unidade") {
                // Table, column and expression must describe the same field, because the first two
                // fix the width of the code and the third is what it is compared with. These
                // fields are on the document, the table set by default.
                col = lv.codeField == u"Unidade" ? QStringLiteral("CodigoUnidade") : lv.codeField;
                expr = r.doc(col);
            } else if (lv.codeField == u"Documento") {
                col = QStringLiteral("CodigoDocumento");
                expr = r.doc(col);
            } else if (lv.codeField == u"Aplicacao" || lv.codeField == u"Categoria") {
                col = lv.codeField == u"Aplicacao" ? QStringLiteral("CodigoAplicacao") : QStringLiteral("CodigoCategoria");
                expr = r.alloc(col);
                table = side.allocationTable;
            }
            if (lv.date) {
                // The line's day, whatever the time of day.
                const QDate day = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
                // The day is compared with the same column that part() grouped by, from 00:00:00
                // to 23:59:59 with both ends included.
                const QString column = basisColumn(r, allocation, c.params);
                w << column + QStringLiteral(" >= ") + d.sqlDateTime(QDateTime(day, QTime(0, 0, 0))) + QStringLiteral(" AND ")
                         + column + QStringLiteral(" <= ") + d.sqlDateTime(QDateTime(day, QTime(23, 59, 59)));
            } else if (!expr.isEmpty()) {
                w << expr + QStringLiteral(" = ") + pad(table, col, value, d);
            }
        }
        QString from = allocation ? side.allocationTable + QStringLiteral(", ") : QString();
        if (!allocation || bank)
            from += side.instalmentTable + QStringLiteral(", ");
        from += side.documentTable + QStringLiteral(", SUPAEMPR");
        // The list shows partners on both screens, but conditions() joins SUPAEMPR only for the
        // partner screen. For banks the join has to be added here; without it each document would
        // be paired with every partner.
        if (bank) {
            from += QStringLiteral(", BANCO, PERMISSAO");
            w << r.partnerJoin();
        }
        return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") + andJoin(w);
    };
    QStringList parts;
    // Goes through open and settled as statement() does, so the list covers the statuses that were
    // summed.
    for (bool settled : {false, true}) {
        if ((settled && !settledToo) || (!settled && !open))
            continue;
        // The receivable and payable columns list one side each. The balance column lists both,
        // and only there are payables negated, so that the list adds up to the balance; in their
        // own column they stay positive.
        if (column == first || column == first + 2)
            parts << sidePart(LedgerSide::receivable(), false, settled);
        if (column == first + 1 || column == first + 2)
            parts << sidePart(LedgerSide::payable(), column == first + 2, settled);
    }
    // The ORDER BY holds for the whole union and so has to go by position. A change in the order
    // of the select lists would change the sort.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1,2,3,4,6,7,8,9");
}

std::optional<DrillRequest> KeyedSummary::drillFor(int row, int column) const
{
    // Subtotal and total lines have no key of their own to narrow the list by, so they open
    // nothing, and neither does a row outside the grid.
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return std::nullopt;
    const QueryContext c = runContext();
    const int first = receivableColumn(c.params);
    // Only the three amount columns open a list: receivable, payable and balance. Where the
    // amounts start depends on the summary, so the limits are worked out for each run.
    if (column < first || column > first + 2)
        return std::nullopt;
    const Form f = form(c.params);
    const bool mixed = column == first + 2;
    // Names the column that listStatement() fills with the application code, the category code or,
    // for instalments, the parcel.
    const QString column9 = f.summary == ByApplication ? QStringLiteral("Aplicação")
                            : isAllocation(f.summary)  ? QStringLiteral("Categoria")
                                                       : QStringLiteral("Parc.");
    // For this basis the balance list holds issue dates for receivables and arrival dates for
    // payables in one column, so it gets a heading of its own.
    const QString column10 = mixed && f.basis == IssueArrival ? QStringLiteral("Emis/Cheg") : kBasisNames[f.basis];
    const bool bank = m_key == SummaryKey::Bank;
    DrillRequest r;
    // The balance mixes the two sides and uses the viewer for both; a single side uses the plain
    // one.
    r.viewer = mixed ? QStringLiteral("frmConsTitulosRecPag") : QStringLiteral("frmConsTitulos");
    r.caption = QStringLiteral("Consulte os Documentos");
    r.sql = listStatement(c, row, column);
    // The bank, agency and account headings appear only where listStatement() fills these fields,
    // which excludes the partners' allocation lists.
    r.headerFormat = titleLayout(column9, column10, !bank,
                                 bank || !isAllocation(f.summary) ? QStringLiteral("<Bnc|<Agência|<Conta") : QString());
    return r;
}

// ---- printing -----------------------------------------------------------------------------

QString KeyedSummary::printTitle(const ScreenParams& p) const
{
    const Form f = form(p);
    const bool bank = m_key == SummaryKey::Bank;
    // One valid date is enough for the title to speak of a period; with none it speaks of a date.
    const bool period = p.date(QStringLiteral("txtInicial")).isValid() || p.date(QStringLiteral("txtFinal")).isValid();
    QString title = QStringLiteral("POSIÇÃO GERAL CONTAS A PAGAR E RECEBER ");
    if (bank)
        title += p.option(QStringLiteral("optOpçãoEmp")) == 0 ? QStringLiteral("NO GRUPO EM ") : QStringLiteral("NA EMPRESA EM ");
    else
        title += QStringLiteral("EM ");
    title += p.code(QStringLiteral("txtMoeda"));
    const QString key = bank ? QStringLiteral("BANCO") : QStringLiteral("EMPRESA");
    const QString middle = bank ? QStringLiteral("UNIDADE") : QStringLiteral("DOCUMENTO");
    switch (f.summary) {
    case General: title += bank ? QStringLiteral(" POR BANCO") : QStringLiteral(" POR  EMPRESA"); break;
    // Two levels under this summary occur only on the bank screen, and under the next one only on
    // the partner screen, as form() decides; the key and middle words then name the right columns.
    case ByDate:
        title += f.withDate ? QStringLiteral(" POR ") + key + u'/' + middle + (period ? QStringLiteral("/PERÍODO ") : QStringLiteral("/DATA "))
                            : QStringLiteral(" POR ") + key + (period ? QStringLiteral("/PERÍODO ") : QStringLiteral("/DATA DE "));
        break;
    case ByUnitOrDocument:
        title += f.withDate ? QStringLiteral(" POR ") + key + u'/' + middle + (period ? QStringLiteral("/PERÍODO ") : QStringLiteral("/DATA "))
                            : QStringLiteral(" POR ") + key + u'/' + middle;
        break;
    case ByApplication: title += bank ? QStringLiteral(" POR BANCO/APLICAÇÃO") : QStringLiteral(" POR POR EMPRESA/APLICAÇÃO"); break;
    case ByCategory: title += QStringLiteral(" POR ") + key + QStringLiteral("/CATEGORIA"); break;
    default: title += QStringLiteral(" POR ") + key + QStringLiteral("/APLICAÇÃO/CATEGORIA"); break;
    }
    // The bank screen has no state to choose, so its title always says open; the partners' suffix
    // follows the ticked states.
    title += bank ? QStringLiteral(" - EM ABERTO") : statusSuffix(p);
    return title.trimmed() + forecastSuffix(p);
}

QStringList KeyedSummary::parameterLines(const ScreenParams& p) const
{
    // Writes the chosen limits for the printed page, with the basis and its period first.
    const ScreenDefinition& d = definition();
    // Builds one line from both ends of a range, found by the stem that makeDefinition() gave it.
    const auto range = [&](const QString& label, const QString& stem) {
        return label + RangeLower(d, p, stem) + QStringLiteral(" ATÉ ") + RangeUpper(d, p, stem);
    };
    QStringList lines{periodLine(kBasisNames[basisOf(m_key, p)], p)};
    if (m_key == SummaryKey::Bank) {
        lines << range(QStringLiteral("UNIDADE DE: "), QStringLiteral("Unidade"));
        const bool internal = p.checked(QStringLiteral("optTipoConta"), 0);
        const bool external = p.checked(QStringLiteral("optTipoConta"), 1);
        lines << (internal && external ? QStringLiteral("CONTAS: INTERNAS E EXTERNAS ")
                  : internal           ? QStringLiteral("CONTAS: INTERNAS ")
                  : external           ? QStringLiteral("CONTAS: EXTERNAS ")
                                       : QStringLiteral("CONTAS: SEM SELEÇÃO "));
        lines << range(QStringLiteral("BANCO           DE:"), QStringLiteral("Banco"))
              << range(QStringLiteral("AGÊNCIA DE: "), QStringLiteral("Agência"))
              << range(QStringLiteral("CONTA DE: "), QStringLiteral("Conta"));
    } else {
        // The partner's type and code are printed side by side as one key at each end, so they
        // need more than the plain range line.
        lines << range(QStringLiteral("UNIDADE: "), QStringLiteral("Unidade"))
              << QStringLiteral("EMPRESA: ") + RangeLower(d, p, QStringLiteral("TipoEmpresa")) + RangeLower(d, p, QStringLiteral("CódigoEmpresa"))
                     + QStringLiteral(" ATÉ ") + RangeUpper(d, p, QStringLiteral("TipoEmpresa"))
                     + RangeUpper(d, p, QStringLiteral("CódigoEmpresa"));
    }
    return lines;
}

namespace {

// The printed heading of a run: the key and level part, then the amounts'.
QString headingOf(SummaryKey key, int summary, bool withDate, const QString& basis)
{
    // The length of the text returned here is the column where the amounts begin. totalPrintEnd()
    // and printRow() measure it, so its trailing blanks are part of the layout: adding or removing
    // one moves the printed amounts along with their headings.
    const bool bank = key == SummaryKey::Bank;
    if (bank) {
        if (withDate)
            return QStringLiteral("BNC UNIDADE                                 ");
        switch (summary) {
        case KeyedSummary::General: return QStringLiteral("BNC                        PONTUALIDADE MÉDIA DOS CLIENTES            ");
        case KeyedSummary::ByDate: return Fit(QStringLiteral("BNC ") + basis.toUpper(), 70);
        case KeyedSummary::ByUnitOrDocument: return QStringLiteral("BNC UNIDADE                                                           ");
        case KeyedSummary::ByApplication: return QStringLiteral("BNC APLICAÇÃO                                                         ");
        case KeyedSummary::ByCategory: return QStringLiteral("BNC CATEGORIA                                                         ");
        default: return QStringLiteral("BNC APLICAÇÃO       CATEGORIA                                         ");
        }
    }
    if (withDate)
        return Fit(QStringLiteral("EMPRESA DOCUMENTO  "), 80);
    switch (summary) {
    case KeyedSummary::General: return Fit(QStringLiteral("EMPRESA                              PONTUALIDADE MÉDIA DOS CLIENTES            "), 80);
    case KeyedSummary::ByDate: return Fit(QStringLiteral("EMPRESA ") + basis.toUpper(), 80);
    case KeyedSummary::ByUnitOrDocument: return QStringLiteral("EMPRESA DOCUMENTO                                                               ");
    case KeyedSummary::ByApplication: return QStringLiteral("EMPRESA APLICAÇÃO                                                               ");
    case KeyedSummary::ByCategory: return QStringLiteral("EMPRESA CATEGORIA                                                               ");
    default: return QStringLiteral("EMPRESA APLICAÇÃO       CATEGORIA                                               ");
    }
}

// The print offsets come from these texts. Counted from 0, "VALOR REC." ends at 9, "VALOR PAG." at
// 31 and "SALDO" at 53, and "NOME" starts at 55; a change in the spacing up to "NOME" must be
// repeated in totalPrintEnd() and printRow().
const QString kBankAmounts = QStringLiteral("VALOR REC.            VALOR PAG.                 SALDO NOME                          ");
const QString kPartnerAmounts = QStringLiteral("VALOR REC.            VALOR PAG.                 SALDO NOME                ");

} // namespace

QStringList KeyedSummary::columnHeadings(const ScreenParams& p) const
{
    // The left and right halves are joined without a separator, so the first half's own padding
    // sets the gap between them.
    const Form f = form(p);
    return {headingOf(m_key, f.summary, f.withDate, kBasisNames[f.basis])
            + (m_key == SummaryKey::Bank ? kBankAmounts : kPartnerAmounts)};
}

int KeyedSummary::totalPrintEnd(int index) const
{
    // Returns the column where a total ends, so that it stands under its amounts. For partners by
    // date the left heading is fitted to 80, which gives ends at 89, 111 and 133.
    const Form f = form(captured());
    const int start = int(headingOf(m_key, f.summary, f.withDate, kBasisNames[f.basis]).size());
    // Under "VALOR REC.", "VALOR PAG." and "SALDO"; the partners' one total is the balance.
    const int ends[] = {start + 9, start + 31, start + 53};
    // The index is held within 0 to 2 for banks; the partner screen ignores it, since its one
    // total belongs under the balance.
    return m_key == SummaryKey::Bank ? ends[qBound(0, index, 2)] : ends[2];
}

void KeyedSummary::printRow(int row, PrintContext& context)
{
    // Prints one grid line at the columns fixed by the heading, so amounts line up whatever the
    // summary.
    const ScreenParams& p = context.params();
    const Form f = form(p);
    const QString heading = columnHeadings(p).first();
    const int start = int(headingOf(m_key, f.summary, f.withDate, kBasisNames[f.basis]).size());
    // The amounts end under their headings' last letters; the name starts under "NOME".
    const int recEnd = start + 9, pagEnd = start + 31, balEnd = start + 53, nameAt = start + 55;
    const GridModel& m = model();
    const int first = receivableColumn(p);
    PrintLine line;
    // A total line prints its caption from the left edge uncut, and neither codes nor a name; its
    // amounts are printed like those of other lines.
    if (m.isTotalRow(row)) {
        line.at(0, m.cellText(row, 0));
    } else {
        int at = 0;
        const int keys = m_key == SummaryKey::Bank ? 1 : 2;
        for (int c = 0; c < first; ++c) {
            // The punctuality stands under its heading.
            if (c == keys && f.summary == General)
                at = int(heading.indexOf(QStringLiteral("PONTUALIDADE")));
            // A bank takes 4 places, a partner 2 for the type and 6 for the code, and each level
            // 18. Partner levels thus start at 8 and 26, bank levels at 4 and 22. Each text is
            // fitted to one place less, which keeps a blank before the next.
            const int width = c == 0 ? (m_key == SummaryKey::Bank ? 4 : 2) : (c == 1 && m_key == SummaryKey::Partner ? 6 : 18);
            line.at(at, Fit(m.cellText(row, c), width - 1));
            at += width;
        }
        line.at(nameAt, m.cellText(row, first + 3));
    }
    const auto amount = [&](int column, int end) {
        // An empty cell prints nothing, which keeps it distinct from a real zero, printed as 0.00.
        if (!m.cellIsEmpty(row, column))
            line.right(end, FormatNumber(m.cellValue(row, column).toDouble(), QStringLiteral("###,###,##0.00")));
    };
    amount(first, recEnd);
    amount(first + 1, pagEnd);
    amount(first + 2, balEnd);
    context.line(line);
}

// The two forms differ only in the key they pass; the definition, statement and printing follow
// from it.
frmConPosBan::frmConPosBan(QWidget* parent) : QueryScreenView(std::make_unique<KeyedSummary>(SummaryKey::Bank), parent) {}

frmConPosGer::frmConPosGer(QWidget* parent) : QueryScreenView(std::make_unique<KeyedSummary>(SummaryKey::Partner), parent) {}

} // namespace fin
