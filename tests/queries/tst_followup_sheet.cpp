// The partner registration sheet: its statements under every server kind,
// the values it shows over a small fixture (a natural person with every
// area filled, a legal entity without any registration data, a credit limit
// above every band, the company and group scopes), phones and amounts as
// shown, no message box for missing data, and the sheet's picture printed.
#include "queries/followup/frmConsEmpDetalhe.h"

#include "db/Clock.h"
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "services/SessionParams.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"
#include "support/Fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The amounts of days in fill() count from here, and values_data() holds the resulting dates as
// fixed text: 10 days back is 05/03/2024. Changing this moment means changing those rows too.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

// Stores one partner with every area filled and one with hardly any, plus the lookup tables their
// codes point to. The rows of values_data() repeat these values as shown on the sheet, so the two
// must change together.
void fill(const TempDatabase& db)
{
    const QDate t = kNow.date();
    session().CompanyShortName = QStringLiteral("TESTE");
    db.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "EMPRESA DE TESTE"}, {"NomeAbrev", "TESTE"}});
    // ADMIN gets a row for both companies because the group scope is expected to find the
    // receivable of company 02.
    for (const char* c : {"01", "02"})
        db.insert("PERMISSAO", {{"CodigoEmp", c}, {"Matricula", "ADMIN"}});
    db.insert("GRLASTEM", {{"ASTEM_CODIGO", "A "}, {"ASTEM_DESCRICAO", "Ativo"}});
    db.insert("GRLAZONA", {{"AZONA_CODIGO", "SUL"}, {"AZONA_DESCRICAO", "Região Sul"}});
    db.insert("GRLATICO", {{"ATICO_CODIGO", "VEN"}, {"ATICO_DESCRICAO", "Sobre vendas"}});
    db.insert("GRLAMERC", {{"AMERC_CODIGO", "INT"}, {"AMERC_DESCRICAO", "Mercado interno"}});
    // Has both a CPF and a CGC; with "F" in AEMPR_CGC_CPF the sheet must show the CPF,
    // 123.456.789-09. The CEP is stored with 7 digits and shown as 08001000, and the
    // representative "1" must lead to the partner R 00001.
    db.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_RAZAO_SOCIAL", "José da Silva"},
                           {"AEMPR_NOME_ABREV", "JOSE"}, {"AEMPR_CGC_CPF", "F"}, {"AEMPR_CPF", "12345678909"},
                           {"AEMPR_CGC", "011222333000181"}, {"AEMPR_RUA_AV", "Rua das Flores"}, {"AEMPR_NRO", "12"},
                           {"AEMPR_COMPL", "apto 3"}, {"AEMPR_BAIRRO_DIST", "Centro"}, {"AEMPR_CIDADE", "Curitiba"},
                           {"AEMPR_ESTADO", "PR"}, {"AEMPR_PAIS", "Brasil"}, {"AEMPR_CEP", "8001000"},
                           {"AEMPR_INSC_EST", "123"}, {"AEMPR_INSC_MUN", "456"}, {"AEMPR_DT_CADASTRO", QDate(2020, 1, 2)},
                           {"AEMPR_DT_ULT_ATUAL", QDate(2024, 2, 3)}, {"AEMPR_STATUS", "A "}, {"AEMPR_REPR", "1"},
                           {"AEMPR_NOME_CONT1", "Maria"}, {"AEMPR_FONE_CONT1", "(41) 3333-4444"},
                           {"AEMPR_NOME_CONT2", "Pedro"}, {"AEMPR_FONE_CONT2", "41999998888"}});
    // An empty AEMPR_CGC_CPF must be shown as a legal entity: the 15 stored digits lose their
    // leading zero and become 11.222.333/0001-81. This partner gets no rows in the other tables,
    // which leaves those areas of the sheet blank.
    db.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00002"}, {"AEMPR_RAZAO_SOCIAL", "Empresa Nova Ltda"},
                           {"AEMPR_CGC_CPF", ""}, {"AEMPR_CGC", "011222333000181"}});
    db.insert("SUPAEMPR", {{"AEMPR_TIPO", "R"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "REPRES"}});
    // Zone and commission reach the sheet by way of the representative: SUL and VEN are stored
    // here, not with the client, and turn into "Região Sul" and "Sobre vendas".
    db.insert("SUPADREP", {{"ADREP_TIPO", "R"}, {"ADREP_CODIGO", "00001"}, {"ADREP_ZONA_ATUA", "SUL"}, {"ADREP_TIPO_COMI", "VEN"}});
    // The holders' documents are one of 14 digits and one of 11, so both formats are covered. The
    // third phone is too short to format and must come out as stored.
    db.insert("InfoExtCFT", {{"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"}, {"NomeTitular1", "Titular Um"},
                             {"CGCTitular1", "11222333000181"}, {"CPFTitular2", "12345678909"}, {"NomeTitular2", "Dois"},
                             {"Telefone1", "4133334444"}, {"Telefone2", "41999998888"}, {"Telefone3", "123"},
                             {"EMail1", "a@x.example"}});
    db.insert("SituacaoCred", {{"Codigo", "01"}, {"Nome", "Crédito liberado"}});
    // A band reaches up to its quantity times its reference: 10 x 1000 = 10000 here and 50 x 1000
    // = 50000 in the next. The client's limit of 20000 is above the first and within the second,
    // so "Até 50 mil" is expected.
    db.insert("TabLimCred", {{"Codigo", "01"}, {"Descricao", "Até 10 mil"}, {"QtdReferencias", 10}, {"Referencia", 1000}});
    db.insert("TabLimCred", {{"Codigo", "02"}, {"Descricao", "Até 50 mil"}, {"QtdReferencias", 50}, {"Referencia", 1000}});
    db.insert("InfoCredCFT", {{"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"}, {"SituacaoCred", "01"},
                              {"LimiteCred", 20000.0}, {"Mercado", "INT"}});
    db.insert("InfoCobCFT", {{"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"}, {"CodigoBanco", "001"},
                             {"CodigoAgencia", "1234"}, {"CodigoConta", "5678-9"}, {"CodigoCarteira", "01"}});
    // The bank differs from the collection bank 001 stored above, so a mix-up between the
    // collection and payment areas would show.
    db.insert("CPAAEMDF", {{"AEMDF_EMPRESA", "01"}, {"AEMDF_UNIDADE", "MATRIZ"}, {"AEMDF_TIPO", "C"},
                           {"AEMDF_CODIGO", "00001"}, {"AEMDF_BANCO", "237"}, {"AEMDF_AGENCIA", "0456"},
                           {"AEMDF_CONTA_CORR", "98765"}, {"AEMDF_FORMA_PGTO", "01"}});
    db.insert("INFOPIXCFT", {{"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"}, {"CHAVEPIX", "jose@pix.example"}});
    // Stored in reverse, so addressesInTheirOrder() cannot pass merely because rows come back as
    // they were inserted.
    for (int n : {2, 1})
        db.insert("SUPAENDR", {{"AENDR_TIPO_EMPR", "C"}, {"AENDR_CODIGO", "00001"}, {"AENDR_NUM_ENDER", n},
                               {"AENDR_RUA_AV", QStringLiteral("Rua %1").arg(n)}, {"AENDR_NRO", "1200"},
                               {"AENDR_CIDADE", "Curitiba"}, {"AENDR_ESTADO", "PR"}});
    // Receivables of C 00001: one in company 01 (issued 10 days ago, settled 2 days ago),
    // one in company 02 issued later (the group's latest).
    auto doc = [&](const char* company, const char* number, int issued, double total) {
        // Issue and registration dates are equal, so this data cannot tell which of the two the
        // sheet uses for the last registration.
        db.insert("DOCUMENTOR", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", number}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"},
                                 {"Status", "A "}, {"Emissao", t.addDays(issued)}, {"Cadastro", t.addDays(issued)},
                                 {"Moeda", "REAL"}, {"ValorTotal", total}});
    };
    doc("01", "1", -10, 1500.0);
    doc("02", "2", -5, 777.0);
    // Settled on 13/03/2024 with interest of 10, so the last movement is 1500 + 10 = 1.510,00. The
    // document of company 02 has no instalment, which keeps this the last movement in group scope
    // as well.
    db.insert("PARCELAR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                           {"Numero", "1"}, {"Parcela", "01"}, {"Vencimento", t.addDays(-3)},
                           {"Recebimento", t.addDays(-2)}, {"DoctoRecebimento", "DEP"}, {"Valor", 1500.0},
                           {"ValorJuros", 10.0}});
}

