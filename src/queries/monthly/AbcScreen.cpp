/*
 * Ranks receivables or payables by partner, partner root, application, category or category class,
 * showing for each its total, monthly average and share of the whole. One AbcSide holds the texts
 * and ledger of each side, so the same screen code serves both. A run needs two statements:
 * beforeRows queries the grand total and clears the per-key sums, readRow adds converted amounts
 * to those sums, and afterRows sorts them and writes the grid. The steps share m_keyTotals,
 * m_grandTotal and m_months, so their order matters. The hidden key and share stored in each
 * ranked row then feed the drill-down and the chart.
 */
#include "queries/monthly/AbcScreen.h"

#include "db/CompanyScope.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace fin {

namespace {

const QString kPeriod = QStringLiteral("optOpçãoEmp");
const QString kBasis = QStringLiteral("optData");
const QString kGrouping = QStringLiteral("optResumo");
const QString kScope = QStringLiteral("optOpçaoEmp");   // spelled without the second tilde on this screen
const QString kShare = QStringLiteral("Participacao");
const QString kKey = QStringLiteral("Chave");
const QString kAmountMask = QStringLiteral("##,###,##0.00");

// Builds the texts of one side. The lists are read by option index, so groupings, hints, column,
// chart and print titles must keep the same order, as must the lists of date bases. A new grouping
// or basis needs an entry in each of its lists and a higher count in the option() calls.
AbcSide makeSide(bool receivable)
{
    AbcSide s;
    s.ledger = receivable ? &LedgerSide::receivable() : &LedgerSide::payable();
    s.formName = receivable ? QStringLiteral("frmConRecAbc") : QStringLiteral("frmConPagAbc");
    s.title = receivable ? QStringLiteral("ABC do Contas a Receber - ") : QStringLiteral("ABC do Contas a Pagar - ");
    const QString who = receivable ? QStringLiteral("Devedor") : QStringLiteral("Credor");
    const QString whom = receivable ? QStringLiteral("Devedores") : QStringLiteral("Credores");
    s.groupings = {who, who + QStringLiteral(" (P. Jurídica)"), QStringLiteral("Aplicação"), QStringLiteral("Categoria"),
                   QStringLiteral("Classe")};
    s.groupingHints = {QStringLiteral("Resumido por ") + whom + u'.', QStringLiteral("Resumido por Grupo de ") + whom + u'.',
                       QStringLiteral("Resumido por Aplicação."), QStringLiteral("Resumido por Categoria."),
                       QStringLiteral("Resumido por Classe de Categoria.")};
    const QString what = receivable ? QStringLiteral("Documentos") : QStringLiteral("Compromissos");
    s.periodHints = {what + QStringLiteral(" no Ano Atual."), what + QStringLiteral(" no Mês Atual."),
                     what + QStringLiteral(" nos últimos 12 meses."), what + QStringLiteral(" nos últimos 6 meses."),
                     what + QStringLiteral(" nos últimos 3 meses.")};
    const QString second = receivable ? QStringLiteral("Emissão") : QStringLiteral("Chegada");
    s.bases = {QStringLiteral("Vencimento"), second, QStringLiteral("Programado"), QStringLiteral("Recebimento")};
    s.basisHints = {QStringLiteral("por data de Vencimento."), QStringLiteral("por data de ") + second + u'.',
                    QStringLiteral("por data de Programação."), QStringLiteral("por data de Recebimento.")};
    s.printedBases = {QStringLiteral(" POR DATA DE VENCIMENTO"), QStringLiteral(" POR DATA DE ") + second.toUpper(),
                      QStringLiteral(" POR DATA PROGRAMADA"), QStringLiteral(" POR DATA DE RECEBIMENTO")};
    s.columnTitles = {who, QStringLiteral("Grupo de ") + whom, QStringLiteral("Aplicação"), QStringLiteral("Categoria"),
                      QStringLiteral("Classe")};
    s.chartTitles = {QStringLiteral("ABC por ") + who, QStringLiteral("ABC por Grupo de ") + whom,
                     QStringLiteral("ABC por Aplicação"), QStringLiteral("ABC por Categoria"),
                     QStringLiteral("ABC por Classe de Categoria")};
    s.printHeadings = {who.toUpper(), QStringLiteral("GRUPO DE ") + whom.toUpper(), QStringLiteral("APLICAÇÃO"),
                       QStringLiteral("CATEGORIA"), QStringLiteral("CLASSE")};
    // Each title ends in " EM " because printTitle appends the currency straight after it. The
    // period and basis texts bring their own leading space.
    for (const QString& h : s.printHeadings)
        s.printTitles << QStringLiteral("ABC POR ") + h + QStringLiteral(" EM ");
    s.drillDateTitles = {QStringLiteral("^Vencimento"), u'^' + second, QStringLiteral("^Programada"), QStringLiteral("^Baixa")};
    s.rootPartnerType = receivable ? QStringLiteral("C") : QStringLiteral("F");
    return s;
}

// Describes the option groups, hints and totals. The position of a label is its meaning:
// filters(), periodMonths() and printTitle() work with the index, so reordering the labels here
// changes what is queried.
ScreenDefinition makeDefinition(const AbcSide& s)
{
    ScreenDefinition d;
    d.formName = s.formName;
    d.title = s.title;
    d.reportTitle = s.title;
    d.options << OptionGroup{kPeriod, QStringLiteral("Período"),
                             {QStringLiteral("Ano Atual"), QStringLiteral("Mês Atual"), QStringLiteral("Ult. 12 meses"),
                              QStringLiteral("Ult. 6 meses"), QStringLiteral("Ult. 3 meses")},
                             0, s.periodHints.first(), {}};
    d.options << OptionGroup{kBasis, QStringLiteral("Período"), s.bases, 0, s.basisHints.first(), {}};
    d.options << OptionGroup{kGrouping, QStringLiteral("Resumo"), s.groupings, 0, s.groupingHints.first(), {}};
    // The scope starts on index 1, "Empresa", unlike the other groups, which start on 0. filters()
    // tests for that 1 to restrict the query to the session's company.
    d.options << OptionGroup{kScope, QStringLiteral("Posição"), {QStringLiteral("Grupo"), QStringLiteral("Empresa")}, 1,
                             QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"), {}};
    d.gridHint = QStringLiteral("Consultando conforme parâmetros solicitados, selecione a coluna para ordenação. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.capacityMessage = QStringLiteral("Informação selecionada excede a capacidade da consulta.");
    d.totals = {TotalDef{QStringLiteral("txtTotal"), QStringLiteral("Total Geral"), 0, kAmountMask}};
    d.orientation = PageOrientation::Landscape;
    return d;
}

// Gives the chosen index of a group, or 0 when it lies outside 0 to count - 1. Callers can
// therefore index fixed lists with the result, as drillStatement does with its four dates.
int option(const ScreenParams& p, const QString& group, int count)
{
    const int i = p.option(group);
    return i >= 0 && i < count ? i : 0;
}

} // namespace

// The side is built at the first call and kept as a function-local static, so the returned
// reference stays valid while the program runs.
const AbcSide& AbcSide::receivable()
{
    static const AbcSide s = makeSide(true);
    return s;
}

const AbcSide& AbcSide::payable()
{
    static const AbcSide s = makeSide(false);
    return s;
}

// The definition is built from the parameter and not from m_side, because the base class is
// constructed before the members.
AbcScreen::AbcScreen(const AbcSide& side) : QueryScreen(makeDefinition(side)), m_side(side) {}

// The number of months a period spans, used as the divisor of the average and as the window in
// filters(). Period 0, the current year, counts the months up to today: in March it gives 3, so a
// total of 900.00 averages 300.00. The other periods ignore the date, but for period 0 it must be
// valid, since an invalid QDate has month 0.
int AbcScreen::periodMonths(int period, const QDate& today)
{
    switch (period) {
    case 1: return 1;
    case 2: return 12;
    case 3: return 6;
    case 4: return 3;
    default: break;
    }
    return today.month();
}

// The SQL expression that identifies a ranked group. It serves as the xParam column, as the
// grouping term except for partners, and in drillStatement to find an application, category or
// class again.
QString AbcScreen::keyExpression(int g, const Dialect& d) const
{
    const LedgerRules r(*m_side.ledger, d);
    switch (g) {
    case PartnerRoot: return d.substring(QStringLiteral("SUPAEMPR.AEMPR_CGC"), 2, 8);
    case Application: return r.alloc(QStringLiteral("CodigoAplicacao"));
    case Category: return r.alloc(QStringLiteral("CodigoCategoria"));
    case Class: return QStringLiteral("CATEGORIA.CLASSE");
    default: break;
    }
    // Type and code are joined without a separator. label() and drillStatement() split them after
    // the first character, so "C00042" becomes type "C" and code "00042"; this relies on a type of
    // exactly one character.
    return d.concat(r.doc(QStringLiteral("TIPOEMPRESA")), r.doc(QStringLiteral("CODIGOEMPRESA")));
}

// The conditions shared by the total, ranking and drill-down statements. They name tables that the
// caller has to list in its FROM: PERMISSAO in every grouping, the allocation table from
// Application upwards, CATEGORIA for Class and SUPAEMPR for PartnerRoot. A join added here needs
// its table in totalStatement and drillStatement as well.
QStringList AbcScreen::filters(const ScreenParams& p, const Dialect& d, bool) const
{
    const LedgerRules r(*m_side.ledger, d);
    const int g = option(p, kGrouping, 5);
    const int basis = option(p, kBasis, 4);
    // The comparison relies on the enumerators' order: the two partner groupings come before
    // Application, and the groupings from there on need the allocation rows.
    const bool allocations = g >= Application;
    QStringList w;
    const QString company = r.inst(QStringLiteral("CodigoEmp"));
    if (option(p, kScope, 2) == 1)
        w << company + QStringLiteral(" = ") + d.sqlText(session().CompanyCode);
    w << r.documentJoin() << r.documentValid();
    if (allocations)
        w << r.allocationJoin();
    if (g == Class)
        w << QStringLiteral("CATEGORIA.CODIGO = ") + r.alloc(QStringLiteral("CodigoCategoria"));
    if (g == PartnerRoot)
        w << r.partnerJoin() << QStringLiteral("SUPAEMPR.AEMPR_CGC_CPF = ' '");
    // Applied with either scope choice; choosing "Empresa" adds its equality on top of this
    // condition and does not replace it.
    w << CompanyScope(d, session().UserId, session().CompanyCode, ScopeMode::Group).condition(r.inst(QStringLiteral("CODIGOEMP")));
    QString column;
    switch (basis) {
    // The second basis differs by side, matching the labels: receivables use the instalment's
    // issue date, payables the document's arrival date.
    case 1: column = m_side.ledger->isReceivable() ? r.inst(QStringLiteral("EMISSAO")) : r.doc(QStringLiteral("CHEGADA")); break;
    case 2: column = r.inst(QStringLiteral("PROGRAMADA")); break;
    case 3: column = r.inst(QStringLiteral("RECEBIMENTO")); break;
    default: column = r.inst(QStringLiteral("VENCIMENTO")); break;
    }
    // These two conditions go with the settlement basis alone. For the other bases nothing here
    // asks whether an instalment has been settled.
    if (basis == 3)
        w << r.settled() << r.notSettledByCancellation();
    switch (option(p, kPeriod, 5)) {
    case 0: w << monthly::yearIsCurrent(d, column); break;
    case 1: w << d.sameMonthYearAsToday(column); break;
    default: {
        // Periods 0 and 1 have their own cases, so periodMonths gets 2, 3 or 4 here and never
        // looks at the empty date.
        const int months = periodMonths(option(p, kPeriod, 5), {});
        const QString diff = d.wholeMonthsToNow(column);
        // For "Ult. 3 meses" the month difference may be 0, 1 or 2. The lower bound keeps out
        // dates whose difference is negative, which the upper bound alone would let through.
        w << diff + QStringLiteral(" >= 0 AND ") + diff + QStringLiteral(" < ") + QString::number(months);
        break;
    }
    }
    return w;
}

// Sums the amounts per due date, settlement date and currency, because conversion happens later in
// code and depends on the day and the currency. beforeRows reads the four columns by position.
// rankingStatement cuts this text apart, so it must begin with "SELECT " and hold " GROUP BY "
// first at its own grouping clause.
QString AbcScreen::totalStatement(const ScreenParams& p, const Dialect& d) const
{
    const LedgerRules r(*m_side.ledger, d);
    const LedgerSide& s = *m_side.ledger;
    const int g = option(p, kGrouping, 5);
    const bool allocations = g >= Application;
    QString from = allocations ? s.allocationTable + QStringLiteral(", ") : QString();
    from += s.instalmentTable + QStringLiteral(", ") + s.documentTable;
    if (g == PartnerRoot)
        from += QStringLiteral(", SUPAEMPR");
    if (g == Class)
        from += QStringLiteral(", CATEGORIA");
    from += QStringLiteral(", PERMISSAO");
    // With allocations joined, an instalment appears once per allocation, so its own value would
    // be counted repeatedly. An instalment of 100 split into 60 and 40 would give 200; summing the
    // allocation values gives 100.
    const QString value = allocations ? r.alloc(QStringLiteral("Valor")) : r.inst(QStringLiteral("Valor"));
    return QStringLiteral("SELECT ") + r.inst(QStringLiteral("Vencimento")) + QStringLiteral(" AS Data, ")
        + r.inst(QStringLiteral("Recebimento")) + QStringLiteral(" AS DataRec, ") + r.doc(QStringLiteral("MOEDA"))
        + QStringLiteral(" AS Moeda, SUM(") + value + QStringLiteral(")  AS Valor FROM ") + from + QStringLiteral(" WHERE ")
        + andJoin(filters(p, d, false)) + QStringLiteral(" GROUP BY ") + r.inst(QStringLiteral("Vencimento")) + QStringLiteral(", ")
        + r.inst(QStringLiteral("Recebimento")) + QStringLiteral(", ") + r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" ORDER BY 1");
}

// Reuses the total statement with the key put in front, so that both see the same tables and
// conditions and the shares relate to the same set of rows.
QString AbcScreen::rankingStatement(const ScreenParams& p, const Dialect& d) const
{
    const LedgerRules r(*m_side.ledger, d);
    const int g = option(p, kGrouping, 5);
    const QString total = totalStatement(p, d);
    const QString key = keyExpression(g, d);
    // A partner is grouped by its two plain columns, from which the joined key in the SELECT is
    // formed; the other groupings repeat the key expression itself.
    const QString groupKey = g == Partner ? r.doc(QStringLiteral("TIPOEMPRESA")) + QStringLiteral(", ") + r.doc(QStringLiteral("CODIGOEMPRESA"))
                                          : key;
    // Keeps what stands between the leading "SELECT " and the first " GROUP BY ". A condition from
    // filters() containing that same text would cut the statement short.
    const QString body = total.section(QStringLiteral(" GROUP BY "), 0, 0).mid(QStringLiteral("SELECT ").size());
    // With xParam first, the sort positions 1, 2 and 4 are the key, the due date and the currency.
    return QStringLiteral("SELECT ") + key + QStringLiteral(" AS xParam, ") + body + QStringLiteral(" GROUP BY ") + groupKey
        + QStringLiteral(", ") + r.inst(QStringLiteral("Vencimento")) + QStringLiteral(", ") + r.inst(QStringLiteral("Recebimento"))
        + QStringLiteral(", ") + r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" ORDER BY 1, 2, 4");
}

