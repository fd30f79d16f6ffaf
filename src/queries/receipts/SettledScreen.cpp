/*
 * Defines and runs the window that lists instalments settled in a period, for receivables or
 * payables. What differs between the ledgers is gathered in a SettledSide, from which
 * settledDefinition builds the input fields, checks and totals. On a run, statement() selects the
 * columns columnTable() declares and applies the entered limits; the resulting grid feeds printRow
 * and observationSql by column number. Column order is shared knowledge, so Col, the positional
 * ORDER BY, the total indexes and the print positions have to change together.
 */
#include "queries/receipts/SettledScreen.h"

#include "pickers/DialogConventions.h"
#include "platform/Grid.h"
#include "queries/receipts/ReceiptsKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

namespace {

const QString kLate = QStringLiteral("chkEmAtraso");
const QString kSubtotal = QStringLiteral("chkSubTotal");

// Shown columns, in the grid's order.
enum Col {
    // These numbers count shown columns and skip the two hidden ones of columnTable, Moeda and
    // DIFERENCA: ColLiquido is 12 although its field is the fourteenth added. A shown column
    // inserted there without an entry here shifts what observationSql and printRow read.
    ColDocto, ColNumeroRec, ColUnidade, ColTipo, ColEmpresa, ColNome, ColDocumento, ColSerie, ColNumero, ColParcela,
    ColVencimento, ColRecebimento, ColLiquido, ColBruto, ColImpostos, ColDesconto, ColAbatimento, ColAcrescimo, ColJuros,
    ColMulta, ColBanco, ColAgencia, ColConta, ColCarteira, ColRef, ColId
};
const QString kDays = QStringLiteral("DIFERENCA");

SettledSide makeSide(bool pay)
{
    SettledSide s;
    s.kind = pay ? LedgerKind::Payable : LedgerKind::Receivable;
    s.formName = pay ? QStringLiteral("frmConPagDPag") : QStringLiteral("frmConRecDRec");
    s.title = pay ? QStringLiteral("Posição Geral de Pagamentos") : QStringLiteral("Posição Geral de Recebimentos");
    s.reportTitle = pay ? QStringLiteral("POSIÇÃO GERAL DE PAGAMENTOS EM ") : QStringLiteral("POSIÇÃO GERAL DE RECEBIMENTOS EM ");
    s.lateTitle = pay ? QStringLiteral("POSIÇÃO GERAL DE PAGAMENTOS EM ATRASO EM ")
                      : QStringLiteral("POSIÇÃO GERAL DE RECEBIMENTOS EM ATRASO EM ");
    s.dateLine = pay ? QStringLiteral("PAGAMENTO  DE: ") : QStringLiteral("RECEBIDO DE: ");
    s.firstHeading = pay ? QStringLiteral("DOCUMENTO DE PAGTO.   EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PC "
                                          "VENCIMENTO PAGAMENTO  BANCO/AGÊNCIA/CONTA/FORMA PGTO.               ")
                         : QStringLiteral("DOCUMENTO DE RECBTO.  EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PC "
                                          "VENCIMENTO  RECEBTO.  BANCO/AGÊNCIA/CONTA/CARTEIRA                  ");
    // Used by index: 0 settling document, 1 settlement date, 2 net value, 3 to 5 bank, agency and
    // account, 6 portfolio or payment form. Index 1 also captions the period frame. Both lists
    // need seven entries, since operator[] gives no default for a missing one.
    s.titles = pay ? QStringList{"Doc. de Pag.", "Pagamento", "Valor Pag.", "Banco Pag.", "Agência Pag.", "Conta Pag.", "Forma Pag."}
                   : QStringList{"Doc. de Rec.", "Recebimento", "Valor Rec.", "Banco Rec.", "Agência Rec.", "Conta Rec.", "Carteira"};
    s.documentPicker = pay ? QStringLiteral("Selecione um Documento (Pagamento)") : QStringLiteral("Selecione um Documento (Recebimento)");
    const QString what = pay ? QStringLiteral("pagamento") : QStringLiteral("recebimento");
    s.lowerDateHint = QStringLiteral("Informe a data de %1 inicial. F2 - Consulta Calendário.").arg(what);
    s.upperDateHint = QStringLiteral("Informe a data de %1 final. F2 - Consulta Calendário.").arg(what);
    s.lowerDocumentHint = pay ? QStringLiteral("Informe o código do Documento inicial de Pagamento. F2 - Consulta Documentos.")
                              : QStringLiteral("Informe o Documento inicial de Recebimento. F2 - Consulta Documentos.");
    s.upperDocumentHint = pay ? QStringLiteral("Informe o código do Documento final de Pagamento. F2 - Consulta Documentos.")
                              : QStringLiteral("Informe o Documento final de Recebimento. F2 - Consulta Documentos.");
    // The numbers are 1-based select-list positions that count hidden columns too: 12 is
    // Recebimento, 1 and 2 the settling document and its number, 4 and 5 the partner's type and
    // code. The date must stay the first key, because the daily subtotals need the rows of a day
    // side by side.
    s.ordering = pay ? QStringLiteral("12,1,2,21,22,23,4,5 ASC") : QStringLiteral("12,1,2,23,24,25,4,5 ASC");
    // Appended directly to the day-count expression in statement(), hence the leading space. On
    // whole days the two tests agree: 0 fails both and 1 passes both.
    s.lateCondition = pay ? QStringLiteral(" > 0") : QStringLiteral(" >= 1");
    return s;
}

ScreenDefinition settledDefinition(const SettledSide& side)
{
    ScreenDefinition d;
    d.formName = side.formName;
    d.title = side.title;
    d.reportTitle = side.reportTitle;
    PeriodParam period;
    period.frameCaption = side.titles[1];
    // statement() formats both dates without testing them, so they must be filled in before a run.
    // An invalid QDate would become empty text and leave a timestamp of six digits.
    period.required = true;
    d.period = period;
    RangePair unit = ranges::unit(QStringLiteral("Unidade inicial deve ser menor ou igual a final."));
    unit.printLabel = QStringLiteral("UNIDADE DE: ");
    RangePair docto = RangePair::standard(QStringLiteral("DoctoRecebimento"), QStringLiteral("Docto. Recebto"), 10,
                                          QStringLiteral("Tipo de Documento inicial deve ser menor ou igual ao final."),
                                          side.lowerDocumentHint, side.upperDocumentHint, QStringLiteral("DOCUMENTO DE: "));
    if (side.kind == LedgerKind::Payable)
        docto.caption = QStringLiteral("Doc.Pagamento");
    RangePair number = RangePair::standard(QStringLiteral("NumeroRecebimento"), QStringLiteral("Número"), 10,
                                           QStringLiteral("Número de recebimento inicial deve ser menor ou igual ao final."),
                                           QStringLiteral("Informe o Numero do Documento"),
                                           QStringLiteral("Informe o Numero do Documento"), QStringLiteral("NÚMERO DE: "));
    const QString bankHint = QStringLiteral("Informe o Número do Banco. F2 - Consulta Bancos.");
    RangePair bank = RangePair::standard(QStringLiteral("BancoRecebimento"), QStringLiteral("Banco"), 3, {}, bankHint,
                                         bankHint, QStringLiteral("BANCO DE: "));
    bank.zeroFill = true;
    const QString agencyHint = QStringLiteral("Informe o Número da Agência. F2 - Consulta Agências.");
    // This stem is spelled with ê, while the database column and the grid field are
    // AgenciaRecebimento. statement() has to use the accented form to find the limits typed here.
    RangePair agency = RangePair::standard(QStringLiteral("AgênciaRecebimento"), QStringLiteral("Agência"), 10, {},
                                           agencyHint, agencyHint, QStringLiteral("AGÊNCIA DE: "));
    const QString accountHint = QStringLiteral("Informe o Número da Conta. F2 - Consulta Contas.");
    RangePair account = RangePair::standard(QStringLiteral("ContaRecebimento"), QStringLiteral("Conta"), 12, {},
                                            accountHint, accountHint, QStringLiteral("CONTA DE: "));
    d.ranges = {unit, docto, number, bank, agency, account};
    CurrencyParam currency;
    currency.printLabel.clear();   // the currency ends the printed title
    d.currency = currency;
    d.checks = {CheckGroup{kLate, {}, {QStringLiteral("Em Atraso")}, {false}, {}, {}},
                CheckGroup{kSubtotal, {}, {QStringLiteral("Sub Total")}, {false}, {}, {}}};
    // The three bank parts form one step, with one message in place of three, because their order
    // is decided by the whole key: 001/0500 to 002/0100 is an ascending range even though the
    // agency number falls.
    d.checkOrder = {CheckStep::period(),
                    CheckStep::range(unit.stem),
                    CheckStep::range(docto.stem),
                    CheckStep::range(number.stem),
                    CheckStep::composite({bank.stem, agency.stem, account.stem},
                                         QStringLiteral("Banco/Agência/Conta inicial deve ser menor ou igual a final.")),
                    CheckStep::currency()};
    d.codeLookup = receipts::FieldLookup;
    // A total's position in this list is the index that columnTable passes with the money column:
    // 0 gross, 1 net, then 2 to 7 as appended below. The last number is where the total ends on
    // paper and equals the one in printRow, 55 for gross and 154 for net, so totals stand under
    // their columns.
    d.totals = {TotalDef{QStringLiteral("txtTotalBru"), QStringLiteral("Bruto"), 55},
                TotalDef{QStringLiteral("txtTotalLiq"), QStringLiteral("Liquido"), 154}};
    // Column totals of the totals grid and the printed grand total.
    const QList<std::pair<const char*, int>> columns{{"Impostos", 111}, {"Desconto", 125}, {"Abatimento", 139},
                                                     {"Acrescimo", 69}, {"Juros", 83}, {"Multa", 97}};
    // Appending in this order gives Impostos index 2 and Multa index 7, although Acrescimo at 69
    // is printed further left than either. Sorting the list by position would attach amounts to
    // the wrong totals.
    for (const auto& [name, end] : columns) {
        TotalDef t{QStringLiteral("txtTotal") + QLatin1String(name), QLatin1String(name), end};
        t.shown = false;
        d.totals << t;
    }
    d.totalsGrid = true;
    d.totalsGridCaption = QStringLiteral("Total Geral");
    d.grandTotalCaption = QStringLiteral("TOTAL GERAL");
    d.noMovementRow = true;
    d.readAhead = true;
    d.orientation = PageOrientation::Landscape;
    return d;
}

} // namespace

