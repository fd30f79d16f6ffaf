/*
 * Produces a statement of advance accounts: for each account an opening balance, its movements
 * with a running balance, the partner's pending payables and receivables, and a closing balance.
 * beforeRows() loads the accounts and their openings; then beforeRow() follows the sorted result,
 * opening and closing accounts and parts in member variables, and readRow() writes the line from
 * that state, so it must come second. afterRows() finishes the last account, those without rows
 * and the grand total. All of this depends on the account list and the rows being sorted by the
 * same four key columns.
 */
#include "queries/partners/ConEmpAdt.h"

#include "db/CompanyScope.h"
#include "platform/Grid.h"
#include "queries/partners/PartnerKit.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

namespace fin {

using namespace partners;

namespace {

const QString kSituation = QStringLiteral("chkTipoSit");
const QString kStatus = QStringLiteral("OptAtributo");
const QString kMask = QStringLiteral("##,###,##0.00");
const QString kPrintMask = QStringLiteral("###,###,##0.00");
// printBody() searches this text for "SALDO" and the next one for "VALOR" to place the amounts, so
// shifting a word here shifts the printed column with it.
const QString kFirstHeading = QStringLiteral(
    "CÓDIGO                                                                         SALDO HISTÓRICO                      "
    "                                       ");
const QString kSecondHeading = QStringLiteral(
    "    EM UNIDADE  DOCUMENTO  SER NÚMERO       DATA               VALOR                                             "
    "                                          ");

// The labels of the statement's lines.
namespace label {
const QString Opening = QStringLiteral("SALDO INICIAL ");
const QString NoMovement = QStringLiteral(">> Sem movimento no período <<");
const QString OverdueReceivable = QStringLiteral("PENDENTE A RECEBER ");
const QString FutureReceivable = QStringLiteral("FUTUROS A RECEBER ");
const QString OverduePayable = QStringLiteral("PENDENTE A PAGAR  ");
const QString FuturePayable = QStringLiteral("FUTUROS A PAGAR  ");
const QString Closing = QStringLiteral("SALDO FINAL ");
const QString QueryClosing = QStringLiteral("SALDO FINAL DA CONSULTA ");
} // namespace label

} // namespace

ScreenDefinition ConEmpAdtDefinition()
{
    ScreenDefinition d;
    d.formName = QStringLiteral("frmConEmpAdt");
    d.title = QStringLiteral("Extrato de Adiantamento");
    d.reportTitle = QStringLiteral("EXTRATO DE ADIANTAMENTO EM ");
    d.noMovementRow = true;
    d.gridHint = QStringLiteral("Consultando Movimento de Adiantamento. F2-Copia seleção");
    d.gridHintUnsorted = d.gridHint;
    d.currency = CurrencyParam{};
    d.currency->hint = QStringLiteral("Informe o código da moeda para consulta, F2 para Consultar Moedas.");
    d.currency->printLabel.clear();
    // The three ranges are kept in variables because their stems are needed again for the order of
    // checks below.
    RangePair company = GroupCompanies(QStringLiteral("Empresa inicial deverá ser menor ou igual a Empresa Final"));
    RangePair type = ranges::partnerType(QStringLiteral("T"),
                                         QStringLiteral("Tipo de Empresa inicial deve ser menor ou igual ao final."));
    type.caption = QStringLiteral("Tipo");
    RangePair code = ranges::partnerCode(QStringLiteral("Empresa inicial deve ser menor ou igual ao final."));
    d.ranges = {company, type, code};
    PeriodParam period;
    period.lowerField = QStringLiteral("txtDataInicial");
    period.upperField = QStringLiteral("txtDataFinal");
    period.frameCaption = QStringLiteral("Data");
    d.period = period;
    // The boxes are tested by position, for example 0 for active and 1 for inactive accounts, so
    // the captions cannot be reordered without changing the tests. Everything is ticked at first
    // except inactive accounts and whatever ForecastBox() sets.
    d.checks = {CheckGroup{kSituation, QStringLiteral("Situação"),
                           {QStringLiteral("Saldo na data inicial informada"), QStringLiteral("Registros pendentes em atraso"),
                            QStringLiteral("Movimento no Período"), QStringLiteral("Registros pendentes futuros"),
                            QStringLiteral("Saldo na data final informada")},
                           {true, true, true, true, true}, QStringLiteral("Selecione a situação do movimento."), {}},
                CheckGroup{kStatus, QStringLiteral("Contas"), {QStringLiteral("Ativas"), QStringLiteral("Inativas")},
                           {true, false}, QStringLiteral("Selecione o status da Conta."),
                           QStringLiteral("Pelo menos um status deverá ser escolhido")},
                ForecastBox()};
    // The account status comes last and must have a choice; its message is given with the group
    // above.
    d.checkOrder = {CheckStep::currency(), CheckStep::range(company.stem), CheckStep::range(type.stem),
                    CheckStep::range(code.stem), CheckStep::period(), CheckStep::checks(kStatus)};
    return d;
}

ConEmpAdtScreen::ConEmpAdtScreen() : QueryScreen(ConEmpAdtDefinition()) {}

QueryContext ConEmpAdtScreen::contextFor(const ScreenParams& params, const Dialect& dialect, const QDateTime& now) const
{
    return QueryContext{definition(), params, dialect, now, params.code(QStringLiteral("txtMoeda"))};
}

namespace {

// A statement that names these tables also needs accountConditions(), which ties CONTAPADRAO and
// SUPAEMPR to CONTA. The one exception is the query at the end of statement(), which returns no
// rows at all.
const QString kAccountTables = QStringLiteral("CONTA, CONTAPADRAO, SUPAEMPR, PERMISSAO");

// The advance accounts of the panel: their company, partner and status, and
// with a period only those that moved in it.
QStringList accountConditions(const QueryContext& c)
{
    const Dialect& d = c.dialect;
    const ScreenDefinition& def = c.definition;
    const ScreenParams& p = c.params;
    const CompanyScope scope(d, session().UserId, session().CompanyCode, ScopeMode::Group);
    // The account code itself holds the partner: its first character is the type and the next five
    // are the code, so T00012 belongs to partner 00012 of type T. Only accounts whose CONTAPADRAO
    // entry has type 'AD' are taken.
    QStringList w{c.range(QStringLiteral("Empresa"), QStringLiteral("CONTA.CODIGOEMP")),
                  QStringLiteral("CONTA.CODIGOEMP = CONTAPADRAO.CODIGOEMP AND CONTA.CODIGOBANCO = CONTAPADRAO.CODIGOBANCO "
                                 "AND CONTA.CODIGOAGENCIA = CONTAPADRAO.CODIGOAGENCIA AND CONTAPADRAO.TIPO = 'AD'"),
                  RangeCondition::composite({RangePart{QStringLiteral("SUPAEMPR.AEMPR_TIPO"), 1,
                                                       RangeLower(def, p, QStringLiteral("TipoEmpresa")),
                                                       RangeUpper(def, p, QStringLiteral("TipoEmpresa"))},
                                             RangePart{QStringLiteral("SUPAEMPR.AEMPR_CODIGO"), 5,
                                                       RangeLower(def, p, QStringLiteral("CódigoEmpresa")),
                                                       RangeUpper(def, p, QStringLiteral("CódigoEmpresa"))}})
                      .sql(d),
                  QStringLiteral("SUPAEMPR.AEMPR_TIPO = ") + d.substring(QStringLiteral("CONTA.CODIGO"), 1, 1),
                  QStringLiteral("SUPAEMPR.AEMPR_CODIGO = ") + d.substring(QStringLiteral("CONTA.CODIGO"), 2, 5),
                  scope.condition(QStringLiteral("CONTA.CODIGOEMP"))};
    // The alias keeps this subquery apart from the MOVIMENTOBANCO of the outer statements, and
    // EXISTS keeps an account single however often it moved. An account without movement in the
    // period drops out of every part, its balances and pending documents included.
    const QString moved = c.period(QStringLiteral("MOVPERIODO.DATA"));
    if (!moved.isEmpty())
        w << QStringLiteral("EXISTS (SELECT 1 FROM MOVIMENTOBANCO MOVPERIODO WHERE MOVPERIODO.CODIGOEMP = CONTA.CODIGOEMP "
                            "AND MOVPERIODO.CODIGOBANCO = CONTA.CODIGOBANCO AND MOVPERIODO.CODIGOAGENCIA = CONTA.CODIGOAGENCIA "
                            "AND MOVPERIODO.CODIGOCONTA = CONTA.CODIGO AND ")
                 + moved + u')';
    // Only a single ticked box narrows the list; with both or neither the status is not looked at.
    const bool active = p.checked(kStatus, 0), inactive = p.checked(kStatus, 1);
    if (active != inactive)
        w << (active ? QStringLiteral("CONTA.INATIVA = '0'") : QStringLiteral("CONTA.INATIVA = '1'"));
    return w;
}

// These must stay the first four columns, in this order. They are read by position 0 to 3 when
// keys are built, and sorted by as 1 to 4.
const QString kAccountKey = QStringLiteral("CONTA.CODIGOEMP AS CONTAEMP, CONTA.CODIGOBANCO AS CODIGOBANCO, "
                                           "CONTA.CODIGOAGENCIA AS CODIGOAGENCIA, CONTA.CODIGO AS CODIGOCONTA");
// The same four columns without aliases, for GROUP BY; a change to one list has to be made in the
// other.
const QString kAccountGroup = QStringLiteral("CONTA.CODIGOEMP, CONTA.CODIGOBANCO, CONTA.CODIGOAGENCIA, CONTA.CODIGO");
// BANCO is joined because it holds the currency of the movement.
const QString kMovementJoin = QStringLiteral(
    "MOVIMENTOBANCO.CODIGOEMP = CONTA.CODIGOEMP AND MOVIMENTOBANCO.CODIGOBANCO = CONTA.CODIGOBANCO AND "
    "MOVIMENTOBANCO.CODIGOAGENCIA = CONTA.CODIGOAGENCIA AND MOVIMENTOBANCO.CODIGOCONTA = CONTA.CODIGO AND "
    "MOVIMENTOBANCO.CODIGOEMP = BANCO.CODIGOEMP AND MOVIMENTOBANCO.CODIGOBANCO = BANCO.CODIGO");

} // namespace

// Grouping by the key gives one row per account, with MAX picking a single name for it. The order
// has to match the leading sort columns of statement(), because beforeRow() walks both lists side
// by side.
QString ConEmpAdtScreen::accountsStatement(const QueryContext& c) const
{
    return QStringLiteral("SELECT ") + kAccountKey + QStringLiteral(", MAX(SUPAEMPR.AEMPR_RAZAO_SOCIAL) AS DESCRICAO FROM ")
        + kAccountTables + QStringLiteral(" WHERE ") + andJoin(accountConditions(c)) + QStringLiteral(" GROUP BY ")
        + kAccountGroup + QStringLiteral(" ORDER BY 1, 2, 3, 4");
}

// Returns an empty text when there is no valid start date, which beforeRows() takes as nothing to
// add up.
QString ConEmpAdtScreen::openingStatement(const QueryContext& c) const
{
    const QDate lower = c.params.date(QStringLiteral("txtDataInicial"));
    if (!lower.isValid())
        return {};
    // The comparison is strict, so movements on the start day are not part of the opening balance.
    // Sums are kept apart by date, sign and currency, since beforeRows() converts each at its own
    // day and applies the sign itself.
    return QStringLiteral("SELECT ") + kAccountKey
        + QStringLiteral(", MOVIMENTOBANCO.DATA AS DataConv, MOVIMENTOBANCO.SINAL AS Sinal, BANCO.MOEDA AS Moeda, "
                         "SUM(MOVIMENTOBANCO.VALOR) AS ValorMov FROM MOVIMENTOBANCO, BANCO, ")
        + kAccountTables + QStringLiteral(" WHERE ")
        + andJoin(QStringList{kMovementJoin, QStringLiteral("MOVIMENTOBANCO.DATA < ") + c.dialect.sqlDate(lower)}
                  + accountConditions(c))
        + QStringLiteral(" GROUP BY ") + kAccountGroup
        + QStringLiteral(", MOVIMENTOBANCO.DATA, MOVIMENTOBANCO.SINAL, BANCO.MOEDA");
}

// Joins up to three SELECTs with the same twelve-column tail after the account key omitted
// nowhere.
QString ConEmpAdtScreen::statement(const QueryContext& c) const
{
    const ScreenParams& p = c.params;
    const Dialect& d = c.dialect;
    const QStringList accounts = accountConditions(c);
    // Each part gives the same columns: the four key columns, TIPO as 5, Numero as 10 and DataVer
    // as 11, which the closing ORDER BY refers to. Sorting by TIPO and then by date puts movements
    // first and, within each pending kind, overdue rows before future ones, the order that
    // beforeRow() counts on.
    QStringList parts;
    // Movements are kind '1'. They return their sign in the column named Serie, where the pending
    // parts return a real series; prepareRows() looks the sign up under that name.
    if (p.checked(kSituation, Movement))
        parts << QStringLiteral("SELECT ") + kAccountKey
                     + QStringLiteral(", '1' AS TIPO, MOVIMENTOBANCO.CODIGOEMP AS CodigoEmp, MOVIMENTOBANCO.CODIGOUNIDADE AS "
                                      "CodigoUnidade, MOVIMENTOBANCO.CODIGODOCUMENTO AS CodigoDocumento, MOVIMENTOBANCO.SINAL AS "
                                      "Serie, MOVIMENTOBANCO.NUMERO AS Numero, MOVIMENTOBANCO.DATA AS DataVer, BANCO.MOEDA AS "
                                      "Moeda, MOVIMENTOBANCO.VALOR AS RESULTADO, MOVIMENTOBANCO.HISTORICO AS HIST FROM "
                                      "MOVIMENTOBANCO, BANCO, ")
                     + kAccountTables + QStringLiteral(" WHERE ")
                     + andJoin(QStringList{kMovementJoin, c.period(QStringLiteral("MOVIMENTOBANCO.DATA"))} + accounts);
    const bool overdue = p.checked(kSituation, Overdue), future = p.checked(kSituation, Future);
    if (overdue || future) {
        for (const LedgerSide* side : {&LedgerSide::payable(), &LedgerSide::receivable()}) {
            const LedgerRules r(*side, d);
            const QString I = side->instalmentTable, D = side->documentTable;
            // A pending instalment is linked to the account through company and partner, as no
            // account number is compared.
            QStringList where{r.documentJoin(), D + QStringLiteral(".CODIGOEMP = CONTA.CODIGOEMP"),
                              D + QStringLiteral(".TIPOEMPRESA = SUPAEMPR.AEMPR_TIPO"),
                              D + QStringLiteral(".CODIGOEMPRESA = SUPAEMPR.AEMPR_CODIGO"), r.documentValid(),
                              ForecastExclusion(D, p), r.open()};
            // One ticked box limits the due date; with both ticked every open instalment is wanted
            // and no limit is needed. An instalment due today counts as future, in agreement with
            // the test in beforeRow().
            if (overdue != future)
                where << I + (overdue ? QStringLiteral(".VENCIMENTO < ") : QStringLiteral(".VENCIMENTO >= ")) + d.today();
            const QString kind = side->isPayable() ? QStringLiteral("'2'") : QStringLiteral("'3'");
            // Payables come out negative, so an instalment of 300.00 is returned as -300.00 and
            // its group total is negative too.
            const QString value = QStringLiteral("SUM(") + I + QStringLiteral(".VALOR)")
                + (side->isPayable() ? QStringLiteral(" * (-1)") : QString());
            // Every pending column that is not summed has to appear here, next to the account key.
            const QString grouped = I + QStringLiteral(".CODIGOEMP, ") + I + QStringLiteral(".CODIGOUNIDADE, ") + I
                + QStringLiteral(".CODIGODOCUMENTO, ") + I + QStringLiteral(".SERIE, ") + I + QStringLiteral(".NUMERO, ") + I
                + QStringLiteral(".VENCIMENTO, ") + D + QStringLiteral(".MOEDA, ") + D + QStringLiteral(".HISTORICO");
            parts << QStringLiteral("SELECT ") + kAccountKey + QStringLiteral(", ") + kind + QStringLiteral(" AS TIPO, ") + I
                         + QStringLiteral(".CODIGOEMP AS CodigoEmp, ") + I + QStringLiteral(".CODIGOUNIDADE AS CodigoUnidade, ")
                         + I + QStringLiteral(".CODIGODOCUMENTO AS CodigoDocumento, ") + I + QStringLiteral(".SERIE AS Serie, ")
                         + I + QStringLiteral(".NUMERO AS Numero, ") + I + QStringLiteral(".VENCIMENTO AS DataVer, ") + D
                         + QStringLiteral(".MOEDA AS Moeda, ") + value + QStringLiteral(" AS RESULTADO, ") + D
                         + QStringLiteral(".HISTORICO AS HIST FROM ") + I + QStringLiteral(", ") + D + QStringLiteral(", ")
                         + kAccountTables + QStringLiteral(" WHERE ") + andJoin(where + accounts) + QStringLiteral(" GROUP BY ")
                         + kAccountGroup + QStringLiteral(", ") + grouped;
        }
    }
    // The empty result still has all the column names, so the lookups in prepareRows() work. With
    // no rows to follow, afterRows() lists the accounts and their balances.
    if (parts.isEmpty())
        // Only balances asked: the accounts alone, no row of their own.
        return QStringLiteral("SELECT ") + kAccountKey
            + QStringLiteral(", '0' AS TIPO, CONTA.CODIGOEMP AS CodigoEmp, '' AS CodigoUnidade, '' AS CodigoDocumento, "
                             "'' AS Serie, '' AS Numero, NULL AS DataVer, '' AS Moeda, 0 AS RESULTADO, '' AS HIST FROM ")
            + kAccountTables + QStringLiteral(" WHERE 1 = 0");
    // Each account's rows: kind, date, number.
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 11, 10");
}

// The order has to agree with the Col constants that readRow() and printBody() use as positions.
QList<GridColumn> ConEmpAdtScreen::columns(const QueryContext&) const
{
    return {GridColumn{QStringLiteral("Código")},
            GridColumn{QStringLiteral("Emp")},
            GridColumn{QStringLiteral("Unidade")},
            GridColumn{QStringLiteral("Documento")},
            GridColumn{QStringLiteral("Série")},
            GridColumn{QStringLiteral("Número")},
            GridColumn{QStringLiteral("Data"), Qt::AlignLeft, CellKind::Date, QStringLiteral("DD/MM/YYYY")},
            GridColumn{QStringLiteral("Valor"), Qt::AlignRight, CellKind::Number, kMask},
            GridColumn{QStringLiteral("Saldo"), Qt::AlignRight, CellKind::Number, kMask},
            GridColumn{QStringLiteral("Histórico")}};
}

// Prepares a run: clears what the previous one left, loads the accounts in statement order and
// adds up their opening balances.
void ConEmpAdtScreen::beforeRows(const QueryContext& c, RowFill& fill)
{
    // Kept for the methods that write the account lines, as they are not given the query context.
    m_run = c.params;
    m_today = c.serverDate();
    m_accounts.clear();
    // -1 means that no account is open and none is finished, so the first one to be looked at is
    // m_last + 1 = 0.
    m_current = -1;
    m_last = -1;
    m_total = 0;
    QHash<QString, int> index;
    {
        Recordset rs = session().db().query(accountsStatement(c));
        while (rs.next()) {
            Account a;
            // The parts are joined untrimmed, just as beforeRow() and the loop below join them;
            // trimming in one place alone would stop the keys from matching. Code and description
            // are trimmed for display only.
            a.key = rs.text(0) + rs.text(1) + rs.text(2) + rs.text(3);
            a.code = rs.text(3).trimmed();
            a.description = rs.text(4).trimmed();
            // Must come before the account is appended, while the size is still the position it
            // will get.
            index.insert(a.key, int(m_accounts.size()));
            m_accounts << a;
        }
    }
    // Without a start date the accounts keep the opening value they were created with.
    const QString opening = openingStatement(c);
    if (opening.isEmpty())
        return;
    Recordset rs = session().db().query(opening);
    const int date = RowFill::field(rs, QStringLiteral("DataConv"));
    const int sign = RowFill::field(rs, QStringLiteral("Sinal"));
    const int currency = RowFill::field(rs, QStringLiteral("Moeda"));
    const int value = RowFill::field(rs, QStringLiteral("ValorMov"));
    while (rs.next()) {
        const auto at = index.constFind(rs.text(0) + rs.text(1) + rs.text(2) + rs.text(3));
        if (at == index.cend())
            continue;
        // Rounded to cents first and then converted at the day of the movement. A sum that yields
        // no converted value is left out of the balance.
        const std::optional<double> v =
            fill.convertAt(roundCents(rs.number(value)), rs.text(currency).trimmed(), DayOf(rs, date, m_today));
        // Sign 2 subtracts and any other sign adds: 500.00 with sign 1 and 200.00 with sign 2 open
        // the account at 300.00.
        if (v)
            m_accounts[*at].opening += rs.text(sign).trimmed() == u"2" ? -*v : *v;
    }
}

// Looks up the column positions once, so that beforeRow() need not search by name for every row.
// The key is taken by position, as set by kAccountKey.
void ConEmpAdtScreen::prepareRows(const Recordset& rs, const QueryContext&)
{
    for (int i = 0; i < 4; ++i)
        m_key[i] = i;
    m_kind = RowFill::field(rs, QStringLiteral("TIPO"));
    m_date = RowFill::field(rs, QStringLiteral("DataVer"));
    m_currency = RowFill::field(rs, QStringLiteral("Moeda"));
    m_value = RowFill::field(rs, QStringLiteral("RESULTADO"));
    m_sign = RowFill::field(rs, QStringLiteral("Serie"));
}

// Starts an account's part of the grid with its heading and, if asked for, its opening line. The
// index must lie within m_accounts. The balance starts from the opening amount even when that line
// is not shown.
void ConEmpAdtScreen::openAccount(RowFill& fill, int index)
{
    GridModel& m = fill.model();
    const Account& a = m_accounts[index];
    m_current = index;
    // 0 stands for an account with nothing written yet; 1 is the movement, 2 to 5 the pending
    // groups and 6 the end.
    m_phase = 0;
    m_moved = false;
    m_balance = a.opening;
    const int heading = m.appendTotalRow(a.code);
    m.setCellText(heading, ColHistorico, a.description);
    if (m_run.checked(kSituation, Opening)) {
        const int row = m.appendTotalRow(label::Opening);
        m.setCellNumber(row, ColSaldo, a.opening);
    }
}

void ConEmpAdtScreen::pendingTotal(RowFill& fill)
{
    static const QStringList labels{label::OverduePayable, label::FuturePayable, label::OverdueReceivable,
                                    label::FutureReceivable};
    // Phases 2 to 5 pick labels 0 to 3: overdue and future payables, then overdue and future
    // receivables. m_phase must still be that of the group being closed.
    if (m_phase >= 2) {
        const int row = fill.model().appendTotalRow(labels[m_phase - 2]);
        fill.model().setCellNumber(row, ColValor, m_pending);
    }
    // Cleared with every group, so the next one starts from zero.
    m_pending = 0;
}

// Moves the open account to a later part of its statement: the movement
// closes with its "no movement" line when it had none, a pending group with its total.
void ConEmpAdtScreen::toPhase(RowFill& fill, int phase)
{
    if (phase == m_phase)
        return;
    // Can happen once per account, since the phase is above 1 afterwards. An account that goes
    // straight from 0 to 3 gets the line before its first pending row, and one without any rows
    // gets it on closing.
    if (m_phase <= 1 && phase > 1 && m_run.checked(kSituation, Movement) && !m_moved)
        fill.model().appendTotalRow(label::NoMovement);
    // Has to run before m_phase changes, because the label depends on the old phase.
    if (m_phase >= 2)
        pendingTotal(fill);
    m_phase = phase;
}

// Ends the open account, or does nothing if none is open, so callers need not check. Going to
// phase 6 first writes whatever line or total is still owed, which puts it above the closing
// balance.
void ConEmpAdtScreen::closeAccount(RowFill& fill)
{
    if (m_current < 0)
        return;
    toPhase(fill, 6);
    if (m_run.checked(kSituation, Closing)) {
        const int row = fill.model().appendTotalRow(label::Closing);
        fill.model().setCellNumber(row, ColSaldo, m_balance);
    }
    // Counted even when the closing line is not shown. Pending amounts never enter the balance:
    // opening 300.00, movements of 100.00 and -50.00 and a pending -80.00 still close at 350.00.
    m_total += m_balance;
    // Remembers the position, so that the search for the next account goes on from here.
    m_last = m_current;
    m_current = -1;
}

// Does all the bookkeeping for a row before its cells are written: changes account if the key
// differs, finds the phase, and updates the balance or the pending sum.
void ConEmpAdtScreen::beforeRow(const Recordset& rs, RowFill& fill)
{
    const QString key = rs.text(m_key[0]) + rs.text(m_key[1]) + rs.text(m_key[2]) + rs.text(m_key[3]);
    if (m_current < 0 || m_accounts[m_current].key != key) {
        closeAccount(fill);
        // Accounts without rows of their own come in their order.
        int next = m_last + 1;
        // Accounts passed over on the way to this row's account are opened and closed at once.
        // With m_last = 1 and a row of account 4, accounts 2 and 3 get their balances before 4 is
        // opened.
        while (next < m_accounts.size() && m_accounts[next].key != key) {
            openAccount(fill, next);
            closeAccount(fill);
            ++next;
        }
        if (next < m_accounts.size())
            openAccount(fill, next);
    }
    const QDate day = DayOf(rs, m_date, m_today);
    // Kept in a member for readRow(). It may hold no value, and then neither the balance nor the
    // pending sum changes.
    m_amount = fill.convertAt(roundCents(rs.number(m_value)), rs.text(m_currency).trimmed(), day);
    const QString kind = rs.text(m_kind).trimmed();
    const bool due = day < m_today;
    // Movements are phase 1. A payable due yesterday is 2 and one due today 3; a receivable due
    // yesterday is 4 and one due today 5.
    const int phase = kind == u"1" ? 1 : kind == u"2" ? (due ? 2 : 3) : (due ? 4 : 5);
    // Must precede the sums below. Otherwise the first amount of a new group would be added to the
    // total of the group before it.
    toPhase(fill, phase);
    if (phase == 1) {
        // Set even if the amount could not be converted, because the row itself is shown and a "no
        // movement" line would contradict it.
        m_moved = true;
        if (m_amount)
            m_balance += rs.text(m_sign).trimmed() == u"2" ? -*m_amount : *m_amount;
    } else if (m_amount) {
        m_pending += *m_amount;
    }
}

// Writes the cells of the current row from the recordset and from what beforeRow() has just worked
// out.
void ConEmpAdtScreen::readRow(const Recordset& rs, RowFill& fill)
{
    GridModel& m = fill.model();
    m.setText(ColEmp, rs.text(QStringLiteral("CodigoEmp")).trimmed());
    m.setText(ColUnidade, rs.text(QStringLiteral("CodigoUnidade")).trimmed());
    m.setText(ColDocumento, rs.text(QStringLiteral("CodigoDocumento")).trimmed());
    // For a movement this shows the sign, which the statement returns under the name Serie.
    m.setText(ColSerie, rs.text(m_sign).trimmed());
    m.setText(ColNumero, rs.text(QStringLiteral("Numero")).trimmed());
    fill.setDate(ColData, rs, m_date);
    fill.setAmount(ColValor, m_amount);
    // Only movements carry a running balance; pending rows leave the cell empty because they do
    // not change it.
    if (m_phase == 1)
        m.setNumber(ColSaldo, m_balance);
    m.setText(ColHistorico, rs.text(QStringLiteral("HIST")).trimmed());
}

void ConEmpAdtScreen::afterRows(const QueryContext&, RowFill& fill)
{
    // Comes first, since it flushes the last account's open group and sets m_last, from which the
    // loop goes on. If there were no rows at all, the loop starts at account 0.
    closeAccount(fill);
    for (int next = m_last + 1; next < m_accounts.size(); ++next) {
        openAccount(fill, next);
        closeAccount(fill);
    }
    // Adds up the closing balances of all accounts: 350.00 and 120.00 give 470.00. With no account
    // there is no such line.
    if (!m_accounts.isEmpty()) {
        const int row = fill.model().appendTotalRow(label::QueryClosing);
        fill.model().setCellNumber(row, ColSaldo, m_total);
    }
}

QString ConEmpAdtScreen::printTitle(const ScreenParams& p) const
{
    const QDate lower = p.date(QStringLiteral("txtDataInicial")), upper = p.date(QStringLiteral("txtDataFinal"));
    const auto text = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    QString title = definition().reportTitle + p.code(QStringLiteral("txtMoeda"));
    // A date that is not valid counts as a limit not given, which leads to the open-ended wordings
    // and, without either date, to "all records".
    if (lower.isValid() && upper.isValid())
        title += QStringLiteral(" DE ") + text(lower) + QStringLiteral(" ATÉ ") + text(upper);
    else if (lower.isValid())
        title += QStringLiteral(" A PARTIR DE ") + text(lower);
    else if (upper.isValid())
        title += QStringLiteral(" ATÉ ") + text(upper);
    else
        title += QStringLiteral(" - TODOS OS REGISTROS");
    return title + (p.checked(kForecast) ? QStringLiteral(" COM DOCTOS. DE PREVISÃO") : QStringLiteral(" SEM DOCTOS. DE PREVISÃO"));
}

QStringList ConEmpAdtScreen::parameterLines(const ScreenParams& p) const
{
    const ScreenDefinition& d = definition();
    QString status = QStringLiteral("CONTAS  : ");
    if (p.checked(kStatus, 0))
        status += QStringLiteral("ATIVAS ");
    if (p.checked(kStatus, 1))
        status += QStringLiteral("INATIVAS ");
    QString situations;
    const bool opening = p.checked(kSituation, Opening), closing = p.checked(kSituation, Closing);
    // Both balances together are printed as one phrase. A closing balance alone is added at the
    // end, after movement and pending records, which follows the order of the statement itself.
    if (opening && closing)
        situations += QStringLiteral("SALDO NO PERÍODO ");
    else if (opening)
        situations += QStringLiteral("SALDO NA DATA INICIAL ");
    if (p.checked(kSituation, Movement))
        situations += QStringLiteral("MOVIMENTO NO PERÍODO ");
    if (p.checked(kSituation, Overdue) || p.checked(kSituation, Future)) {
        situations += QStringLiteral("REGISTROS PENDENTES ");
        if (p.checked(kSituation, Overdue))
            situations += QStringLiteral("EM ATRASO ");
        if (p.checked(kSituation, Future))
            situations += QStringLiteral("FUTUROS ");
    }
    if (closing && !opening)
        situations += QStringLiteral("SALDO NA DATA FINAL ");
    return {QStringLiteral("EMPRESA: ") + RangeLower(d, p, QStringLiteral("Empresa")) + u'-'
                + RangeUpper(d, p, QStringLiteral("Empresa")),
            status, situations};
}

QStringList ConEmpAdtScreen::columnHeadings(const ScreenParams&) const
{
    return {kFirstHeading, kSecondHeading};
}

void ConEmpAdtScreen::printTotals(PrintContext&)
{
    // The statement ends with its own "SALDO FINAL DA CONSULTA " line.
}

// Prints the grid row by row, with total rows laid out apart from detail rows. Returns false if
// the user stops it, which is tested before each row, and true when it reaches the end.
bool ConEmpAdtScreen::printBody(PrintContext& context)
{
    const GridModel& m = model();
    // Both words have five letters, so the start plus 4 is the position of their last letter, and
    // amounts end right below it. If the word were missing, indexOf would give -1 and the column
    // would end at 3.
    const int balanceEnd = int(kFirstHeading.indexOf(QStringLiteral("SALDO"))) + 4;
    const int valueEnd = int(kSecondHeading.indexOf(QStringLiteral("VALOR"))) + 4;
    // Gives an empty text for a cell without a number, which leaves a missing amount blank instead
    // of printing 0,00 or 0.00.
    const auto amount = [&](int row, int column) {
        return m.cellIsNumber(row, column) ? FormatNumber(m.cellValue(row, column).toDouble(), kPrintMask) : QString();
    };
    for (int row = 0; row < m.rowCount(); ++row) {
        if (context.stopRequested())
            return false;
        // Headings, balances and group totals share this layout. The caption starts at the margin
        // and the other parts appear only if filled: a pending total has a value, an account
        // heading has the partner's name after the balance column.
        if (m.isTotalRow(row)) {
            PrintLine line;
            line.at(0, m.cellText(row, ColCodigo)).right(balanceEnd, amount(row, ColSaldo));
            if (m.cellIsNumber(row, ColValor))
                line.right(valueEnd, amount(row, ColValor));
            if (!m.cellText(row, ColHistorico).isEmpty())
                line.at(balanceEnd + 2, m.cellText(row, ColHistorico));
            context.line(line);
            continue;
        }
        // The widths leave one blank between the first fields: 4 + 2 ends before 7, 7 + 8 before
        // 16, 16 + 10 before 27, 27 + 3 before 31. A wider field needs the ones after it moved,
        // and the words of kSecondHeading too.
        context.line(PrintLine()
                         .at(4, Fit(m.cellText(row, ColEmp), 2))
                         .at(7, Fit(m.cellText(row, ColUnidade), 8))
                         .at(16, Fit(m.cellText(row, ColDocumento), 10))
                         .at(27, Fit(m.cellText(row, ColSerie), 3))
                         .at(31, Fit(m.cellText(row, ColNumero), 10))
                         .at(44, m.cellText(row, ColData))
                         .right(valueEnd, amount(row, ColValor))
                         .right(balanceEnd, amount(row, ColSaldo))
                         .at(balanceEnd + 2, m.cellText(row, ColHistorico)));
    }
    return true;
}

} // namespace fin
