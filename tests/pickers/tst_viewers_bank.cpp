// The bank entries list and the two overview drill-down lists, filled as the
// company overviews fill them: totals of inflows and outflows in one currency,
// an entry's settled titles, an account's entries (newest first, receipts of
// the day), a unit total's titles, and their printouts.
#include "pickers/frmConsLancBanco.h"
#include "pickers/frmConsTitulos.h"
#include "pickers/frmGridallBanco.h"
#include "pickers/frmGridallUnidade.h"
#include "pickers/TitleList.h"
#include "platform/PrintJob.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "support/MessageRecorder.h"
#include "viewers_fixture.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

using namespace fin;
using fin::test::MessageRecorder;
using fin::test::ShownViewer;
using fin::test::ViewerWorld;

namespace {

// Joins the pages of the last recorded job into one list, so that the tests can address lines by
// their distance from a heading or total. It needs PrintJob's recorder mode switched on before
// printing.
QStringList printedLines()
{
    QStringList lines;
    for (const QStringList& page : PrintJob::lastRecording())
        lines << page;
    return lines;
}

// Gives one column of a captured viewer as displayed text, top to bottom, so a single comparison
// checks values, formatting, row order and row count.
QStringList column(const ShownViewer& s, int c)
{
    QStringList out;
    for (const QStringList& row : s.rows)
        out << row.at(c);
    return out;
}

} // namespace

// Each test gets a fresh world from init() and loses it in cleanup(), so rows added by one test
// are not seen by the next. Three bank entries and two settled titles are the common starting
// point for the expected figures.
class TestBankViewers : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewerWorld> w;
    // Taken from GetServerDateTime(), so that entries dated today agree with the day the program
    // itself works with.
    QDate today;

    // All entries go to one account, 237/0001/12345. The value is stored positive and the
    // direction lies in the sign column: "1" is an inflow, "2" an outflow. Manual "S" marks an
    // entry typed by hand.
    void entry(const QString& doc, const QString& number, const QDate& date, const QString& sign, double value,
               const QString& manual = QStringLiteral("N"))
    {
        w->ins("MOVIMENTOBANCO", {{"CodigoEmp", "01"}, {"CodigoBanco", "237"}, {"CodigoAgencia", "0001"},
                                  {"CodigoConta", "12345"}, {"CodigoDocumento", doc}, {"Numero", number},
                                  {"Data", date}, {"Sinal", sign}, {"Valor", value}, {"Historico", "MOV " + doc},
                                  {"CodigoUnidade", "MATRIZ"}, {"Manual", manual}});
    }

    // The extra columns that tie an instalment to the bank entry that settled it: bank, agency,
    // account, document and number must equal those passed to entry(), otherwise the entry's title
    // list does not find the instalment.
    static QVariantMap settledBy(const QString& doc, const QString& number, const QDate& date)
    {
        return {{"Recebimento", date}, {"Movimento", date},        {"BancoRecebimento", "237"},
                {"AgenciaRecebimento", "0001"}, {"ContaRecebimento", "12345"},
                {"DoctoRecebimento", doc}, {"NumeroRecebimento", number}};
    }

    // Builds the account balances list with one row filled by hand, in place of the overview that
    // normally fills it. The caption goes into the handover before construction. The screen name
    // decides what openAccountEntries() lists: frmConEmpGer gives the account's entries,
    // frmConEmpGerMes the receipts of the day.
    std::unique_ptr<frmGridallBanco> balances(const QString& screen)
    {
        handover().DrillCaption = QStringLiteral("Consulta por Agência/Conta Corrente");
        auto v = std::make_unique<frmGridallBanco>();
        v->setParams({QStringLiteral("237"), QStringLiteral("R$"), screen, QStringLiteral("S")});
        GridModel& m = *v->model();
        m.beginRow();
        m.setText(0, QStringLiteral("0001"));
        m.setText(1, QStringLiteral("AGENCIA CENTRO"));
        m.setText(2, QStringLiteral("12345"));
        m.setText(3, QStringLiteral("CONTA MOVIMENTO"));
        m.setNumber(4, 1234.5);
        m.endRow();
        return v;
    }

