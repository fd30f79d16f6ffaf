#pragma once
// A small group for the company overviews, on a fixed clock (15/06/2026 10:30):
// companies 01 and 02 (user ADMIN sees both) and 03 (seen by nobody); units
// MATRIZ and FILIAL of 01; currencies REAL and USD (5 REAL); categories 01
// (revenue) and 10 (expense); applications A1, A2, with a cost centre for A1
// in 01/MATRIZ only; a forecast document type PREV.
//
// receivables (value; allocation application/category):
//   01 MATRIZ DUP 1 (C 00001): open, due today, 100              A1/01
//   01 FILIAL DUP 2 (C 00002, USD): open, due 30 days ago, 10    A2/01
//   01 MATRIZ DUP 3 (C 00001): settled by DEP 2 days late, 40    A1/01
//   01 MATRIZ DUP 4: settled by RECPARCAN, 30                    -> in nothing
//   01 MATRIZ DUP 5 (status "C "): open, 25                      -> in nothing
//   01 MATRIZ PREV 6: open, due in 10 days, 20                   A1/01 -> forecast
//   01 MATRIZ DUP 7 (O 90002, a group company): open, due yesterday, 15  A1/01
//   02 MATRIZ DUP 8: open, due in 40 days, 70                    A2/01
//   03 MATRIZ DUP 9: open, 999                                   -> not permitted
// payables:
//   01 MATRIZ NF 1 (F 00001): open, due in 3 days, 300           A1/10
//   01 MATRIZ NF 2 (F 00001, status "T "): open, 50              -> in nothing
//   01 MATRIZ NF 3 (F 00001): settled by TED on the due date, 80 A2/10
//   01 MATRIZ NF 4 (O 90001): open, due 200 days ago, 60 (RURAL 6) A2/10
// bank movements (banks 101 REAL, 505 USD, 404 REAL debits only):
//   01 101 settling DEP/777 for DUP 3, credit 40, cleared;  TED/888 for NF 3, debit 80 not cleared
//   01 101 manual credit today 500 (MATRIZ, A1, 01), internal account; manual debit 3 days ago 120 (A2, 10)
//   01 101 CPMF debit today 2, CPMF credit 1, neither-sign entry 9
//   01 505 manual credit today 10 USD (A1, 01)
//   01 404 manual debit last month 7
#include "support/Fixture.h"

#include "db/Clock.h"
#include "services/SessionParams.h"

#include <QDateTime>

