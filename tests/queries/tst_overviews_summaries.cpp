// The receivable-versus-payable summaries on the small group: lines, totals,
// subtotals, the choices that narrow the selection, and the drill-down lists
// that add up to the value clicked.
#include "queries/tst_overviews_fixture.h"

#include "pickers/TitleList.h"
#include "platform/Grid.h"
#include "queries/overviews/KeyedSummary.h"
#include "queries/overviews/frmConApCSitu.h"
#include "queries/overviews/frmConPosGrp.h"
#include "services/ModGrid.h"
#include "platform/PrintJob.h"
#include "services/ProgramSettings.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Turns the grid into one string per row, the chosen cells joined by bars in the order given. An
// empty cell keeps its bar, so a blank column shows in the expected text, and a total row is told
// from a data row by its leading "= ".
QStringList lines(const GridModel& m, const QList<int>& columns)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << m.cellText(r, c);
        out << (m.isTotalRow(r) ? QStringLiteral("= ") : QString()) + cells.join(u'|');
    }
    return out;
}

// The list a drill-down hands over, read as the title list reads it, and its net total.
double listTotal(const QString& sql, TitleListKind kind)
{
    // The order is fixed: the columns for this kind of list first, then the rows, then flush(),
    // and only then the totals. The same kind goes to all three steps, since it decides both how
    // the rows are read and how they are added up.
    GridModel m;
    SetTitleListColumns(m, kind);
    LoadTitleRows(m, sql, kind);
    m.flush();
    return ComputeTitleTotals(m, kind, QStringLiteral("REAL")).balance().liquido();
}

} // namespace

