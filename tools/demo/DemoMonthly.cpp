// The demo rows of the monthly matrix, band, ranking and index windows: the
// forecast document type on both sides with a few forecast documents, the
// discounted receivables of the discount portfolio (PARCCARTDESC), and a few
// instalments due more than a year after their issue (the last term band and
// the chart's later point). Rows are copies of core rows chosen by their
// position, so the pass draws no random numbers.
#include "demo/DemoPasses.h"

#include "db/Database.h"

#include <QStringList>

namespace fin::demo {

namespace {

QStringList columnsOf(Database& db, const QString& table)
{
    QStringList columns;
    Recordset rs = db.query(QStringLiteral("PRAGMA table_info(") + table + u')');
    while (rs.next())
        columns << rs.text(QStringLiteral("name"));
    return columns;
}

// Copies the rows of `table` that `where` picks, with some columns replaced by expressions.
void copyRows(Database& db, const QString& table, const QString& where, const QHash<QString, QString>& replaced)
{
    const QStringList columns = columnsOf(db, table);
    QStringList values;
    for (const QString& c : columns)
        values << replaced.value(c.toUpper(), c);
    db.execute(QStringLiteral("INSERT INTO ") + table + u'(' + columns.join(u',') + QStringLiteral(") SELECT ")
               + values.join(u',') + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where);
}

} // namespace

void monthlyPass(const PassContext& ctx)
{
    Database& db = ctx.db;
    // The forecast document type ('6', no sign) of every company.
    db.execute(QStringLiteral("INSERT INTO DOCUMENTO (CodigoEmp, Codigo, Nome, TIPO, SINAL, Contabiliza, Aplicacao, SeqAutomatica, "
                              "IncideImp, Compensa, CalculaSC) SELECT Codigo, 'PREV      ', 'Previsão', '6', '3', 'N', '2', 'N', "
                              "'N', 'N', 'N' FROM EMPRESA"));
    // Forecast documents: copies of every 97th open document of each side under the forecast type.
    for (const auto& [doc, inst, key] :
         {std::tuple{"DOCUMENTOR", "PARCELAR", "CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero"},
          std::tuple{"DOCUMENTOP", "PARCELAP",
                     "CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero"}}) {
        const QString d = QLatin1String(doc), i = QLatin1String(inst), k = QLatin1String(key);
        const QString picked = QStringLiteral("(") + k + QStringLiteral(") IN (SELECT ") + k + QStringLiteral(" FROM ") + d
            + QStringLiteral(" WHERE rowid % 97 = 0 AND Status NOT IN ('C ', 'T ') AND CodigoDocumento <> 'PREV      ')");
        // The series takes the original type's first letters, so that two originals never meet.
        const QHash<QString, QString> forecast{{QStringLiteral("CODIGODOCUMENTO"), QStringLiteral("'PREV      '")},
                                               {QStringLiteral("SERIE"), QStringLiteral("SUBSTR(CodigoDocumento, 1, 3)")}};
        copyRows(db, d, picked, forecast);
        copyRows(db, i, picked + QStringLiteral(" AND Recebimento IS NULL"), forecast);
    }
    // The open receivables of the discount portfolio, as discounted titles.
    db.execute(QStringLiteral("INSERT INTO PARCCARTDESC (CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela, "
                              "BancoCD, CarteiraCD) SELECT P.CodigoEmp, P.CodigoUnidade, P.CodigoDocumento, P.Serie, P.Numero, "
                              "P.Parcela, P.BancoCobranca, P.CodigoCarteira FROM PARCELAR P, CARTEIRA C WHERE "
                              "C.CodigoEmp = P.CodigoEmp AND C.CodigoBanco = P.BancoCobranca AND C.Codigo = P.CodigoCarteira "
                              "AND C.DESCONTO = 'S' AND P.Recebimento IS NULL"));
    // Long terms: a further instalment of every 151st open one, due 400 days after its issue.
    for (const char* inst : {"PARCELAR", "PARCELAP"})
        copyRows(db, QLatin1String(inst), QStringLiteral("rowid % 151 = 0 AND Recebimento IS NULL AND Parcela <> 'LP'"),
                 {{QStringLiteral("PARCELA"), QStringLiteral("'LP'")},
                  {QStringLiteral("VENCIMENTO"), QStringLiteral("Emissao + 400")},
                  {QStringLiteral("PROGRAMADA"), QStringLiteral("Emissao + 400")}});
}

} // namespace fin::demo
