// Code descriptions, company information and existence checks over a small
// registration fixture on the embedded engine.
#include "db/Database.h"
#include "services/ModTabelas.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QtTest>
#include <functional>

using namespace fin;

namespace {

// One lookup and the text it must give. The call is held as a function because the table of cases
// is built once, while each lookup has to run against the database of the current test.
struct TextCase {
    const char* name;
    std::function<QString()> call;
    QString expected;
};

struct FlagCase {
    const char* name;
    std::function<bool()> call;
    bool expected;
};

// Built on first use and kept for the whole run, so the index a data row carries means the same
// case in descriptions_data() and descriptions().
const QList<TextCase>& textCases()
{
    // A code without a record gives an empty text: 1 is not matched with the stored 01, and NF
    // under company 02 is not found. Where a long and a short text are stored, N picks the long
    // one and A the short one, as with Contrato de obra and Obra; partners use R for the legal
    // name and A for the short one.
    static const QList<TextCase> cases{
        {"application name", [] { return GetApplicationName("CT001", "N"); }, "Contrato de obra"},
        {"application abbreviation", [] { return GetApplicationName("CT001", "A"); }, "Obra"},
        {"category", [] { return GetCategoryName("1"); }, ""},
        {"category padded", [] { return GetCategoryName("01"); }, "Vendas"},
        {"category class", [] { return GetCategoryClassName("10"); }, "Receitas"},
        {"document type", [] { return GetDocumentTypeName("01", "NF"); }, "Nota Fiscal"},
        {"document type of another company", [] { return GetDocumentTypeName("02", "NF"); }, ""},
        {"general table", [] { return GetGeneralTableName("001", "CANL", "N"); }, "Canal direto"},
        {"general table abbreviation", [] { return GetGeneralTableName("001", "CANL", "A"); }, "Direto"},
        {"NTOP name", [] { return GetGeneralTableName("5102", "NTOP", "N"); }, "Venda de mercadoria"},
        {"NTOP in the other mode", [] { return GetGeneralTableName("5102", "NTOP", "A"); }, "Venda de mercadoria"},
        {"tagged table", [] { return GetGeneralTableName("A1", "XYZW", "N"); }, "Tabela A1"},
        {"tagged table abbreviation", [] { return GetGeneralTableName("A1", "XYZW", "A"); }, "TA1"},
        {"tagged table, other tag", [] { return GetGeneralTableName("A1", "QWER", "N"); }, ""},
        {"payment term", [] { return GetPaymentTermName("01", "MATRIZ", "030", "N"); }, "Trinta dias"},
        {"payment term abbreviation", [] { return GetPaymentTermName("01", "MATRIZ", "030", "A"); }, "30d"},
        {"portfolio", [] { return GetPortfolioName("01", "001", "01"); }, "Simples"},
        {"payment form", [] { return GetPaymentFormName("01", "001", "DP"); }, "Deposito"},
        {"company name", [] { return GetCompanyName("01", "N"); }, "Empresa Um Ltda"},
        {"company short name", [] { return GetCompanyName("01", "A"); }, "Um"},
        {"user name", [] { return GetUserName("JOAO", "N"); }, "Joao da Silva"},
        {"user abbreviation", [] { return GetUserName("JOAO", "A"); }, "Joao"},
        {"history", [] { return GetHistoryName("01", "H1"); }, "Pagamento de fornecedor"},
        {"ledger account", [] { return GetLedgerAccountName("01", "P1", "11101"); }, "Caixa geral"},
        {"unit name", [] { return GetUnitName("01", "MATRIZ", "N"); }, "Matriz Sao Paulo"},
        {"unit short name", [] { return GetUnitName("01", "MATRIZ", "A"); }, "Matriz"},
        {"cost centre", [] { return GetCostCentreName("01", "MATRIZ", "CC1"); }, "Administracao"},
        {"bank name", [] { return GetBankInfo("001", "01", "N"); }, "Banco Um"},
        {"bank of another company", [] { return GetBankInfo("237", "01", "N"); }, ""},
        {"bank of any company", [] { return GetBankInfo("237", "SEM EMPRESA", "N"); }, "Banco Dois"},
        {"bank currency", [] { return GetBankInfo("237", "SEM EMPRESA", "M"); }, "USD"},
        {"bank currency empty: default", [] { return GetBankInfo("001", "01", "M"); }, "R$"},
        {"account description", [] { return GetAccountInfo("01", "001", "1234", "55501", "N").toString(); }, "Conta movimento"},
        {"current chart", [] { return GetCurrentChartOfAccounts(); }, "P1"},
        {"account mask", [] { return LoadAccountMask("01"); }, "9.9.9.99"},
        {"partner legal name", [] { return GetPartnerName("C", "00001", "R"); }, "Cliente Um Comercio Ltda"},
        {"partner short name", [] { return GetPartnerName("C", "00001", "A"); }, "Cliente Um"},
        {"partner by CNPJ root", [] { return GetPartnerName("C", "12345678", "AC"); }, "Cliente Um"},
        {"partner by unknown root", [] { return GetPartnerName("C", "99999999", "AC"); }, ""},
        {"default unit", [] { return GetDefaultUnit("01"); }, "FILIAL"},
        {"agency default account", [] { return GetAgencyDefaultAccount("01", "001", "1234"); }, "55501"},
        {"bank default agency", [] { return GetBankDefaultAgency("01", "001"); }, "1234"},
    };
    return cases;
}

const QList<FlagCase>& flagCases()
{
    // Every check appears with both answers, so none passes by returning a constant. For accounts
    // the fifth argument E asks for one with EDI, and the sixth is a piece of SQL that brings its
    // own AND; {} leaves the fifth out.
    static const QList<FlagCase> cases{
        {"bank exists", [] { return BankExists("01", "001"); }, true},
        {"bank of another company", [] { return BankExists("01", "237"); }, false},
        {"agency exists", [] { return AgencyExists("01", "001", "1234"); }, true},
        {"agency missing", [] { return AgencyExists("01", "001", "9999"); }, false},
        {"account exists", [] { return AccountExists("01", "001", "1234", "55501"); }, true},
        {"account with EDI", [] { return AccountExists("01", "001", "1234", "55501", "E"); }, true},
        {"account without EDI", [] { return AccountExists("01", "001", "1234", "55502", "E"); }, false},
        {"internal account", [] { return AccountExists("01", "001", "1234", "55502", {}, " AND Interna = '1' "); }, true},
        {"external account", [] { return AccountExists("01", "001", "1234", "55501", {}, " AND Interna = '1' "); }, false},
        {"discount portfolio", [] { return IsDiscountPortfolio("01", "001", "02"); }, true},
        {"plain portfolio", [] { return IsDiscountPortfolio("01", "001", "01"); }, false},
        {"inactive account", [] { return IsAccountInactive("01", "001", "1234", "55502"); }, true},
        {"active account", [] { return IsAccountInactive("01", "001", "1234", "55501"); }, false},
        {"unit exists", [] { return UnitExists("01", "MATRIZ"); }, true},
        {"unit missing", [] { return UnitExists("02", "MATRIZ"); }, false},
        {"active user", [] { return IsUserActive("JOAO"); }, true},
        {"inactive user", [] { return IsUserActive("MARIA"); }, false},
        {"unknown user", [] { return IsUserActive("NINGUEM"); }, false},
        {"inactive status", [] { return IsInactiveStatus("IN"); }, true},
        {"active status", [] { return IsInactiveStatus("AT"); }, false},
    };
    return cases;
}

} // namespace

