/*
 * Runs the summaries that add up instalments or their allocation lines by a grouping the user
 * picks, such as partner, category, bank or document. A GroupSummaryWindow holds a window's texts,
 * date bases and groupings as data, and definitionOf turns it into fields and checks. On a run,
 * grouping() picks the SummaryGrouping whose SQL pieces statement() assembles, and the grid merges
 * the rows by type and code. drillFor sends a row's type and code back to drillStatement, which
 * reuses the conditions of shared(). The order of the groupings and bases is part of the contract,
 * because options, ranges and titles refer to them by index.
 */
#include "queries/summaries/GroupSummary.h"

#include "db/Schema.h"
#include "platform/Grid.h"
#include "queries/summaries/SummaryKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace summaries;

namespace {

const QString kAmountMask = QStringLiteral("#,###,###,##0.00");

// Shortens the tables below. The one-argument basis(params) called in the screen's methods is a
// different function: it returns a pointer to the chosen basis, or null.
DateBasis basis(const QString& caption, const QString& column, const QString& hint, const QString& printed)
{
    return DateBasis{caption, column, hint, printed, {}};
}

// The order is fixed, because drillFor uses the position of the chosen basis to pick a title from
// its own list: 0 due date, 1 issue date, 2 settlement, 3 planned date. The planned date goes
// last, so leaving it out does not shift the others.
QList<DateBasis> bases(const LedgerSide& side, bool planned)
{
    const QString I = side.instalmentTable + u'.';
    // Caption and printed name follow the ledger, but the column read below is Recebimento on both
    // sides.
    const QString settle = side.isReceivable() ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
    const QString by = QStringLiteral("Consulta será selecionada pela data de ");
    QList<DateBasis> b{basis(QStringLiteral("Vencimento"), I + QStringLiteral("Vencimento"), by + QStringLiteral("Vencimento"),
                             QStringLiteral("VENCIMENTO")),
                       basis(QStringLiteral("Emissão"), I + QStringLiteral("Emissao"), by + QStringLiteral("Emissão"),
                             QStringLiteral("EMISSÃO")),
                       basis(settle, I + QStringLiteral("Recebimento"), by + settle, settle.toUpper())};
    if (planned)
        b << basis(QStringLiteral("Programado"), I + QStringLiteral("Programada"),
                   QStringLiteral("Consulta será selecionada pela data Programada"), QStringLiteral("PROGRAMADO"));
    return b;
}

// The partner / application / category / class groupings of a side.
QList<SummaryGrouping> partnerGroupings(const LedgerSide& side)
{
    const QString D = side.documentTable, A = side.allocationTable;
    const bool rec = side.isReceivable();
    SummaryGrouping partner;
    partner.option = rec ? QStringLiteral("Devedor") : QStringLiteral("Credores");
    partner.nameTitle = QStringLiteral("Empresa");
    partner.printWord = rec ? QStringLiteral(" DEVEDORES EM ") : QStringLiteral(" CREDORES EM ");
    partner.heading = QStringLiteral("EMPRESA");
    partner.type = QStringLiteral("AEMPR_TIPO");
    partner.code = QStringLiteral("AEMPR_CODIGO");
    partner.name = QStringLiteral("AEMPR_NOME_ABREV");
    // No join is listed for this table. statement() adds partnerJoin() itself when the first range
    // stem is TipoEmpresa, and drillStatement adds it for any grouping.
    partner.tables = {QStringLiteral("SUPAEMPR")};
    partner.groupBy = {QStringLiteral("AEMPR_TIPO"), QStringLiteral("AEMPR_CODIGO"), QStringLiteral("AEMPR_NOME_ABREV")};
    // The summary groups by the partner table's own columns, while the drill-down filters on the
    // document's columns, which the partner join links to them. The widths below are the lengths
    // to which the clicked type and code are padded before that comparison.
    partner.drillType = D + QStringLiteral(".TipoEmpresa");
    partner.drillCode = D + QStringLiteral(".CodigoEmpresa");
    partner.typeWidth = 1;
    partner.codeWidth = 5;
    partner.ninthTitle = QStringLiteral("Parc.");
    partner.rangeStems = {QStringLiteral("TipoEmpresa"), QStringLiteral("CódigoEmpresa")};
    partner.rangeLabel = QStringLiteral("EMPRESA DE: ");

    SummaryGrouping application;
    application.option = QStringLiteral("Aplicação");
    application.nameTitle = QStringLiteral("Aplicação");
    application.printWord = QStringLiteral(" APLICAÇÃO EM ");
    application.heading = QStringLiteral("APLICAÇÃO");
    // Makes statement(), shared() and drillStatement read the allocation table in place of the
    // instalment table, because one instalment can be split over several applications and
    // categories.
    application.allocation = true;
    // A constant keeps the Tipo column in the select list for a grouping that has no type. It
    // needs no entry in groupBy, and with drillType left unset the drill-down adds no condition on
    // it.
    application.type = QStringLiteral("''");
    application.code = A + QStringLiteral(".CodigoAplicacao");
    application.name = QStringLiteral("GRLAAPLC.AAPLC_DESCRICAO");
    application.tables = {QStringLiteral("GRLAAPLC")};
    application.joins = {A + QStringLiteral(".CodigoAplicacao = GRLAAPLC.AAPLC_CODIGO")};
    application.groupBy = {A + QStringLiteral(".CodigoAplicacao"), QStringLiteral("GRLAAPLC.AAPLC_DESCRICAO")};
    application.drillCode = A + QStringLiteral(".CODIGOAPLICACAO");
    application.codeWidth = 15;
    // Shown in the drill-down where instalment rows show their number. The titles of one
    // application are told apart by category, and those of a category by application.
    application.lineColumn = A + QStringLiteral(".CodigoCategoria");
    application.ninthTitle = QStringLiteral("Categoria");
    application.viewerName = QStringLiteral("Nome");
    application.rangeStems = {QStringLiteral("Aplicação")};
    application.rangeLabel = QStringLiteral("APLICAÇÃO DE: ");

    // Copied from application, so allocation, the constant type and viewerName carry over. A
    // change to those fields above reaches the category and, through it, the class.
    SummaryGrouping category = application;
    category.option = QStringLiteral("Categoria");
    category.nameTitle = QStringLiteral("Categoria");
    category.printWord = QStringLiteral(" CATEGORIA EM ");
    category.heading = QStringLiteral("CATEGORIA");
    category.code = A + QStringLiteral(".CodigoCategoria");
    category.name = QStringLiteral("CATEGORIA.NOME");
    category.tables = {QStringLiteral("CATEGORIA")};
    category.joins = {QStringLiteral("CATEGORIA.CODIGO = ") + A + QStringLiteral(".CodigoCategoria")};
    category.groupBy = {A + QStringLiteral(".CodigoCategoria"), QStringLiteral("CATEGORIA.NOME")};
    category.drillCode = A + QStringLiteral(".CodigoCategoria");
    category.codeWidth = 2;
    category.lineColumn = A + QStringLiteral(".CodigoAplicacao");
    category.ninthTitle = QStringLiteral("Aplicação");
    category.rangeStems = {QStringLiteral("Categoria")};
    category.rangeLabel = QStringLiteral("CATEGORIA DE: ");

    // Copied from category, which leaves the code width of 2, the application as line column and
    // the range stem Categoria in place. The class therefore takes its limits from the category's
    // input fields, while shared() compares them with this grouping's own code, CATEGORIA.CLASSE.
    SummaryGrouping classes = category;
    classes.option = QStringLiteral("Classe");
    classes.nameTitle = QStringLiteral("Classe");
    classes.printWord = QStringLiteral(" CLASSES EM ");
    classes.heading = QStringLiteral("CLASSE");
    classes.code = QStringLiteral("CATEGORIA.CLASSE");
    classes.name = QStringLiteral("CLASSECATEGORIA.NOME");
    classes.tables = {QStringLiteral("CLASSECATEGORIA"), QStringLiteral("CATEGORIA")};
    // Allocation lines hold a category but no class, so the class is reached in two steps, from
    // the line to CATEGORIA and from there to CLASSECATEGORIA.
    classes.joins = {QStringLiteral("CATEGORIA.CLASSE = CLASSECATEGORIA.Codigo"),
                     QStringLiteral("CATEGORIA.CODIGO = ") + A + QStringLiteral(".CodigoCategoria")};
    classes.groupBy = {QStringLiteral("CATEGORIA.CLASSE"), QStringLiteral("CLASSECATEGORIA.NOME")};
    classes.drillCode = QStringLiteral("CATEGORIA.CLASSE");
    classes.rangeLabel = QStringLiteral("CLASSE DE: ");
    // definitionOf enables the input ranges by these positions: 0 for partner, 1 for application,
    // 2 and 3 for the shared category fields. Reordering the list without changing it there would
    // open the wrong fields.
    return {partner, application, category, classes};
}

// The bank / portfolio or payment form / issuing and settling document groupings.
QList<SummaryGrouping> bankGroupings(const LedgerSide& side)
{
    const QString I = side.instalmentTable, D = side.documentTable, P = side.portfolioTable;
    const bool rec = side.isReceivable();
    // Receivables are grouped by the bank in charge of collection, payables by the bank recorded
    // with the settlement. The same column serves the join and the drill-down, so a row and its
    // titles use one notion of bank.
    const QString bank = I + (rec ? QStringLiteral(".BancoCobranca") : QStringLiteral(".BancoRecebimento"));
    SummaryGrouping base;
    base.type = QStringLiteral("''");
    base.ninthTitle = QStringLiteral("Parc.");
    base.viewerName = QStringLiteral("Nome");

    SummaryGrouping byBank = base;
    byBank.option = rec ? QStringLiteral("Banco Cobrança") : QStringLiteral("Banco Recebimento");
    byBank.nameTitle = rec ? QStringLiteral("Banco de Recebimento") : QStringLiteral("Banco de Pagamento");
    byBank.printWord = rec ? QStringLiteral(" BANCO COBRANÇA EM ") : QStringLiteral(" BANCO DE PAGAMENTO EM ");
    byBank.heading = rec ? QStringLiteral("BANCO COBRANÇA") : QStringLiteral("BANCO PAGAMENTO");
    byBank.code = QStringLiteral("BANCO.CODIGO");
    byBank.name = QStringLiteral("BANCO.NOME");
    byBank.tables = {QStringLiteral("BANCO")};
    // These are inner joins, so an instalment whose bank is not registered for its company appears
    // in no group and is missing from the total.
    byBank.joins = {QStringLiteral("BANCO.CODIGOEMP = ") + I + QStringLiteral(".CodigoEmp"),
                    QStringLiteral("BANCO.CODIGO = ") + bank};
    byBank.groupBy = {QStringLiteral("BANCO.CODIGO"), QStringLiteral("BANCO.NOME")};
    byBank.drillCode = bank;
    byBank.codeWidth = 3;

    SummaryGrouping portfolio = base;
    portfolio.option = rec ? QStringLiteral("Banco/Carteira Cob.") : QStringLiteral("Banco/Forma de Pagamento");
    portfolio.nameTitle = rec ? QStringLiteral("Carteira de Cobrança") : QStringLiteral("Forma de Pagamento");
    portfolio.printWord = rec ? QStringLiteral(" BANCO/CARTEIRA COBRANÇA EM ") : QStringLiteral(" BANCO/FORMA DE PAGAMENTO EM ");
    portfolio.heading = rec ? QStringLiteral("BNC CARTEIRA COBRANÇA") : QStringLiteral("BNC FORMA DE PAGAMENTO");
    // The portfolio's code is read together with its bank: the bank fills the type column and the
    // portfolio the code column. Portfolio 01 of banks 001 and 002 gives two rows, since both
    // columns are in groupBy.
    portfolio.type = P + QStringLiteral(".CODIGOBANCO");
    portfolio.code = P + QStringLiteral(".CODIGO");
    portfolio.name = P + QStringLiteral(".DESCRICAO");
    portfolio.tables = {P};
    portfolio.joins = {P + QStringLiteral(".CODIGOEMP = ") + I + QStringLiteral(".CodigoEmp"),
                       P + QStringLiteral(".CODIGOBANCO = ") + bank,
                       P + QStringLiteral(".CODIGO = ") + I + QStringLiteral(".CodigoCarteira")};
    portfolio.groupBy = {P + QStringLiteral(".CODIGOBANCO"), P + QStringLiteral(".CODIGO"), P + QStringLiteral(".DESCRICAO")};
    // Both drill columns are taken from the instalment. The joins above make them equal to the
    // portfolio's bank and code, so filtering on them finds the rows that were summed.
    portfolio.drillType = bank;
    portfolio.drillCode = I + QStringLiteral(".CodigoCarteira");
    portfolio.typeWidth = 3;
    portfolio.codeWidth = 2;

    SummaryGrouping issued = base;
    issued.option = QStringLiteral("Doc. Emissão");
    issued.nameTitle = QStringLiteral("Documento de Emissão");
    issued.printWord = QStringLiteral(" DOCUMENTO DE EMISSÃO EM ");
    issued.heading = QStringLiteral("DOCUMENTO DE EMISSÃO");
    issued.code = D + QStringLiteral(".CodigoDocumento");
    issued.name = QStringLiteral("DOCUMENTO.NOME");
    issued.tables = {QStringLiteral("DOCUMENTO")};
    issued.joins = {QStringLiteral("DOCUMENTO.CODIGOEMP = ") + D + QStringLiteral(".CodigoEmp"),
                    QStringLiteral("DOCUMENTO.CODIGO = ") + D + QStringLiteral(".CodigoDocumento")};
    issued.groupBy = {D + QStringLiteral(".CodigoDocumento"), QStringLiteral("DOCUMENTO.NOME")};
    issued.drillCode = D + QStringLiteral(".CodigoDocumento");
    issued.codeWidth = 10;

    // Copied from issued, so the name column, the DOCUMENTO table and the code width of 10 stay.
    // The joins, grouping and drill column are replaced to follow the document recorded at
    // settlement, which is stored with the instalment and not with the document.
    SummaryGrouping settling = issued;
    settling.option = rec ? QStringLiteral("Doc. Recebimento") : QStringLiteral("Doc. Pagamento");
    settling.nameTitle = rec ? QStringLiteral("Documento de Recebimento") : QStringLiteral("Documento de Pagamento");
    settling.printWord = rec ? QStringLiteral(" DOCUMENTO DE RECEBIMENTO EM ") : QStringLiteral(" DOCUMENTO DE PAGAMENTO EM ");
    settling.heading = rec ? QStringLiteral("DOCUMENTO DE RECEBIMENTO") : QStringLiteral("DOCUMENTO DE PAGAMENTO");
    settling.code = I + QStringLiteral(".DOCTORECEBIMENTO");
    settling.joins = {QStringLiteral("DOCUMENTO.CODIGOEMP = ") + I + QStringLiteral(".CodigoEmp"),
                      QStringLiteral("DOCUMENTO.CODIGO = ") + I + QStringLiteral(".DOCTORECEBIMENTO")};
    settling.groupBy = {I + QStringLiteral(".DOCTORECEBIMENTO"), QStringLiteral("DOCUMENTO.NOME")};
    settling.drillCode = I + QStringLiteral(".DoctoRecebimento");
    return {byBank, portfolio, issued, settling};
}

GroupSummaryWindow partnerWindow(LedgerKind kind)
{
    const LedgerSide& side = LedgerSide::of(kind);
    const bool rec = kind == LedgerKind::Receivable;
    GroupSummaryWindow w;
    w.side = &side;
    w.formName = rec ? QStringLiteral("frmConRclCri") : QStringLiteral("frmConPfoCri");
    w.title = rec ? QStringLiteral("Resumo por Cliente/Aplicação/Categoria") : QStringLiteral("Resumo por Forn./Aplicação/Categoria");
    w.typeTitle = QStringLiteral("Tipo");
    // Entry 0 is the company heading and entry 1 the group heading; printTitle picks between them
    // by the scope option.
    w.titleHeads = rec ? QStringList{QStringLiteral("RESUMO NA EMPRESA DO CONTAS A RECEBER POR"),
                                     QStringLiteral("RESUMO NO GRUPO   DO CONTAS A RECEBER POR")}
                       : QStringList{QStringLiteral("RESUMO NA EMPRESA DO CONTAS A PAGAR POR"),
                                     QStringLiteral("RESUMO NO GRUPO DO CONTAS A PAGAR POR")};
    w.stateSpace = rec ? QString() : QStringLiteral(" ");
    w.groupings = partnerGroupings(side);
    w.bases = bases(side, false);
    w.refusedState = QStringLiteral("Pelo menos um tipo de movimento deve ser escolhido");
    w.gridHint = rec ? QStringLiteral("Selecione o registro para consultar os documentos associados. Selecione o campo para "
                                      "ordenação. F2-Copia seleção")
                     : QStringLiteral("Selecione o registro para consultar os documentos associados. Selecione a coluna "
                                      "para ordenação. F2-Copia seleção");
    return w;
}

GroupSummaryWindow bankWindow(LedgerKind kind)
{
    const LedgerSide& side = LedgerSide::of(kind);
    const bool rec = kind == LedgerKind::Receivable;
    GroupSummaryWindow w;
    w.side = &side;
    w.formName = rec ? QStringLiteral("frmConRecBcd") : QStringLiteral("frmConPagBcd");
    w.title = rec ? QStringLiteral("Resumo por Banco/Carteira/Documento")
                  : QStringLiteral("Resumo por Banco/Forma de Pagamento/Documento");
    w.typeTitle = QStringLiteral("Banco");
    w.titleHeads = rec ? QStringList{QStringLiteral("RESUMO NA EMPRESA DO CONTAS A RECEBER POR"),
                                     QStringLiteral("RESUMO NO GRUPO   DO CONTAS A RECEBER POR")}
                       : QStringList{QStringLiteral("RESUMO NA EMPRESA DO CONTAS A PAGAR POR"),
                                     QStringLiteral("RESUMO NO GRUPO   DO CONTAS A PAGAR POR")};
    w.groupings = bankGroupings(side);
    w.bases = bases(side, true);
    // This window insists on both dates and prints them in the padded form of parameterLines.
    // partnerWindow sets neither flag.
    w.datesRequired = true;
    w.paddedDateLine = true;
    w.refusedState = QStringLiteral("Um tipo de movimento deve ser escolhido");
    w.gridHint = QStringLiteral(
        "Selecione o registro para consultar os documentos associados. Selecione o campo para ordenação. F2-Copia seleção");
    return w;
}

ScreenDefinition definitionOf(const GroupSummaryWindow& w)
{
    const bool rec = w.side->isReceivable();
    // The first grouping stands for the whole window: if it names range fields, the four ranges
    // below are created. The bank groupings name none, so their window is checked for period and
    // currency alone.
    const bool partners = !w.groupings.isEmpty() && !w.groupings[0].rangeStems.isEmpty();
    ScreenDefinition d;
    d.formName = w.formName;
    d.title = w.title;
    d.reportTitle = w.titleHeads.value(0);
    QStringList captions;
    // Captions are taken in the order of the groupings, so the chosen option number is the index
    // that grouping() looks up.
    for (const SummaryGrouping& g : w.groupings)
        captions << g.option;
    d.options = {OptionGroup{kGrouping, QStringLiteral("Tipo "), captions, 0, QStringLiteral("Escolha um tipo "), {}},
                 ScopeOption()};
    d.checks = {StateChecks(w.refusedState)};
    PeriodParam period;
    period.bases = w.bases;
    period.required = w.datesRequired;
    d.period = period;
    d.currency = CurrencyParam{};
    QList<CheckStep> order{CheckStep::period()};
    if (partners) {
        RangePair type = ranges::partnerType(rec ? QStringLiteral("C") : QStringLiteral("T"),
                                             QStringLiteral("Tipo de Empresa Final deve ser maior ou igual a Tipo de Empresa inicial"));
        type.caption = QStringLiteral("Tipo");
        type.lowerHint = QStringLiteral("Informe o Tipo da Empresa inicial");
        type.upperHint = rec ? QStringLiteral("Informe o tipo da Empresa final") : QStringLiteral("Informe o Tipo da Empresa final");
        RangePair code = ranges::partnerCode(
            QStringLiteral("Código de Empresa Final deve ser maior ou igual a Código de Empresa inicial"));
        code.lowerHint = QStringLiteral("Informe o Código da Empresa inicial. F2 - Consulta Empresas");
        code.upperHint = QStringLiteral("Informe o Código da Empresa Final. F2 - Consulta Empresas");
        RangePair application = ranges::application(QStringLiteral("Aplicação Final deve ser maior ou igual a Aplicação inicial"));
        application.lowerHint = QStringLiteral("Informe a Aplicação Inicial. F2 - Consulta Aplicações");
        application.upperHint = QStringLiteral("Informe a Aplicação Final. F2 - Consulta Aplicações");
        RangePair category = ranges::category(QStringLiteral("Código Final deve ser maior ou igual a Código inicial"));
        category.lowerHint = QStringLiteral("Informe o Categoria Inicial. F2 - Consulta Categorias");
        category.upperHint = QStringLiteral("Informe o Categoria Final. F2 - Consulta Categorias");
        const RangePair::Variant categories{QStringLiteral("Categoria"), category.lowerHint, category.upperHint};
        category.followsOption = kGrouping;
        // One entry per grouping option, chosen through followsOption. The first three are alike;
        // the fourth, for classes, changes the hints and has its own lookup on CLASSECATEGORIA,
        // because the same two fields then take class codes.
        category.variants = {categories, categories, categories,
                             {QStringLiteral("Categoria"), QStringLiteral("Informe a Classe Inicial. F2 - Consulta Classes de Categorias"),
                              QStringLiteral("Informe a Classe Final. F2 - Consulta Classes de Categorias"),
                              CodeLookup{QStringLiteral("Selecione uma Classe de Categoria"),
                                         QStringLiteral("SELECT CODIGO AS CODIGO, NOME AS NOME FROM CLASSECATEGORIA ORDER BY NOME")}}};
        // The frames follow the grouping option: type and code are open for 0, application for 1,
        // category for 2 and also for 3. shared() applies the range of the chosen grouping and
        // does not read what the other fields hold.
        type.enabledBy = code.enabledBy = application.enabledBy = category.enabledBy = kGrouping;
        type.enabledWhen = code.enabledWhen = 0;
        application.enabledWhen = 1;
        category.enabledWhen = 2;
        category.enabledAlso = {3};
        d.ranges = {type, code, application, category};
        for (const RangePair& r : d.ranges)
            order << CheckStep::range(r.stem);
    }
    order << CheckStep::currency();
    d.checkOrder = order;
    // 155 is also where columnHeadings ends VALOR and printRow ends the amount, so the total lines
    // up with its column.
    d.totals = {TotalDef{QStringLiteral("TxtTotal"), kTotalCaption, 155}};
    d.gridHint = w.gridHint;
    d.gridCaption = rec ? QStringLiteral("Documentos a Receber/Recebidos") : QStringLiteral("Documentos a Pagar/Pagos");
    d.capacityMessage = kCapacityNarrow;
    return d;
}

} // namespace

