// The receipt and payment windows against their expected files: for a few
// panel setups each, the statement under every server kind, the grid with its
// totals, the printed pages and both exports, on the receipts ledger with the
// clock fixed.
#include "queries/receipts/DivergenceScreen.h"
#include "queries/receipts/InstrumentScreen.h"
#include "queries/receipts/MovementScreen.h"
#include "queries/receipts/ReconciliationScreen.h"
#include "queries/receipts/SettledScreen.h"

#include "queries/ScreenCases.h"
#include "db/Clock.h"
#include "services/SessionParams.h"
#include "tst_receipts_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The date most of the periods below end on. Ages and printed times follow from it, so a change
// here changes the expected files.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

// The cast is not checked at run time, so the screen has to be of type Screen. suiteOf() ensures
// this by taking the maker and this function with the same type. The time comes from clockNow(),
// which keeps the statement the same from run to run.
template <typename Screen>
QString statementOf(QueryScreen& screen, const QString& kind)
{
    auto& s = static_cast<Screen&>(screen);
    const ScreenParams& p = s.params();
    return s.statementFor(QueryContext{s.definition(), p, Dialect(kind), clockNow(), p.code(QStringLiteral("txtMoeda"))});
}

// The arguments are kept by reference inside the maker, which runs after this function has
// returned, so they have to outlive the suite. Taking them as Args& helps: an ordinary temporary
// does not bind to it. The tests pass the side descriptions this way.
template <typename Screen, typename... Args>
ScreenCaseSuite suiteOf(const QString& folder, QStringList hidden, Args&... args)
{
    ScreenCaseSuite suite;
    suite.suite = folder;
    // Builds and loads a new screen on each call, so a case starts from the start values of the
    // panel and not from what an earlier case set.
    suite.make = [&args...]() -> std::unique_ptr<QueryScreen> {
        auto s = std::make_unique<Screen>(args...);
        s->load();
        return s;
    };
    suite.statement = statementOf<Screen>;
    suite.hiddenNames = hidden;
    return suite;
}

// Dates are given as the user types them, day first: "01/03/2024" is 1 March.
void period(ScreenParams& p, const QString& from, const QString& to)
{
    p.setText(QStringLiteral("txtInicial"), from);
    p.setText(QStringLiteral("txtFinal"), to);
}

// Built on the first call and shared afterwards. The data function and the test read the same
// list, so the index in a data row points to the same case in both. The other case lists work
// alike.
const QList<ScreenCase>& settledCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("period"), [](ScreenParams& p) { period(p, "01/03/2024", "10/03/2024"); }},
        {QStringLiteral("late-subtotals-usd"),
         [](ScreenParams& p) {
             period(p, "01/03/2024", "15/03/2024");
             // Late instalments, subtotals and a foreign currency in one run, so that the
             // subtotals are also checked on converted amounts.
             p.setChecked("chkEmAtraso", true);
             p.setChecked("chkSubTotal", true);
             p.setText("txtMoeda", "USD");
         }},
        // One bank with the agency and account bounds left open takes every account of the bank.
        {QStringLiteral("bank-237"),
         [](ScreenParams& p) {
             period(p, "01/03/2024", "15/03/2024");
             p.setText("txtBancoRecebimentoInicial", "237");
             p.setText("txtBancoRecebimentoFinal", "237");
         }},
        {QStringLiteral("empty"), [](ScreenParams& p) { period(p, "01/01/2024", "31/01/2024"); }},
    };
    return cases;
}

const QList<ScreenCase>& settledPayableCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("subtotals"),
         [](ScreenParams& p) {
             period(p, "01/03/2024", "15/03/2024");
             p.setChecked("chkSubTotal", true);
         }},
    };
    return cases;
}

// The first case keeps the date choice and both boxes as loaded. The other two each choose another
// date and untick a different box, so that each box is seen working alone.
const QList<ScreenCase>& divergenceCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("due"), [](ScreenParams& p) { period(p, "01/02/2024", "31/03/2024"); }},
        {QStringLiteral("movement-debit"),
         [](ScreenParams& p) {
             p.setOption("optData", 2);
             period(p, "11/03/2024", "15/03/2024");
             // The middle argument is the index of the box and the last its new state: this
             // unticks box 1 and leaves box 0.
             p.setChecked("chkTipoRec", 1, false);
         }},
        {QStringLiteral("receipt-credit-usd"),
         [](ScreenParams& p) {
             p.setOption("optData", 1);
             period(p, "01/03/2024", "15/03/2024");
             // The reverse of the case above: box 0 goes and box 1 stays.
             p.setChecked("chkTipoRec", 0, false);
             p.setText("txtMoeda", "USD");
         }},
    };
    return cases;
}

