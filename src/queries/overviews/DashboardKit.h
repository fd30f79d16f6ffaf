#pragma once
// What the two company dashboards share: the month's manual bank entries and
// their list, the unit list of a figure, the intra-group test, day limits.
#include "db/CompanyScope.h"
#include "db/LedgerRules.h"
#include "pickers/frmGridallUnidade.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace fin {

class GridModel;
class PrintContext;
class RateTable;
class Recordset;

namespace overview {

// The scope option of the dashboards, their band fields (txtValor30 ... txtValor999,
// each with its column index) and their cash fields ("Recebidos" then "Pagos":
// today, the month, today and the month through the banks).
QString scopeOption();
const QStringList& bandFields();
const QStringList& cashFields();

QString dayStart(const Dialect& d, const QDate& day);   // the day at 00:00:00
QString dayEnd(const Dialect& d, const QDate& day);     // the day at 23:59:59
QDate monthStart(const QDate& day);

// A document whose partner is a group company (its partner key is an EMPRESA row's own).
QString intraGroup(const LedgerRules& rules);

// The bank entries of [first, next) by date and bank currency: kind 0 manual
// credits, 1 manual debits, 2 CPMF debits. Amounts as stored (positive).
QString movementStatement(const Dialect& d, const CompanyScope& scope, int kind, const QDate& first, const QDate& next);
// Receipts (credits) and payments (debits and CPMF) through the banks today
// and in today's month, each entry converted at its date.
struct BankMonth {
    double receivedToday = 0, receivedMonth = 0, paidToday = 0, paidMonth = 0;
};
BankMonth readBankMonth(const Dialect& d, const CompanyScope& scope, const QDate& today, const QString& currency,
                        RateTable& rates);
// The entries behind a "(Bancos)" figure for frmConsLancBanco: BankEntryColumns
// by name, payments negated, over the same days.
QString bankEntriesSql(const Dialect& d, const CompanyScope& scope, bool receipts, const QDate& first, const QDate& next);

// The totals per company, unit and currency of a side under a figure's
// condition ("AND ..." on the side's instalment and document tables).
QString unitTotalsSql(const LedgerRules& rules, const CompanyScope& scope, const QString& condition);
// "Consulta total a receber por Empresa/Unidade" and its three siblings.
QString unitTotalsCaption(bool receivable, bool settled);
// Runs the statement into the unit list and shows it.
bool openUnitTotals(QWidget* window, const QString& caption, const UnitTotalsParams& params, const QString& sql);

// The bank list's lines: one per agency and account of the statement's rows
// (CodigoAgencia, NomeAgencia, CodigoConta, NomeConta), each row's amount as
// `amount` gives it (none: the row adds nothing), summed.
void fillAccountLines(GridModel& model, const QString& sql, const std::function<std::optional<double>(const Recordset&)>& amount);

// Printed sections of both dashboards, each figure's text from `text`.
using FigureText = std::function<QString(const QString& field)>;
// The "Hoje / No Mês / (Em Bancos)" heading and the "Recebidos" and "Pagos" lines.
void printCashLines(PrintContext& context, const FigureText& text);
// The days heading and two lines of the seven bands: fields txtValor30(i) ... txtValor999(i).
void printBandLines(PrintContext& context, const FigureText& text, const QString& firstCaption, int firstIndex,
                    const QString& secondCaption, int secondIndex);
// The bank grid's lines after its two headings; false when the user stopped the run.
bool printBankLines(PrintContext& context, const GridModel& model, const QString& title, const QString& heading);

} // namespace overview
} // namespace fin
