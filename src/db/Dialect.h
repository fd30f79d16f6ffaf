#pragma once
// The SQL dialect of the configured server. Screens ask it for every form whose
// syntax differs between servers, so that no screen tests ServerKind by hand.
//
// Families: "SQLSERVER" and "SYBASESRV" share the SQL Server form; "SYBASEANY"
// has its own form where a fragment has three; every other kind ("ORACLE",
// "SQLBASE", "ACCESS", anything else) takes the Oracle form.
#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

namespace fin {

enum class DialectFamily { SqlServer, Anywhere, Oracle };

class Dialect {
public:
    explicit Dialect(const QString& serverKind = QStringLiteral("ORACLE"));

    QString serverKind() const { return m_kind; }
    DialectFamily family() const { return m_family; }
    bool isSqlServer() const { return m_family == DialectFamily::SqlServer; }
    bool isAnywhere() const { return m_family == DialectFamily::Anywhere; }
    bool isOracleFamily() const { return m_family == DialectFamily::Oracle; }
    bool isOracleByName() const;      // the few screens that test "ORACLE" by name

    // Literals. Dates are digit texts: "DDMMYYYY" and "DDMMYYYYHHMMSS" ("/", ":" and
    // blanks between the digits are ignored). An impossible date throws
    // DbError {-1, "Data inválida", "SqlDate" / "SqlDateTime"}.
    QString sqlDate(const QString& ddmmyyyy) const;
    QString sqlDate(const QDate& d) const;
    QString sqlDateTime(const QString& ddmmyyyyhhmmss) const;
    QString sqlDateTime(const QDateTime& dt) const;
    QString sqlNow() const;                                // "SYSDATE", "GETDATE()", "NOW(*)", literals for SQLBASE/ACCESS
    static QString sqlNumber(double value, int decimals = 2); // locale-free, "." decimal, "-" negatives, never "-0.00"; NULL when not finite
    QString sqlText(const QString& text) const;            // quotes doubled; "\" doubled under SYBASEANY

    // Clock query column of GetServerDateTime (" DISTINCT SYSDATE as Agora " ...).
    QString clockColumn() const;
    QString clockQuery() const;                            // "SELECT " + clockColumn() + " FROM Empresa "

    // Forms of the dialect table.
    QString concat(const QString& a, const QString& b) const;
    // A composite key from typed columns, each with the width it is compared at:
    // "a + b" / "CAST(a AS CHAR(8)) + CAST(b AS CHAR(10))" / "a || b". The width
    // matters under SYBASEANY, where a bare CHAR is one character.
    QString concatCast(const QList<std::pair<QString, int>>& columns) const;
    QString substring(const QString& x, int start, int length) const;
    QString trimmedLength(const QString& x) const;
    QString upper(const QString& x) const;
    QString currentDateTime() const;                       // GETDATE() / NOW(*) / SYSDATE
    // Today at the start of the day, so that day counts and comparisons do not
    // depend on the clock's time: CONVERT(DATETIME, CONVERT(CHAR(8), GETDATE(), 112))
    // / today(*) / TRUNC(SYSDATE).
    QString today() const;
    QString daysBetween(const QString& a, const QString& b) const;      // DATEDIFF(DAY, a, b) / (b - a)
    // Whole calendar days from a to b (negative when b is the earlier day): the
    // midnights between the two days, whatever the time of day at either end, so
    // that from 16:00 today to tomorrow 00:00 is 1 and a due date of tomorrow is
    // -1 at any hour. DATEDIFF(DAY, a, b) in the SQL Server and Anywhere families
    // (both count day boundaries), (TRUNC(b) - TRUNC(a)) in the Oracle family.
    QString wholeDaysBetween(const QString& a, const QString& b) const;
    // Whole calendar months from a to b: the month boundaries between the two
    // months, the days and times ignored (31/01 to 01/03 is 2, 01/03 to 31/03 is 0,
    // negative when b is in an earlier month). DATEDIFF(MONTH, a, b) in the SQL
    // Server and Anywhere families; in the Oracle family the difference of
    // year * 12 + month, since MONTHS_BETWEEN counts the days of a partial month.
    QString wholeMonthsBetween(const QString& a, const QString& b) const;
    QString wholeMonthsToNow(const QString& a) const;                   // wholeMonthsBetween(a, currentDateTime())
    QString sameMonthYearAsToday(const QString& x) const;
    QString monthEquals(const QString& x, const QString& v) const;      // two-form screens
    QString yearEquals(const QString& x, const QString& v) const;
    QString yearMonthText(const QString& x) const;                      // "YYYYMM"
    QString amountAfterCurrency(const QString& moeda, const QString& amount) const;
    // GROUP BY item for a computed select column: the expression itself, or its alias under SYBASEANY.
    QString groupByComputed(const QString& expression, const QString& alias) const;

private:
    QString m_kind;
    DialectFamily m_family;
};

} // namespace fin