const QList<ScreenCase>& movementCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("period"), [](ScreenParams& p) { period(p, "01/03/2024", "15/03/2024"); }},
        {QStringLiteral("no-start"), [](ScreenParams& p) { period(p, "", "05/03/2024"); }},
        {QStringLiteral("usd-partner-2"),
         [](ScreenParams& p) {
             period(p, "01/03/2024", "");
             // The code is given short and on both bounds, to select one partner. It goes straight
             // into the parameters, so no field is left that could pad it on the way.
             p.setText("txtCódigoEmpresaInicial", "2");
             p.setText("txtCódigoEmpresaFinal", "2");
             p.setText("txtMoeda", "USD");
         }},
    };
    return cases;
}

const QList<ScreenCase>& movementPayableCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("period"), [](ScreenParams& p) { period(p, "05/03/2024", "15/03/2024"); }},
    };
    return cases;
}

// Covers the three groupings: the one loaded at the start, then options 1 and 2.
const QList<ScreenCase>& reconciliationCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("day"), [](ScreenParams& p) { period(p, "01/03/2024", "15/03/2024"); }},
        {QStringLiteral("month-usd"),
         [](ScreenParams& p) {
             period(p, "01/03/2024", "15/03/2024");
             p.setOption("OptTipo", 1);
             p.setText("txtMoeda", "USD");
         }},
        {QStringLiteral("day-document-account"),
         [](ScreenParams& p) {
             period(p, "06/03/2024", "15/03/2024");
             p.setOption("OptTipo", 2);
             // Only the lower account bound is set; the upper one keeps its start value, so this
             // is a range and not a single account.
             p.setText("txtContaInicial", "1120100001");
         }},
    };
    return cases;
}

const QList<ScreenCase>& reconciliationPayableCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("day"), [](ScreenParams& p) { period(p, "05/03/2024", "15/03/2024"); }},
    };
    return cases;
}

// The payables' type options and states; the receivables' three options.
const QList<ScreenCase>& instrumentCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("all-open"), {}},
        {QStringLiteral("cheque-both"),
         [](ScreenParams& p) {
             p.setOption("OptTipo", 1);
             // Box 0 starts ticked, so ticking box 1 as well gives open and settled together.
             p.setChecked("chkTipoRec", 1, true);
         }},
        {QStringLiteral("batch-settled"),
         [](ScreenParams& p) {
             p.setOption("OptTipo", 2);
             // Ticking box 1 before unticking box 0 leaves at least one of the two ticked at each
             // step.
             p.setChecked("chkTipoRec", 1, true);
             p.setChecked("chkTipoRec", 0, false);
         }},
        {QStringLiteral("credit-both"),
         [](ScreenParams& p) {
             p.setOption("OptTipo", 3);
             p.setChecked("chkTipoRec", 1, true);
         }},
        {QStringLiteral("unlinked-open"), [](ScreenParams& p) { p.setOption("OptTipo", 4); }},
        {QStringLiteral("edi-open"), [](ScreenParams& p) { p.setOption("OptTipo", 5); }},
        {QStringLiteral("edi-settled"),
         [](ScreenParams& p) {
             p.setOption("OptTipo", 5);
             p.setChecked("chkTipoRec", 1, true);
             p.setChecked("chkTipoRec", 0, false);
         }},
    };
    return cases;
}

// The option numbers differ from the payables: unlinked is 1 here and 4 there, EDI is 2 here and 5
// there. A case copied from one list to the other needs its number changed.
const QList<ScreenCase>& instrumentReceivableCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("all-both"), [](ScreenParams& p) { p.setChecked("chkTipoRec", 1, true); }},
        {QStringLiteral("unlinked-both"),
         [](ScreenParams& p) {
             p.setOption("OptTipo", 1);
             p.setChecked("chkTipoRec", 1, true);
         }},
        {QStringLiteral("edi-both-usd"),
         [](ScreenParams& p) {
             p.setOption("OptTipo", 2);
             p.setChecked("chkTipoRec", 1, true);
             p.setText("txtMoeda", "USD");
         }},
    };
    return cases;
}

} // namespace