namespace fin::test {

inline QDateTime overviewsNow()
{
    return QDateTime(QDate(2026, 6, 15), QTime(10, 30));
}

inline void fillOverviews(const TempDatabase& db)
{
    setFixedClock(overviewsNow());
    const QDate t = overviewsNow().date();
    SessionParams& s = session();
    s.CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    s.CompanyShortName = QStringLiteral("TESTE");
    s.DefaultCurrency = QStringLiteral("REAL");
    const QList<QStringList> companies{{"01", "TESTE UM", "90001"}, {"02", "TESTE DOIS", "90002"}, {"03", "TESTE TRES", "90003"}};
    for (const QStringList& c : companies)
        db.insert("EMPRESA", {{"Codigo", c[0]}, {"Nome", c[1]}, {"NomeAbrev", c[1]}, {"TipoEmpresa", "O"}, {"CodigoEmpresa", c[2]}});
    for (const char* c : {"01", "02"})
        db.insert("PERMISSAO", {{"CodigoEmp", c}, {"Matricula", "ADMIN"}});
    for (const QStringList& u : QList<QStringList>{{"01", "MATRIZ"}, {"01", "FILIAL"}, {"02", "MATRIZ"}, {"03", "MATRIZ"}})
        db.insert("UNIDADE", {{"CodigoEmp", u[0]}, {"Codigo", u[1]}, {"Nome", u[1]}, {"NomeAbrev", u[1]}});
    for (const char* m : {"REAL", "USD"})
        db.insert("GRLAMOED", {{"AMOED_CODIGO", m}, {"AMOED_DESCRICAO", m}});
    const QString quoteDay = t.addDays(-400).toString(QStringLiteral("yyyyMMdd"));
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "REAL"}, {"ACOTA_DATA_COTA", quoteDay}, {"ACOTA_VALOR_COTA", 1.0}});
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "USD"}, {"ACOTA_DATA_COTA", quoteDay}, {"ACOTA_VALOR_COTA", 5.0}});
    for (const QStringList& p : QList<QStringList>{{"C", "00001", "CLIENTE UM"}, {"C", "00002", "CLIENTE DOIS"},
                                                   {"F", "00001", "FORNECEDOR UM"}, {"O", "90001", "GRUPO UM"},
                                                   {"O", "90002", "GRUPO DOIS"}})
        db.insert("SUPAEMPR", {{"AEMPR_TIPO", p[0]}, {"AEMPR_CODIGO", p[1]}, {"AEMPR_NOME_ABREV", p[2]}});
    db.insert("CATEGORIA", {{"Codigo", "01"}, {"Nome", "Vendas"}, {"GRUPO", "R"}});
    db.insert("CATEGORIA", {{"Codigo", "10"}, {"Nome", "Compras"}, {"GRUPO", "D"}});
    db.insert("GRLAAPLC", {{"AAPLC_CODIGO", "A1"}, {"AAPLC_DESCRICAO", "Obra um"}, {"AAPLC_ABREVIADA", "OBRA UM"}});
    db.insert("GRLAAPLC", {{"AAPLC_CODIGO", "A2"}, {"AAPLC_DESCRICAO", "Obra dois"}, {"AAPLC_ABREVIADA", "OBRA DOIS"}});
    db.insert("GRLAAPDT", {{"AAPDT_EMPRESA", "01"}, {"AAPDT_APLICACAO", "A1"}, {"AAPDT_UNIDADE", "MATRIZ"}, {"AAPDT_CENTRO", "C1"}});
    for (const char* c : {"01", "02", "03"}) {
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "PREV"}, {"Nome", "Previsão"}, {"TIPO", "6"}});
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "DUP"}, {"Nome", "Duplicata"}, {"TIPO", "2"}});
    }
    for (const QStringList& b : QList<QStringList>{{"101", "BANCO UM", "REAL"}, {"505", "BANCO DOLAR", "USD"}, {"404", "BANCO TARIFA", "REAL"}}) {
        db.insert("BANCO", {{"CodigoEmp", "01"}, {"Codigo", b[0]}, {"Nome", b[1]}, {"Moeda", b[2]}});
        db.insert("AGENCIA", {{"CodigoEmp", "01"}, {"CodigoBanco", b[0]}, {"Codigo", "0001"}, {"Nome", "AGENCIA " + b[0]}});
        db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", b[0]}, {"CodigoAgencia", "0001"}, {"Codigo", "C" + b[0]},
                            {"Descricao", "CONTA " + b[0]}, {"INATIVA", "0"}, {"INTERNA", b[0] == "101" ? "1" : "0"}});
    }

    struct Rec {
        const char* company; const char* unit; const char* doc; const char* number; const char* type; const char* code;
        const char* status; const char* currency; int dueIn; int settledIn; const char* settledBy; double value;
        const char* application; const char* category;
    };
    constexpr int open = 9999;
    const QList<Rec> recs{
        {"01", "MATRIZ", "DUP", "1", "C", "00001", "A ", "REAL", 0, open, "", 100, "A1", "01"},
        {"01", "FILIAL", "DUP", "2", "C", "00002", "A ", "USD", -30, open, "", 10, "A2", "01"},
        {"01", "MATRIZ", "DUP", "3", "C", "00001", "A ", "REAL", -4, -2, "DEP", 40, "A1", "01"},
        {"01", "MATRIZ", "DUP", "4", "C", "00001", "A ", "REAL", -4, -3, "RECPARCAN", 30, "A1", "01"},
        {"01", "MATRIZ", "DUP", "5", "C", "00001", "C ", "REAL", -1, open, "", 25, "A1", "01"},
        {"01", "MATRIZ", "PREV", "6", "C", "00001", "A ", "REAL", 10, open, "", 20, "A1", "01"},
        {"01", "MATRIZ", "DUP", "7", "O", "90002", "A ", "REAL", -1, open, "", 15, "A1", "01"},
        {"02", "MATRIZ", "DUP", "8", "C", "00001", "A ", "REAL", 40, open, "", 70, "A2", "01"},
        {"03", "MATRIZ", "DUP", "9", "C", "00001", "A ", "REAL", 0, open, "", 999, "A1", "01"},
    };
    for (const Rec& r : recs) {
        const QDate due = t.addDays(r.dueIn);
        const QVariant settled = r.settledIn == open ? QVariant() : QVariant(t.addDays(r.settledIn));
        const QVariantMap key{{"CodigoEmp", r.company}, {"CodigoUnidade", r.unit}, {"CodigoDocumento", r.doc},
                              {"Serie", "1"}, {"Numero", r.number}};
        QVariantMap d = key;
        d.insert({{"TipoEmpresa", r.type}, {"CodigoEmpresa", r.code}, {"Status", r.status}, {"Moeda", r.currency},
                  {"Emissao", t.addDays(-60)}, {"Chegada", t.addDays(-59)}, {"Competencia", t.addDays(-60)},
                  {"Historico", "VENDA"}});
        db.insert("DOCUMENTOR", d);
        QVariantMap i = key;
        i.insert({{"Parcela", "01"}, {"Emissao", t.addDays(-60)}, {"Vencimento", due}, {"Programada", due},
                  {"Recebimento", settled}, {"Movimento", settled}, {"DoctoRecebimento", r.settledBy},
                  {"NumeroRecebimento", QStringLiteral("777")}, {"BancoCobranca", "101"}, {"AgenciaCobranca", "0001"},
                  {"ContaCobranca", "C101"}, {"BancoRecebimento", settled.isValid() ? "101" : ""},
                  {"AgenciaRecebimento", settled.isValid() ? "0001" : ""}, {"ContaRecebimento", settled.isValid() ? "C101" : ""},
                  {"Valor", r.value}});
        db.insert("PARCELAR", i);
        QVariantMap a = key;
        a.insert({{"Parcela", "01"}, {"CodigoAplicacao", r.application}, {"CodigoCategoria", r.category}, {"Valor", r.value},
                  {"Emissao", t.addDays(-60)}, {"Vencimento", due}, {"Recebimento", settled}});
        db.insert("APLICACAOR", a);
    }
    const QList<Rec> pays{
        {"01", "MATRIZ", "NF", "1", "F", "00001", "A ", "REAL", 3, open, "", 300, "A1", "10"},
        {"01", "MATRIZ", "NF", "2", "F", "00001", "T ", "REAL", 3, open, "", 50, "A1", "10"},
        {"01", "MATRIZ", "NF", "3", "F", "00001", "A ", "REAL", -5, -5, "TED", 80, "A2", "10"},
        {"01", "MATRIZ", "NF", "4", "O", "90001", "A ", "REAL", -200, open, "", 60, "A2", "10"},
    };
    for (const Rec& r : pays) {
        const QDate due = t.addDays(r.dueIn);
        const QVariant settled = r.settledIn == open ? QVariant() : QVariant(t.addDays(r.settledIn));
        const QVariantMap key{{"CodigoEmp", r.company}, {"CodigoUnidade", r.unit}, {"TipoEmpresa", r.type},
                              {"CodigoEmpresa", r.code}, {"CodigoDocumento", r.doc}, {"Serie", "1"}, {"Numero", r.number}};
        QVariantMap d = key;
        d.insert({{"Status", r.status}, {"Moeda", r.currency}, {"Emissao", t.addDays(-60)}, {"Chegada", t.addDays(-58)},
                  {"Competencia", t.addDays(-60)}, {"Historico", "COMPRA"}});
        db.insert("DOCUMENTOP", d);
        QVariantMap i = key;
        i.insert({{"Parcela", "01"}, {"Emissao", t.addDays(-60)}, {"Vencimento", due}, {"Programada", due},
                  {"Recebimento", settled}, {"Movimento", settled}, {"DoctoRecebimento", r.settledBy},
                  {"NumeroRecebimento", QStringLiteral("888")}, {"BancoRecebimento", "101"}, {"AgenciaRecebimento", "0001"},
                  {"ContaRecebimento", "C101"}, {"Valor", r.value}, {"ValorRURAL", QString(r.number) == "4" ? 6.0 : 0.0}});
        db.insert("PARCELAP", i);
        QVariantMap a = key;
        a.insert({{"Parcela", "01"}, {"CodigoAplicacao", r.application}, {"CodigoCategoria", r.category}, {"Valor", r.value},
                  {"Emissao", t.addDays(-60)}, {"Vencimento", due}, {"Recebimento", settled}});
        db.insert("APLICACAOP", a);
    }

    const auto move = [&](const char* bank, const char* doc, const char* number, int day, const char* sign, double value,
                          const char* manual, bool cleared, const char* application, const char* category) {
        const QDate d = t.addDays(day);
        db.insert("MOVIMENTOBANCO", {{"CodigoEmp", "01"}, {"CodigoBanco", bank}, {"CodigoAgencia", "0001"},
                                     {"CodigoConta", QStringLiteral("C") + bank}, {"CodigoDocumento", doc}, {"Numero", number},
                                     {"Data", d}, {"Compensacao", cleared ? QVariant(d) : QVariant()}, {"Sinal", sign},
                                     {"Valor", value}, {"Historico", "MOV"}, {"CodigoUnidade", "MATRIZ"},
                                     {"Aplicacao", application}, {"Categoria", category}, {"Manual", manual}});
    };
    move("101", "DEP", "777", -2, "1", 40, "N", true, "", "");
    move("101", "TED", "888", -5, "2", 80, "N", false, "", "");
    move("101", "LANCMAN", "1", 0, "1", 500, "S", true, "A1", "01");
    move("101", "LANCMAN", "2", -3, "2", 120, "S", true, "A2", "10");
    move("101", "CPMF", "3", 0, "2", 2, "N", true, "A2", "10");
    move("101", "CPMF", "4", 0, "1", 1, "N", true, "A2", "10");
    move("101", "TRANSF", "5", 0, "3", 9, "S", true, "A2", "10");
    move("505", "LANCMAN", "6", 0, "1", 10, "S", true, "A1", "01");
    move("404", "LANCMAN", "7", -20, "2", 7, "S", true, "A2", "10");
}

} // namespace fin::test
