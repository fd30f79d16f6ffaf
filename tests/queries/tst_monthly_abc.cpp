// The ABC rankings: statements per server kind, the ranking on the embedded
// engine (periods, bases, groupings, conversion at the settlement or due
// date, shares of the grand total, the legal-entity filter of the grand
// total), the drill-down of a ranked row and the share chart.
#include "queries/monthly/AbcScreen.h"
#include "tst_monthly_fixture.h"

#include "platform/Grid.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

QStringList rowsOf(const AbcScreen& s)
{
    QStringList out;
    const GridModel& m = s.model();
    for (int r = 0; r < m.rowCount(); ++r)
        out << QStringList{m.cellText(r, 0), m.cellText(r, 1), m.cellText(r, 2), m.cellText(r, 3)}.join(u'|');
    return out;
}

void setUp(AbcScreen& s, int period, int basis, int grouping)
{
    s.load();
    s.params().setOption(QStringLiteral("optOpçãoEmp"), period);
    s.params().setOption(QStringLiteral("optData"), basis);
    s.params().setOption(QStringLiteral("optResumo"), grouping);
}

} // namespace

class TestMonthlyAbc : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillMonthlyLedger(*m_db);
    }
    void cleanup()
    {
        m_db.reset();
        setFixedClock({});
    }

    void statementsPerKind()
    {
        QString text;
        const QList<std::tuple<const char*, int, int, int>> cases{
            {"devedor-ano-vencimento", 0, 0, 0}, {"pj-12meses-emissao", 2, 1, 1},
            {"classe-mes-recebimento", 1, 3, 4}, {"aplicacao-3meses-programado", 4, 2, 2}};
        for (const auto& [name, period, basis, grouping] : cases) {
            AbcScreen s(AbcSide::receivable());
            setUp(s, period, basis, grouping);
            for (const char* kind : {"SQLSERVER", "SYBASEANY", "ORACLE"}) {
                const Dialect d{QLatin1String(kind)};
                text += QStringLiteral("-- ") + QLatin1String(name) + u' ' + QLatin1String(kind) + u'\n'
                    + StatementLines(s.totalStatement(s.params(), d)) + QStringLiteral("\n--\n")
                    + StatementLines(s.rankingStatement(s.params(), d)) + QStringLiteral("\n\n");
            }
        }
        const ExpectedCheck check = CheckExpected(QStringLiteral("monthly"), QStringLiteral("abc.statements"), text);
        QVERIFY2(check.ok, qPrintable(check.message));
    }

    void ranksLargestFirst_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QStringList>("rows");
        // The year to March divides by 3; USD at 5 on 15/02 and 6 on 05/03; the
        // cancelled document stays out, every other instalment counts open or settled.
        QTest::newRow("year, partners") << 0 << 0 << 0
                                        << QStringList{"C00001 - CLIENTE UM|200,00|66,67|63,49 %",
                                                       "C00002 - O'BRIEN & CIA|110,00|36,67|34,92 %",
                                                       "C00003 - JOAO PESSOA|5,00|1,67|1,59 %", "Total Geral|315,00|105,00|100,00 %"};
        // Legal entities of one CNPJ root form one row; the grand total leaves the natural person out too.
        QTest::newRow("year, legal entities") << 0 << 0 << 1
                                              << QStringList{"12345678 - CLIENTE UM|310,00|103,33|100,00 %",
                                                             "Total Geral|310,00|103,33|100,00 %"};
        // The last three months: January to March; April is left out.
        QTest::newRow("3 months, partners") << 4 << 0 << 0
                                            << QStringList{"C00001 - CLIENTE UM|180,00|60,00|61,02 %",
                                                           "C00002 - O'BRIEN & CIA|110,00|36,67|37,29 %",
                                                           "C00003 - JOAO PESSOA|5,00|1,67|1,69 %", "Total Geral|295,00|98,33|100,00 %"};
        QTest::newRow("year, categories") << 0 << 0 << 3
                                          << QStringList{"01 - Vendas|60,00|20,00|60,00 %", "02 - Serviços|40,00|13,33|40,00 %",
                                                         "Total Geral|100,00|33,33|100,00 %"};
        // By settlement: settled instalments only, the cancelling settlement left out.
        QTest::newRow("year, settled") << 0 << 3 << 0
                                       << QStringList{"C00001 - CLIENTE UM|50,00|16,67|100,00 %", "Total Geral|50,00|16,67|100,00 %"};
    }
    void ranksLargestFirst()
    {
        QFETCH(int, period);
        QFETCH(int, basis);
        QFETCH(int, grouping);
        QFETCH(QStringList, rows);
        MessageRecorder messages;
        AbcScreen s(AbcSide::receivable());
        setUp(s, period, basis, grouping);
        QVERIFY(s.query());
        QCOMPARE(rowsOf(s), rows);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(s.model().column(1).title, QStringLiteral("Total no Período (REAL)"));
    }

    void emptyPeriodSaysSo()
    {
        MessageRecorder messages;
        AbcScreen s(AbcSide::receivable());
        setUp(s, 1, 3, 0);
        QVERIFY(!s.query());
        QCOMPARE(messages.lastText(), QStringLiteral("Não existe informação para os parâmetros informados."));
        QCOMPARE(s.model().rowCount(), 0);
        // The same period on the payables: the payment of 12/03.
        AbcScreen p(AbcSide::payable());
        setUp(p, 1, 3, 0);
        QVERIFY(p.query());
        QCOMPARE(rowsOf(p).first(), QStringLiteral("F00001 - FORNECEDOR UM|40,00|40,00|100,00 %"));
    }

    void drillDownAddsUpToTheRow_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<double>("sum");
        // In the titles' own currencies: 100 + 20 + 50 + 30; with the group's USD titles 10 + 10 more.
        QTest::newRow("partner") << 0 << 200.0;
        QTest::newRow("legal entities") << 1 << 220.0;
        QTest::newRow("category") << 3 << 60.0;
    }
    void drillDownAddsUpToTheRow()
    {
        QFETCH(int, grouping);
        QFETCH(double, sum);
        AbcScreen s(AbcSide::receivable());
        setUp(s, 0, 0, grouping);
        QVERIFY(s.query());
        const std::optional<DrillRequest> drill = s.drillFor(0, 0);
        QVERIFY(drill);
        Recordset rs = session().db().query(drill->sql);
        double total = 0;
        while (rs.next())
            total += rs.number(QStringLiteral("Valor"));
        QCOMPARE(total, sum);
        QVERIFY(!s.drillFor(s.model().rowCount() - 1, 0));
    }

    void shareChartLumpsTheRest()
    {
        MessageRecorder messages;
        AbcScreen s(AbcSide::receivable());
        setUp(s, 0, 0, 0);
        QVERIFY(s.query());
        frmGrafAbc chart(s.chartTitle(), s.model(), 0, 3);
        QVERIFY(chart.drawn());
        // Three ranked rows, the total row left out.
        QCOMPARE(chart.chart()->pointCount(), 3);
        QCOMPARE(chart.windowTitle(), QStringLiteral("ABC por Devedor"));
        QVERIFY(qAbs(chart.chart()->value(0, 0) - 63.49) < 0.01);
        GridModel empty;
        frmGrafAbc none(s.chartTitle(), empty, 0, 3);
        QVERIFY(!none.drawn());
        QCOMPARE(messages.lastText(), QStringLiteral("Dados insuficientes para gerar um grafico"));
    }

private:
    std::unique_ptr<TempDatabase> m_db;
};

QTEST_MAIN(TestMonthlyAbc)
#include "tst_monthly_abc.moc"