// A name without a field gives a marker text instead of an empty one. Otherwise a misspelled name
// in a row that expects an empty value, such as "lblPix=", would pass unnoticed.
QString label(const frmConsEmpDetalhe& w, const char* name)
{
    return w.field(QLatin1String(name)) ? w.field(QLatin1String(name))->text() : QStringLiteral("<sem campo>");
}

} // namespace

class TestFollowupSheet : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        // Each test gets its own filled database; databaseErrorsGoToTheErrorBox() drops a table,
        // which must not reach the others.
        m_db = std::make_unique<TempDatabase>();
        fill(*m_db);
    }
    void cleanup() { m_db.reset(); }

    // Collects two kinds of text into one expected file: the statements built for the four server
    // kinds in company scope, then those logged during a real load in group scope.
    void statementsOfEveryKind()
    {
        PartnerSheet sheet;
        QString out;
        for (const char* kind : {"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE"}) {
            out += QStringLiteral("-- ") + QLatin1String(kind) + u'\n';
            // Asks for the statements without running them, so server kinds other than the test
            // engine can be covered.
            for (const QString& sql : sheet.statements({"C", "00001", false}, Dialect(QLatin1String(kind))))
                out += StatementLines(sql) + QStringLiteral("\n\n");
        }
        // The statements of the last movements, as they run (group scope).
        session().ServerKind = QStringLiteral("ORACLE");
        StatementLog::setEnabled(true);
        // Emptied right before the load, so the log holds just what that load runs.
        StatementLog::clear();
        MessageRecorder messages;
        QVERIFY2(sheet.load({"C", "00001", true}), qPrintable(messages.texts().join(u'|')));
        StatementLog::setEnabled(false);
        out += QStringLiteral("-- ORACLE, executados\n");
        // Of the logged statements, those that mention PERMISSAO are kept; the rest of the load
        // stays out of the expected file.
        for (const QString& sql : StatementLog::statements())
            if (sql.contains(u"PERMISSAO"))
                out += StatementLines(sql) + QStringLiteral("\n\n");
        FIN_COMPARE_EXPECTED(QStringLiteral("followup"), QStringLiteral("sheet.statements"), out);
    }

    void values_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QStringList>("expected");   // field=value
        // The code is given unpadded, as "1", and must still find 00001. Entries that end in the
        // equals sign expect an empty field: the fixture has no payables, so the lblPag movement
        // fields stay blank.
        QTest::newRow("natural person, company")
            << "1" << false
            << QStringList{"lblRazaoSocial=José da Silva", "lblCnpjCpf=123.456.789-09", "lblCep=08001000",
                           "lblCidade=Curitiba-PR", "lblCadastro=02/01/2020", "lblUltAtual=03/02/2024",
                           "lblStatus=A - Ativo", "lblRepresentante=00001 REPRES", "lblZona=Região Sul",
                           "lblComissao=Sobre vendas", "lblMercado=Mercado interno", "lblSituacao=Crédito liberado",
                           "lblFaixa=Até 50 mil", "lblTitularDoc1=11.222.333/0001-81", "lblTitularDoc2=123.456.789-09",
                           "lblTitularFone1=(41)3333-4444", "lblTitularFone2=(41)99999-8888", "lblTitularFone3=123",
                           "lblFone2=41999998888", "lblCobBanco=001", "lblCobConta=5678-9", "lblPagBanco=237",
                           "lblPagForma=01", "lblPix=jose@pix.example", "lblAdtBanco=",
                           "lblRecUltRegData=05/03/2024", "lblRecUltRegValor=REAL 1.500,00",
                           "lblRecUltMovData=13/03/2024", "lblRecUltMovValor=REAL 1.510,00", "lblPagUltRegData=",
                           "lblPagUltMovValor="};
        // Company 02 issued its document on 10/03, five days after company 01, so the latest
        // registration changes with the scope, while the last movement remains the settlement of
        // 13/03.
        QTest::newRow("group scope") << "00001" << true
                                     << QStringList{"lblRecUltRegData=10/03/2024", "lblRecUltRegValor=REAL 777,00",
                                                    "lblRecUltMovData=13/03/2024"};
        QTest::newRow("legal entity without registration data")
            << "2" << false
            << QStringList{"lblRazaoSocial=Empresa Nova Ltda", "lblCnpjCpf=11.222.333/0001-81", "lblEndereco=",
                           "lblCep=", "lblTitular1=", "lblMercado=", "lblFaixa=", "lblCobBanco=", "lblPagBanco=",
                           "lblPix=", "lblRecUltRegData=", "lblRecUltMovValor=", "lblRepresentante="};
    }
    void values()
    {
        QFETCH(QString, code);
        QFETCH(bool, group);
        QFETCH(QStringList, expected);
        MessageRecorder messages;
        // The type is passed in lower case on purpose; the sheet has to find the partner stored
        // under "C".
        frmConsEmpDetalhe w(nullptr, {{"TipoEmpresa", "c"}, {"CodigoEmpresa", code}, {"Grupo", group}});
        // Puts the field name back in front of the shown value before comparing, so a failure
        // names the field as well as the two values.
        for (const QString& e : expected)
            QCOMPARE(e.section(u'=', 0, 0) + u'=' + label(w, qPrintable(e.section(u'=', 0, 0))), e);
        // Checked after the sheet has loaded: blank areas, as for partner 2, must not raise a
        // message box.
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        QCOMPARE(w.findChild<QGroupBox*>() != nullptr, true);
        QCOMPARE(w.sheet().receivableTitle(),
                 group ? QStringLiteral("Contas a Receber no Grupo") : QStringLiteral("Contas a Receber na Empr."));
        QCOMPARE(w.sheet().payableTitle(), group ? QStringLiteral("Contas a Pagar no Grupo") : QStringLiteral("Contas a Pagar na Empr."));
        // Partner 00001 has two addresses, whether asked for as "1" or "00001"; partner 2 has none
        // and leaves the grid without rows.
        QCOMPARE(w.model()->rowCount(), code == u"2" ? 0 : 2);
    }

    void addressesInTheirOrder()
    {
        frmConsEmpDetalhe w(nullptr, {{"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"}});
        QCOMPARE(w.model()->columnCount(), 12);
        QCOMPARE(w.model()->column(0).title, QStringLiteral(" Código "));
        QCOMPARE(w.model()->cellText(0, 0), QStringLiteral("1"));
        QCOMPARE(w.model()->cellText(0, 1), QStringLiteral("Rua 1"));
        // The street number is stored as 1200 and shown with a thousands separator.
        QCOMPARE(w.model()->cellText(0, 2), QStringLiteral("1.200"));
        QCOMPARE(w.model()->cellText(1, 0), QStringLiteral("2"));
    }

    // The picker's drill-down: the sheet reads the picker's partner fields.
    void readsTheCallersFields()
    {
        // Declared before the sheet so that it is destroyed after it; the sheet is given its
        // address. Its object name is what lblPgmChamada must show.
        QWidget caller;
        caller.setObjectName(QStringLiteral("frmBuscaCFT"));
        auto* type = new QLineEdit(QStringLiteral("C"), &caller);
        // The object names are how the request finds the caller's fields, so they have to match to
        // the letter, accent included.
        type->setObjectName(QStringLiteral("txtTipoEmpresaInicial"));
        auto* code = new QLineEdit(QStringLiteral("1"), &caller);
        code->setObjectName(QStringLiteral("txtCódigoEmpresaInicial"));
        // With no parameters passed, type and code come from the caller's fields: "C" and "1"
        // become C and 00001, and the scope falls back to the company.
        const PartnerSheetRequest r = PartnerSheetRequestFrom({}, &caller);
        QCOMPARE(r.type + r.code, QStringLiteral("C00001"));
        QVERIFY(!r.group);
        frmConsEmpDetalhe w(&caller);
        QCOMPARE(label(w, "lblRazaoSocial"), QStringLiteral("José da Silva"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblPgmChamada"))->text(), QStringLiteral("frmBuscaCFT"));
    }

    void phones_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Eleven digits split as 2, 5 and 4.
        QTest::newRow("mobile") << "11987654321" << "(11)98765-4321";
        // Ten digits split as 2, 4 and 4. Punctuation already stored is replaced, which removes
        // the blank after the area code.
        QTest::newRow("land line") << "(11) 3333-4444" << "(11)3333-4444";
        // Eight digits lack an area code, so the text stays as stored.
        QTest::newRow("short") << "3333-4444" << "3333-4444";
        QTest::newRow("empty") << "" << "";
    }
    void phones()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(FormatPhone(stored), shown);
    }

    void printsThePicture()
    {
        frmConsEmpDetalhe w(nullptr, {{"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"}});
        w.resize(900, 600);
        // In recorder mode the job's pages are kept for lastRecording() to return, so the test can
        // inspect what was printed.
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        QVERIFY(w.printSheet());
        // Switched off before the pages are checked, so a failed comparison there does not leave
        // later tests recording.
        PrintJob::setRecorderMode(false);
        const PrintJob::RecordedPages pages = PrintJob::lastRecording();
        QCOMPARE(pages.size(), 1);
        // The page holds a single item, the picture of the sheet. Just the start of its record is
        // compared below, leaving the rest of that text free to vary.
        QCOMPARE(pages.first().size(), 1);
        QVERIFY(pages.first().first().startsWith(u"[IMAGEM "));
        QVERIFY(messages.texts().isEmpty());
    }

    // A failing read goes to the error box, once.
    void databaseErrorsGoToTheErrorBox()
    {
        // Removes one of the tables the sheet reads, so load() fails on a real database error
        // instead of on missing rows, which are accepted silently.
        m_db->db().execute(QStringLiteral("DROP TABLE InfoExtCFT"));
        MessageRecorder messages;
        PartnerSheet sheet;
        QVERIFY(!sheet.load({"C", "00001", false}));
        // Exactly one message: the failure must not be reported again by later steps of the same
        // load.
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(u"InfoExtCFT"));
    }
};

QTEST_MAIN(TestFollowupSheet)
#include "tst_followup_sheet.moc"
