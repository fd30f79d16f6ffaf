/*
 * Builds the reconciliation window from a definition of fields and checks, a column table, and SQL
 * that unites invoiced and settled amounts. One statement builder serves two runs: everything
 * before the period, which fills the hidden work grid, and the period itself. The running balance
 * starts from the work grid's sums and adds the signed result of the rows. The chosen option
 * shapes columns, grouping, sort order and headings, so these have to change together. Reading the
 * rows rewrites month texts and blanks cells, and printing takes its figures from the finished
 * grid.
 */
#include "queries/receipts/ReconciliationScreen.h"

#include "db/Schema.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "queries/UnionStatement.h"
#include "queries/receipts/ReceiptsKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

namespace {

const QString kOption = QStringLiteral("OptTipo");
enum Option { ByDay, ByMonth, ByDayAndDocument };

// Both sides share all the SQL and differ only in these values. invoiceDate is a bare column name
// that periodStatement qualifies with the document table, so it must be a real column of that
// side's documents.
ReconciliationSide makeSide(bool pay)
{
    ReconciliationSide s;
    s.kind = pay ? LedgerKind::Payable : LedgerKind::Receivable;
    s.formName = pay ? QStringLiteral("frmConPagPCoc") : QStringLiteral("frmConRecPCoc");
    s.title = pay ? QStringLiteral("Conciliação Contábil de Empresas no Contas a Pagar")
                  : QStringLiteral("Conciliação Contábil de Empresas no Contas a Receber");
    s.reportTitle = pay ? QStringLiteral("CONCILAÇÃO CONTÁBIL DE EMPRESAS NO CONTAS A PAGAR EM ")
                        : QStringLiteral("CONCILAÇÃO CONTÁBIL DE EMPRESAS NO CONTAS A RECEBER EM ");
    s.invoiceDate = pay ? QStringLiteral("Chegada") : QStringLiteral("Emissao");
    return s;
}

// A value outside 0 to 2, such as -1 when nothing is chosen, is read as ByDay. Columns, SQL, row
// reading and headings take the option from here, so they agree on the fallback.
int optionOf(const ScreenParams& p)
{
    const int o = p.option(kOption);
    return o >= ByDay && o <= ByDayAndDocument ? o : ByDay;
}

// The columns every part selects. The work grid of the opening balances reads
// the same parts without the document column.
ColumnTable reconciliationColumns(int option, bool opening)
{
    using C = ScreenColumn;
    const QString mask = QStringLiteral("##,###,##0.00");
    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    // A month row gathers movements of several dates, so it has no single date to convert at and
    // uses the month start. Day rows and opening rows are grouped by date and convert at their
    // own.
    t.conversion = option == ByMonth && !opening ? ConversionDate::MonthStart : ConversionDate::RowDate;
    t.conversionField = QStringLiteral("DataConv");
    if (opening) {
        t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo")));
        t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa")));
        t.add(C::hiddenText(QStringLiteral("Nome"), QStringLiteral("Nome")));
        t.add(C::text(QStringLiteral("Conta"), QStringLiteral("Conta")));
        t.add(C::hiddenText(QStringLiteral("ChaveEmpresa"), QStringLiteral("ChaveEmpresa")));
        t.add(C::hiddenText(QStringLiteral("DataVer"), QStringLiteral("DataVer")));
        t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda")));
        t.add(C::amount(QStringLiteral("Resultado"), QStringLiteral("Saldo"), 0).masked(mask));
        t.add(C::hiddenText(QStringLiteral("DataConv"), QStringLiteral("DataConv")));
        return t;
    }
    t.add(C::hiddenText(QStringLiteral("TipoEmpresa"), QStringLiteral("TipoEmpresa")));
    t.add(C::hiddenText(QStringLiteral("CodigoEmpresa"), QStringLiteral("CodigoEmpresa")));
    t.add(C::hiddenText(QStringLiteral("Nome"), QStringLiteral("Nome")));
    t.add(C::text(QStringLiteral("Conta"), QStringLiteral("Conta")));
    t.add(C::text(QStringLiteral("ChaveEmpresa"), QStringLiteral("Empresa")));
    // By month the SQL returns a year-month text instead of a date, so the column has to be a text
    // column.
    if (option == ByMonth)
        t.add(C::text(QStringLiteral("DataVer"), QStringLiteral("Mês")));
    else
        t.add(C::date(QStringLiteral("DataVer"), QStringLiteral("Data")));
    if (option == ByDayAndDocument)
        t.add(C::text(QStringLiteral("CodDocumento"), QStringLiteral("Documento")));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda")));
    // The signed amount is selected but not shown. The running balance adds it up, and readRow
    // looks at its sign to tell an invoiced row from a settled one.
    ScreenColumn signedSum = C::amount(QStringLiteral("Resultado"), QStringLiteral("Resultado"), 2);
    signedSum.hidden = true;
    t.add(signedSum);
    // No part of the union sets SaldoInicial or Saldo, so both come from the query as the constant
    // 0. Their real figures are put in by the running balance.
    t.add(C::amount(QStringLiteral("SaldoInicial"), QStringLiteral("Saldo Inicial"), -1, QStringLiteral("0")).masked(mask));
    t.add(C::amount(QStringLiteral("FATURADO"), QStringLiteral("Faturado (Bruto)"), 0).masked(mask));
    t.add(C::amount(QStringLiteral("PAGO"), QStringLiteral("Pago (Bruto)"), 1).masked(mask));
    t.add(C::amount(QStringLiteral("Saldo"), QStringLiteral("Saldo"), -1, QStringLiteral("0")).masked(mask));
    t.add(C::hiddenText(QStringLiteral("DataConv"), QStringLiteral("DataConv")));
    return t;
}

ScreenDefinition reconciliationDefinition(const ReconciliationSide& side)
{
    ScreenDefinition d;
    d.formName = side.formName;
    d.title = side.title;
    d.reportTitle = side.reportTitle;
    d.options = {OptionGroup{kOption, QStringLiteral("Opção"),
                             {QStringLiteral("Data"), QStringLiteral("Mês"), QStringLiteral("Data/Documento")}, ByDay, {},
                             QStringLiteral("Uma opção deverá ser escolhida")}};
    PeriodParam period;
    period.frameCaption = QStringLiteral("Período");
    period.required = true;
    d.period = period;
    RangePair type = ranges::partnerType(side.ledger().partnerTypeTo,
                                         QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."));
    type.caption = QStringLiteral("Tipo");
    RangePair code = ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor ou igual ao final."));
    code.lowerHint = QStringLiteral("Informe o Código de Empresa inicial. F2 - Consulta Empresas.");
    code.upperHint = QStringLiteral("Informe o Código da Empresa Final. F2 - Consulta Empresas.");
    RangePair account = RangePair::standard(QStringLiteral("Conta"), QStringLiteral("Conta Contábil"), 10,
                                            QStringLiteral("Conta Contábil inicial maior que a Conta Contábil final"),
                                            QStringLiteral("Informe o Código da Conta Contábil inicial. F2 - Consulta Contas."),
                                            QStringLiteral("Informe o Código da Conta Contábil final. F2 - Consulta Contas."),
                                            QStringLiteral("CONTA CONTÁBIL DE: "));
    d.ranges = {type, code, account};
    CurrencyParam currency;
    // printTitle already ends the report title with the currency code, so the field gets no label
    // of its own in print.
    currency.printLabel.clear();
    d.currency = currency;
    // The checks run in this order, so with several wrong fields the user hears about the period
    // first and the option last. The stems come from the range objects, which keeps them in step
    // with the fields defined above.
    d.checkOrder = {CheckStep::period(), CheckStep::range(type.stem), CheckStep::range(code.stem),
                    CheckStep::range(account.stem), CheckStep::currency(), CheckStep::options(kOption)};
    d.codeLookup = receipts::FieldLookup;
    // The opening balances are read into a hidden grid before the rows, because the running
    // balance needs them as its starting values. The columns are those of ByDay whatever option is
    // chosen, and periodStatement makes the same choice for this grid.
    NamedGrid work{ReconciliationScreen::WorkGrid, reconciliationColumns(ByDay, true)};
    work.beforeRows = true;
    work.hidden = true;
    work.summed = true;
    // The opening statement returns a row for each date and currency, so that each can be
    // converted at its own date. Summing by these fields then folds them into one balance per
    // partner and account.
    work.sumBy = {QStringLiteral("TipoEmpresa"), QStringLiteral("CodigoEmpresa"), QStringLiteral("Conta")};
    work.failureMessage = QStringLiteral("Erro obtendo saldo inicial");
    d.grids = {work};
    d.gridHint = QStringLiteral("Consultando conforme parâmetros solicitados. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.noMovementRow = true;
    d.orientation = PageOrientation::Landscape;
    return d;
}

} // namespace

// The side is built on the first call and lives until the program ends. Screens keep only a
// reference to it, so a side handed to the constructor must outlive the screen.
const ReconciliationSide& ReconciliationSide::receivable()
{
    static const ReconciliationSide s = makeSide(false);
    return s;
}

const ReconciliationSide& ReconciliationSide::payable()
{
    static const ReconciliationSide s = makeSide(true);
    return s;
}

ReconciliationScreen::ReconciliationScreen(const ReconciliationSide& side)
    : QueryScreen(reconciliationDefinition(side)), m_side(side)
{
}

ColumnTable ReconciliationScreen::columnTable(const QueryContext& c) const
{
    ColumnTable t = reconciliationColumns(optionOf(c.params), false);
    // The levels follow the sort order of the statement, account first and partner inside it;
    // sorting otherwise would break a group into pieces. The account has an opening and a closing
    // row, the partner only an opening one. levelText knows them by position, account 0 and
    // partner 1.
    SubtotalLevel account{QStringLiteral("Conta"), QStringLiteral("TOTAL EM ") + c.currency};
    account.openRow = true;
    account.textField = QStringLiteral("Conta");
    account.closeText = false;
    SubtotalLevel partner{QStringLiteral("ChaveEmpresa"), {}};
    partner.openRow = true;
    partner.closeRow = false;
    partner.textField = QStringLiteral("ChaveEmpresa");
    t.levels = {account, partner};
    // The balance starts from the work grid's Resultado for the same account and partner and adds
    // the Resultado of each row. With an opening balance of 500, an invoicing of 100 and a
    // settlement of 40 (held as -40), Saldo shows 600 and then 560.
    t.balance = RunningBalance{QStringLiteral("Saldo"), QStringLiteral("Resultado"), 1, WorkGrid,
                               {QStringLiteral("Conta"), QStringLiteral("ChaveEmpresa")}, QStringLiteral("Resultado"),
                               {}, QStringLiteral("SALDO FINAL"), QStringLiteral("SaldoInicial")};
    return t;
}

// The six parts: invoiced and settled, each for ordinary categories under the
// partner's account, for advance categories under the partner's advance
// account, and for advance categories of partners without one under a blank
// account. The "AD" default account names the advance accounts' bank and agency.
QString ReconciliationScreen::periodStatement(const QueryContext& c, bool opening) const
{
    const LedgerSide& L = m_side.ledger();
    const LedgerRules r(L, c.dialect);
    const Dialect& d = c.dialect;
    // The opening balance ignores the chosen option and groups by date, since a month group would
    // lose the dates its amounts are converted at.
    const int option = opening ? ByDay : optionOf(c.params);
    // The work grid must stay the first grid of the definition, as its columns are taken by
    // position.
    const ColumnTable table = opening ? definition().grids.first().columns : reconciliationColumns(option, false);
    const std::optional<BankAccountKey> advance = GetDefaultAccount(session().CompanyCode, QStringLiteral("AD"));
    // Midnight at the start of the first day, written as day, month, year and time: 1 March 2024
    // gives 01032024000000. The opening balance takes dates strictly before it, so a movement at
    // that very moment is not part of the opening balance.
    const QString start = d.sqlDateTime(c.params.date(QStringLiteral("txtInicial")).toString(QStringLiteral("ddMMyyyy"))
                                        + QStringLiteral("000000"));

    const QString type = r.doc(QStringLiteral("TipoEmpresa")), code = r.doc(QStringLiteral("CodigoEmpresa"));
    const QString partnerKey = d.concat(type, code);
    // A partner's advance account is the CONTA row whose Codigo is the partner's type and code
    // followed by six blanks.
    const QString advanceCode = d.concat(partnerKey, d.sqlText(QStringLiteral("      ")));
    auto day = [&](const QString& column) { return option == ByMonth ? d.yearMonthText(column) : column; };
    auto dateFilter = [&](const QString& column) {
        return opening ? column + QStringLiteral(" < ") + start : c.period(column);
    };

    QStringList common{r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(" = ") + c.text(session().CompanyCode),
                       RangeCondition::partner(L.documentTable, c.lower(QStringLiteral("TipoEmpresa")),
                                               c.lower(QStringLiteral("CódigoEmpresa")), c.upper(QStringLiteral("TipoEmpresa")),
                                               c.upper(QStringLiteral("CódigoEmpresa")))
                           .sql(d),
                       r.partnerJoin(), r.allocationJoin(), r.documentJoin(),
                       r.alloc(QStringLiteral("CODIGOCATEGORIA")) + QStringLiteral(" = CATEGORIA.CODIGO")};
    const QString from = L.allocationTable + QStringLiteral(", ") + L.instalmentTable + QStringLiteral(", ") + L.documentTable
        + QStringLiteral(", SUPAEMPR, CATEGORIA");
    const QString sum = QStringLiteral("sum(") + r.alloc(QStringLiteral("VALOR")) + u')';
    UnionStatement u(table);

    // Adds one part to the union. An invoiced part is dated by the side's invoice date; a settled
    // part is dated by Recebimento and also joins DOCUMENTO, to drop settling types that are not
    // posted. The caller supplies the account expression, the table it comes from and the category
    // conditions.
    auto part = [&](bool settled, const QString& account, const QString& extraFrom, QStringList conditions) {
        const QString dateColumn = settled ? r.inst(QStringLiteral("Recebimento")) : r.doc(m_side.invoiceDate);
        UnionPart p;
        p.from = from + extraFrom + (settled ? QStringLiteral(", DOCUMENTO") : QString());
        p.where = common;
        if (settled)
            p.where << r.settled() << r.inst(QStringLiteral("CodigoEmp")) + QStringLiteral(" = DOCUMENTO.CODIGOEMP")
                    << r.inst(QStringLiteral("DoctoRecebimento")) + QStringLiteral(" = DOCUMENTO.Codigo")
                    << QStringLiteral("DOCUMENTO.Contabiliza = 'S'");
        p.where << dateFilter(dateColumn) << conditions;
        // Values are set by field name for all options, although a table may lack some of them, as
        // the opening one lacks FATURADO and PAGO. An invoiced sum of 100 gives Resultado 100,
        // FATURADO 100 and PAGO 0; a settled sum of 40 gives -40, 0 and 40.
        p.set(QStringLiteral("TipoEmpresa"), type)
            .set(QStringLiteral("CodigoEmpresa"), code)
            .set(QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_RAZAO_SOCIAL"))
            .set(QStringLiteral("Conta"), account)
            .set(QStringLiteral("ChaveEmpresa"), partnerKey)
            .set(QStringLiteral("DataVer"), day(dateColumn))
            .set(QStringLiteral("CodDocumento"), r.doc(QStringLiteral("CodigoDocumento")))
            .set(QStringLiteral("Moeda"), r.doc(QStringLiteral("MOEDA")))
            .set(QStringLiteral("Resultado"), settled ? sum + QStringLiteral(" * (-1)") : sum)
            .set(QStringLiteral("FATURADO"), settled ? QStringLiteral("0") : sum)
            .set(QStringLiteral("PAGO"), settled ? sum : QStringLiteral("0"))
            .set(QStringLiteral("DataConv"), QStringLiteral("MIN(") + dateColumn + u')');
        // Grouped by every selected column but the sums (a constant account is no group).
        p.groupBy = {type, code, QStringLiteral("SUPAEMPR.AEMPR_RAZAO_SOCIAL")};
        // The constant is told from a column by its CAST( prefix, so a real account must be passed
        // as a plain column name to be grouped.
        if (!account.startsWith(QStringLiteral("CAST(")))
            p.groupBy << account;
        // By month the group is the month text, and DataConv has to be an aggregate: MIN takes the
        // earliest date in the group. By day the date itself is the group and MIN simply returns
        // it.
        p.groupBy << d.groupByComputed(partnerKey, QStringLiteral("ChaveEmpresa"))
                  << (option == ByMonth ? d.groupByComputed(day(dateColumn), QStringLiteral("DataVer")) : dateColumn);
        if (option == ByDayAndDocument)
            p.groupBy << r.doc(QStringLiteral("CodigoDocumento"));
        // Amounts in different currencies must stay in separate rows, because conversion happens
        // after the sums are read.
        p.groupBy << r.doc(QStringLiteral("MOEDA"));
        u.add(p);
    };
    const QString ordinary = QStringLiteral("CATEGORIA.PERMADIANT = 'N'");
    const QString advanceCategory = QStringLiteral("CATEGORIA.PERMADIANT = 'S'");
    const QString partnerAccount = c.range(QStringLiteral("Conta"), QStringLiteral("SUPAEMPR.AEMPR_CONTA"));
    for (bool settled : {false, true})
        part(settled, QStringLiteral("SUPAEMPR.AEMPR_CONTA"), {}, {ordinary, partnerAccount});
    QString bankAndAgency;
    // Without a default account there is no bank and agency to look under, so these two parts are
    // left out and advance lines can appear only under the blank account.
    if (advance) {
        bankAndAgency = QStringLiteral(" AND CONTA.CodigoBanco = ") + d.sqlText(padCode(advance->bank, 3))
            + QStringLiteral(" AND CONTA.CodigoAgencia = ") + d.sqlText(padCode(advance->agency, 10));
        const QStringList withAccount{advanceCategory, QStringLiteral("CONTA.CodigoEmp = ") + r.doc(QStringLiteral("CodigoEmp"))
                                          + bankAndAgency + QStringLiteral(" AND CONTA.Codigo = ") + advanceCode,
                                      c.range(QStringLiteral("Conta"), QStringLiteral("CONTA.CONTACONTABIL"))};
        for (bool settled : {false, true})
            part(settled, QStringLiteral("CONTA.CONTACONTABIL"), QStringLiteral(", CONTA"), withAccount);
    }
    // The blank account sorts first; a lower account bound leaves it out.
    if (c.lower(QStringLiteral("Conta")).isEmpty()) {
        QStringList without{advanceCategory};
        // The test repeats the CONTA conditions of the parts above, so an advance line counts
        // under its advance account or under the blank one, never under both. With no default
        // account it is dropped, and all advance lines in the period qualify.
        if (advance)
            without << QStringLiteral("NOT EXISTS (SELECT 1 FROM CONTA WHERE CONTA.CodigoEmp = ") + r.doc(QStringLiteral("CodigoEmp"))
                           + bankAndAgency + QStringLiteral(" AND CONTA.Codigo = ") + advanceCode + u')';
        for (bool settled : {false, true})
            part(settled, UnionStatement::text(d, QString(), 10), {}, without);
    }
    // The sort uses column positions, so it depends on the order in reconciliationColumns. Here 1
    // to 4 are type, code, name and account, which brings together the rows that sumBy adds up.
    if (opening)
        return u.sql(QStringLiteral("1,2,3,4"));
    // Position 4 is the account, 1 and 2 the partner, 6 the date or month and 7 the document,
    // which exists only with ByDayAndDocument. The month text starts with the year, so it sorts in
    // time order.
    return u.sql(option == ByDayAndDocument ? QStringLiteral("4,1,2,6,7") : QStringLiteral("4,1,2,6"));
}

QString ReconciliationScreen::statement(const QueryContext& c) const
{
    return periodStatement(c, false);
}

QString ReconciliationScreen::namedStatement(const QString& name, const QueryContext& c) const
{
    return name == WorkGrid ? periodStatement(c, true) : QString();
}

// Empties the name caches, so that names changed since the last run are read again. A missing
// advance default only brings a warning and the run goes on.
void ReconciliationScreen::beforeRows(const QueryContext&, RowFill&)
{
    m_accountNames.clear();
    m_names.clear();
    if (!GetDefaultAccount(session().CompanyCode, QStringLiteral("AD")))
        showMessage(NoAdvanceDefault, MsgIcon::Warning);
}

QString ReconciliationScreen::levelText(int level, const QString& key) const
{
    // The partner key is type and code joined, and the split takes the first character as the
    // type: C000123 is read as C and 000123.
    if (level == 1) {
        const QString type = key.left(1), code = key.mid(1);
        return receipts::PartnerText(type, code, m_names.partnerName(type, code, QStringLiteral("R")));
    }
    // The blank account of advance lines has no name to look up, so its rows get an empty text.
    if (key.trimmed().isEmpty())
        return {};
    auto it = m_accountNames.find(key);
    if (it == m_accountNames.end())
        it = m_accountNames.insert(key, FormatAccountCode(key) + u' '
                                            + GetLedgerAccountName(session().CompanyCode, GetCurrentChartOfAccounts(), key));
    return it.value();
}

void ReconciliationScreen::prepareRows(const Recordset& rs, const QueryContext& c)
{
    // The field index is found once per run, before the rows are read. It is reset to -1 for the
    // other options, otherwise readRow would go on rewriting dates as months after a month run.
    m_monthField = optionOf(c.params) == ByMonth ? RowFill::field(rs, QStringLiteral("DataVer")) : -1;
}

// Month rows show their month as "MM/YYYY"; a movement shows under the column of its sign only.
void ReconciliationScreen::readRow(const Recordset& rs, RowFill& fill)
{
    GridModel& m = fill.model();
    const int shownMonth = runTable().shownIndex(QStringLiteral("DataVer"));
    if (m_monthField >= 0) {
        // The month arrives as year and month without a separator: 202403 is shown as 03/2024.
        const QString ym = rs.text(m_monthField).trimmed();
        m.setText(shownMonth, ym.mid(4, 2) + u'/' + ym.left(4));
    }
    const int invoiced = runTable().shownIndex(QStringLiteral("FATURADO"));
    const int paid = runTable().shownIndex(QStringLiteral("PAGO"));
    const int signedField = RowFill::field(rs, QStringLiteral("Resultado"));
    // Settlements are negative in Resultado, so a negative row loses its invoiced figure and any
    // other row, zero included, its paid figure. NAN leaves the cell empty, where 0 would print as
    // an amount.
    m.setNumber(rs.number(signedField) < 0 ? invoiced : paid, NAN);
    m.setNumber(runTable().shownIndex(QStringLiteral("SaldoInicial")), NAN);
}

QString ReconciliationScreen::printTitle(const ScreenParams& p) const
{
    return m_side.reportTitle + p.code(QStringLiteral("txtMoeda"));
}

QStringList ReconciliationScreen::parameterLines(const ScreenParams& p) const
{
    // The type and code ranges are printed as one partner range, with type and code joined by a
    // hyphen at each end.
    return {QStringLiteral("DATA: ") + p.text(QStringLiteral("txtInicial")) + QStringLiteral(" ATÉ ") + p.text(QStringLiteral("txtFinal")),
            RangePrintLine(definition(), p, QStringLiteral("Conta")),
            QStringLiteral("EMPRESA: ") + RangeLower(definition(), p, QStringLiteral("TipoEmpresa")) + u'-'
                + RangeLower(definition(), p, QStringLiteral("CódigoEmpresa")) + QStringLiteral(" ATÉ ")
                + RangeUpper(definition(), p, QStringLiteral("TipoEmpresa")) + u'-'
                + RangeUpper(definition(), p, QStringLiteral("CódigoEmpresa"))};
}

QStringList ReconciliationScreen::columnHeadings(const ScreenParams& p) const
{
    // The headings are fixed texts spaced to match the print positions in printRow, so a column
    // moved there has to be moved here too.
    switch (optionOf(p)) {
    case ByMonth:
        return {QStringLiteral("EMPRESA                                                            MÊS             SALDO INICIAL    "
                               "VALOR FAT.(BRT)    VALOR PAG.(BRT)                SALDO")};
    case ByDayAndDocument:
        return {QStringLiteral("EMPRESA                                                            DATA    DOCUMENTO      SALDO INICIAL  "
                               "VALOR FAT.(BRT)  VALOR PAG.(BRT)             SALDO")};
    default:
        return {QStringLiteral("EMPRESA                                                            DATA            SALDO INICIAL    "
                               "VALOR FAT.(BRT)    VALOR PAG.(BRT)                SALDO")};
    }
}

// The balance rows carry the totals.
void ReconciliationScreen::printTotals(PrintContext&) {}

bool ReconciliationScreen::printBody(PrintContext& context)
{
    return printEveryRow(context);
}

void ReconciliationScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    const ColumnTable& t = runTable();
    // The layout follows the columns of the table that was run: a negative index means it has no
    // document column.
    const bool document = t.shownIndex(QStringLiteral("CodDocumento")) >= 0;
    auto cell = [&](const char* field) { return m.cellText(row, t.shownIndex(QLatin1String(field))); };
    auto amount = [&](const char* field) {
        const int c = t.shownIndex(QLatin1String(field));
        return m.cellIsEmpty(row, c) ? QString() : FormatNumber(m.cellValue(row, c).toDouble(), QStringLiteral("###,###,##0.00"));
    };
    PrintLine line;
    // A total row without partner text and without either balance is the one that opens an
    // account. It prints as a heading after a blank line, with the account text from column 50.
    // Partner rows and closing rows fail this test and print as ordinary lines.
    const bool accountOpens = m.isTotalRow(row) && cell("ChaveEmpresa").isEmpty()
        && m.cellIsEmpty(row, t.shownIndex(QStringLiteral("Saldo"))) && m.cellIsEmpty(row, t.shownIndex(QStringLiteral("SaldoInicial")));
    if (accountOpens) {
        context.line();
        context.line(PrintLine(QStringLiteral("CONTA CONTÁBIL                                    ")).pad(50).text() + cell("Conta"));
        return;
    }
    if (m.isTotalRow(row))
        line.at(0, cell("Conta").isEmpty() ? cell("ChaveEmpresa") : cell("Conta"));
    else
        line.at(67, cell("DataVer")).at(75, document ? cell("CodDocumento") : QString());
    // The document column takes room from the amounts, so their right edges move from 95, 114 and
    // 133 to 102, 119 and 136. The last one stays at 154 in both layouts.
    const int shift = document ? 7 : 0;
    line.right(95 + shift, amount("SaldoInicial"))
        .right(114 + (document ? 5 : 0), amount("FATURADO"))
        .right(133 + (document ? 3 : 0), amount("PAGO"))
        .right(154, amount("Saldo"));
    context.line(line);
}

} // namespace fin
