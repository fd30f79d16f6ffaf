// Panel declarations: check groups where one box or at least one must stay
// ticked, a single date field, range frames an option enables, a pair whose
// caption and hints follow an option, F2 turned off for a field, the legend
// the screen declares.
#include "queries/FrameTestScreen.h"
#include "queries/FrameView.h"

#include "services/ProgramSettings.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QString kBankMessage = QStringLiteral("Banco inicial deve ser menor ou igual ao final.");

// The frame test screen with a base date, an exactly-one and an at-least-one
// group, a bank pair enabled by the bank-data option's second choice and a
// unit pair worded after it.
ScreenDefinition panelDefinition()
{
    ScreenDefinition d = frameTestDefinition();
    d.dates = {DateParam{QStringLiteral("txtDataBase"), QStringLiteral("Data Base"), QStringLiteral("Informe a data base"), true}};
    d.checks << CheckGroup{QStringLiteral("chkOrdem"), QStringLiteral("Ordem"), {"Nome", "Código", "Valor"},
                           {true, false, false}, {}, {}, CheckGroup::Pick::ExactlyOne};
    d.checks[0].pick = CheckGroup::Pick::AtLeastOne;
    for (RangePair& r : d.ranges) {
        if (r.stem == QStringLiteral("Banco")) {
            r.message = kBankMessage;
            r.enabledBy = QStringLiteral("OptTipoConta");
            r.enabledWhen = 1;
        }
        if (r.stem == QStringLiteral("Unidade")) {
            r.followsOption = QStringLiteral("OptTipoConta");
            r.variants = {{QStringLiteral("Unidade"), QStringLiteral("Unidade inicial"), QStringLiteral("Unidade final")},
                          {QStringLiteral("Filial"), QStringLiteral("Filial inicial"), QStringLiteral("Filial final")}};
        }
        if (r.stem == QStringLiteral("Documento"))
            r.lookup = false;
    }
    d.checkOrder = {};
    d.legend = {};
    return d;
}

class PanelScreen : public FrameTestScreen {
public:
    PanelScreen() : FrameTestScreen(panelDefinition()) {}
};

} // namespace

class TestPanel : public QObject {
    Q_OBJECT

private:
    FrameFixture m_fx;

private slots:
    void initTestCase() { m_fx.start(); }
    void init() { m_fx.fresh(); }
    void cleanup() { m_fx.stop(); }