// Each pair of slots runs one screen on one side: the data slot makes a row per case and the test
// slot runs the case of that row. The fixed clock spans the whole class, while the ledger is built
// again for each row, so no case sees what another wrote.
class TestReceiptsExpected : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    // The index comes from the current data row, so cases must be the list that the matching data
    // slot passed on. A failing QVERIFY2 returns from this helper only, not from the test, which
    // is why each test calls it as its last step.
    void run(const ScreenCaseSuite& suite, const QList<ScreenCase>& cases)
    {
        QFETCH(int, index);
        const QString failures = runScreenCase(suite, cases.at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

private slots:
    // Comes before the first init(), so the ledger is filled and the screens are made under the
    // fixed time.
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    // Qt Test calls this before each data row, not just once per test function.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillReceiptsLedger(*m_db);
    }
    void cleanup() { m_db.reset(); }

    void settled_data() { addScreenCaseRows(settledCases()); }
    void settled()
    {
        // The folder keeps the expected files of the screens apart, which matters because case
        // names repeat: "period" is found here and in both movement lists, "day" in both
        // reconciliation lists.
        run(suiteOf<SettledScreen>(QStringLiteral("receipts/drec"), {QStringLiteral("Moeda"), QStringLiteral("DIFERENCA")},
                                   SettledSide::receivable()),
            settledCases());
    }
    void settledPayable_data() { addScreenCaseRows(settledPayableCases()); }
    void settledPayable()
    {
        // The same screen class as above; the side passed in makes it the payables window.
        run(suiteOf<SettledScreen>(QStringLiteral("receipts/dpag"), {QStringLiteral("DIFERENCA")}, SettledSide::payable()),
            settledPayableCases());
    }
    void divergences_data() { addScreenCaseRows(divergenceCases()); }
    void divergences() { run(suiteOf<DivergenceScreen>(QStringLiteral("receipts/div"), {QStringLiteral("Moeda")}), divergenceCases()); }
    void movement_data() { addScreenCaseRows(movementCases()); }
    void movement()
    {
        run(suiteOf<MovementScreen>(QStringLiteral("receipts/posh-rec"), {QStringLiteral("Moeda")}, MovementSide::receivable()),
            movementCases());
    }
    void movementPayable_data() { addScreenCaseRows(movementPayableCases()); }
    void movementPayable()
    {
        run(suiteOf<MovementScreen>(QStringLiteral("receipts/posh-pag"), {}, MovementSide::payable()), movementPayableCases());
    }
    void reconciliation_data() { addScreenCaseRows(reconciliationCases()); }
    void reconciliation()
    {
        run(suiteOf<ReconciliationScreen>(QStringLiteral("receipts/pcoc-rec"), {QStringLiteral("Moeda")},
                                          ReconciliationSide::receivable()),
            reconciliationCases());
    }
    void reconciliationPayable_data() { addScreenCaseRows(reconciliationPayableCases()); }
    void reconciliationPayable()
    {
        run(suiteOf<ReconciliationScreen>(QStringLiteral("receipts/pcoc-pag"), {}, ReconciliationSide::payable()),
            reconciliationPayableCases());
    }
    void instruments_data() { addScreenCaseRows(instrumentCases()); }
    void instruments()
    {
        // This side takes the longer list, with options up to 5; the receivables below stop at 2.
        run(suiteOf<InstrumentScreen>(QStringLiteral("receipts/dpav"), {QStringLiteral("Moeda"), QStringLiteral("Numero")},
                                      InstrumentSide::payable()),
            instrumentCases());
    }
    void instrumentsReceivable_data() { addScreenCaseRows(instrumentReceivableCases()); }
    void instrumentsReceivable()
    {
        run(suiteOf<InstrumentScreen>(QStringLiteral("receipts/drev"), {QStringLiteral("Moeda")}, InstrumentSide::receivable()),
            instrumentReceivableCases());
    }
};

QTEST_MAIN(TestReceiptsExpected)
#include "tst_receipts_expected.moc"
