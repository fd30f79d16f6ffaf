// The retroactive open position: the instalments open at a past position date
// X, each with its per-day terms at X; the net and forecast values and the
// discount, interest and fine that apply at X are made as the rows are read,
// all amounts converted at X. Payables in a payment instrument printed by X keep
// their stored terms.
#include "queries/positions/ValuedPosition.h"

#include "db/Schema.h"
#include "db/ValuationAt.h"
#include "platform/Grid.h"
#include "queries/LedgerKit.h"
#include "queries/positions/PositionParams.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace position;

namespace {

// Width in characters of the printed page. The reference and observation headings are padded to
// it, and the history text in retroPrintRow may run from its heading up to this column.
constexpr int kLineWidth = 155;
// Column where the unit starts on the first printed line and where the reference and observation
// lines begin. The partner text in front of it is cut to 27 characters, so one blank stays before
// the unit.
constexpr int kIndent = 28;

// The selection bases of the retroactive list, in the order of optData.
enum RetroBasis { RetroDue, RetroIssue, RetroPlanned, RetroArrival };

// Fills the texts and stems that differ between the two ledgers, so the definition, the statement
// and the printing can share one code path. The position pointer is borrowed from PositionSide and
// not owned.
ValuedSide makeRetroactive(bool payable)
{
    ValuedSide s;
    s.kind = ValuedKind::Retroactive;
    s.position = payable ? &PositionSide::payable() : &PositionSide::receivable();
    s.formName = payable ? QStringLiteral("frmConPagPRt") : QStringLiteral("frmConRecPRt");
    s.title = payable ? QStringLiteral("Contas a Pagar, Posição em Aberto (Retroativo)")
                      : QStringLiteral("Contas a Receber, Posição em Aberto (Retroativo)");
    s.reportTitle = QStringLiteral("POSIÇÃO EM ABERTO RETROATIVO A DATA INFORMADA EM ");
    // The stem does more than label: retroStatement reads the range bounds of the portfolio column
    // through it, and retroParameterLines prints that range by it. It has to match the stem of the
    // range pair that retroactiveDefinition picks for the same side.
    s.portfolioStem = payable ? QStringLiteral("FormadePag") : QStringLiteral("Carteira");
    s.portfolioTitle = payable ? QStringLiteral("F. Pag") : QStringLiteral("Cart.");
    s.settlingTitle = payable ? QStringLiteral("Doc. Pag.") : QStringLiteral("Doc. Rec.");
    s.settlingOption = payable ? QStringLiteral("Pagamento") : QStringLiteral("Recebimento");
    // retroPrintRow searches this heading for its words to find the columns of the third printed
    // line. Moving a word here moves the data under it, and renaming one of the searched words
    // breaks the lookup.
    s.referenceHeading = payable
        ? QStringLiteral("                            FP DOCUMENTO DE REFERÊNCIA         DOCUMENTO DE PAGAMENTO          HISTÓRICO")
        : QStringLiteral("                            CT DOCUMENTO DE REFERÊNCIA         DOCUMENTO DE RECEBIMENTO        HISTÓRICO");
    // Read by position: 0 unit, 1 partner, 2 application, 3 category, 4 portfolio, 5 document, 6
    // number. This is not the order of the ranges in the definition, where the portfolio comes
    // last, so insert or move entries only together with their readers.
    s.printLabels = {QStringLiteral("UNIDADE   DE: "),
                     payable ? QStringLiteral("EMPRESA     DE: ") : QStringLiteral("EMPRESA  DE: "),
                     QStringLiteral("APLICAÇÃO DE: "), QStringLiteral("CATEGORIA DE: "),
                     payable ? QStringLiteral("FORMA PGTO. DE: ") : QStringLiteral("CARTEIRA DE: "),
                     QStringLiteral("DOCUMENTO DE: "), QStringLiteral("NÚMERO    DE: ")};
    return s;
}

// Turns the chosen option into a RetroBasis. A value outside 0 to 3 falls back to the due date, so
// callers may index the four-entry caption and title lists with the result unchecked.
int retroBasis(const ScreenParams& p)
{
    const int i = p.option(QStringLiteral("optData"));
    return i >= RetroDue && i <= RetroArrival ? i : RetroDue;
}

// Captions of optData, also printed in upper case on the first parameter line. Their order must
// follow RetroBasis, because the chosen index is cast to neither name nor text but used directly
// as the basis.
const QStringList& basisCaptions()
{
    static const QStringList captions{QStringLiteral("Vencimento"), QStringLiteral("Emissão"),
                                      QStringLiteral("Programado"), QStringLiteral("Chegada")};
    return captions;
}

// The amounts whose totals the grid shows, by total index.
const QStringList& retroTotals()
{
    // The position in this list is the total's index, and the strings are also the field names of
    // the columns in retroTable. readRow goes from total to column through them, so a renamed
    // column has to be renamed here too.
    static const QStringList fields{QStringLiteral("ValorTitulo"),    QStringLiteral("ValorLiquido"),
                                    QStringLiteral("ValorPrevisto"),  QStringLiteral("IRRF"),
                                    QStringLiteral("CSRF"),           QStringLiteral("ISS"),
                                    QStringLiteral("Desconto"),       QStringLiteral("ValorAbatimento"),
                                    QStringLiteral("Juros"),          QStringLiteral("Multa"),
                                    QStringLiteral("ValorAcrescimo")};
    return fields;
}
// Indexes into retroTotals, in step with it entry by entry: TotDiscount is 6 and names Desconto,
// TotAddition is 10 and names ValorAcrescimo. A new total needs its place in both lists.
enum RetroTotal { TotGross, TotNet, TotForecast, TotIrrf, TotCsrf, TotIss, TotDiscount, TotDeduction, TotInterest,
                  TotFine, TotAddition };

} // namespace

