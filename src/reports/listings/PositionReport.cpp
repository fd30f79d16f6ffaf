/*
 * Produces the general position of either ledger, listing instalments by unit, partner and date
 * with their charges, discounts and net value. The statement is built from the screen's choices,
 * prepareRecords finds the fields of its result, and readListingRow values each record and files
 * it under the open or the settled totals. It also leaves the converted amounts and days late in
 * members, which printDetail prints, so a record must be read before its detail is printed.
 * Heading texts double as the measure for the columns, and the two ledgers differ mainly in these
 * texts, in column names and in the payables' two-part query.
 */
#include "reports/listings/PositionReport.h"

#include "db/DaySerial.h"
#include "db/Schema.h"
#include "db/Valuation.h"
#include "db/ValuationAt.h"
#include "reports/listings/ListingColumns.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

#include <cmath>

namespace fin {

namespace {

// Box 0 of this group stands for open instalments and box 1 for settled ones; the query, the
// subtotals, the totals and the title all read it by these indexes.
const QString kStatus = QStringLiteral("chkTipoRec");
const QString kDocKind = QStringLiteral("OptTipoDocumento");
const QString kMask = QStringLiteral("###,###,##0.00");

using A = PositionReport::Amount;

// First line: the key and the main amounts.
constexpr int kUnitColumn = 0, kPartnerColumn = 9, kDocColumn = 34, kSerieColumn = 45, kNumberColumn = 51,
              kParcelColumn = 60, kFirstDateColumn = 63, kSecondDateColumn = 74, kAmountsColumn = 85;
// Totals: their amounts under the summary heading, which starts here.
constexpr int kTotalsColumn = 24;

// The heading texts of one ledger, with the labels that locate each amount in them. Amounts are
// placed by searching these strings, so moving a word in a heading moves its figures too, and a
// label must be spelled exactly as in its heading.
struct Layout {
    QString line1Amounts;   // "ATRASO JUROS MORA   VALOR TÍTULO  VALOR LÍQUIDO"
    QString line2;
    QString line3;
    QString summary;
    QList<std::pair<QString, int>> line2Labels;     // label -> Amount
    QList<std::pair<QString, int>> summaryLabels;
    QString settledDoc;                              // "DOCUMENTO DE RECEBIMENTO"
};

// Each ledger's layout is built once and returned by reference. The label lists follow their
// headings from left to right, as HeadingEnds requires: a label listed too early would push the
// search past those before it and leave their ends at -1.
const Layout& layoutOf(const LedgerSide& side)
{
    static const Layout rec{
        QStringLiteral("ATRASO JUROS MORA   VALOR TÍTULO  VALOR LÍQUIDO"),
        QStringLiteral("                                          OUTROS ACRES.   VALOR JUROS   VALOR MULTA "
                       "IMP.RET.FONTE  VALOR DESCTO  OUTROS ABAT.                              "),
        QStringLiteral("                HISTÓRICO                                               DOCUMENTO DE "
                       "REFERÊNCIA         DOCUMENTO DE RECEBIMENTO                           "),
        QStringLiteral(" ACRES.   VALOR JUROS   VALOR MULTA IMP.RET.FONTE  VALOR DESCTO  OUTROS ABAT.   VALOR TÍTULO  "
                       "VALOR LÍQUIDO"),
        {{QStringLiteral("OUTROS ACRES."), A::Additions}, {QStringLiteral("VALOR JUROS"), A::Interest},
         {QStringLiteral("VALOR MULTA"), A::Fine}, {QStringLiteral("IMP.RET.FONTE"), A::Taxes},
         {QStringLiteral("VALOR DESCTO"), A::Discount}, {QStringLiteral("OUTROS ABAT."), A::Deductions}},
        {{QStringLiteral("ACRES."), A::Additions}, {QStringLiteral("VALOR JUROS"), A::Interest},
         {QStringLiteral("VALOR MULTA"), A::Fine}, {QStringLiteral("IMP.RET.FONTE"), A::Taxes},
         {QStringLiteral("VALOR DESCTO"), A::Discount}, {QStringLiteral("OUTROS ABAT."), A::Deductions},
         {QStringLiteral("VALOR TÍTULO"), A::Gross}, {QStringLiteral("VALOR LÍQUIDO"), A::Net}},
        QStringLiteral("DOCUMENTO DE RECEBIMENTO")};
    static const Layout pay{
        QStringLiteral("ATRASO    JUROS MORA    VALOR TÍTULO   VALOR LÍQUIDO"),
        QStringLiteral("                                            IMP.RET.FONTE OUTROS ABAT.  VALOR DESC.   "
                       "OUT.ACRES.  VALOR JUROS  VALOR MULTA                                 "),
        QStringLiteral("             HISTÓRICO                                               DOCUMENTO DE REFERÊNCIA   "
                       "      DOCUMENTO DE PAGAMENTO                                "),
        QStringLiteral("IMP.FONTE OUTROS ABAT.  VALOR DESC.   OUT.ACRES.  VALOR JUROS  VALOR MULTA    VALOR TÍTULO    "
                       "VALOR LÍQUIDO"),
        {{QStringLiteral("IMP.RET.FONTE"), A::Taxes}, {QStringLiteral("OUTROS ABAT."), A::Deductions},
         {QStringLiteral("VALOR DESC."), A::Discount}, {QStringLiteral("OUT.ACRES."), A::Additions},
         {QStringLiteral("VALOR JUROS"), A::Interest}, {QStringLiteral("VALOR MULTA"), A::Fine}},
        {{QStringLiteral("IMP.FONTE"), A::Taxes}, {QStringLiteral("OUTROS ABAT."), A::Deductions},
         {QStringLiteral("VALOR DESC."), A::Discount}, {QStringLiteral("OUT.ACRES."), A::Additions},
         {QStringLiteral("VALOR JUROS"), A::Interest}, {QStringLiteral("VALOR MULTA"), A::Fine},
         {QStringLiteral("VALOR TÍTULO"), A::Gross}, {QStringLiteral("VALOR LÍQUIDO"), A::Net}},
        QStringLiteral("DOCUMENTO DE PAGAMENTO")};
    return side.isReceivable() ? rec : pay;
}

// The position in this list is the value of optData used throughout: 0 due, 1 issue, 2 receipt or
// payment, 3 planned, 4 arrival. Inserting or moving an entry means changing the tests in part,
// statement, prepareRecords and columnHeadings. Arrival is the one date taken from the document
// header instead of the instalment.
QList<DateBasis> basesOf(const LedgerSide& side)
{
    const bool rec = side.isReceivable();
    const QString P = side.instalmentTable + u'.';
    const QString hint = QStringLiteral("Relatório será selecionado pela data ");
    return {
        {QStringLiteral("Vencimento"), P + QStringLiteral("Vencimento"), hint + QStringLiteral("de Vencimento"),
         QStringLiteral("VENCIMENTO"), {}},
        {QStringLiteral("Emissão"), P + QStringLiteral("Emissao"), hint + QStringLiteral("de Emissão"),
         QStringLiteral("EMISSÃO"), {}},
        {rec ? QStringLiteral("Recebido") : QStringLiteral("Pagamento"), P + QStringLiteral("Recebimento"),
         hint + (rec ? QStringLiteral("Recebida") : QStringLiteral("de Pagamento")),
         rec ? QStringLiteral("RECEBIDO") : QStringLiteral("PAGAMENTO"), {}},
        {QStringLiteral("Programado"), P + QStringLiteral("Programada"),
         hint + (rec ? QStringLiteral("Programada para Recebimento") : QStringLiteral("Programada de Pagamento")),
         QStringLiteral("PROGRAMADA"), {}},
        {QStringLiteral("Chegada"), side.documentTable + QStringLiteral(".Chegada"),
         hint + (rec ? QStringLiteral("de Chegada no Cliente") : QStringLiteral("de Chegada")), QStringLiteral("CHEGADA"),
         {}},
    };
}

ScreenDefinition definitionFor(const LedgerSide& side)
{
    const bool rec = side.isReceivable();
    ScreenDefinition d;
    d.formName = rec ? QStringLiteral("frmRelRecPos") : QStringLiteral("frmRelPagPos");
    d.title = rec ? QStringLiteral("Contas a Receber, Posição Geral") : QStringLiteral("Contas a Pagar, Posição Geral");
    PeriodParam period;
    period.bases = basesOf(side);
    period.required = true;
    d.period = period;
    // Open instalments are ticked at the start and settled ones are not.
    d.checks << CheckGroup{kStatus, QStringLiteral("Tipo de Documento"),
                           {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false}, hints::DocumentState,
                           framemsg::NoMovementType, CheckGroup::Pick::Any};
    d.options << documentKindOption(side);
    d.ranges = {ranges::unit(QStringLiteral("Unidade inicial deve ser menor que final")),
                ranges::partnerType(side.partnerTypeTo, QStringLiteral("Tipo de Empresa inicial deve ser menor que final")),
                ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor que final")),
                documentRange(side, QStringLiteral("Documento inicial deve ser menor que final"))};
    d.currency = CurrencyParam{};
    // Two sets of totals are declared one after the other, open first and settled second, so
    // amount a of set kind stands at kind * AmountCount + a. readListingRow fills row.amounts in
    // the same order, and the offsets passed to printAmounts rely on it.
    for (int kind = 0; kind < 2; ++kind)
        for (int a = 0; a < A::AmountCount; ++a)
            d.totals << TotalDef{QStringLiteral("txtTotal%1_%2").arg(kind).arg(a), {}, 0};
    return d;
}

// The order of the three levels comes from the screen's option instead of being fixed; statement
// sorts by it and printTitle puts it into words.
ListingLayout layoutFor()
{
    ListingLayout l;
    l.ordering = ListingLayout::Ordering::Options;
    return l;
}

} // namespace

// Field positions in the current result, looked up once per run so that rows are read by index and
// not by name. They start at -1, and printDetail tests linked for it because only the payables'
// query selects that column.
struct PositionReport::Fields {
    int doc = -1, type = -1, code = -1, currency = -1, unit = -1, serie = -1, number = -1, parcel = -1, basis = -1,
        due = -1, settled = -1, issue = -1, planned = -1, gross = -1, additions = -1, deductions = -1, taxes = -1,
        interestPerDay = -1, plannedDiscount = -1, plannedFine = -1, paidInterest = -1, paidFine = -1,
        paidDiscount = -1, name = -1, docRef = -1, numRef = -1, history = -1, settledDoc = -1, settledNumber = -1,
        linked = -1;
};

// The base class is built before m_side exists, so the screen definition must be made from the
// side argument and not from the member.
PositionReport::PositionReport(const LedgerSide& side)
    : ListingReport(definitionFor(side), layoutFor()), m_side(side), f(std::make_shared<Fields>())
{
}

// Builds one SELECT without its ORDER BY. An empty linked gives the whole selection; "N" or "S"
// restricts it to instalments outside or inside an instrument and adds that letter as the column
// Vinculado.
QString PositionReport::part(const QueryContext& c, const QString& linked) const
{
    const ScreenParams& p = c.params;
    const Dialect& d = c.dialect;
    const LedgerRules rules(m_side, d);
    const QString D = m_side.documentTable + u'.', P = m_side.instalmentTable + u'.';
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    const QString basisColumn = c.basis()->column;
    const InstalmentTerms<SqlTerm> terms = ValuationRule::columns(rules);
    // The first eleven columns have fixed positions, because the payables' ORDER BY names them by
    // number: 2 and 3 partner, 5 unit, 6 to 8 series, number and parcel, 9 to 11 the dates. New
    // columns belong after these.
    QStringList select = {
        D + QStringLiteral("CodigoDocumento AS CodigoDocumento"), D + QStringLiteral("TipoEmpresa AS TipoEmpresa"),
        D + QStringLiteral("CodigoEmpresa AS CodigoEmpresa"), D + QStringLiteral("Moeda AS Moeda"),
        P + QStringLiteral("CodigoUnidade AS CodigoUnidade"), P + QStringLiteral("Serie AS Serie"),
        P + QStringLiteral("Numero AS Numero"), P + QStringLiteral("Parcela AS Parcela"),
        (basis == 1 || basis == 3 || basis == 4 ? basisColumn : P + QStringLiteral("Emissao")) + QStringLiteral(" AS Emissao"),
        P + QStringLiteral("Vencimento AS Vencimento"), P + QStringLiteral("Recebimento AS Recebimento"),
        P + QStringLiteral("Emissao AS EmissaoDet"), P + QStringLiteral("Programada AS ProgramadaDet"),
        P + QStringLiteral("Valor AS ValorTitulo"), P + QStringLiteral("VALOROUTROC AS ValorAcrescimo"),
        P + QStringLiteral("VALOROUTROD AS ValorAbatimento"),
        u'(' + rules.taxes() + (m_side.isReceivable() ? QStringLiteral(") AS ValorImpostos") : QStringLiteral(") AS ValorIRRF")),
        valuation::interestPerDay(terms).text() + QStringLiteral(" AS ValorJurosMora"),
        rules.plannedDiscount() + QStringLiteral(" AS ValorDescontoAber"),
        rules.plannedFine() + QStringLiteral(" AS ValorMultaAber"),
        P + QStringLiteral("VALORJUROS AS ValorJurosPago"), P + QStringLiteral("VALORMULTA AS ValorMultaPago"),
        P + QStringLiteral("VALORDESCONTO AS ValorDescontoPago"),
        QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV AS AEMPR_NOME_ABREV"), D + QStringLiteral("DocRef AS DocRef"),
        D + QStringLiteral("NumRef AS NumRef"), D + QStringLiteral("Historico AS Historico"),
        P + QStringLiteral("DoctoRecebimento AS DoctoRecebimento"),
        P + QStringLiteral("NumeroRecebimento AS NumeroRecebimento")};
    if (!linked.isEmpty())
        select << u'\'' + linked + QStringLiteral("'  AS Vinculado");
    // Both boxes ticked leave the settlement unrestricted; without box 1 only open instalments are
    // taken, and with box 1 alone only settled ones.
    Settlement which = Settlement::Both;
    if (!p.checked(kStatus, 1))
        which = Settlement::Open;
    else if (!p.checked(kStatus, 0))
        which = Settlement::Settled;
    // The three tables are listed with commas in FROM, so the partner and document joins here are
    // what ties their rows together. Dropping one would combine each instalment with unrelated
    // partners or documents and inflate the totals.
    QStringList where = {D + QStringLiteral("CodigoEmp = ") + d.sqlText(padCode(session().CompanyCode, 2)),
                         c.range(QStringLiteral("Unidade"), P + QStringLiteral("CodigoUnidade")),
                         RangeCondition::partner(m_side.documentTable, c.lower(QStringLiteral("TipoEmpresa")),
                                                 c.lower(QStringLiteral("CódigoEmpresa")),
                                                 c.upper(QStringLiteral("TipoEmpresa")),
                                                 c.upper(QStringLiteral("CódigoEmpresa")))
                             .sql(d),
                         rules.documentValid(), rules.partnerJoin(), rules.documentJoin(), rules.settlement(which),
                         c.period(basisColumn), documentCondition(m_side, c)};
    // The two letters must select groups that do not overlap, since UNION ALL keeps duplicates and
    // an instalment found by both parts would be printed and summed twice.
    if (!linked.isEmpty()) {
        const ValuationAt instruments(rules, c.serverDate());
        where << (linked == u"S" ? instruments.inInstrument() : instruments.inNoInstrument());
    }
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_side.documentTable
        + QStringLiteral(", ") + m_side.instalmentTable + QStringLiteral(", SUPAEMPR WHERE ") + andJoin(where);
}

// The sort must put the levels in the same sequence as the report's breaks, otherwise a unit or
// partner would come back later and open a second group with its own subtotal. Series, number and
// parcel then order the instalments inside a group.
QString PositionReport::statement(const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    if (m_side.isReceivable()) {
        const QString D = m_side.documentTable + u'.';
        // Indexed by optData, in the order of basesOf.
        static const QStringList columns = {QStringLiteral(" PARCELAR.VENCIMENTO "), QStringLiteral(" PARCELAR.EMISSAO "),
                                            QStringLiteral(" PARCELAR.RECEBIMENTO "), QStringLiteral(" PARCELAR.PROGRAMADA "),
                                            QStringLiteral(" DOCUMENTOR.CHEGADA ")};
        return part(c, {}) + QStringLiteral(" ORDER BY ")
            + orderBy(p, {QStringLiteral("PARCELAR.CodigoUnidade"), D + QStringLiteral("TipoEmpresa, ") + D
                              + QStringLiteral("CodigoEmpresa"), columns.value(basis).trimmed()})
            + QStringLiteral(", ") + D + QStringLiteral("Serie, ") + D + QStringLiteral("Numero, PARCELAR.Parcela");
    }
    // Two parts: the order goes by column positions.
    const QString date = basis == 0 ? QStringLiteral(" 10 ") : basis == 2 ? QStringLiteral(" 11 ") : QStringLiteral(" 9 ");
    return part(c, QStringLiteral("N")) + QStringLiteral(" UNION ALL ") + part(c, QStringLiteral("S"))
        + QStringLiteral(" ORDER BY ") + orderBy(p, {QStringLiteral("5"), QStringLiteral("2, 3"), date.trimmed()})
        + QStringLiteral(", 6, 7, 8");
}

// Runs before the first row is read: it finds the fields, picks the one that carries the chosen
// date and fixes the day at which open instalments are valued.
void PositionReport::prepareRecords(const Recordset& rs, const QueryContext& c)
{
    const auto at = [&rs](const char* name) { return RowFill::field(rs, QLatin1String(name)); };
    Fields& x = *f;
    x.doc = at("CodigoDocumento");
    x.type = at("TipoEmpresa");
    x.code = at("CodigoEmpresa");
    x.currency = at("Moeda");
    x.unit = at("CodigoUnidade");
    x.serie = at("Serie");
    x.number = at("Numero");
    x.parcel = at("Parcela");
    x.due = at("Vencimento");
    x.settled = at("Recebimento");
    x.issue = at("EmissaoDet");
    x.planned = at("ProgramadaDet");
    x.gross = at("ValorTitulo");
    x.additions = at("ValorAcrescimo");
    x.deductions = at("ValorAbatimento");
    // The tax column has a different alias in each ledger, so this choice must agree with the
    // names given in part.
    x.taxes = m_side.isReceivable() ? at("ValorImpostos") : at("ValorIRRF");
    x.interestPerDay = at("ValorJurosMora");
    x.plannedDiscount = at("ValorDescontoAber");
    x.plannedFine = at("ValorMultaAber");
    x.paidInterest = at("ValorJurosPago");
    x.paidFine = at("ValorMultaPago");
    x.paidDiscount = at("ValorDescontoPago");
    x.name = at("AEMPR_NOME_ABREV");
    x.docRef = at("DocRef");
    x.numRef = at("NumRef");
    x.history = at("Historico");
    x.settledDoc = at("DoctoRecebimento");
    x.settledNumber = at("NumeroRecebimento");
    x.linked = rs.fieldIndex(QStringLiteral("Vinculado"));
    const int basis = std::max(0, c.params.option(QStringLiteral("optData")));
    // Due and settlement reuse the indexes found above; the other bases read the Emissao alias,
    // which part fills with the chosen date. printDetail compares this index with x.due to learn
    // whether the due date is the basis.
    x.basis = basis == 0 ? x.due : basis == 2 ? x.settled : at("Emissao");
    // The server's date is taken once, so all open instalments of a run are valued at the same day
    // even if it goes on past midnight.
    m_today = c.serverDate();
    m_names.clear();
}

// Turns the record into a listing row with its keys, labels and amounts, and keeps in members what
// printDetail needs for the same record. These members are overwritten by each row.
ListingRow PositionReport::readListingRow(const Recordset& rs)
{
    const Fields& x = *f;
    const QString type = rs.text(x.type).trimmed();
    const QString code = rs.text(x.code).trimmed();
    QString name = rs.text(x.name).trimmed();
    // The name joined in the query is preferred; the cache is asked only when that one is blank.
    if (name.isEmpty())
        name = m_names.partnerName(type, code, QStringLiteral("A"));
    const std::optional<QDate> basisDay = RowDay(rs, x.basis);
    ListingRow row;
    // Keys are always unit, partner, date, whatever order was chosen, and the same sequence is
    // passed to orderBy. The date key is written year first so that its text sorts by day; a
    // missing date gives an empty key.
    row.keys = {rs.text(x.unit).trimmed(), type + code, basisDay ? FormatDate(*basisDay, QStringLiteral("YYYYMMDD")) : QString()};
    row.labels = {rs.text(x.unit).trimmed(), type + u'-' + code + u' ' + name, (basisDay ? FormatDate(*basisDay) : QString())};

    // Charged at settlement, or planned at today while open: the discount while
    // not yet due, the fine and a day's interest per day late once overdue.
    const std::optional<QDate> due = RowDay(rs, x.due), settled = RowDay(rs, x.settled);
    m_settled = settled.has_value();
    // A settled instalment counts its delay up to the settlement day, an open one up to today. Due
    // on the 10th and settled on the 15th gives 5; due on the 20th with today the 15th gives -5.
    // Without a due date the delay is 0.
    const QDate until = settled.value_or(m_today);
    m_daysLate = due ? int(due->daysTo(until)) : 0;
    std::array<double, A::AmountCount> v{};
    v[A::Gross] = rs.number(x.gross);
    v[A::Additions] = rs.number(x.additions);
    v[A::Deductions] = rs.number(x.deductions);
    v[A::Taxes] = rs.number(x.taxes);
    const double perDay = rs.number(x.interestPerDay);
    if (m_settled) {
        v[A::Interest] = rs.number(x.paidInterest);
        v[A::Fine] = rs.number(x.paidFine);
        v[A::Discount] = rs.number(x.paidDiscount);
    } else if (m_daysLate > 0) {
        // The day's interest is multiplied before rounding: 0.334 a day for 5 days gives 1.67,
        // while rounding the day first to 0.33 would give 1.65.
        v[A::Interest] = roundCents(perDay * m_daysLate);
        v[A::Fine] = roundCents(rs.number(x.plannedFine));
    } else {
        // An instalment due today has a delay of 0 and so still gets the planned discount, with no
        // fine or interest.
        v[A::Discount] = roundCents(rs.number(x.plannedDiscount));
    }
    // Additions, interest and fine raise the net value; discount, taxes and deductions lower it. A
    // gross of 1000.00 with additions 20.00, interest 1.67, fine 20.00, taxes 15.00 and deductions
    // 5.00 gives 1021.67.
    v[A::Net] = v[A::Gross] + v[A::Additions] + v[A::Interest] + v[A::Fine] - v[A::Discount] - v[A::Taxes]
        - v[A::Deductions];
    const QString currency = rs.text(x.currency);
    m_values.clear();
    // The net value is worked out in the instalment's own currency and converted like the others,
    // after rounding to cents. m_values keeps the order of the Amount indexes, by which
    // printDetail reads it.
    for (double amount : v)
        m_values << convert(roundCents(amount), currency);
    m_interestPerDay = convert(roundCents(perDay), currency);
    // Only one half of the list is filled, the first for an open instalment and the second for a
    // settled one. The other half stays without values, so no instalment enters both sets of
    // totals.
    row.amounts = QList<std::optional<double>>(2 * A::AmountCount);
    for (int a = 0; a < A::AmountCount; ++a)
        row.amounts[(m_settled ? A::AmountCount : 0) + a] = m_values[a];
    return row;
}

// Prints three lines per instalment, matching the three heading lines of columnHeadings: key and
// main amounts, charges and reductions, then history and documents. The figures come from the last
// readListingRow, the texts straight from the record.
void PositionReport::printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context)
{
    const Fields& x = *f;
    const Layout& l = layoutOf(m_side);
    const QList<bool> shown = shownLevels(detail, context, 3);
    // An amount that has no converted value is printed as zero.
    const auto amount = [this](int a) { return FormatNumber(m_values.value(a).value_or(0), kMask); };
    PrintLine first;
    // Unit and partner are written only where shownLevels allows it; otherwise their columns stay
    // blank and the rest of the line keeps its place.
    if (shown.value(0))
        first.at(kUnitColumn, Fit(breaks().label(breakLevel(0)), 8));
    if (shown.value(1))
        first.at(kPartnerColumn, Fit(breaks().label(breakLevel(1)), 24));
    first.at(kDocColumn, Fit(rs.text(x.doc).trimmed(), 10))
        .at(kSerieColumn, Fit(rs.text(x.serie).trimmed(), 5))
        .at(kNumberColumn, Fit(rs.text(x.number).trimmed(), 8))
        .at(kParcelColumn, Fit(rs.text(x.parcel).trimmed(), 2))
        .at(kFirstDateColumn, RowDayText(rs, x.due))
        .at(kSecondDateColumn, RowDayText(rs, m_side.isReceivable() ? x.planned : x.basis == x.due ? x.settled : x.basis));
    const QList<std::pair<QString, int>> firstLabels = {{QStringLiteral("ATRASO"), 0}, {QStringLiteral("JUROS MORA"), 1},
                                                        {QStringLiteral("VALOR TÍTULO"), 2}, {QStringLiteral("VALOR LÍQUIDO"), 3}};
    // Measured from the same column at which columnHeadings writes this text. For receivables the
    // ends are 91, 102, 117 and 132, so a linked mark would start at 134; for payables they are
    // 91, 105, 121 and 137, with the mark at 139.
    const QList<int> ends = HeadingEnds(l.line1Amounts, firstLabels, kAmountsColumn, 4);
    first.right(ends[0], QString::number(m_daysLate))
        .right(ends[1], FormatNumber(m_interestPerDay.value_or(0), kMask))
        .right(ends[2], amount(A::Gross))
        .right(ends[3], amount(A::Net));
    if (x.linked >= 0 && rs.text(x.linked).trimmed() == u"S")
        first.at(ends[3] + 2, QStringLiteral("VINC."));
    context.line(first);
    PrintLine second;
    // This heading already includes its left margin, so it is measured from column 0. Gross and
    // net have no label in it and keep -1, which is why the loop goes over the labels and not over
    // all amounts.
    const QList<int> secondEnds = HeadingEnds(l.line2, l.line2Labels, 0, A::AmountCount);
    for (const auto& [label, a] : l.line2Labels)
        second.right(secondEnds[a], amount(a));
    context.line(second);
    // The three texts start under their headings, and each of the first two is cut one column
    // before the next heading, so a long history cannot run into the reference document.
    const int historyAt = int(l.line3.indexOf(QStringLiteral("HISTÓRICO")));
    const int refAt = int(l.line3.indexOf(QStringLiteral("DOCUMENTO DE REFERÊNCIA")));
    const int settledAt = int(l.line3.indexOf(l.settledDoc));
    const auto joined = [&rs](int a, int b) {
        const QString first = rs.text(a).trimmed(), second = rs.text(b).trimmed();
        return second.isEmpty() ? first : first + u' ' + second;
    };
    context.line(PrintLine()
                     .at(historyAt, Fit(rs.text(x.history).trimmed(), refAt - historyAt - 1))
                     .at(refAt, Fit(joined(x.docRef, x.numRef), settledAt - refAt - 1))
                     .at(settledAt, Fit(joined(x.settledDoc, x.settledNumber), 40)));
}

