// The receivables and payables position against their expected files: for a
// handful of panel setups, the statement of every server kind, the grid with
// its colours and totals, the printed pages and both export files, on the
// positions ledger with the clock fixed (so due-date colours, days late,
// conversion dates and the printed "DATA :" stay put).
#include "queries/positions/PositionScreen.h"

#include "queries/ScreenCases.h"
#include "db/Clock.h"
#include "tst_positions_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// A Friday afternoon: the ledger's dates are counted from it.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

QString day(int offset)
{
    return positionsToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

ScreenCaseSuite suiteOf(const PositionSide& side, const QString& folder)
{
    ScreenCaseSuite suite;
    suite.suite = folder;
    suite.make = [&side]() -> std::unique_ptr<QueryScreen> {
        auto s = std::make_unique<PositionScreen>(side);
        s->load();
        return s;
    };
    suite.statement = [](QueryScreen& screen, const QString& kind) {
        auto& s = static_cast<PositionScreen&>(screen);
        return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
    };
    suite.hiddenNames = {PositionScreen::HiddenUnit, PositionScreen::HiddenCurrency, PositionScreen::HiddenGross,
                         PositionScreen::HiddenNet};
    suite.exportName = side.formName;
    return suite;
}

// The setups both sides share; `partner` and `bank` are the pair each side's
// ledger has rows for, typed short so that the zero filling shows.
QList<ScreenCase> sharedCases(const QString& partnerType, const QString& partner, const QString& bank, bool followUp)
{
    return {
        {QStringLiteral("default"), {}},
        {QStringLiteral("open-and-settled"), [](ScreenParams& p) { p.setChecked("chkTipoRec", 1, true); }},
        {QStringLiteral("issue-period"),
         [](ScreenParams& p) {
             p.setChecked("chkTipoRec", 1, true);
             p.setOption("optData", 1);
             p.setText("txtInicial", day(-20));
             p.setText("txtFinal", day(-15));
         }},
        {QStringLiteral("partner-and-bank"),
         [=](ScreenParams& p) {
             p.setText("txtTipoEmpresaInicial", partnerType);
             p.setText("txtTipoEmpresaFinal", partnerType);
             p.setText("txtCódigoEmpresaInicial", partner);
             p.setText("txtCódigoEmpresaFinal", partner);
             p.setText("txtBancoInicial", bank);
             p.setText("txtBancoFinal", bank);
         }},
        {QStringLiteral("currency-usd"), [](ScreenParams& p) { p.setText("txtMoeda", "USD"); }},
        {QStringLiteral("detail"), [](ScreenParams& p) { p.setChecked("chkAplicação", true); }},
        {QStringLiteral("observations"),
         [followUp](ScreenParams& p) {
             p.setChecked("chkImpObservacao", true);
             if (followUp)
                 p.setChecked("chkImpAcompanhamento", true);
         }},
    };
}

const QList<ScreenCase>& receivableCases()
{
    static const QList<ScreenCase> cases = sharedCases(QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("1"), true);
    return cases;
}

const QList<ScreenCase>& payableCases()
{
    static const QList<ScreenCase> cases = [] {
        QList<ScreenCase> c = sharedCases(QStringLiteral("F"), QStringLiteral("1"), QStringLiteral("341"), false);
        c << ScreenCase{QStringLiteral("authorised-credit-bank"), [](ScreenParams& p) {
                            p.setChecked("chkTipoMatricula", 0, false);
                            p.setOption("OptTipoConta", 0);
                        }};
        return c;
    }();
    return cases;
}

} // namespace

class TestPositionsExpected : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    void run(const PositionSide& side, const QString& folder, const QList<ScreenCase>& cases)
    {
        QFETCH(int, index);
        const QString failures = runScreenCase(suiteOf(side, folder), cases.at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }

    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillPositionsLedger(*m_db);
        // A payable paid two days late by "TED" 55, and a payable observation,
        // so that the payables list a settled row and print an observation.
        const QDate t = positionsToday();
        m_db->insert(QStringLiteral("PARCELAP"),
                     {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                      {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "2001"}, {"Parcela", "02"},
                      {"Emissao", t.addDays(-15)}, {"Vencimento", t.addDays(-6)}, {"Recebimento", t.addDays(-4)},
                      {"DoctoRecebimento", "TED"}, {"NumeroRecebimento", "55"}, {"BancoRecebimento", "341"},
                      {"AgenciaRecebimento", "0100"}, {"ContaRecebimento", "5555"}, {"CodigoCarteira", "02"},
                      {"Valor", 120.0}, {"ValorDesconto", 2.5}});
        m_db->insert(QStringLiteral("OBSERVACAOP"),
                     {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                      {"CodigoDocumento", "NF"}, {"Serie", "1"}, {"Numero", "2001"}, {"Parcela", "01"}, {"Linha", 1},
                      {"OBSERVACAO", "PAGAR APÓS CONFERÊNCIA"}});
    }

    void cleanup()
    {
        m_db.reset();
    }

    void receivables_data() { addScreenCaseRows(receivableCases()); }
    void receivables() { run(PositionSide::receivable(), QStringLiteral("positions-rec"), receivableCases()); }

    void payables_data() { addScreenCaseRows(payableCases()); }
    void payables() { run(PositionSide::payable(), QStringLiteral("positions-pag"), payableCases()); }
};

QTEST_MAIN(TestPositionsExpected)
#include "tst_positions_expected.moc"
