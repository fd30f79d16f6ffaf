// The summary windows against their expected files: for each window a table
// of panel setups (groupings, date kinds, statuses, scopes, account
// attributes, summary options), the statement of every server kind, the grid
// with its totals, the printed pages and both export files, on the summaries
// ledger with the clock fixed.
#include "queries/summaries/DueTotals.h"
#include "queries/summaries/GroupSummary.h"
#include "queries/summaries/ReceiptsByBank.h"

#include "queries/ScreenCases.h"
#include "tst_summaries_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Fills the two date boxes from day offsets instead of dates, so the cases stay in step with the
// fixture's fixed clock.
void period(ScreenParams& p, int from, int to)
{
    p.setText("txtInicial", summariesDay(from));
    p.setText("txtFinal", summariesDay(to));
}

// Makes the suite for one window class. Arg is either a ledger kind or a std::cref to a window
// description, whichever the screen's constructor takes.
template <class Screen, class Arg>
ScreenCaseSuite suiteOf(const QString& folder, const Arg& arg)
{
    ScreenCaseSuite suite;
    suite.suite = folder;
    // arg is captured by value because the suite outlives this call. With std::cref only the
    // reference is copied, so the window description itself must live as long as the suite is
    // used.
    suite.make = [arg]() -> std::unique_ptr<QueryScreen> {
        auto s = std::make_unique<Screen>(arg);
        // Loaded before the screen is handed out, so a case's setup changes the loaded state and
        // is not applied ahead of it.
        s->load();
        return s;
    };
    // Builds the statement for any server kind without running it: the kind only selects the
    // Dialect in the context. The clock comes from clockNow() and the currency from txtMoeda, so a
    // case that sets the currency changes the context too.
    suite.statement = [](QueryScreen& screen, const QString& kind) {
        const QueryContext c{screen.definition(), screen.params(), Dialect(kind), clockNow(),
                             screen.params().code(QStringLiteral("txtMoeda"))};
        // An unchecked cast: the screen passed in must come from this suite's own make.
        return static_cast<Screen&>(screen).statement(c);
    };
    return suite;
}

// Turns a case's folder into its window and ledger. The folder is also the suite name under which
// expected files are looked up, so the strings here and in cases() must agree.
ScreenCaseSuite suiteFor(const QString& folder)
{
    if (folder == QStringLiteral("summaries/due-rec"))
        return suiteOf<DueTotalsScreen>(folder, LedgerKind::Receivable);
    if (folder == QStringLiteral("summaries/due-pag"))
        return suiteOf<DueTotalsScreen>(folder, LedgerKind::Payable);
    if (folder == QStringLiteral("summaries/partner-rec"))
        return suiteOf<GroupSummaryScreen>(folder, std::cref(PartnerSummaryWindow(LedgerKind::Receivable)));
    if (folder == QStringLiteral("summaries/partner-pag"))
        return suiteOf<GroupSummaryScreen>(folder, std::cref(PartnerSummaryWindow(LedgerKind::Payable)));
    if (folder == QStringLiteral("summaries/bank-rec"))
        return suiteOf<GroupSummaryScreen>(folder, std::cref(BankSummaryWindow(LedgerKind::Receivable)));
    if (folder == QStringLiteral("summaries/bank-pag"))
        return suiteOf<GroupSummaryScreen>(folder, std::cref(BankSummaryWindow(LedgerKind::Payable)));
    if (folder == QStringLiteral("summaries/receipts-rec"))
        return suiteOf<ReceiptsByBankScreen>(folder, LedgerKind::Receivable);
    // Reached by summaries/receipts-pag, but also by any name not matched above; a new folder
    // needs its own branch before this line.
    return suiteOf<ReceiptsByBankScreen>(folder, LedgerKind::Payable);
}

// One table serves all the windows, so each case carries the folder that selects its suite.
struct FolderCase {
    QString folder;
    ScreenCase c;
};

