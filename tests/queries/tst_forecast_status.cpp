// The status lists: cancelled receivables and payables by status, against
// their expected files; which rows each box selects (the blank, NULL and
// unknown codes under "Sem Status definido", instalments cancelled alone);
// no box ticked refused before any statement; typed values only as literals.
#include "queries/positions/PositionScreen.h"

#include "queries/ScreenCases.h"
#include "ForecastLiterals.h"
#include "tst_forecast_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

// The sides are not mirror images: payables are listed by any status ticked, receivables only when
// cancelled.
const PositionSide& sideOf(bool payable)
{
    return payable ? PositionSide::payableByStatus() : PositionSide::cancelledReceivable();
}

std::unique_ptr<PositionScreen> screen(bool payable)
{
    auto s = std::make_unique<PositionScreen>(sideOf(payable));
    s->load();
    return s;
}

// Rows as "number/instalment" in grid order, so comparisons check the sorting too.
QStringList listed(const PositionScreen& s)
{
    QStringList out;
    const GridModel& m = s.model();
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cellText(r, PositionScreen::ColNumero) + u'/' + m.cellText(r, PositionScreen::ColParcela);
    return out;
}

// Only the given payable boxes ticked.
void only(ScreenParams& p, const QList<int>& boxes)
{
    // Sets all nine boxes, not just the ones given, so that boxes ticked by load() do not remain.
    // In this panel 0 to 6 are the known codes, 7 is "Sem Status definido" and 8 is "Parcelas
    // Canceladas".
    for (int i = 0; i < 9; ++i)
        p.setChecked("chkStatus", i, boxes.contains(i));
}

} // namespace

