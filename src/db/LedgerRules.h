#pragma once
// Receivable and payable rules shared by every position query, as SQL
// fragments in the dialect of the configured server: the side descriptor of
// each ledger, open / settled / cancelled conditions (now and at a past date),
// the amount formulas, days late in whole days, proration to allocation lines
// and the range conditions of typed codes, dates and composite keys.
//
// Fragments are conditions or expressions without a leading " AND " and
// without an alias; an empty condition means "adds nothing".
#include "db/Dialect.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace fin {

enum class LedgerKind { Receivable, Payable };

// Which instalments a position lists.
enum class Settlement { Open, Settled, Both };

// Settling codes that count as a cancellation: the instalment's own
// ("RECPARCAN " / "PAGPARCAN "), or also the whole document's ("RECCAN    " / "PAGCAN    ").
enum class CancelCodes { Instalment, InstalmentAndDocument };

struct LedgerSide {
    LedgerKind kind = LedgerKind::Receivable;
    QString documentTable;           // "DOCUMENTOR" / "DOCUMENTOP"
    QString instalmentTable;         // "PARCELAR" / "PARCELAP"
    QString allocationTable;         // "APLICACAOR" / "APLICACAOP"
    QString observationTable;        // "OBSERVACAOR" / "OBSERVACAOP"
    QStringList documentKey;         // payables include TipoEmpresa, CodigoEmpresa
    QStringList instalmentKey;       // documentKey + "Parcela"
    QString cancelledStatus;         // "C " / "T "
    QString cancelledInstalmentCode; // "RECPARCAN " / "PAGPARCAN "
    QString cancelledDocumentCode;   // "RECCAN    " / "PAGCAN    "
    QString portfolioTable;          // "CARTEIRA" / "FORMAPAGAMENTO"
    QStringList taxColumns;          // withheld taxes: six / nine
    QString partnerTypeFrom;         // default partner range: "C".."C" / "C".."T"
    QString partnerTypeTo;

    bool isReceivable() const { return kind == LedgerKind::Receivable; }
    bool isPayable() const { return kind == LedgerKind::Payable; }
    QStringList cancelCodes(CancelCodes codes) const;

    static const LedgerSide& receivable();
    static const LedgerSide& payable();
    static const LedgerSide& of(LedgerKind kind);
};

// The fragments of one side in one dialect. `instalment` and `document` are
// the names the statement gives the instalment and header tables (default:
// the side's table names); `allocation` likewise for the allocation lines.
class LedgerRules {
public:
    LedgerRules(const LedgerSide& side, const Dialect& dialect, const QString& instalment = {},
                const QString& document = {}, const QString& allocation = {});

    const LedgerSide& side() const { return m_side; }
    const Dialect& dialect() const { return m_dialect; }
    QString inst(const QString& column) const { return m_inst + u'.' + column; }
    QString doc(const QString& column) const { return m_doc + u'.' + column; }
    QString alloc(const QString& column) const { return m_alloc + u'.' + column; }

    // Joins, as equalities for the WHERE clause.
    QString documentJoin() const;                   // instalment to header on the document key
    QString allocationJoin() const;                 // allocation line to instalment on the instalment key
    QString partnerJoin(const QString& partner = QStringLiteral("SUPAEMPR")) const;

    // State.
    QString open() const;                           // Recebimento IS NULL
    QString settled() const;                        // Recebimento IS NOT NULL
    QString documentValid() const;                  // Status <> 'C ' / 'T '
    QString documentCancelled() const;              // Status = 'C ' / 'T '
    QString settledByCancellation(CancelCodes codes = CancelCodes::Instalment) const;
    QString notSettledByCancellation(CancelCodes codes = CancelCodes::Instalment) const;
    // Open / settled choice of a position; settled rows leave out cancellations.
    QString settlement(Settlement which, CancelCodes codes = CancelCodes::Instalment) const;
    // The current position: valid document and the settlement choice.
    QString inPosition(Settlement which, CancelCodes codes = CancelCodes::Instalment) const;
    // What the current position leaves out: cancelled documents and, when asked,
    // instalments settled by cancellation.
    QString cancelled(bool withCancelledInstalments, CancelCodes codes = CancelCodes::Instalment) const;
    // Open at the end of day `x`: issued by then, not settled by then, and no
    // settlement by cancellation (either code) dated by then. The status is not tested.
    QString openAt(const QDate& x) const;