// The first call builds the windows of both ledgers, and they live until the program ends, so the
// returned reference stays valid for the screens made from it.
const GroupSummaryWindow& PartnerSummaryWindow(LedgerKind kind)
{
    static const GroupSummaryWindow rec = partnerWindow(LedgerKind::Receivable);
    static const GroupSummaryWindow pay = partnerWindow(LedgerKind::Payable);
    return kind == LedgerKind::Receivable ? rec : pay;
}

const GroupSummaryWindow& BankSummaryWindow(LedgerKind kind)
{
    static const GroupSummaryWindow rec = bankWindow(LedgerKind::Receivable);
    static const GroupSummaryWindow pay = bankWindow(LedgerKind::Payable);
    return kind == LedgerKind::Receivable ? rec : pay;
}

GroupSummaryScreen::GroupSummaryScreen(const GroupSummaryWindow& window)
    : QueryScreen(definitionOf(window)), m_window(window)
{
}

const SummaryGrouping& GroupSummaryScreen::grouping(const ScreenParams& params) const
{
    // An option outside the list, such as -1 when none is chosen, falls back to the first
    // grouping. The window must have at least one, since at() needs a valid index.
    const int i = params.option(kGrouping);
    return m_window.groupings.at(i >= 0 && i < m_window.groupings.size() ? i : 0);
}

