/*
 * Lists instalments of either ledger grouped by bank account, with a subtotal per account and per
 * level the user orders by. The ledger side picks the screen, the tables and the wording, while
 * one set of methods does the work. statement() joins one or two SELECTs built by part(),
 * prepareRecords() resolves the column positions and the forecast date, and readListingRow() turns
 * each record into break keys and one amount. That method leaves the amount and the days in
 * members which printDetail() prints, so the row must be read before it is printed. The SQL order,
 * the outer levels and the row keys must agree, or the groups would break in the wrong places.
 */
#include "reports/listings/BankReport.h"

#include "db/CompanyScope.h"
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

// These names are the keys under which the screen's answers are read back, so definitionFor() and
// the methods that read the parameters share them.
const QString kStatus = QStringLiteral("chkTipoRec");
const QString kAccountKind = QStringLiteral("OptTipoConta");
const QString kForecast = QStringLiteral("txtDataPrev");

// Character positions shared by the headings and the detail lines. kRefColumn lies between the due
// and settled columns because it belongs to the second printed line, where those two are not used.
constexpr int kUnitColumn = 0, kPartnerColumn = 9, kCompanyColumn = 34, kDocColumn = 37, kSerieColumn = 48,
              kNumberColumn = 52, kParcelColumn = 61, kDueColumn = 64, kSettledColumn = 75, kTailColumn = 86,
              kRefColumn = 68;

// The right-hand part of the heading, also used as a ruler: printDetail() searches it for CARTEIRA
// or F.PGTO to place the form code. Both words start at offset 29, so changing either word or the
// spacing moves that detail column, and the searched word must stay in the text.
QString tail(const LedgerSide& side)
{
    return side.isReceivable() ? QStringLiteral("ATRASO DOCTO DE RECEBIMENTO  CARTEIRA             VALOR")
                               : QStringLiteral("ATRASO DOCTO DE PAGAMENTO    F.PGTO               VALOR");
}

