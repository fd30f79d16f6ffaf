/*
 * Shows receivables or payables with their amounts as they stand at a chosen date. A ValuedSide
 * picks the ledger, wording and mode; from it the constructor chooses the definition, and
 * retroactive sides hand their table and statement to retroTable and retroStatement. For the
 * forecast, statement joins one SELECT per valuation part with UNION ALL, or reads the charged
 * amounts in a single SELECT when the basis is the settlement date. table builds the columns for
 * both, so the column order, the total slots and the ORDER BY numbers depend on one another.
 */
#include "queries/positions/ValuedPosition.h"

#include "db/InstalmentKey.h"
#include "db/Schema.h"
#include "db/ValuationAt.h"
#include "pickers/DialogConventions.h"
#include "pickers/LookupCatalogue.h"
#include "platform/Grid.h"
#include "queries/LedgerKit.h"
#include "queries/positions/PositionParams.h"
#include "queries/positions/PositionScreen.h"
#include "services/SessionParams.h"

namespace fin {

using namespace position;

namespace {

ValuedSide makeForecastReceivable()
{
    ValuedSide s;
    // Only the address is kept, so the position side has to live as long as this one, which is
    // held in a static.
    s.position = &PositionSide::receivable();
    s.formName = QStringLiteral("frmConRecPos1");
    s.title = QStringLiteral("Contas a Receber, Posição na Data Prevista");
    s.reportTitle = QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A RECEBER DETALHADO");
    s.bankSuffixes = {QStringLiteral(" - DADOS BANCÁRIOS DE COBRANÇA"), QStringLiteral(" - DADOS BANCÁRIOS DE RECEBIMENTO")};
    s.portfolioStem = QStringLiteral("Carteira");
    s.portfolioTitle = QStringLiteral("Carteira");
    s.settlingTitle = QStringLiteral("Doc. Cob.");
    s.settledTitle = QStringLiteral("Recebimento");
    s.settledHeading = QStringLiteral(" RECEBTO.");
    s.forecastHint = QStringLiteral("Informe a data prevista de recebimento. F2 - Consulta Calendário.");
    s.bankHeading = QStringLiteral("BANCO/AGÊNCIA/CONTA      CART. DOCUMENTO DE RECBTO.   ATRASO                   ");
    // Read by index in forecastDefinition: unit, partner, bank, agency, account, portfolio. A new
    // label belongs at the end, or the indexes there have to move with it.
    s.printLabels = {QStringLiteral("UNIDADE DE: "), QStringLiteral("EMPRESA DE: "), QStringLiteral("BANCO      DE: "),
                     QStringLiteral("AGÊNCIA DE: "), QStringLiteral("CONTA   DE: "), QStringLiteral("CARTEIRA DE: ")};
    return s;
}

ValuedSide makeForecastPayable()
{
    ValuedSide s;
    s.position = &PositionSide::payable();
    s.formName = QStringLiteral("frmConPagPosI");
    s.title = QStringLiteral("Contas a Pagar, Posição na Data Prevista");
    s.reportTitle = QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A PAGAR DETALHADO EM ");
    s.bankSuffixes = {QStringLiteral(" - DADOS BANCÁRIOS DE CRÉDITO"), QStringLiteral(" - DADOS BANCÁRIOS DE PAGAMENTO")};
    // This stem names the range in the definition, the lookup prefix and the filter in
    // commonConditions, so one value serves all three.
    s.portfolioStem = QStringLiteral("FormaPagamento");
    s.portfolioTitle = QStringLiteral("F. Pag");
    s.settlingTitle = QStringLiteral("Doc. Pag.");
    s.settledTitle = QStringLiteral("Pagamento");
    s.settledHeading = QStringLiteral(" PAGTO.");
    s.forecastHint = QStringLiteral("Informe a data prevista de Pagamento. F2 - Consulta Calendário.");
    s.bankHeading = QStringLiteral("BANCO/AGÊNCIA/CONTA FORMA PAG. DOCUMENTO DE PAGTO.    ATRASO                   ");
    s.printLabels = {QStringLiteral("UNIDADE DE: "), QStringLiteral("EMPRESA DE: "), QStringLiteral("BANCO      DE: "),
                     QStringLiteral("AGÊNCIA DE: "), QStringLiteral("CONTA   DE: "), QStringLiteral("FORM.PAG DE: ")};
    s.currencyLine = false;
    return s;
}

QStringList amountTotals()
{
    // The position in this list is the total slot: table gives Valor 0, RESULTADO 7 and ValMulta
    // 12, and forecastDefinition adds the totals in this order. Inserting a name in the middle
    // means renumbering the columns after it.
    return {QStringLiteral("Valor"),     QStringLiteral("Impostos"), QStringLiteral("Desconto"),
            QStringLiteral("Abatimento"), QStringLiteral("Juros"),   QStringLiteral("Multa"),
            QStringLiteral("Acrescimo"), QStringLiteral("RESULTADO"), QStringLiteral("IRRF"),
            QStringLiteral("CSRF"),      QStringLiteral("ISS"),      QStringLiteral("ValDesconto"),
            QStringLiteral("ValMulta")};
}

} // namespace

ScreenDefinition retroactiveDefinition(const ValuedSide& side);   // ValuedRetro.cpp

namespace {

ScreenDefinition forecastDefinition(const ValuedSide& side)
{
    const PositionSide& ps = *side.position;
    const bool pay = side.isPayable();
    const QStringList& labels = side.printLabels;
    ScreenDefinition d;
    d.formName = side.formName;
    d.title = side.title;
    d.reportTitle = side.reportTitle;

    // Returned in the order unit, partner type, partner code; the binding depends on it.
    auto [unit, type, code] = unitAndPartnerRanges(side.ledger().partnerTypeTo);
    RangePair bank = ranges::bank();
    RangePair agency = ranges::agency();
    RangePair account = ranges::account();
    // This is the receivables range; for payables it is replaced whole below, so changes made
    // before the branch do not reach payables.
    RangePair portfolio = ranges::portfolio(QStringLiteral("Carteira inicial deve ser menor ou igual a final."));
    portfolio.caption = QStringLiteral("Carteira");
    if (pay) {
        portfolio = RangePair::standard(side.portfolioStem, QStringLiteral("F.Pag."), 2,
                                        QStringLiteral("Código da Forma de Pagamento inicial deve ser menor ou igual a final."),
                                        QStringLiteral("Informe a Forma de Pagamento Inicial"),
                                        QStringLiteral("Informe a Forma de Pagamento Final"));
        // Both names begin with txtFormaPagamento, which the code lookup below matches in upper
        // case.
        portfolio.lowerField = QStringLiteral("txtFormaPagamentoIni");
        portfolio.upperField = QStringLiteral("txtFormaPagamentoFin");
        bank.lowerHint = bank.upperHint = QStringLiteral("Informe o Número do Banco. F2 - Consulta Bancos.");
        agency.lowerHint = agency.upperHint = QStringLiteral("Informe o Número da Agência. F2 - Consulta Agências.");
        account.lowerHint = account.upperHint = QStringLiteral("Informe o Número da Conta. F2 - Consulta Contas.");
        code.lowerHint = QStringLiteral("Informe o Código de Empresa inicial");
        code.upperHint = QStringLiteral("Informe o código da Empresa Final");
    }
    unit.printLabel = labels[0];
    bank.printLabel = labels[2];
    agency.printLabel = labels[3];
    account.printLabel = labels[4];
    portfolio.printLabel = labels[5];
    d.ranges = {unit, type, code, bank, agency, account, portfolio};

    CurrencyParam currency;
    currency.printLabel.clear();
    d.currency = currency;

    PeriodParam period;
    period.bases = StandardDateBases(side.ledger());
    if (!pay) {
        period.bases.removeLast();   // no arrival date on receivables
        // Removing the last entry leaves the indexes of the others as they were, so Planned still
        // finds its basis here.
        period.bases[Planned].hint = QStringLiteral("Informação será selecionada pela data de Programada de Recebimento");
    }
    d.period = period;
    // Stored under ForecastDate, the key from which valuationDate, columnTable and statement read
    // the valuation day.
    d.dates = {DateParam{ValuedPositionScreen::ForecastDate, QStringLiteral("Data Prev."), side.forecastHint, true, false}};

    d.options = {OptionGroup{kBankData, pay ? QStringLiteral("Dados Bancários") : QStringLiteral("Tipo de Conta"),
                             ps.bankOptions, ps.bankDefault, hints::BankData, framemsg::NoAccountType}};
    d.checks << CheckGroup{ValuedPositionScreen::CalculationDetails, {}, {QStringLiteral("Informações de Calculo")},
                           {false}, {}, {}};
    d.checks << CheckGroup{kObservations, {}, {QStringLiteral("Imprime Observação da Parcela")}, {false}, {}, {}};

    // The stems come from the range objects, so the portfolio step follows whichever range was
    // chosen above. Bank, agency and account are checked in a single step with one message, in
    // line with commonConditions, which filters by the three together.
    d.checkOrder = {CheckStep::range(unit.stem),
                    CheckStep::range(type.stem),
                    CheckStep::range(code.stem),
                    CheckStep::composite({bank.stem, agency.stem, account.stem},
                                         QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual ao final.")),
                    CheckStep::range(portfolio.stem),
                    CheckStep::period(),
                    CheckStep::date(ValuedPositionScreen::ForecastDate),
                    CheckStep::currency(),
                    CheckStep::options(kBankData)};

    // For payables this gives "TXTFORMAPAGAMENTO", a prefix shared by the lower and upper field,
    // so both open the payment form lookup.
    const QString paymentForm = QStringLiteral("TXT") + side.portfolioStem.toUpper();
    // ps refers to the object behind side.position and not to a local, so the lambda can keep the
    // reference after this function returns; the prefix is a local and is copied.
    d.codeLookup = [&ps, pay, paymentForm](const QString& key, const ScreenParams& p) -> std::optional<CodeLookup> {
        if (pay && key.startsWith(paymentForm)) {
            CodeLookup l = codeLookup(CodeLookupId::PaymentForm, {});
            l.caption = QStringLiteral("Selecione uma Forma de Pagamento");
            return l;
        }
        return positionLookup(ps, key, p);
    };
    for (const QString& t : amountTotals())
        d.totals << TotalDef{QStringLiteral("txtTotal") + t, t, 0};
    d.totalsGrid = true;
    d.totalsGridCaption = QStringLiteral("Total Geral");
    d.totalsInGridOnly = true;
    d.orientation = PageOrientation::Landscape;
    d.legend = OverdueLegend();
    return d;
}

// A percentage as it stands, not converted.
ScreenColumn percent(const QString& field, const QString& title, const QString& expression)
{
    // Built as an amount for its layout, then switched to a plain number. The -1 lies outside the
    // slots 0 to 12, as percentages have no total.
    ScreenColumn c = ScreenColumn::amount(field, title, -1, expression);
    c.read = ColumnRead::Number;
    c.mask = QStringLiteral("######0.00");
    return c;
}

} // namespace

const ValuedSide& ValuedSide::forecastReceivable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; the language makes this initialisation thread-safe.
    static const ValuedSide side = makeForecastReceivable();
    return side;
}

const ValuedSide& ValuedSide::forecastPayable()
{
    static const ValuedSide side = makeForecastPayable();
    return side;
}

// The definition is chosen from the parameter and not from m_side, because the base class is
// constructed before the members.
ValuedPositionScreen::ValuedPositionScreen(const ValuedSide& side)
    : QueryScreen(side.isRetroactive() ? retroactiveDefinition(side) : forecastDefinition(side)), m_side(side)
{
}

QDate ValuedPositionScreen::valuationDate(const ScreenParams& params) const
{
    // Retroactive and forecast sides keep their day under different keys, so callers serving both
    // should ask here.
    return params.date(m_side.isRetroactive() ? PositionDate : ForecastDate);
}

ValuedPositionScreen::~ValuedPositionScreen() = default;

bool ValuedPositionScreen::settledBasis(const ScreenParams& params) const
{
    // A retroactive side never counts as settled here, and its basis index is then not even read.
    return !m_side.isRetroactive() && basisIndex(params) == Settlement_;
}

QueryContext ValuedPositionScreen::contextFor(const ScreenParams& params, const Dialect& dialect,
                                              const QDateTime& serverNow) const
{
    return QueryContext{definition(), params, dialect, serverNow, params.code(QStringLiteral("txtMoeda"))};
}

// The row's columns in the order of the SELECT list (the ordering counts the
// first nine); `part` gives the valued amounts of an open part, none the
// amounts charged on a settled instalment.
ColumnTable ValuedPositionScreen::table(const QueryContext& c, const ValuationAtPart* part) const
{
    const LedgerSide& L = m_side.ledger();
    const LedgerRules rules(L, c.dialect);
    const QString I = L.instalmentTable + u'.', D = L.documentTable + u'.';
    // The same option picks the bank columns here and in commonConditions, so the bank shown is
    // the one filtered by.
    const QStringList bank = bankColumns(L, bankOption(*m_side.position, c.params));
    const bool settled = !part;
    using C = ScreenColumn;
    // ValorIRRF and ValorISS have columns of their own further down, so the CSRF column sums only
    // the remaining taxes; without the exclusion they would show up in two places.
    QStringList csrf;
    for (const QString& tax : L.taxColumns)
        if (tax != QLatin1String("ValorIRRF") && tax != QLatin1String("ValorISS"))
            csrf << I + tax;

    // Settled rows show what was charged, read from the instalment; open rows show what the part
    // works out for the valuation day. Both end up in the same columns, so the layout does not
    // depend on the case.
    QString days, discount, interest, fine, value;
    if (settled) {
        days = rules.daysSettledLate();
        discount = I + QStringLiteral("ValorDesconto");
        interest = I + QStringLiteral("ValorJuros");
        fine = I + QStringLiteral("ValorMulta");
        value = rules.net();
    } else {
        days = part->amounts.days.text();
        discount = part->amounts.discount.text();
        interest = part->amounts.interest.text();
        fine = part->amounts.fine.text();
        value = part->amounts.value.text();
    }

    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    // Conversion goes by each row's own date, taken from the Data column: the settlement date on
    // settled rows, the due date on open ones.
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("Data");
    t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), D + QStringLiteral("CodigoUnidade")));
    t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), D + QStringLiteral("TipoEmpresa")));
    t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), D + QStringLiteral("CodigoEmpresa")));
    t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), I + QStringLiteral("CodigoDocumento")));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), I + QStringLiteral("Serie")));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), I + QStringLiteral("Numero")));
    t.add(C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), I + QStringLiteral("Parcela")));
    // Ninth in the SELECT list and the first sort key of the ORDER BY, so a column added before it
    // would break the sorting. The colour is judged with the help of the hidden settlement date
    // near the end of the table.
    t.add(C::date(QStringLiteral("Data"), settledBasis(c.params) ? m_side.settledTitle : QStringLiteral("Vencimento"),
                  I + (settled ? QStringLiteral("Recebimento") : QStringLiteral("Vencimento")))
              .colored(OpenByDue(HiddenSettled)));
    t.add(C::hiddenText(QStringLiteral("Moeda"), HiddenCurrency, D + QStringLiteral("MOEDA")));
    t.add(C::integer(QStringLiteral("DIFERENCA"), QStringLiteral("Adt/Atr"), days));
    // The numbers in the amount columns are total slots and follow amountTotals, not the column
    // position.
    t.add(C::amount(QStringLiteral("Valor"), QStringLiteral("Valor"), 0, u'(' + rules.gross() + u')'));
    t.add(C::amount(QStringLiteral("Impostos"), QStringLiteral("Impostos RF"), 1, rules.taxes()));
    t.add(C::amount(QStringLiteral("Desconto"), QStringLiteral("Desconto"), 2, discount));
    t.add(C::amount(QStringLiteral("Abatimento"), QStringLiteral("Abatimento"), 3, I + QStringLiteral("ValorOutroD")));
    t.add(C::amount(QStringLiteral("Juros"), QStringLiteral("Juros"), 4, interest));
    t.add(C::amount(QStringLiteral("Multa"), QStringLiteral("Multa"), 5, fine));
    t.add(C::amount(QStringLiteral("Acrescimo"), QStringLiteral("Acréscimo"), 6, I + QStringLiteral("ValorOutroC")));
    t.add(C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Val. Liquido"), 7, value));
    t.add(C::text(QStringLiteral("DocRef"), QStringLiteral("Documento Ref."), D + QStringLiteral("DocRef")));
    t.add(C::text(QStringLiteral("NumRef"), QStringLiteral("Número Ref."), D + QStringLiteral("NumRef")));
    t.add(C::text(QStringLiteral("BancoRec"), QStringLiteral("Banco"), bank[0]));
    t.add(C::text(QStringLiteral("AgenciaRec"), QStringLiteral("Agência"), bank[1]));
    t.add(C::text(QStringLiteral("ContaRec"), QStringLiteral("Conta"), bank[2]));
    t.add(C::text(QStringLiteral("Carteira"), m_side.portfolioTitle, I + QStringLiteral("CodigoCarteira")));
    t.add(C::joined(QStringLiteral("DocumentoRec"), QStringLiteral("NumeroRec"), m_side.settlingTitle,
                    I + QStringLiteral("DoctoRecebimento"), I + QStringLiteral("NumeroRecebimento")));
    t.add(C::text(QStringLiteral("Historico"), QStringLiteral("Histórico"), D + QStringLiteral("HISTORICO")));
    t.add(C::amount(QStringLiteral("IRRF"), QStringLiteral("IRRF"), 8, I + QStringLiteral("ValorIRRF")));
    t.add(C::amount(QStringLiteral("CSRF"), QStringLiteral("CSRF"), 9, u'(' + csrf.join(QStringLiteral(" + ")) + u')'));
    t.add(C::amount(QStringLiteral("ISS"), QStringLiteral("ISSRF"), 10, I + QStringLiteral("ValorISS")));
    t.add(percent(QStringLiteral("PercDesconto"), QStringLiteral("% Desconto"), I + QStringLiteral("PercentualDesctP")));
    t.add(C::amount(QStringLiteral("ValDesconto"), QStringLiteral("Val. Desc. Info."), 11, I + QStringLiteral("ValorDescontoP")));
    t.add(percent(QStringLiteral("PercJuros"), QStringLiteral("% Juros"), I + QStringLiteral("PercentualJurosP")));
    t.add(percent(QStringLiteral("PercMulta"), QStringLiteral("% Multa"), I + QStringLiteral("PercentualMultaP")));
    t.add(C::amount(QStringLiteral("ValMulta"), QStringLiteral("Val. Multa Info."), 12, I + QStringLiteral("ValorMultaP")));
    t.add(C::hiddenText(QStringLiteral("Recebimento"), HiddenSettled, I + QStringLiteral("Recebimento")));
    // The literal 'N' stands in when a part has no flag or the rows are settled. The SELECTs of a
    // UNION ALL must have the same number of columns, so the column can't just be left out for one
    // part.
    if (m_side.isPayable())
        t.add(C::hiddenText(QStringLiteral("Vinculado"), HiddenLinked,
                            part && !part->linkedFlag.isEmpty() ? part->linkedFlag : QStringLiteral("'N'")));
    return t;
}

