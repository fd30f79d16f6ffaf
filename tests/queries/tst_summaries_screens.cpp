// The summary windows run on the summaries ledger: every drill-down's titles,
// converted as their summary converted them, add up to the figure clicked;
// checks come in order with their messages and stop the run; typed and
// clicked values reach the statements only as literals; days late count
// whole days.
#include "queries/summaries/DueTotals.h"
#include "queries/summaries/GroupSummary.h"
#include "queries/summaries/ReceiptsByBank.h"

#include "db/Clock.h"
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "services/ModSistemaPrint.h"
#include "queries/RowFill.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"
#include "tst_summaries_fixture.h"

#include "queries/FrameView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

using namespace fin;
using namespace fin::test;

namespace {

// Offsets are days from the fixed clock's date, so period(p, -30, 30) covers the ledger's due and
// settlement dates, while period(p, 1, 1) is tomorrow alone.
void period(ScreenParams& p, int from, int to)
{
    p.setText("txtInicial", summariesDay(from));
    p.setText("txtFinal", summariesDay(to));
}

// The sum of a drill-down's Valor, each converted into `currency` at `day`
// when given, else at the row's listed date (Emissao: the date kind chosen).
std::optional<double> drillSum(const QString& sql, const QString& currency, const QDate& day = {})
{
    // Recomputes the figure independently of the grid, using the same converter class with the
    // panel's currency as its target.
    AmountConverter converter(currency, kSummariesNow.date());
    Recordset rs = session().db().query(sql);
    double sum = 0;
    int rows = 0;
    while (rs.next()) {
        ++rows;
        const QDate at = day.isValid() ? day : rs.dateTime(QStringLiteral("Emissao")).date();
        // The amount is rounded to cents before it is converted, and the total is rounded once
        // more at the end; a different order could move the result by a cent. A title without a
        // rate counts as zero, as it is left out of the summary's figure.
        sum += converter.convertAt(roundCents(rs.number(QStringLiteral("Valor"))), rs.text(QStringLiteral("Moeda")), at)
                   .value_or(0.0);
    }
    // Separates a drill-down that finds no titles, which is a failure for the caller, from one
    // whose titles add up to zero.
    if (rows == 0)
        return std::nullopt;
    return roundCents(sum);
}

// Every data row's figure against the sum of its drill-down.
void checkDrills(QueryScreen& s, const QString& label, const std::function<QDate(int)>& dayOf = {})
{
    // A failed check returns from this helper but not from the test that called it. Qt still marks
    // that test as failed, and the caller carries on with its next combination.
    QVERIFY2(s.query(), qPrintable(label));
    const GridModel& m = s.model();
    QVERIFY2(m.dataRowCount() > 0, qPrintable(label));
    // Relies on the amount being the last visible column in the windows checked here; a column
    // added after it would break the comparison.
    const int valueColumn = m.columnCount() - 1;
    for (int row = 0; row < m.rowCount(); ++row) {
        const std::optional<DrillRequest> d = s.drillFor(row, 0);
        QVERIFY2(d, qPrintable(label));
        QCOMPARE(d->viewer, QStringLiteral("frmConsTitulos"));
        QCOMPARE(d->caption, QStringLiteral("Consulte os Documentos"));
        // Converts into the currency on the panel. Without dayOf an invalid date is passed, which
        // makes drillSum use the date listed on each title.
        const std::optional<double> sum = drillSum(d->sql, s.params().code("txtMoeda"), dayOf ? dayOf(row) : QDate());
        const QString what = label + QStringLiteral(" row ") + m.cellText(row, 1) + u' ' + m.cellText(row, 0);
        QVERIFY2(sum.has_value(), qPrintable(what + QStringLiteral(": no titles")));
        // Both sides are compared as text with two decimals, which avoids floating-point noise,
        // and the label is appended to both so that a mismatch names its window, options and row.
        QCOMPARE(QString::number(*sum, 'f', 2) + u' ' + what,
                 QString::number(m.cellValue(row, valueColumn).toDouble(), 'f', 2) + u' ' + what);
    }
}

// A statement without its quoted literals: what the server parses as SQL.
QString outsideLiterals(const QString& sql)
{
    // A doubled quote counts as part of the literal, so 'DE''P' is removed whole. Were the quote
    // not doubled, 'DE'P' would lose just 'DE' and leave P' behind, and that stray quote is what
    // the tests look for.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    return QString(sql).remove(literal);
}

// A receipts summary whose user presses Esc as its printing starts.
class StoppedReceipts : public ReceiptsByBankScreen {
public:
    StoppedReceipts() : ReceiptsByBankScreen(LedgerKind::Receivable) {}

protected:
    bool printBody(PrintContext& context) override
    {
        // The stop is requested before the base class prints its body, so the body starts with the
        // interruption already pending.
        RequestPrintStop();
        return ReceiptsByBankScreen::printBody(context);
    }
};

} // namespace

