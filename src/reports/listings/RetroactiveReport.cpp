/*
 * Lists the instalments that were still open at a chosen position date X, valued as of X and
 * restricted to those whose basis date falls on or before a limit date. One class serves
 * receivables, payables and receivables grouped by collection portfolio; the ledger side and the
 * portfolio flag steer the screen, the SQL and the printed columns. statement() builds the query,
 * prepareRecords() then resolves column positions and stores X, and readListingRow() values each
 * record. printDetail() prints what readListingRow() left in the members, so the same record must
 * have been read first.
 */
#include "reports/listings/RetroactiveReport.h"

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

// The position date X: it decides which instalments count as open and is the day up to which they
// are valued. It is separate from the limit date below, which filters on the chosen basis column.
const QString kPositionDate = QStringLiteral("txtDataPos");
const QString kLimitDate = QStringLiteral("txtDataSel");
const QString kMask = QStringLiteral("###,###,##0.00");

using A = RetroactiveReport::Amount;

// The detail's first line; the second and third follow their headings.
constexpr int kUnitColumn = 0, kPartnerColumn = 9, kDocColumn = 34, kFirstDateColumn = 64, kSecondDateColumn = 75,
              kAmountsColumn = 86, kTotalsColumn = 20;
// The words stand at offsets 0, 11, 17 and 27, the same offsets printDetail() adds to kDocColumn
// for document, series, number and instalment. Moving a word here means moving its field there.
const QString kDocHeading = QStringLiteral("DOCUMENTO  SÉRIE NÚMERO    PC");
// The words of these headings must match those in summaryLabels(), because HeadingEnds receives
// both and its result sets the right edge of each printed amount.
const QString kAmountsHeading = QStringLiteral("VALOR TÍTULO     VALOR LÍQUIDO    VALOR PREVISTO");
const QString kLine2 = QStringLiteral("OUT.ACRES. IMP.RET.F. OUTR.ABAT.   DESCONTO      JUROS      MULTA");
// Joins the labels of the second detail line and of the first line's amounts, so that a subtotal
// or total fits all its figures on one row.
const QString kSummary = QStringLiteral(
    "OUT.ACRES. IMP.RET.F. OUTR.ABAT.   DESCONTO      JUROS      MULTA        VALOR TÍTULO     VALOR LÍQUIDO    "
    "VALOR PREVISTO");
// The columns to the left of 40 stay free on the second line; the two-line portfolio layout prints
// the bank reference and the days there.
constexpr int kLine2Column = 40;

// Ties each heading word to its Amount, which lets printing code look up a column edge by amount
// whatever the order of the words in a heading.
const QList<std::pair<QString, int>>& summaryLabels()
{
    static const QList<std::pair<QString, int>> l = {
        {QStringLiteral("OUT.ACRES."), A::Additions}, {QStringLiteral("IMP.RET.F."), A::Taxes},
        {QStringLiteral("OUTR.ABAT."), A::Deductions}, {QStringLiteral("DESCONTO"), A::Discount},
        {QStringLiteral("JUROS"), A::Interest},        {QStringLiteral("MULTA"), A::Fine},
        {QStringLiteral("VALOR TÍTULO"), A::Gross},    {QStringLiteral("VALOR LÍQUIDO"), A::Net},
        {QStringLiteral("VALOR PREVISTO"), A::Forecast}};
    return l;
}

// The bases of the selection limit: option index -> column and words.
struct Basis {
    // word is the long form handed to the screen's DateBasis; label is the short form for the
    // second date column and the date subtotals.
    QString caption, column, hint, word, label;
};

// The position in this list is the value of option optData: 0 due date, 1 issue, 2 scheduled, 3
// arrival. The column list in statement() repeats this order and must change with it. Arrival is
// read from the document table, the other three from the instalment table.
QList<Basis> basesOf(const LedgerSide& side)
{
    const bool rec = side.isReceivable();
    const QString P = side.instalmentTable + u'.';
    const QString hint = QStringLiteral("Relatório será selecionado pela data ");
    return {{QStringLiteral("Vencimento"), P + QStringLiteral("Vencimento"), hint + QStringLiteral("de Vencimento"),
             QStringLiteral("VENCIMENTO"), QStringLiteral("VENC.")},
            {QStringLiteral("Emissão"), P + QStringLiteral("Emissao"), hint + QStringLiteral("de Emissão"),
             QStringLiteral("EMISSÃO"), QStringLiteral("EMIS.")},
            {QStringLiteral("Programado"), P + QStringLiteral("Programada"),
             hint + (rec ? QStringLiteral("Programada para Recebimento") : QStringLiteral("Programada de Pagamento")),
             QStringLiteral("PROGRAMADA"), QStringLiteral("PROG.")},
            {QStringLiteral("Chegada"), side.documentTable + QStringLiteral(".Chegada"),
             hint + (rec ? QStringLiteral("de Chegada no Cliente") : QStringLiteral("de Chegada")),
             QStringLiteral("CHEGADA"), QStringLiteral("CHEG.")}};
}

