/*
 * Builds SQL text for ledger conditions, amounts and ranges, and runs nothing itself. makeSide()
 * gathers what differs between receivables and payables; LedgerRules copies that descriptor, the
 * dialect and the statement's table names, then composes small fragments into larger ones, as
 * inPosition() does from documentValid() and settlement(). Planned amounts come from the valuation
 * functions, fed with the instalment's columns. RangeCondition stands apart: a factory stores the
 * bounds, and the dialect comes in when the text is written. Fragments get joined with AND, so a
 * condition holding an OR brings its own parentheses.
 */
#include "db/LedgerRules.h"

#include "db/Schema.h"
#include "db/Valuation.h"

namespace fin {

namespace {

QStringList withPartner(bool payable, QStringList columns)
{
    if (payable) {
        // Both inserts go to position 2, so the later one pushes the earlier one right: the key
        // reads CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento and so on.
        // The list must already hold two columns.
        columns.insert(2, QStringLiteral("CodigoEmpresa"));
        columns.insert(2, QStringLiteral("TipoEmpresa"));
    }
    return columns;
}

LedgerSide makeSide(LedgerKind kind)
{
    const bool pay = kind == LedgerKind::Payable;
    LedgerSide s;
    s.kind = kind;
    s.documentTable = pay ? QStringLiteral("DOCUMENTOP") : QStringLiteral("DOCUMENTOR");
    s.instalmentTable = pay ? QStringLiteral("PARCELAP") : QStringLiteral("PARCELAR");
    s.allocationTable = pay ? QStringLiteral("APLICACAOP") : QStringLiteral("APLICACAOR");
    s.observationTable = pay ? QStringLiteral("OBSERVACAOP") : QStringLiteral("OBSERVACAOR");
    s.documentKey = withPartner(pay, {QStringLiteral("CodigoEmp"), QStringLiteral("CodigoUnidade"),
                                      QStringLiteral("CodigoDocumento"), QStringLiteral("Serie"),
                                      QStringLiteral("Numero")});
    // Derived from documentKey after the partner went in, so the payable instalment key holds the
    // partner columns too.
    s.instalmentKey = s.documentKey + QStringList{QStringLiteral("Parcela")};
    // The trailing blanks belong to the values: the status has two characters and the settling
    // codes ten, and they go into the SQL without further padding.
    s.cancelledStatus = pay ? QStringLiteral("T ") : QStringLiteral("C ");
    s.cancelledInstalmentCode = pay ? QStringLiteral("PAGPARCAN ") : QStringLiteral("RECPARCAN ");
    s.cancelledDocumentCode = pay ? QStringLiteral("PAGCAN    ") : QStringLiteral("RECCAN    ");
    s.portfolioTable = pay ? QStringLiteral("FORMAPAGAMENTO") : QStringLiteral("CARTEIRA");
    s.taxColumns = QStringList{QStringLiteral("ValorIRRF"), QStringLiteral("ValorINSS"), QStringLiteral("ValorCSLL"),
                               QStringLiteral("ValorCOFINS"), QStringLiteral("ValorPIS"), QStringLiteral("ValorISS")};
    if (pay)
        s.taxColumns << QStringLiteral("ValorRURAL") << QStringLiteral("ValorRAT") << QStringLiteral("ValorSENAR");
    s.partnerTypeFrom = QStringLiteral("C");
    s.partnerTypeTo = pay ? QStringLiteral("T") : QStringLiteral("C");
    return s;
}

// Pairs the same column names on two tables or aliases: for CodigoEmp and Serie with a and b it
// gives "a.CodigoEmp = b.CodigoEmp AND a.Serie = b.Serie".
QString keyEquality(const QStringList& key, const QString& a, const QString& b)
{
    QStringList parts;
    for (const QString& c : key)
        parts << a + u'.' + c + QStringLiteral(" = ") + b + u'.' + c;
    return parts.join(QStringLiteral(" AND "));
}

// The last whole second of the day, so that "<=" takes in rows stamped at any hour of it and ">"
// starts with the next day.
QString endOfDay(const Dialect& d, const QDate& x)
{
    return d.sqlDateTime(QDateTime(x, QTime(23, 59, 59)));
}

// True when the whole text repeats one Z or one 9: "ZZZZZ" and "999" pass, "Z9" does not. The
// bound comes in padded, so "ZZZ" typed for a width of 5 arrives as "ZZZ  " and counts as a real
// bound. The empty test must come first, because front() needs a character.
bool isOpenDefault(const QString& padded)
{
    if (padded.isEmpty())
        return false;
    const QChar first = padded.front();
    return (first == u'Z' || first == u'9') && padded.count(first) == padded.size();
}

// The key's columns, concatenated when it has more than one.
QString keyExpression(const Dialect& d, const QList<RangePart>& parts)
{
    // front() needs at least one part; lowerSql() and upperSql() return before this call when
    // there are none.
    QString expr = parts.front().column;
    for (qsizetype i = 1; i < parts.size(); ++i)
        expr = d.concat(expr, parts[i].column);
    return expr;
}

// Fixed widths keep the parts of a composite key in place once they are concatenated. Unpadded,
// "1" + "23" and "12" + "3" would give the same text. Width 0 leaves the value as typed.
QString paddedBound(const RangePart& p, const QString& value)
{
    return p.width > 0 ? padCode(value, p.width) : value;
}

// The digits of a typed date ("DDMMYYYY", "DD/MM/YYYY"); empty for a blank mask.
QString dateDigits(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits.append(c);
    return digits;
}

// Gives 5 March 2024 as "05032024", the same form as the typed dates, and an empty text for an
// invalid date, which the range then reads as no bound.
QString dateDigits(const QDate& date)
{
    return date.isValid() ? QString::asprintf("%02d%02d%04d", date.day(), date.month(), date.year()) : QString();
}

} // namespace

QStringList LedgerSide::cancelCodes(CancelCodes codes) const
{
    if (codes == CancelCodes::Instalment)
        return {cancelledInstalmentCode};
    return {cancelledInstalmentCode, cancelledDocumentCode};
}

const LedgerSide& LedgerSide::receivable()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const LedgerSide side = makeSide(LedgerKind::Receivable);
    return side;
}

