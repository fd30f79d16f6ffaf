// The printed lines of the position screens: title, parameter lines, column
// headings, each row's lines (observations and follow-up on request) and the
// grand total.
#include "queries/positions/PositionScreen.h"

#include "platform/Grid.h"
#include "queries/positions/PositionParams.h"
#include "services/ModFormata.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

namespace fin {

using namespace position;

namespace {

// Printed column headings and the columns the detail lines are placed at.
const QString kHeadPlain = QStringLiteral("EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PC");
// Without the instalment column the detail heading ends at column 62, against 64 for the plain
// one. PrintColumns reads these lengths, so a change of spacing here moves the dates and amounts
// of the rows too.
const QString kHeadDetail = QStringLiteral("EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    ");
const QString kHeadAmounts = QStringLiteral("ATRASO                     VALOR TÍTULO    VALOR LÍQUIDO");
const QString kHeadReference = QStringLiteral("                            DOCUMENTO DE REFERÊNCIA         HISTÓRICO");
const QString kHeadAllocation =
    QStringLiteral("                            APLICAÇÃO                              CATEGORIA");
const QString kHeadObservation = QStringLiteral("                            OBSERVAÇÃO");
const QString kHeadFollowUp = QStringLiteral(
    "           REGISTRO   HORA  ASSUNTO                                                 REGISTRADO POR CONCLUÍDO "
    "STATUS                        ATIVO           ");
constexpr int kLineWidth = 155;
constexpr int kIndent = 28;

// Fills a heading with blanks up to the width; a longer line stays as it is, since leftJustified
// does not cut by default.
QString padded(const QString& line, int width = kLineWidth)
{
    return line.leftJustified(width, u' ');
}

} // namespace

// ---- printing -----------------------------------------------------------------------------------

QString PositionScreen::printTitle(const ScreenParams& p) const
{
    if (m_side.byStatus)
        return statusTitle(p);
    QString title = m_side.reportTitle;
    // The lists by document name the chosen document option and the state, then stop: no currency,
    // bank data or authorisation text follows. The words stand in the order of documentOption, so
    // option 1 gives the side's settling word.
    if (m_side.byDocument) {
        const Settlement which = settlement(p);
        const QStringList words{QStringLiteral("EMISSÃO"), m_side.settlingOption.toUpper(), QStringLiteral("REFERÊNCIA")};
        return title + u' ' + words.at(documentOption(p))
            + m_side.stateSuffixes.at(which == Settlement::Open ? 0 : which == Settlement::Settled ? 1 : 2);
    }
    if (m_side.currencyInTitle)
        title += p.code(QStringLiteral("txtMoeda"));
    // The state suffixes are ordered open, settled, both; the bank suffix goes by the option
    // number.
    const Settlement which = settlement(p);
    title += m_side.stateSuffixes.at(which == Settlement::Open ? 0 : which == Settlement::Settled ? 1 : 2);
    title += m_side.bankSuffixes.at(bankOption(m_side, p));
    if (m_side.cnpjGroup) {
        static const QStringList documents{QStringLiteral(" - DOCTO. DE EMISSÃO"), QStringLiteral(" - DOCTO. DE RECEBIMENTO"),
                                           QStringLiteral(" - DOCTO. DE REFERÊNCIA")};
        title += documents.at(documentOption(p));
    }
    // Ticking both boxes or neither filters nothing in statement(), so the title names a state
    // only when exactly one box is on.
    if (m_side.authorisation && p.checked(kAuthorisation, 0) != p.checked(kAuthorisation, 1))
        title += p.checked(kAuthorisation, 0) ? QStringLiteral(" - A AUTORIZAR") : QStringLiteral(" - AUTORIZADOS");
    return title;
}

QStringList PositionScreen::parameterLines(const ScreenParams& p) const
{
    if (m_side.byStatus)
        return statusParameterLines(p);
    const ScreenDefinition& def = definition();
    const DateBasis& basis = def.period->bases.at(basisIndex(p));
    QStringList lines;
    if (m_side.cnpjGroup) {
        lines << PeriodPrintLine(basis.printedName, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal")))
              << RangePrintLine(def, p, QStringLiteral("Unidade")) << m_side.printLabels[1] + p.code(kCnpj)
              << QStringLiteral("MOEDA : ") + p.code(QStringLiteral("txtMoeda"));
        for (const QString& stem : {QStringLiteral("Documento"), QStringLiteral("Número"), QStringLiteral("Banco"),
                                    QStringLiteral("Agência"), QStringLiteral("Conta"), m_side.portfolioStem})
            lines << RangePrintLine(def, p, stem);
        return lines;
    }
    lines << PeriodPrintLine(basis.printedName, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal")))
          << RangePrintLine(def, p, QStringLiteral("Unidade"))
          << partnerPrintLine(m_side.printLabels[1], def, p);
    if (!m_side.currencyInTitle)
        lines << QStringLiteral("MOEDA : ") + p.code(QStringLiteral("txtMoeda"));
    // Lists by document print the document and number ranges where the others print bank, agency
    // and account, in line with what selectionConditions filters.
    const QStringList stems = m_side.byDocument
        ? QStringList{QStringLiteral("Aplicação"), QStringLiteral("Categoria"), m_side.portfolioStem,
                      QStringLiteral("Documento"), QStringLiteral("Número")}
        : QStringList{QStringLiteral("Aplicação"), QStringLiteral("Categoria"), QStringLiteral("Banco"),
                      QStringLiteral("Agência"), QStringLiteral("Conta"), m_side.portfolioStem};
    for (const QString& stem : stems)
        lines << RangePrintLine(def, p, stem);
    return lines;
}

namespace {

// Where a print line's values stand: the first date column follows the
// document columns (two more in plain mode, for the instalment).
struct PrintColumns {
    int dates;
    // The offsets follow the heading text. With date headings of 30 characters, ATRASO ends at 36,
    // VALOR TÍTULO at 69 (21 blanks and 12 characters on) and VALOR LÍQUIDO at 86. In plain mode
    // the gross amount therefore ends at 64 + 69 = 133.
    int daysEnd() const { return dates + 36; }
    int grossEnd() const { return dates + 69; }
    int netEnd() const { return dates + 86; }
    static PrintColumns of(bool detail) { return {int((detail ? kHeadDetail : kHeadPlain).size())}; }
};

} // namespace

// The headings come in the order in which printRow writes a row's lines, under the same conditions
// for the optional ones; a change to one needs the other.
QStringList PositionScreen::columnHeadings(const ScreenParams& p) const
{
    if (m_side.byStatus)
        return statusHeadings(p);
    const bool detail = detailMode(p);
    const int basis = basisIndex(p);
    // Only the planned and arrival bases replace the first date, so the remaining ones share
    // heading 0.
    const QString dates = m_side.dateHeadings.at(basis == Planned ? 1 : basis == Arrival ? 2 : 0);
    QStringList lines;
    lines << (detail ? kHeadDetail : kHeadPlain) + dates + kHeadAmounts
          << padded(m_side.bankHeading, detail && m_side.bankHeadingDetailShort ? kLineWidth - 1 : kLineWidth)
          << padded(kHeadReference);
    if (detail)
        lines << padded(kHeadAllocation);
    if (p.checked(kObservations))
        lines << padded(kHeadObservation);
    if (m_side.followUp && p.checked(kFollowUp))
        lines << kHeadFollowUp;
    return lines;
}

// Both caches belong to one print run. If the document set were kept, a second print would leave
// out the follow-up entries already printed by the first.
bool PositionScreen::printBody(PrintContext& context)
{
    m_printedDocuments.clear();
    m_names.clear();
    return QueryScreen::printBody(context);
}

void PositionScreen::printTotals(PrintContext& context)
{
    if (m_side.byStatus)
        return statusPrintTotals(context);
    const PrintColumns at = PrintColumns::of(detailMode(context.params()));
    const QString mask = QStringLiteral("###,###,##0.00");
    PrintLine line(framemsg::GrandTotal);
    // Totals 0 and 1 are the gross and net slots given to the amount columns in columnTable,
    // printed at the same right edges as the rows.
    line.right(at.grossEnd(), FormatNumber(totals().value(0), mask));
    line.right(at.netEnd(), FormatNumber(totals().value(1), mask));
    context.keep(2);
    context.line();
    context.line(line);
}

// Writes one grid row as three lines, plus the application and category in detail mode and the
// optional lines. The row's own values come from the grid model; only names, observations and
// follow-up entries are looked up.
void PositionScreen::printRow(int row, PrintContext& context)
{
    if (m_side.byStatus)
        return statusPrintRow(row, context);
    const GridModel& m = model();
    const ScreenParams& p = context.params();
    const bool detail = detailMode(p);
    const PrintColumns at = PrintColumns::of(detail);
    const QString amount = QStringLiteral("###,###,##0.00");
    auto cell = [&m, row](int column) { return m.cellText(row, column); };
    // An empty amount prints as blank and not as 0.00.
    auto money = [&m, row, &amount](int column) {
        return m.cellIsEmpty(row, column) ? QString() : FormatNumber(m.cellValue(row, column).toDouble(), amount);
    };

    // The widths leave a blank before the next column: the partner takes 27 characters before the
    // unit at 28, the unit 8 before the document at 37, the document 10 before the series at 48.
    // These positions are fixed numbers matched to the heading texts.
    PrintLine first;
    first.at(0, Fit(cell(ColTipo) + u'-' + cell(ColEmpresa) + u' ' + cell(ColNome), kIndent - 1))
        .at(28, Fit(m.hiddenValue(row, HiddenUnit).toString(), 8))
        .at(37, Fit(cell(ColDocumento), 10))
        .at(48, Fit(cell(ColSerie), 3))
        .at(52, Fit(cell(ColNumero), 8));
    // In detail mode ColParcela holds an application code, which printAllocation puts on its own
    // line.
    if (!detail)
        first.at(62, Fit(cell(ColParcela), 2));
    first.at(at.dates, cell(ColEmissao)).at(at.dates + 11, cell(ColVencimento)).at(at.dates + 21, cell(ColRecebimento));
    if (!m.cellIsEmpty(row, ColDias))
        first.right(at.daysEnd(), FormatNumber(m.cellValue(row, ColDias).toDouble(), QStringLiteral("#,###,###,##0")));
    first.right(at.grossEnd(), money(ColBruto)).right(at.netEnd(), money(ColLiquido));

    // The second line takes its columns from the side's bank heading, so that heading must contain
    // FORMA (payables) or CART., with DOCUMENTO after it. A missing word gives -1 and, from it,
    // negative widths or positions.
    const int portfolioAt = int(m_side.bankHeading.indexOf(m_side.isPayable() ? QStringLiteral("FORMA") : QStringLiteral("CART.")));
    const int settlingAt = int(m_side.bankHeading.indexOf(QStringLiteral("DOCUMENTO")));
    QStringList bank;
    // Empty parts are left out with their slash: bank 001 and account 123 without an agency print
    // as 001/123.
    for (int c : {ColBanco, ColAgencia, ColConta})
        if (!cell(c).isEmpty())
            bank << cell(c);
    PrintLine second;
    second.at(kIndent, Fit(bank.join(u'/'), portfolioAt - kIndent - 1))
        .at(portfolioAt, Fit(cell(ColCarteira), settlingAt - portfolioAt - 1))
        .at(settlingAt, cell(ColDocRec));
    const int historyAt = int(kHeadReference.indexOf(QStringLiteral("HISTÓRICO")));
    PrintLine third;
    third.at(kIndent, Fit(cell(ColDocRef), historyAt - kIndent - 1)).at(historyAt, Fit(cell(ColHistorico), kLineWidth - historyAt));

    // Counts the fixed lines only, the fourth being the allocation line; observations and
    // follow-up entries are not included.
    context.keep(detail ? 4 : 3);
    context.line(first);
    context.line(second);
    context.line(third);
    if (detail)
        printAllocation(row, context, kIndent, int(kHeadAllocation.indexOf(QStringLiteral("CATEGORIA"))));
    if (p.checked(kObservations))
        printObservations(row, context, kIndent);
    if (m_side.followUp && p.checked(kFollowUp))
        printFollowUp(row, context);
}

// A detail row's application and category with their names, each name read once per print run.
void PositionScreen::printAllocation(int row, PrintContext& context, int indent, int categoryAt)
{
    const QString app = rowKey(row).instalment, cat = rowCategory(row);
    // One cache serves two kinds of code, so the prefixes A: and C: keep application 01 and
    // category 01 apart. The lookup runs only when the key is absent.
    auto name = [this](const QString& key, auto lookup) {
        auto it = m_names.constFind(key);
        if (it == m_names.constEnd())
            it = m_names.insert(key, lookup());
        return *it;
    };
    const QString appName = name(QStringLiteral("A:") + app, [&app] { return GetApplicationName(app); });
    const QString catName = name(QStringLiteral("C:") + cat, [&cat] { return GetCategoryName(cat); });
    context.line(PrintLine()
                     .at(indent, Fit(app + QStringLiteral(" - ") + appName, categoryAt - indent - 1))
                     .at(categoryAt, cat + QStringLiteral(" - ") + catName));
}

void PositionScreen::printObservations(int row, PrintContext& context, int column)
{
    printObservationLines(observationSql(row), column, context);
}

// A document's follow-up entries are printed once, under its first row.
void PositionScreen::printFollowUp(int row, PrintContext& context)
{
    // The key leaves out instalment and application because followUpSql selects by document: rows
    // for instalments 01 and 02 would otherwise print the same entries twice. The bar keeps
    // adjoining values from running together.
    const QString document = model().hiddenValue(row, HiddenUnit).toString() + u'|' + model().cellText(row, ColDocumento)
        + u'|' + model().cellText(row, ColSerie) + u'|' + model().cellText(row, ColNumero);
    if (m_printedDocuments.contains(document))
        return;
    m_printedDocuments.insert(document);
    Recordset rs = session().db().query(followUpSql(row));
    // Columns are found by the first match in the heading, so its words have to stay distinct;
    // REGISTRO is no part of REGISTRADO POR. The widths below also rely on the headings keeping
    // their left-to-right order.
    auto column = [](const QString& word) { return int(kHeadFollowUp.indexOf(word)); };
    const int fRegistro = RowFill::field(rs, QStringLiteral("REGISTRO"));
    const int fHora = RowFill::field(rs, QStringLiteral("Hora"));
    const int fContato = RowFill::field(rs, QStringLiteral("CONTATO"));
    const int fAssunto = RowFill::field(rs, QStringLiteral("ASSUNTO"));
    const int fHistorico = RowFill::field(rs, QStringLiteral("HISTORICO"));
    const int fStatus = RowFill::field(rs, QStringLiteral("STATUS"));
    const int fAtivo = RowFill::field(rs, QStringLiteral("ATIVO"));
    const int fMatricula = RowFill::field(rs, QStringLiteral("MATRICULA"));
    const int fConcluido = RowFill::field(rs, QStringLiteral("CONCLUIDO"));
    const int registro = column(QStringLiteral("REGISTRO")), hora = column(QStringLiteral("HORA")),
              assunto = column(QStringLiteral("ASSUNTO")), por = column(QStringLiteral("REGISTRADO POR")),
              concluido = column(QStringLiteral("CONCLUÍDO")), status = column(QStringLiteral("STATUS")),
              ativo = column(QStringLiteral("ATIVO"));
    while (rs.next()) {
        // Splitting an empty text still gives one entry, so the HISTÓRICO line is printed even
        // without a history.
        const QStringList history = chopped(rs.text(fHistorico)).split(u'\n');
        // Two lines for the entry and its contact, and one for each history line: a history of
        // three lines asks for five.
        context.keep(2 + int(history.size()));
        context.line(PrintLine(QStringLiteral("ACOMPANHA:"))
                         .at(registro, FormatDate(rs.dateTime(fRegistro)))
                         .at(hora, chopped(rs.text(fHora)))
                         .at(assunto, Fit(chopped(rs.text(fAssunto)), por - assunto - 1))
                         .at(por, Fit(chopped(rs.text(fMatricula)), concluido - por - 1))
                         .at(concluido, Fit(chopped(rs.text(fConcluido)), status - concluido - 1))
                         .at(status, Fit(chopped(rs.text(fStatus)), ativo - status - 1))
                         .at(ativo, chopped(rs.text(fAtivo))));
        context.line(PrintLine().at(registro, QStringLiteral("CONTATO: ") + chopped(rs.text(fContato))));
        // Later lines get 11 blanks, the length of the HISTÓRICO prefix, so the text stays
        // aligned. Text broken with CR LF keeps its CR after the split, which is removed here.
        for (int i = 0; i < history.size(); ++i)
            context.line(PrintLine().at(registro, (i == 0 ? QStringLiteral("HISTÓRICO: ") : QStringLiteral("           "))
                                                     + chopped(history[i]).remove(u'\r')));
    }
}

} // namespace fin
