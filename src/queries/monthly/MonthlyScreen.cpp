/*
 * Shows twelve months of receivables or payables as a matrix of names by month, grouped by
 * partner, application, category or class. The two sides differ in a MonthlySide; the rest of the
 * code is shared. For a run, beforeRows creates a database view with one SELECT per month,
 * statement reads it back summed by name and currency, and readRow converts and totals the rows.
 * beforeRows has to come first, since it sets the view's name, the month ends and the month totals
 * the later steps use. Drill-downs rebuild the same conditions directly on the tables, and
 * printing works from the filled grid.
 */
#include "queries/monthly/MonthlyScreen.h"

#include "db/CompanyScope.h"
#include "db/Schema.h"
#include "pickers/LookupCatalogue.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/ModConverte.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QRegularExpression>

namespace fin {

namespace {

const QString kGrouping = QStringLiteral("optTipo");
const QString kStatus = QStringLiteral("chkTipoRec");
const QString kScope = QStringLiteral("optOpçãoEmp");
const QString kBaseDate = QStringLiteral("txtInicial");
// Label of the total rows. The code recognises those rows by their ORDEM of 2 and not by this
// text.
const QString kTotalName = QStringLiteral("-TOTAL GERAL NO MÊS-");
const QString kPrintMask = QStringLiteral("##,###0.00");

// The lists of date bases, hints, printed labels and drill titles are parallel: position 0 is the
// due date, 1 issue or arrival, 2 settlement, 3 competence. basisOf gives the index into them and
// basisColumn must follow the same order, so a new basis needs an entry in each.
MonthlySide makeSide(bool receivable)
{
    MonthlySide s;
    s.ledger = receivable ? &LedgerSide::receivable() : &LedgerSide::payable();
    const QString what = receivable ? QStringLiteral("Recebimentos") : QStringLiteral("Pagamentos");
    s.formName = receivable ? QStringLiteral("frmConRecAno") : QStringLiteral("frmConPagAno");
    s.title = QStringLiteral("Posição de %1 Mensal").arg(what);
    s.captionTitle = s.title + QStringLiteral(" - ");
    s.viewPrefix = receivable ? QStringLiteral("VKOVR") : QStringLiteral("VKOVF");
    s.partnerCaption = receivable ? QStringLiteral("Devedores") : QStringLiteral("Credores");
    s.bases = receivable ? QStringList{QStringLiteral("Vencimento"), QStringLiteral("Emissão"), QStringLiteral("Recebimento"),
                                       QStringLiteral("Competência")}
                         : QStringList{QStringLiteral("Vencimento"), QStringLiteral("Chegada"), QStringLiteral("Pagamento"),
                                       QStringLiteral("Competência")};
    for (const QString& b : s.bases)
        s.basisHints << QStringLiteral("Consulta será selecionada pela data de ") + b;
    s.printedBases = receivable ? QStringList{QStringLiteral("VENCIMENTO ATÉ "), QStringLiteral("EMISSÃO    ATÉ "),
                                              QStringLiteral("RECEBIDO   ATÉ "), QStringLiteral("COMPETÊNCIA ATÉ ")}
                                : QStringList{QStringLiteral("VENCIMENTO ATÉ "), QStringLiteral("CHEGADA    ATÉ "),
                                              QStringLiteral("PAGAMENTO  ATÉ "), QStringLiteral("COMPETÊNCIA ATÉ ")};
    s.drillBasisTitles = {QStringLiteral("^Vencimento"), receivable ? QStringLiteral("^Emissão") : QStringLiteral("^Chegada"),
                          QStringLiteral("^Baixa"), QStringLiteral("^Competência")};
    s.noStatusMessage = receivable ? framemsg::NoMovementType : QStringLiteral("Um tipo de movimento deve ser escolhido");
    // Position 16 is ORDEM in readStatement: NOME and MOEDA are 1 and 2, the twelve months 3 to 14
    // and TOTAL 15. Sorting by it first puts the total rows after the names. A column added to
    // that select moves this number.
    s.readOrder = receivable ? QStringLiteral("ORDER BY 16 ASC, 1, 2 ASC") : QStringLiteral("ORDER BY 16, 1, 2 ASC");
    s.printTitlePrefix = s.title + QStringLiteral(" das ");
    s.categoryHintSuffix = receivable ? QStringLiteral("Categoria") : QStringLiteral("Categorias");
    s.typeUpperHint = receivable ? QStringLiteral("Informe o Tipo da Empresa final") : QStringLiteral("Informe o tipo da Empresa final");
    s.dataCaption = receivable ? QStringLiteral("Documentos a Receber") : QStringLiteral("Documentos a Pagar");
    return s;
}

// Box 0 is open and box 1 is settled. With neither ticked this would answer Open, but checkParams
// refuses that choice with a message.
Settlement statusOf(const ScreenParams& p)
{
    const bool open = p.checked(kStatus, 0);
    const bool settled = p.checked(kStatus, 1);
    return open && settled ? Settlement::Both : settled ? Settlement::Settled : Settlement::Open;
}

ScopeMode scopeOf(const ScreenParams& p)
{
    return p.option(kScope) == 0 ? ScopeMode::Group : ScopeMode::Company;
}

// A missing or foreign option falls back to the due date, so the result can index the four-entry
// basis lists directly.
int basisOf(const ScreenParams& p)
{
    const int i = p.option(QStringLiteral("optData"));
    return i >= 0 && i <= 3 ? i : 0;
}

ScreenDefinition makeDefinition(const MonthlySide& s)
{
    ScreenDefinition d;
    d.formName = s.formName;
    d.title = s.captionTitle;
    d.reportTitle = s.title;

    d.options << OptionGroup{kGrouping, QStringLiteral("Tipo "),
                             {s.partnerCaption, QStringLiteral("Aplicação"), QStringLiteral("Categoria"), QStringLiteral("Classe")},
                             0, QStringLiteral("Escolha um tipo "), {}};
    RangePair type = ranges::partnerType(s.ledger->partnerTypeTo, {});
    type.caption = QStringLiteral("Tipo");
    type.lowerHint = QStringLiteral("Informe o Tipo da Empresa inicial");
    type.upperHint = s.typeUpperHint;
    RangePair code = ranges::partnerCode({});
    code.lowerHint = QStringLiteral("Informe o Código da Empresa inicial. F2 - Consulta Empresas");
    code.upperHint = QStringLiteral("Informe o Código da Empresa final. F2 - Consulta Empresas");
    RangePair app = ranges::application({});
    app.lowerHint = QStringLiteral("Informe a Aplicação Inicial. F2 - Consulta Aplicações");
    app.upperHint = QStringLiteral("Informe a Aplicação Final. F2 - Consulta Aplicações");
    // One pair of fields serves both the category and the class range. Its caption and hints
    // change with the grouping, and createStatement decides which column the entered values are
    // compared with.
    RangePair cat = ranges::category({});
    cat.followsOption = kGrouping;
    const RangePair::Variant category{QStringLiteral("Categoria"),
                                      QStringLiteral("Informe o Categoria inicial. F2 - Consulta ") + s.categoryHintSuffix,
                                      QStringLiteral("Informe o Categoria final. F2 - Consulta ") + s.categoryHintSuffix};
    const RangePair::Variant classe{QStringLiteral("Classe"),
                                    QStringLiteral("Informe a Classe inicial. F2 - Consulta Classes de Categorias"),
                                    QStringLiteral("Informe a Classe final. F2 - Consulta Classes de Categorias")};
    // Indexed by the grouping option, 0 to 3: the first three show the category texts and the last
    // shows the class texts.
    cat.variants = {category, category, category, classe};
    cat.lowerHint = category.lowerHint;
    cat.upperHint = category.upperHint;
    // The list holds pointers so that the loop changes the four local pairs themselves. This must
    // happen before d.ranges takes its copies below.
    const QList<std::pair<RangePair*, int>> enabled{{&type, 0}, {&code, 0}, {&app, 1}, {&cat, 2}};
    for (auto [pair, option] : enabled) {
        pair->enabledBy = kGrouping;
        pair->enabledWhen = option;
        pair->printLabel.clear();
    }
    // The loop gives each pair one grouping that enables it. The category pair needs a second one,
    // since option 3 enters its classes in the same fields.
    cat.enabledAlso = {3};
    d.ranges = {type, code, app, cat};

    PeriodParam period;
    period.lowerField = kBaseDate;
    // Without an upper field the period is a single base date; the twelve months are worked out
    // backwards from it.
    period.upperField.clear();
    period.frameCaption = QStringLiteral("Período");
    period.required = true;
    period.singleHint = QStringLiteral("Informe a data base para o calculo dos ultimos 12 meses. F2 - Consulta Calendário.");
    for (int i = 0; i < s.bases.size(); ++i)
        period.bases << DateBasis{s.bases[i], {}, s.basisHints[i], s.printedBases[i], {}};
    d.period = period;
    d.checks << CheckGroup{kStatus, QStringLiteral("Tipo de Documento"), {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")},
                           {true, false}, hints::DocumentState, s.noStatusMessage, CheckGroup::Pick::AtLeastOne};
    d.options << OptionGroup{kScope, QStringLiteral("Posição"), {QStringLiteral("Grupo"), QStringLiteral("Empresa")}, 1,
                             QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"), {}};
    d.currency = CurrencyParam{};
    d.gridHint = QStringLiteral("Selecione o registro para ver o grafico, valores para consultar os documentos associados e "
                                "coluna para ordenação. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    // The positions matter: readRow adds months to totals 0 to 2 in blocks of four and to total 3
    // for the whole period.
    d.totals = {TotalDef{QStringLiteral("txtTotal1a4"), QStringLiteral("Meses 1 a 4"), 0},
                TotalDef{QStringLiteral("txtTotal5a8"), QStringLiteral("Meses 5 a 8"), 0},
                TotalDef{QStringLiteral("txtTotal9a12"), QStringLiteral("Meses 9 a 12"), 0},
                TotalDef{QStringLiteral("TxtTotal"), QStringLiteral("Total Geral"), 0}};
    d.noMovementRow = true;
    d.orientation = PageOrientation::Landscape;
    // With the class grouping the category fields must offer classes, so their lookup is replaced
    // by a query on CLASSECATEGORIA. For other keys or groupings nullopt is returned and no
    // replacement is made.
    d.codeLookup = [](const QString& key, const ScreenParams& p) -> std::optional<CodeLookup> {
        if (p.option(kGrouping) == 3 && key.startsWith(QStringLiteral("TXTCATEGORIA")))
            return CodeLookup{QStringLiteral("Selecione uma Classe de Categoria"),
                              QStringLiteral("SELECT CODIGO AS CODIGO, NOME AS NOME FROM CLASSECATEGORIA ORDER BY NOME")};
        return std::nullopt;
    };
    return d;
}

// The grouping's pieces on one side.
struct GroupingParts {
    QString name;          // the Nome expression
    QString tables;
    QString value;         // the summed value
    QString groupBy;
    QString company;       // the row's company column
    QString status;        // Recebimento's table
    // The conditions that tie the tables together. The company and permission conditions are not
    // among them; createStatement adds those on `company`.
    QStringList joins;
};

// Partners are summed from the instalments, the other groupings from the allocation lines, because
// application and category belong to the allocation line. The currency is part of each groupBy, so
// amounts in different currencies are not summed together: a partner with titles in two currencies
// gets two rows.
GroupingParts partsOf(const LedgerRules& r, MonthlyGrouping g)
{
    const LedgerSide& s = r.side();
    GroupingParts p;
    const QString docMoeda = r.doc(QStringLiteral("MOEDA"));
    if (g == MonthlyGrouping::Partner) {
        // The row is identified by the abbreviated name and not by the partner's code. Partners
        // with the same abbreviation share a row, and the drill-down filters by that same name.
        p.name = QStringLiteral("AEMPR_NOME_ABREV");
        p.tables = s.instalmentTable + QStringLiteral(", ") + s.documentTable + QStringLiteral(", SUPAEMPR, PERMISSAO");
        p.value = QStringLiteral("SUM(") + r.inst(QStringLiteral("VALOR")) + u')';
        p.company = r.doc(QStringLiteral("CODIGOEMP"));
        p.joins << QStringLiteral("AEMPR_CODIGO = ") + r.doc(QStringLiteral("CodigoEmpresa"))
                       + QStringLiteral(" AND AEMPR_TIPO = ") + r.doc(QStringLiteral("TipoEmpresa"));
        p.joins << r.documentJoin();
        p.groupBy = QStringLiteral("AEMPR_NOME_ABREV, ") + docMoeda;
        return p;
    }
    p.value = QStringLiteral("SUM(") + r.alloc(QStringLiteral("VALOR")) + u')';
    p.company = r.alloc(QStringLiteral("CODIGOEMP"));
    // The allocation line joined to its document on the document's key.
    const QString allocDoc = LedgerRules(s, r.dialect(), s.allocationTable).documentJoin();
    if (g == MonthlyGrouping::Application) {
        p.name = r.alloc(QStringLiteral("CodigoAplicacao"));
        p.tables = s.allocationTable + QStringLiteral(", ") + s.documentTable + QStringLiteral(", PERMISSAO");
        p.groupBy = p.name + QStringLiteral(", ") + docMoeda;
    } else if (g == MonthlyGrouping::Category) {
        p.name = QStringLiteral("CATEGORIA.NOME");
        p.tables = s.allocationTable + QStringLiteral(", ") + s.documentTable + QStringLiteral(", CATEGORIA, PERMISSAO");
        // This is an inner join, so an allocation line whose category code is not in CATEGORIA
        // does not reach the sum.
        p.joins << QStringLiteral("CATEGORIA.CODIGO = ") + r.alloc(QStringLiteral("CODIGOCATEGORIA"));
        p.groupBy = QStringLiteral("CATEGORIA.NOME, ") + docMoeda;
    } else {
        p.name = QStringLiteral("CLASSECATEGORIA.NOME");
        p.tables = s.allocationTable + QStringLiteral(", ") + s.documentTable
            + QStringLiteral(", CATEGORIA, CLASSECATEGORIA, PERMISSAO");
        p.joins << QStringLiteral("CATEGORIA.CODIGO = ") + r.alloc(QStringLiteral("CODIGOCATEGORIA"))
                       + QStringLiteral(" AND CATEGORIA.CLASSE = CLASSECATEGORIA.CODIGO");
        p.groupBy = QStringLiteral("CLASSECATEGORIA.NOME, ") + docMoeda;
    }
    p.joins << allocDoc;
    return p;
}

// The status selection: on allocation lines the cancellation is the line's
// instalment settled by the cancellation code; either way it is tested on
// settled rows only.
QString statusCondition(const LedgerRules& r, MonthlyGrouping g, Settlement which)
{
    if (g == MonthlyGrouping::Partner)
        return r.settlement(which);
    const QString received = r.alloc(QStringLiteral("Recebimento"));
    // In the subquery the instalment table goes by the alias PC while the allocation table keeps
    // its own name, so the join refers to the line of the outer query. Thus the test is made for
    // one allocation line at a time.
    const QString key = LedgerRules(r.side(), r.dialect(), QStringLiteral("PC"), {}, r.side().allocationTable).allocationJoin();
    const QString notCancelled = QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + r.side().instalmentTable
        + QStringLiteral(" PC WHERE ") + key + QStringLiteral(" AND PC.DoctoRecebimento = ")
        + r.dialect().sqlText(r.side().cancelledInstalmentCode) + u')';
    switch (which) {
    case Settlement::Open: return received + QStringLiteral(" IS NULL");
    case Settlement::Settled: return received + QStringLiteral(" IS NOT NULL AND ") + notCancelled;
    // Both leaves the switch and uses the combined condition below, which keeps open lines and the
    // settled ones that were not cancelled.
    case Settlement::Both: break;
    }
    // The outer parentheses are needed because the caller joins this with other conditions by AND,
    // which binds tighter than OR.
    return u'(' + received + QStringLiteral(" IS NULL OR ") + notCancelled + u')';
}

// The document holds the issue, arrival and competence dates, while due and settlement dates come
// from the instalment or the allocation line, whichever is summed. With basis 2 an open row has a
// null date, which no month window accepts, so such rows drop out even when the open box is
// ticked.
QString basisColumn(const LedgerRules& r, MonthlyGrouping g, int basis)
{
    const bool partner = g == MonthlyGrouping::Partner;
    switch (basis) {
    case 1: return r.side().isReceivable() ? r.doc(QStringLiteral("Emissao")) : r.doc(QStringLiteral("Chegada"));
    case 2: return partner ? r.inst(QStringLiteral("Recebimento")) : r.alloc(QStringLiteral("Recebimento"));
    case 3: return r.doc(QStringLiteral("Competencia"));
    default: break;
    }
    return partner ? r.inst(QStringLiteral("Vencimento")) : r.alloc(QStringLiteral("Vencimento"));
}

} // namespace

// Built on the first call and kept until the program ends, so the reference can be held. The
// payable side works the same way.
const MonthlySide& MonthlySide::receivable()
{
    static const MonthlySide s = makeSide(true);
    return s;
}

const MonthlySide& MonthlySide::payable()
{
    static const MonthlySide s = makeSide(false);
    return s;
}

// ---- the view's statements -------------------------------------------------------------------

namespace monthlyview {

// The cast needs the enumerators in the order of the optTipo options: partner, application,
// category, class. The title lists indexed by int(grouping) depend on that order too.
MonthlyGrouping grouping(const ScreenParams& p)
{
    const int i = p.option(kGrouping);
    return i >= 0 && i <= 3 ? MonthlyGrouping(i) : MonthlyGrouping::Partner;
}

// The view holds up to twelve rows per name and currency, one from each month's block, with zeros
// in the other months. The sums fold them into one: 100 in month 3 and 50 in month 7 become VALOR3
// = 100, VALOR7 = 50 and TOTAL = 150. The second select adds one total row per currency, because
// unconverted currencies cannot be added up.
QString readStatement(const MonthlySide& side, const QString& name)
{
    QStringList sums;
    for (int k = 1; k <= 12; ++k)
        sums << QStringLiteral("SUM(VALOR%1) AS VALOR%1").arg(k);
    sums << QStringLiteral("SUM(TOTAL) AS TOTAL");
    const QString list = sums.join(QStringLiteral(", "));
    return QStringLiteral("SELECT NOME, MOEDA, ") + list + QStringLiteral(", '1' AS ORDEM FROM ") + name
        + QStringLiteral(" GROUP BY NOME, MOEDA UNION ALL SELECT '") + kTotalName + QStringLiteral("' AS NOME, MOEDA, ") + list
        + QStringLiteral(", '2' AS ORDEM FROM ") + name + QStringLiteral(" GROUP BY MOEDA ") + side.readOrder;
}

// Says who needs a GRANT on the view; an empty result means nobody. That is so when no database
// user is set, or when the connection's UID is the same user, who then creates the view himself.
// User "fin" with "DSN=base;UID=FIN" gives empty, as case is ignored; without a UID entry the user
// is returned.
QString grantee(const QString& dbUser, const QString& connectionString)
{
    const QString user = dbUser.trimmed();
    if (user.isEmpty())
        return {};
    static const QRegularExpression uid(QStringLiteral("(?:^|;)\\s*UID\\s*=\\s*([^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = uid.match(connectionString);
    if (m.hasMatch() && m.captured(1).trimmed().compare(user, Qt::CaseInsensitive) == 0)
        return {};
    return user;
}

// The grantee goes into the GRANT statement as bare text, without quotes or a parameter. So the
// name must start with a letter or underscore and continue with letters, digits, _, $ or #; a
// blank, a quote or a semicolon makes it fail.
bool plainIdentifier(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*$"));
    return plain.match(text).hasMatch();
}

} // namespace monthlyview

// ---- the screen -------------------------------------------------------------------------------

MonthlyScreen::MonthlyScreen(const MonthlySide& side) : QueryScreen(makeDefinition(side)), m_side(side) {}

MonthlyScreen::~MonthlyScreen()
{
    // The close step set in beforeRows uses m_view, so the run is closed here while the members of
    // this class still exist. Exceptions stop here, because one that leaves a destructor ends the
    // program.
    try {
        closeRun();
    } catch (...) {
    }
}

// Returns the message of the first test that fails, or an empty text when the run may go on.
// createStatement relies on the date test: without a valid base date it would have no month to
// build a SELECT for.
QString MonthlyScreen::checkParams(const ScreenParams& p) const
{
    if (!p.checked(kStatus, 0) && !p.checked(kStatus, 1))
        return m_side.noStatusMessage;
    const QString date = p.text(kBaseDate).trimmed();
    // An input mask can leave its separators behind, as in "  /  /    ". Text without a digit
    // therefore counts as blank and not as a wrong format.
    if (date.isEmpty() || date.count(QRegularExpression(QStringLiteral("[0-9]"))) == 0)
        return framemsg::DateBlank;
    if (!CheckDate(date))
        return framemsg::DateFormat;
    const QString code = p.code(QStringLiteral("txtMoeda"));
    if (code.isEmpty())
        return framemsg::CurrencyBlank;
    if (!CurrencyExists(code))
        return framemsg::CurrencyUnknown;
    const ScreenDefinition& d = definition();
    // Just the range of the chosen grouping is tested, as the other fields do not enter the
    // statement. For partners, type and code are compared separately: from 1-500 to 2-100 is
    // refused because of the code, although the type rises.
    const auto out = [&](const QString& stem) { return RangeLower(d, p, stem) > RangeUpper(d, p, stem); };
    switch (monthlyview::grouping(p)) {
    case MonthlyGrouping::Partner:
        if (out(QStringLiteral("TipoEmpresa")))
            return QStringLiteral("Tipo de Empresa Final deve ser maior ou igual a Tipo de Empresa inicial");
        if (out(QStringLiteral("CódigoEmpresa")))
            return QStringLiteral("Código de Empresa Final deve ser maior ou igual a Código de Empresa inicial");
        break;
    case MonthlyGrouping::Application:
        if (out(QStringLiteral("Aplicação")))
            return QStringLiteral("Aplicação Final deve ser maior ou igual a Aplicação inicial");
        break;
    case MonthlyGrouping::Category:
        if (out(QStringLiteral("Categoria")))
            return QStringLiteral("Categoria Final deve ser maior ou igual a Categoria inicial");
        break;
    case MonthlyGrouping::Class:
        if (out(QStringLiteral("Categoria")))
            return QStringLiteral("Classe de Categoria Final deve ser maior ou igual a Classe de Categoria inicial");
        break;
    }
    return {};
}

// Builds one SELECT per month and joins them with UNION ALL. The blocks differ in the month window
// and in which VALOR column carries the sum. drillStatement repeats these conditions for the
// titles behind a cell, so a change to the filters here has to be made there as well, or the list
// no longer adds up to the cell.
QString MonthlyScreen::createStatement(const QString& name, const ScreenParams& p, const Dialect& d) const
{
    const LedgerRules r(*m_side.ledger, d);
    const MonthlyGrouping g = monthlyview::grouping(p);
    const GroupingParts parts = partsOf(r, g);
    const ScreenDefinition& def = definition();
    QString key;
    switch (g) {
    case MonthlyGrouping::Partner:
        key = RangeCondition::partner(m_side.ledger->documentTable, RangeLower(def, p, QStringLiteral("TipoEmpresa")),
                                      RangeLower(def, p, QStringLiteral("CódigoEmpresa")),
                                      RangeUpper(def, p, QStringLiteral("TipoEmpresa")),
                                      RangeUpper(def, p, QStringLiteral("CódigoEmpresa")))
                  .sql(d);
        break;
    case MonthlyGrouping::Application:
        key = RangeSql(def, p, QStringLiteral("Aplicação"), r.alloc(QStringLiteral("CODIGOAPLICACAO")), d);
        break;
    case MonthlyGrouping::Category:
        key = RangeSql(def, p, QStringLiteral("Categoria"), r.alloc(QStringLiteral("CODIGOCATEGORIA")), d);
        break;
    case MonthlyGrouping::Class:
        // With the class grouping the entered values are classes, so they are compared with the
        // category's class and not with the line's category code.
        key = RangeSql(def, p, QStringLiteral("Categoria"), QStringLiteral("CATEGORIA.CLASSE"), d);
        break;
    }
    const CompanyScope scope(d, session().UserId, session().CompanyCode, scopeOf(p));
    QStringList common{key};
    // The company position adds the session's company as a further condition. The Group condition
    // below is added in both positions, so choosing one company narrows the permission filter and
    // does not replace it.
    if (scope.mode() == ScopeMode::Company)
        common << parts.company + QStringLiteral(" = ") + d.sqlText(session().CompanyCode);
    common << r.documentValid() << parts.joins << statusCondition(r, g, statusOf(p))
           << CompanyScope(d, session().UserId, session().CompanyCode, ScopeMode::Group).condition(parts.company);
    const QString dateColumn = basisColumn(r, g, basisOf(p));
    const QString moeda = r.doc(QStringLiteral("MOEDA")) + (m_side.ledger->isPayable() ? QStringLiteral(" as MOEDA") : QString());
    const QList<QDate> ends = monthly::twelveMonthEnds(DateFromText(p.text(kBaseDate)));
    QStringList blocks;
    for (int k = 0; k < ends.size(); ++k) {
        QStringList values;
        // In block k the sum stands under VALOR(k + 1) and the other months are 0. For k = 2 that
        // gives 0 AS VALOR1, 0 AS VALOR2, the sum AS VALOR3 and zeros after it. TOTAL repeats the
        // same sum, so adding up the blocks gives the whole period.
        for (int j = 0; j < 12; ++j)
            values << (j == k ? parts.value : QStringLiteral("0")) + QStringLiteral(" AS VALOR") + QString::number(j + 1);
        // The window is appended to a copy of `common`. Appended to the list itself, the windows
        // of successive months would pile up, and no row can lie in two of them.
        blocks << QStringLiteral("SELECT ") + parts.name + QStringLiteral(" AS Nome, ") + moeda + QStringLiteral(", ")
                      + values.join(QStringLiteral(", ")) + QStringLiteral(", ") + parts.value + QStringLiteral(" AS TOTAL FROM ")
                      + parts.tables + QStringLiteral(" WHERE ")
                      + andJoin(QStringList(common) << monthly::monthWindow(d, dateColumn, ends[k]))
                      + QStringLiteral(" GROUP BY ") + parts.groupBy;
    }
    return QStringLiteral("CREATE VIEW ") + name + QStringLiteral(" AS ") + blocks.join(QStringLiteral(" UNION ALL "));
}

void MonthlyScreen::beforeRows(const QueryContext& c, RowFill&)
{
    // The previous run's view went with the frame's close steps.
    m_monthEnds = monthly::twelveMonthEnds(DateFromText(c.params.text(kBaseDate)));
    // Twelve months and, in slot 12, the whole period. Filled anew for each run, because readRow
    // adds to it.
    m_monthTotals = QList<double>(13, 0.0);
    // The prefix tells the sides apart and the server's time does the rest: a receivables run at
    // 14:05:09 uses VKOVR140509. If the name exists already, CREATE VIEW fails and the run ends
    // with a message.
    const QString name = m_side.viewPrefix + c.serverNow.time().toString(QStringLiteral("HHmmss"));
    const QString failed = QStringLiteral("Erro criando view temporaria");
    // Shows the message and then throws, so nothing after a call to it runs. Whatever has to be
    // undone must be undone before the call.
    const auto report = [&](const DbError& e) {
        if (e.isLocked())
            showMessage(QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"), MsgIcon::Warning);
        else
            ShowError(e, failed);
        throw RunStepReported{};
    };
    const QString grantee = monthlyview::grantee(session().DbUser, session().ConnectionString);
    // Tested before the view is created, so a refused name leaves nothing in the database to
    // remove.
    if (!grantee.isEmpty() && !monthlyview::plainIdentifier(grantee))
        report(DbError(ErrorInfo{-1, QStringLiteral("Usuário do banco inválido: ") + grantee, m_side.ledger->documentTable}));
    Database& db = session().db();
    try {
        db.execute(createStatement(name, c.params, c.dialect));
    } catch (const DbError& e) {
        // A name taken by another query is not ours to drop.
        report(e);
    }
    // Set once the CREATE has succeeded. dropView goes by this name, so a view this run did not
    // create is not dropped.
    m_view = name;
    if (!grantee.isEmpty()) {
        try {
            db.execute(QStringLiteral("GRANT ALL ON ") + name + QStringLiteral(" TO ") + grantee);
        } catch (const DbError& e) {
            // The close step is not registered until further down, so a failed GRANT has to remove
            // the view itself. This comes before the report, which throws.
            dropView();
            report(e);
        }
    }
    onRunClose([this] { dropView(); });
    // From here on a failure concerns reading the view and no longer creating it, so the text for
    // errors changes.
    setFailureContext(QStringLiteral("Erro consultando view temporaria"));
}

void MonthlyScreen::dropView()
{
    if (m_view.isEmpty())
        return;
    // The name is cleared before the DROP runs. A second call then does nothing, and a DROP that
    // fails is reported once and not tried again.
    const QString name = std::exchange(m_view, {});
    try {
        session().db().execute(QStringLiteral("DROP VIEW ") + name);
    } catch (const DbError& e) {
        ShowError(e, QStringLiteral("Erro excluindo view temporaria"));
    }
}

// Needs the name that beforeRows left in m_view; before that the statement would have no table to
// read.
QString MonthlyScreen::statement(const QueryContext&) const
{
    return monthlyview::readStatement(m_side, m_view);
}

QString MonthlyScreen::groupingTitle(const ScreenParams& p) const
{
    switch (monthlyview::grouping(p)) {
    case MonthlyGrouping::Partner: return QStringLiteral("Empresa");
    case MonthlyGrouping::Application: return QStringLiteral("Aplicação");
    case MonthlyGrouping::Category: return QStringLiteral("Categoria");
    case MonthlyGrouping::Class: return QStringLiteral("Classe de Categoria");
    }
    return {};
}

QList<GridColumn> MonthlyScreen::columns(const QueryContext& c) const
{
    QList<GridColumn> cs;
    GridColumn name;
    name.title = groupingTitle(c.params);
    cs << name;
    const QList<QDate> ends = monthly::twelveMonthEnds(DateFromText(c.params.text(kBaseDate)));
    // Column 0 is the name, 1 to 12 are the months from oldest to newest and 13 is the total. For
    // a base date in March 2024, column 1 is April 2023 and column 12 is March 2024. readRow,
    // drillStatement and printRow count on this numbering.
    for (int k = 0; k < 13; ++k) {
        GridColumn m;
        m.title = k < ends.size() ? GetMonthName(ends[k]) + u'/' + QString::number(ends[k].year()) : QStringLiteral("Total");
        m.alignment = Qt::AlignRight;
        m.kind = CellKind::Number;
        m.mask = QStringLiteral("###,###,##0.00");
        cs << m;
    }
    return cs;
}

// Looks the fields up once, so that readRow can use them for each row. TOTAL is not among them:
// months are converted at their own dates, so the row's total has to be summed after conversion.
void MonthlyScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    m_fName = RowFill::field(rs, QStringLiteral("NOME"));
    m_fMoeda = RowFill::field(rs, QStringLiteral("MOEDA"));
    m_fOrdem = RowFill::field(rs, QStringLiteral("ORDEM"));
    for (int k = 0; k < 12; ++k)
        m_fValues[k] = RowFill::field(rs, QStringLiteral("VALOR") + QString::number(k + 1));
}

void MonthlyScreen::readRow(const Recordset& rs, RowFill& fill)
{
    GridModel& m = fill.model();
    const bool total = rs.text(m_fOrdem).trimmed() == u"2";
    const QString moeda = rs.text(m_fMoeda);
    m.setText(0, rs.text(m_fName).trimmed());
    double rowTotal = 0;
    bool complete = true;
    for (int k = 0; k < 12 && k < m_monthEnds.size(); ++k) {
        // The month's sum is rounded to cents and then converted from the row's currency as of
        // that month's last day. No value comes back when it cannot be converted; the month is
        // then left out of the sums and the row counts as incomplete.
        const std::optional<double> v = fill.convertAt(roundCents(rs.number(m_fValues[k])), moeda, m_monthEnds[k]);
        fill.setAmount(k + 1, v);
        if (!v) {
            complete = false;
            continue;
        }
        rowTotal += *v;
        // Rows of names feed the totals of the screen and total rows feed the printed month
        // totals. The total rows repeat the amounts of the names, so adding both kinds to one
        // place would count them twice.
        if (!total) {
            // k / 4 puts months 0 to 3 in total 0, months 4 to 7 in total 1 and months 8 to 11 in
            // total 2. Total 3 takes them all.
            fill.add(k / 4, v);
            fill.add(3, v);
        } else {
            m_monthTotals[k] += *v;
        }
    }
    // A row with a month that could not be converted gets no total, since a partial sum would look
    // like the full amount.
    fill.setAmount(13, complete ? std::optional<double>(roundCents(rowTotal)) : std::nullopt);
    if (total) {
        m_monthTotals[12] += complete ? rowTotal : 0.0;
        m.setTotal();
    }
    // The hidden currency also marks a row as read from the database; rowName tells the "Sem
    // movimento " row by its absence.
    m.setHidden(QStringLiteral("Moeda"), moeda.trimmed());
}

// Gives a name just for rows that stand for one partner, application, category or class. An empty
// result covers a row out of range, a total row and the row without movement, and the two drill
// methods take it as a refusal.
QString MonthlyScreen::rowName(int row) const
{
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return {};
    if (!model().hiddenValue(row, QStringLiteral("Moeda")).isValid())
        return {};   // the "Sem movimento " row
    return model().cellText(row, 0);
}

// Takes the grouping from captured(), as the drill statement does, and not from parameters handed
// in by the caller.
QString MonthlyScreen::chartTitle() const
{
    static const QStringList titles{QStringLiteral("Evolução das Empresas no Período (em milhares)"),
                                    QStringLiteral("Evolução das Aplicações no Período (em milhares)"),
                                    QStringLiteral("Evolução das Categorias no Período (em milhares)"),
                                    QStringLiteral("Evolução das Classes de Categorias no Período (em milhares)")};
    return titles[int(monthlyview::grouping(captured()))];
}

QString MonthlyScreen::rowChartTitle(const QString& name) const
{
    static const QStringList titles{QStringLiteral("Evolução da Empresa no Período "),
                                    QStringLiteral("Evolução da Aplicação no Período "),
                                    QStringLiteral("Evolução da Categoria no Período "),
                                    QStringLiteral("Evolução da Classe de Categoria no Período ")};
    return titles[int(monthlyview::grouping(captured()))] + name + QStringLiteral(" (em milhares)");
}

// Selects the single titles behind a cell, with the filters of createStatement plus the row's
// name. Columns 1 to 12 mean one month; another column means the whole period. It reads the tables
// and not the view, which is dropped when the run closes.
QString MonthlyScreen::drillStatement(const QString& name, int column) const
{
    const ScreenParams& p = captured();
    const Dialect d = session().dialect();
    const LedgerRules r(*m_side.ledger, d);
    const LedgerSide& s = *m_side.ledger;
    const MonthlyGrouping g = monthlyview::grouping(p);
    const QString dateColumn = basisColumn(r, g, basisOf(p));
    const ScreenDefinition& def = definition();
    QString select, tables, rowFilter, order, company;
    const QString docKey = QStringList{r.doc(QStringLiteral("CodigoEmp")), r.doc(QStringLiteral("CodigoUnidade")),
                                       r.doc(QStringLiteral("TipoEmpresa")), r.doc(QStringLiteral("CodigoEmpresa"))}
                               .join(QStringLiteral(", "));
    QStringList joins;
    QString key;
    if (g == MonthlyGrouping::Partner) {
        select = monthly::instalmentTitleSelect(r, dateColumn, QStringLiteral("Recebimento"));
        tables = s.instalmentTable + QStringLiteral(", ") + s.documentTable + QStringLiteral(", SUPAEMPR, PERMISSAO");
        rowFilter = QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV = ") + d.sqlText(name);
        order = docKey + QStringLiteral(", ") + QStringList{r.inst(QStringLiteral("CodigoDocumento")), r.inst(QStringLiteral("Serie")),
                                                            r.inst(QStringLiteral("Numero")), r.inst(QStringLiteral("Parcela"))}
                                                    .join(QStringLiteral(", "));
        company = r.doc(QStringLiteral("CodigoEmp"));
        joins << r.documentJoin();
        key = RangeCondition::partner(s.documentTable, RangeLower(def, p, QStringLiteral("TipoEmpresa")),
                                      RangeLower(def, p, QStringLiteral("CódigoEmpresa")),
                                      RangeUpper(def, p, QStringLiteral("TipoEmpresa")),
                                      RangeUpper(def, p, QStringLiteral("CódigoEmpresa")))
                  .sql(d);
    } else {
        const bool application = g == MonthlyGrouping::Application;
        // The Parcela position shows what the row does not already say: the category when grouping
        // by application, the application otherwise. drillFor titles the column to match.
        select = monthly::allocationTitleSelect(
            r, dateColumn, application ? r.alloc(QStringLiteral("CodigoCategoria")) : r.alloc(QStringLiteral("CodigoAplicacao")));
        tables = s.allocationTable + QStringLiteral(", ") + s.documentTable + QStringLiteral(", SUPAEMPR")
            + (application ? QString() : QStringLiteral(", CATEGORIA"))
            + (g == MonthlyGrouping::Class ? QStringLiteral(", CLASSECATEGORIA") : QString()) + QStringLiteral(", PERMISSAO");
        if (application) {
            // readRow trimmed the code for the grid, so it is padded to 15 places again before it
            // is compared with the column.
            rowFilter = r.alloc(QStringLiteral("CODIGOAPLICACAO")) + QStringLiteral(" = ")
                + d.sqlText(padCode(name, 15));
            key = RangeSql(def, p, QStringLiteral("Aplicação"), r.alloc(QStringLiteral("CODIGOAPLICACAO")), d);
        } else {
            // The joins to CATEGORIA, and below to CLASSECATEGORIA, travel inside the row filter.
            // `tables` lists those two under the same conditions; a table listed without its join
            // would multiply the rows.
            rowFilter = r.alloc(QStringLiteral("CODIGOCATEGORIA")) + QStringLiteral(" = CATEGORIA.CODIGO AND ");
            if (g == MonthlyGrouping::Category) {
                rowFilter += QStringLiteral("CATEGORIA.NOME = ") + d.sqlText(name);
                key = RangeSql(def, p, QStringLiteral("Categoria"), r.alloc(QStringLiteral("CODIGOCATEGORIA")), d);
            } else {
                rowFilter += QStringLiteral("CATEGORIA.CLASSE = CLASSECATEGORIA.CODIGO AND CLASSECATEGORIA.NOME = ")
                    + d.sqlText(name);
                key = RangeSql(def, p, QStringLiteral("Categoria"), QStringLiteral("CATEGORIA.CLASSE"), d);
            }
        }
        const QString lineKey = QStringList{r.alloc(QStringLiteral("CodigoDocumento")), r.alloc(QStringLiteral("Serie")),
                                            r.alloc(QStringLiteral("Numero"))}
                                    .join(QStringLiteral(", "));
        order = application ? docKey + QStringLiteral(", ") + lineKey + QStringLiteral(", ") + r.alloc(QStringLiteral("CodigoCategoria"))
                            : r.doc(QStringLiteral("TipoEmpresa")) + QStringLiteral(", ") + r.doc(QStringLiteral("CodigoEmpresa"))
                                  + QStringLiteral(", ") + r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(", ")
                                  + r.doc(QStringLiteral("CodigoUnidade")) + QStringLiteral(", ") + lineKey
                                  + QStringLiteral(", ") + r.alloc(QStringLiteral("CodigoAplicacao"));
        company = r.alloc(QStringLiteral("CodigoEmp"));
        joins << LedgerRules(s, d, s.allocationTable).documentJoin();
    }
    // The partner join applies to each grouping here, because both title selects take the name
    // from SUPAEMPR. In the view just the partner grouping needs that table.
    QStringList where{rowFilter, key, joins.join(QStringLiteral(" AND ")), r.partnerJoin(), r.documentValid()};
    if (scopeOf(p) == ScopeMode::Company)
        where << company + QStringLiteral(" = ") + d.sqlText(session().CompanyCode);
    where << CompanyScope(d, session().UserId, session().CompanyCode, ScopeMode::Group).condition(company)
          << statusCondition(r, g, statusOf(p));
    const QList<QDate> ends = monthly::twelveMonthEnds(DateFromText(p.text(kBaseDate)));
    // Column c is month c - 1 of the list. For a base date in March 2024, column 3 is June 2023:
    // after 31/05/2023 23:59:59 up to 30/06/2023 23:59:59. Column 13 takes the twelve months
    // together.
    if (!ends.isEmpty())
        where << (column >= 1 && column <= 12 ? monthly::monthWindow(d, dateColumn, ends[column - 1])
                                              : monthly::twelveMonthWindow(d, dateColumn, ends.last()));
    return QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + tables + QStringLiteral(" WHERE ") + andJoin(where)
        + QStringLiteral(" ORDER BY ") + order;
}

std::optional<DrillRequest> MonthlyScreen::drillFor(int row, int column) const
{
    const QString name = rowName(row);
    // The name column has no amount behind it, and before a run there are no captured parameters
    // to rebuild the statement from.
    if (name.isEmpty() || column < 1 || column > 13 || !hasRun())
        return std::nullopt;
    const ScreenParams& p = captured();
    const MonthlyGrouping g = monthlyview::grouping(p);
    const QString dateTitle = m_side.drillBasisTitles.value(basisOf(p));
    QString layout;
    if (g == MonthlyGrouping::Partner)
        layout = monthly::titleLayout(dateTitle);
    else if (g == MonthlyGrouping::Application)
        layout = monthly::titleLayout(dateTitle, QStringLiteral("<Nome"), QStringLiteral("<Categoria"), false);
    else
        layout = monthly::titleLayout(dateTitle, QStringLiteral("<Nome"), QStringLiteral("<Aplicação"), false);
    return DrillRequest{QStringLiteral("frmConsTitulos"), QStringLiteral("Consulte os Documentos"), drillStatement(name, column),
                        layout, {}};
}

bool MonthlyScreen::drillDown(int row)
{
    const QString name = rowName(row);
    // openRowChart is a callback set from outside. While it is unset the method returns false,
    // which tells the caller that nothing was opened.
    if (name.isEmpty() || !openRowChart)
        return false;
    openRowChart(name);
    return true;
}

// ---- printing ----------------------------------------------------------------------------------

QString MonthlyScreen::printTitle(const ScreenParams& p) const
{
    static const QStringList what{QStringLiteral("Empresas"), QStringLiteral("Aplicações"), QStringLiteral("Categorias"),
                                  QStringLiteral("Classes de Categorias")};
    const Settlement st = statusOf(p);
    // For receivables by partner, in the group and with just the open box ticked, this gives
    // "Posição de Recebimentos Mensal das Empresas (em milhares) NO GRUPO - EM ABERTO".
    return m_side.printTitlePrefix + what[int(monthlyview::grouping(p))] + QStringLiteral(" (em milhares) ")
        + (scopeOf(p) == ScopeMode::Group ? QStringLiteral("NO GRUPO") : QStringLiteral("NA EMPRESA"))
        + (st == Settlement::Open ? QStringLiteral(" - EM ABERTO")
                                  : st == Settlement::Settled ? QStringLiteral(" - QUITADO") : QStringLiteral(" - EM ABERTO E QUITADO"));
}

QStringList MonthlyScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    const QDate base = DateFromText(p.text(kBaseDate));
    // An invalid date prints the label alone.
    QStringList lines{m_side.printedBases.value(basisOf(p)) + (base.isValid() ? base.toString(QStringLiteral("dd/MM/yyyy")) : QString())};
    const auto lo = [&](const QString& stem) { return RangeLower(d, p, stem); };
    const auto hi = [&](const QString& stem) { return RangeUpper(d, p, stem); };
    // Prints the range of the grouping in use and no other. For partners type and code are joined
    // by a hyphen, as in "EMPRESA DE: 1-100 ATÉ 2-200".
    QString range;
    switch (monthlyview::grouping(p)) {
    case MonthlyGrouping::Partner:
        range = QStringLiteral("EMPRESA DE: ") + lo(QStringLiteral("TipoEmpresa")) + u'-' + lo(QStringLiteral("CódigoEmpresa"))
            + QStringLiteral(" ATÉ ") + hi(QStringLiteral("TipoEmpresa")) + u'-' + hi(QStringLiteral("CódigoEmpresa"));
        break;
    case MonthlyGrouping::Application:
        range = QStringLiteral("APLICAÇÃO DE: ") + lo(QStringLiteral("Aplicação")) + QStringLiteral(" ATÉ ") + hi(QStringLiteral("Aplicação"));
        break;
    case MonthlyGrouping::Category:
        range = QStringLiteral("CATEGORIA DE: ") + lo(QStringLiteral("Categoria")) + QStringLiteral(" ATÉ ") + hi(QStringLiteral("Categoria"));
        break;
    case MonthlyGrouping::Class:
        range = QStringLiteral("CLASSE DE: ") + lo(QStringLiteral("Categoria")) + QStringLiteral(" ATÉ ") + hi(QStringLiteral("Categoria"));
        break;
    }
    lines << range + QStringLiteral("   MOEDA : ") + p.code(QStringLiteral("txtMoeda"));
    return lines;
}

namespace {
// A printed line takes 16 places for the name and 13 times a blank plus 10 places, 159 in all.
// Headings, rows and totals use the same two widths, which keeps the columns aligned.
constexpr int kNameWidth = 16;
constexpr int kValueWidth = 10;

QString printedRow(const QString& name, const QList<double>& values)
{
    QString line = Fit(name, kNameWidth);
    // The paper shows thousands, as the print title says, while the grid keeps full amounts:
    // 1234567 is printed as 1234.57, with the mask's separators.
    for (double v : values)
        line += u' ' + FitRight(FormatNumber(v / 1000.0, kPrintMask), kValueWidth);
    return line;
}
} // namespace

QStringList MonthlyScreen::columnHeadings(const ScreenParams& p) const
{
    QString line = Fit(groupingTitle(p).toUpper(), kNameWidth);
    const QList<QDate> ends = monthly::twelveMonthEnds(DateFromText(p.text(kBaseDate)));
    // With a valid base date this writes twelve headings such as the month's first three letters
    // and the year; the total's heading follows as the thirteenth, matching the order in
    // printedRow.
    for (const QDate& e : ends)
        line += u' ' + FitRight(GetMonthName(e).left(3).toUpper() + u'/' + QString::number(e.year()), kValueWidth);
    line += u' ' + FitRight(QStringLiteral("TOTAL GERAL"), kValueWidth);
    return {line};
}

void MonthlyScreen::printRow(int row, PrintContext& context)
{
    QList<double> values;
    // Reads the grid's columns 1 to 13, so the paper shows the converted amounts. A cell without a
    // value becomes 0 here and prints as a zero.
    for (int c = 1; c <= 13; ++c)
        values << model().cellValue(row, c).toDouble();
    context.line(printedRow(model().cellText(row, 0), values));
}

bool MonthlyScreen::printBody(PrintContext& context)
{
    // When the base class stops, the currency totals are not printed either.
    if (!QueryScreen::printBody(context))
        return false;
    // The totals of each currency after the names.
    for (int row = 0; row < model().rowCount(); ++row)
        if (model().isTotalRow(row))
            printRow(row, context);
    return true;
}

void MonthlyScreen::printTotals(PrintContext& context)
{
    context.line();
    // m_monthTotals was summed in readRow from the converted total rows, so the currencies can
    // stand in one line here. A currency with a month that could not be converted adds its other
    // months but nothing to the last column.
    context.line(printedRow(QStringLiteral("T O T A L  G E R A L"), m_monthTotals));
}

} // namespace fin
