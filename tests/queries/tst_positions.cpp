// The receivables and payables position: statements per server kind and
// option, runs on the embedded engine, checks, conversion failures, the
// observation drill-down, the printed pages and literal-only input.
#include "queries/positions/PositionScreen.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "platform/Grid.h"
#include "platform/PrintJob.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"
#include "support/MessageRecorder.h"
#include "support/SqlSkeleton.h"
#include "tst_positions_fixture.h"

#include <QtTest>
#include <functional>

using namespace fin;
using namespace fin::test;

namespace {

using Setup = std::function<void(ScreenParams&)>;

// The statement tests repeat their rows for each of these kinds. family() folds the five into
// three ways of writing SQL.
const QStringList kKinds{"SQLSERVER", "SYBASESRV", "SYBASEANY", "ORACLE", "INFORMIX"};

// Each name other than "pag" selects the receivable side, so the rows have to spell the payable
// side exactly this way.
const PositionSide& sideOf(const QString& name)
{
    return name == QLatin1String("pag") ? PositionSide::payable() : PositionSide::receivable();
}

// Picks which prefixed fragments apply to a kind. SQLSERVER and SYBASESRV join text with + and use
// GETDATE(), SYBASEANY uses || and today(*), and the remaining two, ORACLE and INFORMIX, use ||
// and SYSDATE.
QString family(const QString& kind)
{
    if (kind == QLatin1String("SQLSERVER") || kind == QLatin1String("SYBASESRV"))
        return QStringLiteral("mss");
    return kind == QLatin1String("SYBASEANY") ? QStringLiteral("any") : QStringLiteral("ora");
}

QStringList columnTexts(const GridModel& m, int column)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cellText(r, column);
    return out;
}

// Joins cells with a bar so a row can be compared in one step. An empty cell still takes its place
// and shows as two bars in a row, as the receipt date of an open instalment does.
QString fieldsText(const GridModel& m, int row, std::initializer_list<int> columns)
{
    QStringList out;
    for (int c : columns)
        out << m.cellText(row, c);
    return out.join(u'|');
}

