/*
 * Lists receivable and payable instalments in one grid by due date and prints them with a total
 * per date. Both halves of the UNION take their SELECT list from sideTable(), which also supplies
 * the grid's columns, so field order, sort positions and cell reads depend on that one table.
 * Payables are negated, so sums can simply be added: the amount columns feed totals 0 and 1, and
 * afterRows() adds those into total 2, the balance. Drill-down and printing take their values from
 * the filled grid: hidden values help identify the instalment, and printing sums its date totals
 * from the cells.
 */
#include "queries/partners/ConEmpPos.h"

#include "db/InstalmentKey.h"
#include "platform/Grid.h"
#include "queries/LedgerKit.h"
#include "queries/LevelBreaks.h"
#include "queries/partners/PartnerKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace partners;

namespace {

const QString kOption = QStringLiteral("OptEntre");

// Grid positions of the visible fields, in the order sideTable() adds them. A field inserted there
// needs its entry at the same place here, or drill-down and print would read a neighbouring cell.
// The hidden fields come after these and are read by name.
enum Col { ColVencimento, ColNome, ColTipo, ColEmpresa, ColDocumento, ColSerie, ColNumero, ColParcela, ColEmissao,
           ColBaixa, ColReceber, ColPagar, ColHistorico };

// Right edges of the two amount columns on paper, shared by detail lines, date totals and grand
// totals so that the figures stay in line.
constexpr int kReceiveEnd = 135;
constexpr int kPayEnd = 153;

// The column table of one side: the receivable table is the grid's; the
// payable one gives the second SELECT of the UNION the same columns.
ColumnTable sideTable(const LedgerSide& side, const Dialect& dialect)
{
    const LedgerRules r(side, dialect);
    // A side fills its own amount column and selects 0 for the other, which gives both SELECTs the
    // same shape. The brackets make * (-1) act on the whole net expression: 100 - 20 must become
    // -80, while unbracketed it would come out as 120.
    const QString net = r.net();
    const QString receive = side.isReceivable() ? net : QStringLiteral("0");
    const QString pay = side.isPayable() ? u'(' + net + QStringLiteral(") * (-1)") : QStringLiteral("0");
    using C = ScreenColumn;
    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    // The colour rule is handed the name of the settlement field added further down; renaming that
    // field means changing it here too.
    t.add(C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), r.inst(QStringLiteral("Vencimento")))
              .colored(OpenByDue(QStringLiteral("Recebimento"))));
    t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), r.doc(QStringLiteral("TipoEmpresa"))));
    t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), r.doc(QStringLiteral("CodigoEmpresa"))));
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), r.inst(QStringLiteral("CodigoDocumento"))));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), r.inst(QStringLiteral("Serie"))));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), r.inst(QStringLiteral("Numero"))));
    t.add(C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), r.inst(QStringLiteral("Parcela"))));
    t.add(C::date(QStringLiteral("Emissao"), QStringLiteral("Emissão"), r.inst(QStringLiteral("Emissao"))));
    t.add(C::date(QStringLiteral("Recebimento"), QStringLiteral("Baixa"), r.inst(QStringLiteral("Recebimento"))));
    // The 0 here and the 1 below are positions in the definition's list of totals; afterRows()
    // counts on them.
    t.add(C::amount(QStringLiteral("RECEBER"), QStringLiteral("Valor a Receber"), 0, receive));
    t.add(C::amount(QStringLiteral("PAGAR"), QStringLiteral("Valor a Pagar"), 1, pay));
    t.add(C::text(QStringLiteral("Historico"), QStringLiteral("Histórico"), r.doc(QStringLiteral("Historico"))));
    // Hidden fields follow the 13 visible ones, which makes CodigoUnidade number 14, the position
    // that statement() sorts by.
    t.add(C::hiddenText(QStringLiteral("CodigoUnidade"), ConEmpPosScreen::HiddenUnit, r.inst(QStringLiteral("CodigoUnidade"))));
    t.add(C::hiddenText(QStringLiteral("Moeda"), ConEmpPosScreen::HiddenCurrency, r.doc(QStringLiteral("MOEDA"))));
    // A constant in each half of the union; observationSql() reads it back to know which ledger
    // the row came from.
    t.add(C::hiddenText(QStringLiteral("LADO"), ConEmpPosScreen::HiddenSide,
                        side.isReceivable() ? QStringLiteral("'R'") : QStringLiteral("'P'")));
    return t;
}