class TestOverviewsSummaries : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that init() can build a new database for each data row and cleanup() can
    // drop it; no test sees what another left behind.
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillOverviews(*m_db);
    }
    void cleanup()
    {
        m_db.reset();
        setFixedClock({});
    }

    void positionLines_data()
    {
        // The values in each newRow() follow the order of these columns, and positionLines()
        // fetches them by the same names.
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("detail");
        QTest::addColumn<bool>("settledToo");
        QTest::addColumn<bool>("forecast");
        QTest::addColumn<bool>("subtotal");
        QTest::addColumn<QStringList>("expected");   // Empresa|Unidade|Aplicação|Categoria|Centro|Receber|Pagar|Saldo
        // Level 0 gives a single line with the five key columns blank, hence the five bars in
        // front. The balance is the sum of the signed columns: 235 - 360 = -125.
        QTest::newRow("group, open") << 0 << 7 << false << false << false
                                     << QStringList{"|||||235,00|-360,00|-125,00"};
        // Settled titles and forecasts add 60 to the receivables and 80 to the payables of the row
        // above, which takes the balance from -125 to -145.
        QTest::newRow("group, open and settled, forecast") << 0 << 7 << true << true << false
                                                           << QStringList{"|||||295,00|-440,00|-145,00"};
        // The subtotal closes the company's three lines: 50 + 115 + 0 = 165 and 0 - 300 - 60 =
        // -360. A side without titles shows 0,00, not a blank.
        QTest::newRow("units by application") << 2 << 0 << false << false << true
                                              << QStringList{"01 - TESTE UM|FILIAL - FILIAL|A2 - OBRA DOIS|||50,00|0,00|50,00",
                                                             "01 - TESTE UM|MATRIZ - MATRIZ|A1 - OBRA UM|||115,00|-300,00|-185,00",
                                                             "01 - TESTE UM|MATRIZ - MATRIZ|A2 - OBRA DOIS|||0,00|-60,00|-60,00",
                                                             "= TOTAL EM 01 - TESTE UM|||||165,00|-360,00|-195,00"};
        // Only A1 in 01/MATRIZ has a cost centre: the other lines drop out.
        QTest::newRow("detailed group by centre") << 3 << 3 << false << false << false
                                                  << QStringList{"01 - TESTE UM||||C1|115,00|-300,00|-185,00"};
    }

    void positionLines()
    {
        QFETCH(int, level);
        QFETCH(int, detail);
        QFETCH(bool, settledToo);
        QFETCH(bool, forecast);
        QFETCH(bool, subtotal);
        QFETCH(QStringList, expected);
        MessageRecorder messages;
        ConPosGrp s;
        s.load();
        s.params().setOption(QStringLiteral("SSOption"), level);
        s.params().setOption(QStringLiteral("SSOption1"), detail);
        // Index 1 is the settled box of the group. Box 0 is not touched, so it stays as load()
        // left it.
        s.params().setChecked(QStringLiteral("chkTipoRec"), 1, settledToo);
        s.params().setChecked(QStringLiteral("chkDocPrevisao"), forecast);
        s.params().setChecked(QStringLiteral("chkSubtotal"), subtotal);
        QVERIFY(s.query());
        // All eight columns are compared, also those the level leaves blank, so a key showing up
        // in a column that should be empty fails the test.
        QCOMPARE(lines(s.model(), {0, 1, 2, 3, 4, 5, 6, 7}), expected);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
        // Ticking the box is not enough: below level 2 the screen is expected to report no
        // subtotals even when they are asked for.
        QCOMPARE(s.subtotalsShown(), subtotal && level >= 2);
    }

    void keyedLines_data()
    {
        QTest::addColumn<bool>("bank");
        QTest::addColumn<int>("summary");
        QTest::addColumn<bool>("group");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("totals");
        // Collection bank 101: DUP 1, 2 (USD) and 7 (the forecast and the other
        // companies' titles out: 02's bank has no row); paying bank: NF 1 and NF 4 net of RURAL.
        // Punctuality: (0 + 30 + 1) / 3.
        QTest::newRow("bank, general") << true << 0 << false
                                       << QStringList{"101|10,33|165,00|-354,00|-189,00|BANCO UM"}
                                       << QStringList{"165,00", "-354,00", "-189,00"};
        // The same figures as without the group: this row proves that widening the selection adds
        // nothing to the bank's line.
        QTest::newRow("bank, general, group") << true << 0 << true
                                              << QStringList{"101|10,33|165,00|-354,00|-189,00|BANCO UM"}
                                              << QStringList{"165,00", "-354,00", "-189,00"};
        // The general line split by date, oldest first: 50 + 15 + 100 = 165 and -54 - 300 = -354,
        // so the totals must equal those of the general summary. The date takes the place of the
        // punctuality column.
        QTest::newRow("bank by due date") << true << 1 << false
                                          << QStringList{"101|27/11/2025|0,00|-54,00|-54,00|BANCO UM",
                                                         "101|16/05/2026|50,00|0,00|50,00|BANCO UM",
                                                         "101|14/06/2026|15,00|0,00|15,00|BANCO UM",
                                                         "101|15/06/2026|100,00|0,00|100,00|BANCO UM",
                                                         "101|18/06/2026|0,00|-300,00|-300,00|BANCO UM"}
                                          << QStringList{"165,00", "-354,00", "-189,00"};
        // A payable-only partner has no punctuality.
        QTest::newRow("partner, general") << false << 0 << false
                                          << QStringList{"C|00001|0,00|100,00|0,00|100,00|CLIENTE UM",
                                                         "C|00002|30,00|50,00|0,00|50,00|CLIENTE DOIS",
                                                         "F|00001||0,00|-300,00|-300,00|FORNECEDOR UM",
                                                         "O|90001||0,00|-54,00|-54,00|GRUPO UM",
                                                         "O|90002|1,00|15,00|0,00|15,00|GRUPO DOIS"}
                                          << QStringList{"-189,00"};
        // O|90001 stands at 60 here against 54 in the general lines, so the total is 6 lower, -195
        // instead of -189. The punctuality column gives way to the category. Partner summaries
        // have just one total, the balance.
        QTest::newRow("partner by category") << false << 4 << false
                                             << QStringList{"C|00001|01 - Vendas|100,00|0,00|100,00|CLIENTE UM",
                                                            "C|00002|01 - Vendas|50,00|0,00|50,00|CLIENTE DOIS",
                                                            "F|00001|10 - Compras|0,00|-300,00|-300,00|FORNECEDOR UM",
                                                            "O|90001|10 - Compras|0,00|-60,00|-60,00|GRUPO UM",
                                                            "O|90002|01 - Vendas|15,00|0,00|15,00|GRUPO DOIS"}
                                             << QStringList{"-195,00"};
    }

    void keyedLines()
    {
        QFETCH(bool, bank);
        QFETCH(int, summary);
        QFETCH(bool, group);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, totals);
        MessageRecorder messages;
        KeyedSummary s(bank ? SummaryKey::Bank : SummaryKey::Partner);
        s.load();
        s.params().setOption(QStringLiteral("SSOption"), summary);
        // Only the bank summary gets the company choice, 0 for the group and 1 otherwise; in the
        // partner rows the group value has no effect.
        if (bank)
            s.params().setOption(QStringLiteral("optOpçãoEmp"), group ? 0 : 1);
        QVERIFY(s.query());
        // Every column is taken from the model after the query, since their number changes with
        // the key and the summary: six for the bank's general lines, seven for the partner's.
        QList<int> columns;
        for (int c = 0; c < s.model().columnCount(); ++c)
            columns << c;
        QCOMPARE(lines(s.model(), columns), expected);
        // The totals are read as the texts shown, as many as the definition declares, so a missing
        // or surplus total fails the comparison too.
        QStringList shownTotals;
        for (int i = 0; i < s.definition().totals.size(); ++i)
            shownTotals << s.totalText(i);
        QCOMPARE(shownTotals, totals);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    void bankLines_data()
    {
        // The position in each list is the index of the box it sets, so the order given in the
        // comments must match that of the screen's check groups.
        QTest::addColumn<QList<bool>>("attributes");   // Ativas, Internas, Inativas, Externas
        QTest::addColumn<QList<bool>>("states");       // Registrado, Compensado
        QTest::addColumn<int>("summary");
        QTest::addColumn<QStringList>("expected");     // the level, Receita, Despesa, Saldo
        const QList<bool> all{true, true, true, true};
        // DUP 3 and NF 3 with their movements; manual credits 500 and 10 USD; debits 120 and 7;
        // the CPMF debit (its credit, the neither-sign entry and DUP 4's cancellation are out).
        QTest::newRow("all") << all << QList<bool>{true, true} << 0
                             << QStringList{"MATRIZ - MATRIZ|590,00|-209,00|381,00"};
        // Leaving out the cleared movements removes every receipt and 129 of the 209 paid, so a
        // wrongly read state shows on both sides.
        QTest::newRow("registered only") << all << QList<bool>{true, false} << 0
                                         << QStringList{"MATRIZ - MATRIZ|0,00|-80,00|-80,00"};
        // Internal accounts hold 540 of the receipts and 202 of the payments; what remains is 50 -
        // 7 = 43.
        QTest::newRow("no internal accounts") << QList<bool>{true, false, true, true} << QList<bool>{true, true} << 0
                                              << QStringList{"MATRIZ - MATRIZ|50,00|-7,00|43,00"};
        // The unit's line split in two: each category has one side only, and together they give
        // 590 and -209 again.
        QTest::newRow("by category") << all << QList<bool>{true, true} << 2
                                     << QStringList{"01 - Vendas|590,00|0,00|590,00", "10 - Compras|0,00|-209,00|-209,00"};
    }

    void bankLines()
    {
        QFETCH(QList<bool>, attributes);
        QFETCH(QList<bool>, states);
        QFETCH(int, summary);
        QFETCH(QStringList, expected);
        MessageRecorder messages;
        ConApCSitu s;
        s.load();
        // Each box is set explicitly, ticked or not, so the result does not rest on the defaults
        // of the screen.
        for (int i = 0; i < 4; ++i)
            s.params().setChecked(QStringLiteral("OptAtributo"), i, attributes[i]);
        for (int i = 0; i < 2; ++i)
            s.params().setChecked(QStringLiteral("chkTipoSit"), i, states[i]);
        s.params().setOption(QStringLiteral("xResumo"), summary);
        QVERIFY(s.query());
        // The key column moves with the summary: 0 reads the unit column and 2 the one two places
        // further, where the category stands. The value columns 4 to 6 stay put.
        QCOMPARE(lines(s.model(), {ConApCSitu::ColUnidade + summary, 4, 5, 6}), expected);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    // Printed pages: the title and parameter lines, the headings, the lines with
    // their subtotal lines, and the grand total under its caption.
    void printedPages()
    {
        MessageRecorder messages;
        // Set before the first print, so that all the pages in the comparison are laid out in
        // landscape.
        ProgramSettings::setValue(QStringLiteral("Impressao/Orientacao"), QStringLiteral("paisagem"));
        // Collects the pages of all four printouts, compared at the end as one text. Changing the
        // order of the blocks below changes that text and breaks the comparison.
        QString pages;
        {
            ConPosGrp s;
            s.load();
            s.params().setOption(QStringLiteral("SSOption"), 2);
            s.params().setOption(QStringLiteral("SSOption1"), 0);
            s.params().setChecked(QStringLiteral("chkSubtotal"), true);
            s.params().setText(QStringLiteral("txtInicial"), QStringLiteral("01/01/2026"));
            QVERIFY(s.query());
            PrintJob::setRecorderMode(true);
            QVERIFY(s.print());
            PrintJob::setRecorderMode(false);
            // Taken over before the next screen prints, because lastRecording() gives only the
            // latest job.
            pages += PagesText(PrintJob::lastRecording());
        }
        for (bool bank : {true, false}) {
            KeyedSummary s(bank ? SummaryKey::Bank : SummaryKey::Partner);
            s.load();
            // The bank is printed by due date with subtotals, the partner in general lines
            // without, so both forms of the keyed page are in the expected text.
            s.params().setOption(QStringLiteral("SSOption"), bank ? 1 : 0);
            s.params().setChecked(QStringLiteral("chkSubtotal"), bank);
            QVERIFY(s.query());
            PrintJob::setRecorderMode(true);
            QVERIFY(s.print());
            PrintJob::setRecorderMode(false);
            pages += PagesText(PrintJob::lastRecording());
        }
        {
            ConApCSitu s;
            s.load();
            s.params().setChecked(QStringLiteral("chkGrupo"), true);
            QVERIFY(s.query());
            PrintJob::setRecorderMode(true);
            QVERIFY(s.print());
            PrintJob::setRecorderMode(false);
            pages += PagesText(PrintJob::lastRecording());
        }
        const ExpectedCheck check = CheckExpected(QStringLiteral("overviews"), QStringLiteral("summaries.pages"), pages);
        // The message of the comparison is passed on, as the plain result would not tell what
        // differs.
        QVERIFY2(check.ok, qPrintable(check.message));
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    // Every value cell's title list adds up to the value clicked, the
    // selection's conditions and the line's key carried into it.
    void drillDownsAddUp()
    {
        MessageRecorder messages;
        // Expects three value columns in a row from first on: receivable, payable, balance. It
        // runs the query itself, so all choices must be set before the call. A failed check leaves
        // only this lambda: the failure is recorded and the outer loops go on to the next
        // combination.
        const auto check = [](SummaryScreen& s, int first) {
            QVERIFY(s.query());
            for (int row = 0; row < s.model().rowCount(); ++row) {
                // A subtotal row is the sum of the lines above it, which are each checked on their
                // own, and it is not asked for a list.
                if (s.model().isTotalRow(row))
                    continue;
                for (int c = first; c < first + 3; ++c) {
                    // Every value cell must offer a list, also one showing 0,00; its list then has
                    // to add up to zero.
                    const std::optional<DrillRequest> r = s.drillFor(row, c);
                    QVERIFY(r);
                    // The payables' list shows their amounts as they stand; the grid, negated.
                    const double shown = s.model().cellValue(row, c).toDouble();
                    // Only the payable column changes sign: -300 in the grid must match 300 in the
                    // list. The balance keeps its sign, since the mixed list nets both sides
                    // itself, so -185 is compared with -185.
                    const double figure = c == first + 1 ? -shown : shown;
                    const TitleListKind kind = c == first + 2 ? TitleListKind::Mixed : TitleListKind::General;
                    const double listed = listTotal(r->sql, kind);
                    // Half a cent of tolerance absorbs the rounding of added doubles, while a
                    // difference of one cent still fails. The message carries the statement, so a
                    // failing list can be run by hand.
                    QVERIFY2(qAbs(listed - figure) < 0.005, qPrintable(QStringLiteral("row %1 column %2: %3 listed, %4 shown\n%5")
                                                                          .arg(row).arg(c).arg(listed).arg(figure).arg(r->sql)));
                }
            }
        };
        // Twelve combinations of level and detail, each on a new screen so that no choice carries
        // over. The more keys a line has, the more conditions its list must repeat.
        for (int level : {0, 2, 3}) {
            for (int detail : {0, 1, 3, 7}) {
                ConPosGrp s;
                s.load();
                s.params().setOption(QStringLiteral("SSOption"), level);
                s.params().setOption(QStringLiteral("SSOption1"), detail);
                s.params().setChecked(QStringLiteral("chkTipoRec"), 1, true);
                s.params().setOption(QStringLiteral("optData"), 3);   // planned: the list keeps the period
                // The period has a start only. A list that dropped it would bring in earlier
                // titles and add up to more than the cell.
                s.params().setText(QStringLiteral("txtInicial"), QStringLiteral("01/05/2026"));
                check(s, ConPosGrp::ColReceber);
            }
        }
        for (bool bank : {true, false}) {
            for (int summary = 0; summary <= 5; ++summary) {
                KeyedSummary s(bank ? SummaryKey::Bank : SummaryKey::Partner);
                s.load();
                s.params().setOption(QStringLiteral("SSOption"), summary);
                if (!bank)
                    s.params().setChecked(QStringLiteral("chkTipoRec"), 1, true);
                // Subtotals are ticked for two of the six summaries, so that drill-downs are also
                // tried on a grid where total rows may stand between the lines.
                s.params().setChecked(QStringLiteral("chkSubtotal"), summary == 1 || summary == 2);
                // The first value column is worked out from the choices just made, not fixed: in
                // the general summary it is column 2 for the bank and 3 for the partner. Hence it
                // is asked for after the options are set.
                check(s, s.receivableColumn(s.params()));
            }
        }
        for (bool group : {false, true}) {
            for (int summary = 0; summary <= 2; ++summary) {
                ConApCSitu s;
                s.load();
                s.params().setChecked(QStringLiteral("chkGrupo"), group);
                s.params().setOption(QStringLiteral("xResumo"), summary);
                // The same comparison as in the lambda, with this screen's own column names. No
                // subtotals are asked for here, so every row is checked and none is skipped.
                QVERIFY(s.query());
                for (int row = 0; row < s.model().rowCount(); ++row)
                    for (int c = ConApCSitu::ColReceita; c <= ConApCSitu::ColSaldo; ++c) {
                        const std::optional<DrillRequest> r = s.drillFor(row, c);
                        QVERIFY(r);
                        const double shown = s.model().cellValue(row, c).toDouble();
                        // The balance mixes receipts and payments and needs the mixed list; the
                        // other two columns hold one side each and use the general one.
                        const double listed = listTotal(r->sql, c == ConApCSitu::ColSaldo ? TitleListKind::Mixed : TitleListKind::General);
                        // Expenses are negative in the grid and positive in the list, so only that
                        // column is negated before the comparison.
                        QVERIFY2(qAbs(listed - (c == ConApCSitu::ColDespesa ? -shown : shown)) < 0.005,
                                 qPrintable(QStringLiteral("%1/%2: %3 listed, %4 shown").arg(row).arg(c).arg(listed).arg(shown)));
                    }
            }
        }
        // One recorder spans all 30 queries and their lists, so a message from any of them fails
        // the test here.
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join(u'|')));
    }
};

QTEST_MAIN(TestOverviewsSummaries)
#include "tst_overviews_summaries.moc"