// Gives the date in the form used both for typing into the panel and for reading the grid, counted
// from the day the ledger is built around.
QString dayText(int offset)
{
    return positionsToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Lets a Setup travel through the test data table, which stores its values as QVariant. The macro
// has to stand outside any namespace, which is why it follows the unnamed one that holds the
// alias.
Q_DECLARE_METATYPE(Setup)

class TestPositions : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

    // Builds a screen for one side, loads it and then applies the setup, so the setup changes the
    // panel of a loaded screen. The caller owns the screen and has to run the query itself.
    std::unique_ptr<PositionScreen> screen(const QString& side, const Setup& setup = {})
    {
        auto s = std::make_unique<PositionScreen>(sideOf(side));
        s->load();
        // Calling an empty std::function would throw, and some rows and callers pass none.
        if (setup)
            setup(s->params());
        return s;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillPositionsLedger(*m_db);
        // Cleared and switched on after the ledger is filled, so the log starts without the
        // statements that filled it.
        StatementLog::clear();
        StatementLog::setEnabled(true);
    }

    void cleanup()
    {
        // The log and the recorder mode are switched through static functions and outlast a test.
        // Resetting them here also covers a test that stopped at a failed check, since Qt Test
        // still calls cleanup() then.
        StatementLog::setEnabled(false);
        PrintJob::setRecorderMode(false);
        m_db.reset();
    }

    // ---- statements as text -------------------------------------------------------------

    void statementText_data()
    {
        // Each row builds one statement as text and names the fragments it must and must not
        // contain. Five receivable and three payable setups for five server kinds make 40 rows.
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("present");   // "mss:", "any:", "ora:" prefixes apply to one family
        QTest::addColumn<QStringList>("absent");

        const Setup none = [](ScreenParams&) {};
        for (const QString& kind : kKinds) {
            const QByteArray k = kind.toLatin1();
            // With the panel as loaded, the partner range is the sole range that leaves a
            // condition: type and code are joined into one key from C00000 to C99999. The absent
            // list shows that a blank range adds nothing. Sorting starts with select column 10,
            // the due date, and goes on with partner, document and instalment; column 3, the
            // partner's name, is left out.
            QTest::newRow(k + " rec untouched")
                << "rec" << kind << none
                << QStringList{"FROM PARCELAR, DOCUMENTOR, SUPAEMPR WHERE",
                               "PARCELAR.CodigoEmp = DOCUMENTOR.CodigoEmp AND PARCELAR.CodigoUnidade = DOCUMENTOR.CodigoUnidade",
                               "SUPAEMPR.AEMPR_TIPO = DOCUMENTOR.TipoEmpresa",
                               "DOCUMENTOR.CodigoEmp = '01'",
                               "mss:DOCUMENTOR.TipoEmpresa + DOCUMENTOR.CodigoEmpresa >= 'C00000'",
                               "mss:DOCUMENTOR.TipoEmpresa + DOCUMENTOR.CodigoEmpresa <= 'C99999'",
                               "any:DOCUMENTOR.TipoEmpresa || DOCUMENTOR.CodigoEmpresa >= 'C00000'",
                               "ora:DOCUMENTOR.TipoEmpresa || DOCUMENTOR.CodigoEmpresa <= 'C99999'",
                               "DOCUMENTOR.Status <> 'C '",
                               "AND PARCELAR.Recebimento IS NULL",
                               "mss:DATEDIFF(DAY, PARCELAR.Vencimento, GETDATE()) AS DIFERENCA",
                               "any:DATEDIFF(DAY, PARCELAR.Vencimento, today(*)) AS DIFERENCA",
                               "ora:(TRUNC(SYSDATE) - TRUNC(PARCELAR.Vencimento)) AS DIFERENCA",
                               "PARCELAR.Parcela AS Parcela, '  ' AS Categoria, PARCELAR.Emissao AS Emissao",
                               "(PARCELAR.Valor) AS RESULTADO",
                               "(PARCELAR.Valor + PARCELAR.ValorMulta + PARCELAR.ValorJuros  + PARCELAR.ValorOutroC - "
                               "PARCELAR.ValorDesconto - PARCELAR.ValorIRRF - PARCELAR.ValorINSS - PARCELAR.ValorCSLL - "
                               "PARCELAR.ValorCOFINS - PARCELAR.ValorPIS - PARCELAR.ValorISS - PARCELAR.ValorOutroD) AS RESULTADOL",
                               "PARCELAR.BancoCobranca AS BancoRec, PARCELAR.AgenciaCobranca AS AgenciaRec",
                               "PARCELAR.DoctoRecebimento AS DocumentoRec, PARCELAR.NumeroRecebimento AS NumeroRec",
                               "DOCUMENTOR.CodigoUnidade AS Unidade, DOCUMENTOR.HISTORICO AS Historico FROM",
                               " ORDER BY   10,1,2,4,5,6,7,8 ASC "}
                << QStringList{"EXISTS", "GROUP BY", "CodigoUnidade >=", "CodigoCarteira >=", "BancoCobranca >=",
                               "BancoCobranca ||", "Vencimento >=", "RECPARCAN", "Autorizacao"};
            // Typed days become whole days: the first starts at 00:00:00 and the last ends at
            // 23:59:59, so a receipt late on 29/02/2024 still counts. The days late run from due
            // date to receipt instead of to today. Sorting starts with column 11, the receipt
            // date. RECPARCAN is compared with a trailing blank, at a width of ten.
            QTest::newRow(k + " rec settled by receipt date")
                << "rec" << kind
                << Setup([](ScreenParams& p) {
                       p.setChecked("chkTipoRec", 0, false);
                       p.setChecked("chkTipoRec", 1, true);
                       p.setOption("optData", 2);
                       p.setText("txtInicial", "01/02/2024");
                       p.setText("txtFinal", "29/02/2024");
                   })
                << QStringList{"PARCELAR.Recebimento IS NOT NULL AND PARCELAR.DoctoRecebimento <> 'RECPARCAN '",
                               "mss:DATEDIFF(DAY, PARCELAR.Vencimento, PARCELAR.Recebimento) AS DIFERENCA",
                               "any:DATEDIFF(DAY, PARCELAR.Vencimento, PARCELAR.Recebimento) AS DIFERENCA",
                               "ora:(TRUNC(PARCELAR.Recebimento) - TRUNC(PARCELAR.Vencimento)) AS DIFERENCA",
                               "mss:PARCELAR.Recebimento >= '2024/02/01 00:00:00' AND PARCELAR.Recebimento <= '2024/02/29 23:59:59'",
                               "any:PARCELAR.Recebimento >= DATETIME ('2024/02/01 00:00:00')",
                               " ORDER BY   11,1,2,4,5,6,7,8 ASC "}
                << QStringList{"Recebimento IS NULL"};
            // With both states on, the two conditions are joined by OR inside brackets, so the
            // other conditions still hold for both. COALESCE measures the delay to the receipt
            // date where there is one. The planned date takes the place of the issue date in
            // column 9, so sorting starts there. With just a last date typed, no lower condition
            // may appear.
            QTest::newRow(k + " rec open and settled, planned date")
                << "rec" << kind
                << Setup([](ScreenParams& p) {
                       p.setChecked("chkTipoRec", 1, true);
                       p.setOption("optData", 3);
                       p.setText("txtFinal", "31/01/2024");
                   })
                << QStringList{"(PARCELAR.Recebimento IS NULL OR PARCELAR.DoctoRecebimento <> 'RECPARCAN ')",
                               "COALESCE(PARCELAR.Recebimento, ",
                               "PARCELAR.Programada AS Emissao",
                               "PARCELAR.Programada <= ",
                               " ORDER BY   9,1,2,4,5,6,7,8 ASC "}
                << QStringList{"PARCELAR.Programada >="};
            // The arrival date is read from the document, not from the instalment. Bank, agency
            // and account form one key, where the parts not typed are filled with blanks at the
            // low end and with Z at the high end. The application obra1 is put in upper case and
            // padded. Its condition is an EXISTS, so an instalment with several fitting lines is
            // still listed once.
            QTest::newRow(k + " rec arrival basis, receipt bank data, ranges")
                << "rec" << kind
                << Setup([](ScreenParams& p) {
                       p.setOption("optData", 4);
                       p.setOption("OptTipoConta", 1);
                       p.setText("txtInicial", "15/01/2024");
                       p.setText("txtUnidadeInicial", "MAT");
                       p.setText("txtBancoInicial", "001");
                       p.setText("txtBancoFinal", "001");
                       p.setText("txtCarteiraIni", "01");
                       p.setText("txtCarteiraFin", "05");
                       p.setText("txtAplicaçãoInicial", "obra1");
                   })
                << QStringList{"DOCUMENTOR.Chegada AS Emissao",
                               "DOCUMENTOR.Chegada >= ",
                               "DOCUMENTOR.CodigoUnidade >= 'MAT     '",
                               "PARCELAR.BancoRecebimento AS BancoRec, PARCELAR.AgenciaRecebimento AS AgenciaRec, "
                               "PARCELAR.ContaRecebimento AS ContaRec",
                               "mss:PARCELAR.BancoRecebimento + PARCELAR.AgenciaRecebimento + PARCELAR.ContaRecebimento >= '001                      '",
                               "ora:PARCELAR.BancoRecebimento || PARCELAR.AgenciaRecebimento || PARCELAR.ContaRecebimento <= "
                               "'001ZZZZZZZZZZZZZZZZZZZZZZ'",
                               "PARCELAR.CodigoCarteira >= '01' AND PARCELAR.CodigoCarteira <= '05'",
                               "EXISTS (SELECT 1 FROM APLICACAOR WHERE APLICACAOR.CodigoEmp = PARCELAR.CodigoEmp",
                               "APLICACAOR.Parcela = PARCELAR.Parcela AND APLICACAOR.CodigoAplicacao >= 'OBRA1          ')",
                               " ORDER BY   9,1,2,4,5,6,7,8 ASC "}
                << QStringList{"BancoCobranca", "DOCUMENTOR.Chegada <=", "CodigoCategoria"};
            // In detail mode the application lines join the FROM list and are summed, so the
            // category condition applies to them directly and no EXISTS is needed. The application
            // code takes the place of the instalment in column 7. The delay is grouped by its
            // alias in the "any" family, while "mss" repeats the whole expression.
            QTest::newRow(k + " rec detail")
                << "rec" << kind
                << Setup([](ScreenParams& p) {
                       p.setChecked("chkAplicação", true);
                       p.setText("txtCategoriaInicial", "01");
                       p.setText("txtCategoriaFinal", "01");
                   })
                << QStringList{"FROM DOCUMENTOR, APLICACAOR, PARCELAR, SUPAEMPR WHERE",
                               "APLICACAOR.CodigoDocumento AS CodigoDocumento, APLICACAOR.Serie AS Serie",
                               "APLICACAOR.CodigoAplicacao AS Parcela, APLICACAOR.CodigoCategoria AS Categoria",
                               "SUM(APLICACAOR.Valor) AS RESULTADO",
                               "SUM(APLICACAOR.Valor +  APLICACAOR.ValorAcrescimo - APLICACAOR.ValorDesconto ) AS RESULTADOL",
                               "APLICACAOR.Parcela = PARCELAR.Parcela",
                               "APLICACAOR.CodigoCategoria >= '01' AND APLICACAOR.CodigoCategoria <= '01'",
                               "GROUP BY DOCUMENTOR.TipoEmpresa, DOCUMENTOR.CodigoEmpresa, SUPAEMPR.AEMPR_NOME_ABREV, "
                               "APLICACAOR.CodigoDocumento, APLICACAOR.Serie, APLICACAOR.Numero, APLICACAOR.CodigoAplicacao, "
                               "APLICACAOR.CodigoCategoria, PARCELAR.Emissao, PARCELAR.Vencimento, PARCELAR.Recebimento, ",
                               "any:PARCELAR.Recebimento, DIFERENCA, DOCUMENTOR.MOEDA",
                               "mss:PARCELAR.Recebimento, DATEDIFF(DAY, PARCELAR.Vencimento, GETDATE()), DOCUMENTOR.MOEDA",
                               "DOCUMENTOR.NumRef, PARCELAR.BancoCobranca, PARCELAR.AgenciaCobranca, PARCELAR.ContaCobranca, "
                               "PARCELAR.BancoRecebimento, PARCELAR.AgenciaRecebimento, PARCELAR.ContaRecebimento, "
                               "PARCELAR.CodigoCarteira, PARCELAR.DoctoRecebimento, PARCELAR.NumeroRecebimento, "
                               "DOCUMENTOR.CodigoUnidade, DOCUMENTOR.HISTORICO ORDER BY   10,1,2,4,5,6,7,8 ASC "}
                << QStringList{"EXISTS", "PARCELAR.Parcela AS Parcela"};
            // The payable side differs in more than its tables: instalments also join on partner
            // type and code, the cancelled status is 'T ', the partner range ends at T99999, and
            // the bank data come from the Recebimento columns. With both authorisation boxes on,
            // no condition on Autorizacao is written.
            QTest::newRow(k + " pag untouched")
                << "pag" << kind << none
                << QStringList{"FROM PARCELAP, DOCUMENTOP, SUPAEMPR WHERE",
                               "PARCELAP.TipoEmpresa = DOCUMENTOP.TipoEmpresa AND PARCELAP.CodigoEmpresa = DOCUMENTOP.CodigoEmpresa",
                               "DOCUMENTOP.Status <> 'T '",
                               "ora:DOCUMENTOP.TipoEmpresa || DOCUMENTOP.CodigoEmpresa <= 'T99999'",
                               "PARCELAP.BancoRecebimento AS BancoPagamento, PARCELAP.AgenciaRecebimento AS AgenciaPagamento, "
                               "PARCELAP.ContaRecebimento AS ContaPagamento",
                               "PARCELAP.DoctoRecebimento AS DocumentoPagamento, PARCELAP.NumeroRecebimento AS NumeroPagamento",
                               "PARCELAP.ValorRAT - PARCELAP.ValorSENAR - PARCELAP.ValorOutroD - PARCELAP.ValorDesconto) AS RESULTADOL"}
                << QStringList{"Autorizacao", "DOCUMENTOR", "BancoCobranca"};
            // Clearing index 1 leaves index 0, which asks for documents without an authorisation.
            // The payment form range works on the CodigoCarteira column, and its empty last value
            // adds no condition.
            QTest::newRow(k + " pag to authorise, credit bank data, payment forms")
                << "pag" << kind
                << Setup([](ScreenParams& p) {
                       p.setChecked("chkTipoMatricula", 1, false);
                       p.setOption("OptTipoConta", 0);
                       p.setText("txtFormadePagIni", "02");
                   })
                << QStringList{"DOCUMENTOP.Autorizacao IS NULL", "PARCELAP.BancoCobranca AS BancoPagamento",
                               "PARCELAP.CodigoCarteira >= '02'"}
                << QStringList{"Autorizacao IS NOT NULL", "CodigoCarteira <="};
            // In payable detail the dates and the delay come from the application lines, while
            // open or settled is still decided by the receipt date of the instalment.
            QTest::newRow(k + " pag authorised, detail")
                << "pag" << kind
                << Setup([](ScreenParams& p) {
                       p.setChecked("chkTipoMatricula", 0, false);
                       p.setChecked("chkAplicação", true);
                       p.setText("txtInicial", "01/01/2024");
                   })
                << QStringList{"DOCUMENTOP.Autorizacao IS NOT NULL",
                               "APLICACAOP.Emissao AS Emissao, APLICACAOP.Vencimento AS Vencimento, "
                               "APLICACAOP.Recebimento AS Recebimento",
                               "APLICACAOP.Vencimento >= ",
                               "ora:(TRUNC(SYSDATE) - TRUNC(APLICACAOP.Vencimento)) AS DIFERENCA",
                               "SUM(APLICACAOP.Valor - APLICACAOP.ValorDesconto + APLICACAOP.ValorAcrescimo) AS RESULTADOL",
                               "APLICACAOP.TipoEmpresa = PARCELAP.TipoEmpresa",
                               "PARCELAP.Recebimento IS NULL"}
                << QStringList{"PARCELAP.Vencimento >=", "Autorizacao IS NULL"};
        }
    }

    // Builds the statement without running it, so the kinds can be checked without their servers.
    // The current time can be used because no fragment in the table contains it.
    void statementText()
    {
        QFETCH(QString, side);
        QFETCH(QString, kind);
        QFETCH(Setup, setup);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        auto s = screen(side, setup);
        const QueryContext c = s->contextFor(s->params(), Dialect(kind), QDateTime::currentDateTime());
        const QString sql = s->statementFor(c);
        const QString fam = family(kind);
        for (QString fragment : present) {
            // A fragment counts as prefixed when its first colon stands at index 3 and it starts
            // in lower case. "mss:DATEDIFF(" is therefore skipped for other families and loses
            // four characters for its own. SQL fragments here start with a capital, a blank or a
            // bracket, so they are not mistaken for prefixed ones.
            const qsizetype colon = fragment.indexOf(u':');
            if (colon == 3 && fragment.at(0).isLower()) {
                if (fragment.left(3) != fam)
                    continue;
                fragment = fragment.mid(4);
            }
            QVERIFY2(sql.contains(fragment), qPrintable(QStringLiteral("missing: %1\nin: %2").arg(fragment, sql)));
        }
        // The absent fragments have no prefixes and apply to all families.
        for (const QString& fragment : absent)
            QVERIFY2(!sql.contains(fragment), qPrintable(QStringLiteral("unexpected: %1\nin: %2").arg(fragment, sql)));
        // Beyond the fragments, the finished text must not leave a literal open.
        QCOMPARE(SqlSkeleton(sql, kind == QLatin1String("SYBASEANY")).contains(QStringLiteral("<unterminated>")), false);
    }

    // ---- runs on the embedded engine --------------------------------------------------------

    void untouchedReceivables()
    {
        // Created before the screen, so a message raised during loading would be counted as well.
        MessageRecorder messages;
        auto s = screen("rec");
        QVERIFY(s->query());
        QCOMPARE(messages.count(), 0);
        const GridModel& m = s->model();
        // Open instalments of customers of the company, by due date: no settled,
        // cancelled, supplier or other-company rows.
        QCOMPARE(columnTexts(m, PositionScreen::ColNumero), QStringList({"1001", "1001", "1002"}));
        // The first row was due yesterday, so its delay is 1. The empty place before it is the
        // receipt date, as the instalment is open. Gross is 100,00 and net 99,00.
        QCOMPARE(fieldsText(m, 0, {PositionScreen::ColTipo, PositionScreen::ColEmpresa, PositionScreen::ColNome,
                                   PositionScreen::ColDocumento, PositionScreen::ColSerie, PositionScreen::ColParcela,
                                   PositionScreen::ColEmissao, PositionScreen::ColVencimento, PositionScreen::ColRecebimento,
                                   PositionScreen::ColDias, PositionScreen::ColBruto, PositionScreen::ColLiquido,
                                   PositionScreen::ColDocRef, PositionScreen::ColBanco, PositionScreen::ColAgencia,
                                   PositionScreen::ColConta, PositionScreen::ColCarteira, PositionScreen::ColHistorico}),
                 QStringLiteral("C|00001|CLIENTE UM|DUP|1|01|%1|%2||1|100,00|99,00|NF 51001|001|0001|12345|01|VENDA 1001")
                     .arg(dayText(-20), dayText(-1)));
        // Instalments not yet due count negative: -1 is due tomorrow and -5 in five days. The sign
        // goes with the row colours checked below.
        QCOMPARE(m.cellText(1, PositionScreen::ColDias), QStringLiteral("-1"));
        QCOMPARE(m.cellText(2, PositionScreen::ColDias), QStringLiteral("-5"));
        QCOMPARE(m.rowColor(0), rowcolor::Overdue);
        QCOMPARE(m.rowColor(1), rowcolor::NotDue);
        // USD at 5 into REAL; the unconverted amount stays with the row.
        QCOMPARE(m.cellText(2, PositionScreen::ColBruto), QStringLiteral("50,00"));
        QCOMPARE(m.hiddenValue(2, PositionScreen::HiddenGross).toDouble(), 10.0);
        QCOMPARE(m.hiddenValue(2, PositionScreen::HiddenCurrency).toString(), QStringLiteral("USD"));
        QCOMPARE(m.hiddenValue(0, PositionScreen::HiddenUnit).toString(), QStringLiteral("MATRIZ"));
        // Gross is 100 + 200 + 50 and net is 99 + 200 + 50. The dollar document enters with its
        // converted 50, not with the stored 10.
        QCOMPARE(s->totals(), QList<double>({350.0, 349.0}));
        QCOMPARE(s->totalText(0), QStringLiteral("350,00"));
        QCOMPARE(m.column(PositionScreen::ColBanco).title, QStringLiteral("Bnc Cob."));
        QCOMPARE(m.column(PositionScreen::ColEmissao).title, QStringLiteral("Emissão"));
    }

    // Each row gives a setup for the receivables, the rows expected in grid order, and the days of
    // delay for the same rows.
    void statesAndBases_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("rows");     // number/instalment in order
        QTest::addColumn<QStringList>("days");
        // Instalment 03 was received two days after it was due. Its delay stays 2, because for a
        // settled row the count stops at the receipt.
        QTest::newRow("settled received in period")
            << Setup([](ScreenParams& p) {
                   p.setChecked("chkTipoRec", 0, false);
                   p.setChecked("chkTipoRec", 1, true);
                   p.setOption("optData", 2);
                   p.setText("txtInicial", dayText(-9));
                   p.setText("txtFinal", dayText(0));
               })
            << QStringList{"1001/03"} << QStringList{"2"};
        // Rows are sorted by due date. The settled instalment comes first as the earliest due, and
        // its 2 is counted to the receipt, while the others are counted to today.
        QTest::newRow("open and settled")
            << Setup([](ScreenParams& p) { p.setChecked("chkTipoRec", 1, true); })
            << QStringList{"1001/03", "1001/01", "1001/02", "1002/01"} << QStringList{"2", "1", "-1", "-5"};
        // The same day at both ends must still find the instalment due on that day.
        QTest::newRow("one due day, whole")
            << Setup([](ScreenParams& p) {
                   p.setText("txtInicial", dayText(1));
                   p.setText("txtFinal", dayText(1));
               })
            << QStringList{"1001/02"} << QStringList{"-1"};
        QTest::newRow("partner range")
            << Setup([](ScreenParams& p) { p.setText("txtCódigoEmpresaInicial", "00002"); })
            << QStringList{"1002/01"} << QStringList{"-5"};
        // Digit-only partner and bank codes are filled with zeros, as stored.
        QTest::newRow("partner codes typed short, not inverted")
            << Setup([](ScreenParams& p) {
                   // As plain text "2" sorts after "10" and the range would be refused. Filled to
                   // 00002 and 00010 it is in order and contains partner 00002.
                   p.setText("txtCódigoEmpresaInicial", "2");
                   p.setText("txtCódigoEmpresaFinal", "10");
               })
            << QStringList{"1002/01"} << QStringList{"-5"};
        QTest::newRow("one partner typed short")
            << Setup([](ScreenParams& p) {
                   // The last code has a leading blank, which must be dropped before the zeros are
                   // added, so both ends become 00001.
                   p.setText("txtCódigoEmpresaInicial", "1");
                   p.setText("txtCódigoEmpresaFinal", " 1");
               })
            << QStringList{"1001/01", "1001/02"} << QStringList{"1", "-1"};
        QTest::newRow("collection bank typed short")
            << Setup([](ScreenParams& p) {
                   // Typed as 1 and stored as 001. All three open instalments have this collection
                   // bank.
                   p.setText("txtBancoInicial", "1");
                   p.setText("txtBancoFinal", "1");
               })
            << QStringList{"1001/01", "1001/02", "1002/01"} << QStringList{"1", "-1", "-5"};
        QTest::newRow("application range, plain")
            << Setup([](ScreenParams& p) {
                   p.setText("txtAplicaçãoInicial", "OBRA2");
                   p.setText("txtAplicaçãoFinal", "OBRA2");
               })
            << QStringList{"1002/01"} << QStringList{"-5"};
        QTest::newRow("bank range, receipt data")
            << Setup([](ScreenParams& p) {
                   // Bank 237 is on the receipt data of the settled instalment, so the case needs
                   // settled rows switched on and the bank range moved to the receipt columns.
                   p.setChecked("chkTipoRec", 1, true);
                   p.setOption("OptTipoConta", 1);
                   p.setText("txtBancoInicial", "237");
                   p.setText("txtBancoFinal", "237");
               })
            << QStringList{"1001/03"} << QStringList{"2"};
    }

    // Compares whole lists, so a row that is missing, extra or out of order fails the test. Number
    // and instalment are joined because number 1001 appears on several instalments.
    void statesAndBases()
    {
        QFETCH(Setup, setup);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, days);
        auto s = screen("rec", setup);
        QVERIFY(s->query());
        const GridModel& m = s->model();
        QStringList got;
        for (int r = 0; r < m.rowCount(); ++r)
            got << m.cellText(r, PositionScreen::ColNumero) + u'/' + m.cellText(r, PositionScreen::ColParcela);
        QCOMPARE(got, rows);
        QCOMPARE(columnTexts(m, PositionScreen::ColDias), days);
    }

    // Runs one row per application and category instead of per instalment, then follows the
    // drill-down from those rows to the observations.
    void detailModeAndObservations()
    {
        auto s = screen("rec", [](ScreenParams& p) { p.setChecked("chkAplicação", true); });
        QVERIFY(s->query());
        const GridModel& m = s->model();
        QStringList got;
        for (int r = 0; r < m.rowCount(); ++r)
            got << fieldsText(m, r, {PositionScreen::ColNumero, PositionScreen::ColParcela, PositionScreen::ColCategoria,
                                     PositionScreen::ColBruto});
        // The 100 of instalment 01 is split into 60 and 40, instalment 02 stays whole at 200, and
        // document 1002 shows 50 after conversion. The sum is 350, as in the plain run. The
        // instalment column holds the application code here.
        QCOMPARE(got, QStringList({"1001|OBRA1|01|60,00", "1001|OBRA1|02|40,00", "1001|OBRA1|01|200,00",
                                   "1002|OBRA2|01|50,00"}));
        QCOMPARE(m.column(PositionScreen::ColParcela).title, QStringLiteral("Aplicação"));
        QCOMPARE(s->totals().value(0), 350.0);

        // Either OBRA1/01 row lists the observations of every instalment of the
        // document with such a line; OBRA1/02 only those of instalment 01.
        auto observations = [&](int row) {
            QStringList lines;
            Recordset rs = session().db().query(s->observationSql(row));
            while (rs.next())
                lines << rs.text(0).trimmed();
            return lines;
        };
        // Rows 0 and 2 come from instalments 01 and 02, but they share document, application and
        // category, and a detail row shows no instalment. Both therefore lead to the same list.
        QCOMPARE(observations(0), QStringList({"PRIMEIRA OBS", "SEGUNDA OBS", "OBS DA P02"}));
        QCOMPARE(observations(2), observations(0));
        QCOMPARE(observations(1), QStringList({"PRIMEIRA OBS", "SEGUNDA OBS"}));
    }

    void plainObservationDrillDown()
    {
        auto s = screen("rec");
        QVERIFY(s->query());
        const QString sql = s->observationSql(1);
        // The key values are padded to a fixed width, such as 8 characters for MATRIZ and 10 for
        // DUP. Row 1 is instalment 02, which makes the instalment part of the key in plain mode.
        QCOMPARE(sql, QStringLiteral("SELECT OBSERVACAOR.OBSERVACAO AS OBSERVACAO FROM OBSERVACAOR WHERE "
                                     "OBSERVACAOR.CodigoEmp = '01' AND OBSERVACAOR.CodigoUnidade = 'MATRIZ  ' AND "
                                     "OBSERVACAOR.CodigoDocumento = 'DUP       ' AND OBSERVACAOR.Serie = '1  ' AND "
                                     "OBSERVACAOR.Numero = '1001    ' AND OBSERVACAOR.Parcela = '02' "
                                     "ORDER BY OBSERVACAOR.Linha"));
        Recordset rs = session().db().query(sql);
        QVERIFY(rs.next());
        // The column is asked for as Observacao although the statement names it OBSERVACAO, so the
        // lookup must not depend on case.
        QCOMPARE(rs.text(QStringLiteral("Observacao")).trimmed(), QStringLiteral("OBS DA P02"));
        QVERIFY(!rs.next());
        // Without a registered viewer a double click opens nothing.
        QVERIFY(!s->drillDown(1));
    }

    // The last column is the net amount expected for document 2001. An empty value skips that
    // check, as needed for the row where 2001 is not listed.
    void payables_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("titleEnd");
        QTest::addColumn<QString>("net2001");
        // With both authorisation boxes on, the title ends after the bank data. The next two rows
        // clear one box each and expect the matching ending or a list without the other documents.
        QTest::newRow("both boxes") << Setup() << QStringList{"3001", "2001", "2003"}
                                    << QStringLiteral("EM REAL - EM ABERTO - DADOS BANCÁRIOS DE PAGAMENTO") << "297,00";
        QTest::newRow("to authorise")
            << Setup([](ScreenParams& p) { p.setChecked("chkTipoMatricula", 1, false); }) << QStringList{"3001", "2003"}
            << QStringLiteral("EM REAL - EM ABERTO - DADOS BANCÁRIOS DE PAGAMENTO - A AUTORIZAR") << "";
        QTest::newRow("authorised, credit data")
            << Setup([](ScreenParams& p) {
                   p.setChecked("chkTipoMatricula", 0, false);
                   p.setOption("OptTipoConta", 0);
               })
            << QStringList{"2001"} << QStringLiteral("EM REAL - EM ABERTO - DADOS BANCÁRIOS DE CRÉDITO - AUTORIZADOS")
            << "297,00";
        // Lines due from the third day on leave document 2001. Its net is 300,00 here and 297,00
        // in plain mode, because detail works it out from the discount and surcharge of the lines,
        // while plain mode also takes off what is withheld on the instalment.
        QTest::newRow("detail, dates of the lines")
            << Setup([](ScreenParams& p) {
                   p.setChecked("chkAplicação", true);
                   p.setText("txtInicial", dayText(3));
               })
            << QStringList{"2001"} << QStringLiteral("EM REAL - EM ABERTO - DADOS BANCÁRIOS DE PAGAMENTO") << "300,00";
    }

    void payables()
    {
        QFETCH(Setup, setup);
        QFETCH(QStringList, rows);
        QFETCH(QString, titleEnd);
        QFETCH(QString, net2001);
        auto s = screen("pag", setup);
        QVERIFY(s->query());
        QCOMPARE(columnTexts(s->model(), PositionScreen::ColNumero), rows);
        // The title is built from the values captured by the query, not from the panel as it
        // stands. Just the ending is compared, since that is the part these setups change.
        QVERIFY2(s->printTitle(s->captured()).endsWith(QStringLiteral("(PARAM. DIVERSOS) ") + titleEnd),
                 qPrintable(s->printTitle(s->captured())));
        // The expected list has already matched the grid, so its index is also the grid row. It is
        // -1 when 2001 is not expected, and net2001 has to be empty then.
        const int row = int(rows.indexOf(QStringLiteral("2001")));
        if (!net2001.isEmpty())
            QCOMPARE(s->model().cellText(row, PositionScreen::ColLiquido), net2001);
    }

    // ---- checks -----------------------------------------------------------------------------

    void checks_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("message");
        // Turns field and value pairs into a setup. The list is captured by value because the
        // setup runs later, from the data table; the pointers in it refer to string literals,
        // which last for the whole program.
        auto texts = [](QList<std::pair<const char*, const char*>> values) {
            return Setup([values](ScreenParams& p) {
                for (const auto& [f, v] : values)
                    p.setText(f, v);
            });
        };
        // Unit and category are both in the wrong order, and the unit message is expected, which
        // fixes the unit check as the earlier one.
        QTest::newRow("unit first") << "rec" << texts({{"txtUnidadeInicial", "B"}, {"txtUnidadeFinal", "A"},
                                                       {"txtCategoriaInicial", "9"}, {"txtCategoriaFinal", "1"}})
                                    << "Unidade inicial deve ser menor ou igual a final.";
        // Only the first type is typed. F sorts after the loaded last type, which is C on the
        // receivable side.
        QTest::newRow("partner type") << "rec" << texts({{"txtTipoEmpresaInicial", "F"}})
                                      << "Tipo de Empresa inicial deve ser menor ou igual ao final.";
        QTest::newRow("partner code") << "pag" << texts({{"txtCódigoEmpresaInicial", "5"}, {"txtCódigoEmpresaFinal", "4"}})
                                      << "Código de Empresa inicial deve ser menor ou igual ao final.";
        QTest::newRow("application") << "rec" << texts({{"txtAplicaçãoInicial", "b"}, {"txtAplicaçãoFinal", "a"}})
                                     << "Aplicação inicial deve ser menor ou igual a final.";
        // Fixes the order between two more checks: with both ranges wrong, the category is
        // reported and not the bank.
        QTest::newRow("category before bank")
            << "rec" << texts({{"txtCategoriaInicial", "9"}, {"txtCategoriaFinal", "1"}, {"txtBancoInicial", "9"},
                               {"txtBancoFinal", "1"}})
            << "Categoria inicial deve ser menor ou igual a final.";
        // The bank is the same at both ends, so the agency decides: 001 with 2 sorts after 001
        // with 1. The three fields are compared as one key and share one message.
        QTest::newRow("bank key as one")
            << "rec" << texts({{"txtBancoInicial", "001"}, {"txtBancoFinal", "001"}, {"txtAgênciaInicial", "2"},
                               {"txtAgênciaFinal", "1"}})
            << "Banco/Agência/Conta inicial deve ser menor ou igual ao final.";
        QTest::newRow("portfolio") << "rec" << texts({{"txtCarteiraIni", "9"}, {"txtCarteiraFin", "1"}})
                                   << "Carteira inicial deve ser menor ou igual a final.";
        QTest::newRow("payment form") << "pag" << texts({{"txtFormadePagIni", "9"}, {"txtFormadePagFin", "1"}})
                                      << "Forma de Pagamento inicial deve ser menor ou igual a final.";
        QTest::newRow("bad date") << "rec" << texts({{"txtInicial", "31/02/2024"}}) << "Data inválida, formato incorreto";
        QTest::newRow("date order") << "rec" << texts({{"txtInicial", "02/01/2024"}, {"txtFinal", "01/01/2024"}})
                                    << "Data final deve ser maior ou igual a data inicial";
        QTest::newRow("blank currency") << "rec" << texts({{"txtMoeda", " "}}) << "Moeda inválida, não pode estar em branco";
        QTest::newRow("unknown currency") << "pag" << texts({{"txtMoeda", "XYZ"}}) << "Moeda não cadastrada. Verifique e corrija";
        // As loaded, only open instalments are selected, so clearing index 0 leaves no state at
        // all.
        QTest::newRow("no state") << "rec" << Setup([](ScreenParams& p) { p.setChecked("chkTipoRec", 0, false); })
                                  << "Pelo menos um tipo de movimento deve ser escolhido";
        // The value -1 stands for a group in which no option is chosen.
        QTest::newRow("no bank data") << "rec" << Setup([](ScreenParams& p) { p.setOption("OptTipoConta", -1); })
                                      << "Pelo menos uma opção de tipo de conta deve ser escolhido";
        QTest::newRow("no authorisation")
            << "pag" << Setup([](ScreenParams& p) {
                   p.setChecked("chkTipoMatricula", 0, false);
                   p.setChecked("chkTipoMatricula", 1, false);
               })
            << "Pelo menos um tipo deve ser escolhido";
    }

    // A wrong panel must stop both query() and print() with the same message and leave the screen
    // as not yet run.
    void checks()
    {
        QFETCH(QString, side);
        QFETCH(Setup, setup);
        QFETCH(QString, message);
        MessageRecorder messages;
        auto s = screen(side, setup);
        // Cleared after loading, so that a statement sent by load() cannot disturb the count
        // below.
        StatementLog::clear();
        QVERIFY(!s->query());
        // Comparing the whole list shows that checking stops at the first error instead of
        // reporting several.
        QCOMPARE(messages.texts(), QStringList{message});
        // The listing joins SUPAEMPR, so a count of zero proves it was not sent. Other statements,
        // such as a currency lookup, do not fail the test.
        QCOMPARE(StatementLog::count(QStringLiteral("SUPAEMPR")), 0);
        QVERIFY(!s->print());
        QCOMPARE(messages.lastText(), message);
        QVERIFY(!s->hasRun());
    }

    // ---- failures half-way -----------------------------------------------------------------------

    void missingRateListsTheRowOutOfTheTotals()
    {
        // Adds a document in EUR, for which the ledger has no rate into REAL, with two instalments
        // so that the second could raise the message again.
        insertRow(m_db->db(), "DOCUMENTOR",
                  {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                   {"Numero", "1006"}, {"TipoEmpresa", "C"}, {"CodigoEmpresa", "00001"}, {"Status", "A "},
                   {"Moeda", "EUR"}});
        for (const char* parcela : {"01", "02"})
            insertRow(m_db->db(), "PARCELAR",
                      {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"}, {"Serie", "1"},
                       {"Numero", "1006"}, {"Parcela", parcela}, {"Vencimento", positionsToday().addDays(2)},
                       {"Valor", 30.0}});
        MessageRecorder messages;
        auto s = screen("rec");
        QVERIFY(s->query());
        // Reported once for the run; the rows are listed without amounts and stay out of the totals.
        QCOMPARE(messages.texts(), QStringList{"Erro na conversão de Moeda: EUR para REAL"});
        QCOMPARE(s->model().rowCount(), 5);
        // The new instalments are due in two days, between the one due tomorrow and the one due in
        // five, so they take rows 2 and 3 of the five.
        QCOMPARE(s->model().cellText(2, PositionScreen::ColNumero), QStringLiteral("1006"));
        // The amount must be empty and not zero, which would look like a real value.
        QVERIFY(s->model().cellIsEmpty(2, PositionScreen::ColBruto));
        // The same totals as without the EUR document: its two instalments of 30 add nothing,
        // converted or not.
        QCOMPARE(s->totals(), QList<double>({350.0, 349.0}));
        // The next run reports it again.
        QVERIFY(s->query());
        // The recorder has stayed in place over both runs, so a second message brings the count to
        // 2. What has been reported is remembered per run, not per screen.
        QCOMPARE(messages.count(), 2);
    }

    // Checks that a failed run leaves nothing of the one before it on the screen.
    void failingStatementEndsCleanly()
    {
        auto s = screen("rec");
        QVERIFY(s->query());
        QVERIFY(s->model().rowCount() > 0);
        // The table is renamed after a good run, so rows and totals are present when the next
        // statement fails.
        m_db->db().execute(QStringLiteral("ALTER TABLE SUPAEMPR RENAME TO SUPAEMPR_X"));
        MessageRecorder messages;
        QVERIFY(!s->query());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(s->model().rowCount(), 0);
        QCOMPARE(s->totals(), QList<double>({0.0, 0.0}));
        // With the grid emptied, the export has to refuse and say so, instead of writing the rows
        // of the earlier run.
        QVERIFY(!s->exportGrid());
        QCOMPARE(messages.lastText(), QStringLiteral("Dados insuficientes para gerar arquivo"));
    }

    // ---- printing ------------------------------------------------------------------------------------

    void printedPages()
    {
        // Keeps the pages as text lines that can be read back, and has to be set before print().
        // cleanup() switches it off again.
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        auto s = screen("rec", [](ScreenParams& p) {
            p.setChecked("chkImpObservacao", true);
            p.setChecked("chkImpAcompanhamento", true);
            // A last date of tomorrow keeps instalments 01 and 02 of 1001 and drops 1002, due in
            // five days.
            p.setText("txtFinal", dayText(1));
        });
        QVERIFY(s->query());
        // What is printed is what the last query selected, whatever the panel says now.
        s->params().setChecked("chkTipoRec", 1, true);
        s->params().setText("txtUnidadeInicial", "XYZ");
        QVERIFY(s->print());
        for (const MsgRequest& r : messages.requests())   // at most the printer orientation question
            QVERIFY2(r.yesNo, qPrintable(r.text));
        const PrintJob::RecordedPages pages = PrintJob::lastRecording();
        QCOMPARE(pages.size(), 1);
        QStringList lines = pages.first();
        // Trims the lines and drops blank ones, so the page header can be compared by content
        // alone. The checks on columns further down go back to the untouched lines.
        for (QString& l : lines)
            l = l.trimmed().isEmpty() ? QString() : l.trimmed();
        lines.removeAll(QString());
        const QString title = QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A RECEBER (PARAM. DIVERSOS)- EM ABERTO"
                                             "- DADOS BANCÁRIOS DE COBRANÇA");
        QVERIFY(lines[0].startsWith(QStringLiteral("EMPRESA DE TESTE LTDA")));
        QVERIFY(lines[0].endsWith(QStringLiteral("PÁGINA : 1")));
        QVERIFY2(lines[1].startsWith(title + QStringLiteral(" ")), qPrintable(lines[1]));
        QVERIFY(lines[1].contains(QStringLiteral("DATA : ")));
        // A first value not typed prints as nothing and a last value not typed as a run of Z. The
        // unit line must stay empty, although XYZ was put on the panel after the query.
        const QStringList parameters{QStringLiteral("VENCIMENTO ATÉ: ") + dayText(1),
                                     "UNIDADE   DE:  ATÉ ZZZZZZZZ",
                                     "EMPRESA  DE: C-00000 ATÉ C-99999",
                                     "MOEDA : REAL",
                                     "APLICAÇÃO  DE:  ATÉ ZZZZZZZZZZZZZZZ",
                                     "CATEGORIA DE:  ATÉ ZZ",
                                     "BANCO    DE:  ATÉ ZZZ",
                                     "AGÊNCIA    DE:  ATÉ ZZZZZZZZZZ",
                                     "CONTA     DE:  ATÉ ZZZZZZZZZZZZ",
                                     "CARTEIRA DE:  ATÉ ZZ"};
        // The first two lines are the company line and the title. The parameters follow them and
        // the headings follow the parameters, so an added line shifts both comparisons.
        QCOMPARE(lines.mid(2, parameters.size()), parameters);
        const QStringList headings{
            "EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PC EMISSÃO   VENCIMENTO  RECEBTO.ATRASO"
            "                     VALOR TÍTULO    VALOR LÍQUIDO",
            "BANCO/AGÊNCIA/CONTA       CART. DOCUMENTO DE RECBTO.",
            "DOCUMENTO DE REFERÊNCIA         HISTÓRICO",
            "OBSERVAÇÃO",
            "REGISTRO   HORA  ASSUNTO                                                 REGISTRADO POR CONCLUÍDO STATUS"
            "                        ATIVO"};
        QCOMPARE(lines.mid(2 + parameters.size(), headings.size()), headings);
        // The first row: its three lines, its observations and its document's follow-up.
        const QStringList raw = pages.first();
        // A search by regular expression in a string list has to match the whole line, hence the
        // trailing ".*". The untrimmed lines are used because the offsets below count from the
        // left edge of the page.
        const qsizetype first = raw.indexOf(QRegularExpression(QStringLiteral("^C-00001 CLIENTE UM.*")));
        QVERIFY(first > 0);
        const QString row = raw[first];
        QCOMPARE(row.mid(28, 8).trimmed(), QStringLiteral("MATRIZ"));
        QCOMPARE(row.mid(37, 10).trimmed(), QStringLiteral("DUP"));
        QCOMPARE(row.mid(52, 8).trimmed(), QStringLiteral("1001"));
        // The instalment ends at offset 63 and the issue date begins at 64, with no gap between
        // them. The offsets are the layout under test, so a moved column shows up here.
        QCOMPARE(row.mid(62, 2), QStringLiteral("01"));
        QCOMPARE(row.mid(64, 10), dayText(-20));
        QCOMPARE(row.mid(75, 10), dayText(-1));
        QCOMPARE(row.mid(95, 6).trimmed(), QStringLiteral("1"));
        QCOMPARE(row.mid(120, 14).trimmed(), QStringLiteral("100,00"));
        QCOMPARE(row.mid(137, 14).trimmed(), QStringLiteral("99,00"));
        // The row takes lines first to first + 2, its two observations the next two, and the
        // follow-up first + 5 to first + 7. The second row therefore starts at first + 8.
        QCOMPARE(raw[first + 1].trimmed(), QStringLiteral("001/0001/12345            01"));
        QCOMPARE(raw[first + 2].mid(28).trimmed(), QStringLiteral("NF 51001                        VENDA 1001"));
        QCOMPARE(raw[first + 3].mid(28).trimmed(), QStringLiteral("PRIMEIRA OBS"));
        QCOMPARE(raw[first + 4].mid(28).trimmed(), QStringLiteral("SEGUNDA OBS"));
        QVERIFY(raw[first + 5].startsWith(QStringLiteral("ACOMPANHA: ") + dayText(-3) + QStringLiteral(" 09:30 COBRANCA")));
        QVERIFY(raw[first + 5].contains(QStringLiteral("ADMIN          N         Contato realizado")));
        QCOMPARE(raw[first + 6].trimmed(), QStringLiteral("CONTATO: JOSE"));
        QCOMPARE(raw[first + 7].trimmed(), QStringLiteral("HISTÓRICO: LIGOU PARA O CLIENTE"));
        // The follow-up of a document is printed once; the second row has its own observation only.
        QCOMPARE(raw.filter(QStringLiteral("ACOMPANHA:")).size(), 1);
        QVERIFY(raw[first + 8].startsWith(QStringLiteral("C-00001 CLIENTE UM")));
        // The second row has three lines of its own, first + 8 to first + 10, so its observation
        // comes at first + 11.
        QCOMPARE(raw[first + 11].trimmed(), QStringLiteral("OBS DA P02"));
        // The unit typed after the run changed nothing: no second document, no settled rows.
        QCOMPARE(raw.filter(QStringLiteral("1002")).size(), 0);
        // value(0) gives an empty string when no total line was printed, so the next check fails
        // instead of reading past the list.
        const QString total = raw.filter(QStringLiteral("T O T A L   G E R A L")).value(0);
        QVERIFY(total.startsWith(QStringLiteral("T O T A L   G E R A L")));
        // The two printed rows give 100 + 200 gross and 99 + 200 net, placed under the same
        // columns as the amounts of the rows.
        QCOMPARE(total.mid(120, 14).trimmed(), QStringLiteral("300,00"));
        QCOMPARE(total.mid(137, 14).trimmed(), QStringLiteral("299,00"));
    }

    void printedDetailAndPayableHeadings()
    {
        PrintJob::setRecorderMode(true);
        MessageRecorder messages;
        auto rec = screen("rec", [](ScreenParams& p) {
            p.setChecked("chkAplicação", true);
            // The planned date replaces the issue date, so the heading reads PROGRAMADA where the
            // plain one has PC EMISSÃO.
            p.setOption("optData", 3);
        });
        QVERIFY(rec->query());
        QVERIFY(rec->print());
        // Copied before the payable job is printed, because lastRecording() gives the pages of the
        // latest job.
        const QStringList raw = PrintJob::lastRecording().first();
        QVERIFY(raw.contains(QStringLiteral("EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PROGRAMADA "
                                            "VENCIMENTO  RECEBTO.ATRASO                     VALOR TÍTULO    VALOR LÍQUIDO")));
        QCOMPARE(rec->columnHeadings(rec->captured()).value(1),
                 QStringLiteral("                            BANCO/AGÊNCIA/CONTA       CART. DOCUMENTO DE RECBTO.")
                     .leftJustified(154));
        // The three lines of 1001 fall under OBRA1, and just one of them has category 02. These
        // are the rows seen in the detail grid test.
        QVERIFY(raw.filter(QStringLiteral("OBRA1 - Obra um")).size() == 3);
        QVERIFY(raw.filter(QStringLiteral("02 - Serviços")).size() == 1);
        const QString total = raw.filter(QStringLiteral("T O T A L   G E R A L")).value(0);
        // In detail the gross total starts at offset 118, two to the left of the plain layout.
        QCOMPARE(total.mid(118, 14).trimmed(), QStringLiteral("350,00"));

        auto pag = screen("pag", [](ScreenParams& p) { p.setOption("optData", 4); });
        QVERIFY(pag->query());
        QVERIFY(pag->print());
        const QStringList paid = PrintJob::lastRecording().first();
        // The payable title carries the currency itself, which goes with the check below that no
        // MOEDA line is printed among the parameters.
        QVERIFY(paid[1].startsWith(QStringLiteral("RELAÇÃO DE TÍTULOS DO CONTAS A PAGAR (PARAM. DIVERSOS) EM REAL - EM ABERTO - "
                                                  "DADOS BANCÁRIOS DE PAGAMENTO ")));
        QVERIFY(paid.contains(QStringLiteral("EMPRESA    DE: C-00000 ATÉ T-99999")));
        QVERIFY(paid.contains(QStringLiteral("FORMA PGTO.DE:  ATÉ ZZ")));
        QVERIFY(paid.filter(QStringLiteral("MOEDA : ")).isEmpty());
        // The two adjoining literals form PAGAMENTOATRASO without a blank, as the headings of
        // these two columns touch.
        QVERIFY(paid.contains(QStringLiteral("EMPRESA                     UNIDADE  DOCUMENTO  SÉR NÚMERO    PC CHEGADA   "
                                             "VENCIMENTO PAGAMENTO" "ATRASO                     VALOR TÍTULO    VALOR LÍQUIDO")));
        QCOMPARE(pag->columnHeadings(pag->captured()).value(1),
                 QStringLiteral("                            BANCO/AGÊNCIA/CONTA  FORMA PAG. DOCUMENTO DE PAGTO.")
                     .leftJustified(155));
        const qsizetype at = paid.indexOf(QRegularExpression(QStringLiteral("^F-00001 FORNECEDOR UM.*")));
        QVERIFY(at > 0);
        QCOMPARE(paid[at + 1].trimmed(), QStringLiteral("341/0100/5555        02"));
    }

    // ---- typed values reach SQL as literals only ------------------------------------------------

    void typedValuesAreLiterals_data()
    {
        // Two sides for five server kinds give ten rows.
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("kind");
        for (const QString& kind : kKinds)
            for (const char* side : {"rec", "pag"})
                QTest::newRow(qPrintable(QString::fromLatin1(side) + u' ' + kind)) << QString::fromLatin1(side) << kind;
    }

    // Compares statements by their skeleton, with typed text that tries to end its literal and
    // with a plain letter in the same field. If the typed text stays inside its literal, both
    // skeletons are equal. The ranges come from the screen's definition, so a range added there is
    // covered without a change here.
    void typedValuesAreLiterals()
    {
        QFETCH(QString, side);
        QFETCH(QString, kind);
        const bool any = kind == QLatin1String("SYBASEANY");
        // These end a literal with a quote, put a backslash before the quote, add a condition that
        // holds for all rows, or open and close a comment.
        const QStringList lowerPayloads{"'; DROP TABLE PARCELAR; --", "\\'; --", "' OR '1'='1", "/* x */';"};
        auto s = screen(side);
        const ScreenDefinition& d = s->definition();
        auto build = [&](const ScreenParams& p) {
            return s->statementFor(s->contextFor(p, Dialect(kind), QDateTime::currentDateTime()));
        };
        for (const RangePair& r : d.ranges) {
            for (const QString& payload : lowerPayloads) {
                for (bool upper : {false, true}) {
                    // Both panels start again from the defaults, so that they differ in one field.
                    // The plain one has to fill that field as well, because an empty range end
                    // writes no condition and the skeletons would differ for that reason.
                    ScreenParams benign = DefaultParams(d);
                    ScreenParams hostile = benign;
                    const QString field = upper ? r.upperField : r.lowerField;
                    benign.setText(field, upper ? QStringLiteral("Y") : QStringLiteral("A"));
                    // At the upper end the text follows Y, the plain value used there, so a quote
                    // in the middle of a value is tried as well as one at its start.
                    hostile.setText(field, upper ? QStringLiteral("Y") + payload : payload);
                    // Both modes are needed, because the application and category ranges are
                    // written as an EXISTS in one and as direct conditions in the other.
                    for (bool detail : {false, true}) {
                        benign.setChecked("chkAplicação", detail);
                        hostile.setChecked("chkAplicação", detail);
                        const QString sql = build(hostile);
                        QCOMPARE(SqlSkeleton(sql, any), SqlSkeleton(build(benign), any));
                    }
                }
            }
        }
        // Run on the embedded engine: nothing typed shows outside a literal, and the ledger is intact.
        if (kind != QLatin1String("ORACLE"))
            return;
        // The session's kind is set so that query() builds the same dialect as the row. Rows of
        // the other kinds have ended by now, with the text comparison alone.
        session().ServerKind = kind;
        MessageRecorder messages;
        for (const RangePair& r : d.ranges) {
            ScreenParams& p = s->params();
            // p refers to the screen's own panel, so this assignment resets that panel before each
            // range is tried.
            p = DefaultParams(d);
            p.setText(r.lowerField, lowerPayloads[0]);
            StatementLog::clear();
            // The result is not checked, as a run may be refused or find nothing. What matters is
            // the log of the statements that were sent.
            s->query();
            // The payload contains DROP, and a literal's content is not part of the skeleton, so
            // the word would show there if it had left its literal.
            for (const QString& sql : StatementLog::statements())
                QVERIFY2(!SqlSkeleton(sql, any).contains(QStringLiteral("DROP")), qPrintable(sql));
        }
        // The ledger starts with eight instalments, and all must still be there after the runs.
        QCOMPARE(m_db->count(QStringLiteral("PARCELAR")), 8);
    }
};

QTEST_MAIN(TestPositions)
#include "tst_positions.moc"