// Built on the first call and kept until the program ends. SettledScreen stores a reference to its
// side, so the side has to outlive the screen, which a function-local static does.
const SettledSide& SettledSide::receivable()
{
    static const SettledSide s = makeSide(false);
    return s;
}

const SettledSide& SettledSide::payable()
{
    static const SettledSide s = makeSide(true);
    return s;
}

// The base class is constructed before m_side, so the definition is made from the parameter and
// not from the member.
SettledScreen::SettledScreen(const SettledSide& side) : QueryScreen(settledDefinition(side)), m_side(side) {}

ColumnTable SettledScreen::columnTable(const QueryContext& c) const
{
    const LedgerRules r(m_side.ledger(), c.dialect);
    const bool pay = m_side.kind == LedgerKind::Payable;
    // Unit and partner of the payables come from the instalment, which carries them.
    const QString owner = pay ? m_side.ledger().instalmentTable : m_side.ledger().documentTable;
    using C = ScreenColumn;
    const QString amount = QStringLiteral("#,###,##0.00");
    // The total argument is an index into the totals of settledDefinition, not a column number:
    // net is shown before gross but passes 1, and gross passes 0. Field names go through
    // QLatin1String, so they must stay ASCII.
    auto money = [&](const char* field, const QString& title, int total, const QString& e) {
        return C::amount(QLatin1String(field), title, total, e).masked(amount);
    };
    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    // Amounts are converted at the row's own settlement date, not at one rate for the whole
    // report. The date and the currency must therefore both stay among the columns, the currency
    // as a hidden one.
    t.conversion = ConversionDate::RowDate;
    t.conversionField = QStringLiteral("Recebimento");
    t.add(C::text(QStringLiteral("DoctoRecebimento"), m_side.titles[0], r.inst(QStringLiteral("DoctoRecebimento"))));
    t.add(C::text(QStringLiteral("NumeroRecebimento"), QStringLiteral("Número"), r.inst(QStringLiteral("NumeroRecebimento"))));
    t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), owner + QStringLiteral(".CodigoUnidade")));
    t.add(C::text(QStringLiteral("TipoEmpresa"), QStringLiteral("Tipo"), owner + QStringLiteral(".TipoEmpresa")));
    t.add(C::text(QStringLiteral("CodigoEmpresa"), QStringLiteral("Empresa"), owner + QStringLiteral(".CodigoEmpresa")));
    t.add(C::text(QStringLiteral("Nome"), QStringLiteral("Nome"), QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV")));
    t.add(C::text(QStringLiteral("CodigoDocumento"), QStringLiteral("Documento"), r.inst(QStringLiteral("CodigoDocumento"))));
    t.add(C::text(QStringLiteral("Serie"), QStringLiteral("Série"), r.inst(QStringLiteral("Serie"))));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), r.inst(QStringLiteral("Numero"))));
    t.add(C::text(QStringLiteral("Parcela"), QStringLiteral("Parc."), r.inst(QStringLiteral("Parcela"))));
    t.add(C::date(QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), r.inst(QStringLiteral("Vencimento"))));
    t.add(C::date(QStringLiteral("Recebimento"), m_side.titles[1], r.inst(QStringLiteral("Recebimento"))));
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), r.doc(QStringLiteral("MOEDA"))));
    t.add(money("VALORLIQ", m_side.titles[2], 1, r.net()));
    t.add(money("VALORBRU", QStringLiteral("Valor Bruto"), 0, r.inst(QStringLiteral("Valor"))));
    t.add(money("IMPOSTOS", QStringLiteral("Impostos RF"), 2, r.taxes()));
    t.add(money("DESCONTO", QStringLiteral("Desconto"), 3, r.inst(QStringLiteral("ValorDesconto"))));
    t.add(money("ABATIMENTO", QStringLiteral("Abatimento"), 4, r.inst(QStringLiteral("ValorOutroD"))));
    t.add(money("ACRESCIMO", QStringLiteral("Acréscimo"), 5, r.inst(QStringLiteral("ValorOutroC"))));
    t.add(money("JUROS", QStringLiteral("Juros"), 6, r.inst(QStringLiteral("ValorJuros"))));
    t.add(money("MULTA", QStringLiteral("Multa"), 7, r.inst(QStringLiteral("ValorMulta"))));
    // Whole days from the due date to the settlement, as the late filter counts them.
    ScreenColumn days = C::integer(kDays, kDays, r.daysSettledLate());
    days.hidden = true;
    t.add(days);
    t.add(C::text(QStringLiteral("BancoRecebimento"), m_side.titles[3], r.inst(QStringLiteral("BancoRecebimento"))));
    t.add(C::text(QStringLiteral("AgenciaRecebimento"), m_side.titles[4], r.inst(QStringLiteral("AgenciaRecebimento"))));
    t.add(C::text(QStringLiteral("ContaRecebimento"), m_side.titles[5], r.inst(QStringLiteral("ContaRecebimento"))));
    t.add(C::text(QStringLiteral("Carteira"), m_side.titles[6], r.inst(QStringLiteral("CodigoCarteira"))));
    t.add(C::text(QStringLiteral("RefBancaria"), QStringLiteral("Ref. Bancária"), r.inst(QStringLiteral("RefBancaria"))));
    t.add(C::text(QStringLiteral("IDBancaria"), QStringLiteral("Id. Bancária"), r.inst(QStringLiteral("IDBancaria"))));
    // A subtotal closes when the settlement date changes, which relies on that date being the
    // first sort key. Without the tick no level is set and the rows run on without daily totals.
    if (c.params.checked(kSubtotal))
        t.levels = {SubtotalLevel{QStringLiteral("Recebimento"), QStringLiteral("Total em ")}};
    return t;
}

