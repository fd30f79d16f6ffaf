/*
 * Fills a test database with a small, fully known ledger whose dates are offsets from the current
 * day of the clock. The clock must therefore be fixed before the fill, and stay so while results
 * are compared. The fill first sets the names and the default currency in the shared session, then
 * writes companies, currencies, quotes and partners, then documents with their instalments, and
 * last the allocation lines, batches and cheques that point to them by key. Tests may add rows of
 * their own afterwards, but their expected results count on the ones written here.
 */
#pragma once
// A small ledger for the valued and selected positions, dated from the fixed
// day T of the tests (setFixedClock), company 01, unit MATRIZ, REAL unless said:
//
// receivables:
//   DUP 1 5001 (C 00001): 01 open, due T-10, 1000, 0.1 % a day, fine 2 %;
//       02 open, due T, 500, discount 5.00 + 2 %; 03 settled T-2 by "DEP" 777, 300,
//       charged interest 3, fine 1; 04 settled by "RECPARCAN " on T-4, 40
//   DUP 1 5002 (C 00002, USD: 5 from T-30, 6 from T+5): 01 open, due T+10, 100
//   DUP 1 5003 (C 00001, status "C ", cancelled on T-5): 01 and 02 settled by "RECCAN    " on T-5
//   DUP 1 5004 (C 00001, issued T+1): 01 open, due T-1, 70      -> not yet issued at T
//   company 02: one open instalment                            -> other company
//   allocation lines: 5001/01 OBRA1/01 600 + OBRA2/02 400; 5001/02 OBRA2/02 500
// payables:
//   NF 1 6001 (F 00001): 01 open, due T-3, 2000, 0.2 % a day, RURAL 4.60;
//       02 open, due T+5, 500, 1 % discount, in a batch printed T and a cheque
//       printed T+2, stored discount 3, interest 7, fine 11    -> linked once
//       allocation line 6001/01 OBRA1/03 2000
//   NF 1 6002 (F 00001, status "T "): 01 open, due T, 80
//   NF 1 6003 (F 00001, status "  "): 01 open, due T+1, 90, in a batch printed T+1
#include "support/Fixture.h"

#include "db/Clock.h"
#include "services/SessionParams.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>

