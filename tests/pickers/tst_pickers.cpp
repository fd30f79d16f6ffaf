// The statements, filters and write-back rules of the code pickers, as text
// per server kind and by execution on the embedded engine.
#include "pickers/LookupCatalogue.h"
#include "pickers/frmBuscaCC.h"
#include "pickers/frmBuscaCFT.h"
#include "pickers/frmGridAplicacao.h"
#include "pickers/frmGridCategoria.h"
#include "pickers/frmGridDocumento.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace fin;

// QTest keeps the cells of a data table as QVariant. The declaration lets CodeLookupId be a column
// type, as catalogueStatements_data() and its QFETCH need.
Q_DECLARE_METATYPE(fin::CodeLookupId)

namespace {

// Runs the statement and returns column c of the rows in the order they arrive, so comparing the
// list checks the ORDER BY as well as the set of rows. Texts are trimmed because codes can come
// back blank-padded: "DUP       " compares as "DUP".
QStringList column(Database& db, const QString& sql, int c = 0)
{
    QStringList out;
    Recordset rs = db.query(sql);
    while (rs.next())
        out << rs.text(c).trimmed();
    return out;
}

} // namespace

// QTest runs the private slots in declaration order, and a slot with a matching _data() slot runs
// once per row of that table. No slot relies on what an earlier one left behind: the statement
// tests reset the session, and the execution tests each open their own temporary database.
class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void catalogueRendersEveryKind_data();
    void catalogueRendersEveryKind();
    void catalogueStatements_data();
    void catalogueStatements();
    void catalogueRunsOnTheEmbeddedEngine();
    void fieldRules_data();
    void fieldRules();
    void valuesBesideTheField();

    void partnerTypeList_data();
    void partnerTypeList();
    void partnerConditions();
    void partnerSearchRuns();
    void partnerTargets_data();
    void partnerTargets();
    void partnerWriteBack();

    void accountSearch();

    void documentTypeChecks_data();
    void documentTypeChecks();
    void documentTypeStatement_data();
    void documentTypeStatement();
    void documentTypeSearchRuns();
    void documentPickerTitles();

    void applicationStatement();
    void applicationSearchRuns();
    void categoryStatement();
};

// ---- lookup catalogue -----------------------------------------------------------

