// The level-break engine on its own: which levels close and open on each row,
// their sums and running balances, summary only, the values a detail shows,
// opening balances of keys without rows, and a grid's view of print-only levels.
#include "queries/LevelBreaks.h"

#include <QtTest>

using namespace fin;

namespace {

// Events as short texts: "O1:b" a level opens, "D" a detail, "C1:b=30" a level
// closes with its first sum (a "*" after C when it is totalled), "G=60" the grand total.
QString text(const BreakEvent& e)
{
    // Twelve significant digits without trailing zeros, so 30.0 is written as 30 and the expected
    // texts stay short.
    const auto number = [](double v) { return QString::number(v, 'g', 12); };
    switch (e.kind) {
    case BreakEvent::Kind::Open:
        return QStringLiteral("O%1:%2").arg(e.level).arg(e.label);
    case BreakEvent::Kind::Detail:
        return QStringLiteral("D");
    case BreakEvent::Kind::Close:
        return QStringLiteral("C%1%2:%3=%4").arg(e.totalled ? QStringLiteral("*") : QString()).arg(e.level).arg(e.label)
            .arg(number(e.sums.value(0)));
    case BreakEvent::Kind::GrandTotal:
        return QStringLiteral("G=") + number(e.sums.value(0));
    }
    return {};
}

// Keeps each event twice: as text for comparing whole sequences, and raw for fields the text
// leaves out, such as rows or the second sum.
struct Recorder {
    QStringList events;
    QList<BreakEvent> raw;
    // The returned function holds a pointer to this recorder, so the recorder has to outlive the
    // engine and must not be moved meanwhile. The tests declare it first for that reason.
    LevelBreaks::Sink sink()
    {
        return [this](const BreakEvent& e) {
            events << text(e);
            raw << e;
        };
    }
};

QList<BreakLevel> threeLevels(bool totalled = true)
{
    return {{QStringLiteral("A"), totalled}, {QStringLiteral("B"), totalled}, {QStringLiteral("C"), totalled}};
}

} // namespace

class TestLevelBreaks : public QObject {
    Q_OBJECT

private slots:
    void breaksCloseInnerLevelsDeepestFirst_data()
    {
        QTest::addColumn<QStringList>("rows");      // "a,b,c=amount"
        QTest::addColumn<QStringList>("expected");
        // Only the innermost key changes, so c1 closes with 1 and c2 opens under the same b1. At
        // the end c2 closes with 2, and b1 and a1 with 1 + 2 = 3.
        QTest::newRow("innermost change")
            << QStringList{"a1,b1,c1=1", "a1,b1,c2=2"}
            << QStringList{"O0:a1", "O1:b1", "O2:c1", "D", "C*2:c1=1", "O2:c2", "D",
                           "C*2:c2=2", "C*1:b1=3", "C*0:a1=3", "G=3"};
        // The outer key changes while the inner keys repeat: they close all the same.
        QTest::newRow("outer change, inner keys repeat")
            << QStringList{"a1,b1,c1=1", "a2,b1,c1=2"}
            << QStringList{"O0:a1", "O1:b1", "O2:c1", "D", "C*2:c1=1", "C*1:b1=1", "C*0:a1=1",
                           "O0:a2", "O1:b1", "O2:c1", "D", "C*2:c1=2", "C*1:b1=2", "C*0:a2=2", "G=3"};
        // b1 closes with 1 while a1 stays open. The third row repeats every key, so it adds just a
        // detail, and c1 under b2 closes with 4 + 5 = 9; a1 gathers 1 + 4 + 5 = 10.
        QTest::newRow("middle change keeps the outer level")
            << QStringList{"a1,b1,c1=1", "a1,b2,c1=4", "a1,b2,c1=5"}
            << QStringList{"O0:a1", "O1:b1", "O2:c1", "D", "C*2:c1=1", "C*1:b1=1", "O1:b2", "O2:c1", "D", "D",
                           "C*2:c1=9", "C*1:b2=9", "C*0:a1=10", "G=10"};
        // Without rows no level opens or closes, but finish still sends a grand total of zero.
        QTest::newRow("no rows") << QStringList{} << QStringList{"G=0"};
    }

