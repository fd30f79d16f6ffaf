// Several outputs of one screen and drill-down by row and column: a summary by
// partner (its totals grid, a panel figure, a named grid the drill-downs fill)
// whose drill-down lists the instalments behind the clicked figure. For every
// row of the summary, and for the figure, the drill rows add up to it.
#include "queries/FrameTestScreen.h"

#include "platform/PrintJob.h"
#include "queries/FrameView.h"
#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The definition, both drill-downs and the tests find the grid by this name, so a drill-down fills
// the grid that the definition declares.
const QString kInstalments = QStringLiteral("grdParcelas");

// Serves twice: it lays out the named grid and it supplies the select list in instalments().
// Adding or moving a column here therefore changes grid and SQL together, and column 0 of the
// named grid's totals stays the Valor sum.
ColumnTable instalmentColumns()
{
    using C = ScreenColumn;
    ColumnTable t;
    t.currencyField = QStringLiteral("Moeda");
    t.add(C::text(QStringLiteral("Documento"), QStringLiteral("Documento"), QStringLiteral("PARCELAR.CodigoDocumento")));
    t.add(C::text(QStringLiteral("Numero"), QStringLiteral("Número"), QStringLiteral("PARCELAR.Numero")));
    // Hidden, but still selected: the currency field names this column, and without it a US$
    // amount could not be converted before it is added up.
    t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), QStringLiteral("DOCUMENTOR.Moeda")));
    t.add(C::amount(QStringLiteral("Valor"), QStringLiteral("Valor"), 0, QStringLiteral("PARCELAR.Valor")));
    return t;
}

ScreenDefinition summaryDefinition()
{
    ScreenDefinition d = frameTestDefinition();
    d.formName = QStringLiteral("frmTstResumo");
    d.totals = {TotalDef{QStringLiteral("txtTotalB"), QStringLiteral("Bruto")}};
    d.totalsGrid = true;
    d.grids = {NamedGrid{kInstalments, instalmentColumns()}};
    d.figures = {PanelFigure{QStringLiteral("lblVencido"), QStringLiteral("Vencido")}};
    using C = ScreenColumn;
    ColumnTable& t = d.columns;
    t.currencyField = QStringLiteral("Moeda");
    t.add(C::text(QStringLiteral("Tipo"), QStringLiteral("Tipo"), QStringLiteral("DOCUMENTOR.TipoEmpresa")).at(0, 4));
    t.add(C::text(QStringLiteral("Codigo"), QStringLiteral("Empresa"), QStringLiteral("DOCUMENTOR.CodigoEmpresa")).at(5, 8));
    t.add(C::text(QStringLiteral("Moeda"), QStringLiteral("Moeda"), QStringLiteral("DOCUMENTOR.Moeda")).at(14, 5));
    // Starts at print position 20 and is 16 wide, so it ends at position 35, which
    // totalsGridAndPrintedTotal checks against the printed total.
    t.add(C::amount(QStringLiteral("Valor"), QStringLiteral("Valor"), 0, QStringLiteral("SUM(PARCELAR.Valor)")).at(20, 16));
    return d;
}

// The summary and its drill-downs share one set of conditions: the run's
// (captured) parameters, plus the clicked row's key.
class SummaryScreen : public QueryScreen {
public:
    SummaryScreen() : QueryScreen(summaryDefinition()) {}

    QString statement(const QueryContext& c) const override
    {
        // Grouping by currency as well keeps each SUM in a single currency, so partner 00001 gets
        // one row for R$ and another for US$. The ORDER BY numbers are positions in the select
        // list and follow the order of the columns in summaryDefinition().
        return QStringLiteral("SELECT ") + selectList(c) + from(c)
            + QStringLiteral(" GROUP BY DOCUMENTOR.TipoEmpresa, DOCUMENTOR.CodigoEmpresa, DOCUMENTOR.Moeda ORDER BY 1, 2, 3");
    }

    QString namedStatement(const QString& name, const QueryContext& c) const override
    {
        if (name != QStringLiteral("lblVencido"))
            return {};
        // Takes instalments one by one with their currency instead of a SUM, because the overdue
        // amounts mix currencies: 3.33 US$ has to become 16.65 before it joins the R$ amounts.
        return QStringLiteral("SELECT PARCELAR.Valor AS Valor, DOCUMENTOR.Moeda AS Moeda") + from(c) + overdue(c);
    }

