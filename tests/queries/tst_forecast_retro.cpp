// The retroactive open position, both sides: expected files of a table of
// setups; which instalments were open at a past date (cancellations, settlements
// and issues around it, instruments printed by it); the totals against the open
// rows valued by ValuationAt at that date; document and number bounds padded to
// their columns; the position date's checks; typed values only as literals.
#include "queries/positions/ValuedPosition.h"

#include "db/ValuationAt.h"
#include "queries/ScreenCases.h"
#include "services/ModFormata.h"
#include "ForecastLiterals.h"
#include "tst_forecast_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

// The moment handed to FixedOutputRun for the whole run. Dates of the cases do not derive from it:
// they are offsets from the fixture's forecastToday().
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

// Day T plus `offset`, in the dd/MM/yyyy form the date fields take; a negative offset lies before
// T.
QString day(int offset)
{
    return forecastToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

// The ledger, the form name and the screen of a test are all taken from here, so that they belong
// to the same side.
const ValuedSide& sideOf(bool payable)
{
    return payable ? ValuedSide::retroactivePayable() : ValuedSide::retroactiveReceivable();
}

// A loaded screen whose position date is T plus `offset`, not yet queried; the caller owns it. The
// date is set after load(), so nothing load() puts in the panel can replace it.
std::unique_ptr<ValuedPositionScreen> screenAt(bool payable, int offset)
{
    auto s = std::make_unique<ValuedPositionScreen>(sideOf(payable));
    s->load();
    s->params().setText(ValuedPositionScreen::PositionDate, day(offset));
    return s;
}

// Each case is a name and a change applied to a loaded panel; an empty change leaves the panel as
// screenAt() gives it. The tests pass positions in this list, so every call must return the same
// cases in the same order.
QList<ScreenCase> cases()
{
    return {
        {QStringLiteral("default"), {}},
        {QStringLiteral("selection-planned-observations"),
         [](ScreenParams& p) {
             // The selection date is T while expected() opens the screen at T-1, so this case
             // keeps the two dates apart.
             p.setOption("optData", 2);
             p.setText(ValuedPositionScreen::SelectionDate, day(0));
             p.setChecked("chkImpObservacao", true);
         }},
        {QStringLiteral("reference-document-usd"),
         [](ScreenParams& p) {
             // Both bounds are the same twenty characters, the full width of the reference column,
             // so here the range works without any padding.
             p.setOption(ValuedPositionScreen::DocumentOption, 2);
             p.setText("txtDocumentoInicial", "PEDIDO-REFERENCIA-01");
             p.setText("txtDocumentoFinal", "PEDIDO-REFERENCIA-01");
             p.setText("txtMoeda", "USD");
         }},
        {QStringLiteral("detail"), [](ScreenParams& p) { p.setChecked("chkAplicação", true); }},
        {QStringLiteral("application-range"),
         [](ScreenParams& p) {
             // The range is given with "chkAplicação" untouched, which tests the filter apart from
             // the detail mode of the case above.
             p.setText("txtAplicaçãoInicial", "OBRA1");
             p.setText("txtAplicaçãoFinal", "OBRA1");
         }},
    };
}

// The shown rows as "number/instalment".
QStringList listed(const ValuedPositionScreen& s)
{
    // Rows keep the order of the grid, so comparing this list checks the sorting as well as the
    // selection.
    QStringList out;
    const GridModel& m = s.model();
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cellText(r, s.columnIndex("Numero")) + u'/' + m.cellText(r, s.columnIndex("Parcela"));
    return out;
}

QString cell(const ValuedPositionScreen& s, int row, const char* field)
{
    return s.model().cellText(row, s.columnIndex(QLatin1String(field)));
}

} // namespace