QString AbcScreen::statement(const QueryContext& c) const
{
    return rankingStatement(c.params, c.dialect);
}

QList<GridColumn> AbcScreen::columns(const QueryContext& c) const
{
    QList<GridColumn> cs(4);
    cs[0].title = m_side.columnTitles.value(option(c.params, kGrouping, 5));
    cs[1].title = QStringLiteral("Total no Período (") + c.currency + u')';
    cs[2].title = QStringLiteral("Média no Período (") + c.currency + u')';
    cs[3].title = QStringLiteral("Participação");
    for (int i = 1; i <= 3; ++i)
        cs[i].alignment = Qt::AlignRight;
    // The share column keeps its default kind because afterRows writes it as text with a percent
    // sign.
    for (int i = 1; i <= 2; ++i) {
        cs[i].kind = CellKind::Number;
        cs[i].mask = kAmountMask;
    }
    return cs;
}

// Works out the grand total before any row is read, since afterRows needs it for the shares.
// Amounts are rounded and converted in the same way as in readRow; a change to one belongs in the
// other too, or the shares no longer fit the total.
void AbcScreen::beforeRows(const QueryContext& c, RowFill& fill)
{
    m_keyTotals.clear();
    m_months = periodMonths(option(c.params, kPeriod, 5), c.serverDate());
    Recordset rs = session().db().query(totalStatement(c.params, c.dialect));
    double sum = 0;
    bool any = false;
    while (rs.next()) {
        any = true;
        const QDateTime settled = rs.dateTime(1);
        // The rate is taken on the settlement day, or on the due date when there is no settlement
        // date.
        const QDate day = settled.isValid() ? settled.date() : rs.dateTime(0).date();
        // An amount for which no conversion results counts as zero and does not stop the run.
        sum += fill.convertAt(roundCents(rs.number(3)), rs.text(2), day).value_or(0.0);
    }
    // The test is for rows, not for the sum: amounts that add up to zero still go on to the grid.
    // Without rows the user is told here, and the exception ends the run.
    if (!any) {
        showMessage(QStringLiteral("Não existe informação para os parâmetros informados."), MsgIcon::Information);
        throw RunStepReported{};
    }
    m_grandTotal = roundCents(sum);
}

