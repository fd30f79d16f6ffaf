// The twelve-month matrix screens: the temporary view's statements per server
// kind, the run on the embedded engine (month windows, statuses, scope,
// conversion at each month's end, totals per currency), the view's lifecycle
// and its failures from the statement log, the drill-downs and the chart's read.
#include "queries/monthly/MonthlyScreen.h"
#include "queries/monthly/frmGrafPosicao.h"
#include "tst_monthly_fixture.h"

#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "services/ProgramSettings.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

void setBase(ScreenParams& p, const QString& date = QStringLiteral("15/03/2026"))
{
    p.setText(QStringLiteral("txtInicial"), date);
}

int views()
{
    Recordset rs = session().db().query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'"));
    rs.next();
    return int(rs.number(0));
}

// Each name row as "name|moeda|v1 ... v12|total" with the months that hold something.
QStringList rowsOf(const MonthlyScreen& s)
{
    QStringList out;
    const GridModel& m = s.model();
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells{m.cellText(r, 0), m.hiddenValue(r, QStringLiteral("Moeda")).toString()};
        for (int c = 1; c <= 12; ++c)
            if (m.cellValue(r, c).toDouble() != 0)
                cells << QString::number(c) + u'=' + m.cellText(r, c);
        cells << m.cellText(r, 13);
        out << (m.isTotalRow(r) ? QStringLiteral("T ") : QString()) + cells.join(u'|');
    }
    return out;
}

} // namespace