// The side is built on the first call and then shared for the rest of the run, so callers can keep
// the reference.
const ValuedSide& ValuedSide::retroactiveReceivable()
{
    static const ValuedSide side = makeRetroactive(false);
    return side;
}

const ValuedSide& ValuedSide::retroactivePayable()
{
    static const ValuedSide side = makeRetroactive(true);
    return side;
}

// Builds the screen from the range, date, option and check parts. The stems, option names and
// their order set here are what retroStatement and the print methods later use to read the
// parameters, so the two ends must change together.
ScreenDefinition retroactiveDefinition(const ValuedSide& side)
{
    // The document picker set further down captures this reference, not a copy. The PositionSide
    // must therefore live as long as the definition that is returned.
    const PositionSide& ps = *side.position;
    const bool pay = side.isPayable();
    const QStringList& labels = side.printLabels;
    ScreenDefinition d;
    d.formName = side.formName;
    d.title = side.title;
    d.reportTitle = side.reportTitle;

    auto [unit, type, code] = unitAndPartnerRanges(QStringLiteral("T"));
    RangePair application = ranges::application(QStringLiteral("Aplicação inicial deve ser menor ou igual a final."));
    RangePair category = ranges::category(QStringLiteral("Categoria inicial deve ser menor ou igual a final."));
    RangePair document = ranges::documentType(QStringLiteral("Documento inicial deve ser menor que final"));
    RangePair number = ranges::documentNumber({});
    RangePair portfolio = pay ? ranges::paymentForm(QStringLiteral("Forma de Pagamento inicial deve ser menor ou igual a final."))
                              : ranges::portfolio(QStringLiteral("Carteira inicial deve ser menor ou igual a final."));
    portfolio.caption = pay ? QStringLiteral("F.Pag.") : QStringLiteral("Carteira");
    // The two hints in each branch are joined by a comma, which makes them one statement under the
    // unbraced if. Ending the first with a semicolon would detach the second from its condition.
    if (pay)
        portfolio.lowerHint = QStringLiteral("Informe a Forma de Pagamento Inicial, F2 - Consulta Formas de Pagamento"),
        portfolio.upperHint = QStringLiteral("Informe a Forma de Pagamento Final, F2 - Consulta Formas de Pagamento");
    else
        portfolio.lowerHint = QStringLiteral("Informe a Carteira de Cobrança Inicial, F2 - Consulta Carteiras de Cobrança"),
        portfolio.upperHint = QStringLiteral("Informe a Carteira de Cobrança Final, F2 - Consulta Carteiras de Cobrança");
    // Replaces the pair built above; its message is the part passed on. The result has variants,
    // which take the hints below, so hints or a print label set before this line would be lost.
    document = documentRange(side.settlingOption, document.message);
    const QString docLower = QStringLiteral("Informe o Tipo de Documento inicial, F2 para Consultar Documentos.");
    const QString docUpper = QStringLiteral("Informe o Tipo de Documento final, F2 para Consultar Documentos.");
    for (RangePair::Variant& v : document.variants) {
        v.lowerHint = docLower;
        v.upperHint = docUpper;
    }
    number.lowerHint = QStringLiteral("Informe o número do documento inicial.");
    number.upperHint = QStringLiteral("Informe o número do documento final.");
    code.lowerHint = QStringLiteral("Informe o Código de Empresa inicial, F2 - Consulta Empresas");
    code.upperHint = QStringLiteral("Informe o código da Empresa Final, F2 - Consulta Empresas");
    // Type and code receive no print label here. The partner is printed as one line of its own by
    // retroParameterLines, which takes labels[1] directly.
    unit.printLabel = labels[0];
    application.printLabel = labels[2];
    category.printLabel = labels[3];
    portfolio.printLabel = labels[4];
    document.printLabel = labels[5];
    number.printLabel = labels[6];
    // The pairs are copied into the definition here, so changes to captions, hints or labels have
    // to be made above this line.
    d.ranges = {unit, type, code, application, category, document, number, portfolio};

    CurrencyParam currency;
    // The currency gets no parameter line label; retroTitle writes its code into the report title
    // instead.
    currency.printLabel.clear();
    d.currency = currency;
    // The two dates do different work: the position date sets the day at which the instalments
    // must be open and are valued, while the selection date is the upper bound of the date column
    // chosen in optData.
    d.dates = {DateParam{ValuedPositionScreen::PositionDate, QStringLiteral("Posição em"),
                         QStringLiteral("Informe a data da posição em aberto. F2 - Consulta Calendário."), true, false},
               DateParam{ValuedPositionScreen::SelectionDate, QStringLiteral("Data Limite"),
                         QStringLiteral("Informe a data limite da seleção. F2 - Consulta Calendário."), false, false}};
    // The option indexes carry meaning. In optData they are the RetroBasis values; in the document
    // option, 1 is the settling document, whose wording depends on the side and which retroTitle
    // handles separately.
    d.options = {OptionGroup{QStringLiteral("optData"), QStringLiteral("Seleção por"), basisCaptions(), 0,
                             QStringLiteral("Informação será selecionada pela data escolhida"), {}},
                 OptionGroup{ValuedPositionScreen::DocumentOption, QStringLiteral("Documento de"),
                             {QStringLiteral("Emissão"), side.settlingOption, QStringLiteral("Referência")}, 0,
                             QStringLiteral("Escolha o tipo de documento a consultar."),
                             QStringLiteral("Um tipo de documento deverá ser escolhido")}};
    // Changes the grain of the whole list: retroTable then reads keys from the allocation lines
    // and prorates the amounts, and retroStatement joins those lines and groups by them.
    d.checks << CheckGroup{kDetail, {}, {QStringLiteral("Detalhamento por Aplicação/Categoria")}, {false}, {}, {}};
    d.checks << CheckGroup{kObservations, {}, {QStringLiteral("Imprime Observação da Parcela")}, {false}, {}, {}};
    // The order in which the entries are checked, which differs from the order of the ranges
    // above. The number pair has no step, and it was also built with an empty message.
    d.checkOrder = {CheckStep::range(unit.stem),        CheckStep::range(type.stem),
                    CheckStep::range(code.stem),        CheckStep::range(application.stem),
                    CheckStep::range(category.stem),    CheckStep::range(document.stem),
                    CheckStep::range(portfolio.stem),   CheckStep::date(ValuedPositionScreen::PositionDate),
                    CheckStep::date(ValuedPositionScreen::SelectionDate), CheckStep::currency(),
                    CheckStep::options(ValuedPositionScreen::DocumentOption)};
    // The document fields open the shared document type picker.
    d.codeLookup = [&ps](const QString& key, const ScreenParams& p) { return positionLookup(ps, key, p); };
    // Appending in list order makes the position of each TotalDef equal to its RetroTotal value,
    // which the columns and readRow use to address it.
    for (const QString& t : retroTotals())
        d.totals << TotalDef{QStringLiteral("txtTotal") + t, t, 0};
    d.totalsGrid = true;
    d.totalsGridCaption = QStringLiteral("Total Geral");
    d.totalsInGridOnly = true;
    d.orientation = PageOrientation::Landscape;
    d.legend = OverdueLegend();
    return d;
}