// Builds the screen for one of three variants. The portfolio variant has its own form name and
// title and adds bank, agency, account and portfolio ranges; the other two have a document range
// and a document kind option instead.
ScreenDefinition definitionFor(const LedgerSide& side, bool portfolio)
{
    const bool rec = side.isReceivable();
    ScreenDefinition d;
    if (portfolio) {
        d.formName = QStringLiteral("frmRelRecPba");
        d.title = QStringLiteral("Contas a Receber, Posição em Aberto Retroativo a Data informada por Carteira de Cobrança Atual");
    } else {
        d.formName = rec ? QStringLiteral("frmRelRecPoa") : QStringLiteral("frmRelPagPoa");
        d.title = rec ? QStringLiteral("Contas a Receber, Posição em Aberto Retroativo a Data informada")
                      : QStringLiteral("Contas a Pagar, Posição em Aberto Retroativo a Data informada");
    }
    d.dates << DateParam{kPositionDate, QStringLiteral("Posição em"),
                         QStringLiteral("Informe a data da posição em aberto. F2 - Consulta Calendário."), true, false};
    // With the upper field cleared, the period is a single date. Although it sits in the lower
    // field, part() uses it as an upper bound, so the selection has no earliest date.
    PeriodParam limit;
    limit.lowerField = kLimitDate;
    limit.upperField.clear();
    limit.frameCaption = QStringLiteral("por");
    for (const Basis& b : basesOf(side))
        limit.bases << DateBasis{b.caption, b.column, b.hint, b.word, {}};
    limit.singleHint = QStringLiteral("Informe a data %1. F2 - Consulta Calendário.");
    limit.required = true;
    d.period = limit;
    d.ranges = {ranges::unit(QStringLiteral("Unidade inicial deve ser menor que final")),
                ranges::partnerType(side.partnerTypeTo, QStringLiteral("Tipo de Empresa inicial deve ser menor que final")),
                ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor que final"))};
    QList<CheckStep> order = {CheckStep::range(QStringLiteral("Unidade")), CheckStep::range(QStringLiteral("TipoEmpresa")),
                              CheckStep::range(QStringLiteral("CódigoEmpresa"))};
    if (portfolio) {
        RangePair bank = ranges::bank(), agency = ranges::agency(), account = ranges::account();
        // The payment form range is reused with the caption and hints of a portfolio. Its stem is
        // not changed here, and part() reads the range back under the name FormadePag.
        RangePair carteira = ranges::paymentForm(QStringLiteral("Carteira inicial deve ser menor ou igual a final."));
        carteira.caption = QStringLiteral("Carteira");
        carteira.lowerHint = QStringLiteral("Informe a Carteira Inicial. F2 - Consulta Carteiras de Cobrança");
        carteira.upperHint = QStringLiteral("Informe a Carteira Final. F2 - Consulta Carteiras de Cobrança");
        d.ranges << bank << agency << account << carteira;
        // Bank, agency and account are checked as one combined key. Checked one by one, a range
        // from bank 1, agency 50 to bank 2, agency 10 would be refused although it is in order.
        order << CheckStep::composite({QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta")},
                                      QStringLiteral("Banco inicial deve ser menor ou igual ao final."))
              << CheckStep::range(carteira.stem);
    } else {
        d.options << documentKindOption(side);
        d.ranges << documentRange(side, QStringLiteral("Documento inicial deve ser menor que final"));
        order << CheckStep::range(QStringLiteral("Documento"));
    }
    // The steps are appended in the order the checks are to run: the variant's ranges first, then
    // dates and currency. The document kind is added last, which is why it has its own condition
    // below instead of joining the branch above.
    order << CheckStep::date(kPositionDate) << CheckStep::period() << CheckStep::currency();
    if (!portfolio)
        order << CheckStep::options(QStringLiteral("OptTipoDocumento"));
    d.checkOrder = order;
    d.currency = CurrencyParam{};
    // One total per Amount, numbered by the enum value, so the totals line up with the amounts of
    // a row.
    for (int a = 0; a < A::AmountCount; ++a)
        d.totals << TotalDef{QStringLiteral("txtTotal%1").arg(a), {}, 0};
    return d;
}

// The portfolio layout puts four outer levels around unit, partner and date. That makes levels 0
// to 3 bank, agency, account and portfolio, and the tests against 4 in printLevelOpened() and
// printSubtotal() depend on this count.
ListingLayout layoutFor(bool portfolio)
{
    ListingLayout l;
    l.ordering = ListingLayout::Ordering::Options;
    if (portfolio) {
        l.history = true;
        for (const char* name : {"Banco", "Agência", "Conta", "Carteira"})
            l.outerLevels << BreakLevel{QString::fromUtf8(name), true, false, true};
    }
    return l;
}

} // namespace

// Column positions in the open recordset, filled by prepareRecords() so that names are not looked
// up for each row. A position stays at -1 when the variant does not select that column, as with
// docRef in the portfolio report or bank in the others.
struct RetroactiveReport::Fields {
    int doc = -1, type = -1, code = -1, currency = -1, unit = -1, serie = -1, number = -1, parcel = -1, basis = -1,
        due = -1, gross = -1, additions = -1, deductions = -1, taxes = -1, perDay = -1, discount = -1, fine = -1,
        name = -1, docRef = -1, numRef = -1, history = -1, linked = -1, bank = -1, agency = -1, account = -1,
        portfolio = -1, bankRef = -1;
};

// byPortfolio goes with the receivable side only: the portfolio title speaks of receivables, and
// statement() sorts by bank and portfolio only in its receivable branch.
RetroactiveReport::RetroactiveReport(const LedgerSide& side, bool byPortfolio)
    : ListingReport(definitionFor(side, byPortfolio), layoutFor(byPortfolio)), m_side(side), m_byPortfolio(byPortfolio),
      f(std::make_shared<Fields>())
{
}

// Builds one SELECT without ORDER BY, so that statement() can use it alone or join two with UNION
// ALL. linked is empty for receivables; for payables it is "N" or "S" and selects both the
// matching condition and the marker column.
QString RetroactiveReport::part(const QueryContext& c, const QString& linked) const
{
    const ScreenParams& p = c.params;
    const Dialect& d = c.dialect;
    const LedgerRules rules(m_side, d);
    const QString D = m_side.documentTable + u'.', P = m_side.instalmentTable + u'.';
    const QDate x = p.date(kPositionDate);
    const ValuationAt at(rules, x, x);
    // A negative option value, meaning no choice, counts as 0, the due date.
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    const QString basisColumn = c.basis()->column;
    // The terms differ in meaning between the two payable halves: for "S" readListingRow() takes
    // them as final amounts, otherwise as a daily interest still to be multiplied by the days.
    const DayTerms<SqlTerm> terms = at.dayTermsSql(linked == u"S");
    // The order of the first ten columns is fixed, because the payable ORDER BY names them by
    // number: 2 and 3 partner, 5 unit, 6 to 8 series, number and instalment, 9 basis date, 10 due
    // date. Column 9 is called Emissao but carries the chosen basis date; only for basis 0 does it
    // hold the issue date. Add new columns after these.
    QStringList select = {
        D + QStringLiteral("CodigoDocumento AS CodigoDocumento"), D + QStringLiteral("TipoEmpresa AS TipoEmpresa"),
        D + QStringLiteral("CodigoEmpresa AS CodigoEmpresa"), D + QStringLiteral("Moeda AS Moeda"),
        P + QStringLiteral("CodigoUnidade AS CodigoUnidade"), P + QStringLiteral("Serie AS Serie"),
        P + QStringLiteral("Numero AS Numero"), P + QStringLiteral("Parcela AS Parcela"),
        (basis == 0 ? P + QStringLiteral("Emissao") : basisColumn) + QStringLiteral(" AS Emissao"),
        P + QStringLiteral("Vencimento AS Vencimento"), P + QStringLiteral("Recebimento AS Recebimento"),
        P + QStringLiteral("Emissao AS EmissaoDet"), P + QStringLiteral("Programada AS ProgramadaDet"),
        P + QStringLiteral("Valor AS ValorTitulo"), P + QStringLiteral("VALOROUTROC AS ValorAcrescimo"),
        P + QStringLiteral("VALOROUTROD AS ValorAbatimento"),
        u'(' + rules.taxes() + (m_side.isReceivable() ? QStringLiteral(") AS ValorImpostos") : QStringLiteral(") AS ValorImposto")),
        terms.interestPerDay.text() + QStringLiteral(" AS ValorJurosMora"),
        terms.discount.text() + QStringLiteral(" AS ValorDescontoAber"),
        terms.fine.text() + QStringLiteral(" AS ValorMultaAber"),
        QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV AS AEMPR_NOME_ABREV")};
    if (m_byPortfolio)
        select << P + QStringLiteral("RefBancaria AS RefBancaria");
    else
        select << D + QStringLiteral("DocRef AS DocRef") << D + QStringLiteral("NumRef AS NumRef");
    select << D + QStringLiteral("Historico AS Historico");
    if (m_byPortfolio)
        select << P + QStringLiteral("BancoCobranca As BancoCobranca") << P + QStringLiteral("AgenciaCobranca AS AgenciaCobranca")
               << P + QStringLiteral("ContaCobranca AS ContaCobranca") << P + QStringLiteral("CodigoCarteira AS CodigoCarteira");
    // A constant column that tells the rows of the two halves apart once they are merged.
    if (!linked.isEmpty())
        select << u'\'' + linked + QStringLiteral("'  AS Vinculado");
    // The limit is compared with 23:59:59 of its day, so a stored time later on that day still
    // qualifies. The last two conditions join the three tables listed in FROM; without them the
    // rows would multiply.
    QStringList where = {D + QStringLiteral("CodigoEmp = ") + d.sqlText(padCode(session().CompanyCode, 2)),
                         c.range(QStringLiteral("Unidade"), P + QStringLiteral("CodigoUnidade")),
                         RangeCondition::partner(m_side.documentTable, c.lower(QStringLiteral("TipoEmpresa")),
                                                 c.lower(QStringLiteral("CódigoEmpresa")),
                                                 c.upper(QStringLiteral("TipoEmpresa")),
                                                 c.upper(QStringLiteral("CódigoEmpresa")))
                             .sql(d),
                         rules.openAt(x),
                         basisColumn + QStringLiteral(" <= ")
                             + d.sqlDateTime(QDateTime(p.date(kLimitDate), QTime(23, 59, 59))),
                         rules.partnerJoin(), rules.documentJoin()};
    if (m_byPortfolio) {
        where << RangeCondition::bank(P + QStringLiteral("BancoCobranca"), P + QStringLiteral("AgenciaCobranca"),
                                      P + QStringLiteral("ContaCobranca"),
                                      {c.lower(QStringLiteral("Banco")), c.lower(QStringLiteral("Agência")), c.lower(QStringLiteral("Conta"))},
                                      {c.upper(QStringLiteral("Banco")), c.upper(QStringLiteral("Agência")), c.upper(QStringLiteral("Conta"))})
                     .sql(d)
              << c.range(QStringLiteral("FormadePag"), P + QStringLiteral("CodigoCarteira"));
    } else {
        where << documentCondition(m_side, c);
    }
    // The two halves get opposite conditions. UNION ALL does not remove duplicates, so an
    // instalment matching both would be listed and totalled twice.
    if (!linked.isEmpty())
        where << (linked == u"S" ? at.inInstrument() : at.inNoInstrument());
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_side.documentTable
        + QStringLiteral(", ") + m_side.instalmentTable + QStringLiteral(", SUPAEMPR WHERE ") + andJoin(where);
}

// Sorting has to follow the break levels, since a group whose rows were scattered would be opened
// and subtotalled more than once. Both branches therefore end with series, number and instalment
// only after the level columns.
QString RetroactiveReport::statement(const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    if (m_side.isReceivable()) {
        const QString D = m_side.documentTable + u'.';
        // Same order as basesOf(), indexed by the same option value.
        static const QStringList columns = {QStringLiteral("PARCELAR.VENCIMENTO"), QStringLiteral("PARCELAR.EMISSAO"),
                                            QStringLiteral("PARCELAR.PROGRAMADA"), QStringLiteral("DOCUMENTOR.CHEGADA")};
        const int basis = std::max(0, p.option(QStringLiteral("optData")));
        QString order = QStringLiteral(" ORDER BY ");
        // The outer levels come before whatever order the user chose for unit, partner and date.
        if (m_byPortfolio)
            order += QStringLiteral("PARCELAR.BancoCobranca, PARCELAR.AgenciaCobranca, PARCELAR.ContaCobranca, "
                                    "PARCELAR.CodigoCarteira, ");
        return part(c, {}) + order
            + orderBy(p, {QStringLiteral("PARCELAR.CodigoUnidade"),
                          D + QStringLiteral("TipoEmpresa, ") + D + QStringLiteral("CodigoEmpresa"), columns.value(basis)})
            + QStringLiteral(", ") + D + QStringLiteral("Serie, ") + D + QStringLiteral("Numero, PARCELAR.Parcela");
    }
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    // The result of a UNION is sorted by column position. Due date is column 10; for the other
    // bases column 9 already holds the chosen date, so basis 2 sorts by the scheduled date through
    // 9.
    const QString date = basis == 0 ? QStringLiteral("10") : QStringLiteral("9");
    return part(c, QStringLiteral("N")) + QStringLiteral(" UNION ALL ") + part(c, QStringLiteral("S"))
        + QStringLiteral(" ORDER BY ") + orderBy(p, {QStringLiteral("5"), QStringLiteral("2, 3"), date})
        + QStringLiteral(", 6, 7, 8");
}

// Runs before the rows of a query are read, and must use the same options the query was built
// with, since the presence of some columns depends on them.
void RetroactiveReport::prepareRecords(const Recordset& rs, const QueryContext& c)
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
    // For the due date basis both positions are made equal. printDetail() compares them to decide
    // whether a second date is printed.
    x.basis = c.params.option(QStringLiteral("optData")) <= 0 ? x.due : at("Emissao");
    x.gross = at("ValorTitulo");
    x.additions = at("ValorAcrescimo");
    x.deductions = at("ValorAbatimento");
    // The alias differs by ledger side, as set in part().
    x.taxes = m_side.isReceivable() ? at("ValorImpostos") : at("ValorImposto");
    x.perDay = at("ValorJurosMora");
    x.discount = at("ValorDescontoAber");
    x.fine = at("ValorMultaAber");
    x.name = at("AEMPR_NOME_ABREV");
    x.history = at("Historico");
    // Looked up directly because receivables have no such column; a negative result then means not
    // linked.
    x.linked = rs.fieldIndex(QStringLiteral("Vinculado"));
    if (m_byPortfolio) {
        x.bankRef = at("RefBancaria");
        x.bank = at("BancoCobranca");
        x.agency = at("AgenciaCobranca");
        x.account = at("ContaCobranca");
        x.portfolio = at("CodigoCarteira");
    } else {
        x.docRef = at("DocRef");
        x.numRef = at("NumRef");
    }
    // X, the company and the name cache are renewed for each run, so names cached in an earlier
    // run are not carried over.
    m_x = c.params.date(kPositionDate);
    m_company = session().CompanyCode;
    m_names.clear();
}

// Turns one record into break keys, labels and amounts, and keeps days, linked flag and converted
// amounts in members for printDetail().
ListingRow RetroactiveReport::readListingRow(const Recordset& rs)
{
    const Fields& x = *f;
    const QString type = rs.text(x.type).trimmed();
    const QString code = rs.text(x.code).trimmed();
    // The partner name comes with the row; the cached lookup is used only when it is blank.
    QString name = rs.text(x.name).trimmed();
    if (name.isEmpty())
        name = m_names.partnerName(type, code, QStringLiteral("A"));
    const std::optional<QDate> basisDay = RowDay(rs, x.basis);
    ListingRow row;
    if (m_byPortfolio) {
        const QString bank = rs.text(x.bank).trimmed(), agency = rs.text(x.agency).trimmed(),
                      account = rs.text(x.account).trimmed(), portfolio = rs.text(x.portfolio).trimmed();
        // Each outer key holds those around it, so that equal agency numbers of two banks stay apart.
        row.outerKeys = {bank, bank + u'|' + agency, bank + u'|' + agency + u'|' + account,
                         bank + u'|' + agency + u'|' + account + u'|' + portfolio};
        row.outerLabels = {bank, agency, account, portfolio};
    }
    // The date key is written year first, while the label uses the normal display format. A
    // missing basis date gives an empty key and label, so such rows form a group of their own. The
    // three keys follow the order unit, partner, date.
    row.keys = {rs.text(x.unit).trimmed(), type + code, basisDay ? FormatDate(*basisDay, QStringLiteral("YYYYMMDD")) : QString()};
    row.labels = {rs.text(x.unit).trimmed(), type + u'-' + code + u' ' + name, (basisDay ? FormatDate(*basisDay) : QString())};

    // Valued at X: whole days from the due date to X.
    const std::optional<QDate> due = RowDay(rs, x.due);
    // Positive when X is after the due date: due 10 days before X gives 10, due 3 days after X
    // gives -3. A missing due date gives 0 and is treated as not late.
    m_days = due ? int(due->daysTo(m_x)) : 0;
    m_linked = x.linked >= 0 && rs.text(x.linked).trimmed() == u"S";
    const DayTerms<double> terms{rs.number(x.perDay), rs.number(x.discount), rs.number(x.fine)};
    // Starts at zero, so the charges that the branches below do not set print and add up as zero.
    std::array<double, A::AmountCount> v{};
    v[A::Gross] = rs.number(x.gross);
    v[A::Additions] = rs.number(x.additions);
    v[A::Deductions] = rs.number(x.deductions);
    v[A::Taxes] = rs.number(x.taxes);
    // For example, 1000.00 gross plus 50.00 additions less 20.00 deductions and 15.00 taxes gives
    // 1015.00 net.
    v[A::Net] = v[A::Gross] + v[A::Additions] - v[A::Deductions] - v[A::Taxes];
    // A linked instalment takes its three terms as they are. Otherwise lateness decides: at 2.50 a
    // day, 10 days late gives 25.00 interest plus the fine once and no discount. On the due date
    // itself or earlier only the discount applies.
    if (m_linked) {
        v[A::Discount] = terms.discount;
        v[A::Interest] = terms.interestPerDay;
        v[A::Fine] = terms.fine;
    } else if (m_days > 0) {
        v[A::Interest] = roundCents(terms.interestPerDay * m_days);
        v[A::Fine] = roundCents(terms.fine);
    } else {
        v[A::Discount] = roundCents(terms.discount);
    }
    // The forecast is worked out from the net value and the unrounded terms, not from the rounded
    // charges stored above.
    v[A::Forecast] = ValuationAt::forecast(v[A::Net], terms, m_days, m_linked);
    const QString currency = rs.text(x.currency);
    m_values.clear();
    // Rounding to cents comes before conversion to the report currency. The list keeps the order
    // of Amount, which printDetail() and the sums rely on.
    for (double amount : v)
        m_values << convert(roundCents(amount), currency);
    row.amounts = m_values;
    return row;
}

void RetroactiveReport::printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context)
{
    const Fields& x = *f;
    // The history line is optional only in the portfolio report. It makes the detail three lines
    // instead of two, and shownLevels must be told the right number.
    const bool history = !m_byPortfolio || printsHistory(context.params());
    const QList<bool> shown = shownLevels(detail, context, history ? 3 : 2);
    // An amount that could not be converted has no value and is printed as zero.
    const auto amount = [this](int a) { return FormatNumber(m_values.value(a).value_or(0), kMask); };
    PrintLine first;
    if (shown.value(0))
        first.at(kUnitColumn, Fit(breaks().label(breakLevel(0)), 8));
    if (shown.value(1))
        first.at(kPartnerColumn, Fit(breaks().label(breakLevel(1)), 24));
    first.at(kDocColumn, Fit(rs.text(x.doc).trimmed(), 10))
        .at(kDocColumn + 11, Fit(rs.text(x.serie).trimmed(), 5))
        .at(kDocColumn + 17, Fit(rs.text(x.number).trimmed(), 8))
        .at(kDocColumn + 27, Fit(rs.text(x.parcel).trimmed(), 2))
        .at(kFirstDateColumn, RowDayText(rs, x.due));
    if (x.basis != x.due)
        first.at(kSecondDateColumn, RowDayText(rs, x.basis));
    // The result is indexed by Amount, but this heading names only three of them, so only those
    // three entries are read here.
    const QList<int> ends = HeadingEnds(kAmountsHeading, summaryLabels(), kAmountsColumn, A::AmountCount);
    for (int a : {A::Gross, A::Net, A::Forecast})
        first.right(ends[a], amount(a));
    if (m_linked)
        first.at(ends[A::Forecast] + 2, QStringLiteral("VINC."));
    context.line(first);
    PrintLine second;
    const QList<int> secondEnds = HeadingEnds(kLine2, summaryLabels(), kLine2Column, A::AmountCount);
    for (int a : {A::Additions, A::Taxes, A::Deductions, A::Discount, A::Interest, A::Fine})
        second.right(secondEnds[a], amount(a));
    // The days late (positive) or early (negative) at X, at the end of the reference line.
    QString reference;
    if (m_byPortfolio) {
        reference = rs.text(x.bankRef).trimmed();
    } else {
        reference = rs.text(x.docRef).trimmed();
        const QString n = rs.text(x.numRef).trimmed();
        if (!n.isEmpty())
            reference += u' ' + n;
    }
    // The days keep their sign. Payables print them with a thousands separator, receivables as a
    // plain number.
    const QString days = m_side.isReceivable() ? QString::number(m_days) : FormatNumber(m_days, QStringLiteral("#,##0"));
    // Without history, the reference and the days move to the free left part of the second line:
    // 30 characters from column 0, the days ending at 38, just before the amounts at 40.
    if (m_byPortfolio && !history) {
        second.at(0, Fit(reference, 30)).right(kLine2Column - 2, days);
        context.line(second);
        return;
    }
    context.line(second);
    context.line(PrintLine()
                     .at(0, Fit(rs.text(x.history).trimmed(), 55))
                     .at(56, Fit(reference, 27))
                     .right(93, days));
}