void TestPickers::catalogueRendersEveryKind_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* k : {"ORACLE", "SQLSERVER", "SYBASESRV", "SYBASEANY", "SQLBASE"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

void TestPickers::catalogueRendersEveryKind()
{
    QFETCH(QString, kind);
    // codeLookup() has no parameter for company or user; the statements take them from the
    // session. Start from a clean one so that nothing set by another test gets into the text.
    resetSession();
    session().CompanyCode = QStringLiteral("01");
    session().UserId = QStringLiteral("ANA");
    const Dialect dialect(kind);
    for (const LookupEntry& e : lookupCatalogue()) {
        // The value map is empty on purpose: an entry must still render to a full statement when
        // the screen offers no bank, agency or partner type.
        const CodeLookup l = codeLookup(e.id, {}, dialect);
        // A brace in the finished text would be a placeholder that was not replaced for this
        // server kind. The statement is printed on failure because the row name tells the kind but
        // not the entry.
        QVERIFY2(!l.sql.contains(u'{') && !l.sql.contains(u'}'), qPrintable(l.sql));
        // Callers read a lookup by position and name, code first and name second, so both aliases
        // have to be in the statement whatever the table's own columns are called.
        QVERIFY2(l.sql.contains(QLatin1String(" AS Codigo")) && l.sql.contains(QLatin1String(" AS Nome")), qPrintable(l.sql));
        QVERIFY(!l.caption.isEmpty());
        QCOMPARE(lookupEntry(e.id).caption, l.caption);
    }
}

void TestPickers::catalogueStatements_data()
{
    // The expected text is compared as a whole, so spacing, letter case and clause order count. An
    // empty bank cell means that no bank is passed at all, not that an empty one is.
    QTest::addColumn<CodeLookupId>("id");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("bank");
    QTest::addColumn<QString>("expected");
    using Id = CodeLookupId;
    QTest::newRow("currency") << Id::Currency << "ORACLE" << "01" << ""
        << "SELECT AMOED_CODIGO AS Codigo, AMOED_DESCRICAO AS Nome FROM GRLAMOED ORDER BY AMOED_CODIGO";
    // Company 0' has to come out as '0'''. The inner quote is doubled and the outer two delimit
    // the literal; left single, it would end the literal early and break the statement.
    QTest::newRow("unit, quote doubled") << Id::Unit << "SQLSERVER" << "0'" << ""
        << "SELECT Codigo AS Codigo, Nome AS Nome FROM UNIDADE WHERE CodigoEmp = '0''' ORDER BY Codigo";
    // Bank codes are padded to three characters, so "1" is searched as '1  '.
    QTest::newRow("agency, bank padded") << Id::Agency << "ORACLE" << "01" << "1"
        << "SELECT Codigo AS Codigo, Nome AS Nome FROM AGENCIA WHERE CodigoEmp = '01' AND CODIGOBANCO = '1  ' "
           "ORDER BY CODIGO";
    // This row and the next differ only in the join operator: || for Oracle, + for SYBASESRV. The
    // blank between bank and description is part of the displayed name.
    QTest::newRow("portfolio by bank, oracle") << Id::PortfolioByBank << "ORACLE" << "01" << ""
        << "SELECT CODIGO AS Codigo, CODIGOBANCO || ' ' || DESCRICAO AS Nome FROM CARTEIRA WHERE CODIGOEMP = '01' "
           "ORDER BY CODIGOBANCO, CODIGO";
    QTest::newRow("portfolio by bank, sql server") << Id::PortfolioByBank << "SYBASESRV" << "01" << ""
        << "SELECT CODIGO AS Codigo, CODIGOBANCO + ' ' + DESCRICAO AS Nome FROM CARTEIRA WHERE CODIGOEMP = '01' "
           "ORDER BY CODIGOBANCO, CODIGO";
    // The column holds fifteen digits, a leading zero before the fourteen of the CNPJ, so the code
    // starts at position 2 and takes 14 characters. The function name follows the server kind:
    // SUBSTRING here, SUBSTR for SYBASEANY in the next row. Rows made of zeros alone are left out.
    QTest::newRow("cnpj, sql server") << Id::PartnerByCnpj << "SQLSERVER" << "01" << ""
        << "SELECT SUBSTRING(AEMPR_CGC, 2, 14) AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR WHERE AEMPR_TIPO = ' ' "
           "AND AEMPR_CGC <> '000000000000000' ORDER BY AEMPR_RAZAO_SOCIAL";
    QTest::newRow("cnpj, anywhere") << Id::PartnerByCnpj << "SYBASEANY" << "01" << ""
        << "SELECT SUBSTR(AEMPR_CGC, 2, 14) AS Codigo, AEMPR_RAZAO_SOCIAL AS Nome FROM SUPAEMPR WHERE AEMPR_TIPO = ' ' "
           "AND AEMPR_CGC <> '000000000000000' ORDER BY AEMPR_RAZAO_SOCIAL";
    QTest::newRow("bank typed with a backslash, anywhere") << Id::Agency << "SYBASEANY" << "01" << "1\\"
        << "SELECT Codigo AS Codigo, Nome AS Nome FROM AGENCIA WHERE CodigoEmp = '01' AND CODIGOBANCO = '1\\\\ ' "
           "ORDER BY CODIGO";
}

// The two inputs travel by different roads: the company through the session, the bank through the
// value map that normally holds what stands beside the field on the screen.
void TestPickers::catalogueStatements()
{
    QFETCH(CodeLookupId, id);
    QFETCH(QString, kind);
    QFETCH(QString, company);
    QFETCH(QString, bank);
    QFETCH(QString, expected);
    resetSession();
    session().CompanyCode = company;
    LookupValues values;
    if (!bank.isEmpty())
        values.insert(QStringLiteral("bank"), bank);
    QCOMPARE(codeLookup(id, values, Dialect(kind)).sql, expected);
}

// Fills a temporary database with rows that should be found and near misses that should not, then
// runs the rendered statements. This catches what the text comparison cannot: a wrong column name,
// a filter that lets too much through, or a missing order.
void TestPickers::catalogueRunsOnTheEmbeddedEngine()
{
    test::TempDatabase t(QStringLiteral("ANA"), QStringLiteral("01"));
    for (const char* c : {"01", "02", "03"})
        t.insert("EMPRESA", {{"Codigo", c}, {"Nome", QStringLiteral("Empresa %1").arg(c)}, {"NomeAbrev", QStringLiteral("E%1").arg(c)}});
    // ANA has no permission for company 02. That company, and unit C which belongs to it, must
    // therefore be missing from the lists that depend on permissions.
    for (const char* c : {"01", "03"})
        t.insert("PERMISSAO", {{"CodigoEmp", c}, {"Matricula", "ANA"}});
    // B goes in before A, so the expected order A, B can't come from insertion order.
    t.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", "B"}, {"Nome", "Filial"}});
    t.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", "A"}, {"Nome", QVariant()}});
    t.insert("UNIDADE", {{"CodigoEmp", "02"}, {"Codigo", "C"}, {"Nome", "Outra"}});
    t.insert("UNIDADE", {{"CodigoEmp", "03"}, {"Codigo", "D"}, {"Nome", "Terceira"}});
    t.insert("GRLAMOED", {{"AMOED_CODIGO", "R$"}, {"AMOED_DESCRICAO", "Real"}});
    t.insert("GRLAMOED", {{"AMOED_CODIGO", "US$"}, {"AMOED_DESCRICAO", "Dolar"}});
    // US$ is the one currency with a quotation, which is what separates CurrencyWithRate from
    // Currency below.
    t.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "US$"}, {"ACOTA_DATA_COTA", "20240102"}, {"ACOTA_VALOR_COTA", 5.0}});
    t.insert("AGENCIA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "1234"}, {"Nome", "Centro"}});
    t.insert("AGENCIA", {{"CodigoEmp", "01"}, {"CodigoBanco", "237"}, {"Codigo", "9"}, {"Nome", "Outro banco"}});
    t.insert("CARTEIRA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "CS"}, {"Descricao", "Simples"}});

    Database& db = t.db();
    auto codes = [&](CodeLookupId id, const LookupValues& v = {}) { return column(db, codeLookup(id, v).sql); };
    QCOMPARE(codes(CodeLookupId::Unit), (QStringList{"A", "B"}));
    // Units of the permitted companies together: A and B from 01, D from 03. Plain Unit stops at
    // the session's company and gives A and B.
    QCOMPARE(codes(CodeLookupId::UnitPermitted), (QStringList{"A", "B", "D"}));
    QCOMPARE(codes(CodeLookupId::Company), (QStringList{"01", "03"}));
    QCOMPARE(codes(CodeLookupId::CompanyCode), (QStringList{"01", "03"}));
    QCOMPARE(codes(CodeLookupId::Currency), (QStringList{"R$", "US$"}));
    QCOMPARE(codes(CodeLookupId::CurrencyWithRate), (QStringList{"US$"}));
    QCOMPARE(codes(CodeLookupId::Agency, {{"bank", "001"}}), (QStringList{"1234"}));
    // Column 1 is the name, here built by the statement from bank code, blank and description.
    QCOMPARE(column(db, codeLookup(CodeLookupId::PortfolioByBank).sql, 1), (QStringList{"001 Simples"}));
    // A null name reads as an empty text.
    QCOMPARE(column(db, codeLookup(CodeLookupId::Unit).sql, 1), (QStringList{"", "Filial"}));
}

// The key is the field name in capitals, accents included. Form and key decide together: TXTMOEDA
// gives Currency on frmConRecPos but CurrencyWithRate on frmConTabCot.
void TestPickers::fieldRules_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("id");        // -1: no catalogue request
    QTest::addColumn<QString>("caption");
    using Id = CodeLookupId;
    QTest::newRow("currency") << "frmConRecPos" << "TXTMOEDA" << int(Id::Currency) << "Selecione uma Moeda";
    QTest::newRow("currency with rates") << "frmConTabCot" << "TXTMOEDA" << int(Id::CurrencyWithRate) << "Selecione uma Moeda";
    QTest::newRow("unit") << "frmConRecPos" << "TXTUNIDADEFINAL" << int(Id::Unit) << "Selecione uma Unidade";
    QTest::newRow("unit across companies") << "frmConRecPosH" << "TXTUNIDADEINICIAL" << int(Id::UnitPermitted)
                                           << "Selecione uma Unidade";
    QTest::newRow("bank receipt") << "frmConRecBai" << "TXTBANCORECEBIMENTOFINAL" << int(Id::Bank) << "Selecione um Banco";
    QTest::newRow("bank distinct") << "frmConAcoCar" << "TXTBANCOINICIAL" << int(Id::BankDistinct) << "Selecione um Banco";
    QTest::newRow("agency") << "frmConRecPos" << "TXTAGÊNCIAINICIAL" << int(Id::Agency) << "Selecione uma Agência";
    QTest::newRow("account") << "frmConPagPos" << "TXTCONTAFINAL" << int(Id::Account) << "Selecione uma Conta";
    // The caption belongs to the choice, not just to the lookup: this row and the next ask for the
    // same Portfolio entry and expect different titles.
    QTest::newRow("portfolio, doubled caption") << "frmConRecPos" << "TXTCARTEIRAINI" << int(Id::Portfolio)
                                                << "Selecione uma Carteira de Cobrança de Cobrança";
    QTest::newRow("portfolio") << "frmConRecCan" << "TXTCARTEIRAFIN" << int(Id::Portfolio)
                               << "Selecione uma Carteira de Cobrança";
    QTest::newRow("portfolio retroactive") << "frmConRecPRt" << "TXTCARTEIRAINI" << int(Id::PortfolioByBank)
                                           << "Selecione uma Carteira de Cobrança";
    QTest::newRow("payment form retroactive") << "frmConPagPRt" << "TXTFORMADEPAGFIN" << int(Id::PaymentFormByBank)
                                              << "Selecione uma Forma de Pagamento";
    QTest::newRow("portfolio or payment form") << "frmConAcoCar" << "TXTFORMADEPAGINI" << int(Id::PortfolioOrPaymentForm)
                                               << "Selecione uma Carteira de Cobrança/Forma de Pagamento";
    QTest::newRow("companies") << "frmConEmpPosH" << "TXTEMPRESAINICIAL" << int(Id::Company) << "Selecione uma Empresa";
    QTest::newRow("companies of the indices") << "frmConRecIndF" << "TXTEMPRESAFINAL" << int(Id::CompanyCode)
                                              << "Selecione um código de Empresa";
    QTest::newRow("status") << "frmConEmpHis" << "TXTSTATUSINICIAL" << int(Id::Status) << "Selecione um Status";
    QTest::newRow("responsible") << "frmMovRecAco" << "TXTRESPONSAVEL" << int(Id::ActiveUser) << "Selecione uma Matrícula";
    QTest::newRow("log number") << "frmConLogTit" << "TXTNÚMEROINICIAL" << int(Id::LogNumber) << "Selecione um Numero";
    // The blank at the end of the caption is part of the expected text; trimming it makes the
    // comparison fail.
    QTest::newRow("log document") << "frmConLogTit" << "TXTDOCUMENTOFINAL" << int(Id::LogDocumentType)
                                  << "Selecione um Tipo de Documento ";
    QTest::newRow("grouped number") << "frmConPagAgr" << "TXTNÚMEROFINAL" << int(Id::GroupedNumberP) << "Selecione um Número";
    QTest::newRow("browser number") << "frmConRecRed" << "TXTNÚMERO" << int(Id::DocumentNumberR) << "Verifique o Número/Série";
    // A document field leads to the catalogue on frmConLogTit, as two rows above this one's
    // neighbours show, but not on frmConRecPos. With -1 the lookup must return no choice, and the
    // caption cell is not read.
    QTest::newRow("document elsewhere") << "frmConRecPos" << "TXTDOCUMENTOINICIAL" << -1 << "";
    QTest::newRow("date") << "frmConRecPos" << "TXTDATAINICIAL" << -1 << "";
}

