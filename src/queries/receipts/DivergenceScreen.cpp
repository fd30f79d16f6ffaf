/*
 * Lists the notes held in DIVERGER beside the document, instalment and partner they refer to, and
 * totals them as debit or credit. The definition fixes the filters, statement turns the chosen
 * values into one SELECT, and prepareRows finds the result fields that readRow then uses to
 * convert and total each row. Printing and drill-down work from the finished grid through the Col
 * indexes, so the enum, columnTable and the fixed print positions have to change together. The
 * debit code decides the side of a note in the query, in the totals and on paper.
 */
#include "queries/receipts/DivergenceScreen.h"

#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "queries/receipts/ReceiptsKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

#include <cmath>

namespace fin {

namespace {

const QString kKinds = QStringLiteral("chkTipoRec");
// Both codes are padded to ten characters because statement compares them with the column in SQL.
// readRow and printRow trim both sides before comparing, so trailing blanks in a fetched value do
// not matter there.
const QString kDebit = QStringLiteral("ND/DIF-   ");
const QString kCredit = QStringLiteral("NC/DIF+   ");

// Grid positions of the visible columns, in the order columnTable adds them. The hidden Moeda
// column sits between DIFERENCA and Valor in that table but has no entry here, so ColValor follows
// ColDias directly. A visible column added or moved there needs the same change here, or printRow
// and observationSql read the wrong cells.
enum Col {
    ColUnidade, ColTipo, ColEmpresa, ColNome, ColDocumento, ColSerie, ColNumero, ColParcela, ColVencimento,
    ColRecebimento, ColDocto, ColDias, ColValor, ColDifValor, ColDifJuros, ColDifMulta, ColDifDesconto, ColTipoDiv
};

ScreenDefinition divergenceDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConRecDiv");
    d.title = QStringLiteral("Contas a Receber, Divergências");
    d.reportTitle = QStringLiteral("CONSULTA CONTAS A RECEBER, DIVERGÊNCIAS");
    PeriodParam period;
    period.frameCaption = QStringLiteral("Período Original");
    period.required = true;
    // The chosen basis supplies both the column that is filtered and sorted and the label printed
    // before the dates. The three labels are spaced to the same 15 characters, so the dates after
    // them start at the same print position whichever basis is used.
    period.bases = {DateBasis{QStringLiteral("Vencimento"), QStringLiteral("PARCELAR.Vencimento"),
                              QStringLiteral("Informação será selecionada pela data de Vencimento"),
                              QStringLiteral("VENCIMENTO DE :"), {}},
                    DateBasis{QStringLiteral("Recebimento"), QStringLiteral("PARCELAR.Recebimento"),
                              QStringLiteral("Informação será selecionada pela data de Recebimento"),
                              QStringLiteral("RECEBIMENTO DE:"), {}},
                    DateBasis{QStringLiteral("Movimento"), QStringLiteral("PARCELAR.Movimento"),
                              QStringLiteral("Informação será selecionada pela data de Movimento da baixa"),
                              QStringLiteral("MOVIMENTO   DE:"), {}}};
    d.period = period;
    d.checks = {CheckGroup{kKinds, QStringLiteral("Tipo de Divergência"), {QStringLiteral("Débito"), QStringLiteral("Crédito")},
                           {true, true}, QStringLiteral("Selecione o tipo de divergência."),
                           QStringLiteral("Um tipo de movimento deve ser escolhido"), CheckGroup::Pick::AtLeastOne}};
    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    unit.printLabel = QStringLiteral("UNIDADE DE: ");
    RangePair type = ranges::partnerType(QStringLiteral("C"), QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."));
    type.caption = QStringLiteral("Tipo");
    type.lowerHint = QStringLiteral("Informe o Tipo de Empresa Inicial");
    type.upperHint = QStringLiteral("Informe o Tipo de Empresa Final");
    RangePair code = ranges::partnerCode(QStringLiteral("Código de Empresa inicial deve ser menor ou igual ao final."));
    RangePair docto = RangePair::standard(
        QStringLiteral("Documento"), QStringLiteral("Docto. Recebto"), 10,
        QStringLiteral("Código de Documento inicial deve ser menor ou igual ao final."),
        QStringLiteral("Informe o Tipo de documento de Recebimento inicial da(s) parcela(s) que originou a divergência. "
                       "F2 - Consulta Documentos."),
        QStringLiteral("Informe Informe o Tipo de documento de Recebimento final da(s) parcela(s) que originou a divergência. "
                       "F2 - Consulta Documentos."),
        QStringLiteral("DOCTO.RECEBTO. DE: "));
    d.ranges = {unit, type, code, docto};
    CurrencyParam currency;
    currency.printLabel.clear();   // the currency ends the printed title
    d.currency = currency;
    // The stems are read from the range objects, so a check stays tied to its range if the stem
    // changes. The type of divergence is listed last, after the currency.
    d.checkOrder = {CheckStep::period(),         CheckStep::range(unit.stem), CheckStep::range(type.stem),
                    CheckStep::range(code.stem), CheckStep::range(docto.stem), CheckStep::currency(),
                    CheckStep::checks(kKinds)};
    d.codeLookup = receipts::FieldLookup;
    // The order gives the total its index: readRow adds debits to 0 and credits to 1, and
    // printTotals subtracts 1 from 0. The positions 140 and 154 are the right edges that printRow
    // uses for the same two amounts.
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Débito"), 140},
                TotalDef{QStringLiteral("txtTotalL"), QStringLiteral("Crédito"), 154}};
    d.gridHint = hints::Grid;
    d.noMovementRow = true;
    d.orientation = PageOrientation::Landscape;
    return d;
}

} // namespace