// Prints a heading when a bank, agency, account or portfolio group opens. Unit, partner and date
// have none, as their labels stand in the detail lines or subtotals.
void RetroactiveReport::printLevelOpened(const BreakEvent& event, PrintContext& context)
{
    if (!m_byPortfolio || event.level >= 4)
        return;
    const QString code = event.label;
    QString text;
    // The key carries the codes of the enclosing groups. At account level a key of 1|20|300 gives
    // bank 1 and agency 20, while the label gives 300; the lookups need all of them because an
    // account or portfolio code alone is not unique.
    const QStringList parts = event.key.split(u'|');
    // When no name is found, the heading shows the code alone, without a dangling dash.
    const auto named = [](const QString& head, const QString& name) {
        return name.trimmed().isEmpty() ? head : head + QStringLiteral(" - ") + name.trimmed();
    };
    switch (event.level) {
    case 0: text = named(QStringLiteral("BANCO ") + code, m_names.bankInfo(code, m_company)); break;
    case 1: text = QStringLiteral("AGÊNCIA ") + code; break;
    case 2:
        text = named(QStringLiteral("CONTA ") + code,
                     GetAccountInfo(m_company, parts.value(0), parts.value(1), code, QStringLiteral("N")).toString());
        break;
    case 3:
        text = named(QStringLiteral("CARTEIRA DE COB. ") + code, m_names.portfolioName(m_company, parts.value(0), code));
        break;
    }
    context.keep(2);
    context.line(PrintLine(text));
}