// The id column is an int rather than the enum so that -1 can say "no choice". Presence is
// compared first; the choice is opened only when there is one.
void TestPickers::fieldRules()
{
    QFETCH(QString, form);
    QFETCH(QString, key);
    QFETCH(int, id);
    QFETCH(QString, caption);
    const auto choice = lookupChoiceFor(form, key);
    QCOMPARE(choice.has_value(), id >= 0);
    if (choice) {
        QCOMPARE(int(choice->id), id);
        QCOMPARE(choice->caption, caption);
    }
}

// Checks which neighbours supply the values for a lookup. A field asks for those with its own
// ending, so a final account takes the final bank and agency, never the initial ones.
void TestPickers::valuesBesideTheField()
{
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmConRecBai"));
    const QStringList names{"txtBancoRecebimentoInicial", "txtBancoRecebimentoFinal", "txtAgênciaRecebimentoFinal",
                            "txtBancoInicial", "txtTipoEmpresaFinal", "txtCódigoEmpresaFinal"};
    for (const QString& n : names) {
        // The text is the last five letters of the field's own name: "Final" for a final field,
        // "icial" for an initial one. The value returned thus tells which end of the range was
        // read. The screen owns the edits and deletes them with itself.
        auto* e = new QLineEdit(n.right(5), &screen);
        e->setObjectName(n);
    }
    LookupValues v = lookupValuesFrom(&screen, QStringLiteral("txtContaRecebimentoFinal"));
    QCOMPARE(v.value("bank"), QStringLiteral("Final"));
    QCOMPARE(v.value("agency"), QStringLiteral("Final"));
    v = lookupValuesFrom(&screen, QStringLiteral("txtAgênciaInicial"));
    QCOMPARE(v.value("bank"), QStringLiteral("icial"));
    // A number field looks for the partner's type; the value can come from txtTipoEmpresaFinal.
    v = lookupValuesFrom(&screen, QStringLiteral("txtNúmeroFinal"));
    QCOMPARE(v.value("partnerType"), QStringLiteral("Final"));
}