// The row in the order of its SELECT list (the ordering counts the first eleven):
// the shown columns in the grid's order, the per-day terms and the row's
// currency and conversion date kept with it. The net, forecast, discount,
// interest and fine cells are made by readRow (selected as zero here).
ColumnTable ValuedPositionScreen::retroTable(const QueryContext& c, bool linked) const
{
    const LedgerSide& L = m_side.ledger();
    const LedgerRules rules(L, c.dialect);
    const QString I = L.instalmentTable + u'.', D = L.documentTable + u'.';
    // Without a valid position date the server date takes over, here as well as in retroStatement
    // and prepareRows. The three must agree, or rows would be selected at one day and valued or
    // converted at another.
    const QDate x = valuationDate(c.params);
    const int basis = retroBasis(c.params);
    const ValuationAt v(rules, x.isValid() ? x : c.serverDate(), x);
    const DayTerms<SqlTerm> terms = v.dayTermsSql(linked);
    // Sums the side's withheld taxes other than IRRF and ISS, which have columns of their own. The
    // side needs at least one such tax, since an empty list would leave a bare pair of parentheses
    // in the SELECT.
    QStringList csrf;
    for (const QString& tax : L.taxColumns)
        if (tax != QLatin1String("ValorIRRF") && tax != QLatin1String("ValorISS"))
            csrf << I + tax;
    // Detail mode: one row per application and category of the allocation lines,
    // every amount of the instalment prorated to the lines.
    const bool detail = c.params.checked(kDetail);
    // In detail mode the document keys, due date and issue date come from the allocation line,
    // otherwise from the instalment. The amounts remain instalment amounts and go through
    // prorated, so that the lines of one instalment share its value rather than each repeating it.
    const QString A = L.allocationTable + u'.';
    const QString keys = detail ? A : I;
    const auto amount = [&](const QString& e) { return detail ? rules.prorated(e) : e; };
    const QString issue = (detail ? A : I) + QStringLiteral("Emissao"), arrival = D + QStringLiteral("Chegada"),
                  planned = I + QStringLiteral("Programada");
    // The first date shown is the one selected by, and the second complements it: planned gives
    // planned and arrival, arrival gives arrival and issue, issue gives issue and arrival. The due
    // date has a fixed column between them, so selecting by it shows the same pair as issue.
    const QString data1 = basis == RetroPlanned ? planned : basis == RetroArrival ? arrival : issue;
    const QString data2 = basis == RetroArrival ? issue : arrival;
    // Derives the heading from the end of the column expression, which works whatever table name
    // stands in front. Data1 and Data2 can so change their source without a separate choice of
    // heading.
    const auto title = [](const QString& column) {
        return column.endsWith(QLatin1String("Programada")) ? QStringLiteral("Programada")
               : column.endsWith(QLatin1String("Chegada"))  ? QStringLiteral("Chegada")
                                                            : QStringLiteral("Emissão");
    };
    using C = ScreenColumn;
    // Selects a constant zero to hold the column's place in the row; readRow overwrites the cell
    // and adds its value to the total.
    const auto computed = [](const QString& field, const QString& caption, int total) {
        return C::amount(field, caption, total, QStringLiteral("0"));
    };

    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    // Each row names its own conversion day in DataCotacao, which is filled below with the same
    // literal date in all rows: the position date or, failing that, the server date.
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("DataCotacao");
    // From here to Vencimento the order of the calls fixes the column numbers used by ORDER BY in
    // retroStatement. Inserting a column among these eleven would silently sort by something else.
    t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), D + QStringLiteral("TipoEmpresa")));
    t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), D + QStringLiteral("CodigoEmpresa")));
    t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unid."), (detail ? A : D) + QStringLiteral("CodigoUnidade")));
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), keys + QStringLiteral("CodigoDocumento")));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), keys + QStringLiteral("Serie")));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), keys + QStringLiteral("Numero")));
    // The field keeps its name in both modes but holds the application code in detail mode, so the
    // eighth position serves the ordering either way.
    t.add(detail ? C::text(QStringLiteral("Parcela"), QStringLiteral("Aplicação"), A + QStringLiteral("CodigoAplicacao"))
                 : C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), I + QStringLiteral("Parcela")));
    // Outside detail mode a blank literal fills the category, which keeps Data1 at position 10 and
    // Vencimento at 11.
    t.add(C::text(QStringLiteral("Categoria"), QStringLiteral("Cat."),
                  detail ? A + QStringLiteral("CodigoCategoria") : QStringLiteral("'  '")));
    t.add(C::date(QStringLiteral("Data1"), title(data1), data1));
    t.add(C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), keys + QStringLiteral("Vencimento"))
              .colored(OpenByDue(HiddenSettled)));
    t.add(C::date(QStringLiteral("Data2"), title(data2), data2));
    // A positive number means overdue: readRow drops the discount and charges interest and fine on
    // that sign. The value is a count of days and is not prorated in detail mode.
    t.add(C::integer(QStringLiteral("DIFERENCA"), QStringLiteral("Adt/Atr"), v.days()));
    t.add(C::hiddenText(QStringLiteral("Moeda"), HiddenCurrency, D + QStringLiteral("MOEDA")));
    t.add(C::amount(QStringLiteral("ValorTitulo"), QStringLiteral("Valor Bruto"), TotGross, amount(I + QStringLiteral("Valor"))));
    t.add(C::amount(QStringLiteral("ValorLiquido"), QStringLiteral("Valor Liq."), TotNet, amount(rules.openNet())));
    t.add(computed(QStringLiteral("ValorPrevisto"), QStringLiteral("Valor Prev."), TotForecast));
    t.add(C::amount(QStringLiteral("IRRF"), QStringLiteral("IRRF"), TotIrrf, amount(I + QStringLiteral("ValorIRRF"))));
    t.add(C::amount(QStringLiteral("CSRF"), QStringLiteral("CSRF"), TotCsrf, amount(u'(' + csrf.join(QStringLiteral(" + ")) + u')')));
    t.add(C::amount(QStringLiteral("ISS"), QStringLiteral("ISSRF"), TotIss, amount(I + QStringLiteral("ValorISS"))));
    t.add(computed(QStringLiteral("Desconto"), QStringLiteral("Desconto"), TotDiscount));
    t.add(C::amount(QStringLiteral("ValorAbatimento"), QStringLiteral("Abatimento"), TotDeduction, amount(I + QStringLiteral("ValorOutroD"))));
    t.add(computed(QStringLiteral("Juros"), QStringLiteral("Juros"), TotInterest));
    t.add(computed(QStringLiteral("Multa"), QStringLiteral("Multa"), TotFine));
    t.add(C::amount(QStringLiteral("ValorAcrescimo"), QStringLiteral("Acréscimo"), TotAddition, amount(I + QStringLiteral("ValorOutroC"))));
    // A joined column carries two expressions, the document and its number. The grouping in
    // retroStatement has to list both.
    t.add(C::joined(QStringLiteral("DocRef"), QStringLiteral("NumRef"), QStringLiteral("Documento Ref."),
                    D + QStringLiteral("DocRef"), D + QStringLiteral("NumRef")));
    t.add(C::text(QStringLiteral("Carteira"), m_side.portfolioTitle, I + QStringLiteral("CodigoCarteira")));
    t.add(C::joined(QStringLiteral("DocumentoPagamento"), QStringLiteral("NumeroPagamento"), m_side.settlingTitle,
                    I + QStringLiteral("DoctoRecebimento"), I + QStringLiteral("NumeroRecebimento")));
    t.add(C::text(QStringLiteral("Historico"), QStringLiteral("Histórico"), D + QStringLiteral("HISTORICO")));
    // The three terms are hidden inputs for readRow. In detail mode they are prorated like the net
    // value, so the computation made on a line uses that line's share on both sides.
    t.add(C::hiddenAmount(QStringLiteral("ValorJurosMora"), QStringLiteral("ValorJurosMora"), amount(terms.interestPerDay.text())));
    t.add(C::hiddenAmount(QStringLiteral("ValorDescontoAber"), QStringLiteral("ValorDescontoAber"), amount(terms.discount.text())));
    t.add(C::hiddenAmount(QStringLiteral("ValorMultaAber"), QStringLiteral("ValorMultaAber"), amount(terms.fine.text())));
    t.add(C::hiddenText(QStringLiteral("Recebimento"), HiddenSettled, I + QStringLiteral("Recebimento")));
    t.add(C::hiddenText(QStringLiteral("DataCotacao"), QStringLiteral("DataCotacao"),
                        c.dialect.sqlDate(x.isValid() ? x : c.serverDate())));
    // Marks which half of the payable union a row came from, since the values alone do not show
    // it. Receivables have no such column, and prepareRows stores -1 for them.
    if (m_side.isPayable())
        t.add(C::hiddenText(QStringLiteral("Vinculado"), HiddenLinked, linked ? QStringLiteral("'S'") : QStringLiteral("'N'")));
    return t;
}