ColumnTable ValuedPositionScreen::columnTable(const QueryContext& c) const
{
    if (m_side.isRetroactive())
        return retroTable(c, false);
    if (settledBasis(c.params))
        return table(c, nullptr);
    const LedgerRules rules(m_side.ledger(), c.dialect);
    // The parts differ in expressions and not in layout, so one of them is enough to describe the
    // columns; statement builds the table again for each part it selects.
    const ValuationAtPart first = ValuationAt(rules, c.params.date(ForecastDate)).part(ValuedPart::NotDue);
    return table(c, &first);
}

// Company, unit, partner, bank and portfolio: what every statement of the screen selects by.
QStringList ValuedPositionScreen::commonConditions(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const ScreenDefinition& def = definition();
    const LedgerRules rules(L, d);
    const QString I = L.instalmentTable, D = L.documentTable;
    const QStringList bank = bankColumns(L, bankOption(*m_side.position, p));
    auto code = [&](const QString& stem, const QString& column) {
        const RangePair* r = def.range(stem);
        return RangeCondition::code(column, RangeLower(def, p, stem), RangeUpper(def, p, stem), r->width).sql(d);
    };
    // Both the settled and the open statement start from this list, so a condition added here
    // reaches each SELECT of the union. The company is the session's alone, which is why
    // observationSql can take it from the session.
    return {rules.documentJoin(),
            rules.partnerJoin(),
            D + QStringLiteral(".CodigoEmp = ") + d.sqlText(padCode(session().CompanyCode, 2)),
            code(QStringLiteral("Unidade"), D + QStringLiteral(".CodigoUnidade")),
            partnerCondition(def, p, D, d),
            RangeCondition::bank(bank[0], bank[1], bank[2],
                                 {RangeLower(def, p, QStringLiteral("Banco")), RangeLower(def, p, QStringLiteral("Agência")),
                                  RangeLower(def, p, QStringLiteral("Conta"))},
                                 {RangeUpper(def, p, QStringLiteral("Banco")), RangeUpper(def, p, QStringLiteral("Agência")),
                                  RangeUpper(def, p, QStringLiteral("Conta"))})
                .sql(d),
            code(m_side.portfolioStem, I + QStringLiteral(".CodigoCarteira"))};
}

