// The position report by bank account: statements per account kind (the
// payables' parts and positions), the valuation at the forecast date, the
// user's companies only, one account in two companies kept apart, the pages.
#include "reports/listings/BankReport.h"

#include "db/Database.h"
#include "platform/PrintJob.h"
#include "queries/FrameTestScreen.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Writes one document (DOCUMENTOR) and its single instalment (PARCELAR). The planned terms are
// fixed: 1 % interest a day, a fine of 2 and a discount of 3. A test can therefore work out the
// value at a date from the amount and the due date alone.
void addTitle(TempDatabase& db, const QString& company, const QString& number, const QDate& due, double value,
              const QVariantMap& extra = {})
{
    const QVariantMap key{{"CodigoEmp", company}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                          {"Numero", number}};
    // Both rows start from the same five key columns. A key column changed on one side alone would
    // leave the instalment without its document.
    QVariantMap header = key;
    header.insert("TipoEmpresa", "C");
    header.insert("CodigoEmpresa", "00001");
    header.insert("Status", "A");
    header.insert("Moeda", "R$");
    header.insert("Historico", "HISTORICO " + number);
    db.insert("DOCUMENTOR", header);
    QVariantMap inst = key;
    inst.insert("Parcela", "01");
    inst.insert("Vencimento", QDateTime(due, QTime(0, 0)));
    inst.insert("Emissao", QDateTime(due.addDays(-30), QTime(9, 0)));
    inst.insert("Valor", value);
    inst.insert("PercentualJurosP", 1.0);
    inst.insert("ValorMultaP", 2.0);
    inst.insert("ValorDescontoP", 3.0);
    // The collection account does not depend on the company, which is how companies 01 and 02 come
    // to share one account number.
    inst.insert("BancoCobranca", "001");
    inst.insert("AgenciaCobranca", "0001");
    inst.insert("ContaCobranca", "123");
    inst.insert("CodigoCarteira", "01");
    inst.insert("RefBancaria", "NN" + number);
    // Goes in last: QVariantMap::insert replaces a value already there, so a caller can override a
    // default above as well as add settlement columns.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        inst.insert(it.key(), it.value());
    db.insert("PARCELAR", inst);
}

} // namespace

// Exercises BankReport in two ways: by searching the SQL it builds for fragments, and by printing
// into PrintJob's recorder and reading the lines. The clock is fixed once for the class, the
// database is rebuilt before each test row, and each test creates its screen through make().
class TestListingBank : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<BankReport> m_screen;

    // Loads a fresh screen, then sets a period, March 2024, that holds the fixture's due dates (8,
    // 10 and 20 March). m_screen owns the result, so the pointer is good until the next make() or
    // cleanup().
    BankReport* make(bool payable = false)
    {
        m_screen = std::make_unique<BankReport>(payable ? LedgerSide::payable() : LedgerSide::receivable());
        m_screen->load();
        m_screen->params().setText("txtInicial", "01/03/2024");
        m_screen->params().setText("txtFinal", "31/03/2024");
        return m_screen.get();
    }

    // Joins the lines of the recorded pages into one list. The page breaks are lost here, so a
    // test that compares pages goes back to PrintJob::lastRecording().
    QStringList print(BankReport* s)
    {
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        const bool ok = s->printReport();
        // The mode is shared static state, so it is switched off before the checks. The recording
        // itself stays readable afterwards.
        PrintJob::setRecorderMode(false);
        // QVERIFY and QCOMPARE leave with a bare return on failure, which does not compile in a
        // function returning a list; hence the void lambda. A failure is recorded but leaves the
        // lambda only: the lines are still returned and the calling test goes on.
        [&] {
            QVERIFY(ok);
            // Equal counts mean that each message shown holds this text. A run without messages
            // passes too.
            QCOMPARE(messages.texts().filter("imprimir no modo").size(), messages.texts().size());
        }();
        QStringList lines;
        for (const QStringList& page : PrintJob::lastRecording())
            lines << page;
        return lines;
    }

