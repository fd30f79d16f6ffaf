// The positions valued at a forecast date, both sides: statements, grids,
// pages and exports of a table of setups against their expected files; the
// valuation of known rows on the embedded engine (discount on the day, interest
// and fine after it, linked payables once at their stored amounts, conversion
// at each row's date); the checks in order; typed values reaching SQL only as literals.
#include "queries/positions/ValuedPosition.h"

#include "db/ValuationAt.h"
#include "queries/ScreenCases.h"
#include "ForecastLiterals.h"
#include "tst_forecast_fixture.h"

#include <QtTest>

using namespace fin;
using namespace fin::test;

namespace {

const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 30, 0));

QString day(int offset)
{
    return forecastToday().addDays(offset).toString(QStringLiteral("dd/MM/yyyy"));
}

const ValuedSide& sideOf(bool payable)
{
    return payable ? ValuedSide::forecastPayable() : ValuedSide::forecastReceivable();
}

ScreenCaseSuite suiteOf(const ValuedSide& side, const QString& folder)
{
    ScreenCaseSuite suite;
    suite.suite = folder;
    suite.make = [&side]() -> std::unique_ptr<QueryScreen> {
        auto s = std::make_unique<ValuedPositionScreen>(side);
        s->load();
        s->params().setText(ValuedPositionScreen::ForecastDate, day(0));
        return s;
    };
    suite.statement = [](QueryScreen& screen, const QString& kind) {
        auto& s = static_cast<ValuedPositionScreen&>(screen);
        return s.statementFor(s.contextFor(s.params(), Dialect(kind), clockNow()));
    };
    suite.hiddenNames = {ValuedPositionScreen::HiddenCurrency, ValuedPositionScreen::HiddenLinked};
    suite.exportName = side.formName;
    return suite;
}

QList<ScreenCase> cases(bool payable)
{
    QList<ScreenCase> list{
        {QStringLiteral("default"), {}},
        {QStringLiteral("settled"), [](ScreenParams& p) { p.setOption("optData", 2); }},
        {QStringLiteral("issue-period-details"),
         [](ScreenParams& p) {
             p.setOption("optData", 1);
             p.setText("txtInicial", day(-45));
             p.setText("txtFinal", day(0));
             p.setChecked(ValuedPositionScreen::CalculationDetails, true);
         }},
        {QStringLiteral("currency-usd-observations"),
         [](ScreenParams& p) {
             p.setText("txtMoeda", "USD");
             p.setChecked("chkImpObservacao", true);
         }},
        {QStringLiteral("partner-bank-portfolio"),
         [payable](ScreenParams& p) {
             p.setText("txtCódigoEmpresaInicial", "1");
             p.setText("txtCódigoEmpresaFinal", "1");
             p.setOption("OptTipoConta", 0);
             p.setText("txtBancoInicial", "1");
             p.setText("txtBancoFinal", "1");
             p.setText(payable ? "txtFormaPagamentoIni" : "txtCarteiraIni", "01");
             p.setText(payable ? "txtFormaPagamentoFin" : "txtCarteiraFin", "01");
         }},
    };
    if (payable)
        list << ScreenCase{QStringLiteral("arrival"), [](ScreenParams& p) { p.setOption("optData", 4); }};
    return list;
}

} // namespace

class TestForecastValued : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedOutputRun> m_run;
    std::unique_ptr<TempDatabase> m_db;

    std::unique_ptr<ValuedPositionScreen> screen(bool payable)
    {
        auto s = std::make_unique<ValuedPositionScreen>(sideOf(payable));
        s->load();
        s->params().setText(ValuedPositionScreen::ForecastDate, day(0));
        return s;
    }

    // The grid's rows as "document/number/instalment: field=value ...".
    static QStringList rows(const ValuedPositionScreen& s, const QStringList& fields)
    {
        QStringList out;
        const GridModel& m = s.model();
        for (int r = 0; r < m.rowCount(); ++r) {
            if (m.isTotalRow(r))
                continue;
            QStringList cells;
            for (const QString& f : fields)
                cells << m.cellText(r, s.columnIndex(f));
            out << cells.join(u'|');
        }
        return out;
    }

