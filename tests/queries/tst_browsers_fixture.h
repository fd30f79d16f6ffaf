/*
 * Fills a temporary database with one connected set of titles, and sets the session to the same
 * company. Rows are tied together only by repeated key texts, so a changed number or code has to
 * be changed in each table that carries it. Master data goes in first, then receivables with their
 * dependent rows and source documents, then payables with theirs. Small lambdas hold the columns
 * that repeat, and dates count from a single fixed day, so expected texts do not depend on when a
 * test runs.
 */
#pragma once
// A small ledger for the single-title browsers and their viewers, company 01:
//
// units "01", "010", "MATRIZ" (letters sort after digits); document types
// "DUP" (receivable, SINAL 1) and "NF" (payable, SINAL 2).
// receivables:
//   01 / DUP / 1 / 100 (C 00001, invoice "00000042"): 01 open 100 (IRRF 1.5), two
//       commissions, two allocation lines, two observation lines, a remittance
//       and a return, one InfoFiscalR update; 02 settled 50, nothing else
//   01 / DUP / 1 / 101 (C 00001, order "00000077" whose events all have the date
//       '00000000'): 01 and 02 both settled (same representative and percentage)
//   010 / DUP / (no series) / 4 (C 00002, manual): 01 open
//   010 / DUP / 1 / 5 (C 00002, manual): 01 open
//   MATRIZ / DUP / 1 / 9 (C 00002, contract event): 01 open   -> the last key
// payables:
//   01 / F 00001 / NF / 1 / 200 (goods receipt "00000300", no freight): 01 open 300
//       (RURAL 3), a bar code, a tax document, InfoFiscalP status "R", sent
//   01 / F 00002 (inactive) / NF / 1 / 201 (manual, InfoFiscalP status "Q", never sent): 01 open
#include "support/Fixture.h"

#include "services/SessionParams.h"

#include <QDate>
#include <QDateTime>