private slots:
    void init()
    {
        w = std::make_unique<ViewerWorld>();
        today = GetServerDateTime().date();
        // In date order these are row 0 (DEP, inflow 100), row 1 (TED, outflow 40, typed by hand)
        // and row 2 (CHQ, inflow 10). Several tests rely on these positions.
        entry(QStringLiteral("DEP"), QStringLiteral("1"), QDate(2024, 1, 10), QStringLiteral("1"), 100);
        entry(QStringLiteral("TED"), QStringLiteral("2"), QDate(2024, 2, 5), QStringLiteral("2"), 40, QStringLiteral("S"));
        entry(QStringLiteral("CHQ"), QStringLiteral("3"), QDate(2024, 2, 20), QStringLiteral("1"), 10);
        // Entry DEP 1 settled a receivable and a payable instalment.
        w->title('R', QStringLiteral("00000001"), QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("USD"),
                 80, QDate(2024, 1, 5), settledBy(QStringLiteral("DEP"), QStringLiteral("1"), QDate(2024, 1, 10)));
        w->title('P', QStringLiteral("00000002"), QStringLiteral("F"), QStringLiteral("00002"), QStringLiteral("USD"),
                 30, QDate(2024, 1, 12), settledBy(QStringLiteral("DEP"), QStringLiteral("1"), QDate(2024, 1, 10)));
    }

    void cleanup()
    {
        // Recorder mode is global to PrintJob, so it is switched off here even when a printing
        // test stopped at a failed check.
        PrintJob::setRecorderMode(false);
        w.reset();
    }

    void entryTotals_data()
    {
        QTest::addColumn<QString>("valueExpr");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<double>("entradas");
        // Inflows come to 100 * 5 + 10 * 6 = 560 and the outflow to 40 * 6 = 240. Each entry is
        // converted at the rate of its own date, so a single rate for the whole list would give
        // other totals.
        QTest::addColumn<double>("saidas");
        // 100 USD at 10/01 (rate 5), 10 USD at 20/02 (rate 6), outflow 40 USD at 05/02 (rate 6).
        QTest::newRow("outflows negated") << "CASE WHEN MOVIMENTOBANCO.Sinal = '2' THEN -MOVIMENTOBANCO.Valor ELSE MOVIMENTOBANCO.Valor END"
                                          << "" << 560.0 << -240.0;
        // The direction must come from Sinal and not from the sign of the value: 40 handed over as
        // a positive number still counts as -240.
        QTest::newRow("outflows handed positive") << "MOVIMENTOBANCO.Valor" << "" << 560.0 << -240.0;
        QTest::newRow("only inflows") << "MOVIMENTOBANCO.Valor" << " AND MOVIMENTOBANCO.Sinal = '1'" << 560.0 << 0.0;
    }

    void entryTotals()
    {
        QFETCH(QString, valueExpr);
        QFETCH(QString, filter);
        QFETCH(double, entradas);
        QFETCH(double, saidas);
        GridModel m;
        // The columns have to exist before LoadBankEntries fills them.
        SetBankEntryColumns(m);
        // Both placeholders are replaced in one call of arg(), which does not look for further
        // markers inside the inserted text.
        LoadBankEntries(m, QStringLiteral("SELECT MOVIMENTOBANCO.CodigoEmp, MOVIMENTOBANCO.CodigoDocumento, MOVIMENTOBANCO.Data,"
                                          " MOVIMENTOBANCO.Sinal, BANCO.Moeda AS Moeda, %1 AS Valor FROM MOVIMENTOBANCO, BANCO"
                                          " WHERE BANCO.CodigoEmp = MOVIMENTOBANCO.CodigoEmp AND BANCO.Codigo = MOVIMENTOBANCO.CodigoBanco%2")
                               .arg(valueExpr, filter));
        const BankEntryTotals t = ComputeBankEntryTotals(m, QStringLiteral("R$"));
        QCOMPARE(t.entradas, entradas);
        QCOMPARE(t.saidas, saidas);
        // The outflow total is already negative, so the balance is a plain sum: 560 + (-240) =
        // 320.
        QCOMPARE(t.saldo, entradas + saidas);
        // Conversion touches the totals alone; the row keeps the currency of its bank.
        QCOMPARE(m.cellText(0, bankcol::Moeda), QStringLiteral("USD"));
    }

    void entryTitlesStatement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("days");
        // The first three servers share DATEDIFF from due date to receipt date, while Oracle has
        // no such function and subtracts dates, hence the check for TRUNC.
        QTest::newRow("SQLSERVER") << "SQLSERVER" << "DATEDIFF(DAY, PARCELAP.Vencimento, PARCELAP.Recebimento)";
        QTest::newRow("SYBASESRV") << "SYBASESRV" << "DATEDIFF(DAY, PARCELAP.Vencimento, PARCELAP.Recebimento)";
        QTest::newRow("SYBASEANY") << "SYBASEANY" << "DATEDIFF(DAY, PARCELAP.Vencimento, PARCELAP.Recebimento)";
        QTest::newRow("ORACLE") << "ORACLE" << "TRUNC(";
    }

    void entryTitlesStatement()
    {
        QFETCH(QString, kind);
        QFETCH(QString, days);
        // The quote in the number checks the escaping of literals. O'1 has three characters and is
        // padded to ten, and its quote is doubled, which gives 'O''1       ' in the statement.
        const BankEntryKey e{QStringLiteral("01"), QStringLiteral("237"), QStringLiteral("0001"), QStringLiteral("12345"),
                             QStringLiteral("DEP"), QStringLiteral("O'1"), false};
        const QString sql = EntryTitlesSql(e, Dialect(kind));
        QVERIFY2(sql.contains(days), qPrintable(sql));
        QVERIFY(sql.contains(QStringLiteral("PARCELAP.NumeroRecebimento = 'O''1       '")));
        // Payables are negated in the statement itself, so that both kinds of title can stand in
        // one value column.
        QVERIFY(sql.contains(QStringLiteral("(PARCELAP.Valor * -1) AS Valor")));
        QVERIFY(sql.contains(QStringLiteral("PARCELAP.ValorSENAR")));
        // section() from index 1 returns everything after the first UNION ALL. ValorSENAR may
        // therefore appear in the payables half only, which comes first.
        QVERIFY(!sql.section(QStringLiteral(" UNION ALL "), 1).contains(QStringLiteral("ValorSENAR")));
        // Sorting is by position because the order applies to the combined result and not to
        // either half of the union.
        QVERIFY(sql.endsWith(QStringLiteral(" ORDER BY 1, 2, 3, 4, 6, 7, 8, 9")));
    }

    void entryTitlesOpenFromEntry()
    {
        // The spy must be registered before a viewer opens. Its callback runs while the viewer
        // still exists and copies what the test needs into the ShownViewer record.
        w->spy<frmConsTitulos>(QStringLiteral("frmConsTitulos"),
                               [](frmConsTitulos* v, ShownViewer& s) { s.currency = v->currency(); });
        // The viewer reads its statement from the handover while it is being constructed. Ordering
        // by date puts the DEP entry in row 0 and the hand-typed TED entry in row 1.
        handover().DialogSql = QStringLiteral(
            "SELECT MOVIMENTOBANCO.*, BANCO.Moeda AS Moeda FROM MOVIMENTOBANCO, BANCO WHERE BANCO.CodigoEmp = "
            "MOVIMENTOBANCO.CodigoEmp AND BANCO.Codigo = MOVIMENTOBANCO.CodigoBanco ORDER BY MOVIMENTOBANCO.Data");
        auto caller = ViewerWorld::caller(QStringLiteral("frmConAplSitu"));
        frmConsLancBanco v(caller.get());
        QVERIFY(v.windowTitle().startsWith(QStringLiteral("Consulte os Lançamentos Bancários - ADMIN (TESTE)")));
        QCOMPARE(v.currency(), QStringLiteral("R$"));
        // An entry typed by hand settles no titles.
        QVERIFY(!v.openEntryTitles(1));
        // A refused request must not open an empty list either.
        QVERIFY(w->shown.isEmpty());
        QVERIFY(v.openEntryTitles(0));
        QCOMPARE(w->shown.size(), 1);
        const ShownViewer& titles = w->shown.first();
        QCOMPARE(titles.caption, kEntryTitlesCaption);
        // The shared title list is reused with other headings: the issue date column shows the
        // settlement date, and the difference column the delay.
        QCOMPARE(titles.titles.at(titlecol::Emissao), QStringLiteral("Baixa"));
        QCOMPARE(titles.titles.at(titlecol::Diferenca), QStringLiteral("Atraso"));
        QCOMPARE(titles.titles.at(15), QStringLiteral("Doc. Vinc."));
        // The payable with a negative value, the receivable with a positive one; the bank's currency.
        QCOMPARE(column(titles, titlecol::Valor), (QStringList{"80,00", "-30,00"}));
        // Days from due date to settlement: due 05/01 and settled 10/01 gives 5, due 12/01 and
        // settled 10/01 gives -2, which means paid early.
        QCOMPARE(column(titles, titlecol::Diferenca), (QStringList{"5", "-2"}));
        QCOMPARE(column(titles, titlecol::Emissao), (QStringList{"10/01/2024", "10/01/2024"}));
        // The entries viewer totals in R$, but the titles open in the currency of the entry's
        // bank.
        QCOMPARE(titles.currency, QStringLiteral("USD"));
    }

    void accountEntriesNewestFirst()
    {
        // The total labels belong to the viewer, so they are checked inside the callback while it
        // is alive. A failed QCOMPARE here returns from the lambda and still marks the test as
        // failed.
        w->spy<frmConsLancBanco>(QStringLiteral("frmConsLancBanco"), [](frmConsLancBanco* v, ShownViewer& s) {
            s.currency = v->currency();
            QCOMPARE(v->totalLabel(QStringLiteral("txtTotalEntradas"))->text(), QStringLiteral("560,00"));
            QCOMPARE(v->totalLabel(QStringLiteral("txtTotalSaidas"))->text(), QStringLiteral("-240,00"));
            QCOMPARE(v->totalLabel(QStringLiteral("txtTotalB"))->text(), QStringLiteral("320,00"));
        });
        auto v = balances(QStringLiteral("frmConEmpGer"));
        QVERIFY(v->windowTitle().startsWith(QStringLiteral("Consulta por Agência/Conta Corrente - ADMIN")));
        QVERIFY(v->openAccountEntries(0));
        QCOMPARE(w->shown.size(), 1);
        const ShownViewer& entries = w->shown.first();
        QCOMPARE(entries.currency, QStringLiteral("R$"));
        QCOMPARE(column(entries, bankcol::Data), (QStringList{"20/02/2024", "05/02/2024", "10/01/2024"}));
        // The rows stay in the bank's currency, with outflows shown negative. The totals checked
        // above are the same entries converted to R$.
        QCOMPARE(column(entries, bankcol::Valor), (QStringList{"10,00", "-40,00", "100,00"}));
    }

    void accountEntriesRespectPermissions()
    {
        // With no permission rows the statement must not name company 01, yet it must stay valid
        // SQL and return nothing. Leaving the company condition out altogether would list every
        // company's entries.
        w->db->db().execute(QStringLiteral("DELETE FROM PERMISSAO"));
        const QString sql = AccountEntriesSql({QStringLiteral("237"), QStringLiteral("R$"), QStringLiteral("frmConEmpGer"), {}},
                                              QStringLiteral("0001"), QStringLiteral("12345"), QStringLiteral("01"),
                                              QStringLiteral("ADMIN"), today, session().dialect());
        QVERIFY(!sql.contains(QStringLiteral("MOVIMENTOBANCO.CodigoEmp = '01'")));
        QVERIFY(!w->db->db().query(sql).next());
    }

    void receiptsOfTheDay()
    {
        // Entries 4 and 5 are both dated today and both have a settled title; what sets them apart
        // for the filter is the hand-typed flag on 5. The three entries from init() drop out
        // because of their 2024 dates.
        entry(QStringLiteral("DEP"), QStringLiteral("4"), today, QStringLiteral("1"), 7);
        entry(QStringLiteral("DEP"), QStringLiteral("5"), today, QStringLiteral("1"), 9, QStringLiteral("S"));
        w->title('R', QStringLiteral("00000004"), QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("USD"),
                 7, today, settledBy(QStringLiteral("DEP"), QStringLiteral("4"), today));
        w->title('R', QStringLiteral("00000005"), QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("USD"),
                 9, today, settledBy(QStringLiteral("DEP"), QStringLiteral("5"), today));
        w->spy<frmConsLancBanco>(QStringLiteral("frmConsLancBanco"));
        auto v = balances(QStringLiteral("frmConEmpGerMes"));
        QVERIFY(v->openAccountEntries(0));
        QCOMPARE(column(w->shown.first(), bankcol::Numero), QStringList{QStringLiteral("4")});
    }

    void unitTotalsTitles_data()
    {
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QString>("column11");
        // The flag changes the heading of the difference column: open titles show days early or
        // late, settled ones have no heading there.
        QTest::newRow("open") << "A" << "Adt/Atr";
        QTest::newRow("settled") << "Q" << "";
    }

    void unitTotalsTitles()
    {
        QFETCH(QString, settled);
        QFETCH(QString, column11);
        // Three candidates, of which one must remain: 10 is in another currency, 12 is excluded by
        // its "C " mark, and 11 meets all conditions.
        w->title('R', QStringLiteral("00000010"), QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("R$"),
                 11, QDate(2024, 3, 1));
        w->title('R', QStringLiteral("00000011"), QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("USD"),
                 12, QDate(2024, 3, 2));
        w->title('R', QStringLiteral("00000012"), QStringLiteral("C"), QStringLiteral("00001"), QStringLiteral("USD"),
                 13, QDate(2024, 3, 3), {}, QStringLiteral("C "));
        w->spy<frmConsTitulos>(QStringLiteral("frmConsTitulos"),
                               [](frmConsTitulos* v, ShownViewer& s) { s.currency = v->currency(); });
        handover().DrillCaption = QStringLiteral("Consulta total a receber por Empresa/Unidade");
        auto caller = ViewerWorld::caller(QStringLiteral("frmConEmpGer"));
        frmGridallUnidade v(caller.get());
        // The overview's condition comes with a leading AND here and without one in
        // unitTitlesStatement; both forms have to end in a valid statement.
        v.setParams({QStringLiteral("Rec"), settled, QStringLiteral(" AND PARCELAR.Recebimento IS NULL")});
        // The two rows differ in currency alone, so opening row 1 shows that the currency is taken
        // from the chosen row.
        for (const char* currency : {"R$", "USD"}) {
            v.model()->beginRow();
            v.model()->setText(0, QStringLiteral("01"));
            v.model()->setText(1, QStringLiteral("TESTE"));
            v.model()->setText(2, QStringLiteral("MATRIZ"));
            v.model()->setText(3, QStringLiteral("MATRIZ"));
            v.model()->setText(4, QString::fromLatin1(currency));
            v.model()->setNumber(5, 100);
            v.model()->endRow();
        }
        QVERIFY(v.openTitles(1));
        const ShownViewer& titles = w->shown.first();
        QCOMPARE(titles.caption, kUnitTitlesCaption);
        // Open (the settled DEP title left out by the overview's condition), valid, in the row's currency.
        QCOMPARE(column(titles, titlecol::Numero), QStringList{QStringLiteral("00000011")});
        QCOMPARE(titles.currency, QStringLiteral("USD"));
        QCOMPARE(titles.titles.at(titlecol::Emissao), QStringLiteral("Vencimento"));
        QCOMPARE(titles.titles.at(titlecol::Diferenca), column11);
        // Settled titles show 0. For open ones the days run from the due date, 02/03/2024, to the
        // current date. From 1000 on the text has a thousands dot, which is removed because
        // toInt() would otherwise fail and return 0.
        if (settled == u"Q")
            QCOMPARE(column(titles, titlecol::Diferenca), QStringList{QStringLiteral("0")});
        else
            QVERIFY(column(titles, titlecol::Diferenca).first().remove(u'.').toInt() > 600);
    }

    void unitTitlesStatement()
    {
        const QString sql = UnitTitlesSql({QStringLiteral("Pag"), QStringLiteral("A"), QStringLiteral("PARCELAP.Valor > 0")},
                                          QStringLiteral("01"), QStringLiteral("MATRIZ"), QStringLiteral("USD"),
                                          Dialect(QStringLiteral("SQLSERVER")));
        QVERIFY2(sql.contains(QStringLiteral("DOCUMENTOP.Status <> 'T '")), qPrintable(sql));
        // The four deductions of a payable are added up in the statement and reach the list as one
        // figure.
        QVERIFY(sql.contains(QStringLiteral("(PARCELAP.ValorIRRF + PARCELAP.ValorINSS + PARCELAP.ValorOutroD + "
                                            "PARCELAP.ValorDesconto) AS Abatimento")));
        // Codes are compared at their full column width, so MATRIZ is padded from six to eight
        // characters.
        QVERIFY(sql.contains(QStringLiteral("DOCUMENTOP.CodigoUnidade = 'MATRIZ  '")));
        // An open title has no receipt date, so its days are counted up to the server's current
        // date.
        QVERIFY(sql.contains(QStringLiteral("DATEDIFF(DAY, PARCELAP.Vencimento, GETDATE()) AS Diferenca")));
        // The parentheses keep a condition that contains OR from widening the rest of the WHERE
        // clause.
        QVERIFY(sql.contains(QStringLiteral(" AND (PARCELAP.Valor > 0) ORDER BY")));
    }

    void printouts()
    {
        // Recorder mode has to be on before print(), since printedLines() reads what was recorded.
        PrintJob::setRecorderMode(true);
        MessageRecorder boxes;
        handover().DialogSql = QStringLiteral(
            "SELECT MOVIMENTOBANCO.*, BANCO.Moeda AS Moeda FROM MOVIMENTOBANCO, BANCO WHERE BANCO.CodigoEmp = "
            "MOVIMENTOBANCO.CodigoEmp AND BANCO.Codigo = MOVIMENTOBANCO.CodigoBanco ORDER BY MOVIMENTOBANCO.Data");
        auto caller = ViewerWorld::caller(QStringLiteral("frmConAplSitu"));
        frmConsLancBanco entries(caller.get());
        QVERIFY(entries.print());
        QStringList lines = printedLines();
        QVERIFY(lines.first().startsWith(QStringLiteral("CONSLANCBANCO - EMPRESA TESTE")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("CONSULTA LANÇAMENTOS BANCÁRIOS EM R$")));
        const QStringList headings = BankEntryHeadings();
        // The position of the first heading line anchors the checks that follow. An entry takes
        // two printed lines under two heading lines: h + 1 is the second heading, h + 3 and h + 4
        // are the first entry.
        const int h = int(lines.indexOf(headings.first()));
        QVERIFY(h > 0);
        QCOMPARE(lines.at(h + 1), headings.at(1));
        const QString first = lines.at(h + 3);
        // Comparing the start of a value with the start of its heading proves the alignment; equal
        // line lengths prove that the row fills the full width.
        QCOMPARE(first.indexOf(QStringLiteral("DEP")), headings.first().indexOf(QStringLiteral("DOCUMENTO")));
        QCOMPARE(first.size(), headings.first().size());
        QVERIFY(first.endsWith(QStringLiteral("100,00")));
        QCOMPARE(lines.at(h + 4).indexOf(QStringLiteral("MATRIZ")), headings.at(1).indexOf(QStringLiteral("UNIDADE")));
        const int total = int(lines.indexOf(QStringLiteral("TOTAL GERAL EM R$")));
        QVERIFY(total > h);
        // The outflow total stands two lines below the total heading and keeps its minus sign.
        QVERIFY(lines.at(total + 2).endsWith(QStringLiteral("-240,00")));

        // With this screen name the same balances list prints under the title for the receipts of
        // the day.
        auto bank = balances(QStringLiteral("frmConEmpGerMes"));
        QVERIFY(bank->print());
        lines = printedLines();
        QVERIFY(lines.first().startsWith(QStringLiteral("EMPRESA TESTE")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("CONSULTA RECEBIMENTOS NO DIA POR AGÊNCIA/CONTA CORRENTE NA EMPRESA")));
        QVERIFY(lines.contains(QStringLiteral("BANCO : 237 - BANCO DOIS")));
        // The spaces between columns are matched loosely, but the amount is exact: 1234.5 has to
        // print as 1.234,50.
        QVERIFY(lines.contains(QRegularExpression(QStringLiteral("0001 AGENCIA CENTRO +12345 CONTA MOVIMENTO +1\\.234,50"))));
        QVERIFY(lines.last().startsWith(QStringLiteral("T O T A L   G E R A L")));

        // The caption is read from the handover, and the printed title below is the same text in
        // capitals.
        handover().DrillCaption = QStringLiteral("Consulta total a receber por Empresa/Unidade");
        frmGridallUnidade units;
        units.model()->beginRow();
        for (int c = 0; c < 5; ++c)
            units.model()->setText(c, QStringList{"01", "TESTE", "MATRIZ", "MATRIZ", "R$"}.at(c));
        units.model()->setNumber(5, 42);
        units.model()->endRow();
        QVERIFY(units.print());
        lines = printedLines();
        QVERIFY(lines.first().startsWith(QStringLiteral("CONSUNIDADES - EMPRESA TESTE")));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("CONSULTA TOTAL A RECEBER POR EMPRESA/UNIDADE")));
        const QString heading = UnitTotalsHeadings().first();
        // The first data row is two lines below the heading. Its currency must start under MOEDA,
        // and its length must equal that of the heading.
        const QString row = lines.at(int(lines.indexOf(heading)) + 2);
        QCOMPARE(row.indexOf(QStringLiteral("R$")), heading.indexOf(QStringLiteral("MOEDA")));
        QCOMPARE(row.size(), heading.size());
    }

    // Esc during a viewer's print run: the interruption line ends what was
    // printed, no total follows, and the job is still sent.
    void stoppedPrintout()
    {
        PrintJob::setRecorderMode(true);
        MessageRecorder boxes;
        // An interval of 0 lets the print run look for a stop request without waiting, so even
        // this short list can be interrupted. The call returns the previous interval, which is put
        // back after printing.
        const int interval = SetPrintPollInterval(0);
        handover().DialogSql = QStringLiteral(
            "SELECT MOVIMENTOBANCO.*, BANCO.Moeda AS Moeda FROM MOVIMENTOBANCO, BANCO WHERE BANCO.CodigoEmp = "
            "MOVIMENTOBANCO.CodigoEmp AND BANCO.Codigo = MOVIMENTOBANCO.CodigoBanco ORDER BY MOVIMENTOBANCO.Data");
        auto caller = ViewerWorld::caller(QStringLiteral("frmConAplSitu"));
        frmConsLancBanco entries(caller.get());
        // The zero timer fires when events are next processed, which happens inside print(). The
        // request thus arrives during the run, as a key press would.
        QTimer::singleShot(0, [] { RequestPrintStop(); });
        // An interrupted run still returns true, because the job is sent with what was printed so
        // far.
        QVERIFY(entries.print());
        SetPrintPollInterval(interval);
        const QStringList lines = printedLines();
        QCOMPARE(lines.count(PrintInterruptedLine), 1);
        QVERIFY(!lines.contains(QStringLiteral("TOTAL GERAL EM R$")));
        // Being last as well as single shows that neither rows nor totals were printed after the
        // stop.
        QCOMPARE(lines.last(), PrintInterruptedLine);
    }
};

QTEST_MAIN(TestBankViewers)
#include "tst_viewers_bank.moc"
