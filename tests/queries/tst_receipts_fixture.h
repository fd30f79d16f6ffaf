/*
 * Fills an empty database with one fixed ledger small enough to check by hand, and sets the
 * session fields that go with it. fillReceiptsLedger writes the lookup rows first, then the
 * receivables, then the payables; its local lambdas supply the repeated key columns, so each call
 * shows only what is particular to that row. Remittance and return rows of both sides draw on one
 * running counter, so adding one in the middle renumbers those after it. Rows are inserted without
 * looking for existing ones, so it expects to run once on a fresh TempDatabase. Tests compare
 * exact sums and messages, so a changed amount, date or status here can break tests elsewhere.
 */
#pragma once
// A small ledger for the receipt, payment and reconciliation windows, around
// a fixed Friday, 15/03/2024 (tests pin the clock there). Company 01, unit
// MATRIZ, default currency REAL, USD at 5.
//
// receivables (DUP series 1):
//   1001 (C 00001, issued 20/02): 01 100 due 01/03 settled 05/03 23:59:59 by DEP 0000000777 at 237/0002/999,
//        interest 2, fine 1, IRRF 1,50 (four days late); lines 60 category 01 and 40 category 02 (advance)
//        02 200 due 10/03 settled on it 10/03 23:59:59 by DEP 0000000778 (not late); 03 50 settled 11/03 00:00 (past
//        the range); 04 30 settled 05/03 by RECPARCAN (never a receipt); 05 20 settled 25/02 (before the period)
//   1002 (C 00002, USD, issued 05/03): 01 10 settled 06/03 by RET-BANCAR (not posted to the ledger), bank
//        reference 1000000002 remitted ("REMESSB   ") and settled by the bank
//   1003 (C 00001, status "C "): 01 70 settled 05/03           -> never listed
//   1004 (C 00001, issued 01/03): 01 40 open, reference 1000000004 remitted and accepted ("ENTRADA AC")
//   notes: debit 3 against 1001/01 (interest difference 1), credit 3 against 1001/02, debit 9 against
//          1003/01 (cancelled document), credit 4 against 1001/09 (no such instalment); 1001/01 moved 12/03
// payables (F 00001 unless said):
//   NF 2001 01 300 settled 06/03 by CHEQUE 0000000010 (effective) at 341/0100/5555; line category 01
//   NF 2002 01 80 open, in cheque 0000000012 printed and not effective, made out to the bank (no bearer)
//   NF 2003 01 120 settled 07/03 by BORDERO 0000000021 at 202/0345/22001-3 (a bank without a currency);
//        line category 02 (advance; the supplier has no advance account)
//   NF 2004 01 40 settled 08/03 by CRED-CONTA 0000000031
//   NF 2005 01 60 open, no instrument; NF 2006 (status "T ") 01 35 open
//   NF 2007 01 90 open, reference 2000000007 remitted and accepted; NF 2008 01 25 settled 09/03 by
//        RET-BANCAP, reference 2000000008 accepted then settled (two returns); NF 2009 01 15 open,
//        remitted (2000000009) with no return yet
//   cancelled documents: CHEQUE 0000000011 at 341 (55), BORDERO 0000000020 at 202 (70), CRED-CONTA 0000000030 (15)
// ledger: chart 0001 masked "9.9.9.99.99999"; C 00001 and C 00002 on 1120100001, F 00001 on 2110100001;
//   "AD" default bank 101 agency 0001; only C 00001 has an advance account (ledger 2110300001)
#include "support/Fixture.h"

#include "services/SessionParams.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>
#include <tuple>

