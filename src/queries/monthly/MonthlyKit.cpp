/*
 * Builds the SQL fragments and date windows that the monthly screens put into their statements,
 * reshapes chart data and gives the chart windows their frame. The text functions take a
 * LedgerRules or a Dialect and return fragments without running them, so the caller adds tables,
 * joins and conditions. The month functions meet at month ends: an entry of twelveMonthEnds feeds
 * monthWindow, and its last entry feeds twelveMonthWindow. ChartWindow holds one chart, and its
 * type buttons redraw what that chart already contains.
 */
#include "queries/monthly/MonthlyKit.h"

#include "services/ModSistemaPrint.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin::monthly {

namespace {

QString sumOf(const LedgerRules& r, const QStringList& columns)
{
    QStringList parts;
    for (const QString& c : columns)
        parts << r.inst(c);
    return u'(' + parts.join(QStringLiteral(" + ")) + QStringLiteral(" )");
}

QDateTime lastSecond(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

} // namespace

QString instalmentDeductions(const LedgerRules& rules)
{
    // The tax columns are copied into a new list before the two extra names go in, so the side's
    // own list, which other statements share, stays as it was.
    return sumOf(rules, QStringList(rules.side().taxColumns) << QStringLiteral("ValorOutroD")
                                                             << QStringLiteral("ValorDesconto"));
}

QString instalmentAdditions(const LedgerRules& rules)
{
    QStringList parts;
    for (const char* c : {"ValorOutroC", "ValorJuros", "ValorMulta"})
        parts << rules.inst(QLatin1String(c));
    return u'(' + parts.join(QStringLiteral(" + ")) + u')';
}

QString instalmentTitleSelect(const LedgerRules& r, const QString& dateExpression, const QString& bank)
{
    // This and allocationTitleSelect return the same 21 columns in the same order, so one title
    // list can show either. The date is named Emissao whichever date the caller selects by. Add or
    // move a column in both functions and in titleLayout together.
    return QStringList{r.doc(QStringLiteral("CodigoEmp")), r.doc(QStringLiteral("CodigoUnidade")),
                       r.doc(QStringLiteral("TipoEmpresa")), r.doc(QStringLiteral("CodigoEmpresa")),
                       QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV AS Nome"), r.inst(QStringLiteral("CodigoDocumento")),
                       r.inst(QStringLiteral("Serie")), r.inst(QStringLiteral("Numero")), r.inst(QStringLiteral("Parcela")),
                       dateExpression + QStringLiteral(" AS Emissao"), QStringLiteral("0 AS DIFERENCA"),
                       r.doc(QStringLiteral("Moeda")), instalmentDeductions(r) + QStringLiteral(" AS Abatimento"),
                       instalmentAdditions(r) + QStringLiteral(" AS Acrescimo"), r.inst(QStringLiteral("Valor")),
                       r.doc(QStringLiteral("DocRef")), r.doc(QStringLiteral("NumRef")),
                       r.inst(QStringLiteral("Banco")) + bank + QStringLiteral(" AS Banco"),
                       r.inst(QStringLiteral("Agencia")) + bank + QStringLiteral(" AS Agencia"),
                       r.inst(QStringLiteral("Conta")) + bank + QStringLiteral(" AS Conta"),
                       r.doc(QStringLiteral("Historico"))}
        .join(QStringLiteral(", "));
}

QString allocationTitleSelect(const LedgerRules& r, const QString& dateExpression, const QString& parcela)
{
    // An allocation line has no bank columns here, so blanks hold positions 18 to 20 and Historico
    // stays in position 21.
    return QStringList{r.doc(QStringLiteral("CodigoEmp")), r.doc(QStringLiteral("CodigoUnidade")),
                       r.doc(QStringLiteral("TipoEmpresa")), r.doc(QStringLiteral("CodigoEmpresa")),
                       QStringLiteral("SUPAEMPR.AEMPR_NOME_ABREV AS Nome"), r.alloc(QStringLiteral("CodigoDocumento")),
                       r.alloc(QStringLiteral("Serie")), r.alloc(QStringLiteral("Numero")),
                       parcela + QStringLiteral(" AS Parcela"), dateExpression + QStringLiteral(" AS Emissao"),
                       QStringLiteral("0 AS DIFERENCA"), r.doc(QStringLiteral("Moeda")),
                       r.alloc(QStringLiteral("ValorDesconto")) + QStringLiteral(" AS Abatimento"),
                       r.alloc(QStringLiteral("ValorAcrescimo")) + QStringLiteral(" AS Acrescimo"),
                       r.alloc(QStringLiteral("Valor")) + QStringLiteral(" AS Valor"), r.doc(QStringLiteral("DocRef")),
                       r.doc(QStringLiteral("NumRef")), QStringLiteral("' ' AS Banco"), QStringLiteral("' ' AS Agencia"),
                       QStringLiteral("' ' AS Conta"), r.doc(QStringLiteral("Historico"))}
        .join(QStringLiteral(", "));
}

QString titleLayout(const QString& dateTitle, const QString& nameTitle, const QString& parcelTitle, bool banksTitled)
{
    // A column without a title still gets its "<" and its bar; dropping one would shift the
    // headings after it onto the wrong columns.
    return QStringLiteral("<Emp|<Unidade|<Tipo|<Empresa|") + (nameTitle.isEmpty() ? QStringLiteral("<") : nameTitle)
        + QStringLiteral("|<Documento|<Série|<Número|") + parcelTitle + u'|' + dateTitle
        + QStringLiteral("|>|<Moeda|>Valor|>Abatimentos|>Acréscimos|<Docto. Ref|<Número Ref|")
        + (banksTitled ? QStringLiteral("<Bnc|<Agência|<Conta") : QStringLiteral("<|<|<")) + QStringLiteral("|<Histórico");
}

QString yearIsCurrent(const Dialect& d, const QString& column)
{
    if (d.isOracleFamily())
        return QStringLiteral("TO_CHAR(SYSDATE,'YYYY') = TO_CHAR(") + column + QStringLiteral(",'YYYY')");
    return QStringLiteral("YEAR(") + column + QStringLiteral(") = YEAR(") + d.currentDateTime() + u')';
}

QList<QDate> twelveMonthEnds(const QDate& base)
{
    QList<QDate> ends;
    // An invalid base date gives an empty list, so a caller must test for that before it takes
    // last() or an index.
    if (!base.isValid())
        return ends;
    // Counting from the 1st keeps addMonths from clipping a day such as the 31st. For 15/03/2024,
    // k = 11 gives 01/04/2023 and so 30/04/2023, and k = 0 gives 31/03/2024.
    const QDate first(base.year(), base.month(), 1);
    for (int k = 11; k >= 0; --k) {
        const QDate m = first.addMonths(-k);
        ends << QDate(m.year(), m.month(), m.daysInMonth());
    }
    return ends;
}

QString monthWindow(const Dialect& d, const QString& column, const QDate& monthEnd)
{
    const QDate first(monthEnd.year(), monthEnd.month(), 1);
    // The upper bound of one month is the excluded lower bound of the next, so neighbouring
    // windows neither overlap nor leave a gap, and times during the last day still count. March
    // 2024 runs from after 29/02/2024 23:59:59 up to 31/03/2024 23:59:59.
    return column + QStringLiteral(" > ") + d.sqlDateTime(lastSecond(first.addDays(-1))) + QStringLiteral(" AND ")
        + column + QStringLiteral(" <= ") + d.sqlDateTime(lastSecond(monthEnd));
}

QString twelveMonthWindow(const Dialect& d, const QString& column, const QDate& lastMonthEnd)
{
    // Eleven months back, because the last month is itself one of the twelve: 31/03/2024 leads to
    // 01/04/2023, and the window opens after 31/03/2023 23:59:59.
    const QDate first = QDate(lastMonthEnd.year(), lastMonthEnd.month(), 1).addMonths(-11);
    return column + QStringLiteral(" > ") + d.sqlDateTime(lastSecond(first.addDays(-1))) + QStringLiteral(" AND ")
        + column + QStringLiteral(" <= ") + d.sqlDateTime(lastSecond(lastMonthEnd));
}

QList<ChartItem> lumpIntoOthers(const QList<ChartItem>& items, int maxItems)
{
    // A list that just fits is returned unchanged, with no lumped item. A limit below 1 means no
    // lumping.
    if (maxItems < 1 || items.size() <= maxItems)
        return items;
    // Nothing is sorted here, so the caller's order decides which items keep their own label. With
    // 12 items and a limit of 10, items 0 to 8 stay and items 9 to 11 are summed, which makes 10.
    QList<ChartItem> out = items.mid(0, maxItems - 1);
    ChartItem rest{OthersLabel, {}};
    for (qsizetype i = maxItems - 1; i < items.size(); ++i) {
        const QList<double>& v = items[i].values;
        // Items may have different numbers of points; the sum grows to the longest and the missing
        // points count as zero.
        if (rest.values.size() < v.size())
            rest.values.resize(v.size(), 0.0);
        for (qsizetype p = 0; p < v.size(); ++p)
            rest.values[p] += v[p];
    }
    out << rest;
    return out;
}

// ---- the chart window ----------------------------------------------------------------------

ChartWindow::ChartWindow(const QString& formName, const QString& title, QList<Chart::Type> types, QWidget* parent)
    : QWidget(parent), m_chart(new Chart(this)), m_buttons(new QHBoxLayout)
{
    setObjectName(formName);
    setWindowTitle(title);
    m_chart->setObjectName(QStringLiteral("grpConsulta"));
    m_chart->setFootnote(ChartFootnote);
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_chart, 1);
    main->addLayout(m_buttons);
    struct Button {
        Chart::Type type;
        const char* name;
        const char* text;
    };
    // The order of this table, not that of `types`, sets the order of the buttons.
    static const Button kButtons[] = {{Chart::Type::Bars, "cmdBarra", "Grafico de Barras"},
                                      {Chart::Type::Columns, "cmdColuna", "Grafico de Colunas"},
                                      {Chart::Type::Lines, "cmdLinha", "Grafico de Linhas"}};
    for (const Button& b : kButtons) {
        if (!types.contains(b.type))
            continue;
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(QString::fromUtf8(b.text));
        const Chart::Type type = b.type;
        connect(button, &QPushButton::clicked, this, [this, type] { drawAs(type); });
        m_buttons->addWidget(button);
    }
    m_buttons->addStretch(1);
    auto* back = new QPushButton(QStringLiteral("&Voltar"), this);
    back->setObjectName(QStringLiteral("cmdFim"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    m_buttons->addWidget(back);
    connect(m_chart, &Chart::doubleClicked, this, [this] { printChart(); });
}

void ChartWindow::drawAs(Chart::Type type)
{
    // The titles are set after the type and before the redraw, so the new picture already carries
    // them. The constructor does not come through here, so a derived window sets its first titles
    // itself.
    m_chart->setType(type);
    applyTitles();
    m_chart->redraw();
}

bool ChartWindow::printChart()
{
    return PrintPicture(m_chart, windowTitle());
}

} // namespace fin::monthly