QString ValuedPositionScreen::statement(const QueryContext& c) const
{
    if (m_side.isRetroactive())
        return retroStatement(c);
    const LedgerSide& L = m_side.ledger();
    const LedgerRules rules(L, c.dialect);
    const ScreenParams& p = c.params;
    const QString from = QStringLiteral(" FROM ") + L.instalmentTable + QStringLiteral(", ") + L.documentTable
        + QStringLiteral(", SUPAEMPR WHERE ");
    const QDate lower = p.date(QStringLiteral("txtInicial")), upper = p.date(QStringLiteral("txtFinal"));
    // Settled rows need no valuation, so one SELECT over the settlement date is enough and the
    // forecast date is not used.
    if (settledBasis(p)) {
        QStringList where = commonConditions(c);
        where << rules.inPosition(Settlement::Settled)
              << RangeCondition::dates(rules.inst(QStringLiteral("Recebimento")), lower, upper).sql(c.dialect);
        // Sorts by date, then unit, partner type and code, document, series, number and
        // instalment; 4, the partner name, is passed over.
        return QStringLiteral("SELECT ") + table(c, nullptr).selectList().join(QStringLiteral(", ")) + from
            + andJoin(where) + QStringLiteral(" ORDER BY 9,1,2,3,5,6,7,8 ASC ");
    }
    const int basis = basisIndex(p);
    // Arrival is kept on the document, the other dates on the instalment. Anything not named here
    // falls through to the due date; the settlement basis has already returned above.
    const QString basisColumn = basis == Arrival ? rules.doc(QStringLiteral("Chegada"))
                                : basis == Issue ? rules.inst(QStringLiteral("Emissao"))
                                : basis == Planned ? rules.inst(QStringLiteral("Programada"))
                                                   : rules.inst(QStringLiteral("Vencimento"));
    QStringList where = commonConditions(c);
    where << rules.documentValid() << rules.open()
          << RangeCondition::dates(basisColumn, lower, upper).sql(c.dialect);
    const QString common = andJoin(where);
    QStringList parts;
    // Each part brings its expressions and its own condition over the same base filter. UNION ALL
    // removes no duplicates, so the part conditions have to exclude one another: an instalment
    // meeting two of them would be listed and totalled twice.
    for (const ValuationAtPart& part : ValuationAt(rules, p.date(ForecastDate)).parts())
        parts << QStringLiteral("SELECT ") + table(c, &part).selectList().join(QStringLiteral(", ")) + from + common
                     + QStringLiteral(" AND ") + part.condition;
    // The sort follows the last SELECT and covers the whole union, which is why it goes by
    // position.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY  9,1,2,3,5,6,7,8 ASC ");
}