// Shared by subtotals and grand totals, so that both line up under the summary heading. It needs
// the same start column as columnHeadings() uses there.
void RetroactiveReport::printAmounts(PrintContext& context, const QString& label, const QList<double>& sums)
{
    const QList<int> ends = HeadingEnds(kSummary, summaryLabels(), kTotalsColumn, A::AmountCount);
    PrintLine line(label);
    // The portfolio report prints only gross, net and forecast. Its labels can be longer than the
    // 20 columns before the first amount ("TOTAL A RECEBER NA CARTEIRA" takes 27) and would run
    // into the charges.
    for (int a = 0; a < A::AmountCount; ++a)
        if (!m_byPortfolio || a == A::Gross || a == A::Net || a == A::Forecast)
            line.right(ends[a], FormatNumber(sums.value(a), kMask));
    context.line(line);
}

void RetroactiveReport::printSubtotal(const BreakEvent& event, PrintContext& context)
{
    const bool rec = m_side.isReceivable();
    // The four outer levels close with one line each. Unit, partner and date levels of the
    // portfolio report go on to the two-line form below.
    if (m_byPortfolio && event.level < 4) {
        static const QStringList closing = {QStringLiteral("TOTAL NO BANCO   "), QStringLiteral("TOTAL NA AGÊNCIA "),
                                            QStringLiteral("TOTAL NA CONTA   "), QStringLiteral("TOTAL A RECEBER NA CARTEIRA")};
        context.keep(1);
        printAmounts(context, closing.value(event.level), event.sums);
        return;
    }
    const ScreenParams& p = context.params();
    // Any level other than unit and partner is the date level, which is named after the chosen
    // basis, for example VENC. for the due date.
    QString level = breaks().levels().value(event.level).name;
    if (level == u"Unidade")
        level = QStringLiteral("UNID.");
    else if (level == u"Empresa")
        level = QStringLiteral("EMPR.");
    else
        level = basesOf(m_side).value(std::max(0, p.option(QStringLiteral("optData")))).label;
    context.keep(2);
    context.line(PrintLine(QStringLiteral("SUB-TOTAL ") + level + u' ' + event.label));
    printAmounts(context, QStringLiteral("  ") + (rec ? QStringLiteral("A RECEBER ") : QStringLiteral("A PAGAR  ")),
                 event.sums);
}