const LedgerSide& LedgerSide::payable()
{
    static const LedgerSide side = makeSide(LedgerKind::Payable);
    return side;
}

const LedgerSide& LedgerSide::of(LedgerKind kind)
{
    return kind == LedgerKind::Payable ? payable() : receivable();
}

// The side and the dialect are copied into members, so the object does not depend on the caller's
// arguments staying alive. When a statement aliases a table, the alias must be passed here,
// because every column is written with these names.
LedgerRules::LedgerRules(const LedgerSide& side, const Dialect& dialect, const QString& instalment,
                         const QString& document, const QString& allocation)
    : m_side(side),
      m_dialect(dialect),
      m_inst(instalment.isEmpty() ? side.instalmentTable : instalment),
      m_doc(document.isEmpty() ? side.documentTable : document),
      m_alloc(allocation.isEmpty() ? side.allocationTable : allocation)
{
}

QString LedgerRules::documentJoin() const
{
    return keyEquality(m_side.documentKey, m_inst, m_doc);
}

QString LedgerRules::allocationJoin() const
{
    return keyEquality(m_side.instalmentKey, m_alloc, m_inst);
}

// The partner's type and code are read from the header table, so the statement must include it,
// for receivables as well, although their document key has no partner.
QString LedgerRules::partnerJoin(const QString& partner) const
{
    return partner + QStringLiteral(".AEMPR_TIPO = ") + doc(QStringLiteral("TipoEmpresa")) + QStringLiteral(" AND ")
        + partner + QStringLiteral(".AEMPR_CODIGO = ") + doc(QStringLiteral("CodigoEmpresa"));
}

QString LedgerRules::open() const
{
    return inst(QStringLiteral("Recebimento IS NULL"));
}

QString LedgerRules::settled() const
{
    return inst(QStringLiteral("Recebimento IS NOT NULL"));
}