class TestMonthlyMatrix : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillMonthlyLedger(*m_db);
        StatementLog::setEnabled(true);
        StatementLog::clear();
    }
    void cleanup()
    {
        StatementLog::setEnabled(false);
        m_db.reset();
        setFixedClock({});
    }

    void createStatementPerKind_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<int>("basis");
        QTest::addColumn<bool>("payable");
        QTest::newRow("rec-devedores-vencimento") << 0 << 0 << false;
        QTest::newRow("rec-aplicacao-emissao") << 1 << 1 << false;
        QTest::newRow("rec-categoria-recebimento") << 2 << 2 << false;
        QTest::newRow("rec-classe-competencia") << 3 << 3 << false;
        QTest::newRow("pag-credores-chegada") << 0 << 1 << true;
        QTest::newRow("pag-aplicacao-pagamento") << 1 << 2 << true;
    }
    void createStatementPerKind()
    {
        QFETCH(int, grouping);
        QFETCH(int, basis);
        QFETCH(bool, payable);
        MonthlyScreen s(payable ? MonthlySide::payable() : MonthlySide::receivable());
        s.load();
        ScreenParams& p = s.params();
        setBase(p);
        p.setOption(QStringLiteral("optTipo"), grouping);
        p.setOption(QStringLiteral("optData"), basis);
        // Both statuses, the group, a typed lower bound with a quote.
        p.setChecked(QStringLiteral("chkTipoRec"), 1, true);
        p.setOption(QStringLiteral("optOpçãoEmp"), basis % 2 ? 0 : 1);
        p.setText(QStringLiteral("txtAplicaçãoInicial"), QStringLiteral("O'B"));
        QString text;
        for (const char* kind : {"SQLSERVER", "SYBASEANY", "ORACLE"}) {
            const Dialect d{QLatin1String(kind)};
            text += QStringLiteral("-- ") + QLatin1String(kind) + u'\n'
                + StatementLines(s.createStatement(QStringLiteral("VKOVX103015"), p, d)) + QStringLiteral("\n\n");
        }
        text += QStringLiteral("-- read\n") + StatementLines(monthlyview::readStatement(s.side(), QStringLiteral("VKOVX103015")));
        const ExpectedCheck check = CheckExpected(QStringLiteral("monthly"), QString::fromLatin1(QTest::currentDataTag())
                                                                             + QStringLiteral(".statements"), text);
        QVERIFY2(check.ok, qPrintable(check.message));
    }

    void runsOverTheMonthWindows_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("rows");
        // Month 12 is March 2026: the due date at 31/03 23:59:59 is in it, 01/04 is not;
        // USD converts at 5 in February and 6 in March (each month at its last day).
        QTest::newRow("open, company") << 0 << false << 1
                                       << QStringList{"CLIENTE UM|REAL|12=100,00|100,00", "JOAO PESSOA|REAL|12=5,00|5,00",
                                                      "O'BRIEN & CIA|USD|11=50,00|12=60,00|110,00",
                                                      "T -TOTAL GERAL NO MÊS-|REAL|12=105,00|105,00",
                                                      "T -TOTAL GERAL NO MÊS-|USD|11=50,00|12=60,00|110,00"};
        // Both: the settled instalment of January counts, the cancelling settlement does not.
        QTest::newRow("both, company") << 0 << true << 1
                                       << QStringList{"CLIENTE UM|REAL|10=50,00|12=100,00|150,00", "JOAO PESSOA|REAL|12=5,00|5,00",
                                                      "O'BRIEN & CIA|USD|11=50,00|12=60,00|110,00",
                                                      "T -TOTAL GERAL NO MÊS-|REAL|10=50,00|12=105,00|155,00",
                                                      "T -TOTAL GERAL NO MÊS-|USD|11=50,00|12=60,00|110,00"};
        QTest::newRow("open, group") << 0 << false << 0
                                     << QStringList{"CLIENTE UM|REAL|12=190,00|190,00", "JOAO PESSOA|REAL|12=5,00|5,00",
                                                    "O'BRIEN & CIA|USD|11=50,00|12=60,00|110,00",
                                                    "T -TOTAL GERAL NO MÊS-|REAL|12=195,00|195,00",
                                                    "T -TOTAL GERAL NO MÊS-|USD|11=50,00|12=60,00|110,00"};
        QTest::newRow("categories") << 2 << false << 1
                                    << QStringList{"Serviços|REAL|12=40,00|40,00", "Vendas|REAL|12=60,00|60,00",
                                                   "T -TOTAL GERAL NO MÊS-|REAL|12=100,00|100,00"};
        QTest::newRow("classes") << 3 << false << 1
                                 << QStringList{"Outras receitas|REAL|12=40,00|40,00", "Receitas|REAL|12=60,00|60,00",
                                                "T -TOTAL GERAL NO MÊS-|REAL|12=100,00|100,00"};
    }
    void runsOverTheMonthWindows()
    {
        QFETCH(int, grouping);
        QFETCH(bool, settled);
        QFETCH(int, scope);
        QFETCH(QStringList, rows);
        MessageRecorder messages;
        MonthlyScreen s(MonthlySide::receivable());
        s.load();
        setBase(s.params());
        s.params().setOption(QStringLiteral("optTipo"), grouping);
        s.params().setChecked(QStringLiteral("chkTipoRec"), 1, settled);
        s.params().setOption(QStringLiteral("optOpçãoEmp"), scope);
        QVERIFY(s.query());
        QCOMPARE(rowsOf(s), rows);
        QCOMPARE(messages.count(), 0);
        // The month titles run from April of last year to March.
        QCOMPARE(s.model().column(1).title, QStringLiteral("Abril/2025"));
        QCOMPARE(s.model().column(12).title, QStringLiteral("Março/2026"));
    }

    void totalsUnderTheGrid()
    {
        MonthlyScreen s(MonthlySide::receivable());
        s.load();
        setBase(s.params());
        QVERIFY(s.query());
        // Months 9 to 12 hold everything: 105 + 110 converted.
        QCOMPARE(s.totals(), (QList<double>{0, 0, 215, 215}));
    }

    void checksInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no status") << "chkTipoRec" << "" << "Pelo menos um tipo de movimento deve ser escolhido";
        QTest::newRow("blank date") << "txtInicial" << "  /  /    " << "Data inválida, não pode estar em branco";
        QTest::newRow("bad date") << "txtInicial" << "31/02/2026" << "Data inválida, formato incorreto";
        QTest::newRow("currency") << "txtMoeda" << "XXX" << "Moeda não cadastrada. Verifique e corrija";
        QTest::newRow("partner type") << "txtTipoEmpresaInicial" << "T"
                                      << "Tipo de Empresa Final deve ser maior ou igual a Tipo de Empresa inicial";
        QTest::newRow("partner code") << "txtCódigoEmpresaInicial" << "99999"
                                      << "Código de Empresa Final deve ser maior ou igual a Código de Empresa inicial";
        QTest::newRow("class") << "class" << "ZZ"
                               << "Classe de Categoria Final deve ser maior ou igual a Classe de Categoria inicial";
    }
    void checksInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        MessageRecorder messages;
        MonthlyScreen s(MonthlySide::receivable());
        s.load();
        ScreenParams& p = s.params();
        setBase(p);
        p.setText(QStringLiteral("txtCódigoEmpresaFinal"), QStringLiteral("00010"));
        if (field == u"chkTipoRec") {
            p.setChecked(field, 0, false);
        } else if (field == u"class") {
            p.setOption(QStringLiteral("optTipo"), 3);
            p.setText(QStringLiteral("txtCategoriaInicial"), value);
            p.setText(QStringLiteral("txtCategoriaFinal"), QStringLiteral("01"));
            // The partner range is out of use with "Classe".
            p.setText(QStringLiteral("txtTipoEmpresaInicial"), QStringLiteral("T"));
        } else {
            p.setText(field, value);
        }
        QVERIFY(!s.query());
        QCOMPARE(messages.lastText(), message);
        // Nothing ran: no view.
        QCOMPARE(StatementLog::count(QStringLiteral("CREATE VIEW")), 0);
    }

    void viewLifecycle()
    {
        MessageRecorder messages;
        session().DbUser = QStringLiteral("FINREAD");
        session().ConnectionString += QStringLiteral(";UID=finapp");
        {
            MonthlyScreen s(MonthlySide::receivable());
            s.load();
            setBase(s.params());
            QVERIFY(s.query());
            QCOMPARE(s.viewName(), QStringLiteral("VKOVR103015"));
            QCOMPARE(views(), 1);
            QStringList kinds;
            for (const QString& sql : StatementLog::statements())
                if (!sql.startsWith(QStringLiteral("SELECT ")) || sql.contains(QStringLiteral("VKOVR")))
                    kinds << sql.section(u' ', 0, 1);
            QCOMPARE(kinds, (QStringList{"CREATE VIEW", "GRANT ALL", "SELECT NOME,"}));
            // The next run drops the view before it creates its own, one second later.
            setFixedClock(monthlyNow().addSecs(1));
            StatementLog::clear();
            QVERIFY(s.query());
            const QStringList second = StatementLog::statements();
            QVERIFY(second.indexOf(QStringLiteral("DROP VIEW VKOVR103015")) >= 0);
            QVERIFY2(second.indexOf(QStringLiteral("DROP VIEW VKOVR103015"))
                    < second.indexOf(QRegularExpression(QStringLiteral("CREATE VIEW VKOVR103016 .*"))),
                     qPrintable(second.join(QStringLiteral("\n")).left(400)));
            QCOMPARE(s.viewName(), QStringLiteral("VKOVR103016"));
            QCOMPARE(views(), 1);
        }
        // Closing the screen drops its view.
        QCOMPARE(views(), 0);
        QCOMPARE(messages.count(), 0);
    }

    void grantFollowsTheUser_data()
    {
        QTest::addColumn<QString>("dbUser");
        QTest::addColumn<QString>("grantee");
        QTest::newRow("own user") << "FINAPP" << "";
        QTest::newRow("other user") << "FINREAD" << "FINREAD";
        QTest::newRow("none") << "" << "";
    }
    void grantFollowsTheUser()
    {
        QFETCH(QString, dbUser);
        QFETCH(QString, grantee);
        QCOMPARE(monthlyview::grantee(dbUser, QStringLiteral("DSN=fin;UID=finapp;PWD=x")), grantee);
    }

    void viewFailures()
    {
        MessageRecorder messages;
        MonthlyScreen s(MonthlySide::receivable());
        s.load();
        setBase(s.params());
        // A user that is no plain identifier: nothing is created.
        session().DbUser = QStringLiteral("X; DROP TABLE PARCELAR");
        QVERIFY(!s.query());
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Erro criando view temporaria")));
        QCOMPARE(StatementLog::count(QStringLiteral("CREATE VIEW")), 0);
        QCOMPARE(s.model().rowCount(), 0);
        // A view of the same name made by another query: the create fails and
        // the other query's view stays.
        session().DbUser.clear();
        session().db().execute(QStringLiteral("CREATE VIEW VKOVR103015 AS SELECT 1 AS X"));
        messages.clear();
        StatementLog::clear();
        QVERIFY(!s.query());
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Erro criando view temporaria")));
        QCOMPARE(StatementLog::count(QStringLiteral("DROP VIEW")), 0);
        QCOMPARE(views(), 1);
        QVERIFY(s.viewName().isEmpty());
        // A read that fails says so, and its view goes with the failed run.
        session().db().execute(QStringLiteral("DROP VIEW VKOVR103015"));
        messages.clear();
        session().db().execute(QStringLiteral("ALTER TABLE SUPAEMPR RENAME TO SUPAEMPR_X"));
        QVERIFY(!s.query());
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Erro criando view temporaria"))
                     || messages.lastText().startsWith(QStringLiteral("Erro consultando view temporaria")),
                 qPrintable(messages.lastText()));
        session().db().execute(QStringLiteral("ALTER TABLE SUPAEMPR_X RENAME TO SUPAEMPR"));
        QCOMPARE(views(), 0);
    }

    void drillDownsAddUpToTheCell_data()
    {
        QTest::addColumn<int>("grouping");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("sum");
        QTest::newRow("partner with a quote, February") << 0 << 2 << 11 << 10.0;
        QTest::newRow("partner, twelve months") << 0 << 0 << 13 << 100.0;
        QTest::newRow("category, March") << 2 << 1 << 12 << 60.0;
        QTest::newRow("class, twelve months") << 3 << 0 << 13 << 40.0;
    }
    void drillDownsAddUpToTheCell()
    {
        QFETCH(int, grouping);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(double, sum);
        MonthlyScreen s(MonthlySide::receivable());
        s.load();
        setBase(s.params());
        s.params().setOption(QStringLiteral("optTipo"), grouping);
        QVERIFY(s.query());
        // The panel changed after the run: the drill-down keeps the run's parameters.
        s.params().setOption(QStringLiteral("optOpçãoEmp"), 0);
        const std::optional<DrillRequest> drill = s.drillFor(row, column);
        QVERIFY(drill);
        QCOMPARE(drill->caption, QStringLiteral("Consulte os Documentos"));
        Recordset rs = session().db().query(drill->sql);
        double total = 0;
        while (rs.next())
            total += rs.number(QStringLiteral("Valor"));
        QCOMPARE(total, sum);
        // Names and total rows drill into no title list.
        QVERIFY(!s.drillFor(row, 0));
        QVERIFY(!s.drillFor(s.model().rowCount() - 1, column));
    }

    void chartReadsTheLiveView()
    {
        MessageRecorder messages;
        MonthlyScreen s(MonthlySide::receivable());
        s.load();
        setBase(s.params());
        QVERIFY(s.query());
        MonthlyChartRequest all{QStringLiteral("BotaoPos"), s.chartTitle(), s.viewName(), QDate(2026, 3, 15),
                                QStringLiteral("REAL"), {}};
        frmGrafPosicao chart(all);
        QVERIFY(chart.drawn());
        QCOMPARE(chart.calculation().rowCount(), 3);
        QCOMPARE(chart.chart()->seriesCount(), 3);
        // In thousands: O'BRIEN's February 50 and March 60.
        QCOMPARE(chart.chart()->seriesLegend(2), QStringLiteral("O'BRIEN & CIA"));
        QCOMPARE(chart.chart()->value(2, 10), 0.05);
        QCOMPARE(chart.chart()->value(2, 11), 0.06);
        MonthlyChartRequest one = all;
        one.mode = QStringLiteral("GridsPos");
        one.name = QStringLiteral("O'BRIEN & CIA");
        frmGrafPosicao row(one);
        QCOMPARE(row.chart()->seriesCount(), 1);
        // Once the view is gone there is nothing to chart.
        s.clear();
        MonthlyChartRequest gone = all;
        gone.view.clear();
        frmGrafPosicao empty(gone);
        QVERIFY(!empty.drawn());
        QCOMPARE(messages.lastText(), QStringLiteral("Dados insuficientes para gerar um grafico"));
    }

    void printsInThousands()
    {
        MessageRecorder messages;
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("paisagem"));
        PrintJob::setRecorderMode(true);
        MonthlyScreen s(MonthlySide::receivable());
        s.load();
        setBase(s.params());
        QVERIFY(s.query());
        QVERIFY(s.print());
        PrintJob::setRecorderMode(false);
        const QString page = PrintJob::lastRecording().value(0).join(u'\n');
        QVERIFY2(page.contains(QStringLiteral("Posição de Recebimentos Mensal das Empresas (em milhares) NA EMPRESA - EM ABERTO")),
                 qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("VENCIMENTO ATÉ 15/03/2026")));
        QVERIFY(page.contains(QStringLiteral("EMPRESA DE: C-00000 ATÉ C-99999   MOEDA : REAL")));
        // 100,00 and 110,00 in thousands; the totals of each currency, then the grand total.
        const QStringList lines = PrintJob::lastRecording().value(0);
        const auto lineOf = [&](const QString& start) {
            for (const QString& l : lines)
                if (l.startsWith(start))
                    return l.simplified();
            return QString();
        };
        QVERIFY(lineOf(QStringLiteral("CLIENTE UM")).endsWith(QStringLiteral("0,10 0,10")));
        QVERIFY(lineOf(QStringLiteral("O'BRIEN")).endsWith(QStringLiteral("0,05 0,06 0,11")));
        QVERIFY(lineOf(QStringLiteral("T O T A L")).endsWith(QStringLiteral("0,05 0,17 0,22")));
        QCOMPARE(messages.count(), 0);
    }

    void lumpsTheRestIntoOthers()
    {
        QList<monthly::ChartItem> items;
        for (int i = 0; i < 12; ++i)
            items << monthly::ChartItem{QString::number(i), {double(i), 1.0}};
        const QList<monthly::ChartItem> lumped = monthly::lumpIntoOthers(items, 10);
        QCOMPARE(lumped.size(), 10);
        QCOMPARE(lumped.last().label, QStringLiteral("OUTRAS"));
        QCOMPARE(lumped.last().values, (QList<double>{9 + 10 + 11, 3}));
        QCOMPARE(monthly::lumpIntoOthers(items.mid(0, 10), 10).last().label, QStringLiteral("9"));
    }

private:
    std::unique_ptr<TempDatabase> m_db;
};

QTEST_MAIN(TestMonthlyMatrix)
#include "tst_monthly_matrix.moc"