// ---- partner picker ----------------------------------------------------------------

void TestPickers::partnerTypeList_data()
{
    // The ticks are positional, in the order F, C, T, R, O. Ticks at 0 and 3 give 'F','R'. With no
    // tick the list holds the five types, since an empty IN () would not be valid SQL.
    QTest::addColumn<QList<bool>>("ticked");
    QTest::addColumn<QString>("list");
    QTest::newRow("none: all five") << QList<bool>{false, false, false, false, false} << "'F','C','T','R','O'";
    QTest::newRow("customers") << QList<bool>{false, true, false, false, false} << "'C'";
    QTest::newRow("suppliers and representatives") << QList<bool>{true, false, false, true, false} << "'F','R'";
}

void TestPickers::partnerTypeList()
{
    QFETCH(QList<bool>, ticked);
    QFETCH(QString, list);
    PartnerSearch s;
    for (int i = 0; i < 5; ++i)
        s.types[size_t(i)] = ticked[i];
    QCOMPARE(fin::partnerTypeList(s), list);
    // The list must also reach the search statement unchanged, not just come out right from the
    // helper.
    QVERIFY(partnerSearchSql(s, Dialect()).contains(QStringLiteral("AEMPR_TIPO IN (") + list + u')'));
}

// Checks conditions one at a time by looking for fragments, so unrelated changes in the select
// list do not disturb it.
void TestPickers::partnerConditions()
{
    const Dialect oracle;
    PartnerSearch s;
    // A code of zeros counts as no code, so it adds no condition. The short name keeps its % as a
    // wildcard while its quote is doubled. The typed CNPJ gets a leading zero, 12345678% becoming
    // 012345678%, because the column stores fifteen digits; without it the pattern would match
    // nothing.
    s.code = QStringLiteral("00000");
    s.shortName = QStringLiteral("O'B%");
    s.cnpj = QStringLiteral("12345678%");
    QString sql = partnerSearchSql(s, oracle);
    QVERIFY(!sql.contains(QLatin1String("AEMPR_CODIGO LIKE")));
    QVERIFY(sql.contains(QLatin1String("AEMPR_NOME_ABREV LIKE 'O''B%'")));
    QVERIFY(sql.contains(QLatin1String("AEMPR_CGC LIKE '012345678%'")));
    // GRLASTEM, which holds the inactive flag, is brought in only when exactly one of the two
    // state boxes is ticked. By default both are, so no status condition is needed.
    QVERIFY(!sql.contains(QLatin1String("GRLASTEM")));
    QVERIFY(sql.endsWith(QLatin1String(" ORDER BY AEMPR_TIPO, AEMPR_CODIGO")));
    s.active = s.inactive = false;   // both cleared: as both ticked
    QVERIFY(!partnerSearchSql(s, oracle).contains(QLatin1String("GRLASTEM")));
    s.inactive = true;
    QVERIFY(partnerSearchSql(s, oracle).contains(QLatin1String("ASTEM_INATIVO = 'S'")));
    s.active = true;
    s.inactive = false;
    QVERIFY(partnerSearchSql(s, oracle).contains(QLatin1String("ASTEM_INATIVO = 'N'")));
}

