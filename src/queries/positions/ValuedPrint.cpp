// The printed lines of the valued positions: title with the valuation date,
// parameter lines, the heading sets with and without the calculation details,
// four lines per row (observations on request) and the grand total.
#include "queries/positions/ValuedPosition.h"

#include "platform/Grid.h"
#include "queries/positions/PositionParams.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace position;

namespace {

// Columns count from 0. This width pads the short heading lines and caps the history text, which
// runs from its own column to the end of the line.
constexpr int kLineWidth = 155;
// Column where UNIDADE starts on the first line. The reference document and the observations start
// there too, so the company text must end before it.
constexpr int kIndent = 28;

// The fixed columns 28, 37, 48, 52 and 62 in printRow are the starts of these words, so text and
// numbers must change together. The trailing space makes the length 65, and the date heading is
// appended there.
const QString kHeadFirst = QStringLiteral("EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PC ");
// The heading texts double as the ruler for the values: printRow and printTotals look words up in
// them to find print columns. Rewording or moving a heading therefore moves the values, and a word
// that is no longer found yields -1 instead of a column.
const QString kHeadAmounts = QStringLiteral(
    "                                            VALOR TÍTULO   IMPOSTOS RF  VALOR DESCTO  OUTROS ABAT. OUTROS ACRES."
    "   VALOR JUROS   VALOR MULTA  VALOR LÍQUIDO");
const QString kHeadAmountsCalc = QStringLiteral(
    "                                            VALOR TÍTULO   IMPOSTOS RF  DESCTO.CALC. OUTROS ABAT. OUTROS ACRES."
    "   VALOR JUROS    MULTA CALC.  VALOR LÍQUIDO");
const QString kHeadReference = QStringLiteral("                            DOCUMENTO DE REFERÊNCIA         HISTÓRICO");
const QString kHeadTaxes = QStringLiteral("                                     IRRF          CSRF         ISSRF HISTÓRICO");
const QString kHeadCalc = QStringLiteral(" ATRASO %DESC. VAL.DESC.INF. %JUROS %MULTA VAL.MULTA INF.                      ");
const QString kHeadObservation = QStringLiteral("                            OBSERVAÇÃO");

QString padded(const QString& line)
{
    // Only lengthens: a line already at or over the width comes back unchanged.
    return line.leftJustified(kLineWidth, u' ');
}

// Where a heading's word ends (the last column of a right-aligned value under it).
int endOf(const QString& heading, const QString& word, int from = 0)
{
    // The result is the inclusive last column counted from the start of the whole heading, even
    // when the search begins at a later position. A four-letter word starting at column 10 gives
    // 13.
    const int at = int(heading.indexOf(word, from));
    return at < 0 ? -1 : at + int(word.size()) - 1;
}

// The second heading line: the bank part, then the days or the calculation details.
QString bankLine(const ValuedSide& side, bool details)
{
    if (!details)
        return side.bankHeading;
    // The cut drops ATRASO and the one character before it, and kHeadCalc starts with a space
    // followed by ATRASO. The word thus keeps its column in both modes, and everything left of it
    // is unchanged. The side's bank heading must contain ATRASO.
    return side.bankHeading.left(side.bankHeading.indexOf(QStringLiteral("ATRASO")) - 1) + kHeadCalc;
}

// The amounts' line: each amount's field and the heading word it ends under.
const QList<std::pair<QString, QString>>& amountColumns()
{
    // The second value of each pair is a lookup key for amountEnd and is never printed. Columns
    // come from that key, so the order of the pairs does not affect the layout.
    static const QList<std::pair<QString, QString>> columns{
        {QStringLiteral("Valor"), QStringLiteral("VALOR TÍTULO")},     {QStringLiteral("Impostos"), QStringLiteral("IMPOSTOS RF")},
        {QStringLiteral("Desconto"), QStringLiteral("DESC")},          {QStringLiteral("Abatimento"), QStringLiteral("OUTROS ABAT.")},
        {QStringLiteral("Acrescimo"), QStringLiteral("OUTROS ACRES.")}, {QStringLiteral("Juros"), QStringLiteral("VALOR JUROS")},
        {QStringLiteral("Multa"), QStringLiteral("MULTA")},            {QStringLiteral("RESULTADO"), QStringLiteral("VALOR LÍQUIDO")}};
    return columns;
}

// The end column of an amount on the amounts' line (both heading sets place them alike).
int amountEnd(const QString& word)
{
    // DESC is only a prefix of DESCTO, so looking it up directly would end the value two columns
    // too early. The full heading word is measured instead.
    if (word == QLatin1String("DESC"))
        return endOf(kHeadAmounts, QStringLiteral("VALOR DESCTO"));
    if (word == QLatin1String("MULTA"))
        return endOf(kHeadAmounts, QStringLiteral("VALOR MULTA"));
    return endOf(kHeadAmounts, word);
}

} // namespace

