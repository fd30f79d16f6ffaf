// The receipts pass: what the receipt, payment and reconciliation windows read
// beyond the core ledgers. Bank EDI remittances and returns, cancelled payment
// documents, cheques printed and not yet effective, divergence notes, the
// ledger accounts of partners and of their advance accounts. Most rows derive
// from the core's rows by their row numbers (deterministic, and quick on the
// large database); the few drawn ones come from the pass's own stream.
#include "demo/DemoPasses.h"

#include "db/Database.h"
#include "db/Schema.h"

namespace fin::demo {

namespace {

constexpr quint64 kReceiptsStream = 0x5245434549505453ull;

} // namespace

void receiptsPass(const PassContext& ctx)
{
    Database& db = ctx.db;
    Random rnd(ctx.seed + kReceiptsStream);
    auto run = [&](const QString& sql) { db.execute(sql); };

    // Ten-digit settling and instrument numbers, and a ten-digit bank reference
    // on the instalments collected through a bank.
    const QString ten = QStringLiteral("substr('0000000000' || trim(%1), -10)");
    for (const char* t : {"PARCELAR", "PARCELAP"})
        run(QStringLiteral("UPDATE %1 SET NumeroRecebimento = %2 WHERE trim(NumeroRecebimento) <> '' "
                           "AND trim(NumeroRecebimento) NOT GLOB '*[^0-9]*'")
                .arg(QLatin1String(t), ten.arg(QStringLiteral("NumeroRecebimento"))));
    run(QStringLiteral("UPDATE CHEQUE SET CHEQUE = %1").arg(ten.arg(QStringLiteral("CHEQUE"))));
    run(QStringLiteral("UPDATE BORDERO SET Bordero = %1, Vencimento = (SELECT PARCELAP.Vencimento FROM PARCELAP "
                       "WHERE PARCELAP.CodigoEmp = BORDERO.CodigoEmp AND PARCELAP.CodigoUnidade = BORDERO.CodigoUnidade "
                       "AND PARCELAP.TipoEmpresa = BORDERO.TipoEmpresa AND PARCELAP.CodigoEmpresa = BORDERO.CodigoEmpresa "
                       "AND PARCELAP.CodigoDocumento = BORDERO.CodigoDocumento AND PARCELAP.Serie = BORDERO.Serie "
                       "AND PARCELAP.Numero = BORDERO.Numero AND PARCELAP.Parcela = BORDERO.Parcela)")
            .arg(ten.arg(QStringLiteral("Bordero"))));
    run(QStringLiteral("UPDATE CREDITOCONTA SET NumeroSeq = %1, Vencimento = (SELECT PARCELAP.Vencimento FROM PARCELAP "
                       "WHERE PARCELAP.CodigoEmp = CREDITOCONTA.CodigoEmp AND PARCELAP.CodigoUnidade = CREDITOCONTA.CodigoUnidade "
                       "AND PARCELAP.TipoEmpresa = CREDITOCONTA.TipoEmpresa AND PARCELAP.CodigoEmpresa = CREDITOCONTA.CodigoEmpresa "
                       "AND PARCELAP.CodigoDocumento = CREDITOCONTA.CodigoDocumento AND PARCELAP.Serie = CREDITOCONTA.Serie "
                       "AND PARCELAP.Numero = CREDITOCONTA.Numero AND PARCELAP.Parcela = CREDITOCONTA.Parcela)")
            .arg(ten.arg(QStringLiteral("NumeroSeq"))));
    run(QStringLiteral("UPDATE PARCELAR SET RefBancaria = printf('%010d', 1000000000 + rowid) "
                       "WHERE rowid % 3 <> 0 AND COALESCE(trim(RefBancaria), '') = ''"));
    run(QStringLiteral("UPDATE PARCELAP SET RefBancaria = printf('%010d', 2000000000 + rowid) WHERE rowid % 11 = 0 "
                       "AND COALESCE(trim(RefBancaria), '') = ''"));
    // Some settlements moved in the books a few days after the receipt.
    run(QStringLiteral("UPDATE PARCELAR SET Movimento = Recebimento + 1 + rowid % 3 WHERE Recebimento IS NOT NULL AND rowid % 7 = 0"));

    // Remittances of the referenced titles, and what the bank returned: settled
    // by the bank, accepted and still open, written off by the bank, or nothing yet.
    const QString recKey = QStringLiteral("CodigoEmp, CodigoUnidade, CodigoDocumento, Serie, Numero, Parcela");
    const QString payKey = QStringLiteral("CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela");
    for (int side = 0; side < 2; ++side) {
        const bool p = side == 1;
        const QString inst = p ? QStringLiteral("PARCELAP") : QStringLiteral("PARCELAR");
        const QString key = p ? payKey : recKey;
        const QString remit = p ? QStringLiteral("REMESSAP") : QStringLiteral("REMESSAR");
        const QString ret = p ? QStringLiteral("RETORNOP") : QStringLiteral("RETORNOR");
        const QString occurrence = p ? QStringLiteral("'REMESSA   '")
                                     : QStringLiteral("CASE rowid % 9 WHEN 1 THEN 'REMESSB   ' WHEN 2 THEN 'REMESBS   ' "
                                                      "WHEN 3 THEN 'REMESBM   ' ELSE 'REMESSA   ' END");
        const QString chosen = p ? QStringLiteral("rowid % 11 = 0") : QStringLiteral("rowid % 3 <> 0 AND rowid % 4 = 1");
        // Sequences far above the browsers' own remittances of the same titles.
        run(QStringLiteral("INSERT INTO %1 (%2, RefBancaria, Ocorrencia, Sequencia, Emissao, DataProcesso, MatrEnvio, "
                           "BancoCobranca, AgenciaCobranca, ContaCobranca, Vencimento, Valor) "
                           "SELECT %2, RefBancaria, %3, 100000 + rowid, Emissao + 1, "
                           "Emissao + 1, 'ADMIN          ', BancoCobranca, AgenciaCobranca, ContaCobranca, Vencimento, Valor "
                           "FROM %4 WHERE %5")
                .arg(remit, key, occurrence, inst, chosen));
        const QString settledBy = p ? QStringLiteral("'PAGPARCAN ', 'PAGCAN    '") : QStringLiteral("'RECPARCAN ', 'RECCAN    '");
        const QString kind = QStringLiteral(
                                 "CASE WHEN Recebimento IS NOT NULL AND DoctoRecebimento IN (%1) THEN 'BAIXA AUTO' "
                                 "WHEN Recebimento IS NOT NULL THEN 'LIQUIDACAO' WHEN rowid % 5 = 0 THEN NULL "
                                 "ELSE 'ENTRADA AC' END")
                                 .arg(settledBy);
        run(QStringLiteral("INSERT INTO %1 (%2, RefBancaria, Ocorrencia, Sequencia, DataRetorno, DataOcorrencia, MatrEfe, ValorPago) "
                           "SELECT %2, RefBancaria, Ocorrencia, 100000 + seq, DataRetorno, DataRetorno, 'ADMIN          ', ValorPago "
                           "FROM (SELECT %2, RefBancaria, %3 AS Ocorrencia, rowid * 2 AS seq, "
                           "COALESCE(Recebimento, Emissao + 3) AS DataRetorno, "
                           "CASE WHEN Recebimento IS NULL THEN 0 ELSE Valor END AS ValorPago "
                           "FROM %4 WHERE %5) WHERE Ocorrencia IS NOT NULL")
                .arg(ret, key, kind, inst, chosen));
        // A settled title was accepted first, then settled: two returns of one reference.
        run(QStringLiteral("INSERT INTO %1 (%2, RefBancaria, Ocorrencia, Sequencia, DataRetorno, DataOcorrencia, MatrEfe, ValorPago) "
                           "SELECT %2, RefBancaria, 'ENTRADA AC', Sequencia + 1, DataRetorno - 2, DataOcorrencia - 2, MatrEfe, 0 "
                           "FROM %1 WHERE Ocorrencia = 'LIQUIDACAO' AND Sequencia % 4 = 0")
                .arg(ret, key));
    }

    // Cheques printed and not yet effective for some open payables, some
    // without a bearer (made out to the bank).
    run(QStringLiteral("INSERT INTO CHEQUE (CodigoEmp, CodigoBanco, CodigoAgencia, CodigoConta, CHEQUE, linha, CodigoUnidade, "
                       "TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, PORTADOR, Vencimento, ValorCheque, "
                       "Impressao, MatrImp, Efetivacao, MatrEfe) "
                       "SELECT CodigoEmp, '101', '0001      ', '10001-1     ', printf('9%09d', rowid), 1, CodigoUnidade, "
                       "TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, Parcela, "
                       "CASE WHEN rowid % 2 = 0 THEN '' ELSE 'Portador ' || CodigoEmpresa END, Vencimento, Valor, "
                       "Vencimento - 3, 'ADMIN          ', NULL, '               ' "
                       "FROM PARCELAP WHERE Recebimento IS NULL AND rowid % 37 = 0"));

    // Cancelled payment documents of each instrument, per company.
    RowWriter cancelled(db, QStringLiteral("DOCCANCELADOP"),
                        {"CodigoEmp", "CodigoDocumento", "Numero", "CodigoBanco", "CodigoAgencia", "CodigoConta", "Valor",
                         "Impressao", "MatrMov", "Efetivacao", "MatrEfe", "Motivo"});
    Recordset companies = db.query(QStringLiteral("SELECT Codigo FROM EMPRESA ORDER BY Codigo"));
    QStringList codes;
    while (companies.next())
        codes << companies.text(0);
    const QList<std::array<const char*, 3>> accounts{{"101", "0001", "10001-1"}, {"202", "0345", "22001-3"}};
    int serial = 0;
    for (const QString& company : codes) {
        for (const char* code : {"CHEQUE", "BORDERO", "CRED-CONTA"}) {
            for (int i = 0; i < 3; ++i) {
                const auto& a = accounts[size_t(rnd.between(0, 1))];
                const QDate printed = ctx.today.addDays(-rnd.between(5, 300));
                cancelled.add({company, code, QStringLiteral("8%1").arg(++serial, 9, 10, QLatin1Char('0')), a[0], a[1],
                               a[2], rnd.amount(100, 9000), printed, "ADMIN", i == 0 ? QVariant() : QVariant(printed.addDays(1)),
                               i == 0 ? "" : "ADMIN", QStringLiteral("Emitido com erro")});
            }
        }
    }
    // One bank whose currency was never filled in: its instruments count in the default currency.
    run(QStringLiteral("UPDATE BANCO SET Moeda = '     ' WHERE Codigo = '202'"));

    // Divergence notes of settled receivables: debit notes for short payments,
    // credit notes for over payments, against the source instalment.
    run(QStringLiteral("INSERT INTO DIVERGER (CodigoEmp, CodigoUnidade, TipoEmpresa, CodigoEmpresa, CodigoDocumento, Serie, Numero, "
                       "DocRef, SerRef, NumRef, ParRef, Valor, DifValor, DifJuros, DifMulta, DifDesconto) "
                       "SELECT PARCELAR.CodigoEmp, PARCELAR.CodigoUnidade, DOCUMENTOR.TipoEmpresa, DOCUMENTOR.CodigoEmpresa, "
                       "CASE WHEN PARCELAR.rowid % 2 = 0 THEN 'ND/DIF-   ' ELSE 'NC/DIF+   ' END, '1  ', "
                       "printf('%08d', PARCELAR.rowid), PARCELAR.CodigoDocumento, PARCELAR.Serie, PARCELAR.Numero, PARCELAR.Parcela, "
                       "round(PARCELAR.Valor * 0.02 + 1, 2), round(PARCELAR.Valor * 0.015, 2), "
                       "CASE WHEN PARCELAR.rowid % 3 = 0 THEN round(PARCELAR.Valor * 0.005 + 1, 2) ELSE 0 END, "
                       "CASE WHEN PARCELAR.rowid % 4 = 0 THEN 2 ELSE 0 END, "
                       "CASE WHEN PARCELAR.rowid % 5 = 0 THEN round(PARCELAR.Valor * 0.005, 2) ELSE 0 END "
                       "FROM PARCELAR, DOCUMENTOR WHERE PARCELAR.CodigoEmp = DOCUMENTOR.CodigoEmp "
                       "AND PARCELAR.CodigoUnidade = DOCUMENTOR.CodigoUnidade AND PARCELAR.CodigoDocumento = DOCUMENTOR.CodigoDocumento "
                       "AND PARCELAR.Serie = DOCUMENTOR.Serie AND PARCELAR.Numero = DOCUMENTOR.Numero "
                       "AND PARCELAR.Recebimento IS NOT NULL AND PARCELAR.rowid % 40 = 0"));

    // Ledger accounts: the chart in use, partners sharing ten-digit accounts,
    // the default advance account ("AD") and the advance accounts of some partners.
    RowWriter param(db, QStringLiteral("PARAMCONTABIL"), {"CodigoEmp", "PLANOATUAL", "MASCARA", "MESFECHAMENTO"});
    RowWriter plan(db, QStringLiteral("PLANODETALHE"), {"CodigoEmp", "CodigoPlano", "CodigoConta", "Descricao", "Grau", "Grupo", "Inativa"});
    QStringList withAdvance;
    Recordset ad = db.query(QStringLiteral("SELECT CodigoEmp FROM CONTAPADRAO WHERE Tipo = 'AD'"));
    while (ad.next())
        withAdvance << ad.text(0);
    const QList<std::pair<const char*, const char*>> ledger{
        {"1120100001", "Clientes nacionais"},      {"1120100002", "Clientes do exterior"},
        {"1120100003", "Clientes do grupo"},       {"2110100001", "Fornecedores nacionais"},
        {"2110100002", "Fornecedores de serviços"}, {"2110300001", "Adiantamentos de clientes"},
        {"1120300001", "Adiantamentos a fornecedores"}};
    {
        RowWriter standard(db, QStringLiteral("CONTAPADRAO"), {"CodigoEmp", "Tipo", "CodigoBanco", "CodigoAgencia", "CodigoConta"});
        for (const QString& company : codes) {
            param.add({company, "0001", "9.9.9.99.99999", "12"});
            for (const auto& [account, name] : ledger)
                plan.add({company, "0001", account, QString::fromUtf8(name), 5, "A", "N"});
            // The advance accounts of the partner windows' pass, where it made them; else our own.
            if (withAdvance.contains(company))
                continue;
            standard.add({company, "AD", "101", "0001", ""});
            run(QStringLiteral("INSERT INTO CONTA (CodigoEmp, CodigoBanco, CodigoAgencia, Codigo, Descricao, FLUXOCAIXA, INATIVA, "
                               "INTERNA) SELECT '%1', '101', '0001      ', SUPAEMPR.AEMPR_TIPO || SUPAEMPR.AEMPR_CODIGO || '      ', "
                               "'Adiantamento ' || SUPAEMPR.AEMPR_NOME_ABREV, 'N', 'N', 'S' FROM SUPAEMPR "
                               "WHERE SUPAEMPR.AEMPR_TIPO IN ('C', 'F') AND CAST(SUPAEMPR.AEMPR_CODIGO AS INTEGER) % 4 = 0")
                    .arg(company));
        }
    }
    run(QStringLiteral("UPDATE SUPAEMPR SET AEMPR_CONTA = CASE WHEN AEMPR_TIPO = 'C' "
                       "THEN '112010000' || (1 + CAST(AEMPR_CODIGO AS INTEGER) % 3) "
                       "ELSE '211010000' || (1 + CAST(AEMPR_CODIGO AS INTEGER) % 2) END WHERE AEMPR_TIPO <> 'O'"));
    // The ledger accounts of the partners' advance accounts (at the "AD" bank and agency).
    run(QStringLiteral("UPDATE CONTA SET CONTACONTABIL = CASE WHEN substr(Codigo, 1, 1) = 'C' THEN '2110300001' ELSE '1120300001' END "
                       "WHERE substr(Codigo, 1, 1) IN ('C', 'F') AND length(rtrim(Codigo)) = 6 AND EXISTS (SELECT 1 FROM CONTAPADRAO "
                       "WHERE CONTAPADRAO.CodigoEmp = CONTA.CodigoEmp AND CONTAPADRAO.Tipo = 'AD' "
                       "AND CONTAPADRAO.CodigoBanco = CONTA.CodigoBanco AND CONTAPADRAO.CodigoAgencia = CONTA.CodigoAgencia)"));
    // One advance category per side; a settling type that is not posted to the ledger.
    run(QStringLiteral("UPDATE CATEGORIA SET PERMADIANT = CASE WHEN Codigo IN ('03', '13') THEN 'S' ELSE 'N' END"));
    run(QStringLiteral("UPDATE DOCUMENTO SET Contabiliza = 'N' WHERE Codigo = 'TED       '"));
}

} // namespace fin::demo
