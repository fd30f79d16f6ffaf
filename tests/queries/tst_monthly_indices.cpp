// The financial indices: the statements per server kind, every index of both
// screens on the fixture (portfolios, overdue by whole days, partners, means,
// months, zero divisions, forecast documents), the drill-downs of the amount
// rows and the value column's title.
#include "queries/monthly/IndexPanel.h"
#include "tst_monthly_fixture.h"

#include "platform/Grid.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

QStringList rowsOf(const IndexScreen& s)
{
    QStringList out;
    for (int r = 0; r < s.model().rowCount(); ++r)
        out << s.model().cellText(r, 0) + QStringLiteral(": ") + s.model().cellText(r, 1);
    return out;
}

} // namespace

class TestMonthlyIndices : public QObject {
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
        for (bool group : {false, true}) {
            IndexScreen s(group);
            s.load();
            s.params().setText(QStringLiteral("txtEmpresaInicial"), QStringLiteral("01"));
            for (const char* kind : {"SQLSERVER", "SYBASEANY", "ORACLE"})
                for (char which : group ? QByteArray("ABCDEF") : QByteArray("ABCD"))
                    text += QStringLiteral("-- ") + (group ? QStringLiteral("grupo ") : QStringLiteral("receber ")) + QLatin1Char(which)
                        + u' ' + QLatin1String(kind) + u'\n'
                        + StatementLines(s.statementOf(which, s.params(), Dialect(QLatin1String(kind)))) + QStringLiteral("\n\n");
        }
        const ExpectedCheck check = CheckExpected(QStringLiteral("monthly"), QStringLiteral("indices.statements"), text);
        QVERIFY2(check.ok, qPrintable(check.message));
    }

    void receivableIndices()
    {
        MessageRecorder messages;
        IndexScreen s(false);
        s.load();
        QVERIFY(s.query());
        // Company 02 has no portfolio rows: its instalment counts nowhere. The
        // cancelled document's open instalment counts on this screen.
        QCOMPARE(rowsOf(s), (QStringList{"A RECEBER (DISPONÍVEL): 285,00", "A RECEBER (INDISPONÍVEL): 20,00",
                                         "% COMPROMETIMENTO: 6,56 %", "A RECEBER EM ATRASO: 185,00", "% INADIMPLÊNCIA: 60,66 %",
                                         "Nº DE CLIENTES EM ATRASO: 3", "Nº DE CLIENTES EM DIA: 0", "Nº DE PARCELAS EM ATRASO: 4",
                                         "MÉDIA DE DIAS EM ATRASO: 11,00", "MAIOR VALOR EM ATRASO: 110,00",
                                         "CLIENTE COM MAIOR VALOR EM ATRASO: C00002 - O'BRIEN & CIA LTDA",
                                         "MAIOR Nº DE DIAS EM ATRASO: 28",
                                         "CLIENTE COM MAIOR Nº DE DIAS EM ATRASO: C00002 - O'BRIEN & CIA LTDA",
                                         "VALOR MEDIO EM PARCELAS EM ABERTO: 50,83", "VALOR MÉDIO EM PARCELAS RECEBIDAS: 50,00",
                                         "A RECEBER NO MÊS ATUAL: 235,00", "A RECEBER NO PRÓXIMO MÊS: 20,00",
                                         "TOTAL RECEBIDO: 50,00", "TOTAL RECEBIDO NO MÊS ATUAL: 0,00",
                                         "TOTAL RECEBIDO NO ANO ATUAL: 50,00"}));
        QCOMPARE(s.model().column(1).title, QStringLiteral("Grupo de Empresas"));
        QCOMPARE(messages.count(), 0);
    }

    void groupIndicesAndForecasts()
    {
        IndexScreen s(true);
        s.load();
        QVERIFY(s.query());
        QCOMPARE(s.value(IndexScreen::Available), 215.0);
        QCOMPARE(s.value(IndexScreen::Payable), 300.0);
        QCOMPARE(rowsOf(s).at(2), QStringLiteral("% COMPROMETIMENTO: 139,53 %"));
        QCOMPARE(s.value(IndexScreen::PaidThisMonth), 40.0);
        QCOMPARE(s.value(IndexScreen::PayableNextMonth), 0.0);
        // Every receivable document type a forecast: none counts unless asked for, and the ratio falls to zero.
        m_db->insert("DOCUMENTO", {{"CodigoEmp", "01"}, {"Codigo", "DUP"}, {"Nome", "Previsão"}, {"TIPO", "6"}});
        QVERIFY(s.query());
        QCOMPARE(s.value(IndexScreen::Available), 0.0);
        QCOMPARE(rowsOf(s).at(2), QStringLiteral("% COMPROMETIMENTO: 0,00 %"));
        s.params().setChecked(QStringLiteral("chkDocPrevisao"), true);
        QVERIFY(s.query());
        QCOMPARE(s.value(IndexScreen::Available), 215.0);
    }

    void oneCompanyTitlesTheValue()
    {
        IndexScreen s(false);
        s.load();
        s.params().setText(QStringLiteral("txtEmpresaInicial"), QStringLiteral("01"));
        s.params().setText(QStringLiteral("txtEmpresaFinal"), QStringLiteral("01"));
        QVERIFY(s.query());
        QCOMPARE(s.model().column(1).title, QStringLiteral("TESTE"));
        s.params().setText(QStringLiteral("txtEmpresaFinal"), QStringLiteral("02"));
        QVERIFY(s.query());
        QCOMPARE(s.model().column(1).title, QStringLiteral("Empresas Selecionadas"));
    }

    void amountRowsDrillDown_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("sum");   // in the titles' own currencies
        QTest::newRow("available") << false << int(IndexScreen::Available) << 195.0;
        QTest::newRow("overdue") << false << int(IndexScreen::Overdue) << 95.0;
        QTest::newRow("next month") << false << int(IndexScreen::DueNextMonth) << 20.0;
        QTest::newRow("received this year") << false << int(IndexScreen::ReceivedThisYear) << 50.0;
        QTest::newRow("paid this month") << true << int(IndexScreen::PaidThisMonth) << 40.0;
        QTest::newRow("payable overdue") << true << int(IndexScreen::PayableOverdue) << 0.0;
    }
    void amountRowsDrillDown()
    {
        QFETCH(bool, group);
        QFETCH(int, index);
        QFETCH(double, sum);
        IndexScreen s(group);
        s.load();
        QVERIFY(s.query());
        const int row = int(s.indices().indexOf(IndexScreen::Index(index)));
        const std::optional<DrillRequest> drill = s.drillFor(row, 1);
        QVERIFY(drill);
        Recordset rs = session().db().query(drill->sql);
        double total = 0;
        while (rs.next())
            total += rs.number(QStringLiteral("Valor"));
        QCOMPARE(total, sum);
        // Counts, percentages and partner rows do not drill.
        QVERIFY(!s.drillFor(int(s.indices().indexOf(IndexScreen::Commitment)), 1));
    }

private:
    std::unique_ptr<TempDatabase> m_db;
};

QTEST_MAIN(TestMonthlyIndices)
#include "tst_monthly_indices.moc"