// Qt Test calls a _data function before init(), then init() and cleanup() around each of its rows.
// The _data functions therefore must not use m_db, and whatever a test inserts is gone by the next
// row.
class TestForecastRetro : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    // Filled by init() and released by cleanup(); null outside a test.
    std::unique_ptr<TempDatabase> m_db;

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }

    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillForecastLedger(*m_db);
        // Cleared after the ledger is filled, so that a test's counts do not start with the
        // fixture's inserts.
        StatementLog::clear();
        StatementLog::setEnabled(true);
    }

    // Qt Test calls this after a failed check too, so logging never stays on for the next test.
    void cleanup()
    {
        StatementLog::setEnabled(false);
        m_db.reset();
    }

    // Five cases on two sides give ten rows, such as "rec-default" and "pag-detail". Only the
    // index travels in the row; expected() looks the case up again.
    void expected_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<int>("index");
        for (bool payable : {false, true})
            for (int i = 0; i < cases().size(); ++i)
                QTest::newRow(qPrintable((payable ? QStringLiteral("pag-") : QStringLiteral("rec-")) + cases()[i].name))
                    << payable << i;
    }
    // Gives runScreenCase() the means to build a screen and its statement for a server kind, and
    // fails with the text it returns; an empty text means success.
    void expected()
    {
        QFETCH(bool, payable);
        QFETCH(int, index);
        ScreenCaseSuite suite;
        suite.suite = payable ? QStringLiteral("forecast/retro-pag") : QStringLiteral("forecast/retro-rec");
        // A new screen at T-1 for each call. `payable` is captured by value, so the function does
        // not depend on this test's local variable.
        suite.make = [payable]() -> std::unique_ptr<QueryScreen> { return screenAt(payable, -1); };
        suite.statement = [](QueryScreen& screen, const QString& kind) {
            // The cast holds because `make` above builds nothing but ValuedPositionScreen.
            auto& s = static_cast<ValuedPositionScreen&>(screen);
            return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
        };
        suite.hiddenNames = {ValuedPositionScreen::HiddenCurrency, ValuedPositionScreen::HiddenLinked,
                             QStringLiteral("ValorJurosMora"), QStringLiteral("ValorDescontoAber"),
                             QStringLiteral("ValorMultaAber")};
        suite.exportName = sideOf(payable).formName;
        // The list returned by cases() is a temporary, but it lives until this whole statement
        // ends, so the reference from at() stays valid during the call.
        const QString failures = runScreenCase(suite, cases().at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // Which receivables were open at each date: the cancelled document until its
    // cancellation, the settled instalment until its settlement (its days counted
    // to X), nothing issued after X, nothing of another company.
    void openAtThePositionDate_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("rows");
        // 5001/04, cancelled alone on T-4, is open until then too.
        QTest::newRow("T-6") << -6 << QStringList{"5001/01", "5003/01", "5001/04", "5001/03", "5001/02", "5003/02", "5002/01"};
        // The day of cancellation itself no longer counts as open: both instalments of 5003 are
        // listed at T-6 and gone at T-5, while 5001/04 still has a day to go.
        QTest::newRow("T-5: cancelled on the day") << -5 << QStringList{"5001/01", "5001/04", "5001/03", "5001/02", "5002/01"};
        // Settlement follows the same rule: 5001/03, settled on T-2, is already out on T-2.
        // 5001/04 left on T-4.
        QTest::newRow("T-2: settled on the day") << -2 << QStringList{"5001/01", "5001/02", "5002/01"};
        QTest::newRow("T: issued the day after") << 0 << QStringList{"5001/01", "5001/02", "5002/01"};
        // Issue works the other way round, its own day included: 5004/01, issued on T+1, is
        // missing at T and listed at T+1.
        QTest::newRow("T+1: issued") << 1 << QStringList{"5001/01", "5004/01", "5001/02", "5002/01"};
    }
    void openAtThePositionDate()
    {
        QFETCH(int, offset);
        QFETCH(QStringList, rows);
        auto s = screenAt(false, offset);
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(listed(*s), rows);
        // Row 3 is 5001/03. The days are X minus the due date, (T-6) - (T-4) = -2; counting to its
        // settlement on T-2 would give 2 instead.
        if (offset == -6) {
            // Due T-4, open at T-6: two days early; settled later, listed all the same.
            QCOMPARE(cell(*s, 3, "DIFERENCA"), QStringLiteral("-2"));
        }
    }

    // A payable in a batch printed on X is linked at its stored terms; the day
    // before it is valued with its planned terms. One printed the day after X is not linked.
    void payablesLinkedByInstrumentsPrintedByX()
    {
        // The same four rows are expected at both dates, so only the link and the values that
        // depend on it may change between the two passes.
        for (const int offset : {-1, 0}) {
            auto s = screenAt(true, offset);
            MessageRecorder messages;
            QVERIFY(s->query());
            // The transferred document 6002 counts too: the status is not tested at a past date.
            QCOMPARE(listed(*s), (QStringList{"6001/01", "6002/01", "6003/01", "6001/02"}));
            QStringList linked;
            for (int r = 0; r < s->model().rowCount(); ++r)
                linked << s->model().hiddenValue(r, ValuedPositionScreen::HiddenLinked).toString();
            QCOMPARE(linked, offset == 0 ? (QStringList{"N", "N", "N", "S"}) : (QStringList{"N", "N", "N", "N"}));
            const int row = 3;   // 6001/02, 500.00 due T+5, 1 % planned discount
            // Stored terms: 500.00 - 3.00 + 7.00 makes 504.00, so the other 11.00 of the 515.00
            // does not come from the two columns checked here.
            if (offset == 0) {
                QCOMPARE(cell(*s, row, "Desconto"), QStringLiteral("3,00"));
                QCOMPARE(cell(*s, row, "Juros"), QStringLiteral("7,00"));
                QCOMPARE(cell(*s, row, "ValorPrevisto"), QStringLiteral("515,00"));
            } else {
                // Planned terms: 1 % of 500.00 is 5.00, leaving 495.00. The instalment is due
                // after X, so it is not late.
                QCOMPARE(cell(*s, row, "Desconto"), QStringLiteral("5,00"));
                QCOMPARE(cell(*s, row, "ValorPrevisto"), QStringLiteral("495,00"));
            }
        }
    }

    // The forecast total is the open rows at X valued by ValuationAt, converted at X.
    void totalsAreTheOpenRowsValuedAtX_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<int>("offset");
        QTest::newRow("receivables T-6") << false << -6;
        QTest::newRow("receivables T") << false << 0;
        // At T the instrument of 6001/02 has been printed, so the payables have both linked and
        // unlinked rows to add up.
        QTest::newRow("payables T") << true << 0;
    }
    // Works out the total a second way: reads the open rows with a statement of its own, values
    // them one at a time with valueAt() and compares the sum with the text the screen shows.
    void totalsAreTheOpenRowsValuedAtX()
    {
        QFETCH(bool, payable);
        QFETCH(int, offset);
        const QDate x = forecastToday().addDays(offset);
        const LedgerSide& side = sideOf(payable).ledger();
        const LedgerRules rules(side, Dialect("ORACLE"));
        const ValuationAt v(rules, x, x);
        // The tax columns come from the side, as the two ledgers need not have the same ones. Each
        // column is aliased to its plain name.
        QStringList select;
        for (const QString& c : QStringList{"Valor", "ValorOutroC", "ValorOutroD", "ValorDescontoP", "PercentualDesctP",
                                            "ValorMultaP", "PercentualMultaP", "PercentualJurosP", "Vencimento",
                                            "ValorDesconto", "ValorJuros", "ValorMulta"}
                 + side.taxColumns)
            select << rules.inst(c) + " AS " + c;
        select << rules.doc("Moeda") + " AS Moeda";
        // There is no ORDER BY, since only the sum matters. The text ends inside the WHERE, which
        // lets the payables add their instrument condition with AND.
        const QString base = "SELECT " + select.join(", ") + " FROM " + side.instalmentTable + ", " + side.documentTable
            + " WHERE " + rules.documentJoin() + " AND " + rules.doc("CodigoEmp") + " = '01' AND " + rules.openAt(x);
        double expected = 0;
        // Payables take two passes, without and with an instrument; a row met by both conditions
        // would count twice, and one met by neither would be lost. Receivables have no such split
        // and stop after the first pass.
        for (bool linked : {false, true}) {
            if (linked && !payable)
                break;
            Recordset rs = m_db->db().query(base + (payable ? " AND " + (linked ? v.inInstrument() : v.inNoInstrument())
                                                            : QString()));
            while (rs.next()) {
                // Read for every row but passed on only in the linked pass; a null pointer makes
                // valueAt() work without stored terms.
                const StoredTerms<double> stored = ValuationAt::readStored(rs);
                const double value = ValuationAt::valueAt(ValuationRule::read(rs, side), x, linked ? &stored : nullptr).value;
                // Each row is converted, USD at 5, and rounded to cents before it is added. The
                // order matters: two rows of 10.004 give 20.00 this way, but 20.01 if only their
                // sum were rounded.
                expected += qRound64(value * (rs.text("Moeda").trimmed() == "USD" ? 5 : 1) * 100) / 100.0;
            }
        }
        auto s = screenAt(payable, offset);
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(s->totalText(2), FormatNumber(expected, QStringLiteral("###,###,##0.00")));
        QCOMPARE(messages.count(), 0);
    }

    // Detail mode prorates every amount of the instalment to its lines: the
    // interest of a day and the fine of 5001/01 (1000.00, 9 days late at T-1) split
    // 600 / 400; an instalment whose values sum to zero prorates to 0.00.
    void detailProratesToTheLines()
    {
        const QDate t = forecastToday();
        // The value is zero but the addition is 50.00, so there is an amount to prorate and no
        // base to divide it by.
        m_db->insert("PARCELAR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                  {"Serie", "1"}, {"Numero", "5002"}, {"Parcela", "02"}, {"Emissao", t.addDays(-40)},
                                  {"Vencimento", t.addDays(-3)}, {"Valor", 0.0}, {"ValorOutroC", 50.0}});
        // The only line of 5002/02, also of value zero, which makes the sum of the lines zero. Its
        // key must match the instalment above in every column for the two to join.
        m_db->insert("APLICACAOR", {{"CodigoEmp", "01"}, {"CodigoUnidade", "MATRIZ"}, {"CodigoDocumento", "DUP"},
                                    {"Serie", "1"}, {"Numero", "5002"}, {"Parcela", "02"}, {"CodigoAplicacao", "OBRA1"},
                                    {"CodigoCategoria", "01"}, {"Valor", 0.0}, {"Emissao", t.addDays(-40)},
                                    {"Vencimento", t.addDays(-3)}});
        auto s = screenAt(false, -1);
        s->params().setChecked("chkAplicação", true);
        MessageRecorder messages;
        QVERIFY(s->query());
        QStringList rows;
        for (int r = 0; r < s->model().rowCount(); ++r)
            rows << cell(*s, r, "Numero") + u'/' + cell(*s, r, "Parcela") + u'/' + cell(*s, r, "Categoria") + u' '
                        + cell(*s, r, "ValorTitulo") + u' ' + cell(*s, r, "Juros") + u' ' + cell(*s, r, "Multa") + u' '
                        + cell(*s, r, "ValorAcrescimo") + u' ' + cell(*s, r, "ValorPrevisto");
        // In detail mode the "Parcela" column holds the application, so "5001/OBRA1/01" ends in a
        // category, not an instalment. For 5001/01 the interest of 9.00 splits into 5.40 and 3.60
        // and the fine of 20.00 into 12.00 and 8.00; the first line gives 600.00 + 5.40 + 12.00 =
        // 617.40. The 50.00 of 5002/02 shows as 0,00.
        QCOMPARE(rows, (QStringList{"5001/OBRA1/01 600,00 5,40 12,00 0,00 617,40",
                                    "5001/OBRA2/02 400,00 3,60 8,00 0,00 411,60",
                                    "5002/OBRA1/01 0,00 0,00 0,00 0,00 0,00",
                                    "5001/OBRA2/02 500,00 0,00 0,00 0,00 485,00"}));
        QCOMPARE(messages.count(), 0);
    }

    // Equal document and number bounds find the value, each padded to its column:
    // the reference document of 20 characters, the settling number of 10.
    void boundsPaddedToTheirColumns_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("issue") << 0 << "DUP" << "5002" << QStringList{"5002/01"};
        QTest::newRow("settling") << 1 << "DEP" << "777" << QStringList{"5001/03"};
        QTest::newRow("reference") << 2 << "PEDIDO-REFERENCIA-01" << "75002" << QStringList{"5002/01"};
    }
    void boundsPaddedToTheirColumns()
    {
        QFETCH(int, option);
        QFETCH(QString, document);
        QFETCH(QString, number);
        QFETCH(QStringList, rows);
        // T-3 is the day before 5001/03 is settled, so the "settling" row can still find it open
        // by its settling document.
        auto s = screenAt(false, -3);
        ScreenParams& p = s->params();
        p.setOption(ValuedPositionScreen::DocumentOption, option);
        // With equal bounds there is no slack: an unpadded "DUP" as upper bound sorts before the
        // padded value in the column and would leave the row out.
        for (const char* f : {"txtDocumentoInicial", "txtDocumentoFinal"})
            p.setText(f, document);
        for (const char* f : {"txtNúmeroInicial", "txtNúmeroFinal"})
            p.setText(f, number);
        MessageRecorder messages;
        QVERIFY(s->query());
        QCOMPARE(listed(*s), rows);
    }

    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("document") << "txtDocumentoInicial" << "ZZZZZZZZZZZ" << "Documento inicial deve ser menor que final";
        // A blank date and a malformed one are refused with different messages, so each has its
        // row.
        QTest::newRow("position blank") << "txtDataPos" << "" << "Data inválida, não pode estar em branco";
        QTest::newRow("position format") << "txtDataPos" << "32/01/2024" << "Data inválida, formato incorreto";
        QTest::newRow("selection format") << "txtDataSel" << "00/13/2024" << "Data inválida, formato incorreto";
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        auto s = screenAt(false, 0);
        s->params().setText(field, value);
        // A high initial document is wrong only against a lower final one, so this row needs the
        // second field as well.
        if (field == "txtDocumentoInicial")
            s->params().setText("txtDocumentoFinal", "A");
        MessageRecorder messages;
        // Cleared after load(), so that the count below covers query() alone.
        StatementLog::clear();
        QVERIFY(!s->query());
        QCOMPARE(messages.texts(), QStringList{message});
        // "PARCELA" begins the names of both instalment tables, so the search text suits either
        // side.
        QCOMPARE(StatementLog::count(QStringLiteral("PARCELA")), 0);
    }

    // Quotes, backslashes, comment markers and semicolons in every text field
    // change only literals, under every server kind and document option.
    void typedValuesAreLiterals()
    {
        for (bool payable : {false, true}) {
            auto s = screenAt(payable, 0);
            QList<PanelVariant> options;
            for (int option : {0, 1, 2})
                options << [option](ScreenParams& p) {
                    // Detail mode is tied to option 2, which brings its statement into the test
                    // with three variants instead of six.
                    p.setOption(ValuedPositionScreen::DocumentOption, option);
                    p.setChecked("chkAplicação", option == 2);
                };
            QVERIFY(onlyLiterals(s->params(), typedFields(s->definition()),
                                 [&s](const ScreenParams& p, const QString& kind) {
                                     // The statement is only built, never run, so every server
                                     // kind can be tried without a server.
                                     return s->statementFor(s->contextFor(p, Dialect(kind), clockNow()));
                                 },
                                 options));
        }
    }
};

// The class is declared in this source file, so its moc output has to be included below for the
// test to link.
QTEST_MAIN(TestForecastRetro)
#include "tst_forecast_retro.moc"
