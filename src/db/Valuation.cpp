/*
 * Values an instalment by running the shared formula templates over numbers or over SQL text. For
 * C++, read() takes the terms and due date from a row and valueAt() derives the day count; for
 * SQL, columns() supplies the same terms as expressions and valueAtSql() adds the row condition.
 */
#include "db/Valuation.h"

#include "db/Database.h"

namespace fin {

SqlTerm SqlTerm::binary(const SqlTerm& a, const char* op, const SqlTerm& b, Precedence p)
{
    // Operators of one level associate to the left: a left operand of the same
    // level reads as written, a right one needs its parentheses.
    const QString left = a.m_precedence < p ? u'(' + a.m_text + u')' : a.m_text;
    // A right operand of equal level is wrapped as well: a - (b + c) would otherwise read a - b +
    // c. Terms from group() are Atoms and gain no second pair.
    const QString right = b.m_precedence <= p ? u'(' + b.m_text + u')' : b.m_text;
    return SqlTerm(left + QLatin1String(op) + right, p);
}

ValuedAmounts<double> ValuationRule::valueAt(const InstalmentFields& instalment, const QDate& at)
{
    // Due on the 10th: valued on the 10th gives 0, on the 13th gives 3. daysTo() returns 0 if
    // either date is invalid, so a missing due date counts as not yet due.
    const double days = double(instalment.due.daysTo(at));
    return valuation::valued(instalment.terms, days, days > 0);
}

InstalmentTerms<SqlTerm> ValuationRule::columns(const LedgerRules& rules)
{
    const auto col = [&](const char* name) { return SqlTerm(rules.inst(QLatin1String(name))); };
    InstalmentTerms<SqlTerm> t;
    t.valor = col("Valor");
    t.outroC = col("ValorOutroC");
    t.outroD = col("ValorOutroD");
    for (const QString& tax : rules.side().taxColumns)
        t.taxes << SqlTerm(rules.inst(tax));
    t.descontoP = col("ValorDescontoP");
    t.percentualDesctP = col("PercentualDesctP");
    t.multaP = col("ValorMultaP");
    t.percentualMultaP = col("PercentualMultaP");
    t.percentualJurosP = col("PercentualJurosP");
    return t;
}

ValuationPart ValuationRule::valueAtSql(const LedgerRules& rules, const QString& dateExpr, bool overdue)
{
    const QString days = rules.dialect().wholeDaysBetween(rules.inst(QStringLiteral("Vencimento")), dateExpr);
    ValuationPart part;
    part.condition = days + (overdue ? QStringLiteral(" > 0") : QStringLiteral(" <= 0"));
    // The day expression enters as an Atom, so it is multiplied without added parentheses and must
    // already stand as a single operand.
    part.amounts = valuation::valued(columns(rules), SqlTerm(days), overdue);
    return part;
}

ValuationPart ValuationRule::notDueSql(const LedgerRules& rules, const QString& dateExpr)
{
    return valueAtSql(rules, dateExpr, false);
}

ValuationPart ValuationRule::overdueSql(const LedgerRules& rules, const QString& dateExpr)
{
    return valueAtSql(rules, dateExpr, true);
}

InstalmentFields ValuationRule::read(const Recordset& row, const LedgerSide& side)
{
    const auto n = [&](const char* name) { return row.number(QLatin1String(name)); };
    InstalmentFields f;
    f.terms.valor = n("Valor");
    f.terms.outroC = n("ValorOutroC");
    f.terms.outroD = n("ValorOutroD");
    // Same tax order as columns(), so both evaluations subtract in the same sequence.
    for (const QString& tax : side.taxColumns)
        f.terms.taxes << row.number(tax);
    f.terms.descontoP = n("ValorDescontoP");
    f.terms.percentualDesctP = n("PercentualDesctP");
    f.terms.multaP = n("ValorMultaP");
    f.terms.percentualMultaP = n("PercentualMultaP");
    f.terms.percentualJurosP = n("PercentualJurosP");
    f.due = row.dateTime(QStringLiteral("Vencimento")).date();
    return f;
}

} // namespace fin
