/*
 * Computes a list of receivable figures, and payable ones too on the group screen, for a range of
 * companies and shows them as name and value rows. The base class runs statement A as the screen's
 * query, but its rows are ignored; afterRows runs the whole set of statements itself, converts and
 * adds up their rows, derives the ratios and then fills the grid. Each grid row carries its index
 * number as a hidden value. drillFor reads that number back and drillStatement lists the titles
 * behind the amount, using the same common conditions as the totals.
 */
#include "queries/monthly/IndexPanel.h"

#include "db/CompanyScope.h"
#include "platform/Grid.h"
#include "queries/monthly/MonthlyKit.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QMap>

namespace fin {

namespace {

// Key of the forecast check, which exists on the group screen only; it is read under m_group.
const QString kForecast = QStringLiteral("chkDocPrevisao");
// Key of the hidden value that ties a grid row to its Index: afterRows writes it and drillFor
// reads it.
const QString kIndex = QStringLiteral("Indice");
const QString kAmount = QStringLiteral("##,###,##0.00");
const QString kCount = QStringLiteral("##,###,##0");

// Builds the form of either screen. The company range defaults to 00 to 99, which valueTitle
// recognises as the whole group.
ScreenDefinition makeDefinition(bool group)
{
    ScreenDefinition d;
    d.formName = group ? QStringLiteral("frmConGrpIndF") : QStringLiteral("frmConRecIndF");
    d.title = group ? QStringLiteral("Índices Financeiros ") : QStringLiteral("Índices Financeiros - Contas a Receber");
    d.reportTitle = d.title;
    RangePair companies = ranges::groupCompany(QStringLiteral("Empresa inicial deve ser menor ou igual a final."));
    companies.lowerDefault = QStringLiteral("00");
    companies.upperDefault = QStringLiteral("99");
    companies.lowerHint = QStringLiteral("Informe o código da empresa Inicial. F2 - Consulta códigos de Empresas.");
    companies.upperHint = QStringLiteral("Informe o código da empresa Final. F2 - Consulta códigos de Empresas.");
    companies.printLabel.clear();
    d.ranges = {companies};
    d.currency = CurrencyParam{};
    if (group)
        d.checks << CheckGroup{kForecast, {}, {QStringLiteral("Docto. de Previsão")}, {false}, {}, {}, CheckGroup::Pick::Any};
    d.gridHint = group ? QStringLiteral("Consultando índices financeiros conforme parâmetros solicitados. F2-Copia seleção")
                       : QStringLiteral("Consultando indices financeiros conforme parâmetros solicitados. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.orientation = PageOrientation::Landscape;
    // Offers only companies for which the user has a PERMISSAO row. The user is read when the
    // lookup is asked for.
    d.codeLookup = [](const QString& key, const ScreenParams&) -> std::optional<CodeLookup> {
        if (!key.startsWith(QStringLiteral("TXTEMPRESA")))
            return std::nullopt;
        return CodeLookup{QStringLiteral("Selecione um código de Empresa"),
                          QStringLiteral("SELECT CODIGO, NOME FROM EMPRESA WHERE EXISTS (SELECT 1 FROM PERMISSAO WHERE "
                                         "PERMISSAO.CODIGOEMP = EMPRESA.CODIGO AND PERMISSAO.MATRICULA = ")
                              + SqlText(session().UserId) + QStringLiteral(") ORDER BY 1")};
    };
    return d;
}

// The calendar month after today's (December's is January of the next year).
QString nextMonth(const Dialect& d, const QString& column, const QDate& today)
{
    // Steps on from the first of the month, so the result is the first day of the next one
    // whatever today's day is: 31 January leads to 1 February. daysInMonth then gives the right
    // end, 28 or 29 in February.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(1);
    return RangeCondition::dates(column, first, QDate(first.year(), first.month(), first.daysInMonth())).sql(d);
}

// Compares the year as well, so the same month of another year does not count.
bool sameMonth(const QDate& a, const QDate& b)
{
    return a.year() == b.year() && a.month() == b.month();
}

} // namespace

IndexScreen::IndexScreen(bool group) : QueryScreen(makeDefinition(group)), m_group(group) {}

// The indices shown, in grid order, which is not the order of the enum. afterRows also computes
// some that one of the screens does not list, such as the default rate on the group screen, so
// leaving an index out here only hides it.
QList<IndexScreen::Index> IndexScreen::indices() const
{
    if (m_group)
        return {Available, Payable, Commitment, Unavailable, Overdue, PartnersOverdue, DueThisMonth, DueNextMonth,
                PayableOverdue, PayableThisMonth, PayableNextMonth, Received, Paid, ReceivedThisMonth, PaidThisMonth,
                ReceivedThisYear, PaidThisYear};
    return {Available, Unavailable, Commitment, Overdue, Default, PartnersOverdue, PartnersCurrent, InstalmentsOverdue,
            MeanDaysOverdue, LargestOverdue, LargestOverduePartner, MostDaysOverdue, MostDaysPartner, MeanOpen,
            MeanReceived, DueThisMonth, DueNextMonth, Received, ReceivedThisMonth, ReceivedThisYear};
}

// The enum value is the position in the table, so the names must stay in enum order with one for
// each value. A new index in the middle of the enum needs its name at the same place.
QString IndexScreen::indexName(Index i)
{
    static const char* names[] = {"A RECEBER (DISPONÍVEL)", "A RECEBER (INDISPONÍVEL)", "% COMPROMETIMENTO",
                                  "A RECEBER EM ATRASO", "% INADIMPLÊNCIA", "Nº DE CLIENTES EM ATRASO",
                                  "Nº DE CLIENTES EM DIA", "Nº DE PARCELAS EM ATRASO", "MÉDIA DE DIAS EM ATRASO",
                                  "MAIOR VALOR EM ATRASO", "CLIENTE COM MAIOR VALOR EM ATRASO", "MAIOR Nº DE DIAS EM ATRASO",
                                  "CLIENTE COM MAIOR Nº DE DIAS EM ATRASO", "VALOR MEDIO EM PARCELAS EM ABERTO",
                                  "VALOR MÉDIO EM PARCELAS RECEBIDAS", "A RECEBER NO MÊS ATUAL", "A RECEBER NO PRÓXIMO MÊS",
                                  "TOTAL RECEBIDO", "TOTAL RECEBIDO NO MÊS ATUAL", "TOTAL RECEBIDO NO ANO ATUAL", "A PAGAR",
                                  "A PAGAR EM ATRASO", "A PAGAR NO MÊS ATUAL", "A PAGAR NO PRÓXIMO MÊS", "TOTAL PAGO",
                                  "TOTAL PAGO NO MÊS ATUAL", "TOTAL PAGO NO ANO ATUAL"};
    // The names are narrow literals with accented letters and are read as UTF-8.
    return QString::fromUtf8(names[i]);
}

// Conditions shared by the totals and the drill-down. With portfolio set they refer to CARTEIRA,
// so the caller must also list that table in FROM; both callers do so for receivables only.
QStringList IndexScreen::common(const LedgerRules& r, const ScreenParams& p, const Dialect& d, bool portfolio) const
{
    const QString company = r.inst(QStringLiteral("CODIGOEMP"));
    QStringList w{RangeSql(definition(), p, QStringLiteral("Empresa"), company, d),
                  CompanyScope(d, session().UserId, session().CompanyCode, ScopeMode::Group).condition(company),
                  r.documentJoin()};
    // An inner join on company, bank and portfolio code: a receivable instalment without a
    // matching CARTEIRA row is missing from all receivable figures, including those that do not
    // look at the portfolio's flags.
    if (portfolio)
        w << QStringLiteral("CARTEIRA.CODIGOEMP = ") + company + QStringLiteral(" AND CARTEIRA.CODIGOBANCO = ")
                 + r.inst(QStringLiteral("BANCOCOBRANCA")) + QStringLiteral(" AND CARTEIRA.CODIGO = ")
                 + r.inst(QStringLiteral("CODIGOCARTEIRA"));
    if (m_group) {
        w << r.documentValid();
        // Unless forecasts are asked for, documents whose type has TIPO '6' are left out. NOT
        // EXISTS keeps a document that has no DOCUMENTO row at all.
        if (!p.checked(kForecast))
            w << QStringLiteral("NOT EXISTS (SELECT 1 FROM DOCUMENTO WHERE DOCUMENTO.CodigoEmp = ") + r.doc(QStringLiteral("CodigoEmp"))
                     + QStringLiteral(" AND DOCUMENTO.Codigo = ") + r.doc(QStringLiteral("CodigoDocumento"))
                     + QStringLiteral(" AND DOCUMENTO.TIPO = '6')");
    }
    return w;
}

// The letter selects the set. A: open receivables with none of the three portfolio flags set; B:
// open receivables with at least one set; C: open receivables per partner; D: settled receivables;
// E: open payables; F: settled payables.
QString IndexScreen::statementOf(char which, const ScreenParams& p, const Dialect& d) const
{
    const bool payable = which == 'E' || which == 'F';
    const LedgerSide& side = payable ? LedgerSide::payable() : LedgerSide::receivable();
    const LedgerRules r(side, d);
    const QString moeda = r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" as Moeda");
    // Instalments are counted and summed per date and currency, the two things afterRows needs to
    // convert a group's value.
    const QString sums = QStringLiteral("COUNT(*) as NumParcelas, SUM(") + r.inst(QStringLiteral("VALOR")) + QStringLiteral(") as Valor");
    const bool settled = which == 'D' || which == 'F';
    // Settled sets are dated by settlement and open ones by due date. This date serves both the
    // conversion and the month and year tests in afterRows.
    const QString date = r.inst(settled ? QStringLiteral("RECEBIMENTO") : QStringLiteral("VENCIMENTO"));
    const QString dateAlias = date + (settled ? QStringLiteral(" as Recebimento") : QStringLiteral(" as Vencimento"));
    QStringList w = common(r, p, d, !payable);
    w << (settled ? r.settlement(Settlement::Settled) : r.open());
    if (which == 'A')
        w << QStringLiteral("CARTEIRA.DESCONTO = 'N' AND CARTEIRA.CAUCAO = 'N' AND CARTEIRA.GARANTIA = 'N'");
    // The parentheses hold the OR together; joined bare to the other conditions, it would let rows
    // past them.
    if (which == 'B')
        w << QStringLiteral("(CARTEIRA.DESCONTO = 'S' OR CARTEIRA.CAUCAO = 'S' OR CARTEIRA.GARANTIA = 'S')");
    const QString from = side.instalmentTable + QStringLiteral(", ") + side.documentTable
        + (payable ? QString() : QStringLiteral(", CARTEIRA")) + QStringLiteral(", PERMISSAO");
    // The partner's type and code come first here, which moves the date to column 2 and the
    // currency to column 3. afterRows reads them by position, so the column order must not change
    // on one side only.
    if (which == 'C')
        return QStringLiteral("SELECT ") + r.doc(QStringLiteral("TIPOEMPRESA")) + QStringLiteral(" as TipoEmpresa, ")
            + r.doc(QStringLiteral("CODIGOEMPRESA")) + QStringLiteral(" as CodigoEmpresa, ") + dateAlias + QStringLiteral(", ") + moeda
            + QStringLiteral(", ") + sums + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") + andJoin(w)
            + QStringLiteral(" GROUP BY ") + r.doc(QStringLiteral("TIPOEMPRESA")) + QStringLiteral(", ")
            + r.doc(QStringLiteral("CODIGOEMPRESA")) + QStringLiteral(", ") + date + QStringLiteral(", ") + r.doc(QStringLiteral("MOEDA"))
            + QStringLiteral(" ORDER BY 1, 2, 3, 4");
    // In the other sets the date is column 0 and the currency column 1.
    return QStringLiteral("SELECT ") + dateAlias + QStringLiteral(", ") + moeda + QStringLiteral(", ") + sums + QStringLiteral(" FROM ")
        + from + QStringLiteral(" WHERE ") + andJoin(w) + QStringLiteral(" GROUP BY ") + date + QStringLiteral(", ")
        + r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" ORDER BY 1, 2");
}

