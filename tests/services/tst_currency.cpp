// Currency checks, rates and conversions on the embedded engine, and the
// per-run rate cache proven with the statement log.
#include "db/Database.h"
#include "services/ModMoeda.h"
#include "services/SessionParams.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QtTest>
#include <cmath>

using namespace fin;

class TestCurrency : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDatabase> m_db;

    void quote(const QString& currency, const QString& date, double rate)
    {
        m_db->insert(QStringLiteral("GRLACOTA"), {{"ACOTA_MOEDA_COTA", currency}, {"ACOTA_DATA_COTA", date},
                                                  {"ACOTA_VALOR_COTA", rate}});
    }

    static int rateStatements() { return StatementLog::count(QStringLiteral("GRLACOTA")); }

private slots:
    void init()
    {
        m_db = std::make_unique<test::TempDatabase>();
        for (const char* code : {"R$", "USD", "EUR"})
            m_db->insert(QStringLiteral("GRLAMOED"), {{"AMOED_CODIGO", code}, {"AMOED_DESCRICAO", code}});
        quote(QStringLiteral("R$"), QStringLiteral("20240101"), 1.0);
        quote(QStringLiteral("USD"), QStringLiteral("20240110"), 4.9);
        quote(QStringLiteral("USD"), QStringLiteral("20240215"), 5.0);
        quote(QStringLiteral("USD"), QStringLiteral("20240301"), 5.2);
        // EUR is registered but has no quotation.
        ClearRateCache();
        StatementLog::clear();
        StatementLog::setEnabled(true);
    }

    void cleanup()
    {
        StatementLog::setEnabled(false);
        ClearRateCache();
        m_db.reset();
    }

    void currencyExists()
    {
        QVERIFY(CurrencyExists(QStringLiteral("USD")));
        QVERIFY(CurrencyExists(QStringLiteral("USD  ")));
        QVERIFY(!CurrencyExists(QStringLiteral("GBP")));
        QVERIFY(!CurrencyExists(QString()));
    }

    void rateAtDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("rate");
        QTest::newRow("latest") << QString() << 5.2;
        QTest::newRow("on a quotation day") << "20240215" << 5.0;
        QTest::newRow("between quotations") << "20240220" << 5.0;
        QTest::newRow("after the last") << "20241231" << 5.2;
        QTest::newRow("before the first") << "20240109" << 0.0;
    }

    void rateAtDate()
    {
        QFETCH(QString, date);
        QFETCH(double, rate);
        QCOMPARE(GetExchangeRate(QStringLiteral("USD"), date), rate);
    }

    void conversion()
    {
        test::MessageRecorder messages;
        QCOMPARE(*ConvertCurrency(100.0, QStringLiteral("USD"), QStringLiteral("R$"), QStringLiteral("20240215")), 500.0);
        QCOMPARE(*ConvertCurrency(520.0, QStringLiteral("R$   "), QStringLiteral("USD"), QStringLiteral("20240301")), 100.0);
        QCOMPARE(messages.count(), 0);
    }

    // The schema takes several quotations of a currency on one date; the
    // lookup gives the highest of the latest date on or before the one asked.
    void highestRateOfTheDayWins()
    {
        quote(QStringLiteral("USD"), QStringLiteral("20240215"), 5.1);
        quote(QStringLiteral("USD"), QStringLiteral("20240215"), 4.95);
        QCOMPARE(GetExchangeRate(QStringLiteral("USD"), QStringLiteral("20240220")), 5.1);
        QCOMPARE(GetExchangeRate(QStringLiteral("USD"), QStringLiteral("20240215")), 5.1);
        QCOMPARE(GetExchangeRate(QStringLiteral("USD")), 5.2);
        QCOMPARE(*ConvertCurrency(10.0, QStringLiteral("USD"), QStringLiteral("R$"), QStringLiteral("20240215")), 51.0);
    }

    // A converted amount is rounded to its cents, half away from zero on its
    // decimal value; the factor for many amounts is not.
    void conversionRoundsToCents()
    {
        quote(QStringLiteral("EUR"), QStringLiteral("20240301"), 0.3);
        QCOMPARE(*ConvertCurrency(0.35, QStringLiteral("R$"), QStringLiteral("EUR"), QStringLiteral("20240301")), 1.17);
        QCOMPARE(*ConvertCurrency(-0.35, QStringLiteral("R$"), QStringLiteral("EUR"), QStringLiteral("20240301")), -1.17);
        QCOMPARE(*ConvertCurrency(1.005, QStringLiteral("EUR"), QStringLiteral("EUR"), QString()), 1.01);
        QCOMPARE(*ConvertCurrency(0.7, QStringLiteral("USD"), QStringLiteral("R$"), QStringLiteral("20240110")), 3.43);
        const double factor = *ConversionFactor(QStringLiteral("R$"), QStringLiteral("EUR"), QStringLiteral("20240301"));
        QCOMPARE(factor, 1.0 / 0.3);
        QCOMPARE(*ConversionFactor(QStringLiteral("EUR"), QStringLiteral("EUR "), QString()), 1.0);
    }

    void sameCurrencyReadsNoRate()
    {
        test::MessageRecorder messages;
        // EUR has no quotation at all: converting into itself still gives the amount.
        QCOMPARE(*ConvertCurrency(123.45, QStringLiteral("EUR"), QStringLiteral("EUR  "), QStringLiteral("20240101")), 123.45);
        QCOMPARE(rateStatements(), 0);
        QCOMPARE(messages.count(), 0);
    }

    // A bank registered without a currency keeps the company's: a blank code is
    // the default currency, as a source and as a target, at a date or from the table.
    void blankCodeIsTheDefaultCurrency()
    {
        session().DefaultCurrency = QStringLiteral("R$");
        test::MessageRecorder messages;
        QCOMPARE(*ConvertCurrency(100.0, QStringLiteral("USD"), QStringLiteral("     "), QStringLiteral("20240215")), 500.0);
        QCOMPARE(*ConvertCurrency(500.0, QString(), QStringLiteral("USD"), QStringLiteral("20240215")), 100.0);
        QCOMPARE(*ConvertCurrency(7.0, QStringLiteral(" "), QStringLiteral("R$"), QString()), 7.0);
        RateTable table;
        QCOMPARE(*table.factor(QString(), QStringLiteral("USD"), QStringLiteral("20240215")), 0.2);
        QCOMPARE(messages.count(), 0);
    }

    void missingRate_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("date");
        QTest::newRow("source without quotation") << "EUR" << "R$" << "20240301";
        QTest::newRow("target without quotation") << "R$" << "EUR" << "20240301";
        QTest::newRow("date before the first quotation") << "USD" << "R$" << "20240105";
    }

    void missingRate()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, date);
        test::MessageRecorder messages;
        double total = 0.0;
        for (int i = 0; i < 50; ++i) {
            const auto converted = ConvertCurrency(10.0, source, target, date);
            QVERIFY(!converted.has_value());
            total += converted.value_or(0.0);
        }
        QCOMPARE(total, 0.0);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Erro na conversão de Moeda: ") + source
                                               + QStringLiteral(" para ") + target});
        // A new run reports it again.
        ClearRateCache();
        QVERIFY(!ConvertCurrency(10.0, source, target, date));
        QCOMPARE(messages.count(), 2);
    }

    // 10,000 rows of one foreign currency at one date: one rate statement per
    // currency and date, whatever the number of rows.
    void oneStatementPerCurrencyAndDate()
    {
        test::MessageRecorder messages;
        double total = 0.0;
        for (int i = 0; i < 10000; ++i)
            total += ConvertCurrency(1.0, QStringLiteral("USD"), QStringLiteral("R$"), QStringLiteral("20240215")).value();
        QCOMPARE(total, 50000.0);
        QCOMPARE(rateStatements(), 2);   // USD and R$ at that date
        QCOMPARE(messages.count(), 0);

        // Another date reads the two rates of that date once more, and only once.
        for (int i = 0; i < 100; ++i)
            QVERIFY(ConvertCurrency(1.0, QStringLiteral("USD"), QStringLiteral("R$"), QStringLiteral("20240301")));
        QCOMPARE(rateStatements(), 4);

        // A new run reads them again.
        ClearRateCache();
        QVERIFY(ConvertCurrency(1.0, QStringLiteral("USD"), QStringLiteral("R$"), QStringLiteral("20240301")));
        QCOMPARE(rateStatements(), 6);
    }

    void missingRateOverManyRows()
    {
        test::MessageRecorder messages;
        int converted = 0;
        for (int i = 0; i < 10000; ++i)
            converted += ConvertCurrency(1.0, QStringLiteral("EUR"), QStringLiteral("R$"), QStringLiteral("20240215")) ? 1 : 0;
        QCOMPARE(converted, 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(rateStatements(), 2);
    }

    // A run's rate table reads each currency once and answers every date as
    // the single-rate statement does: 1,000 amounts at 300 dates in two
    // currencies cost two statements, and agree with ConvertCurrency at each
    // date (before the first quotation, on and between quotation days, after
    // the last, several quotations on one day).
    void rateTableReadsEachCurrencyOnce()
    {
        quote(QStringLiteral("USD"), QStringLiteral("20240215"), 5.05);   // two on one day: 5.05 wins
        quote(QStringLiteral("R$"), QStringLiteral("20240301"), 1.0);
        for (int m = 3; m <= 10; ++m)
            quote(QStringLiteral("USD"), QStringLiteral("2024%1").arg(m, 2, 10, QLatin1Char('0')) + QStringLiteral("17"),
                  5.0 + m / 10.0);
        StatementLog::clear();
        test::MessageRecorder messages;
        const QDate first(2024, 1, 1);
        QStringList days;
        for (int i = 0; i < 300; ++i)
            days << first.addDays(i).toString(QStringLiteral("yyyyMMdd"));

        RateTable rates;
        QList<std::optional<double>> converted;
        for (int i = 0; i < 1000; ++i) {
            const QString& day = days[i % days.size()];
            converted << (i % 2 ? rates.convert(10.0 + i, QStringLiteral("USD"), QStringLiteral("R$"), day)
                                : rates.convert(10.0 + i, QStringLiteral("R$ "), QStringLiteral("USD"), day));
        }
        QCOMPARE(rateStatements(), 2);
        QCOMPARE(rates.rate(QStringLiteral("USD"), QStringLiteral("20240215")), 5.05);
        QCOMPARE(rates.rate(QStringLiteral("USD")), 6.0);
        QCOMPARE(rateStatements(), 2);

        for (int i = 0; i < 1000; ++i) {
            const QString& day = days[i % days.size()];
            const auto expected = i % 2 ? ConvertCurrency(10.0 + i, QStringLiteral("USD"), QStringLiteral("R$"), day)
                                        : ConvertCurrency(10.0 + i, QStringLiteral("R$"), QStringLiteral("USD"), day);
            QVERIFY2(converted[i] == expected, qPrintable(day));
        }
        // Days before the first USD quotation (10/01) convert to nothing, reported
        // once per pair by each: the table and the run's cache.
        QVERIFY(!converted[0] && !converted[1]);
        QVERIFY(converted[18 * 2 + 1]);
        QCOMPARE(messages.count(), 4);
    }

    void rateTableMissingAndFailedRates()
    {
        test::MessageRecorder messages;
        RateTable rates;
        QCOMPARE(*rates.convert(12.345, QStringLiteral("EUR"), QStringLiteral("EUR "), QStringLiteral("20240301")), 12.35);
        QCOMPARE(rateStatements(), 0);
        for (int i = 0; i < 20; ++i)
            QVERIFY(!rates.factor(QStringLiteral("EUR"), QStringLiteral("R$"), QStringLiteral("20240301")));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Erro na conversão de Moeda: EUR para R$")});
        QCOMPARE(RateTable().rate(QStringLiteral("EUR")), 0.0);

        m_db->db().execute(QStringLiteral("DROP TABLE GRLACOTA"));
        RateTable broken;
        for (int i = 0; i < 5; ++i)
            QCOMPARE(broken.rate(QStringLiteral("USD"), QStringLiteral("20240215")), 0.0);
        QCOMPARE(messages.count(), 2);
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Erro na obtenção da cotação da moeda: USD")));
    }

    void failedRateReadIsReportedOnce()
    {
        m_db->db().execute(QStringLiteral("DROP TABLE GRLACOTA"));
        test::MessageRecorder messages;
        for (int i = 0; i < 20; ++i)
            QCOMPARE(GetExchangeRate(QStringLiteral("USD"), QStringLiteral("20240215")), 0.0);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().startsWith(QStringLiteral("Erro na obtenção da cotação da moeda: USD")));
    }
};

QTEST_GUILESS_MAIN(TestCurrency)
#include "tst_currency.moc"
