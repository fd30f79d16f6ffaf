// Finance rules on titles and bank accounts over small fixtures on the embedded engine.
#include "db/Database.h"
#include "platform/Grid.h"
#include "services/ModFinanceiro.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;

namespace {

// The fields are filled by position: company, unit, partner type, partner code, document, number,
// series, instalment. Number comes before series here, while FillInstalmentGrid takes series
// first.
TitleKey payable(const QString& instalment = QStringLiteral("01"))
{
    return {"01", "MATRIZ", "F", "00002", "NF", "123", "1", instalment};
}

// The partner fields stay empty: the receivable rows inserted in these tests carry no partner
// columns and are found by document, number and series.
TitleKey receivable(const QString& instalment = QStringLiteral("01"))
{
    return {"01", "MATRIZ", {}, {}, "DP", "456", "A", instalment};
}

} // namespace

// The finance routines are called without a connection, so the database made in init must live
// until the test ends. Each test inserts just the rows its case needs and checks the answer; where
// silence or an error box matters, a MessageRecorder is set up before the call.
class TestFinance : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> m_db;

    // Adds one movement to the fixed account 01/001/1234/55501, the one the balance tests ask for.
    // The value is given positive and the sign carries the direction: "1" adds, "2" subtracts.
    // Without the last argument the clearing date is null, which means not cleared.
    void movement(const QString& number, const QDateTime& date, const QString& sign, double value,
                  const QVariant& cleared = {})
    {
        m_db->insert("MOVIMENTOBANCO", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "1234"},
                                        {"CodigoConta", "55501"}, {"CodigoDocumento", "DEP"}, {"Numero", number},
                                        {"Data", date}, {"Sinal", sign}, {"Valor", value}, {"Compensacao", cleared}});
    }

