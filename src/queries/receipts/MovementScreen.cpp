/*
 * Builds the ledger movement screen for either payables or receivables: invoicings and settlements
 * of a period run in date order with a running balance. A side object picks the texts, the ledger
 * and the invoice date. movementDefinition() turns it into the parameters, columns and hidden
 * opening grid handed to QueryScreen. statement() and namedStatement() then fill the main and
 * opening columns by SQL, sharing commonFilters() so that the opening balance and the listed rows
 * cover the same documents. Row reading blanks the amount that does not apply, and the print
 * methods lay the grid out at fixed character positions.
 */
#include "queries/receipts/MovementScreen.h"

#include "db/CompanyScope.h"
#include "pickers/LookupCatalogue.h"
#include "platform/Grid.h"
#include "queries/UnionStatement.h"
#include "queries/receipts/ReceiptsKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

#include <cmath>

namespace fin {

namespace {

// Grid positions of the visible columns, in the order movementColumns() adds them. Hidden columns
// are not counted: Moeda and RESULTADO lie between DataVer and FATURADO in the table, yet
// ColFaturado directly follows ColData. The ORDER BY numbers in statement() do count them, so the
// two numberings must not be mixed.
enum Col { ColEmp, ColUnidade, ColTipo, ColEmpresa, ColNome, ColDocumento, ColSerie, ColNumero, ColData, ColFaturado, ColPago, ColSaldo };

MovementSide makeSide(bool pay)
{
    MovementSide s;
    s.kind = pay ? LedgerKind::Payable : LedgerKind::Receivable;
    s.formName = pay ? QStringLiteral("frmConPagPosH") : QStringLiteral("frmConRecPosH");
    s.title = pay ? QStringLiteral("Movimento no Contas a Pagar no Período") : QStringLiteral("Movimento no Contas a Receber no Período");
    s.reportTitle = pay ? QStringLiteral("MOVIMENTO DO CONTAS A PAGAR NO PERÍODO EM ")
                        : QStringLiteral("MOVIMENTO NO CONTAS A RECEBER NO PERÍODO POR EMPRESA EM ");
    // The date that places an invoicing in time: Chegada for payables, Emissao for receivables.
    // The shown date, the period filter and the opening cut-off are all built from this one field,
    // so they stay in step.
    s.invoiceDate = pay ? QStringLiteral("Chegada") : QStringLiteral("Emissao");
    return s;
}

// Keys are matched by their upper-case beginning, so one test serves both ends of a range. A key
// that merely contains EMPRESA further on falls through to the shared field lookup.
std::optional<CodeLookup> movementLookup(const QString& key, const ScreenParams& p)
{
    if (key.startsWith(QStringLiteral("TXTEMPRESA")))
        return receipts::NamedLookup(CodeLookupId::Company, QStringLiteral("Selecione uma Empresa"), {});
    if (key.startsWith(QStringLiteral("TXTUNIDADE")))
        return receipts::NamedLookup(CodeLookupId::UnitPermitted, QStringLiteral("Selecione uma Unidade"), {});
    return receipts::FieldLookup(key, p);
}

ColumnTable movementColumns(const MovementSide& side, bool opening)
{
    // The columns are built with the definition, before a query context supplies the real dialect.
    // Here the rules are used only for doc() and inst() column expressions; the statements create
    // their own rules with the context's dialect.
    const LedgerRules r(side.ledger(), Dialect(QStringLiteral("ORACLE")));
    using C = ScreenColumn;
    const QString mask = QStringLiteral("##,###,##0.00");
    ColumnTable t;
    // Each row is converted from its own currency at its own date, so both column tables must
    // select Moeda and DataVer, even where the currency is hidden.
    t.currencyField = QStringLiteral("Moeda");
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("DataVer");
    // The opening grid needs just a date, a currency and a signed sum per row. namedStatement()
    // groups by the first two.
    if (opening) {
        t.add(C::date(QStringLiteral("DataVer"), QStringLiteral("Data"), r.doc(side.invoiceDate)));
        t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), r.doc(QStringLiteral("MOEDA"))));
        t.add(C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Saldo"), 0, QStringLiteral("sum(") + r.inst(QStringLiteral("Valor")) + u')')
                  .masked(mask));
        return t;
    }
    // Unit and partner of the payables come from the instalment, which carries them.
    const QString owner = side.kind == LedgerKind::Payable ? side.ledger().instalmentTable : side.ledger().documentTable;
    // The first eight columns, CodigoEmp to Numero, are taken by position as grouping keys in
    // statement(). Adding or moving one here also means changing that loop, the ORDER BY numbers
    // and the Col enum.
    t.add(C::text(QStringLiteral("CodigoEmp"), QStringLiteral("Emp"), r.doc(QStringLiteral("CodigoEmp"))));
    t.add(C::text(QStringLiteral("CodigoUnidade"), QStringLiteral("Unidade"), r.doc(QStringLiteral("CodigoUnidade"))));
    t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), owner + QStringLiteral(".TipoEmpresa")));
    t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), owner + QStringLiteral(".CodigoEmpresa")));
    t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), r.doc(QStringLiteral("CodigoDocumento"))));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), r.doc(QStringLiteral("Serie"))));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), r.doc(QStringLiteral("Numero"))));
    // The expressions from here on describe an invoicing. The settlement part of the union
    // replaces those that differ, including this date.
    t.add(C::date(QStringLiteral("DataVer"), QStringLiteral("Data"), r.doc(side.invoiceDate)));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), r.doc(QStringLiteral("MOEDA"))));
    const QString sum = QStringLiteral("sum(") + r.inst(QStringLiteral("Valor")) + u')';
    // The signed amount that feeds the balance: positive for an invoicing, negative for a
    // settlement. It stays hidden because the same value appears unsigned under Faturado or Pago.
    ScreenColumn signedSum = C::amount(QStringLiteral("RESULTADO"), QStringLiteral("RESULTADO"), 2, sum);
    signedSum.hidden = true;
    t.add(signedSum);
    t.add(C::amount(QStringLiteral("FATURADO"), QStringLiteral("Faturado (Bruto)"), 0, sum).masked(mask));
    t.add(C::amount(QStringLiteral("PAGO"), QStringLiteral("Pago (Bruto)"), 1, QStringLiteral("0")).masked(mask));
    // The selected 0 is a placeholder; the running balance declared below fills this column.
    t.add(C::amount(QStringLiteral("Saldo"), QStringLiteral("Saldo"), -1, QStringLiteral("0")).masked(mask));
    // Invoicings (0) before the settlements (1) of the same day.
    ScreenColumn kind = C::integer(QStringLiteral("Ordem"), QStringLiteral("Ordem"), QStringLiteral("0"));
    kind.hidden = true;
    t.add(kind);
    // Saldo starts from the opening grid's RESULTADO and adds each row's RESULTADO. With an
    // opening of 100, an invoicing of 50 gives 150 and a settlement of 30 then gives 120.
    t.balance = RunningBalance{QStringLiteral("Saldo"), QStringLiteral("RESULTADO"), -1, MovementScreen::OpeningGrid, {},
                               QStringLiteral("RESULTADO"), QStringLiteral("SALDO INICIAL"), QStringLiteral("SALDO FINAL")};
    return t;
}