// Builds one SELECT for receivables and a UNION ALL of two for payables. Conditions, grouping and
// ordering are shared; the halves differ in the instrument condition and in the terms and mark
// that retroTable produces for linked rows.
QString ValuedPositionScreen::retroStatement(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const Dialect& d = c.dialect;
    const ScreenParams& p = c.params;
    const ScreenDefinition& def = definition();
    const LedgerRules rules(L, d);
    const QString I = L.instalmentTable, D = L.documentTable, A = L.allocationTable;
    const QDate x = valuationDate(p);
    const int basis = retroBasis(p);
    auto code = [&](const QString& stem, const QString& column, int width) {
        return RangeCondition::code(column, RangeLower(def, p, stem), RangeUpper(def, p, stem), width).sql(d);
    };
    // The document and number bounds compare with the option's own columns, padded to their widths.
    const DocumentColumns dc = documentColumns(L, documentOption(p));
    // The date limit applies to this column, and the due date is the default here just as in
    // retroBasis. The arrival date is on the document, the other three are on the instalment.
    const QString basisColumn = basis == RetroIssue     ? I + QStringLiteral(".Emissao")
                                : basis == RetroPlanned ? I + QStringLiteral(".Programada")
                                : basis == RetroArrival ? D + QStringLiteral(".Chegada")
                                                        : I + QStringLiteral(".Vencimento");
    // Kept apart from the other conditions because it concerns the allocation lines, which are
    // joined in detail mode but merely tested for otherwise. It may be empty when neither range
    // restricts anything.
    const QString allocation = andJoin({code(QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao"), 15),
                                        code(QStringLiteral("Categoria"), A + QStringLiteral(".CodigoCategoria"), 2)});
    QStringList where{rules.documentJoin(),
                      rules.partnerJoin(),
                      D + QStringLiteral(".CodigoEmp = ") + d.sqlText(padCode(session().CompanyCode, 2)),
                      code(QStringLiteral("Unidade"), D + QStringLiteral(".CodigoUnidade"), 8),
                      partnerCondition(def, p, D, d),
                      code(m_side.portfolioStem, I + QStringLiteral(".CodigoCarteira"), 2),
                      RangeCondition::dates(basisColumn, QDate(), p.date(SelectionDate)).sql(d),
                      rules.openAt(x.isValid() ? x : c.serverDate()),
                      code(QStringLiteral("Documento"), dc.document, dc.documentWidth),
                      code(QStringLiteral("Número"), dc.number, dc.numberWidth)};
    // Without detail the lines are tested through EXISTS, which keeps one row per instalment.
    // Joining them would repeat an instalment of 100 with three matching lines three times and
    // bring 300 into the totals.
    const bool detail = p.checked(kDetail);
    if (detail)   // the lines themselves, joined to their instalment, inside the ranges
        where << rules.allocationJoin() << allocation;
    else if (!allocation.isEmpty())
        where << QStringLiteral("EXISTS (SELECT 1 FROM ") + A + QStringLiteral(" WHERE ") + rules.allocationJoin()
                     + QStringLiteral(" AND ") + allocation + u')';
    const QString from = QStringLiteral(" FROM ") + (detail ? A + QStringLiteral(", ") : QString()) + I
        + QStringLiteral(", ") + D + QStringLiteral(", SUPAEMPR WHERE ");
    // Positions instead of names, because the ordering applies to the result of the union as a
    // whole. 11 is the due date and 10 is Data1, the date of the other three bases; then follow
    // partner, unit and document keys. Position 3, the name, is skipped, and 9, the category,
    // counts in detail mode alone.
    const QString order = QStringLiteral(" ORDER BY ") + (basis == RetroDue ? QStringLiteral(" 11 ") : QStringLiteral(" 10 "))
        + (detail ? QStringLiteral(", 1, 2, 4, 5, 6, 7, 8, 9 ") : QStringLiteral(", 1, 2, 4, 5, 6, 7, 8 "));
    QString group;
    if (detail) {
        // One table serves the grouping of both payable halves: the linked flag affects just the
        // per-day terms and the Vinculado literal, and the literal is skipped below.
        const ColumnTable t = retroTable(c, false);
        QStringList columns;
        for (const ScreenColumn& col : t.columns) {
            // Amounts stay out of GROUP BY, as grouping by them would split an application and
            // category into a row per differing value. Expressions starting with a quote are text
            // constants and need no grouping.
            const bool summed = col.read == ColumnRead::Amount || col.read == ColumnRead::RawAmount;
            if (col.expression.isEmpty() || summed || col.expression.startsWith(u'\''))
                continue;
            // The day difference is a computed expression, so the dialect decides how it is
            // written in GROUP BY, given both the expression and its alias.
            columns << (col.field == QLatin1String("DIFERENCA") ? d.groupByComputed(col.expression, col.field)
                                                                 : col.expression);
            if (!col.joinExpression.isEmpty())
                columns << col.joinExpression;
        }
        columns.removeDuplicates();
        group = QStringLiteral(" GROUP BY ") + columns.join(QStringLiteral(", "));
    }
    // Calls retroTable again for each half so that the terms and the Vinculado mark match it. Both
    // halves have the same columns in the same order, as the union requires.
    const auto select = [&](bool linked) {
        return QStringLiteral("SELECT ") + retroTable(c, linked).selectList().join(QStringLiteral(", ")) + from;
    };
    if (!m_side.isPayable())
        return select(false) + andJoin(where) + group + order;
    // The payables are split by whether they are in an instrument at X. UNION ALL does not remove
    // repeated rows, so the two conditions must exclude each other or an instalment would be
    // listed and totalled twice.
    const ValuationAt v(rules, x.isValid() ? x : c.serverDate(), x.isValid() ? x : c.serverDate());
    return select(false) + andJoin(where + QStringList{v.inNoInstrument()}) + group + QStringLiteral(" UNION ALL ")
        + select(true) + andJoin(where + QStringList{v.inInstrument()}) + group + order;
}

// Looks up the column positions once per result so that readRow need not search by name for each
// row. It has to run before the first readRow, which relies on m_retro throughout.
void ValuedPositionScreen::prepareRows(const Recordset& rs, const QueryContext& c)
{
    if (!m_side.isRetroactive())
        return;
    m_retro.currency = RowFill::field(rs, QStringLiteral("Moeda"));
    m_retro.days = RowFill::field(rs, QStringLiteral("DIFERENCA"));
    m_retro.interest = RowFill::field(rs, QStringLiteral("ValorJurosMora"));
    m_retro.discount = RowFill::field(rs, QStringLiteral("ValorDescontoAber"));
    m_retro.fine = RowFill::field(rs, QStringLiteral("ValorMultaAber"));
    m_retro.net = RowFill::field(rs, QStringLiteral("ValorLiquido"));
    // -1 tells readRow that the result has no such column, so receivables are treated as not
    // linked.
    m_retro.linked = m_side.isPayable() ? RowFill::field(rs, QStringLiteral("Vinculado")) : -1;
    m_retro.x = valuationDate(c.params).isValid() ? valuationDate(c.params) : c.serverDate();
}

// The forecast value at X and the discount, interest and fine it applies, from
// the row's per-day terms (ValuationAt::forecast), in the screen's currency.
void ValuedPositionScreen::readRow(const Recordset& rs, RowFill& fill)
{
    if (!m_side.isRetroactive())
        return;
    const ColumnTable& t = runTable();
    const QString currency = rs.text(m_retro.currency);
    // The index is tested first, so a receivable row does not read a column that is not there.
    const bool linked = m_retro.linked >= 0 && rs.text(m_retro.linked).startsWith(u'S');
    const double days = rs.number(m_retro.days);
    const DayTerms<double> terms{rs.number(m_retro.interest), rs.number(m_retro.discount), rs.number(m_retro.fine)};
    const double net = rs.number(m_retro.net);
    const bool overdue = days > 0;
    // A linked row takes its three terms unchanged. Otherwise the sign of days decides: with terms
    // of 2 interest, 10 discount and 5 fine, 3 days overdue give interest 6, fine 5 and no
    // discount, while 0 or -3 days give discount 10 and neither interest nor fine.
    const double discount = linked ? terms.discount : overdue ? 0.0 : terms.discount;
    const double interest = linked ? terms.interestPerDay : overdue ? terms.interestPerDay * days : 0.0;
    const double fine = linked ? terms.fine : overdue ? terms.fine : 0.0;
    // All four amounts are worked out in the row's own currency and converted afterwards, so the
    // forecast and its parts are based on the same unconverted terms.
    const std::pair<int, double> cells[] = {{TotForecast, ValuationAt::forecast(net, terms, days, linked)},
                                            {TotDiscount, discount},
                                            {TotInterest, interest},
                                            {TotFine, fine}};
    for (const auto& [total, amount] : cells) {
        // The conversion can come back without a value. Cell and total are given the same
        // optional, so what is shown and what is summed come from one result.
        const std::optional<double> converted = fill.convertAt(amount, currency, m_retro.x);
        fill.setAmount(t.shownIndex(retroTotals().at(total)), converted);
        fill.add(total, converted);
    }
}

// ---- printing -----------------------------------------------------------------------------------

namespace {

// retroPrintRow writes its first fields at fixed columns that match these words: unit 28, document
// 37, series 48, number 52, instalment 62. The length of the text, 64, is where the dates begin.
const QString kRetroFirst = QStringLiteral("EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PC");
const QString kRetroAmounts = QStringLiteral("      ATRASO      VALOR TÍTULO  VALOR LÍQUIDO VALOR PREVISTO");
// The amounts of the second line are right-aligned to the last letter of these words, so spacing
// changed here moves the figures of both rows and totals.
const QString kRetroSecond = QStringLiteral(
    "                              OUT.ACRES.         IRRF  C.SOCIAL RF       ISS RF   OUTR.ABAT.     DESCONTO   JUROS MORA"
    "        MULTA                        ");
const QString kRetroObservation = QStringLiteral("                            OBSERVAÇÃO");

// The three date headings follow Data1, Vencimento and Data2 of retroTable, with the due date
// basis using the issue variant. The arrival text is one character shorter than the others, so the
// amounts after it shift by one, and the print methods must measure against the same variant.
QString retroDates(int basis)
{
    return basis == RetroPlanned   ? QStringLiteral("PROGRAMADA VENCIMENTO  CHEGADA")
           : basis == RetroArrival ? QStringLiteral("CHEGADA   VENCIMENTO  EMISSÃO")
                                   : QStringLiteral(" EMISSÃO   VENCIMENTO  CHEGADA");
}

// Column of the last character of the word's first occurrence, used as the right edge of a figure.
// ATRASO starts at 6 in kRetroAmounts and has 6 letters, giving 11. A word not found gives -1, so
// the words must be spelled as in the heading.
int wordEnd(const QString& heading, const QString& word)
{
    const int at = int(heading.indexOf(word));
    return at < 0 ? -1 : at + int(word.size()) - 1;
}

// An invalid date prints as zeros in the same ten characters as a real one, which keeps the
// parameter line's layout.
QString dayText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("00/00/0000");
}

} // namespace

