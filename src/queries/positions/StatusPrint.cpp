// The printed lines of the status lists (cancelled receivables, payables by
// status): their title, parameter lines, headings, two or three lines a row and
// the grand total.
#include "queries/positions/PositionScreen.h"

#include "platform/Grid.h"
#include "queries/positions/PositionParams.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace position;

namespace {

constexpr int kLineWidth = 155;

// The plain heading is 56 characters and the detail one 49, and that length is where the date
// block starts, so the dates move with it. The columns before the dates are fixed numbers in
// statusPrintRow (28, 39, 43, 53) and must be changed together with these words.
const QString kHeadPlain = QStringLiteral("EMPRESA                     DOCUMENTO  SÉR NÚMERO    PC ");
const QString kHeadDetail = QStringLiteral("EMPRESA                     DOCUMENTO  SÉR NÚMERO");

// The date block by basis: the issue, planned or arrival date, the due date, the settlement.
QString dateBlock(bool payable, int basis)
{
    const QString settled = payable ? QStringLiteral("PAGAMENTO") : QStringLiteral("CANCELADO");
    // The three variants are ten characters long, so the due date stays at offset 11 and the
    // settlement date at 23 whichever basis is chosen; statusPrintRow counts on both offsets.
    const QString first = basis == Planned ? QStringLiteral("PROGRAMADA") : basis == Arrival ? QStringLiteral("  CHEGADA ")
                                                                                             : QStringLiteral(" EMISSÃO  ");
    return first + QStringLiteral(" VENCIMENTO  ") + settled + QStringLiteral("                 VALOR TÍTULO    VALOR LÍQUIDO");
}

QString secondHeading(bool payable, bool detail)
{
    // Both leads are 26 characters, which keeps the reference column at 26 in either mode.
    const QString lead = detail ? QStringLiteral("       APLICAÇÃO     CAT. ") : QStringLiteral("                          ");
    return lead + (payable ? QStringLiteral("DOCUMENTO DE REFERÊNCIA         DOCUMENTO DE PGTO.     BANCO/AGÊNCIA/CONTA      F.PAG. UNIDADE             ")
                           : QStringLiteral("DOCUMENTO DE REFERÊNCIA         DOCUMENTO DE CANCEL.   BANCO/AGÊNCIA/CONTA        CART. UNIDADE             "));
}

// Gives the column of the word's last letter, for right-aligning an amount under it: a
// 12-character word found at 60 ends at 71. A word that is not in the heading gives -1.
int endOf(const QString& heading, const QString& word)
{
    const int at = int(heading.indexOf(word));
    return at < 0 ? -1 : at + int(word.size()) - 1;
}

QString dayOrZeros(const QDate& d)
{
    return d.isValid() ? FormatDate(d) : QStringLiteral("00/00/0000");
}

} // namespace

QString PositionScreen::statusTitle(const ScreenParams& p) const
{
    // Payables carry the chosen currency code in the title; receivables print it as a parameter
    // line instead.
    return m_side.isPayable() ? m_side.reportTitle + p.code(QStringLiteral("txtMoeda")) : m_side.reportTitle;
}

