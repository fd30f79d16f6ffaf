// Grid subtotal rows from the level-break engine: each level closes (deepest
// first) with the converted amounts of its rows; while they are shown a header
// click does not sort and the grid's hint says nothing of sorting.
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"
#include "queries/FrameView.h"

#include "platform/Grid.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The example screen with its rows put in key order, with or without the two subtotal levels, so a
// test can compare both on the same data.
class ByUnitScreen : public ExampleScreen {
public:
    // The definition is finished inside the lambda because the base class takes it whole; levels
    // is a parameter, so it can be read before the object itself exists.
    explicit ByUnitScreen(bool levels)
        : ExampleScreen([levels] {
              ScreenDefinition d = exampleDefinition();
              // Outer level first: a new Unidade also ends the Documento inside it.
              if (levels)
                  d.columns.levels = {{QStringLiteral("Unidade"), QStringLiteral("Total da Unidade ")},
                                      {QStringLiteral("Documento"), QStringLiteral("Total do Documento ")}};
              return d;
          }())
    {
    }
    QString statement(const QueryContext& c) const override
    {
        // A level closes when its key changes between neighbouring rows, so the rows of one key
        // must stand together. The text replaced has to match the example's ORDER BY exactly, or
        // the statement keeps its old order.
        return ExampleScreen::statement(c).replace(QStringLiteral("ORDER BY 4, 1, 2"), QStringLiteral("ORDER BY 1, 2, 3"));
    }
};

// Receivables by unit with a running balance per unit: each unit opens with
// the opening balance the work grid holds for it (rows of one unit added up),
// a unit with an opening balance and no rows is listed too.
class BalanceScreen : public ExampleScreen {
public:
    // openingSql is the statement that fills the work grid, so each test chooses its own opening
    // balances or a statement that fails.
    explicit BalanceScreen(QString openingSql)
        : ExampleScreen([] {
              ScreenDefinition d = exampleDefinition();
              using C = ScreenColumn;
              // Added behind the example's own columns, which makes it grid column 5, where the
              // test reads the balances.
              d.columns.add(C::amount(QStringLiteral("Saldo"), QStringLiteral("Saldo"), -1, QStringLiteral("0")));
              SubtotalLevel unit{QStringLiteral("Unidade"), QStringLiteral("Total da Unidade ")};
              unit.openRow = true;
              unit.openCaption = QStringLiteral("Saldo de ");
              d.columns.levels = {unit};
              // Ties the parts together by name: the Saldo column runs over the amounts in Valor,
              // and each unit starts from the grdCalculo row with the same Unidade. U1 opens at
              // 3,00 and two rows of 10,00 take it to 13,00 and 23,00.
              d.columns.balance = RunningBalance{QStringLiteral("Saldo"), QStringLiteral("Valor"), 0,
                                                 QStringLiteral("grdCalculo"), {QStringLiteral("Unidade")},
                                                 QStringLiteral("Valor"), QStringLiteral("SALDO INICIAL"),
                                                 QStringLiteral("SALDO FINAL")};
              NamedGrid work{QStringLiteral("grdCalculo"), {}};
              // The opening balances must be there before the first unit opens, so this grid is
              // filled ahead of the rows.
              work.beforeRows = true;
              work.hidden = true;
              // Rows with the same Unidade become one. U1's 1 in R$ and 0.4 in US$ end as a single
              // 3,00, since the dollar counts as 5 here.
              work.summed = true;
              work.sumBy = {QStringLiteral("Unidade")};
              work.failureMessage = QStringLiteral("Erro obtendo saldo inicial");
              work.columns.currencyField = QStringLiteral("Moeda");
              work.columns.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade")));
              // Hidden, yet needed: currencyField names this column to convert each opening
              // amount.
              work.columns.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda")));
              work.columns.add(C::amount(QStringLiteral("Valor"), QStringLiteral("Saldo")));
              d.grids = {work};
              return d;
          }()),
          m_openingSql(std::move(openingSql))
    {
    }
    QString statement(const QueryContext& c) const override
    {
        return ExampleScreen::statement(c).replace(QStringLiteral("ORDER BY 4, 1, 2"), QStringLiteral("ORDER BY 1, 2, 3"));
    }
    // The name can be ignored because grdCalculo is the one named grid in this definition.
    QString namedStatement(const QString&, const QueryContext&) const override { return m_openingSql; }

private:
    QString m_openingSql;
};

// Flattens the grid to one string per row from columns 0, 1 and 4, with "= " before a total row,
// so row order, captions and amounts are compared in one go. Opening rows count as total rows too.
QStringList shown(const GridModel& m)
{
    QStringList rows;
    for (int r = 0; r < m.rowCount(); ++r)
        rows << (m.isTotalRow(r) ? QStringLiteral("= ") : QString()) + m.cellText(r, 0) + u'|' + m.cellText(r, 1) + u'|'
                    + m.cellText(r, 4);
    return rows;
}

} // namespace