class TestSummariesScreens : public QObject {
    Q_OBJECT

private:
    // The fixed clock lasts from initTestCase to cleanupTestCase, while the database is rebuilt
    // before each test function and dropped after it, so that no test sees another's changes. With
    // a data-driven test this happens for each data row.
    SummariesRun m_run;

private slots:
    void initTestCase() { m_run.start(); }
    void cleanupTestCase() { m_run.finish(); }
    void init() { m_run.fresh(); }
    void cleanup()
    {
        // Runs even when a check has ended the test early, so a statement log switched on by one
        // test does not stay on for the next.
        m_run.stop();
        StatementLog::setEnabled(false);
    }

    // For every grouping, scope and status (open by due date, settled by settlement
    // date: the dates each is converted at), in reais and in dollars.
    void groupedDrillDownsAddUpToTheirRows()
    {
        MessageRecorder messages;
        // dates tells whether the window is given a period: the bank summary refuses to run
        // without one, while the partner summary runs with its dates left blank.
        struct Window {
            const GroupSummaryWindow* window;
            bool dates;
        };
        const QList<Window> windows{{&PartnerSummaryWindow(LedgerKind::Receivable), false},
                                    {&PartnerSummaryWindow(LedgerKind::Payable), false},
                                    {&BankSummaryWindow(LedgerKind::Receivable), true},
                                    {&BankSummaryWindow(LedgerKind::Payable), true}};
        int drilled = 0;
        // 4 windows x 4 groupings x 2 scopes x 2 statuses x 2 currencies make 128 combinations. A
        // new screen is built and loaded for each, so no setting carries over from the one before.
        for (const Window& w : windows)
            for (int grouping = 0; grouping < 4; ++grouping)
                for (int scope = 0; scope < 2; ++scope)
                    for (bool settled : {false, true})
                        for (const char* currency : {"R$", "US$"}) {
                            GroupSummaryScreen s(*w.window);
                            s.load();
                            ScreenParams& p = s.params();
                            p.setOption("optTipo", grouping);
                            p.setOption("optOpçãoEmp", scope);
                            // Exactly one of the two boxes ends up ticked, so a row holds open
                            // titles or settled ones and not a mixture, which would need two
                            // different conversion dates.
                            p.setChecked("chkTipoRec", 1, settled);
                            p.setChecked("chkTipoRec", 0, !settled);
                            // The date kind must match the status: 0 is the due date for open
                            // titles and 2 the settlement date for settled ones. The drill-down
                            // lists that date as Emissao, where drillSum picks it up.
                            p.setOption("optData", settled ? 2 : 0);
                            p.setText("txtMoeda", currency);
                            if (w.dates)
                                period(p, -30, 30);
                            const QString label = w.window->formName + QStringLiteral(" grouping ")
                                                  + QString::number(grouping) + QStringLiteral(" scope ")
                                                  + QString::number(scope) + (settled ? " settled " : " open ") + currency;
                            // Run once here to find out whether there are rows; checkDrills runs
                            // the query again and treats an empty grid as a failure.
                            QVERIFY2(s.query(), qPrintable(label));
                            if (s.model().dataRowCount() == 0)
                                continue;   // nothing of that kind in the ledger
                            checkDrills(s, label);
                            ++drilled;
                        }
        // Guards against passing with nothing checked: if the queries began to come back empty,
        // the skips above would otherwise hide it.
        QVERIFY(drilled > 40);
    }