// Joins the fixed title, the currency code, the document option and the date basis. For option 0
// and the due date the end reads POR DOCUMENTO DE EMISSÃO E DATA DE VENCIMENTO.
QString ValuedPositionScreen::retroTitle(const ScreenParams& p) const
{
    // The middle entry is empty because option 1 takes the side's settling word instead. The list
    // is indexed with at, so the option has to be 0, 1 or 2.
    static const QStringList documents{QStringLiteral("EMISSÃO"), QString(), QStringLiteral("REFERÊNCIA")};
    static const QStringList bases{QStringLiteral(" E DATA DE VENCIMENTO"), QStringLiteral(" E DATA DE EMISSÃO"),
                                   QStringLiteral(" E DATA PROGRAMADA"), QStringLiteral(" E DATA DE CHEGADA")};
    const int option = documentOption(p);
    return m_side.reportTitle + p.code(QStringLiteral("txtMoeda")) + QStringLiteral(" POR DOCUMENTO DE ")
        + (option == 1 ? m_side.settlingOption.toUpper() : documents.at(option)) + bases.at(retroBasis(p));
}

QStringList ValuedPositionScreen::retroParameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& def = definition();
    QStringList lines;
    lines << QStringLiteral("POSIÇÃO   EM: ") + dayText(p.date(PositionDate)) + QStringLiteral(" POR ")
                 + basisCaptions().at(retroBasis(p)).toUpper() + QStringLiteral(" ATÉ ") + dayText(p.date(SelectionDate))
          << RangePrintLine(def, p, QStringLiteral("Unidade"))
          << partnerPrintLine(m_side.printLabels[1], def, p);
    // The portfolio goes by the side's own stem, since payables and receivables name that range
    // differently.
    for (const QString& stem : {QStringLiteral("Aplicação"), QStringLiteral("Categoria"), m_side.portfolioStem,
                                QStringLiteral("Documento"), QStringLiteral("Número")})
        lines << RangePrintLine(def, p, stem);
    return lines;
}