QString ValuedPositionScreen::printTitle(const ScreenParams& p) const
{
    if (m_side.isRetroactive())
        return retroTitle(p);
    QString title = m_side.reportTitle;
    if (!m_side.currencyLine)
        title += p.code(QStringLiteral("txtMoeda"));
    // The date belongs to the forecast branch alone, because + binds tighter than the conditional.
    // A settled run prints no valuation date.
    title += settledBasis(p) ? QStringLiteral(" - QUITADO ")
                             : QStringLiteral(" - PREVISTO EM ") + p.date(ForecastDate).toString(QStringLiteral("dd/MM/yyyy"));
    // The suffix list is indexed by the bank data option, so it needs an entry for each option the
    // screen offers.
    return title + m_side.bankSuffixes.at(bankOption(*m_side.position, p));
}

QStringList ValuedPositionScreen::parameterLines(const ScreenParams& p) const
{
    if (m_side.isRetroactive())
        return retroParameterLines(p);
    const ScreenDefinition& def = definition();
    // The chosen date basis supplies the name printed on the period line, so the period and its
    // bases must be defined for the forecast screens.
    const DateBasis& basis = def.period->bases.at(basisIndex(p));
    QStringList lines;
    lines << PeriodPrintLine(basis.printedName, p.date(QStringLiteral("txtInicial")), p.date(QStringLiteral("txtFinal")))
          << RangePrintLine(def, p, QStringLiteral("Unidade"))
          << partnerPrintLine(m_side.printLabels[1], def, p);
    if (m_side.currencyLine)
        lines << QStringLiteral("MOEDA      : ") + p.code(QStringLiteral("txtMoeda"));
    for (const QString& stem : {QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta"), m_side.portfolioStem})
        lines << RangePrintLine(def, p, stem);
    return lines;
}

QStringList ValuedPositionScreen::columnHeadings(const ScreenParams& p) const
{
    if (m_side.isRetroactive())
        return retroHeadings(p);
    const bool details = p.checked(CalculationDetails);
    QStringList lines;
    // The order of these lines must stay that of the lines in printRow. The leading space of "
    // VENCTO." is why the date value is placed one column after the end of kHeadFirst, at 66.
    lines << kHeadFirst + (settledBasis(p) ? m_side.settledHeading : QStringLiteral(" VENCTO."))
          << bankLine(m_side, details)
          << (details ? kHeadAmountsCalc : kHeadAmounts)
          << padded(details ? kHeadTaxes : kHeadReference);
    if (p.checked(kObservations))
        lines << padded(kHeadObservation);
    return lines;
}

void ValuedPositionScreen::printRow(int row, PrintContext& context)
{
    if (m_side.isRetroactive())
        return retroPrintRow(row, context);
    const GridModel& m = model();
    // Cells are found through the table of the last run, while the print options come from the
    // context's parameters.
    const ColumnTable& t = runTable();
    const ScreenParams& p = context.params();
    const bool details = p.checked(CalculationDetails);
    const QString mask = QStringLiteral("###,###,##0.00");
    auto column = [&t](const QString& field) { return t.shownIndex(field); };
    auto cell = [&](const QString& field) { return m.cellText(row, column(field)); };
    auto number = [&](const QString& field, const QString& numberMask) {
        const int c = column(field);
        // An empty cell stays blank on paper instead of becoming a formatted zero. Other cells are
        // formatted from the stored value, not from the grid's text.
        return m.cellIsEmpty(row, c) ? QString() : FormatNumber(m.cellValue(row, c).toDouble(), numberMask);
    };

    PrintLine first;
    first.at(0, Fit(cell(QStringLiteral("TipoEmpresa")) + u'-' + cell(QStringLiteral("CodigoEmpresa")) + u' '
                        + cell(QStringLiteral("Nome")),
                    kIndent - 1))
        .at(28, Fit(cell(QStringLiteral("Unidade")), 8))
        .at(37, Fit(cell(QStringLiteral("CodigoDocumento")), 10))
        .at(48, Fit(cell(QStringLiteral("Serie")), 3))
        .at(52, Fit(cell(QStringLiteral("Numero")), 8))
        .at(62, Fit(cell(QStringLiteral("Parcela")), 2))
        .at(int(kHeadFirst.size()) + 1, cell(QStringLiteral("Data")));

    const QString heading = bankLine(m_side, details);
    // The twins word their bank heading differently, so the columns are measured on the side's own
    // text. Both this word and DOCUMENTO must occur in it, since the field widths below are
    // differences between their positions.
    const int portfolioAt = int(heading.indexOf(m_side.isPayable() ? QStringLiteral("FORMA") : QStringLiteral("CART.")));
    const int settlingAt = int(heading.indexOf(QStringLiteral("DOCUMENTO")));
    QStringList bank;
    for (const QString& f : {QStringLiteral("BancoRec"), QStringLiteral("AgenciaRec"), QStringLiteral("ContaRec")})
        if (!cell(f).isEmpty())
            bank << cell(f);
    PrintLine second;
    // The settling document stops two columns short of ATRASO. If DOCUMENTO starts at 60 and
    // ATRASO at 80, ATRASO ends at 85 and the width is 85 - 7 - 60 = 18, so the text fills 60 to
    // 77.
    second.at(0, Fit(bank.join(u'/'), portfolioAt - 1))
        .at(portfolioAt, Fit(cell(QStringLiteral("Carteira")), settlingAt - portfolioAt - 1))
        .at(settlingAt, Fit(cell(QStringLiteral("DocumentoRec")), endOf(heading, QStringLiteral("ATRASO")) - 7 - settlingAt));
    second.right(endOf(heading, QStringLiteral("ATRASO")), number(QStringLiteral("DIFERENCA"), QStringLiteral("#,###,##0")));
    if (details) {
        // Searching from ATRASO onwards keeps a similar word in the bank part from being matched.
        const int from = int(heading.indexOf(QStringLiteral("ATRASO")));
        second.right(endOf(heading, QStringLiteral("%DESC."), from), number(QStringLiteral("PercDesconto"), QStringLiteral("##0.00")))
            .right(endOf(heading, QStringLiteral("VAL.DESC.INF."), from), number(QStringLiteral("ValDesconto"), mask))
            .right(endOf(heading, QStringLiteral("%JUROS"), from), number(QStringLiteral("PercJuros"), QStringLiteral("##0.00")))
            .right(endOf(heading, QStringLiteral("%MULTA"), from), number(QStringLiteral("PercMulta"), QStringLiteral("##0.00")))
            .right(endOf(heading, QStringLiteral("VAL.MULTA INF."), from), number(QStringLiteral("ValMulta"), mask));
    }

    PrintLine third;
    for (const auto& [field, word] : amountColumns())
        third.right(amountEnd(word), number(field, mask));

    PrintLine fourth;
    if (details) {
        // The history starts at a different column under each heading, so its start and remaining
        // width are worked out separately in the two branches.
        const int historyAt = int(kHeadTaxes.indexOf(QStringLiteral("HISTÓRICO")));
        fourth.right(endOf(kHeadTaxes, QStringLiteral("IRRF")), number(QStringLiteral("IRRF"), mask))
            .right(endOf(kHeadTaxes, QStringLiteral("CSRF")), number(QStringLiteral("CSRF"), mask))
            .right(endOf(kHeadTaxes, QStringLiteral("ISSRF")), number(QStringLiteral("ISS"), mask))
            .at(historyAt, Fit(cell(QStringLiteral("Historico")), kLineWidth - historyAt));
    } else {
        const int historyAt = int(kHeadReference.indexOf(QStringLiteral("HISTÓRICO")));
        QString reference = cell(QStringLiteral("DocRef"));
        if (!cell(QStringLiteral("NumRef")).isEmpty())
            reference += u' ' + cell(QStringLiteral("NumRef"));
        fourth.at(kIndent, Fit(reference, historyAt - kIndent - 1))
            .at(historyAt, Fit(cell(QStringLiteral("Historico")), kLineWidth - historyAt));
    }

    // The count matches the four lines that follow; observation lines are not included in it.
    context.keep(4);
    context.line(first);
    context.line(second);
    context.line(third);
    context.line(fourth);
    if (p.checked(kObservations))
        printObservationLines(observationSql(row), kIndent, context);
}

void ValuedPositionScreen::printTotals(PrintContext& context)
{
    if (m_side.isRetroactive())
        return retroPrintTotals(context);
    const QString mask = QStringLiteral("###,###,##0.00");
    // Totals are read by position, so this list must follow the order in which the screen holds
    // them. That differs from the printed order: Acrescimo is index 6 here but is printed before
    // Juros, index 4. A field added to amountColumns must also be added here, or its index becomes
    // -1.
    const QStringList totalFields = QStringList{QStringLiteral("Valor"), QStringLiteral("Impostos"), QStringLiteral("Desconto"),
                                                QStringLiteral("Abatimento"), QStringLiteral("Juros"), QStringLiteral("Multa"),
                                                QStringLiteral("Acrescimo"), QStringLiteral("RESULTADO")};
    PrintLine line(QStringLiteral("TOTAL GERAL"));
    for (const auto& [field, word] : amountColumns())
        line.right(amountEnd(word), FormatNumber(totals().value(int(totalFields.indexOf(field))), mask));
    // Two lines are the blank separator and the total itself.
    context.keep(2);
    context.line();
    context.line(line);
}

} // namespace fin