void TestPickers::partnerSearchRuns()
{
    test::TempDatabase t;
    t.insert("GRLASTEM", {{"ASTEM_CODIGO", "AT"}, {"ASTEM_INATIVO", "N"}});
    t.insert("GRLASTEM", {{"ASTEM_CODIGO", "IN"}, {"ASTEM_INATIVO", "S"}});
    struct P { const char *type, *code, *status, *cgc; };
    // Customer 00002 is inserted ahead of 00001 to prove the sort. Code 00001 exists as both
    // customer and supplier, which is why the keys below join type and code.
    for (const P& p : {P{"C", "00002", "IN", "012345678000199"}, P{"C", "00001", "AT", "012345678000280"},
                       P{"F", "00001", "AT", "099999999000100"}, P{"R", "00003", "AT", "000000000000000"}})
        t.insert("SUPAEMPR", {{"AEMPR_TIPO", p.type}, {"AEMPR_CODIGO", p.code}, {"AEMPR_STATUS", p.status},
                              {"AEMPR_CGC", p.cgc}, {"AEMPR_RAZAO_SOCIAL", "X"}});
    auto keys = [&](const PartnerSearch& s) {
        QStringList out;
        Recordset rs = t.db().query(partnerSearchSql(s, Dialect()));
        while (rs.next())
            out << rs.text(0) + rs.text(1);
        return out;
    };
    PartnerSearch customers;
    customers.types[1] = true;
    QCOMPARE(keys(customers), (QStringList{"C00001", "C00002"}));
    // Inactivity is not stored on the partner: its status IN is looked up in GRLASTEM, where the
    // flag is S. Clearing the box therefore drops C00002.
    customers.inactive = false;
    QCOMPARE(keys(customers), (QStringList{"C00001"}));
    PartnerSearch base;
    // With the added zero this matches 012345678000199 and 012345678000280, two establishments
    // with the same eight-digit base. No type is ticked, so the search covers the five types and
    // the base alone does the filtering.
    base.cnpj = QStringLiteral("12345678%");
    QCOMPARE(keys(base), (QStringList{"C00001", "C00002"}));
    QCOMPARE(keys(PartnerSearch{}).size(), 4);
}

// The focused field alone does not settle the target. txtCódigoEmpresaInicial is half of a type
// and code pair on most callers here, but takes a CNPJ base on frmConEmpSitu. Focus on the type
// field leads to the same pair as focus on the code, so the code field is what the table names.
void TestPickers::partnerTargets_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("field");
    QTest::newRow("final pair") << "frmConRecPos" << "txtCódigoEmpresaFinal" << int(PartnerTarget::Pair) << "txtCódigoEmpresaFinal";
    QTest::newRow("initial pair") << "frmConRecPos" << "txtTipoEmpresaInicial" << int(PartnerTarget::Pair) << "txtCódigoEmpresaInicial";
    QTest::newRow("plain pair") << "frmMovRecAco" << "txtTipoEmpresa" << int(PartnerTarget::Pair) << "txtCódigoEmpresa";
    QTest::newRow("card: CNPJ base") << "frmConEmpSitu" << "txtCódigoEmpresaInicial" << int(PartnerTarget::CnpjBase)
                                     << "txtCódigoEmpresaInicial";
    QTest::newRow("card: CPF") << "frmConEmpSitG" << "txtCPF" << int(PartnerTarget::Cpf) << "txtCPF";
    QTest::newRow("group position: CNPJ") << "frmConRecPosG" << "txtCGC" << int(PartnerTarget::Cnpj) << "txtCGC";
    QTest::newRow("partner position: CPF") << "frmConEmpPosIII" << "txtCPF" << int(PartnerTarget::Cpf) << "txtCPF";
}

void TestPickers::partnerTargets()
{
    QFETCH(QString, caller);
    QFETCH(QString, focused);
    QFETCH(int, kind);
    QFETCH(QString, field);
    const PartnerTarget t = partnerTarget(caller, focused);
    QCOMPARE(int(t.kind), kind);
    // A pair carries its field names in t.pair; the single-field kinds carry theirs in t.field.
    // Read the one that matches the kind.
    QCOMPARE(t.kind == PartnerTarget::Pair ? t.pair.codeField : t.field, field);
}

// The screen's object name acts as the caller's name and decides what is written; the fields are
// found by their own object names.
void TestPickers::partnerWriteBack()
{
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmConRecPos"));
    QMap<QString, QLineEdit*> f;
    // The names hold accented letters, so they are converted as UTF-8; a Latin-1 reading would
    // give names that no lookup finds.
    for (const char* n : {"txtTipoEmpresaInicial", "txtCódigoEmpresaInicial", "txtTipoEmpresaFinal", "txtCódigoEmpresaFinal"}) {
        f[QString::fromUtf8(n)] = new QLineEdit(&screen);
        f[QString::fromUtf8(n)]->setObjectName(QString::fromUtf8(n));
    }
    const PartnerRow partner{QStringLiteral("F"), QStringLiteral("00042"), QStringLiteral("012345678000199"), {}};
    // The final pair is filled and the initial one must stay empty, since a choice for one end of
    // a range may not touch the other.
    QVERIFY(writePartnerChoice(&screen, QStringLiteral("txtCódigoEmpresaFinal"), partner));
    QCOMPARE(f["txtTipoEmpresaFinal"]->text(), QStringLiteral("F"));
    QCOMPARE(f["txtCódigoEmpresaFinal"]->text(), QStringLiteral("00042"));
    QVERIFY(f["txtTipoEmpresaInicial"]->text().isEmpty());
    QVERIFY(f["txtCódigoEmpresaInicial"]->text().isEmpty());

    // Renaming the widget turns it into another caller with the same fields. Now the code field
    // receives the CNPJ base: 012345678000199 loses its leading zero and the next eight digits,
    // 12345678, are kept.
    screen.setObjectName(QStringLiteral("frmConEmpSitu"));
    QVERIFY(writePartnerChoice(&screen, QStringLiteral("txtCódigoEmpresaInicial"), partner));
    QCOMPARE(f["txtCódigoEmpresaInicial"]->text(), QStringLiteral("12345678"));
    // A caller without the field takes nothing.
    QVERIFY(!writePartnerChoice(&screen, QStringLiteral("txtCPF"), partner));
}

