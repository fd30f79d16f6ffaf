/*
 * Pins the clock and fills a new database with a few documents whose dates and amounts let tests
 * state exact results. fillMonthlyLedger() sets the time from monthlyNow() and the session's
 * company and currency, then inserts the lookup rows, then each document followed by its
 * instalments. The pinned clock outlives the database, so a test has to clear it when done.
 * Expected figures in the tests add up these rows, so a changed or added row moves them.
 */
#pragma once
// A small ledger for the monthly matrix, band, ranking and index windows, on a
// pinned clock: Sunday 15/03/2026 10:30:15. Company 01 unless said, currency
// REAL unless said; USD quotes 5 from 01/01/2025 and 6 from 01/03/2026.
//
// receivables (DUP 1):
//   1001 C 00001 "CLIENTE UM" (legal entity, CNPJ root 12345678):
//        01 open, due 31/03 23:59:59, 100, portfolio 001/01 (free), account 001/0001/111 (internal, cash flow)
//        02 open, due 01/04 00:00:00, 20, portfolio 001/02 (discount), in PARCCARTDESC
//        03 due 10/01, settled 20/01, 50, account 001/0001/222 (external, not cash flow)
//        04 due 10/02, settled 10/02 by "RECPARCAN ", 30
//        allocations of 01: OBRA1 / category 01 60, OBRA2 / category 02 40
//   1002 C 00002 "O'BRIEN & CIA" (USD, legal entity, same CNPJ root):
//        01 open, due 15/02, 10; 02 open, due 05/03, 10; issued 01/01 (terms 45 and 63 days)
//   1003 C 00001, status "C ": open, due 10/03, 70               -> never in a position
//   1004 C 00003 "JOAO PESSOA" (natural person): 01 open, due 14/03 (1 day late), 5
//   company 02: 1005 C 00001, open, due 01/03, 90                 -> only with "Grupo"
// payables (NF 1):
//   2001 F 00001 "FORNECEDOR UM": 01 open, due 20/03, 300; 02 paid 12/03 due 02/03, 40
//   2002 F 00001, status "T ": open, due 20/03, 400               -> never
#include "support/Fixture.h"

#include "db/Clock.h"
#include "services/SessionParams.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>