// Looks the fields up by alias once per result. Positions from beforeRows would not fit, because
// xParam moves each of them along by one.
void AbcScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    m_fKey = RowFill::field(rs, QStringLiteral("xParam"));
    m_fDate = RowFill::field(rs, QStringLiteral("Data"));
    m_fSettled = RowFill::field(rs, QStringLiteral("DataRec"));
    m_fCurrency = RowFill::field(rs, QStringLiteral("Moeda"));
    m_fValue = RowFill::field(rs, QStringLiteral("Valor"));
}

void AbcScreen::readRow(const Recordset& rs, RowFill& fill)
{
    // Rows come by key; each key's converted sum becomes one ranked row after the last.
    const QDateTime settled = rs.dateTime(m_fSettled);
    const QDate day = settled.isValid() ? settled.date() : rs.dateTime(m_fDate).date();
    const std::optional<double> v = fill.convertAt(roundCents(rs.number(m_fValue)), rs.text(m_fCurrency), day);
    // The first amount of a key creates its entry at zero. Trimming makes keys that differ just in
    // outer blanks share one sum, and this trimmed form is what label() and the drill-down
    // receive.
    m_keyTotals[rs.text(m_fKey).trimmed()] += v.value_or(0.0);
}

QString AbcScreen::label(int g, const QString& key)
{
    switch (g) {
    case Partner: return key + QStringLiteral(" - ") + GetPartnerName(key.left(1), key.mid(1), QStringLiteral("A")).trimmed();
    case PartnerRoot:
        // A root key carries no partner type, so the side supplies it: "C" for receivables, "F"
        // for payables.
        return key + QStringLiteral(" - ") + GetPartnerName(m_side.rootPartnerType, key, QStringLiteral("AC")).trimmed();
    case Application: return key + QStringLiteral(" - ") + GetApplicationName(key).trimmed();
    case Category: return key + QStringLiteral(" - ") + GetCategoryName(key).trimmed();
    default: break;
    }
    return key + QStringLiteral(" - ") + GetCategoryClassName(key).trimmed();
}

