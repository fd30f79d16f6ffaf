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

class ByUnitScreen : public ExampleScreen {
public:
    explicit ByUnitScreen(bool levels)
        : ExampleScreen([levels] {
              ScreenDefinition d = exampleDefinition();
              if (levels)
                  d.columns.levels = {{QStringLiteral("Unidade"), QStringLiteral("Total da Unidade ")},
                                      {QStringLiteral("Documento"), QStringLiteral("Total do Documento ")}};
              return d;
          }())
    {
    }
    QString statement(const QueryContext& c) const override
    {
        return ExampleScreen::statement(c).replace(QStringLiteral("ORDER BY 4, 1, 2"), QStringLiteral("ORDER BY 1, 2, 3"));
    }
};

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
        const QDateTime due = QDateTime::currentDateTime().addDays(2);
        addInstalment(m_fx.db(), "U1", "DUP", "1", due, 10);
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
        QCOMPARE(shown(s.model()), QStringList({"U1|DUP 1|10,00", "U1|DUP 2|10,00", "= Total do Documento DUP||20,00",
                                                "U1|NF 3|", "= Total do Documento NF||0,00", "= Total da Unidade U1||20,00",
                                                "U2|NF 4|7,00", "= Total do Documento NF||7,00",
                                                "= Total da Unidade U2||7,00"}));
        QCOMPARE(s.model().dataRowCount(), 4);
        QCOMPARE(s.totals(), QList<double>({27.0}));
        QVERIFY(s.subtotalsShown());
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
            QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(grid->horizontalHeader()->sectionViewportPosition(4) + 5, 5));
            QCOMPARE(shown(*grid->gridModel()) == before, levels);
            grid->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(view.hintLine()->text(), levels ? hints::GridUnsorted : hints::Grid);
        }
    }
};

QTEST_MAIN(TestSubtotals)
#include "tst_subtotals.moc"
