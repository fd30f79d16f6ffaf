#pragma once
// "Titulos em Aberto por Prazo": the open receivables (positive) and payables
// (negative) of the company or the group, in thousands, by the time left to
// their due dates: overdue ("<"), due today ("Hoje"), each of the twelve
// months from today's ("mm/yy"), later (">"); optionally their balance
// ("Saldo"). Opened by other windows with the scope and the currency
// (OpenWindow("frmGrafPrazos", {{"scope", ...}, {"currency", ...}})).
#include "db/CompanyScope.h"
#include "queries/monthly/MonthlyKit.h"

#include <QCheckBox>
#include <QDate>
#include <optional>

namespace fin {

// The chart's figures, without a display.
class TermChartData {
public:
    static constexpr int kMonths = 12;
    enum Series { Receivable, Payable, Balance };

    // The statement: the receivable part, UNION ALL, the payable part, by
    // whole days from today to the due date (Prazo), currency and part (Lado).
    static QString statement(const Dialect& dialect, ScopeMode scope, const QString& userId, const QString& company);
    // The point of a row `days` from `today`: 0 "<", 1 "Hoje", 2 .. 13 the
    // months from today's, 14 ">".
    static int pointOf(int days, const QDate& today);
    static int pointCount() { return kMonths + 3; }
    static QStringList pointLabels(const QDate& today);

    // Runs the statement and converts each row into `currency` at the latest
    // rates. False when it failed (the error box said why).
    bool load(ScopeMode scope, const QString& currency);
    double value(int series, int point) const { return m_values[series].value(point); }
    const QDate& today() const { return m_today; }

private:
    QList<double> m_values[3];
    QDate m_today;
};

class frmGrafPrazos : public monthly::ChartWindow {
    Q_OBJECT
public:
    frmGrafPrazos(ScopeMode scope, const QString& currency, QWidget* parent = nullptr);

    const TermChartData& data() const { return m_data; }
    QCheckBox* balanceBox() const { return m_balance; }
    // Registers the window's opener ("scope": "Grupo"/"Empresa" or 0/1, "currency").
    static void registerOpener();

protected:
    void applyTitles() override;

private:
    void fill();

    TermChartData m_data;
    QCheckBox* m_balance;
};

} // namespace fin