QString GroupSummaryScreen::dateColumn(const ScreenParams& params, const SummaryGrouping& g) const
{
    const DateBasis* b = basis(params);
    // The bases name instalment columns, so the part up to the dot is cut off and the table being
    // summed is put in front. With a settlement basis, the text after the dot is Recebimento,
    // which becomes a column of the allocation table for a category. With no basis chosen the due
    // date is used.
    const QString column = b ? b->column.mid(b->column.indexOf(u'.') + 1) : QStringLiteral("Vencimento");
    return (g.allocation ? m_window.side->allocationTable : m_window.side->instalmentTable) + u'.' + column;
}

ColumnTable GroupSummaryScreen::columnTable(const QueryContext& c) const
{
    const SummaryGrouping& g = grouping(c.params);
    using C = ScreenColumn;
    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    t.conversion = ConversionDate::RowDate;
    // Rows are converted at the settlement date. An open instalment has none, so the due date
    // takes its place. Neither field is a grid column, but statement() has to keep selecting both
    // under these names.
    t.conversionField = QStringLiteral("Recebimento");
    t.conversionFallback = QStringLiteral("Vencimento");
    t.add(C::text(QStringLiteral("Tipo"), m_window.typeTitle));
    t.add(C::text(QStringLiteral("Codigo"), QStringLiteral("Código")));
    t.add(C::text(QStringLiteral("Nome"), g.nameTitle));
    t.add(C::amount(QStringLiteral("VALORTOTAL"), QStringLiteral("Valor"), 0).masked(kAmountMask));
    // SQL returns one row per code, currency, due date and settlement date, so that each can be
    // converted at its own rate. Here they become one: a partner with three due dates gives three
    // rows in SQL and a single one in the grid.
    t.groupBy = {QStringLiteral("Tipo"), QStringLiteral("Codigo")};
    return t;
}