DivergenceScreen::DivergenceScreen() : QueryScreen(divergenceDefinition()) {}

ColumnTable DivergenceScreen::columnTable(const QueryContext& c) const
{
    const LedgerRules r(LedgerSide::receivable(), c.dialect);
    using C = ScreenColumn;
    const QString mask = QStringLiteral("#,###,##0.00");
    ColumnTable t;
    // Amounts are converted at the rate of the row's own receipt date, from the currency in Moeda.
    // Both fields must therefore stay in the result, which is why Moeda is added below as a hidden
    // column.
    t.currencyField = QStringLiteral("Moeda");
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("Recebimento");
    t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), QStringLiteral("DIVERGER.CodigoUnidade")));
    t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), QStringLiteral("DIVERGER.TipoEmpresa")));
    t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), QStringLiteral("DIVERGER.CodigoEmpresa")));
    t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    // The four reference fields, DocRef to ParRef, name the source instalment. The note's own code
    // is DIVERGER.CodigoDocumento, which appears further down under the alias CodigoDiverge, so
    // the alias CodigoDocumento does not stand for the column of the same name.
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), QStringLiteral("DIVERGER.DocRef")));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), QStringLiteral("DIVERGER.SerRef")));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), QStringLiteral("DIVERGER.NumRef")));
    t.add(C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), QStringLiteral("DIVERGER.ParRef")));
    t.add(C::date(QStringLiteral("Vencimento"), QStringLiteral("Venc. Orig."), r.inst(QStringLiteral("Vencimento"))));
    t.add(C::date(QStringLiteral("Recebimento"), QStringLiteral("Recebimento"), r.inst(QStringLiteral("Recebimento"))));
    t.add(C::text(QStringLiteral("DoctoRecebimento"), QStringLiteral("Doc. Rec."), r.inst(QStringLiteral("DoctoRecebimento"))));
    t.add(C::integer(QStringLiteral("DIFERENCA"), QStringLiteral("Adt/Atr"), r.daysSettledLate()).masked(QStringLiteral("#,###,##0")));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), r.doc(QStringLiteral("MOEDA"))));
    t.add(C::amount(QStringLiteral("Valor"), QStringLiteral("Valor"), -1, QStringLiteral("DIVERGER.Valor")).masked(mask));
    t.add(C::amount(QStringLiteral("DifValor"), QStringLiteral("Dif. Valor"), -1, QStringLiteral("DIVERGER.DifValor")).masked(mask));
    t.add(C::amount(QStringLiteral("DifJuros"), QStringLiteral("Dif. Juros"), -1, QStringLiteral("DIVERGER.DifJuros")).masked(mask));
    t.add(C::amount(QStringLiteral("DifMulta"), QStringLiteral("Dif. Multa"), -1, QStringLiteral("DIVERGER.DifMulta")).masked(mask));
    t.add(C::amount(QStringLiteral("DifDesconto"), QStringLiteral("Dif. Desc."), -1, QStringLiteral("DIVERGER.DifDesconto")).masked(mask));
    t.add(C::text(QStringLiteral("CodigoDiverge"), QStringLiteral("Tipo de Divergência"), QStringLiteral("DIVERGER.CodigoDocumento")));
    return t;
}