class TestSubtotals : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }

    void init()
    {
        m_fx.fresh();
        // Taken once, so the four instalments share exactly the same due date.
        const QDateTime due = QDateTime::currentDateTime().addDays(2);
        addInstalment(m_fx.db(), "U1", "DUP", "1", due, 10);
        // Shown as 10,00 in the expected lists: 2 dollars at the fixture's rate of 5.
        addInstalment(m_fx.db(), "U1", "DUP", "2", due, 2, "US$");
        addInstalment(m_fx.db(), "U1", "NF", "3", due, 5, "EUR");   // no rate: listed, added to nothing
        addInstalment(m_fx.db(), "U2", "NF", "4", due, 7);
    }

    void cleanup() { m_fx.stop(); }

    void levelsCloseDeepestFirst()
    {
        ByUnitScreen s(true);
        MessageRecorder messages;
        QVERIFY(s.query());
        // From DUP to NF only the document closes. From U1 to U2 both levels close, although the
        // document is NF on either side, because a change of unit ends the document within it. The
        // EUR row has no converted amount, so its document closes at 0,00 and U1 stays at 20,00.
        QCOMPARE(shown(s.model()), QStringList({"U1|DUP 1|10,00", "U1|DUP 2|10,00", "= Total do Documento DUP||20,00",
                                                "U1|NF 3|", "= Total do Documento NF||0,00", "= Total da Unidade U1||20,00",
                                                "U2|NF 4|7,00", "= Total do Documento NF||7,00",
                                                "= Total da Unidade U2||7,00"}));
        QCOMPARE(s.model().dataRowCount(), 4);
        // 10 + 10 + 7: the subtotal rows are not added in again.
        QCOMPARE(s.totals(), QList<double>({27.0}));
        QVERIFY(s.subtotalsShown());
    }

    void runningBalanceOpensEachKey()
    {
        // U0 has an opening balance and no rows; U1's two opening rows add up,
        // one of them in US$ (converted before it is added); U2 opens at zero.
        BalanceScreen s(QStringLiteral("SELECT 'U1' AS Unidade, 'R$' AS Moeda, 1 AS Valor UNION ALL "
                                       "SELECT 'U0', 'R$', 3 UNION ALL SELECT 'U1', 'US$', 0.4 ORDER BY 1"));
        MessageRecorder messages;
        QVERIFY(s.query());
        // U0 appears between its opening and total rows although it has no instalment, and U2 gets
        // an opening row although the work grid holds nothing for it.
        QCOMPARE(shown(s.model()), QStringList({"= SALDO INICIAL||", "= Saldo de U0||", "= Total da Unidade U0||0,00",
                                                "= Saldo de U1||", "U1|DUP 1|10,00", "U1|DUP 2|10,00", "U1|NF 3|",
                                                "= Total da Unidade U1||20,00", "= Saldo de U2||", "U2|NF 4|7,00",
                                                "= Total da Unidade U2||7,00", "= SALDO FINAL||27,00"}));
        QStringList balances;
        for (int r = 0; r < s.model().rowCount(); ++r)
            balances << s.model().cellText(r, 5);
        // The first line is the sum of the openings, 3 + 3 = 6. Each unit then restarts from its
        // own opening: U1 goes 3, 13, 23 and stays at 23 over the EUR row, U2 goes 0, 7. The last
        // line is 6 + 27 = 33.
        QCOMPARE(balances, QStringList({"6,00", "3,00", "3,00", "3,00", "13,00", "23,00", "23,00", "23,00", "0,00",
                                        "7,00", "7,00", "33,00"}));
        // The work grid holds one row per key, summed after conversion.
        GridModel* work = s.namedGrid(QStringLiteral("grdCalculo"));
        // One row each for U0 and U1; U1 is row 1 because the opening statement sorts by unit.
        QCOMPARE(work->rowCount(), 2);
        QCOMPARE(work->cellText(1, 0) + u' ' + work->cellText(1, 1), QStringLiteral("U1 3,00"));
        QVERIFY(s.subtotalsShown());
    }

    void failedOpeningStopsTheRun()
    {
        BalanceScreen s(QStringLiteral("SELECT nothing FROM NO_SUCH_TABLE"));
        MessageRecorder messages;
        QVERIFY(!s.query());
        // The main statement would work on its own, so an empty grid shows that the failed opening
        // kept its rows out.
        QCOMPARE(s.model().rowCount(), 0);
        QCOMPARE(messages.requests().size(), 1);
        QVERIFY(messages.requests().first().text.contains(QStringLiteral("Erro obtendo saldo inicial")));
    }

    void headerSortsOnlyWithoutSubtotals()
    {
        MessageRecorder messages;
        for (bool levels : {true, false}) {
            QueryScreenView view(std::make_unique<ByUnitScreen>(levels));
            view.show();
            view.runQuery();
            Grid* grid = view.grid();
            const QStringList before = shown(*grid->gridModel());
            // Clicks 5 pixels inside the header of the amount column. Its cells read 10,00, 10,00,
            // empty, 7,00 without levels, so a sort has to move rows.
            QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(grid->horizontalHeader()->sectionViewportPosition(4) + 5, 5));
            // The expected answer is levels itself: the order must stay the same with subtotals
            // and must change without them.
            QCOMPARE(shown(*grid->gridModel()) == before, levels);
            grid->setFocus();
            // Lets pending events run before the hint line is read.
            QCoreApplication::processEvents();
            QCOMPARE(view.hintLine()->text(), levels ? hints::GridUnsorted : hints::Grid);
        }
    }
};

QTEST_MAIN(TestSubtotals)
#include "tst_subtotals.moc"
