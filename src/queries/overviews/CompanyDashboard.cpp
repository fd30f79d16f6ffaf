/*
 * Computes and prints the general position of a company or its group: bank balances, open, overdue
 * and settled instalments, cash of the day and month, and amounts in 30-day bands. A run fills the
 * bank grid in readAllRows; afterRows then reads instalments, bank movements and, once a variant
 * was chosen, the bands into members. fieldText turns these members into text by field name and
 * index, and stays blank until afterRows has finished. Printing goes through fieldText too. The
 * drill-downs rebuild the filters from the context of the last run, so they need one.
 */
#include "queries/overviews/CompanyDashboard.h"

#include "db/Cents.h"
#include "db/CompanyScope.h"
#include "db/Schema.h"
#include "pickers/DialogConventions.h"
#include "pickers/frmConsLancBanco.h"
#include "platform/Grid.h"
#include "queries/PrintContext.h"
#include "queries/overviews/DashboardKit.h"
#include "queries/overviews/OverviewKit.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"
#include "services/WindowOpeners.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>
#include <map>

namespace fin {

using namespace overview;

namespace {

const QString kScope = scopeOption();
const QString kAmount = QStringLiteral("#,###,###,##0.00");
const QString kCount = QStringLiteral("###0");
const QString kAverage = QStringLiteral("###0.00");
const QString kBand = QStringLiteral("###,###,##0.00");
const QStringList& kBandFields = bandFields();

// The fields of a block's side: counts and amounts of open, overdue and
// settled rows, the largest delays and their days, the mean delay and the last settlement.
struct SideFields {
    const char* openCount; const char* open; const char* overdueCount; const char* overdue;
    const char* largestOverdue; const char* largestOverdueDays;
    const char* settledCount; const char* settled; const char* largestLate; const char* largestLateDays;
    const char* mean; const char* last;
};
// The two tables keep the same member order, so one piece of code can serve both sides. The names
// differ by a few letters and are matched exactly, upper and lower case included.
const SideFields kRec{"TxttotalabtrT", "Txttotalabtr", "TxtTotalaT", "TxtTotala", "txtMaioraar", "txtMaioraarD",
                      "txtTotalferT", "txtTotalfer", "txtMaiorfear", "txtMaiorfearD", "txtMediaFerD", "txtUltDataRec"};
const SideFields kPag{"TxttotalabtpT", "Txttotalabtp", "txtTotalaaT", "txtTotalaa", "txtMaioraap", "txtMaioraapD",
                      "txtTotalfepT", "txtTotalfep", "txtMaiorfeap", "txtMaiorfeapD", "txtMediaFepD", "txtUltDataPag"};
const QStringList& kCash = cashFields();

// The order here is a contract: fieldText looks up a name's position in this list and switches on
// it. Moving or inserting a name means renumbering those cases.
QStringList sideFieldNames(const SideFields& f)
{
    return {QLatin1String(f.openCount), QLatin1String(f.open), QLatin1String(f.overdueCount), QLatin1String(f.overdue),
            QLatin1String(f.largestOverdue), QLatin1String(f.largestOverdueDays), QLatin1String(f.settledCount),
            QLatin1String(f.settled), QLatin1String(f.largestLate), QLatin1String(f.largestLateDays),
            QLatin1String(f.mean), QLatin1String(f.last)};
}

// Builds the form that splitField takes apart: "TxtTotal" and 1 give "TxtTotal(1)". For block
// figures the index is the block, 0 for the whole position and 1 for the intra-group part; for
// bands it is the column.
QString indexed(const QString& name, int index)
{
    return name + u'(' + QString::number(index) + u')';
}

// "Txttotalabtr(1)" -> {"Txttotalabtr", 1}; a name without an index gives -1.
std::pair<QString, int> splitField(const QString& field)
{
    const qsizetype open = field.indexOf(u'(');
    if (open < 0 || !field.endsWith(u')'))
        return {field, -1};
    return {field.left(open), field.mid(open + 1, field.size() - open - 2).toInt()};
}

ScreenDefinition makeDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConEmpGer");
    d.title = QStringLiteral("Consulta Situação Geral da Empresa");
    d.reportTitle = QStringLiteral("CONSULTA EMPRESAS, POSIÇÃO GERAL");
    d.currency = CurrencyParam{};
    // The currency appears in the printed title instead, where printTitle adds it.
    d.currency->printLabel.clear();
    d.options = {OptionGroup{kScope, QStringLiteral("Posição"), {QStringLiteral("Grupo"), QStringLiteral("Empresa")}, 0,
                             QStringLiteral("Só serão mostradas as informações das Empresas as quais tem permissão de acesso"),
                             {}}};
    d.gridHint = QStringLiteral("Selecione o banco para consultar o saldo por agência e conta. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.pageNumbers = false;
    d.grandTotalCaption.clear();
    d.orientation = PageOrientation::Portrait;
    return d;
}

// Whole days between two dates (negative when `to` is earlier).
int daysBetween(const QDate& from, const QDate& to)
{
    return int(from.daysTo(to));
}

} // namespace

// Drops the sign and counts in steps of 30 days: 0 to 29 give band 0, 45 and -45 both give 1, 179
// gives 5, and everything from 180 up gives 6. Callers must keep the sign themselves; readBands
// uses it to choose the column.
int BandOf(int days)
{
    const int a = std::abs(days);
    return a >= 180 ? 6 : a / 30;
}

CompanyDashboard::CompanyDashboard() : QueryScreen(makeDefinition()) {}

// Lists the names fieldText can answer. Block figures and bands are indexed, while the cash fields
// carry no index because they exist once.
QStringList CompanyDashboard::figureFields()
{
    QStringList out;
    for (int b = 0; b < 2; ++b) {
        for (const QString& f : sideFieldNames(kRec) + sideFieldNames(kPag))
            out << indexed(f, b);
        out << indexed(QStringLiteral("TxtTotalT"), b) << indexed(QStringLiteral("TxtTotal"), b);
    }
    out << kCash;
    for (int column = 0; column < 2; ++column)
        for (const QString& f : kBandFields)
            out << indexed(f, column);
    return out;
}

// Option 1 is "Empresa", the second caption in makeDefinition; any other value means the group.
// Statements, drill-downs and the printed title all take the scope from here, so they agree for
// the same parameters.
ScopeMode CompanyDashboard::scope(const ScreenParams& p) const
{
    return p.option(kScope) == 1 ? ScopeMode::Company : ScopeMode::Group;
}

// ---- statements ---------------------------------------------------------------------------

QString CompanyDashboard::statement(const QueryContext& c) const
{
    const CompanyScope s = scopeOf(c.dialect, scope(c.params));
    // Grouped by date and sign as well as by bank, because each day's sum is converted at its own
    // date and the sign decides whether it is added. One bank therefore yields many rows, which
    // readAllRows folds into one line.
    return QStringLiteral("SELECT MOVIMENTOBANCO.CODIGOBANCO AS CodigoBanco, BANCO.NOME AS Banco, MOVIMENTOBANCO.Data AS Data, "
                          "BANCO.MOEDA AS Moeda, MOVIMENTOBANCO.SINAL AS Sinal, SUM(MOVIMENTOBANCO.VALOR) as Saldo "
                          "FROM MOVIMENTOBANCO, BANCO, PERMISSAO WHERE ")
        + s.condition(QStringLiteral("MOVIMENTOBANCO.CODIGOEMP"))
        + QStringLiteral(" AND BANCO.CODIGOEMP = MOVIMENTOBANCO.CODIGOEMP AND BANCO.CODIGO = MOVIMENTOBANCO.CODIGOBANCO "
                         "GROUP BY MOVIMENTOBANCO.CODIGOBANCO, BANCO.NOME, MOVIMENTOBANCO.Data, BANCO.MOEDA, "
                         "MOVIMENTOBANCO.SINAL ORDER BY 1");
}

// Joins a receivable and a payable SELECT with the same columns, told apart by Lado. The
// intra-group block is the same query with one more condition, so its figures are a part of the
// position block's and must not be added to them. DIFERENCA counts days from the due date to now,
// positive once the date has passed.
QString CompanyDashboard::instalmentStatement(const QueryContext& c, Block block) const
{
    const CompanyScope s = scopeOf(c.dialect, scope(c.params));
    QStringList parts;
    for (const LedgerSide* side : {&LedgerSide::receivable(), &LedgerSide::payable()}) {
        const LedgerRules r(*side, c.dialect);
        const QString due = r.inst(QStringLiteral("Vencimento"));
        QStringList w{s.condition(r.inst(QStringLiteral("CodigoEmp"))), r.documentJoin(), r.documentValid(),
                      r.settlement(Settlement::Both)};
        if (block == IntraGroup)
            w << intraGroup(r);
        // One row per due date, settlement date and currency: the figures need no more.
        parts << QStringLiteral("SELECT ") + due + QStringLiteral(" AS Vencimento, ") + r.inst(QStringLiteral("Recebimento"))
                     + QStringLiteral(" AS Recebimento, ") + c.dialect.wholeDaysBetween(due, c.dialect.sqlNow())
                     + QStringLiteral(" AS DIFERENCA, ") + r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" AS MOEDA, ")
                     + (side->isReceivable() ? QStringLiteral("'R'") : QStringLiteral("'P'"))
                     + QStringLiteral(" AS Lado, COUNT(*) AS Qtd, MAX(") + r.inst(QStringLiteral("Valor"))
                     + QStringLiteral(") AS Maior, SUM(") + r.inst(QStringLiteral("Valor")) + QStringLiteral(") AS RESULTADO FROM ")
                     + side->instalmentTable + QStringLiteral(", ") + side->documentTable + QStringLiteral(", PERMISSAO WHERE ")
                     + andJoin(w) + QStringLiteral(" GROUP BY ") + due + QStringLiteral(", ")
                     + r.inst(QStringLiteral("Recebimento")) + QStringLiteral(", ") + r.doc(QStringLiteral("MOEDA"));
    }
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1");
}