QString SettledScreen::statement(const QueryContext& c) const
{
    const LedgerSide& L = m_side.ledger();
    const LedgerRules r(L, c.dialect);
    const ScreenParams& p = c.params;
    QStringList bankLower, bankUpper;
    // Collects the limits in the order bank, agency, account, the same as the three columns handed
    // to RangeCondition::bank. The stems are decoded as UTF-8 because Latin-1 would turn the two
    // bytes of ê into two characters and the stem would no longer match.
    for (const char* stem : {"BancoRecebimento", "AgênciaRecebimento", "ContaRecebimento"}) {
        bankLower << c.lower(QString::fromUtf8(stem));
        bankUpper << c.upper(QString::fromUtf8(stem));
    }
    // The limits are digits in the order day, month, year, hour, minute, second. Adding 000000 to
    // the first day and 235959 to the last keeps a settlement at 14:30 on the closing day; a limit
    // at midnight would drop it.
    const QString first = p.date(QStringLiteral("txtInicial")).toString(QStringLiteral("ddMMyyyy"));
    const QString last = p.date(QStringLiteral("txtFinal")).toString(QStringLiteral("ddMMyyyy"));
    // FROM lists its three tables with commas, so their links exist only as conditions here, and
    // losing a join would multiply the rows. settled() is paired with a second test so that
    // instalments closed by a cancellation are not reported as money moved.
    QStringList where{r.partnerJoin(), r.documentJoin(),
                      r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(" = ") + c.text(session().CompanyCode),
                      c.range(QStringLiteral("Unidade"), r.doc(QStringLiteral("CodigoUnidade"))),
                      r.documentValid(), r.settled(), r.notSettledByCancellation(),
                      r.inst(QStringLiteral("Recebimento")) + QStringLiteral(" >= ") + c.dialect.sqlDateTime(first + QStringLiteral("000000")),
                      r.inst(QStringLiteral("Recebimento")) + QStringLiteral(" <= ") + c.dialect.sqlDateTime(last + QStringLiteral("235959")),
                      c.range(QStringLiteral("DoctoRecebimento"), r.inst(QStringLiteral("DoctoRecebimento"))),
                      c.range(QStringLiteral("NumeroRecebimento"), r.inst(QStringLiteral("NumeroRecebimento"))),
                      RangeCondition::bank(r.inst(QStringLiteral("BancoRecebimento")), r.inst(QStringLiteral("AgenciaRecebimento")),
                                           r.inst(QStringLiteral("ContaRecebimento")), bankLower, bankUpper)
                          .sql(c.dialect)};
    if (p.checked(kLate))
        where << r.daysSettledLate() + m_side.lateCondition;
    return QStringLiteral("SELECT ") + selectList(c) + QStringLiteral(" FROM ") + L.instalmentTable + QStringLiteral(", ")
        + L.documentTable + QStringLiteral(", SUPAEMPR WHERE ") + andJoin(where) + QStringLiteral(" ORDER BY ") + m_side.ordering;
}

