#pragma once
// A small follow-up log for the follow-up windows, dated around the fixed clock:
//
// partners: C 00001 "CLIENTE UM" (active, receivables), C 00002 "CLIENTE DOIS"
//   (inactive status "I ", receivables), F 00001 (no receivable documents),
//   T 00001 (receivables)
// statuses: 01 and 02 active, 09 inactive; users ADMIN and RESP active, VELHO inactive
// log (HISTCOBRANCA):
//   C 00001  today-3 09:30  01 open       history of 200 characters, an attachment path
//   C 00001  today-3 14:00  02 concluded  by ADMIN
//   C 00001  today-10 10:00 09 open       (inactive status)
//   C 00002  today-1 08:00  01 open
//   F 00001  today-2 16:00  01 open       (a partner without receivables)
//   T 00001  today   11:00  01 open
#include "support/Fixture.h"

#include "db/Clock.h"
#include "services/SessionParams.h"

#include <QDate>
#include <QDateTime>

namespace fin::test {

inline QDate followupToday()
{
    return clockNow().date();
}

// The stored form of the fixture's attachment (backslashes doubled as the suite stores them).
inline QString followupStoredAttachment()
{
    return QStringLiteral("C:\\\\anexos\\\\contato 1.txt");
}

inline QString followupLongHistory()
{
    QString h;
    for (int i = 1; h.size() < 200; ++i)
        h += QStringLiteral("Contato %1 sobre a parcela em atraso; cliente pediu prazo. ").arg(i);
    return h.left(200);
}

inline void fillFollowupLog(const TempDatabase& db)
{
    const QDate t = followupToday();
    SessionParams& s = session();
    s.CompanyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    s.CompanyShortName = QStringLiteral("TESTE");
    s.DefaultCurrency = QStringLiteral("REAL");
    db.insert("EMPRESA", {{"Codigo", "01"}, {"Nome", "EMPRESA DE TESTE LTDA"}, {"NomeAbrev", "TESTE"}});
    db.insert("GRLASTEM", {{"ASTEM_CODIGO", "A "}, {"ASTEM_DESCRICAO", "Ativo"}, {"ASTEM_INATIVO", "N"}});
    db.insert("GRLASTEM", {{"ASTEM_CODIGO", "I "}, {"ASTEM_DESCRICAO", "Inativo"}, {"ASTEM_INATIVO", "S"}});
    const QList<QStringList> partners{{"C", "00001", "CLIENTE UM", "A "}, {"C", "00002", "CLIENTE DOIS", "I "},
                                      {"F", "00001", "FORNECEDOR UM", "A "}, {"T", "00001", "TRANSPORTADORA", "A "}};
    for (const QStringList& p : partners)
        db.insert("SUPAEMPR", {{"AEMPR_TIPO", p[0]}, {"AEMPR_CODIGO", p[1]}, {"AEMPR_NOME_ABREV", p[2]},
                               {"AEMPR_RAZAO_SOCIAL", p[2] + QStringLiteral(" LTDA")}, {"AEMPR_STATUS", p[3]}});
    int n = 0;
    for (const char* who : {"C00001", "C00002", "T00001"}) {
        const QString w = QLatin1String(who);
        db.insert("DOCUMENTOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                 {"Serie", "1"}, {"Numero", QString::number(100 + ++n)}, {"TipoEmpresa", w.left(1)},
                                 {"CodigoEmpresa", w.mid(1)}, {"Status", "A "}, {"Emissao", t.addDays(-30)},
                                 {"Moeda", "REAL"}, {"ValorTotal", 100.0 * n}});
    }
    db.insert("STATUSHCOB", {{"CODIGO", "01"}, {"DESCRICAO", "Contato realizado"}, {"ATIVO", "S"}});
    db.insert("STATUSHCOB", {{"CODIGO", "02"}, {"DESCRICAO", "Promessa de pagamento"}, {"ATIVO", "S"}});
    db.insert("STATUSHCOB", {{"CODIGO", "09"}, {"DESCRICAO", "Encerrado sem acordo"}, {"ATIVO", "N"}});
    for (const auto& [user, active] : {std::pair{"ADMIN", "S"}, std::pair{"RESP", "S"}, std::pair{"VELHO", "N"}})
        db.insert("GRLAMATR", {{"AMATR_MATRICULA", user}, {"AMATR_NOME", user}, {"AMATR_STS_ATIVA", active}});

    auto entry = [&](const char* type, const char* code, int day, const char* hour, const char* status,
                     const QString& contact, const QString& subject, const QString& history, bool concluded,
                     const QString& attachment = {}) {
        const QDateTime at(t.addDays(day), QTime(QString(hour).left(2).toInt(), QString(hour).mid(2).toInt()));
        QVariantMap v{{"TIPOEMPRESA", type}, {"CODIGOEMPRESA", code}, {"REGISTRO", t.addDays(day)}, {"HORA", hour},
                      {"STATUS", status}, {"CONTATO", contact}, {"ASSUNTO", subject}, {"HISTORICO", history},
                      {"DOCUMENTO", attachment}, {"CONCLUIDO", concluded ? "S" : "N"}, {"MATRICULA", "RESP"},
                      {"MATRCAD", "ADMIN"}, {"DATACAD", at.addSecs(300)}};
        if (concluded) {
            v.insert("MATRCON", "ADMIN");
            v.insert("DATACON", at.addSecs(3600));
        }
        db.insert("HISTCOBRANCA", v);
    };
    entry("C", "00001", -3, "0930", "01", "Maria Souza", "Cobrança da parcela 01", followupLongHistory(), false,
          followupStoredAttachment());
    entry("C", "00001", -3, "1400", "02", "Maria Souza", "Promessa para sexta", "Pagará na sexta-feira.", true);
    entry("C", "00001", -10, "1000", "09", "João", "Primeiro contato", "Sem acordo.", false);
    entry("C", "00002", -1, "0800", "01", "Ana", "Cobrança", "Cliente inativo, contato por e-mail.", false);
    entry("F", "00001", -2, "1600", "01", "Pedro", "Pagamento a fornecedor", "Registro sem títulos a receber.", false);
    entry("T", "00001", 0, "1100", "01", "Carlos", "Frete em atraso", "Transportadora confirmou.", false);
}

} // namespace fin::test