    void dueDrillDownsAddUpToTheirDays()
    {
        MessageRecorder messages;
        for (LedgerKind kind : {LedgerKind::Receivable, LedgerKind::Payable})
            for (const char* currency : {"R$", "US$"}) {
                DueTotalsScreen s(kind);
                s.load();
                period(s.params(), -30, 30);
                s.params().setText("txtMoeda", currency);
                // Each row here stands for one day, held in column 0, and its titles are converted
                // at that day rather than at a date read from the drill-down. The lambda refers to
                // s, which outlives the call.
                checkDrills(s, s.definition().formName + u' ' + QString::fromLatin1(currency),
                            [&s](int row) { return s.model().cellValue(row, 0).toDate(); });
            }
    }

    // A partner in two companies: one row with both under "Grupo", only the current
    // company's under "Empresa"; a company the user may not see in neither.
    void scopeCountsPermittedCompaniesOnly()
    {
        // Runs the same summary once for each scope with the default status, open titles.
        MessageRecorder messages;
        for (int scope : {0, 1}) {
            GroupSummaryScreen s(PartnerSummaryWindow(LedgerKind::Receivable));
            s.load();
            s.params().setOption("optOpçãoEmp", scope);
            QVERIFY(s.query());
            QCOMPARE(s.model().cellText(0, 1), QStringLiteral("00001"));
            // Company 01 gives 100 + 20 US$ at 5 + 33 = 233. "Grupo" adds the 70 of company 02 for
            // 303. The 1000 of company 03 would show at once if the permission filter were lost.
            QCOMPARE(s.model().cellText(0, 3), scope == 1 ? QStringLiteral("303,00") : QStringLiteral("233,00"));
            Recordset rs = session().db().query(s.drillFor(0, 0)->sql);
            QStringList companies;
            while (rs.next())
                if (!companies.contains(rs.text(QStringLiteral("CodigoEmp"))))
                    companies << rs.text(QStringLiteral("CodigoEmp"));
            // The drill-down must keep to the companies of the figure. They are collected in the
            // order they are first read, so this also expects 01 before 02.
            QCOMPARE(companies, scope == 1 ? QStringList({"01", "02"}) : QStringList({"01"}));
        }
    }

    // Days late in whole days: due tomorrow at 08:00 is -1 at 14:30 today.
    void dueDrillCountsWholeDays()
    {
        DueTotalsScreen s(LedgerKind::Receivable);
        s.load();
        // Limits the period to tomorrow, so the grid's first row is the day on which title 1001
        // falls due.
        period(s.params(), 1, 1);
        MessageRecorder messages;
        QVERIFY(s.query());
        Recordset rs = session().db().query(s.drillFor(0, 0)->sql);
        QVERIFY(rs.next());
        QCOMPARE(rs.text(QStringLiteral("Numero")).trimmed(), QStringLiteral("1001"));
        // From 14:30 today to 08:00 tomorrow is 17.5 hours, about -0.73 of a day. Subtracting the
        // timestamps would give that fraction; comparing the dates alone gives -1.
        QCOMPARE(rs.number(QStringLiteral("DIFERENCA")), -1.0);
    }