    void tickRules_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("clicks");   // "+1" ticks box 1, "-0" unticks box 0
        QTest::addColumn<QString>("after");    // boxes ticked afterwards
        QTest::addColumn<QString>("refused");  // which clicks the rule refused
        QTest::newRow("any: all off") << int(CheckGroup::Pick::Any) << "-0" << "000" << "0";
        QTest::newRow("at least one: last stays") << int(CheckGroup::Pick::AtLeastOne) << "-0" << "100" << "1";
        QTest::newRow("at least one: others go") << int(CheckGroup::Pick::AtLeastOne) << "+2 -0 -2" << "001" << "001";
        QTest::newRow("exactly one: moves") << int(CheckGroup::Pick::ExactlyOne) << "+1 +2" << "001" << "00";
        QTest::newRow("exactly one: stays") << int(CheckGroup::Pick::ExactlyOne) << "+1 -1" << "010" << "01";
    }

    void tickRules()
    {
        QFETCH(int, pick);
        QFETCH(QString, clicks);
        QFETCH(QString, after);
        QFETCH(QString, refused);
        const CheckGroup g{QStringLiteral("chk"), {}, {"a", "b", "c"}, {}, {}, {}, CheckGroup::Pick(pick)};
        ScreenParams p;
        p.setChecked(g.name, 0, true);
        QString refusals;
        for (const QString& click : clicks.split(u' '))
            refusals += TickCheck(g, p, click.mid(1).toInt(), click[0] == u'+') ? u'0' : u'1';
        QString state;
        for (int i = 0; i < 3; ++i)
            state += p.checked(g.name, i) ? u'1' : u'0';
        QCOMPARE(state, after);
        QCOMPARE(refusals, refused);
    }

    void declaredFieldsCheckAndFilter()
    {
        PanelScreen s;
        const ScreenDefinition& d = s.definition();
        ScreenParams p = s.params();
        QCOMPARE(s.checkParams(p), framemsg::DateBlank);   // the base date is compulsory
        p.setText(QStringLiteral("txtDataBase"), QStringLiteral("31/02/2024"));
        QCOMPARE(s.checkParams(p), framemsg::DateFormat);
        p.setText(QStringLiteral("txtDataBase"), QStringLiteral("29/02/2024"));
        QCOMPARE(s.checkParams(p), QString());

        // The bank pair counts only while its option is on.
        p.setText(QStringLiteral("txtBancoInicial"), QStringLiteral("9"));
        p.setText(QStringLiteral("txtBancoFinal"), QStringLiteral("1"));
        QCOMPARE(s.checkParams(p), QString());
        QCOMPARE(RangeSql(d, p, QStringLiteral("Banco"), QStringLiteral("B"), Dialect(QStringLiteral("ORACLE"))), QString());
        p.setOption(QStringLiteral("OptTipoConta"), 1);
        QCOMPARE(s.checkParams(p), kBankMessage);
        QVERIFY(!RangeSql(d, p, QStringLiteral("Banco"), QStringLiteral("B"), Dialect(QStringLiteral("ORACLE"))).isEmpty());
        QCOMPARE(RangeShown(d, p, QStringLiteral("Unidade")).caption, QStringLiteral("Filial"));
        QVERIFY(!d.lookupAllowed(QStringLiteral("txtDocumentoFinal")));
        QVERIFY(d.lookupAllowed(QStringLiteral("txtMoeda")));
    }

    void viewFollowsTheDeclarations()
    {
        QueryScreenView view(std::make_unique<PanelScreen>());
        view.show();
        QApplication::setActiveWindow(&view);
        QVERIFY(child<QLineEdit>(view, QStringLiteral("txtDataBase")));
        QVERIFY(view.findChildren<QLabel*>().size() > 0);
        for (QLabel* l : view.findChildren<QLabel*>())
            QVERIFY(l->text() != QStringLiteral("Parcelas Vencidas"));   // no legend declared

        // The last ticked box of an at-least-one group cannot be unticked.
        auto* open = child<QCheckBox>(view, QStringLiteral("chkTipoRec(0)"));
        open->click();
        QVERIFY(open->isChecked());
        // Ticking a box of an exactly-one group moves the tick.
        child<QCheckBox>(view, QStringLiteral("chkOrdem(2)"))->click();
        QVERIFY(!child<QCheckBox>(view, QStringLiteral("chkOrdem(0)"))->isChecked());
        child<QCheckBox>(view, QStringLiteral("chkOrdem(2)"))->click();
        QVERIFY(child<QCheckBox>(view, QStringLiteral("chkOrdem(2)"))->isChecked());

        // The option enables the bank pair and words the unit pair.
        auto* bank = child<QLineEdit>(view, QStringLiteral("txtBancoInicial"));
        QVERIFY(!bank->isEnabled());
        child<QRadioButton>(view, QStringLiteral("OptTipoConta(1)"))->click();
        QVERIFY(bank->isEnabled());
        auto* unit = child<QLineEdit>(view, QStringLiteral("txtUnidadeInicial"));
        bank->setFocus();
        unit->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(view.hintLine()->text(), QStringLiteral("Filial inicial"));
        bool captionShown = false;
        for (QLabel* l : view.findChildren<QLabel*>())
            captionShown = captionShown || l->text() == QStringLiteral("Filial");
        QVERIFY(captionShown);

        // F2 turned off: the screen's lookup is not even asked.
        setPickerOpener(LookupKind::CodeName, [](const LookupRequest&) {});
        int asked = 0;
        const_cast<ScreenDefinition&>(view.logic().definition()).codeLookup =
            [&asked](const QString&, const ScreenParams&) -> std::optional<CodeLookup> { ++asked; return std::nullopt; };
        auto* doc = child<QLineEdit>(view, QStringLiteral("txtDocumentoInicial"));
        doc->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(doc, Qt::Key_F2);
        QCOMPARE(asked, 0);
        auto* currency = child<QLineEdit>(view, QStringLiteral("txtMoeda"));
        currency->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(currency, Qt::Key_F2);
        QCOMPARE(asked, 1);
    }
};

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