// The month is a half-open range: a server date of 17 May gives 1 May up to, but not including, 1
// June. The overview:: prefix is needed because this method hides the free function of the same
// name.
QString CompanyDashboard::movementStatement(const QueryContext& c, int kind) const
{
    const QDate first = monthStart(c.serverDate());
    return overview::movementStatement(c.dialect, scopeOf(c.dialect, scope(c.params)), kind, first, first.addMonths(1));
}

// One builder serves four variants: the side picks the tables and rules, open or settled picks the
// dates. An instalment due on 10 May and settled on 15 May gets Prazo -5; an open one due in 40
// days gets 40. readBands turns the sign into a column and the size into a band.
QString CompanyDashboard::bandStatement(const QueryContext& c, BandVariant v) const
{
    const Dialect& d = c.dialect;
    const LedgerSide& side = v == OpenReceivable || v == SettledReceivable ? LedgerSide::receivable() : LedgerSide::payable();
    const LedgerRules r(side, d);
    const bool open = v == OpenReceivable || v == OpenPayable;
    const CompanyScope s = scopeOf(d, scope(c.params));
    const QString due = r.inst(QStringLiteral("VENCIMENTO"));
    // The date whose rate converts the row: the due date while it is open, the settlement date
    // afterwards. readInstalments chooses its rate dates in the same way.
    const QString cota = open ? due : r.inst(QStringLiteral("RECEBIMENTO"));
    // Whole days from today (or the settlement) to the due date: negative when overdue or settled late.
    const QString prazo = open ? d.wholeDaysBetween(d.currentDateTime(), due) : d.wholeDaysBetween(cota, due);
    const QString moeda = r.doc(QStringLiteral("MOEDA"));
    QStringList w{s.condition(r.inst(QStringLiteral("CodigoEmp"))), r.documentJoin(), r.documentValid(),
                  r.settlement(open ? Settlement::Open : Settlement::Settled)};
    return QStringLiteral("SELECT ") + cota + QStringLiteral(" AS DATACOTA, ") + prazo + QStringLiteral(" AS Prazo, ") + moeda
        + QStringLiteral(" AS Moeda, SUM(") + r.inst(QStringLiteral("VALOR")) + QStringLiteral(") AS Valor FROM ")
        + side.instalmentTable + QStringLiteral(", ") + side.documentTable + QStringLiteral(", PERMISSAO WHERE ") + andJoin(w)
        + QStringLiteral(" GROUP BY ") + d.groupByComputed(cota, QStringLiteral("DataCota")) + QStringLiteral(", ")
        + d.groupByComputed(prazo, QStringLiteral("Prazo")) + QStringLiteral(", ")
        + d.groupByComputed(moeda, QStringLiteral("Moeda")) + QStringLiteral(" ORDER BY 2");
}