// In SQL a NULL Status makes both this test and documentCancelled() unknown, so such a document
// passes neither.
QString LedgerRules::documentValid() const
{
    return doc(QStringLiteral("Status <> ")) + m_dialect.sqlText(m_side.cancelledStatus);
}

QString LedgerRules::documentCancelled() const
{
    return doc(QStringLiteral("Status = ")) + m_dialect.sqlText(m_side.cancelledStatus);
}

QString LedgerRules::codeList(CancelCodes codes) const
{
    QStringList quoted;
    for (const QString& c : m_side.cancelCodes(codes))
        quoted << m_dialect.sqlText(c);
    return u'(' + quoted.join(QStringLiteral(", ")) + u')';
}

QString LedgerRules::settledByCancellation(CancelCodes codes) const
{
    if (codes == CancelCodes::Instalment)
        return inst(QStringLiteral("DoctoRecebimento = ")) + m_dialect.sqlText(m_side.cancelledInstalmentCode);
    return inst(QStringLiteral("DoctoRecebimento IN ")) + codeList(codes);
}

// A row whose DoctoRecebimento is NULL does not pass, as SQL takes the comparison as unknown.
// settlement() therefore puts open() beside this test when open rows are wanted too.
QString LedgerRules::notSettledByCancellation(CancelCodes codes) const
{
    if (codes == CancelCodes::Instalment)
        return inst(QStringLiteral("DoctoRecebimento <> ")) + m_dialect.sqlText(m_side.cancelledInstalmentCode);
    return inst(QStringLiteral("DoctoRecebimento NOT IN ")) + codeList(codes);
}

QString LedgerRules::settlement(Settlement which, CancelCodes codes) const
{
    switch (which) {
    case Settlement::Open: return open();
    case Settlement::Settled: return settled() + QStringLiteral(" AND ") + notSettledByCancellation(codes);
    // Leaves the switch for the return below, whose parentheses keep the OR whole when
    // inPosition() puts "documentValid() AND" in front of it.
    case Settlement::Both: break;
    }
    // An open instalment may carry no settling code at all (NULL on some servers),
    // so the code is tested on settled rows only.
    return u'(' + open() + QStringLiteral(" OR ") + notSettledByCancellation(codes) + u')';
}

QString LedgerRules::inPosition(Settlement which, CancelCodes codes) const
{
    return documentValid() + QStringLiteral(" AND ") + settlement(which, codes);
}

// The status test alone covers cancelled documents; the wider form also takes instalments whose
// settling code is a cancellation, even where the document itself is still valid.
QString LedgerRules::cancelled(bool withCancelledInstalments, CancelCodes codes) const
{
    if (!withCancelledInstalments)
        return documentCancelled();
    return u'(' + documentCancelled() + QStringLiteral(" OR ") + settledByCancellation(codes) + u')';
}

// For x = 31 March, an instalment issued on 10 March and settled on 1 April is listed, since its
// settlement lies after 31 March 23:59:59; one settled on 31 March at any hour is not.
QString LedgerRules::openAt(const QDate& x) const
{
    const QString end = endOfDay(m_dialect, x);
    const QString other = QStringLiteral("PARCCANC");
    QStringList conditions;
    conditions << doc(QStringLiteral("Emissao <= ")) + end;
    conditions << u'(' + open() + QStringLiteral(" OR ") + inst(QStringLiteral("Recebimento > ")) + end + u')';
    // FROM takes the side's real table name, since m_inst may be just an alias. The subquery needs
    // a name of its own, PARCCANC, so that the key equality ties it to the outer row instead of
    // comparing a row with itself; the outer statement must not use that name for the instalments.
    conditions << QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + m_side.instalmentTable + u' ' + other
            + QStringLiteral(" WHERE ") + keyEquality(m_side.instalmentKey, other, m_inst) + QStringLiteral(" AND ")
            + other + QStringLiteral(".DoctoRecebimento IN ") + codeList(CancelCodes::InstalmentAndDocument)
            + QStringLiteral(" AND ") + other + QStringLiteral(".Recebimento IS NOT NULL AND ") + other
            + QStringLiteral(".Recebimento <= ") + end + u')';
    return conditions.join(QStringLiteral(" AND "));
}

