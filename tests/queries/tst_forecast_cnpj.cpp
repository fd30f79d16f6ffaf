// The receivables position of a CNPJ group: expected files; every partner of
// the base listed (customers differing after the eighth digit, a carrier with
// its receivables), never one without a CNPJ; the CNPJ checks and the count of
// the current company's receivables, run after every other check.
#include "queries/positions/PositionScreen.h"

#include "queries/ScreenCases.h"
#include "ForecastLiterals.h"
#include "tst_forecast_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// This is the day T of the ledger, since forecastToday() takes its date from the fixed clock. With
// it T-10 is 5 March and T+3 is 18 March 2024.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

// The CNPJ goes in after load(), as typing into an opened window would. It is not checked until
// query() runs, so the tests can pass an empty or malformed one.
std::unique_ptr<PositionScreen> screen(const QString& cnpj)
{
    auto s = std::make_unique<PositionScreen>(PositionSide::cnpjGroupReceivable());
    s->load();
    s->params().setText("txtCGC", cnpj);
    return s;
}

// Gives one entry per grid row, in grid order, not one per partner: type, code, slash, document
// number. Customer 00001 with two open instalments of 5001 therefore yields "C00001/5001" twice.
QStringList partners(const PositionScreen& s)
{
    QStringList out;
    const GridModel& m = s.model();
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cellText(r, PositionScreen::ColTipo) + m.cellText(r, PositionScreen::ColEmpresa) + u'/'
                   + m.cellText(r, PositionScreen::ColNumero);
    return out;
}

} // namespace

// Runs the position of a CNPJ group over the shared ledger and three partners of its own. QtTest
// calls init() and cleanup() around each data row, so a row starts with a fresh database and an
// empty statement log, while the fixed clock spans the whole run.
class TestForecastCnpj : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    // Adds a document and its single open instalment of 33.00, issued T-10 and due T+3. The
    // partner is written on the document only; the instalment is tied to it by company, unit,
    // document type, series and number, so these five values must stay the same in both inserts.
    void receivable(const char* company, const char* number, const char* type, const char* code)
    {
        const QDate t = forecastToday();
        m_db->insert("DOCUMENTOR", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "FAT"},
                                    {"Serie", "1"}, {"Numero", number}, {"TipoEmpresa", type}, {"CodigoEmpresa", code},
                                    {"Status", "A "}, {"Emissao", t.addDays(-10)}, {"Moeda", "REAL"}});
        m_db->insert("PARCELAR", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "FAT"},
                                  {"Serie", "1"}, {"Numero", number}, {"Parcela", "01"}, {"Emissao", t.addDays(-10)},
                                  {"Vencimento", t.addDays(3)}, {"Valor", 33.0}});
    }