QString DivergenceScreen::statement(const QueryContext& c) const
{
    const LedgerRules r(LedgerSide::receivable(), c.dialect);
    const ScreenParams& p = c.params;
    // Without a basis the due date is used. The same column serves the period condition and the
    // first sort key, so the list runs in the order of the date it was selected by.
    const DateBasis* basis = c.basis();
    const QString column = basis ? basis->column : QStringLiteral("PARCELAR.Vencimento");
    const bool debit = p.checked(kKinds, 0), credit = p.checked(kKinds, 1);
    QStringList where;
    // The note is tied to the document here and to the instalment in the next loop, by company,
    // unit, document code, series and number. Only the instalment join adds ParRef, because the
    // instalment number does not exist at document level; without it a note would match each
    // instalment of its document.
    for (const char* f : {"CodigoEmp", "CodigoUnidade"})
        where << QStringLiteral("DIVERGER.") + QLatin1String(f) + QStringLiteral(" = ") + r.doc(QLatin1String(f));
    where << QStringLiteral("DIVERGER.DocRef = ") + r.doc(QStringLiteral("CodigoDocumento"))
          << QStringLiteral("DIVERGER.SerRef = ") + r.doc(QStringLiteral("Serie"))
          << QStringLiteral("DIVERGER.NumRef = ") + r.doc(QStringLiteral("Numero"));
    for (const char* f : {"CodigoEmp", "CodigoUnidade"})
        where << QStringLiteral("DIVERGER.") + QLatin1String(f) + QStringLiteral(" = ") + r.inst(QLatin1String(f));
    where << QStringLiteral("DIVERGER.DocRef = ") + r.inst(QStringLiteral("CodigoDocumento"))
          << QStringLiteral("DIVERGER.SerRef = ") + r.inst(QStringLiteral("Serie"))
          << QStringLiteral("DIVERGER.NumRef = ") + r.inst(QStringLiteral("Numero"))
          << QStringLiteral("DIVERGER.ParRef = ") + r.inst(QStringLiteral("Parcela"))
          << QStringLiteral("SUPAEMPR.AEMPR_TIPO = DIVERGER.TipoEmpresa")
          << QStringLiteral("SUPAEMPR.AEMPR_CODIGO = DIVERGER.CodigoEmpresa")
          << QStringLiteral("DIVERGER.CodigoEmp = ") + c.text(session().CompanyCode)
          << c.range(QStringLiteral("Unidade"), QStringLiteral("DIVERGER.CodigoUnidade")) << c.period(column);
    // The code is restricted only when exactly one box is checked. With both checked no condition
    // is added, so notes with other codes also come through, and readRow counts those as credit.
    if (debit != credit)
        where << QStringLiteral("DIVERGER.CodigoDocumento = ") + c.text(debit ? kDebit : kCredit);
    where << RangeCondition::partner(QStringLiteral("DIVERGER"), c.lower(QStringLiteral("TipoEmpresa")),
                                     c.lower(QStringLiteral("CódigoEmpresa")), c.upper(QStringLiteral("TipoEmpresa")),
                                     c.upper(QStringLiteral("CódigoEmpresa")))
                 .sql(c.dialect)
          << r.documentValid() << c.range(QStringLiteral("Documento"), r.inst(QStringLiteral("DoctoRecebimento")));
    // After the date column the sort uses select-list positions 2 to 7, which in columnTable's
    // order are partner type, partner code, name, document, series and number. Inserting a column
    // before these changes the sort without any error.
    return QStringLiteral("SELECT ") + selectList(c) + QStringLiteral(" FROM DIVERGER, DOCUMENTOR, PARCELAR, SUPAEMPR WHERE ")
        + andJoin(where) + QStringLiteral(" ORDER BY ") + column + QStringLiteral(", 2,3,4,5,6,7 ASC");
}

void DivergenceScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    // The field positions are looked up once per result and kept in members, so readRow does not
    // search by name for each row. They start at -1 and are only meaningful after this has run on
    // the same recordset.
    m_valueField = RowFill::field(rs, QStringLiteral("Valor"));
    m_codeField = RowFill::field(rs, QStringLiteral("CodigoDiverge"));
    m_currencyField = RowFill::field(rs, QStringLiteral("Moeda"));
    m_dateField = RowFill::field(rs, QStringLiteral("Recebimento"));
}

// A debit note's converted amount adds to "Débito", every other note's to "Crédito".
void DivergenceScreen::readRow(const Recordset& rs, RowFill& fill)
{
    // The amount is rounded to cents before conversion. The receipt date arrives as a day count
    // from 30 December 1899 with the time as a fraction, so it is floored first: 2.5 becomes 2,
    // which gives 1 January 1900. A row without a receipt date is converted without a date of its
    // own.
    const double value = roundCents(rs.number(m_valueField));
    const std::optional<double> serial = rs.daySerial(m_dateField);
    const QString currency = rs.text(m_currencyField);
    const std::optional<double> amount
        = serial ? fill.convertAt(value, currency, QDate(1899, 12, 30).addDays(qint64(std::floor(*serial))))
                 : fill.convert(value, currency);
    fill.add(rs.text(m_codeField).trimmed() == kDebit.trimmed() ? 0 : 1, amount);
}

QString DivergenceScreen::observationSql(int row) const
{
    const GridModel& m = model();
    // The two empty members are the partner type and code, which are not passed for a receivable
    // instalment here. The remaining cells identify it by unit, document, series, number and
    // instalment.
    const InstalmentKey key{session().CompanyCode, m.cellText(row, ColUnidade), {}, {}, m.cellText(row, ColDocumento),
                            m.cellText(row, ColSerie), m.cellText(row, ColNumero), m.cellText(row, ColParcela)};
    return receipts::ObservationSql(LedgerSide::receivable(), key, session().dialect());
}

bool DivergenceScreen::drillDown(int row)
{
    // Total rows and positions outside the grid have no instalment behind them, so they are turned
    // away before observationSql reads their cells.
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return false;
    return DrillDown(window(), receipts::ObservationViewer, receipts::ObservationCaption, observationSql(row));
}

QString DivergenceScreen::printTitle(const ScreenParams& p) const
{
    // The last branch stands for credit alone, which relies on the check group letting no query
    // through with both boxes clear. With debit alone the title ends in "- DÉBITO EM " and the
    // currency code.
    const bool debit = p.checked(kKinds, 0), credit = p.checked(kKinds, 1);
    const QString kind = debit && credit ? QStringLiteral("- DÉBITO E CRÉDITO EM ")
                         : debit         ? QStringLiteral("- DÉBITO EM ")
                                         : QStringLiteral("- CRÉDITO EM ");
    return definition().reportTitle + u' ' + kind + p.code(QStringLiteral("txtMoeda"));
}

