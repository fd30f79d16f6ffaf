/*
 * Queries the collection follow-up log, fills a grid with it and prints it as a three-part report.
 * One screen definition holds the filters, checks and columns; the parameters entered under it
 * become a single SQL statement, whose aliases feed the grid columns. While rows load, only the
 * hour and the attachment path are rewritten. Printing reads the finished grid cells back, not the
 * recordset, so the column order is shared by loading and printing. The partner last printed is
 * kept between rows, which is why each print run has to start by clearing it.
 */
#include "queries/followup/frmConEmpHis.h"

#include "db/LedgerRules.h"
#include "platform/Grid.h"
#include "platform/MaskedEdit.h"
#include "services/ModCMDFoc.h"

#include <cstring>

namespace fin {

namespace {

const QString kTitle = QStringLiteral("ACOMPANHAMENTO DE EMPRESA");
// The printed columns are counted from these heading texts: ASSUNTO starts at 17, STATUS at 73, AT
// at 98 and CN at 101, and the line ends at 103. Moving a word here means changing the matching
// position below. The hour is printed from 11 to 15, so that "09:30" ends under the last letter of
// HORA.
const QString kHead1 = QStringLiteral(
    "REGISTRO    HORA ASSUNTO                                                 STATUS                   AT CN");
const QString kHead2 = QStringLiteral(
    "                 CONTATO                                                 RESPONSÁVEL");
const QString kHead3 = QStringLiteral("                 HISTÓRICO");
constexpr int kIndent = 17;
constexpr int kStatusAt = 73;
constexpr int kActiveAt = 98;
constexpr int kConcludedAt = 101;
// The history is wrapped inside the width of the heading lines.
constexpr int kHistoryWidth = 103 - kIndent;

// These names tie the definition to its readers: the boxes are created under them, and the
// statement, the checks and the report ask the parameters for the same names.
const QString kAtivo = QStringLiteral("chkAtivo");
const QString kInativo = QStringLiteral("chkInativo");
const QString kAberto = QStringLiteral("chkAberto");
const QString kConcluido = QStringLiteral("chkConcluido");
const QString kContato = QStringLiteral("txtContato");
const QString kAssunto = QStringLiteral("txtAssunto");
const QString kHistorico = QStringLiteral("txtHistorico");

// A box of its own name ("chkAtivo"), outside any frame.
CheckGroup singleBox(const QString& name, const QString& caption, bool on)
{
    CheckGroup g;
    g.name = name;
    g.captions = {caption};
    g.defaults = {on};
    return g;
}

TextParam freeText(const QString& field, const QString& caption, int width, const QString& hint)
{
    TextParam t;
    t.field = field;
    t.caption = caption;
    t.width = width;
    t.hint = hint;
    t.code = false;      // typed as the user wrote it, never upper-cased
    t.lookup = false;
    return t;
}

// Builds the whole description of the screen once, for the constructor. The range field names
// given here, such as "CódigoEmpresa" with its accent, are the keys that the statement and the
// report later look up, so both sides have to be spelled alike.
ScreenDefinition makeDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConEmpHis");
    d.readAhead = true;   // the row loop only reads
    d.title = QStringLiteral("Histórico de Empresas");
    d.reportTitle = kTitle;
    RangePair type = ranges::partnerType(QStringLiteral("T"),
                                         QStringLiteral("Tipo da Empresa inicial deve ser menor ou igual a final."));
    type.caption = QStringLiteral("Tipo");
    d.ranges << type
             << ranges::partnerCode(QStringLiteral("Código da Empresa inicial deve ser menor ou igual a final."))
             << RangePair::standard(QStringLiteral("Status"), QStringLiteral("Status"), 2,
                                    QStringLiteral("Status inicial deve ser menor ou igual a final."),
                                    QStringLiteral("Informe o Código do Status Inicial. F2 - Consulta códigos de Status"),
                                    QStringLiteral("Informe o Código do Status Final. F2 - Consulta códigos de Status"));
    PeriodParam period;
    period.frameCaption = QStringLiteral("Registro");
    d.period = period;
    // By default only active statuses and open entries are shown; inactive and concluded ones have
    // to be ticked.
    d.checks << singleBox(kAtivo, QStringLiteral("Ativo"), true)
             << singleBox(kInativo, QStringLiteral("Inativo"), false)
             << singleBox(kAberto, QStringLiteral("Em Aberto"), true)
             << singleBox(kConcluido, QStringLiteral("Concluído"), false);
    d.texts << freeText(kContato, QStringLiteral("Contato"), 55,
                        QStringLiteral("Informe o Contato, informar % para determinar a seleção."))
            << freeText(kAssunto, QStringLiteral("Assunto"), 55,
                        QStringLiteral("Informe o Assunto, informar % para determinar a seleção."))
            << freeText(kHistorico, QStringLiteral("Histórico"), 2000,
                        QStringLiteral("Informe o Histórico, informar % para determinar a seleção."));
    // Each custom step returns an empty text when at least one box of its pair is ticked, and a
    // message otherwise. The statement depends on this: it adds a flag condition only when the two
    // boxes differ, so a pair with neither ticked would select the same rows as a pair with both.
    d.checkOrder = {CheckStep::range(QStringLiteral("TipoEmpresa")), CheckStep::range(QStringLiteral("CódigoEmpresa")),
                    CheckStep::range(QStringLiteral("Status")), CheckStep::period(),
                    CheckStep::customCheck([](const ScreenParams& p) {
                        return p.checked(kAtivo) || p.checked(kInativo)
                            ? QString() : QStringLiteral("Pelo menos um tipo de status deve ser escolhido");
                    }),
                    CheckStep::customCheck([](const ScreenParams& p) {
                        return p.checked(kAberto) || p.checked(kConcluido) ? QString() : framemsg::NoType;
                    })};
    d.gridHint = QStringLiteral("Consultando conforme parâmetros solicitados. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.capacityMessage = QStringLiteral(
        "Informação selecionada excede a capacidade da consulta, delimite a seleção através dos parâmetros");
    d.noMovementRow = true;
    // Both ends of the status range share one list of codes. The keys are compared in upper case,
    // and any other field gets no list from here.
    d.codeLookup = [](const QString& key, const ScreenParams&) -> std::optional<CodeLookup> {
        if (key == u"TXTSTATUSINICIAL" || key == u"TXTSTATUSFINAL")
            return CodeLookup{QStringLiteral("Selecione um Status"),
                              QStringLiteral("SELECT  Codigo, DESCRICAO as Nome FROM STATUSHCOB ORDER BY CODIGO ")};
        return std::nullopt;
    };