ScreenDefinition movementDefinition(const MovementSide& side)
{
    ScreenDefinition d;
    d.formName = side.formName;
    d.title = side.title;
    d.reportTitle = side.reportTitle;
    RangePair company = ranges::groupCompany(QStringLiteral("Empresa inicial deverá ser menor ou igual a Empresa Final"));
    company.lowerDefault = QStringLiteral("00");
    company.upperDefault = QStringLiteral("99");
    company.lowerHint = QStringLiteral("Informe o código da empresa Inicial. F2 - Consulta Empresas");
    company.upperHint = QStringLiteral("Informe o código da empresa Final. F2 - Consulta Empresas");
    company.printLabel = QStringLiteral("EMPRESA: ");
    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    unit.printLabel = QStringLiteral("UNIDADE: ");
    RangePair type = ranges::partnerType(side.ledger().partnerTypeTo,
                                         QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."));
    type.caption = QStringLiteral("Tipo");
    RangePair code = ranges::partnerCode(QStringLiteral("Empresa inicial deve ser menor ou igual ao final."));
    d.ranges = {company, unit, type, code};
    PeriodParam period;
    period.frameCaption = QStringLiteral("Data Inicial");
    d.period = period;
    CurrencyParam currency;
    // printTitle() already ends the title with the currency code, so the parameter needs no label
    // of its own.
    currency.printLabel.clear();
    d.currency = currency;
    // Checks follow the order of the fields: the four ranges, then the period, then the currency.
    d.checkOrder = {CheckStep::range(company.stem), CheckStep::range(unit.stem), CheckStep::range(type.stem),
                    CheckStep::range(code.stem), CheckStep::period(), CheckStep::currency()};
    d.codeLookup = movementLookup;
    d.columns = movementColumns(side, false);
    // The opening sum has to be known before the first movement row, since the balance builds on
    // it. The grid supplies only that figure and is not shown.
    NamedGrid opening{MovementScreen::OpeningGrid, movementColumns(side, true)};
    opening.beforeRows = true;
    opening.hidden = true;
    opening.summed = true;
    d.grids = {opening};
    d.gridHint = QStringLiteral("Consultando conforme parâmetros solicitados. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.noMovementRow = true;
    d.orientation = PageOrientation::Landscape;
    return d;
}

} // namespace

const MovementSide& MovementSide::receivable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for any screen that holds it.
    static const MovementSide s = makeSide(false);
    return s;
}

