#pragma once
// A small ledger for the summary windows, dated around the fixed clock's day t.
// User ADMIN may see companies 01 (current) and 02, not 03. Currencies R$ (1),
// US$ (4 from t-30, 5 from t-5), EUR (no rate).
//
// receivables (DUP, unit MATRIZ):
//   01 1001 C 00001 R$:  01 open due t+1 08:00, 100, collected at 001/0001/11111 (internal, active,
//                        in the cash flow), portfolio 01; lines OBRA1/01 60, OBRA1/02 40
//   01 1002 C 00001 US$: 01 open due t+1, 20, collected at 001/0001/22222 (external, inactive,
//                        outside the cash flow); line OBRA1/01 20
//   01 1003 C 00002 R$:  01 due t-10 settled t-2 by DEP into 001/0001/11111, 300 (IRRF 3, interest 6);
//                        line OBRA2/03 300; 02 settled by RECPARCAN, 40; line OBRA2/03 40
//   01 1004 C 00002 R$ status "C ": open due t+1, 500           -> never counted
//   01 1005 C 00002 EUR: 01 open due t+2, 9                      -> no rate
//   01 1006 C 00001 R$:  01 open due t+3, 33, collected at an account CONTA does not know,
//                        no portfolio, no planned date; line OBRA1/03 33
//   01 1007 C 00001 US$: 01 due t-10 settled t-3 by DE'P into 001/0001/11111, 10; line OBRA2/01 10
//   02 2001 C 00001 R$:  01 open due t+1, 70, collected at 02's 001/0001/11111, portfolio 01;
//                        line OBRA1/01 70
//   03 3001 C 00001 R$:  01 open due t+1, 1000                  -> a company ADMIN may not see
// payables (NF, unit MATRIZ):
//   01 5001 F 00001 R$:  01 open due t+1, 80, to be paid through 001/0001/11111, form 01; line OBRA1/01 80
//                        02 due t-4 settled t-1 by DEP through 001/0001/11111, 120 (RURAL 2)
//   01 5002 F 00001 R$ status "T ": open due t+1, 900         -> never counted
#include "support/ExpectedFile.h"
#include "support/Fixture.h"

#include "db/Clock.h"
#include "services/SessionParams.h"

#include <QDateTime>
#include <QVariantMap>
#include <memory>