    std::optional<DrillRequest> drillFor(int row, int column) const override
    {
        // Column 3 is Valor, the one amount in the summary; the other columns hold the row's key.
        if (column != 3)
            return std::nullopt;
        // The key fields are the same three that statement() groups by. With fewer of them the
        // list would take in instalments of other rows and no longer add up to the clicked amount.
        return DrillRequest{{}, {}, instalments(runContext(), QStringLiteral(" AND ") + rowKeyCondition(row, {"Tipo", "Codigo", "Moeda"})),
                            {}, kInstalments};
    }

    // The name is ignored because the definition has a single figure. The condition is the one
    // namedStatement() uses, so list and figure select the same instalments.
    std::optional<DrillRequest> figureDrill(const QString&) const override
    {
        const QueryContext c = runContext();
        return DrillRequest{{}, {}, instalments(c, overdue(c)), {}, kInstalments};
    }

private:
    // Ends inside the WHERE clause, so whatever follows must start with " AND " or with a clause
    // such as GROUP BY. The open settlement rule is what keeps the settled 50 out of the summary,
    // the figure and the lists.
    QString from(const QueryContext& c) const
    {
        const LedgerRules rules(LedgerSide::receivable(), c.dialect);
        return QStringLiteral(" FROM PARCELAR, DOCUMENTOR WHERE ")
            + andJoin({rules.documentJoin(), c.range(QStringLiteral("Unidade"), QStringLiteral("PARCELAR.CodigoUnidade")),
                       c.period(c.basis()->column), rules.settlement(Settlement::Open)});
    }
    // Strictly before the server's date: an instalment due today is not overdue.
    QString overdue(const QueryContext& c) const
    {
        return QStringLiteral(" AND PARCELAR.Vencimento < ") + c.dialect.sqlDate(c.serverDate());
    }
    QString instalments(const QueryContext& c, const QString& more) const
    {
        return QStringLiteral("SELECT ") + instalmentColumns().selectList().join(QStringLiteral(", ")) + from(c) + more;
    }
};

// Inserts a document and its one instalment under the same five key fields, which lets the join
// pair them. The number must differ between calls, or two documents would share a key.
void addFor(TempDatabase& db, const QString& partner, const QString& number, int dueIn, double value,
            const QString& currency, bool settled = false)
{
    const QVariantMap key{{"CodigoEmp", "01"}, {"CodigoUnidade", "U1"}, {"CodigoDocumento", "DUP"},
                          {"Serie", "1"}, {"Numero", number}};
    QVariantMap header = key;
    header.insert({{"TipoEmpresa", "C"}, {"CodigoEmpresa", partner}, {"Status", "A"}, {"Moeda", currency}});
    db.insert(QStringLiteral("DOCUMENTOR"), header);
    QVariantMap inst = key;
    // Counted from the current date, so the same rows are overdue whatever day the test runs.
    const QDateTime due(QDate::currentDate().addDays(dueIn), QTime(12, 0));
    inst.insert({{"Parcela", "01"}, {"Vencimento", due}, {"Emissao", due.addDays(-30)}, {"Valor", value}});
    if (settled)
        inst.insert({{"Recebimento", due}, {"DoctoRecebimento", "DINHEIRO"}});
    db.insert(QStringLiteral("PARCELAR"), inst);
}

} // namespace