// QTest runs a _data function before init(), so there is no database yet when the rows are made;
// they carry indexes or plain text, and the lookups run in the test body.
class TestLookups : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> m_db;

    // Writes the records the two tables of cases expect. It works on m_db, so init() has to create
    // the database first.
    void fill()
    {
        auto& t = *m_db;
        t.insert("GRLAAPLC", {{"AAPLC_CODIGO", "CT001"}, {"AAPLC_DESCRICAO", "Contrato de obra"}, {"AAPLC_ABREVIADA", "Obra"}});
        t.insert("CATEGORIA", {{"Codigo", "01"}, {"Nome", "Vendas"}});
        t.insert("CLASSECATEGORIA", {{"Codigo", "10"}, {"Nome", "Receitas"}});
        t.insert("DOCUMENTO", {{"CodigoEmp", "01"}, {"Codigo", "NF"}, {"Nome", "Nota Fiscal"}});
        t.insert("GRLACANL", {{"ACANL_CODIGO", "001"}, {"ACANL_DESCRICAO", "Canal direto"}, {"ACANL_ABREVIADA", "Direto"}});
        // Only one description is stored here, and modes N and A both return it.
        t.insert("GRLANTOP", {{"ANTOP_NAT_OPER", "5102"}, {"ANTOP_DESCRICAO", "Venda de mercadoria"}});
        // The tag XYZW is part of the key along with the code, so A1 asked for under QWER finds
        // nothing.
        t.insert("GRLATABS", {{"ATABS_TABELA", "XYZW"}, {"ATABS_CODIGO_ALFA", "A1"}, {"ATABS_DESCRICAO", "Tabela A1"},
                              {"ATABS_DESC_ABREV", "TA1"}});
        t.insert("GRLACPAG", {{"ACPAG_EMPRESA", "01"}, {"ACPAG_UNIDADE", "MATRIZ"}, {"ACPAG_PRAZO_PAG", "030"},
                              {"ACPAG_DESCRICAO", "Trinta dias"}, {"ACPAG_DESC_ABREV", "30d"}});
        // DESCONTO decides IsDiscountPortfolio: portfolio 01 answers no, 02 below answers yes.
        t.insert("CARTEIRA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "01"}, {"Descricao", "Simples"},
                              {"DESCONTO", "N"}});
        t.insert("CARTEIRA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "02"}, {"Descricao", "Descontada"},
                              {"DESCONTO", "S"}});
        t.insert("FORMAPAGAMENTO", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "DP"}, {"Descricao", "Deposito"}});
        t.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "Empresa Um Ltda"}, {"NomeAbrev", "Um"}});
        t.insert("GRLAMATR", {{"AMATR_MATRICULA", "JOAO"}, {"AMATR_NOME", "Joao da Silva"}, {"AMATR_ABREVIADA", "Joao"},
                              {"AMATR_STS_ATIVA", "S"}});
        // AMATR_STS_ATIVA N makes MARIA inactive; an unknown user gets the same answer.
        t.insert("GRLAMATR", {{"AMATR_MATRICULA", "MARIA"}, {"AMATR_NOME", "Maria"}, {"AMATR_STS_ATIVA", "N"}});
        t.insert("HISTORICO", {{"CodigoEmp", "01"}, {"Codigo", "H1"}, {"Nome", "Pagamento de fornecedor"}});
        t.insert("PLANODETALHE", {{"CodigoEmp", "01"}, {"CodigoPlano", "P1"}, {"CodigoConta", "11101"},
                                  {"Descricao", "Caixa geral"}});
        t.insert("PARAMCONTABIL", {{"CodigoEmp", "01"}, {"PLANOATUAL", "P1"}, {"MASCARA", "9.9.9.99"}});
        t.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", "MATRIZ"}, {"Nome", "Matriz Sao Paulo"}, {"NomeAbrev", "Matriz"}});
        // FILIAL is inserted after MATRIZ and is still the default unit expected for company 01,
        // so the order of insertion does not decide; by code it comes first.
        t.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", "FILIAL"}, {"Nome", "Filial"}});
        t.insert("CENTRODECUSTO", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoCentro", "CC1"},
                                   {"Descricao", "Administracao"}});
        // The number has 15 digits with a leading zero, so the eight digits of the root, 12345678,
        // start at the second one. Mode AC searches by them.
        t.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_NOME_ABREV", "Cliente Um"},
                              {"AEMPR_RAZAO_SOCIAL", "Cliente Um Comercio Ltda"}, {"AEMPR_CGC", "012345678000199"}});
        // Type F with the same root: a search for type C must go by the type as well, or it could
        // return Fornecedor.
        t.insert("SUPAEMPR", {{"AEMPR_TIPO", "F"}, {"AEMPR_CODIGO", "00002"}, {"AEMPR_NOME_ABREV", "Fornecedor"},
                              {"AEMPR_CGC", "012345678000270"}});
        t.insert("GRLASTEM", {{"ASTEM_CODIGO", "IN"}, {"ASTEM_INATIVO", "S"}});
        t.insert("GRLASTEM", {{"ASTEM_CODIGO", "AT"}, {"ASTEM_INATIVO", "N"}});

        // The values below carry trailing blanks: agency codes fill 10 characters, account codes
        // 12 and currencies 5. The cases search with 1234 and 55501 and expect trimmed text back,
        // so the lookups have to cope with both.
        auto& db = m_db->db();
        // Five blanks count as no currency, and GetBankInfo falls back on
        // session().DefaultCurrency.
        db.execute("INSERT INTO BANCO (CodigoEmp, Codigo, Nome, Moeda, AgenciaBanco) VALUES ('01', '001', 'Banco Um', "
                   "'     ', '1234      ')");
        // Bank 237 belongs to company 02: under 01 it is not found, while SEM EMPRESA in place of
        // a company finds it whatever its owner.
        db.execute("INSERT INTO BANCO (CodigoEmp, Codigo, Nome, Moeda) VALUES ('02', '237', 'Banco Dois', 'USD  ')");
        db.execute("INSERT INTO AGENCIA (CodigoEmp, CodigoBanco, Codigo, Nome, ContaAgencia) VALUES ('01', '001', "
                   "'1234      ', 'Centro', '55501       ')");
        const QString conta = "INSERT INTO CONTA (CodigoEmp, CodigoBanco, CodigoAgencia, Codigo, Descricao, INATIVA, "
                              "INTERNA, Identificacao, ValorMaximoBol, ValorMinimoBol, GeraEDI) "
                              "VALUES ('01', '001', '1234      ', ?, ?, ?, ?, ?, ?, ?, ?)";
        // Active, external and with EDI. The empty QVariant is stored as NULL, so this account has
        // a maximum and no minimum.
        db.execute(conta, {"55501       ", "Conta movimento", "0", "0", "CM-1", 5000.0, QVariant(), "S"});
        // The opposite on each point: inactive, internal, without EDI, a minimum and no maximum.
        db.execute(conta, {"55502       ", "Conta interna", "1", "1", "CI-2", QVariant(), 10.0, "N"});
    }