namespace fin::test {

// A Friday afternoon.
inline const QDateTime kSummariesNow(QDate(2024, 3, 15), QTime(14, 30, 0));

inline QString summariesDay(int offset)
{
    return kSummariesNow.date().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

inline void fillSummariesLedger(const TempDatabase& db)
{
    const QDate t = kSummariesNow.date();
    SessionParams& s = session();
    s.CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    s.CompanyShortName = QStringLiteral("TESTE");
    s.DefaultCurrency = QStringLiteral("R$");
    for (const char* c : {"01", "02", "03"})
        db.insert("EMPRESA", {{"Codigo", c}, {"Nome", QString("EMPRESA ") + c}, {"NomeAbrev", QString("EMP") + c}});
    for (const char* c : {"01", "02"})
        db.insert("PERMISSAO", {{"CodigoEmp", c}, {"Matricula", "ADMIN"}});
    for (const char* m : {"R$", "US$", "EUR"})
        db.insert("GRLAMOED", {{"AMOED_CODIGO", m}, {"AMOED_DESCRICAO", m}});
    auto rate = [&](const char* m, int from, double v) {
        db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", m}, {"ACOTA_DATA_COTA", t.addDays(from).toString("yyyyMMdd")},
                               {"ACOTA_VALOR_COTA", v}});
    };
    rate("R$", -60, 1.0);
    rate("US$", -30, 4.0);
    rate("US$", -5, 5.0);
    for (const QStringList& p : QList<QStringList>{{"C", "00001", "CLIENTE UM"}, {"C", "00002", "CLIENTE DOIS"},
                                                   {"F", "00001", "FORNECEDOR UM"}})
        db.insert("SUPAEMPR", {{"AEMPR_TIPO", p[0]}, {"AEMPR_CODIGO", p[1]}, {"AEMPR_NOME_ABREV", p[2]}});
    db.insert("GRLAAPLC", {{"AAPLC_CODIGO", "OBRA1"}, {"AAPLC_DESCRICAO", "Obra um"}});
    db.insert("GRLAAPLC", {{"AAPLC_CODIGO", "OBRA2"}, {"AAPLC_DESCRICAO", "Obra dois"}});
    db.insert("CATEGORIA", {{"Codigo", "01"}, {"Nome", "Vendas"}, {"CLASSE", "RE"}});
    db.insert("CATEGORIA", {{"Codigo", "02"}, {"Nome", "Serviços"}, {"CLASSE", "RE"}});
    db.insert("CATEGORIA", {{"Codigo", "03"}, {"Nome", "Fretes"}, {"CLASSE", "DO"}});
    db.insert("CLASSECATEGORIA", {{"Codigo", "RE"}, {"Nome", "Receitas"}});
    db.insert("CLASSECATEGORIA", {{"Codigo", "DO"}, {"Nome", "Despesas"}});
    db.insert("BANCO", {{"CodigoEmp", "01"}, {"Codigo", "001"}, {"Nome", "BANCO UM"}});
    db.insert("BANCO", {{"CodigoEmp", "02"}, {"Codigo", "001"}, {"Nome", "BANCO UM DA FILIAL"}});
    db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "0001"}, {"Codigo", "11111"},
                        {"INTERNA", "1"}, {"INATIVA", "0"}, {"FLUXOCAIXA", "1"}});
    db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "0001"}, {"Codigo", "22222"},
                        {"INTERNA", "0"}, {"INATIVA", "1"}, {"FLUXOCAIXA", "0"}});
    db.insert("CONTA", {{"CodigoEmp", "02"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "0001"}, {"Codigo", "11111"},
                        {"INTERNA", "1"}, {"INATIVA", "0"}, {"FLUXOCAIXA", "1"}});
    for (const char* c : {"01", "02"}) {
        db.insert("CARTEIRA", {{"CodigoEmp", c}, {"CodigoBanco", "001"}, {"Codigo", "01"}, {"Descricao", "SIMPLES"}});
        db.insert("FORMAPAGAMENTO", {{"CodigoEmp", c}, {"CodigoBanco", "001"}, {"Codigo", "01"}, {"Descricao", "CHEQUE"}});
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "DUP"}, {"Nome", "Duplicata"}});
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "NF"}, {"Nome", "Nota fiscal"}});
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "DEP"}, {"Nome", "Depósito"}});
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "DE'P"}, {"Nome", "Depósito d'água"}});
    }

    auto rdoc = [&](const char* company, const char* number, const char* code, const char* status, const char* currency) {
        db.insert("DOCUMENTOR", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", number}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", code},
                                 {"Status", status}, {"Emissao", t.addDays(-20)}, {"Moeda", currency},
                                 {"DocRef", "NF"}, {"NumRef", QString("5") + number}, {"Historico", QString("VENDA ") + number}});
    };
    auto rinst = [&](const char* company, const char* number, const char* parcela, const QDateTime& due, double value,
                     const char* account, QVariantMap extra = {}) {
        QVariantMap v{{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                      {"Numero", number}, {"Parcela", parcela}, {"Emissao", t.addDays(-20)}, {"Vencimento", due},
                      {"Programada", due.date().addDays(1)}, {"Valor", value}, {"BancoCobranca", "001"},
                      {"AgenciaCobranca", "0001"}, {"ContaCobranca", account}, {"CodigoCarteira", "01"}};
        v.insert(extra);
        db.insert("PARCELAR", v);
    };
    auto rline = [&](const char* company, const char* number, const char* parcela, const char* application,
                     const char* category, double value, const QDateTime& due, const QVariant& settled = {}) {
        db.insert("APLICACAOR", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", number}, {"Parcela", parcela}, {"CodigoAplicacao", application},
                                 {"CodigoCategoria", category}, {"Valor", value}, {"Emissao", t.addDays(-20)},
                                 {"Vencimento", due}, {"Recebimento", settled}});
    };
    auto at = [&](int days) { return QDateTime(t.addDays(days), QTime(0, 0)); };
    const QVariantMap settledInto{{"BancoRecebimento", "001"}, {"AgenciaRecebimento", "0001"}, {"ContaRecebimento", "11111"}};
    auto settledBy = [&](int day, const char* doc, const char* number) {
        QVariantMap m = settledInto;
        m.insert({{"Recebimento", at(day)}, {"DoctoRecebimento", doc}, {"NumeroRecebimento", number}});
        return m;
    };

    rdoc("01", "1001", "00001", "A ", "R$");
    rinst("01", "1001", "01", QDateTime(t.addDays(1), QTime(8, 0)), 100, "11111");
    rline("01", "1001", "01", "OBRA1", "01", 60, at(1));
    rline("01", "1001", "01", "OBRA1", "02", 40, at(1));
    rdoc("01", "1002", "00001", "A ", "US$");
    rinst("01", "1002", "01", at(1), 20, "22222");
    rline("01", "1002", "01", "OBRA1", "01", 20, at(1));
    rdoc("01", "1003", "00002", "A ", "R$");
    QVariantMap paid = settledBy(-2, "DEP", "777");
    paid.insert({{"ValorIRRF", 3.0}, {"ValorJuros", 6.0}});
    rinst("01", "1003", "01", at(-10), 300, "11111", paid);
    rline("01", "1003", "01", "OBRA2", "03", 300, at(-10), at(-2));
    rinst("01", "1003", "02", at(-10), 40, "11111", settledBy(-2, "RECPARCAN", "1"));
    rline("01", "1003", "02", "OBRA2", "03", 40, at(-10), at(-2));
    rdoc("01", "1004", "00002", "C ", "R$");
    rinst("01", "1004", "01", at(1), 500, "11111");
    rdoc("01", "1005", "00002", "A ", "EUR");
    rinst("01", "1005", "01", at(2), 9, "11111");
    rdoc("01", "1006", "00001", "A ", "R$");
    rinst("01", "1006", "01", at(3), 33, "99999", {{"CodigoCarteira", ""}, {"Programada", QVariant()}});
    rline("01", "1006", "01", "OBRA1", "03", 33, at(3));
    rdoc("01", "1007", "00001", "A ", "US$");
    rinst("01", "1007", "01", at(-10), 10, "11111", settledBy(-3, "DE'P", "778"));
    rline("01", "1007", "01", "OBRA2", "01", 10, at(-10), at(-3));
    rdoc("02", "2001", "00001", "A ", "R$");
    rinst("02", "2001", "01", at(1), 70, "11111");
    rline("02", "2001", "01", "OBRA1", "01", 70, at(1));
    rdoc("03", "3001", "00001", "A ", "R$");
    rinst("03", "3001", "01", at(1), 1000, "11111");

    auto pdoc = [&](const char* number, const char* status) {
        db.insert("DOCUMENTOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                                 {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", number},
                                 {"Status", status}, {"Emissao", t.addDays(-20)}, {"Moeda", "R$"}, {"Historico", "COMPRA"}});
    };
    auto pinst = [&](const char* number, const char* parcela, const QDateTime& due, double value, QVariantMap extra) {
        QVariantMap v{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                      {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", number}, {"Parcela", parcela},
                      {"Emissao", t.addDays(-20)}, {"Vencimento", due}, {"Programada", due}, {"Valor", value},
                      {"CodigoCarteira", "01"}};
        v.insert(settledInto);
        v.insert(extra);
        db.insert("PARCELAP", v);
    };
    pdoc("5001", "A ");
    pinst("5001", "01", at(1), 80, {});
    db.insert("APLICACAOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                             {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "5001"},
                             {"Parcela", "01"}, {"CodigoAplicacao", "OBRA1"}, {"CodigoCategoria", "01"}, {"Valor", 80.0},
                             {"Emissao", t.addDays(-20)}, {"Vencimento", at(1)}});
    QVariantMap paidOut = settledBy(-1, "DEP", "900");
    paidOut.insert("ValorRURAL", 2.0);
    pinst("5001", "02", at(-4), 120, paidOut);
    pdoc("5002", "T ");
    pinst("5002", "01", at(1), 900, {});
}

// A test's clock fixed at kSummariesNow for its whole run, and a fresh ledger per test function.
class SummariesRun {
public:
    void start() { m_run = std::make_unique<FixedOutputRun>(kSummariesNow); }
    void finish() { m_run.reset(); }
    void fresh()
    {
        m_db = std::make_unique<TempDatabase>();
        fillSummariesLedger(*m_db);
    }
    void stop() { m_db.reset(); }

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;
};

} // namespace fin::test
