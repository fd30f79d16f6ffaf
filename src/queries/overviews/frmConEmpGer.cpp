/*
 * Lays out the panel of a company position dashboard: two boxes of open and settled figures, one
 * of cash for today and the month, one of amounts by days to or past the due date, and a grid
 * headed by bank and balance. Each figure is placed under a name through addFigure, and the
 * CompanyDashboard given to the base class is what the buttons talk to. A term button asks it for
 * another set of bands and refreshes the figures when it agrees; the chart button passes on the
 * parameters it captured.
 */
#include "queries/overviews/CompanyDashboard.h"
#include "queries/overviews/DashboardKit.h"

#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/WindowOpeners.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fin {


frmConEmpGer::frmConEmpGer(QWidget* parent) : DashboardView(std::make_unique<CompanyDashboard>(), parent)
{
    setObjectName(QStringLiteral("frmConEmpGer"));
    const QString unitTip = QStringLiteral("Consulte Resumo por Unidade");
    // Created without a parent and handed to finishPanel as the last step, once every box is in
    // its layout.
    auto* figures = new QWidget;
    auto* layout = new QVBoxLayout(figures);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [this](QGridLayout* g, int row, int column, const QString& name, const QString& tip) {
        addFigure(g, row, column, name, tip);
    };
    // Captures nothing, unlike the lambda above, so addHeadings has to stay callable without an
    // object.
    const auto header = [](QGridLayout* g, int row, const QStringList& titles) { addHeadings(g, row, titles); };
    // Seven labels, indexed by band. The overdue column uses them as they stand; the column still
    // to fall due replaces the first with "de 0 até 29 dias", because an amount due today has 0
    // days to go but is not late.
    const QStringList bandTitles{QStringLiteral("de 1 até 29 dias"), QStringLiteral("de 30 até 59 dias"),
                                 QStringLiteral("de 60 até 89 dias"), QStringLiteral("de 90 até 119 dias"),
                                 QStringLiteral("de 120 até 149 dias"), QStringLiteral("de 150 até 179 dias"),
                                 QStringLiteral("180 dias ou mais")};
    // Both boxes share their field names and differ by the suffix alone: TxtTotal becomes
    // TxtTotal(0) in the first box and TxtTotal(1) in the second. The term buttons are made for
    // the first box only.
    for (int b = 0; b < 2; ++b) {
        const QString n = u'(' + QString::number(b) + u')';
        auto* box = new QGroupBox(b == 0 ? QStringLiteral("Posição") : QStringLiteral("Movimentação entre Empresas do Grupo"));
        auto* g = new QGridLayout(box);
        header(g, 0, {QString(), QStringLiteral("Qtd"), QStringLiteral("Em Aberto"), QStringLiteral("Qtd"),
                      QStringLiteral("Em Atraso"), QStringLiteral("Maior Atraso em Vlr"), QStringLiteral("Dias")});
        // The inner order must follow headings 1 to 6, since open[r][i] goes to row r + 1, column
        // i + 1. In the first box r = 1, i = 2 puts txtTotalaaT(0) in row 2, column 3, under the
        // second "Qtd".
        const QList<QStringList> open{{"TxttotalabtrT", "Txttotalabtr", "TxtTotalaT", "TxtTotala", "txtMaioraar", "txtMaioraarD"},
                                      {"TxttotalabtpT", "Txttotalabtp", "txtTotalaaT", "txtTotalaa", "txtMaioraap", "txtMaioraapD"}};
        const QStringList rows{QStringLiteral("A receber"), QStringLiteral("A pagar")};
        for (int r = 0; r < 2; ++r) {
            g->addWidget(new QLabel(rows[r]), r + 1, 0);
            for (int i = 0; i < 6; ++i)
                add(g, r + 1, i + 1, open[r][i] + n, i < 4 ? unitTip : QString());
            if (b == 0) {
                auto* prazo = new QPushButton(QStringLiteral("..."));
                prazo->setObjectName(QStringLiteral("cmdPrazo(%1)").arg(r));
                prazo->setToolTip(QStringLiteral("Consulte Totais por Prazo"));
                // r is captured by value because the click comes long after the loop has ended.
                // This row's number is also the band variant, 0 for receivable and 1 for payable.
                connect(prazo, &QPushButton::clicked, this, [this, r] {
                    if (dashboard().showBands(CompanyDashboard::BandVariant(r)))
                        refreshFigures();
                });
                g->addWidget(prazo, r + 1, 7);
            }
        }
        g->addWidget(new QLabel(QStringLiteral("Saldo")), 3, 0);
        add(g, 3, 1, QStringLiteral("TxtTotalT") + n, {});
        add(g, 3, 2, QStringLiteral("TxtTotal") + n, {});
        header(g, 4, {QString(), QStringLiteral("Qtd"), QStringLiteral("Quitados"), QStringLiteral("Maior Atraso  em Vlr"),
                      QStringLiteral("Dias"), QStringLiteral("Pontualidade/ Atraso"), QStringLiteral("Ult. Recebto/ Pagamento")});
        const QList<QStringList> settled{
            {"txtTotalferT", "txtTotalfer", "txtMaiorfear", "txtMaiorfearD", "txtMediaFerD", "txtUltDataRec"},
            {"txtTotalfepT", "txtTotalfep", "txtMaiorfeap", "txtMaiorfeapD", "txtMediaFepD", "txtUltDataPag"}};
        const QStringList settledRows{QStringLiteral("Recebidos"), QStringLiteral("Pagos")};
        for (int r = 0; r < 2; ++r) {
            g->addWidget(new QLabel(settledRows[r]), r + 5, 0);
            for (int i = 0; i < 6; ++i)
                add(g, r + 5, i + 1, settled[r][i] + n, i < 2 ? unitTip : QString());
            if (b == 0) {
                auto* prazo = new QPushButton(QStringLiteral("..."));
                // Numbering continues from the two buttons above: r + 2 gives 2 for received and 3
                // for paid, in the name as in the variant, so BandVariant has to keep that order.
                prazo->setObjectName(QStringLiteral("cmdPrazo(%1)").arg(r + 2));
                prazo->setToolTip(QStringLiteral("Consulte Totais por Prazo"));
                connect(prazo, &QPushButton::clicked, this, [this, r] {
                    if (dashboard().showBands(CompanyDashboard::BandVariant(r + 2)))
                        refreshFigures();
                });
                g->addWidget(prazo, r + 5, 7);
            }
        }
        layout->addWidget(box);
    }
    {
        auto* box = new QGroupBox(QStringLiteral("Posição no dia e mês atual"));
        auto* g = new QGridLayout(box);
        header(g, 0, {QString(), QStringLiteral("Hoje"), QStringLiteral("No Mês"), QStringLiteral("Hoje (Bancos)"),
                      QStringLiteral("No Mês (Bancos)")});
        // Needs at least eight names, four for received and then four for paid: r = 1, i = 3 reads
        // names[7].
        const QStringList& names = overview::cashFields();
        for (int r = 0; r < 2; ++r) {
            g->addWidget(new QLabel(r == 0 ? QStringLiteral("Recebidos") : QStringLiteral("Pagos")), r + 1, 0);
            for (int i = 0; i < 4; ++i)
                add(g, r + 1, i + 1, names[r * 4 + i],
                    i < 2 ? unitTip : QStringLiteral("Consulte lançamentos no banco"));
        }
        layout->addWidget(box);
    }
    {
        auto* box = new QGroupBox(QStringLiteral("Valor"));
        auto* g = new QGridLayout(box);
        auto* due = new QLabel(QStringLiteral("A  V e n c e r"));
        due->setToolTip(QStringLiteral("Valor no Prazo"));
        auto* late = new QLabel(QStringLiteral("V e n c i d o s"));
        late->setToolTip(QStringLiteral("Valor em Atraso"));
        g->addWidget(due, 0, 1);
        g->addWidget(late, 0, 3);
        // Needs at least seven names, one per band. Each is used twice, with (0) for the amount
        // still to fall due and (1) for the overdue one.
        const QStringList& fields = overview::bandFields();
        for (int i = 0; i < 7; ++i) {
            g->addWidget(new QLabel(i == 0 ? QStringLiteral("de 0 até 29 dias") : bandTitles[i]), i + 1, 0);
            add(g, i + 1, 1, fields[i] + QStringLiteral("(0)"), {});
            g->addWidget(new QLabel(bandTitles[i]), i + 1, 2);
            add(g, i + 1, 3, fields[i] + QStringLiteral("(1)"), {});
        }
        auto* chart = new QPushButton(QStringLiteral("Gráfico"));
        chart->setObjectName(QStringLiteral("cmdGrafPrazos"));
        chart->setToolTip(QStringLiteral("Grafico Prazos x Carteira"));
        // Until a query has run a click does nothing. A window that cannot be opened is reported
        // to the user by name.
        connect(chart, &QPushButton::clicked, this, [this] {
            // The term chart reads the last query's scope and currency.
            if (!dashboard().hasRun())
                return;
            const ScreenParams& p = dashboard().captured();
            const QVariantMap args{{QStringLiteral("scope"), QString::number(p.option(QStringLiteral("optOpçãoEmp")))},
                                   {QStringLiteral("currency"), p.code(QStringLiteral("txtMoeda"))}};
            if (!OpenWindow(QStringLiteral("frmGrafPrazos"), args))
                showMessage(QStringLiteral("Janela não disponível: frmGrafPrazos"), MsgIcon::Warning);
        });
        g->addWidget(chart, 8, 3);
        layout->addWidget(box);
    }
    finishPanel(figures, QStringLiteral("<Banco|<|>Saldo"));
}

// The cast is unchecked and holds because the constructor hands the base class a CompanyDashboard;
// a change of type there must be made here too.
CompanyDashboard& frmConEmpGer::dashboard() const
{
    return static_cast<CompanyDashboard&>(queryLogic());
}

} // namespace fin