private slots:
    // The clock has to be fixed before the first init(), which dates its rows by forecastToday().
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillForecastLedger(*m_db);
        // A carrier of the customers' base with a receivable; a partner without a
        // CNPJ; a base whose only receivable belongs to another company.
        m_db->insert("SUPAEMPR", {{"AEMPR_TIPO", "T"}, {"AEMPR_CODIGO", "00009"}, {"AEMPR_NOME_ABREV", "TRANSP GRUPO"},
                                  {"AEMPR_CGC", "001234567000999"}});
        m_db->insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00008"}, {"AEMPR_NOME_ABREV", "SEM CNPJ"},
                                  {"AEMPR_CGC", "000000000000000"}});
        m_db->insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00007"}, {"AEMPR_NOME_ABREV", "OUTRA EMPRESA"},
                                  {"AEMPR_CGC", "055555555000199"}});
        receivable("01", "8001", "T", "00009");
        // 8002 differs from 8001 in its partner, not in dates, status or value, so only the
        // missing CNPJ can keep it off the list. 8003 likewise stands apart by its company 02.
        receivable("01", "8002", "C", "00008");
        receivable("02", "8003", "C", "00007");
        // Emptied after the rows are in and only then switched on, so that the log starts without
        // the inserts of the ledger.
        StatementLog::clear();
        StatementLog::setEnabled(true);
    }
    void cleanup()
    {
        StatementLog::setEnabled(false);
        m_db.reset();
    }

    void expected_data()
    {
        QTest::addColumn<int>("index");
        // The number is the position in the list of expected(), so rows and cases must keep the
        // same order and names.
        QTest::newRow("default") << 0;
        QTest::newRow("settled-reference-receipt-bank") << 1;
    }
    void expected()
    {
        QFETCH(int, index);
        const QList<ScreenCase> cases{
            {QStringLiteral("default"), [](ScreenParams& p) { p.setText("txtCGC", "01234567000199"); }},
            {QStringLiteral("settled-reference-receipt-bank"),
             [](ScreenParams& p) {
                 // The reference is the one that the ledger's documents carry, while receivable()
                 // writes none. Option 2 compares the bounds with that reference, and ticking box
                 // 1 brings in the settled instalments.
                 p.setText("txtCGC", "01234567000199");
                 p.setChecked("chkTipoRec", 1, true);
                 p.setOption("OptTipoConta", 1);
                 p.setOption("OptTipoDocumento", 2);
                 p.setText("txtDocumentoInicial", "PEDIDO-REFERENCIA-01");
                 p.setText("txtDocumentoFinal", "PEDIDO-REFERENCIA-01");
             }},
        };
        ScreenCaseSuite suite;
        suite.suite = QStringLiteral("forecast/cnpj");
        // The screen starts with a blank CNPJ; each case types its own, which is why even the
        // default case has a step.
        suite.make = []() -> std::unique_ptr<QueryScreen> { return screen({}); };
        suite.statement = [](QueryScreen& q, const QString& kind) {
            // The cast holds because make() above builds nothing but a PositionScreen.
            auto& s = static_cast<PositionScreen&>(q);
            return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
        };
        suite.hiddenNames = {PositionScreen::HiddenUnit, PositionScreen::HiddenCurrency};
        suite.exportName = QStringLiteral("frmConRecPosG");
        const QString failures = runScreenCase(suite, cases.at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    void everyPartnerOfTheBase()
    {
        // No partner has 01234567000277 itself. Its first eight digits, 01234567, are what bring
        // in customers 00001 and 00002 and carrier 00009.
        auto s = screen("01234567000277");   // any establishment of the group
        MessageRecorder messages;
        QVERIFY(s->query());
        // Never the partner without a CNPJ (8002), nor another company's receivable (8003).
        QCOMPARE(partners(*s), (QStringList{"C00001/5001", "C00001/5004", "C00001/5001", "T00009/8001", "C00002/5002"}));
    }

    void cnpjChecks_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("message");
        // How many times the count of receivables has to run: 0 when the form of the CNPJ already
        // fails, 1 when only the count can tell.
        QTest::addColumn<int>("counts");
        QTest::newRow("empty") << "" << "CNPJ inválido, verifique" << 0;
        QTest::newRow("13 digits") << "0123456700019" << "CNPJ inválido, verifique" << 0;
        // Fourteen characters, so a check of the length alone would let it through.
        QTest::newRow("letters") << "0123456700019A" << "CNPJ inválido, verifique" << 0;
        // This is the CNPJ of supplier F 00001, who has payables but no receivables: the partner
        // exists and the count still finds nothing.
        QTest::newRow("no receivables") << "09876543000199"
                                        << "Não existem registro no Contas a Receber para o CNPJ informado, verifique" << 1;
        QTest::newRow("another company's only") << "55555555000199"
                                                << "Não existem registro no Contas a Receber para o CNPJ informado, verifique"
                                                << 1;
    }
    void cnpjChecks()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, message);
        QFETCH(int, counts);
        auto s = screen(cnpj);
        MessageRecorder messages;
        // Drops whatever opening the screen may have logged, so that the counts below cover
        // query() alone.
        StatementLog::clear();
        QVERIFY(!s->query());
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(StatementLog::count(QStringLiteral("COUNT(*) AS NUM")), counts);
        // After a failed check the position itself must not be read. The rows that expect one
        // count pass through here too, so the text of the count must not contain "FROM PARCELAR"
        // either.
        QCOMPARE(StatementLog::count(QStringLiteral("FROM PARCELAR")), 0);
    }

    // F3 on the CNPJ lists the customers that have one, by the CNPJ without its leading zero.
    void cnpjSecondLookup()
    {
        auto s = screen({});
        const std::optional<CodeLookup> lookup = s->definition().secondLookup("TXTCGC", s->params());
        QVERIFY(lookup);
        QCOMPARE(lookup->caption, QStringLiteral("Selecione uma Empresa atraves do CNPJ"));
        Recordset rs = m_db->db().query(lookup->sql);
        QStringList codes;
        while (rs.next())
            codes << rs.text("Codigo");
        // Ordered by the legal name (the one without a name first).
        QCOMPARE(codes, (QStringList{"55555555000199", "01234567000299", "01234567000199"}));
        QVERIFY(!s->definition().secondLookup("TXTUNIDADEINICIAL", s->params()));
    }

    // An earlier check fails first: the count is not run.
    void countRunsLast()
    {
        // This CNPJ has receivables and would pass by itself, so the reversed units, Z to A, are
        // the only thing to complain of.
        auto s = screen("01234567000199");
        s->params().setText("txtUnidadeInicial", "Z");
        s->params().setText("txtUnidadeFinal", "A");
        MessageRecorder messages;
        StatementLog::clear();
        QVERIFY(!s->query());
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Unidade inicial deve ser menor ou igual a final.")});
        // Counts without a filter: no statement at all may have run, not just the count of
        // receivables.
        QCOMPARE(StatementLog::count(), 0);
    }

    void typedValuesAreLiterals()
    {
        auto s = screen("01234567000199");
        QVERIFY(onlyLiterals(s->params(), typedFields(s->definition(), {"txtCGC"}),
                             [&s](const ScreenParams& p, const QString& kind) {
                                 // Builds from the p it is handed, not from s->params(); otherwise
                                 // the values under test would not reach the statement.
                                 return s->statementFor(s->contextFor(p, Dialect(kind), clockNow()));
                             }));
    }
};

QTEST_MAIN(TestForecastCnpj)
#include "tst_forecast_cnpj.moc"