std::optional<double> number(const GridModel& m, int row, int column)
{
    return m.cellIsNumber(row, column) ? std::optional<double>(m.cellValue(row, column).toDouble()) : std::nullopt;
}

} // namespace

ScreenDefinition ConEmpPosDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConEmpPos");
    d.title = QStringLiteral("Posição Geral de Empresas por Vencimento");
    d.reportTitle = QStringLiteral("POSIÇÃO GERAL POR VENCIMENTO EM ");
    d.noMovementRow = true;
    d.gridHint = QStringLiteral("Consultando documentos conforme parâmetros solicitados. Selecione o registro para "
                                "consultar a observação. F2-Copia seleção");
    d.currency = CurrencyParam{};
    // No label of its own in print, since printTitle() puts the currency code in the title.
    d.currency->printLabel.clear();
    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    unit.printLabel = QStringLiteral("UNIDADE DE: ");
    RangePair type = ranges::partnerType(QStringLiteral("T"),
                                         QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."));
    type.caption = QStringLiteral("Tipo");
    RangePair code = ranges::partnerCode(QStringLiteral("Empresa inicial deve ser menor ou igual ao final."));
    RangePair history = RangePair::standard(
        QStringLiteral("Historico"), QStringLiteral("Histórico"), 55, {},
        QStringLiteral("Informe o Histórico Inicial, se selecionado com a opção 'Como' informar % para determinar a seleção."),
        QStringLiteral("Informe o Histórico Final"));
    history.code = false;
    history.lookup = false;
    d.ranges = {unit, type, code, history};
    PeriodParam period;
    period.frameCaption = QStringLiteral("Vencimento");
    period.bases = {DateBasis{QStringLiteral("Vencimento"), {}, {}, QStringLiteral("VENCIMENTO"), {}}};
    d.period = period;
    // statement() tests for index 1, so "Como" has to stay second; index 0 selects by range.
    d.options = {OptionGroup{kOption, QStringLiteral("Opção"), {QStringLiteral("Entre"), QStringLiteral("Como")}, 0,
                             QStringLiteral("Escolha um tipo de Opção"), {}}};
    d.checks = {StateBoxes(QStringLiteral("Tipo de Documento"), framemsg::NoMovementType), ForecastBox()};
    // The history range has no step here: with "Como" its lower field is a pattern and the upper
    // one is not read, so comparing them would mean nothing.
    d.checkOrder = {CheckStep::currency(), CheckStep::range(unit.stem), CheckStep::range(type.stem),
                    CheckStep::range(code.stem), CheckStep::period(), CheckStep::checks(kState)};
    // Positions matter: 0 and 1 are fed by the amount columns, 2 is written by afterRows(), and
    // printTotals() reads all three by index. The balance can share the payables' right edge
    // because it is printed on a line of its own.
    d.totals = {TotalDef{QStringLiteral("txtTotalR"), QStringLiteral("Valor a Receber"), kReceiveEnd},
                TotalDef{QStringLiteral("txtTotalP"), QStringLiteral("Valor a Pagar"), kPayEnd},
                TotalDef{QStringLiteral("lblSaldo"), QStringLiteral("Saldo da Consulta"), kPayEnd}};
    // statement() does not use the SQL held in this copy; it builds the table of each side again
    // with the dialect of its context.
    d.columns = sideTable(LedgerSide::receivable(), Dialect());
    d.legend = OverdueLegend();
    return d;
}

ConEmpPosScreen::ConEmpPosScreen() : QueryScreen(ConEmpPosDefinition()) {}

QueryContext ConEmpPosScreen::contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const
{
    return QueryContext{definition(), params, dialect, now, params.code(QStringLiteral("txtMoeda"))};
}

