/*
 * Sets receivables beside payables in one summary grid, taken from the allocation lines of both
 * ledgers. statement() joins one SELECT per side with UNION ALL, and shape() tells the base class
 * which result fields form the levels and amounts. Clicking a value goes through drillFor() to
 * listStatement(), which reuses conditions() so that the documents listed are chosen by the same
 * rules as the sums. The small helpers at the top turn the chosen options into level, detail and
 * date basis, and SQL, grid and printout all ask them, which keeps the three in step.
 */
#include "queries/overviews/frmConPosGrp.h"

#include "db/Schema.h"
#include "pickers/TitleList.h"
#include "platform/Grid.h"
#include "queries/PrintContext.h"
#include "queries/overviews/OverviewKit.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

namespace fin {

using namespace overview;

namespace {

const QString kLevel = QStringLiteral("SSOption");
const QString kDetail = QStringLiteral("SSOption1");
// Indexed by Basis, so the order here, in the enum and in the hints of makeDefinition() has to be
// the same. The texts serve as option captions, list headings and, for the printout, the period
// label.
const QStringList kBases{QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Baixa"),
                         QStringLiteral("Programado"), QStringLiteral("Chegada"), QStringLiteral("Emissão/Chegada"),
                         QStringLiteral("Competência")};
// The values are the positions of the date options on the panel: choosing the fourth option gives
// 3, Planned.
enum Basis { Due, Issue, Settlement, Planned, Arrival, IssueArrival, Competence };

// Relies on the four centre details standing together in the enum, 3 to 6. A new detail placed
// between them would count as having a centre.
bool hasCentre(int d) { return d >= ConPosGrp::Centre && d <= ConPosGrp::CentreApplicationCategory; }
bool hasApplication(int d)
{
    return d == ConPosGrp::Application || d == ConPosGrp::ApplicationCategory || d == ConPosGrp::CentreApplication
        || d == ConPosGrp::CentreApplicationCategory;
}
bool hasCategory(int d)
{
    return d == ConPosGrp::Category || d == ConPosGrp::ApplicationCategory || d == ConPosGrp::CentreCategory
        || d == ConPosGrp::CentreApplicationCategory;
}
// Out-of-range options are pulled to the nearest level, so -1 gives Group and 9 gives
// GroupDetailed. This keeps the result usable as an index in printTitle().
int levelOf(const ScreenParams& p) { return qBound(0, p.option(kLevel), 3); }
// Not clamped like the level: an unset -1 would become 0, Application, and add a breakdown nobody
// chose. Anything outside 0 to 7 means no detail.
int detailOf(const ScreenParams& p)
{
    const int d = p.option(kDetail);
    return d < 0 || d > 7 ? int(ConPosGrp::NoDetail) : d;
}
int basisOf(const ScreenParams& p) { return qBound(0, p.option(QStringLiteral("optData")), 6); }
// GroupDetailed shows the company as well; it differs from Company by its wider scope in
// conditions().
bool hasCompany(int level) { return level != ConPosGrp::Group; }

// The basis date of a side's allocation line, for the period and the lists.
QString basisColumn(const LedgerRules& a, int basis)
{
    // Planned reads the instalment table, which the other bases do not need, so a caller using
    // that column must bring the table into its query. IssueArrival depends on the side: issue
    // date for receivables, arrival date for payables. Due is handled by the default.
    switch (basis) {
    case Issue: return a.alloc(QStringLiteral("Emissao"));
    case Settlement: return a.alloc(QStringLiteral("Recebimento"));
    case Planned: return a.side().instalmentTable + QStringLiteral(".Programada");
    case Arrival: return a.doc(QStringLiteral("Chegada"));
    case IssueArrival: return a.side().isReceivable() ? a.alloc(QStringLiteral("Emissao")) : a.doc(QStringLiteral("Chegada"));
    case Competence: return a.doc(QStringLiteral("Competencia"));
    default: return a.alloc(QStringLiteral("Vencimento"));
    }
}

// Pads the code to the width of its column before quoting it, so that the comparison is made at
// the full stored width.
QString padded(const QString& table, const QString& column, const QString& value, const Dialect& d)
{
    return d.sqlText(padCode(value, columnWidth(table, column)));
}

// The range names set here, such as "Unidade" and "CódigoEmpresa", are the keys by which
// conditions() and parameterLines() fetch the limits, so a renamed range must be renamed there
// too.
ScreenDefinition makeDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConPosGrp");
    d.title = QStringLiteral("Posição Geral Receber e Pagar");
    d.ranges = {ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final.")),
                ranges::partnerType(QStringLiteral("T"), QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final.")),
                ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor ou igual ao final."))};
    d.currency = CurrencyParam{};
    PeriodParam period;
    const QStringList hints{QStringLiteral("Consulta será selecionada pela data de Vencimento"),
                            QStringLiteral("Consulta será selecionada pela data de Emissão"),
                            QStringLiteral("Consulta será selecionada pela data de Recebimento/Pagamento"),
                            QStringLiteral("Consulta será selecionada pela data Programada"),
                            QStringLiteral("Consulta será selecionada pela data de Chegada"),
                            QStringLiteral("Consulta será selecionada pela data de Emissão (CRB)/Chegada (CPG)"),
                            QStringLiteral("Consulta será selecionada pela data de Competência")};
    // Pairs each basis with its hint by index; both lists need the same length. The loop has to
    // finish before period is assigned to d.
    for (int i = 0; i < kBases.size(); ++i)
        period.bases << DateBasis{kBases[i], QString(), hints[i], kBases[i].toUpper(), QString()};
    d.period = period;
    // The captions stand in the order of the Level and Detail enums, because the chosen position
    // is used as the enum value. The defaults 0 and 7 are the plain group and no detail.
    d.options = {OptionGroup{kLevel, QStringLiteral("Resumo"),
                             {QStringLiteral("Grupo"), QStringLiteral("Empresa"), QStringLiteral("Unidade"),
                              QStringLiteral("Grupo Det.")},
                             0, QStringLiteral("Posição Geral do Grupo de Empresas. Só serão mostradas as informações das "
                                               "Empresas as quais tem permissão de acesso."), {}},
                 OptionGroup{kDetail, QStringLiteral("Detalhe"),
                             {QStringLiteral("Aplicação"), QStringLiteral("Categoria"), QStringLiteral("Aplic./Categ."),
                              QStringLiteral("Centro"), QStringLiteral("Centro/Aplic."), QStringLiteral("Centro/Categ."),
                              QStringLiteral("Centro/Aplc./Categ."), QStringLiteral("Sem Detalhamento")},
                             7, QStringLiteral("Sem Resumo."), {}}};
    // Open documents are ticked at first and settled ones are not, and at least one of the two
    // must stay chosen. The remaining groups may be left empty; an empty forecast box makes
    // conditions() exclude forecast documents.
    d.checks = {CheckGroup{QStringLiteral("chkTipoRec"), QStringLiteral("Tipo de Documento"),
                           {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false}, hints::DocumentState,
                           framemsg::NoMovementType, CheckGroup::Pick::AtLeastOne},
                CheckGroup{QStringLiteral("chkTipoCat"), QStringLiteral("Categoria"),
                           {QStringLiteral("Receita"), QStringLiteral("Despesa")}, {false, false},
                           QStringLiteral("Informe o tipo de categoria"), {}, CheckGroup::Pick::Any},
                CheckGroup{QStringLiteral("chkDocPrevisao"), {}, {QStringLiteral("Docto. de Previsão")}, {false}, {}, {},
                           CheckGroup::Pick::Any},
                CheckGroup{QStringLiteral("chkSubtotal"), {}, {QStringLiteral("Sub-Total")}, {false}, {}, {},
                           CheckGroup::Pick::Any}};
    // Lists the checks in the order unit, partner type, partner code, period, currency, by the
    // names of the ranges above.
    d.checkOrder = {CheckStep::range(QStringLiteral("Unidade")), CheckStep::range(QStringLiteral("TipoEmpresa")),
                    CheckStep::range(QStringLiteral("CódigoEmpresa")), CheckStep::period(), CheckStep::currency()};
    d.gridHint = QStringLiteral("Consultando conforme parâmetros solicitados. Selecione o campo para ordenação. Selecione o "
                                "valor para detalhamento dos documentos. F2-Copia seleção");
    d.gridHintUnsorted = QStringLiteral("Consultando conforme parâmetros solicitados. Selecione o valor para detalhamento dos "
                                        "documentos. F2-Copia seleção");
    d.noMovementRow = true;
    // The numbers equal the last print positions of the three amount columns further down: 85 + 17
    // - 1 = 101, then 118 and 135. Moving those columns means changing these as well.
    d.totals = {TotalDef{QStringLiteral("lblReceber"), QStringLiteral("Receber"), 101},
                TotalDef{QStringLiteral("lblPagar"), QStringLiteral("Pagar"), 118},
                TotalDef{QStringLiteral("txtTotal"), QStringLiteral("Saldo"), 135}};
    d.grandTotalCaption = QStringLiteral("TOTAL GERAL ");
    return d;
}

} // namespace

ConPosGrp::ConPosGrp() : SummaryScreen(makeDefinition()) {}

// Collects the WHERE terms shared by the summary and the document list. A term added here reaches
// both; a term added to one of them alone would make a cell differ from the documents behind it.
QStringList ConPosGrp::conditions(const QueryContext& c, const LedgerRules& a, bool centre) const
{
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const int level = levelOf(p);
    const LedgerSide& side = a.side();
    // Company and Unit stay within the company scope; Group and GroupDetailed take the group
    // scope.
    const CompanyScope scope = scopeOf(d, level == Company || level == Unit ? ScopeMode::Company : ScopeMode::Group);
    QStringList w{scope.condition(a.doc(QStringLiteral("CodigoEmp"))),
                  c.range(QStringLiteral("Unidade"), a.doc(QStringLiteral("CodigoUnidade"))),
                  RangeCondition::partner(side.documentTable, c.lower(QStringLiteral("TipoEmpresa")),
                                          c.lower(QStringLiteral("CódigoEmpresa")), c.upper(QStringLiteral("TipoEmpresa")),
                                          c.upper(QStringLiteral("CódigoEmpresa")))
                      .sql(d),
                  a.documentValid()};
    if (!p.checked(QStringLiteral("chkDocPrevisao")))
        w << notForecast(a);
    // These terms tie the tables named in FROM to the allocation line. The tables are listed with
    // commas, so a table without its term here would multiply the rows and the sums.
    w << QStringLiteral("EMPRESA.Codigo = ") + a.doc(QStringLiteral("CodigoEmp"))
      << QStringLiteral("UNIDADE.CodigoEmp = ") + a.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(" AND UNIDADE.Codigo = ")
             + a.doc(QStringLiteral("CodigoUnidade"))
      << a.documentJoin()
      << QStringLiteral("GRLAAPLC.AAPLC_CODIGO = ") + a.alloc(QStringLiteral("CodigoAplicacao"))
      << QStringLiteral("CATEGORIA.Codigo = ") + a.alloc(QStringLiteral("CodigoCategoria"));
    // The centre is found through company, unit and application. This is an inner join: an
    // allocation line with no matching GRLAAPDT row is left out when a centre detail is chosen.
    if (centre)
        w << QStringLiteral("GRLAAPDT.AAPDT_EMPRESA = ") + a.alloc(QStringLiteral("CodigoEmp"))
                 + QStringLiteral(" AND GRLAAPDT.AAPDT_UNIDADE = ") + a.alloc(QStringLiteral("CodigoUnidade"))
                 + QStringLiteral(" AND GRLAAPDT.AAPDT_APLICACAO = ") + a.alloc(QStringLiteral("CodigoAplicacao"));
    const int basis = basisOf(p);
    // The planned date belongs to the instalment, and joining that table here could repeat an
    // allocation line and add its amount twice. EXISTS only asks whether a fitting instalment is
    // there.
    if (basis == Planned) {
        const QString period = c.period(basisColumn(a, basis));
        // Without a period the whole EXISTS is dropped, as its text would otherwise end in a bare
        // AND. The other bases pass the period term straight on.
        if (!period.isEmpty())
            w << QStringLiteral("EXISTS ( SELECT 1 FROM ") + side.instalmentTable + QStringLiteral(" WHERE ")
                     + allocationInstalmentJoin(side) + QStringLiteral(" AND ") + period + QStringLiteral(" )");
    } else {
        w << c.period(basisColumn(a, basis));
    }
    // Whether a document is open or settled is decided on the Recebimento date of the allocation
    // line, not on the document.
    w << statusOn(p, a.alloc(QStringLiteral("Recebimento"))) << allocationNotCancelled(a) << categoryGroup(p);
    return w;
}

// Builds the SELECT of one side, one row per company, unit, optional centre, application, category
// and currency. Both sides must return the same columns in the same order, because UNION ALL
// matches them by position.
QString ConPosGrp::part(const QueryContext& c, const LedgerSide& side) const
{
    const LedgerRules a = allocationRules(side, c.dialect);
    const bool centre = hasCentre(detailOf(c.params));
    // Discount is taken off and surcharge added: 100.00 with 5.00 discount and 2.00 surcharge
    // gives 97.00.
    const QString net = QStringLiteral("sum(") + a.alloc(QStringLiteral("Valor")) + QStringLiteral(" - ")
        + a.alloc(QStringLiteral("ValorDesconto")) + QStringLiteral(" + ") + a.alloc(QStringLiteral("ValorAcrescimo"))
        + QStringLiteral(" )");
    // Each code is followed directly by its description, which puts the codes at positions 1, 3, 5
    // and so on; statement() sorts by those numbers.
    QStringList select{a.alloc(QStringLiteral("CodigoEmp")) + QStringLiteral(" AS Empresa"),
                       QStringLiteral("EMPRESA.NomeAbrev AS DescEmpresa"),
                       a.alloc(QStringLiteral("CodigoUnidade")) + QStringLiteral(" AS Unidade"),
                       QStringLiteral("UNIDADE.NomeAbrev AS DescUnidade")};
    QStringList group{a.alloc(QStringLiteral("CodigoEmp")), QStringLiteral("EMPRESA.NomeAbrev"),
                      a.alloc(QStringLiteral("CodigoUnidade")), QStringLiteral("UNIDADE.NomeAbrev")};
    // The centre goes in before the application, taking positions 5 and 6 and moving the later
    // columns by two. The blank description keeps the pairs of code and name intact and, being a
    // constant, needs no place in the GROUP BY.
    if (centre) {
        select << QStringLiteral("GRLAAPDT.AAPDT_CENTRO AS Centro") << QStringLiteral("' ' AS DescCentro");
        group << QStringLiteral("GRLAAPDT.AAPDT_CENTRO");
    }
    select << a.alloc(QStringLiteral("CodigoAplicacao")) + QStringLiteral(" AS Aplicacao")
           << QStringLiteral("GRLAAPLC.AAPLC_ABREVIADA AS DescAplicacao")
           << a.alloc(QStringLiteral("CodigoCategoria")) + QStringLiteral(" AS Categoria")
           << QStringLiteral("CATEGORIA.Nome AS DescCategoria") << a.doc(QStringLiteral("MOEDA")) + QStringLiteral(" AS Moeda");
    // Each side fills its own amount and puts 0 in the other. Payables are turned negative, so the
    // two fields can simply be added: 97.00 receivable and 80.00 payable come out as 97.00 and
    // -80.00, a balance of 17.00.
    if (side.isReceivable())
        select << net + QStringLiteral(" AS RESULTADOR") << QStringLiteral("0 AS RESULTADOP");
    else
        select << QStringLiteral("0 AS RESULTADOR") << net + QStringLiteral("* -1 AS RESULTADOP");
    // Every selected column that is neither summed nor constant must be listed here. Grouping by
    // currency as well keeps amounts of different currencies in separate rows.
    group << a.alloc(QStringLiteral("CodigoAplicacao")) << QStringLiteral("GRLAAPLC.AAPLC_ABREVIADA")
          << a.alloc(QStringLiteral("CodigoCategoria")) << QStringLiteral("CATEGORIA.Nome") << a.doc(QStringLiteral("MOEDA"));
    QString from = side.allocationTable + QStringLiteral(", ") + side.documentTable
        + QStringLiteral(", EMPRESA, UNIDADE, CATEGORIA, GRLAAPLC, PERMISSAO");
    // Goes with the join that conditions() adds for the same flag. The table without the join
    // would pair every line with every centre.
    if (centre)
        from += QStringLiteral(", GRLAAPDT");
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from
        + QStringLiteral(" WHERE ") + andJoin(conditions(c, a, centre)) + QStringLiteral(" GROUP BY ")
        + group.join(QStringLiteral(", "));
}

QString ConPosGrp::statement(const QueryContext& c) const
{
    const int detail = detailOf(c.params);
    // Counts the sort keys: company and unit, plus one for each of centre, application and
    // category. No detail gives 2 and sorts by 1, 3; all three give 5 and sort by 1, 3, 5, 7, 9.
    const int positions = 2 + (hasCentre(detail) ? 1 : 0) + (hasApplication(detail) ? 1 : 0) + (hasCategory(detail) ? 1 : 0);
    static const QStringList orders{QStringLiteral(" 1 "), QStringLiteral(" 1, 3 "), QStringLiteral(" 1, 3, 5 "),
                                    QStringLiteral(" 1, 3, 5, 7 "), QStringLiteral(" 1, 3, 5, 7, 9 ")};
    return unionAll({part(c, LedgerSide::receivable()), part(c, LedgerSide::payable())}, orders[positions - 1]);
}

// Describes how the result becomes grid lines. The levels are added from the outermost inwards,
// company, unit, centre, application, category, and their field names are the aliases given in
// part(). listStatement() later reads the same levels to know which codes a line has.
SummaryShape ConPosGrp::shape(const QueryContext& c) const
{
    const int level = levelOf(c.params);
    const int detail = detailOf(c.params);
    SummaryShape s;
    const QString amount = QStringLiteral("##,###,##0.00");
    // Must follow the Column enum, whose values are used as grid positions. The centre stands
    // after the category here, although it is an outer level.
    s.columns = {GridColumn{QStringLiteral("Empresa")},  GridColumn{QStringLiteral("Unidade")},
                 GridColumn{QStringLiteral("Aplicação")}, GridColumn{QStringLiteral("Categoria")},
                 GridColumn{QStringLiteral("Centro")},
                 GridColumn{QStringLiteral("Val. Receber"), Qt::AlignRight, CellKind::Number, amount},
                 GridColumn{QStringLiteral("Val. Pagar"), Qt::AlignRight, CellKind::Number, amount},
                 GridColumn{QStringLiteral("Saldo"), Qt::AlignRight, CellKind::Number, amount}};
    // The plain group has neither company nor unit level; without a detail its list of levels
    // stays empty.
    if (hasCompany(level))
        s.levels << SummaryLevel{QStringLiteral("Empresa"), QStringLiteral("DescEmpresa"), ColEmpresa, codeAndName};
    if (level == Unit)
        s.levels << SummaryLevel{QStringLiteral("Unidade"), QStringLiteral("DescUnidade"), ColUnidade, codeAndName};
    if (hasCentre(detail)) {
        // No description field is named, since the statement returns only a blank for it.
        s.levels << SummaryLevel{QStringLiteral("Centro"), QString(), ColCentro, codeAndName};
    }
    if (hasApplication(detail))
        s.levels << SummaryLevel{QStringLiteral("Aplicacao"), QStringLiteral("DescAplicacao"), ColAplicacao, codeAndName};
    if (hasCategory(detail))
        s.levels << SummaryLevel{QStringLiteral("Categoria"), QStringLiteral("DescCategoria"), ColCategoria, codeAndName};
    // Fields and columns are paired by position: RESULTADOR fills ColReceber and RESULTADOP fills
    // ColPagar.
    s.amountFields = {QStringLiteral("RESULTADOR"), QStringLiteral("RESULTADOP")};
    s.amountColumns = {ColReceber, ColPagar};
    s.balanceColumn = ColSaldo;
    s.subtotals = c.params.checked(QStringLiteral("chkSubtotal"));
    s.subtotalCaption = QStringLiteral("TOTAL EM ");
    return s;
}

// Builds the query for the documents behind one value cell. The row must be a detail line of the
// last result, because its codes are read through lineCode(); drillFor() checks this first.
QString ConPosGrp::listStatement(const QueryContext& c, int row, int column) const
{
    const Dialect& d = c.dialect;
    const int detail = detailOf(c.params);
    const int basis = basisOf(c.params);
    const bool centre = hasCentre(detail);
    const auto sidePart = [&](const LedgerSide& side, bool negate) {
        const LedgerRules a = allocationRules(side, d);
        AllocationList l;
        // One column of the list changes its meaning with the detail: category code if there is a
        // category, else application code, else the instalment. drillFor() picks the heading by
        // the same tests in the same order.
        l.parcela = hasCategory(detail)      ? a.alloc(QStringLiteral("CodigoCategoria"))
                    : hasApplication(detail) ? a.alloc(QStringLiteral("CodigoAplicacao"))
                                             : a.alloc(QStringLiteral("Parcela"));
        // Likewise this column carries the date of the chosen basis, whatever its name says.
        l.emissao = basisColumn(a, basis);
        l.negate = negate;
        QStringList w = conditions(c, a, centre);
        // Belongs to SUPAEMPR in the FROM below, a table the summary does not use.
        w << a.partnerJoin();
        QString from = side.allocationTable + QStringLiteral(", ") + side.documentTable
            + QStringLiteral(", EMPRESA, UNIDADE, CATEGORIA, GRLAAPLC, PERMISSAO, SUPAEMPR");
        if (centre)
            from += QStringLiteral(", GRLAAPDT");
        // The EXISTS from conditions() filters by the planned date but cannot supply it. The list
        // shows that date, so here the instalment table has to be joined for real.
        if (basis == Planned) {
            from += QStringLiteral(", ") + side.instalmentTable;
            w << allocationInstalmentJoin(side);
        }
        // The line's own codes.
        const auto eq = [&](const QString& field, const QString& expr, const QString& table, const QString& col) {
            // Adds a code only if the run had that level. A line by company and category is
            // narrowed by those two codes, while a group line without detail gets no code at all
            // and lists the whole selection.
            for (const SummaryLevel& lv : runShape().levels)
                if (lv.codeField == field)
                    w << expr + QStringLiteral(" = ") + padded(table, col, lineCode(row, field), d);
        };
        eq(QStringLiteral("Empresa"), a.doc(QStringLiteral("CodigoEmp")), side.documentTable, QStringLiteral("CodigoEmp"));
        eq(QStringLiteral("Unidade"), a.doc(QStringLiteral("CodigoUnidade")), side.documentTable, QStringLiteral("CodigoUnidade"));
        eq(QStringLiteral("Centro"), QStringLiteral("GRLAAPDT.AAPDT_CENTRO"), QStringLiteral("GRLAAPDT"), QStringLiteral("AAPDT_CENTRO"));
        eq(QStringLiteral("Aplicacao"), a.alloc(QStringLiteral("CodigoAplicacao")), side.allocationTable,
           QStringLiteral("CodigoAplicacao"));
        eq(QStringLiteral("Categoria"), a.alloc(QStringLiteral("CodigoCategoria")), side.allocationTable,
           QStringLiteral("CodigoCategoria"));
        return QStringLiteral("SELECT ") + allocationSelect(a, l) + QStringLiteral(" FROM ") + from
            + QStringLiteral(" WHERE ") + andJoin(w);
    };
    // The numbers are column positions of allocationSelect(). For the balance the clause follows
    // the last SELECT, so it sorts the documents of both sides together.
    const QString order = QStringLiteral(" ORDER BY 1,2,3,4,6,7,8,9 ");
    if (column == ColReceber)
        return sidePart(LedgerSide::receivable(), false) + order;
    if (column == ColPagar)
        return sidePart(LedgerSide::payable(), false) + order;
    // The balance lists both sides and asks for negated payables, so that its amounts add up to a
    // balance. The list for the payable column alone asks for them unchanged.
    return sidePart(LedgerSide::receivable(), false) + QStringLiteral(" UNION ALL ") + sidePart(LedgerSide::payable(), true)
        + order;
}

std::optional<DrillRequest> ConPosGrp::drillFor(int row, int column) const
{
    if (column != ColReceber && column != ColPagar && column != ColSaldo)
        return std::nullopt;
    // The range is tested first, so isTotalRow() is not called with a row outside the grid. Total
    // rows have no codes of their own to list by.
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return std::nullopt;
    const QueryContext c = runContext();
    const int detail = detailOf(c.params);
    const int basis = basisOf(c.params);
    const QString column9 = hasCategory(detail) ? QStringLiteral("Categoria")
                            : hasApplication(detail) ? QStringLiteral("Aplicação")
                                                     : QStringLiteral("Parc.");
    const bool mixed = column == ColSaldo;
    // The list of both sides uses the shorter "Emis/Cheg" for the mixed basis; in all other cases
    // the heading is the caption of the basis.
    const QString column10 = mixed && basis == IssueArrival ? QStringLiteral("Emis/Cheg") : kBases[basis];
    DrillRequest r;
    r.viewer = mixed ? QStringLiteral("frmConsTitulosRecPag") : QStringLiteral("frmConsTitulos");
    r.caption = QStringLiteral("Consulte os Documentos");
    r.sql = listStatement(c, row, column);
    r.headerFormat = titleLayout(column9, column10);
    return r;
}

// Both lists are indexed directly, which is sound because levelOf() stays within 0 to 3 and
// detailOf() within 0 to 7. Company level without detail in currency X starts "POSIÇÃO GERAL DA
// EMPRESA EM X - SEM RESUMO", followed by the status and forecast suffixes.
QString ConPosGrp::printTitle(const ScreenParams& p) const
{
    static const QStringList levels{QStringLiteral("POSIÇÃO GERAL DO GRUPO EM "), QStringLiteral("POSIÇÃO GERAL DA EMPRESA EM "),
                                    QStringLiteral("POSIÇÃO GERAL POR UNIDADE EM "),
                                    QStringLiteral("POSIÇÃO DETALHADA DO GRUPO EM ")};
    static const QStringList details{
        QStringLiteral("- RESUMO POR APLICAÇÃO"),        QStringLiteral("- RESUMO POR CATEGORIA"),
        QStringLiteral("- RESUMO POR APLICAÇÃO/CATEGORIA"), QStringLiteral("- RESUMO POR CENTRO"),
        QStringLiteral("- RESUMO POR CENTRO/APLICAÇÃO"),  QStringLiteral("- RESUMO POR CENTRO/CATEGORIA"),
        QStringLiteral("- RESUMO POR CENTRO/APLICAÇÃO/CATEGORIA"), QStringLiteral("- SEM RESUMO")};
    return levels[levelOf(p)] + p.code(QStringLiteral("txtMoeda")) + u' ' + details[detailOf(p)] + statusSuffix(p)
        + forecastSuffix(p);
}

QStringList ConPosGrp::parameterLines(const ScreenParams& p) const
{
    const auto range = [&](const QString& label, const QString& lower, const QString& upper) {
        return label + lower + QStringLiteral(" ATÉ ") + upper;
    };
    const ScreenDefinition& d = definition();
    // Partner type and code are printed as one key without a separator: type T and code 00012 read
    // T00012.
    return {periodLine(kBases[basisOf(p)], p),
            range(QStringLiteral("UNIDADE DE: "), RangeLower(d, p, QStringLiteral("Unidade")),
                  RangeUpper(d, p, QStringLiteral("Unidade"))),
            range(QStringLiteral("EMPRESA DE: "),
                  RangeLower(d, p, QStringLiteral("TipoEmpresa")) + RangeLower(d, p, QStringLiteral("CódigoEmpresa")),
                  RangeUpper(d, p, QStringLiteral("TipoEmpresa")) + RangeUpper(d, p, QStringLiteral("CódigoEmpresa")))};
}

namespace {
// Print positions: the level columns, then the three amounts.
constexpr int kPrintLevel[] = {0, 21, 63, 84, 42};   // by grid column Empresa, Unidade, Aplicação, Categoria, Centro
// Level columns start 21 positions apart, so a text cut to 20 leaves one blank before the next.
constexpr int kLevelWidth = 20;
constexpr int kPrintAmount[] = {85, 102, 119};
// The amount columns touch each other: 85 + 17 = 102 and 102 + 17 = 119. The gap comes from the
// right alignment, as the widest positive value of the mask takes 14 positions.
constexpr int kAmountWidth = 17;
} // namespace

// Asks the same questions as shape(), so a heading is printed only above a level the grid fills.
QStringList ConPosGrp::columnHeadings(const ScreenParams& p) const
{
    const int level = levelOf(p);
    const int detail = detailOf(p);
    PrintLine line;
    if (hasCompany(level))
        line.at(kPrintLevel[ColEmpresa], QStringLiteral("EMPRESA"));
    if (level == Unit)
        line.at(kPrintLevel[ColUnidade], QStringLiteral("UNIDADE"));
    if (hasCentre(detail))
        line.at(kPrintLevel[ColCentro], QStringLiteral("CENTRO"));
    if (hasApplication(detail))
        line.at(kPrintLevel[ColAplicacao], QStringLiteral("APLICAÇÃO"));
    if (hasCategory(detail))
        line.at(kPrintLevel[ColCategoria], QStringLiteral("CATEGORIA"));
    // Each text is padded on the left to the 17 positions of an amount, so that it ends where the
    // figures end.
    line.at(kPrintAmount[0], QStringLiteral("       VALOR REC."))
        .at(kPrintAmount[1], QStringLiteral("       VALOR PAG."))
        .at(kPrintAmount[2], QStringLiteral("            SALDO"));
    return {line};
}

void ConPosGrp::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    PrintLine line;
    // A total row keeps its caption in the first cell. It is printed uncut, since it may run
    // beyond the 20 positions of a level.
    if (m.isTotalRow(row)) {
        line.at(0, m.cellText(row, 0));
    } else {
        for (int c = ColEmpresa; c <= ColCentro; ++c)
            line.at(kPrintLevel[c], Fit(m.cellText(row, c), kLevelWidth));
    }
    // Uses the three amount columns standing side by side in the enum. An empty cell stays blank
    // on paper instead of turning into 0.00.
    for (int i = 0; i < 3; ++i)
        if (!m.cellIsEmpty(row, ColReceber + i))
            line.at(kPrintAmount[i], FitRight(FormatNumber(m.cellValue(row, ColReceber + i).toDouble(),
                                                           QStringLiteral("###,###,##0.00")),
                                              kAmountWidth));
    context.line(line);
}

// The view supplies the window; the query, drill-down and printout described above live in the
// ConPosGrp it is given.
frmConPosGrp::frmConPosGrp(QWidget* parent) : QueryScreenView(std::make_unique<ConPosGrp>(), parent) {}

} // namespace fin