QString LedgerRules::gross() const
{
    return inst(QStringLiteral("Valor"));
}

// The planned amounts are those of the valuation at a date (Valuation.h), so
// that the positions and the valued positions share one definition.
QString LedgerRules::taxes() const
{
    return valuation::taxSum(ValuationRule::columns(*this)).text();
}

// With value 100, fine 2, interest 1, no additions, discount 5, taxes 10 and deductions 3, the
// result is 85. No term has a COALESCE, so a NULL in one column makes the whole amount NULL.
QString LedgerRules::net() const
{
    // The two sides list their terms in their own order.
    QStringList minus;
    if (m_side.isReceivable())
        minus << QStringLiteral("ValorDesconto") << m_side.taxColumns << QStringLiteral("ValorOutroD");
    else
        minus << m_side.taxColumns << QStringLiteral("ValorOutroD") << QStringLiteral("ValorDesconto");
    // The receivable text keeps its historical double blank before the additions.
    QString s = u'(' + inst(QStringLiteral("Valor")) + QStringLiteral(" + ") + inst(QStringLiteral("ValorMulta"))
        + QStringLiteral(" + ") + inst(QStringLiteral("ValorJuros"))
        + (m_side.isReceivable() ? QStringLiteral("  + ") : QStringLiteral(" + ")) + inst(QStringLiteral("ValorOutroC"));
    for (const QString& c : minus)
        s += QStringLiteral(" - ") + inst(c);
    // The parentheses let the amount stand as one term when a caller subtracts or multiplies it.
    return s + u')';
}

QString LedgerRules::openNet() const
{
    return valuation::openNet(ValuationRule::columns(*this)).text();
}

QString LedgerRules::plannedDiscount() const
{
    return valuation::plannedDiscount(ValuationRule::columns(*this)).text();
}

QString LedgerRules::plannedFine() const
{
    return valuation::plannedFine(ValuationRule::columns(*this)).text();
}

// The day count goes in as a ready SQL term from daysLate(at), so the interest counts the same
// days that notDueAt() and overdueAt() test.
QString LedgerRules::plannedInterest(const QDate& at) const
{
    return valuation::plannedInterest(ValuationRule::columns(*this), SqlTerm(daysLate(at))).text();
}

QString LedgerRules::allocationNet() const
{
    return u'(' + alloc(QStringLiteral("Valor")) + QStringLiteral(" + ") + alloc(QStringLiteral("ValorAcrescimo"))
        + QStringLiteral(" - ") + alloc(QStringLiteral("ValorDesconto")) + u')';
}

// Whole days in every family (Dialect::wholeDaysBetween), so that the clock's
// time of day never moves a count; today is the family's clock expression.
QString LedgerRules::daysFromDue(const QString& to, bool toIsToday) const
{
    // `to` is ignored when toIsToday is set. Due on 10 March, an instalment gives 5 for 15 March
    // and -2 for 8 March.
    return m_dialect.wholeDaysBetween(inst(QStringLiteral("Vencimento")), toIsToday ? clock() : to);
}

QString LedgerRules::daysLate() const
{
    return daysFromDue({}, true);
}

QString LedgerRules::daysLate(const QDate& at) const
{
    return daysFromDue(m_dialect.sqlDate(at), false);
}

QString LedgerRules::daysSettledLate() const
{
    return daysFromDue(inst(QStringLiteral("Recebimento")), false);
}

QString LedgerRules::daysLateOrEarly() const
{
    // COALESCE takes the settlement date and falls back to the clock while that is NULL. The clock
    // is already part of the text, hence false for toIsToday.
    return daysFromDue(QStringLiteral("COALESCE(%1, %2)").arg(inst(QStringLiteral("Recebimento")), clock()), false);
}