QList<GridColumn> CompanyDashboard::columns(const QueryContext&) const
{
    // Bank code, bank name without a heading, and balance. drillDown reads the code back from
    // column 0, so that column has to stay first.
    return {GridColumn{QStringLiteral("Banco")}, GridColumn{QString()},
            GridColumn{QStringLiteral("Saldo"), Qt::AlignRight, CellKind::Number, QStringLiteral("##,###,##0.00")}};
}

// ---- the run --------------------------------------------------------------------------------

bool CompanyDashboard::readAllRows(Recordset& rs, const QueryContext& c, RowFill& fill, const std::function<bool(int)>& stop)
{
    // One line per bank code: credits added, debits subtracted, each at its date.
    const int bank = RowFill::field(rs, QStringLiteral("CodigoBanco"));
    const int name = RowFill::field(rs, QStringLiteral("Banco"));
    const int date = RowFill::field(rs, QStringLiteral("Data"));
    const int currency = RowFill::field(rs, QStringLiteral("Moeda"));
    const int sign = RowFill::field(rs, QStringLiteral("Sinal"));
    const int value = RowFill::field(rs, QStringLiteral("Saldo"));
    // Keyed by the trimmed bank code, so the lines come out in code order. The sums are held here
    // until reading ends, since a bank's rows must be complete before its line is written.
    std::map<QString, std::pair<QString, double>> banks;
    int read = 0;
    while (rs.next()) {
        // Stopping ends the read but not the method: the banks summed so far still go into the
        // grid.
        if (stop(read++))
            break;
        const QString s = rs.text(sign).trimmed();
        // Tested before the map is touched, so a bank whose rows all carry other signs gets no
        // line.
        if (s != u"1" && s != u"2")
            continue;
        auto& line = banks[rs.text(bank).trimmed()];
        if (line.first.isEmpty())
            line.first = rs.text(name).trimmed();
        // A credit of 100 and a debit of 30 leave 70. An amount without a rate is skipped, but the
        // bank's line already exists and is still shown, with 0 if nothing else was added.
        const std::optional<double> v = fill.convertAt(roundCents(rs.number(value)), rs.text(currency), rs.dateTime(date).date());
        if (v)
            line.second += s == u"1" ? *v : -*v;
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
    (void)c;
    return true;
}

// Adds the grouped rows of one block into figures per side. A row stands for Qtd instalments that
// share due date, settlement date and currency, so one rate fits the whole row. The figures gather
// in a local and reach m_blocks at the end, so a failed read leaves the block's former figures in
// place.
void CompanyDashboard::readInstalments(const QueryContext& c, Block block, RateTable& rates)
{
    BlockFigures f;
    const QDate today = c.serverDate();
    Recordset rs = session().db().query(instalmentStatement(c, block));
    const int due = RowFill::field(rs, QStringLiteral("Vencimento"));
    const int settledAt = RowFill::field(rs, QStringLiteral("Recebimento"));
    const int late = RowFill::field(rs, QStringLiteral("DIFERENCA"));
    const int currency = RowFill::field(rs, QStringLiteral("MOEDA"));
    const int sideField = RowFill::field(rs, QStringLiteral("Lado"));
    const int count = RowFill::field(rs, QStringLiteral("Qtd"));
    const int largest = RowFill::field(rs, QStringLiteral("Maior"));
    const int sum = RowFill::field(rs, QStringLiteral("RESULTADO"));
    // Ranks by amount first and by days on a tie: 500 at 10 days beats 300 at 90 days, and 500 at
    // 20 days beats 500 at 10. The days kept are those of the winning amount, not the longest
    // delay.
    const auto larger = [](std::optional<double>& best, int& bestDays, double amount, int days) {
        if (!best || amount > *best || (amount == *best && days > bestDays)) {
            best = amount;
            bestDays = days;
        }
    };
    while (rs.next()) {
        SideFigures& s = rs.text(sideField).startsWith(u'P') ? f.payable : f.receivable;
        const QString from = rs.text(currency);
        const QDate dueDay = rs.dateTime(due).date();
        const int n = int(rs.number(count));
        // A null settlement date is what marks the row as open.
        const bool open = rs.isNull(settledAt);
        const QDate at = open ? dueDay : rs.dateTime(settledAt).date();
        // Without a rate the amounts become 0, yet the instalments are still counted, so a count
        // can be above zero beside an amount of 0.00. Such rows are also kept out of the largest
        // delays.
        const std::optional<double> factor = rates.factor(from, c.currency, FormatDate(at, QStringLiteral("YYYYMMDD")));
        const double amount = factor ? roundCents(rs.number(sum) * *factor) : 0.0;
        // Maior is the biggest single instalment of the row, RESULTADO the sum of all. With three
        // instalments, a Maior of 500 and a sum of 900, the totals grow by 900 but 500 competes as
        // the largest.
        const double top = factor ? roundCents(rs.number(largest) * *factor) : 0.0;
        if (open) {
            s.openCount += n;
            s.open += amount;
            const int days = int(rs.number(late));
            // An instalment due today is not overdue yet. figureCondition uses the same limit of
            // one day, which keeps the drill-down in step with this figure.
            if (days >= 1) {
                s.overdueCount += n;
                s.overdue += amount;
                if (factor)
                    larger(s.largestOverdue, s.largestOverdueDays, top, days);
            }
        } else {
            s.settledCount += n;
            s.settled += amount;
            const int delay = daysBetween(dueDay, at);
            // Weighted by the number of instalments, because the mean is taken per instalment and
            // not per row. Early settlements count as negative: two paid 10 days late and one paid
            // 5 days early give (20 - 5) / 3 = 5.
            s.delaySum += double(delay) * n;
            if (delay > 0 && factor)
                larger(s.largestLate, s.largestLateDays, top, delay);
            if (!s.lastSettled.isValid() || at > s.lastSettled)
                s.lastSettled = at;
            if (at == today)
                s.today += amount;
            // The month includes today's settlements, so the two figures overlap and must not be
            // added together.
            if (at.year() == today.year() && at.month() == today.month())
                s.month += amount;
        }
    }
    m_blocks[block] = f;
}

// Takes the day and month totals of the bank movements from the shared kit. They use the run's
// scope, server date and currency, and the same rate table as the instalments.
void CompanyDashboard::readMovements(const QueryContext& c, RateTable& rates)
{
    const BankMonth m = readBankMonth(c.dialect, scopeOf(c.dialect, scope(c.params)), c.serverDate(), c.currency, rates);
    m_bankRecToday = m.receivedToday;
    m_bankRecMonth = m.receivedMonth;
    m_bankPagToday = m.paidToday;
    m_bankPagMonth = m.paidMonth;
}

// Sums one variant into two columns of bands. Column 0 holds rows that are not late, column 1
// those overdue or settled late: Prazo -45 goes to column 1, band 1, and Prazo 0 to column 0, band
// 0. Rows without a rate are left out.
void CompanyDashboard::readBands(const QueryContext& c, BandVariant variant, RateTable& rates)
{
    Bands bands{};
    Recordset rs = session().db().query(bandStatement(c, variant));
    const int cota = RowFill::field(rs, QStringLiteral("DATACOTA"));
    const int prazo = RowFill::field(rs, QStringLiteral("Prazo"));
    const int currency = RowFill::field(rs, QStringLiteral("Moeda"));
    const int value = RowFill::field(rs, QStringLiteral("Valor"));
    while (rs.next()) {
        const std::optional<double> v = rates.convert(rs.number(value), rs.text(currency), c.currency,
                                                      FormatDate(rs.dateTime(cota).date(), QStringLiteral("YYYYMMDD")));
        if (!v)
            continue;
        const int days = int(std::lround(rs.number(prazo)));
        bands[days < 0 ? 1 : 0][size_t(BandOf(days))] += *v;
    }
    // Assigned after the whole read, so an error on the way keeps the bands shown before. The
    // remembered variant lets the next run fill the same breakdown again.
    m_bands = bands;
    m_variant = variant;
    m_bandsShown = true;
}

// One rate table serves all reads of the run. The filled flag is set last: if a read throws, it is
// not set here, and fieldText keeps returning blanks after a clear instead of showing half-read
// figures.
void CompanyDashboard::afterRows(const QueryContext& c, RowFill&)
{
    RateTable rates;
    readInstalments(c, Position, rates);
    readInstalments(c, IntraGroup, rates);
    readMovements(c, rates);
    if (m_variant)
        readBands(c, *m_variant, rates);
    m_filled = true;
}

// Switches the band variant without repeating the run, using the run's own context so that scope
// and currency match the other figures. It returns false before the first run and on a database
// error.
bool CompanyDashboard::showBands(BandVariant variant)
{
    if (!hasRun())
        return false;
    BusyOperation busy(window());
    try {
        RateTable rates;
        readBands(runContext(), variant, rates);
    } catch (const DbError& e) {
        ShowError(e);
        return false;
    }
    return true;
}

void CompanyDashboard::clear()
{
    QueryScreen::clear();
    // m_variant is deliberately absent from this reset: the choice of bands outlives a clear, and
    // afterRows reads them again on the next run.
    m_blocks = {};
    m_bankRecToday = m_bankRecMonth = m_bankPagToday = m_bankPagMonth = 0;
    m_bands = {};
    m_bandsShown = false;
    m_filled = false;
}

// ---- figure texts --------------------------------------------------------------------------

QString CompanyDashboard::fieldText(const QString& field) const
{
    if (!m_filled)
        return {};
    // The name is tried as a cash field, then as a band, then as a block figure. The index means
    // the column for a band and the block for the rest; cash fields ignore it. Unknown names and
    // indexes outside 0 and 1 give an empty text.
    const auto [name, index] = splitField(field);
    const auto amount = [](double v) { return FormatNumber(roundCents(v), kAmount); };
    const auto count = [](double v) { return FormatNumber(v, kCount); };
    const int cash = int(kCash.indexOf(name));
    if (cash >= 0) {
        const SideFigures& rec = m_blocks[Position].receivable;
        const SideFigures& pag = m_blocks[Position].payable;
        // The values must stand in the order of cashFields(), because the name's position there is
        // the index into this array.
        const double values[] = {rec.today, rec.month, m_bankRecToday, m_bankRecMonth,
                                 pag.today, pag.month, m_bankPagToday, m_bankPagMonth};
        return amount(values[cash]);
    }
    const int band = int(kBandFields.indexOf(name));
    if (band >= 0) {
        if (!m_bandsShown || index < 0 || index > 1)
            return {};
        return FormatNumber(roundCents(m_bands[size_t(index)][size_t(band)]), kBand);
    }
    if (index < 0 || index > 1)
        return {};
    const BlockFigures& b = m_blocks[size_t(index)];
    if (name == u"TxtTotalT")
        return count(b.receivable.openCount + b.payable.openCount);
    // Both sides are rounded before the subtraction, so the balance equals the difference of the
    // two amounts shown above it.
    if (name == u"TxtTotal")
        return amount(roundCents(b.receivable.open) - roundCents(b.payable.open));
    for (int s = 0; s < 2; ++s) {
        const QStringList names = sideFieldNames(s == 0 ? kRec : kPag);
        const int i = int(names.indexOf(name));
        if (i < 0)
            continue;
        const SideFigures& f = s == 0 ? b.receivable : b.payable;
        // The case numbers are positions in sideFieldNames. Where no delay was found, the amount
        // shows as zero but its days stay blank; the mean is blank without settlements, which also
        // avoids a division by zero.
        switch (i) {
        case 0: return count(f.openCount);
        case 1: return amount(f.open);
        case 2: return count(f.overdueCount);
        case 3: return amount(f.overdue);
        case 4: return f.largestOverdue ? amount(*f.largestOverdue) : amount(0);
        case 5: return f.largestOverdue ? count(f.largestOverdueDays) : QString();
        case 6: return count(f.settledCount);
        case 7: return amount(f.settled);
        case 8: return f.largestLate ? amount(*f.largestLate) : amount(0);
        case 9: return f.largestLate ? count(f.largestLateDays) : QString();
        case 10: return f.settledCount ? FormatNumber(f.delaySum / f.settledCount, kAverage) : QString();
        case 11: return f.lastSettled.isValid() ? FormatDate(f.lastSettled, QStringLiteral("DD/MM/YYYY")) : QString();
        }
    }
    return {};
}

// ---- drill-downs -----------------------------------------------------------------------------

QString CompanyDashboard::figureCondition(const QString& field, const LedgerRules& r, bool& settled) const
{
    const Dialect& d = r.dialect();
    const auto [name, index] = splitField(field);
    const bool rec = r.side().isReceivable();
    // Names are compared with one side's table, so a payable field gives an empty condition under
    // receivable rules. unitDrill relies on that to find the side a field belongs to.
    const SideFields& f = rec ? kRec : kPag;
    const QDate today = runTime().date();
    QString condition;
    settled = false;
    const QString recebimento = r.inst(QStringLiteral("Recebimento"));
    if (name == QLatin1String(f.openCount) || name == QLatin1String(f.open)) {
        condition = QStringLiteral("AND ") + r.open();
    } else if (name == QLatin1String(f.overdueCount) || name == QLatin1String(f.overdue)) {
        condition = QStringLiteral("AND ") + r.open() + QStringLiteral(" AND ")
            + d.wholeDaysBetween(r.inst(QStringLiteral("VENCIMENTO")), d.sqlNow()) + QStringLiteral(" >= 1");
    } else if (name == QLatin1String(f.settledCount) || name == QLatin1String(f.settled)) {
        condition = QStringLiteral("AND ") + r.settlement(Settlement::Settled);
        settled = true;
    } else if (name == (rec ? u"txtRecHoje" : u"txtPagHoje")) {
        // Covers the day from its start to its end, both included. The date comes from the time of
        // the run, so the list still matches the figure when it is opened after midnight.
        condition = QStringLiteral("AND ") + r.settlement(Settlement::Settled) + QStringLiteral(" AND ") + recebimento
            + QStringLiteral(" >= ") + dayStart(d, today) + QStringLiteral(" AND ") + recebimento + QStringLiteral(" <= ")
            + dayEnd(d, today);
        settled = true;
    } else if (name == (rec ? u"txtRecMes" : u"txtPagMes")) {
        // Runs up to the start of the next month, excluded: for a run on 17 May, from 1 May to
        // before 1 June.
        condition = QStringLiteral("AND ") + r.settlement(Settlement::Settled) + QStringLiteral(" AND ") + recebimento
            + QStringLiteral(" >= ") + dayStart(d, monthStart(today)) + QStringLiteral(" AND ") + recebimento
            + QStringLiteral(" < ") + dayStart(d, monthStart(today).addMonths(1));
        settled = true;
    } else {
        // Largest delays, means, last dates and balances end here; the empty text tells the caller
        // there is nothing to open.
        return {};
    }
    // Cash fields have no index and arrive as -1, so they do not get the intra-group condition.
    if (index == IntraGroup)
        condition += QStringLiteral(" AND ") + intraGroup(r);
    return condition;
}

// Tries the receivable side, then the payable one, and takes the first that knows the field.
// "Txttotalabtp(1)" fails on the first and matches the second, giving "Pag", "A" and the open
// condition narrowed to the group. The condition goes into both the parameters and the statement,
// which must describe the same rows.
std::optional<CompanyDashboard::UnitDrill> CompanyDashboard::unitDrill(const QString& field) const
{
    if (!hasRun())
        return std::nullopt;
    const QueryContext c = runContext();
    for (const LedgerSide* side : {&LedgerSide::receivable(), &LedgerSide::payable()}) {
        const LedgerRules r(*side, c.dialect);
        bool settled = false;
        const QString condition = figureCondition(field, r, settled);
        if (condition.isEmpty())
            continue;
        UnitDrill u;
        const bool rec = side->isReceivable();
        u.caption = unitTotalsCaption(rec, settled);
        u.params = UnitTotalsParams{rec ? QStringLiteral("Rec") : QStringLiteral("Pag"),
                                    settled ? QStringLiteral("Q") : QStringLiteral("A"), condition};
        u.sql = unitTotalsSql(r, scopeOf(c.dialect, scope(c.params)), condition);
        return u;
    }
    return std::nullopt;
}

// Reads side and period from the field's name: the start tells receipts from payments, "Hoje"
// selects the day, anything else the month. Names that do not end in "Banco" give an empty text,
// which figureDrillDown takes as a sign to try the instalment totals.
QString CompanyDashboard::bankEntriesSql(const QString& field) const
{
    const bool receipts = field.startsWith(QStringLiteral("txtRec"));
    const bool today = field.contains(QStringLiteral("Hoje"));
    if (!field.endsWith(QStringLiteral("Banco")) || !hasRun())
        return {};
    const QueryContext c = runContext();
    const Dialect& d = c.dialect;
    const CompanyScope s = scopeOf(d, scope(c.params));
    const QDate day = runTime().date();
    // Start included, end excluded: a run on 17 May gives 17 to 18 May for the day and 1 May to 1
    // June for the month.
    const QDate first = today ? day : monthStart(day);
    const QDate next = today ? day.addDays(1) : monthStart(day).addMonths(1);
    return overview::bankEntriesSql(d, s, receipts, first, next);
}

// Bank fields open the list of bank entries; the others go through unitDrill. False means there
// was no run, the field has no list behind it, or the list reported false itself.
bool CompanyDashboard::figureDrillDown(const QString& field)
{
    if (!hasRun())
        return false;
    const QString entries = bankEntriesSql(field);
    if (!entries.isEmpty())
        return DrillDown(window(), QStringLiteral("frmConsLancBanco"), kBankEntriesTitle, entries);
    const std::optional<UnitDrill> u = unitDrill(field);
    if (!u)
        return false;
    return openUnitTotals(window(), u->caption, u->params, u->sql);
}

// Sums one bank's movements per branch and account, still split by date, currency and sign so that
// each part can be converted at its date. The joins use the full keys, company, bank, branch and
// account; with a shorter key a movement could match several rows and be summed more than once.
QString CompanyDashboard::bankAccountsSql(const QString& bank) const
{
    const QueryContext c = runContext();
    const Dialect& d = c.dialect;
    const CompanyScope s = scopeOf(d, scope(c.params));
    return QStringLiteral("SELECT MOVIMENTOBANCO.CODIGOAGENCIA as CodigoAgencia, AGENCIA.NOME as NomeAgencia, "
                          "MOVIMENTOBANCO.CODIGOCONTA as CodigoConta, CONTA.DESCRICAO as NomeConta, MOVIMENTOBANCO.DATA as Data, "
                          "BANCO.MOEDA as Moeda, MOVIMENTOBANCO.SINAL as Sinal, SUM(MOVIMENTOBANCO.VALOR)    as ValorMov "
                          "FROM MOVIMENTOBANCO, AGENCIA, CONTA, PERMISSAO, BANCO WHERE ")
        + andJoin({s.condition(QStringLiteral("MOVIMENTOBANCO.CODIGOEMP")),
                   QStringLiteral("MOVIMENTOBANCO.CODIGOBANCO = ") + d.sqlText(padCode(bank, 3)),
                   QStringLiteral("BANCO.CODIGOEMP = MOVIMENTOBANCO.CODIGOEMP AND BANCO.CODIGO = MOVIMENTOBANCO.CODIGOBANCO"),
                   QStringLiteral("AGENCIA.CODIGOEMP = MOVIMENTOBANCO.CODIGOEMP AND AGENCIA.CODIGOBANCO = MOVIMENTOBANCO.CODIGOBANCO "
                                  "AND AGENCIA.CODIGO = MOVIMENTOBANCO.CODIGOAGENCIA"),
                   QStringLiteral("CONTA.CODIGOEMP = MOVIMENTOBANCO.CODIGOEMP AND CONTA.CODIGOBANCO = MOVIMENTOBANCO.CODIGOBANCO "
                                  "AND CONTA.CODIGOAGENCIA = MOVIMENTOBANCO.CODIGOAGENCIA AND CONTA.CODIGO = MOVIMENTOBANCO.CODIGOCONTA")})
        + QStringLiteral(" GROUP BY MOVIMENTOBANCO.CODIGOAGENCIA, AGENCIA.NOME, MOVIMENTOBANCO.CODIGOCONTA, CONTA.DESCRICAO, "
                         "MOVIMENTOBANCO.DATA, BANCO.MOEDA, MOVIMENTOBANCO.SINAL ORDER BY 1,3");
}

void CompanyDashboard::fillBankAccounts(GridModel& m, const QString& bank) const
{
    const QString currency = runContext().currency;
    // The row reader below captures by value and is not mutable, so it holds the table through a
    // shared pointer. Copies of the reader then use the same table, which lives as long as the
    // last of them.
    auto rates = std::make_shared<RateTable>();
    // Credits added, debits subtracted, each at its date.
    fillAccountLines(m, bankAccountsSql(bank), [currency, rates](const Recordset& rs) -> std::optional<double> {
        const QString s = rs.text(QStringLiteral("Sinal")).trimmed();
        // An unknown sign or a missing rate returns no value instead of 0, leaving it to the list
        // filler to tell the two apart.
        if (s != u"1" && s != u"2")
            return std::nullopt;
        const std::optional<double> v =
            rates->convert(rs.number(QStringLiteral("ValorMov")), rs.text(QStringLiteral("Moeda")), currency,
                           FormatDate(rs.dateTime(QStringLiteral("Data")).date(), QStringLiteral("YYYYMMDD")));
        if (!v)
            return std::nullopt;
        return s == u"1" ? *v : -*v;
    });
}

bool CompanyDashboard::drillDown(int row)
{
    // Needs a run and an ordinary row; total rows carry no bank code to look up.
    if (!hasRun() || row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return false;
    const QString bank = model().cellText(row, 0).trimmed();
    const QueryContext c = runContext();
    BankBalanceParams p{bank, c.currency, definition().formName,
                        scope(c.params) == ScopeMode::Company ? QStringLiteral("S") : QStringLiteral("N")};
    // The list receives a function that fills it, not finished rows. The function holds this
    // dashboard by pointer, so the dashboard must outlive each call; the bank code is copied and
    // does not depend on the grid afterwards.
    FilledList list{QStringLiteral("Consulta por Agência/Conta Corrente"), QStringLiteral("Ban"),
                    QStringLiteral("<Agência|<|<Conta|<|>Saldo"), [this, bank](GridModel& m) {
                        // Database errors are shown here and do not pass into the window that
                        // calls the function.
                        try {
                            fillBankAccounts(m, bank);
                        } catch (const DbError& e) {
                            ShowError(e);
                        }
                    }};
    return OpenBankList(window(), list, p);
}

// ---- printing -----------------------------------------------------------------------------

QString CompanyDashboard::printTitle(const ScreenParams& p) const
{
    return definition().reportTitle + (scope(p) == ScopeMode::Company ? QStringLiteral("- NA EMPRESA ")
                                                                       : QStringLiteral("- NO GRUPO "))
        + QStringLiteral("MOEDA : ") + p.code(QStringLiteral("txtMoeda"));
}

// Empty because the title already names the scope and the currency.
QStringList CompanyDashboard::parameterLines(const ScreenParams&) const
{
    return {};
}

bool CompanyDashboard::printBody(PrintContext& context)
{
    // Puts a figure's text with its right edge at the given column. The columns used below are
    // matched to the fixed heading texts, so a change to one needs the same change to the other.
    const auto at = [this](PrintLine& line, int end, const QString& field) { line.right(end, fieldText(field)); };
    context.line(QString(117, u'-'));
    // Prints block 0, the whole position, and then block 1 under its own heading with the same
    // layout. The block number serves as the field index in the lines below.
    for (int b = 0; b < 2; ++b) {
        if (b == IntraGroup) {
            context.line();
            context.line(QStringLiteral("       Movimentação entre Empresas do Grupo "));
        }
        const QString n = QString::number(b);
        context.line(QStringLiteral("                      Qtd         Em Aberto      Qtd         Em Atraso  Maior Atraso em Vlr     Dias                 "));
        const auto openLine = [&](const QString& caption, const SideFields& f) {
            PrintLine l(caption);
            at(l, 25, indexed(QLatin1String(f.openCount), b));
            at(l, 43, indexed(QLatin1String(f.open), b));
            at(l, 52, indexed(QLatin1String(f.overdueCount), b));
            at(l, 70, indexed(QLatin1String(f.overdue), b));
            at(l, 91, indexed(QLatin1String(f.largestOverdue), b));
            at(l, 100, indexed(QLatin1String(f.largestOverdueDays), b));
            context.line(l);
        };
        openLine(QStringLiteral("       A Receber"), kRec);
        openLine(QStringLiteral("         A Pagar"), kPag);
        // The balance row has just a count and an open amount: the count adds both sides, the
        // amount is receivable minus payable.
        PrintLine saldo(QStringLiteral("           Saldo"));
        at(saldo, 25, indexed(QStringLiteral("TxtTotalT"), b));
        at(saldo, 43, indexed(QStringLiteral("TxtTotal"), b));
        context.line(saldo);
        context.line(QStringLiteral("                      Qtd          Quitados   Maior Atraso em Valor     Dias  Pont./Atraso Ult. Recebto/Pagamento"));
        const auto settledLine = [&](const QString& caption, const SideFields& f) {
            PrintLine l(caption);
            at(l, 25, indexed(QLatin1String(f.settledCount), b));
            at(l, 43, indexed(QLatin1String(f.settled), b));
            at(l, 67, indexed(QLatin1String(f.largestLate), b));
            at(l, 76, indexed(QLatin1String(f.largestLateDays), b));
            at(l, 90, indexed(QLatin1String(f.mean), b));
            at(l, 112, indexed(QLatin1String(f.last), b));
            context.line(l);
        };
        settledLine(QStringLiteral("       Recebidos"), kRec);
        settledLine(QStringLiteral("           Pagos"), kPag);
    }
    // The kit's print helpers fetch figures through this callback, so they print the same texts as
    // fieldText gives elsewhere.
    const FigureText text = [this](const QString& field) { return fieldText(field); };
    context.line();
    context.line(QStringLiteral("       Posição no dia e mês atual"));
    printCashLines(context, text);
    context.line();
    // Column 1, the overdue amounts, is passed first and column 0 second; the captions must follow
    // the same order as the column numbers.
    printBandLines(context, text, QStringLiteral("  Vencidos"), 1, QStringLiteral("  A Vencer"), 0);
    context.line();
    // The bank lines come from the grid as it stands, without a new query.
    return printBankLines(context, model(), QStringLiteral("     DEMOSTRATIVO DE SALDOS (BANCOS)"),
                          QStringLiteral("     BANCO                                                      SALDO"));
}

} // namespace fin
