// The partner windows against their expected files: for a table of panel
// setups per window, the statement of every server kind, the grid with its
// colours and totals, the printed pages and both export files, on the
// partners ledger with the clock fixed.
#include "queries/partners/ConEmpPos.h"
#include "queries/partners/ConLogTit.h"

#include "db/Clock.h"
#include "queries/ScreenCases.h"
#include "tst_partners_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

QString day(int offset)
{
    return positionsToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

template <typename Screen>
ScreenCaseSuite suiteOf(const QString& folder, const QString& exportName, QStringList hidden = {})
{
    ScreenCaseSuite suite;
    suite.suite = folder;
    suite.make = []() -> std::unique_ptr<QueryScreen> {
        auto s = std::make_unique<Screen>();
        s->load();
        return s;
    };
    suite.statement = [](QueryScreen& screen, const QString& kind) {
        auto& s = static_cast<Screen&>(screen);
        return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
    };
    suite.hiddenNames = hidden;
    suite.exportName = exportName;
    return suite;
}

const QList<ScreenCase>& logCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("default"), {}},
        {QStringLiteral("deletions-only"),
         [](ScreenParams& p) {
             p.setChecked("chkAberto", false);
             p.setChecked("chkConcluido", true);
         }},
        {QStringLiteral("payables-changes-and-deletions"),
         [](ScreenParams& p) {
             p.setChecked("chkCRB", false);
             p.setChecked("chkConcluido", true);
         }},
        {QStringLiteral("ranges"),
         [](ScreenParams& p) {
             p.setText("txtInicial", day(-3));
             p.setText("txtFinal", day(-2));
             p.setText("txtTipoEmpresaInicial", "C");
             p.setText("txtTipoEmpresaFinal", "C");
             p.setText("txtCódigoEmpresaInicial", "1");
             p.setText("txtCódigoEmpresaFinal", "1");
             p.setText("txtMatriculaInicial", "admin");
             p.setText("txtMatriculaFinal", "ADMIN");
             p.setText("txtOperacaoInicial", "ALTERACAO");
         }},
        {QStringLiteral("nothing-found"), [](ScreenParams& p) { p.setText("txtNúmeroInicial", "9999"); }},
    };
    return cases;
}

const QList<ScreenCase>& byDueCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("default"), {}},
        {QStringLiteral("open-and-settled-with-forecast"),
         [](ScreenParams& p) {
             p.setChecked("chkTipoRec", 1, true);
             p.setChecked("chkDocPrevisao", true);
         }},
        {QStringLiteral("history-like"),
         [](ScreenParams& p) {
             p.setOption("OptEntre", 1);
             p.setText("txtHistoricoInicial", "%1001%");
         }},
        {QStringLiteral("from-date-customer"),
         [](ScreenParams& p) {
             p.setText("txtInicial", day(0));
             p.setText("txtTipoEmpresaFinal", "C");
         }},
        {QStringLiteral("currency-usd"), [](ScreenParams& p) { p.setText("txtMoeda", "USD"); }},
        {QStringLiteral("nothing-found"), [](ScreenParams& p) { p.setText("txtUnidadeInicial", "ZZZ"); }},
    };
    return cases;
}

} // namespace

class TestPartnersExpected : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    void run(const ScreenCaseSuite& suite, const QList<ScreenCase>& cases)
    {
        QFETCH(int, index);
        const QString failures = runScreenCase(suite, cases.at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillPartnersLedger(*m_db);
    }
    void cleanup() { m_db.reset(); }

    void changeLog_data() { addScreenCaseRows(logCases()); }
    void changeLog() { run(suiteOf<ConLogTitScreen>(QStringLiteral("partners-log"), QStringLiteral("frmConLogTit")), logCases()); }

    void byDueDate_data() { addScreenCaseRows(byDueCases()); }
    void byDueDate()
    {
        run(suiteOf<ConEmpPosScreen>(QStringLiteral("partners-bydue"), QStringLiteral("frmConEmpPos"),
                                     {ConEmpPosScreen::HiddenUnit, ConEmpPosScreen::HiddenCurrency}),
            byDueCases());
    }
};

QTEST_MAIN(TestPartnersExpected)
#include "tst_partners_expected.moc"