    // Amounts of one instalment.
    QString gross() const;                          // Valor
    QString taxes() const;                          // sum of the side's withheld taxes
    QString net() const;                            // value + fine + interest + additions - discount - taxes - deductions
    QString openNet() const;                        // Valor + ValorOutroC - ValorOutroD - taxes
    QString plannedDiscount() const;                // ValorDescontoP + openNet * PercentualDesctP / 100
    QString plannedFine() const;                    // ValorMultaP + openNet * PercentualMultaP / 100
    QString plannedInterest(const QDate& at) const; // openNet * PercentualJurosP / 100 * days late at `at`
    QString allocationNet() const;                  // Valor + ValorAcrescimo - ValorDesconto of a line

    // Whole days from the due date (negative before it): to today, to a date, to the
    // settlement date, and to the settlement date or today while open.
    QString daysLate() const;
    QString daysLate(const QDate& at) const;
    QString daysSettledLate() const;
    QString daysLateOrEarly() const;
    QString notDueAt(const QDate& at) const;        // days late at `at` <= 0
    QString overdueAt(const QDate& at) const;       // days late at `at` > 0

    // An instalment amount summed over a group of allocation lines and prorated by
    // the lines' share: SUM(amount) * SUM(line Valor) / SUM(instalment Valor); zero
    // when the instalment values sum to zero.
    QString prorated(const QString& instalmentAmount) const;

private:
    QString daysFromDue(const QString& to, bool toIsToday) const;
    QString clock() const;
    QString codeList(CancelCodes codes) const;

    LedgerSide m_side;
    Dialect m_dialect;
    QString m_inst;
    QString m_doc;
    QString m_alloc;
};

// One part of a range: a column and its typed bounds. `width` pads the bounds
// (0: not a code, bounds used as typed).
struct RangePart {
    QString column;
    int width = 0;
    QString lower;
    QString upper;
};

// "column between lower and upper" for typed bounds. An empty lower bound adds
// no condition; neither does an empty upper bound nor one at its open default
// (all "Z" or all "9" over the column's width). Codes are blank-padded to their
// width and quoted with the dialect's sqlText. A composite key (partner type +
// code, bank + agency + account) compares the concatenation of its columns with
// the concatenation of its padded bounds.
class RangeCondition {
public:
    static RangeCondition code(const QString& column, const QString& lower, const QString& upper, int width);
    static RangeCondition composite(const QList<RangePart>& parts);
    // Partner type (1) + code (5) on a header or instalment table or alias.
    static RangeCondition partner(const QString& prefix, const QString& typeLower, const QString& codeLower,
                                  const QString& typeUpper, const QString& codeUpper);
    // Bank (3) + agency (10) + account (12) columns.
    static RangeCondition bank(const QString& bankColumn, const QString& agencyColumn, const QString& accountColumn,
                               const QStringList& lower, const QStringList& upper);
    // Days: lower from "000000", upper to "235959"; an invalid date adds no condition.
    static RangeCondition dates(const QString& column, const QDate& lower, const QDate& upper);
    // Dates typed as "DDMMYYYY" or "DD/MM/YYYY"; a text without digits adds no condition.
    static RangeCondition dates(const QString& column, const QString& lower, const QString& upper);

    QString lowerSql(const Dialect& d) const;
    QString upperSql(const Dialect& d) const;
    QString sql(const Dialect& d) const;    // both bounds joined by " AND ", or empty
    QString andSql(const Dialect& d) const; // " AND " + sql(), or empty

private:
    QList<RangePart> m_parts; // for dates: one part whose bounds are "DDMMYYYY" digits
    bool m_isDate = false;
};

// Joins non-empty conditions with " AND ".
QString andJoin(const QStringList& conditions);

// Payable document statuses in the order of the status screen's boxes.
struct PayableStatus {
    QString code;    // two characters
    QString text;    // as the grids show it
    QString caption; // as the status screen's box shows it
};
const QList<PayableStatus>& payableStatuses();
// The text of a payable status code; "Status Desconhecido" for any other code.
QString payableStatusText(const QString& code);

} // namespace fin
