#pragma once
// The partner windows' ledger: the positions ledger (tst_positions_fixture.h)
// and what the partner windows read beyond it:
//   PERMISSAO: ADMIN on companies 01 and 02
//   DOCUMENTO: DUP, NF, CTE of sign 1 / 2; PREV a forecast type ('6')
//   PREV 1 1006 (C 00001, a forecast document): open, due in 2 days, 40
//   NF 1 2004 (F 00001): open, due a week ago, 400
//   advance accounts of company 01 in bank 001 agency ADTO (CONTAPADRAO 'AD'):
//     F00001 active: credit 1000 30 days ago, debit 200 5 days ago, credit 50 2 days ago
//     C00001 inactive: credit 300 10 days ago
//   DUP 1 1001 (C 00001) more instalments: 05 open in the discount portfolio 02 of bank 001,
//     due 3 days ago, 25; 06 settled 4 days ago into the advance account C00001, 60;
//     07 settled 6 days ago into the internal account CAIXA, 15; 08 settled by "RECCAN", 35
//   CNPJ: C 00001 and C 00002 share the base 12345678
//   LOGTITULO of company 01: two changes of DUP 1 1001/01 in the same minute
//   (sequence 2 stored before 1), a change of NF 1 2001 by CONSULTA, a document
//   deletion stored padded and one stored bare; one entry of company 02
#include "tst_positions_fixture.h"