    // The statement is written out in full (statementFor); the table reads its aliases.
    using C = ScreenColumn;
    // The order of these calls has to stay that of the Column enum, because readRow and printRow
    // address cells by its values. A column inserted here without its enum entry would shift every
    // later cell, for instance printing the contact where the status belongs.
    ColumnTable& t = d.columns;
    t.add(C::text(QStringLiteral("TIPOEMPRESA"), QStringLiteral("Tipo")));
    t.add(C::text(QStringLiteral("CODIGOEMPRESA"), QStringLiteral("Código")));
    t.add(C::text(QStringLiteral("NOME"), QStringLiteral("Razão Social")));
    t.add(C::date(QStringLiteral("REGISTRO"), QStringLiteral("Registro")));
    t.add(C::text(QStringLiteral("HORA"), QStringLiteral("Hora")));
    t.add(C::text(QStringLiteral("ASSUNTO"), QStringLiteral("Assunto")));
    t.add(C::text(QStringLiteral("STATUS"), QStringLiteral("Status")));
    t.add(C::text(QStringLiteral("ATIVO"), QStringLiteral("Ativo")));
    t.add(C::text(QStringLiteral("CONCLUIDO"), QStringLiteral("Concluído")));
    t.add(C::text(QStringLiteral("DOCUMENTO"), QStringLiteral("Anexo")));
    t.add(C::text(QStringLiteral("CONTATO"), QStringLiteral("Contato")));
    t.add(C::text(QStringLiteral("MATRICULA"), QStringLiteral("Responsável")));
    t.add(C::text(QStringLiteral("HISTORICO"), QStringLiteral("Histórico")));
    return d;
}

} // namespace