// ---- ledger-account picker ---------------------------------------------------------------

void TestPickers::accountSearch()
{
    AccountSearch s;
    s.company = QStringLiteral("01");
    // An empty statement is the signal that there is nothing to run, so a caller has to test for
    // it before querying.
    QVERIFY(accountSearchSql(s, Dialect()).isEmpty());   // no chart: nothing to search
    s.chart = QStringLiteral("P1");
    s.description = QStringLiteral("Caixa%");
    s.order = AccountSearch::ByResultAccount;
    const QString sql = accountSearchSql(s, Dialect());
    // The chart code is padded to four characters, P1 becoming 'P1  '. The short code was left
    // unset and must not appear as a condition, while the description's % stays a wildcard.
    QVERIFY(sql.contains(QLatin1String("WHERE CodigoEmp = '01' AND CodigoPlano = 'P1  '")));
    QVERIFY(sql.contains(QLatin1String(" AND Descricao LIKE 'Caixa%'")));
    QVERIFY(!sql.contains(QLatin1String("CodigoReduzido LIKE")));
    // CodigoConta follows as second key to order accounts that share a result account.
    QVERIFY(sql.endsWith(QLatin1String(" ORDER BY ContaResultado, CodigoConta")));
    s.order = AccountSearch::ByShortCode;
    QVERIFY(accountSearchSql(s, Dialect()).endsWith(QLatin1String(" ORDER BY CodigoReduzido")));
    QCOMPARE(accountTargetField(QStringLiteral("txtContaInicial")), QStringLiteral("txtContaInicial"));
    QCOMPARE(accountTargetField(QStringLiteral("txtContaFinal")), QStringLiteral("txtContaFinal"));
}

// ---- document-type picker ---------------------------------------------------------------

void TestPickers::documentTypeChecks_data()
{
    QTest::addColumn<QList<int>>("cleared");
    QTest::addColumn<bool>("ok");
    using F = DocumentTypeFilter;
    QTest::newRow("opening states") << QList<int>{} << true;
    QTest::newRow("no accounting box") << QList<int>{F::Contabiliza, F::NaoContabiliza} << false;
    QTest::newRow("no sequence box") << QList<int>{F::SeqAutomatica, F::SeqManual} << false;
    QTest::newRow("no mode box") << QList<int>{F::Automatico, F::Manual, F::Ambos} << false;
    QTest::newRow("no kind") << QList<int>{F::TodosTipos} << false;
    QTest::newRow("one mode left") << QList<int>{F::Automatico, F::Ambos} << true;
}

void TestPickers::documentTypeChecks()
{
    QFETCH(QList<int>, cleared);
    QFETCH(bool, ok);
    DocumentTypeFilter f;
    for (int b : cleared)
        f.situacao[size_t(b)] = false;
    // An empty text means the filter is accepted; otherwise the result is the message to show.
    QCOMPARE(checkDocumentTypeFilter(f), ok ? QString() : QStringLiteral("Pelo menos uma opção deverá ser selecionada."));
}

void TestPickers::documentTypeStatement_data()
{
    // Rows give changes to the opening state and fragments that must or must not occur. An empty
    // list checks nothing on that side.
    QTest::addColumn<QList<int>>("cleared");
    QTest::addColumn<QList<int>>("situacaoTicked");
    QTest::addColumn<QList<int>>("tipoTicked");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    using F = DocumentTypeFilter;
    // Groups with every box ticked add no condition, so the opening statement filters by company
    // and application mode alone.
    QTest::newRow("opening states") << QList<int>{} << QList<int>{} << QList<int>{}
        << QStringList{"WHERE Documento.CodigoEmp = '01' AND Documento.Aplicacao IN ('1','2','3') ORDER BY Documento.Codigo"}
        << QStringList{"Documento.Sinal IN", "Documento.Tipo IN", "Documento.Contabiliza =", "SeqAutomatica ="};
    QTest::newRow("negative sign") << QList<int>{} << QList<int>{} << QList<int>{F::SinalNegativo}
        << QStringList{"Documento.Sinal IN ('2')"} << QStringList{};
    QTest::newRow("forecast and generic") << QList<int>{F::TodosTipos} << QList<int>{F::Previsao, F::Generico} << QList<int>{}
        << QStringList{"Documento.Tipo IN ('1','6')"} << QStringList{};
    // A cleared box leaves its opposite as the condition: without NaoContabiliza the flag must be
    // S, and without SeqAutomatica it must be N.
    QTest::newRow("only accounting, manual sequence") << QList<int>{F::NaoContabiliza, F::SeqAutomatica} << QList<int>{}
        << QList<int>{} << QStringList{"Documento.Contabiliza = 'S'", "Documento.SeqAutomatica = 'N'"} << QStringList{};
    QTest::newRow("xml, contracts, rps") << QList<int>{} << QList<int>{}
        << QList<int>{F::ImportacaoXml, F::GestaoContratos, F::ServicosRps}
        << QStringList{"ParamPAGIXML.CodigoDocumento4 = Documento.Codigo", "FROM InfoContR", "FROM TipoNotaF"}
        << QStringList{};
}

