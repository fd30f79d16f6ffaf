// The band panels: the count statement per server kind, the bands of whole
// days (terms, delays open and settled), the account attributes, conversion at
// each row's date, the drill-down of a band and the exactly-one status rule.
#include "queries/monthly/BandPanel.h"
#include "tst_monthly_fixture.h"

#include "platform/Grid.h"
#include "support/ExpectedFile.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The bands that hold something: "band: count / value".
QStringList bandsOf(const BandScreen& s)
{
    QStringList out;
    const GridModel& m = s.model();
    // The totals row is read like a band row, so it is listed only when its count is not zero; a
    // query that finds nothing gives an empty list. The check uses the cell's value, the strings
    // its formatted text.
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.cellValue(r, 1).toDouble() != 0)
            out << m.cellText(r, 0) + QStringLiteral(": ") + m.cellText(r, 1) + QStringLiteral(" / ") + m.cellText(r, 2);
    return out;
}

// The tests pick a side by number: 0 and 1 are the terms (receivable, payable), 2 and 3 the delays
// in the same order. The index is not checked, so it must stay within 0 to 3.
const BandSide& sideOf(int i)
{
    const BandSide* sides[] = {&BandSide::receivableTerms(), &BandSide::payableTerms(), &BandSide::receivableDelays(),
                               &BandSide::payableDelays()};
    return *sides[i];
}

} // namespace

