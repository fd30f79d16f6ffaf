// The company dashboards on the small group: every figure of both blocks,
// the bank balances, the term bands, the monthly view by due date, the scope,
// and the unit lists behind the figures adding up to them.
#include "queries/tst_overviews_fixture.h"

#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "queries/overviews/CompanyDashboard.h"
#include "queries/overviews/DashboardKit.h"
#include "queries/overviews/MonthDashboard.h"
#include "queries/overviews/OverviewKit.h"
#include "services/ModMoeda.h"
#include "services/ProgramSettings.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Joins the first three cells of each row, which for the bank grid are code, name and converted
// balance, so that one comparison covers content and order.
QStringList rows(const GridModel& m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cellText(r, 0) + u'|' + m.cellText(r, 1) + u'|' + m.cellText(r, 2);
    return out;
}

// The unit list's rows, each in its own currency, converted and added up.
double unitListTotal(const QString& sql)
{
    Recordset rs = session().db().query(sql);
    double sum = 0;
    // An amount without a rate counts as 0, so it shows up as a difference from the figure. The
    // conversion day is the fixture's fixed date; USD 10 gives 50.
    while (rs.next())
        sum += ConvertCurrency(rs.number(QStringLiteral("RESULTADO")), rs.text(QStringLiteral("MOEDA")), QStringLiteral("REAL"),
                               QStringLiteral("20260615"))
                   .value_or(0.0);
    return sum;
}

// Reads a displayed amount back: "1.234,56" loses its dots first and then has its comma turned
// into a point, giving 1234.56. In the other order the decimal point would be removed too. Blank
// text gives 0.
double number(const QString& text)
{
    return QString(text).remove(u'.').replace(u',', u'.').toDouble();
}

} // namespace

