#pragma once
// The valuation of open instalments at a date X as the valued positions and
// their printed reports use it, written once for SQL and for C++.
//
// D is the whole days from the due date to the day X (never to X 23:59:59).
// An instalment is valued by the rule of Valuation.h: its planned discount
// while D <= 0, its planned fine plus the planned interest of one day times D
// once D > 0. A payable already in a payment instrument (a BORDERO,
// CREDITOCONTA or CHEQUE row with its instalment key, optionally only one
// printed by a given day) is "linked": it keeps the amounts stored on the
// instalment at its payment (ValorDesconto, ValorJuros, ValorMulta) whatever D,
// so its value is the open net + stored interest + stored fine - stored discount.
// The instrument tests are EXISTS conditions, so an instalment in several
// instruments is listed once.
#include "db/Valuation.h"

#include <QDate>
#include <QList>
#include <QString>

namespace fin {

// The amounts stored on an instalment: discount, interest and fine.
template <class V>
struct StoredTerms {
    V desconto{}, juros{}, multa{};
};

namespace valuation {

// The planned interest of one day late.
template <class V>
V interestPerDay(const InstalmentTerms<V>& t)
{
    return group(openNet(t) * t.percentualJurosP / constantOf<V>(100));
}

// The amounts of a linked instalment: the stored terms as they stand.
template <class V>
ValuedAmounts<V> linked(const InstalmentTerms<V>& t, const StoredTerms<V>& s, const V& days)
{
    ValuedAmounts<V> a;
    a.days = days;
    a.taxes = taxSum(t);
    a.deductions = t.outroD;
    a.additions = t.outroC;
    a.discount = s.desconto;
    a.interest = s.juros;
    a.fine = s.multa;
    a.value = group(openNet(t) + s.juros + s.multa - s.desconto);
    return a;
}

} // namespace valuation

// Which part of a valuing statement a row comes from.
enum class ValuedPart { NotDue, Overdue, Linked };

// One part of a valuing statement: its conditions (days and instruments, joined
// by " AND ") and its select expressions. `linkedFlag` is "'N'" or "'S'" on
// payables (the Vinculado column), empty on receivables.
struct ValuationAtPart {
    ValuedPart kind = ValuedPart::NotDue;
    QString condition;
    QString linkedFlag;
    ValuedAmounts<SqlTerm> amounts;
};

// The per-day terms of a retroactive row: interest of one day, discount and
// fine; planned for an unlinked row, stored for a linked one.
template <class V>
struct DayTerms {
    V interestPerDay{}, discount{}, fine{};
};

class ValuationAt {
public:
    // `x` is the valuation date; `printedBy`, when valid, links only
    // instruments printed by the end of that day (else any instrument row).
    ValuationAt(const LedgerRules& rules, const QDate& x, const QDate& printedBy = {});

    const LedgerRules& rules() const { return m_rules; }
    const QDate& date() const { return m_x; }

    // Whole days from the due date to X.
    QString days() const;
    // Whether the side has payment instruments (payables).
    bool hasInstruments() const { return m_rules.side().isPayable(); }
    // "( EXISTS (... BORDERO ...) OR EXISTS (... CREDITOCONTA ...) OR EXISTS (... CHEQUE ...) )"
    QString inInstrument() const;
    // "NOT EXISTS (...) AND NOT EXISTS (...) AND NOT EXISTS (...)"
    QString inNoInstrument() const;

    // The parts of a statement that values every open row at X, to be joined by
    // UNION ALL: not due and overdue (in no instrument on payables), then linked
    // on payables.
    QList<ValuationAtPart> parts() const;
    ValuationAtPart part(ValuedPart kind) const;

    // The per-day terms as select expressions: planned, or stored when linked.
    DayTerms<SqlTerm> dayTermsSql(bool linked) const;
    // The stored terms as column expressions.
    StoredTerms<SqlTerm> storedColumns() const;

    // C++: the amounts of one instalment at `x`; `stored` given: linked.
    static ValuedAmounts<double> valueAt(const InstalmentFields& instalment, const QDate& x,
                                         const StoredTerms<double>* stored = nullptr);
    static DayTerms<double> dayTerms(const InstalmentFields& instalment, const StoredTerms<double>* stored = nullptr);
    // The value at D days from the per-day terms of a row: net - discount while
    // D <= 0, net + interest of a day x D + fine after; linked rows take their
    // stored terms as they stand (interest not multiplied by D).
    static double forecast(double net, const DayTerms<double>& terms, double days, bool linked);
    // The stored terms of the current row (ValorDesconto, ValorJuros, ValorMulta).
    static StoredTerms<double> readStored(const Recordset& row);

private:
    QString instrumentExists(const QString& table) const;

    LedgerRules m_rules;
    QDate m_x;
    QDate m_printedBy;
};

// The instrument tables that link a payable, in the order the statements test them.
const QStringList& paymentInstrumentTables();

} // namespace fin
