// Levels chosen by the user: the lists' order gives the levels, an empty list
// is skipped, none or a repeat is refused with its message; and a level
// without "Totalização" still closes the totalled levels inside it.
#include "queries/ChosenLevels.h"
#include "queries/ExampleScreen.h"
#include "queries/FrameTestScreen.h"

#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The place of a text here is its level number: "Empresa" is 0 and "Categoria" is 2, and the
// expected lists below depend on this order.
const LevelChoices kChoices{{QStringLiteral("Empresa"), QStringLiteral("Aplicação"), QStringLiteral("Categoria"),
                             QStringLiteral("Documento")}};

// The example with its rows broken by unit (no total) and currency (totalled).
class LevelledScreen : public ExampleScreen {
protected:
    // Takes the example's table as it stands and replaces only its levels, so columns and rows
    // stay those of the base screen.
    ColumnTable columnTable(const QueryContext& c) const override
    {
        ColumnTable t = ExampleScreen::columnTable(c);
        // The outer level comes first. The last argument says whether the level prints a total: no
        // for the unit, yes for the currency inside it.
        t.levels = {SubtotalLevel{QStringLiteral("Unidade"), QStringLiteral("Total "), false},
                    SubtotalLevel{QStringLiteral("Moeda"), QStringLiteral("Total "), true}};
        return t;
    }
};

} // namespace

// The first two tests work on ScreenParams alone: they fill the four lists, then ask kChoices for
// levels, message or hints. The last one runs a LevelledScreen query on a database and reads the
// grid it leaves.
class TestChosenLevels : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void choicesAndChecks_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QString>("message");
        // With all four lists empty nothing is chosen, which is the one case here that asks for an
        // ordering.
        QTest::newRow("none") << QStringList{"", "", "", ""} << QList<int>{}
                              << "Deve ser escolhida uma forma de ordenação";
        QTest::newRow("in list order") << QStringList{"Categoria", "", "Empresa", ""} << QList<int>{2, 0} << "";
        // chosen() still returns both 3s; only check() refuses the repeat.
        QTest::newRow("repeated") << QStringList{"Documento", "Aplicação", "Documento", ""} << QList<int>{3, 1, 3}
                                  << "Não deve repetir as formas de ordenação da consulta";
        // "Banco" is not among the choices and is skipped like an empty list. Level 1 remains, so
        // there is no message.
        QTest::newRow("not a level") << QStringList{"Banco", "Aplicação", "", ""} << QList<int>{1} << "";
    }

    void choicesAndChecks()
    {
        QFETCH(QStringList, lists);
        QFETCH(QList<int>, levels);
        QFETCH(QString, message);
        ScreenParams p;
        for (int i = 0; i < 4; ++i)
            p.setText(kChoices.listField(i), lists[i]);
        // Ticks the box beside the third list in each data row, whatever that list holds.
        p.setChecked(kChoices.totalGroup, 2, true);
        QList<int> got;
        for (const ChosenLevel& l : kChoices.chosen(p))
            got << l.level;
        QCOMPARE(got, levels);
        QCOMPARE(kChoices.check(p), message);
        // For "Categoria", "", "Empresa" the third list becomes the second chosen level. The tick
        // must follow it to index 1, not stay at index 2.
        if (lists[2] == u"Empresa")
            QVERIFY(kChoices.chosen(p).at(1).totalled && !kChoices.chosen(p).at(0).totalled);
    }

    // Each "Totalização" box names the level chosen in the list beside it; an
    // empty list, or a text that is no level, names none.
    void totalHintsFollowTheLists()
    {
        ScreenParams p;
        const QStringList lists{"Categoria", "", "Empresa", "Banco"};
        for (int i = 0; i < 4; ++i)
            p.setText(kChoices.listField(i), lists[i]);
        const CheckGroup boxes = kChoices.totalBoxes();
        QVERIFY(boxes.boxHint);
        QStringList hints;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(boxes.boxHint(i, p), kChoices.totalHint(p, i));
            hints << kChoices.totalHint(p, i);
        }
        QCOMPARE(hints, QStringList({"Selecione para totalizar por Categoria", "Selecione para totalizar por ",
                                     "Selecione para totalizar por Empresa", "Selecione para totalizar por "}));
        // The same CheckGroup is asked again after the list changes, so its hint must be worked
        // out from the params at each call.
        p.setText(kChoices.listField(1), QStringLiteral("Documento"));
        QCOMPARE(boxes.boxHint(1, p), QStringLiteral("Selecione para totalizar por Documento"));
    }

    void untotalledLevelClosesInnerOnes()
    {
        m_fx.start();
        m_fx.fresh();
        const QDateTime now = QDateTime::currentDateTime();
        addInstalment(m_fx.db(), "U1", "DUP", "1", now.addDays(3), 10);
        addInstalment(m_fx.db(), "U1", "DUP", "2", now.addDays(4), 15);
        addInstalment(m_fx.db(), "U2", "DUP", "3", now.addDays(5), 20);
        MessageRecorder messages;
        LevelledScreen s;
        QVERIFY(s.query());
        QStringList rows;
        for (int r = 0; r < s.model().rowCount(); ++r)
            rows << s.model().cellText(r, 0) + u' ' + s.model().cellText(r, s.model().columnCount() - 1);
        // Both units use R$, so the currency alone does not change between 15,00 and 20,00. The
        // change from U1 to U2 must close it at 10 + 15 = 25, or one total of 45 would come at the
        // end.
        QCOMPARE(rows, QStringList({"U1 10,00", "U1 15,00", "Total R$ 25,00", "U2 20,00", "Total R$ 20,00"}));
        m_fx.stop();
    }
};

QTEST_MAIN(TestChosenLevels)
#include "tst_chosenlevels.moc"