QStringList PositionScreen::statusParameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& def = definition();
    const DateBasis& basis = def.period->bases.at(basisIndex(p));
    const QDate lower = p.date(QStringLiteral("txtInicial")), upper = p.date(QStringLiteral("txtFinal"));
    const QString partner = partnerPrintLine(m_side.printLabels[1], def, p);
    QStringList lines;
    if (m_side.isPayable()) {
        lines << PeriodPrintLine(basis.printedName, lower, upper) << RangePrintLine(def, p, QStringLiteral("Unidade"))
              << partner;
        for (const QString& stem : {QStringLiteral("Aplicação"), QStringLiteral("Categoria"), QStringLiteral("Carteira"),
                                    QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta")})
            lines << RangePrintLine(def, p, stem);
        // Payables leave here; what follows is the receivables layout, in another order and with
        // two lines more, the currency and the type of account.
        return lines;
    }
    // Label, lower value, "ATÉ" and upper value; an empty period end prints as zeros.
    lines << basis.printedName.leftJustified(10, u' ') + QStringLiteral(" DE:") + dayOrZeros(lower) + QStringLiteral(" ATÉ ")
                 + dayOrZeros(upper)
          << RangePrintLine(def, p, QStringLiteral("Unidade")) << partner
          << RangePrintLine(def, p, QStringLiteral("Aplicação")) << RangePrintLine(def, p, QStringLiteral("Categoria"))
          << QStringLiteral("MOEDA     :") + p.code(QStringLiteral("txtMoeda"));
    for (const QString& stem : {QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta"), QStringLiteral("Carteira")})
        lines << RangePrintLine(def, p, stem);
    lines << (bankOption(m_side, p) == 0 ? QStringLiteral("CONTA DE COBRANÇA") : QStringLiteral("CONTA DE RECEBIMENTO"));
    return lines;
}

QStringList PositionScreen::statusHeadings(const ScreenParams& p) const
{
    const bool detail = detailMode(p);
    const bool pay = m_side.isPayable();
    QStringList lines{(detail ? kHeadDetail : kHeadPlain) + dateBlock(pay, basisIndex(p)), secondHeading(pay, detail)};
    if (pay)
        lines << QStringLiteral("       STATUS").leftJustified(kLineWidth, u' ');
    return lines;
}

void PositionScreen::statusPrintRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    const ScreenParams& p = context.params();
    const bool detail = detailMode(p);
    const bool pay = m_side.isPayable();
    // The two headings are built again with the same mode and basis as in statusHeadings, because
    // the amount and reference columns below are found by searching their text.
    const QString first = (detail ? kHeadDetail : kHeadPlain) + dateBlock(pay, basisIndex(p));
    const QString second = secondHeading(pay, detail);
    const QString mask = QStringLiteral("###,###,##0.00");
    auto cell = [&m, row](int column) { return m.cellText(row, column); };
    // An empty amount prints as blank, which keeps it apart from a real 0.00.
    auto money = [&](int column) {
        return m.cellIsEmpty(row, column) ? QString() : FormatNumber(m.cellValue(row, column).toDouble(), mask);
    };
    // In plain mode the three dates start at 56, 67 and 79; in detail mode at 49, 60 and 72.
    const int dates = int((detail ? kHeadDetail : kHeadPlain).size());
    PrintLine one;
    one.at(0, Fit(cell(ColTipo) + u'-' + cell(ColEmpresa) + u' ' + cell(ColNome), 27))
        .at(28, Fit(cell(ColDocumento), 10))
        .at(39, Fit(cell(ColSerie), 3))
        .at(43, Fit(cell(ColNumero), 8));
    // In detail mode the first heading has no PC column, and the same cell is printed under
    // APLICAÇÃO on the second line.
    if (!detail)
        one.at(53, Fit(cell(ColParcela), 2));
    one.at(dates, cell(ColEmissao)).at(dates + 11, cell(ColVencimento)).at(dates + 23, cell(ColRecebimento))
        .right(endOf(first, QStringLiteral("VALOR TÍTULO")), money(ColBruto))
        .right(endOf(first, QStringLiteral("VALOR LÍQUIDO")), money(ColLiquido));
    const int refAt = int(second.indexOf(QStringLiteral("DOCUMENTO DE REF")));
    // The reference heading also begins with "DOCUMENTO DE ", so the search starts one character
    // past it to reach the settlement heading. With the two at 26 and 58, the reference gets 58 -
    // 26 - 1 = 31 characters and a blank before the next column.
    const int settleAt = int(second.indexOf(QStringLiteral("DOCUMENTO DE "), refAt + 1));
    const int bankAt = int(second.indexOf(QStringLiteral("BANCO/")));
    const int portfolioAt = int(second.indexOf(pay ? QStringLiteral("F.PAG.") : QStringLiteral("CART.")));
    const int unitAt = int(second.indexOf(QStringLiteral("UNIDADE")));
    QStringList bank;
    // Empty parts are dropped before joining, so no stray slash is printed: a bank and an account
    // without an agency give "bank/account".
    for (int c : {ColBanco, ColAgencia, ColConta})
        if (!cell(c).isEmpty())
            bank << cell(c);
    PrintLine two;
    if (detail)
        two.at(7, Fit(cell(ColParcela), 13)).at(21, Fit(cell(ColCategoria), 4));
    two.at(refAt, Fit(cell(ColDocRef), settleAt - refAt - 1))
        .at(settleAt, Fit(cell(ColDocRec), bankAt - settleAt - 1))
        .at(bankAt, Fit(bank.join(u'/'), portfolioAt - bankAt - 1))
        .at(portfolioAt, Fit(cell(ColCarteira), unitAt - portfolioAt - 1))
        .at(unitAt, Fit(m.hiddenValue(row, HiddenUnit).toString(), 8));
    // Two lines, or three with the payables' status line; the count has to follow the lines
    // printed below.
    context.keep(pay ? 3 : 2);
    context.line(one);
    context.line(two);
    // For payables the ColDias cell is what stands under the STATUS heading.
    if (pay)
        context.line(PrintLine().at(7, cell(ColDias)));
}

void PositionScreen::statusPrintTotals(PrintContext& context)
{
    // Same heading text as for the rows, so both totals end in the columns of the amounts above
    // them.
    const QString first = (detailMode(context.params()) ? kHeadDetail : kHeadPlain)
        + dateBlock(m_side.isPayable(), basisIndex(context.params()));
    const QString mask = QStringLiteral("###,###,##0.00");
    PrintLine line(framemsg::GrandTotal);
    line.right(endOf(first, QStringLiteral("VALOR TÍTULO")), FormatNumber(totals().value(0), mask))
        .right(endOf(first, QStringLiteral("VALOR LÍQUIDO")), FormatNumber(totals().value(1), mask));
    context.keep(2);
    context.line();
    context.line(line);
}

} // namespace fin
