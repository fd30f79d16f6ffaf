/*
 * Counts instalments and sums their values into seven bands of days, for receivables or payables,
 * by term granted or by delay. A BandSide fixes what differs between the four screens, and
 * makeDefinition turns it into the parameter form. The query groups by day count, date and
 * currency; readRow adds those groups into the band sums, and afterRows writes the eight grid rows
 * once the last group is in. The same day expression and filters build the drill-down, so a band
 * opens the instalments it counted. The view draws the seven bands from that grid and prints its
 * own picture.
 */
#include "queries/monthly/BandPanel.h"

#include "platform/Grid.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/SessionParams.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace fin {

namespace {

// Key of the status group. Index 0 is open and index 1 is settled, in the order of the captions in
// makeDefinition; settledRun, checkParams and filters read it by those positions.
const QString kStatus = QStringLiteral("chkTipoRec");
const QString kAccounts = QStringLiteral("optTipoConta");
// Lower bounds of bands 1 to 6: band b runs from kLimits[b - 1] to kLimits[b] - 1, and band 0 is
// all below 30. The first and last bounds are also written out in bandCaption and bandStatement
// (29 and 180), so a change here has to be made there too.
constexpr int kLimits[] = {30, 60, 90, 120, 150, 180};

// Builds one of the four variants from two flags. The form name is composed from them: receivable
// with delay gives "frmConRec" + "Atr", payable without it "frmConPag" + "Pra".
BandSide makeSide(bool receivable, bool delay)
{
    BandSide s;
    s.ledger = receivable ? &LedgerSide::receivable() : &LedgerSide::payable();
    s.delay = delay;
    s.formName = QStringLiteral("frmCon") + (receivable ? QStringLiteral("Rec") : QStringLiteral("Pag"))
        + (delay ? QStringLiteral("Atr") : QStringLiteral("Pra"));
    s.title = (receivable ? QStringLiteral("Contas a Receber, ") : QStringLiteral("Contas a Pagar, "))
        + (delay ? QStringLiteral("Totais em Atraso") : QStringLiteral("Prazos Concedidos"));
    s.bandColumn = delay ? QStringLiteral("Atrasos no Vencimento") : QStringLiteral("Prazos de Vencimento");
    s.chartTitle = delay ? QStringLiteral("Valores x Atrasos de Pagamentos") : QStringLiteral("Valores x Prazos de Vencimento");
    s.statusFrame = receivable ? QStringLiteral("Situação") : QStringLiteral("Tipo de Movimento");
    // The receivable delay screen ends its document hints with a point; the others do not.
    s.documentHintEnd = receivable && delay ? QStringLiteral(".") : QString();
    s.documentPicker = receivable ? QStringLiteral("Selecione um Tipo de Documento") : QStringLiteral("Selecione um Tipo de Documento ");
    s.accountHint = delay ? QStringLiteral("Selecione o tipo de conta") : QStringLiteral("Escolha os atributos das Contas a consultar.");
    s.settledTitle = receivable ? QStringLiteral("^Recebimento") : QStringLiteral("^Pagamento");
    return s;
}

// Builds the parameter form of a variant. The names given to ranges and check groups here are the
// ones filters looks up, so both must change together.
ScreenDefinition makeDefinition(const BandSide& s)
{
    ScreenDefinition d;
    d.formName = s.formName;
    d.title = s.title;
    d.reportTitle = s.title;
    RangePair doc = ranges::documentType(QStringLiteral("Tipo de Documento inicial deve ser menor ou igual ao final."));
    doc.lowerHint = QStringLiteral("Informe o Tipo de Documento inicial. F2 - Consulta Documentos") + s.documentHintEnd;
    doc.upperHint = QStringLiteral("Informe o Tipo de Documento final. F2 - Consulta Documentos") + s.documentHintEnd;
    d.ranges = {ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final.")), doc};
    // Bank range and account attributes exist for receivables only. filters reads them under the
    // same isReceivable test, so a payable run does not ask for a parameter its form lacks.
    if (s.ledger->isReceivable()) {
        RangePair bank = ranges::bank(QStringLiteral("Banco inicial deve ser menor ou igual ao final."));
        bank.lowerHint = bank.upperHint = QStringLiteral("Informe o Número do Banco. F2 - Consulta Bancos.");
        d.ranges << bank;
        // Internal and external start ticked, which filters treats as no restriction on that
        // attribute; cash flow starts unticked, so it restricts nothing either.
        d.checks << CheckGroup{kAccounts, QStringLiteral("Contas Bancárias"),
                               {QStringLiteral("Interna"), QStringLiteral("Externa"), QStringLiteral("Fluxo de Caixa")},
                               {true, true, false}, s.accountHint,
                               QStringLiteral("Pelo menos um atributo deverá ser escolhido"), CheckGroup::Pick::AtLeastOne};
    }
    // Runs after the bank range has been appended, so that its print label is cleared as well.
    for (RangePair& r : d.ranges)
        r.printLabel.clear();
    // A delay is measured to a different date for open and for settled instalments, so the delay
    // screens take exactly one state. A term does not depend on the state, so both may be ticked
    // there.
    d.checks << CheckGroup{kStatus, s.statusFrame, {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false},
                           hints::DocumentState,
                           s.delay ? QStringLiteral("Um tipo de movimento deve ser escolhido") : framemsg::NoMovementType,
                           s.delay ? CheckGroup::Pick::ExactlyOne : CheckGroup::Pick::AtLeastOne};
    d.currency = CurrencyParam{};
    d.totals = {};
    d.gridHint = d.gridHintUnsorted = QStringLiteral("Selecione o valor de uma faixa para consultar os documentos. F2-Copia seleção");
    // The picker title is copied into the lambda, which then needs nothing from the BandSide. The
    // company code is read when the lookup is asked for, not when the form is built. Keys are
    // matched by upper-case prefix, so fields that share a prefix share a list.
    d.codeLookup = [picker = s.documentPicker](const QString& key, const ScreenParams&) -> std::optional<CodeLookup> {
        const QString company = SqlText(session().CompanyCode);
        if (key.startsWith(QStringLiteral("TXTUNIDADE")))
            return CodeLookup{QStringLiteral("Selecione uma Unidade"),
                              QStringLiteral("SELECT Codigo, Nome FROM UNIDADE WHERE CodigoEmp = ") + company + QStringLiteral(" ORDER BY Codigo")};
        if (key.startsWith(QStringLiteral("TXTBANCO")))
            return CodeLookup{QStringLiteral("Selecione um Banco"),
                              QStringLiteral("SELECT Codigo, Nome FROM BANCO WHERE CodigoEmp = ") + company + QStringLiteral(" ORDER BY Codigo")};
        if (key.startsWith(QStringLiteral("TXTDOCUMENTO")))
            return CodeLookup{picker, QStringLiteral("SELECT Codigo, Nome FROM DOCUMENTO WHERE CodigoEmp = ") + company
                                          + QStringLiteral(" ORDER BY Codigo")};
        return std::nullopt;
    };
    return d;
}

// True only when settled is ticked and open is not. With both ticked it is false, and the due date
// is used as for open instalments.
bool settledRun(const ScreenParams& p)
{
    return p.checked(kStatus, 1) && !p.checked(kStatus, 0);
}

} // namespace

// The variant is built at the first call and kept for the rest of the program, so the returned
// reference stays valid. The three functions below work the same way.
const BandSide& BandSide::receivableTerms()
{
    static const BandSide s = makeSide(true, false);
    return s;
}
const BandSide& BandSide::payableTerms()
{
    static const BandSide s = makeSide(false, false);
    return s;
}
const BandSide& BandSide::receivableDelays()
{
    static const BandSide s = makeSide(true, true);
    return s;
}
const BandSide& BandSide::payableDelays()
{
    static const BandSide s = makeSide(false, true);
    return s;
}

// The base is constructed before the members, so the definition is made from the argument and not
// from m_side.
BandScreen::BandScreen(const BandSide& side) : QueryScreen(makeDefinition(side)), m_side(side) {}

// Counts how many limits the days have reached: 29 gives 0, 30 gives 1, 95 passes 30, 60 and 90
// and gives 3. Negative days fall into band 0. The test band < 6 comes first and keeps the index
// inside the array for 180 days or more.
int BandScreen::bandOf(int days)
{
    int band = 0;
    while (band < 6 && days >= kLimits[band])
        ++band;
    return band;
}

// Captions follow bandOf's limits: band 1 reads 30 to 59. The first band of a delay screen starts
// at 1 because filters drops instalments with less than one day of delay.
QString BandScreen::bandCaption(int band, bool delay)
{
    if (band == 0)
        return delay ? QStringLiteral("de 1 até 29 dias") : QStringLiteral("de 0 até 29 dias");
    if (band == 6)
        return QStringLiteral("180 dias ou mais");
    return QStringLiteral("de %1 até %2 dias").arg(kLimits[band - 1]).arg(kLimits[band] - 1);
}

// Refuses both states on a delay screen with its own message, ahead of the base class's checks.
// settledRun would take such a run as open and measure settled instalments up to now.
QString BandScreen::checkParams(const ScreenParams& p) const
{
    if (m_side.delay && p.checked(kStatus, 0) && p.checked(kStatus, 1))
        return QStringLiteral("Só um tipo de movimento deve ser escolhido");
    return QueryScreen::checkParams(p);
}

// SQL for the days of one instalment: issue to due date for terms, due date to settlement for a
// settled delay run, due date to now for an open one. Due on the 10th and settled on the 15th
// gives 5. The select list, the delay filter and the drill-down all use this text, which keeps
// them in agreement.
QString BandScreen::dayExpression(const ScreenParams& p, const Dialect& d) const
{
    const LedgerRules r(*m_side.ledger, d);
    // Whole days in every dialect, so that the time of day never moves a band.
    if (!m_side.delay)
        return d.wholeDaysBetween(r.inst(QStringLiteral("EMISSAO")), r.inst(QStringLiteral("VENCIMENTO")));
    if (settledRun(p))
        return d.wholeDaysBetween(r.inst(QStringLiteral("VENCIMENTO")), r.inst(QStringLiteral("RECEBIMENTO")));
    return d.wholeDaysBetween(r.inst(QStringLiteral("VENCIMENTO")), d.sqlNow());
}

// The date at which a group's value is converted: the settlement date in a settled delay run, the
// due date in all other runs.
QString BandScreen::dateCota(const ScreenParams& p) const
{
    return m_side.ledger->instalmentTable + (m_side.delay && settledRun(p) ? QStringLiteral(".RECEBIMENTO")
                                                                           : QStringLiteral(".VENCIMENTO"));
}

// Conditions shared by the totals and by bandStatement. A condition added to only one of them
// would make a band's drill-down differ from its figures.
QStringList BandScreen::filters(const ScreenParams& p, const Dialect& d) const
{
    const LedgerRules r(*m_side.ledger, d);
    const ScreenDefinition& def = definition();
    QStringList w{r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(" = ") + d.sqlText(session().CompanyCode),
                  RangeSql(def, p, QStringLiteral("Unidade"), r.doc(QStringLiteral("CodigoUnidade")), d),
                  RangeSql(def, p, QStringLiteral("Documento"), r.doc(QStringLiteral("CodigoDocumento")), d),
                  r.documentValid(), r.documentJoin()};
    if (m_side.ledger->isReceivable()) {
        w << RangeSql(def, p, QStringLiteral("Banco"), r.inst(QStringLiteral("BancoCobranca")), d);
        // The account is tested with EXISTS instead of a join, so an instalment is kept or dropped
        // but not repeated, and COUNT and SUM stay right.
        QString account = QStringLiteral("EXISTS (SELECT 1 FROM CONTA WHERE CONTA.CODIGOEMP = ") + r.inst(QStringLiteral("CodigoEmp"))
            + QStringLiteral(" AND CONTA.CODIGOBANCO = ") + r.inst(QStringLiteral("BANCOCOBRANCA"))
            + QStringLiteral(" AND CONTA.CODIGOAGENCIA = ") + r.inst(QStringLiteral("AGENCIACOBRANCA"))
            + QStringLiteral(" AND CONTA.CODIGO = ") + r.inst(QStringLiteral("CONTACOBRANCA"));
        if (p.checked(kAccounts, 2))
            account += QStringLiteral(" AND CONTA.FLUXOCAIXA = '1'");
        const bool internal = p.checked(kAccounts, 0);
        const bool external = p.checked(kAccounts, 1);
        // Restricts only when one of the two is ticked: internal alone asks for INTERNA = '1',
        // external alone for '0'. Both or neither leave the attribute free.
        if (internal != external)
            account += internal ? QStringLiteral(" AND CONTA.INTERNA = '1'") : QStringLiteral(" AND CONTA.INTERNA = '0'");
        // Closes the EXISTS subquery, so conditions on CONTA have to be appended before this
        // point.
        w << account + u')';
    }
    const bool open = p.checked(kStatus, 0);
    const bool settled = p.checked(kStatus, 1);
    // With neither state ticked the choice falls to open.
    w << r.settlement(open && settled ? Settlement::Both : settled ? Settlement::Settled : Settlement::Open);
    // Leaves out instalments due today or later, and those settled on or before the due date, as
    // their delay is below 1.
    if (m_side.delay)
        w << dayExpression(p, d) + QStringLiteral(" >= 1");
    return w;
}

// One row per date, day count and currency, because conversion needs the date and the currency and
// the band needs the days. The day count must remain the second column: prepareRows reads it by
// position and ORDER BY names it as 2.
QString BandScreen::statement(const QueryContext& c) const
{
    const QString days = dayExpression(c.params, c.dialect);
    const QString cota = dateCota(c.params);
    const QString moeda = m_side.ledger->documentTable + QStringLiteral(".MOEDA");
    const QString alias = m_side.delay ? QStringLiteral("Atraso") : QStringLiteral("Prazo");
    const QString value = m_side.ledger->instalmentTable + QStringLiteral(".VALOR");
    QString sql = QStringLiteral("SELECT ") + cota + QStringLiteral(" AS DATACOTA, ") + days + QStringLiteral(" AS ") + alias
        + QStringLiteral(", COUNT(") + value + QStringLiteral(") AS Qtde, ") + moeda + QStringLiteral(" AS Moeda, SUM(") + value
        + QStringLiteral(") AS Valor FROM ") + m_side.ledger->instalmentTable + QStringLiteral(", ")
        + m_side.ledger->documentTable + QStringLiteral(" WHERE ") + andJoin(filters(c.params, c.dialect));
    // This dialect groups by the select list's aliases; the others get the full expressions
    // repeated in GROUP BY.
    if (c.dialect.isAnywhere())
        return sql + QStringLiteral(" GROUP BY DataCota, ") + alias + QStringLiteral(", Moeda ORDER BY 2 ");
    return sql + QStringLiteral(" GROUP BY ") + cota + QStringLiteral(", ") + days + QStringLiteral(", ") + moeda
        + QStringLiteral(" ORDER BY 2, ") + moeda;
}

// Three fixed columns. The chart's binding and drillFor both refer to the value as column 2, so
// moving it means changing them too.
QList<GridColumn> BandScreen::columns(const QueryContext&) const
{
    QList<GridColumn> cs(3);
    cs[0].title = m_side.bandColumn;
    cs[1].title = QStringLiteral("Quantidade");
    cs[1].alignment = Qt::AlignRight;
    cs[1].kind = CellKind::Number;
    cs[1].mask = QStringLiteral("###,###,##0");
    cs[2].title = QStringLiteral("Valor");
    cs[2].alignment = Qt::AlignRight;
    cs[2].kind = CellKind::Number;
    cs[2].mask = QStringLiteral("###,###,##0.00");
    return cs;
}

// The day count is taken by position, as its alias is Prazo or Atraso depending on the screen. The
// sums start again at zero for the run, with one extra place, index 7, for the totals.
void BandScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    m_fDate = RowFill::field(rs, QStringLiteral("DATACOTA"));
    m_fDays = 1;
    m_fCount = RowFill::field(rs, QStringLiteral("Qtde"));
    m_fCurrency = RowFill::field(rs, QStringLiteral("Moeda"));
    m_fValue = RowFill::field(rs, QStringLiteral("Valor"));
    m_counts = QList<double>(kBands + 1, 0.0);
    m_values = QList<double>(kBands + 1, 0.0);
}

