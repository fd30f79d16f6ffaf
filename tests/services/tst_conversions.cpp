// Text conversions, display masks and the Windows-1252 text of settings and export files.
#include "services/Cp1252.h"
#include "services/ModConverte.h"
#include "services/ModFormata.h"
#include "services/SessionParams.h"

#include <QtTest>

using namespace fin;

// Pins the text conversions, display masks and Windows-1252 coding to literal results, mostly
// through pairs of a _data slot with the rows and a slot that checks one row. The functions are
// called directly, without a database or a window. Two slots touch state outside themselves:
// accountCode sets the session's mask and formatNumberIgnoresProcessLocale the default locale, and
// both put it back after their checks.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void normalizeInput_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code trimmed and upper") << "  abc12 " << true << "ABC12";
        // Qt reads the plain literals of a row as UTF-8 for a QString column, so this source must
        // stay saved in UTF-8.
        QTest::newRow("code with accents") << "ação" << true << "AÇÃO";
        QTest::newRow("free text only trimmed") << "  Conta de luz  " << false << "Conta de luz";
        QTest::newRow("blank") << "   " << true << "";
        // The quote comes through single, neither doubled nor dropped.
        QTest::newRow("quote kept for SqlText") << " o'k " << true << "O'K";
    }
    void normalizeInput()
    {
        QFETCH(QString, text);
        QFETCH(bool, code);
        QFETCH(QString, expected);
        QCOMPARE(NormalizeInput(text, code), expected);
    }

    void removeAccents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("words") << "Conexão Específica" << "Conexao Especifica";
        QTest::newRow("lower letters") << "ãõñáéíóúâêîôûàèìòùäëïöüç" << "aonaeiouaeiouaeiouaeiouc";
        QTest::newRow("upper letters") << "ÃÕÑÁÉÍÓÚÂÊÎÔÛÀÈÌÒÙÄËÏÖÜÇ" << "AONAEIOUAEIOUAEIOUAEIOUC";
        // A sign becomes one blank and is not removed, so the text keeps its length; in the next
        // row "nº 2" gives two blanks, one from the sign and one already there.
        QTest::newRow("marks and signs") << "a~´^`¨!@#$%&*\\|?{}[]£¢§ªº°b" << "a                         b";
        QTest::newRow("plain text and other signs kept") << "Rua 1, nº 2 - (sala) 3/4." << "Rua 1, n  2 - (sala) 3/4.";
    }
    void removeAccents()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(RemoveAccents(text), expected);
    }

    void removeCharacter()
    {
        QCOMPARE(RemoveCharacter(QStringLiteral("8.1- &Consulta"), u'&'), QStringLiteral("8.1- Consulta"));
        QCOMPARE(RemoveCharacter(QStringLiteral("&&a&"), u'&'), QStringLiteral("a"));
        QCOMPARE(RemoveCharacter(QStringLiteral("abc"), u'x'), QStringLiteral("abc"));
    }

    void monthNames()
    {
        const QStringList names = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                   "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(GetMonthName(m), names[m - 1]);
            QCOMPARE(GetMonthName(QDate(2024, m, 15)), names[m - 1]);
        }
        // Months outside 1 to 12 give an empty name. An invalid QDate has month 0, so it ends the
        // same way.
        QVERIFY(GetMonthName(0).isEmpty());
        QVERIFY(GetMonthName(13).isEmpty());
        QVERIFY(GetMonthName(QDate()).isEmpty());
    }

    void registrationNumbers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cnpj") << "CNPJ" << "12345678000195" << "12.345.678/0001-95";
        QTest::newRow("cnpj root padded") << "CNPJ" << "12345678000000" << "12.345.678/0000-00";
        // Twelve digits are filled with zeros on the left up to fourteen before the mask goes on:
        // 345678000195 is read as 00345678000195.
        QTest::newRow("cnpj short, zero-padded") << "CNPJ" << "345678000195" << "00.345.678/0001-95";
        QTest::newRow("cnpj already masked") << "CNPJ" << "12.345.678/0001-95" << "12.345.678/0001-95";
        // Blanks count as no number at all; padding them like a short number would print a row of
        // zeros.
        QTest::newRow("cnpj blanks") << "CNPJ" << "      " << "";
        QTest::newRow("cpf") << "CPF" << "12345678909" << "123.456.789-09";
        QTest::newRow("cpf with padding blanks") << "CPF" << "12345678909   " << "123.456.789-09";
        QTest::newRow("cpf empty") << "CPF" << "" << "";
    }
    void registrationNumbers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, digits);
        QFETCH(QString, expected);
        // A kind other than "CNPJ" goes to FormatCpf, so a misspelt kind in a row would test the
        // wrong function.
        QCOMPARE(kind == QLatin1String("CNPJ") ? FormatCnpj(digits) : FormatCpf(digits), expected);
    }

    void accountCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five digits") << "12345" << "9.9.9.99" << "1.2.3.45";
        // The mask stops with the code: after the 3 the next separator is not written.
        QTest::newRow("shorter code: no trailing separator") << "123" << "9.9.9.99" << "1.2.3";
        QTest::newRow("longer code keeps the rest") << "1234567" << "9.9.9.99" << "1.2.3.4567";
        QTest::newRow("padded code") << "12345     " << "9.9.9.99" << "1.2.3.45";
        QTest::newRow("other separators") << "110203" << "99-99/99" << "11-02/03";
        QTest::newRow("no mask") << "12345" << "" << "12345";
        QTest::newRow("empty code") << "" << "9.9.9.99" << "";
    }
    void accountCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(FormatAccountCode(code, mask), expected);
        // The form with one argument takes its mask from the session, so the session is reset
        // first and the row's mask is the only one in force. The reset at the end keeps that mask
        // from reaching later slots.
        resetSession();
        session().AccountMask = mask;
        QCOMPARE(FormatAccountCode(code), expected);
        resetSession();
    }

    void address_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all parts") << QStringList{"Rua das Flores", "123", "Sala 4", "Centro"}
                                   << "Rua das Flores,123 - Sala 4 - Centro";
        // A part that is blank after trimming takes its separator with it, so no " - " is left
        // doubled.
        QTest::newRow("padded columns") << QStringList{"Av. Brasil   ", "  10 ", "   ", "Jardim   "}
                                        << "Av. Brasil,10 - Jardim";
        QTest::newRow("no number") << QStringList{"Rua A", "", "Fundos", ""} << "Rua A - Fundos";
        QTest::newRow("nothing") << QStringList{"", "", "", ""} << "";
    }
    void address()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        QCOMPARE(FormatAddress(parts[0], parts[1], parts[2], parts[3]), expected);
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // Masks are written with a comma for thousands and a point for decimals, while the result
        // has them the Brazilian way round.
        QTest::newRow("amount") << 1234567.891 << "#,###,###,##0.00" << "1.234.567,89";
        QTest::newRow("amount negative") << -1000.5 << "#,###,###,##0.00" << "-1.000,50";
        QTest::newRow("amount below one") << 0.5 << "#,###,###,##0.00" << "0,50";
        QTest::newRow("amount zero") << 0.0 << "#,###,###,##0.00" << "0,00";
        // The value rounds to zero, and the sign has to be judged after rounding or "-0,00" would
        // appear.
        QTest::newRow("never minus zero") << -0.004 << "#,###,###,##0.00" << "0,00";
        // The double nearest to 2.675 lies slightly below it, so rounding the binary value would
        // give 2,67. The expected 2,68 needs rounding on the decimal digits.
        QTest::newRow("decimal rounding") << 2.675 << "#,###,###,##0.00" << "2,68";
        QTest::newRow("rounding carries into thousands") << 999.999 << "#,###,###,##0.00" << "1.000,00";
        // The mask has ten whole digit places and the value eleven digits; the extra digit is kept
        // and still grouped.
        QTest::newRow("billions") << 12345678901.0 << "#,###,###,##0.00" << "12.345.678.901,00";
        QTest::newRow("half cent held below it") << 22579.094999999998 << "###,###,##0.00" << "22.579,10";
        // -0.125 is exact in binary, a true half, and it goes away from zero.
        QTest::newRow("negative half cent") << -0.125 << "###,###,##0.00" << "-0,13";
        QTest::newRow("beyond ten trillion") << 12345678901234.5 << "###,###,##0.00" << "12.345.678.901.234,50";
        QTest::newRow("totals") << 98765.4 << "###,###,##0.00" << "98.765,40";
        QTest::newRow("day count") << -1234.0 << "#,###,###,##0" << "-1.234";
        QTest::newRow("day count zero") << 0.0 << "#,###,###,##0" << "0";
        QTest::newRow("day count rounds") << 2.5 << "#,###,###,##0" << "3";
        // Without a comma in the mask the thousands are not grouped.
        QTest::newRow("sort amount") << 1234567.891 << "#########0.00" << "1234567,89";
        QTest::newRow("sort integer") << 1234567.0 << "#########0" << "1234567";
        QTest::newRow("rate") << 5.123456 << "########0.0000" << "5,1235";
        QTest::newRow("page number") << 1234.0 << "#,###" << "1.234";
        QTest::newRow("page number small") << 7.0 << "#,###" << "7";
        QTest::newRow("whole number zeros kept") << 42.0 << "00000" << "00042";
        QTest::newRow("whole number negative") << -1234567.0 << "#,###" << "-1.234.567";
        // 1e16 is past 2^53, about 9.007e15, up to which a double holds every whole number; its
        // digits must still come out in full.
        QTest::newRow("whole number beyond the digits") << 1e16 << "#,###" << "10.000.000.000.000.000";
        QTest::newRow("quantities") << 12.3456 << "#,###,##0.000" << "12,346";
        QTest::newRow("percent") << 12.5 << "######0.00" << "12,50";
        // A # after the point drops a trailing zero, and with 12.0 in the next row the decimal
        // comma goes too.
        QTest::newRow("optional decimals") << 12.5 << "#,##0.##" << "12,5";
        QTest::newRow("optional decimals whole") << 12.0 << "#,##0.##" << "12";
        // The percent sign is copied as text; the value is not multiplied by 100.
        QTest::newRow("literal suffix") << 12.5 << "##0.00 %" << "12,50 %";
        QTest::newRow("not a number") << std::nan("") << "#,##0.00" << "";
    }
    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(FormatNumber(value, mask), expected);
    }

    void formatNumberIgnoresProcessLocale()
    {
        // Under the United States locale a formatter that followed the default would give
        // "-1,000.50".
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FormatNumber(-1000.5, QStringLiteral("#,###,###,##0.00")), QStringLiteral("-1.000,50"));
        QLocale::setDefault(before);
    }

    void formatDate_data()
    {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // Month, hour, minute and second are all single digits, so missing zero padding shows, and
        // all differ, so a swapped field shows too.
        const QDateTime leap(QDate(2024, 2, 29), QTime(7, 5, 9));
        QTest::newRow("DD/MM/YYYY") << leap << "DD/MM/YYYY" << "29/02/2024";
        QTest::newRow("DDMMYYYY") << leap << "DDMMYYYY" << "29022024";
        QTest::newRow("YYYYMMDD") << leap << "YYYYMMDD" << "20240229";
        // MM is the month after DD but the minutes after HH: 02 and 05 here.
        QTest::newRow("DD/MM/YYYY HH:MM") << leap << "DD/MM/YYYY HH:MM" << "29/02/2024 07:05";
        QTest::newRow("DD/MM/YYYY HH:MM:SS") << leap << "DD/MM/YYYY HH:MM:SS" << "29/02/2024 07:05:09";
        QTest::newRow("YYYYMM") << leap << "YYYYMM" << "202402";
        QTest::newRow("MM/YYYY") << leap << "MM/YYYY" << "02/2024";
        QTest::newRow("invalid") << QDateTime() << "DD/MM/YYYY" << "";
        QTest::newRow("first day of a year") << QDateTime(QDate(1999, 1, 1), QTime(0, 0)) << "DD/MM/YYYY" << "01/01/1999";
    }
    void formatDate()
    {
        QFETCH(QDateTime, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(FormatDate(value, format), expected);
        // A QDate has no time of day, so the date overload is compared only for formats without
        // hours.
        if (!format.contains(u'H'))
            QCOMPARE(FormatDate(value.date(), format), expected);
    }

    void cp1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("String de Conex") << "String de Conex";
        // The literal is split after \xed because a hex escape takes in all hex digits that
        // follow, and the "f" of "fica" is one.
        QTest::newRow("latin letters") << QByteArray("Conex\xe3o Espec\xed" "fica \xc7") << "Conexão Específica Ç";
        QTest::newRow("high table") << QByteArray("\x80\x93\x94\x96\x97\x99\x8a\x9f")
                                    << QString::fromUtf16(u"\u20ac\u201c\u201d\u2013\u2014\u2122\u0160\u0178");
        // Windows-1252 assigns no character to these five bytes. They decode to the code points of
        // the same value, which lets them be encoded back without loss.
        QTest::newRow("undefined bytes keep their value") << QByteArray("\x81\x8d\x8f\x90\x9d")
                                                          << QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d");
    }
    void cp1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeCp1252(bytes), text);
        // Starts as the opposite of the expected result, so the check passes only if the call sets
        // it.
        bool lossless = false;
        QCOMPARE(encodeCp1252(text, &lossless), bytes);
        QVERIFY(lossless);
    }

    void cp1252Unmappable()
    {
        bool lossless = true;
        // The arrow and the emoji have no Windows-1252 byte. QString holds the emoji as two UTF-16
        // units, yet it must give a single question mark.
        QCOMPARE(encodeCp1252(QString::fromUtf8("a\xe2\x86\x92" "b\xf0\x9f\x98\x80" "c"), &lossless),
                 QByteArray("a?b?c"));
        QVERIFY(!lossless);
        // The flag may be left out.
        QCOMPARE(encodeCp1252(QStringLiteral("ok")), QByteArray("ok"));
    }

    void settingsText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("Rotinas Espec\xc3\xad" "ficas=") << "Rotinas Específicas=";
        // The byte-order mark is dropped, so it does not become part of the first key.
        QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xef\xbb\xbfServidor=\xc3\x89") << "Servidor=É";
        // The byte \xed followed by "f" is not valid UTF-8, so the whole text is read as
        // Windows-1252.
        QTest::newRow("windows-1252") << QByteArray("Rotinas Espec\xed" "ficas=") << "Rotinas Específicas=";
        QTest::newRow("windows-1252 euro") << QByteArray("x=\x80") << "x=€";
        QTest::newRow("ascii") << QByteArray("a=b\r\n") << "a=b\r\n";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void settingsText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeSettingsText(bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
