/*
 * Fills an empty test database with reference rows, receivables and payables, and points the
 * shared session at the company and currency they use. Lambdas hold the columns that repeat, so a
 * call states what sets its row apart. Rows are tied by company, unit, document, series and
 * number, with the instalment added one level down and, for payables, the partner too; a key
 * changed in one call has to change in the calls that hang on it. Dates are offsets in days from
 * positionsToday(), so a test that pins the clock has to do so before the fill.
 */
#pragma once
// A small ledger for the position screens, dated around today so that the
// server clock sees instalments overdue, due today or later, settled and cancelled:
//
// receivables of company 01, unit MATRIZ, currency REAL unless said:
//   DUP 1 1001 (C 00001): 01 open, due yesterday, 100 (IRRF 1); 02 open, due tomorrow, 200;
//       03 settled 2 days late by "DEP" 777, 50; 04 settled by "RECPARCAN ", 30
//       allocation lines 01: OBRA1/01 60, OBRA1/02 40; 02: OBRA1/01 200
//       observations: 01 two lines, 02 one line; one follow-up entry
//   DUP 1 1002 (C 00002, USD at 5): 01 open, due in 5 days, 10; line OBRA2/01 10
//   DUP 1 1003 (C 00001, status "C "): open           -> never listed
//   DUP 1 1004 (F 00001): open                         -> not a customer
//   company 02: one open instalment                   -> other company
// payables of company 01:
//   NF 1 2001 (F 00001, authorised): 01 open, due in 3 days, 300 (RURAL 3); line OBRA1/03 300
//   NF 1 2002 (F 00001, status "T "): open             -> never listed
//   CTE 1 3001 (T 00001, not authorised): 01 open, due 2 days ago, 80
//   NF 1 2003 (C 00002, not authorised): 01 open, due in 7 days, 10
#include "support/Fixture.h"

#include "db/Clock.h"
#include "services/SessionParams.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>

