/*
 * Builds the SQL parts that value open rows at a fixed date, and computes the same amounts in C++
 * for one row. parts() asks part() for each kind; on payables the instrument tests decide whether
 * a row takes planned or stored terms. In C++ the caller makes that choice, by passing stored
 * terms or a linked flag.
 */
#include "db/ValuationAt.h"

#include "db/Database.h"

namespace fin {

const QStringList& paymentInstrumentTables()
{
    static const QStringList tables{QStringLiteral("BORDERO"), QStringLiteral("CREDITOCONTA"), QStringLiteral("CHEQUE")};
    return tables;
}

ValuationAt::ValuationAt(const LedgerRules& rules, const QDate& x, const QDate& printedBy)
    : m_rules(rules), m_x(x), m_printedBy(printedBy)
{
}

QString ValuationAt::days() const
{
    return m_rules.dialect().wholeDaysBetween(m_rules.inst(QStringLiteral("Vencimento")), m_rules.dialect().sqlDate(m_x));
}

QString ValuationAt::instrumentExists(const QString& table) const
{
    QStringList key;
    for (const QString& c : m_rules.side().instalmentKey)
        key << table + u'.' + c + QStringLiteral(" = ") + m_rules.inst(c);
    QString s = QStringLiteral("EXISTS ( SELECT 1 FROM ") + table + QStringLiteral(" WHERE ")
        + key.join(QStringLiteral(" AND "));
    // The limit is the last second of the day, so an instrument printed that afternoon still
    // counts. A row whose Impressao is NULL fails the comparison and does not link the payable.
    if (m_printedBy.isValid())
        s += QStringLiteral(" AND ") + table + QStringLiteral(".Impressao <= ")
            + m_rules.dialect().sqlDateTime(QDateTime(m_printedBy, QTime(23, 59, 59)));
    return s + QStringLiteral(" )");
}

QString ValuationAt::inInstrument() const
{
    QStringList tests;
    for (const QString& t : paymentInstrumentTables())
        tests << instrumentExists(t);
    // The outer parentheses keep the OR chain whole when the condition is joined to others by AND.
    return QStringLiteral("( ") + tests.join(QStringLiteral(" OR ")) + QStringLiteral(" )");
}

// The exact negation of inInstrument(), built from the same tests. The two must change together,
// or a payable could appear twice under UNION ALL or drop out.
QString ValuationAt::inNoInstrument() const
{
    QStringList tests;
    for (const QString& t : paymentInstrumentTables())
        tests << QStringLiteral("NOT ") + instrumentExists(t);
    return tests.join(QStringLiteral(" AND "));
}

StoredTerms<SqlTerm> ValuationAt::storedColumns() const
{
    return {SqlTerm(m_rules.inst(QStringLiteral("ValorDesconto"))), SqlTerm(m_rules.inst(QStringLiteral("ValorJuros"))),
            SqlTerm(m_rules.inst(QStringLiteral("ValorMulta")))};
}

ValuationAtPart ValuationAt::part(ValuedPart kind) const
{
    ValuationAtPart p;
    p.kind = kind;
    const QString dateExpr = m_rules.dialect().sqlDate(m_x);
    // Linked rows carry no day test, since their amounts do not depend on lateness; the day count
    // is only reported. The side is not checked here: parts() requests this kind for payables
    // only.
    if (kind == ValuedPart::Linked) {
        p.condition = inInstrument();
        p.linkedFlag = QStringLiteral("'S'");
        p.amounts = valuation::linked(ValuationRule::columns(m_rules), storedColumns(), SqlTerm(days()));
        return p;
    }
    const ValuationPart v = ValuationRule::valueAtSql(m_rules, dateExpr, kind == ValuedPart::Overdue);
    p.condition = v.condition;
    p.amounts = v.amounts;
    if (hasInstruments()) {
        p.condition += QStringLiteral(" AND ") + inNoInstrument();
        p.linkedFlag = QStringLiteral("'N'");
    }
    return p;
}

QList<ValuationAtPart> ValuationAt::parts() const
{
    QList<ValuationAtPart> list{part(ValuedPart::NotDue), part(ValuedPart::Overdue)};
    if (hasInstruments())
        list << part(ValuedPart::Linked);
    return list;
}

DayTerms<SqlTerm> ValuationAt::dayTermsSql(bool linked) const
{
    if (linked) {
        const StoredTerms<SqlTerm> s = storedColumns();
        // DayTerms starts with interest, StoredTerms with discount, so the values are reordered
        // here; all are of one type and a swap would compile unnoticed.
        return {s.juros, s.desconto, s.multa};
    }
    const InstalmentTerms<SqlTerm> t = ValuationRule::columns(m_rules);
    return {valuation::interestPerDay(t), valuation::plannedDiscount(t), valuation::plannedFine(t)};
}

ValuedAmounts<double> ValuationAt::valueAt(const InstalmentFields& instalment, const QDate& x,
                                           const StoredTerms<double>* stored)
{
    if (!stored)
        return ValuationRule::valueAt(instalment, x);
    return valuation::linked(instalment.terms, *stored, double(instalment.due.daysTo(x)));
}

DayTerms<double> ValuationAt::dayTerms(const InstalmentFields& instalment, const StoredTerms<double>* stored)
{
    if (stored)
        return {stored->juros, stored->desconto, stored->multa};
    const InstalmentTerms<double>& t = instalment.terms;
    return {valuation::interestPerDay(t), valuation::plannedDiscount(t), valuation::plannedFine(t)};
}

// With net 100, interest 0.5, fine 2 and discount 5: at 0 days the result is 95, at 10 days 100 +
// 5 + 2 = 107, and linked 97.5 on any day. `net` must be the open net value, with taxes already
// taken off, for the result to match valueAt().
double ValuationAt::forecast(double net, const DayTerms<double>& terms, double days, bool linked)
{
    if (linked)
        return net + terms.interestPerDay + terms.fine - terms.discount;
    if (days <= 0)
        return net - terms.discount;
    return net + terms.interestPerDay * days + terms.fine;
}

StoredTerms<double> ValuationAt::readStored(const Recordset& row)
{
    return {row.number(QStringLiteral("ValorDesconto")), row.number(QStringLiteral("ValorJuros")),
            row.number(QStringLiteral("ValorMulta"))};
}

} // namespace fin