private slots:
    void initTestCase() { m_run = std::make_unique<FixedOutputRun>(kNow); }
    void cleanupTestCase() { m_run.reset(); }

    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        fillForecastLedger(*m_db);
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
        for (bool payable : {false, true}) {
            const QList<ScreenCase> list = cases(payable);
            for (int i = 0; i < list.size(); ++i)
                QTest::newRow(qPrintable((payable ? QStringLiteral("pag-") : QStringLiteral("rec-")) + list[i].name))
                    << payable << i;
        }
    }
    void expected()
    {
        QFETCH(bool, payable);
        QFETCH(int, index);
        const QString failures = runScreenCase(suiteOf(sideOf(payable), payable ? QStringLiteral("forecast/pag")
                                                                                 : QStringLiteral("forecast/rec")),
                                               cases(payable).at(index));
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
    }

    // Due on the forecast date: discount, no interest, 0 days. Due ten days
    // before: 10.00 interest, 20.00 fine. Open rows convert at their due date.
    void receivablesValuedAtTheDate()
    {
        auto s = screen(false);
        MessageRecorder messages;
        QVERIFY(s->query());
        const QStringList fields{"Numero", "Parcela", "DIFERENCA", "Desconto", "Juros", "Multa", "RESULTADO"};
        // 5004 is issued after today but open now: the forecast lists what is open.
        QCOMPARE(rows(*s, fields), (QStringList{"5001|01|10|0,00|10,00|20,00|1.030,00",
                                                "5004|01|1|0,00|0,00|0,00|70,00",
                                                "5001|02|0|15,00|0,00|0,00|485,00",
                                                "5002|01|-10|0,00|0,00|0,00|600,00"}));
        QCOMPARE(s->totalText(7), QStringLiteral("2.185,00"));
        QCOMPARE(messages.count(), 0);
        // The quotations are read once per currency of the run, not per row or date.
        QCOMPARE(StatementLog::count(QStringLiteral("GRLACOTA")), 2);
    }

    // A payable in a batch and a cheque is listed once, linked, at its stored
    // amounts; the totals count it once. A document transferred ("T ") is left out.
    void payablesInAnInstrumentOnceAtStoredAmounts()
    {
        auto s = screen(true);
        MessageRecorder messages;
        QVERIFY(s->query());
        const QStringList fields{"Numero", "Parcela", "DIFERENCA", "Desconto", "Juros", "Multa", "RESULTADO"};
        // 6001/01: open net 1995.40 (RURAL withheld), 0.2 % a day for 3 days.
        QCOMPARE(rows(*s, fields), (QStringList{"6001|01|3|0,00|11,97|0,00|2.007,37",
                                                "6003|01|-1|0,00|0,00|0,00|90,00",
                                                "6001|02|-5|3,00|7,00|11,00|515,00"}));
        QStringList linked;
        for (int r = 0; r < s->model().rowCount(); ++r)
            linked << s->model().hiddenValue(r, ValuedPositionScreen::HiddenLinked).toString();
        QCOMPARE(linked, (QStringList{"N", "S", "S"}));
        QCOMPARE(s->totalText(0), QStringLiteral("2.590,00"));
    }

    // Checks in order, each with its message and no statement run.
    void checks_data()
    {
        QTest::addColumn<bool>("payable");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("unit") << false << "txtUnidadeFinal" << "A" << "Unidade inicial deve ser menor ou igual a final.";
        QTest::newRow("portfolio") << false << "txtCarteiraFin" << "" << "";
        QTest::newRow("payment form") << true << "txtFormaPagamentoIni" << "99"
                                      << "Código da Forma de Pagamento inicial deve ser menor ou igual a final.";
        QTest::newRow("forecast blank") << false << "txtDataPrev" << "" << "Data inválida, não pode estar em branco";
        QTest::newRow("forecast format") << true << "txtDataPrev" << "31/02/2024" << "Data inválida, formato incorreto";
        QTest::newRow("period order") << false << "txtInicial" << "16/03/2024"
                                      << "Data final deve ser maior ou igual a data inicial";
        QTest::newRow("currency") << true << "txtMoeda" << "XYZ" << "Moeda não cadastrada. Verifique e corrija";
    }
    void checks()
    {
        QFETCH(bool, payable);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        auto s = screen(payable);
        s->params().setText("txtUnidadeInicial", "B");
        if (field != "txtUnidadeFinal")
            s->params().setText("txtUnidadeInicial", "");
        if (field == "txtInicial")
            s->params().setText("txtFinal", "15/03/2024");
        if (field == "txtFormaPagamentoIni")
            s->params().setText("txtFormaPagamentoFin", "01");
        s->params().setText(field, value);
        MessageRecorder messages;
        StatementLog::clear();
        const bool ran = s->query();
        if (message.isEmpty()) {
            QVERIFY(ran);
            return;
        }
        QVERIFY(!ran);
        QCOMPARE(messages.texts(), QStringList{message});
        // Nothing is read from the ledgers (the currency check reads its own table).
        QCOMPARE(StatementLog::count(QStringLiteral("PARCELA")), 0);
    }

    // Quotes, backslashes, comment markers and semicolons in every text field
    // reach the statement only inside literals, under every server kind: the
    // text outside the literals is the one of a harmless value.
    void typedValuesAreLiterals()
    {
        const QStringList& payloads = hostilePayloads();
        for (bool payable : {false, true}) {
            auto s = screen(payable);
            const ScreenDefinition& d = s->definition();
            const QStringList fields = typedFields(d);
            QList<PanelVariant> bases;
            for (int basis : {0, 2})
                bases << [basis](ScreenParams& p) { p.setOption("optData", basis); };
            QVERIFY(onlyLiterals(s->params(), fields,
                                 [&s](const ScreenParams& p, const QString& kind) {
                                     return s->statementFor(s->contextFor(p, Dialect(kind), clockNow()));
                                 },
                                 bases));
            // Run: the statements logged keep every payload inside a literal.
            MessageRecorder messages;
            for (const QString& field : fields) {
                s->params() = DefaultParams(d);
                s->params().setText(ValuedPositionScreen::ForecastDate, day(0));
                s->params().setText(field, payloads[0]);
                StatementLog::clear();
                s->query();
                for (const QString& sql : StatementLog::statements())
                    QVERIFY2(!SqlSkeleton(sql, false).contains(QStringLiteral("DROP")), qPrintable(sql));
            }
            QVERIFY(m_db->count(QStringLiteral("PARCELAR")) > 0);
        }
    }

    // The grid's double click shows the row's own observations.
    void observationDrillDown()
    {
        auto s = screen(false);
        QVERIFY(s->query());
        const QString sql = s->observationSql(0);
        QVERIFY2(sql.contains(QStringLiteral("OBSERVACAOR.Numero = '5001    '")), qPrintable(sql));
        QVERIFY(sql.contains(QStringLiteral("OBSERVACAOR.Parcela = '01'")));
        QCOMPARE(m_db->db().query(sql).next(), true);
    }
};

QTEST_MAIN(TestForecastValued)
#include "tst_forecast_valued.moc"
