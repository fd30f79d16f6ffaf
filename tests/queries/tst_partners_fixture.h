/*
 * Fills a test database with the rows the partner windows are run on and makes ADMIN the user of
 * the session. It builds on the positions ledger and adds permissions, document types, a forecast
 * document, names and log entries. Dates are counted from positionsToday(), so typed periods and
 * stored rows move together. The database must already exist when it is filled, and the order of
 * the steps matters, because one statement updates partners inserted before it.
 */
#pragma once
// The partner windows' ledger: the positions ledger (tst_positions_fixture.h)
// and what the partner windows read beyond it:
//   PERMISSAO: ADMIN on companies 01 and 02
//   DOCUMENTO: DUP, NF, CTE of sign 1 / 2; PREV a forecast type ('6')
//   PREV 1 1006 (C 00001, a forecast document): open, due in 2 days, 40
//   LOGTITULO of company 01: two changes of DUP 1 1001/01 in the same minute
//   (sequence 2 stored before 1), a change of NF 1 2001 by CONSULTA, a document
//   deletion stored padded and one stored bare; one entry of company 02
#include "tst_positions_fixture.h"

namespace fin::test {

inline void fillPartnersLedger(const TempDatabase& db)
{
    fillPositionsLedger(db);
    const QDate t = positionsToday();
    // Must equal the MATRICULA of the permission rows below, which give this user companies 01 and
    // 02.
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
    // Recebimento is left out, so it stays null and the instalment counts as open.
    db.insert("PARCELAR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "PREV"}, {"Serie", "1"},
                           {"Numero", "1006"}, {"Parcela", "01"}, {"Emissao", t.addDays(-2)}, {"Vencimento", t.addDays(2)},
                           {"Valor", 40.0}});

    db.insert("SUPAEMPR", {{"AEMPR_TIPO", "C"}, {"AEMPR_CODIGO", "00003"}, {"AEMPR_NOME_ABREV", "CLIENTE TRES"}});
    // Has to follow the partner inserts, including those of the positions ledger, since it sets
    // the name on the rows present at that moment. Partner 00003 becomes CLIENTE TRES LTDA.
    db.db().execute(QStringLiteral("UPDATE SUPAEMPR SET AEMPR_RAZAO_SOCIAL = AEMPR_NOME_ABREV || ' LTDA'"));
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
    // The later change, at 09:15:20, is inserted first, so the order of insertion differs from the
    // order by time or sequence.
    log("01", "C", "00001", "DUP", "1001", "01", morning.addSecs(20), 2, QStringLiteral("ALTERACAO DE VALOR"), "110.00",
        "100.00", "ADMIN");
    log("01", "C", "00001", "DUP", "1001", "01", morning, 1, QStringLiteral("ALTERACAO DE VENCIMENTO"), "01/01/2024",
        "14/03/2024", "ADMIN");
    log("01", "F", "00001", "NF", "2001", "01", morning.addDays(1), 1, QStringLiteral("ALTERACAO DE VALOR"), "310.00",
        "300.00", "CONSULTA");
    // The operation has 21 characters and is filled to 30, while the next entry holds it bare;
    // both must be recognised as the same operation. The instalment is two blanks, as the entry
    // concerns a whole document.
    log("01", "C", "00002", "DUP", "1002", "  ", morning.addDays(2), 1,
        QStringLiteral("EXCLUSAO DE DOCUMENTO").leftJustified(30), "Valor 10.00", "", "ADMIN");
    log("01", "F", "00001", "NF", "2002", "  ", morning.addDays(2).addSecs(3600), 1, QStringLiteral("EXCLUSAO DE DOCUMENTO"),
        "Valor 400.00", "", "ADMIN");
    // Has the partner, time and operation kind of company 01 entries, so the company is what keeps
    // it apart from them.
    log("02", "C", "00001", "DUP", "1005", "01", morning, 1, QStringLiteral("ALTERACAO DE VALOR"), "95.00", "90.00", "ADMIN");
}

} // namespace fin::test
