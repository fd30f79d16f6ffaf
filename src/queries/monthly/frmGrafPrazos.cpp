/*
 * Charts open receivables and payables by the time left to their due dates. TermChartData builds
 * one statement for both sides, converts the rows and adds them into fifteen points per series;
 * the window copies these into the chart. pointOf and pointLabels share one point order and must
 * change together. Payables are negative from the SQL onwards, so the balance is a plain sum of
 * the two sides. The window loads once, in its constructor.
 */
#include "queries/monthly/frmGrafPrazos.h"

#include "db/DbError.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"
#include "services/WindowOpeners.h"

#include <QHBoxLayout>

namespace fin {

namespace {

// Builds one side's SELECT. Both sides must return the same four columns in the same order, since
// statement joins them with UNION ALL.
QString part(const LedgerSide& side, const Dialect& d, const CompanyScope& scope)
{
    const LedgerRules r(side, d);
    const QString days = d.wholeDaysBetween(d.currentDateTime(), r.inst(QStringLiteral("VENCIMENTO")));
    const QString value = side.isReceivable() ? QStringLiteral("SUM(PARCELAR.VALOR)/1000")
                                              : QStringLiteral("SUM(PARCELAP.VALOR * -1)/1000");
    QStringList where;
    // Company scope adds just the part of its condition before the first " AND "; the Group
    // condition below is added in both scopes.
    if (scope.mode() == ScopeMode::Company)
        where << scope.condition(r.inst(QStringLiteral("CodigoEmp"))).section(QStringLiteral(" AND "), 0, 0);
    where << r.open() << r.documentJoin() << r.documentValid()
          << CompanyScope(d, session().UserId, session().CompanyCode, ScopeMode::Group)
                 .condition(r.inst(QStringLiteral("CODIGOEMP")));
    if (side.isReceivable()) {
        // Not in a discount portfolio: no PARCCARTDESC row on the instalment's key.
        const QString key = LedgerRules(side, d, {}, {}, QStringLiteral("PARCCARTDESC")).allocationJoin();
        where << QStringLiteral("NOT EXISTS (SELECT 1 FROM PARCCARTDESC WHERE ") + key + u')';
    }
    return QStringLiteral("SELECT ") + days + QStringLiteral(" AS Prazo, ") + r.doc(QStringLiteral("MOEDA"))
        + QStringLiteral(" AS Moeda, ") + value + QStringLiteral(" AS Valor, '")
        + (side.isReceivable() ? u'R' : u'P') + QStringLiteral("' AS Lado FROM ") + side.instalmentTable
        + QStringLiteral(", ") + side.documentTable + QStringLiteral(", PERMISSAO WHERE ") + andJoin(where)
        + QStringLiteral(" GROUP BY ") + d.groupByComputed(days, QStringLiteral("Prazo")) + QStringLiteral(", ")
        + (d.isAnywhere() ? QStringLiteral("Moeda") : r.doc(QStringLiteral("MOEDA")));
}

// "Grupo" in any letter case or 0 means the group. Everything else, a missing argument included,
// means the company.
ScopeMode scopeArgument(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    if (s.compare(QStringLiteral("Grupo"), Qt::CaseInsensitive) == 0 || s == u"0")
        return ScopeMode::Group;
    return ScopeMode::Company;
}

} // namespace

QString TermChartData::statement(const Dialect& d, ScopeMode scope, const QString& userId, const QString& company)
{
    const CompanyScope s(d, userId, company, scope);
    return part(LedgerSide::receivable(), d, s) + QStringLiteral(" UNION ALL ") + part(LedgerSide::payable(), d, s)
        + QStringLiteral(" ORDER BY 1");
}

// Counts calendar months, not blocks of 30 days. From 20 March 2024, 11 days reach 31 March and
// give point 2, while 12 days reach 1 April and give point 3. 28 February 2025 is 11 months on,
// point 13; 1 March 2025 is 12 months on, point 14.
int TermChartData::pointOf(int days, const QDate& today)
{
    if (days < 0)
        return 0;
    if (days == 0)
        return 1;
    const QDate due = today.addDays(days);
    const int months = (due.year() - today.year()) * 12 + due.month() - today.month();
    return months < kMonths ? 2 + months : kMonths + 2;
}

QStringList TermChartData::pointLabels(const QDate& today)
{
    QStringList labels{QStringLiteral("<"), QStringLiteral("Hoje")};
    const QDate first(today.year(), today.month(), 1);
    for (int k = 0; k < kMonths; ++k)
        labels << first.addMonths(k).toString(QStringLiteral("MM/yy"));
    labels << QStringLiteral(">");
    return labels;
}

bool TermChartData::load(ScopeMode scope, const QString& currency)
{
    // Every series needs pointCount() slots before the loop indexes it by pointOf; the zeros also
    // clear an earlier load.
    for (QList<double>& v : m_values)
        v = QList<double>(pointCount(), 0.0);
    const QDateTime now = GetServerDateTime();
    if (!now.isValid())
        return false;
    m_today = now.date();
    ClearRateCache();
    try {
        const Dialect d = session().dialect();
        Recordset rs = session().db().query(statement(d, scope, session().UserId, session().CompanyCode));
        const int prazo = rs.fieldIndex(QStringLiteral("Prazo"));
        const int moeda = rs.fieldIndex(QStringLiteral("Moeda"));
        const int valor = rs.fieldIndex(QStringLiteral("Valor"));
        const int lado = rs.fieldIndex(QStringLiteral("Lado"));
        while (rs.next()) {
            // Values are in thousands already; the latest rates convert them.
            const std::optional<double> v = ConvertCurrency(rs.number(valor), rs.text(moeda), currency, {});
            // A row without a rate is left out of its series, and so out of the balance.
            if (!v)
                continue;
            const int series = rs.text(lado).trimmed() == u"P" ? Payable : Receivable;
            m_values[series][pointOf(int(rs.number(prazo)), m_today)] += *v;
        }
    } catch (const DbError& e) {
        ShowError(e);
        return false;
    }
    // With 10 receivable and -4 payable at a point, the balance is 6.
    for (int p = 0; p < pointCount(); ++p)
        m_values[Balance][p] = m_values[Receivable][p] + m_values[Payable][p];
    return true;
}

// ---- the window ---------------------------------------------------------------------------

frmGrafPrazos::frmGrafPrazos(ScopeMode scope, const QString& currency, QWidget* parent)
    : ChartWindow(QStringLiteral("frmGrafPrazos"), QStringLiteral("Titulos em Aberto por Prazo"),
                  {Chart::Type::Bars, Chart::Type::Columns, Chart::Type::Lines}, parent),
      m_balance(new QCheckBox(QStringLiteral("Saldo"), this))
{
    m_balance->setObjectName(QStringLiteral("chkSaldo"));
    m_balance->setToolTip(QStringLiteral("Selecione para mostrar o Saldo"));
    buttonRow()->insertWidget(0, m_balance);
    // fill hands over all three series, so the box shows or hides the balance without another
    // read.
    connect(m_balance, &QCheckBox::toggled, this, [this](bool on) {
        chart()->setSeriesVisible(TermChartData::Balance, on);
        chart()->redraw();
    });
    chart()->setType(Chart::Type::Columns);
    applyTitles();
    m_data.load(scope, currency.trimmed().isEmpty() ? session().DefaultCurrency : currency.trimmed());
    fill();
}

void frmGrafPrazos::applyTitles()
{
    chart()->setValueAxisTitle(QStringLiteral("(em milhares)"));
    chart()->setCategoryAxisTitle(QStringLiteral("(Mês/Ano)"));
}

void frmGrafPrazos::fill()
{
    Chart& c = *chart();
    c.setSeriesCount(3);
    c.setPointCount(TermChartData::pointCount());
    // The order follows TermChartData::Series, because one index picks the legend, the values and
    // the visibility.
    const QStringList legends{QStringLiteral("A Receber"), QStringLiteral("A Pagar"), QStringLiteral("Saldo")};
    for (int s = 0; s < 3; ++s)
        c.setSeriesLegend(s, legends[s]);
    // m_today stays invalid when the server time could not be read; the local date then supplies
    // the labels.
    const QStringList labels = TermChartData::pointLabels(m_data.today().isValid() ? m_data.today() : QDate::currentDate());
    for (int p = 0; p < TermChartData::pointCount(); ++p) {
        c.setPointLabel(p, labels[p]);
        for (int s = 0; s < 3; ++s)
            c.setValue(s, p, m_data.value(s, p));
    }
    c.setSeriesVisible(TermChartData::Balance, m_balance->isChecked());
    c.redraw();
}

void frmGrafPrazos::registerOpener()
{
    // The fin:: prefix is needed because this static method hides the free function of the same
    // name. A missing currency arrives empty and becomes the session's default in the constructor.
    fin::registerOpener(QStringLiteral("frmGrafPrazos"), [](const QVariantMap& a) -> QWidget* {
        return new frmGrafPrazos(scopeArgument(a.value(QStringLiteral("scope"))), a.value(QStringLiteral("currency")).toString());
    });
}

} // namespace fin