// The two lines kept together are the blank line and the total.
void RetroactiveReport::printTotals(PrintContext& context)
{
    context.keep(2);
    context.line();
    printAmounts(context,
                 m_byPortfolio ? QStringLiteral("TOTAL GERAL DO RELATÓRIO")
                 : m_side.isReceivable() ? QStringLiteral("TOTAL A RECEBER")
                                         : QStringLiteral("TOTAL A PAGAR "),
                 printTotalsValues());
}

QString RetroactiveReport::printTitle(const ScreenParams& p) const
{
    QString title = m_byPortfolio ? QStringLiteral("POSIÇÃO EM ABERTO RETROATIVO A DATA INFORMADA POR CARTEIRA DE COBRANÇA EM ")
                                  : QStringLiteral("POSIÇÃO EM ABERTO RETROATIVO A DATA INFORMADA EM ");
    // Without a basis the title is still built, with an empty date name.
    const DateBasis* b = basis(p);
    title += p.code(QStringLiteral("txtMoeda")) + QStringLiteral(" POR ")
        + OrderWords(p.option(QStringLiteral("optOrdem")), b ? b->printedName : QString());
    if (summaryOnly(p))
        title += QStringLiteral(" - RESUMIDO");
    return title;
}

QStringList RetroactiveReport::parameterLines(const ScreenParams& p) const
{
    const DateBasis* b = basis(p);
    const QString position = (m_byPortfolio ? QStringLiteral("POSIÇÃO EM: ") : QStringLiteral("POSIÇÃO   EM: "))
        + FormatDate(p.date(kPositionDate)) + QStringLiteral(" POR ") + (b ? b->printedName : QString())
        + QStringLiteral(" ATÉ ") + FormatDate(p.date(kLimitDate));
    const QString sep = m_byPortfolio ? QStringLiteral(": ") : QStringLiteral(" : ");
    QStringList lines = {position, RangeLine(definition(), p, QStringLiteral("UNIDADE DE") + sep, QStringLiteral("Unidade")),
                         PartnerRangeLine(definition(), p, QStringLiteral("EMPRESA DE") + sep)};
    // Only these variants have a document range and kind on their screen.
    if (!m_byPortfolio)
        lines << RangeLine(definition(), p, QStringLiteral("DOCUMENTO DE: "), QStringLiteral("Documento")) + u' '
                + documentKindSuffix(m_side, p, false);
    return lines;
}