// Cuts each paragraph greedily, taking as many words as fit on a line. The result has at least one
// line, an empty one for an empty text, and printRow counts on that for its line total. The width
// must be at least 1, since a hard cut of 0 characters would never shorten the rest.
QStringList WrapText(const QString& text, int width)
{
    QStringList lines;
    // Windows line ends are reduced to a single line feed first, so that no carriage return is
    // left at the end of a paragraph.
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QString rest = paragraph;
        while (rest.size() > width) {
            // The search starts at index width itself, one past the last character that fits, so a
            // word ending exactly at the limit stays whole. With width 5, "abcde fgh" has its
            // blank at 5 and gives "abcde" and "fgh".
            int cut = rest.lastIndexOf(u' ', width);
            // Without a blank, or with the only one at the very start, the word is cut at the full
            // width. Breaking at a blank in position 0 would put out an empty line.
            if (cut <= 0) {
                lines << rest.left(width);
                rest = rest.mid(width);
            } else {
                lines << rest.left(cut);
                rest = rest.mid(cut + 1);
            }
        }
        lines << rest;
    }
    // Blank lines at the end of the text are dropped so they take no room on the page, but the
    // first line stays even when it is blank.
    while (lines.size() > 1 && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

ConEmpHis::ConEmpHis() : QueryScreen(makeDefinition()) {}

// Static, and dependent only on its arguments, so the statement can be built without a screen. The
// three tables are joined by equality, so an entry whose partner or status code has no matching
// row does not appear.
QString ConEmpHis::statementFor(const ScreenDefinition& d, const ScreenParams& p, const Dialect& dialect)
{
    // Type and code go into one composite condition instead of two separate ranges, so a partner
    // is selected by the pair, in the same order the result is sorted by.
    const QString partner =
        RangeCondition::composite(
            {RangePart{QStringLiteral("HISTCOBRANCA.TIPOEMPRESA"), 1, RangeLower(d, p, QStringLiteral("TipoEmpresa")),
                       RangeUpper(d, p, QStringLiteral("TipoEmpresa"))},
             RangePart{QStringLiteral("HISTCOBRANCA.CODIGOEMPRESA"), 5, RangeLower(d, p, QStringLiteral("CódigoEmpresa")),
                       RangeUpper(d, p, QStringLiteral("CódigoEmpresa"))}})
            .sql(dialect);
    QStringList where{partner, RangeSql(d, p, QStringLiteral("Status"), QStringLiteral("HISTCOBRANCA.STATUS"), dialect),
                      QStringLiteral("HISTCOBRANCA.TIPOEMPRESA = SUPAEMPR.AEMPR_TIPO"),
                      QStringLiteral("HISTCOBRANCA.CODIGOEMPRESA = SUPAEMPR.AEMPR_CODIGO"),
                      QStringLiteral("HISTCOBRANCA.STATUS = STATUSHCOB.CODIGO")};
    // A condition is needed only when exactly one box is ticked: Ativo alone asks for "S", Inativo
    // alone for "N". With both ticked the column is not tested at all, so rows with some other
    // value or none also come through.
    if (p.checked(kAtivo) != p.checked(kInativo))
        where << QStringLiteral("STATUSHCOB.ATIVO = ") + dialect.sqlText(p.checked(kAtivo) ? QStringLiteral("S") : QStringLiteral("N"));
    // Same rule for the entry's own flag, where Concluído alone asks for "S" and Em Aberto alone
    // for "N". This flag belongs to the log entry, while the active flag above belongs to its
    // status code.
    if (p.checked(kAberto) != p.checked(kConcluido))
        where << QStringLiteral("HISTCOBRANCA.CONCLUIDO = ")
                + dialect.sqlText(p.checked(kConcluido) ? QStringLiteral("S") : QStringLiteral("N"));
    where << PeriodCondition(d, p, QStringLiteral("HISTCOBRANCA.REGISTRO"), dialect);
    // What the user typed is the LIKE pattern itself; no wildcard is added. "%boleto%" finds the
    // word anywhere in the column, while "boleto" has to match the whole value. An empty box adds
    // no condition.
    for (const auto& [field, column] : {std::pair{kContato, QStringLiteral("HISTCOBRANCA.CONTATO")},
                                        std::pair{kAssunto, QStringLiteral("HISTCOBRANCA.ASSUNTO")},
                                        std::pair{kHistorico, QStringLiteral("HISTCOBRANCA.HISTORICO")}}) {
        const QString typed = p.code(field, false);
        if (!typed.isEmpty())
            where << column + QStringLiteral(" LIKE ") + dialect.sqlText(typed);
    }
    // The sort uses positions in the select list: type, code, name, then date and hour descending,
    // so the newest entry of a partner comes first. Reordering the selected columns would silently
    // change the sort, and with it the grouping by partner that the report needs.
    return QStringLiteral(
               "SELECT HISTCOBRANCA.TIPOEMPRESA AS TIPOEMPRESA, HISTCOBRANCA.CODIGOEMPRESA AS CODIGOEMPRESA, "
               "SUPAEMPR.AEMPR_RAZAO_SOCIAL AS NOME, HISTCOBRANCA.REGISTRO AS REGISTRO, HISTCOBRANCA.HORA AS HORA, "
               "STATUSHCOB.DESCRICAO AS STATUS, STATUSHCOB.ATIVO AS ATIVO, HISTCOBRANCA.MATRICULA AS MATRICULA, "
               "HISTCOBRANCA.CONCLUIDO AS CONCLUIDO, HISTCOBRANCA.CONTATO AS CONTATO, HISTCOBRANCA.ASSUNTO AS ASSUNTO, "
               "HISTCOBRANCA.DOCUMENTO AS DOCUMENTO, HISTCOBRANCA.HISTORICO AS HISTORICO "
               "FROM HISTCOBRANCA, SUPAEMPR, STATUSHCOB WHERE ")
        + andJoin(where) + QStringLiteral(" ORDER BY 1,2, 3 DESC, 4 DESC, 5 DESC");
}

QString ConEmpHis::statement(const QueryContext& c) const
{
    return statementFor(c.definition, c.params, c.dialect);
}

// Looks up the two field positions once for the recordset, so that readRow does not search by name
// on every row. It has to run before the first row is read, as both positions start at -1.
void ConEmpHis::prepareRows(const Recordset& rs, const QueryContext&)
{
    m_hora = RowFill::field(rs, QStringLiteral("HORA"));
    m_documento = RowFill::field(rs, QStringLiteral("DOCUMENTO"));
}

void ConEmpHis::readRow(const Recordset& rs, RowFill& fill)
{
    // "HHMM" shown as "HH:MM", written from the engine's bytes without a text built.
    const QUtf8StringView hour = rs.utf8(m_hora);
    // The length test guards the four bytes read below. "0930" becomes "09:30"; a shorter or empty
    // hour is not rewritten here.
    if (hour.size() >= 4) {
        const char* h = hour.data();
        const char shown[5] = {h[0], h[1], ':', h[2], h[3]};
        fill.model().setTextUtf8(ColHora, QUtf8StringView(shown, 5));
    }
    // A path with backslashes is shown cleaned (CleanPath); others stand as read.
    const QUtf8StringView path = rs.utf8(m_documento);
    // The empty test comes first so that memchr is not handed a null pointer. Searching bytes is
    // sound in UTF-8, where a backslash byte cannot be part of a longer character, and the text is
    // built only for paths that need cleaning.
    if (!path.isEmpty() && std::memchr(path.data(), '\\', size_t(path.size())))
        fill.model().setText(ColAnexo, CleanPath(rs.text(m_documento)));
}

// ---- the report -----------------------------------------------------------------

QString ConEmpHis::printTitle(const ScreenParams& p) const
{
    // The last case also covers neither box being ticked, which the screen's own check stops
    // before a run.
    const bool open = p.checked(kAberto), concluded = p.checked(kConcluido);
    return kTitle + (open && concluded ? QStringLiteral(" - LANÇAMENTOS EM ABERTO E CONCLUÍDOS")
                     : concluded       ? QStringLiteral(" - LANÇAMENTOS CONCLUÍDOS")
                                       : QStringLiteral(" - LANÇAMENTOS EM ABERTO"));
}

QStringList ConEmpHis::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    QStringList lines;
    // Type and code are printed joined, without a blank between them, unlike the EMPRESA line of
    // the rows, which separates them.
    lines << QStringLiteral("EMPRESA DE: ") + RangeLower(d, p, QStringLiteral("TipoEmpresa"))
                 + RangeLower(d, p, QStringLiteral("CódigoEmpresa")) + QStringLiteral(" ATÉ ")
                 + RangeUpper(d, p, QStringLiteral("TipoEmpresa")) + RangeUpper(d, p, QStringLiteral("CódigoEmpresa"));
    // Either end of the period may be left open; an invalid date counts as not given, and the
    // wording follows which of the two are present. The period is read without a test because
    // makeDefinition sets it.
    const QDate from = p.date(d.period->lowerField), to = p.date(d.period->upperField);
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    if (from.isValid() && to.isValid())
        lines << QStringLiteral("REGISTRO DE: ") + from.toString(fmt) + QStringLiteral(" ATÉ ") + to.toString(fmt);
    else if (from.isValid())
        lines << QStringLiteral("REGISTRO A PARTIR DE: ") + from.toString(fmt);
    else if (to.isValid())
        lines << QStringLiteral("REGISTRO ATÉ: ") + to.toString(fmt);
    else
        lines << QStringLiteral("TODOS OS REGISTRO");
    lines << QStringLiteral("STATUS DE: ") + RangeLower(d, p, QStringLiteral("Status")) + QStringLiteral(" ATÉ ")
                 + RangeUpper(d, p, QStringLiteral("Status"));
    // Each label brings its own blanks, so the parts can simply be appended: a contact "%ANA%" and
    // a subject "%NF%" give "SELECIONADO POR CONTATO %ANA% ASSUNTO %NF%". Without filters the line
    // is left out.
    QString filters;
    for (const auto& [field, label] : {std::pair{kContato, QStringLiteral(" CONTATO ")},
                                       std::pair{kAssunto, QStringLiteral(" ASSUNTO ")},
                                       std::pair{kHistorico, QStringLiteral(" HISTÓRICO ")}}) {
        const QString typed = p.code(field, false);
        if (!typed.isEmpty())
            filters += label + typed;
    }
    if (!filters.isEmpty())
        lines << QStringLiteral("SELECIONADO POR") + filters;
    lines << (p.checked(kAtivo) && p.checked(kInativo) ? QStringLiteral("ATIVOS E INATIVOS")
              : p.checked(kInativo)                    ? QStringLiteral("INATIVOS")
                                                       : QStringLiteral("ATIVOS"));
    return lines;
}