// Turns the collected sums into the visible ranking, followed by the "Total Geral" row.
void AbcScreen::afterRows(const QueryContext& c, RowFill& fill)
{
    GridModel& m = fill.model();
    m.clear();
    QList<std::pair<QString, double>> ranked;
    for (auto it = m_keyTotals.cbegin(); it != m_keyTotals.cend(); ++it)
        ranked << std::pair{it.key(), roundCents(it.value())};
    // Largest first; equal totals by key.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const int g = option(c.params, kGrouping, 5);
    // A grand total of zero gives a share of 0 and avoids the division; the total row below
    // follows the same rule and shows 0 in place of 100.
    const auto share = [this](double total) { return m_grandTotal == 0 ? 0.0 : total / m_grandTotal * 100.0; };
    for (const auto& [key, total] : ranked) {
        // When the grid takes no further row, the ones left out are those with the smallest
        // totals, thanks to the sort.
        if (!m.beginRow())
            break;
        m.setText(0, label(g, key));
        m.setNumber(1, total);
        m.setNumber(2, roundCents(total / m_months));
        m.setText(3, FormatNumber(share(total), QStringLiteral("##0.00")) + QStringLiteral(" %"));
        // The raw key is kept because the visible label also contains the name; drillFor reads it
        // back. The hidden share is the unrounded number for the chart, while the cell holds
        // formatted text.
        m.setHidden(kKey, key);
        m.setHidden(kShare, share(total));
        m.endRow();
    }
    if (ranked.isEmpty())
        return;
    m.beginRow();
    m.setText(0, QStringLiteral("Total Geral"));
    // This is the total from beforeRows, not the sum of the rows above, so rounding can set them a
    // cent apart: two keys of 10.004 show 10.00 each, yet together make 20.01.
    m.setNumber(1, m_grandTotal);
    m.setNumber(2, roundCents(m_grandTotal / m_months));
    m.setText(3, FormatNumber(m_grandTotal == 0 ? 0.0 : 100.0, QStringLiteral("##0.00")) + QStringLiteral(" %"));
    m.setTotal();
    m.endRow();
    fill.add(0, m_grandTotal);
}