private slots:
    // 15 March is also "today" for the valuation when no forecast date is typed.
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 0))); }
    void cleanupTestCase() { m_run.reset(); }
    // Qt calls this before each test function and again for each data row, so no row sees what
    // another one changed.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
        m_db->insert("EMPRESA", {{"Codigo", "02"}, {"Nome", "SEGUNDA"}, {"NomeAbrev", "SEG"}});
        m_db->insert("EMPRESA", {{"Codigo", "03"}, {"Nome", "TERCEIRA"}, {"NomeAbrev", "TER"}});
        // Company 03 gets no PERMISSAO row; that absence is what must keep its title of 999 off
        // the report.
        for (const char* c : {"01", "02"})
            m_db->insert("PERMISSAO", {{"CODIGOEMP", c}, {"MATRICULA", "ADMIN"}});
        m_db->insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "CLIENTE UM"}});
        // Bank code 001 exists in both companies under different names, so a printed heading shows
        // which company's row was read.
        for (const char* c : {"01", "02"})
            m_db->insert("BANCO", {{"CodigoEmp", c}, {"Codigo", "001"}, {"Nome", QString("BANCO DA ") + c}});
        // Due on the 10th; settled 50 + 1 interest; the same account in company 02 (30, not due: less 3);
        // company 03 is not the user's.
        addTitle(*m_db, "01", "1", QDate(2024, 3, 10), 100);
        // The receipt account (237, 9, 77) differs from the collection account (001, 0001, 123),
        // so the heading tells which of the two a report grouped by.
        addTitle(*m_db, "01", "2", QDate(2024, 3, 8), 50,
                 {{"Recebimento", QDateTime(QDate(2024, 3, 9), QTime(10, 0))}, {"DoctoRecebimento", "DINHEIRO"},
                  {"ValorJuros", 1.0}, {"BancoRecebimento", "237"}, {"AgenciaRecebimento", "9"}, {"ContaRecebimento", "77"}});
        addTitle(*m_db, "02", "3", QDate(2024, 3, 20), 30);
        addTitle(*m_db, "03", "4", QDate(2024, 3, 20), 999);
    }
    void cleanup()
    {
        // The screen goes before the database, in the reverse order of their creation.
        m_screen.reset();
        m_db.reset();
    }

    // `kind` is the value given to OptTipoConta: 0 groups by the collection account, 1 by the
    // receipt account.
    void statements_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fragments");
        QTest::newRow("receivable collection")
            << false << 0
            << QStringList{" ORDER BY PARCELAR.CodigoEmp, PARCELAR.BancoCobranca, PARCELAR.AgenciaCobranca, PARCELAR.ContaCobranca, "
                           "PARCELAR.CodigoUnidade, DOCUMENTOR.TipoEmpresa, DOCUMENTOR.CodigoEmpresa, PARCELAR.Vencimento, "
                           "PARCELAR.CodigoDocumento, PARCELAR.Serie, PARCELAR.Numero, PARCELAR.Parcela",
                           "PARCELAR.VALORDESCONTO - PARCELAR.ValorIRRF - PARCELAR.ValorINSS", "PERMISSAO.MATRICULA"};
        // The receipt columns are selected under the collection names, while ORDER BY still uses
        // the real column.
        QTest::newRow("receivable receipt account")
            << false << 1 << QStringList{"PARCELAR.BancoRecebimento AS BancoCobranca", " ORDER BY PARCELAR.CodigoEmp, PARCELAR.BancoRecebimento"};
        // The payables are two SELECTs joined by UNION ALL, sorted by column position. The twelve
        // positions stand where the receivable statement has twelve names, so a column inserted
        // into the select list shifts the numbers and must be followed here.
        QTest::newRow("payable parts")
            << true << 0
            << QStringList{" UNION ALL ", " ORDER BY 21, 12, 13, 14, 5, 2, 3, 10, 1, 6, 7, 8", "0 AS ValorJurosMora",
                           "PARCELAP.ValorSENAR", "NOT EXISTS ( SELECT 1 FROM BORDERO WHERE "};
    }

    // Builds the statement without running it. The search is case-sensitive and counts blanks, so
    // a change of spacing in the generated SQL fails as well.
    void statements()
    {
        QFETCH(bool, payable);
        QFETCH(int, kind);
        QFETCH(QStringList, fragments);
        BankReport* s = make(payable);
        s->params().setOption("OptTipoConta", kind);
        const QueryContext c{s->definition(), s->params(), session().dialect(), QDateTime(QDate(2024, 3, 15), QTime(9, 0)), "R$"};
        const QString sql = s->statementFor(c);
        for (const QString& f : fragments)
            QVERIFY2(sql.contains(f), qPrintable(f + "\n in \n" + sql));
    }

    // The open instalment due on the 10th: less the discount at the 5th; plus the
    // fine and five days of interest at the 15th.
    void forecastValuation_data()
    {
        QTest::addColumn<QString>("forecast");
        QTest::addColumn<QString>("value");
        QTest::newRow("before due") << "05/03/2024" << "97,00";
        QTest::newRow("after due") << "15/03/2024" << "107,00";
        // With the field blank the fixed clock gives the date, hence the same 100 + 5 x 1 + 2 =
        // 107 as at 15 March. The row before due is 100 - 3 = 97.
        QTest::newRow("none: today") << "" << "107,00";
    }

    void forecastValuation()
    {
        QFETCH(QString, forecast);
        QFETCH(QString, value);
        BankReport* s = make();
        s->params().setText("txtDataPrev", forecast);
        const QStringList lines = print(s);
        // The blanks follow the printed column widths. value(0) gives an empty string when no line
        // matches, so the check below fails with the whole listing instead of reading past the
        // end.
        const QString detail = lines.filter("DUP        1   1 ").value(0);
        QVERIFY2(detail.trimmed().endsWith(value), qPrintable(lines.join(u'\n')));
    }

    // Companies 01 and 02 each close their own account (same numbers), 03 is left out.
    void companiesApart()
    {
        BankReport* s = make();
        // Adds the settled instalments; without it title 2 and its 51,00 would be missing from the
        // grand total.
        s->params().setChecked("chkTipoRec", 1, true);
        s->params().setChecked("chkTotal", 0, true);
        const QStringList lines = print(s);
        FIN_COMPARE_EXPECTED("listing", "bank-receivable.pages", PagesText(PrintJob::lastRecording()));
        // Titles 1 and 2 share an account in company 01, title 3 has the same numbers in company
        // 02. Grouping without the company would give one total instead of two.
        QCOMPARE(lines.filter("T O T A L   C O N T A").size(), 2);
        QVERIFY(!lines.filter("BANCO : 001 - BANCO DA 02").isEmpty());
        QVERIFY(lines.filter("999,00").isEmpty());
        // Title 1 is 107 (100 + 5 + 2), title 2 is 51 (50 + 1), title 3 is 27 (30 - 3): together
        // 185.
        QVERIFY2(lines.filter("T O T A L   G E R A L").value(0).trimmed().endsWith("185,00"), qPrintable(lines.join(u'\n')));
    }

    // By the receipt account, open instalments have none: an empty account heading.
    void receiptAccountOfOpenRows()
    {
        BankReport* s = make();
        s->params().setOption("OptTipoConta", 1);
        // Title 2 is the one row with a receipt account, and it is settled, so the 237 heading
        // needs the settled rows too.
        s->params().setChecked("chkTipoRec", 1, true);
        const QStringList lines = print(s);
        QVERIFY(!lines.filter("BANCO : 237").isEmpty());
        // Anchored at both ends: the heading must stop after the blank that follows the colon,
        // which a heading with a bank code does not.
        QVERIFY(!lines.filter(QRegularExpression("^BANCO : $")).isEmpty());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestListingBank)
#include "tst_listing_bank.moc"