// Prints one set of sums under the summary heading; offset 0 picks the open set and AmountCount
// the settled one. Every amount needs a label in summaryLabels, as its end would otherwise stay at
// -1. The first receivable amount ends at 31: column 24 plus the 7 characters of " ACRES.".
void PositionReport::printAmounts(PrintContext& context, const QString& label, const QList<double>& sums, int offset)
{
    const Layout& l = layoutOf(m_side);
    const QList<int> ends = HeadingEnds(l.summary, l.summaryLabels, kTotalsColumn, A::AmountCount);
    PrintLine line(label);
    for (int a = 0; a < A::AmountCount; ++a)
        line.right(ends[a], FormatNumber(sums.value(offset + a), kMask));
    context.line(line);
}

void PositionReport::printSubtotal(const BreakEvent& event, PrintContext& context)
{
    const bool rec = m_side.isReceivable();
    const ScreenParams& p = context.params();
    QString level = breaks().levels().value(event.level).name;
    // Payables abbreviate the unit and partner levels; the date level keeps its name in both
    // ledgers.
    if (!rec && (level == u"Unidade" || level == u"Empresa"))
        level = level == u"Unidade" ? QStringLiteral("UNID.") : QStringLiteral("EMPR.");
    // Three lines are the most a subtotal takes: its title and one line for each ticked state.
    context.keep(3);
    context.line(PrintLine(QStringLiteral("SUB-TOTAL ") + level.toUpper() + u' ' + event.label));
    if (p.checked(kStatus, 0))
        printAmounts(context, QStringLiteral("  ") + (rec ? QStringLiteral("A RECEBER ") : QStringLiteral("A PAGAR  ")),
                     event.sums, 0);
    if (p.checked(kStatus, 1))
        printAmounts(context, QStringLiteral("  ") + (rec ? QStringLiteral("QUITADO ") : QStringLiteral("QUITADO  ")),
                     event.sums, A::AmountCount);
}