// One fixed-output run serves the whole class, while the database is built anew for each data row.
class TestForecastStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillForecastLedger(*m_db);
        // A payable of a status outside the known codes.
        const QDate t = forecastToday();
        // Codes fill two characters, hence "X ". The document is added here, on top of the shared
        // ledger, so 6004 in the expected lists comes from this insert.
        m_db->insert("DOCUMENTOP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "NF"},
                                    {"Serie", "1"}, {"Numero", "6004"}, {"TipoEmpresa", "F"}, {"CodigoEmpresa", "00001"},
                                    {"Status", "X "}, {"Emissao", t.addDays(-40)}, {"Moeda", "REAL"}, {"MatrEfe", "ADMIN"}});
        m_db->insert("PARCELAP", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "NF"},
                                  {"Serie", "1"}, {"Numero", "6004"}, {"Parcela", "01"}, {"TipoEmpresa", "F"},
                                  {"CodigoEmpresa", "00001"}, {"Emissao", t.addDays(-40)}, {"Vencimento", t.addDays(2)},
                                  {"Valor", 44.0}});
        // Emptied after the inserts above, so that they do not appear in a test's counts.
        StatementLog::clear();
        StatementLog::setEnabled(true);
    }
    void cleanup()
    {
        StatementLog::setEnabled(false);
        m_db.reset();
    }

    void expected_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<int>("index");
        // The 3 must equal the number of cases listed in expected(): a case added there is not run
        // until this is raised, and a higher number would read past the list.
        for (bool payable : {false, true})
            for (int i = 0; i < 3; ++i)
                QTest::newRow(qPrintable(QString(payable ? "pag-" : "rec-") + QString::number(i))) << payable << i;
    }
    void expected()
    {
        QFETCH(bool, payable);
        QFETCH(int, index);
        const QList<ScreenCase> cases{
            {QStringLiteral("default"), {}},
            {QStringLiteral("cancelled-instalments-cancel-date"),
             [](ScreenParams& p) {
                 p.setChecked("chkStatus", 8, true);
                 p.setChecked("chkStatus", 0, true);
                 p.setOption("optData", 2);
                 // Only the lower date is given; the upper one stays as load() left it.
                 p.setText("txtInicial", "01/01/2024");
             }},
            {QStringLiteral("detail-planned"),
             [](ScreenParams& p) {
                 p.setChecked("chkAplicação", true);
                 p.setOption("optData", 3);
             }},
        };
        ScreenCaseSuite suite;
        suite.suite = payable ? QStringLiteral("forecast/status-pag") : QStringLiteral("forecast/status-rec");
        suite.make = [payable]() -> std::unique_ptr<QueryScreen> { return screen(payable); };
        suite.statement = [](QueryScreen& q, const QString& kind) {
            // `make` builds only PositionScreen, so the cast is valid.
            auto& s = static_cast<PositionScreen&>(q);
            return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
        };
        suite.hiddenNames = {PositionScreen::HiddenUnit, PositionScreen::HiddenCurrency};
        suite.exportName = sideOf(payable).formName;
        const QString failures = runScreenCase(suite, cases.at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // Every instalment of a cancelled document, open or settled; the instalment
    // cancelled alone only with its box.
    void cancelledReceivables()
    {
        auto s = screen(false);
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(listed(*s), (QStringList{"5003/01", "5003/02"}));
        // For a cancelled document this column shows the day of cancellation, T-5.
        QCOMPARE(s->model().cellText(0, PositionScreen::ColRecebimento), day(-5));
        // The same screen is queried again. The new rows must replace the old ones, and 5001/04
        // has to appear in its sorted place between the two instalments of 5003, not at the end.
        s->params().setChecked("chkStatus", true);
        QVERIFY(s->query());
        QCOMPARE(listed(*s), (QStringList{"5003/01", "5001/04", "5003/02"}));
    }

    void payablesByStatus_data()
    {
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QStringList>("rows");
        // 6003/01, with a blank status, and 6004/01, with an unknown one, are missing here and are
        // exactly what box 7 finds below.
        QTest::newRow("the seven known") << QList<int>{0, 1, 2, 3, 4, 5, 6}
                                         << QStringList{"6001/01", "6002/01", "6001/02"};
        QTest::newRow("transferred: what the positions leave out") << QList<int>{6} << QStringList{"6002/01"};
        QTest::newRow("no status: blank and unknown") << QList<int>{7} << QStringList{"6003/01", "6004/01"};
    }
    void payablesByStatus()
    {
        QFETCH(QList<int>, boxes);
        QFETCH(QStringList, rows);
        auto s = screen(true);
        only(s->params(), boxes);
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(listed(*s), rows);
        // The status text is read from the "ColDias" column. Row 1 is 6004/01, whose "X " has no
        // description of its own.
        if (boxes == QList<int>{7})
            QCOMPARE(s->model().cellText(1, PositionScreen::ColDias), QStringLiteral("Status Desconhecido"));
        if (boxes == QList<int>{6})
            QCOMPARE(s->model().cellText(0, PositionScreen::ColDias), QStringLiteral("Transferido a outro documento"));
    }

    // No status box, with or without "Parcelas Canceladas" alone: refused, nothing
    // run; "Parcelas Canceladas" joins the list in one bracket.
    void payableStatusBoxes()
    {
        auto s = screen(true);
        // An empty list unticks all nine boxes, including those ticked by load().
        only(s->params(), {});
        MessageRecorder messages;
        // Cleared just before query(), so the zero count below shows that the refusal came before
        // the instalments were read.
        StatementLog::clear();
        QVERIFY(!s->query());
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Pelo menos um tipo deve ser escolhido")});
        QCOMPARE(StatementLog::count(QStringLiteral("PARCELA")), 0);
        only(s->params(), {0, 8});
        const QString sql = s->statementFor(s->contextFor(s->params(), Dialect("ORACLE"), clockNow()));
        // AND binds tighter than OR, so without the bracket a cancelled instalment would get past
        // the other conditions of the WHERE. Both literals are padded, 'A ' to two characters and
        // 'PAGPARCAN ' to ten.
        QVERIFY2(sql.contains("(DOCUMENTOP.Status IN ('A ') OR PARCELAP.DoctoRecebimento = 'PAGPARCAN ')"), qPrintable(sql));
        QVERIFY(!sql.contains("IN ()"));
    }

    void typedValuesAreLiterals()
    {
        for (bool payable : {false, true}) {
            auto s = screen(payable);
            // No panel variants are passed, so the fields are tried with the options load()
            // leaves. `s` can be captured by reference because it outlives the call.
            QVERIFY(onlyLiterals(s->params(), typedFields(s->definition()), [&s](const ScreenParams& p, const QString& kind) {
                return s->statementFor(s->contextFor(p, Dialect(kind), clockNow()));
            }));
        }
    }

private:
    // Kept outside the private slots, since Qt Test would treat a slot as a test candidate.
    static QString day(int offset) { return forecastToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy")); }
};

QTEST_MAIN(TestForecastStatus)
#include "tst_forecast_status.moc"
