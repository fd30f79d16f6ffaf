/*
 * Lists the allocations of receivable or payable documents by application and category, with gross
 * and net sums; a LedgerSide picks the tables, captions and messages of either ledger.
 * definitionFor() and layoutFor() describe the panel and the levels to the base class. In a run,
 * statement() orders the rows by the chosen levels, prepareRecords() finds the field positions and
 * empties the caches, and readListingRow() turns each row into keys, labels and amounts.
 * printDetail() depends on readListingRow() having handled the same row, because it prints the
 * amounts kept there.
 */
#include "reports/listings/ApplicationReport.h"

#include "db/CompanyScope.h"
#include "db/DaySerial.h"
#include "db/Schema.h"
#include "reports/listings/ListingColumns.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

#include <cmath>

namespace fin {

namespace {

const QString kScope = QStringLiteral("optOpçãoEmp");
const QString kStatus = QStringLiteral("chkTipoRec");

// The ordering levels, in the lists' order.
enum Level { LUnit, LPartner, LApplication, LDate, LCategory };

// Columns of the printed line: the level block, the document block, then the
// dates and amounts under the second heading line.
constexpr int kLevelColumn[] = {0, 9, 33, 49, 60};
// Both arrays are indexed by Level, so a level keeps its place on paper whatever order is chosen.
// Each width stops one short of the next column: 9 + 23 = 32 leaves a blank before 33, and 60 + 9
// = 69 leaves one before the document block at 70.
constexpr int kLevelWidth[] = {8, 23, 15, 10, 9};
constexpr int kDocColumn = 70;
// These start at 70 like the document block because they print on the line after it.
constexpr int kIssueColumn = 70, kSettledColumn = 81, kDueColumn = 93;
constexpr int kHistoryColumn = 70;

// The position in this list is the value of optData. statement(), prepareRecords() and the period
// and heading texts all test or index by it, so a basis moved or inserted here has to be followed
// there. The due, issue and settling dates belong to the allocation table, the planned date to the
// instalment table and the arrival date to the document table.
QList<DateBasis> allocationBases(const LedgerSide& side)
{
    const bool rec = side.isReceivable();
    const QString a = side.allocationTable + u'.';
    const QString settle = rec ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento");
    const QString prefix = QStringLiteral("Informação será selecionada pela data ");
    return {
        {QStringLiteral("Vencimento"), a + QStringLiteral("Vencimento"), prefix + QStringLiteral("de Vencimento"),
         QStringLiteral("VENCIMENTO"), {}},
        {QStringLiteral("Emissão"), a + QStringLiteral("Emissao"), prefix + QStringLiteral("de Emissão"),
         QStringLiteral("EMISSÃO"), {}},
        {settle, a + QStringLiteral("Recebimento"), prefix + QStringLiteral("de ") + settle,
         rec ? QStringLiteral("RECEBIMENTO") : QStringLiteral("PAGAMENTO"), {}},
        {QStringLiteral("Programado"), side.instalmentTable + QStringLiteral(".Programada"),
         prefix + (rec ? QStringLiteral("Programada de Recebimento") : QStringLiteral("Programada para Pagamento")),
         QStringLiteral("PROGRAMADO"), {}},
        {QStringLiteral("Chegada"), side.documentTable + QStringLiteral(".Chegada"),
         prefix + (rec ? QStringLiteral("de Chegada no Cliente") : QStringLiteral("de Chegada")),
         QStringLiteral("CHEGADA"), {}},
    };
}

ScreenDefinition definitionFor(const LedgerSide& side)
{
    const bool rec = side.isReceivable();
    ScreenDefinition d;
    d.formName = rec ? QStringLiteral("frmRecRelUac") : QStringLiteral("frmPagRelUac");
    d.title = rec ? QStringLiteral("Contas a Receber por Aplicação e Categoria")
                  : QStringLiteral("Contas a Pagar por Aplicação e Categoria");
    // groupScope() tests for index 0, so "Grupo" has to stay the first caption.
    d.options << OptionGroup{kScope, QStringLiteral("Posição"), {QStringLiteral("Grupo"), QStringLiteral("Empresa")}, 1,
                             QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"),
                             {}};
    PeriodParam period;
    period.bases = allocationBases(side);
    period.required = true;
    d.period = period;
    // Box 0 is open and box 1 is settled; statement() and printTitle() read them by these indexes.
    d.checks << CheckGroup{kStatus, QStringLiteral("Tipo de Documento"),
                           {QStringLiteral("Em Aberto"), QStringLiteral("Quitado")}, {true, false}, hints::DocumentState,
                           framemsg::NoMovementType, CheckGroup::Pick::Any};
    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final"));
    RangePair type = ranges::partnerType(side.partnerTypeTo,
                                         rec ? QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual a final")
                                             : QStringLiteral("Tipo Empresa inicial deve ser menor ou igual a final"));
    RangePair code = ranges::partnerCode(rec ? QStringLiteral("Código de Empresa inicial deve ser menor ou igual a final")
                                             : QStringLiteral("Empresa inicial deve ser menor que final"));
    code.lowerHint = QStringLiteral("Informe o Código de Empresa inicial. F2- Consulta Empresas");
    code.upperHint = QStringLiteral("Informe o código da Empresa Final. F2- Consulta Empresas");
    RangePair app = ranges::application(QStringLiteral("Aplicação inicial deve ser menor ou igual a final"));
    app.lowerHint = QStringLiteral("Informe a Aplicação inicial. F2- Consulta Aplicações");
    app.upperHint = QStringLiteral("Informe a Aplicação final. F2- Consulta Aplicações");
    RangePair cat = ranges::category(QStringLiteral("Categoria inicial deve ser menor ou igual a final"));
    cat.lowerHint = QStringLiteral("Informe a Categoria inicial. F2- Consulta Categorias");
    cat.upperHint = QStringLiteral("Informe a Categoria final. F2- Consulta Categorias");
    d.ranges = {unit, type, code, app, cat};
    d.currency = CurrencyParam{};
    d.fixedPageHeader = true;
    // Where the subtotal and grand-total amounts end.
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Valor Bruto"), ApplicationReport::kGrossEnd},
                TotalDef{QStringLiteral("txtTotalL"), QStringLiteral("Valor Líquido"), ApplicationReport::kNetEnd}};
    return d;
}

ListingLayout layoutFor(const LedgerSide& side)
{
    ListingLayout l;
    l.ordering = ListingLayout::Ordering::Lists;
    // The names follow the Level enum, which also indexes the row's keys and labels, the print
    // columns and the order texts given to orderBy(). A new level has to take the same position in
    // all of them.
    l.levels = {QStringLiteral("Unidade"), QStringLiteral("Empresa"), QStringLiteral("Aplicação"),
                QStringLiteral("Data"), QStringLiteral("Categoria")};
    l.dateLevel = LDate;
    l.history = true;
    // The company of the row: silent, never totalled; only the group scope changes it.
    l.outerLevels = {BreakLevel{QStringLiteral("Empresa do grupo"), false, false, false}};
    l.summarySuffix = QStringLiteral("RESUMIDO");
    if (side.isPayable()) {
        l.summaryOrHistoryMessage = QStringLiteral("Só uma opção deverá ser selecionada, com resumo ou histórico.");
        l.summaryWithoutTotalMessage = QStringLiteral("Para resumo, pelo menos uma forma de total deve ser escolhida");
    }
    return l;
}

} // namespace

