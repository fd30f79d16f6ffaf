// The partner windows' rows: customers that are suppliers too, forecast
// document types, an advance-account agency per company with one account per
// partner of the first codes (some inactive) and their movements, an internal
// account, settlements into advance, internal and real accounts, and the
// title change log with changes and document deletions.
#include "demo/DemoPasses.h"

#include "db/Database.h"
#include "db/Schema.h"

#include <QStringList>

namespace fin::demo {

namespace {

constexpr quint64 kStream = 0x9A27E125;   // this pass's own random stream
const QStringList kCompanies{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
const QString kAdvanceBank = QStringLiteral("101");
const QString kAdvanceAgency = QStringLiteral("ADTO");
const QString kInternalAccount = QStringLiteral("CAIXA-INT");
// An open instalment's settlement columns, blank as stored.
const QString kBlankSettlement = QStringLiteral("'          ', '          ', '   ', '          ', '            '");
constexpr int kPartnersWithAccounts = 12;   // of each type, "C" and "F"

QString code5(int n) { return QString::number(n).rightJustified(5, u'0'); }
QString padded(const QString& text, int width) { return text.leftJustified(width, u' ', true); }


enum class LedgerSide { Receivable, Payable };

// Changes part of the key of the documents `which` picks (over DOCUMENTOR or
// DOCUMENTOP as D) in the header and in every table keyed by it. Document
// numbers are unique per company and side, so the new keys stay unique.
void rekey(Database& db, LedgerSide side, const QString& which, const QString& assignments)
{
    const bool payable = side == LedgerSide::Payable;
    const QString key = payable ? QStringLiteral("CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero")
                                : QStringLiteral("CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero");
    const QString s = payable ? QStringLiteral("P") : QStringLiteral("R");
    db.execute(QStringLiteral("DROP TABLE IF EXISTS temp.rekeyed"));
    db.execute(QStringLiteral("CREATE TEMP TABLE rekeyed AS SELECT ") + key + QStringLiteral(" FROM DOCUMENTO") + s
               + QStringLiteral(" D WHERE ") + which);
    for (const QString& table : {QStringLiteral("DOCUMENTO"), QStringLiteral("PARCELA"), QStringLiteral("APLICACAO"),
                                 QStringLiteral("OBSERVACAO"), QStringLiteral("HISTORICO")}) {
        if (table == u"HISTORICO" && payable)
            continue;
        db.execute(QStringLiteral("UPDATE ") + table + s + QStringLiteral(" SET ") + assignments + QStringLiteral(" WHERE (")
                   + key + QStringLiteral(") IN (SELECT ") + key + QStringLiteral(" FROM temp.rekeyed)"));
    }
    db.execute(QStringLiteral("DROP TABLE temp.rekeyed"));
}

} // namespace

void partnersPass(const PassContext& ctx)
{
    Database& db = ctx.db;
    Random rnd(ctx.seed + kStream);

    auto documento = std::make_unique<RowWriter>(db, QStringLiteral("DOCUMENTO"),
                                                 QStringList{"CodigoEmp", "Codigo", "Nome", "TIPO", "SINAL"});
    auto agencia = std::make_unique<RowWriter>(db, QStringLiteral("AGENCIA"), QStringList{"CodigoEmp", "CodigoBanco", "Codigo", "Nome"});
    auto padrao = std::make_unique<RowWriter>(db, QStringLiteral("CONTAPADRAO"),
                                              QStringList{"CodigoEmp", "Tipo", "CodigoBanco", "CodigoAgencia", "CodigoConta"});
    auto conta = std::make_unique<RowWriter>(db, QStringLiteral("CONTA"),
                                             QStringList{"CodigoEmp", "CodigoBanco", "CodigoAgencia", "Codigo", "Descricao",
                                                         "FLUXOCAIXA", "INATIVA", "INTERNA"});
    auto mov = std::make_unique<RowWriter>(
        db, QStringLiteral("MOVIMENTOBANCO"),
        QStringList{"CodigoEmp", "CodigoBanco", "CodigoAgencia", "CodigoConta", "CodigoDocumento", "Numero", "Data",
                    "Compensacao", "Sinal", "Valor", "Historico", "CodigoUnidade", "TipoEmpresa", "Aplicacao",
                    "Categoria", "Adiantamento", "CodigoEmpresa"});
    for (const QString& emp : kCompanies) {
        documento->add({emp, QStringLiteral("PREVR"), QStringLiteral("Previsão de receita"), "6", "1"});
        documento->add({emp, QStringLiteral("PREVP"), QStringLiteral("Previsão de despesa"), "6", "2"});
        agencia->add({emp, kAdvanceBank, kAdvanceAgency, QStringLiteral("Adiantamentos")});
        padrao->add({emp, "AD", kAdvanceBank, kAdvanceAgency, QString()});
        conta->add({emp, kAdvanceBank, QStringLiteral("0001"), kInternalAccount, QStringLiteral("Caixa interno"), "N", "0", "1"});
        qint64 number = 0;
        for (const char* type : {"C", "F"}) {
            for (int i = 1; i <= kPartnersWithAccounts; ++i) {
                const QString account = QLatin1String(type) + code5(i);
                const bool inactive = i % 5 == 0;
                conta->add({emp, kAdvanceBank, kAdvanceAgency, account, QStringLiteral("Adiantamento ") + account, "N",
                            inactive ? "1" : "0", "1"});
                // Advances over the span: credits when they come in, debits as documents use them.
                const int moves = rnd.between(4, 14);
                for (int m = 0; m < moves; ++m) {
                    const QDate day = ctx.today.addDays(-rnd.between(0, 700));
                    const bool credit = m % 3 != 2;
                    const double value = rnd.amount(200, 9000);
                    mov->add({emp, kAdvanceBank, kAdvanceAgency, account, credit ? "ADTO" : "COMPENSA",
                              QString::number(++number).rightJustified(8, u'0'), day, rnd.chance(0.8) ? QVariant(day) : QVariant(),
                              credit ? "1" : "2", value,
                              credit ? QStringLiteral("Adiantamento recebido ") + account
                                     : QStringLiteral("Compensação de documentos ") + account,
                              QStringLiteral("MATRIZ"), QLatin1String(type), QString(), QString(), "S", code5(i)});
                }
            }
        }
    }
    documento.reset();
    agencia.reset();
    padrao.reset();
    conta.reset();
    mov.reset();

    // Customers of the first codes also sell to the group: some payable
    // documents move from their supplier to one of those customers.
    rekey(db, LedgerSide::Payable,
          QStringLiteral("D.Status NOT IN ('T ') AND D.rowid % 23 = 4"),
          QStringLiteral("TipoEmpresa = 'C', CodigoEmpresa = '0000' || (1 + CAST(Numero AS INTEGER) % 5)"));

    // Settlements into the partner's advance account and into the internal
    // account, on both ledgers, for the partners that have an account.
    for (const QString& side : {QStringLiteral("R"), QStringLiteral("P")}) {
        const QString inst = side == u"R" ? QStringLiteral("PARCELAR") : QStringLiteral("PARCELAP");
        const QString partner = side == u"R"
            ? QStringLiteral("(SELECT D.TipoEmpresa || D.CodigoEmpresa FROM DOCUMENTOR D WHERE D.CodigoEmp = PARCELAR.CodigoEmp "
                             "AND D.CodigoUnidade = PARCELAR.CodigoUnidade AND D.CodigoDocumento = PARCELAR.CodigoDocumento "
                             "AND D.Serie = PARCELAR.Serie AND D.Numero = PARCELAR.Numero)")
            : QStringLiteral("(PARCELAP.TipoEmpresa || PARCELAP.CodigoEmpresa)");
        const QString settledHere = inst + QStringLiteral(".Recebimento IS NOT NULL AND ") + inst
            + QStringLiteral(".DoctoRecebimento NOT IN ('RECPARCAN ', 'RECCAN    ', 'PAGPARCAN ', 'PAGCAN    ') AND substr(")
            + partner + QStringLiteral(", 2, 5) <= '") + code5(kPartnersWithAccounts) + QStringLiteral("' AND substr(")
            + partner + QStringLiteral(", 1, 1) IN ('C', 'F')");
        db.execute(QStringLiteral("UPDATE ") + inst + QStringLiteral(" SET BancoRecebimento = '") + kAdvanceBank
                   + QStringLiteral("', AgenciaRecebimento = '") + padded(kAdvanceAgency, 10)
                   + QStringLiteral("', ContaRecebimento = substr(") + partner
                   + QStringLiteral(" || '            ', 1, 12) WHERE ") + settledHere
                   + QStringLiteral(" AND rowid % 4 = 0"));
        db.execute(QStringLiteral("UPDATE ") + inst + QStringLiteral(" SET BancoRecebimento = '") + kAdvanceBank
                   + QStringLiteral("', AgenciaRecebimento = '") + padded(QStringLiteral("0001"), 10)
                   + QStringLiteral("', ContaRecebimento = '") + padded(kInternalAccount, 12) + QStringLiteral("' WHERE ")
                   + settledHere + QStringLiteral(" AND rowid % 4 = 1"));
    }

    // Forecast documents: a few documents of each side take the forecast types.
    rekey(db, LedgerSide::Receivable, QStringLiteral("D.Status <> 'C ' AND D.rowid % 97 = 5"),
          QStringLiteral("CodigoDocumento = 'PREVR     '"));
    rekey(db, LedgerSide::Payable, QStringLiteral("D.Status <> 'T ' AND D.rowid % 97 = 5"),
          QStringLiteral("CodigoDocumento = 'PREVP     '"));

    // Payable instalments of the first suppliers linked to DDA records, and
    // receivable documents of the first customers generated by grouping two
    // of the customer's other instalments.
    db.execute(QStringLiteral(
        "INSERT INTO RETORNOD (CODIGOEMP, NUMEROSEQ, ECODIGOUNIDADE, ETIPOEMPRESA, ECODIGOEMPRESA, ECODIGODOCUMENTO, "
        "ENUMERO, ESERIE, EPARCELA) SELECT CodigoEmp, rowid, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, "
        "Numero, Serie, Parcela FROM PARCELAP WHERE TipoEmpresa = 'F' AND CodigoEmpresa <= '00012' AND rowid % 7 = 2"));
    db.execute(QStringLiteral(
        "INSERT OR IGNORE INTO DOCAGRUPADOR (CODIGOEMP, CODIGOUNIDADE, CODIGODOCUMENTO, NUMERO, SERIE, CODIGOUNIDADER, "
        "CODIGODOCUMENTOR, NUMEROR, SERIER, PARCELAR) SELECT G.CodigoEmp, G.CodigoUnidade, G.CodigoDocumento, G.Numero, "
        "G.Serie, O.CodigoUnidade, O.CodigoDocumento, O.Numero, O.Serie, O.Parcela FROM DOCUMENTOR G, DOCUMENTOR D, PARCELAR O "
        "WHERE G.TipoEmpresa = 'C' AND G.CodigoEmpresa <= '00005' AND G.rowid % 11 = 3 AND D.CodigoEmp = G.CodigoEmp "
        "AND D.TipoEmpresa = G.TipoEmpresa AND D.CodigoEmpresa = G.CodigoEmpresa AND D.rowid <> G.rowid "
        "AND D.rowid % 13 = 1 AND O.CodigoEmp = D.CodigoEmp AND O.CodigoUnidade = D.CodigoUnidade "
        "AND O.CodigoDocumento = D.CodigoDocumento AND O.Numero = D.Numero AND O.Serie = D.Serie AND O.Parcela = '01'"));

    // The title change log: changes of due date and value of some instalments,
    // document deletions (stored padded by some programs, bare by others), two
    // entries of one title in the same minute told apart by their sequence.
    db.execute(QStringLiteral(
        "INSERT INTO LOGTITULO (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
        "Parcela, Datalog, SEQUENCIA, Operacao, Original, Novo, CodigoMatricula) "
        "SELECT P.CodigoEmp, P.CodigoUnidade, D.TipoEmpresa, D.CodigoEmpresa, P.CodigoDocumento, P.Serie, P.Numero, "
        "P.Parcela, P.Emissao + 1 + (P.rowid % 40) / 48.0, 1, 'ALTERACAO DE VENCIMENTO', "
        "strftime('%d/%m/%Y', P.Vencimento - 10 + 2415018.5), strftime('%d/%m/%Y', P.Vencimento + 2415018.5), "
        "CASE WHEN P.rowid % 3 = 0 THEN 'CONSULTA       ' ELSE 'ADMIN          ' END "
        "FROM PARCELAR P, DOCUMENTOR D WHERE P.CodigoEmp = D.CodigoEmp AND P.CodigoUnidade = D.CodigoUnidade "
        "AND P.CodigoDocumento = D.CodigoDocumento AND P.Serie = D.Serie AND P.Numero = D.Numero AND P.rowid % 37 = 3"));
    db.execute(QStringLiteral(
        "INSERT INTO LOGTITULO (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
        "Parcela, Datalog, SEQUENCIA, Operacao, Original, Novo, CodigoMatricula) "
        "SELECT CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, "
        "Emissao + 1 + (rowid % 40) / 48.0, 1, 'ALTERACAO DE VALOR', printf('%.2f', Valor + 50), printf('%.2f', Valor), "
        "'ADMIN          ' FROM PARCELAP WHERE rowid % 41 = 7"));
    // The same minute: a second change of the title right after the first.
    db.execute(QStringLiteral(
        "INSERT INTO LOGTITULO (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
        "Parcela, Datalog, SEQUENCIA, Operacao, Original, Novo, CodigoMatricula) "
        "SELECT CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, Datalog, 2, "
        "'ALTERACAO DE HISTORICO', 'Histórico anterior', 'Histórico corrigido', CodigoMatricula FROM LOGTITULO "
        "WHERE Operacao = 'ALTERACAO DE VALOR' AND rowid % 3 = 0"));
    db.execute(QStringLiteral(
        "INSERT INTO LOGTITULO (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
        "Parcela, Datalog, SEQUENCIA, Operacao, Original, Novo, CodigoMatricula) "
        "SELECT CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, '  ', "
        "Emissao + 3.25, 1, CASE WHEN rowid % 2 = 0 THEN 'EXCLUSAO DE DOCUMENTO         ' ELSE 'EXCLUSAO DE DOCUMENTO' END, "
        "printf('Valor total %.2f', ValorTotal), '', 'ADMIN          ' FROM DOCUMENTOR WHERE rowid % 53 = 11"));
}

} // namespace fin::demo