class TestOutputs : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }

    void init()
    {
        m_fx.fresh();
        int n = 0;
        // The counter gives each document its own number, and with it a distinct key.
        auto add = [&](const char* partner, int dueIn, double value, const char* currency, bool settled = false) {
            addFor(m_fx.db(), partner, QString::number(++n), dueIn, value, currency, settled);
        };
        add("00001", -10, 100.10, "R$");
        add("00001", 3, 20.25, "R$");
        add("00001", -2, 3.33, "US$");
        add("00002", 5, 7.77, "US$");
        add("00002", -1, 50, "R$", true);   // settled: in no figure
        add("00003", -4, 9.99, "R$");
        add("00003", 8, 11, "EUR");         // no rate: no amount anywhere
    }

    void cleanup() { m_fx.stop(); }

    void drillRowsAddUpToTheFigure()
    {
        SummaryScreen s;
        MessageRecorder messages;
        QVERIFY(s.query());
        const GridModel& m = s.model();
        // Five groups from seven documents: 00001 in R$ and US$, 00002 in US$, 00003 in R$ and
        // EUR. The settled document adds none, while the EUR group keeps its row although its
        // amount is empty.
        QCOMPARE(m.rowCount(), 5);
        // The parameters the drill-downs use are the run's, not the fields changed since.
        s.params().setText(QStringLiteral("txtUnidadeFinal"), QStringLiteral("A"));
        for (int row = 0; row < m.rowCount(); ++row) {
            QVERIFY(s.drillDown(row, 3));
            const GridModel& drill = *s.namedGrid(kInstalments);
            // The end of the unit range now reads "A", which sorts before U1. A drill-down that
            // read the current field instead of the captured one would find nothing here.
            QVERIFY(drill.dataRowCount() > 0);
            // The EUR row has an empty cell, which counts as 0; its drill-down still lists the
            // instalment, but with a total of 0.
            const double figure = m.cellIsEmpty(row, 3) ? 0.0 : m.cellValue(row, 3).toDouble();
            QCOMPARE(s.namedGridTotals(kInstalments).value(0), figure);
        }
        // The panel figure and its drill-down.
        QCOMPARE(s.figure(QStringLiteral("lblVencido")), 100.10 + 16.65 + 9.99);
        // 3.33 US$ at a rate of 5 is 16.65, and 100.10 + 16.65 + 9.99 = 126.74. The 20.25 and 7.77
        // are not yet due.
        QCOMPARE(s.figureText(QStringLiteral("lblVencido")), QStringLiteral("126,74"));
        QVERIFY(s.figureDrillDown(QStringLiteral("lblVencido")));
        QCOMPARE(s.namedGrid(kInstalments)->dataRowCount(), 3);
        QCOMPARE(s.namedGridTotals(kInstalments).value(0), s.figure(QStringLiteral("lblVencido")));
        // Other columns drill nowhere; a total row neither.
        QVERIFY(!s.drillDown(0, 0));
        QCOMPARE(messages.count(), 1);   // the missing EUR rate, once per run
    }

    void totalsGridAndPrintedTotal()
    {
        SummaryScreen s;
        MessageRecorder messages;
        QVERIFY(s.query());
        // The reference is read again after clear(), so the screen has to empty this model rather
        // than replace it.
        const GridModel& t = s.totalsModel();
        QCOMPARE(t.columnCount(), s.model().columnCount());
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.cellText(0, 0), QStringLiteral("Totais"));
        // 100.10 + 20.25 + 16.65 + 38.85 + 9.99 = 185.84, with the US$ amounts converted at 5 and
        // the EUR amount left out.
        QCOMPARE(t.cellText(0, 3), QStringLiteral("185,84"));
        QVERIFY(s.print());
        QStringList lines;
        for (const QStringList& page : PrintJob::lastRecording())
            lines += page;
        // The total ends where the column that feeds it ends.
        const QString total = lines.filter(QStringLiteral("T O T A L")).value(0);
        // "185,84" has six characters, so its last one is at the start plus 5; 35 is the last
        // position of Valor (20 + 16 - 1).
        QCOMPARE(total.indexOf(QStringLiteral("185,84")) + 5, 35);
        s.clear();
        QCOMPARE(t.rowCount(), 0);
        QCOMPARE(s.namedGrid(kInstalments)->rowCount(), 0);
        QCOMPARE(s.figureText(QStringLiteral("lblVencido")), QStringLiteral("0,00"));
    }

    void viewShowsTheOutputs()
    {
        QueryScreenView view(std::make_unique<SummaryScreen>());
        view.resize(600, 500);
        view.show();
        MessageRecorder messages;
        view.runQuery();
        Grid* totals = view.totalsGrid();
        QVERIFY(totals);
        QCOMPARE(totals->objectName(), QStringLiteral("grdConsultaT"));
        // Compares pointers: the view must show the screen's own model, not a copy that a later
        // drill-down would leave behind.
        QCOMPARE(view.namedGrid(kInstalments)->gridModel(), view.queryLogic().namedGrid(kInstalments));
        QCOMPARE(view.figureLabel(QStringLiteral("lblVencido"))->text(), QStringLiteral("126,74"));
        view.grid()->setColumnWidth(1, 333);
        QCOMPARE(totals->columnWidth(1), 333);
        // Runs after the column is widened, because the maximum depends on the column widths.
        // Equal positions keep the totals under their columns.
        view.grid()->horizontalScrollBar()->setValue(view.grid()->horizontalScrollBar()->maximum());
        QCOMPARE(totals->horizontalScrollBar()->value(), view.grid()->horizontalScrollBar()->value());
    }
};

QTEST_MAIN(TestOutputs)
#include "tst_outputs.moc"