// The base class is built from the side parameter and not from m_side, since members are
// initialised only after the base.
ApplicationReport::ApplicationReport(const LedgerSide& side)
    : ListingReport(definitionFor(side), layoutFor(side)), m_side(side)
{
}

// The company filter, the sort order and the printed title all ask here, so they agree on the
// scope.
bool ApplicationReport::groupScope(const ScreenParams& p) const
{
    return p.option(kScope) == 0;
}

// Builds one grouped SELECT that sums the allocation lines sharing document, dates, application
// and category. Two lines of 100 and 50 that agree in all of these come back as one row with
// ValorBruto 150, when the joins match each line once; with different categories they stay two
// rows.
QString ApplicationReport::statement(const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    const Dialect& d = c.dialect;
    const LedgerRules rules(m_side, d);
    const QString D = m_side.documentTable, A = m_side.allocationTable, P = m_side.instalmentTable;
    // A negative option value counts as 0, the due date. prepareRecords() applies the same rule,
    // and the two must agree or the date keys would be read from another column than the one
    // filtered and sorted by.
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    const QString basisColumn = c.basis()->column;
    // The basis date of the issue, planned and arrival options stands in the issue column.
    const QString issue = basis == 1 || basis == 3 || basis == 4 ? basisColumn : A + QStringLiteral(".Emissao");
    // This list and the aliases run in parallel: column i is selected under aliases[i], and
    // prepareRecords() finds its fields by those names. A column added to one list needs its
    // partner at the same position in the other. The whole list is also the GROUP BY clause,
    // because SQL wants selected columns outside an aggregate to be grouped.
    const QStringList grouped = {
        D + QStringLiteral(".CodigoDocumento"), D + QStringLiteral(".TipoEmpresa"), D + QStringLiteral(".CodigoEmpresa"),
        D + QStringLiteral(".Moeda"), D + QStringLiteral(".CodigoUnidade"), D + QStringLiteral(".Serie"),
        D + QStringLiteral(".Numero"), D + QStringLiteral(".DocRef"), D + QStringLiteral(".NumRef"),
        D + QStringLiteral(".Historico"), issue, A + QStringLiteral(".Vencimento"), A + QStringLiteral(".Recebimento"),
        A + QStringLiteral(".CodigoAplicacao"), A + QStringLiteral(".CodigoCategoria"),
        QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV"), D + QStringLiteral(".CodigoEmp")};
    static const QStringList aliases = {QStringLiteral("CodigoDocumento"), QStringLiteral("TipoEmpresa"),
                                        QStringLiteral("CodigoEmpresa"), QStringLiteral("Moeda"),
                                        QStringLiteral("CodigoUnidade"), QStringLiteral("Serie"),
                                        QStringLiteral("Numero"), QStringLiteral("DocRef"),
                                        QStringLiteral("NumRef"), QStringLiteral("Historico"),
                                        QStringLiteral("Emissao"), QStringLiteral("Vencimento"),
                                        QStringLiteral("Recebimento"), QStringLiteral("CodigoAplicacao"),
                                        QStringLiteral("CodigoCategoria"), QStringLiteral("AEMPR_NOME_ABREV"),
                                        QStringLiteral("CodigoEmp")};
    QStringList select;
    for (int i = 0; i < grouped.size(); ++i) {
        select << grouped[i] + QStringLiteral(" AS ") + aliases[i];
        // Index 14 is CodigoCategoria, so the two sums land between it and the partner's short
        // name. They join the select list alone and stay out of GROUP BY. Their position does not
        // matter to the reader of the rows, which goes by alias.
        if (i == 14) {
            select << QStringLiteral("SUM(") + A + QStringLiteral(".Valor)      AS ValorBruto")
                   << QStringLiteral("SUM(") + rules.allocationNet() + QStringLiteral(") AS ValorLiquido");
        }
    }
    const CompanyScope scope(d, session().UserId, session().CompanyCode,
                             groupScope(p) ? ScopeMode::Group : ScopeMode::Company);
    // Two boxes lead to three conditions. Open alone takes lines without a settling date; settled
    // alone takes lines with one that also pass the cancellation test; any other combination takes
    // the open lines plus the settled ones that pass it. That last text carries its own
    // parentheses because AND binds tighter than OR: joined bare to the other conditions, its
    // second half would hold without the ranges and joins.
    QString state;
    const bool open = p.checked(kStatus, 0), settled = p.checked(kStatus, 1);
    const QString notCancelled = rules.notSettledByCancellation();
    if (open && !settled)
        state = A + QStringLiteral(".Recebimento IS NULL");
    else if (settled && !open)
        state = A + QStringLiteral(".Recebimento IS NOT NULL AND ") + notCancelled;
    else   // an open line may carry no settling code at all: the code is tested on settled lines
        state = u'(' + A + QStringLiteral(".Recebimento IS NULL OR ") + notCancelled + u')';
    // FROM names its tables with plain commas, so the three join conditions in this list are what
    // ties them together; dropping one would pair unrelated rows and inflate the sums. The
    // partner's type and code go into a single condition, unlike the unit, application and
    // category, which are ranges of their own.
    const QStringList where = {
        scope.condition(A + QStringLiteral(".CodigoEmp")),
        c.range(QStringLiteral("Unidade"), D + QStringLiteral(".CodigoUnidade")),
        rules.documentValid(),
        RangeCondition::partner(D, c.lower(QStringLiteral("TipoEmpresa")), c.lower(QStringLiteral("CódigoEmpresa")),
                                c.upper(QStringLiteral("TipoEmpresa")), c.upper(QStringLiteral("CódigoEmpresa")))
            .sql(d),
        c.range(QStringLiteral("Aplicação"), A + QStringLiteral(".CodigoAplicacao")),
        c.range(QStringLiteral("Categoria"), A + QStringLiteral(".CodigoCategoria")),
        rules.documentJoin(), rules.allocationJoin(), rules.partnerJoin(),
        c.period(basisColumn), state};
    // The sort has to follow the break levels from the outside in, or a value would open and close
    // its level several times. In group scope, with application before unit, the columns are the
    // company, CodigoAplicacao, CodigoUnidade, Serie and Numero. The last two only arrange the
    // documents inside the innermost level.
    QStringList order;
    if (groupScope(p))
        order << D + QStringLiteral(".CodigoEmp");
    // One text per level in Level order; the partner is a single level sorted by two columns, so
    // its text holds both.
    order << orderBy(p, {D + QStringLiteral(".CodigoUnidade"),
                         D + QStringLiteral(".TipoEmpresa, ") + D + QStringLiteral(".CodigoEmpresa"),
                         A + QStringLiteral(".CodigoAplicacao"), basisColumn, A + QStringLiteral(".CodigoCategoria")})
          << D + QStringLiteral(".Serie, ") + D + QStringLiteral(".Numero");
    // Without a chosen order orderBy() yields an empty text, which would leave two commas in a row
    // in the clause.
    order.removeAll(QString());
    // The basis column of the planned and arrival dates is not among the grouped
    // ones unless it stands in the issue column: it always does for those bases.
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + D
        + QStringLiteral(", ") + A + QStringLiteral(", ") + P + QStringLiteral(", SUPAEMPR, ") + CompanyScope::fromItem()
        + QStringLiteral(" WHERE ") + andJoin(where) + QStringLiteral(" GROUP BY ") + grouped.join(QStringLiteral(", "))
        + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

// ReportScreen::printBody() calls this between the query and the first row. Positions are looked
// up once by alias, so the rows can then be read by index, and the state left by an earlier run is
// dropped.
void ApplicationReport::prepareRecords(const Recordset& rs, const QueryContext& c)
{
    const auto f = [&rs](const char* name) { return RowFill::field(rs, QLatin1String(name)); };
    f_emp = f("CodigoEmp");
    f_unit = f("CodigoUnidade");
    f_type = f("TipoEmpresa");
    f_code = f("CodigoEmpresa");
    f_doc = f("CodigoDocumento");
    f_serie = f("Serie");
    f_number = f("Numero");
    f_docRef = f("DocRef");
    f_numRef = f("NumRef");
    f_history = f("Historico");
    f_issue = f("Emissao");
    f_due = f("Vencimento");
    f_settled = f("Recebimento");
    f_app = f("CodigoAplicacao");
    f_cat = f("CodigoCategoria");
    f_gross = f("ValorBruto");
    f_net = f("ValorLiquido");
    f_name = f("AEMPR_NOME_ABREV");
    f_currency = f("Moeda");
    const int basis = std::max(0, c.params.option(QStringLiteral("optData")));
    // This mirrors the issue column of statement(): options 1, 3 and 4 select their basis date
    // under the alias Emissao, while 0 and 2 have columns of their own. With option 4, for
    // instance, the arrival date is read through f_issue.
    f_basisDate = basis == 0 ? f_due : basis == 2 ? f_settled : f_issue;
    m_history = printsHistory(c.params);
    m_names.clear();
    m_appLabels.clear();
    m_catLabels.clear();
    // Without this the first row could be taken for a repeat of the last row of the previous run.
    for (RepeatedText* t : {&m_emp, &m_unit, &m_type, &m_code, &m_app, &m_cat, &m_currency})
        t->clear();
    // A fresh row has null keys once resized. The null tests in readListingRow() then build the
    // partner and date keys on the first row, even when that row has no basis date and so equals
    // the invalid m_lastDay.
    m_row = ListingRow();
    m_lastDay = QDate();
    m_lastKeys.clear();
    m_lastLabels.clear();
}

namespace {

// "code name" of a code, made once per code of the run.
template<typename Name>
QString labelOf(QHash<QString, QString>& labels, const QString& code, Name name)
{
    const auto it = labels.constFind(code);
    if (it != labels.constEnd())
        return *it;
    // The name is asked for on this path alone, so a code met again costs no lookup. Code "12"
    // with the name "Frete" is stored as "12 Frete".
    return labels.insert(code, code + u' ' + name()).value();
}

// Accepts the blank and the characters 9 to 13, the same ASCII characters that QString::trimmed()
// removes, so both paths of fitField() trim alike.
bool asciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The field's trimmed text cut or padded to `width` at `column`: a field of
// plain ASCII (codes, numbers) goes from the row's bytes into the line without
// a string of its own.
PrintLine& fitField(PrintLine& line, int column, const Recordset& rs, int field, int width)
{
    // Sizes the buffer on the stack; a wider request takes the string path instead. The widest one
    // in this report is the history's 85.
    constexpr int kMaxWidth = 128;
    const QUtf8StringView bytes = rs.utf8(field);
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    // The conversion to uchar matters where char is signed: a byte above 127 would be negative
    // there and pass as ASCII.
    const bool ascii = std::all_of(begin, end, [](char c) { return uchar(c) < 0x80; });
    // Bytes outside ASCII are parts of longer UTF-8 sequences. Cutting by byte count could split a
    // character and misjudge the width, so such text is decoded first.
    if (!ascii || width > kMaxWidth)
        return line.fit(column, rs.text(field).trimmed(), width);
    // Both loops also stop when begin meets end, so a field of blanks becomes an empty text that
    // is still padded to the width.
    while (begin < end && asciiSpace(*begin))
        ++begin;
    while (end > begin && asciiSpace(end[-1]))
        --end;
    char16_t text[kMaxWidth];
    // With the field " 0042 " and width 3, trimming leaves four characters, shown becomes 3 and
    // the line receives "004".
    const int shown = int(std::min<qsizetype>(end - begin, width));
    for (int i = 0; i < shown; ++i)
        text[i] = char16_t(uchar(begin[i]));
    return line.fit(column, QStringView(text, shown), width);
}

} // namespace

// Keys serve the comparison of levels and labels serve the print. A partner of type "C" and code
// "12" has the key "C12" and a label that starts "C-12"; a date's key is written year first, apart
// from the form its label shows.
ListingRow ApplicationReport::readListingRow(const Recordset& rs)
{
    // Rows come ordered by their keys: a key whose field repeats is the
    // previous row's string, and the row's lists are written in place.
    const QString& type = m_type.read(rs, f_type);
    const QString& code = m_code.read(rs, f_code);
    const QString& app = m_app.read(rs, f_app);
    const QString& cat = m_cat.read(rs, f_cat);
    // A row without a basis date gets an invalid date, so all such rows produce the same date key.
    const QDate basisDay = RowDay(rs, f_basisDate).value_or(QDate());
    ListingRow& row = m_row;
    // One entry, to match the single outer level declared in layoutFor().
    row.outerKeys.resize(1);
    row.outerKeys[0] = m_emp.read(rs, f_emp);
    row.keys.resize(5);
    row.keys[LUnit] = m_unit.read(rs, f_unit);
    // Either part can change alone, and the same code under another type is a different partner,
    // so both must repeat before the joined key is kept.
    if (!m_type.repeated() || !m_code.repeated() || row.keys[LPartner].isNull())
        row.keys[LPartner] = type + code;
    row.keys[LApplication] = app;
    // Consecutive rows often share their day, and the date is formatted again only when it
    // differs.
    if (basisDay != m_lastDay || row.keys[LDate].isNull()) {
        m_lastDay = basisDay;
        row.keys[LDate] = FormatDate(basisDay, QStringLiteral("YYYYMMDD"));
    }
    row.keys[LCategory] = cat;
    // A label is made only when its level's key changes: rows come ordered by them.
    if (m_lastKeys.size() != row.keys.size())
        m_lastKeys = QStringList(row.keys.size()), m_lastLabels = QStringList(row.keys.size());
    // All five levels are handled, chosen or not, because row.labels is indexed by level. A null
    // stored key never counts as a repeat, which is what gives each level its label on the first
    // row.
    for (int level = 0; level < row.keys.size(); ++level) {
        if (row.keys[level] == m_lastKeys[level] && !m_lastKeys[level].isNull())
            continue;
        m_lastKeys[level] = row.keys[level];
        switch (level) {
        case LUnit: m_lastLabels[level] = row.keys[level]; break;
        case LPartner: {
            // The name brought by the statement is preferred; m_names is asked only where that one
            // is blank.
            QString name = rs.text(f_name).trimmed();
            if (name.isEmpty())
                name = m_names.partnerName(type, code, QStringLiteral("A"));
            m_lastLabels[level] = type + u'-' + code + u' ' + name;
            break;
        }
        // Key changes alone would not spare the lookups of an inner level. Sorted by unit and then
        // application, the codes may run 10, 20, 10, 20: four changes, but the map needs only two
        // names.
        case LApplication: m_lastLabels[level] = labelOf(m_appLabels, app, [&] { return m_names.applicationName(app); }); break;
        case LDate: m_lastLabels[level] = FormatDate(basisDay); break;
        case LCategory: m_lastLabels[level] = labelOf(m_catLabels, cat, [&] { return m_names.categoryName(cat); }); break;
        }
    }
    row.labels = m_lastLabels;
    const QString& currency = m_currency.read(rs, f_currency);
    // Index 0 is gross and 1 is net, in the order of the totals in definitionFor(). The amounts
    // stay in the member so that printDetail() can print them without converting again.
    m_amounts.resize(2);
    m_amounts[0] = convert(rs.number(f_gross), currency);
    m_amounts[1] = convert(rs.number(f_net), currency);
    row.amounts = m_amounts;
    return row;
}

void ApplicationReport::printDetail(const Recordset& rs, const BreakEvent& detail, PrintContext& context)
{
    const bool history = m_history;
    // The count has to equal the context.line() calls below, two or three with the history, or a
    // record could be split between pages.
    const QList<bool> shown = shownLevels(detail, context, history ? 3 : 2);
    // The three lines are composed in one buffer, each printed before the next.
    PrintLine& first = m_line.clear();
    // Codes on the detail line (the application's, its key, fills its column); names on the subtotals.
    for (int level = 0; level < shown.size(); ++level) {
        if (!shown[level])
            continue;
        // The list shown is indexed by Level, whereas the breaks of a run count the company level
        // first and then the chosen order; breakLevel() translates between them.
        const int b = breakLevel(level);
        first.fit(kLevelColumn[level], level == LApplication ? breaks().key(b) : breaks().label(b), kLevelWidth[level]);
    }
    QString reference = rs.text(f_docRef).trimmed();
    const QString refNumber = rs.text(f_numRef).trimmed();
    // The blank goes in only between two existing parts: "NF" and "123" give "NF 123", while a
    // number alone prints as "123".
    if (!refNumber.isEmpty()) {
        if (!reference.isEmpty())
            reference += u' ';
        reference += refNumber;
    }
    // The fields start at 70, 81, 87 and 96, with one blank between them: 70 + 10 = 80, 81 + 5 =
    // 86 and 87 + 8 = 95. columnHeadings() spaces its document heading to match.
    fitField(first, kDocColumn, rs, f_doc, 10);
    fitField(first, kDocColumn + 11, rs, f_serie, 5);
    fitField(first, kDocColumn + 17, rs, f_number, 8);
    first.fit(kDocColumn + 26, reference, 26);
    context.line(first);
    PrintLine& second = m_line.clear();
    second.at(kIssueColumn, RowDayText(rs, f_issue)).at(kSettledColumn, RowDayText(rs, f_settled)).at(kDueColumn, RowDayText(rs, f_due));
    // The amounts end at the columns given to the totals in definitionFor(), so subtotals stand
    // directly below them. An amount without a value is formatted as zero.
    second.right(kGrossEnd, FormatNumber(m_amounts.value(0).value_or(0), QStringLiteral("###,###,##0.00")));
    second.right(kNetEnd, FormatNumber(m_amounts.value(1).value_or(0), QStringLiteral("###,###,##0.00")));
    context.line(second);
    if (history)
        context.line(fitField(m_line.clear(), kHistoryColumn, rs, f_history, 85));
}

// The title is composed from the parameters and does not use the definition's title. Payables in
// group scope, in currency "R$" with both status boxes ticked, end in "NO GRUPO EM R$ - EM ABERTO
// E QUITADO".
QString ApplicationReport::printTitle(const ScreenParams& p) const
{
    QString title = m_side.isReceivable() ? QStringLiteral("POSIÇÃO GERAL DO CONTAS A RECEBER POR APLICAÇÃO E CATEGORIA ")
                                          : QStringLiteral("POSIÇÃO GERAL DO CONTAS A PAGAR POR APLICAÇÃO E CATEGORIA ");
    title += groupScope(p) ? QStringLiteral("NO GRUPO ") : QStringLiteral("NA EMPRESA ");
    title += QStringLiteral("EM ") + p.code(QStringLiteral("txtMoeda"));
    const bool open = p.checked(kStatus, 0), settled = p.checked(kStatus, 1);
    title += open && settled ? QStringLiteral(" - EM ABERTO E QUITADO")
                             : open ? QStringLiteral(" - EM ABERTO") : QStringLiteral(" - QUITADO");
    if (summaryOnly(p))
        title += QStringLiteral(" RESUMIDO");
    return title;
}

QStringList ApplicationReport::parameterLines(const ScreenParams& p) const
{
    const bool rec = m_side.isReceivable();
    static const QStringList recPeriod = {QStringLiteral("VENCIMENTO  DE:"), QStringLiteral("EMISSÃO     DE:"),
                                          QStringLiteral("RECEBIMENTO DE:"), QStringLiteral("PROGRAMADO  DE:"),
                                          QStringLiteral("CHEGADA     DE:")};
    static const QStringList payPeriod = {QStringLiteral("VENCIMENTO DE:"), QStringLiteral("EMISSÃO    DE:"),
                                          QStringLiteral("PAGAMENTO  DE:"), QStringLiteral("PROGRAMADO DE:"),
                                          QStringLiteral("CHEGADA    DE:")};
    // The index picks the label from lists kept in the order of allocationBases(), with negative
    // values again read as the due date.
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    const ScreenDefinition& def = definition();
    const auto pair = [&](const QString& label, const QString& stem) {
        return label + RangeLower(def, p, stem) + QStringLiteral(" ATÉ ") + RangeUpper(def, p, stem);
    };
    QStringList levels;
    for (int level : chosenLevels(p))
        levels << levelName(p, level);
    // The partner's bounds are printed as type and code together, which pair() cannot do: types 1
    // and 9 with codes 5 and 80 read "1-5 ATÉ 9-80". value() gives an empty label, not an invalid
    // access, for an index outside the list.
    return {(rec ? recPeriod : payPeriod).value(basis) + u' ' + FormatDate(p.date(QStringLiteral("txtInicial")))
                + QStringLiteral(" ATÉ ") + FormatDate(p.date(QStringLiteral("txtFinal"))),
            pair(QStringLiteral("UNIDADE DE: "), QStringLiteral("Unidade")),
            (rec ? QStringLiteral("    EMPRESA DE:    ") : QStringLiteral("   EMPRESA DE:    "))
                + RangeLower(def, p, QStringLiteral("TipoEmpresa")) + u'-'
                + RangeLower(def, p, QStringLiteral("CódigoEmpresa")) + QStringLiteral(" ATÉ ")
                + RangeUpper(def, p, QStringLiteral("TipoEmpresa")) + u'-'
                + RangeUpper(def, p, QStringLiteral("CódigoEmpresa")),
            pair(QStringLiteral("APLICAÇÃO DE: "), QStringLiteral("Aplicação")),
            pair(QStringLiteral("CATEGORIA DE: "), QStringLiteral("Categoria")),
            (rec ? QStringLiteral("ORDENADO POR:") : QStringLiteral("ORDENADO POR: ")) + levels.join(QStringLiteral(", "))};
}

QStringList ApplicationReport::columnHeadings(const ScreenParams& p) const
{
    const bool rec = m_side.isReceivable();
    static const QStringList recBasis = {QStringLiteral("Vencimento "), QStringLiteral("Emissão    "),
                                         QStringLiteral("Recebido   "), QStringLiteral("Programada "),
                                         QStringLiteral("Chegada    ")};
    static const QStringList payBasis = {QStringLiteral("Vencimento "), QStringLiteral("Emissão    "),
                                         QStringLiteral("Pagamento  "), QStringLiteral("Programada "),
                                         QStringLiteral("Chegada    ")};
    const int basis = std::max(0, p.option(QStringLiteral("optData")));
    // The names are in Level order, because the loop below uses one index for both the name and
    // its column.
    const QStringList names = {QStringLiteral("Unidade"), QStringLiteral("Empresa"), QStringLiteral("Aplicação"),
                               (rec ? recBasis : payBasis).value(basis).trimmed(), QStringLiteral("Categoria")};
    // The levels in the chosen order, each at the column its values print at.
    PrintLine first;
    const QList<int> chosen = chosenLevels(p);
    for (int level : chosen)
        first.at(kLevelColumn[level], names[level]);
    // The spacing inside this text is part of the layout: its words begin at offsets 0, 11, 17 and
    // 26, exactly where printDetail() places the four document fields.
    first.at(kDocColumn, QStringLiteral("DOCUMENTO  SÉRIE NÚMERO   DOCUMENTO E NÚMERO DE REF. "));
    PrintLine second;
    second.at(kIssueColumn, QStringLiteral("EMISSÃO")).at(kSettledColumn, rec ? QStringLiteral("RECEBIMENTO") : QStringLiteral("PAGAMENTO"))
        .at(kDueColumn, QStringLiteral("VENCIMENTO"));
    // In the receivable text the distance is fixed by its blanks: "VALOR BRUTO" ends 18 columns
    // before kNetEnd, five blanks and thirteen characters. The payable heading follows kGrossEnd
    // instead, so moving that constant shifts only the latter.
    if (rec) {
        second.right(kNetEnd, QStringLiteral("      VALOR BRUTO     VALOR LÍQUIDO"));
    } else {
        second.right(kGrossEnd, QStringLiteral("VALOR BRUTO")).right(kNetEnd, QStringLiteral("VALOR LÍQUIDO"));
    }
    QStringList lines = {first, second};
    // The third heading line depends on the same test that sets m_history, so it appears exactly
    // when the details have a history line.
    if (printsHistory(p))
        lines << PrintLine().at(kHistoryColumn, QStringLiteral("HISTÓRICO"));
    return lines;
}

// The receivable and payable windows share all their logic and differ only in the LedgerSide
// handed to the report.
frmRecRelUac::frmRecRelUac(QWidget* parent)
    : ListingReportView(std::make_unique<ApplicationReport>(LedgerSide::receivable()), parent)
{
}

frmPagRelUac::frmPagRelUac(QWidget* parent)
    : ListingReportView(std::make_unique<ApplicationReport>(LedgerSide::payable()), parent)
{
}

} // namespace fin
