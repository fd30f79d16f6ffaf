// Frame capabilities of the summary screens: grid rows summed per declared
// key whatever order the rows come in, a range pair that several options of
// one group enable, and the picker an option gives a pair.
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"
#include "queries/FrameView.h"

#include "support/MessageRecorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// Instalments by unit, read in document-number order so that the units
// interleave: the grid must still give one row per unit.
class ByUnitSums : public ExampleScreen {
public:
    // The lambda builds the whole definition before the base class is constructed: it copies the
    // example definition and swaps in its own column table, leaving the other settings as they
    // were.
    ByUnitSums()
        : ExampleScreen([] {
              ScreenDefinition d = exampleDefinition();
              using C = ScreenColumn;
              ColumnTable t;
              // Names the hidden column that holds a row's currency, so that Valor can be
              // converted before it is summed. Bruto reads the same database field but is a kept
              // amount that takes no part in the conversion.
              t.currencyField = QStringLiteral("Moeda");
              t.add(C::text(QStringLiteral("Unidade"), QStringLiteral("Unidade"), QStringLiteral("PARCELAR.CodigoUnidade")));
              t.add(C::text(QStringLiteral("Documento"), QStringLiteral("Documento"), QStringLiteral("PARCELAR.Numero")));
              t.add(C::hiddenText(QStringLiteral("Moeda"), QStringLiteral("Moeda"), QStringLiteral("DOCUMENTOR.Moeda")));
              t.add(C::amount(QStringLiteral("Valor"), QStringLiteral("Valor"), 0, QStringLiteral("PARCELAR.Valor")));
              t.add(C::hiddenAmount(QStringLiteral("Bruto"), QStringLiteral("Bruto"), QStringLiteral("PARCELAR.Valor")));
              t.groupBy = {QStringLiteral("Unidade")};
              d.columns = t;
              return d;
          }())
    {
    }
    QString statement(const QueryContext& c) const override
    {
        // The replacement depends on the exact wording of the base statement's ORDER BY. If that
        // wording changes, replace() does nothing and the rows may arrive sorted by unit, which
        // would no longer exercise the interleaving.
        return ExampleScreen::statement(c).replace(QStringLiteral("ORDER BY 4, 1, 2"), QStringLiteral("ORDER BY 2"));
    }
};

} // namespace

