/*
 * Lists receivable and payable documents in one grid, grouped by up to four chosen levels, with
 * gross and net values, and prints them two lines per document. The definition declares the form's
 * parameters and checks; a run turns them into a QueryContext, from which statement() builds one
 * SELECT per ticked side. Both SELECTs and the grid take their columns from sideTable(), so column
 * order is a contract shared by the union, the ORDER BY positions and the cell indexes in
 * printBody(). Payable amounts are negated in SQL, so totals over both sides give receipts less
 * payments. Headings, total positions and printed rows share layoutOf(), which keeps them aligned
 * for whatever levels and date basis were chosen.
 */
#include "queries/partners/ConEmpPoD.h"

#include "platform/Grid.h"
#include "queries/LedgerKit.h"
#include "queries/partners/PartnerKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace partners;

namespace {

// These check names tie three places together: the boxes in the definition, the check that one of
// them is ticked, and the choice of SELECTs in statement().
const QString kRevenues = QStringLiteral("chkReceber");
const QString kExpenses = QStringLiteral("chkPagar");

// Printed heading of each level, in the order of the Level enum.
const QStringList kLevelHeadings{QStringLiteral("EMPRESA                     "), QStringLiteral("APLICAÇÃO       "),
                                 QStringLiteral("CATEGORIA                         "), QStringLiteral("DOCUMENTO  ")};
// Besides being printed, this text is searched by printBody() for SÉR, NÚMERO and PC to place the
// cells, so moving a word here moves its column too.
const QString kKeyHeading = QStringLiteral("                            SÉR NÚMERO    PC ");
// Layout::at() finds columns by searching for these exact titles. A title renamed here must also
// be renamed in each at() and endOf() call, because a failed search gives -1 and shifts the column
// instead of raising an error.
const QString kDatesHeading = QStringLiteral(
    "EMISSÃO     VENCIMENTO  RECEBTO.   ATRASO                            VALOR TÍTULO    VALOR LÍQUIDO");
// The titles start at 28, 50 and 82, the fixed positions printBody() uses for the second line.
// Unlike the first line, they don't move with the chosen levels.
const QString kSecondHeading = QStringLiteral(
    "                            DOCUMENTO DE BAIXA    DOCUMENTO DE REFERÊNCIA         HISTÓRICO                      "
    "                                          ");

// A negative option becomes 0, the first basis (Vencimento), so the result can index the
// definition's list of bases in parameterLines().
int basisOf(const ScreenParams& p)
{
    return std::max(0, p.option(QStringLiteral("optData")));
}

// These bases filter by a date that has no column of its own among the fixed ones. They add a
// "Data" column, which shifts the later columns by one in the SELECT, the grid and the print;
// sideTable(), statement() and layoutOf() all ask here so that they agree.
bool hasBasisColumn(int basis)
{
    return basis == ConEmpPoDScreen::Planned || basis == ConEmpPoDScreen::Arrival || basis == ConEmpPoDScreen::Accrual;
}

// Each heading is 12 characters wide, blanks included, so the dates after it start at the same
// offset whichever basis is shown.
QString basisHeading(int basis)
{
    switch (basis) {
    case ConEmpPoDScreen::Planned: return QStringLiteral("PROGRAMADA  ");
    case ConEmpPoDScreen::Arrival: return QStringLiteral("CHEGADA     ");
    case ConEmpPoDScreen::Accrual: return QStringLiteral("COMPETÊNCIA ");
    default: return {};
    }
}

// Called only when hasBasisColumn() holds, so the default branch stands for Accrual.
QString basisTitle(int basis)
{
    switch (basis) {
    case ConEmpPoDScreen::Planned: return QStringLiteral("Programada");
    case ConEmpPoDScreen::Arrival: return QStringLiteral("Chegada");
    default: return QStringLiteral("Competência");
    }
}

// The column a basis filters, on one side.
QString basisFilter(int basis, const LedgerSide& side)
{
    const QString A = side.allocationTable, I = side.instalmentTable, D = side.documentTable;
    // The tables differ by basis: due, issue and settlement dates are filtered on the allocation,
    // the planned date on the instalment, arrival and accrual on the document. All three tables
    // are in the FROM clause of statement(), so any of these columns can be used there.
    switch (basis) {
    case ConEmpPoDScreen::Issue: return A + QStringLiteral(".Emissao");
    case ConEmpPoDScreen::Settlement_: return A + QStringLiteral(".Recebimento");
    case ConEmpPoDScreen::Planned: return I + QStringLiteral(".Programada");
    case ConEmpPoDScreen::Arrival: return D + QStringLiteral(".Chegada");
    // The mixed basis selects receivables by issue date and payables by arrival date within the
    // same period. It adds no column, and statement() sorts both sides by the Emissao column.
    case ConEmpPoDScreen::IssueOrArrival:
        return side.isReceivable() ? A + QStringLiteral(".Emissao") : D + QStringLiteral(".Chegada");
    case ConEmpPoDScreen::Accrual: return D + QStringLiteral(".Competencia");
    default: return A + QStringLiteral(".Vencimento");
    }
}

// Gives the SQL code that groups a level. A partner is identified by type and code together,
// joined into one text, because the level has a single code column; receivables take the pair from
// the document and payables from the allocation.
QString levelCode(int level, const LedgerSide& side, const Dialect& d)
{
    const QString A = side.allocationTable;
    switch (level) {
    case ConEmpPoDScreen::Partner:
        return side.isReceivable()
            ? d.concat(side.documentTable + QStringLiteral(".TipoEmpresa"), side.documentTable + QStringLiteral(".CodigoEmpresa"))
            : d.concat(A + QStringLiteral(".TipoEmpresa"), A + QStringLiteral(".CodigoEmpresa"));
    case ConEmpPoDScreen::Application: return A + QStringLiteral(".CodigoAplicacao");
    case ConEmpPoDScreen::Category: return A + QStringLiteral(".CodigoCategoria");
    default: return A + QStringLiteral(".CodigoDocumento");
    }
}

// Applications and document types have no name here, so a blank constant fills the column. This
// keeps exactly two columns per level, which the ORDER BY positions and printBody() depend on;
// printBody() then prints the code alone.
QString levelName(int level)
{
    switch (level) {
    case ConEmpPoDScreen::Partner: return QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV");
    case ConEmpPoDScreen::Category: return QStringLiteral("CATEGORIA.NOME");
    default: return QStringLiteral("' '");
    }
}

// Numbers the level fields from the second on: three levels give xParam, xParam1 and xParam2. The
// subtotal levels in sideTable() build the same names.
QString suffix(int i) { return i == 0 ? QString() : QString::number(i); }

// The table of one side for the chosen levels and basis: the receivable one
// is the grid's; the payable one gives the second SELECT the same columns.
ColumnTable sideTable(const LedgerSide& side, const Dialect& d, const QList<ChosenLevel>& levels, int basis)
{
    // Every column must be added for both sides in the same order, since UNION ALL matches columns
    // by position. Only the SQL expressions may depend on the side; fields and captions may depend
    // only on the levels and the basis.
    const LedgerRules r(side, d);
    const QString A = side.allocationTable;
    const bool pay = side.isPayable();
    using C = ScreenColumn;
    ColumnTable t;
    // Refers to the hidden Moeda column added further down, so that field has to stay in the table
    // under this name.
    t.currencyField = QStringLiteral("Moeda");
    // The levels come first, as a code and name pair each, which puts the code of level i at
    // SELECT position 2 * i + 1.
    for (int i = 0; i < levels.size(); ++i) {
        const int level = levels[i].level;
        t.add(C::text(QStringLiteral("xParam") + suffix(i), ConEmpPoDScreen::levelChoices().captions[level],
                      levelCode(level, side, d)));
        t.add(C::text(QStringLiteral("xDescParam") + suffix(i), QStringLiteral("Nome"), levelName(level)));
    }
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), A + QStringLiteral(".Serie")));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), A + QStringLiteral(".Numero")));
    t.add(C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), A + QStringLiteral(".Parcela")));
    if (hasBasisColumn(basis))
        t.add(C::date(QStringLiteral("Data"), basisTitle(basis), basisFilter(basis, side)));
    t.add(C::date(QStringLiteral("Emissao"), QStringLiteral("Emissão"), r.inst(QStringLiteral("Emissao"))));
    // The colour rule reads the Recebimento field of the same row, so that column must remain even
    // if the due date is all that matters to a reader.
    t.add(C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), r.inst(QStringLiteral("Vencimento")))
              .colored(OpenByDue(QStringLiteral("Recebimento"))));
    t.add(C::date(QStringLiteral("Recebimento"), QStringLiteral("Recebimento"), r.inst(QStringLiteral("Recebimento"))));
    t.add(C::integer(QStringLiteral("DIFERENCA"), QStringLiteral("Adt/Atr"), r.daysLateOrEarly()));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), r.doc(QStringLiteral("MOEDA"))));
    const QString gross = A + QStringLiteral(".Valor");
    // Net is value plus additions less discount on both sides; only the sign differs. With value
    // 100, discount 5 and addition 2, a receivable gives 97 and a payable -97. The parentheses are
    // needed so that the "* -1" added below applies to the whole sum and not just its last term.
    const QString net = pay ? u'(' + A + QStringLiteral(".Valor - ") + A + QStringLiteral(".ValorDesconto + ") + A
                                  + QStringLiteral(".ValorAcrescimo)")
                            : u'(' + A + QStringLiteral(".Valor + ") + A + QStringLiteral(".ValorAcrescimo - ") + A
                                  + QStringLiteral(".ValorDesconto)");
    t.add(C::amount(QStringLiteral("RESULTADO"), QStringLiteral("Valor Bruto"), 0,
                    pay ? gross + QStringLiteral(" * -1") : u'(' + gross + u')'));
    t.add(C::amount(QStringLiteral("RESULTADOL"), QStringLiteral("Valor Liq."), 1, pay ? net + QStringLiteral(" * -1") : net));
    t.add(C::joined(QStringLiteral("DocRef"), QStringLiteral("NumRef"), QStringLiteral("Documento Ref."),
                    r.doc(QStringLiteral("DocRef")), r.doc(QStringLiteral("NumRef"))));
    t.add(C::joined(QStringLiteral("DocumentoRec"), QStringLiteral("NumeroRec"), QStringLiteral("Documento Rec."),
                    r.inst(QStringLiteral("DoctoRecebimento")), r.inst(QStringLiteral("NumeroRecebimento"))));
    t.add(C::hiddenText(QStringLiteral("Unidade"), QStringLiteral("Unidade"), r.doc(QStringLiteral("CodigoUnidade"))));
    t.add(C::text(QStringLiteral("Historico"), QStringLiteral("Histórico"), r.doc(QStringLiteral("Historico"))));
    // Total rows where a totalled level changes (the levels above it break it too).
    int deepest = -1;
    // Finds the innermost level with a total. With three levels and only the second totalled,
    // deepest is 1: xParam is added with its flag off, xParam1 with it on, and the third is left
    // out. With none totalled it stays -1 and no subtotal level is added.
    for (int i = 0; i < levels.size(); ++i)
        if (levels[i].totalled)
            deepest = i;
    for (int i = 0; i <= deepest; ++i)
        t.levels << SubtotalLevel{QStringLiteral("xParam") + suffix(i), QStringLiteral("Total "), levels[i].totalled};
    return t;
}

} // namespace

