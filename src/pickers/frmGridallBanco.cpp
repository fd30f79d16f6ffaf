/*
 * Shows and prints one bank's balances per agency and account, and opens the entries behind a
 * balance. The overview that creates the window passes its settings through setParams(), which
 * keeps them in hidden fields; printing and the double-click read them back through params() at
 * the moment they need them. A double-click turns the row's agency and account codes into a UNION
 * statement for the entries viewer, while print() formats the same grid rows into fixed-width
 * lines and adds its own grand total.
 */
#include "pickers/frmGridallBanco.h"

#include "db/Schema.h"
#include "pickers/DialogConventions.h"
#include "pickers/ViewerSupport.h"
#include "pickers/frmConsLancBanco.h"
#include "platform/Grid.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"

#include <QPushButton>

namespace fin {

namespace {

const QString kHeading =
    QStringLiteral("AGÊNCIA                                   CONTA                                                SALDO");
// Print positions shared with kHeading: the account starts after 42 characters and the balance
// ends at the 100th. Changing one of them means realigning the heading text as well.
constexpr int kAccountColumn = 42;
constexpr int kBalanceEnd = 100;

QString bankLiteral(const Dialect& d, const QString& column, const QString& value)
{
    // The code is padded to the declared width of its own column before it is quoted, so a code
    // trimmed for display still compares with the column's padded form.
    return d.sqlText(padCode(value, columnWidth(QStringLiteral("MOVIMENTOBANCO"), column)));
}

QString balanceLine(const QString& left, double balance)
{
    const QString value = FormatNumber(balance, kViewerAmountMask);
    // The left part gets whatever width the balance leaves, which keeps the amounts aligned on
    // their last digit: a balance of 8 characters leaves 92 for the text, one of 12 leaves 88.
    return FitText(left, kBalanceEnd - int(value.size())) + value;
}

double balanceOf(const GridModel& model, int row)
{
    return cellNumber(model, row, 4);
}

} // namespace

// Builds the same SELECT twice, once for each Sinal, and joins the halves with UNION ALL. No entry
// can be in both halves, and a plain UNION would merge entries that happen to be equal in every
// column. Both halves must keep the same column order, because the closing ORDER BY sorts the
// whole union by position.
QString AccountEntriesSql(const BankBalanceParams& p, const QString& agency, const QString& account,
                          const QString& company, const QString& user, const QDate& today, const Dialect& d)
{
    const auto part = [&](const QString& sign) {
        // The stored sign is a separate column, so the "2" half negates the amount: 150.00 comes
        // out as -150.00 and the entries can be added up directly.
        const QString value = sign == u"2" ? QStringLiteral("(MOVIMENTOBANCO.Valor * -1)")
                                           : QStringLiteral("MOVIMENTOBANCO.Valor");
        QStringList where;
        // Without this condition the entries of every company the user has a PERMISSAO row for are
        // listed; that join below applies in either case.
        if (p.companyOnly == u"S")
            where << QStringLiteral("MOVIMENTOBANCO.CodigoEmp = ") + bankLiteral(d, QStringLiteral("CodigoEmp"), company);
        where << QStringLiteral("MOVIMENTOBANCO.CodigoBanco = ") + bankLiteral(d, QStringLiteral("CodigoBanco"), p.bank)
              << QStringLiteral("MOVIMENTOBANCO.CodigoAgencia = ") + bankLiteral(d, QStringLiteral("CodigoAgencia"), agency)
              << QStringLiteral("MOVIMENTOBANCO.CodigoConta = ") + bankLiteral(d, QStringLiteral("CodigoConta"), account)
              << QStringLiteral("MOVIMENTOBANCO.Sinal = '") + sign + u'\''
              << QStringLiteral("BANCO.CodigoEmp = MOVIMENTOBANCO.CodigoEmp")
              << QStringLiteral("BANCO.Codigo = MOVIMENTOBANCO.CodigoBanco")
              << QStringLiteral("PERMISSAO.CodigoEmp = MOVIMENTOBANCO.CodigoEmp")
              << QStringLiteral("PERMISSAO.Matricula = ")
                     + d.sqlText(padCode(user, columnWidth(QStringLiteral("PERMISSAO"), QStringLiteral("Matricula"))));
        // NULL needs its own test because NULL <> 'S' is not true in SQL, which would drop entries
        // with an empty Manual. EXISTS keeps an entry single even when it settled several
        // instalments; a join would repeat it. The day's limits are inclusive, from 00:00:00 to
        // 23:59:59.
        if (p.screen == u"frmConEmpGerMes") {
            // Receipts of the day: entries not typed by hand that settled a receivable instalment today.
            where << QStringLiteral("(MOVIMENTOBANCO.Manual IS NULL OR MOVIMENTOBANCO.Manual <> 'S')")
                  << QStringLiteral(
                         "EXISTS (SELECT PARCELAR.CodigoEmp FROM PARCELAR WHERE PARCELAR.CodigoEmp = MOVIMENTOBANCO.CodigoEmp"
                         " AND PARCELAR.BancoRecebimento = MOVIMENTOBANCO.CodigoBanco"
                         " AND PARCELAR.AgenciaRecebimento = MOVIMENTOBANCO.CodigoAgencia"
                         " AND PARCELAR.ContaRecebimento = MOVIMENTOBANCO.CodigoConta"
                         " AND PARCELAR.DoctoRecebimento = MOVIMENTOBANCO.CodigoDocumento"
                         " AND PARCELAR.NumeroRecebimento = MOVIMENTOBANCO.Numero"
                         " AND (MOVIMENTOBANCO.Data = PARCELAR.Movimento OR MOVIMENTOBANCO.Data = PARCELAR.Recebimento)"
                         " AND PARCELAR.Recebimento >= %1 AND PARCELAR.Recebimento <= %2)")
                         .arg(d.sqlDateTime(QDateTime(today, QTime(0, 0, 0))),
                              d.sqlDateTime(QDateTime(today, QTime(23, 59, 59))));
        }
        // arg() fills only the select list, before the conditions are appended, so a percent sign
        // inside a code or a date literal is never taken for a placeholder.
        return QStringLiteral(
                   "SELECT MOVIMENTOBANCO.CodigoEmp AS CodigoEmp, MOVIMENTOBANCO.CodigoBanco AS CodigoBanco,"
                   " MOVIMENTOBANCO.CodigoAgencia AS CodigoAgencia, MOVIMENTOBANCO.CodigoConta AS CodigoConta,"
                   " MOVIMENTOBANCO.CodigoDocumento AS CodigoDocumento, MOVIMENTOBANCO.Numero AS Numero,"
                   " MOVIMENTOBANCO.Data AS Data, BANCO.Moeda AS Moeda, %1 AS Valor,"
                   " MOVIMENTOBANCO.Historico AS Historico, MOVIMENTOBANCO.CodigoUnidade AS CodigoUnidade,"
                   " MOVIMENTOBANCO.Aplicacao AS Aplicacao, MOVIMENTOBANCO.Categoria AS Categoria,"
                   " MOVIMENTOBANCO.Contabilizado AS Contabilizado, MOVIMENTOBANCO.Transferencia AS Transferencia,"
                   " MOVIMENTOBANCO.Adiantamento AS Adiantamento, MOVIMENTOBANCO.CreditoCheque AS CreditoCheque,"
                   " MOVIMENTOBANCO.Manual AS Manual, MOVIMENTOBANCO.Sinal AS Sinal"
                   " FROM MOVIMENTOBANCO, PERMISSAO, BANCO WHERE ")
                   .arg(value)
            + where.join(QStringLiteral(" AND "));
    };
    // Newest entries first within each account (column 7 is the entry's date).
    return part(QStringLiteral("1")) + QStringLiteral(" UNION ALL ") + part(QStringLiteral("2"))
        + QStringLiteral(" ORDER BY 1, 2, 3, 4, 7 DESC");
}

QString BankBalancePrintTitle(const BankBalanceParams& p)
{
    QString title = p.screen == u"frmConEmpGerMes"
        ? QStringLiteral("CONSULTA RECEBIMENTOS NO DIA POR AGÊNCIA/CONTA CORRENTE")
        : QStringLiteral("CONSULTA POR AGÊNCIA/CONTA CORRENTE");
    if (p.companyOnly == u"S")
        title += QStringLiteral(" NA EMPRESA");
    return title;
}

QStringList BankBalanceHeadings(const BankBalanceParams& p, const QString& company)
{
    // The blank second line separates the bank from the column heading. The company passed in only
    // serves to look up the bank's name.
    return {QStringLiteral("BANCO : ") + p.bank + QStringLiteral(" - ") + GetBankInfo(p.bank, company), QString(),
            kHeading};
}

QString BankBalancePrintRow(const GridModel& model, int row)
{
    const auto text = [&](int c) { return model.cellText(row, c).trimmed(); };
    // The agency is fitted to 41 characters and one blank follows, so a long agency name does not
    // run into the account.
    const QString agency = FitText(text(0) + u' ' + text(1), kAccountColumn - 1) + u' ';
    return balanceLine(agency + text(2) + u' ' + text(3), balanceOf(model, row));
}

frmGridallBanco::frmGridallBanco(QWidget* caller, QWidget* parent)
    : ResultViewer(caller, QStringLiteral("&Voltar"), true, parent)
{
    setObjectName(QStringLiteral("frmGridallBanco"));
    grid()->setObjectName(QStringLiteral("GridContaCorrente"));
    for (const char* name : {"ParamBanco", "ParamMoeda", "ParamTela", "ParamEmpresa"})
        addHiddenField(this, QString::fromLatin1(name));
    // The caption is read here, once, so the overview must set DrillCaption before it creates the
    // window.
    setWindowTitle(ScreenCaption(handover().DrillCaption));
    model()->setFormat(BankBalanceLayout);
    connect(printButton(), &QPushButton::clicked, this, [this] { print(); });
    connect(grid(), &Grid::rowDoubleClicked, this, [this](int row) { openAccountEntries(row); });
}

void frmGridallBanco::setParams(const BankBalanceParams& p)
{
    setHiddenField(this, QStringLiteral("ParamBanco"), p.bank);
    setHiddenField(this, QStringLiteral("ParamMoeda"), p.currency);
    setHiddenField(this, QStringLiteral("ParamTela"), p.screen);
    setHiddenField(this, QStringLiteral("ParamEmpresa"), p.companyOnly);
}

BankBalanceParams frmGridallBanco::params() const
{
    const auto field = [this](const char* name) { return CallerFieldText(this, QString::fromLatin1(name)); };
    // The values follow the member order of BankBalanceParams. All four are strings, so a swapped
    // pair would still compile.
    return {field("ParamBanco"), field("ParamMoeda"), field("ParamTela"), field("ParamEmpresa")};
}

bool frmGridallBanco::openAccountEntries(int row)
{
    // A total row carries no single account, so it is refused like a row outside the grid.
    if (row < 0 || row >= model()->rowCount() || model()->isTotalRow(row))
        return false;
    // The server's date decides what counts as today; the local clock is used only when the server
    // gives no valid date. The date matters only for the frmConEmpGerMes statement.
    QDate today = GetServerDateTime().date();
    if (!today.isValid())
        today = QDate::currentDate();
    const SessionParams& s = session();
    return DrillDown(this, QStringLiteral("frmConsLancBanco"), kBankEntriesTitle,
                     AccountEntriesSql(params(), model()->cellText(row, 0).trimmed(),
                                       model()->cellText(row, 2).trimmed(), s.CompanyCode, s.UserId, today,
                                       s.dialect()));
}

bool frmGridallBanco::print()
{
    BusyOperation busy(this);
    const BankBalanceParams p = params();
    // A group-wide overview names the bank from any company of the group.
    const QString company = p.companyOnly == u"S" ? session().CompanyCode : QStringLiteral("SEM EMPRESA");
    ViewerPrint run(this, objectName(), {}, BankBalancePrintTitle(p), BankBalanceHeadings(p, company),
                    PageOrientation::Portrait);
    if (!run.begin())
        return false;
    double total = 0;
    for (int r = 0; r < model()->rowCount(); ++r) {
        // Total rows already in the grid are left out of the sum: balances of 100 and -30 with a
        // total row of 70 give 70, not 140.
        if (model()->isTotalRow(r))
            continue;
        run.line(BankBalancePrintRow(*model(), r));
        total += balanceOf(*model(), r);
    }
    // The count of 2 stands for the blank line and the total line that follow, so it has to change
    // if lines are added to this closing block.
    run.keep(2);
    run.line();
    run.line(balanceLine(QStringLiteral("T O T A L   G E R A L"), total));
    return run.end();
}

} // namespace fin