QString ConEmpPosScreen::statement(const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    const Dialect& d = c.dialect;
    const ScreenDefinition& def = definition();
    // Builds the SELECT of one ledger. The conditions are the same for both, and the rules object
    // puts in the side's own tables, so a condition added here reaches receivables and payables
    // alike.
    auto part = [&](const LedgerSide& side) {
        const LedgerRules r(side, d);
        QStringList where;
        where << r.settlement(StateChoice(p))
              << r.doc(QStringLiteral("CodigoEmp = ")) + c.text(Padded(session().CompanyCode, 2))
              << c.range(QStringLiteral("Unidade"), r.inst(QStringLiteral("CodigoUnidade")))
              << PartnerRange(def, p, side.documentTable, d) << r.documentValid()
              << ForecastExclusion(side.documentTable, p);
        // "Entre" at its defaults and "Como" with nothing typed select every history.
        const QString history = r.doc(QStringLiteral("Historico"));
        const QString lower = p.code(QStringLiteral("txtHistoricoInicial"), false);
        // "Como" passes the typed text to LIKE as it stands, with no wildcard added: FRETE% finds
        // histories that begin with FRETE, %FRETE% those that contain it.
        if (p.option(kOption) == 1) {
            if (!lower.isEmpty())
                where << history + QStringLiteral(" LIKE ") + c.text(lower);
        } else {
            where << RangeCondition::code(history, lower, p.code(QStringLiteral("txtHistoricoFinal"), false), 55).sql(d);
        }
        where << r.documentJoin()
              << RangeCondition::dates(r.inst(QStringLiteral("Vencimento")), p.date(QStringLiteral("txtInicial")),
                                       p.date(QStringLiteral("txtFinal")))
                     .sql(d)
              << r.partnerJoin();
        // The three tables are listed with commas, so the document and partner joins among the
        // conditions are what ties them together. Without them, rows would be paired with
        // unrelated documents and partners.
        return QStringLiteral("SELECT ") + sideTable(side, d).selectList().join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + side.instalmentTable + QStringLiteral(", ") + side.documentTable + QStringLiteral(", SUPAEMPR WHERE ")
            + andJoin(where);
    };
    // Due date, partner type and code, unit, document type, series, number, instalment.
    return part(LedgerSide::receivable()) + QStringLiteral(" UNION ALL ") + part(LedgerSide::payable())
        + QStringLiteral(" ORDER BY 1, 3, 4, 14, 5, 6, 7, 8");
}

// Needs totals 0 and 1 complete, hence after the last row. With 1000 receivable and -400 payable
// the balance is 600.
void ConEmpPosScreen::afterRows(const QueryContext&, RowFill& fill)
{
    // "Saldo da Consulta": receivables plus (negative) payables.
    fill.add(2, fill.total(0) + fill.total(1));
}

// The row must be a data row, since a total row has no instalment to identify; drillDown() checks
// this before calling.
QString ConEmpPosScreen::observationSql(int row) const
{
    const GridModel& m = model();
    const bool payable = m.hiddenValue(row, HiddenSide).toString() == u"P";
    const LedgerSide& side = payable ? LedgerSide::payable() : LedgerSide::receivable();
    // The company code is padded as in statement(), so the key matches the rows that were
    // selected. The unit comes from the hidden values because the grid does not show it.
    const InstalmentKey key{Padded(session().CompanyCode, 2), m.hiddenValue(row, HiddenUnit).toString(),
                            m.cellText(row, ColTipo), m.cellText(row, ColEmpresa), m.cellText(row, ColDocumento),
                            m.cellText(row, ColSerie), m.cellText(row, ColNumero), m.cellText(row, ColParcela)};
    return ObservationSql(side, key, session().dialect());
}

bool ConEmpPosScreen::drillDown(int row)
{
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return false;
    return DrillDown(window(), QStringLiteral("frmConsHist"), QStringLiteral("Consulte a Observação da Parcela"),
                     observationSql(row));
}

QString ConEmpPosScreen::printTitle(const ScreenParams& p) const
{
    // The report title ends in "EM " with its space, so the currency code can follow directly.
    return definition().reportTitle + p.code(QStringLiteral("txtMoeda")) + StateSuffix(p)
        + (p.checked(kForecast) ? QStringLiteral(" - COM PREVISÃO") : QStringLiteral(" - SEM PREVISÃO"));
}