// Builds the conditions for the summary and its drill-down alike: joins, scope, period, state and
// the grouping's range. A filter added to one statement alone would make a row's value differ from
// the sum of the titles behind it.
QStringList GroupSummaryScreen::shared(const QueryContext& c, const SummaryGrouping& g) const
{
    const LedgerSide& L = *m_window.side;
    const QString rows = g.allocation ? L.allocationTable : L.instalmentTable;
    // These rules are bound to the table being summed, so the join to the document starts from
    // allocation lines or instalments as the grouping requires. The plain rules below work on the
    // instalment table.
    const LedgerRules lineToDocument(L, c.dialect, rows);
    const LedgerRules rules(L, c.dialect);
    QStringList where;
    where << lineToDocument.documentJoin();
    where << ScopeOf(c.params, c.dialect).condition(L.documentTable + QStringLiteral(".CodigoEmp"));
    where << rules.documentValid();
    where << c.period(dateColumn(c.params, g));
    const Settlement state = StateOf(c.params);
    if (g.allocation) {
        const LedgerRules lines(L, c.dialect, L.allocationTable);
        // The open or settled test is made on the allocation line itself. When both states are
        // wanted no test is added, yet lines of cancelled instalments are still removed by the
        // condition that follows.
        if (state != Settlement::Both)
            where << (state == Settlement::Open ? lines.open() : lines.settled());
        // A line of an instalment settled by cancellation, on the instalment's whole key.
        where << QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + L.instalmentTable + QStringLiteral(" WHERE ")
                     + rules.allocationJoin() + QStringLiteral(" AND ") + rules.settledByCancellation() + u')';
    } else {
        where << rules.settlement(state);
    }
    // The grouping's own range, when its frame is the enabled one.
    const ScreenDefinition& d = definition();
    if (!g.rangeStems.isEmpty()) {
        const QString& stem = g.rangeStems[0];
        // Type and code form one key, so their four limits go into a single condition. Testing
        // them apart would be wrong for a range such as C-00500 to F-00100, where the code falls
        // while the type rises.
        if (stem == QStringLiteral("TipoEmpresa"))
            where << RangeCondition::partner(L.documentTable, c.lower(QStringLiteral("TipoEmpresa")),
                                             c.lower(QStringLiteral("CódigoEmpresa")), c.upper(QStringLiteral("TipoEmpresa")),
                                             c.upper(QStringLiteral("CódigoEmpresa")))
                         .sql(c.dialect);
        else if (d.range(stem))
            where << RangeSql(d, c.params, stem, g.code, c.dialect);
    }
    where << g.joins;
    return where;
}