QStringList ValuedPositionScreen::retroHeadings(const ScreenParams& p) const
{
    // Three headings for the three lines that retroPrintRow writes per row. The first is assembled
    // from the same parts there and in retroPrintTotals, which is what keeps figures under their
    // words.
    QStringList lines{kRetroFirst + retroDates(retroBasis(p)) + kRetroAmounts, kRetroSecond,
                      m_side.referenceHeading.leftJustified(kLineWidth, u' ')};
    if (p.checked(kObservations))
        lines << kRetroObservation.leftJustified(kLineWidth, u' ');
    return lines;
}

// Prints one grid row as three lines, reading the cells already shown, so the computed and
// converted amounts from readRow are not worked out again. Columns come from fixed positions for
// the leading texts and from the headings for everything else.
void ValuedPositionScreen::retroPrintRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    const ColumnTable& t = runTable();
    const ScreenParams& p = context.params();
    const QString mask = QStringLiteral("###,###,##0.00");
    const QString first = kRetroFirst + retroDates(retroBasis(p)) + kRetroAmounts;
    auto cell = [&](const QString& field) { return m.cellText(row, t.shownIndex(field)); };
    // An empty cell prints as blank instead of as a zero amount, so a value that is absent remains
    // distinguishable from 0.
    auto number = [&](const QString& field, const QString& numberMask) {
        const int c = t.shownIndex(field);
        return m.cellIsEmpty(row, c) ? QString() : FormatNumber(m.cellValue(row, c).toDouble(), numberMask);
    };
    // The dates are placed relative to the end of the first heading part: 64 puts Data1 at 65, the
    // due date at 76 and Data2 at 87, each ten-character date followed by a blank.
    const int dates = int(kRetroFirst.size());

    PrintLine one;
    one.at(0, Fit(cell(QStringLiteral("TipoEmpresa")) + u'-' + cell(QStringLiteral("CodigoEmpresa")) + u' '
                      + cell(QStringLiteral("Nome")),
                  kIndent - 1))
        .at(28, Fit(cell(QStringLiteral("Unidade")), 8))
        .at(37, Fit(cell(QStringLiteral("CodigoDocumento")), 10))
        .at(48, Fit(cell(QStringLiteral("Serie")), 3))
        .at(52, Fit(cell(QStringLiteral("Numero")), 8))
        .at(62, Fit(cell(QStringLiteral("Parcela")), 2))
        .at(dates + 1, cell(QStringLiteral("Data1")))
        .at(dates + 12, cell(QStringLiteral("Vencimento")))
        .at(dates + 23, cell(QStringLiteral("Data2")))
        .right(wordEnd(first, QStringLiteral("ATRASO")), number(QStringLiteral("DIFERENCA"), QStringLiteral("#,###,###,##0")))
        .right(wordEnd(first, QStringLiteral("VALOR TÍTULO")), number(QStringLiteral("ValorTitulo"), mask))
        .right(wordEnd(first, QStringLiteral("VALOR LÍQUIDO")), number(QStringLiteral("ValorLiquido"), mask))
        .right(wordEnd(first, QStringLiteral("VALOR PREVISTO")), number(QStringLiteral("ValorPrevisto"), mask));
    PrintLine two;
    // Pairs each grid field with the word it is printed under. The order follows the heading, but
    // the placement depends on the word alone.
    const std::pair<const char*, const char*> second[] = {
        {"ValorAcrescimo", "OUT.ACRES."}, {"IRRF", "IRRF"}, {"CSRF", "C.SOCIAL RF"}, {"ISS", "ISS RF"},
        {"ValorAbatimento", "OUTR.ABAT."}, {"Desconto", "DESCONTO"}, {"Juros", "JUROS MORA"}, {"Multa", "MULTA"}};
    for (const auto& [field, word] : second)
        two.right(wordEnd(kRetroSecond, QString::fromUtf8(word)), number(QString::fromLatin1(field), mask));
    const QString& ref = m_side.referenceHeading;
    const int refAt = int(ref.indexOf(QStringLiteral("DOCUMENTO DE REF")));
    // The search starts one character past refAt, because the reference heading itself also begins
    // with DOCUMENTO DE and would be found again. For payables the positions are 31, 63 and 95,
    // which leaves 31 characters for each document with a blank after it and 60 for the history.
    const int settleAt = int(ref.indexOf(QStringLiteral("DOCUMENTO DE "), refAt + 1));
    const int historyAt = int(ref.indexOf(QStringLiteral("HISTÓRICO")));
    PrintLine three;
    three.at(kIndent, Fit(cell(QStringLiteral("Carteira")), 2))
        .at(refAt, Fit(cell(QStringLiteral("DocRef")), settleAt - refAt - 1))
        .at(settleAt, Fit(cell(QStringLiteral("DocumentoPagamento")), historyAt - settleAt - 1))
        .at(historyAt, Fit(cell(QStringLiteral("Historico")), kLineWidth - historyAt));
    // Reserves the three lines of the row together before they are written. Observation lines come
    // after and are not counted in it.
    context.keep(3);
    context.line(one);
    context.line(two);
    context.line(three);
    // Each printed row has its own observation query, so this option adds a query per row to the
    // print.
    if (p.checked(kObservations))
        printObservationLines(observationSql(row), kIndent, context);
}