namespace fin::test {

// Today, or the fixed day of a test that pinned the clock (setFixedClock).
inline QDate positionsToday()
{
    // QDate::currentDate() would ignore a pinned day and move the due dates away from it.
    return clockNow().date();
}

// Expects a new database with its tables in place: a second call on the same one inserts the same
// rows again. The session fields set here are shared and stay set after the call.
inline void fillPositionsLedger(const TempDatabase& db)
{
    // Read once, so that midnight passing during the fill cannot spread the rows over two days.
    const QDate t = positionsToday();
    // Quotation dates are text, year first: with today at 15/03/2024 this is "20240214". Thirty
    // days back lies before the oldest issue date, 20 days back, so each document has a rate on
    // its issue day.
    const QString quoteDay = t.addDays(-30).toString(QStringLiteral("yyyyMMdd"));
    SessionParams& s = session();
    s.CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    s.CompanyShortName = QStringLiteral("TESTE");
    s.DefaultCurrency = QStringLiteral("REAL");
    for (const char* c : {"01", "02"})
        db.insert("EMPRESA", {{"Codigo", c}, {"Nome", "EMPRESA DE TESTE LTDA"}, {"NomeAbrev", "TESTE"}});
    // EUR gets no quotation below, so it is a known currency without a rate.
    for (const char* m : {"REAL", "USD", "EUR"})
        db.insert("GRLAMOED", {{"AMOED_CODIGO", m}, {"AMOED_DESCRICAO", m}});
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "REAL"}, {"ACOTA_DATA_COTA", quoteDay}, {"ACOTA_VALOR_COTA", 1.0}});
    // At this rate the 10 of document 1002 is worth 50 in REAL.
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "USD"}, {"ACOTA_DATA_COTA", quoteDay}, {"ACOTA_VALOR_COTA", 5.0}});
    // Code 00001 exists as C, F and T, so a partner is identified by type and code together; a
    // join on the code alone would mix the three.
    const QList<QStringList> partners{{"C", "00001", "CLIENTE UM"}, {"C", "00002", "CLIENTE DOIS"},
                                      {"F", "00001", "FORNECEDOR UM"}, {"T", "00001", "TRANSPORTADORA"}};
    for (const QStringList& p : partners)
        db.insert("SUPAEMPR", {{"AEMPR_TIPO", p[0]}, {"AEMPR_CODIGO", p[1]}, {"AEMPR_NOME_ABREV", p[2]}});
    db.insert("GRLAAPLC", {{"AAPLC_CODIGO", "OBRA1"}, {"AAPLC_DESCRICAO", "Obra um"}});
    db.insert("GRLAAPLC", {{"AAPLC_CODIGO", "OBRA2"}, {"AAPLC_DESCRICAO", "Obra dois"}});
    db.insert("CATEGORIA", {{"Codigo", "01"}, {"Nome", "Vendas"}});
    db.insert("CATEGORIA", {{"Codigo", "02"}, {"Nome", "Serviços"}});
    db.insert("CATEGORIA", {{"Codigo", "03"}, {"Nome", "Fretes"}});

    // The reference number is the document number with a 5 in front: 1001 gives "51001". Starting
    // from a QString makes the plus join text, which two plain literals cannot do.
    auto rdoc = [&](const char* company, const char* number, const char* type, const char* code, const char* status,
                    const char* currency) {
        db.insert("DOCUMENTOR", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", number}, {"TipoEmpresa", type}, {"CodigoEmpresa", code},
                                 {"Status", status}, {"Emissao", t.addDays(-20)}, {"Chegada", t.addDays(-18)},
                                 {"Moeda", currency}, {"DocRef", "NF"}, {"NumRef", QString("5") + number},
                                 {"Historico", QString("VENDA ") + number}});
    };
    // The due date is given in days from today, negative for the past, and the scheduled date
    // falls one day after it. What only some instalments have, such as tax or settlement, comes in
    // through extra.
    auto rinst = [&](const char* company, const char* number, const char* parcela, int due, double value,
                     QVariantMap extra = {}) {
        QVariantMap v{{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                      {"Numero", number}, {"Parcela", parcela}, {"Emissao", t.addDays(-20)},
                      {"Vencimento", t.addDays(due)}, {"Programada", t.addDays(due + 1)}, {"Valor", value},
                      {"BancoCobranca", "001"}, {"AgenciaCobranca", "0001"}, {"ContaCobranca", "12345"},
                      {"CodigoCarteira", "01"}};
        // Inserting a map replaces keys that are already there, so extra can also override a
        // default above. Left empty it adds nothing, and the instalment has no receipt date.
        v.insert(extra);
        db.insert("PARCELAR", v);
    };
    rdoc("01", "1001", "C", "00001", "A ", "REAL");
    rinst("01", "1001", "01", -1, 100, {{"ValorIRRF", 1.0}});
    rinst("01", "1001", "02", 1, 200);
    // Due 10 days ago and received 8 days ago, which makes the 2 days late.
    rinst("01", "1001", "03", -10, 50,
          {{"Recebimento", t.addDays(-8)}, {"DoctoRecebimento", "DEP"}, {"NumeroRecebimento", "777"},
           {"BancoRecebimento", "237"}, {"AgenciaRecebimento", "0002"}, {"ContaRecebimento", "999"}});
    // Received on its due date. The receivables window test expects 1001/01 to 1001/03 and a total
    // of 350, so this 30 must stay out even when settled instalments are asked for.
    rinst("01", "1001", "04", -5, 30, {{"Recebimento", t.addDays(-5)}, {"DoctoRecebimento", "RECPARCAN"}});
    rdoc("01", "1002", "C", "00002", "A ", "USD");
    rinst("01", "1002", "01", 5, 10);
    // The next three documents are due today and differ in amount, so a filter that lets one
    // through shows in the total: this 70 would turn 350 into 420.
    rdoc("01", "1003", "C", "00001", "C ", "REAL");
    rinst("01", "1003", "01", 0, 70);
    rdoc("01", "1004", "F", "00001", "A ", "REAL");
    rinst("01", "1004", "01", 0, 80);
    rdoc("02", "1005", "C", "00001", "A ", "REAL");
    rinst("02", "1005", "01", 0, 90);

    // Repeats the due date of the instalment it splits, so due has to match the rinst call. The
    // lines of one instalment add up to its value: 60 and 40 make the 100 of 1001/01.
    auto ralloc = [&](const char* number, const char* parcela, const char* app, const char* cat, double value, int due) {
        db.insert("APLICACAOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", number}, {"Parcela", parcela}, {"CodigoAplicacao", app},
                                 {"CodigoCategoria", cat}, {"Valor", value}, {"Emissao", t.addDays(-20)},
                                 {"Vencimento", t.addDays(due)}});
    };
    ralloc("1001", "01", "OBRA1", "01", 60, -1);
    ralloc("1001", "01", "OBRA1", "02", 40, -1);
    ralloc("1001", "02", "OBRA1", "01", 200, 1);
    ralloc("1002", "01", "OBRA2", "01", 10, 5);
    // Tied to document 1001; the line number orders the texts within an instalment.
    auto robs = [&](const char* parcela, int line, const char* text) {
        db.insert("OBSERVACAOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                  {"Serie", "1"}, {"Numero", "1001"}, {"Parcela", parcela}, {"Linha", line},
                                  {"OBSERVACAO", text}});
    };
    robs("01", 1, "PRIMEIRA OBS");
    robs("01", 2, "SEGUNDA OBS");
    robs("02", 1, "OBS DA P02");
    db.insert("STATUSHCOB", {{"CODIGO", "01"}, {"DESCRICAO", "Contato realizado"}, {"ATIVO", "S"}});
    // Has no instalment in its key, so the entry belongs to document 1001 as a whole. Its STATUS
    // refers to the row inserted just above.
    db.insert("HistoricoR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                             {"Numero", "1001"}, {"REGISTRO", t.addDays(-3)}, {"HORA", "0930"}, {"CONTATO", "JOSE"},
                             {"ASSUNTO", "COBRANCA"}, {"HISTORICO", "LIGOU PARA O CLIENTE"}, {"MATRICULA", "ADMIN"},
                             {"CONCLUIDO", "N"}, {"STATUS", "01"}});

    // The partner is part of the key on this side, unlike in the receivables, where only the
    // document row carries it.
    auto pdoc = [&](const char* doc, const char* number, const char* type, const char* code, const char* status,
                    bool authorised) {
        QVariantMap v{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", type}, {"CodigoEmpresa", code},
                      {"CodigoDocumento", doc}, {"Serie", "1"}, {"Numero", number}, {"Status", status},
                      {"Emissao", t.addDays(-15)}, {"Moeda", "REAL"}, {"Historico", QString("COMPRA ") + number}};
        // Without authorisation the column is left out of the insert instead of being given a
        // false value.
        if (authorised)
            v.insert("Autorizacao", t.addDays(-1));
        db.insert("DOCUMENTOP", v);
    };
    // The instalment is fixed at "01", so a document can have one instalment through this lambda.
    // The account columns named for receipts are filled on open instalments here, so they do not
    // mark a settlement.
    auto pinst = [&](const char* doc, const char* number, const char* type, const char* code, int due, double value,
                     QVariantMap extra = {}) {
        QVariantMap v{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", type}, {"CodigoEmpresa", code},
                      {"CodigoDocumento", doc}, {"Serie", "1"}, {"Numero", number}, {"Parcela", "01"},
                      {"Emissao", t.addDays(-15)}, {"Vencimento", t.addDays(due)}, {"Valor", value},
                      {"BancoRecebimento", "341"}, {"AgenciaRecebimento", "0100"}, {"ContaRecebimento", "5555"},
                      {"CodigoCarteira", "02"}};
        v.insert(extra);
        db.insert("PARCELAP", v);
    };
    pdoc("NF", "2001", "F", "00001", "A ", true);
    // Gross 300 with 3 withheld leaves 297 net.
    pinst("NF", "2001", "F", "00001", 3, 300, {{"ValorRURAL", 3.0}});
    pdoc("NF", "2002", "F", "00001", "T ", true);
    pinst("NF", "2002", "F", "00001", 3, 400);
    pdoc("CTE", "3001", "T", "00001", "A ", false);
    pinst("CTE", "3001", "T", "00001", -2, 80);
    pdoc("NF", "2003", "C", "00002", "A ", false);
    pinst("NF", "2003", "C", "00002", 7, 10);
    // One line carries the whole 300, with the same due date, 3 days ahead, as the instalment.
    db.insert("APLICACAOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                             {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "2001"},
                             {"Parcela", "01"}, {"CodigoAplicacao", "OBRA1"}, {"CodigoCategoria", "03"}, {"Valor", 300.0},
                             {"Emissao", t.addDays(-15)}, {"Vencimento", t.addDays(3)}});
}

} // namespace fin::test
