// The open position at a past date, printed: which instalments were open at X
// (settled after X, settled on X, issued after X, cancelled before or after X),
// their valuation at X, the payables' instruments printed before or after X,
// the portfolio form's bank, account and portfolio totals, and the pages.
#include "reports/listings/RetroactiveReport.h"

#include "db/Database.h"
#include "platform/PrintJob.h"
#include "queries/FrameTestScreen.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The position date X. make() types the same day as text, so the two must be changed together.
const QDate kX(2024, 3, 10);

// Takes the issue date apart from the due date, because whether a title existed at X depends on
// when it was issued: title 3 is due before X but issued after it.
void addTitle(TempDatabase& db, bool payable, const QString& number, const QDate& issued, const QDate& due,
              double value, const QVariantMap& extra = {})
{
    QVariantMap key{{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"}, {"Numero", number}};
    if (payable) {
        key.insert("TipoEmpresa", "F");
        key.insert("CodigoEmpresa", "00002");
    }
    QVariantMap header = key;
    header.insert("TipoEmpresa", payable ? "F" : "C");
    header.insert("CodigoEmpresa", payable ? "00002" : "00001");
    header.insert("Status", "A");
    header.insert("Moeda", "R$");
    header.insert("Historico", "HISTORICO " + number);
    header.insert("Emissao", QDateTime(issued, QTime(9, 0)));
    db.insert(payable ? "DOCUMENTOP" : "DOCUMENTOR", header);
    QVariantMap inst = key;
    inst.insert("Parcela", "01");
    inst.insert("Vencimento", QDateTime(due, QTime(0, 0)));
    inst.insert("Emissao", QDateTime(issued, QTime(9, 0)));
    inst.insert("Valor", value);
    inst.insert("PercentualJurosP", 1.0);
    inst.insert("ValorMultaP", 2.0);
    inst.insert("ValorDescontoP", 3.0);
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        inst.insert(it.key(), it.value());
    db.insert(payable ? "PARCELAP" : "PARCELAR", inst);
}

// The settlement columns, to be passed as `extra`. The code decides between a payment (the
// default) and a cancellation.
QVariantMap settledAt(const QDateTime& when, const QString& code = "DINHEIRO")
{
    return {{"Recebimento", when}, {"DoctoRecebimento", code}};
}

} // namespace

// Places titles around one past date X and prints what was open on it. The rows hold what became
// of each title later, so the report has to work back from settlement, issue and print dates to
// the state at X. The clock stands five days after X, which shows up any figure taken at today's
// date instead.
class TestListingRetroactive : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<RetroactiveReport> m_screen;

    // `portfolio` selects the form grouped by bank, account and portfolio. The limit on the due
    // date is set to the end of the year, beyond the fixture, so it cuts nothing unless a test
    // changes it.
    RetroactiveReport* make(bool payable, bool portfolio = false)
    {
        m_screen = std::make_unique<RetroactiveReport>(payable ? LedgerSide::payable() : LedgerSide::receivable(), portfolio);
        m_screen->load();
        ScreenParams& p = m_screen->params();
        p.setText("txtDataPos", "10/03/2024");
        p.setText("txtDataSel", "31/12/2024");
        p.setText("txtTipoEmpresaFinal", "T");
        return m_screen.get();
    }

    // Records one printing and returns its lines without page breaks. The checks sit in a void
    // lambda because the macros return without a value; after a failure the lines still come back
    // to the caller.
    QStringList print(RetroactiveReport* s)
    {
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        const bool ok = s->printReport();
        PrintJob::setRecorderMode(false);
        [&] {
            QVERIFY(ok);
            QCOMPARE(messages.texts().filter("imprimir no modo").size(), messages.texts().size());
        }();
        QStringList lines;
        for (const QStringList& page : PrintJob::lastRecording())
            lines << page;
        return lines;
    }

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(QDateTime(QDate(2024, 3, 15), QTime(9, 5, 0))); }
    void cleanupTestCase() { m_run.reset(); }
    // Both ledgers get the same six titles, of which 1, 4 and 6 were open at X. The titles that
    // must stay out have amounts of their own (500, 700, 900), so a wrong one can be recognised in
    // the print.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
        m_db->insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "CLIENTE UM"}});
        m_db->insert("SUPAEMPR", {{"AEMPR_TIPO", "F"}, {"AEMPR_CODIGO", "00002"}, {"AEMPR_NOME_ABREV", "FORNECEDOR"}});
        // 30 January, ahead of X and of the due dates, so that for titles using it the issue date
        // never decides.
        const QDate issued = kX.addDays(-40);
        for (bool payable : {false, true}) {
            const QString cancel = payable ? "PAGPARCAN" : "RECPARCAN";
            // 1: 5 days late at X, settled the day after X: open at X.
            addTitle(*m_db, payable, "1", issued, kX.addDays(-5), 100, settledAt(QDateTime(kX.addDays(1), QTime(8, 0))));
            // 2: settled on X in the evening: not open.
            addTitle(*m_db, payable, "2", issued, kX.addDays(-2), 500, settledAt(QDateTime(kX, QTime(18, 0))));
            // 3: issued after X, though due before it: not open.
            addTitle(*m_db, payable, "3", kX.addDays(2), kX.addDays(-1), 700);
            // 4: not yet due at X: the planned discount.
            addTitle(*m_db, payable, "4", issued, kX.addDays(6), 200);
            // 5: cancelled before X: not open; 6: cancelled after X: open.
            addTitle(*m_db, payable, "5", issued, kX.addDays(3), 900, settledAt(QDateTime(kX.addDays(-1), QTime(8, 0)), cancel));
            // Same code and due date as title 5 but cancelled a day after X instead of a day
            // before: the cancellation date decides, not the code alone.
            addTitle(*m_db, payable, "6", issued, kX.addDays(3), 10, settledAt(QDateTime(kX.addDays(1), QTime(8, 0)), cancel));
        }
        // Payable 1 in a cheque printed after X (planned amounts); payable 4 in one
        // printed by X (its stored interest 0.70, fine 0.20, discount 0.10).
        const auto cheque = [this](const QString& number, const QString& doc, const QDate& printed) {
            m_db->insert("CHEQUE", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CHEQUE", number}, {"linha", 1},
                                    {"CodigoUnidade", "U1"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00002"},
                                    {"CodigoDocumento", "DUP"}, {"Serie", "1"}, {"Numero", doc}, {"Parcela", "01"},
                                    {"Impressao", QDateTime(printed, QTime(10, 0))}});
        };
        // Printed the day after X: at X this payable was not yet tied to the cheque, so it keeps
        // the planned interest and fine.
        cheque("100", "1", kX.addDays(1));
        // Printed on X itself, at 10:00, which counts as printed by X. The whole day belongs to
        // the position, just as a settlement on the evening of X counts as settled.
        cheque("200", "4", kX);
        // Done for the payable alone, so title 4 has different values in the two ledgers. TRIM
        // lets the comparison work if the number is stored with padding.
        m_db->db().execute("UPDATE PARCELAP SET ValorJuros = 0.7, ValorMulta = 0.2, ValorDesconto = 0.1 WHERE TRIM(Numero) = '4'");
    }
    void cleanup()
    {
        m_screen.reset();
        m_db.reset();
    }

    void openAtX_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::newRow("receivable") << false;
        QTest::newRow("payable") << true;
    }

    // Listed: 1, 4 and 6. Net 310; forecast: 1 late 5 days (+5 +2), 4 and 6 not due
    // (-3 each; the payable 4 at its stored terms instead: +0.7 +0.2 -0.1).
    void openAtX()
    {
        QFETCH(bool, payable);
        RetroactiveReport* s = make(payable);
        s->params().setChecked("chkTotal", 0, true);
        const QStringList lines = print(s);
        // Compares the full pages; the checks after it pin the figures and the rows on their own.
        FIN_COMPARE_EXPECTED("listing", QString(payable ? "retroactive-payable" : "retroactive-receivable") + ".pages",
                             PagesText(PrintJob::lastRecording()));
        const QString total = lines.filter(payable ? "TOTAL A PAGAR" : "TOTAL A RECEBER").value(0).simplified();
        // The first two amounts are 100 + 200 + 10 = 310. Receivable forecast: 107 + 197 + 7 =
        // 311. Payable: title 4 takes its stored terms, 200 + 0,70 + 0,20 - 0,10 = 200,80, so 107
        // + 200,80 + 7 = 314,80.
        QVERIFY2(total.endsWith(payable ? "310,00 310,00 314,80" : "310,00 310,00 311,00"), qPrintable(total));
        for (const char* absent : {"500,00", "700,00", "900,00"})
            QVERIFY(lines.filter(absent).isEmpty());
        // Two payables are in cheques, but just one cheque was printed by X, so one line carries
        // the mark.
        if (payable)
            QCOMPARE(lines.filter("VINC.").size(), 1);
    }

    // The selection limit on the due date before X: only what was overdue at Y.
    void limitBeforeX()
    {
        RetroactiveReport* s = make(false);
        // Moves the limit alone; the position date stays at the 10th. Titles 4 and 6, due on the
        // 16th and 13th, drop out and title 1, due on the 5th, remains.
        s->params().setText("txtDataSel", "06/03/2024");
        const QStringList lines = print(s);
        const QString total = lines.filter("TOTAL A RECEBER").value(0).simplified();
        // 100 + 5 + 2: interest runs to X. Valued at the limit, one day late, the title would come
        // to 103.
        QVERIFY2(total.endsWith("100,00 100,00 107,00"), qPrintable(total));
    }

    // Each row spoils one field of a screen that make() has filled in. An empty message means that
    // check() accepts the input.
    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("position blank") << "txtDataPos" << "" << "Data inválida, não pode estar em branco";
        // Well formed, but there is no such day, so the date must be checked against the calendar
        // and not just by its pattern.
        QTest::newRow("position bad") << "txtDataPos" << "31/02/2024" << "Data inválida, formato incorreto";
        QTest::newRow("limit blank") << "txtDataSel" << "" << "Data inválida, não pode estar em branco";
        // A limit earlier than the position is allowed; limitBeforeX() relies on it.
        QTest::newRow("limit before position") << "txtDataSel" << "01/01/2020" << "";
        // As text, 99999Z sorts after any five-digit code, so the lower bound lies above the upper
        // one.
        QTest::newRow("partner") << "txtCódigoEmpresaInicial" << "99999Z" << "Código de Empresa inicial deve ser menor que final";
    }

    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        RetroactiveReport* s = make(false);
        s->params().setText(field, value);
        // Calls the check directly, so nothing is printed and no message box is involved.
        QCOMPARE(s->check(), message);
    }

    // Two portfolios of one account: two portfolio totals, one account, agency and bank total.
    void portfolioTotals()
    {
        // Puts the whole receivable ledger into one account: title 1 in portfolio 01, the others
        // in 02. The bank reference is built from the number, for example NN1.
        m_db->db().execute("UPDATE PARCELAR SET BancoCobranca = '001', AgenciaCobranca = '0001', ContaCobranca = '123', "
                           "CodigoCarteira = CASE WHEN TRIM(Numero) = '1' THEN '01' ELSE '02' END, RefBancaria = 'NN' || TRIM(Numero)");
        m_db->insert("BANCO", {{"CodigoEmp", "01"}, {"Codigo", "001"}, {"Nome", "BANCO UM"}});
        RetroactiveReport* s = make(false, true);
        QStringList lines = print(s);
        FIN_COMPARE_EXPECTED("listing", "retroactive-portfolio.pages", PagesText(PrintJob::lastRecording()));
        // The open titles are 1 in portfolio 01 and 4 and 6 in 02, hence two portfolio totals. The
        // account and the bank do not change between them and must be closed just once.
        QCOMPARE(lines.filter("TOTAL A RECEBER NA CARTEIRA").size(), 2);
        QCOMPARE(lines.filter("TOTAL NA CONTA").size(), 1);
        QCOMPARE(lines.filter("TOTAL NO BANCO").size(), 1);
        QVERIFY(!lines.filter("BANCO 001 - ").isEmpty());
        QVERIFY(!lines.filter("NN1").isEmpty());
        // The portfolio range 01 to 01 keeps portfolio 01 only.
        s = make(false, true);
        // `s` now points to a new screen, as make() has replaced the first one. The data is
        // unchanged, so the range alone accounts for the difference.
        s->params().setText("txtFormadePagIni", "01");
        s->params().setText("txtFormadePagFin", "01");
        lines = print(s);
        QCOMPARE(lines.filter("TOTAL A RECEBER NA CARTEIRA").size(), 1);
        // Title 1 alone: 100 net and 100 + 5 + 2 = 107. The grand total must follow the range and
        // not add up the rows left out.
        QVERIFY2(lines.filter("TOTAL GERAL DO RELATÓRIO").value(0).simplified().endsWith("100,00 100,00 107,00"),
                 qPrintable(lines.join(u'\n')));
    }
};

QTEST_MAIN(TestListingRetroactive)
#include "tst_listing_retroactive.moc"
