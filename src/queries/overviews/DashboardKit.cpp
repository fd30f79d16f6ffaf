/*
 * Builds the SQL for bank movements and unit totals, turns query rows into sums or grid lines, and
 * lays out the printed blocks of a dashboard. The statement functions only return text made from a
 * dialect or ledger rules and a company scope; readBankMonth and fillAccountLines run theirs
 * through the session's database. Periods are half-open, from the start of one day up to but not
 * including the start of another. The print functions get their figures by field name through a
 * callback, so the two name lists fix which figure lands in which column. Nothing is kept between
 * calls except those constant lists.
 */
#include "queries/overviews/DashboardKit.h"

#include "db/Database.h"
#include "pickers/frmConsLancBanco.h"
#include "platform/Grid.h"
#include "queries/FilledList.h"
#include "queries/PrintContext.h"
#include "queries/RowFill.h"
#include "services/ModFormata.h"
#include "services/ModGrid.h"
#include "services/ModMoeda.h"
#include "services/SessionParams.h"

#include <map>
#include <tuple>

namespace fin::overview {

QString scopeOption()
{
    return QStringLiteral("optOpçãoEmp");
}

// Position i is band i, from the shortest term to the longest, and printBandLines relies on that
// order and on there being seven. The names carry no index; the caller appends "(0)" or "(1)".
const QStringList& bandFields()
{
    static const QStringList fields{QStringLiteral("txtValor30"),  QStringLiteral("txtValor60"),  QStringLiteral("txtValor90"),
                                    QStringLiteral("txtValor120"), QStringLiteral("txtValor150"), QStringLiteral("txtValor180"),
                                    QStringLiteral("txtValor999")};
    return fields;
}

// Two runs of four, received then paid, each ordered today, month, today in banks, month in banks.
// printCashLines picks s * 4 + i, so the paid line (s = 1) with i = 2 reads entry 6,
// txtPagHojeBanco.
const QStringList& cashFields()
{
    static const QStringList fields{QStringLiteral("txtRecHoje"), QStringLiteral("txtRecMes"), QStringLiteral("txtRecHojeBanco"),
                                    QStringLiteral("txtRecMesBanco"), QStringLiteral("txtPagHoje"), QStringLiteral("txtPagMes"),
                                    QStringLiteral("txtPagHojeBanco"), QStringLiteral("txtPagMesBanco")};
    return fields;
}

// Serves as the inclusive lower bound and, applied to the day after the period, as the exclusive
// upper bound, so entries with a time on the last day still count.
QString dayStart(const Dialect& d, const QDate& day)
{
    return d.sqlDateTime(QDateTime(day, QTime(0, 0, 0)));
}

// Last whole second of the day, for comparisons that include their upper bound.
QString dayEnd(const Dialect& d, const QDate& day)
{
    return d.sqlDateTime(QDateTime(day, QTime(23, 59, 59)));
}

QDate monthStart(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

// Both the partner's type and code must match an EMPRESA row. As EXISTS rather than a join,
// several matching rows cannot repeat a document and inflate its sums.
QString intraGroup(const LedgerRules& r)
{
    return QStringLiteral("EXISTS (SELECT * FROM EMPRESA WHERE EMPRESA.TIPOEMPRESA = ") + r.doc(QStringLiteral("TIPOEMPRESA"))
        + QStringLiteral(" AND EMPRESA.CODIGOEMPRESA = ") + r.doc(QStringLiteral("CODIGOEMPRESA")) + QStringLiteral(")");
}

namespace {

// Company and bank code are both needed: on the code alone, a movement would also pair with
// another company's bank of the same code and be counted again.
const QString kBankJoin = QStringLiteral("BANCO.CODIGOEMP = MOVIMENTOBANCO.CODIGOEMP AND BANCO.CODIGO = MOVIMENTOBANCO.CODIGOBANCO");

// Any kind other than 0 or 1 takes the last branch. Kinds 1 and 2 differ in MANUAL, so no movement
// meets both and adding them never counts one twice.
QString kindCondition(const Dialect& d, int kind)
{
    if (kind == 0)
        return QStringLiteral("MOVIMENTOBANCO.SINAL = '1' AND MOVIMENTOBANCO.MANUAL = 'S'");
    if (kind == 1)
        return QStringLiteral("MOVIMENTOBANCO.SINAL = '2' AND MOVIMENTOBANCO.MANUAL = 'S'");
    return QStringLiteral("MOVIMENTOBANCO.SINAL = '2' AND MOVIMENTOBANCO.MANUAL = 'N' AND MOVIMENTOBANCO.CODIGODOCUMENTO = ")
        + d.sqlText(QStringLiteral("CPMF      "));
}

} // namespace

// Sums stay split by date and bank currency because the conversion rate depends on both;
// readBankMonth converts each row afterwards. PERMISSAO has no join of its own here, so tying it
// down is left to the scope's condition.
QString movementStatement(const Dialect& d, const CompanyScope& s, int kind, const QDate& first, const QDate& next)
{
    return QStringLiteral("SELECT MOVIMENTOBANCO.DATA AS Recebimento, BANCO.MOEDA as Moeda, SUM(MOVIMENTOBANCO.Valor) as Resultado "
                          "FROM MOVIMENTOBANCO, BANCO, PERMISSAO WHERE ")
        + andJoin({s.condition(QStringLiteral("MOVIMENTOBANCO.CODIGOEMP")), kBankJoin,
                   QStringLiteral("MOVIMENTOBANCO.DATA >= ") + dayStart(d, first),
                   QStringLiteral("MOVIMENTOBANCO.DATA < ") + dayStart(d, next), kindCondition(d, kind)})
        + QStringLiteral(" GROUP BY MOVIMENTOBANCO.DATA, BANCO.MOEDA");
}

// Kind 0 feeds the received sums, kinds 1 and 2 the paid ones. The range is the whole calendar
// month, so entries dated after today count in the month too.
BankMonth readBankMonth(const Dialect& d, const CompanyScope& s, const QDate& today, const QString& currency, RateTable& rates)
{
    BankMonth m;
    const QDate first = monthStart(today);
    for (int kind = 0; kind < 3; ++kind) {
        Recordset rs = session().db().query(movementStatement(d, s, kind, first, first.addMonths(1)));
        const int date = RowFill::field(rs, QStringLiteral("Recebimento"));
        const int from = RowFill::field(rs, QStringLiteral("Moeda"));
        const int value = RowFill::field(rs, QStringLiteral("Resultado"));
        while (rs.next()) {
            const QDate day = rs.dateTime(date).date();
            const std::optional<double> v =
                rates.convert(rs.number(value), rs.text(from), currency, FormatDate(day, QStringLiteral("YYYYMMDD")));
            // A row that cannot be converted is left out of both sums instead of being added in
            // the wrong currency.
            if (!v)
                continue;
            (kind == 0 ? m.receivedMonth : m.paidMonth) += *v;
            // Today's amount is part of the month as well: 100 on the 3rd and 40 today give a
            // month of 140 and a today of 40.
            if (day == today)
                (kind == 0 ? m.receivedToday : m.paidToday) += *v;
        }
    }
    return m;
}

// Columns follow BankEntryColumns and then the hidden ones, and ORDER BY names them by position,
// so reordering those lists also changes the sorting.
QString bankEntriesSql(const Dialect& d, const CompanyScope& s, bool receipts, const QDate& first, const QDate& next)
{
    QStringList columns;
    for (const QString& a : BankEntryColumns + BankEntryHiddenColumns) {
        if (a == u"Moeda")
            columns << QStringLiteral("BANCO.MOEDA AS Moeda");
        else if (a == u"Valor" && !receipts)
            columns << QStringLiteral("MOVIMENTOBANCO.Valor * -1 AS Valor");
        else
            columns << QStringLiteral("MOVIMENTOBANCO.") + a + QStringLiteral(" AS ") + a;
    }
    // The brackets hold the OR together among the AND conditions; without them the second kind
    // would escape the scope and date limits.
    const QString kinds = receipts ? kindCondition(d, 0)
                                   : u'(' + kindCondition(d, 1) + QStringLiteral(" OR ") + kindCondition(d, 2) + u')';
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM MOVIMENTOBANCO, PERMISSAO, BANCO WHERE ")
        + andJoin({s.condition(QStringLiteral("MOVIMENTOBANCO.CODIGOEMP")), kBankJoin,
                   QStringLiteral("MOVIMENTOBANCO.DATA >= ") + dayStart(d, first),
                   QStringLiteral("MOVIMENTOBANCO.DATA < ") + dayStart(d, next), kinds})
        + QStringLiteral(" ORDER BY 1,2,3,4,7");
}

// The condition is appended after a space only, so it must bring its own leading AND or be empty.
// Currency is a grouping column: a unit with documents in two currencies gives two rows, never a
// mixed sum.
QString unitTotalsSql(const LedgerRules& r, const CompanyScope& s, const QString& condition)
{
    const LedgerSide& side = r.side();
    const QStringList w{s.condition(r.doc(QStringLiteral("CodigoEmp"))), r.documentJoin(), r.documentValid(),
                        r.inst(QStringLiteral("CodigoEmp")) + QStringLiteral(" = EMPRESA.Codigo"),
                        r.inst(QStringLiteral("CodigoEmp")) + QStringLiteral(" = UNIDADE.CodigoEmp"),
                        r.inst(QStringLiteral("CodigoUnidade")) + QStringLiteral(" = UNIDADE.Codigo")};
    return QStringLiteral("SELECT ") + r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(" as CodigoEmp, EMPRESA.NomeAbrev AS Empresa, ")
        + r.doc(QStringLiteral("CodigoUnidade")) + QStringLiteral(" as CodigoUnidade, UNIDADE.NOMEABREV AS Unidade, ")
        + r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" AS MOEDA, SUM(") + r.inst(QStringLiteral("Valor"))
        + QStringLiteral(") AS RESULTADO FROM ") + side.instalmentTable + QStringLiteral(", ") + side.documentTable
        + QStringLiteral(", EMPRESA, UNIDADE, PERMISSAO WHERE ") + andJoin(w) + u' ' + condition + QStringLiteral(" GROUP BY ")
        + r.doc(QStringLiteral("CodigoEmp")) + QStringLiteral(", EMPRESA.NomeAbrev, ") + r.doc(QStringLiteral("CodigoUnidade"))
        + QStringLiteral(", UNIDADE.NOMEABREV, ") + r.doc(QStringLiteral("MOEDA")) + QStringLiteral(" ORDER BY 1, 3, 5");
}

QString unitTotalsCaption(bool receivable, bool settled)
{
    if (receivable)
        return settled ? QStringLiteral("Consulta total recebido por Empresa/Unidade")
                       : QStringLiteral("Consulta total a receber por Empresa/Unidade");
    return settled ? QStringLiteral("Consulta total pago por Empresa/Unidade")
                   : QStringLiteral("Consulta total a pagar por Empresa/Unidade");
}

bool openUnitTotals(QWidget* window, const QString& caption, const UnitTotalsParams& params, const QString& sql)
{
    // The statement is captured by value, so the fill function does not depend on the caller's
    // string. The bound names must match the aliases given in unitTotalsSql.
    FilledList list{caption, params.side, UnitTotalsLayout, [sql](GridModel& m) {
                        FillGridFromSql(m, sql,
                                        RecordBinding::of({QStringLiteral("CodigoEmp"), QStringLiteral("Empresa"),
                                                           QStringLiteral("CodigoUnidade"), QStringLiteral("Unidade"),
                                                           QStringLiteral("MOEDA")})
                                            .column(QStringLiteral("RESULTADO"), CellRead::Number));
                    }};
    return OpenUnitList(window, list, params);
}

// Rows are first merged per agency and account, then written in key order. That order is textual,
// so account "10" comes before "9". An account whose rows all yield no amount gets no line.
void fillAccountLines(GridModel& m, const QString& sql, const std::function<std::optional<double>(const Recordset&)>& amount)
{
    Recordset rs = session().db().query(sql);
    std::map<std::pair<QString, QString>, std::tuple<QString, QString, double>> lines;
    while (rs.next()) {
        const std::optional<double> v = amount(rs);
        if (!v)
            continue;
        // Trimming keeps blank padding from splitting one account into two lines. A new entry
        // starts at zero, and the names are those of the last row read.
        auto& line = lines[{rs.text(QStringLiteral("CodigoAgencia")).trimmed(), rs.text(QStringLiteral("CodigoConta")).trimmed()}];
        std::get<0>(line) = rs.text(QStringLiteral("NomeAgencia")).trimmed();
        std::get<1>(line) = rs.text(QStringLiteral("NomeConta")).trimmed();
        std::get<2>(line) += *v;
    }
    m.setColumnKind(4, CellKind::Number, QStringLiteral("##,###,##0.00"));
    for (const auto& [key, line] : lines) {
        // When the grid refuses a row, the remaining accounts are not written.
        if (!m.beginRow())
            break;
        m.setText(0, key.first);
        m.setText(1, std::get<0>(line));
        m.setText(2, key.second);
        m.setText(3, std::get<1>(line));
        // Rounding waits for the full sum: three amounts of 0.004 give 0.01, whereas rounding each
        // first would give 0.
        m.setNumber(4, roundCents(std::get<2>(line)));
        m.endRow();
    }
}

void printCashLines(PrintContext& context, const FigureText& text)
{
    const QStringList& cash = cashFields();
    context.line(QStringLiteral("                              Hoje             No Mês     Hoje(Em Bancos) No Mês(Em Bancos)               "));
    for (int s = 0; s < 2; ++s) {
        PrintLine l(s == 0 ? QStringLiteral("       Recebidos") : QStringLiteral("           Pagos"));
        // Positions run 34, 52, 70, 88; the heading above is fixed text and has to change with
        // them.
        for (int i = 0; i < 4; ++i)
            l.right(34 + 18 * i, text(cash[s * 4 + i]));
        context.line(l);
    }
}

void printBandLines(PrintContext& context, const FigureText& text, const QString& firstCaption, int firstIndex,
                    const QString& secondCaption, int secondIndex)
{
    const QStringList& bands = bandFields();
    context.line(QStringLiteral("    (Dias)          Até 29   de 30 até 59   de 60 até 89  de 90 até 119 de 120 até 149 de 150 até 179    180 ou mais"));
    for (const auto& [caption, index] : {std::pair{firstCaption, firstIndex}, std::pair{secondCaption, secondIndex}}) {
        PrintLine l(caption);
        // With index 1 and i = 2 the figure asked for is "txtValor90(1)".
        for (int i = 0; i < 7; ++i)
            l.right(26 + 15 * i, text(bands[i] + u'(' + QString::number(index) + u')'));
        context.line(l);
    }
}

// Returns false when a stop is requested, which is checked before each row; lines already sent
// stay printed. An empty grid still prints title and heading and returns true. The balance must be
// in grid column 2.
bool printBankLines(PrintContext& context, const GridModel& m, const QString& title, const QString& heading)
{
    context.line(title);
    context.line(heading);
    for (int row = 0; row < m.rowCount(); ++row) {
        if (context.stopRequested())
            return false;
        PrintLine l;
        l.at(5, m.cellText(row, 0)).at(9, Fit(m.cellText(row, 1), 40));
        l.right(70, FormatNumber(m.cellValue(row, 2).toDouble(), QStringLiteral("########0.00")));
        context.line(l);
    }
    return true;
}

} // namespace fin::overview
