#pragma once
// The value of an open instalment if it were settled at a given date, written
// once and evaluated two ways: in C++ over the instalment's fields, and as SQL
// fragments for the statements that value every row on the server.
//
// Let N be the open net value (Valor + ValorOutroC - ValorOutroD - the side's
// withheld taxes) and D the whole days from the due date to the valuation date.
//   not yet due (D <= 0): discount = ValorDescontoP + N * PercentualDesctP / 100,
//                          no interest, no fine, value = N - discount;
//   overdue (D > 0):      no discount, interest = N * PercentualJurosP / 100 * D,
//                          fine = ValorMultaP + N * PercentualMultaP / 100,
//                          value = N + interest + fine.
//
// The formulas are templates over the value type: `double` evaluates them,
// `SqlTerm` writes them as SQL text. The text keeps the tree of the C++
// expression (every operand that would parse otherwise is parenthesized), so
// the engine computes each amount in the same order of operations as C++.
#include "db/LedgerRules.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fin {

class Recordset;

// An SQL expression with the precedence of its outermost operator.
class SqlTerm {
public:
    enum Precedence { Additive = 1, Multiplicative = 2, Atom = 3 };
    SqlTerm() = default;
    explicit SqlTerm(QString text, Precedence precedence = Atom) : m_text(std::move(text)), m_precedence(precedence) {}
    // A whole number constant ("0", "100").
    static SqlTerm constant(int value) { return SqlTerm(QString::number(value)); }

    const QString& text() const { return m_text; }
    Precedence precedence() const { return m_precedence; }

    friend SqlTerm operator+(const SqlTerm& a, const SqlTerm& b) { return binary(a, " + ", b, Additive); }
    friend SqlTerm operator-(const SqlTerm& a, const SqlTerm& b) { return binary(a, " - ", b, Additive); }
    friend SqlTerm operator*(const SqlTerm& a, const SqlTerm& b) { return binary(a, " * ", b, Multiplicative); }
    friend SqlTerm operator/(const SqlTerm& a, const SqlTerm& b) { return binary(a, " / ", b, Multiplicative); }

private:
    static SqlTerm binary(const SqlTerm& a, const char* op, const SqlTerm& b, Precedence p);

    QString m_text;
    Precedence m_precedence = Atom;
};

// Parentheses around a term; nothing for a number.
inline SqlTerm group(const SqlTerm& t) { return SqlTerm(u'(' + t.text() + u')'); }
inline double group(double x) { return x; }

template <class V> V constantOf(int value);
template <> inline double constantOf<double>(int value) { return value; }
template <> inline SqlTerm constantOf<SqlTerm>(int value) { return SqlTerm::constant(value); }

// The planned terms of one instalment, as numbers or as column expressions.
template <class V>
struct InstalmentTerms {
    V valor{}, outroC{}, outroD{};
    QList<V> taxes;                 // the side's withheld taxes, in LedgerSide::taxColumns order
    V descontoP{}, percentualDesctP{};
    V multaP{}, percentualMultaP{};
    V percentualJurosP{};
};

// The amounts of one instalment valued at a date.
template <class V>
struct ValuedAmounts {
    V days{};                       // whole days late at the date (negative before the due date)
    V taxes{}, deductions{}, additions{};
    V discount{}, interest{}, fine{};
    V value{};                      // what the instalment is worth at the date
};

namespace valuation {

template <class V>
V taxSum(const InstalmentTerms<V>& t)
{
    if (t.taxes.isEmpty())
        return constantOf<V>(0);
    V sum = t.taxes.front();
    for (qsizetype i = 1; i < t.taxes.size(); ++i)
        sum = sum + t.taxes[i];
    return group(sum);
}

template <class V>
V openNet(const InstalmentTerms<V>& t)
{
    V net = t.valor + t.outroC - t.outroD;
    for (const V& tax : t.taxes)
        net = net - tax;
    return group(net);
}

template <class V>
V plannedDiscount(const InstalmentTerms<V>& t)
{
    return group(t.descontoP + openNet(t) * t.percentualDesctP / constantOf<V>(100));
}

template <class V>
V plannedFine(const InstalmentTerms<V>& t)
{
    return group(t.multaP + openNet(t) * t.percentualMultaP / constantOf<V>(100));
}

template <class V>
V plannedInterest(const InstalmentTerms<V>& t, const V& days)
{
    return group(openNet(t) * t.percentualJurosP / constantOf<V>(100) * days);
}

// The amounts at a date `days` after the due date, for the part that `overdue` names.
template <class V>
ValuedAmounts<V> valued(const InstalmentTerms<V>& t, const V& days, bool overdue)
{
    ValuedAmounts<V> a;
    a.days = days;
    a.taxes = taxSum(t);
    a.deductions = t.outroD;
    a.additions = t.outroC;
    a.discount = overdue ? constantOf<V>(0) : plannedDiscount(t);
    a.interest = overdue ? plannedInterest(t, days) : constantOf<V>(0);
    a.fine = overdue ? plannedFine(t) : constantOf<V>(0);
    a.value = overdue ? group(openNet(t) + a.interest + a.fine) : group(openNet(t) - a.discount);
    return a;
}

} // namespace valuation

// The fields of one instalment as read from a row.
struct InstalmentFields {
    InstalmentTerms<double> terms;
    QDate due;
};

// One part of a valuing statement: the rows it takes and its select expressions.
struct ValuationPart {
    QString condition;              // whole days late at the date <= 0 / > 0
    ValuedAmounts<SqlTerm> amounts; // select expressions (text())
};

class ValuationRule {
public:
    // The C++ value at `at`: not due on the due date itself, overdue from the next day.
    static ValuedAmounts<double> valueAt(const InstalmentFields& instalment, const QDate& at);

    // The two parts of a statement valuing the rows at `dateExpr` (an SQL date
    // expression: a literal of the dialect, or the current date): the rows not yet due
    // and the overdue rows, to be joined by UNION ALL, since the statements have
    // no CASE. Columns are those of `rules` (its instalment table name or alias).
    static ValuationPart notDueSql(const LedgerRules& rules, const QString& dateExpr);
    static ValuationPart overdueSql(const LedgerRules& rules, const QString& dateExpr);
    static ValuationPart valueAtSql(const LedgerRules& rules, const QString& dateExpr, bool overdue);

    // The planned terms of a side as column expressions of `rules`.
    static InstalmentTerms<SqlTerm> columns(const LedgerRules& rules);
    // The planned terms and due date of the current row of a recordset that
    // selects the instalment's columns under their own names (Valor, ValorOutroC,
    // the side's taxes, ValorDescontoP, ..., Vencimento).
    static InstalmentFields read(const Recordset& row, const LedgerSide& side);
};

} // namespace fin