// Prints the totals in two lines under the same right edges as the rows. The heading is rebuilt
// with the chosen basis, because its length varies with it.
void ValuedPositionScreen::retroPrintTotals(PrintContext& context)
{
    const QString mask = QStringLiteral("###,###,##0.00");
    const QString first = kRetroFirst + retroDates(retroBasis(context.params())) + kRetroAmounts;
    PrintLine one(QStringLiteral("TOTAL GERAL"));
    one.right(wordEnd(first, QStringLiteral("VALOR TÍTULO")), FormatNumber(totals().value(TotGross), mask))
        .right(wordEnd(first, QStringLiteral("VALOR LÍQUIDO")), FormatNumber(totals().value(TotNet), mask))
        .right(wordEnd(first, QStringLiteral("VALOR PREVISTO")), FormatNumber(totals().value(TotForecast), mask));
    PrintLine two;
    // Keyed by RetroTotal rather than by field name, but with the same heading words as the row
    // pairs in retroPrintRow; a heading word changed in one place must change in both.
    const std::pair<int, const char*> second[] = {
        {TotAddition, "OUT.ACRES."}, {TotIrrf, "IRRF"},       {TotCsrf, "C.SOCIAL RF"}, {TotIss, "ISS RF"},
        {TotDeduction, "OUTR.ABAT."}, {TotDiscount, "DESCONTO"}, {TotInterest, "JUROS MORA"}, {TotFine, "MULTA"}};
    for (const auto& [total, word] : second)
        two.right(wordEnd(kRetroSecond, QString::fromUtf8(word)), FormatNumber(totals().value(total), mask));
    // Three lines again: the blank separator and the two total lines.
    context.keep(3);
    context.line();
    context.line(one);
    context.line(two);
}

} // namespace fin