void PositionReport::printTotals(PrintContext& context)
{
    const bool rec = m_side.isReceivable();
    const ScreenParams& p = context.params();
    const QList<double> sums = printTotalsValues();
    // Covers the blank line and up to two lines of totals, so the reservation has to grow if a
    // line is added.
    context.keep(3);
    context.line();
    if (p.checked(kStatus, 0))
        printAmounts(context, rec ? QStringLiteral("TOTAL A RECEBER") : QStringLiteral("TOTAL A PAGAR "), sums, 0);
    if (p.checked(kStatus, 1))
        printAmounts(context, rec ? QStringLiteral("TOTAL QUITADO") : QStringLiteral("TOTAL QUITADO "), sums,
                     A::AmountCount);
}

// Joins currency, order, state, summary mark and document kind. Receivables with the first order,
// due date, open only and issued document end in "POR UNIDADE, EMPRESA E VENCIMENTO - EM ABERTO -
// EMISSÃO".
QString PositionReport::printTitle(const ScreenParams& p) const
{
    const bool rec = m_side.isReceivable();
    QString title = rec ? QStringLiteral("POSIÇÃO GERAL DO CONTAS A RECEBER EM ") : QStringLiteral("POSIÇÃO GERAL DO CONTAS A PAGAR EM ");
    title += p.code(QStringLiteral("txtMoeda")) + QStringLiteral(" POR ");
    const DateBasis* b = basis(p);
    title += OrderWords(p.option(QStringLiteral("optOrdem")), b ? b->printedName : QString());
    const bool open = p.checked(kStatus, 0), settled = p.checked(kStatus, 1);
    title += open && settled ? QStringLiteral(" - EM ABERTO E QUITADO") : open ? QStringLiteral(" - EM ABERTO") : QStringLiteral(" - QUITADO");
    if (summaryOnly(p))
        title += QStringLiteral(" - RESUMIDO");
    title += u' ' + documentKindSuffix(m_side, p);
    return title;
}