private slots:
    // Runs before each data row too, so the movements inserted for one balance case never add up
    // with those of the next.
    void init() { m_db = std::make_unique<test::TempDatabase>(); }
    void cleanup() { m_db.reset(); }

    void ddaLink()
    {
        // Only instalment 02 is linked. "PAR" compares the whole key and so refuses 01, while
        // "DOC" leaves the instalment out.
        const TitleKey t = payable("02");
        m_db->insert("RETORNOD", {{"CODIGOEMP", t.company}, {"NUMEROSEQ", 1}, {"ECODIGOUNIDADE", t.unit},
                                  {"ETIPOEMPRESA", t.partnerType}, {"ECODIGOEMPRESA", t.partnerCode},
                                  {"ECODIGODOCUMENTO", t.document}, {"ENUMERO", t.number}, {"ESERIE", t.series},
                                  {"EPARCELA", t.instalment}});
        QVERIFY(IsDdaLinked(payable("02"), "PAR"));
        QVERIFY(!IsDdaLinked(payable("01"), "PAR"));
        QVERIFY(IsDdaLinked(payable("01"), "DOC"));   // another instalment of the document is linked
        // The partner belongs to the document key: the same NF 123 series 1 from supplier 00003 is
        // a different document.
        TitleKey other = payable();
        other.partnerCode = "00003";
        QVERIFY(!IsDdaLinked(other, "DOC"));
    }

    // In both tables the columns ending in R name the origin title with its instalment, and the
    // plain ones the generated document. "GER" looks the key up among the generated documents,
    // "ORI" among the origins, so one key can be true for one role and false for the other.
    void grouping()
    {
        // Payable NF 123 was generated from instalment 03 of NF 100; receivable DP 456 from DP 400/01.
        m_db->insert("DOCAGRUPADOP", {{"CODIGOEMP", "01"}, {"CODIGOUNIDADE", "MATRIZ"}, {"TIPOEMPRESA", "F"},
                                      {"CODIGOEMPRESA", "00002"}, {"CODIGODOCUMENTO", "NF"}, {"NUMERO", "123"},
                                      {"SERIE", "1"}, {"CODIGOUNIDADER", "MATRIZ"}, {"TIPOEMPRESAR", "F"},
                                      {"CODIGOEMPRESAR", "00002"}, {"CODIGODOCUMENTOR", "NF"}, {"NUMEROR", "100"},
                                      {"SERIER", "1"}, {"PARCELAR", "03"}});
        m_db->insert("DOCAGRUPADOR", {{"CODIGOEMP", "01"}, {"CODIGOUNIDADE", "MATRIZ"}, {"CODIGODOCUMENTO", "DP"},
                                      {"NUMERO", "456"}, {"SERIE", "A"}, {"CODIGOUNIDADER", "MATRIZ"},
                                      {"CODIGODOCUMENTOR", "DP"}, {"NUMEROR", "400"}, {"SERIER", "A"}, {"PARCELAR", "01"}});
        QVERIFY(IsPayableGrouped(payable(), "GER"));
        QVERIFY(!IsPayableGrouped(payable(), "ORI"));
        // Differs from the generated title only in number and instalment, which makes it the exact
        // origin stored above.
        TitleKey origin = payable("03");
        origin.number = "100";
        QVERIFY(IsPayableGrouped(origin, "ORI"));
        QVERIFY(!IsPayableGrouped(origin, "GER"));
        // An origin is matched down to its instalment: 100/03 was grouped, 100/04 was not.
        origin.instalment = "04";
        QVERIFY(!IsPayableGrouped(origin, "ORI"));

        QVERIFY(IsReceivableGrouped(receivable(), "GER"));
        TitleKey rorigin = receivable("01");
        rorigin.number = "400";
        QVERIFY(IsReceivableGrouped(rorigin, "ORI"));
        QVERIFY(!IsReceivableGrouped(receivable(), "ORI"));
        // This key is grouped under "GER", yet an unknown role answers false.
        QVERIFY(!IsReceivableGrouped(receivable(), "XXX"));
    }

    void openInstalments()
    {
        // Both keys name instalment 01, which is received on both sides. The receivable still
        // counts as open because of instalment 02, so the question is about the whole document.
        const TitleKey p = payable();
        const TitleKey r = receivable();
        m_db->insert("PARCELAP", {{"CodigoEmp", p.company}, {"CodigoUnidade", p.unit}, {"TipoEmpresa", p.partnerType},
                                  {"CodigoEmpresa", p.partnerCode}, {"CodigoDocumento", p.document}, {"Serie", p.series},
                                  {"Numero", p.number}, {"Parcela", "01"}, {"Recebimento", QDate(2024, 3, 1)}});
        m_db->insert("PARCELAR", {{"CodigoEmp", r.company}, {"CodigoUnidade", r.unit}, {"CodigoDocumento", r.document},
                                  {"Serie", r.series}, {"Numero", r.number}, {"Parcela", "01"},
                                  {"Recebimento", QDate(2024, 3, 1)}});
        // Recebimento is left out and stays null, which is what makes an instalment open.
        m_db->insert("PARCELAR", {{"CodigoEmp", r.company}, {"CodigoUnidade", r.unit}, {"CodigoDocumento", r.document},
                                  {"Serie", r.series}, {"Numero", r.number}, {"Parcela", "02"}});
        QVERIFY(!HasOpenInstalments("PAG", p));
        QVERIFY(HasOpenInstalments("REC", r));
        // An unknown side answers false even though this document has an open instalment.
        QVERIFY(!HasOpenInstalments("XXX", r));
    }

    // Codes are mostly given padded to two characters, and one row shows that the trimmed form
    // reads the same. The side matters: "C " is a full confirmation for a payable but a
    // cancellation for a receivable, and "A " has a text only for payables.
    void statusText_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("open") << "PAGAR" << "A " << "Aberto";
        QTest::newRow("partly confirmed") << "PAGAR" << "B " << "Confirmado parcialmente";
        QTest::newRow("confirmed") << "PAGAR" << "C " << "Confirmado Total";
        QTest::newRow("returned") << "PAGAR" << "D " << "Devolução total";
        QTest::newRow("partly returned") << "PAGAR" << "P " << "Confirmado com devolução parcial";
        QTest::newRow("quality control") << "PAGAR" << "Q " << "Em analise no CQ";
        QTest::newRow("transferred") << "PAGAR" << "T " << "Transferido a outro documento";
        QTest::newRow("unknown") << "PAGAR" << "X " << "Status Desconhecido";
        QTest::newRow("read trimmed") << "PAGAR" << "T" << "Transferido a outro documento";
        QTest::newRow("receivable cancelled") << "RECEBER" << "C " << "Cancelado";
        QTest::newRow("receivable valid") << "RECEBER" << "A " << "";
    }

    void statusText()
    {
        QFETCH(QString, side);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(GetDocumentStatusText(side, code), text);
    }

    // The steps go from no default agency, to account found, to account missing, to failing
    // statement, and the message count runs through them all. The default row must be in place
    // before the later steps, or they would stop at the first message.
    void advanceAccount()
    {
        test::MessageRecorder messages;
        QVERIFY(!GetAdvanceAccount("C", "00001"));
        QCOMPARE(messages.texts(),
                 QStringList{"Agência padrão de adiantamento não foi cadastrada, verifique e corrija."});

        // Only bank and agency are taken from this default row. Its own account 99999 must not
        // come back: the account sought is partner type plus code, "C" and "00001" giving C00001.
        m_db->insert("CONTAPADRAO", {{"CodigoEmp", "01"}, {"Tipo", "AD"}, {"CodigoBanco", "001"},
                                     {"CodigoAgencia", "1234"}, {"CodigoConta", "99999"}});
        m_db->insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "1234"},
                               {"Codigo", "C00001"}, {"Descricao", "Adiantamentos do cliente"}});
        const auto account = GetAdvanceAccount("C", "00001");
        QVERIFY(account);
        QCOMPARE(account->bank, QStringLiteral("001"));
        QCOMPARE(account->agency, QStringLiteral("1234"));
        QCOMPARE(account->account, QStringLiteral("C00001"));
        // A partner without an account gives an empty result silently, so the count stays at 1.
        QVERIFY(!GetAdvanceAccount("C", "00009"));
        QCOMPARE(messages.count(), 1);

        // With the table gone the statement itself fails, and that is reported, unlike an account
        // that is merely not found.
        m_db->db().execute("DROP TABLE CONTA");
        QVERIFY(!GetAdvanceAccount("C", "00001"));
        QCOMPARE(messages.count(), 2);
        QVERIFY(messages.lastText().startsWith("Erro obtendo conta de adiantamento para empresa C-00001"));
    }

    // The mode picks the date compared with the cut-off (REG the movement date, COM the clearing
    // date) and whether that day counts (INC) or not (EXC). The clearing filter takes all
    // movements (P), cleared ones (S) or uncleared ones (N).
    void balance_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("clearing");
        QTest::addColumn<double>("balance");
        // The day before: +1000 (cleared on the cut-off day at 09:00), -200 (not cleared).
        // The cut-off day: +300 at midnight, -50 at 15:00 (cleared the next day). The day after: +7.
        QTest::newRow("inclusive counts the whole day") << "REGINC" << "P" << 1050.0;
        QTest::newRow("exclusive leaves the day out") << "REGEXC" << "P" << 800.0;
        // 1000 - 50 = 950. The 50 clears only the day after the cut-off but still counts, since
        // "S" asks whether a clearing date exists, not when it falls.
        QTest::newRow("inclusive, cleared only") << "REGINC" << "S" << 950.0;
        QTest::newRow("inclusive, uncleared only") << "REGINC" << "N" << 100.0;
        // Only the 1000 cleared by the end of the cut-off day counts. The uncleared movements have
        // no date to compare, and the 50 clears a day too late.
        QTest::newRow("by clearing date, inclusive") << "COMINC" << "P" << 1000.0;
        QTest::newRow("by clearing date, exclusive") << "COMEXC" << "P" << 0.0;
        QTest::newRow("no cut-off") << "" << "P" << 1057.0;
    }

    void balance()
    {
        QFETCH(QString, mode);
        QFETCH(QString, clearing);
        QFETCH(double, balance);
        const QDate day(2024, 5, 10);
        movement("1", QDateTime(day.addDays(-1), QTime(10, 0)), "1", 1000.0, QDateTime(day, QTime(9, 0)));
        movement("2", QDateTime(day.addDays(-1), QTime(11, 0)), "2", 200.0);
        // Midnight is the first moment of the cut-off day, so this one must be in for REGINC and
        // out for REGEXC.
        movement("3", QDateTime(day, QTime(0, 0)), "1", 300.0);
        // A comparison with the bare date would lose this afternoon movement from the inclusive
        // balance.
        movement("4", QDateTime(day, QTime(15, 0)), "2", 50.0, QDateTime(day.addDays(1), QTime(8, 0)));
        // Sits on the first moment after the cut-off day, so an upper limit that included the next
        // midnight would give 1057 instead of 1050.
        movement("5", QDateTime(day.addDays(1), QTime(0, 0)), "1", 7.0);
        test::MessageRecorder messages;
        const auto result = GetAccountBalance("01", "001", "1234", "55501", day, mode, clearing);
        // Leaves the test when there is no result, so the value below is never read from an empty
        // optional.
        QVERIFY(result);
        QCOMPARE(*result, balance);
        QCOMPARE(messages.count(), 0);
    }

    // A failed statement gives an empty result and a message, so it can't be mistaken for a
    // balance of zero, which is a valid answer.
    void balanceFailure()
    {
        m_db->db().execute("DROP TABLE MOVIMENTOBANCO");
        test::MessageRecorder messages;
        QVERIFY(!GetAccountBalance("01", "001", "1234", "55501", QDate(2024, 5, 10), "REGINC", "P"));
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().startsWith("Erro calculando saldo bancário"));
    }

    void discountPortfolio()
    {
        // Only instalment 02 is in the portfolio; "PAR" and "DOC" differ as in the other title
        // rules, by whether the instalment is compared.
        const TitleKey r = receivable("02");
        m_db->insert("PARCCARTDESC", {{"CodigoEmp", r.company}, {"CodigoUnidade", r.unit}, {"CodigoDocumento", r.document},
                                      {"Serie", r.series}, {"Numero", r.number}, {"Parcela", r.instalment},
                                      {"CarteiraCD", "02"}});
        QVERIFY(IsInDiscountPortfolio(receivable("02"), "PAR"));
        QVERIFY(!IsInDiscountPortfolio(receivable("01"), "PAR"));
        QVERIFY(IsInDiscountPortfolio(receivable("01"), "DOC"));
    }

    void instalmentGrid()
    {
        // FillInstalmentGrid has no company argument, so the company set here has to match the one
        // in the inserted rows.
        m_db->setCompanyCode("01");
        const TitleKey r = receivable();
        // Inserts one instalment of the same receivable; a null QVariant for the last argument
        // leaves it not received.
        auto instalment = [&](const QString& parcela, const QDate& due, double value, const QVariant& received) {
            m_db->insert("PARCELAR", {{"CodigoEmp", r.company}, {"CodigoUnidade", r.unit}, {"CodigoDocumento", r.document},
                                      {"Serie", r.series}, {"Numero", r.number}, {"Parcela", parcela},
                                      {"Vencimento", due}, {"Valor", value}, {"PercentualJurosP", 2.5},
                                      {"Recebimento", received}, {"BancoCobranca", "001"}});
        };
        // Instalment 02 goes in first, so finding 01 in row 0 below shows that the grid orders the
        // rows itself.
        instalment("02", QDate(2024, 7, 10), 1234567.8, QDate(2024, 7, 9));
        instalment("01", QDate(2024, 6, 10), 500.0, QVariant());
        GridModel grid;
        test::MessageRecorder messages;
        QVERIFY(FillInstalmentGrid(grid, r.unit, r.document, r.series, r.number));
        // The cells below are read by position, so the count and the first and last titles guard
        // against a column added or removed.
        QCOMPARE(grid.columnCount(), 35);
        QCOMPARE(grid.column(0).title, QStringLiteral("Parc."));
        QCOMPARE(grid.column(34).title, QStringLiteral("Movimento"));
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.cellText(0, 0), QStringLiteral("01"));
        QCOMPARE(grid.cellText(0, 1), QStringLiteral("10/06/2024"));
        QCOMPARE(grid.cellText(0, 3), QStringLiteral("500,00"));
        QCOMPARE(grid.cellText(0, 15), QStringLiteral("2,50"));
        QCOMPARE(grid.cellText(0, 17), QStringLiteral("001"));
        QCOMPARE(grid.cellText(0, 23), QString());          // not received
        QCOMPARE(grid.cellText(1, 3), QStringLiteral("1.234.567,80"));
        QCOMPARE(grid.cellText(1, 23), QStringLiteral("09/07/2024"));
        QCOMPARE(messages.count(), 0);

        // A document without instalments leaves only the titles.
        QVERIFY(FillInstalmentGrid(grid, r.unit, r.document, r.series, "999"));
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.columnCount(), 35);

        // The document has two instalments, so room for one row makes the fill fail with a
        // message. The exact list also shows that the calls before it stayed silent.
        grid.setCapacity(1);
        QVERIFY(!FillInstalmentGrid(grid, r.unit, r.document, r.series, r.number));
        QCOMPARE(messages.texts(), QStringList{"Informação selecionada excede a capacidade da consulta"});
    }
};

QTEST_GUILESS_MAIN(TestFinance)
#include "tst_finance.moc"