// Headings must mirror printDetail(): the same columns, the same number of lines, and the same
// conditions for the second date and the history line. A summary prints no details, so it gets the
// single totals heading.
QStringList RetroactiveReport::columnHeadings(const ScreenParams& p) const
{
    if (summaryOnly(p))
        return {PrintLine().at(kTotalsColumn, kSummary)};
    const int b = std::max(0, p.option(QStringLiteral("optData")));
    PrintLine first;
    first.at(kUnitColumn, QStringLiteral("UNIDADE"))
        .at(kPartnerColumn, QStringLiteral("EMPRESA"))
        .at(kDocColumn, kDocHeading)
        .at(kFirstDateColumn, QStringLiteral("VENC."));
    // Shown under the same condition as the second date itself, that is, for any basis but the due
    // date.
    if (b > 0)
        first.at(kSecondDateColumn, basesOf(m_side).value(b).label);
    first.at(kAmountsColumn, kAmountsHeading);
    if (m_byPortfolio) {
        // The bank reference and the days: on the history line, or before the second line's amounts.
        PrintLine third = printsHistory(p) ? PrintLine(QStringLiteral("HISTÓRICO")).at(56, QStringLiteral("REF.BANCÁRIA"))
                                                 .right(93, QStringLiteral("ATR./ADT."))
                                           : PrintLine(QStringLiteral("REF.BANCÁRIA")).right(kLine2Column - 2, QStringLiteral("ATR./ADT."));
        if (printsHistory(p))
            return {first, PrintLine().at(kLine2Column, kLine2), third};
        // In the two-line form the reference and days headings share a line with the second row of
        // amounts, as their values do.
        return {first, third.at(kLine2Column, kLine2)};
    }
    return {first, PrintLine().at(kLine2Column, kLine2),
            m_side.isReceivable()
                ? QStringLiteral("HISTÓRICO                                               DOCUMENTO DE REFERÊNCIA     ATR./ADT.")
                : QStringLiteral("HISTÓRICO                                               DOCUMENTO DE REFERÊNCIA      ATR/ADT.")};
}

// The three forms differ only in the ledger side and portfolio flag they pass; each hands its own
// report object to the view.
frmRelRecPoa::frmRelRecPoa(QWidget* parent)
    : ListingReportView(std::make_unique<RetroactiveReport>(LedgerSide::receivable(), false), parent)
{
}

frmRelPagPoa::frmRelPagPoa(QWidget* parent)
    : ListingReportView(std::make_unique<RetroactiveReport>(LedgerSide::payable(), false), parent)
{
}

frmRelRecPba::frmRelRecPba(QWidget* parent)
    : ListingReportView(std::make_unique<RetroactiveReport>(LedgerSide::receivable(), true), parent)
{
}

} // namespace fin