const MovementSide& MovementSide::payable()
{
    static const MovementSide s = makeSide(true);
    return s;
}

// The base class is initialised before m_side, so the definition has to be built from the
// constructor argument and not from the member.
MovementScreen::MovementScreen(const MovementSide& side) : QueryScreen(movementDefinition(side)), m_side(side) {}

// Conditions shared by all four union parts, in the period and before it. The joins and the
// company scope refer to other tables, so a caller's FROM must list the instalments, the
// documents, SUPAEMPR and CompanyScope::fromItem().
QStringList MovementScreen::commonFilters(const QueryContext& c) const
{
    const LedgerRules r(m_side.ledger(), c.dialect);
    const CompanyScope scope(c.dialect, session().UserId, session().CompanyCode, ScopeMode::Group);
    // Partner type and code go in together as one pair of bounds, unlike company and unit, which
    // are separate ranges.
    return {c.range(QStringLiteral("Empresa"), r.doc(QStringLiteral("CodigoEmp"))),
            c.range(QStringLiteral("Unidade"), r.doc(QStringLiteral("CodigoUnidade"))),
            RangeCondition::partner(m_side.ledger().documentTable, c.lower(QStringLiteral("TipoEmpresa")),
                                    c.lower(QStringLiteral("CódigoEmpresa")), c.upper(QStringLiteral("TipoEmpresa")),
                                    c.upper(QStringLiteral("CódigoEmpresa")))
                .sql(c.dialect),
            r.documentJoin(), r.partnerJoin(), r.documentValid(), scope.condition(r.doc(QStringLiteral("CodigoEmp")))};
}

// Invoicings, then settlements, of each document in the period: one row per
// document and day with the sum of its instalments.
QString MovementScreen::statement(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const LedgerRules r(L, c.dialect);
    const ColumnTable& table = definition().columns;
    const QString from = L.instalmentTable + QStringLiteral(", ") + L.documentTable + QStringLiteral(", SUPAEMPR, ")
        + CompanyScope::fromItem();
    QStringList keys;
    // SQL requires each selected column that is not aggregated to appear in GROUP BY. The date and
    // currency are appended per part, because the date differs between them.
    for (int i = 0; i < 8; ++i)
        keys << table.columns[i].expression;
    const QString invoiced = r.doc(m_side.invoiceDate), settled = r.inst(QStringLiteral("Recebimento"));
    const QString sum = QStringLiteral("sum(") + r.inst(QStringLiteral("Valor")) + u')';
    UnionStatement u(table);
    UnionPart invoicing;
    invoicing.from = from;
    invoicing.where = commonFilters(c) << c.period(invoiced);
    invoicing.groupBy = QStringList(keys) << invoiced << r.doc(QStringLiteral("MOEDA"));
    UnionPart settlement = invoicing;
    // The filters are rebuilt rather than appended to the copied ones; otherwise the invoice date
    // would also have to lie in the period. A document invoiced in January and settled in March
    // must appear in a March listing, as a settlement only.
    settlement.where = commonFilters(c) << r.settled() << c.period(settled);
    settlement.groupBy = QStringList(keys) << settled << r.doc(QStringLiteral("MOEDA"));
    // Two instalments of 100 and 50 settled on one day give RESULTADO -150, FATURADO 0, PAGO 150
    // and Ordem 1.
    settlement.set(QStringLiteral("DataVer"), settled)
        .set(QStringLiteral("RESULTADO"), sum + QStringLiteral("*(-1)"))
        .set(QStringLiteral("FATURADO"), QStringLiteral("0"))
        .set(QStringLiteral("PAGO"), sum)
        .set(QStringLiteral("Ordem"), QStringLiteral("1"));
    u.add(invoicing).add(settlement);
    // Positions in the select list, counted from 1 with hidden columns: 9 is DataVer and 15 is
    // Ordem, then the document keys without the name (5). The balance depends on this order.
    return u.sql(QStringLiteral("9, 15, 1, 2, 3, 4, 6, 7, 8"));
}

