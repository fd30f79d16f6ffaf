// The demo pass of the valued and selected positions: what their windows read
// beyond the core ledgers.
//   - every open instalment of a cancelled document is settled by the
//     cancellation ("RECCAN    " / "PAGCAN    ") on the document's last change;
//   - a few payables carry a status outside the known codes;
//   - open payables in a printed batch carry stored interest, fine or discount;
//   - some planned discounts are an amount plus a percentage;
//   - a carrier shares the customers' group CNPJ base and has receivables
//     (two open receivable documents are its own);
//   - some reference documents are longer than 10 characters.
// Everything is chosen by the rows' own numbers, so the pass draws nothing.
#include "demo/DemoPasses.h"

#include "db/Database.h"
#include "db/DaySerial.h"

namespace fin::demo {

namespace {

// A CNPJ's two check digits (modulo 11) after its 12-digit stem.
QString cnpj(const QString& stem)
{
    QString s = stem;
    for (int round = 0; round < 2; ++round) {
        int sum = 0;
        int weight = 2;
        for (qsizetype i = s.size() - 1; i >= 0; --i) {
            sum += s.at(i).digitValue() * weight;
            weight = weight == 9 ? 2 : weight + 1;
        }
        const int r = sum % 11;
        s += QString::number(r < 2 ? 0 : 11 - r);
    }
    return s;
}

QString padded(const QString& expression, int width)
{
    return QStringLiteral("SUBSTR(%1 || '%2', 1, %3)").arg(expression, QString(width, u' ')).arg(width);
}

QString keyJoin(bool payable, const QString& a, const QString& b)
{
    QStringList key{QStringLiteral("CodigoEmp"), QStringLiteral("CodigoUnidade"), QStringLiteral("CodigoDocumento"),
                    QStringLiteral("Serie"), QStringLiteral("Numero")};
    if (payable)
        key << QStringLiteral("TipoEmpresa") << QStringLiteral("CodigoEmpresa");
    QStringList parts;
    for (const QString& c : key)
        parts << a + u'.' + c + QStringLiteral(" = ") + b + u'.' + c;
    return parts.join(QStringLiteral(" AND "));
}

void cancellations(Database& db, bool payable, double today)
{
    const QString I = payable ? QStringLiteral("PARCELAP") : QStringLiteral("PARCELAR");
    const QString D = payable ? QStringLiteral("DOCUMENTOP") : QStringLiteral("DOCUMENTOR");
    const QString status = payable ? QStringLiteral("'T '") : QStringLiteral("'C '");
    const QString code = payable ? QStringLiteral("'PAGCAN    '") : QStringLiteral("'RECCAN    '");
    const QString day = QStringLiteral("(SELECT MIN(MAX(D.UltAlteracao, D.Emissao), %1) FROM %2 D WHERE %3)")
                            .arg(QString::number(today, 'f', 0), D, keyJoin(payable, QStringLiteral("D"), I));
    db.execute(QStringLiteral("UPDATE %1 SET Recebimento = %2, Movimento = %2, DoctoRecebimento = %3 "
                              "WHERE Recebimento IS NULL AND EXISTS (SELECT 1 FROM %4 D WHERE %5 AND D.Status = %6)")
                   .arg(I, day, code, D, keyJoin(payable, QStringLiteral("D"), I), status));
    // The document's last settlement is then its cancellation, by its last changer.
    db.execute(QStringLiteral("UPDATE %1 SET UltEfetivacao = MIN(MAX(UltAlteracao, Emissao), %2), MatrEfe = MatrMov "
                              "WHERE Status = %3 AND UltEfetivacao IS NULL")
                   .arg(D, QString::number(today, 'f', 0), status));
}

} // namespace

void positionsPass(const PassContext& ctx)
{
    Database& db = ctx.db;
    const double today = double(ctx.today.toJulianDay() - serial::kEpochJulianDay);
    cancellations(db, false, today);
    cancellations(db, true, today);

    db.execute(QStringLiteral("UPDATE DOCUMENTOP SET Status = 'X ' WHERE Status = '  ' AND CAST(Numero AS INTEGER) % 8 = 3"));

    const QString linked = QStringLiteral(
        "Recebimento IS NULL AND EXISTS (SELECT 1 FROM BORDERO B WHERE B.CodigoEmp = PARCELAP.CodigoEmp "
        "AND B.CodigoUnidade = PARCELAP.CodigoUnidade AND B.TipoEmpresa = PARCELAP.TipoEmpresa "
        "AND B.CodigoEmpresa = PARCELAP.CodigoEmpresa AND B.CodigoDocumento = PARCELAP.CodigoDocumento "
        "AND B.Serie = PARCELAP.Serie AND B.Numero = PARCELAP.Numero AND B.Parcela = PARCELAP.Parcela "
        "AND B.Impressao IS NOT NULL)");
    db.execute(QStringLiteral("UPDATE PARCELAP SET ValorJuros = ROUND(Valor * 0.01, 2), ValorMulta = ROUND(Valor * 0.02, 2) "
                              "WHERE CAST(Numero AS INTEGER) % 3 <> 2 AND ")
               + linked);
    db.execute(QStringLiteral("UPDATE PARCELAP SET ValorDesconto = ROUND(Valor * 0.015, 2) "
                              "WHERE CAST(Numero AS INTEGER) % 3 = 2 AND ")
               + linked);

    for (const char* table : {"PARCELAR", "PARCELAP"})
        db.execute(QStringLiteral("UPDATE %1 SET ValorDescontoP = ROUND(Valor * 0.005, 2) "
                                  "WHERE PercentualDesctP > 0 AND CAST(Numero AS INTEGER) % 3 = 0")
                       .arg(QLatin1String(table)));

    db.execute(QStringLiteral("UPDATE DOCUMENTOR SET DocRef = %1 WHERE CAST(Numero AS INTEGER) % 7 = 0")
                   .arg(padded(QStringLiteral("'CONTRATO-' || SUBSTR(Numero, 3, 6) || '-A'"), 20)));
    db.execute(QStringLiteral("UPDATE DOCUMENTOP SET DocRef = %1 WHERE CAST(Numero AS INTEGER) % 7 = 0")
                   .arg(padded(QStringLiteral("'PEDIDO-COMPRA-' || SUBSTR(Numero, 5, 4)"), 20)));

    // A carrier of the customers' group (CNPJ base 12345678) with receivables of its own.
    db.execute(QStringLiteral("UPDATE SUPAEMPR SET AEMPR_CGC = ?, AEMPR_CGC_CPF = ? WHERE AEMPR_TIPO = 'T' AND AEMPR_CODIGO = '00001'"),
               {QStringLiteral("0") + cnpj(QStringLiteral("123456780009")), QStringLiteral("0") + cnpj(QStringLiteral("123456780009"))});
    // Its receivables: the two oldest open documents of company 01 change hands
    // (the newest ones go to the group's companies in a later pass).
    db.execute(QStringLiteral(
        "UPDATE DOCUMENTOR SET TipoEmpresa = 'T', CodigoEmpresa = '00001' WHERE rowid IN (SELECT D.rowid FROM DOCUMENTOR D "
        "WHERE D.CodigoEmp = '01' AND D.Status <> 'C ' AND EXISTS (SELECT 1 FROM PARCELAR P WHERE ")
               + keyJoin(false, QStringLiteral("D"), QStringLiteral("P"))
               + QStringLiteral(" AND P.Recebimento IS NULL) ORDER BY D.Numero LIMIT 2)"));
}

} // namespace fin::demo