void BandScreen::readRow(const Recordset& rs, RowFill& fill)
{
    // The statement's rows are summed into the bands; the panel's rows replace them after the last.
    const int band = bandOf(int(rs.number(m_fDays)));
    const QDate day = rs.dateTime(m_fDate).date();
    // The group's sum is rounded to cents before conversion. Without a converted value its
    // instalments are still counted but add nothing to the value sums, so quantity and value can
    // cover different instalments.
    const std::optional<double> v = fill.convertAt(roundCents(rs.number(m_fValue)), rs.text(m_fCurrency), day);
    m_counts[band] += rs.number(m_fCount);
    m_counts[kBands] += rs.number(m_fCount);
    if (v) {
        m_values[band] += *v;
        m_values[kBands] += *v;
    }
}

// Writes the bands in order, so a grid row's number is its band number; drillFor relies on this.
// The eight rows appear even when the query found nothing, with zeros. Values are rounded here,
// after summing, and the total is rounded from its own sum.
void BandScreen::afterRows(const QueryContext&, RowFill& fill)
{
    GridModel& m = fill.model();
    m.clear();
    for (int b = 0; b <= kBands; ++b) {
        m.beginRow();
        m.setText(0, b < kBands ? bandCaption(b, m_side.delay) : QStringLiteral("Totais"));
        m.setNumber(1, m_counts.value(b));
        m.setNumber(2, roundCents(m_values.value(b)));
        if (b == kBands)
            m.setTotal();
        m.endRow();
    }
}