namespace fin::test {

// Reads the clock on each call rather than keeping a date, so rows that a test adds later agree
// with the ledger only while the clock stands still.
inline QDate forecastToday()
{
    return clockNow().date();
}

// Meant for an empty database, once per database: the keys are fixed, so a second call would write
// the same rows again.
inline void fillForecastLedger(const TempDatabase& db)
{
    const QDate t = forecastToday();
    // Days from T, at midnight unless an hour is given: with T on 15 March, at(-2, 10) is 13
    // March, 10:00.
    const auto at = [&t](int days, int hour = 0) { return QDateTime(t.addDays(days), QTime(hour, 0)); };
    // The session is shared by the whole program and is not put back afterwards; each fill sets
    // the same three values again.
    SessionParams& s = session();
    s.CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    s.CompanyShortName = QStringLiteral("TESTE");
    s.DefaultCurrency = QStringLiteral("REAL");
    for (const char* c : {"01", "02"})
        db.insert("EMPRESA", {{"Codigo", c}, {"Nome", "EMPRESA DE TESTE LTDA"}, {"NomeAbrev", "TESTE"}});
    for (const char* m : {"REAL", "USD"})
        db.insert("GRLAMOED", {{"AMOED_CODIGO", m}, {"AMOED_DESCRICAO", m}});
    // The day is stored as yyyyMMdd text, whose order as text is also the order of the dates.
    const auto quote = [&](const char* currency, int day, double rate) {
        db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", currency},
                               {"ACOTA_DATA_COTA", t.addDays(day).toString(QStringLiteral("yyyyMMdd"))},
                               {"ACOTA_VALOR_COTA", rate}});
    };
    quote("REAL", -30, 1.0);
    quote("USD", -30, 5.0);
    // Lies between T and the due date of 5002, so the choice of day shows in the result: its 100
    // USD make 500 at the quote of T and 600 at the quote of T+10.
    quote("USD", 5, 6.0);
    // The last column holds twelve digits; the insert puts "0" before and "99" after, which makes
    // 001234567000199 for the first customer. The two customers share the base 01234567 and differ
    // after it, while the supplier has a base of its own.
    const QList<QStringList> partners{{"C", "00001", "CLIENTE UM", "012345670001"},
                                      {"C", "00002", "CLIENTE DOIS", "012345670002"},
                                      {"F", "00001", "FORNECEDOR UM", "098765430001"}};
    for (const QStringList& p : partners)
        db.insert("SUPAEMPR", {{"AEMPR_TIPO", p[0]}, {"AEMPR_CODIGO", p[1]}, {"AEMPR_NOME_ABREV", p[2]},
                               {"AEMPR_RAZAO_SOCIAL", p[2] + " LTDA"}, {"AEMPR_CGC", "0" + p[3] + "99"}});

    // Writes the head of a document, for either side. The reference text is the same on all of
    // them, so only the reference number, "7" and the number, tells them apart: 75001 for 5001.
    auto doc = [&](const char* table, const char* company, const char* type, const char* number, const char* ptype,
                   const char* pcode, const char* status, const char* currency, int issued) {
        db.insert(table, {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", type},
                          {"Serie", "1"}, {"Numero", number}, {"TipoEmpresa", ptype}, {"CodigoEmpresa", pcode},
                          {"Status", status}, {"Emissao", at(issued)}, {"Chegada", at(issued + 1)},
                          {"Moeda", currency}, {"DocRef", "PEDIDO-REFERENCIA-01"}, {"NumRef", QString("7") + number},
                          {"Historico", QString("HISTORICO ") + number}});
    };
    // Writes one instalment; an entry in extra replaces the default of the same name. The issue
    // date is T-40 whatever the document says, so for 5004 only the document shows the issue at
    // T+1.
    auto inst = [&](const char* table, const char* company, const char* type, const char* number, const char* ptype,
                    const char* pcode, const char* parcela, int due, double value, QVariantMap extra = {}) {
        QVariantMap v{{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", type}, {"Serie", "1"},
                      {"Numero", number}, {"Parcela", parcela}, {"Emissao", at(-40)}, {"Vencimento", at(due)},
                      {"Programada", at(due + 1)}, {"Valor", value}, {"BancoCobranca", "001"},
                      {"AgenciaCobranca", "0001"}, {"ContaCobranca", "12345"}, {"CodigoCarteira", "01"}};
        // Only payable instalments carry the partner themselves, as part of their key. For a
        // receivable the two partner arguments are not stored, and the partner is found through
        // the document.
        if (QLatin1String(table) == QLatin1String("PARCELAP"))
            v.insert({{"TipoEmpresa", ptype}, {"CodigoEmpresa", pcode}});
        v.insert(extra);
        db.insert(table, v);
    };
    // Bank, branch and account of the receipt differ from the collecting ones in inst(), 237
    // against 001, so a selection that reads the wrong set gives another result.
    const auto settled = [&](int day, const char* by, const char* number = "777") {
        return QVariantMap{{"Recebimento", at(day, 10)}, {"DoctoRecebimento", by}, {"NumeroRecebimento", number},
                           {"BancoRecebimento", "237"}, {"AgenciaRecebimento", "0002"}, {"ContaRecebimento", "999"}};
    };

    // Instalment 01 is ten days late: simple interest of 0.1 % a day on 1000 comes to 10, and the
    // 2 % fine to 20.
    doc("DOCUMENTOR", "01", "DUP", "5001", "C", "00001", "A ", "REAL", -40);
    inst("PARCELAR", "01", "DUP", "5001", "C", "00001", "01", -10, 1000,
         {{"PercentualJurosP", 0.1}, {"PercentualMultaP", 2.0}});
    // Due on T itself, so not a day late; the discounts are 5.00 and 2 % of 500, together 15.
    inst("PARCELAR", "01", "DUP", "5001", "C", "00001", "02", 0, 500,
         {{"ValorDescontoP", 5.0}, {"PercentualDesctP", 2.0}, {"PercentualJurosP", 1.0}});
    QVariantMap charged = settled(-2, "DEP");
    charged.insert({{"ValorJuros", 3.0}, {"ValorMulta", 1.0}});
    inst("PARCELAR", "01", "DUP", "5001", "C", "00001", "03", -4, 300, charged);
    // The blank at the end belongs to the value, which is ten characters long like the "RECCAN
    // " below; keep it when editing.
    inst("PARCELAR", "01", "DUP", "5001", "C", "00001", "04", -6, 40, settled(-4, "RECPARCAN "));
    doc("DOCUMENTOR", "01", "DUP", "5002", "C", "00002", "A ", "USD", -40);
    inst("PARCELAR", "01", "DUP", "5002", "C", "00002", "01", 10, 100);
    doc("DOCUMENTOR", "01", "DUP", "5003", "C", "00001", "C ", "REAL", -40);
    // One instalment fell due three days before the cancellation and the other would have thirteen
    // days after it, so both an overdue and a coming one are covered.
    inst("PARCELAR", "01", "DUP", "5003", "C", "00001", "01", -8, 60, settled(-5, "RECCAN    ", ""));
    inst("PARCELAR", "01", "DUP", "5003", "C", "00001", "02", 8, 60, settled(-5, "RECCAN    ", ""));
    doc("DOCUMENTOR", "01", "DUP", "5004", "C", "00001", "A ", "REAL", 1);
    // By its due date this one would already be overdue at T; the later issue date of its document
    // is the only sign that it did not exist yet.
    inst("PARCELAR", "01", "DUP", "5004", "C", "00001", "01", -1, 70);
    // Repeats type, series, number and customer of the document in company 01, so a read that
    // forgets the company mixes the two.
    doc("DOCUMENTOR", "02", "DUP", "5001", "C", "00001", "A ", "REAL", -40);
    inst("PARCELAR", "02", "DUP", "5001", "C", "00001", "01", -1, 11);
    // Writes one allocation line in company 01. The amounts add up to the instalment they split,
    // 600 and 400 for the 1000 of 5001/01, so keep the sums equal when changing a value.
    const auto line = [&](const char* table, const char* number, const char* parcela, const char* app,
                          const char* cat, double value, int due) {
        QVariantMap v{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                      {"Numero", number}, {"Parcela", parcela}, {"CodigoAplicacao", app}, {"CodigoCategoria", cat},
                      {"Valor", value}, {"Emissao", at(-40)}, {"Vencimento", at(due)}};
        // Replaces the "DUP" set above and adds the supplier, as payable lines are keyed by
        // partner too.
        if (QLatin1String(table) == QLatin1String("APLICACAOP"))
            v.insert({{"CodigoDocumento", "NF"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"}});
        db.insert(table, v);
    };
    line("APLICACAOR", "5001", "01", "OBRA1", "01", 600, -10);
    line("APLICACAOR", "5001", "01", "OBRA2", "02", 400, -10);
    line("APLICACAOR", "5001", "02", "OBRA2", "02", 500, 0);
    line("APLICACAOP", "6001", "01", "OBRA1", "03", 2000, -3);
    db.insert("OBSERVACAOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                              {"Serie", "1"}, {"Numero", "5001"}, {"Parcela", "01"}, {"Linha", 1},
                              {"OBSERVACAO", "COBRAR COM JUROS"}});

    doc("DOCUMENTOP", "01", "NF", "6001", "F", "00001", "A ", "REAL", -40);
    inst("PARCELAP", "01", "NF", "6001", "F", "00001", "01", -3, 2000,
         {{"PercentualJurosP", 0.2}, {"ValorRURAL", 4.6}});
    // Besides the 1 % discount, which is 5 on 500, it has stored amounts of 3, 7 and 11; all
    // differ, so a mix-up of the columns shows in the totals.
    inst("PARCELAP", "01", "NF", "6001", "F", "00001", "02", 5, 500,
         {{"PercentualDesctP", 1.0}, {"ValorDesconto", 3.0}, {"ValorJuros", 7.0}, {"ValorMulta", 11.0}});
    doc("DOCUMENTOP", "01", "NF", "6002", "F", "00001", "T ", "REAL", -40);
    inst("PARCELAP", "01", "NF", "6002", "F", "00001", "01", 0, 80);
    doc("DOCUMENTOP", "01", "NF", "6003", "F", "00001", "  ", "REAL", -40);
    inst("PARCELAP", "01", "NF", "6003", "F", "00001", "01", 1, 90);
    // The eight columns that identify a payable instalment. Batches and cheques find theirs by
    // these values, so they must match what inst() wrote.
    const auto key = [](const char* number, const char* parcela) {
        return QVariantMap{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                           {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"},
                           {"Numero", number}, {"Parcela", parcela}};
    };
    QVariantMap batch = key("6001", "02");
    batch.insert({{"Bordero", "B1"}, {"linha", 1}, {"Impressao", at(0, 16)}});
    db.insert("BORDERO", batch);
    // The same instalment as in the batch above: a list with one row per link would count its 500
    // twice.
    QVariantMap cheque = key("6001", "02");
    cheque.insert({{"CodigoBanco", "001"}, {"CodigoAgencia", "0001"}, {"CodigoConta", "12345"}, {"CHEQUE", "10"},
                   {"linha", 1}, {"Impressao", at(2, 9)}});
    db.insert("CHEQUE", cheque);
    // Printed at 09:00 on the day after T, so as of T this batch has not been printed yet.
    QVariantMap later = key("6003", "01");
    later.insert({{"Bordero", "B2"}, {"linha", 1}, {"Impressao", at(1, 9)}});
    db.insert("BORDERO", later);
}

} // namespace fin::test