QString IndexScreen::statement(const QueryContext& c) const
{
    return statementOf('A', c.params, c.dialect);
}

// One company gives its name, an empty or 00 lower limit with 99 the group's title, and other
// ranges, such as 01 to 05, the text for selected companies. parameterLines compares against the
// group's title, so that wording must be the same in both.
QString IndexScreen::valueTitle(const ScreenParams& p) const
{
    const QString lo = RangeLower(definition(), p, QStringLiteral("Empresa"));
    const QString hi = RangeUpper(definition(), p, QStringLiteral("Empresa"));
    if (lo == hi)
        return GetCompanyName(lo, QStringLiteral("A")).trimmed();
    if ((lo.isEmpty() || lo == u"00") && hi == u"99")
        return QStringLiteral("Grupo de Empresas");
    return QStringLiteral("Empresas Selecionadas");
}

// The second column is plain text aligned right, since it holds amounts, percentages, counts and
// partner names; afterRows formats each one.
QList<GridColumn> IndexScreen::columns(const QueryContext& c) const
{
    QList<GridColumn> cs(2);
    cs[0].title = QStringLiteral("Índice");
    cs[1].title = valueTitle(c.params);
    cs[1].alignment = Qt::AlignRight;
    return cs;
}

void IndexScreen::readRow(const Recordset&, RowFill&)
{
    // The rows of statement A are read again with the others after the last one.
}