// ---- drill-down -----------------------------------------------------------------------------

QString ValuedPositionScreen::observationSql(int row) const
{
    const GridModel& m = model();
    // Grid positions are looked up by field name in the table of the run, so hidden and joined
    // columns do not upset them.
    const ColumnTable& t = runTable();
    auto cell = [&](const char* field) { return m.cellText(row, t.shownIndex(QLatin1String(field))); };
    // The row carries no company; the session's can be used because commonConditions restricts the
    // list to it.
    const InstalmentKey key{session().CompanyCode, cell("Unidade"),  cell("TipoEmpresa"), cell("CodigoEmpresa"),
                            cell("CodigoDocumento"), cell("Serie"), cell("Numero"),      cell("Parcela")};
    const QString O = m_side.ledger().observationTable;
    // The detail switch is read from the captured parameters and not from the form, so ticking it
    // after the run does not change the scope. Before any run the scope is the instalment.
    return QStringLiteral("SELECT ") + O + QStringLiteral(".OBSERVACAO AS OBSERVACAO FROM ") + O + QStringLiteral(" WHERE ")
        + InstalmentKeyCondition(m_side.ledger(), O, session().dialect(), key,
                                 // a detail row stands for its document's lines
                                 hasRun() && captured().checked(kDetail) ? KeyScope::Document : KeyScope::Instalment, {O})
        + QStringLiteral(" ORDER BY ") + O + QStringLiteral(".Linha");
}

bool ValuedPositionScreen::drillDown(int row)
{
    // Rows out of range and total rows have no instalment key, so they are turned away before
    // observationSql reads cells from them.
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return false;
    return DrillDown(window(), PositionScreen::ObservationViewer, PositionScreen::ObservationCaption, observationSql(row));
}

} // namespace fin
