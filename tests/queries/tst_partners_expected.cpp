// The partner windows against their expected files: for a table of panel
// setups per window, the statement of every server kind, the grid with its
// colours and totals, the printed pages and both export files, on the
// partners ledger with the clock fixed.
#include "queries/partners/ConEmpAdt.h"
#include "queries/partners/ConEmpPoD.h"
#include "queries/partners/ConEmpPos.h"
#include "queries/partners/ConEmpPosH.h"
#include "queries/partners/ConLogTit.h"
#include "queries/partners/PartnerPosition.h"

#include "db/Clock.h"
#include "queries/ScreenCases.h"
#include "tst_partners_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The instant handed to FixedOutputRun for the whole run. A change here can alter each expected
// file that shows a date or time.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

// Offsets count from positionsToday(), the same base the ledger fixture dates its rows from, so
// typed periods stay in step with the seeded rows. If that day is 15/03/2024, day(-3) gives
// "12/03/2024".
QString day(int offset)
{
    return positionsToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

// Builds the suite shared by the windows that have a default constructor. The movement and advance
// suites start from it and replace just the statement function. The folder names the suite, while
// hidden and exportName are passed on unchanged.
template <typename Screen>
ScreenCaseSuite suiteOf(const QString& folder, const QString& exportName, QStringList hidden = {})
{
    ScreenCaseSuite suite;
    suite.suite = folder;
    // Builds a new, loaded screen on each call, so the settings of one case do not carry over to
    // the next. The declared return type turns the concrete pointer into the base pointer the
    // suite works with.
    suite.make = []() -> std::unique_ptr<QueryScreen> {
        auto s = std::make_unique<Screen>();
        s->load();
        return s;
    };
    suite.statement = [](QueryScreen& screen, const QString& kind) {
        // The cast is unchecked. It holds because make, in this same suite, builds a Screen;
        // pairing this statement function with another make would break it.
        auto& s = static_cast<Screen&>(screen);
        // The time comes from clockNow() instead of the system clock, so a statement that prints
        // the current time gives the same text on each run.
        return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
    };
    suite.hiddenNames = hidden;
    suite.exportName = exportName;
    return suite;
}

const QList<ScreenCase>& logCases()
{
    // The list is static because a reference to it is returned. The data function and the test
    // both call this method, so a row's index points to the same case in both. New cases can go
    // anywhere, as long as both sides keep using one list.
    static const QList<ScreenCase> cases{
        {QStringLiteral("default"), {}},
        {QStringLiteral("deletions-only"),
         [](ScreenParams& p) {
             p.setChecked("chkAberto", false);
             p.setChecked("chkConcluido", true);
         }},
        {QStringLiteral("payables-changes-and-deletions"),
         [](ScreenParams& p) {
             // Leaves the chkAberto box at its loaded state, unlike the case above, and clears
             // chkCRB instead.
             p.setChecked("chkCRB", false);
             p.setChecked("chkConcluido", true);
         }},
        {QStringLiteral("ranges"),
         [](ScreenParams& p) {
             // The period covers the log entries made on day -3 and day -2. Type C, partner 1 and
             // user ADMIN then single out the two changes of DUP 1001/01 in company 01, as the NF
             // change of day -2 has type F and user CONSULTA. The partner code is typed short and
             // the first user in lower case, where the fixture stores 00001 and ADMIN. ALTERACAO
             // is a lower end without an upper one, and the stored "ALTERACAO DE VALOR" sorts
             // after it.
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
             // Index 0 keeps its loaded state, so index 1 is added to it. The forecast box is
             // there for the PREV 1006 document of 40, which the partners fixture adds with type
             // 6.
             p.setChecked("chkTipoRec", 1, true);
             p.setChecked("chkDocPrevisao", true);
         }},
        {QStringLiteral("history-like"),
         [](ScreenParams& p) {
             // The value is a pattern with percent signs at both ends. A history such as VENDA
             // 1001 fits it, while PREVISAO DE VENDA does not.
             p.setOption("OptEntre", 1);
             p.setText("txtHistoricoInicial", "%1001%");
         }},
        {QStringLiteral("from-date-customer"),
         [](ScreenParams& p) {
             // Sets one end of two different ranges: the first date and the last partner type. The
             // other ends keep their loaded values.
             p.setText("txtInicial", day(0));
             p.setText("txtTipoEmpresaFinal", "C");
         }},
        {QStringLiteral("currency-usd"), [](ScreenParams& p) { p.setText("txtMoeda", "USD"); }},
        {QStringLiteral("nothing-found"), [](ScreenParams& p) { p.setText("txtUnidadeInicial", "ZZZ"); }},
    };
    return cases;
}

// The opening statement and the movement statement of a run, for every server kind.
ScreenCaseSuite movementSuite()
{
    ScreenCaseSuite suite = suiteOf<ConEmpPosHScreen>(QStringLiteral("partners-movement"), QStringLiteral("frmConEmpPosH"),
                                                      {QStringLiteral("Moeda")});
    // Replaces the function set by suiteOf and keeps its make, hidden name and export name.
    suite.statement = [](QueryScreen& screen, const QString& kind) {
        auto& s = static_cast<ConEmpPosHScreen&>(screen);
        // One context serves both statements, so they are built from the same panel values and the
        // same clock reading.
        const QueryContext c = s.contextFor(s.params(), Dialect(kind), clockNow());
        return s.openingStatement(c) + QStringLiteral("\n\n") + s.statementFor(c);
    };
    return suite;
}

const QList<ScreenCase>& movementCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("default"), {}},
        {QStringLiteral("period-with-openings"),
         [](ScreenParams& p) {
             // The period starts after day -20, the issue date of DUP 1001/01, so the ledger holds
             // documents older than the period.
             p.setText("txtInicial", day(-9));
             p.setText("txtFinal", day(0));
         }},
        {QStringLiteral("partners-on-both-ledgers"), [](ScreenParams& p) { p.setOption("OptTipoConta", 1); }},
        {QStringLiteral("both-ledgers-in-period"),
         [](ScreenParams& p) {
             p.setOption("OptTipoConta", 0);
             // Starts on day -20 itself, the issue date of DUP 1001/01, which puts that document
             // on the edge of the period. The last date is left as loaded.
             p.setText("txtInicial", day(-20));
         }},
        {QStringLiteral("company-02-usd"),
         [](ScreenParams& p) {
             // The company is typed as 2, while the ledger stores it as 02.
             p.setText("txtEmpresaInicial", "2");
             p.setText("txtMoeda", "USD");
         }},
    };
    return cases;
}