// The opening balance: what was invoiced and settled before the start, each
// day's sum converted at its date. Without a start date it is zero.
QString MovementScreen::namedStatement(const QString& name, const QueryContext& c) const
{
    if (name != OpeningGrid || !c.params.date(QStringLiteral("txtInicial")).isValid())
        return {};
    const LedgerSide& L = m_side.ledger();
    const LedgerRules r(L, c.dialect);
    // Midnight at the start of the first day, so 1 March 2024 becomes 01032024000000. With the
    // strict comparison below, a movement on the start day itself stays out of the opening
    // balance.
    const QString start = c.dialect.sqlDateTime(c.params.date(QStringLiteral("txtInicial")).toString(QStringLiteral("ddMMyyyy"))
                                                + QStringLiteral("000000"));
    const QString invoiced = r.doc(m_side.invoiceDate), settled = r.inst(QStringLiteral("Recebimento"));
    UnionStatement u(definition().grids.first().columns);
    UnionPart before;
    before.from = L.instalmentTable + QStringLiteral(", ") + L.documentTable + QStringLiteral(", SUPAEMPR, ") + CompanyScope::fromItem();
    before.where = commonFilters(c) << invoiced + QStringLiteral(" < ") + start;
    before.groupBy = {invoiced, r.doc(QStringLiteral("MOEDA"))};
    UnionPart paid = before;
    paid.where = commonFilters(c) << r.settled() << settled + QStringLiteral(" < ") + start;
    paid.groupBy = {settled, r.doc(QStringLiteral("MOEDA"))};
    // With 500 invoiced and 200 settled before the start, the rows add up to an opening balance of
    // 300.
    paid.set(QStringLiteral("DataVer"), settled)
        .set(QStringLiteral("RESULTADO"), QStringLiteral("sum(") + r.inst(QStringLiteral("Valor")) + QStringLiteral(")*(-1)"));
    u.add(before).add(paid);
    return u.sql(QStringLiteral("1"));
}

void MovementScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    // Looked up once per result; readRow() relies on it for each row, so this must run first.
    m_kindField = RowFill::field(rs, QStringLiteral("Ordem"));
}

// A movement shows under the column of its kind only.
void MovementScreen::readRow(const Recordset& rs, RowFill& fill)
{
    // An invoicing (Ordem 0) loses its Pago value and a settlement its Faturado value, replacing
    // the constant 0 that the union selected there.
    fill.model().setNumber(rs.number(m_kindField) == 0 ? ColPago : ColFaturado, NAN);
}

QString MovementScreen::printTitle(const ScreenParams& p) const
{
    return m_side.reportTitle + p.code(QStringLiteral("txtMoeda"));
}

QStringList MovementScreen::parameterLines(const ScreenParams& p) const
{
    // The partner type and code ranges restrict the rows but are not printed.
    return {PeriodPrintLine(QStringLiteral("DATA"), p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal"))),
            RangePrintLine(definition(), p, QStringLiteral("Empresa")), RangePrintLine(definition(), p, QStringLiteral("Unidade"))};
}

QStringList MovementScreen::columnHeadings(const ScreenParams&) const
{
    // The texts start at the offsets used in printRow(): 0, 3, 12, 41, 52, 58 and 71. The amount
    // headings end 22 characters apart, like the right-aligned amounts. Change both together.
    return {QStringLiteral("EM UNIDADE  EMPRESA                      DOCUMENTO  SÉRIE NÚMERO       DATA                  "
                           "VALOR FAT. (BRUTO)    VALOR PAG. (BRUTO)                 SALDO")};
}

// The balance rows carry the totals.
void MovementScreen::printTotals(PrintContext&) {}

bool MovementScreen::printBody(PrintContext& context)
{
    return printEveryRow(context);
}

void MovementScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    // Without the empty check, a blank amount would be converted to 0 and printed as a zero value.
    auto cell = [&](int column) { return m.cellIsEmpty(row, column) ? QString()
                                                                    : FormatNumber(m.cellValue(row, column).toDouble(),
                                                                                   QStringLiteral("###,###,##0.00")); };
    PrintLine line;
    // Balance rows have a caption in the first cell in place of document data, so it is printed
    // unfitted; the amounts below are common to both kinds of row.
    if (m.isTotalRow(row)) {
        line.at(0, m.cellText(row, 0));
    } else {
        // Each width ends before the next offset, for example 12 + 28 = 40 with the document at
        // 41, which keeps a gap between neighbours.
        line.at(0, Fit(m.cellText(row, ColEmp), 2))
            .at(3, Fit(m.cellText(row, ColUnidade), 8))
            .at(12, Fit(m.cellText(row, ColTipo) + u'-' + m.cellText(row, ColEmpresa) + u' ' + m.cellText(row, ColNome), 28))
            .at(41, Fit(m.cellText(row, ColDocumento), 10))
            .at(52, Fit(m.cellText(row, ColSerie), 5))
            .at(58, Fit(m.cellText(row, ColNumero), 8))
            .at(71, m.cellText(row, ColData));
    }
    line.right(110, cell(ColFaturado)).right(132, cell(ColPago)).right(154, cell(ColSaldo));
    context.line(line);
}

} // namespace fin