QStringList ConEmpPosScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    return {PeriodPrintLine(QStringLiteral("VENCIMENTO"), p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal"))),
            RangePrintLine(d, p, QStringLiteral("Unidade")),
            QStringLiteral("EMPRESA DE: ") + PartnerRangeText(d, p)};
}

QStringList ConEmpPosScreen::columnHeadings(const ScreenParams&) const
{
    // Spaced by hand to match the positions in printBody(): EMPRESA starts at 9, DOCUMENTO at 38,
    // SÉRIE at 49. Moving a column there means moving its title here.
    return {QStringLiteral("UNIDADE  EMPRESA                      DOCUMENTO  SÉRIE NÚMERO    PC  EMISSÃO   VENCIMENTO "
                           "BAIXA                                 A RECEBER           A PAGAR")};
}

bool ConEmpPosScreen::printBody(PrintContext& context)
{
    const GridModel& m = model();
    const QString mask = QStringLiteral("###,###,##0.00");
    bool stopped = false;
    // One break level, the due date, with two running sums. A change of key closes the date, so
    // rows of the same date must be adjacent, which the statement's sort provides.
    LevelBreaks breaks({BreakLevel{QStringLiteral("Vencimento"), true}}, 2, [&](const BreakEvent& e) {
        if (e.kind == BreakEvent::Kind::Close)
            context.line(PrintLine().at(0, QStringLiteral("TOTAL EM ") + e.key)
                             .right(kReceiveEnd, FormatNumber(e.sums.value(0), mask))
                             .right(kPayEnd, FormatNumber(e.sums.value(1), mask)));
        if (e.kind != BreakEvent::Kind::Detail)
            return;
        const int row = e.row;
        PrintLine line;
        // Each width stays short of the next start: the partner text takes 28 characters from
        // position 9, so it ends at 36 and leaves a gap before the document at 38.
        line.at(0, Fit(m.hiddenValue(row, HiddenUnit).toString(), 8))
            .at(9, Fit(m.cellText(row, ColTipo) + u'-' + m.cellText(row, ColEmpresa) + u' ' + m.cellText(row, ColNome), 28))
            .at(38, Fit(m.cellText(row, ColDocumento), 10))
            .at(49, Fit(m.cellText(row, ColSerie), 5))
            .at(55, Fit(m.cellText(row, ColNumero), 8))
            .at(65, Fit(m.cellText(row, ColParcela), 2))
            .at(68, Fit(m.cellText(row, ColEmissao), 10))
            .at(79, Fit(m.cellText(row, ColVencimento), 10))
            .at(90, Fit(m.cellText(row, ColBaixa), 10))
            .right(kReceiveEnd, m.cellText(row, ColReceber))
            .right(kPayEnd, m.cellText(row, ColPagar));
        context.line(line);
    });
    // Total rows in the grid are passed over; counting them would add their amounts to a date a
    // second time.
    for (int row = 0; row < m.rowCount(); ++row) {
        if (m.isTotalRow(row))
            continue;
        // Asked before each data row. After a stop the open date is not finished, so no total of a
        // half-printed date appears.
        if (context.stopRequested()) {
            stopped = true;
            break;
        }
        breaks.row({m.cellText(row, ColVencimento)},
                   {number(m, row, ColReceber), number(m, row, ColPagar)}, row);
    }
    if (stopped)
        return false;
    // No further key change follows the last row, so the final date gets its total only through
    // this call.
    breaks.finish();
    return true;
}

void ConEmpPosScreen::printTotals(PrintContext& context)
{
    const QString mask = QStringLiteral("###,###,##0.00");
    // Values come in the order of the definition's totals. value() gives 0 for a position that is
    // absent, where at() would fail.
    const QList<double> t = printTotalsValues();
    context.line(PrintLine().at(0, framemsg::GrandTotal)
                     .right(kReceiveEnd, FormatNumber(t.value(0), mask))
                     .right(kPayEnd, FormatNumber(t.value(1), mask)));
    context.line(PrintLine().at(0, QStringLiteral("S A L D O ")).right(kPayEnd, FormatNumber(t.value(2), mask)));
}

} // namespace fin