const QList<ScreenCase>& detailCases()
{
    // Combo1 to Combo3 hold the grouping levels by name. In these cases chkTotal 0 goes with
    // Combo1 and chkTotal 1 with Combo2. The first case sets nothing, so it runs with the levels
    // as loaded.
    static const QList<ScreenCase> cases{
        {QStringLiteral("no-level-chosen"), {}},
        {QStringLiteral("category-totalled-then-partner"),
         [](ScreenParams& p) {
             p.setText("Combo1", "Categoria");
             p.setChecked("chkTotal", 0, true);
             p.setText("Combo2", "Empresa");
         }},
        {QStringLiteral("issue-or-arrival-open-and-settled"),
         [](ScreenParams& p) {
             p.setText("Combo1", "Empresa");
             p.setChecked("chkTotal", 0, true);
             p.setOption("optData", 5);
             p.setText("txtInicial", day(-20));
             p.setChecked("chkTipoRec", 1, true);
         }},
        {QStringLiteral("expenses-only-planned"),
         [](ScreenParams& p) {
             p.setChecked("chkReceber", false);
             p.setText("Combo1", "Documento");
             p.setText("Combo2", "Aplicação");
             p.setChecked("chkTotal", 1, true);
             p.setOption("optData", 3);
         }},
        {QStringLiteral("repeated-level"),
         [](ScreenParams& p) {
             // Chooses one level twice, in the first and third boxes, with the second left as
             // loaded.
             p.setText("Combo1", "Aplicação");
             p.setText("Combo3", "Aplicação");
         }},
    };
    return cases;
}