class TestMonthlyBands : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so every case starts from the
    // same ledger.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillMonthlyLedger(*m_db);
    }
    void cleanup()
    {
        m_db.reset();
        setFixedClock({});
    }

    void statementsPerKind()
    {
        QString text;
        const QStringList names{"rec-prazos", "pag-prazos", "rec-atraso-aberto", "pag-atraso-quitado"};
        // Four sides by three server kinds give twelve statements, built but not run, gathered in
        // one text and compared once with the expected file after the loops.
        for (int i = 0; i < 4; ++i) {
            BandScreen s(sideOf(i));
            s.load();
            s.params().setText(QStringLiteral("txtBancoInicial"), QStringLiteral("1"));
            s.params().setText(QStringLiteral("txtDocumentoFinal"), QStringLiteral("X'; --"));
            s.params().setChecked(QStringLiteral("optTipoConta"), 1, false);
            s.params().setChecked(QStringLiteral("optTipoConta"), 2, true);
            if (i == 3) {
                s.params().setChecked(QStringLiteral("chkTipoRec"), 0, false);
                s.params().setChecked(QStringLiteral("chkTipoRec"), 1, true);
            }
            for (const char* kind : {"SQLSERVER", "SYBASEANY", "ORACLE"}) {
                const QueryContext c{s.definition(), s.params(), Dialect(QLatin1String(kind)), monthlyNow(), QStringLiteral("REAL")};
                text += QStringLiteral("-- ") + names[i] + u' ' + QLatin1String(kind) + u'\n' + StatementLines(statementOf(s, c))
                    + QStringLiteral("\n\n");
            }
        }
        const ExpectedCheck check = CheckExpected(QStringLiteral("monthly"), QStringLiteral("bands.statements"), text);
        QVERIFY2(check.ok, qPrintable(check.message));
    }

    void bandsOfWholeDays_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QList<int>>("accounts");
        QTest::addColumn<QStringList>("bands");
        // Terms from the instalment's issue (01/01): 45, 63, 72, 89 and 90 days; USD at its due date's rate.
        QTest::newRow("terms") << 0 << false << QList<int>{1, 1, 0}
                               << QStringList{"de 30 até 59 dias: 1 / 50,00", "de 60 até 89 dias: 3 / 165,00",
                                              "de 90 até 119 dias: 1 / 20,00", "Totais: 5 / 235,00"};
        // Open and late at 15/03 10:30: 1, 10 and 28 days; the one due on 31/03 is not late.
        QTest::newRow("delays open") << 2 << false << QList<int>{1, 1, 0}
                                     << QStringList{"de 1 até 29 dias: 3 / 115,00", "Totais: 3 / 115,00"};
        // Settled 10 days late on an external account; the cancelling settlement is left out.
        QTest::newRow("delays settled") << 2 << true << QList<int>{1, 1, 0}
                                        << QStringList{"de 1 até 29 dias: 1 / 50,00", "Totais: 1 / 50,00"};
        // The one settled receivable that counts, 1001/03, lies on account 222, whose INTERNA and
        // FLUXOCAIXA are both 0. Internal only and cash flow only therefore each find nothing, and
        // the totals row drops out of the list too.
        QTest::newRow("delays settled, internal only") << 2 << true << QList<int>{1, 0, 0} << QStringList{};
        QTest::newRow("cash flow only") << 2 << true << QList<int>{0, 0, 1} << QStringList{};
        // 2001/02 was due on 02/03 and paid on 12/03, 10 days late. The empty account list leaves
        // the options as load() set them.
        QTest::newRow("payables settled") << 3 << true << QList<int>{} << QStringList{"de 1 até 29 dias: 1 / 40,00",
                                                                                      "Totais: 1 / 40,00"};
        // Issued 01/02 and due 20/03 makes 47 days. The instalment already paid is not counted in
        // the terms, nor is the document with status "T ".
        QTest::newRow("payable terms") << 1 << false << QList<int>{} << QStringList{"de 30 até 59 dias: 1 / 300,00",
                                                                                    "Totais: 1 / 300,00"};
    }
    void bandsOfWholeDays()
    {
        QFETCH(int, side);
        QFETCH(bool, settled);
        QFETCH(QList<int>, accounts);
        QFETCH(QStringList, bands);
        MessageRecorder messages;
        BandScreen s(sideOf(side));
        s.load();
        for (int i = 0; i < accounts.size(); ++i)
            s.params().setChecked(QStringLiteral("optTipoConta"), i, accounts[i] != 0);
        if (settled) {
            s.params().setChecked(QStringLiteral("chkTipoRec"), 0, false);
            s.params().setChecked(QStringLiteral("chkTipoRec"), 1, true);
        }
        QVERIFY(s.query());
        QCOMPARE(bandsOf(s), bands);
        QCOMPARE(messages.count(), 0);
        // The grid has one row for each band plus the totals, even when nothing was found, which
        // the cases with an empty expected list rely on.
        QCOMPARE(s.model().rowCount(), BandScreen::kBands + 1);
    }

    void bandLimits()
    {
        // Bands are 30 days wide up to 179 days: 59 falls in band 1, 60 in band 2. From 180 days
        // on it is band 6, and a negative count goes to band 0.
        const QList<std::pair<int, int>> cases{{-5, 0}, {0, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {149, 4},
                                               {150, 5}, {179, 5}, {180, 6}, {4000, 6}};
        for (const auto& [days, band] : cases)
            QCOMPARE(BandScreen::bandOf(days), band);
    }

    void drillDownAddsUpToTheBand()
    {
        BandScreen s(BandSide::receivableDelays());
        s.load();
        QVERIFY(s.query());
        const std::optional<DrillRequest> drill = s.drillFor(0, 2);
        QVERIFY(drill);
        QVERIFY(drill->headerFormat.contains(QStringLiteral("^Vencimento")));
        Recordset rs = session().db().query(drill->sql);
        QStringList numbers;
        double sum = 0;
        while (rs.next()) {
            numbers << rs.text(QStringLiteral("Numero")).trimmed() + u'/' + rs.text(QStringLiteral("Parcela")).trimmed();
            sum += rs.number(QStringLiteral("Valor"));
        }
        QCOMPARE(numbers, (QStringList{"1002/01", "1002/02", "1004/01"}));
        // The drill-down gives values in each document's own currency: 10 + 10 + 5. The band
        // itself shows 115,00, as the two USD instalments are converted there at 5 and 6 (50 + 60
        // + 5).
        QCOMPARE(sum, 25.0);
        // Only a band's value drills; the totals row and the count do not.
        QVERIFY(!s.drillFor(BandScreen::kBands, 2));
        QVERIFY(!s.drillFor(0, 1));
    }

    void delayStatusIsExactlyOne()
    {
        MessageRecorder messages;
        BandScreen s(BandSide::receivableDelays());
        s.load();
        // load() leaves option 0 checked, so checking option 1 makes two and the query is refused;
        // clearing both afterwards brings the other refusal.
        s.params().setChecked(QStringLiteral("chkTipoRec"), 1, true);
        QVERIFY(!s.query());
        QCOMPARE(messages.lastText(), QStringLiteral("Só um tipo de movimento deve ser escolhido"));
        s.params().setChecked(QStringLiteral("chkTipoRec"), 0, false);
        s.params().setChecked(QStringLiteral("chkTipoRec"), 1, false);
        QVERIFY(!s.query());
        QCOMPARE(messages.lastText(), QStringLiteral("Um tipo de movimento deve ser escolhido"));
    }

private:
    // Reaches statement() through a derived type that makes the name accessible. The
    // using-declaration still names BandScreen's own member, so the pointer can be applied to s
    // directly; no Open object is made.
    static QString statementOf(BandScreen& s, const QueryContext& c)
    {
        struct Open : BandScreen {
            using BandScreen::statement;
        };
        return (s.*(&Open::statement))(c);
    }

    std::unique_ptr<TempDatabase> m_db;
};

QTEST_MAIN(TestMonthlyBands)
#include "tst_monthly_bands.moc"