private slots:
    void init()
    {
        // A new database for each test and each data row, so a dropped table or an added default
        // account does not reach the next one.
        m_db = std::make_unique<test::TempDatabase>();
        session().DefaultCurrency = QStringLiteral("R$");
        fill();
    }

    // Without this the assignment in init() would build the next database before the old one is
    // destroyed.
    void cleanup() { m_db.reset(); }

    void descriptions_data()
    {
        // Only the index travels in the row; the function and the expected text stay in
        // textCases().
        QTest::addColumn<int>("index");
        for (int i = 0; i < textCases().size(); ++i)
            QTest::newRow(textCases()[i].name) << i;
    }

    void descriptions()
    {
        QFETCH(int, index);
        test::MessageRecorder messages;
        QCOMPARE(textCases()[index].call(), textCases()[index].expected);
        QCOMPARE(messages.count(), 0);   // a missing code is no error
    }

    void checks_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < flagCases().size(); ++i)
            QTest::newRow(flagCases()[i].name) << i;
    }

    void checks()
    {
        QFETCH(int, index);
        test::MessageRecorder messages;
        QCOMPARE(flagCases()[index].call(), flagCases()[index].expected);
        QCOMPARE(messages.count(), 0);
    }

    void accountLimits()
    {
        QCOMPARE(GetAccountInfo("01", "001", "1234", "55501", "VALMAX"), QVariant(5000.0));
        QCOMPARE(GetAccountInfo("01", "001", "1234", "55501", "VALMIN"), QVariant(0.0));   // empty
        QCOMPARE(GetAccountInfo("01", "001", "1234", "55502", "VALMIN"), QVariant(10.0));
        QCOMPARE(GetAccountInfo("01", "001", "1234", "55502", "I"), QVariant(QStringLiteral("CI-2")));
        // An item the routine does not know gives an invalid QVariant, which can be told from the
        // valid 0.0 of an empty limit.
        QVERIFY(!GetAccountInfo("01", "001", "1234", "55502", "X").isValid());
    }

    void defaultAccount()
    {
        // Company and type select the record: the last two lines ask for type MB and for company
        // 02 and must find nothing.
        m_db->insert("CONTAPADRAO", {{"CodigoEmp", "01"}, {"Tipo", "AD"}, {"CodigoBanco", "001"},
                                     {"CodigoAgencia", "1234"}, {"CodigoConta", "55501"}});
        const auto account = GetDefaultAccount("01", "AD");
        // QVERIFY leaves the function when it fails, so the reads through account below never
        // touch an empty result.
        QVERIFY(account);
        QCOMPARE(account->bank, QStringLiteral("001"));
        QCOMPARE(account->agency, QStringLiteral("1234"));
        QCOMPARE(account->account, QStringLiteral("55501"));
        QVERIFY(!GetDefaultAccount("01", "MB"));
        QVERIFY(!GetDefaultAccount("02", "AD"));
    }

    // A code with a quote is bound, not spliced into the text.
    void keysAreBound()
    {
        test::MessageRecorder messages;
        // Spliced into the text, the quote would break the statement and raise a box; bound, it is
        // just a code no record has.
        QCOMPARE(GetCompanyName("0'", "N"), QString());
        // Spliced in, this condition would hold for each record and some name could come back; the
        // empty text shows it was compared as a value.
        QCOMPARE(GetPartnerName("C", "1' OR '1'='1", "AC"), QString());
        QCOMPARE(messages.count(), 0);
    }

    void errorBoxNamesTheKeys_data()
    {
        // The context names the keys in the order of the arguments, joined by a slash, as in
        // 01/NF; the text for the default unit carries no key.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("context");
        QTest::newRow("described") << "DOCUMENTO" << "Erro na obtenção da Empresa/Documento: 01/NF";
        QTest::newRow("checked") << "BANCO" << "Erro na Verificação da Empresa/Banco: 01/001";
        QTest::newRow("fixed text") << "UNIDADE" << "Erro obtendo a unidade padrão da Empresa";
    }

    void errorBoxNamesTheKeys()
    {
        QFETCH(QString, table);
        QFETCH(QString, context);
        // A missing table makes the statement itself fail, unlike a missing record, which is
        // silent.
        m_db->db().execute("DROP TABLE " + table);
        test::MessageRecorder messages;
        // Each branch calls a routine that reads the dropped table; after the error it still
        // returns its empty text or false.
        if (table == "DOCUMENTO")
            QCOMPARE(GetDocumentTypeName("01", "NF"), QString());
        else if (table == "BANCO")
            QVERIFY(!BankExists("01", "001"));
        else
            QCOMPARE(GetDefaultUnit("01"), QString());
        QCOMPARE(messages.count(), 1);
        // The context runs straight into Error # with no blank between. What follows depends on
        // the engine's own text, so only the start is compared.
        QVERIFY2(messages.lastText().startsWith(context + "Error #"), qPrintable(messages.lastText()));
    }
};

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_lookups.moc"