// The accounts, openings and statement of a run, for every server kind.
ScreenCaseSuite advanceSuite()
{
    ScreenCaseSuite suite = suiteOf<ConEmpAdtScreen>(QStringLiteral("partners-advance"), QStringLiteral("frmConEmpAdt"));
    suite.statement = [](QueryScreen& screen, const QString& kind) {
        auto& s = static_cast<ConEmpAdtScreen&>(screen);
        // The three statements share this context, so none of them can see a later time or other
        // panel values.
        const QueryContext c = s.contextFor(s.params(), Dialect(kind), clockNow());
        // The order of the three parts and the blank lines between them are part of the expected
        // text. Moving one changes the statements compared for each case and server kind.
        return s.accountsStatement(c) + QStringLiteral("\n\n") + s.openingStatement(c) + QStringLiteral("\n\n")
            + s.statementFor(c);
    };
    return suite;
}

const QList<ScreenCase>& advanceCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("default"), {}},
        {QStringLiteral("period-active-and-inactive"),
         [](ScreenParams& p) {
             p.setText("txtDataInicial", day(-9));
             p.setText("txtDataFinal", day(0));
             // OptAtributo is set by index through setChecked, not through setOption. Index 0
             // therefore keeps its state, and both can be on together; the last case clears index
             // 0 instead.
             p.setChecked("OptAtributo", 1, true);
         }},
        {QStringLiteral("overdue-only-no-balances"),
         [](ScreenParams& p) {
             // Clears 0, 2, 3 and 4, so that of these five boxes just index 1 keeps its loaded
             // state.
             for (int i : {0, 2, 3, 4})
                 p.setChecked("chkTipoSit", i, false);
         }},
        {QStringLiteral("no-status"), [](ScreenParams& p) { p.setChecked("OptAtributo", 0, false); }},
    };
    return cases;
}

// The documents, totals, cancelled and advance statements of a run, the three
// printouts on the pages file.
ScreenCaseSuite positionSuite(bool byCnpj)
{
    ScreenCaseSuite suite;
    suite.suite = byCnpj ? QStringLiteral("partners-position-cnpj") : QStringLiteral("partners-position-code");
    // suiteOf cannot be used here, because it builds the screen without arguments and this one
    // needs byCnpj. The flag is captured by value, since the function object is called after
    // positionSuite has returned.
    suite.make = [byCnpj]() -> std::unique_ptr<QueryScreen> {
        auto s = std::make_unique<PartnerPositionScreen>(byCnpj);
        s->load();
        return s;
    };
    suite.statement = [](QueryScreen& screen, const QString& kind) {
        auto& s = static_cast<PartnerPositionScreen&>(screen);
        const QueryContext c = s.contextFor(s.params(), Dialect(kind), clockNow());
        // The totals statement comes first, then the documents, the cancelled ones and the
        // advances, all from one context. The expected text depends on this order.
        return s.documentTotalsStatement(c) + QStringLiteral("\n\n") + s.statementFor(c) + QStringLiteral("\n\n")
            + s.namedStatementFor(PartnerPositionScreen::Cancelled, c) + QStringLiteral("\n\n")
            + s.namedStatementFor(PartnerPositionScreen::Advance, c);
    };
    suite.hiddenNames = {QStringLiteral("Moeda"), QStringLiteral("Classe")};
    suite.exportName = byCnpj ? QStringLiteral("frmConEmpPosIII") : QStringLiteral("frmConEmpPosII");
    return suite;
}