    void breaksCloseInnerLevelsDeepestFirst()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        Recorder r;
        LevelBreaks breaks(threeLevels(), 1, r.sink());
        // The text before the equals sign is split into one key per level, outermost first; the
        // text after it is the single amount.
        for (const QString& row : rows)
            breaks.row(row.section(u'=', 0, 0).split(u','), {row.section(u'=', 1).toDouble()});
        // A level closes when a later row changes its key, so the last open levels and the grand
        // total come only with this call.
        breaks.finish();
        QCOMPARE(r.events, expected);
    }

    void onlyTickedLevelsAreTotalledAndUnconvertedAmountsStayOut()
    {
        Recorder r;
        // Ordering by date first with only the date totalled: one subtotal per date.
        QList<BreakLevel> levels = {{QStringLiteral("Data"), true}, {QStringLiteral("Unidade"), false},
                                    {QStringLiteral("Empresa"), false}};
        LevelBreaks breaks(levels, 2, r.sink());
        breaks.row({"d1", "u1", "p1"}, {10.0, 1.0});
        breaks.row({"d1", "u2", "p1"}, {std::nullopt, 2.0});   // no rate: enters no sum
        breaks.row({"d2", "u1", "p1"}, {5.0, std::nullopt});
        breaks.finish();
        QStringList totalled;
        // Levels that are not ticked send Close events as well, with totalled unset, so the flag
        // has to be checked to find the subtotals.
        for (const BreakEvent& e : r.raw)
            if (e.kind == BreakEvent::Kind::Close && e.totalled)
                totalled << e.label + u'=' + QString::number(e.sums[0]) + u'/' + QString::number(e.sums[1])
                                + u'#' + QString::number(e.rows);
        // For d1 the first amount is 10 alone and the second 1 + 2 = 3, over two rows: a row with
        // an empty amount still counts as a row. For d2 the second amount has no value at all and
        // its sum is 0.
        QCOMPARE(totalled, (QStringList{"d1=10/3#2", "d2=5/0#1"}));
        QCOMPARE(r.raw.last().sums, (QList<double>{15.0, 3.0}));
        QCOMPARE(r.raw.last().rows, 3);
    }

    void summaryOnlyLeavesOutDetailsOnly()
    {
        Recorder full, summary;
        LevelBreaks a(threeLevels(), 1, full.sink());
        LevelBreaks b(threeLevels(), 1, summary.sink());
        b.setSummaryOnly(true);
        // Both engines get the same rows. Taking the details out of the full sequence must give
        // the summary exactly, so opens, closes and their sums do not depend on the setting.
        for (LevelBreaks* breaks : {&a, &b}) {
            breaks->row({"a1", "b1", "c1"}, {1.0});
            breaks->row({"a1", "b2", "c1"}, {2.0});
            breaks->finish();
        }
        QVERIFY(full.events.contains(QStringLiteral("D")));
        QVERIFY(!summary.events.contains(QStringLiteral("D")));
        full.events.removeAll(QStringLiteral("D"));
        QCOMPARE(summary.events, full.events);
    }

    void detailShowsChangedValuesAndRunningSums()
    {
        Recorder r;
        QList<BreakLevel> levels = threeLevels(false);
        levels[2].printWhenChanged = false;   // printed on every row
        QList<QList<double>> running;
        // The sink asks the engine for its sums, but it is handed over while the engine is still
        // being built. The pointer is set right after construction and before the first row, so no
        // event may be sent from the constructor.
        LevelBreaks* self = nullptr;
        LevelBreaks watched(levels, 1, [&](const BreakEvent& e) {
            r.raw << e;
            // Read during the detail event, the sums already include that detail's own row.
            if (e.kind == BreakEvent::Kind::Detail)
                running << QList<double>{self->sums(0).value(0), self->sums(1).value(0)};
        });
        self = &watched;
        watched.row({"a1", "b1", "c1"}, {1.0});
        watched.row({"a1", "b1", "c1"}, {2.0});
        watched.row({"a1", "b2", "c1"}, {4.0});
        // Makes the next row show its values again without closing a level: the sum of a1 runs on
        // from 7 to 15 across the page.
        watched.repeatValues();   // a new page
        watched.row({"a1", "b2", "c1"}, {8.0});
        watched.row({"a2", "b2", "c1"}, {16.0});
        QList<QList<bool>> shown;
        for (const BreakEvent& e : r.raw)
            if (e.kind == BreakEvent::Kind::Detail)
                shown << e.shown;
        // Third row: a1 repeats and is left blank, b2 is new, and C is shown on each row. Last
        // row: b2 repeats but is shown, because the change to a2 opened it anew.
        QCOMPARE(shown, (QList<QList<bool>>{{true, true, true},
                                            {false, false, true},
                                            {false, true, true},
                                            {true, true, true},
                                            {true, true, true}}));
        // Each pair holds the sums of levels A and B. At the third row B restarts with b2, so A
        // has 1 + 2 + 4 = 7 and B has 4; at the last row both restart with 16.
        QCOMPARE(running, (QList<QList<double>>{{1, 1}, {3, 3}, {7, 4}, {15, 12}, {16, 16}}));
    }

    void openingBalances_data()
    {
        // A close reads as sum/balance: k1 has 1 + 2 = 3 and 100 + 3 = 103. The grand total 157 is
        // 100 + 50 + 7. In the case without listing, the test slot replaces this last entry before
        // comparing.
        QTest::addColumn<bool>("listEmptyKeys");
        QTest::addColumn<QStringList>("expected");
        // Accounts k1 (opening 100, two rows), k2 (opening 50, no rows), k3 (rows, no opening).
        QTest::newRow("keys without rows left out")
            << false << QStringList{"O0:k1", "D", "D", "C*0:k1=3/103", "O0:k3", "D", "C*0:k3=4/4", "G=7/157"};
        QTest::newRow("keys without rows listed")
            << true << QStringList{"O0:k1", "D", "D", "C*0:k1=3/103", "O0:k2", "C*0:k2=0/50",
                                   "O0:k3", "D", "C*0:k3=4/4", "G=7/157"};
    }

    void openingBalances()
    {
        QFETCH(bool, listEmptyKeys);
        QFETCH(QStringList, expected);
        QStringList events;
        QList<double> balances;
        LevelBreaks* self = nullptr;
        LevelBreaks breaks({{QStringLiteral("Conta"), true}, {QStringLiteral("Data"), false}}, 1,
                           [&](const BreakEvent& e) {
                               // Only the account level is written down; opens and closes of the
                               // date level pass without an entry.
                               if (e.kind == BreakEvent::Kind::Open && e.level == 0)
                                   events << QStringLiteral("O%1:%2").arg(e.level).arg(e.label);
                               else if (e.kind == BreakEvent::Kind::Detail) {
                                   events << QStringLiteral("D");
                                   // The balance is taken at each detail, so it is the opening
                                   // plus the rows up to and including this one.
                                   balances << self->balance(0).value(0);
                               } else if (e.kind == BreakEvent::Kind::Close && e.level == 0)
                                   events << QStringLiteral("C*0:%1=%2/%3").arg(e.label).arg(e.sums[0]).arg(e.balance[0]);
                               else if (e.kind == BreakEvent::Kind::GrandTotal)
                                   events << QStringLiteral("G=%1/%2").arg(e.sums[0]).arg(e.balance[0]);
                           });
        self = &breaks;
        breaks.setListKeysWithoutRows(listEmptyKeys);
        // An opening is given before the rows of its key and in key order. That lets k2, which has
        // no rows, open and close between k1 and k3 when such keys are listed.
        breaks.opening({"k1"}, {100.0});
        breaks.row({"k1", "d1"}, {1.0});
        breaks.row({"k1", "d2"}, {2.0});
        breaks.opening({"k2"}, {50.0});
        // k3 has no opening, so its balance starts from zero and equals its sum.
        breaks.row({"k3", "d1"}, {4.0});
        breaks.finish();
        if (!listEmptyKeys)   // the left-out key's balance is in no figure either
            expected.last() = QStringLiteral("G=7/107");
        QCOMPARE(events, expected);
        // 100 + 1 = 101, then 101 + 2 = 103; k3 starts afresh with 4. k2 has no detail and so no
        // entry in either case.
        QCOMPARE(balances, (QList<double>{101, 103, 4}));   // running balance of the account
    }

    void gridLeavesOutPrintOnlyLevels()
    {
        // The third value marks Banco as print-only; Unidade leaves it at its default and counts
        // in both media.
        QList<BreakLevel> levels = {{QStringLiteral("Banco"), true, true}, {QStringLiteral("Unidade"), true}};
        Recorder print, grid;
        LevelBreaks onPaper(levels, 1, print.sink());
        LevelBreaks onGrid(levels, 1, grid.sink(), LevelBreaks::Medium::Grid);
        for (LevelBreaks* b : {&onPaper, &onGrid}) {
            b->row({"001", "u1"}, {1.0});
            b->row({"002", "u1"}, {2.0});
            b->finish();
        }
        // On paper the change from 001 to 002 also closes u1, so the unit is totalled once per
        // bank, with 1 and then 2.
        QCOMPARE(print.events, (QStringList{"O0:001", "O1:u1", "D", "C*1:u1=1", "C*0:001=1", "O0:002", "O1:u1", "D",
                                            "C*1:u1=2", "C*0:002=2", "G=3"}));
        // The grid sees one unit: the bank changing breaks nothing there.
        QCOMPARE(grid.events, (QStringList{"O1:u1", "D", "D", "C*1:u1=3", "G=3"}));
        // The left-out level keeps its place: the unit is still numbered 1 in the grid's events,
        // and level 0 reports itself inactive.
        QVERIFY(!onGrid.isActive(0));
    }
};

// The engine only sends events and draws nothing, so the test runs without a GUI application. The
// include after it brings in the meta-object code that a Q_OBJECT class in a source file needs.
QTEST_GUILESS_MAIN(TestLevelBreaks)
#include "tst_levelbreaks.moc"