QString GroupSummaryScreen::statement(const QueryContext& c) const
{
    const SummaryGrouping& g = grouping(c.params);
    const LedgerSide& L = *m_window.side;
    const QString rows = g.allocation ? L.allocationTable : L.instalmentTable;
    QStringList where = shared(c, g);
    // The join is needed just for the partner grouping, because no other grouping here brings
    // SUPAEMPR into FROM. value(0) returns an empty string for groupings without ranges, so the
    // test also works for the bank window.
    if (g.rangeStems.value(0) == QStringLiteral("TipoEmpresa"))
        where << LedgerRules(L, c.dialect).partnerJoin();
    // The scope condition in shared() relies on the item that CompanyScope adds to FROM, so the
    // two have to be kept or removed together.
    const QStringList tables = QStringList{rows, L.documentTable} + g.tables + QStringList{CompanyScope::fromItem()};
    const QString value = g.allocation ? rows + QStringLiteral(".Valor") : rows + QStringLiteral(".VALOR");
    // The currency and both dates are selected and grouped although the grid does not show them,
    // because the conversion needs them. ORDER BY 1,2 means Tipo and Codigo, which keeps the rows
    // that the grid will merge next to each other.
    return QStringLiteral("SELECT ") + g.type + QStringLiteral(" AS Tipo, ") + g.code + QStringLiteral(" AS Codigo, ") + g.name
        + QStringLiteral(" AS Nome, ") + L.documentTable + QStringLiteral(".MOEDA as Moeda, ") + rows
        + QStringLiteral(".Vencimento as Vencimento, ") + rows + QStringLiteral(".Recebimento as Recebimento, SUM(") + value
        + QStringLiteral(") AS VALORTOTAL FROM ") + tables.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ")
        + andJoin(where) + QStringLiteral(" GROUP BY ")
        + (g.groupBy + QStringList{L.documentTable + QStringLiteral(".MOEDA"), rows + QStringLiteral(".Vencimento"),
                                   rows + QStringLiteral(".Recebimento")})
              .join(QStringLiteral(", "))
        + QStringLiteral(" ORDER BY 1,2");
}

