// Amounts in words as the receipts print them, and the amounts refused.
#include "services/ModExtenso.h"
#include "support/MessageRecorder.h"

#include <QtTest>

using namespace fin;

// Tables of amounts drive two checks of AmountInWords, one for amounts it spells and one for
// amounts it turns down. Qt Test runs a slot once per row of the slot with the same name plus
// _data, so a new case is one more row. An accepted amount must give the exact text and no
// message; a refused one gives empty text and one message.
class TestAmountInWords : public QObject {
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("one real") << 1.0 << "Um Real";
        QTest::newRow("two reais") << 2.0 << "Dois Reais";
        QTest::newRow("one centavo") << 0.01 << "Um Centavo";
        QTest::newRow("fifty centavos") << 0.50 << "Cinquenta Centavos";
        QTest::newRow("real and centavo") << 1.01 << "Um Real e Um Centavo";
        QTest::newRow("hundred") << 100.0 << "Cem Reais";
        QTest::newRow("hundred and one") << 101.0 << "Cento e Um Reais";
        QTest::newRow("ten") << 10.0 << "Dez Reais";
        QTest::newRow("fifteen") << 15.0 << "Quinze Reais";
        QTest::newRow("nineteen") << 19.0 << "Dezenove Reais";
        QTest::newRow("ninety-nine") << 99.99 << "Noventa e Nove Reais e Noventa e Nove Centavos";
        QTest::newRow("hundreds tens units") << 345.0 << "Trezentos e Quarenta e Cinco Reais";
        QTest::newRow("thousand") << 1000.0 << "Mil Reais";
        // The last group is joined by "e" when it is below a hundred or a round hundred (1001,
        // 1100), and by a comma when hundreds carry a remainder (1234).
        QTest::newRow("thousand and one") << 1001.0 << "Mil e Um Reais";
        QTest::newRow("thousand and hundred") << 1100.0 << "Mil e Cem Reais";
        QTest::newRow("thousand, hundreds") << 1234.0 << "Mil, Duzentos e Trinta e Quatro Reais";
        QTest::newRow("thousands") << 12000.5 << "Doze Mil Reais e Cinquenta Centavos";
        // "de" stands before "Reais" only when nothing follows the millions; 1001000 below goes
        // without it.
        QTest::newRow("one million") << 1000000.0 << "Um Milhao de Reais";
        QTest::newRow("millions with centavos") << 2000000.25 << "Dois Milhoes de Reais e Vinte e Cinco Centavos";
        QTest::newRow("million and thousand") << 1001000.0 << "Um Milhao e Mil Reais";
        QTest::newRow("million and units") << 1000110.0 << "Um Milhao, Cento e Dez Reais";
        QTest::newRow("full") << 1234567.89
                              << "Um Milhao, Duzentos e Trinta e Quatro Mil, Quinhentos e Sessenta e Sete Reais "
                                 "e Oitenta e Nove Centavos";
        QTest::newRow("largest") << 999999999.99
                                 << "Novecentos e Noventa e Nove Milhoes, Novecentos e Noventa e Nove Mil, "
                                    "Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos";
        // Rounding comes before the split into reais and centavos: 0.999 becomes 1.00, hence the
        // singular "Um Real".
        QTest::newRow("rounded to centavos") << 0.999 << "Um Real";
    }

    void words()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        test::MessageRecorder messages;
        QCOMPARE(AmountInWords(amount), words);
        QCOMPARE(messages.count(), 0);
    }

    void refused_data()
    {
        QTest::addColumn<double>("amount");
        QTest::newRow("zero") << 0.0;
        // Rounds to 0.00, so it is refused as zero is.
        QTest::newRow("below a centavo") << 0.004;
        QTest::newRow("negative") << -5.0;
        // One centavo above the largest accepted amount.
        QTest::newRow("thousand million") << 1000000000.0;
        // NaN compares false with any number, so a plain range test alone may let it through.
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << HUGE_VAL;
    }

    void refused()
    {
        QFETCH(double, amount);
        test::MessageRecorder messages;
        QCOMPARE(AmountInWords(amount), QString());
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.lastText().contains(QStringLiteral("extenso")));
    }
};

QTEST_GUILESS_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