// The current date or date-time as the day counts take it: today(*) under
// Anywhere, where a whole-day comparison with the current date is meant.
QString LedgerRules::clock() const
{
    return m_dialect.isAnywhere() ? m_dialect.today() : m_dialect.currentDateTime();
}

// On the due date itself the count is 0, so the instalment is not yet due; overdueAt() starts one
// day later. The two conditions share no row, and a NULL due date satisfies neither.
QString LedgerRules::notDueAt(const QDate& at) const
{
    return daysLate(at) + QStringLiteral(" <= 0");
}

QString LedgerRules::overdueAt(const QDate& at) const
{
    return daysLate(at) + QStringLiteral(" > 0");
}

// No CASE in the statements: NULLIF turns a zero divisor into NULL, which every
// server divides into NULL, and COALESCE turns that into zero.
QString LedgerRules::prorated(const QString& instalmentAmount) const
{
    // Joining repeats an instalment's row for each of its lines, and the division evens that out.
    // An instalment of 100 with an amount of 10 and lines of 60 and 40 gives 20 * 100 / 200 = 10.
    // The texts are filled in by a single arg() call, so a "%" inside one of them is not taken as
    // a place marker.
    return QStringLiteral("COALESCE(SUM(%1) * SUM(%2) / NULLIF(SUM(%3), 0), 0)")
        .arg(instalmentAmount, alloc(QStringLiteral("Valor")), inst(QStringLiteral("Valor")));
}

// ---- RangeCondition ----

RangeCondition RangeCondition::code(const QString& column, const QString& lower, const QString& upper, int width)
{
    // A single code is a composite key of one part, so padding and open bounds follow the same
    // path.
    return composite({RangePart{column, width, lower, upper}});
}

RangeCondition RangeCondition::composite(const QList<RangePart>& parts)
{
    RangeCondition r;
    r.m_parts = parts;
    return r;
}

RangeCondition RangeCondition::partner(const QString& prefix, const QString& typeLower, const QString& codeLower,
                                       const QString& typeUpper, const QString& codeUpper)
{
    // Widths 1 and 5 make a six-character key: type "C" with code "12" is compared as "C12   ".
    return composite({RangePart{prefix + QStringLiteral(".TipoEmpresa"), 1, typeLower, typeUpper},
                      RangePart{prefix + QStringLiteral(".CodigoEmpresa"), 5, codeLower, codeUpper}});
}

RangeCondition RangeCondition::bank(const QString& bankColumn, const QString& agencyColumn,
                                    const QString& accountColumn, const QStringList& lower, const QStringList& upper)
{
    const QStringList columns{bankColumn, agencyColumn, accountColumn};
    const int widths[] = {3, 10, 12};
    QList<RangePart> parts;
    // value(i) gives an empty text past the end of a list, so bounds with fewer than three entries
    // leave the remaining parts blank. Columns and widths are paired by position and must keep the
    // same order.
    for (int i = 0; i < 3; ++i)
        parts << RangePart{columns[i], widths[i], lower.value(i), upper.value(i)};
    return composite(parts);
}

RangeCondition RangeCondition::dates(const QString& column, const QDate& lower, const QDate& upper)
{
    RangeCondition r;
    r.m_isDate = true;
    // Width 0 marks that nothing is to be padded; the day's first or last time is appended when
    // the SQL is written.
    r.m_parts = {RangePart{column, 0, dateDigits(lower), dateDigits(upper)}};
    return r;
}

// A text with digits that is no date reaches the dialect, which reports it.
RangeCondition RangeCondition::dates(const QString& column, const QString& lower, const QString& upper)
{
    RangeCondition r;
    r.m_isDate = true;
    r.m_parts = {RangePart{column, 0, dateDigits(lower), dateDigits(upper)}};
    return r;
}