// Lists the titles behind one ranked row, using the captured parameters and the ranking's own
// filters. Partner groupings list instalments; the others list allocations.
QString AbcScreen::drillStatement(const QString& key) const
{
    const ScreenParams& p = captured();
    const Dialect d = session().dialect();
    const LedgerRules r(*m_side.ledger, d);
    const LedgerSide& s = *m_side.ledger;
    const int g = option(p, kGrouping, 5);
    const int basis = option(p, kBasis, 4);
    QStringList w = filters(p, d, true);
    if (g <= PartnerRoot) {
        static const QStringList dates{QStringLiteral("Vencimento"), QStringLiteral("Emissao"), QStringLiteral("Programada"),
                                       QStringLiteral("Recebimento")};
        const QString date = basis == 1 && s.isPayable() ? r.doc(QStringLiteral("Chegada")) : r.inst(dates[basis]);
        // A partner needs the SUPAEMPR join added here. For PartnerRoot filters() has already
        // supplied it.
        if (g == Partner)
            w << r.partnerJoin() << QStringLiteral("SUPAEMPR.AEMPR_TIPO = ") + d.sqlText(key.left(1))
              << QStringLiteral("SUPAEMPR.AEMPR_CODIGO = ") + d.sqlText(key.mid(1));
        else
            w << QStringLiteral("SUPAEMPR.AEMPR_CGC LIKE ") + d.sqlText(u'0' + key + u'%');
        const QStringList order{r.doc(QStringLiteral("CodigoEmp")), r.doc(QStringLiteral("CodigoUnidade")),
                                r.doc(QStringLiteral("TipoEmpresa")), r.doc(QStringLiteral("CodigoEmpresa")),
                                r.inst(QStringLiteral("CodigoDocumento")), r.inst(QStringLiteral("Serie")),
                                r.inst(QStringLiteral("Numero")), r.inst(QStringLiteral("Parcela"))};
        return QStringLiteral("SELECT ") + monthly::instalmentTitleSelect(r, date, QStringLiteral("Recebimento")) + QStringLiteral(" FROM ")
            + s.instalmentTable + QStringLiteral(", ") + s.documentTable + QStringLiteral(", SUPAEMPR, PERMISSAO WHERE ")
            + andJoin(w) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    const QString date = basis == 0 ? r.alloc(QStringLiteral("Vencimento"))
                       : basis == 1 ? (s.isPayable() ? r.doc(QStringLiteral("Chegada")) : r.alloc(QStringLiteral("Emissao")))
                       : basis == 2 ? r.inst(QStringLiteral("Programada"))
                                    : r.inst(QStringLiteral("Recebimento"));
    // The column that is not fixed by the grouping: categories when drilling into an application,
    // applications otherwise. drillFor picks the matching heading, so the two choices must change
    // together.
    const QString parcela = g == Application ? r.alloc(QStringLiteral("CodigoCategoria")) : r.alloc(QStringLiteral("CodigoAplicacao"));
    w << r.partnerJoin() << keyExpression(g, d) + QStringLiteral(" = ") + d.sqlText(key);
    // The statement always lists CATEGORIA. For Class its join already comes from filters(); for
    // the other groupings it has to be added, or each title would be paired with every category.
    if (g != Class)
        w << QStringLiteral("CATEGORIA.CODIGO = ") + r.alloc(QStringLiteral("CodigoCategoria"));
    const QStringList order{r.doc(QStringLiteral("CodigoEmp")), r.alloc(QStringLiteral("CodigoDocumento")), r.alloc(QStringLiteral("Serie")),
                            r.alloc(QStringLiteral("Numero")), parcela};
    return QStringLiteral("SELECT ") + monthly::allocationTitleSelect(r, date, parcela) + QStringLiteral(" FROM ") + s.allocationTable
        + QStringLiteral(", ") + s.instalmentTable + QStringLiteral(", ") + s.documentTable
        + QStringLiteral(", SUPAEMPR, CATEGORIA, PERMISSAO WHERE ") + andJoin(w) + QStringLiteral(" ORDER BY ")
        + order.join(QStringLiteral(", "));
}

// Offers a drill-down for ranked rows of a finished run. The total row has no single key, and a
// row with an empty key is refused too; the clicked column plays no part.
std::optional<DrillRequest> AbcScreen::drillFor(int row, int) const
{
    if (!hasRun() || row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return std::nullopt;
    const QString key = model().hiddenValue(row, kKey).toString();
    if (key.isEmpty())
        return std::nullopt;
    const ScreenParams& p = captured();
    const int g = option(p, kGrouping, 5);
    const QString dateTitle = m_side.drillDateTitles.value(option(p, kBasis, 4));
    QString layout = monthly::titleLayout(dateTitle);
    if (g == Application)
        layout = monthly::titleLayout(dateTitle, QStringLiteral("<Nome"), QStringLiteral("<Categoria"), false);
    else if (g > Application)
        layout = monthly::titleLayout(dateTitle, QStringLiteral("<Nome"), QStringLiteral("<Aplicação"), false);
    return DrillRequest{QStringLiteral("frmConsTitulos"), QStringLiteral("Consulte os Documentos"), drillStatement(key), layout, {}};
}

QString AbcScreen::chartTitle() const
{
    return m_side.chartTitles.value(option(captured(), kGrouping, 5));
}

// ---- printing -----------------------------------------------------------------------------------

QString AbcScreen::printTitle(const ScreenParams& p) const
{
    static const QStringList periods{QStringLiteral(" NO ANO ATUAL"), QStringLiteral(" NO MÊS ATUAL"),
                                     QStringLiteral(" NOS ÚLTIMOS 12 MESES"), QStringLiteral(" NOS ÚLTIMOS 6 MESES"),
                                     QStringLiteral(" NOS ÚLTIMOS 3 MESES")};
    return m_side.printTitles.value(option(p, kGrouping, 5)) + session().DefaultCurrency.trimmed()
        + periods.value(option(p, kPeriod, 5)) + m_side.printedBases.value(option(p, kBasis, 4));
}

QStringList AbcScreen::parameterLines(const ScreenParams&) const
{
    return {};
}

QStringList AbcScreen::columnHeadings(const ScreenParams& p) const
{
    // The widths mirror printRow: 50 is its 49-character label plus the blank, and the three
    // headings are 16, 16 and 12 characters long with one blank between them, 96 in all. Rewording
    // a heading shifts the columns unless printRow follows.
    return {Fit(m_side.printHeadings.value(option(p, kGrouping, 5)), 50)
            + QStringLiteral("TOTAL NO PERÍODO MÉDIA NO PERÍODO PARTICIPAÇÃO")};
}

void AbcScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    context.line(Fit(m.cellText(row, 0), 49) + u' ' + FitRight(m.cellText(row, 1), 16) + u' '
                 + FitRight(m.cellText(row, 2), 16) + u' ' + FitRight(m.cellText(row, 3), 12));
}

void AbcScreen::printTotals(PrintContext& context)
{
    // Finds the total row by its flag and prints it through printRow, so it lines up with the
    // ranked rows.
    for (int row = 0; row < model().rowCount(); ++row)
        if (model().isTotalRow(row))
            printRow(row, context);
}

// ---- the views ----------------------------------------------------------------------------------

AbcView::AbcView(const AbcSide& side, QWidget* parent) : QueryScreenView(std::make_unique<AbcScreen>(side), parent)
{
    QPushButton* chart = addButton(QStringLiteral("cmdGrafPos"), {}, QStringLiteral("Grafico"));
    chart->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    chart->setToolTip(QStringLiteral("Grafico"));
    connect(chart, &QPushButton::clicked, this, [this] { openChart(); });
}

// Opens the chart for the current grid, or warns and returns null when there are no data rows. The
// window deletes itself on closing, so the returned pointer must not be used after that.
QWidget* AbcView::openChart()
{
    if (abc().model().dataRowCount() == 0) {
        showMessage(monthly::NoChartData, MsgIcon::Warning, {}, this);
        return nullptr;
    }
    auto* window = new frmGrafAbc(abc().chartTitle(), abc().model(), 0, 3);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    return window;
}

frmGrafAbc::frmGrafAbc(const QString& title, const GridModel& grid, int labelColumn, int, QWidget* parent)
    : ChartWindow(QStringLiteral("frmGrafAbc"), title, {Chart::Type::Columns, Chart::Type::Lines}, parent)
{
    QList<monthly::ChartItem> items;
    // Takes label and share from each ranked row; the total row would otherwise appear as a bar of
    // its own. The values are copied into items, so the loop is the last use of the grid here.
    for (int r = 0; r < grid.rowCount(); ++r)
        if (!grid.isTotalRow(r) && grid.hiddenValue(r, kShare).isValid())
            items << monthly::ChartItem{grid.cellText(r, labelColumn), {grid.hiddenValue(r, kShare).toDouble()}};
    Chart& c = *chart();
    c.setType(Chart::Type::Columns);
    applyTitles();
    if (items.isEmpty()) {
        showMessage(monthly::NoChartData, MsgIcon::Warning, {}, this);
        return;
    }
    // Done before the point count is set, because merging entries can change how many there are.
    items = monthly::lumpIntoOthers(items);
    // Points first: a legend set while the table has no point upsets the bar mapper.
    c.setSeriesCount(1);
    c.setPointCount(int(items.size()));
    c.setSeriesLegend(0, QStringLiteral("% de Participação"));
    for (int p = 0; p < items.size(); ++p) {
        c.setPointLabel(p, items[p].label);
        c.setValue(0, p, items[p].values.value(0));
    }
    c.setValueLabels(true, QStringLiteral("@value %"), 1);
    c.redraw();
    m_drawn = true;
}

void frmGrafAbc::applyTitles()
{
    chart()->setTitle(QStringLiteral("% de Participação"));
}

} // namespace fin