// Works in three steps that depend on their order: the statements fill the sums, the ratios are
// derived from the finished sums, and the grid is written last.
void IndexScreen::afterRows(const QueryContext& c, RowFill& fill)
{
    // The sums below are built with +=, so figures left from an earlier run would be added to the
    // new ones.
    m_values.clear();
    m_texts.clear();
    // One server date serves all the tests for overdue, month and year in this run.
    const QDate today = c.serverDate();
    // Runs one statement and hands over its rows with the converted value and the date. A group
    // that cannot be converted arrives with value 0 instead of being skipped, so its instalments
    // and partner still count.
    const auto run = [&](char which, const std::function<void(const Recordset&, double, const QDate&)>& row) {
        Recordset rs = session().db().query(statementOf(which, c.params, c.dialect));
        while (rs.next()) {
            const QDate day = rs.dateTime(which == 'C' ? 2 : 0).date();
            const int currency = which == 'C' ? 3 : 1;
            const std::optional<double> v = fill.convertAt(roundCents(rs.number(QStringLiteral("Valor"))), rs.text(currency), day);
            row(rs, v.value_or(0.0), day);
        }
    };
    double openCount = 0, openSum = 0, overdueCount = 0, overdueDays = 0, receivedCount = 0;
    QMap<QString, double> overdueByPartner, daysByPartner;
    QSet<QString> openPartners;
    run('A', [&](const Recordset&, double v, const QDate&) { m_values[Available] += v; });
    run('B', [&](const Recordset&, double v, const QDate&) { m_values[Unavailable] += v; });
    run('C', [&](const Recordset& rs, double v, const QDate& due) {
        const double count = rs.number(QStringLiteral("NumParcelas"));
        // Partner type and code in one key. partnerText later takes the first character as the
        // type, so this works for one-character types.
        const QString partner = rs.text(0).trimmed() + rs.text(1).trimmed();
        openPartners.insert(partner);
        openCount += count;
        openSum += v;
        // An instalment due today is not overdue yet.
        if (due < today) {
            const double days = due.daysTo(today);
            m_values[Overdue] += v;
            overdueCount += count;
            // Days are weighted by the number of instalments: two that are 10 days late and one
            // that is 40 days late give 20 + 40 = 60, and 60 / 3 is a mean of 20.
            overdueDays += days * count;
            overdueByPartner[partner] += v;
            // A partner has a row per due date and currency; the largest delay among them is kept.
            // This map and overdueByPartner are filled together and so have the same keys.
            daysByPartner[partner] = qMax(daysByPartner.value(partner), days);
        }
        // Not exclusive with overdue: on the 10th, an instalment due on the 3rd is in both sums.
        if (sameMonth(due, today))
            m_values[DueThisMonth] += v;
        if (sameMonth(due, QDate(today.year(), today.month(), 1).addMonths(1)))
            m_values[DueNextMonth] += v;
    });
    // The three sums are nested: a receipt of today enters the total, the month and the year.
    run('D', [&](const Recordset& rs, double v, const QDate& day) {
        receivedCount += rs.number(QStringLiteral("NumParcelas"));
        m_values[Received] += v;
        if (sameMonth(day, today))
            m_values[ReceivedThisMonth] += v;
        if (day.year() == today.year())
            m_values[ReceivedThisYear] += v;
    });
    // The payable sets are queried only for the group screen; the other one shows no payable
    // figure, and its commitment does not use one.
    if (m_group) {
        run('E', [&](const Recordset&, double v, const QDate& due) {
            m_values[Payable] += v;
            if (due < today)
                m_values[PayableOverdue] += v;
            if (sameMonth(due, today))
                m_values[PayableThisMonth] += v;
            if (sameMonth(due, QDate(today.year(), today.month(), 1).addMonths(1)))
                m_values[PayableNextMonth] += v;
        });
        run('F', [&](const Recordset&, double v, const QDate& day) {
            m_values[Paid] += v;
            if (sameMonth(day, today))
                m_values[PaidThisMonth] += v;
            if (day.year() == today.year())
                m_values[PaidThisYear] += v;
        });
    }
    // Divisions by a sum or a count that can be zero give zero.
    const auto ratio = [](double a, double b) { return b == 0 ? 0.0 : a / b; };
    const double open = m_values[Available] + m_values[Unavailable];
    // The group screen compares payables with available receivables: 400 against 800 is 50%, and
    // it can exceed 100%. The receivable screen takes the unavailable share of all open
    // receivables: 200 beside 800 available is 20%.
    m_values[Commitment] = 100.0 * (m_group ? ratio(m_values[Payable], m_values[Available]) : ratio(m_values[Unavailable], open));
    m_values[Default] = 100.0 * ratio(m_values[Overdue], open);
    // Counts partners, not instalments: one overdue instalment is enough to put a partner here.
    m_values[PartnersOverdue] = double(overdueByPartner.size());
    // Overdue partners were also put in openPartners, so the difference cannot be negative. A
    // partner with both overdue and future instalments is not counted as current.
    m_values[PartnersCurrent] = double(openPartners.size() - overdueByPartner.size());
    m_values[InstalmentsOverdue] = overdueCount;
    m_values[MeanDaysOverdue] = ratio(overdueDays, overdueCount);
    m_values[MeanOpen] = ratio(openSum, openCount);
    m_values[MeanReceived] = ratio(m_values[Received], receivedCount);
    // Splits the key again to look up the name: "C123" becomes "C123 - " and the partner's name.
    // An empty key, when nobody is overdue, gives an empty text.
    const auto partnerText = [](const QString& key) {
        return key.isEmpty() ? QString()
                             : key.left(1) + key.mid(1) + QStringLiteral(" - ") + GetPartnerName(key.left(1), key.mid(1), QStringLiteral("R")).trimmed();
    };
    QString largest, latest;
    for (auto it = overdueByPartner.cbegin(); it != overdueByPartner.cend(); ++it) {
        // The first partner is taken because nothing is held yet, and later ones only if strictly
        // greater, so a tie goes to the first in key order. The loop for days follows the same
        // rule.
        if (largest.isEmpty() || it.value() > overdueByPartner.value(largest))
            largest = it.key();
        if (latest.isEmpty() || daysByPartner.value(it.key()) > daysByPartner.value(latest))
            latest = it.key();
    }
    // With no overdue partner both keys are still empty, the maps have no such entry, and the two
    // values become 0.
    m_values[LargestOverdue] = overdueByPartner.value(largest);
    m_values[MostDaysOverdue] = daysByPartner.value(latest);
    m_texts[LargestOverduePartner] = partnerText(largest);
    m_texts[MostDaysPartner] = partnerText(latest);

    GridModel& m = fill.model();
    m.clear();
    for (Index i : indices()) {
        m.beginRow();
        m.setText(0, indexName(i));
        QString text;
        // Counts are shown without decimals and percentages with two and a sign. Indices not named
        // here use the amount mask, which also gives the mean days overdue two decimals.
        switch (i) {
        case LargestOverduePartner:
        case MostDaysPartner: text = m_texts.value(i); break;
        case Commitment:
        case Default: text = FormatNumber(m_values.value(i), QStringLiteral("##0.00")) + QStringLiteral(" %"); break;
        case PartnersOverdue:
        case PartnersCurrent:
        case InstalmentsOverdue:
        case MostDaysOverdue: text = FormatNumber(m_values.value(i), kCount); break;
        default: text = FormatNumber(roundCents(m_values.value(i)), kAmount); break;
        }
        m.setText(1, text);
        // Stores the index itself, because the same row number means different indices on the two
        // screens.
        m.setHidden(kIndex, int(i));
        m.endRow();
    }
}