class TestSummariesFrame : public QObject {
    Q_OBJECT

private:
    // Shared by all the tests here. A test that needs the database calls fresh() itself, and
    // cleanup() stops the fixture after each one.
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }
    void cleanup() { m_fx.stop(); }

    void groupedRowsSumPerKeyInAnyOrder()
    {
        m_fx.fresh();
        const QDateTime due = QDateTime::currentDateTime().addDays(2);
        addInstalment(m_fx.db(), "U2", "DUP", "1", due, 7);
        addInstalment(m_fx.db(), "U1", "DUP", "2", due, 10);
        addInstalment(m_fx.db(), "U2", "DUP", "3", due, 2, "US$");   // rate 5
        addInstalment(m_fx.db(), "U1", "DUP", "4", due, 3, "EUR");   // no rate: in no sum
        addInstalment(m_fx.db(), "U3", "DUP", "5", due, 1, "EUR");   // a key of unconvertible rows only
        addInstalment(m_fx.db(), "U1", "DUP", "6", due, 0.05);
        ByUnitSums s;
        MessageRecorder messages;
        QVERIFY(s.query());
        const GridModel& m = s.model();
        // Visible columns are numbered without the hidden ones, so Valor is column 2 although the
        // hidden Moeda was added before it; Bruto has to be read by name.
        QStringList rows;
        for (int r = 0; r < m.rowCount(); ++r)
            rows << m.cellText(r, 0) + u'|' + m.cellText(r, 1) + u'|' + m.cellText(r, 2) + u'|'
                        + QString::number(m.hiddenValue(r, QStringLiteral("Bruto")).toDouble());
        // The first row read of a key keeps its texts; the shown sums are
        // converted, the kept raw amounts summed in their own currencies.
        QCOMPARE(rows, QStringList({"U2|1|17,00|9", "U1|2|10,05|13.05", "U3|5||1"}));
        // 17.00 for U2 plus 10.05 for U1. U3 keeps its row but adds nothing, because its one
        // instalment has no rate.
        QCOMPARE(s.totals(), QList<double>({27.05}));
        QCOMPARE(m.dataRowCount(), 3);
        QCOMPARE(messages.count(), 1);   // the missing rate, once
    }

    void pairSharedByTwoOptionsFollowsThem()
    {
        // Builds the definition by hand and calls the parameter functions directly, with no window
        // and no database.
        ScreenDefinition d = frameTestDefinition();
        d.options = {OptionGroup{QStringLiteral("optTipo"), QStringLiteral("Tipo "),
                                 {QStringLiteral("Devedor"), QStringLiteral("Aplicação"), QStringLiteral("Categoria"),
                                  QStringLiteral("Classe")}, 0, {}, {}}};
        RangePair category = ranges::category(QStringLiteral("Código Final deve ser maior ou igual a Código inicial"));
        // The same group both enables the pair and chooses its wording. Option 2 enables it
        // through enabledWhen and option 3 through enabledAlso.
        category.enabledBy = category.followsOption = QStringLiteral("optTipo");
        category.enabledWhen = 2;
        category.enabledAlso = {3};
        const CodeLookup classes{QStringLiteral("Selecione uma Classe de Categoria"),
                                 QStringLiteral("SELECT CODIGO AS CODIGO, NOME AS NOME FROM CLASSECATEGORIA ORDER BY NOME")};
        // Indexed by option number: the first two entries are blank because the pair is disabled
        // there, and only the fourth brings its own picker.
        category.variants = {{}, {}, {QStringLiteral("Categoria"), QStringLiteral("cat ini"), QStringLiteral("cat fim")},
                             {QStringLiteral("Categoria"), QStringLiteral("classe ini"), QStringLiteral("classe fim"), classes}};
        d.ranges = {category};
        // The pair is the one check left, so an error from CheckParams can come from nothing else.
        d.checkOrder = {CheckStep::range(category.stem)};
        ScreenParams p = DefaultParams(d);
        // B to A is reversed on purpose: the check must complain when the pair is active and stay
        // quiet when it is not.
        p.setText(category.lowerField, QStringLiteral("B"));
        p.setText(category.upperField, QStringLiteral("A"));
        const Dialect oracle(QStringLiteral("ORACLE"));
        struct Case {
            int option;
            bool active;
            QString lowerHint;
            bool classPicker;
        };
        for (const Case& c : {Case{0, false, {}, false}, Case{1, false, {}, false}, Case{2, true, "cat ini", false},
                              Case{3, true, "classe ini", true}}) {
            p.setOption(QStringLiteral("optTipo"), c.option);
            QCOMPARE(RangeActive(d, p, category.stem), c.active);
            // Only the enabled frame is checked and filters.
            QCOMPARE(CheckParams(d, p).isEmpty(), !c.active);
            QCOMPARE(RangeSql(d, p, category.stem, QStringLiteral("X.C"), oracle).isEmpty(), !c.active);
            QCOMPARE(RangeShown(d, p, category.stem).lowerHint, c.lowerHint);
            // The field name is passed in upper case to show that the lookup ignores case.
            const std::optional<CodeLookup> picker = RangeLookup(d, p, category.upperField.toUpper());
            QCOMPARE(picker.has_value(), c.classPicker);
            if (picker)
                QCOMPARE(picker->caption, classes.caption);
        }
        // Option 3 is still set after the loop, so a picker is available for the pair; a field
        // outside the pair must not receive it.
        QVERIFY(!RangeLookup(d, p, QStringLiteral("TXTMOEDA")));
    }

    void lastBoxRefusedWithTheGroupsMessage()
    {
        m_fx.fresh();
        ScreenDefinition d = frameTestDefinition();
        // Turns the first check group into one that needs at least one ticked box, with its own
        // message for a refused click.
        d.checks[0].pick = CheckGroup::Pick::AtLeastOne;
        d.checks[0].refusedMessage = QStringLiteral("Pelo menos um tipo de movimento deve ser escolhido");
        QueryScreenView view(std::make_unique<FrameTestScreen>(d));
        view.show();
        MessageRecorder messages;
        auto* open = child<QCheckBox>(view, QStringLiteral("chkTipoRec(0)"));
        auto* settled = child<QCheckBox>(view, QStringLiteral("chkTipoRec(1)"));
        // This box is the one ticked at the start, so the click would leave the group empty. The
        // view must tick it again and report once.
        open->click();
        QVERIFY(open->isChecked());
        QCOMPARE(messages.texts(), QStringList{d.checks[0].refusedMessage});
        // Ticking the second box first is what makes the next click on the first box acceptable.
        settled->click();
        open->click();   // another box is ticked: unticked without a word
        QVERIFY(!open->isChecked());
        QCOMPARE(messages.count(), 1);
    }

    void gridCaptionAndPrintHint()
    {
        m_fx.fresh();
        ScreenDefinition d = frameTestDefinition();
        d.gridCaption = QStringLiteral("Documentos a Receber/Recebidos");
        d.printHint = QStringLiteral("Inicia a impressão com os parâmetros solicitados");
        QueryScreenView view(std::make_unique<FrameTestScreen>(d));
        view.show();
        QCOMPARE(child<QLabel>(view, QStringLiteral("lblConsulta"))->text(), d.gridCaption);
        child<QPushButton>(view, QStringLiteral("cmdImprimir"))->setFocus();
        // Lets the pending focus change be handled before the hint line is read.
        QCoreApplication::processEvents();
        QCOMPARE(view.hintLine()->text(), d.printHint);
        // A screen built without a caption must have no label at all, not an empty one. The
        // temporary view lives until the end of this statement, and the pointer is just tested for
        // null.
        QVERIFY(!QueryScreenView(std::make_unique<FrameTestScreen>()).findChild<QLabel*>(QStringLiteral("lblConsulta")));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated moc code has to be included
// after it.
QTEST_MAIN(TestSummariesFrame)
#include "tst_summaries_frame.moc"