QString RangeCondition::lowerSql(const Dialect& d) const
{
    if (m_isDate) {
        const RangePart& p = m_parts.front();
        // The digits and the time form one text, such as "05032024000000", which the dialect turns
        // into its own date literal.
        return p.lower.isEmpty() ? QString()
                                 : p.column + QStringLiteral(" >= ") + d.sqlDateTime(p.lower + QStringLiteral("000000"));
    }
    bool empty = true;
    QString bound;
    for (const RangePart& p : m_parts) {
        // The bound is dropped when all parts are blank. One filled part keeps the whole key: type
        // "C" without a code gives "C     ", which starts at the first partner of type C.
        empty = empty && p.lower.trimmed().isEmpty();
        bound += paddedBound(p, p.lower);
    }
    // A RangeCondition without parts also leaves here, before keyExpression() asks for the first
    // one.
    if (empty)
        return {};
    return keyExpression(d, m_parts) + QStringLiteral(" >= ") + d.sqlText(bound);
}

QString RangeCondition::upperSql(const Dialect& d) const
{
    if (m_isDate) {
        const RangePart& p = m_parts.front();
        return p.upper.isEmpty() ? QString()
                                 : p.column + QStringLiteral(" <= ") + d.sqlDateTime(p.upper + QStringLiteral("235959"));
    }
    bool open = true;
    QString bound;
    for (const RangePart& p : m_parts) {
        const QString padded = paddedBound(p, p.upper);
        // All parts must be open for the bound to go. Type "Z" with code "ZZZZZ" adds nothing,
        // while type "C" with "ZZZZZ" still limits the type and is written as 'CZZZZZ'.
        open = open && (p.upper.trimmed().isEmpty() || isOpenDefault(padded));
        bound += padded;
    }
    if (open)
        return {};
    return keyExpression(d, m_parts) + QStringLiteral(" <= ") + d.sqlText(bound);
}

QString RangeCondition::sql(const Dialect& d) const
{
    // andJoin() drops an empty side, so a range with one bound gives that condition alone and a
    // fully open range gives an empty text.
    return andJoin({lowerSql(d), upperSql(d)});
}

QString RangeCondition::andSql(const Dialect& d) const
{
    // Meant to be appended straight after an existing condition; an empty range adds no stray AND.
    const QString s = sql(d);
    return s.isEmpty() ? s : QStringLiteral(" AND ") + s;
}

// The conditions are joined as they stand, so one that contains an OR must already be in
// parentheses. If all are empty, the result is empty.
QString andJoin(const QStringList& conditions)
{
    QStringList kept;
    for (const QString& c : conditions)
        if (!c.isEmpty())
            kept << c;
    return kept.join(QStringLiteral(" AND "));
}

const QList<PayableStatus>& payableStatuses()
{
    // The list order is the order of the boxes, so moving an entry changes the screen. Codes are
    // stored with their trailing blank, and the last entry stands for a blank status.
    static const QList<PayableStatus> list{
        {QStringLiteral("A "), QStringLiteral("Aberto"), QStringLiteral("Aberto")},
        {QStringLiteral("B "), QStringLiteral("Confirmado parcialmente"), QStringLiteral("Confirmado parcialmente")},
        {QStringLiteral("C "), QStringLiteral("Confirmado Total"), QStringLiteral("Confirmado Total")},
        {QStringLiteral("P "), QStringLiteral("Confirmado com devolução parcial"),
         QStringLiteral("Confirmado com devolução parcial")},
        {QStringLiteral("D "), QStringLiteral("Devolução total"), QStringLiteral("Devolução Total")},
        {QStringLiteral("Q "), QStringLiteral("Em analise no CQ"), QStringLiteral("Em analise no CQ")},
        {QStringLiteral("T "), QStringLiteral("Transferido a outro documento"), QStringLiteral("Transferido")},
        {QStringLiteral("  "), QStringLiteral("Status Desconhecido"), QStringLiteral("Sem Status definido")},
    };
    return list;
}

QString payableStatusText(const QString& code)
{
    // Padding to two characters lets "A" match the stored "A ". A code found in no entry gets the
    // same text as the blank status.
    const QString padded = padCode(code, 2);
    for (const PayableStatus& s : payableStatuses())
        if (s.code == padded)
            return s.text;
    return QStringLiteral("Status Desconhecido");
}

} // namespace fin