    // Each row names a window, the fields to change after load() and the one message expected.
    // Fields not listed keep their loaded defaults, so a row has to fill in whatever the earlier
    // checks require before it can reach its own.
    void checksInOrderStopTheRun_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("fields");   // field=value pairs
        QTest::addColumn<QString>("message");
        QTest::newRow("due: no dates") << "frmConRecCri" << QStringList{} << "Data inválida, não pode estar em branco";
        // 31 February does not exist, so a date with the right shape still fails as badly formed,
        // and this is reported before the two dates are compared.
        QTest::newRow("due: bad date") << "frmConRecCri" << QStringList{"txtInicial=31/02/2024", "txtFinal=01/03/2024"}
                                       << "Data inválida, formato incorreto";
        QTest::newRow("due: dates reversed") << "frmConRecCri" << QStringList{"txtInicial=02/03/2024", "txtFinal=01/03/2024"}
                                             << "Data final deve ser maior ou igual a data inicial";
        // The dates are valid and equal, which lets the run get past them to the bank range.
        QTest::newRow("due: banks reversed")
            << "frmConRecCri" << QStringList{"txtInicial=01/03/2024", "txtFinal=01/03/2024", "txtBancoInicial=2", "txtBancoFinal=1"}
            << "Banco inicial deve ser menor ou igual ao final.";
        // Nothing after the equals sign means the field is emptied, replacing the currency that
        // load() filled in.
        QTest::newRow("due: no currency") << "frmConPagCri" << QStringList{"txtInicial=01/03/2024", "txtFinal=01/03/2024", "txtMoeda="}
                                          << "Moeda inválida, não pode estar em branco";
        QTest::newRow("due: unknown currency")
            << "frmConPagCri" << QStringList{"txtInicial=01/03/2024", "txtFinal=01/03/2024", "txtMoeda=XX"}
            << "Moeda não cadastrada. Verifique e corrija";
        // Just the lower end is set; F sorts after the upper end that load() leaves in place, so
        // the pair is reversed.
        QTest::newRow("partner: types reversed") << "frmConRclCri" << QStringList{"txtTipoEmpresaInicial=F"}
                                                 << "Tipo de Empresa Final deve ser maior ou igual a Tipo de Empresa inicial";
        QTest::newRow("partner: codes reversed")
            << "frmConRclCri" << QStringList{"txtCódigoEmpresaInicial=9", "txtCódigoEmpresaFinal=1"}
            << "Código de Empresa Final deve ser maior ou igual a Código de Empresa inicial";
        // Two faults at once: the incomplete date and a type range starting at Z. The date's
        // message alone must appear, which proves both the order and the stop at the first error.
        QTest::newRow("partner: a date before a range") << "frmConPfoCri"
                                                        << QStringList{"txtInicial=1/1", "txtTipoEmpresaInicial=Z"}
                                                        << "Data inválida, formato incorreto";
        // The grouping has to be chosen as well, because the application range is checked only
        // while its option enables it.
        QTest::newRow("application: reversed") << "frmConPfoCri"
                                               << QStringList{"optTipo=1", "txtAplicaçãoInicial=B", "txtAplicaçãoFinal=A"}
                                               << "Aplicação Final deve ser maior ou igual a Aplicação inicial";
        // Option 3 groups by class but uses the category fields, so the reversed pair is typed
        // into those.
        QTest::newRow("class: reversed") << "frmConRclCri" << QStringList{"optTipo=3", "txtCategoriaInicial=B", "txtCategoriaFinal=A"}
                                         << "Código Final deve ser maior ou igual a Código inicial";
        QTest::newRow("bank summary: no dates") << "frmConRecBcd" << QStringList{} << "Data inválida, não pode estar em branco";
        QTest::newRow("receipts: companies reversed")
            << "frmConRecDcr" << QStringList{"txtInicial=01/03/2024", "txtFinal=01/03/2024", "txtEmpresaInicial=02", "txtEmpresaFinal=01"}
            << "Código Empresa inicial deve ser menor ou igual a final.";
        QTest::newRow("receipts: numbers reversed")
            << "frmConPagDcp"
            << QStringList{"txtInicial=01/03/2024", "txtFinal=01/03/2024", "txtNumeroRecebimentoInicial=9",
                           "txtNumeroRecebimentoFinal=1"}
            << "Número de pagamento inicial deve ser menor ou igual ao final.";
        // Bank, agency and account are compared as one key. The banks are equal, so the agencies 9
        // and 1 decide that the range is reversed.
        QTest::newRow("receipts: accounts reversed")
            << "frmConRecDcr"
            << QStringList{"txtInicial=01/03/2024", "txtFinal=01/03/2024", "txtBancoRecebimentoInicial=1",
                           "txtBancoRecebimentoFinal=1", "txtAgênciaRecebimentoInicial=9", "txtAgênciaRecebimentoFinal=1"}
            << "Banco/Agência/Conta inicial deve ser menor ou igual a final.";
    }

    void checksInOrderStopTheRun()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, fields);
        QFETCH(QString, message);
        std::unique_ptr<QueryScreen> s;
        // Names containing Pag or Pfo are built on payables and the rest on receivables, so a new
        // data row must use a name that fits this rule.
        const LedgerKind kind = window.contains(QStringLiteral("Pag")) || window.contains(QStringLiteral("Pfo"))
                                    ? LedgerKind::Payable : LedgerKind::Receivable;
        // The partner windows also end in Cri and must be kept out of this branch: frmConPagCri
        // gives the due totals, while frmConPfoCri falls through to the partner summary. A name
        // that matches no branch becomes the receipts window.
        if (window.endsWith(QStringLiteral("Cri")) && !window.contains(QStringLiteral("Rcl")) && !window.contains(QStringLiteral("Pfo")))
            s = std::make_unique<DueTotalsScreen>(kind);
        else if (window.contains(QStringLiteral("Rcl")) || window.contains(QStringLiteral("Pfo")))
            s = std::make_unique<GroupSummaryScreen>(PartnerSummaryWindow(kind));
        else if (window.endsWith(QStringLiteral("Bcd")))
            s = std::make_unique<GroupSummaryScreen>(BankSummaryWindow(kind));
        else
            s = std::make_unique<ReceiptsByBankScreen>(kind);
        s->load();
        for (const QString& f : fields) {
            // The value is everything after the first equals sign, and is empty for an entry such
            // as "txtMoeda=".
            const QString name = f.section(u'=', 0, 0), value = f.section(u'=', 1);
            // Fields starting with opt take an option number and the others take text. They are
            // applied in the order listed.
            if (name.startsWith(QStringLiteral("opt")))
                s->params().setOption(name, value.toInt());
            else
                s->params().setText(name, value);
        }
        // Switched on after load() and then cleared, so that the count below covers the statements
        // of query() alone.
        StatementLog::setEnabled(true);
        StatementLog::clear();
        MessageRecorder messages;
        QVERIFY(!s->query());
        // Compares the whole list, so a second message after the first would fail as well.
        QCOMPARE(messages.texts(), QStringList{message});
        // PARCELA is the common start of PARCELAR and PARCELAP, so this covers the instalments of
        // both ledgers. Other statements are allowed, since a check may need to look something up.
        QCOMPARE(StatementLog::count(QStringLiteral("PARCELA")), 0);
        QCOMPARE(s->model().rowCount(), 0);
    }

    // Quotes, backslashes, comment markers and semicolons typed into every text
    // field reach every statement of every server kind only inside literals.
    void typedTextStaysLiteral()
    {
        // Contains all five marks searched for below, so one typed value tests them together.
        const QString hostile = QStringLiteral("a'b\\c--d/*e;f");
        // Factories rather than ready screens, because every server kind and option starts from a
        // newly loaded one.
        const QList<std::function<std::unique_ptr<QueryScreen>()>> makers{
            [] { return std::make_unique<DueTotalsScreen>(LedgerKind::Receivable); },
            [] { return std::make_unique<GroupSummaryScreen>(PartnerSummaryWindow(LedgerKind::Receivable)); },
            [] { return std::make_unique<GroupSummaryScreen>(PartnerSummaryWindow(LedgerKind::Payable)); },
            [] { return std::make_unique<GroupSummaryScreen>(BankSummaryWindow(LedgerKind::Receivable)); },
            [] { return std::make_unique<ReceiptsByBankScreen>(LedgerKind::Receivable); },
            [] { return std::make_unique<ReceiptsByBankScreen>(LedgerKind::Payable); }};
        for (const QString& kind : {QStringLiteral("SQLSERVER"), QStringLiteral("SYBASEANY"), QStringLiteral("ORACLE")}) {
            // The session is shared by the whole program, so the kind set here stays in force
            // until it is changed again after the loop.
            session().ServerKind = kind;
            for (const auto& make : makers)
                for (int option = 0; option < 4; ++option) {
                    std::unique_ptr<QueryScreen> s = make();
                    s->load();
                    ScreenParams& p = s->params();
                    // Both option groups are set to the same number for every window, so that the
                    // groupings and the summary kinds are all walked through by one loop.
                    p.setOption("optTipo", option);
                    p.setOption("optResumo", option);
                    for (const RangePair& r : s->definition().ranges) {
                        p.setText(r.lowerField, hostile);
                        p.setText(r.upperField, hostile);
                    }
                    // Comes after the range fields are filled, so the two date fields end up
                    // holding real dates whatever the loop wrote.
                    period(p, -30, 30);
                    // The context is put together by hand and the statements are built directly
                    // from it. query() is not called, so no check can reject the typed text before
                    // it reaches the SQL, and nothing is sent to the database.
                    const QueryContext c{s->definition(), p, Dialect(kind), kSummariesNow, hostile};
                    QStringList statements;
                    // The group and due windows also have a drill-down statement to examine: the
                    // first takes the clicked codes, here the hostile text, and the second a day.
                    // The static_cast in the last branch holds because the list above makes just
                    // these three types; a new maker of another type needs its own branch.
                    if (auto* g = dynamic_cast<GroupSummaryScreen*>(s.get()))
                        statements << g->statement(c) << g->drillStatement(c, hostile, hostile);
                    else if (auto* d = dynamic_cast<DueTotalsScreen*>(s.get()))
                        statements << d->statement(c) << d->drillStatement(c, kSummariesNow.date());
                    else
                        statements << static_cast<ReceiptsByBankScreen*>(s.get())->statement(c);
                    for (const QString& sql : statements) {
                        const QString bare = outsideLiterals(sql);
                        // Once the literals are removed, a mark still present means that typed
                        // text got out of its quotes or that the statement itself uses the mark.
                        // Statements must therefore avoid these marks in their own SQL too.
                        for (const char* mark : {"'", "\\", "--", "/*", ";"})
                            QVERIFY2(!bare.contains(QLatin1String(mark)), qPrintable(kind + u' ' + QLatin1String(mark) + u' ' + sql));
                    }
                }
        }
        // Puts the session back to the kind used for the real runs below, after the loop left it
        // at its last value.
        session().ServerKind = QStringLiteral("ORACLE");
        // And on the engine: the statements run and find nothing of the typed text.
        MessageRecorder messages;
        GroupSummaryScreen s(BankSummaryWindow(LedgerKind::Receivable));
        s.load();
        period(s.params(), -30, 30);
        // A run with the default currency has to succeed first, which shows that the failure
        // further down is due to the typed currency and not to the rest of the panel.
        QVERIFY(s.query());
        StatementLog::setEnabled(true);
        StatementLog::clear();
        s.params().setText("txtMoeda", hostile);
        QVERIFY(!s.query());
        // Looks at the last message only, because the successful run before it may have recorded
        // one of its own.
        QCOMPARE(messages.lastText(), QStringLiteral("Moeda não cadastrada. Verifique e corrija"));
        for (const QString& sql : StatementLog::statements())
            QVERIFY2(!outsideLiterals(sql).contains(u';'), qPrintable(sql));
    }

    // A quote in a clicked row's code (a settling document "DE'P") selects that row's titles.
    void clickedCodeWithAQuote()
    {
        MessageRecorder messages;
        GroupSummaryScreen s(BankSummaryWindow(LedgerKind::Receivable));
        s.load();
        period(s.params(), -30, 30);
        // Option 3 groups by settling document, and ticking box 1 brings in the settled titles,
        // without which DE'P would have no row.
        s.params().setOption("optTipo", 3);
        s.params().setChecked("chkTipoRec", 1, true);
        QVERIFY(s.query());
        // Column 1 shows the code as stored, with a single quote; the doubling belongs to the SQL
        // text alone.
        QCOMPARE(s.model().cellText(0, 1), QStringLiteral("DE'P"));
        Recordset rs = session().db().query(s.drillFor(0, 0)->sql);
        QVERIFY(rs.next());
        QCOMPARE(rs.text(QStringLiteral("Numero")).trimmed(), QStringLiteral("1007"));
        // Title 1007 is the only one settled by DE'P. Title 1003, settled by DEP, must not slip in
        // through a shortened or loosely matched code.
        QVERIFY(!rs.next());
    }

    // Unticking the last ticked box of each window is refused at once with its message.
    void lastBoxRefused_data()
    {
        // The number selects the window in the switch of the test below, and boxes is how many
        // check boxes the group has there.
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("message");
        QTest::newRow("due") << 0 << "optTipoConta" << 3 << "Pelo menos um atributo deverá ser escolhido";
        QTest::newRow("partner") << 1 << "chkTipoRec" << 2 << "Pelo menos um tipo de movimento deve ser escolhido";
        QTest::newRow("bank") << 2 << "chkTipoRec" << 2 << "Um tipo de movimento deve ser escolhido";
        QTest::newRow("receipts") << 3 << "OptAtributo" << 4 << "Pelo menos um atributo deverá ser escolhido";
    }
    void lastBoxRefused()
    {
        QFETCH(int, window);
        QFETCH(QString, group);
        QFETCH(int, boxes);
        QFETCH(QString, message);
        std::unique_ptr<QueryScreen> logic;
        switch (window) {
        case 0: logic = std::make_unique<DueTotalsScreen>(LedgerKind::Receivable); break;
        case 1: logic = std::make_unique<GroupSummaryScreen>(PartnerSummaryWindow(LedgerKind::Payable)); break;
        case 2: logic = std::make_unique<GroupSummaryScreen>(BankSummaryWindow(LedgerKind::Receivable)); break;
        default: logic = std::make_unique<ReceiptsByBankScreen>(LedgerKind::Payable); break;
        }
        // The view takes over the screen, so logic is empty from here on and everything goes
        // through the widgets.
        QueryScreenView view(std::move(logic));
        view.show();
        MessageRecorder messages;
        QList<QCheckBox*> ticked;
        for (int i = 0; i < boxes; ++i) {
            // The boxes are found by object name, group and index together, such as chkTipoRec(0).
            // A missing one fails here instead of being skipped.
            auto* box = view.findChild<QCheckBox*>(group + u'(' + QString::number(i) + u')');
            QVERIFY(box);
            if (box->isChecked())
                ticked << box;
        }
        // Unticks all but the first of the ticked boxes. Another box is still ticked at each of
        // these clicks, so none may be refused. The test needs at least one box ticked when the
        // window opens.
        while (ticked.size() > 1)
            ticked.takeLast()->click();
        QVERIFY(messages.texts().isEmpty());
        // This click would leave the group empty, so the box must stay ticked and the message must
        // appear exactly once.
        ticked.first()->click();
        QVERIFY(ticked.first()->isChecked());
        QCOMPARE(messages.texts(), QStringList{message});
    }

    // The grouping enables its own range frame and words the category pair for classes.
    void partnerPanelFollowsTheGrouping()
    {
        QueryScreenView view(std::make_unique<GroupSummaryScreen>(PartnerSummaryWindow(LedgerKind::Receivable)));
        view.show();
        auto* partner = view.findChild<QLineEdit*>(QStringLiteral("txtCódigoEmpresaInicial"));
        auto* application = view.findChild<QLineEdit*>(QStringLiteral("txtAplicaçãoInicial"));
        auto* category = view.findChild<QLineEdit*>(QStringLiteral("txtCategoriaInicial"));
        QVERIFY(partner && application && category);
        // The first grouping is chosen when the window opens, so the partner range alone is
        // enabled.
        QVERIFY(partner->isEnabled() && !application->isEnabled() && !category->isEnabled());
        QCOMPARE(partner->text(), QStringLiteral("00000"));
        view.findChild<QRadioButton*>(QStringLiteral("optTipo(3)"))->click();
        QVERIFY(!partner->isEnabled() && !application->isEnabled() && category->isEnabled());
        category->setFocus();
        QCoreApplication::processEvents();
        // The same category field speaks of classes under option 3, and F2 offers the list of
        // classes; option 2 below turns both back to categories.
        QCOMPARE(view.hintLine()->text(), QStringLiteral("Informe a Classe Inicial. F2 - Consulta Classes de Categorias"));
        view.findChild<QRadioButton*>(QStringLiteral("optTipo(2)"))->click();
        QVERIFY(category->isEnabled());
        // click() on the radio button does not move the keyboard focus, so the category field
        // still has it. Focus must leave and return for the field to be entered again and show its
        // new hint.
        view.findChild<QLineEdit*>(QStringLiteral("txtMoeda"))->setFocus();
        category->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(view.hintLine()->text(), QStringLiteral("Informe o Categoria Inicial. F2 - Consulta Categorias"));
    }

    void stoppedPrintEndsWithTheInterruptionLine()
    {
        MessageRecorder messages;
        StoppedReceipts s;
        s.load();
        period(s.params(), -30, 0);
        QVERIFY(s.query());
        // In recorder mode the pages are kept as lines of text that can be read back after
        // printing.
        PrintJob::setRecorderMode(true);
        // print() reports an interrupted run as false. The recorder is then switched off before
        // the pages are examined, so that a failed check on them does not leave it on.
        QVERIFY(!s.print());
        PrintJob::setRecorderMode(false);
        const QStringList lastPage = PrintJob::lastRecording().last();
        QCOMPARE(lastPage.last().trimmed(), QStringLiteral("RELATÓRIO FOI INTERROMPIDO PELO USUÁRIO ANTES DO TÉRMINO NORMAL"));
        // An interrupted report must not show a grand total, since it would cover only part of the
        // rows.
        for (const QString& line : lastPage)
            QVERIFY(!line.startsWith(QStringLiteral("TOTAL GERAL")));
    }

    // The run's captured parameters drive the drill-down, not the panel as changed since.
    void drillUsesTheRunsParameters()
    {
        MessageRecorder messages;
        GroupSummaryScreen s(PartnerSummaryWindow(LedgerKind::Receivable));
        s.load();
        QVERIFY(s.query());
        const QString before = s.drillFor(0, 0)->sql;
        // The panel changes without a new query(). Had the drill-down read the live panel, the
        // wider scope would bring in company 02 and the other grouping would select by category,
        // and the statement would differ.
        s.params().setOption("optOpçãoEmp", 1);
        s.params().setOption("optTipo", 2);
        QCOMPARE(s.drillFor(0, 0)->sql, before);
    }
};

QTEST_MAIN(TestSummariesScreens)
#include "tst_summaries_screens.moc"