// Builds the screen for one side. The range, check and option names given here are looked up again
// by text in part() and the print methods, so a renamed item must be renamed there too, accents
// included.
ScreenDefinition definitionFor(const LedgerSide& side)
{
    const bool rec = side.isReceivable();
    ScreenDefinition d;
    d.formName = rec ? QStringLiteral("frmRelRecBan") : QStringLiteral("frmRelPagBan");
    d.title = rec ? QStringLiteral("Contas a Receber, Posição por Banco") : QStringLiteral("Contas a Pagar por Banco");
    // The order of the choices matters: index 1 (Recebimento or Pagamento) makes part() use the
    // receipt bank columns, and any other index the collection ones.
    d.options << OptionGroup{kAccountKind,
                             QStringLiteral("Tipo de Conta"),
                             rec ? QStringList{QStringLiteral("Cobrança"), QStringLiteral("Recebimento")}
                                 : QStringList{QStringLiteral("Crédito"), QStringLiteral("Pagamento")},
                             0,
                             rec ? QStringLiteral("Escolha o tipo Banco, Agência, Conta.")
                                 : QStringLiteral("Escolha o tipo de Banco, Agência, Conta."),
                             rec ? QStringLiteral("Uma opção de tipo de conta deverá ser escolhida")
                                 : QStringLiteral("Pelo menos uma opção de tipo de conta deve ser escolhido")};
    const QString settle = rec ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
    const QString P = side.instalmentTable + u'.';
    const QString hint = QStringLiteral("Informação será selecionada pela data de ");
    PeriodParam period;
    // The position in this list is the basis number used elsewhere: 0 due date, 1 issue date, 2
    // settlement date. statement(), prepareRecords() and parameterLines() each map the same
    // numbers, so a new or moved basis has to be changed in all of them.
    period.bases = {{QStringLiteral("Vencimento"), P + QStringLiteral("Vencimento"), hint + QStringLiteral("Vencimento"),
                     QStringLiteral("VENCIMENTO"), {}},
                    {QStringLiteral("Emissão"), P + QStringLiteral("Emissao"), hint + QStringLiteral("Emissão"),
                     QStringLiteral("EMISSÃO"), {}},
                    {settle, P + QStringLiteral("Recebimento"), hint + settle, settle.toUpper(), {}}};
    period.required = true;
    d.period = period;
    d.dates << DateParam{kForecast, QStringLiteral("Data Prev."),
                         QStringLiteral("Informe a data prevista de ") + settle + QStringLiteral(". F2 - Consulta Calendário."),
                         false, false};
    // Index 0 is open and index 1 is settled; part() and printTitle() test the boxes by these
    // positions. Only the open box starts ticked.
    d.checks << CheckGroup{kStatus, QStringLiteral("Tipo de Documento"),
                           {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false}, hints::DocumentState,
                           framemsg::NoMovementType, CheckGroup::Pick::Any};
    RangePair company = ranges::groupCompany(QStringLiteral("Empresa inicial deverá ser menor ou igual a Empresa Final"));
    company.lowerDefault = QStringLiteral("00");
    company.upperDefault = QStringLiteral("99");
    company.lowerHint = QStringLiteral("Informe o código da empresa Inicial. F2 - Consulta Empresas");
    company.upperHint = QStringLiteral("Informe o código da empresa Final. F2 - Consulta Empresas");
    // The receivable side changes just the caption and the hints of this range. Its stem is left
    // alone, because part() reads the range as FormadePag on both sides.
    RangePair form = ranges::paymentForm(rec ? QStringLiteral("Carteira inicial deve ser menor ou igual a final.")
                                             : QStringLiteral("Forma de Pagamento inicial deve ser menor ou igual a final."));
    if (rec) {
        form.caption = QStringLiteral("Cart.");
        form.lowerHint = QStringLiteral("Informe a Carteira Inicial. F2 - Consulta Carteiras de Cobrança");
        form.upperHint = QStringLiteral("Informe a Carteira Final. F2 - Consulta Carteiras de Cobrança");
    } else {
        form.lowerHint = QStringLiteral("Informe a Forma de Pagamento Inicial. F2 - Consulta Formas de Pagamento");
        form.upperHint = QStringLiteral("Informe a Forma de Pagamento Final. F2 - Consulta Formas de Pagamento");
    }
    d.ranges = {company,
                ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final.")),
                ranges::partnerType(side.partnerTypeTo, QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final.")),
                ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor ou igual ao final.")),
                ranges::bank(), ranges::agency(), ranges::account(), form};
    // Bank, agency and account are checked as one composite step, not as three separate ranges, in
    // line with the single bank condition that part() builds from the same six limits.
    d.checkOrder = {CheckStep::range(QStringLiteral("Empresa")),
                    CheckStep::range(QStringLiteral("Unidade")),
                    CheckStep::range(QStringLiteral("TipoEmpresa")),
                    CheckStep::range(QStringLiteral("CódigoEmpresa")),
                    CheckStep::composite({QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta")},
                                         QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual ao final.")),
                    CheckStep::range(form.stem),
                    CheckStep::period(),
                    CheckStep::date(kForecast),
                    CheckStep::currency(),
                    CheckStep::checks(kStatus),
                    CheckStep::options(kAccountKind)};
    d.currency = CurrencyParam{};
    // One total, matching the single amount in each row; it ends at the same column as the detail
    // and subtotal values, so the figures line up.
    d.totals = {TotalDef{QStringLiteral("txtTotal"), QStringLiteral("Valor"), BankReport::kValueEnd}};
    return d;
}

// Declares the two fixed levels that enclose the user's own. Their order gives the level numbers,
// 0 for the company and 1 for the account, which readListingRow() must follow in its outer keys
// and the printing methods test by number.
ListingLayout layoutFor()
{
    ListingLayout l;
    l.ordering = ListingLayout::Ordering::Options;
    l.dateFromBasis = false;
    l.totalHintsByDepth = true;
    // The row's company (silent) and its account: the heading lines open it, "T O T A L   C O N T A" closes it.
    l.outerLevels = {BreakLevel{QStringLiteral("Empresa do grupo"), false, false, false},
                     BreakLevel{QStringLiteral("Conta"), true, false, true}};
    return l;
}

} // namespace

// Positions of the result columns, looked up once per run instead of by name for every row. The
// value -1 means not yet resolved; prepareRecords() must fill them before a row is read.
struct BankReport::Fields {
    int doc = -1, type = -1, code = -1, currency = -1, unit = -1, serie = -1, number = -1, parcel = -1, issue = -1,
        due = -1, settled = -1, bank = -1, agency = -1, account = -1, bankRef = -1, history = -1, settledDoc = -1,
        settledNumber = -1, portfolio = -1, name = -1, company = -1, paid = -1, open = -1, perDay = -1, discount = -1,
        fine = -1, basis = -1;
};

BankReport::BankReport(const LedgerSide& side)
    : ListingReport(definitionFor(side), layoutFor()), m_side(side), f(std::make_shared<Fields>())
{
}

// Builds one SELECT without ORDER BY. An empty linked value applies no instrument condition; "S"
// keeps the instalments that are in an instrument and "N" those that are in none. The column list
// is the same in all three cases, which the UNION ALL in statement() needs.
QString BankReport::part(const QueryContext& c, const QString& linked) const
{
    const ScreenParams& p = c.params;
    const Dialect& d = c.dialect;
    const LedgerRules rules(m_side, d);
    const QString D = m_side.documentTable + u'.', P = m_side.instalmentTable + u'.';
    // The chosen account kind decides which three columns are selected, and the same three are
    // used in the bank range below. They go out under the collection names either way, so
    // prepareRecords() needs no case for it.
    const bool receipt = p.option(kAccountKind) == 1;
    const QString bank = P + (receipt ? QStringLiteral("BancoRecebimento") : QStringLiteral("BancoCobranca"));
    const QString agency = P + (receipt ? QStringLiteral("AgenciaRecebimento") : QStringLiteral("AgenciaCobranca"));
    const QString account = P + (receipt ? QStringLiteral("ContaRecebimento") : QStringLiteral("ContaCobranca"));
    const InstalmentTerms<SqlTerm> terms = ValuationRule::columns(rules);
    // For instalments in an instrument, the interest per day, discount and fine are selected as
    // literal zeros, so readListingRow() passes no day terms for them to the forecast.
    const bool stored = linked == u"S";
    // Settled value: face value plus interest, fine and other credits, less discount, the side's
    // taxes and other debits. For example 1000 + 10 + 20 + 0 - 5 - 15 - 0 gives 1010. The bracket
    // opened here is closed only after the tax loop, so each tax stays inside the sum.
    QString paid = u'(' + P + QStringLiteral("Valor + ") + P + QStringLiteral("VALORJUROS + ") + P
        + QStringLiteral("VALORMULTA + ") + P + QStringLiteral("VALOROUTROC - ") + P + QStringLiteral("VALORDESCONTO");
    for (const QString& tax : m_side.taxColumns)
        paid += QStringLiteral(" - ") + P + tax;
    paid += QStringLiteral(" - ") + P + QStringLiteral("VALOROUTROD) AS ValorPAGO");
    // The order of this list is part of the contract with the payable statement, which sorts by
    // position: 12 to 14 are the bank, agency and account, and 21 is the company. Inserting a
    // column before one of those shifts the numbers; adding at the end does not.
    QStringList select = {
        D + QStringLiteral("CodigoDocumento AS CodigoDocumento"), D + QStringLiteral("TipoEmpresa AS TipoEmpresa"),
        D + QStringLiteral("CodigoEmpresa AS CodigoEmpresa"), D + QStringLiteral("Moeda AS Moeda"),
        P + QStringLiteral("CodigoUnidade AS CodigoUnidade"), P + QStringLiteral("Serie AS Serie"),
        P + QStringLiteral("Numero AS Numero"), P + QStringLiteral("Parcela AS Parcela"),
        P + QStringLiteral("Emissao AS Emissao"), P + QStringLiteral("Vencimento AS Vencimento"),
        P + QStringLiteral("Recebimento AS Recebimento"), bank + QStringLiteral(" AS BancoCobranca"),
        agency + QStringLiteral(" AS AgenciaCobranca"), account + QStringLiteral(" AS ContaCobranca"),
        P + QStringLiteral("RefBancaria AS RefBancaria"), D + QStringLiteral("Historico AS Historico"),
        P + QStringLiteral("DoctoRecebimento AS DoctoRecebimento"),
        P + QStringLiteral("NumeroRecebimento AS NumeroRecebimento"),
        P + QStringLiteral("CodigoCarteira AS CodigoCarteira"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV AS AEMPR_NOME_ABREV"),
        P + QStringLiteral("CodigoEmp AS CodigoEmp"), paid, rules.openNet() + QStringLiteral(" AS ValorABER"),
        (stored ? QStringLiteral("0") : valuation::interestPerDay(terms).text()) + QStringLiteral(" AS ValorJurosMora"),
        (stored ? QStringLiteral("0") : rules.plannedDiscount()) + QStringLiteral(" AS ValorDesconto"),
        (stored ? QStringLiteral("0") : rules.plannedFine()) + QStringLiteral(" AS ValorMulta")};
    // Starts from both states and narrows to one when the other box is not ticked.
    Settlement which = Settlement::Both;
    if (!p.checked(kStatus, 1))
        which = Settlement::Open;
    else if (!p.checked(kStatus, 0))
        which = Settlement::Settled;
    // The company range typed by the user is combined with the group scope of the session's user
    // and company, so a range of 00 to 99 does not by itself widen what is listed.
    const CompanyScope scope(d, session().UserId, session().CompanyCode, ScopeMode::Group);
    QStringList where = {c.range(QStringLiteral("Empresa"), D + QStringLiteral("CodigoEmp")),
                         scope.condition(D + QStringLiteral("CodigoEmp")),
                         c.range(QStringLiteral("Unidade"), P + QStringLiteral("CodigoUnidade")),
                         rules.documentValid(),
                         RangeCondition::partner(m_side.documentTable, c.lower(QStringLiteral("TipoEmpresa")),
                                                 c.lower(QStringLiteral("CódigoEmpresa")),
                                                 c.upper(QStringLiteral("TipoEmpresa")),
                                                 c.upper(QStringLiteral("CódigoEmpresa")))
                             .sql(d),
                         rules.settlement(which), c.period(c.basis()->column),
                         RangeCondition::bank(bank, agency, account,
                                              {c.lower(QStringLiteral("Banco")), c.lower(QStringLiteral("Agência")),
                                               c.lower(QStringLiteral("Conta"))},
                                              {c.upper(QStringLiteral("Banco")), c.upper(QStringLiteral("Agência")),
                                               c.upper(QStringLiteral("Conta"))})
                             .sql(d),
                         c.range(QStringLiteral("FormadePag"), P + QStringLiteral("CodigoCarteira")),
                         rules.partnerJoin(), rules.documentJoin()};
    // The two halves of the payable union must exclude each other here, since UNION ALL keeps
    // duplicates and an instalment found in both would be printed and totalled twice.
    if (!linked.isEmpty()) {
        const ValuationAt instruments(rules, c.serverDate());
        where << (stored ? instruments.inInstrument() : instruments.inNoInstrument());
    }
    // The tables are joined by commas, so the partner, document and scope conditions in the WHERE
    // are what ties them together; dropping one would multiply the rows.
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + m_side.documentTable
        + QStringLiteral(", ") + m_side.instalmentTable + QStringLiteral(", SUPAEMPR, ") + CompanyScope::fromItem()
        + QStringLiteral(" WHERE ") + andJoin(where);
}

// Sorts by company, then account, then the levels the user ordered, and last by document, series,
// number and parcel for a stable sequence within a group. The expressions given to orderBy() stand
// in the order unit, partner, date, the same as the row keys.
QString BankReport::statement(const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    // A negative option, meaning no choice, falls back to basis 0, the due date.
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    if (m_side.isReceivable()) {
        const bool receipt = p.option(kAccountKind) == 1;
        static const QStringList dates = {QStringLiteral("PARCELAR.Vencimento"), QStringLiteral("PARCELAR.Emissao"),
                                          QStringLiteral("PARCELAR.Recebimento")};
        // The row's company first: no subtotal mixes companies.
        return part(c, {}) + QStringLiteral(" ORDER BY PARCELAR.CodigoEmp, ")
            + (receipt ? QStringLiteral("PARCELAR.BancoRecebimento, PARCELAR.AgenciaRecebimento, PARCELAR.ContaRecebimento, ")
                       : QStringLiteral("PARCELAR.BancoCobranca, PARCELAR.AgenciaCobranca, PARCELAR.ContaCobranca, "))
            + orderBy(p, {QStringLiteral("PARCELAR.CodigoUnidade"), QStringLiteral("DOCUMENTOR.TipoEmpresa, DOCUMENTOR.CodigoEmpresa"),
                          dates.value(basis)})
            + QStringLiteral(", PARCELAR.CodigoDocumento, PARCELAR.Serie, PARCELAR.Numero, PARCELAR.Parcela");
    }
    // The ORDER BY of a union applies to the combined result, where the table names of the halves
    // are out of reach, so columns are named by position: 10 is the due date, 9 the issue date and
    // 11 the settlement date.
    const QString date = basis == 0 ? QStringLiteral("10") : basis == 1 ? QStringLiteral("9") : QStringLiteral("11");
    return part(c, QStringLiteral("N")) + QStringLiteral(" UNION ALL ") + part(c, QStringLiteral("S"))
        + QStringLiteral(" ORDER BY 21, 12, 13, 14, ") + orderBy(p, {QStringLiteral("5"), QStringLiteral("2, 3"), date})
        + QStringLiteral(", 1, 6, 7, 8");
}

// Runs before the rows are read: it resolves the columns by the aliases given in part(), so an
// alias changed there must be changed here as well.
void BankReport::prepareRecords(const Recordset& rs, const QueryContext& c)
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
    x.issue = at("Emissao");
    x.due = at("Vencimento");
    x.settled = at("Recebimento");
    x.bank = at("BancoCobranca");
    x.agency = at("AgenciaCobranca");
    x.account = at("ContaCobranca");
    x.bankRef = at("RefBancaria");
    x.history = at("Historico");
    x.settledDoc = at("DoctoRecebimento");
    x.settledNumber = at("NumeroRecebimento");
    x.portfolio = at("CodigoCarteira");
    x.name = at("AEMPR_NOME_ABREV");
    x.company = at("CodigoEmp");
    x.paid = at("ValorPAGO");
    x.open = at("ValorABER");
    x.perDay = at("ValorJurosMora");
    x.discount = at("ValorDesconto");
    x.fine = at("ValorMulta");
    const int basis = std::max(0, c.params.option(QStringLiteral("optData")));
    // The date level follows the same column as the period filter and the sort, so that equal
    // dates arrive together and form one group.
    x.basis = basis == 0 ? x.due : basis == 1 ? x.issue : x.settled;
    const QDate typed = c.params.date(kForecast);
    // Without a typed forecast date, open instalments are valued at the server's date.
    m_forecast = typed.isValid() ? typed : c.serverDate();
    m_names.clear();
}

// Turns the current record into keys for the breaks, labels for printing and the amount to total.
// The days and the value also stay in members for printDetail().
ListingRow BankReport::readListingRow(const Recordset& rs)
{
    const Fields& x = *f;
    const QString company = rs.text(x.company).trimmed();
    const QString bank = rs.text(x.bank).trimmed(), agency = rs.text(x.agency).trimmed(), account = rs.text(x.account).trimmed();
    const QString type = rs.text(x.type).trimmed(), code = rs.text(x.code).trimmed();
    QString name = rs.text(x.name).trimmed();
    // The partner name comes with the query; the cache is asked only when that column is blank.
    if (name.isEmpty())
        name = m_names.partnerName(type, code, QStringLiteral("A"));
    const std::optional<QDate> basisDay = RowDay(rs, x.basis);
    ListingRow row;
    // The account key carries the company as well, so the same account number in two companies is
    // two groups. It has four parts, such as 01|001|1234|567, which printLevelOpened() splits
    // again by position.
    row.outerKeys = {company, company + u'|' + bank + u'|' + agency + u'|' + account};
    row.outerLabels = {company, bank + u'|' + agency + u'|' + account};
    // The date key is written year first, for example 20240315, while the label uses the display
    // format. A missing date gives an empty key and label.
    row.keys = {rs.text(x.unit).trimmed(), type + code, basisDay ? FormatDate(*basisDay, QStringLiteral("YYYYMMDD")) : QString()};
    row.labels = {rs.text(x.unit).trimmed(), type + u'-' + code + u' ' + name, basisDay ? FormatDate(*basisDay) : QString()};

    // Settled: what was received or paid. Open: valued at the forecast date.
    const std::optional<QDate> due = RowDay(rs, x.due), settled = RowDay(rs, x.settled);
    // Days from the due date to settlement, or to the forecast date while open. Due on the 10th
    // and settled on the 15th gives 5; settled on the 8th gives -2. A row without a due date
    // counts as 0.
    m_days = due ? int(due->daysTo(settled.value_or(m_forecast))) : 0;
    double value = 0;
    if (settled) {
        value = rs.number(x.paid);
    } else {
        const DayTerms<double> terms{rs.number(x.perDay), rs.number(x.discount), rs.number(x.fine)};
        value = ValuationAt::forecast(rs.number(x.open), terms, m_days, false);
    }
    // The value is rounded to cents in its own currency before conversion. The result may be
    // empty, and it goes into the totals in that state, whereas printDetail() shows it as zero.
    m_value = convert(roundCents(value), rs.text(x.currency));
    row.amounts = {m_value};
    return row;
}

// Prints the bank, agency and account heading when an account group opens. Other levels have no
// heading; the company, level 0, passes silently.
void BankReport::printLevelOpened(const BreakEvent& event, PrintContext& context)
{
    if (event.level != 1)
        return;
    const QStringList parts = event.key.split(u'|');
    const QString company = parts.value(0), bank = parts.value(1), agency = parts.value(2), account = parts.value(3);
    const auto named = [](const QString& head, const QString& name) {
        return name.trimmed().isEmpty() ? head : head + QStringLiteral(" - ") + name.trimmed();
    };
    // Asks for four lines, one more than the three headings, so that they are followed by at least
    // one line of content.
    context.keep(4);
    context.line(PrintLine(named(QStringLiteral("BANCO : ") + bank, m_names.bankInfo(bank, company))));
    context.line(PrintLine(QStringLiteral("AGÊNCIA : ") + agency));
    context.line(PrintLine(named(QStringLiteral("CONTA : ") + account,
                                 GetAccountInfo(company, bank, agency, account, QStringLiteral("N")).toString())));
}

// Closes a level with its sum. The account has a fixed caption; the user's levels take theirs from
// the level name and the group's label, as in SUB-TOTAL, name, label.
void BankReport::printSubtotal(const BreakEvent& event, PrintContext& context)
{
    PrintLine line(event.level == 1 ? QStringLiteral("T O T A L   C O N T A")
                                    : QStringLiteral("SUB-TOTAL ") + breaks().levels().value(event.level).name.toUpper()
                                          + u' ' + event.label);
    line.right(kValueEnd, FormatNumber(event.sums.value(0), QStringLiteral("###,###,##0.00")));
    context.keep(1);
    context.line(line);
}

// Prints two lines per instalment: the columns with the value, then the history with the bank
// reference. It uses the days and value left by readListingRow() and does not compute them again.
void BankReport::printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context)
{
    const Fields& x = *f;
    // Only the unit and the partner have their own columns here, hence two levels. breakLevel()
    // translates each one to its place in the break list, which depends on the order chosen by the
    // user.
    const QList<bool> shown = shownLevels(detail, context, 2);
    PrintLine first;
    if (shown.value(0))
        first.at(kUnitColumn, Fit(breaks().label(breakLevel(0)), 8));
    if (shown.value(1))
        first.at(kPartnerColumn, Fit(breaks().label(breakLevel(1)), 24));
    const QString tailText = tail(m_side);
    // With the heading word at offset 29, the form code starts at 86 + 29 = 115 and the settlement
    // document at 86 + 7 = 93. That leaves 115 - 93 - 1 = 21 characters for the document, with one
    // blank before the form.
    const int docAt = kTailColumn + 7, formAt = kTailColumn + int(tailText.indexOf(m_side.isReceivable() ? QStringLiteral("CARTEIRA") : QStringLiteral("F.PGTO")));
    QString settledDoc = rs.text(x.settledDoc).trimmed();
    if (const QString n = rs.text(x.settledNumber).trimmed(); !n.isEmpty())
        settledDoc += u' ' + n;
    first.at(kCompanyColumn, rs.text(x.company).trimmed())
        .at(kDocColumn, Fit(rs.text(x.doc).trimmed(), 10))
        .at(kSerieColumn, Fit(rs.text(x.serie).trimmed(), 3))
        .at(kNumberColumn, Fit(rs.text(x.number).trimmed(), 8))
        .at(kParcelColumn, Fit(rs.text(x.parcel).trimmed(), 2))
        .at(kDueColumn, RowDayText(rs, x.due))
        .at(kSettledColumn, RowDayText(rs, x.settled))
        .right(kTailColumn + 5, QString::number(m_days))
        .at(docAt, Fit(settledDoc, formAt - docAt - 1))
        .at(formAt, Fit(rs.text(x.portfolio).trimmed(), 4))
        .right(kValueEnd, FormatNumber(m_value.value_or(0), QStringLiteral("#,###,###,##0.00")));
    context.line(first);
    // The history is cut to 67 characters so that it ends before the bank reference at column 68.
    context.line(PrintLine(Fit(rs.text(x.history).trimmed(), kRefColumn - 1)).at(kRefColumn, rs.text(x.bankRef).trimmed()));
}

// The title names the account kind, the currency and the states listed, and adds RESUMIDO for a
// summary run, so a printed copy shows how it was selected.
QString BankReport::printTitle(const ScreenParams& p) const
{
    const bool rec = m_side.isReceivable();
    const bool second = p.option(kAccountKind) == 1;
    QString title = rec ? (second ? QStringLiteral("RELATÓRIO DE CONTAS A RECEBER POR BANCO DE RECEBIMENTO EM ")
                                  : QStringLiteral("RELATÓRIO DE CONTAS A RECEBER POR BANCO DE COBRANÇA EM "))
                        : (second ? QStringLiteral("RELATÓRIO DE CONTAS A PAGAR POR BANCO DE PAGAMENTO EM ")
                                  : QStringLiteral("RELATÓRIO DE CONTAS A PAGAR POR BANCO CREDITADO EM "));
    title += p.code(QStringLiteral("txtMoeda"));
    const bool open = p.checked(kStatus, 0), settled = p.checked(kStatus, 1);
    title += open && settled ? QStringLiteral(" - EM ABERTO E QUITADO") : open ? QStringLiteral(" - EM ABERTO") : QStringLiteral(" - QUITADO");
    if (summaryOnly(p))
        title += QStringLiteral(" - RESUMIDO");
    return title;
}

QStringList BankReport::parameterLines(const ScreenParams& p) const
{
    const bool rec = m_side.isReceivable();
    // The labels are padded to equal width within each side, so the dates start at the same column
    // whichever basis is chosen.
    static const QStringList recPeriod = {QStringLiteral("VENCIMENTO  DE:"), QStringLiteral("EMISSÃO     DE:"),
                                          QStringLiteral("RECEBIMENTO DE:")};
    static const QStringList payPeriod = {QStringLiteral("VENCIMENTO DE:"), QStringLiteral("EMISSÃO    DE:"),
                                          QStringLiteral("PAGAMENTO  DE:")};
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    const QDate forecast = p.date(kForecast);
    // The forecast line stays blank when no date was typed, although the open values are then
    // worked out at the server's date.
    return {(rec ? recPeriod : payPeriod).value(basis) + u' ' + FormatDate(p.date(QStringLiteral("txtInicial")))
                + QStringLiteral(" ATÉ ") + FormatDate(p.date(QStringLiteral("txtFinal"))),
            RangeLine(definition(), p, QStringLiteral("UNIDADE DE: "), QStringLiteral("Unidade")),
            RangeLine(definition(), p, QStringLiteral("EMPRESA DE: "), QStringLiteral("Empresa")),
            PartnerRangeLine(definition(), p, QStringLiteral("   EMPRESA DE: ")),
            (rec ? QStringLiteral("DATA PREVISTA DE RECEBIMENTO: ") : QStringLiteral("DATA PREVISTA DE PAGAMENTO: "))
                + (forecast.isValid() ? FormatDate(forecast) : QString())};
}

QStringList BankReport::columnHeadings(const ScreenParams&) const
{
    // A single literal at the company column covers five headings. Its inner spacing puts
    // DOCUMENTO at 37, SÉR at 48, NÚMERO at 52 and PC at 61, so it must change together with those
    // constants.
    PrintLine first;
    first.at(kUnitColumn, QStringLiteral("UNIDADE"))
        .at(kPartnerColumn, QStringLiteral("EMPRESA"))
        .at(kCompanyColumn, QStringLiteral("EM DOCUMENTO  SÉR NÚMERO   PC"))
        .at(kDueColumn, QStringLiteral("VENCTO."))
        .at(kSettledColumn, m_side.isReceivable() ? QStringLiteral("RECEBIMEN.") : QStringLiteral("PAGTO."))
        .at(kTailColumn, tail(m_side));
    return {first, PrintLine(QStringLiteral("HISTÓRICO")).at(kRefColumn, QStringLiteral("REF. NO BANCO"))};
}

// The two screens differ only in the ledger side handed to the report; the view receives ownership
// of it.
frmRelRecBan::frmRelRecBan(QWidget* parent)
    : ListingReportView(std::make_unique<BankReport>(LedgerSide::receivable()), parent)
{
}

frmRelPagBan::frmRelPagBan(QWidget* parent)
    : ListingReportView(std::make_unique<BankReport>(LedgerSide::payable()), parent)
{
}

} // namespace fin