namespace fin::test {

// Only inserts and never clears, so it expects a database without these rows; a second call on the
// same one would repeat every key.
inline void fillBrowsersLedger(const TempDatabase& db)
{
    // Shared state that stays changed after the database is gone. The names equal the EMPRESA row,
    // and REAL is the currency rdoc and pdoc write into their documents.
    SessionParams& s = session();
    s.CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    s.CompanyShortName = QStringLiteral("TESTE");
    s.DefaultCurrency = QStringLiteral("REAL");
    // The base for the typed dates below: plus 20 days is 21 March, plus 30 is 31 March and plus
    // 60 is 30 April 2024.
    const QDate d0(2024, 3, 1);
    db.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "EMPRESA DE TESTE LTDA"}, {"NomeAbrev", "TESTE"}});
    // "01" is the beginning of "010", so a comparison by prefix would mix the two units, while an
    // exact one keeps them apart.
    for (const char* u : {"01", "010", "MATRIZ"})
        db.insert("UNIDADE", {{"CodigoEmp", "01"}, {"Codigo", u}, {"Nome", u}, {"Estado", "SP"}, {"Cidade", "SAO PAULO"}});
    db.insert("DOCUMENTO", {{"CodigoEmp", "01"}, {"Codigo", "DUP"}, {"Nome", "Duplicata"}, {"SINAL", "1"}});
    db.insert("DOCUMENTO", {{"CodigoEmp", "01"}, {"Codigo", "NF"}, {"Nome", "Nota fiscal"}, {"SINAL", "2"}});
    // Only "IN" has a status row. The active partners carry "AT", which has none, so an inner join
    // on the status would lose them.
    db.insert("GRLASTEM", {{"ASTEM_CODIGO", "IN"}, {"ASTEM_DESCRICAO", "Inativo"}, {"ASTEM_INATIVO", "S"}});
    // Type, code, short name and status. Code 00001 exists as both customer and supplier, so a
    // lookup needs the type as well. The apostrophe in the first name ends an SQL literal early
    // unless it is doubled.
    const QList<QStringList> partners{{"C", "00001", "CLIENTE O'UM", "AT"}, {"C", "00002", "CLIENTE DOIS", "AT"},
                                      {"F", "00001", "FORNECEDOR UM", "AT"}, {"F", "00002", "FORNECEDOR INATIVO", "IN"},
                                      {"R", "00007", "REPRESENTANTE SETE", "AT"}, {"R", "00008", "REPRESENTANTE OITO", "AT"}};
    // The full name is the short one plus " LTDA", which lets a test tell which of the two a
    // screen shows.
    for (const QStringList& p : partners)
        db.insert("SUPAEMPR", {{"AEMPR_TIPO", p[0]}, {"AEMPR_CODIGO", p[1]}, {"AEMPR_NOME_ABREV", p[2]},
                               {"AEMPR_RAZAO_SOCIAL", p[2] + QStringLiteral(" LTDA")}, {"AEMPR_STATUS", p[3]}});
    db.insert("CATEGORIA", {{"Codigo", "01"}, {"Nome", "Vendas"}});
    db.insert("CATEGORIA", {{"Codigo", "02"}, {"Nome", "Serviços"}});
    // The only portfolio with a description. It matches bank 101 and code 01 in rinst; the
    // payables' remittance and return use code 03, for which no row is inserted.
    db.insert("CARTEIRA", {{"CodigoEmp", "01"}, {"CodigoBanco", "101"}, {"Codigo", "01"}, {"Descricao", "Simples"}});

    // Writes a receivable's header with type DUP and series 1 fixed. The manual flag goes with the
    // origin: N for the invoice, P for the order, M for none and E for the contract event. Status
    // is "A" plus a blank, so a comparison with a bare "A" depends on trimming. ValorTotal is the
    // sum of the instalments for document 100 (100 + 50) and 101 (70 + 80); 5 and 9 carry the same
    // 150 over single instalments of 10 and 20.
    auto rdoc = [&](const char* unit, const char* number, const char* code, const char* manual, const char* origin) {
        db.insert("DOCUMENTOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", unit}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                                 {"Numero", number}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", code}, {"Status", "A "},
                                 {"Emissao", d0}, {"Chegada", d0}, {"Competencia", d0}, {"Moeda", "REAL"}, {"ValorTotal", 150.0},
                                 {"DocRef", "PED"}, {"NumRef", "9"}, {"Historico", "Venda de teste"},
                                 {"Cadastro", QDateTime(d0, QTime(9, 15))}, {"MatrCad", "ADMIN"}, {"Manual", manual},
                                 {"DocumentoOrigem", origin}});
    };
    // The settled flag drives three columns together: the receipt date (30 March, a day before the
    // due date) or null, Contabilizado S or N, and interest of 1.0 or 0.0. The programmed date is
    // one day after the due date, so a screen that mixes up the two shows a different day.
    auto rinst = [&](const char* unit, const char* number, const char* parcela, double value, bool settled, double irrf = 0) {
        db.insert("PARCELAR", {{"CodigoEmp", "01"}, {"CodigoUnidade", unit}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                               {"Numero", number}, {"Parcela", parcela}, {"Vencimento", d0.addDays(30)}, {"Programada", d0.addDays(31)},
                               {"Recebimento", settled ? QVariant(d0.addDays(29)) : QVariant()}, {"BancoCobranca", "101"},
                               {"AgenciaCobranca", "0001"}, {"ContaCobranca", "10001-1"}, {"CodigoCarteira", "01"},
                               {"IDBancaria", "ID123"}, {"Valor", value}, {"ValorIRRF", irrf}, {"ValorBaseComissao", value},
                               {"Contabilizado", settled ? "S" : "N"}, {"ValorJuros", settled ? 1.0 : 0.0}});
    };
    rdoc("01", "100", "00001", "N", "00000042");
    // The only receivable instalment with withheld tax: 1.5 on 100, the same figures as in its
    // InfoFiscalR row.
    rinst("01", "100", "01", 100.0, false, 1.5);
    rinst("01", "100", "02", 50.0, true);
    rdoc("01", "101", "00001", "P", "00000077");
    rinst("01", "101", "01", 70.0, true);
    rinst("01", "101", "02", 80.0, true);
    rdoc("010", "5", "00002", "M", "");
    rinst("010", "5", "01", 10.0, false);
    // Inserted directly because rdoc and rinst fix the series at 1. Currency, total and dates of
    // the header are not given, so this title also exercises the display of unset columns. Its due
    // date is the base day itself, 30 days earlier than those rinst writes.
    db.insert("DOCUMENTOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "010"}, {"CodigoDocumento", "DUP"}, {"Serie", ""},
                             {"Numero", "4"}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", "00002"}, {"Status", "A "}, {"Manual", "M"}});
    db.insert("PARCELAR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "010"}, {"CodigoDocumento", "DUP"}, {"Serie", ""},
                           {"Numero", "4"}, {"Parcela", "01"}, {"Vencimento", d0}, {"Valor", 5.0}});
    // No other row inserted here carries origin 00000099, so a search for the source document of
    // this title finds nothing.
    rdoc("MATRIZ", "9", "00002", "E", "00000099");
    rinst("MATRIZ", "9", "01", 20.0, false);

    // Builds the full instalment key for the dependent receivable tables. Type and series are
    // fixed as in rinst, so document 4 cannot be addressed with it. Unlike the payables' key it
    // has no partner, because a receivable is identified without one.
    auto key = [](const char* unit, const char* number, const char* parcela) {
        return QVariantMap{{"CodigoEmp", "01"}, {"CodigoUnidade", unit}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                           {"Numero", number}, {"Parcela", parcela}};
    };
    // Takes the first map by value, so the caller's key stays unchanged and pkey can be reused.
    // Where both maps hold a name, the value from the second one wins.
    auto with = [](QVariantMap m, const QVariantMap& more) {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        return m;
    };
    // Two representatives share one instalment: 3% of 100 is 3.0 here, and 1.5% of 100 is 1.5 in
    // the next row. A join to this table therefore returns the instalment twice.
    db.insert("COMISSAOR", with(key("01", "100", "01"), {{"TipoRep", "R"}, {"CodigoRep", "00007"}, {"PercentualComissao", 3.0}, {"ValorComissao", 3.0}}));
    db.insert("COMISSAOR", with(key("01", "100", "01"), {{"TipoRep", "R"}, {"CodigoRep", "00008"}, {"PercentualComissao", 1.5}, {"ValorComissao", 1.5}}));
    // 2% of 70 is 1.4, and 2% of 80 is 1.6 in the next row. Representative and percentage are
    // equal, so grouping by them gives one line of 3.0.
    db.insert("COMISSAOR", with(key("01", "101", "01"), {{"TipoRep", "R"}, {"CodigoRep", "00007"}, {"PercentualComissao", 2.0}, {"ValorComissao", 1.4}}));
    db.insert("COMISSAOR", with(key("01", "101", "02"), {{"TipoRep", "R"}, {"CodigoRep", "00007"}, {"PercentualComissao", 2.0}, {"ValorComissao", 1.6}}));
    // The allocation lines split the instalment by category under one application: 60 and 40 make
    // up its 100.
    db.insert("APLICACAOR", with(key("01", "100", "01"), {{"CodigoAplicacao", "OBRA1"}, {"CodigoCategoria", "01"}, {"Valor", 60.0}, {"Vencimento", d0.addDays(30)}}));
    db.insert("APLICACAOR", with(key("01", "100", "01"), {{"CodigoAplicacao", "OBRA1"}, {"CodigoCategoria", "02"}, {"Valor", 40.0}, {"Vencimento", d0.addDays(30)}}));
    // Document 101 has one line per instalment with the same application and category. They differ
    // in value and due date, 31 March and 30 April, so grouping without the date merges them into
    // 150.
    db.insert("APLICACAOR", with(key("01", "101", "01"), {{"CodigoAplicacao", "OBRA1"}, {"CodigoCategoria", "01"}, {"Valor", 70.0}, {"Vencimento", d0.addDays(30)}}));
    db.insert("APLICACAOR", with(key("01", "101", "02"), {{"CodigoAplicacao", "OBRA1"}, {"CodigoCategoria", "01"}, {"Valor", 80.0}, {"Vencimento", d0.addDays(60)}}));
    // The two lines differ only in Linha and text, so their reading order has to come from Linha.
    db.insert("OBSERVACAOR", with(key("01", "100", "01"), {{"Linha", 1}, {"OBSERVACAO", "Primeira linha"}}));
    db.insert("OBSERVACAOR", with(key("01", "100", "01"), {{"Linha", 2}, {"OBSERVACAO", "Segunda linha"}}));
    // Sequence 1 is the remittance and sequence 2 the return, in separate tables, so a combined
    // history can be ordered by that number. The instalment's bank data is repeated here under the
    // same column names.
    db.insert("REMESSAR", with(key("01", "100", "01"), {{"Sequencia", 1}, {"Ocorrencia", "01"}, {"Emissao", d0.addDays(1)},
                                                       {"Vencimento", d0.addDays(30)}, {"DataOcorrencia", d0.addDays(2)}, {"Valor", 100.0},
                                                       {"IdBancaria", "ID123"}, {"BancoCobranca", "101"}, {"AgenciaCobranca", "0001"},
                                                       {"ContaCobranca", "10001-1"}, {"CodigoCarteira", "01"}, {"EmiteBoletaBanco", "S"},
                                                       {"DataProcesso", QDateTime(d0.addDays(2), QTime(10, 30))}}));
    // Holds similar facts under other names: Banco instead of BancoCobranca, ValorPago instead of
    // Valor, DataRetorno instead of DataProcesso. Nothing is paid, in line with the open
    // instalment, but a charge of 2.5 is reported.
    db.insert("RETORNOR", with(key("01", "100", "01"), {{"Sequencia", 2}, {"Ocorrencia", "02"}, {"Vencimento", d0.addDays(30)},
                                                       {"DataOcorrencia", d0.addDays(3)}, {"ValorPago", 0.0}, {"IdBancaria", "ID123"},
                                                       {"Banco", "101"}, {"Agencia", "0001"}, {"Conta", "10001-1"}, {"CodigoCarteira", "01"},
                                                       {"ValorDespCobr", 2.5}, {"DataRetorno", QDateTime(d0.addDays(3), QTime(18, 0))},
                                                       {"DataCredito", d0.addDays(4)}}));
    // 1.5% of 100 is 1.5. Only this row has the DPS and NFSe keys.
    db.insert("InfoFiscalR", with(key("01", "100", "01"), {{"Dataatu", QDateTime(d0, QTime(10, 0))}, {"PERCIRRF", 1.5},
                                                          {"ValorBIRRF", 100.0}, {"ValorIRRF", 1.5}, {"DataBIRRF", d0},
                                                          {"ChaveDPS", "DPS1"}, {"ChaveNFse", "NFSE1"}, {"Observacao", "Primeira"}}));
    // Belongs to instalment 02 and is written an hour later, with ISS in place of IRRF: 2% of 50
    // is 1.0. A search by document finds both rows, one by instalment a single row.
    db.insert("InfoFiscalR", with(key("01", "100", "02"), {{"Dataatu", QDateTime(d0, QTime(11, 0))}, {"PERCISS", 2.0},
                                                          {"ValorBISS", 50.0}, {"ValorISS", 1.0}, {"Observacao", "Segunda"}}));
    // Printing is recorded per document, so the key has no Parcela and key() does not fit.
    db.insert("DOCIMPRESSOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "01"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                               {"Numero", "100"}, {"Impressao", QDateTime(d0, QTime(14, 5))}, {"MatrImp", "ADMIN"}});
    // Old and new values are kept as display text in day/month/year order. The new one,
    // 31/03/2024, is the due date rinst gave this instalment.
    db.insert("LOGTITULO", with(key("01", "100", "01"), {{"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"},
                                                        {"Datalog", QDateTime(d0, QTime(8, 0))}, {"Operacao", "Alteração de vencimento"},
                                                        {"Original", "30/03/2024"}, {"Novo", "31/03/2024"}, {"CodigoMatricula", "ADMIN"}}));
    // The invoice and the order of the receivables.
    db.insert("GRLANTOP", {{"ANTOP_NAT_OPER", "5101"}, {"ANTOP_DESCRICAO", "Venda de produção"}});
    // The one item shared by the invoice line, the order line and the goods receipt line.
    db.insert("ENGAITCD", {{"AITCD_COD_ITEM", "ITEM001"}, {"AITCD_DESCRICAO", "Chapa de aço"}});
    // Found through the origin number of document 100. Dates in this group of tables are yyyymmdd
    // text, not date values. The registration date is eight zeros, which is no calendar date, so
    // code that converts it has to cope with that.
    db.insert("VNDANFCD", {{"ANFCD_EMPRESA", "01"}, {"ANFCD_UNIDADE", "01"}, {"ANFCD_TIPO_NOTA", "S"}, {"ANFCD_NUM_NOTA", "00000042"},
                           {"ANFCD_NATU_OPER", "5101"}, {"ANFCD_FLAG_NOTA", "K"}, {"ANFCD_DATA_EMISSAO", "20240301"},
                           {"ANFCD_DATA_CAD", "00000000"}, {"ANFCD_TIPO_REPRE", "R"}, {"ANFCD_REPRE", "00007"}});
    // A quantity of 2.5 for 150.0 makes 60 per unit. The line refers to order P77, which has no
    // header here; the order inserted below is 00000077.
    db.insert("VNDANFLN", {{"ANFLN_EMPRESA", "01"}, {"ANFLN_UNIDADE", "01"}, {"ANFLN_TIPO_NOTA", "S"}, {"ANFLN_NUM_NOTA", "00000042"},
                           {"ANFLN_LINHA_NOTA", 1}, {"ANFLN_PRODUTO", "ITEM001"}, {"ANFLN_QTD_ENTR", 2.5}, {"ANFLN_VALOR_LINHA", 150.0},
                           {"ANFLN_PEDIDO", "P77"}, {"ANFLN_LINHA_PED", 1}, {"ANFLN_ENTRE_PED", 2}, {"ANFLN_APLICACAO", "OBRA1"}});
    // One duplicate covers the full 150 and falls due on 31 March, while the receivable splits the
    // same sum into two instalments.
    db.insert("VNDANFDU", {{"ANFDU_EMPRESA", "01"}, {"ANFDU_UNIDADE", "01"}, {"ANFDU_TIPO_NOTA", "S"}, {"ANFDU_NUM_NOTA", "00000042"},
                           {"ANFDU_DUPLICATA", "42/1"}, {"ANFDU_DATA_FAT", "20240331"}, {"ANFDU_VALOR_DUPL", 150.0}, {"ANFDU_MOEDA", "REAL"}});
    // Found through the origin number of document 101. The item, schedule and event rows repeat
    // its company, unit and number.
    db.insert("VNDAPECD", {{"APECD_EMPRESA", "01"}, {"APECD_UNIDADE", "01"}, {"APECD_PEDIDO", "00000077"}, {"APECD_TIPO", "NOR"},
                           {"APECD_DATA_EMISSAO", "20240301"}, {"APECD_DATA_CADAST", "20240301"}});
    db.insert("VNDAPEIT", {{"APEIT_EMPRESA", "01"}, {"APEIT_UNIDADE", "01"}, {"APEIT_PEDIDO", "00000077"}, {"APEIT_LINHA", 1},
                           {"APEIT_COD_ITEM", "ITEM001"}, {"APEIT_APLICACAO", "OBRA1"}});
    db.insert("VNDAPEPC", {{"APEPC_EMPRESA", "01"}, {"APEPC_UNIDADE", "01"}, {"APEPC_PEDIDO", "00000077"}, {"APEPC_LINHA", 1},
                           {"APEPC_DATA_PREV", "20240315"}, {"APEPC_QTD_PEDIDA", 10.0}, {"APEPC_QTD_ENTREGUE", 4.0},
                           {"APEPC_VALOR_ENC", 15.0}, {"APEPC_PERC_DESCONT", 10.0}});
    // The event is linked to the whole order, not to a line, and its 75.0 is half of the
    // receivable's 150.
    db.insert("VNDAPEEV", {{"APEEV_EMPRESA", "01"}, {"APEEV_UNIDADE", "01"}, {"APEEV_PEDIDO", "00000077"}, {"APEEV_EVENTO", "EV1"},
                           {"APEEV_DESCRICAO", "Sinal"}, {"APEEV_TIPO", "I"}, {"APEEV_MOEDA", "REAL"}, {"APEEV_VALOR", 75.0},
                           {"APEEV_DT_CONT_VENC", "00000000"}});

    // Payables.
    auto pdoc = [&](const char* code, const char* number, const char* manual, const char* origin) {
        // Writes header and single instalment together. The supplier's type and code are part of
        // the key in both tables, because two suppliers can use the same document number.
        db.insert("DOCUMENTOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "01"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", code},
                                 {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", number}, {"Status", "A "}, {"Emissao", d0},
                                 {"Moeda", "REAL"}, {"ValorTotal", 300.0}, {"Historico", "Compra de teste"},
                                 {"Autorizacao", QDateTime(d0, QTime(16, 0))}, {"MatrMov", "FIN"}, {"Manual", manual},
                                 {"DocumentoOrigem", origin}});
        // Due on 21 March for the full 300; the RURAL amount of 3.0 is 1% of it.
        db.insert("PARCELAP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "01"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", code},
                               {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", number}, {"Parcela", "01"},
                               {"Vencimento", d0.addDays(20)}, {"Valor", 300.0}, {"ValorRURAL", 3.0}, {"BancoCobranca", "101"}});
    };
    pdoc("00001", "200", "N", "00000300");
    pdoc("00002", "201", "M", "");
    // Stops at the document number. Rows about the whole document use it as it is, and rows about
    // an instalment add Parcela through with().
    const QVariantMap pkey{{"CodigoEmp", "01"}, {"CodigoUnidade", "01"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                           {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "200"}};
    db.insert("CODBARRASP", with(pkey, {{"Parcela", "01"}, {"CodigoBarras", "23790001"}}));
    // Follows the receivable pattern, remittance as sequence 1 and return as sequence 2, with the
    // extra columns TipoOperacao and TipoPagamento.
    db.insert("REMESSAP", with(pkey, {{"Parcela", "01"}, {"Sequencia", 1}, {"Ocorrencia", "01"}, {"Emissao", d0},
                                      {"Vencimento", d0.addDays(20)}, {"DataOcorrencia", d0.addDays(1)}, {"Valor", 300.0},
                                      {"IdBancaria", "PG1"}, {"BancoCobranca", "101"}, {"AgenciaCobranca", "0001"},
                                      {"ContaCobranca", "10001-1"}, {"CodigoCarteira", "03"}, {"TipoOperacao", "01"},
                                      {"TipoPagamento", "30"}, {"DataProcesso", QDateTime(d0.addDays(1), QTime(9, 0))}}));
    // Reports the full 300.0 as paid, unlike the receivable's return with 0.0, so the two sides
    // show different amounts.
    db.insert("RETORNOP", with(pkey, {{"Parcela", "01"}, {"Sequencia", 2}, {"Ocorrencia", "00"}, {"Vencimento", d0.addDays(20)},
                                      {"DataOcorrencia", d0.addDays(2)}, {"ValorPago", 300.0}, {"IdBancaria", "PG1"},
                                      {"Banco", "101"}, {"Agencia", "0001"}, {"Conta", "10001-1"}, {"CodigoCarteira", "03"},
                                      {"DataRetorno", QDateTime(d0.addDays(2), QTime(20, 0))}}));
    // Joins two titles in one row: the plain columns name document 201 of supplier 00002, those
    // ending in R document 200 of supplier 00001. Reading it from either side needs the matching
    // set of columns.
    db.insert("DOCIMPOSTOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "01"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00002"},
                              {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "201"}, {"Parcela", "01"}, {"Cadastro", d0},
                              {"CodigoImposto", "IRRF"}, {"ValorImposto", 4.5}, {"CodigoUnidadeR", "01"}, {"TipoEmpresaR", "F"},
                              {"CodigoEmpresaR", "00001"}, {"CodigoDocumentoR", "NF"}, {"SerieR", "1"}, {"NumeroR", "200"},
                              {"ParcelaR", "01"}});
    // Competencia is text in day, month, year order, so 01032024 is 1 March 2024, unlike the
    // yyyymmdd texts above. ISS is 2% of 300, which is 6.0.
    db.insert("InfoFiscalP", with(pkey, {{"Competencia", "01032024"}, {"Simples", "S"}, {"UFServPrest", "SP"},
                                         {"CidadeServPrest", "SAO PAULO"}, {"TipoTribServ", "01"}, {"CodServFed", "01071"},
                                         {"Aliquota", 2.0}, {"ValorServico", 300.0}, {"ValorISS", 6.0},
                                         {"DescServico", "Suporte"}, {"StatusNFS", "R"}}));
    // Only key and status are filled, so a viewer meets a fiscal row whose other columns are
    // unset. There is no DocEnvioNFSP row for this document.
    db.insert("InfoFiscalP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "01"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00002"},
                              {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "201"}, {"StatusNFS", "Q"}});
    db.insert("DocEnvioNFSP", with(pkey, {{"Envio", QDateTime(d0.addDays(1), QTime(16, 45))}, {"MatrEnvio", "ADMIN"}}));
    // This row and the next two give the descriptions for the codes in the first InfoFiscalP row.
    // The service code is stored by state and city as well, so a lookup needs all three values.
    db.insert("GRLAUFED", {{"UNIDADE_FEDERACAO", "SP"}, {"DESCRICAO_UF", "São Paulo"}});
    db.insert("CodTTribServ", {{"Codigo", "01"}, {"Descricao", "Tributável"}});
    db.insert("CODSERVFED", {{"Estado", "SP"}, {"Cidade", "SAO PAULO"}, {"CodNFSE", "01071"}, {"Descricao", "Suporte técnico"}});
    // Found through the origin number of payable 200. Arrival is 2 March, a day after issue, so
    // the two dates can be told apart. Its operation code 5101 has its description in GRLANTOP.
    db.insert("ADMANRMC", {{"ANRMC_EMPRESA", "01"}, {"ANRMC_UNIDADE", "01"}, {"ANRMC_NUM_NRM", "00000300"}, {"ANRMC_NAT_OPER", "5101"},
                           {"ANRMC_DATA_CHE", "20240302"}, {"ANRMC_DATA_EMISSAO", "20240301"}, {"ANRMC_DATA_CAD", "20240302"}});
    // All 3 units received are accepted, at 300.0 in total or 100 each, which equals the payable's
    // value. Purchase order 555 has no row of its own here.
    db.insert("ADMANRMI", {{"ANRMI_EMPRESA", "01"}, {"ANRMI_UNIDADE", "01"}, {"ANRMI_NUM_NRM", "00000300"}, {"ANRMI_LINHA_NRM", 1},
                           {"ANRMI_COD_ITEM", "ITEM001"}, {"ANRMI_DATA_CONF", "20240302"}, {"ANRMI_QTD_RECEBIDA", 3.0},
                           {"ANRMI_QTD_ACEITA", 3.0}, {"ANRMI_VLR_MATERIAL", 300.0}, {"ANRMI_TIPO_OC", "OC"}, {"ANRMI_OC", "555"},
                           {"ANRMI_LINHA_OC", 1}, {"ANRMI_PARCELA", 1}, {"ANRMI_APLICACAO", "ADM"}});
}

} // namespace fin::test
