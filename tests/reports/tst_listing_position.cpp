// The general position report by document, both ledgers: statements per
// option and server kind (the payables' two parts and their positions), the
// amounts of open and settled instalments over a small fixture, and the
// printed pages against their expected files.
#include "reports/listings/PositionReport.h"

#include "db/Database.h"
#include "platform/PrintJob.h"
#include "queries/FrameTestScreen.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The date the amounts are worked out from; the fixed clock and the due dates of the fixture both
// derive from it.
const QDate kToday(2024, 3, 15);

// The columns shared by a document and its instalment. A payable is also identified by its
// supplier, so PARCELAP carries the partner columns; on the receivable side they are in the header
// alone.
QVariantMap key(bool payable, const QString& number)
{
    QVariantMap k{{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"}, {"Numero", number}};
    if (payable) {
        k.insert("TipoEmpresa", "F");
        k.insert("CodigoEmpresa", "00002");
    }
    return k;
}

// A document with one instalment; `extra` sets instalment columns.
void addTitle(TempDatabase& db, bool payable, const QString& number, const QDate& due, double value,
              const QVariantMap& extra = {})
{
    QVariantMap header = key(payable, number);
    // For a payable this rewrites the values already in the key; for a receivable it adds the
    // partner that key() leaves out.
    header.insert("TipoEmpresa", payable ? "F" : "C");
    header.insert("CodigoEmpresa", payable ? "00002" : "00001");
    header.insert("Status", "A");
    header.insert("Moeda", "R$");
    header.insert("Historico", "HISTORICO " + number);
    // The reference document is a different text (NF) from the document code (DUP), as the two are
    // separate choices in OptTipoDocumento.
    header.insert("DocRef", "NF");
    header.insert("NumRef", number);
    header.insert("Emissao", QDateTime(due.addDays(-30), QTime(9, 0)));
    db.insert(payable ? "DOCUMENTOP" : "DOCUMENTOR", header);
    QVariantMap inst = key(payable, number);
    inst.insert("Parcela", "01");
    inst.insert("Vencimento", QDateTime(due, QTime(0, 0)));
    inst.insert("Emissao", QDateTime(due.addDays(-30), QTime(9, 0)));
    inst.insert("Valor", value);
    inst.insert("PercentualJurosP", 1.0);     // 1 % a day of the open net
    inst.insert("ValorMultaP", 2.0);
    inst.insert("ValorDescontoP", 3.0);
    // Applied after the defaults, so a column given in `extra` wins over one set above.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        inst.insert(it.key(), it.value());
    db.insert(payable ? "PARCELAP" : "PARCELAR", inst);
}

} // namespace

// Checks PositionReport for both ledgers, first as SQL text under several server kinds and
// options, then as printed pages. Receivables and payables get the same four titles, so the
// printed totals must agree whichever ledger is asked for.
class TestListingPosition : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    // The period holds the due dates of the fixture, 5 to 20 March. The upper partner type T lies
    // above both C and F, so neither customers nor suppliers are cut off.
    PositionReport* make(bool payable)
    {
        m_screen = std::make_unique<PositionReport>(payable ? LedgerSide::payable() : LedgerSide::receivable());
        m_screen->load();
        ScreenParams& p = m_screen->params();
        p.setText("txtInicial", "01/03/2024");
        p.setText("txtFinal", "31/03/2024");
        p.setText("txtTipoEmpresaFinal", "T");
        return m_screen.get();
    }
    // Declared after m_db, so it would also be destroyed before it; cleanup() keeps the same
    // order.
    std::unique_ptr<PositionReport> m_screen;

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(QDateTime(kToday, QTime(9, 5, 0))); }
    void cleanupTestCase() { m_run.reset(); }
    // The amounts are chosen to be told apart in print: 100 and 200 open, 50 settled, 999
    // cancelled. The two CHEQUE rows differ only in `linha`, so a plain join would list payable 2
    // twice.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        addCurrencies(*m_db);
        m_db->insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "CLIENTE UM"}});
        m_db->insert("SUPAEMPR", {{"AEMPR_TIPO", "F"}, {"AEMPR_CODIGO", "00002"}, {"AEMPR_NOME_ABREV", "FORNECEDOR"}});
        for (bool payable : {false, true}) {
            // 5 days late at today: 5 days of 1 % of 100 and the fine of 2.
            addTitle(*m_db, payable, "1", kToday.addDays(-5), 100);
            // Not yet due: the planned discount of 3.
            addTitle(*m_db, payable, "2", kToday.addDays(5), 200);
            // Settled with what was charged.
            addTitle(*m_db, payable, "3", kToday.addDays(-10), 50,
                     {{"Recebimento", QDateTime(kToday.addDays(-8), QTime(14, 0))}, {"DoctoRecebimento", "DINHEIRO"},
                      {"ValorJuros", 0.5}, {"ValorMulta", 1.0}, {"ValorDesconto", 0.25}});
            // Settled by cancellation: never listed.
            addTitle(*m_db, payable, "4", kToday.addDays(-3), 999,
                     {{"Recebimento", QDateTime(kToday.addDays(-2), QTime(8, 0))},
                      {"DoctoRecebimento", payable ? "PAGPARCAN" : "RECPARCAN"}});
        }
        // Payable 2 is in a cheque (twice): listed once, in the linked part.
        for (int line : {1, 2})
            m_db->insert("CHEQUE", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CHEQUE", "123"}, {"linha", line},
                                    {"CodigoUnidade", "U1"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00002"},
                                    {"CodigoDocumento", "DUP"}, {"Serie", "1"}, {"Numero", "2"}, {"Parcela", "01"}});
    }
    void cleanup()
    {
        m_screen.reset();
        m_db.reset();
    }

    // `order`, `basis` and `kind` go to optOrdem, optData and OptTipoDocumento. The fragments are
    // matched exactly, including letter case and the blank before a closing quote, as in 'C '.
    void statements_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("fragments");
        QTest::newRow("receivable by names")
            << false << "ORACLE" << 0 << 0 << 1
            << QStringList{" ORDER BY PARCELAR.CodigoUnidade, DOCUMENTOR.TipoEmpresa, DOCUMENTOR.CodigoEmpresa, "
                           "PARCELAR.VENCIMENTO, DOCUMENTOR.Serie, DOCUMENTOR.Numero, PARCELAR.Parcela",
                           "(PARCELAR.Recebimento IS NULL OR PARCELAR.DoctoRecebimento <> 'RECPARCAN ')",
                           "(PARCELAR.ValorIRRF + PARCELAR.ValorINSS", "DOCUMENTOR.Status <> 'C '"};
        // UNION ALL removes no duplicates, so the two parts must exclude each other: the 'N' part
        // takes instalments found in no instrument, the 'S' part those found in a BORDERO or a
        // CHEQUE. Sorting is by position, so the select list and these numbers have to change
        // together.
        QTest::newRow("payable parts by position")
            << true << "SQLSERVER" << 0 << 0 << 1
            << QStringList{"'N'  AS Vinculado", " UNION ALL ", "'S'  AS Vinculado", " ORDER BY 5, 2, 3, 10, 6, 7, 8",
                           "NOT EXISTS ( SELECT 1 FROM BORDERO WHERE ", "( EXISTS ( SELECT 1 FROM BORDERO WHERE ",
                           " OR EXISTS ( SELECT 1 FROM CHEQUE WHERE ", "AS ValorIRRF", "PARCELAP.ValorSENAR"};
        // Partner first puts positions 2 and 3 ahead of the unit (5), and the date sorted by is
        // now position 11 instead of 10.
        QTest::newRow("payable payment date, partner first")
            << true << "ORACLE" << 3 << 2 << 2
            << QStringList{" ORDER BY 2, 3, 11, 5, 6, 7, 8", "PARCELAP.Emissao AS Emissao"};
        // The arrival date is returned under the alias Emissao, while ORDER BY names the real
        // column. Selecting and sorting are thus checked separately.
        QTest::newRow("receivable arrival, date first, reference")
            << false << "SYBASESRV" << 4 << 4 << 0
            << QStringList{"DOCUMENTOR.Chegada AS Emissao", " ORDER BY DOCUMENTOR.CHEGADA, PARCELAR.CodigoUnidade"};
    }

    void statements()
    {
        QFETCH(bool, payable);
        QFETCH(QString, server);
        QFETCH(int, order);
        QFETCH(int, basis);
        QFETCH(int, kind);
        QFETCH(QStringList, fragments);
        // Set before make() and before the dialect is taken, so that both the screen and the
        // statement see the server kind of this row.
        session().ServerKind = server;
        PositionReport* s = make(payable);
        ScreenParams& p = s->params();
        p.setOption("optOrdem", order);
        p.setOption("optData", basis);
        p.setOption("OptTipoDocumento", kind);
        p.setChecked("chkTipoRec", 1, true);
        p.setText("txtDocumentoInicial", "A");
        // The context carries its own date and currency, so the text does not depend on the clock.
        // The statement is built but not run.
        const QueryContext c{s->definition(), p, session().dialect(), QDateTime(kToday, QTime(9, 0)), "R$"};
        const QString sql = s->statementFor(c);
        // Put back before the first check: a failing QVERIFY2 returns at once, and the session
        // would keep this row's server kind for the tests that follow.
        session().ServerKind = "ORACLE";
        for (const QString& f : fragments)
            QVERIFY2(sql.contains(f), qPrintable(f + "\n in \n" + sql));
        // The document range filters a different column for each kind: the reference (0), the
        // document code (1) or the settlement document (2).
        const QString docColumn = kind == 0 ? ".DocRef" : kind == 1 ? ".CodigoDocumento" : ".DoctoRecebimento";
        // The literal is left open after the A, so padding inside the quotes does not matter; the
        // leading dot lets the table be that of either ledger.
        QVERIFY2(sql.contains(docColumn + " >= 'A"), qPrintable(sql));
    }

    void printedPages_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<bool>("summary");
        QTest::newRow("receivable") << false << false;
        QTest::newRow("payable") << true << false;
        QTest::newRow("receivable summary") << false << true;
    }

    // Both statuses, unit and partner totalled.
    void printedPages()
    {
        QFETCH(bool, payable);
        QFETCH(bool, summary);
        PositionReport* s = make(payable);
        ScreenParams& p = s->params();
        // Brings in the settled instalments; without them there would be no settled total to check
        // below.
        p.setChecked("chkTipoRec", 1, true);
        p.setChecked("chkTotal", 0, true);
        p.setChecked("chkTotal", 1, true);
        p.setChecked("chkResumo", summary);
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        QVERIFY(s->printReport());
        PrintJob::setRecorderMode(false);
        QCOMPARE(messages.texts().filter("imprimir no modo").size(), messages.texts().size());
        QStringList lines;
        for (const QStringList& page : PrintJob::lastRecording())
            lines << page;
        // The expected file is chosen by ledger and by summary, for example
        // position-receivable-summary.pages.
        const QString name = QString(payable ? "position-payable" : "position-receivable") + (summary ? "-summary" : "");
        FIN_COMPARE_EXPECTED("listing", name + ".pages", PagesText(PrintJob::lastRecording()));
        // Open: 100 + 5 + 5 (interest, fine... fine is 2) and 200 - 3; settled: 50 + 0.5 + 1 - 0.25.
        const QString open = lines.filter(payable ? "TOTAL A PAGAR" : "TOTAL A RECEBER").value(0);
        // Net 100 + 200 = 300. Title 1 is five days late, 100 + 5 + 2 = 107; title 2 is not yet
        // due, 200 - 3 = 197; together 304. simplified() reduces the column padding to single
        // blanks so that the two amounts can be matched as one text.
        QVERIFY2(open.simplified().endsWith("300,00 304,00"), qPrintable(open));
        const QString settled = lines.filter("TOTAL QUITADO").value(0);
        // A settled title uses its stored amounts: 50 + 0,50 + 1 - 0,25 = 51,25. The planned
        // terms, for two days late, would have given 50 + 1 + 2 = 53.
        QVERIFY2(settled.simplified().endsWith("50,00 51,25"), qPrintable(settled));
        // The amount of 999 belongs to title 4 alone, so one hit would mean a cancelled title was
        // listed.
        QVERIFY(lines.filter("999,00").isEmpty());
        // Payable 2 is the linked one, and its two cheque lines must still give one detail line.
        // The summary is left out of this check.
        if (payable && !summary)
            QCOMPARE(lines.filter("VINC.").size(), 1);
    }
};

QTEST_MAIN(TestListingPosition)
#include "tst_listing_position.moc"