const LevelChoices& ConEmpPoDScreen::levelChoices()
{
    // The order must follow the Level enum: sideTable() uses a level's number to index these
    // captions, and layoutOf() uses it to index kLevelHeadings.
    static const LevelChoices choices{{QStringLiteral("Empresa"), QStringLiteral("Aplicação"), QStringLiteral("Categoria"),
                                       QStringLiteral("Documento")}};
    return choices;
}

ScreenDefinition ConEmpPoDDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConEmpPoD");
    d.title = QStringLiteral("Posição Detalhado Contas a Pagar e Receber");
    d.reportTitle = QStringLiteral("POSIÇÃO DETALHADO CONTAS A PAGAR E RECEBER EM ");
    d.gridHint = QStringLiteral("Consultando documentos conforme parâmetros solicitados. Selecione a coluna para ordenação. "
                                "F2-Copia seleção");
    d.gridHintUnsorted = QStringLiteral("Consultando documentos conforme parâmetros solicitados. F2-Copia seleção");
    d.currency = CurrencyParam{};
    // The label is cleared because printTitle() already prints the currency at the end of the
    // report title, which is why that title ends in "EM ".
    d.currency->printLabel.clear();
    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    RangePair type = ranges::partnerType(QStringLiteral("T"),
                                         QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."));
    type.caption = QStringLiteral("Tipo");
    RangePair code = ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor ou igual ao final."));
    code.upperHint = QStringLiteral("Informe o Código da Empresa Final. F2 - Consulta Empresas");
    RangePair application = ranges::application(QStringLiteral("Aplicação inicial deve ser menor ou igual a final."));
    RangePair category = ranges::category(QStringLiteral("Categoria inicial deve ser menor ou igual a final."));
    RangePair document = ranges::documentType(QStringLiteral("Documento inicial deve ser menor ou igual a final."));
    document.lowerHint = QStringLiteral("Informe o Documento inicial. F2 - Consulta Documentos.");
    document.upperHint = QStringLiteral("Informe o Documento final. F2 - Consulta Documentos.");
    document.printLabel = QStringLiteral("DOCUMENTO DE: ");
    d.ranges = {unit, type, code, application, category, document};

    PeriodParam period;
    // The index in this list is the basis number that basisOf() returns, so captions and
    // basisHints must keep the same order as each other and as the date bases of ConEmpPoDScreen.
    const QStringList captions{QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Baixa"),
                               QStringLiteral("Programado"), QStringLiteral("Chegada"), QStringLiteral("Emissão/Chegada"),
                               QStringLiteral("Competência")};
    const QStringList basisHints{QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Recebimento/Pagamento"),
                                 QStringLiteral("Programada"), QStringLiteral("Chegada"),
                                 QStringLiteral("Emissão (CRB)/Chegada (CPG)"), QStringLiteral("Competência")};
    // Index 3 drops the "de " because its hint is an adjective: "pela data Programada", against
    // "pela data de Vencimento" for index 0.
    for (int i = 0; i < captions.size(); ++i)
        period.bases << DateBasis{captions[i], {}, QStringLiteral("Consulta será selecionada pela data ")
                                                        + (i == 3 ? QString() : QStringLiteral("de ")) + basisHints[i],
                                  captions[i].toUpper(), {}};
    d.period = period;

    const LevelChoices& levels = ConEmpPoDScreen::levelChoices();
    d.texts = levels.listParams();
    d.checks = {CheckGroup{kRevenues, QStringLiteral("Tipo"), {QStringLiteral("Receitas")}, {true},
                           QStringLiteral("Se deseja consultar as receitas marque esta opção"), {}},
                CheckGroup{kExpenses, {}, {QStringLiteral("Despesas")}, {true},
                           QStringLiteral("Se deseja consultar as despesas marque esta opção"), {}},
                StateBoxes(QStringLiteral("Tipo de Documento"), framemsg::NoMovementType), ForecastBox(),
                levels.totalBoxes()};
    // Checks are listed in the order they should run: currency, ranges, period, levels, then the
    // boxes. The ranges are named by stem, so a range added to d.ranges needs its own step here to
    // be checked in this sequence.
    d.checkOrder = {CheckStep::currency(), CheckStep::range(unit.stem), CheckStep::range(type.stem),
                    CheckStep::range(code.stem), CheckStep::range(application.stem), CheckStep::range(category.stem),
                    CheckStep::range(document.stem), CheckStep::period(),
                    CheckStep::customCheck([](const ScreenParams& p) { return ConEmpPoDScreen::levelChoices().check(p); }),
                    CheckStep::customCheck([](const ScreenParams& p) {
                        // An empty text means the check passed. statement() relies on this rule:
                        // with neither box ticked it would have no SELECT and return a bare ORDER
                        // BY.
                        return p.checked(kRevenues) || p.checked(kExpenses) ? QString() : framemsg::NoType;
                    }),
                    CheckStep::checks(kState)};
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Valor Bruto"), 0},
                TotalDef{QStringLiteral("txtTotalL"), QStringLiteral("Valor Liq."), 0}};
    d.legend = OverdueLegend();
    return d;
}