// Built on the first call and kept for the whole program. windows_data() hands out positions in
// this list and windows() looks them up again, so both must see the same unchanged list.
const QList<FolderCase>& cases()
{
    static const QList<FolderCase> all = [] {
        QList<FolderCase> list;
        // The name becomes part of the test row's title and of the expected drill-down file's
        // name, so it must be unique within its folder, and renaming a case means renaming its
        // expected output.
        auto add = [&list](const QString& folder, const QString& name, ParamSetup setup) {
            list << FolderCase{folder, ScreenCase{name, std::move(setup)}};
        };
        // Totals by due date: the account attributes (a collection account CONTA does
        // not know counts under none), a bank range, the payables without either.
        const QString dueRec = QStringLiteral("summaries/due-rec");
        // Sets the dates alone and leaves the account boxes as loaded; the cases below change them
        // one step at a time.
        add(dueRec, "internal-and-external", [](ScreenParams& p) { period(p, -30, 30); });
        add(dueRec, "cash-flow", [](ScreenParams& p) {
            period(p, -30, 30);
            p.setChecked("optTipoConta", 2, true);
        });
        add(dueRec, "internal", [](ScreenParams& p) {
            period(p, -30, 30);
            // Clears box 1 only, and the next case clears box 0 only, so each of the two is left
            // out once.
            p.setChecked("optTipoConta", 1, false);
        });
        add(dueRec, "external-in-dollars", [](ScreenParams& p) {
            period(p, -30, 30);
            p.setChecked("optTipoConta", 0, false);
            p.setText("txtMoeda", "US$");
        });
        add(dueRec, "bank-range", [](ScreenParams& p) {
            period(p, -30, 30);
            // Sets the lower bound alone; the upper one stays as loaded.
            p.setText("txtBancoInicial", "2");
        });
        // An empty setup: the window runs with its parameters exactly as load() leaves them.
        add(dueRec, "no-dates", {});
        add(QStringLiteral("summaries/due-pag"), "default", [](ScreenParams& p) { period(p, -30, 30); });

        // Partner / application / category / class: grouping x date kind x status x scope.
        const QString partnerRec = QStringLiteral("summaries/partner-rec");
        add(partnerRec, "partner-open-company", {});
        add(partnerRec, "partner-both-group", [](ScreenParams& p) {
            // Box 0 is not touched, so this status is added to the loaded one; the next case
            // clears box 0 first to have box 1 alone.
            p.setChecked("chkTipoRec", 1, true);
            p.setOption("optOpçãoEmp", 1);
        });
        add(partnerRec, "partner-settled-by-settlement-date", [](ScreenParams& p) {
            p.setChecked("chkTipoRec", 0, false);
            p.setChecked("chkTipoRec", 1, true);
            p.setOption("optData", 2);
            period(p, -5, 0);
        });
        add(partnerRec, "partner-range", [](ScreenParams& p) {
            // The same code at both ends narrows the range to a single partner.
            p.setText("txtCódigoEmpresaInicial", "2");
            p.setText("txtCódigoEmpresaFinal", "2");
        });
        // optTipo selects the grouping: 1 is used here for application, 2 for category and 3 for
        // class.
        add(partnerRec, "application-open-company", [](ScreenParams& p) { p.setOption("optTipo", 1); });
        add(partnerRec, "category-open-group-issue", [](ScreenParams& p) {
            p.setOption("optTipo", 2);
            p.setOption("optOpçãoEmp", 1);
            p.setOption("optData", 1);
            period(p, -25, 0);
        });
        add(partnerRec, "class-both-company", [](ScreenParams& p) {
            p.setOption("optTipo", 3);
            p.setChecked("chkTipoRec", 1, true);
        });
        add(partnerRec, "class-range-after-due", [](ScreenParams& p) {
            p.setOption("optTipo", 3);
            p.setText("txtCategoriaInicial", "RE");
            p.setText("txtCategoriaFinal", "RE");
            // Starts at day 0, so earlier due dates fall outside the range.
            period(p, 0, 60);
        });
        const QString partnerPag = QStringLiteral("summaries/partner-pag");
        add(partnerPag, "creditors-open-company", {});
        add(partnerPag, "category-both-group", [](ScreenParams& p) {
            p.setOption("optTipo", 2);
            p.setChecked("chkTipoRec", 1, true);
            p.setOption("optOpçãoEmp", 1);
        });

        // Bank / portfolio / documents.
        const QString bankRec = QStringLiteral("summaries/bank-rec");
        add(bankRec, "bank-open-company", [](ScreenParams& p) { period(p, -30, 30); });
        add(bankRec, "bank-open-group", [](ScreenParams& p) {
            period(p, -30, 30);
            p.setOption("optOpçãoEmp", 1);
        });
        add(bankRec, "portfolio-open-group", [](ScreenParams& p) {
            period(p, -30, 30);
            // The same optTipo numbers select other groupings in this window: 1 for portfolio, 2
            // for the issuing and 3 for the settling document. On the payable side 1 is the
            // payment form.
            p.setOption("optTipo", 1);
            p.setOption("optOpçãoEmp", 1);
        });
        add(bankRec, "issuing-document-both", [](ScreenParams& p) {
            period(p, -30, 30);
            p.setOption("optTipo", 2);
            p.setChecked("chkTipoRec", 1, true);
        });
        add(bankRec, "settling-document-both", [](ScreenParams& p) {
            period(p, -30, 30);
            p.setOption("optTipo", 3);
            p.setChecked("chkTipoRec", 1, true);
        });
        add(bankRec, "bank-planned", [](ScreenParams& p) {
            period(p, -30, 30);
            p.setOption("optData", 3);
        });
        add(bankRec, "dates-missing", {});
        const QString bankPag = QStringLiteral("summaries/bank-pag");
        add(bankPag, "bank-both-company", [](ScreenParams& p) {
            period(p, -30, 30);
            p.setChecked("chkTipoRec", 1, true);
        });
        add(bankPag, "payment-form-open", [](ScreenParams& p) {
            period(p, -30, 30);
            p.setOption("optTipo", 1);
        });

        // Receipts and payments by bank: options x attributes.
        const QString receiptsRec = QStringLiteral("summaries/receipts-rec");
        // Leaves optResumo as loaded; the cases after it set 0, 2, 3, 4 and 5 explicitly.
        add(receiptsRec, "bank-date", [](ScreenParams& p) { period(p, -30, 0); });
        add(receiptsRec, "bank-document-date", [](ScreenParams& p) {
            period(p, -30, 0);
            p.setOption("optResumo", 0);
        });
        add(receiptsRec, "bank-document", [](ScreenParams& p) {
            period(p, -30, 0);
            p.setOption("optResumo", 2);
        });
        add(receiptsRec, "document-date", [](ScreenParams& p) {
            period(p, -30, 0);
            p.setOption("optResumo", 3);
        });
        add(receiptsRec, "date", [](ScreenParams& p) {
            period(p, -30, 0);
            p.setOption("optResumo", 4);
        });
        add(receiptsRec, "document-internal-active", [](ScreenParams& p) {
            period(p, -30, 0);
            p.setOption("optResumo", 5);
            // Attributes 1 and 3 are cleared while 0 and 2 keep their loaded state.
            p.setChecked("OptAtributo", 1, false);
            p.setChecked("OptAtributo", 3, false);
        });
        add(receiptsRec, "inactive-only", [](ScreenParams& p) {
            period(p, -30, 0);
            p.setChecked("OptAtributo", 0, false);
        });
        add(receiptsRec, "ranges", [](ScreenParams& p) {
            period(p, -30, 0);
            p.setText("txtEmpresaInicial", "01");
            p.setText("txtEmpresaFinal", "01");
            p.setText("txtBancoRecebimentoInicial", "1");
            p.setText("txtBancoRecebimentoFinal", "1");
            // Open at the top, while the company and bank ranges above are closed on one code
            // each.
            p.setText("txtDoctoRecebimentoInicial", "DEP");
        });
        add(QStringLiteral("summaries/receipts-pag"), "bank-date", [](ScreenParams& p) { period(p, -30, 0); });
        return list;
    }();
    return all;
}

} // namespace