const QList<ScreenCase>& positionCodeCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("customer-open"), [](ScreenParams& p) { p.setText("txtCódigoEmpresaInicial", "1"); }},
        {QStringLiteral("customer-open-and-settled-group"),
         [](ScreenParams& p) {
             // The full code 00001 is typed here, where the case above types 1 for the same
             // partner.
             p.setText("txtCódigoEmpresaInicial", "00001");
             p.setChecked("chkTipoRec", 1, true);
             p.setOption("optOpçãoEmp", 0);
         }},
        {QStringLiteral("both-ledgers-settled-only"),
         [](ScreenParams& p) {
             p.setText("txtCódigoEmpresaInicial", "2");
             // Index 0 is cleared and index 1 set, so the two boxes end up the opposite way to
             // customer-open-and-settled-group, which adds index 1 to what is loaded.
             p.setChecked("chkTipoRec", 0, false);
             p.setChecked("chkTipoRec", 1, true);
         }},
        {QStringLiteral("supplier-with-advance"),
         [](ScreenParams& p) {
             p.setText("txtTipoEmpresaInicial", "F");
             p.setText("txtCódigoEmpresaInicial", "1");
         }},
        {QStringLiteral("unknown-partner"), [](ScreenParams& p) { p.setText("txtCódigoEmpresaInicial", "777"); }},
        {QStringLiteral("blank-type"), [](ScreenParams& p) { p.setText("txtTipoEmpresaInicial", " "); }},
    };
    return cases;
}

const QList<ScreenCase>& positionCnpjCases()
{
    static const QList<ScreenCase> cases{
        {QStringLiteral("cnpj-base"),
         [](ScreenParams& p) {
             // Eight digits are the base of a CNPJ, shared by the head office and its branches,
             // not a full number of fourteen.
             p.setText("txtCGC", "12345678");
             p.setChecked("chkTipoRec", 1, true);
         }},
        {QStringLiteral("none-typed"), {}},
        {QStringLiteral("both-typed"),
         [](ScreenParams& p) {
             // Fills both document fields at once; the none-typed case above leaves both as
             // loaded.
             p.setText("txtCGC", "12345678");
             p.setText("txtCPF", "12345678901");
         }},
        {QStringLiteral("not-found"), [](ScreenParams& p) { p.setText("txtCPF", "99999999999"); }},
    };
    return cases;
}

} // namespace

// Qt Test runs the function ending in _data first and then its partner once per row. The data
// function adds a row for each case in a list, and run() picks the case by the row's index. The
// database is renewed for each row, while the fixed output settings last for the whole class.
class TestPartnersExpected : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    // The list must be the one the matching data function used, because the row carries nothing
    // but an index into it. runScreenCase gives back the differences as text, and empty text means
    // the case passed.
    void run(const ScreenCaseSuite& suite, const QList<ScreenCase>& cases)
    {
        QFETCH(int, index);
        const QString failures = runScreenCase(suite, cases.at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    // Runs before each row, so a case cannot see rows or changes left by another. The database
    // must exist before the ledger is filled.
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
        // The hidden names come from the screen's own constants here, not from text typed again in
        // the test.
        run(suiteOf<ConEmpPosScreen>(QStringLiteral("partners-bydue"), QStringLiteral("frmConEmpPos"),
                                     {ConEmpPosScreen::HiddenUnit, ConEmpPosScreen::HiddenCurrency}),
            byDueCases());
    }

    void detail_data() { addScreenCaseRows(detailCases()); }
    void detail()
    {
        run(suiteOf<ConEmpPoDScreen>(QStringLiteral("partners-detail"), QStringLiteral("frmConEmpPoD"),
                                     {QStringLiteral("Moeda"), QStringLiteral("Unidade")}),
            detailCases());
    }

    void advance_data() { addScreenCaseRows(advanceCases()); }
    void advance() { run(advanceSuite(), advanceCases()); }

    void positionByCode_data() { addScreenCaseRows(positionCodeCases()); }
    // False selects the window by partner code and true, in positionByCnpj, the one by CNPJ or
    // CPF. The flag has to agree with the list of cases.
    void positionByCode() { run(positionSuite(false), positionCodeCases()); }

    void positionByCnpj_data() { addScreenCaseRows(positionCnpjCases()); }
    void positionByCnpj() { run(positionSuite(true), positionCnpjCases()); }

    void movement_data() { addScreenCaseRows(movementCases()); }
    void movement() { run(movementSuite(), movementCases()); }
};

// The class is defined in this source file, so the moc output has to be included below it; without
// that line the Q_OBJECT parts would not link.
QTEST_MAIN(TestPartnersExpected)
#include "tst_partners_expected.moc"