QStringList ConEmpHis::columnHeadings(const ScreenParams&) const
{
    return {kHead1, kHead2, kHead3};
}

// Forgets the partner of the previous run. Otherwise a second print starting with the partner the
// last one ended on would leave out its EMPRESA line.
bool ConEmpHis::printBody(PrintContext& context)
{
    m_printedPartner.clear();
    return QueryScreen::printBody(context);
}

// Prints one entry as a line of date, hour, subject and flags, a line of contact and person
// responsible, and then the wrapped history. The partner's line is written only when the partner
// differs from the row before, so rows of one partner have to be adjacent.
void ConEmpHis::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    auto cell = [&m, row](int column) { return m.cellText(row, column); };
    const QString partner = cell(ColTipo) + cell(ColCodigo);
    const QStringList history = WrapText(cell(ColHistorico), kHistoryWidth);
    if (partner != m_printedPartner) {
        m_printedPartner = partner;
        // The count is exactly what this row writes: a blank line, the EMPRESA line, two entry
        // lines and the history. A history of 3 lines asks for 7 here, and for 5 in the other
        // branch, where the partner is unchanged. A line added to the output has to be added to
        // these counts too.
        context.keep(4 + int(history.size()));
        context.line();
        context.line(QStringLiteral("EMPRESA ") + cell(ColTipo) + u' ' + cell(ColCodigo) + u' ' + cell(ColNome));
    } else {
        context.keep(2 + int(history.size()));
    }
    // The widths leave one blank column before the next field: the subject ends before 17 + 55 =
    // 72 with the status at 73, and the status before 73 + 24 = 97 with the flag at 98.
    context.line(PrintLine()
                     .at(0, cell(ColRegistro))
                     .at(11, Fit(cell(ColHora), 5))
                     .at(kIndent, Fit(cell(ColAssunto), 55))
                     .at(kStatusAt, Fit(cell(ColStatus), 24))
                     .at(kActiveAt, Fit(cell(ColAtivo), 1))
                     .at(kConcludedAt, Fit(cell(ColConcluido), 1)));
    // The person responsible stands last on its line, with nothing after it to overrun, so it is
    // not fitted to a width.
    context.line(PrintLine().at(kIndent, Fit(cell(ColContato), 55)).at(kStatusAt, cell(ColResponsavel)));
    for (const QString& part : history)
        context.line(PrintLine().at(kIndent, part));
}

// The window owns its ConEmpHis through the pointer given to the base. The history box is found by
// its object name, so if no box carries that name the sizing is skipped and the window still
// opens.
frmConEmpHis::frmConEmpHis(QWidget* parent) : QueryScreenView(std::make_unique<ConEmpHis>(), parent)
{
    // The history filter takes 2000 characters but is sized as the contact and
    // subject filters are: sized for all of them it made the window some
    // thirteen thousand pixels wide.
    if (auto* history = findChild<MaskedEdit*>(kHistorico))
        history->fitToContent({OpenRangeDefaults(55)});
}

} // namespace fin