QStringList PositionReport::parameterLines(const ScreenParams& p) const
{
    const DateBasis* b = basis(p);
    // The lines repeat the typed limits in the order period, unit, partner, document; the
    // partner's type and code are joined by a hyphen on one line.
    return {PeriodPrintLine(b ? b->printedName : QString(), p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal"))),
            RangeLine(definition(), p, QStringLiteral("UNIDADE DE: "), QStringLiteral("Unidade")),
            PartnerRangeLine(definition(), p, QStringLiteral("EMPRESA DE: ")),
            RangeLine(definition(), p, QStringLiteral("DOCUMENTO DE: "), QStringLiteral("Documento"))};
}

QStringList PositionReport::columnHeadings(const ScreenParams& p) const
{
    const Layout& l = layoutOf(m_side);
    // A summary has no instalment lines, so its single heading starts at kTotalsColumn, the column
    // from which printAmounts measures the sums.
    if (summaryOnly(p))
        return {PrintLine().at(kTotalsColumn, l.summary)};
    const bool rec = m_side.isReceivable();
    // Headings of the payables' second date, indexed by optData. Entry 0 says payment because the
    // due date already has the first date column; the list must change together with the choice
    // made in printDetail.
    static const QStringList payDates = {QStringLiteral("PAGTO"), QStringLiteral("EMIS."), QStringLiteral("PAGTO"),
                                         QStringLiteral("PROG."), QStringLiteral("CHEG.")};
    const int b = std::max(0, p.option(QStringLiteral("optData")));
    PrintLine first;
    first.at(kUnitColumn, QStringLiteral("UNIDADE"))
        .at(kPartnerColumn, QStringLiteral("EMPRESA"))
        .at(kDocColumn, rec ? QStringLiteral("DOCTO") : QStringLiteral("DOCUMENTO"))
        .at(kSerieColumn, QStringLiteral("SÉRIE"))
        .at(kNumberColumn, QStringLiteral("NÚMERO"))
        .at(kParcelColumn, QStringLiteral("PC"))
        .at(kFirstDateColumn, QStringLiteral("VENC."))
        .at(kSecondDateColumn, rec ? QStringLiteral("PROGR.") : payDates.value(b))
        .at(kAmountsColumn, l.line1Amounts);
    return {first, l.line2, l.line3};
}

// Both screens share the whole report and differ only in the ledger side they hand to it, so a
// change to PositionReport reaches receivables and payables alike.
frmRelRecPos::frmRelRecPos(QWidget* parent)
    : ListingReportView(std::make_unique<PositionReport>(LedgerSide::receivable()), parent)
{
}

frmRelPagPos::frmRelPagPos(QWidget* parent)
    : ListingReportView(std::make_unique<PositionReport>(LedgerSide::payable()), parent)
{
}

} // namespace fin