QString SettledScreen::levelText(int, const QString& key) const
{
    return receipts::DayText(key);
}

QString SettledScreen::observationSql(int row) const
{
    const GridModel& m = model();
    // The key is filled by position. The company comes from the session because the grid has no
    // column for it; statement() limits the rows to the session's company in the same way.
    const InstalmentKey key{session().CompanyCode, m.cellText(row, ColUnidade), m.cellText(row, ColTipo),
                            m.cellText(row, ColEmpresa), m.cellText(row, ColDocumento), m.cellText(row, ColSerie),
                            m.cellText(row, ColNumero), m.cellText(row, ColParcela)};
    return receipts::ObservationSql(m_side.ledger(), key, session().dialect());
}

bool SettledScreen::drillDown(int row)
{
    return receipts::ShowObservations(window(), model(), row, [this](int r) { return observationSql(r); });
}

QString SettledScreen::printTitle(const ScreenParams& p) const
{
    return (p.checked(kLate) ? m_side.lateTitle : m_side.reportTitle) + p.code(QStringLiteral("txtMoeda"));
}

QStringList SettledScreen::parameterLines(const ScreenParams& p) const
{
    QStringList lines{m_side.dateLine + p.text(QStringLiteral("txtInicial")) + QStringLiteral(" ATÉ ")
                      + p.text(QStringLiteral("txtFinal"))};
    for (const RangePair& r : definition().ranges)
        lines << RangePrintLine(definition(), p, r.stem);
    return lines;
}