// Lists the titles behind one summary row. The aliases are the same for instalments and allocation
// lines, so one title viewer can show either; where an allocation line has no such value, a
// constant fills the column.
QString GroupSummaryScreen::drillStatement(const QueryContext& c, const QString& type, const QString& code) const
{
    const SummaryGrouping& g = grouping(c.params);
    const LedgerSide& L = *m_window.side;
    const QString D = L.documentTable;
    const QString X = g.allocation ? L.allocationTable : L.instalmentTable;
    QStringList where = shared(c, g);
    where << LedgerRules(L, c.dialect).partnerJoin();
    // The type is compared when the grouping has one, as partner and bank/portfolio do. The values
    // come from grid cells, so padCode brings them to the column's width first: 1 and 5 for a
    // partner, 3 and 2 for a portfolio.
    if (!g.drillType.isEmpty())
        where << g.drillType + QStringLiteral(" = ") + c.text(padCode(type, g.typeWidth));
    where << g.drillCode + QStringLiteral(" = ") + c.text(padCode(code, g.codeWidth));
    QStringList tables{X, D};
    // SUPAEMPR is always added after the loop for the partner's name. The partner grouping lists
    // it too, and naming it twice in FROM would make its columns ambiguous.
    for (const QString& t : g.tables)
        if (t != QStringLiteral("SUPAEMPR"))
            tables << t;
    tables << QStringLiteral("SUPAEMPR") << CompanyScope::fromItem();
    // For allocation lines the category or application travels under the alias Parcela; drillFor
    // passes ninthTitle so that the heading says what the column holds. The same expression is the
    // last sort key.
    const QString line = g.allocation ? g.lineColumn : X + QStringLiteral(".Parcela");
    QStringList columns{D + QStringLiteral(".CodigoEmp AS CodigoEmp"), D + QStringLiteral(".CodigoUnidade AS CodigoUnidade"),
                        D + QStringLiteral(".TipoEmpresa AS TipoEmpresa"), D + QStringLiteral(".CodigoEmpresa AS CodigoEmpresa"),
                        QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV AS Nome"), X + QStringLiteral(".CodigoDocumento AS CodigoDocumento"),
                        X + QStringLiteral(".Serie AS Serie"), X + QStringLiteral(".Numero AS Numero"), line + QStringLiteral(" AS Parcela"),
                        dateColumn(c.params, g) + QStringLiteral(" AS Emissao"), QStringLiteral("0 AS DIFERENCA"),
                        D + QStringLiteral(".Moeda AS Moeda")};
    // Allocation lines carry their own discount and addition columns. For instalments the two
    // amounts are worked out by the helpers shared with the other summaries.
    if (g.allocation)
        columns << X + QStringLiteral(".ValorDesconto AS Abatimento") << X + QStringLiteral(".ValorAcrescimo AS Acrescimo");
    else
        columns << AbatementOf(L, X) + QStringLiteral(" AS Abatimento") << AdditionOf(X) + QStringLiteral(" AS Acrescimo");
    columns << X + QStringLiteral(".Valor AS Valor") << D + QStringLiteral(".DocRef AS DocRef")
            << D + QStringLiteral(".NumRef AS NumRef");
    if (g.allocation)
        columns << QStringLiteral("' ' AS Banco") << QStringLiteral("' ' AS Agencia") << QStringLiteral("' ' AS Conta");
    else
        columns << X + QStringLiteral(".BancoRecebimento AS Banco") << X + QStringLiteral(".AgenciaRecebimento AS Agencia")
                << X + QStringLiteral(".ContaRecebimento AS Conta");
    columns << D + QStringLiteral(".Historico AS Historico");
    const QStringList order{D + QStringLiteral(".CodigoEmp"), D + QStringLiteral(".CodigoUnidade"),
                            D + QStringLiteral(".TipoEmpresa"), D + QStringLiteral(".CodigoEmpresa"),
                            X + QStringLiteral(".CodigoDocumento"), X + QStringLiteral(".Serie"), X + QStringLiteral(".Numero"), line};
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + tables.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + andJoin(where) + QStringLiteral(" ORDER BY ")
        + order.join(QStringLiteral(", "));
}