class TestSummariesExpected : public QObject {
    Q_OBJECT

private:
    // Started and finished once for the program; fresh() and stop() run around every data row, so
    // no case sees what another one left behind.
    SummariesRun m_run;

private slots:
    void initTestCase() { m_run.start(); }
    void cleanupTestCase() { m_run.finish(); }

    void init() { m_run.fresh(); }
    void cleanup() { m_run.stop(); }

    void windows_data()
    {
        // The row carries an index instead of the case, since a case holds a setup function and
        // would otherwise have to be known to Qt's meta-type system.
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(qPrintable(cases()[i].folder + u'/' + cases()[i].c.name)) << i;
    }
    // Checks a case in two passes: runScreenCase() compares the window's own output, then a second
    // screen is set up and queried for the drill-down. Both add to one failure text, so a
    // difference in the first pass does not hide one in the second.
    void windows()
    {
        QFETCH(int, index);
        const FolderCase& fc = cases().at(index);
        const ScreenCaseSuite suite = suiteFor(fc.folder);
        QString failures = runScreenCase(suite, fc.c);
        // The drill-down of the first row, under every server kind.
        std::unique_ptr<QueryScreen> s = suite.make();
        // Cases written with {} have no function to call.
        if (fc.c.setup)
            fc.c.setup(s->params());
        MessageRecorder messages;
        // A drill-down starts from a row, so a case whose query fails or finds nothing ends with
        // the first pass.
        if (s->query() && s->model().dataRowCount() > 0) {
            QString drills;
            for (const QString& kind : suite.kinds) {
                // Reads captured(), not params(): the drill-down has to match the run that filled
                // the grid.
                const QueryContext c{s->definition(), s->captured(), Dialect(kind), clockNow(),
                                     s->captured().code(QStringLiteral("txtMoeda"))};
                QString sql;
                // A group summary is drilled by the texts of its first two cells, the due totals
                // by the date value of the first cell, not its formatted text. The receipts
                // windows match neither cast, so their sql stays empty.
                if (auto* g = dynamic_cast<GroupSummaryScreen*>(s.get()))
                    sql = g->drillStatement(c, s->model().cellText(0, 0), s->model().cellText(0, 1));
                else if (auto* d = dynamic_cast<DueTotalsScreen*>(s.get()))
                    sql = d->drillStatement(c, s->model().cellValue(0, 0).toDate());
                // All kinds go into one text, each under its own "-- kind" line, so a single
                // expected file covers them.
                if (!sql.isEmpty())
                    drills += QStringLiteral("-- ") + kind + u'\n' + StatementLines(sql) + QStringLiteral("\n\n");
            }
            if (!drills.isEmpty()) {
                // The .drill ending keeps this file apart from the others of the same case.
                const ExpectedCheck check = CheckExpected(suite.suite, fc.c.name + QStringLiteral(".drill"), drills);
                if (!check.ok)
                    failures += QStringLiteral("\ndrill: ") + check.message;
            }
        }
        // Must come last: QVERIFY2 leaves the function on failure, and by now the text holds the
        // differences of both passes.
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }
};

QTEST_MAIN(TestSummariesExpected)
#include "tst_summaries_expected.moc"