// Uses the parameters captured by the last run, so edits made on the form since then do not change
// which titles open.
QString BandScreen::bandStatement(int band) const
{
    const ScreenParams& p = captured();
    const Dialect d = session().dialect();
    const LedgerRules r(*m_side.ledger, d);
    const QString days = dayExpression(p, d);
    QString cond;
    // The same limits as bandOf, in SQL: band 2 becomes >= 60 AND < 90. Band 0 has no lower limit
    // here, which lets negative terms in as bandOf does; on delay screens filters already demands
    // at least 1.
    if (band <= 0)
        cond = days + QStringLiteral(" <= 29");
    else if (band >= 6)
        cond = days + QStringLiteral(" >= 180");
    else
        cond = days + QStringLiteral(" >= ") + QString::number(kLimits[band - 1]) + QStringLiteral(" AND ") + days
            + QStringLiteral(" < ") + QString::number(kLimits[band]);
    // The date listed follows the one dateCota uses, and drillFor picks its column title by the
    // same test.
    const QString date = m_side.delay && settledRun(p) ? r.inst(QStringLiteral("Recebimento")) : r.inst(QStringLiteral("Vencimento"));
    const QString bank = m_side.ledger->isReceivable() ? QStringLiteral("Cobranca") : QStringLiteral("Recebimento");
    QStringList order{r.doc(QStringLiteral("CodigoEmp")), r.doc(QStringLiteral("CodigoUnidade")), r.doc(QStringLiteral("TipoEmpresa")),
                      r.doc(QStringLiteral("CodigoEmpresa")), r.inst(QStringLiteral("CodigoDocumento")), r.inst(QStringLiteral("Serie")),
                      r.inst(QStringLiteral("Numero")), r.inst(QStringLiteral("Parcela"))};
    return QStringLiteral("SELECT ") + monthly::instalmentTitleSelect(r, date, bank) + QStringLiteral(" FROM ")
        + m_side.ledger->instalmentTable + QStringLiteral(", ") + m_side.ledger->documentTable + QStringLiteral(", SUPAEMPR WHERE ")
        + andJoin(QStringList(filters(p, d)) << r.partnerJoin() << cond) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

// Only the value column of the seven bands opens titles. The totals row, number 7, and a screen
// that has not run yet give nothing.
std::optional<DrillRequest> BandScreen::drillFor(int row, int column) const
{
    if (!hasRun() || row < 0 || row >= kBands || column != 2)
        return std::nullopt;
    const ScreenParams& p = captured();
    const QString dateTitle = m_side.delay && settledRun(p) ? m_side.settledTitle : QStringLiteral("^Vencimento");
    return DrillRequest{QStringLiteral("frmConsTitulos"), QStringLiteral("Consulte os Documentos"), bandStatement(row),
                        monthly::titleLayout(dateTitle, QStringLiteral("<Nome")), {}};
}

// ---- the view ---------------------------------------------------------------------------------

BandView::BandView(const BandSide& side, QWidget* parent)
    : QueryScreenView(std::make_unique<BandScreen>(side), parent), m_chart(new Chart(this))
{
    m_chart->setObjectName(QStringLiteral("Graph1"));
    m_chart->setTitle(side.chartTitle);
    m_chart->setType(Chart::Type::Columns);
    ChartBinding binding;
    binding.labelColumn = 0;
    binding.valueColumns = {2};
    // Stops the chart after the seven bands, so the totals row is not drawn as an eighth column.
    binding.rowCount = BandScreen::kBands;
    binding.legendFromHeader = true;
    // The chart is bound to the grid's own model, the one afterRows refills, and keeps no separate
    // figures.
    m_chart->setModel(grid()->gridModel(), binding);
    // Inserted before the layout's last item, which therefore stays below the chart.
    mainLayout()->insertWidget(mainLayout()->count() - 1, m_chart, 1);
    connect(m_chart, &Chart::doubleClicked, this, [this] { PrintPicture(m_chart, m_chart->title()); });
    if (auto* print = findChild<QPushButton*>(QStringLiteral("cmdImprimir"))) {
        // Drops what was already connected to the button. Otherwise a click would run the earlier
        // handler as well as printWindow.
        print->disconnect();
        connect(print, &QPushButton::clicked, this, &BandView::printWindow);
    }
}

// Prints the whole widget, parameters, grid and chart together, whereas a double click on the
// chart prints the chart alone.
bool BandView::printWindow()
{
    return PrintPicture(this, bands().definition().title);
}

} // namespace fin