namespace fin::test {

inline void fillPartnersLedger(const TempDatabase& db)
{
    fillPositionsLedger(db);
    const QDate t = positionsToday();
    session().UserId = QStringLiteral("ADMIN");
    for (const char* c : {"01", "02"})
        db.insert("PERMISSAO", {{"CODIGOEMP", c}, {"MATRICULA", "ADMIN"}});
    for (const char* c : {"01", "02"}) {
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "DUP"}, {"Nome", "Duplicata"}, {"TIPO", "2"}, {"SINAL", "1"}});
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "NF"}, {"Nome", "Nota fiscal"}, {"TIPO", "2"}, {"SINAL", "2"}});
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "CTE"}, {"Nome", "Conhecimento"}, {"TIPO", "2"}, {"SINAL", "2"}});
        db.insert("DOCUMENTO", {{"CodigoEmp", c}, {"Codigo", "PREV"}, {"Nome", "Previsão"}, {"TIPO", "6"}, {"SINAL", "1"}});
    }
    db.insert("DOCUMENTOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "PREV"},
                             {"Serie", "1"}, {"Numero", "1006"}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"},
                             {"Status", "A "}, {"Emissao", t.addDays(-2)}, {"Moeda", "REAL"},
                             {"Historico", "PREVISAO DE VENDA"}});
    db.insert("PARCELAR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "PREV"}, {"Serie", "1"},
                           {"Numero", "1006"}, {"Parcela", "01"}, {"Emissao", t.addDays(-2)}, {"Vencimento", t.addDays(2)},
                           {"Valor", 40.0}});

    db.insert("DOCUMENTOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"},
                             {"CodigoEmpresa", "00001"}, {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "2004"},
                             {"Status", "A "}, {"Emissao", t.addDays(-12)}, {"Chegada", t.addDays(-11)},
                             {"Moeda", "REAL"}, {"Historico", "COMPRA 2004"}});
    db.insert("PARCELAP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                           {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "2004"}, {"Parcela", "01"},
                           {"Emissao", t.addDays(-12)}, {"Vencimento", t.addDays(-7)}, {"Valor", 400.0}});
    db.insert("BANCO", {{"CodigoEmp", "01"}, {"Codigo", "001"}, {"Nome", "BANCO UM"}, {"Moeda", "REAL"}});
    db.insert("CONTAPADRAO", {{"CodigoEmp", "01"}, {"Tipo", "AD"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "ADTO"}});
    for (const auto& [account, inactive] : {std::pair{"F00001", "0"}, std::pair{"C00001", "1"}})
        db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "ADTO"}, {"Codigo", account},
                            {"Descricao", QString("ADIANTAMENTO ") + account}, {"INATIVA", inactive}, {"INTERNA", "1"}});
    auto move = [&](const char* account, const char* number, int day, const char* sign, double value) {
        db.insert("MOVIMENTOBANCO", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "ADTO"},
                                     {"CodigoConta", account}, {"CodigoDocumento", "ADTO"}, {"Numero", number},
                                     {"Data", t.addDays(day)}, {"Sinal", sign}, {"Valor", value}, {"CodigoUnidade", "MATRIZ"},
                                     {"Historico", QString("MOVIMENTO ") + number}});
    };
    move("F00001", "1", -30, "1", 1000);
    move("F00001", "2", -5, "2", 200);
    move("F00001", "3", -2, "1", 50);
    move("C00001", "4", -10, "1", 300);

    auto more = [&](const char* parcela, int due, double value, QVariantMap extra) {
        QVariantMap v{{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                      {"Numero", "1001"}, {"Parcela", parcela}, {"Emissao", t.addDays(-20)}, {"Vencimento", t.addDays(due)},
                      {"Valor", value}, {"BancoCobranca", "001"}, {"CodigoCarteira", "01"}};
        v.insert(extra);
        db.insert("PARCELAR", v);
    };
    more("05", -3, 25, {{"CodigoCarteira", "02"}});
    more("06", -6, 60, {{"Recebimento", t.addDays(-4)}, {"DoctoRecebimento", "ADTO"}, {"BancoRecebimento", "001"},
                        {"AgenciaRecebimento", "ADTO"}, {"ContaRecebimento", "C00001"}});
    more("07", -6, 15, {{"Recebimento", t.addDays(-6)}, {"DoctoRecebimento", "DEP"}, {"BancoRecebimento", "001"},
                        {"AgenciaRecebimento", "0001"}, {"ContaRecebimento", "CAIXA"}});
    more("08", -2, 35, {{"Recebimento", t.addDays(-1)}, {"DoctoRecebimento", "RECCAN"}, {"NumeroRecebimento", "9"}});
    db.insert("CARTEIRA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "01"}, {"DESCONTO", "N"}});
    db.insert("CARTEIRA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"Codigo", "02"}, {"DESCONTO", "S"}});
    db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "001"}, {"CodigoAgencia", "0001"}, {"Codigo", "CAIXA"},
                        {"Descricao", "CAIXA INTERNO"}, {"INATIVA", "0"}, {"INTERNA", "1"}});
    db.insert("CONTA", {{"CodigoEmp", "01"}, {"CodigoBanco", "237"}, {"CodigoAgencia", "0002"}, {"Codigo", "999"},
                        {"Descricao", "CONTA MOVIMENTO"}, {"INATIVA", "0"}, {"INTERNA", "0"}});

    db.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00003"}, {"AEMPR_NOME_ABREV", "CLIENTE TRES"}});
    db.db().execute(QStringLiteral("UPDATE SUPAEMPR SET AEMPR_RAZAO_SOCIAL = AEMPR_NOME_ABREV || ' LTDA', "
                                   "AEMPR_CGC = '000000000000000', AEMPR_CPF = '00000000000'"));
    db.db().execute(QStringLiteral("UPDATE SUPAEMPR SET AEMPR_CGC = '01234567800019' || (AEMPR_CODIGO % 10) "
                                   "WHERE AEMPR_TIPO = 'C' AND AEMPR_CODIGO IN ('00001', '00002')"));
    db.insert("GRLAMATR", {{"AMATR_MATRICULA", "ADMIN"}, {"AMATR_NOME", "Administrador"}});
    db.insert("GRLAMATR", {{"AMATR_MATRICULA", "CONSULTA"}, {"AMATR_NOME", "Consulta"}});
    auto log = [&](const char* company, const char* type, const char* code, const char* doc, const char* number,
                   const char* parcela, const QDateTime& when, int sequence, const QString& operation,
                   const char* original, const char* novo, const char* user) {
        db.insert("LOGTITULO", {{"CodigoEmp", company}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", type},
                                {"CodigoEmpresa", code}, {"CodigoDocumento", doc}, {"Serie", "1"}, {"Numero", number},
                                {"Parcela", parcela}, {"Datalog", when}, {"SEQUENCIA", sequence}, {"Operacao", operation},
                                {"Original", original}, {"Novo", novo}, {"CodigoMatricula", user}});
    };
    const QDateTime morning(t.addDays(-3), QTime(9, 15, 0));
    log("01", "C", "00001", "DUP", "1001", "01", morning.addSecs(20), 2, QStringLiteral("ALTERACAO DE VALOR"), "110.00",
        "100.00", "ADMIN");
    log("01", "C", "00001", "DUP", "1001", "01", morning, 1, QStringLiteral("ALTERACAO DE VENCIMENTO"), "01/01/2024",
        "14/03/2024", "ADMIN");
    log("01", "F", "00001", "NF", "2001", "01", morning.addDays(1), 1, QStringLiteral("ALTERACAO DE VALOR"), "310.00",
        "300.00", "CONSULTA");
    log("01", "C", "00002", "DUP", "1002", "  ", morning.addDays(2), 1,
        QStringLiteral("EXCLUSAO DE DOCUMENTO").leftJustified(30), "Valor 10.00", "", "ADMIN");
    log("01", "F", "00001", "NF", "2002", "  ", morning.addDays(2).addSecs(3600), 1, QStringLiteral("EXCLUSAO DE DOCUMENTO"),
        "Valor 400.00", "", "ADMIN");
    log("02", "C", "00001", "DUP", "1005", "01", morning, 1, QStringLiteral("ALTERACAO DE VALOR"), "95.00", "90.00", "ADMIN");
    // Document totals from their instalments; NF 2001 authorised by ADMIN.
    db.db().execute(QStringLiteral("UPDATE DOCUMENTOR SET ValorTotal = (SELECT SUM(Valor) FROM PARCELAR P WHERE "
                                   "P.CodigoEmp = DOCUMENTOR.CodigoEmp AND P.CodigoDocumento = DOCUMENTOR.CodigoDocumento "
                                   "AND P.Numero = DOCUMENTOR.Numero)"));
    db.db().execute(QStringLiteral("UPDATE DOCUMENTOP SET ValorTotal = (SELECT SUM(Valor) FROM PARCELAP P WHERE "
                                   "P.CodigoEmp = DOCUMENTOP.CodigoEmp AND P.CodigoDocumento = DOCUMENTOP.CodigoDocumento "
                                   "AND P.Numero = DOCUMENTOP.Numero)"));
    db.db().execute(QStringLiteral("UPDATE DOCUMENTOP SET CodigoMatricula = 'ADMIN          ' WHERE Numero = '2001    '"));
}

} // namespace fin::test