ConEmpPoDScreen::ConEmpPoDScreen() : QueryScreen(ConEmpPoDDefinition()) {}

QueryContext ConEmpPoDScreen::contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const
{
    return QueryContext{definition(), params, dialect, now, params.code(QStringLiteral("txtMoeda"))};
}

// The receivable side serves for the grid even when only expenses are listed, since the payable
// table has the same fields and captions and differs only in its SQL.
ColumnTable ConEmpPoDScreen::columnTable(const QueryContext& c) const
{
    return sideTable(LedgerSide::receivable(), c.dialect, levelChoices().chosen(c.params), basisOf(c.params));
}

// Builds one SELECT per ticked side, with the same levels and basis for both, and sorts the
// combined result by column position.
QString ConEmpPoDScreen::statement(const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    const Dialect& d = c.dialect;
    const ScreenDefinition& def = definition();
    const QList<ChosenLevel> levels = levelChoices().chosen(p);
    const int basis = basisOf(p);
    auto part = [&](const LedgerSide& side) {
        const LedgerRules r(side, d);
        const QString A = side.allocationTable, D = side.documentTable;
        QStringList where;
        where << D + QStringLiteral(".CodigoEmp = ") + c.text(Padded(session().CompanyCode, 2))
              << c.range(QStringLiteral("Unidade"), D + QStringLiteral(".CodigoUnidade"))
              << PartnerRange(def, p, D, d)
              << c.range(QStringLiteral("Documento"), A + QStringLiteral(".CodigoDocumento"))
              << r.documentValid() << ForecastExclusion(D, p) << r.partnerJoin() << r.documentJoin()
              << r.allocationJoin() << QStringLiteral("CATEGORIA.CODIGO = ") + A + QStringLiteral(".CodigoCategoria")
              << r.settlement(StateChoice(p))
              << RangeCondition::dates(basisFilter(basis, side), p.date(QStringLiteral("txtInicial")),
                                       p.date(QStringLiteral("txtFinal")))
                     .sql(d)
              << c.range(QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao"))
              << c.range(QStringLiteral("Categoria"), A + QStringLiteral(".CodigoCategoria"));
        // The tables are listed with commas, so the join conditions in the where list are all that
        // relates them; losing one would multiply the rows. They are inner joins, so an allocation
        // whose category is not in CATEGORIA doesn't appear.
        return QStringLiteral("SELECT ") + sideTable(side, d, levels, basis).selectList().join(QStringLiteral(", "))
            + QStringLiteral(" FROM ") + D + QStringLiteral(", ") + A + QStringLiteral(", ") + side.instalmentTable
            + QStringLiteral(", SUPAEMPR, CATEGORIA WHERE ") + andJoin(where);
    };
    // The chosen levels' codes, then the basis date, series and number.
    const ColumnTable table = sideTable(LedgerSide::receivable(), d, levels, basis);
    // Turns a field name into its SELECT position, counted from 1 as SQL does. An unknown field
    // gives an empty text, which would break the ORDER BY; the names asked for below are ones
    // sideTable() adds, with "Data" asked for only when the basis has that column.
    auto position = [&](const QString& field) {
        for (int i = 0; i < table.columns.size(); ++i)
            if (table.columns[i].field == field)
                return QString::number(i + 1);
        return QString();
    };
    // Level codes must lead the sort so that rows of one group are adjacent and each subtotal
    // closes once. With two levels and the planned basis the columns are 1 to 4 for the levels, 5
    // series, 6 number, 7 instalment and 8 "Data", giving ORDER BY 1, 3, 8, 5, 6.
    QStringList order;
    for (int i = 0; i < levels.size(); ++i)
        order << QString::number(2 * i + 1);
    order << position(hasBasisColumn(basis)                                       ? QStringLiteral("Data")
                      : basis == Issue || basis == IssueOrArrival               ? QStringLiteral("Emissao")
                      : basis == Settlement_                                    ? QStringLiteral("Recebimento")
                                                                                : QStringLiteral("Vencimento"))
          << position(QStringLiteral("Serie")) << position(QStringLiteral("Numero"));
    QStringList parts;
    if (p.checked(kRevenues))
        parts << part(LedgerSide::receivable());
    if (p.checked(kExpenses))
        parts << part(LedgerSide::payable());
    // UNION ALL keeps identical rows, which a plain UNION would merge and so lower the totals. The
    // ORDER BY applies to the whole union, where the sides' own table names can't be used, hence
    // the positions.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

QString ConEmpPoDScreen::printTitle(const ScreenParams& p) const
{
    // The title carries the currency, the document state and whether forecasts are included, so
    // those choices are not repeated in parameterLines().
    return definition().reportTitle + p.code(QStringLiteral("txtMoeda")) + StateSuffix(p)
        + (p.checked(kForecast) ? QStringLiteral(" - COM PREVISÃO") : QStringLiteral(" - SEM PREVISÃO"));
}

QStringList ConEmpPoDScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    // Picks the printed name of the chosen date, so the period line says which date the limits
    // apply to, for example VENCIMENTO.
    const DateBasis& basis = d.period->bases.at(basisOf(p));
    return {PeriodPrintLine(basis.printedName, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal"))),
            RangePrintLine(d, p, QStringLiteral("Unidade")),
            QStringLiteral("EMPRESA  DE: ") + PartnerRangeText(d, p),
            RangePrintLine(d, p, QStringLiteral("Aplicação")),
            RangePrintLine(d, p, QStringLiteral("Categoria")),
            RangePrintLine(d, p, QStringLiteral("Documento"))};
}

namespace {

// Where the first heading line puts its parts for the chosen levels and basis.
struct Layout {
    // Positions are character offsets from the start of the line, counted from 0, and are recorded
    // while the heading is being built.
    QString heading;
    QList<int> levelStart;
    int key = 0;          // start of kKeyHeading
    int basis = -1;       // start of the basis date, -1: none
    int dates = 0;        // start of kDatesHeading
    // The title must occur in kDatesHeading exactly as written, accents included, and its first
    // occurrence counts.
    int at(const QString& title) const { return dates + int(kDatesHeading.indexOf(title)); }
    // Gives the last character of a title, for right-aligned cells. ATRASO starts at 35 in
    // kDatesHeading and has 6 characters, so its figures end at dates + 40.
    int endOf(const QString& title) const { return at(title) + int(title.size()) - 1; }
};

// Each start is the heading's length just before its part is added, so the order of these steps is
// the order of the printed columns. With Documento as the only level, the level starts at 0 and
// the key part at 11, the width of "DOCUMENTO  ".
Layout layoutOf(const ScreenParams& p)
{
    Layout l;
    for (const ChosenLevel& level : ConEmpPoDScreen::levelChoices().chosen(p)) {
        l.levelStart << int(l.heading.size());
        l.heading += kLevelHeadings[level.level];
    }
    l.key = int(l.heading.size());
    l.heading += kKeyHeading;
    const int basis = basisOf(p);
    if (hasBasisColumn(basis)) {
        l.basis = int(l.heading.size());
        l.heading += basisHeading(basis);
    }
    l.dates = int(l.heading.size());
    l.heading += kDatesHeading;
    return l;
}

} // namespace

QStringList ConEmpPoDScreen::columnHeadings(const ScreenParams& p) const
{
    return {layoutOf(p).heading, kSecondHeading};
}

// Gives the right edge for printing the grand totals, index 0 for gross and any other for net, so
// they fall under the columns of the rows.
int ConEmpPoDScreen::totalPrintEnd(int index) const
{
    // After a run the captured parameters are used, because the positions depend on the levels and
    // basis of the rows listed and not on what the form holds now.
    const Layout l = layoutOf(hasRun() ? captured() : params());
    return index == 0 ? l.endOf(QStringLiteral("VALOR TÍTULO")) : l.endOf(QStringLiteral("VALOR LÍQUIDO"));
}

// Prints from the grid's cells and doesn't query again. Returns false when a stop is requested,
// which is tested before each row so that a document's two lines are not split by it.
bool ConEmpPoDScreen::printBody(PrintContext& context)
{
    const GridModel& m = model();
    const ScreenParams& p = context.params();
    const Layout l = layoutOf(p);
    const QList<ChosenLevel> levels = levelChoices().chosen(p);
    const int n = int(levels.size());
    // Shown columns: two a level, then Série, Número, Parc., [basis], Emissão, Vencimento,
    // Recebimento, Adt/Atr, Valor Bruto, Valor Liq., Documento Ref., Documento Rec., Histórico.
    const int key = 2 * n;
    const int dates = key + 3 + (l.basis >= 0 ? 1 : 0);
    // Indexes count shown columns only, so the hidden Moeda and Unidade are skipped. With two
    // levels and a basis column: key 4, basis 7, dates 8, gross 12, net 13, ref 14, rec 15,
    // history 16. A column shown, hidden or moved in sideTable() must be reflected here.
    const int gross = dates + 4, net = gross + 1, ref = net + 1, rec = ref + 1, history = rec + 1;
    for (int row = 0; row < m.rowCount(); ++row) {
        if (context.stopRequested())
            return false;
        if (m.isTotalRow(row)) {
            // Total rows print as the grid shows them.
            context.line(PrintLine()
                             .at(0, m.cellText(row, 0))
                             .right(l.endOf(QStringLiteral("VALOR TÍTULO")), m.cellText(row, gross))
                             .right(l.endOf(QStringLiteral("VALOR LÍQUIDO")), m.cellText(row, net)));
            continue;
        }
        // Covers the two lines written for each document, and so comes before the first of them.
        context.keep(2);
        PrintLine first;
        for (int i = 0; i < n; ++i) {
            const QString code = m.cellText(row, 2 * i), name = m.cellText(row, 2 * i + 1);
            // One character less than the heading leaves a blank before the next column; a
            // document type gets 10 of its 11 characters. Code and name are cut together, so a
            // long name loses its end and the code stays readable.
            const int width = int(kLevelHeadings[levels[i].level].size()) - 1;
            first.at(l.levelStart[i], Fit(name.trimmed().isEmpty() ? code : code + u' ' + name, width));
        }
        first.at(l.key + int(kKeyHeading.indexOf(QStringLiteral("SÉR"))), Fit(m.cellText(row, key), 3))
            .at(l.key + int(kKeyHeading.indexOf(QStringLiteral("NÚMERO"))), Fit(m.cellText(row, key + 1), 8))
            .at(l.key + int(kKeyHeading.indexOf(QStringLiteral("PC"))), Fit(m.cellText(row, key + 2), 2));
        // The basis date sits right after the three key cells, and its column exists only when
        // layoutOf() reserved a place for it.
        if (l.basis >= 0)
            first.at(l.basis, m.cellText(row, key + 3));
        first.at(l.at(QStringLiteral("EMISSÃO")), m.cellText(row, dates))
            .at(l.at(QStringLiteral("VENCIMENTO")), m.cellText(row, dates + 1))
            .at(l.at(QStringLiteral("RECEBTO.")), m.cellText(row, dates + 2))
            .right(l.endOf(QStringLiteral("ATRASO")), m.cellText(row, dates + 3))
            .right(l.endOf(QStringLiteral("VALOR TÍTULO")), m.cellText(row, gross))
            .right(l.endOf(QStringLiteral("VALOR LÍQUIDO")), m.cellText(row, net));
        context.line(first);
        // The settlement document is printed before the reference document, the reverse of the
        // grid's order, to match kSecondHeading. Widths 21 and 31 leave one blank before positions
        // 50 and 82; the history comes last and is not cut here.
        context.line(PrintLine()
                         .at(28, Fit(m.cellText(row, rec), 21))
                         .at(50, Fit(m.cellText(row, ref), 31))
                         .at(82, m.cellText(row, history)));
    }
    return true;
}

} // namespace fin