void TestPickers::documentTypeStatement()
{
    QFETCH(QList<int>, cleared);
    QFETCH(QList<int>, situacaoTicked);
    QFETCH(QList<int>, tipoTicked);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    DocumentTypeFilter f;
    f.company = QStringLiteral("01");
    // situacao and tipo are separate arrays with their own index ranges, hence the separate lists.
    // Clearing runs before ticking, so a box named in both would end up ticked.
    for (int b : cleared)
        f.situacao[size_t(b)] = false;
    for (int b : situacaoTicked)
        f.situacao[size_t(b)] = true;
    for (int b : tipoTicked)
        f.tipo[size_t(b)] = true;
    const QString sql = documentTypeSql(f, Dialect());
    for (const QString& p : present)
        QVERIFY2(sql.contains(p), qPrintable(sql));
    for (const QString& a : absent)
        QVERIFY2(!sql.contains(a), qPrintable(sql));
}

void TestPickers::documentTypeSearchRuns()
{
    test::TempDatabase t;
    Database& db = t.db();
    const char* insert = "INSERT INTO DOCUMENTO (CodigoEmp, Codigo, Nome, Tipo, Sinal, Contabiliza, Aplicacao, SeqAutomatica) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    // XX has application mode 4, outside the default 1 to 3, and the last DUP belongs to company
    // 02. Neither may show up: a second DUP in the result would mean the company filter is gone.
    db.execute(insert, {"01", "DUP       ", "Duplicata", "2", "1", "S", "1", "S"});
    db.execute(insert, {"01", "NF        ", "Nota", "6", "2", "N", "2", "N"});
    db.execute(insert, {"01", "XX        ", "Outro modo", "1", "2", "S", "4", "S"});
    db.execute(insert, {"02", "DUP       ", "Outra empresa", "2", "1", "S", "1", "S"});
    db.execute("INSERT INTO TIPONOTAF (CodigoEmp, Codigo, CodigoDocumento) VALUES ('01', 'R1   ', 'NF        ')");
    auto codes = [&](const DocumentTypeFilter& f) { return column(db, documentTypeSql(f, Dialect())); };
    DocumentTypeFilter f;
    f.company = QStringLiteral("01");
    QCOMPARE(codes(f), (QStringList{"DUP", "NF"}));
    // The tick narrows the default result to documents that a TIPONOTAF row refers to, here NF
    // through R1.
    f.tipo[DocumentTypeFilter::ServicosRps] = true;
    QCOMPARE(codes(f), (QStringList{"NF"}));
}

// Form and key together give the title: the receipt fields read Recebimento on frmConRecBai but
// Pagamento on frmConPagBai.
void TestPickers::documentPickerTitles()
{
    QCOMPARE(documentPickerTitle("frmConRecPos", "TXTDOCUMENTOINICIAL"), QStringLiteral("Selecione um Tipo de Documento"));
    QCOMPARE(documentPickerTitle("frmConRecBai", "TXTDOCTORECEBIMENTOFINAL"), QStringLiteral("Selecione um Documento (Recebimento)"));
    QCOMPARE(documentPickerTitle("frmConPagBai", "TXTDOCTORECEBIMENTOINICIAL"), QStringLiteral("Selecione um Documento (Pagamento)"));
    QCOMPARE(documentPickerTitle("frmConRecConf", "TXTDOCUMENTO"), QStringLiteral("Selecione um Documento"));
}

// ---- application and category pickers -------------------------------------------------------

