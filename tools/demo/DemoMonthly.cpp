// The demo rows of the monthly matrix, band, ranking and index windows: the
// forecast document type of every company, a few documents of each side
// retyped as forecasts (with every row that carries their key), the
// discounted receivables of the discount portfolio (PARCCARTDESC) and a few
// open instalments due more than a year after their issue (the last term band
// and the open-titles chart's later point). Rows are chosen by their position,
// so the pass draws no random numbers, and it adds no instalment: the sizes
// asked for stay as they are.
#include "demo/DemoPasses.h"

#include "db/Database.h"

#include <QStringList>

namespace fin::demo {

namespace {

const QString kForecast = QStringLiteral("'PREV      '");

// Retypes the documents `picked` names (a condition on the key columns) as forecasts in each table.
void retype(Database& db, const QStringList& tables, const QString& key, const QString& picked)
{
    // The series takes the original type's first letters, so that two originals never meet.
    for (const QString& t : tables)
        db.execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET Serie = SUBSTR(CodigoDocumento, 1, 3), CodigoDocumento = ")
                   + kForecast + QStringLiteral(" WHERE (") + key + QStringLiteral(") IN (") + picked + u')');
}

} // namespace

void monthlyPass(const PassContext& ctx)
{
    Database& db = ctx.db;
    // The forecast document type ('6', no sign) of every company.
    db.execute(QStringLiteral("INSERT INTO DOCUMENTO (CodigoEmp, Codigo, Nome, TIPO, SINAL, Contabiliza, Aplicacao, SeqAutomatica, "
                              "IncideImp, Compensa, CalculaSC) SELECT Codigo, ") + kForecast
               + QStringLiteral(", 'Previsão', '6', '3', 'N', '2', 'N', 'N', 'N', 'N' FROM EMPRESA"));
    // Every 97th document of each side whose instalments are all open becomes a forecast.
    const QString rkey = QStringLiteral("CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero");
    const QString pkey = QStringLiteral("CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero");
    const auto picked = [](const QString& doc, const QString& inst, const QString& key) {
        QStringList join;
        for (const QString& k : key.split(QStringLiteral(", ")))
            join << QStringLiteral("I.") + k + QStringLiteral(" = D.") + k;
        return QStringLiteral("SELECT ") + key + QStringLiteral(" FROM ") + doc + QStringLiteral(" D WHERE D.rowid % 97 = 0 AND ")
            + QStringLiteral("D.Status NOT IN ('C ', 'T ') AND NOT EXISTS (SELECT 1 FROM ") + inst + QStringLiteral(" I WHERE ")
            + join.join(QStringLiteral(" AND ")) + QStringLiteral(" AND I.Recebimento IS NOT NULL)");
    };
    const QString rp = picked(QStringLiteral("DOCUMENTOR"), QStringLiteral("PARCELAR"), rkey);
    const QString pp = picked(QStringLiteral("DOCUMENTOP"), QStringLiteral("PARCELAP"), pkey);
    // The documents last: the picking reads them.
    retype(db, {QStringLiteral("PARCELAR"), QStringLiteral("APLICACAOR"), QStringLiteral("OBSERVACAOR"), QStringLiteral("HistoricoR"),
                QStringLiteral("DOCANEXOR"), QStringLiteral("DOCUMENTOR")},
           rkey, rp);
    retype(db, {QStringLiteral("PARCELAP"), QStringLiteral("APLICACAOP"), QStringLiteral("OBSERVACAOP"), QStringLiteral("DOCANEXOP"),
                QStringLiteral("DOCUMENTOP")},
           pkey, pp);
    // The open receivables of the discount portfolio, as discounted titles.
    db.execute(QStringLiteral("INSERT INTO PARCCARTDESC (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, "
                              "BancoCD, CarteiraCD) SELECT P.CodigoEmp, P.CodigoUnidade, P.CodigoDocumento, P.Serie, P.Numero, "
                              "P.Parcela, P.BancoCobranca, P.CodigoCarteira FROM PARCELAR P, CARTEIRA C WHERE "
                              "C.CodigoEmp = P.CodigoEmp AND C.CodigoBanco = P.BancoCobranca AND C.Codigo = P.CodigoCarteira "
                              "AND C.DESCONTO = 'S' AND P.Recebimento IS NULL"));
    // Long terms: every 151st open instalment falls due 400 days after its issue.
    for (const char* inst : {"PARCELAR", "PARCELAP"})
        db.execute(QStringLiteral("UPDATE ") + QLatin1String(inst)
                   + QStringLiteral(" SET Vencimento = Emissao + 400, Programada = Emissao + 400 WHERE rowid % 151 = 0 "
                                    "AND Recebimento IS NULL AND Emissao IS NOT NULL"));
}

} // namespace fin::demo
