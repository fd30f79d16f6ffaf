/*
 * Builds a one-month position of receivables and payables for the group or one company: a grid of
 * today's receipts by bank, plus a panel of counts and amounts that are open, overdue, settled or
 * due within a band of days. The rows of statement() are merged by readAllRows, while afterRows
 * runs further queries and stores the panel figures in members. Field names are the shared key:
 * fieldText turns a name into its figure for display and print, and figureDrillDown turns the same
 * name into the SQL condition behind it. Both give nothing useful before a run, so they test
 * m_filled or hasRun() first. The drill-downs reuse the captured parameters and the date of
 * runTime(), so that they match the figures shown.
 */
#include "queries/overviews/MonthDashboard.h"

#include "db/Cents.h"
#include "pickers/DialogConventions.h"
#include "pickers/frmConsLancBanco.h"
#include "platform/Grid.h"
#include "queries/FilledList.h"
#include "queries/PrintContext.h"
#include "queries/overviews/CompanyDashboard.h"
#include "queries/overviews/DashboardKit.h"
#include "queries/overviews/OverviewKit.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace fin {

using namespace overview;

namespace {

const QString kScope = scopeOption();
// Choice 0 means VENCIMENTO and choice 1 PROGRAMADA. basis() and printTitle() both test for 1, so
// the order of the choices in makeDefinition matters.
const QString kBasis = QStringLiteral("optData");
const QString kAmount = QStringLiteral("#,###,###,##0.00");
const QStringList& kBandFields = bandFields();
// Per side: today's count and amount, the month's count and amount, overdue.
const QStringList kRecFields{QStringLiteral("TxttotalabtrT"), QStringLiteral("Txttotalabtr"), QStringLiteral("TxtTotalaT"),
                             QStringLiteral("txtTotalfer"), QStringLiteral("TxtTotala")};
// Same order as kRecFields. fieldText, figureCondition, printBody and the view address both lists
// by position 0 to 4, so a change to one list must be made in the other.
const QStringList kPagFields{QStringLiteral("TxttotalabtpT"), QStringLiteral("Txttotalabtp"), QStringLiteral("txtTotalaaT"),
                             QStringLiteral("txtTotalfep"), QStringLiteral("txtTotalaa")};
// Read by position: 0 to 3 are the received figures and 4 to 7 the paid ones, each four in the
// order today, month, today at the banks, month at the banks.
const QStringList& kCash = cashFields();
// The band limits in days: 0-29, 30-59, ..., 180 or more.
constexpr int kBandFrom[] = {0, 30, 60, 90, 120, 150, 180};

ScreenDefinition makeDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConEmpGerMes");
    d.title = QStringLiteral("Consulta Situação Geral da Empresa no Mês");
    // The currency must hold a value before the next line reaches into it. Its print label can
    // stay empty because printTitle writes the currency after "MOEDA : ".
    d.currency = CurrencyParam{};
    d.currency->printLabel.clear();
    // The position of a choice is its value: scope() reads 1 as the company and basis() reads 1 as
    // the programmed date.
    d.options = {OptionGroup{kScope, QStringLiteral("Posição"), {QStringLiteral("Grupo"), QStringLiteral("Empresa")}, 0,
                             QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"), {}},
                 OptionGroup{kBasis, QStringLiteral("Data"), {QStringLiteral("Vencimento"), QStringLiteral("Programada")}, 0, {}, {}}};
    d.gridHint = QStringLiteral("Selecione o banco para consultar os recebimentos por agência e conta. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.pageNumbers = false;
    d.grandTotalCaption.clear();
    d.orientation = PageOrientation::Portrait;
    return d;
}

// Splits a band field into name and column: "abc(1)" has its parenthesis at 3, so the name is
// "abc" and the number is the one character between 4 and the end. A field without parentheses
// comes back whole with -1, which the callers use to reject it. Text that is not a number between
// the parentheses gives 0.
std::pair<QString, int> splitField(const QString& field)
{
    const qsizetype open = field.indexOf(u'(');
    if (open < 0 || !field.endsWith(u')'))
        return {field, -1};
    return {field.left(open), field.mid(open + 1, field.size() - open - 2).toInt()};
}

} // namespace

MonthDashboard::MonthDashboard() : QueryScreen(makeDefinition()) {}

// Any choice other than 1 counts as the group.
ScopeMode MonthDashboard::scope(const ScreenParams& p) const
{
    return p.option(kScope) == 1 ? ScopeMode::Company : ScopeMode::Group;
}

// Gives the qualified date column that decides when an open instalment falls due. The figures, the
// bands and the drill conditions all take it from here, which keeps them on the same date.
QString MonthDashboard::basis(const LedgerRules& r, const ScreenParams& p) const
{
    return r.inst(p.option(kBasis) == 1 ? QStringLiteral("PROGRAMADA") : QStringLiteral("VENCIMENTO"));
}

// Lists the names that fieldText can answer. Band names carry their column as a suffix, 0 for
// payable and 1 for receivable, the form that splitField takes apart.
QStringList MonthDashboard::figureFields()
{
    QStringList out = kRecFields + kPagFields + kCash;
    for (int column = 0; column < 2; ++column)
        for (const QString& f : kBandFields)
            out << f + u'(' + QString::number(column) + u')';
    return out;
}

// The order follows the cells written by readAllRows: bank code, bank name, amount. The name
// column has no heading, so "Banco" stands over the code.
QList<GridColumn> MonthDashboard::columns(const QueryContext&) const
{
    return {GridColumn{QStringLiteral("Banco")}, GridColumn{QString()},
            GridColumn{QStringLiteral("Valor"), Qt::AlignRight, CellKind::Number, QStringLiteral("##,###,##0.00")}};
}

// Sums the receivable instalments settled today, by bank and currency. A bank with receipts in two
// currencies yields two rows, which readAllRows converts and merges into one line.
QString MonthDashboard::statement(const QueryContext& c) const
{
    const Dialect& d = c.dialect;
    const LedgerRules r(LedgerSide::receivable(), d);
    const QDate today = c.serverDate();
    return QStringLiteral("SELECT PARCELAR.BANCORECEBIMENTO as CodigoBanco, BANCO.NOME as Banco, DOCUMENTOR.MOEDA AS MOEDA, "
                          "SUM(PARCELAR.VALOR)       as Saldo FROM PARCELAR, DOCUMENTOR, BANCO, PERMISSAO WHERE ")
        + andJoin({scopeOf(d, scope(c.params)).condition(QStringLiteral("PARCELAR.CODIGOEMP")),
                   QStringLiteral("BANCO.CODIGOEMP = PARCELAR.CODIGOEMP AND BANCO.CODIGO = PARCELAR.BANCORECEBIMENTO"),
                   QStringLiteral("PARCELAR.Recebimento >= ") + dayStart(d, today),
                   QStringLiteral("PARCELAR.Recebimento <= ") + dayEnd(d, today), r.notSettledByCancellation(), r.documentJoin(),
                   r.documentValid()})
        + QStringLiteral(" GROUP BY PARCELAR.BANCORECEBIMENTO, BANCO.NOME, DOCUMENTOR.MOEDA ORDER BY 1");
}

// Fetches both sides in one union, with the letter in Lado telling them apart. Rows are grouped by
// basis date, settlement date and currency rather than totalled, because afterRows needs the day
// and the currency to convert each sum.
QString MonthDashboard::instalmentStatement(const QueryContext& c) const
{
    const Dialect& d = c.dialect;
    const QDate today = c.serverDate();
    const QDate first = monthStart(today);
    // Stepping from the first day of the month avoids month-length cases: 1 February 2024 goes to
    // 1 March and back to 29 February.
    const QDate last = first.addMonths(1).addDays(-1);
    const CompanyScope s = scopeOf(d, scope(c.params));
    QStringList parts;
    for (const LedgerSide* side : {&LedgerSide::receivable(), &LedgerSide::payable()}) {
        const LedgerRules r(*side, d);
        const QString date = basis(r, c.params);
        const QString settledOn = r.inst(QStringLiteral("Recebimento"));
        // Open instalments have an upper limit but no lower one, so arrears from earlier months
        // are still read for the overdue figure. Settled ones must fall inside the month. On 15
        // May an open instalment of March passes, an open one of June does not, and one settled in
        // April is left out.
        const QString keep = QStringLiteral("((") + r.open() + QStringLiteral(" AND ") + date + QStringLiteral(" <= ") + dayEnd(d, last)
            + QStringLiteral(") OR (") + r.settlement(Settlement::Settled) + QStringLiteral(" AND ") + settledOn + QStringLiteral(" >= ")
            + dayStart(d, first) + QStringLiteral(" AND ") + settledOn + QStringLiteral(" <= ") + dayEnd(d, last) + QStringLiteral("))");
        // DIFERENCA runs from the basis date to now, so it is positive for a date that has passed.
        // afterRows relies on that sign for the overdue amount.
        parts << QStringLiteral("SELECT ") + date + QStringLiteral(" AS DataParam, ") + settledOn + QStringLiteral(" AS Recebimento, ")
                     + d.wholeDaysBetween(date, d.sqlNow()) + QStringLiteral(" AS DIFERENCA, ") + r.doc(QStringLiteral("MOEDA"))
                     + QStringLiteral(" AS MOEDA, ") + (side->isReceivable() ? QStringLiteral("'R'") : QStringLiteral("'P'"))
                     + QStringLiteral(" AS Lado, COUNT(*) AS Qtd, SUM(") + r.inst(QStringLiteral("Valor"))
                     + QStringLiteral(") AS RESULTADO FROM ") + side->instalmentTable + QStringLiteral(", ") + side->documentTable
                     + QStringLiteral(", PERMISSAO WHERE ")
                     + andJoin({s.condition(r.inst(QStringLiteral("CodigoEmp"))), r.documentJoin(), r.documentValid(), keep})
                     + QStringLiteral(" GROUP BY ") + date + QStringLiteral(", ") + settledOn + QStringLiteral(", ")
                     + r.doc(QStringLiteral("MOEDA"));
    }
    // The ordering comes after the join of the parts because it applies to the whole union, and by
    // position because the date column differs between the two sides.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1");
}

// Sums the open instalments of one side that fall on today or later, by date and currency. Overdue
// ones are left out here and appear in the overdue figure instead. There is no upper limit, since
// the last band is open-ended.
QString MonthDashboard::bandStatement(const QueryContext& c, bool receivable) const
{
    const Dialect& d = c.dialect;
    const LedgerRules r(receivable ? LedgerSide::receivable() : LedgerSide::payable(), d);
    const QString date = basis(r, c.params);
    // The arguments are in the opposite order to DIFERENCA: here the count runs from now to the
    // date, so future dates are positive and can be matched to the band limits.
    const QString prazo = d.wholeDaysBetween(d.currentDateTime(), date);
    const QString moeda = r.doc(QStringLiteral("MOEDA"));
    return QStringLiteral("SELECT ") + date + QStringLiteral(" AS DATACOTA, ") + prazo + QStringLiteral(" AS Prazo, ") + moeda
        + QStringLiteral(" AS Moeda, SUM(") + r.inst(QStringLiteral("VALOR")) + QStringLiteral(")   AS Valor FROM ")
        + r.side().instalmentTable + QStringLiteral(", ") + r.side().documentTable + QStringLiteral(", PERMISSAO WHERE ")
        + andJoin({scopeOf(d, scope(c.params)).condition(r.inst(QStringLiteral("CodigoEmp"))), r.documentJoin(), r.documentValid(),
                   r.open(), date + QStringLiteral(" >= ") + dayStart(d, c.serverDate())})
        + QStringLiteral(" GROUP BY ") + d.groupByComputed(date, QStringLiteral("DataCota")) + QStringLiteral(", ")
        + d.groupByComputed(prazo, QStringLiteral("Prazo")) + QStringLiteral(", ") + d.groupByComputed(moeda, QStringLiteral("Moeda"))
        + QStringLiteral(" ORDER BY 2");
}

// Folds the currency rows of each bank into one converted total before writing the grid, so
// nothing is written until reading has ended. The grid order comes from the map: codes sort as
// text, and "10" comes before "9".
bool MonthDashboard::readAllRows(Recordset& rs, const QueryContext&, RowFill& fill, const std::function<bool(int)>& stop)
{
    const int bank = RowFill::field(rs, QStringLiteral("CodigoBanco"));
    const int name = RowFill::field(rs, QStringLiteral("Banco"));
    const int currency = RowFill::field(rs, QStringLiteral("MOEDA"));
    const int value = RowFill::field(rs, QStringLiteral("Saldo"));
    std::map<QString, std::pair<QString, double>> banks;
    int read = 0;
    // next() runs first, so stop() receives the number of rows already handled, starting at 0.
    // When it asks to stop, the banks gathered so far are still written.
    while (rs.next() && !stop(read++)) {
        auto& line = banks[rs.text(bank).trimmed()];
        line.first = rs.text(name).trimmed();
        // An amount that cannot be converted adds zero, but its bank keeps a line in the grid.
        // Cents are rounded before the conversion, and the sum is rounded again when it is
        // written.
        line.second += fill.convert(roundCents(rs.number(value)), rs.text(currency)).value_or(0.0);
    }
    GridModel& m = fill.model();
    for (const auto& [code, line] : banks) {
        if (!m.beginRow())
            break;
        m.setText(0, code);
        m.setText(1, line.first);
        m.setNumber(2, roundCents(line.second));
        m.endRow();
    }
    return true;
}

// Works out the panel in local variables and copies them to the members at the end. If a query
// throws on the way, the members keep their earlier state and m_filled is not set by a
// half-finished run. One rate table serves all the conversions.
void MonthDashboard::afterRows(const QueryContext& c, RowFill&)
{
    RateTable rates;
    Side rec, pag;
    const QDate today = c.serverDate();
    const auto day = [](const QDate& x) { return FormatDate(x, QStringLiteral("YYYYMMDD")); };
    {
        Recordset rs = session().db().query(instalmentStatement(c));
        const int date = RowFill::field(rs, QStringLiteral("DataParam"));
        const int settledAt = RowFill::field(rs, QStringLiteral("Recebimento"));
        const int late = RowFill::field(rs, QStringLiteral("DIFERENCA"));
        const int currency = RowFill::field(rs, QStringLiteral("MOEDA"));
        const int sideField = RowFill::field(rs, QStringLiteral("Lado"));
        const int count = RowFill::field(rs, QStringLiteral("Qtd"));
        const int sum = RowFill::field(rs, QStringLiteral("RESULTADO"));
        while (rs.next()) {
            Side& s = rs.text(sideField).startsWith(u'P') ? pag : rec;
            // A null settlement date is what marks a group as open; the query returns no separate
            // status column.
            const bool open = rs.isNull(settledAt);
            const QDate basisDay = rs.dateTime(date).date();
            // Open amounts convert at the rate of the basis date and settled ones at the rate of
            // the settlement day.
            const QDate at = open ? basisDay : rs.dateTime(settledAt).date();
            // Without a rate the amount counts as zero, while the number of instalments below is
            // still added. A count can therefore stand beside an amount that does not include all
            // of its instalments.
            const double amount = rates.convert(rs.number(sum), rs.text(currency), c.currency, day(at)).value_or(0.0);
            const int n = int(rs.number(count));
            if (open) {
                // The three tests overlap on purpose of the figures they feed. With today at 15
                // May, an instalment of 15 May goes to today and month, one of 3 May to month and
                // overdue, and one of 20 April to overdue alone.
                if (basisDay == today) {
                    s.todayCount += n;
                    s.today += amount;
                }
                if (basisDay.year() == today.year() && basisDay.month() == today.month()) {
                    s.monthCount += n;
                    s.month += amount;
                }
                if (rs.number(late) >= 1)
                    s.overdue += amount;
            } else {
                // No month test is needed, as the query returns settled rows of the current month
                // only.
                s.settledMonth += amount;
                if (at == today)
                    s.settledToday += amount;
            }
        }
    }
    // The bands need a second pass because the instalment query stops at the end of the month,
    // while bands reach 180 days and beyond.
    for (bool receivable : {true, false}) {
        Recordset rs = session().db().query(bandStatement(c, receivable));
        Side& s = receivable ? rec : pag;
        while (rs.next()) {
            const std::optional<double> v = rates.convert(rs.number(QStringLiteral("Valor")), rs.text(QStringLiteral("Moeda")), c.currency,
                                                          day(rs.dateTime(QStringLiteral("DATACOTA")).date()));
            // The day count is read as a floating number and rounded to the nearest whole day
            // before BandOf picks the slot. The slots must agree with kBandFrom, from which
            // figureCondition builds the drill-down for the same figure.
            if (v)
                s.bands[size_t(BandOf(int(std::lround(rs.number(QStringLiteral("Prazo"))))))] += *v;
        }
    }
    // These four figures come from the bank side and not from the instalments, so they can differ
    // from the settled amounts gathered above.
    const BankMonth b = readBankMonth(c.dialect, scopeOf(c.dialect, scope(c.params)), today, c.currency, rates);
    m_bankRecToday = b.receivedToday;
    m_bankRecMonth = b.receivedMonth;
    m_bankPagToday = b.paidToday;
    m_bankPagMonth = b.paidMonth;
    m_rec = rec;
    m_pag = pag;
    // Set last, since fieldText shows figures as soon as this is true.
    m_filled = true;
}

// Resetting m_filled makes fieldText return empty text, so a cleared panel shows blanks and not
// zeros.
void MonthDashboard::clear()
{
    QueryScreen::clear();
    m_rec = m_pag = {};
    m_bankRecToday = m_bankRecMonth = m_bankPagToday = m_bankPagMonth = 0;
    m_filled = false;
}

// Finds the figure for a field name by trying the side lists, then the cash list, then the bands.
// Counts print without decimals and amounts are rounded to cents. An unknown name gives empty
// text.
QString MonthDashboard::fieldText(const QString& field) const
{
    if (!m_filled)
        return {};
    const auto amount = [](double v) { return FormatNumber(roundCents(v), kAmount); };
    const auto count = [](int v) { return FormatNumber(v, QStringLiteral("###0")); };
    for (bool receivable : {true, false}) {
        // A name missing from this list gives -1, which falls to the default branch and lets the
        // search go on.
        const int i = int((receivable ? kRecFields : kPagFields).indexOf(field));
        const Side& s = side(receivable);
        switch (i) {
        case 0: return count(s.todayCount);
        case 1: return amount(s.today);
        case 2: return count(s.monthCount);
        case 3: return amount(s.month);
        case 4: return amount(s.overdue);
        default: break;
        }
    }
    const int cash = int(kCash.indexOf(field));
    if (cash >= 0) {
        // The order must match kCash, because the position of the name picks the value: position 5
        // is the amount paid in the month.
        const double values[] = {m_rec.settledToday, m_rec.settledMonth, m_bankRecToday, m_bankRecMonth,
                                 m_pag.settledToday, m_pag.settledMonth, m_bankPagToday, m_bankPagMonth};
        return amount(values[cash]);
    }
    const auto [name, index] = splitField(field);
    const int band = int(kBandFields.indexOf(name));
    // A plain name has index -1 and stops here, so a band name without its column suffix is not
    // answered.
    if (band >= 0 && (index == 0 || index == 1))
        return FormatNumber(roundCents(side(index == 1).bands[size_t(band)]), QStringLiteral("###,###,##0.00"));
    return {};
}

// Builds the SQL condition that selects the instalments behind a figure, starting with "AND " so
// that it can be appended to another condition. An empty result means that the field does not
// belong to the side asked for, and the caller then tries the other one. settled is an output,
// true just for the received and paid fields.
QString MonthDashboard::figureCondition(const QString& field, bool receivable, bool& settled) const
{
    const Dialect d = session().dialect();
    const LedgerRules r(receivable ? LedgerSide::receivable() : LedgerSide::payable(), d);
    const ScreenParams& p = captured();
    const QString date = basis(r, p);
    // The day comes from runTime() and not from the clock, so a panel left open past midnight
    // still drills into the day it shows.
    const QDate today = runTime().date();
    const QDate first = monthStart(today);
    const QString recebimento = r.inst(QStringLiteral("Recebimento"));
    const QStringList& fields = receivable ? kRecFields : kPagFields;
    settled = false;
    const int i = int(fields.indexOf(field));
    // The count and the amount of a figure describe the same instalments, so both lead to one
    // condition.
    if (i == 0 || i == 1)
        return QStringLiteral("AND ") + r.open() + QStringLiteral(" AND ") + date + QStringLiteral(" >= ") + dayStart(d, today)
            + QStringLiteral(" AND ") + date + QStringLiteral(" <= ") + dayEnd(d, today);
    // Covers the whole month, including days before today, as the month figure in afterRows does.
    if (i == 2 || i == 3)
        return QStringLiteral("AND ") + r.open() + QStringLiteral(" AND ") + date + QStringLiteral(" >= ") + dayStart(d, first)
            + QStringLiteral(" AND ") + date + QStringLiteral(" <= ") + dayEnd(d, first.addMonths(1).addDays(-1));
    if (i == 4)
        return QStringLiteral("AND ") + r.open() + QStringLiteral(" AND ") + d.wholeDaysBetween(date, d.sqlNow()) + QStringLiteral(" >= 1");
    if (field == (receivable ? u"txtRecHoje" : u"txtPagHoje") || field == (receivable ? u"txtRecMes" : u"txtPagMes")) {
        settled = true;
        const bool ofToday = field.endsWith(QStringLiteral("Hoje"));
        // The upper limit is exclusive and names the start of the next period: for today at 15 May
        // it is before 16 May, and for the month before 1 June. Times during the last day are thus
        // included.
        return QStringLiteral("AND ") + r.settlement(Settlement::Settled) + QStringLiteral(" AND ") + recebimento + QStringLiteral(" >= ")
            + dayStart(d, ofToday ? today : first) + QStringLiteral(" AND ") + recebimento + QStringLiteral(" < ")
            + dayStart(d, ofToday ? today.addDays(1) : first.addMonths(1));
    }
    const auto [name, index] = splitField(field);
    const int band = int(kBandFields.indexOf(name));
    // The suffix must fit the side: "(1)" is accepted for receivable and "(0)" for payable.
    // Otherwise one band field would match on both sides.
    if (band >= 0 && index == (receivable ? 1 : 0)) {
        const QString days = d.wholeDaysBetween(d.currentDateTime(), date);
        QString c = QStringLiteral("AND ") + r.open() + QStringLiteral(" AND ") + date + QStringLiteral(" >= ") + dayStart(d, today)
            + QStringLiteral(" AND ") + days + QStringLiteral(" >= ") + QString::number(kBandFrom[band]);
        // The upper limit is one day below the next band: band 1 runs from 30 to 60 - 1 = 59. Band
        // 6 has no upper limit, and the test also keeps the index inside the array, which has no
        // entry after 180.
        if (band < 6)
            c += QStringLiteral(" AND ") + days + QStringLiteral(" <= ") + QString::number(kBandFrom[band + 1] - 1);
        return c;
    }
    return {};
}

// Opens the detail behind a figure. Fields ending in "Banco" lead to the bank entries, the others
// to totals by unit. False means that nothing has run yet or the field has no detail.
bool MonthDashboard::figureDrillDown(const QString& field)
{
    if (!hasRun())
        return false;
    const Dialect d = session().dialect();
    const CompanyScope s = scopeOf(d, scope(captured()));
    const QDate today = runTime().date();
    if (field.endsWith(QStringLiteral("Banco"))) {
        const bool ofToday = field.contains(QStringLiteral("Hoje"));
        const QDate first = ofToday ? today : monthStart(today);
        // The end is the day after the period: on 15 May the pair is 15 and 16 May for today, or 1
        // May and 1 June for the month.
        const QDate next = ofToday ? today.addDays(1) : monthStart(today).addMonths(1);
        return DrillDown(window(), QStringLiteral("frmConsLancBanco"), kBankEntriesTitle,
                         bankEntriesSql(d, s, field.startsWith(QStringLiteral("txtRec")), first, next));
    }
    for (bool receivable : {true, false}) {
        bool settled = false;
        const QString condition = figureCondition(field, receivable, settled);
        // An empty condition is the sign that the field belongs to the other side, so the first
        // side that yields one opens the list and ends the loop.
        if (condition.isEmpty())
            continue;
        const LedgerRules r(receivable ? LedgerSide::receivable() : LedgerSide::payable(), d);
        return openUnitTotals(window(), unitTotalsCaption(receivable, settled),
                              UnitTotalsParams{receivable ? QStringLiteral("Rec") : QStringLiteral("Pag"),
                                               settled ? QStringLiteral("Q") : QStringLiteral("A"), condition},
                              unitTotalsSql(r, s, condition));
    }
    return false;
}

// Breaks one bank line of the grid down by branch and account, with the same settlement filters as
// statement(). The grid holds the trimmed code, so it is padded back to three characters for the
// comparison: "1" becomes "1" and two blanks. Rows stay split by currency for the conversion in
// drillDown, and are ordered by branch, then account.
QString MonthDashboard::bankAccountsSql(const QString& bank) const
{
    const Dialect d = session().dialect();
    const LedgerRules r(LedgerSide::receivable(), d);
    const QDate today = runTime().date();
    return QStringLiteral("SELECT PARCELAR.AGENCIARECEBIMENTO as CodigoAgencia, AGENCIA.NOME as NomeAgencia, "
                          "PARCELAR.CONTARECEBIMENTO as CodigoConta, CONTA.DESCRICAO as NomeConta, DOCUMENTOR.MOEDA AS MOEDA, "
                          "SUM(PARCELAR.VALOR)         as ValorMov FROM PARCELAR, DOCUMENTOR, AGENCIA, CONTA, PERMISSAO WHERE ")
        + andJoin({scopeOf(d, scope(captured())).condition(QStringLiteral("PARCELAR.CODIGOEMP")),
                   QStringLiteral("PARCELAR.BANCORECEBIMENTO = ") + d.sqlText(bank.leftJustified(3, u' ')),
                   QStringLiteral("AGENCIA.CODIGOEMP = PARCELAR.CODIGOEMP AND AGENCIA.CODIGOBANCO = PARCELAR.BANCORECEBIMENTO AND "
                                  "AGENCIA.CODIGO = PARCELAR.AGENCIARECEBIMENTO"),
                   QStringLiteral("CONTA.CODIGOEMP = PARCELAR.CODIGOEMP AND CONTA.CODIGOBANCO = PARCELAR.BANCORECEBIMENTO AND "
                                  "CONTA.CODIGOAGENCIA = PARCELAR.AGENCIARECEBIMENTO AND CONTA.CODIGO = PARCELAR.CONTARECEBIMENTO"),
                   QStringLiteral("PARCELAR.Recebimento >= ") + dayStart(d, today),
                   QStringLiteral("PARCELAR.Recebimento <= ") + dayEnd(d, today), r.notSettledByCancellation(), r.documentJoin(),
                   r.documentValid()})
        + QStringLiteral(" GROUP BY PARCELAR.AGENCIARECEBIMENTO, AGENCIA.NOME, PARCELAR.CONTARECEBIMENTO, CONTA.DESCRICAO, "
                         "DOCUMENTOR.MOEDA ORDER BY 1,3");
}

// Opens the accounts behind a bank row. A total row is refused because it stands for no single
// bank, and so is a row outside the grid.
bool MonthDashboard::drillDown(int row)
{
    if (!hasRun() || row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return false;
    const QString bank = model().cellText(row, 0).trimmed();
    const QString currency = captured().code(QStringLiteral("txtMoeda"));
    const QString sql = bankAccountsSql(bank);
    const QString day = FormatDate(runTime().date(), QStringLiteral("YYYYMMDD"));   // today's receipts convert at today's rate
    BankBalanceParams p{bank, currency, definition().formName,
                        scope(captured()) == ScopeMode::Company ? QStringLiteral("S") : QStringLiteral("N")};
    // The fill function copies the statement, currency and day, so it does not depend on this
    // function's local variables when it runs.
    FilledList list{QStringLiteral("Consulta por Agência/Conta Corrente"), QStringLiteral("Ban"),
                    QStringLiteral("<Agência|<|<Conta|<|>Saldo"), [sql, currency, day](GridModel& m) {
                        // A database error is shown from within the fill and goes no further, so
                        // it does not pass through the code that called it.
                        try {
                            fillAccountLines(m, sql, [&](const Recordset& rs) {
                                return ConvertCurrency(rs.number(QStringLiteral("ValorMov")), rs.text(QStringLiteral("MOEDA")),
                                                       currency, day);
                            });
                        } catch (const DbError& e) {
                            ShowError(e);
                        }
                    }};
    return OpenBankList(window(), list, p);
}

QString MonthDashboard::printTitle(const ScreenParams& p) const
{
    return (p.option(kBasis) == 1 ? QStringLiteral("CONSULTA EMPRESAS, POSIÇÃO GERAL POR PROGRAMAÇÃO")
                                  : QStringLiteral("CONSULTA EMPRESAS, POSIÇÃO GERAL POR VENCIMENTO"))
        + (scope(p) == ScopeMode::Company ? QStringLiteral("- NA EMPRESA ") : QStringLiteral("- NO GRUPO ")) + QStringLiteral("MOEDA : ")
        + p.code(QStringLiteral("txtMoeda"));
}

// Prints the panel from the same fieldText values as the screen, then the bank grid, whose
// printing decides the result returned.
bool MonthDashboard::printBody(PrintContext& context)
{
    const auto at = [this](PrintLine& l, int end, const QString& field) { l.right(end, fieldText(field)); };
    context.line(QString(117, u'-'));
    context.line(QStringLiteral("  MOVIMENTAÇÃO A RECEBER E A PAGAR  "));
    // The headings end where the figures below end: 22 blanks and "Qtd" reach column 25, "Hoje"
    // ends at 43, the second "Qtd" at 52, "no Mês" at 70 and "Saldo em Atraso" at 91. Moving a
    // heading means changing the matching number in the loop.
    context.line(QStringLiteral("                      Qtd              Hoje      Qtd            no Mês      Saldo em Atraso                         "));
    for (bool receivable : {true, false}) {
        PrintLine l(receivable ? QStringLiteral("       A Receber") : QStringLiteral("         A Pagar"));
        const QStringList& f = receivable ? kRecFields : kPagFields;
        at(l, 25, f[0]);
        at(l, 43, f[1]);
        at(l, 52, f[2]);
        at(l, 70, f[3]);
        at(l, 91, f[4]);
        context.line(l);
    }
    const FigureText text = [this](const QString& field) { return fieldText(field); };
    context.line();
    context.line(QStringLiteral("  MOVIMENTAÇÃO NO CAIXA"));
    printCashLines(context, text);
    context.line();
    context.line(QStringLiteral("  ENTRADAS"));
    // The numbers are the band column suffixes: receivable reads the "(1)" fields and payable the
    // "(0)" fields.
    printBandLines(context, text, QStringLiteral("  A Receber"), 1, QStringLiteral("  A Pagar"), 0);
    context.line();
    return printBankLines(context, model(), QStringLiteral("     RECEBIMENTOS POR BANCO (HOJE)"),
                          QStringLiteral("     BANCO                                                      VALOR"));
}

// ---- the view -------------------------------------------------------------------------------

frmConEmpGerMes::frmConEmpGerMes(QWidget* parent) : DashboardView(std::make_unique<MonthDashboard>(), parent)
{
    setObjectName(QStringLiteral("frmConEmpGerMes"));
    const QString unitTip = QStringLiteral("Consulte Resumo por Unidade");
    auto* figures = new QWidget;
    auto* layout = new QVBoxLayout(figures);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [this](QGridLayout* g, int row, int column, const QString& name, const QString& tip) {
        addFigure(g, row, column, name, tip);
    };
    const auto header = [](QGridLayout* g, int row, const QStringList& titles) { addHeadings(g, row, titles); };
    {
        auto* box = new QGroupBox(QStringLiteral("Movimentação a Receber e Pagar"));
        auto* g = new QGridLayout(box);
        header(g, 0, {QString(), QStringLiteral("Qtd"), QStringLiteral("Hoje"), QStringLiteral("Qtd"), QStringLiteral("No Mês"),
                      QStringLiteral("Saldo em Atraso")});
        for (int r = 0; r < 2; ++r) {
            g->addWidget(new QLabel(r == 0 ? QStringLiteral("A receber") : QStringLiteral("A pagar")), r + 1, 0);
            for (int i = 0; i < 5; ++i)
                add(g, r + 1, i + 1, (r == 0 ? kRecFields : kPagFields)[i], unitTip);
        }
        layout->addWidget(box);
    }
    {
        auto* box = new QGroupBox(QStringLiteral("Movimentação no Caixa"));
        auto* g = new QGridLayout(box);
        header(g, 0, {QString(), QStringLiteral("Hoje"), QStringLiteral("No Mês"), QStringLiteral("Hoje (Bancos)"),
                      QStringLiteral("No Mês (Bancos)")});
        for (int r = 0; r < 2; ++r) {
            g->addWidget(new QLabel(r == 0 ? QStringLiteral("Recebidos") : QStringLiteral("Pagos")), r + 1, 0);
            // Row and column give the position in kCash: the second row, third figure is 1 * 4 + 2
            // = 6, paid today at the banks. The first two figures of a row drill to units, the
            // last two to bank entries.
            for (int i = 0; i < 4; ++i)
                add(g, r + 1, i + 1, kCash[r * 4 + i], i < 2 ? unitTip : QStringLiteral("Consulte lançamentos no banco"));
        }
        layout->addWidget(box);
    }
    {
        auto* box = new QGroupBox(QStringLiteral("Entradas"));
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("A  R e c e b e r")), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("A  P a g a r")), 0, 2);
        // These captions repeat the limits of kBandFrom in words, in the same order, so both must
        // change together.
        const QStringList bands{QStringLiteral("de 0 até 29 dias"), QStringLiteral("de 30 até 59 dias"), QStringLiteral("de 60 até 89 dias"),
                                QStringLiteral("de 90 até 119 dias"), QStringLiteral("de 120 até 149 dias"),
                                QStringLiteral("de 150 até 179 dias"), QStringLiteral("180 dias ou mais")};
        for (int i = 0; i < 7; ++i) {
            g->addWidget(new QLabel(bands[i]), i + 1, 0);
            // Receivable stands in the left column although its suffix is 1, and payable in the
            // right one with suffix 0.
            add(g, i + 1, 1, kBandFields[i] + QStringLiteral("(1)"), unitTip);
            add(g, i + 1, 2, kBandFields[i] + QStringLiteral("(0)"), unitTip);
        }
        layout->addWidget(box);
    }
    // The heading text describes the same three columns as columns(), with the name column left
    // blank.
    finishPanel(figures, QStringLiteral("<Banco|<|>Valor"));
}

// The cast is unchecked and holds because the constructor hands a MonthDashboard to the base
// class.
MonthDashboard& frmConEmpGerMes::dashboard() const
{
    return static_cast<MonthDashboard&>(queryLogic());
}

} // namespace fin