namespace fin::test {

// Midnight and March are the defaults, so receiptsAt(6) is 06/03/2024 00:00 and receiptsAt(20, 2)
// is 20/02/2024 00:00. Pass a time to place a settlement late in its day.
inline QDateTime receiptsAt(int day, int month = 3, QTime time = QTime(0, 0))
{
    return QDateTime(QDate(2024, month, day), time);
}

// Passing false for advanceDefault leaves out just the "AD" row of CONTAPADRAO. The advance
// account of C 00001 in CONTA is still written, so a test can tell a missing default from a
// missing account.
inline void fillReceiptsLedger(const TempDatabase& db, bool advanceDefault = true)
{
    // These fields belong to the shared session, not to the database, so they are overwritten on
    // each call and outlive db. The mask here must stay equal to the MASCARA written to
    // PARAMCONTABIL below.
    SessionParams& s = session();
    s.CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    s.CompanyShortName = QStringLiteral("TESTE");
    s.DefaultCurrency = QStringLiteral("REAL");
    s.AccountMask = QStringLiteral("9.9.9.99.99999");
    db.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "EMPRESA DE TESTE LTDA"}, {"NomeAbrev", "TESTE"}});
    db.insert("PERMISSAO", {{"CodigoEmp", "01"}, {"Matricula", "ADMIN"}});
    for (const char* m : {"REAL", "USD"})
        db.insert("GRLAMOED", {{"AMOED_CODIGO", m}, {"AMOED_DESCRICAO", m}});
    // One rate per currency, dated before every document and settlement in the ledger, so a lookup
    // of the latest rate up to a date finds one for any of them. At 5, the 10 USD of 1002/01 are
    // worth 50 REAL.
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "REAL"}, {"ACOTA_DATA_COTA", "20240101"}, {"ACOTA_VALOR_COTA", 1.0}});
    db.insert("GRLACOTA", {{"ACOTA_MOEDA_COTA", "USD"}, {"ACOTA_DATA_COTA", "20240101"}, {"ACOTA_VALOR_COTA", 5.0}});
    const QList<QStringList> partners{{"C", "00001", "CLIENTE UM", "Cliente Um Ltda.", "1120100001"},
                                      {"C", "00002", "CLIENTE DOIS", "Cliente Dois S.A.", "1120100001"},
                                      {"F", "00001", "FORNECEDOR UM", "Fornecedor Um Ltda.", "2110100001"}};
    // Both customers share one ledger account, so totals by account add them together while totals
    // by partner keep them apart.
    for (const QStringList& p : partners)
        db.insert("SUPAEMPR", {{"AEMPR_TIPO", p[0]}, {"AEMPR_CODIGO", p[1]}, {"AEMPR_NOME_ABREV", p[2]},
                               {"AEMPR_RAZAO_SOCIAL", p[3]}, {"AEMPR_CONTA", p[4]}});
    for (const QStringList& b : QList<QStringList>{{"237", "REAL"}, {"341", "REAL"}, {"202", ""}, {"101", "REAL"}})
        db.insert("BANCO", {{"CodigoEmp", "01"}, {"Codigo", b[0]}, {"Nome", "BANCO " + b[0]}, {"Moeda", b[1]}});
    // Contabiliza decides whether settlements by that document type are posted. With "N" on
    // RET-BANCAR and RECPARCAN, the receipts of 1002/01 and 1001/04 stay out of ledger movement,
    // leaving those made by DEP.
    for (const QStringList& d : QList<QStringList>{{"DEP", "S"}, {"RET-BANCAR", "N"}, {"RECPARCAN", "N"},
                                                   {"CHEQUE", "S"}, {"BORDERO", "S"}, {"CRED-CONTA", "S"}, {"RET-BANCAP", "S"}})
        db.insert("DOCUMENTO", {{"CodigoEmp", "01"}, {"Codigo", d[0]}, {"Nome", d[0]}, {"Contabiliza", d[1]}});
    // PERMADIANT is what separates ordinary lines from advances: "N" for category 01, "S" for
    // category 02. The advance cases below depend on category 02 keeping its "S".
    db.insert("CATEGORIA", {{"Codigo", "01"}, {"Nome", "Vendas"}, {"PERMADIANT", "N"}});
    db.insert("CATEGORIA", {{"Codigo", "02"}, {"Nome", "Adiantamentos"}, {"PERMADIANT", "S"}});
    db.insert("PARAMCONTABIL", {{"CodigoEmp", "01"}, {"PLANOATUAL", "0001"}, {"MASCARA", "9.9.9.99.99999"}});
    // Account codes are stored as ten plain digits, which the mask groups as 1, 1, 1, 2 and 5:
    // 1120100001 is shown as 1.1.2.01.00001.
    for (const QStringList& a : QList<QStringList>{{"1120100001", "Clientes nacionais"}, {"2110100001", "Fornecedores"},
                                                   {"2110300001", "Adiantamentos de clientes"}})
        db.insert("PLANODETALHE", {{"CodigoEmp", "01"}, {"CodigoPlano", "0001"}, {"CodigoConta", a[0]}, {"Descricao", a[1]}});
    // The default gives a bank and an agency with a blank account. The CONTA row that follows uses
    // the same 101/0001, and its code C00001 is the partner type followed by the partner code, so
    // the two rows must change together.
    if (advanceDefault)
        db.insert("CONTAPADRAO", {{"CodigoEmp", "01"}, {"Tipo", "AD"}, {"CodigoBanco", "101"}, {"CodigoAgencia", "0001"},
                                  {"CodigoConta", ""}});
    db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "101"}, {"CodigoAgencia", "0001"}, {"Codigo", "C00001"},
                        {"Descricao", "Adiantamento CLIENTE UM"}, {"CONTACONTABIL", "2110300001"}});

    // Status is two characters wide, the letter followed by a space, and is written that way for
    // every document.
    auto rdoc = [&](const char* number, const char* code, const char* status, const char* currency, const QDateTime& issue) {
        db.insert("DOCUMENTOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", number}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", code},
                                 {"Status", status}, {"Emissao", issue}, {"Moeda", currency},
                                 {"Historico", QString("VENDA ") + number}, {"CODIGOMATRICULA", "ADMIN"}});
    };
    // Entries in extra replace the defaults, because inserting a map overwrites equal keys.
    // Emissao is 20/02 for every instalment unless extra says otherwise, while rdoc takes its own
    // date: document 1004 is issued 01/03 and its instalment still carries 20/02.
    auto rinst = [&](const char* number, const char* parcela, const QDateTime& due, double value, QVariantMap extra = {}) {
        QVariantMap v{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                      {"Numero", number}, {"Parcela", parcela}, {"Emissao", receiptsAt(20, 2)}, {"Vencimento", due},
                      {"Valor", value}, {"BancoCobranca", "237"}, {"AgenciaCobranca", "0002"}, {"ContaCobranca", "999"},
                      {"CodigoCarteira", "01"}};
        v.insert(extra);
        // A settled instalment moves on its settlement date unless the caller gave a Movimento. So
        // 1001/02 moves on 10/03, 1001/01 keeps its explicit 12/03, and the open 1004/01 gets no
        // Movimento at all.
        if (v.contains("Recebimento") && !v.contains("Movimento"))
            v.insert("Movimento", v.value("Recebimento"));
        db.insert("PARCELAR", v);
    };
    // The bank, agency and account are the same 237/0002/999 that rinst uses for collection, so a
    // receipt made through this helper lands in the account that was charged.
    auto paid = [](const QDateTime& at, const char* doc, const char* number) {
        return QVariantMap{{"Recebimento", at}, {"DoctoRecebimento", doc}, {"NumeroRecebimento", number},
                           {"BancoRecebimento", "237"}, {"AgenciaRecebimento", "0002"}, {"ContaRecebimento", "999"}};
    };
    rdoc("1001", "00001", "A ", "REAL", receiptsAt(20, 2));
    QVariantMap first = paid(receiptsAt(5, 3, QTime(23, 59, 59)), "DEP", "0000000777");
    // Added after paid() so that the receipt keeps its date of 05/03 while the movement falls on
    // 12/03. A period ending 10/03 therefore holds this instalment by receipt date but not by
    // movement date.
    first.insert({{"ValorJuros", 2.0}, {"ValorMulta", 1.0}, {"ValorIRRF", 1.5}, {"Movimento", receiptsAt(12)},
                  {"RefBancaria", "1000000001"}});
    rinst("1001", "01", receiptsAt(1), 100, first);
    // Settled in the last second of 10/03, while 1001/03 is settled at 00:00 on 11/03, one second
    // later. A range ending 10/03 has to take the first and leave the second, which catches an
    // upper bound compared at midnight or one day too far.
    rinst("1001", "02", receiptsAt(10), 200, paid(receiptsAt(10, 3, QTime(23, 59, 59)), "DEP", "0000000778"));
    rinst("1001", "03", receiptsAt(1), 50, paid(receiptsAt(11), "DEP", "0000000779"));
    // Built without paid(), so this settlement has a date and a document type but no number, bank,
    // agency or account.
    rinst("1001", "04", receiptsAt(1), 30, {{"Recebimento", receiptsAt(5)}, {"DoctoRecebimento", "RECPARCAN"}});
    rinst("1001", "05", receiptsAt(20, 2), 20, paid(receiptsAt(25, 2), "DEP", "0000000770"));
    rdoc("1002", "00002", "A ", "USD", receiptsAt(5));
    QVariantMap bankPaid = paid(receiptsAt(6), "RET-BANCAR", "0000000002");
    bankPaid.insert("RefBancaria", "1000000002");
    rinst("1002", "01", receiptsAt(6), 10, bankPaid);
    rdoc("1003", "00001", "C ", "REAL", receiptsAt(20, 2));
    rinst("1003", "01", receiptsAt(1), 70, paid(receiptsAt(5), "DEP", "0000000780"));
    rdoc("1004", "00001", "A ", "REAL", receiptsAt(1));
    // Has a bank reference but no Recebimento: known to the bank and still open.
    rinst("1004", "01", receiptsAt(30), 40, {{"RefBancaria", "1000000004"}});

    // Splits an instalment by category. The lines of an instalment add up to its value, as 60 + 40
    // = 100 for 1001/01, so totals by category agree with totals by instalment. Keep that when
    // changing a value; 1003/01, of the cancelled document, has no line.
    auto ralloc = [&](const char* number, const char* parcela, const char* category, double value) {
        db.insert("APLICACAOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                                 {"Numero", number}, {"Parcela", parcela}, {"CodigoAplicacao", "OBRA1"},
                                 {"CodigoCategoria", category}, {"Valor", value}});
    };
    ralloc("1001", "01", "01", 60);
    ralloc("1001", "01", "02", 40);
    ralloc("1001", "02", "01", 200);
    ralloc("1001", "03", "01", 50);
    ralloc("1001", "04", "01", 30);
    ralloc("1001", "05", "01", 20);
    ralloc("1002", "01", "02", 10);
    ralloc("1004", "01", "01", 40);

    // Captured by reference in both remit and answer, so remittances and returns share one
    // numbering across all four tables: the receivables use 1 to 4 and the payables 5 to 10.
    int sequence = 0;
    // The caller's key brings the columns that differ between the two sides, such as the document
    // code. It is taken by value, so the shared dup and nf maps are not altered. The instalment is
    // always 01.
    auto remit = [&](const char* table, const char* number, const char* ref, const char* occurrence, QVariantMap key) {
        key.insert({{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"Serie", "1"}, {"Numero", number}, {"Parcela", "01"},
                    {"Sequencia", ++sequence},
                    {"RefBancaria", ref}, {"Ocorrencia", occurrence}, {"DataProcesso", receiptsAt(2)},
                    {"MatrEnvio", "ADMIN"}, {"BancoCobranca", "237"}, {"AgenciaCobranca", "0002"}, {"ContaCobranca", "999"}});
        db.insert(table, key);
    };
    // Each return has the same DataRetorno, 04/03, so only Sequencia orders two returns for one
    // reference.
    auto answer = [&](const char* table, const char* number, const char* ref, const char* occurrence, QVariantMap key) {
        key.insert({{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"Serie", "1"}, {"Numero", number}, {"Parcela", "01"},
                    {"Sequencia", ++sequence}, {"RefBancaria", ref}, {"Ocorrencia", occurrence},
                    {"DataRetorno", receiptsAt(4)}, {"MatrEfe", "BANCO"}});
        db.insert(table, key);
    };
    const QVariantMap dup{{"CodigoDocumento", "DUP"}};
    remit("REMESSAR", "1002", "1000000002", "REMESSB", dup);
    answer("RETORNOR", "1002", "1000000002", "LIQUIDACAO", dup);
    remit("REMESSAR", "1004", "1000000004", "REMESSA", dup);
    answer("RETORNOR", "1004", "1000000004", "ENTRADA AC", dup);

    // The split always adds up: DifValor is what remains of value after the interest. For note
    // 9001, 3 with interest 1 gives DifValor 2 and DifJuros 1. The partner is fixed as C 00001, so
    // the note must refer to one of that customer's documents.
    auto note = [&](const char* number, const char* code, const char* parcela, const char* ref, double value, double interest) {
        db.insert("DIVERGER", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "C"},
                               {"CodigoEmpresa", "00001"}, {"CodigoDocumento", code}, {"Serie", "1"}, {"Numero", number},
                               {"DocRef", "DUP"}, {"SerRef", "1"}, {"NumRef", ref}, {"ParRef", parcela}, {"Valor", value},
                               {"DifValor", value - interest}, {"DifJuros", interest}, {"DifMulta", 0.0}, {"DifDesconto", 0.0}});
    };
    note("9001", "ND/DIF-", "01", "1001", 3, 1);
    note("9002", "NC/DIF+", "02", "1001", 3, 0);
    note("9003", "ND/DIF-", "01", "1003", 9, 0);
    note("9004", "NC/DIF+", "09", "1001", 4, 0);

    // Payables.
    auto pdoc = [&](const char* number, const char* status) {
        db.insert("DOCUMENTOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                                 {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", number},
                                 {"Status", status}, {"Emissao", receiptsAt(1)}, {"Chegada", receiptsAt(2)}, {"Moeda", "REAL"},
                                 {"Historico", QString("COMPRA ") + number}, {"MatrMov", "ADMIN"}});
    };
    // Unlike rinst, this does not derive Movimento from Recebimento, and the instalment is always
    // 01, which makes the document number enough to identify a payable.
    auto pinst = [&](const char* number, double value, QVariantMap extra = {}) {
        QVariantMap v{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                      {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", number}, {"Parcela", "01"},
                      {"Emissao", receiptsAt(1)}, {"Vencimento", receiptsAt(5)}, {"Valor", value}, {"CodigoCarteira", "02"}};
        v.insert(extra);
        db.insert("PARCELAP", v);
    };
    auto ppaid = [](int day, const char* doc, const char* number, const char* bank, const char* agency, const char* account) {
        return QVariantMap{{"Recebimento", receiptsAt(day)}, {"DoctoRecebimento", doc}, {"NumeroRecebimento", number},
                           {"BancoRecebimento", bank}, {"AgenciaRecebimento", agency}, {"ContaRecebimento", account}};
    };
    const QVariantMap nfKey{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                            {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Parcela", "01"}};
    // The key columns are inserted last and win over anything of the same name in v. This ties
    // instrument and allocation rows to the instalment of the given number.
    auto keyed = [&](const char* number, QVariantMap v) {
        v.insert(nfKey);
        v.insert("Numero", number);
        return v;
    };
    for (const char* n : {"2001", "2002", "2003", "2004", "2005", "2007", "2008", "2009"})
        pdoc(n, "A ");
    pdoc("2006", "T ");
    pinst("2001", 300, ppaid(6, "CHEQUE", "0000000010", "341", "0100", "5555"));
    // Instrument number, bank, agency and account repeat those given to ppaid above, and
    // Efetivacao equals the settlement date, 06/03. Change both places together, or the payment
    // and its cheque no longer match.
    db.insert("CHEQUE", keyed("2001", {{"CodigoBanco", "341"}, {"CodigoAgencia", "0100"}, {"CodigoConta", "5555"},
                                       {"CHEQUE", "0000000010"}, {"linha", 1}, {"PORTADOR", "FORNECEDOR UM"},
                                       {"Vencimento", receiptsAt(5)}, {"ValorCheque", 300.0}, {"Impressao", receiptsAt(5)},
                                       {"MatrImp", "ADMIN"}, {"Efetivacao", receiptsAt(6)}, {"MatrEfe", "ADMIN"}}));
    pinst("2002", 80);
    // No Efetivacao or MatrEfe here, and the instalment has no Recebimento: the cheque is printed
    // but nothing has been paid.
    db.insert("CHEQUE", keyed("2002", {{"CodigoBanco", "341"}, {"CodigoAgencia", "0100"}, {"CodigoConta", "5555"},
                                       {"CHEQUE", "0000000012"}, {"linha", 1}, {"PORTADOR", ""},
                                       {"Vencimento", receiptsAt(5)}, {"ValorCheque", 80.0}, {"Impressao", receiptsAt(7)},
                                       {"MatrImp", "ADMIN"}}));
    pinst("2003", 120, ppaid(7, "BORDERO", "0000000021", "202", "0345", "22001-3"));
    // Printed on 06/03 and effective on 07/03, the day the instalment is settled. Bank 202 is the
    // one whose Moeda is blank.
    db.insert("BORDERO", keyed("2003", {{"Bordero", "0000000021"}, {"linha", 1}, {"CodigoBanco", "202"},
                                        {"CodigoAgencia", "0345"}, {"CodigoConta", "22001-3"}, {"ValorBordero", 120.0},
                                        {"Vencimento", receiptsAt(5)}, {"Impressao", receiptsAt(6)}, {"MatrImp", "ADMIN"},
                                        {"Efetivacao", receiptsAt(7)}, {"MatrEfe", "ADMIN"}}));
    pinst("2004", 40, ppaid(8, "CRED-CONTA", "0000000031", "341", "0100", "5555"));
    db.insert("CREDITOCONTA", keyed("2004", {{"NumeroSeq", "0000000031"}, {"linha", 1}, {"CodigoBanco", "341"},
                                             {"CodigoAgencia", "0100"}, {"CodigoConta", "5555"}, {"ValorCreditado", 40.0},
                                             {"Vencimento", receiptsAt(5)}, {"Impressao", receiptsAt(7)},
                                             {"MatrImp", "ADMIN"}, {"Efetivacao", receiptsAt(8)}, {"MatrEfe", "ADMIN"}}));
    // Only these two payables get allocation lines, each for the full value; the others have none,
    // so a query that joins the lines strictly loses them.
    for (const auto& [number, category, value] : {std::tuple{"2001", "01", 300.0}, std::tuple{"2003", "02", 120.0}})
        db.insert("APLICACAOP", keyed(number, {{"CodigoAplicacao", "OBRA1"}, {"CodigoCategoria", category}, {"Valor", value}}));
    pinst("2005", 60);
    pinst("2006", 35);
    pinst("2007", 90, {{"RefBancaria", "2000000007"}});
    // The lambda runs on the spot, because a bank reference has to be added to the settlement map
    // before it is passed on.
    pinst("2008", 25, [&] {
        QVariantMap v = ppaid(9, "RET-BANCAP", "0000000008", "341", "0100", "5555");
        v.insert("RefBancaria", "2000000008");
        return v;
    }());
    pinst("2009", 15, {{"RefBancaria", "2000000009"}});
    const QVariantMap nf{{"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}};
    remit("REMESSAP", "2007", "2000000007", "REMESSA", nf);
    answer("RETORNOP", "2007", "2000000007", "ENTRADA AC", nf);
    remit("REMESSAP", "2008", "2000000008", "REMESSA", nf);
    // Acceptance is written before settlement, so they get sequences 8 and 9. With equal return
    // dates, swapping these calls would make the acceptance the later answer.
    answer("RETORNOP", "2008", "2000000008", "ENTRADA AC", nf);
    answer("RETORNOP", "2008", "2000000008", "LIQUIDACAO", nf);
    remit("REMESSAP", "2009", "2000000009", "REMESSA", nf);
    auto cancelled = [&](const char* code, const char* number, const char* bank, const char* agency, const char* account,
                         double value) {
        // A cancelled instrument records its number, account and value, but no supplier or
        // instalment. The numbers 11, 20 and 30 differ from those of the live instruments, so one
        // number never stands for both.
        db.insert("DOCCANCELADOP", {{"CodigoEmp", "01"}, {"CodigoDocumento", code}, {"Numero", number},
                                    {"CodigoBanco", bank}, {"CodigoAgencia", agency}, {"CodigoConta", account},
                                    {"Valor", value}, {"Impressao", receiptsAt(4)}, {"MatrMov", "ADMIN"}});
    };
    cancelled("CHEQUE", "0000000011", "341", "0100", "5555", 55);
    cancelled("BORDERO", "0000000020", "202", "0345", "22001-3", 70);
    cancelled("CRED-CONTA", "0000000030", "341", "0100", "5555", 15);
}

} // namespace fin::test