// Lists the titles behind one amount of the last run, with the parameters captured then. It
// repeats the selection of the matching statement and adds the period that afterRows tested in
// code.
QString IndexScreen::drillStatement(Index i) const
{
    const ScreenParams& p = captured();
    const Dialect d = session().dialect();
    // Relies on the payable indices standing together at the end of the enum, from Payable on. A
    // receivable index added after it would be drilled in the payable tables.
    const bool payable = i >= Payable;
    const LedgerSide& side = payable ? LedgerSide::payable() : LedgerSide::receivable();
    const LedgerRules r(side, d);
    // The day of the last run, so a drill-down opened later compares overdue dates with the day
    // the figures were made.
    const QDate today = runTime().date();
    const bool settled = i == Received || i == ReceivedThisMonth || i == ReceivedThisYear || i == Paid || i == PaidThisMonth
        || i == PaidThisYear;
    const QString date = r.inst(settled ? QStringLiteral("Recebimento") : QStringLiteral("Vencimento"));
    QStringList w = common(r, p, d, !payable);
    w << r.partnerJoin() << (settled ? r.settlement(Settlement::Settled) : r.open());
    // Narrows the open or settled set to the index's share of it. The full totals, Received,
    // Payable and Paid, need no further condition and reach the default.
    switch (i) {
    case Available: w << QStringLiteral("CARTEIRA.DESCONTO = 'N' AND CARTEIRA.CAUCAO = 'N' AND CARTEIRA.GARANTIA = 'N'"); break;
    case Unavailable: w << QStringLiteral("(CARTEIRA.DESCONTO = 'S' OR CARTEIRA.CAUCAO = 'S' OR CARTEIRA.GARANTIA = 'S')"); break;
    case Overdue:
    // Compared with midnight at the start of the day, so a title due today is left out whatever
    // its time, as with due < today in afterRows.
    case PayableOverdue: w << date + QStringLiteral(" < ") + d.sqlDateTime(QDateTime(today, QTime(0, 0))); break;
    case DueThisMonth:
    case ReceivedThisMonth:
    case PayableThisMonth:
    case PaidThisMonth: w << d.sameMonthYearAsToday(date); break;
    case DueNextMonth:
    case PayableNextMonth: w << nextMonth(d, date, today); break;
    case ReceivedThisYear:
    case PaidThisYear: w << monthly::yearIsCurrent(d, date); break;
    default: break;
    }
    // The collection bank is listed for open receivables only; settled ones and all payables list
    // the settlement bank column.
    const QString bank = !payable && !settled ? QStringLiteral("Cobranca") : QStringLiteral("Recebimento");
    // The shared select list is cut at ", " so that its sixth column can be replaced by the
    // document's own code. This holds only while no expression in the list contains that separator
    // and the code stays at position 5.
    QStringList select = monthly::instalmentTitleSelect(r, date, bank).split(QStringLiteral(", "));
    select[5] = r.doc(QStringLiteral("CodigoDocumento"));
    const QStringList order{r.doc(QStringLiteral("CodigoEmp")), r.doc(QStringLiteral("CodigoUnidade")), r.doc(QStringLiteral("TipoEmpresa")),
                            r.doc(QStringLiteral("CodigoEmpresa")), r.doc(QStringLiteral("CodigoDocumento")), r.inst(QStringLiteral("Serie")),
                            r.inst(QStringLiteral("Numero")), r.inst(QStringLiteral("Parcela"))};
    // SUPAEMPR is tied in by the partner join, and CARTEIRA is listed exactly when common was
    // asked for its conditions.
    return QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + side.instalmentTable
        + QStringLiteral(", ") + side.documentTable + QStringLiteral(", SUPAEMPR") + (payable ? QString() : QStringLiteral(", CARTEIRA"))
        + QStringLiteral(", PERMISSAO WHERE ") + andJoin(w) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

// A double click in either column works, as the column is not looked at. Before a run, outside the
// rows or on a row without a stored index there is nothing to open.
std::optional<DrillRequest> IndexScreen::drillFor(int row, int) const
{
    if (!hasRun() || row < 0 || row >= model().rowCount())
        return std::nullopt;
    const QVariant v = model().hiddenValue(row, kIndex);
    if (!v.isValid())
        return std::nullopt;
    const Index i = Index(v.toInt());
    // Only sums of money have a list of titles behind them. Percentages, counts, means and partner
    // names are left out and open nothing.
    static const QList<Index> amounts{Available, Unavailable, Overdue, DueThisMonth, DueNextMonth, Received, ReceivedThisMonth,
                                      ReceivedThisYear, Payable, PayableOverdue, PayableThisMonth, PayableNextMonth, Paid,
                                      PaidThisMonth, PaidThisYear};
    if (!amounts.contains(i))
        return std::nullopt;
    const bool settled = i == Received || i == ReceivedThisMonth || i == ReceivedThisYear || i == Paid || i == PaidThisMonth
        || i == PaidThisYear;
    // The date column's title matches the date drillStatement selects: due date for open sets,
    // otherwise payment or receipt by side.
    const QString title = !settled ? QStringLiteral("^Vencimento") : i >= Payable ? QStringLiteral("^Pagamento") : QStringLiteral("^Recebimento");
    return DrillRequest{QStringLiteral("frmConsTitulos"), QStringLiteral("Consulte os Documentos"), drillStatement(i),
                        monthly::titleLayout(title, QStringLiteral("<Nome")), {}};
}

// Names the currency of the figures and, for the group, whether forecasts are in them, since that
// changes the totals.
QString IndexScreen::printTitle(const ScreenParams& p) const
{
    QString t = (m_group ? QStringLiteral("ÍNDICES FINANCEIROS EM ") : QStringLiteral("ÍNDICES FINANCEIROS - CONTAS A RECEBER EM "))
        + p.code(QStringLiteral("txtMoeda"));
    if (m_group)
        t += p.checked(kForecast) ? QStringLiteral(" - COM PREVISÃO") : QStringLiteral(" - SEM PREVISÃO");
    return t;
}

// The same three cases as valueTitle: the company's name, the whole group, or the two limits of
// the range.
QStringList IndexScreen::parameterLines(const ScreenParams& p) const
{
    const QString lo = RangeLower(definition(), p, QStringLiteral("Empresa"));
    const QString hi = RangeUpper(definition(), p, QStringLiteral("Empresa"));
    const QString title = valueTitle(p);
    if (lo == hi)
        return {QStringLiteral("EMPRESA : ") + title};
    if (title == u"Grupo de Empresas")
        return {QStringLiteral("GRUPO DE EMPRESAS")};
    return {QStringLiteral("EMPRESA DE: ") + lo + QStringLiteral(" ATÉ ") + hi};
}

// No heading line is printed, as each line already starts with the name of its index.
QStringList IndexScreen::columnHeadings(const ScreenParams&) const
{
    return {};
}

// Prints name and value in 45 and 50 characters, 95 in all, with the value set to the right; the
// wide second field leaves room for partner names.
void IndexScreen::printRow(int row, PrintContext& context)
{
    context.line(Fit(model().cellText(row, 0), 45) + FitRight(model().cellText(row, 1), 50));
}

} // namespace fin