void TestPickers::applicationStatement()
{
    QCOMPARE(checkApplicationFilter(ApplicationFilter{}), QString());
    ApplicationFilter f;
    // Closed is off by default, so clearing open leaves neither state and the filter is refused.
    f.open = false;
    QCOMPARE(checkApplicationFilter(f), QStringLiteral("Pelo menos uma opção deverá ser selecionada."));
    // Resetting brings open back to its default. Ticking closed as well then makes both states
    // wanted, which is the case with no condition on AAPLC_ENCERRADA.
    f = {};
    f.company = QStringLiteral("01");
    f.closed = true;   // both: no condition
    f.permite[ApplicationFilter::ContasReceber] = true;
    f.permite[ApplicationFilter::Orcamento] = true;
    f.costCentre = QStringLiteral("CC%");
    QString sql = applicationSql(f, Dialect());
    QVERIFY(!sql.contains(QLatin1String("AAPLC_ENCERRADA =")));
    QVERIFY(sql.contains(QLatin1String("AAPDT_CENTRO LIKE 'CC%'")));
    // Permissions are alternatives. The parentheses matter because AND binds tighter than OR:
    // without them the second permission would let through rows that fail the other conditions.
    QVERIFY(sql.contains(QLatin1String("(AAPDT_PERMITE_CRB = 'S' OR AAPDT_PERMITE_ORC = 'S')")));
    QVERIFY(sql.endsWith(QLatin1String(" ORDER BY AAPLC_CODIGO")));
    // The application code is blank-padded in the literal, as the rows inserted in
    // applicationSearchRuns() are. Permissions are not filtered here; they are returned as columns
    // for each unit.
    QCOMPARE(applicationUnitsSql("01", "AP1", Dialect()),
             QStringLiteral("SELECT AAPDT_UNIDADE AS UNIDADE, AAPDT_CENTRO AS CENTRO, AAPDT_PERMITE_CPG AS PERMITE_CPG, "
                            "AAPDT_PERMITE_CRB AS PERMITE_CRB, AAPDT_PERMITE_CTB AS PERMITE_CTB, AAPDT_PERMITE_ORC AS "
                            "PERMITE_ORC, AAPDT_PERMITE_ATV AS PERMITE_ATV FROM GRLAAPDT WHERE AAPDT_EMPRESA = '01' AND "
                            "AAPDT_APLICACAO = 'AP1            ' ORDER BY 1"));
    QCOMPARE(applicationDateText("20240131"), QStringLiteral("31/01/2024"));
}

void TestPickers::applicationSearchRuns()
{
    test::TempDatabase t;
    Database& db = t.db();
    // The applications below name this partner by type C and code 00001, so that reference has a
    // row to meet.
    t.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00001"}, {"AEMPR_RAZAO_SOCIAL", "Cliente"}});
    const char* insert = "INSERT INTO GRLAAPLC (AAPLC_CODIGO, AAPLC_STATUS, AAPLC_ENCERRADA, AAPLC_TIPO_EMPR, AAPLC_COD_EMPR) "
                         "VALUES (?, ?, ?, 'C', '00001')";
    db.execute(insert, {"AP1            ", "A", "N"});
    db.execute(insert, {"AP2            ", "AB", "N"});
    db.execute(insert, {"AP3            ", "A", "S"});
    t.insert("GRLAAPDT", {{"AAPDT_EMPRESA", "01"}, {"AAPDT_APLICACAO", "AP3"}, {"AAPDT_UNIDADE", "U1"}, {"AAPDT_PERMITE_CRB", "S"}});
    ApplicationFilter f;
    f.company = QStringLiteral("01");
    // Status is matched in full, not as a prefix: A must not bring in AP2, whose status is AB. AP3
    // is closed and stays out until the closed box is ticked.
    f.status = QStringLiteral("A");
    QCOMPARE(column(db, applicationSql(f, Dialect())), (QStringList{"AP1"}));
    f.closed = true;
    QCOMPARE(column(db, applicationSql(f, Dialect())), (QStringList{"AP1", "AP3"}));
    // AP3 alone has a detail row with this permission, so AP1, which has no detail row at all,
    // drops out.
    f.permite[ApplicationFilter::ContasReceber] = true;
    QCOMPARE(column(db, applicationSql(f, Dialect())), (QStringList{"AP3"}));
    QCOMPARE(column(db, applicationUnitsSql("01", "AP3", Dialect())), (QStringList{"U1"}));
}

void TestPickers::categoryStatement()
{
    CategoryFilter f;
    f.company = QStringLiteral("01");
    // Expense and income ticked together cancel out, so no group condition is expected. Open is
    // ticked by default and gives Inativa = '0'.
    f.tipo[CategoryFilter::Despesa] = f.tipo[CategoryFilter::Receita] = true;
    QString sql = categorySql(f, Dialect());
    QVERIFY(!sql.contains(QLatin1String("Categoria.Grupo =")));
    QVERIFY(sql.contains(QLatin1String(" AND Categoria.Inativa = '0'")));
    // Expense alone now gives group D. Closed joins the default open, and with both ticked the
    // condition on Inativa goes away.
    f.tipo[CategoryFilter::Receita] = false;
    f.situacao[CategoryFilter::Encerradas] = true;
    f.situacao[CategoryFilter::Transferencia] = true;
    f.tipo[CategoryFilter::EmGestaoResult] = true;
    // The underscore is a LIKE wildcard for one character and must reach the statement unescaped.
    f.group = QStringLiteral("0_");
    sql = categorySql(f, Dialect());
    QVERIFY(sql.contains(QLatin1String(" AND Categoria.Grupo = 'D'")));
    QVERIFY(!sql.contains(QLatin1String("Categoria.Inativa =")));
    QVERIFY(sql.contains(QLatin1String(" AND Categoria.PermTransf = 'S'")));
    QVERIFY(sql.contains(QLatin1String("Categoria.Classe LIKE '0_'")));
    QVERIFY(sql.contains(QLatin1String("FROM CategoriaGTR WHERE CategoriaGTR.CodigoEmp = '01'")));
    // Transferencia is still ticked, yet the filter is refused: it is an extra restriction and
    // does not count as a choice between open and closed.
    f.situacao[CategoryFilter::Abertas] = f.situacao[CategoryFilter::Encerradas] = false;
    QCOMPARE(checkCategoryFilter(f), QStringLiteral("Pelo menos uma opção deverá ser selecionada."));
}

// The widget tests need an application object, which this macro creates before running the slots.
// The moc output is included afterwards because the Q_OBJECT class is defined in this source file
// rather than in a header.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