QStringList DivergenceScreen::parameterLines(const ScreenParams& p) const
{
    const DateBasis* b = basis(p);
    QStringList lines{(b ? b->printedName : QStringLiteral("VENCIMENTO DE :")) + u' ' + p.text(QStringLiteral("txtInicial"))
                      + QStringLiteral(" ATÉ ") + p.text(QStringLiteral("txtFinal"))};
    lines << RangePrintLine(definition(), p, QStringLiteral("Unidade"));
    // Type and code are two separate ranges on screen but are printed as one partner bound, for
    // example C-00010 ATÉ C-00020, matching the query, which also compares them as a pair.
    lines << QStringLiteral("EMPRESA DE: ") + RangeLower(definition(), p, QStringLiteral("TipoEmpresa")) + u'-'
                 + RangeLower(definition(), p, QStringLiteral("CódigoEmpresa")) + QStringLiteral(" ATÉ ")
                 + RangeUpper(definition(), p, QStringLiteral("TipoEmpresa")) + u'-'
                 + RangeUpper(definition(), p, QStringLiteral("CódigoEmpresa"));
    lines << RangePrintLine(definition(), p, QStringLiteral("Documento"));
    return lines;
}

QStringList DivergenceScreen::columnHeadings(const ScreenParams&) const
{
    // One fixed string whose words stand over the positions used in printRow: EMPRESA starts at 9,
    // DOCUMENTO at 38 and PC at 63. Moving a field there means respacing this text.
    return {QStringLiteral("UNIDADE  EMPRESA                      DOCUMENTO  SER NÚMERO    PC VENC.ORIG.RECEBIMENTO "
                           "DOCTO.RECEBTO DES MUL JUR ATRASO               DÉBITO       CRÉDITO")};
}

void DivergenceScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    auto cell = [&](int column) { return m.cellText(row, column); };
    // The differences are printed as flags, not amounts: a discount difference of 3.50 gives an X
    // under DES, and zero leaves the place blank. ColDifValor has no flag on paper.
    auto marked = [&](int column) { return m.cellValue(row, column).toDouble() != 0 ? QStringLiteral("X") : QString(); };
    const bool debit = cell(ColTipoDiv).trimmed() == kDebit.trimmed();
    PrintLine line;
    line.at(0, Fit(cell(ColUnidade), 8))
        .at(9, Fit(receipts::PartnerText(cell(ColTipo), cell(ColEmpresa), cell(ColNome)), 28))
        .at(38, Fit(cell(ColDocumento), 10))
        .at(49, Fit(cell(ColSerie), 3))
        .at(53, Fit(cell(ColNumero), 8))
        .at(63, Fit(cell(ColParcela), 2))
        .at(66, cell(ColVencimento))
        .at(77, cell(ColRecebimento))
        .at(88, Fit(cell(ColDocto), 10))
        .at(103, marked(ColDifDesconto))
        .at(107, marked(ColDifMulta))
        .at(111, marked(ColDifJuros))
        .right(119, cell(ColDias))
        .right(debit ? 140 : 154, cell(ColValor));
    context.line(line);
}

// The grand total with both columns, then the balance of debit less credit.
void DivergenceScreen::printTotals(PrintContext& context)
{
    // The base class prints the grand total first, so the balance line comes beneath it. Debits of
    // 100.00 and credits of 130.00 give -30.00, set at the credit column's right edge. value()
    // yields 0 for an index that is not there, so an empty list of totals gives a zero balance.
    QueryScreen::printTotals(context);
    const QList<double> t = totals();
    context.line(PrintLine(QStringLiteral("S A L D O ")).right(154, FormatNumber(roundCents(t.value(0) - t.value(1)),
                                                                                    QStringLiteral("###,###,##0.00"))));
}

} // namespace fin