std::optional<DrillRequest> GroupSummaryScreen::drillFor(int row, int) const
{
    if (!hasRun() || row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return std::nullopt;
    const QueryContext c = runContext();
    const SummaryGrouping& g = grouping(c.params);
    const DateBasis* b = basis(c.params);
    // The index is found by pointer subtraction, which is valid because b points into the very
    // list it is measured against. Copying the list first would break it.
    const int basisIndex = b ? int(b - definition().period->bases.constData()) : 0;
    // Follows the order built by bases(). The viewer's date column shows whichever date was used
    // for the selection, so its title has to change with it; an index past the end gives an empty
    // title.
    static const QStringList dateTitles{QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Baixa"),
                                        QStringLiteral("Programado")};
    const QString format = TitleFormat(g.viewerName, g.ninthTitle, dateTitles.value(basisIndex), !g.allocation);
    return DrillRequest{QStringLiteral("frmConsTitulos"), kDrillCaption,
                        drillStatement(c, model().cellText(row, 0), model().cellText(row, 1)), format, {}};
}

QString GroupSummaryScreen::printTitle(const ScreenParams& p) const
{
    // printWord brings its own blanks at both ends, so the parts join without separators: the
    // company heading for payables, then CREDORES EM, then the currency code and the words for the
    // chosen state.
    return m_window.titleHeads.value(p.option(kScope) == 1 ? 1 : 0) + grouping(p).printWord + p.code(QStringLiteral("txtMoeda"))
        + StateWords(p, m_window.stateSpace);
}

QStringList GroupSummaryScreen::parameterLines(const ScreenParams& p) const
{
    QStringList lines;
    const DateBasis* b = basis(p);
    const QString name = b ? b->printedName : QStringLiteral("VENCIMENTO");
    const QDate lower = p.date(QStringLiteral("txtInicial")), upper = p.date(QStringLiteral("txtFinal"));
    // Eleven places fit the longest of the names, RECEBIMENTO. VENCIMENTO gets one blank and
    // EMISSÃO four, so DE: starts at the same column whichever date is chosen.
    if (m_window.paddedDateLine)
        lines << name.leftJustified(11) + QStringLiteral(" DE: ") + FormatDate(lower, QStringLiteral("DD/MM/YYYY"))
                     + QStringLiteral(" ATÉ ") + FormatDate(upper, QStringLiteral("DD/MM/YYYY"));
    else
        lines << PeriodPrintLine(name, lower, upper);
    const SummaryGrouping& g = grouping(p);
    const ScreenDefinition& d = definition();
    // The number of stems decides the form. Two give type and code joined by a hyphen, one gives a
    // plain range, and none, as in the bank window, adds no line.
    if (g.rangeStems.size() == 2)
        lines << g.rangeLabel + RangeLower(d, p, g.rangeStems[0]) + u'-' + RangeLower(d, p, g.rangeStems[1])
                     + QStringLiteral(" ATÉ ") + RangeUpper(d, p, g.rangeStems[0]) + u'-' + RangeUpper(d, p, g.rangeStems[1]);
    else if (g.rangeStems.size() == 1)
        lines << g.rangeLabel + RangeLower(d, p, g.rangeStems[0]) + QStringLiteral(" ATÉ ") + RangeUpper(d, p, g.rangeStems[0]);
    return lines;
}

QStringList GroupSummaryScreen::columnHeadings(const ScreenParams& p) const
{
    return {PrintLine(grouping(p).heading).right(155, QStringLiteral("VALOR"))};
}

void GroupSummaryScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    // The type starts at 0, the code takes 4 to 18 and the name 21 to 80, counting from 0. The
    // heading BNC CARTEIRA COBRANÇA matches this layout, with BNC over the three places of the
    // bank and the next word at 4. Cell 3 is the converted amount.
    context.line(PrintLine(m.cellText(row, 0))
                     .at(4, Fit(m.cellText(row, 1), 15))
                     .at(21, Fit(m.cellText(row, 2), 60))
                     .right(155, PrintedAmount(m, row, 3)));
}

} // namespace fin