QStringList SettledScreen::columnHeadings(const ScreenParams&) const
{
    // Laid out by hand against printRow, counting from 0. ATRASO fills columns 35 to 40 to match
    // right(40), and VALOR LÍQUIDO ends on 154 like the net amount. In the first line EMPRESA
    // starts at 22 and UNIDADE at 50, as in the at() calls.
    return {m_side.firstHeading,
            QStringLiteral("                                   ATRASO   VALOR TÍTULO OUTROS ACRES.   VALOR JUROS   VALOR MULTA "
                           "IMP.RET.FONTE  VALOR DESCTO  OUTROS ABAT.  VALOR LÍQUIDO")};
}

// Two lines per instalment: who, what and where; then the days late and the amounts.
void SettledScreen::printRow(int row, PrintContext& context)
{
    const GridModel& m = model();
    auto cell = [&](int column) { return m.cellText(row, column); };
    PrintLine first;
    // The widths leave a blank between fields: the document takes 0 to 9 and the number starts at
    // 11, the partner takes 22 to 48 and the unit starts at 50. The bank text needs no width
    // because it comes last. Its slashes stay even when a part is empty.
    first.at(0, Fit(cell(ColDocto), 10))
        .at(11, Fit(cell(ColNumeroRec), 10))
        .at(22, Fit(receipts::PartnerText(cell(ColTipo), cell(ColEmpresa), cell(ColNome)), 27))
        .at(50, Fit(cell(ColUnidade), 8))
        .at(59, Fit(cell(ColDocumento), 10))
        .at(70, Fit(cell(ColSerie), 3))
        .at(74, Fit(cell(ColNumero), 8))
        .at(84, Fit(cell(ColParcela), 2))
        .at(87, cell(ColVencimento))
        .at(98, cell(ColRecebimento))
        .at(109, cell(ColBanco).trimmed() + u'/' + cell(ColAgencia).trimmed() + u'/' + cell(ColConta).trimmed() + u'/'
                     + cell(ColCarteira).trimmed());
    PrintLine second;
    // A missing day count leaves the position blank, because a 0 would read as settled on the due
    // date. Zero and negative counts are printed, a negative one meaning settled early.
    const QVariant days = m.hiddenValue(row, kDays);
    if (days.isValid() && !days.isNull())
        second.right(40, FormatNumber(days.toDouble(), QStringLiteral("#,###,##0")));
    const QList<std::pair<int, int>> amounts{{ColBruto, 55}, {ColAcrescimo, 69}, {ColJuros, 83}, {ColMulta, 97},
                                             {ColImpostos, 111}, {ColDesconto, 125}, {ColAbatimento, 139}, {ColLiquido, 154}};
    for (const auto& [column, end] : amounts)
        second.right(end, cell(column));
    // Requested before either line is written, so that the pair stays together on one page.
    context.keep(2);
    context.line(first);
    context.line(second);
}

} // namespace fin