namespace fin::test {

// The time of day matters to whole-day counts: an instalment due on 14/03 at 00:00 is 34 and a
// half hours past due at this moment and must count as 1 day late.
inline QDateTime monthlyNow()
{
    return QDateTime(QDate(2026, 3, 15), QTime(10, 30, 15));
}

// Expects an empty database: a second call on the same one would insert the same rows again.
inline void fillMonthlyLedger(const TempDatabase& db)
{
    setFixedClock(monthlyNow());
    SessionParams& s = session();
    s.CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    s.CompanyShortName = QStringLiteral("TESTE");
    s.DefaultCurrency = QStringLiteral("REAL");
    db.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "EMPRESA DE TESTE LTDA"}, {"NomeAbrev", "TESTE"}});
    db.insert("EMPRESA", {{"Codigo", "02"}, {"Nome", "SEGUNDA EMPRESA SA"}, {"NomeAbrev", "SEGUNDA"}});
    for (const char* c : {"01", "02"})
        db.insert("PERMISSAO", {{"CodigoEmp", c}, {"Matricula", "ADMIN"}});
    for (const char* m : {"REAL", "USD"})
        db.insert("GRLAMOED", {{"AMOED_CODIGO", m}, {"AMOED_DESCRICAO", m}});
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "REAL"}, {"ACOTA_DATA_COTA", "20250101"}, {"ACOTA_VALOR_COTA", 1.0}});
    // A rate holds from its date until the next one: USD 10 due on 15/02 converts at 5 to 50, USD
    // 10 due on 05/03 at 6 to 60.
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "USD"}, {"ACOTA_DATA_COTA", "20250101"}, {"ACOTA_VALOR_COTA", 5.0}});
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "USD"}, {"ACOTA_DATA_COTA", "20260301"}, {"ACOTA_VALOR_COTA", 6.0}});
    // Fields are type, code, name, CNPJ and person flag. The CNPJ has a 0 before its 14 digits, so
    // the root is digits 2 to 9; the first two clients share 12345678 and rank as one legal
    // entity. Code 00001 exists under both C and F, so a partner is identified only by type and
    // code together.
    const QList<QStringList> partners{{"C", "00001", "CLIENTE UM", "012345678000199", " "},
                                      {"C", "00002", "O'BRIEN & CIA", "012345678000280", " "},
                                      {"C", "00003", "JOAO PESSOA", "000000000000000", "F"},
                                      {"F", "00001", "FORNECEDOR UM", "099999999000100", " "}};
    for (const QStringList& p : partners)
        db.insert("SUPAEMPR", {{"AEMPR_TIPO", p[0]}, {"AEMPR_CODIGO", p[1]}, {"AEMPR_NOME_ABREV", p[2]},
                               {"AEMPR_RAZAO_SOCIAL", p[2] + " LTDA"}, {"AEMPR_CGC", p[3]}, {"AEMPR_CGC_CPF", p[4]}});
    db.insert("GRLAAPLC", {{"AAPLC_CODIGO", "OBRA1"}, {"AAPLC_DESCRICAO", "Obra um"}});
    db.insert("GRLAAPLC", {{"AAPLC_CODIGO", "OBRA2"}, {"AAPLC_DESCRICAO", "Obra dois"}});
    // Category and class share the codes 01 and 02, so in a result only the name tells which of
    // the two it was grouped by.
    db.insert("CATEGORIA", {{"Codigo", "01"}, {"Nome", "Vendas"}, {"CLASSE", "01"}});
    db.insert("CATEGORIA", {{"Codigo", "02"}, {"Nome", "Serviços"}, {"CLASSE", "02"}});
    db.insert("CLASSECATEGORIA", {{"Codigo", "01"}, {"Nome", "Receitas"}});
    db.insert("CLASSECATEGORIA", {{"Codigo", "02"}, {"Nome", "Outras receitas"}});
    db.insert("CARTEIRA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "01"}, {"Descricao", "Simples"},
                           {"DESCONTO", "N"}, {"CAUCAO", "N"}, {"GARANTIA", "N"}});
    db.insert("CARTEIRA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "02"}, {"Descricao", "Descontada"},
                           {"DESCONTO", "S"}, {"CAUCAO", "N"}, {"GARANTIA", "N"}});
    db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "0001"}, {"Codigo", "111"},
                        {"FLUXOCAIXA", "1"}, {"INTERNA", "1"}});
    db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "0001"}, {"Codigo", "222"},
                        {"FLUXOCAIXA", "0"}, {"INTERNA", "0"}});

    const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int sec = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, mi, sec));
    };
    auto rdoc = [&](const char* company, const char* number, const char* code, const char* status, const char* currency,
                    const QDateTime& issued) {
        db.insert("DOCUMENTOR", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", number}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", code},
                                 {"Status", status}, {"Emissao", issued}, {"Competencia", issued}, {"Moeda", currency},
                                 {"Historico", QString("VENDA ") + number}});
    };
    // Makes an open instalment unless extra brings a Recebimento. Currency, status and partner are
    // kept on the document, so each call needs an rdoc with the same company and number.
    auto rinst = [&](const char* company, const char* number, const char* parcela, const QDateTime& issued,
                     const QDateTime& due, double value, QVariantMap extra = {}) {
        QVariantMap v{{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                      {"Numero", number}, {"Parcela", parcela}, {"Emissao", issued}, {"Vencimento", due},
                      {"Programada", due}, {"Valor", value}, {"BancoCobranca", "001"}, {"AgenciaCobranca", "0001"},
                      {"ContaCobranca", "111"}, {"CodigoCarteira", "01"}};
        // insert() replaces a key that is already there, so extra can override a default, as
        // CodigoCarteira 02 does, or add a column, as Recebimento does.
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v.insert(it.key(), it.value());
        db.insert("PARCELAR", v);
    };
    const QDateTime jan1 = at(2026, 1, 1);
    rdoc("01", "1001", "00001", "A ", "REAL", jan1);
    // Due one second before the next instalment, yet 89 days after issue against 90, so the two
    // fall in different bands and different months.
    rinst("01", "1001", "01", jan1, at(2026, 3, 31, 23, 59, 59), 100);
    rinst("01", "1001", "02", jan1, at(2026, 4, 1), 20, {{"CodigoCarteira", "02"}});
    rinst("01", "1001", "03", jan1, at(2026, 1, 10), 50,
          {{"Recebimento", at(2026, 1, 20)}, {"DoctoRecebimento", "DEP"}, {"ContaCobranca", "222"}});
    // Settled by a cancelling document: it counts by due date, where the client totals 100 + 20 +
    // 50 + 30 = 200, but not by settlement, where only the 50 remains.
    rinst("01", "1001", "04", jan1, at(2026, 2, 10), 30, {{"Recebimento", at(2026, 2, 10)}, {"DoctoRecebimento", "RECPARCAN"}});
    db.insert("PARCCARTDESC", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                               {"Numero", "1001"}, {"Parcela", "02"}});
    // The parts add up to the instalment's 100. No other instalment has allocations, so the
    // ranking by category totals 100,00 where the one by partner has 315,00.
    for (const auto& [app, cat, value] : {std::tuple{"OBRA1", "01", 60.0}, std::tuple{"OBRA2", "02", 40.0}})
        db.insert("APLICACAOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", "1001"}, {"Parcela", "01"}, {"CodigoAplicacao", app},
                                 {"CodigoCategoria", cat}, {"Valor", value}, {"Emissao", jan1},
                                 {"Vencimento", at(2026, 3, 31, 23, 59, 59)}});
    rdoc("01", "1002", "00002", "A ", "USD", jan1);
    rinst("01", "1002", "01", jan1, at(2026, 2, 15), 10);
    rinst("01", "1002", "02", jan1, at(2026, 3, 5), 10);
    // Its instalment is 5 days late and would raise the open delays from 3 to 4 if the status did
    // not keep it out.
    rdoc("01", "1003", "00001", "C ", "REAL", jan1);
    rinst("01", "1003", "01", jan1, at(2026, 3, 10), 70);
    rdoc("01", "1004", "00003", "A ", "REAL", jan1);
    rinst("01", "1004", "01", jan1, at(2026, 3, 14), 5);
    // Open, 14 days late and for a client that company 01 also has, so only the company code keeps
    // it out of that client's figures.
    rdoc("02", "1005", "00001", "A ", "REAL", jan1);
    rinst("02", "1005", "01", jan1, at(2026, 3, 1), 90);

    auto pdoc = [&](const char* number, const char* status) {
        db.insert("DOCUMENTOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                                 {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", number},
                                 {"Status", status}, {"Emissao", at(2026, 2, 1)}, {"Chegada", at(2026, 2, 2)},
                                 {"Competencia", at(2026, 2, 1)}, {"Moeda", "REAL"}});
    };
    // Unlike rinst, this writes the partner into the instalment too and sets no bank, account or
    // portfolio.
    auto pinst = [&](const char* number, const char* parcela, const QDateTime& due, double value, QVariantMap extra = {}) {
        QVariantMap v{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                      {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", number}, {"Parcela", parcela},
                      {"Emissao", at(2026, 2, 1)}, {"Vencimento", due}, {"Programada", due}, {"Valor", value}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v.insert(it.key(), it.value());
        db.insert("PARCELAP", v);
    };
    pdoc("2001", "A ");
    pinst("2001", "01", at(2026, 3, 20), 300);
    pinst("2001", "02", at(2026, 3, 2), 40, {{"Recebimento", at(2026, 3, 12)}, {"DoctoRecebimento", "DEP"}});
    pdoc("2002", "T ");
    // Same issue and due dates as 2001/01, so counting it would turn that band of the terms from 1
    // / 300,00 into 2 / 700,00.
    pinst("2002", "01", at(2026, 3, 20), 400);
}

} // namespace fin::test