// The expected values are worked out from the rows and the fixed date in fillOverviews(), so a
// change to that fixture has to be carried into both data tables and the stored expected texts.
class TestOverviewsDashboards : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void init()
    {
        // Qt Test calls init() for every data row as well, so each row starts from its own newly
        // filled database.
        m_db = std::make_unique<TempDatabase>();
        fillOverviews(*m_db);
    }
    void cleanup()
    {
        m_db.reset();
        setFixedClock({});
    }

    void situationFigures_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("group");     // "Grupo"
        QTest::addColumn<QString>("company");   // "Empresa": company 02's title out
        // Open receivables: DUP 1 (due today: open, not overdue), 2 (USD 10), PREV 6, 7, 8 (company 02).
        QTest::newRow("open receivables") << "Txttotalabtr(0)" << "255,00" << "185,00";
        // The amount above is 100 + 50 (USD 10 at 5) + 20 + 15 + 70 = 255, from five instalments;
        // company scope drops the 70 of company 02 and leaves four.
        QTest::newRow("their count") << "TxttotalabtrT(0)" << "5" << "4";
        // DUP 2 converted (50) and DUP 7 (15).
        QTest::newRow("overdue receivables") << "TxtTotala(0)" << "65,00" << "65,00";
        QTest::newRow("largest overdue") << "txtMaioraar(0)" << "50,00" << "50,00";
        QTest::newRow("its days") << "txtMaioraarD(0)" << "30" << "30";
        // DUP 3 alone: DUP 4 is settled too, but by RECPARCAN, which keeps it out.
        QTest::newRow("settled receivables") << "txtTotalfer(0)" << "40,00" << "40,00";
        QTest::newRow("largest late") << "txtMaiorfear(0)" << "40,00" << "40,00";
        // DUP 3 was due four days ago and settled two days ago. As the only settled receivable
        // that counts, it also sets the average of 2,00 below.
        QTest::newRow("late days") << "txtMaiorfearD(0)" << "2" << "2";
        QTest::newRow("punctuality") << "txtMediaFerD(0)" << "2,00" << "2,00";
        QTest::newRow("last receipt") << "txtUltDataRec(0)" << "13/06/2026" << "13/06/2026";
        // NF 1 (300) and NF 4 (60); NF 2 is left out by its status.
        QTest::newRow("open payables, positive") << "Txttotalabtp(0)" << "360,00" << "360,00";
        QTest::newRow("overdue payable days") << "txtMaioraapD(0)" << "200" << "200";
        // NF 3 paid on its due date: nothing late, no days.
        QTest::newRow("largest late payment") << "txtMaiorfeap(0)" << "0,00" << "0,00";
        QTest::newRow("no late days") << "txtMaiorfeapD(0)" << "" << "";
        QTest::newRow("payment punctuality") << "txtMediaFepD(0)" << "0,00" << "0,00";
        // Receivables less payables: 255 - 360 = -105, and 185 - 360 = -175 for the company. The
        // counts, in contrast, are added: 5 + 2 = 7 and 4 + 2 = 6.
        QTest::newRow("balance") << "TxtTotal(0)" << "-105,00" << "-175,00";
        QTest::newRow("balance count") << "TxtTotalT(0)" << "7" << "6";
        // Index 1 is the block for partners that are group companies, here DUP 7 and NF 4. Their
        // amounts are part of block 0 as well.
        QTest::newRow("intra-group receivables") << "Txttotalabtr(1)" << "15,00" << "15,00";
        QTest::newRow("intra-group payables") << "Txttotalabtp(1)" << "60,00" << "60,00";
        QTest::newRow("intra-group, nothing settled") << "txtUltDataRec(1)" << "" << "";
        QTest::newRow("received this month") << "txtRecMes" << "40,00" << "40,00";
        QTest::newRow("paid today") << "txtPagHoje" << "0,00" << "0,00";
        QTest::newRow("paid this month") << "txtPagMes" << "80,00" << "80,00";
        // Manual credits today 500 and 10 USD; debits 120 this month and 7 the month before; CPMF debit 2 (its credit out).
        QTest::newRow("bank credits today") << "txtRecHojeBanco" << "550,00" << "550,00";
        QTest::newRow("bank debits today") << "txtPagHojeBanco" << "2,00" << "2,00";
        // The TED debit of 80 also falls in this month but is not a manual entry, so it stays out;
        // it appears under the instalments paid instead.
        QTest::newRow("bank debits this month") << "txtPagMesBanco" << "122,00" << "122,00";
        QTest::newRow("bands before cmdPrazo") << "txtValor30(0)" << "" << "";
    }

    void situationFigures()
    {
        QFETCH(QString, field);
        QFETCH(QString, group);
        QFETCH(QString, company);
        MessageRecorder messages;
        // The same field is read under both scopes, each on a new screen so that nothing carries
        // over from the first query.
        for (int scope : {0, 1}) {
            CompanyDashboard s;
            s.load();
            s.params().setOption(QStringLiteral("optOpçãoEmp"), scope);
            QVERIFY(s.query());
            QCOMPARE(s.fieldText(field), scope == 0 ? group : company);
        }
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    // Bank 101 comes to 40 + 500 + 1 - 80 - 120 - 2 = 339. Unlike the movement figures, the
    // balance takes in the CPMF credit and the TED debit that has not cleared.
    void bankBalancesAndBands()
    {
        MessageRecorder messages;
        CompanyDashboard s;
        s.load();
        QVERIFY(!s.showBands(CompanyDashboard::OpenReceivable));   // waits for the first query
        QVERIFY(s.query());
        // Credits added, debits subtracted, the neither-sign entry out; the debit-only bank negative; dollars converted.
        QCOMPARE(rows(s.model()), QStringList({"101|BANCO UM|339,00", "404|BANCO TARIFA|-7,00", "505|BANCO DOLAR|50,00"}));
        QVERIFY(s.showBands(CompanyDashboard::OpenReceivable));
        // Due today and in 10 days: "de 0 até 29 dias" to fall due; 30 days ago: "de 30 até 59 dias" overdue.
        QCOMPARE(s.fieldText(QStringLiteral("txtValor30(0)")), QStringLiteral("120,00"));
        // DUP 8, due in 40 days. Index 0 holds what is still to fall due and index 1 what is
        // overdue.
        QCOMPARE(s.fieldText(QStringLiteral("txtValor60(0)")), QStringLiteral("70,00"));
        QCOMPARE(s.fieldText(QStringLiteral("txtValor30(1)")), QStringLiteral("15,00"));
        // DUP 2 is exactly 30 days overdue, so this also fixes the band edge: day 30 belongs to
        // the second band, not the first.
        QCOMPARE(s.fieldText(QStringLiteral("txtValor60(1)")), QStringLiteral("50,00"));
        QVERIFY(s.showBands(CompanyDashboard::OpenPayable));
        QCOMPARE(s.fieldText(QStringLiteral("txtValor999(1)")), QStringLiteral("60,00"));   // 200 days overdue
        // The next query refills the panel with the variant last chosen.
        QVERIFY(s.query());
        // NF 1, due in three days. The receivable variant would show 120,00 here, so the value
        // tells which variant was kept.
        QCOMPARE(s.fieldText(QStringLiteral("txtValor30(0)")), QStringLiteral("300,00"));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    void noPermittedCompanyShowsZero()
    {
        MessageRecorder messages;
        // This user has no PERMISSAO row, so no company is visible. The query must still succeed
        // and show zeros rather than fail or leave the fields blank.
        m_db->setUserId(QStringLiteral("NINGUEM"));
        for (int scope : {0, 1}) {
            CompanyDashboard s;
            s.load();
            s.params().setOption(QStringLiteral("optOpçãoEmp"), scope);
            QVERIFY(s.query());
            QCOMPARE(s.model().dataRowCount(), 0);
            QCOMPARE(s.fieldText(QStringLiteral("Txttotalabtr(0)")), QStringLiteral("0,00"));
            QCOMPARE(s.fieldText(QStringLiteral("txtRecMesBanco")), QStringLiteral("0,00"));
        }
    }

    // The first list behind a figure (totals per company, unit and currency) adds up to it.
    void unitListsAddUpToTheFigures()
    {
        MessageRecorder messages;
        CompanyDashboard s;
        s.load();
        QVERIFY(s.query());
        int checked = 0;
        for (const QString& field : CompanyDashboard::figureFields()) {
            // Fields without a unit list are skipped; the count after the loop keeps the test from
            // passing when too many are.
            const std::optional<CompanyDashboard::UnitDrill> u = s.unitDrill(field);
            if (!u)
                continue;
            const double figure = number(s.fieldText(field));
            // Amounts are shown with a decimal comma, whereas a count such as "5" has none and
            // cannot be compared with a sum of money. The tolerance is half a cent because the
            // figure is read back from text with two decimals.
            if (s.fieldText(field).contains(u','))
                QVERIFY2(qAbs(unitListTotal(u->sql) - figure) < 0.005, qPrintable(field + QStringLiteral(": ") + u->sql));
            // The condition is appended to an existing WHERE clause, so it has to bring its own
            // AND.
            QVERIFY(u->params.condition.startsWith(QStringLiteral("AND ")));
            ++checked;
        }
        QVERIFY(checked >= 14);
        checked = 0;
        MonthDashboard m;
        m.load();
        QVERIFY(m.query());
        for (const QString& field : MonthDashboard::figureFields()) {
            // Both ledger sides are tried for each field; an empty condition means that the field
            // has no list on that side.
            for (bool receivable : {true, false}) {
                bool settled = false;
                const QString condition = m.figureCondition(field, receivable, settled);
                if (condition.isEmpty() || !m.fieldText(field).contains(u','))
                    continue;
                const LedgerRules r(receivable ? LedgerSide::receivable() : LedgerSide::payable(), session().dialect());
                // Group scope, because the month figures span the companies: the 70,00 in the
                // 30-59 band is DUP 8 of company 02.
                const QString sql = overview::unitTotalsSql(r, overview::scopeOf(session().dialect(), ScopeMode::Group), condition);
                QVERIFY2(qAbs(unitListTotal(sql) - number(m.fieldText(field))) < 0.005, qPrintable(field + QStringLiteral(": ") + sql));
                ++checked;
            }
        }
        QVERIFY(checked >= 10);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    void monthFigures_data()
    {
        QTest::addColumn<int>("basis");   // 0 Vencimento, 1 Programada
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("due today") << 0 << "Txttotalabtr" << "100,00";
        QTest::newRow("its count") << 0 << "TxttotalabtrT" << "1";
        // DUP 1 today, DUP 7 yesterday, PREV 6 in 10 days; DUP 2 (May) and DUP 8 (July) out.
        QTest::newRow("due this month") << 0 << "txtTotalfer" << "135,00";
        QTest::newRow("overdue, any month") << 0 << "TxtTotala" << "65,00";
        // NF 1, due on 18/06. NF 4 fell due 200 days ago and is counted as overdue below.
        QTest::newRow("payables this month") << 0 << "txtTotalfep" << "300,00";
        QTest::newRow("payables overdue") << 0 << "txtTotalaa" << "60,00";
        QTest::newRow("received this month") << 0 << "txtRecMes" << "40,00";
        QTest::newRow("paid this month") << 0 << "txtPagMes" << "80,00";
        QTest::newRow("bank credits this month") << 0 << "txtRecMesBanco" << "550,00";
        // Here the index separates the ledger sides, 1 for receivables and 0 for payables, not due
        // from overdue as on the company dashboard. DUP 7, overdue since yesterday, is therefore
        // not in the 120,00.
        QTest::newRow("receivable band 0-29") << 0 << "txtValor30(1)" << "120,00";
        QTest::newRow("receivable band 30-59") << 0 << "txtValor60(1)" << "70,00";
        QTest::newRow("payable band 0-29") << 0 << "txtValor30(0)" << "300,00";
        // The fixture gives Programada the same date as Vencimento, so both bases must lead to the
        // same amount.
        QTest::newRow("planned basis") << 1 << "Txttotalabtr" << "100,00";
    }

    void monthFigures()
    {
        QFETCH(int, basis);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        MessageRecorder messages;
        MonthDashboard s;
        s.load();
        s.params().setOption(QStringLiteral("optData"), basis);
        QVERIFY(s.query());
        QCOMPARE(s.fieldText(field), expected);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    // The statements of a refresh as text, every server kind: whole days,
    // the bands' day counts, the scope.
    void statementsPerServerKind()
    {
        QString text;
        for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"}) {
            // Set in the session as well as in the context's Dialect, so that code reading either
            // one builds SQL for the same server.
            session().ServerKind = QString::fromLatin1(kind);
            CompanyDashboard s;
            s.load();
            s.params().setOption(QStringLiteral("optOpçãoEmp"), 1);
            // Built by hand so that the statements can be produced without running them on servers
            // of these kinds. The fixed time keeps the dates in the text the same on every run.
            const QueryContext c{s.definition(), s.params(), Dialect(QString::fromLatin1(kind)), overviewsNow(), QStringLiteral("REAL")};
            text += QStringLiteral("-- ") + QString::fromLatin1(kind) + u'\n';
            text += StatementLines(s.statement(c)) + u'\n';
            text += StatementLines(s.instalmentStatement(c, CompanyDashboard::IntraGroup)) + u'\n';
            text += StatementLines(s.movementStatement(c, 2)) + u'\n';
            text += StatementLines(s.bandStatement(c, CompanyDashboard::OpenReceivable)) + u'\n';
            text += StatementLines(s.bandStatement(c, CompanyDashboard::SettledPayable)) + u'\n';
            MonthDashboard m;
            m.load();
            m.params().setOption(QStringLiteral("optData"), 1);
            const QueryContext mc{m.definition(), m.params(), Dialect(QString::fromLatin1(kind)), overviewsNow(), QStringLiteral("REAL")};
            text += StatementLines(m.instalmentStatement(mc)) + u'\n';
            text += StatementLines(m.bandStatement(mc, false)) + QStringLiteral("\n\n");
        }
        // Comes before the check because a failing QVERIFY2 returns at once and would leave the
        // shared session on another server kind for the tests that follow.
        session().ServerKind = QStringLiteral("ORACLE");
        const ExpectedCheck check = CheckExpected(QStringLiteral("overviews"), QStringLiteral("dashboards.statements"), text);
        QVERIFY2(check.ok, qPrintable(check.message));
    }

    void printedPage()
    {
        MessageRecorder messages;
        CompanyDashboard s;
        s.load();
        QVERIFY(s.query());
        QVERIFY(s.showBands(CompanyDashboard::OpenReceivable));
        // Fixes the orientation, on which the recorded page layout depends, before print() is
        // called.
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("retrato"));
        PrintJob::setRecorderMode(true);
        QVERIFY(s.print());
        // Switched off before the comparison, so that a mismatch does not leave recorder mode on.
        PrintJob::setRecorderMode(false);
        const ExpectedCheck check = CheckExpected(QStringLiteral("overviews"), QStringLiteral("situation.pages"),
                                                  PagesText(PrintJob::lastRecording()));
        QVERIFY2(check.ok, qPrintable(check.message));
    }
};

QTEST_MAIN(TestOverviewsDashboards)
#include "tst_overviews_dashboards.moc"
