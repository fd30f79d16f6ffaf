/*
 * Drives MaskedEdit through typed keys, insert, paste and its setters, and compares what text,
 * digits, isBlank and date then report. Qt Test pairs a function with the one of the same name
 * plus _data: each row is run separately, with a field built inside the test, so no state passes
 * between rows. The mask translation is checked on its own first, since the fields built later
 * take the same mask constants.
 */
#include "platform/MaskedEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace fin;

class TestMaskedEdit : public QObject {
    Q_OBJECT
private slots:
    // The trailing "; " in each expected value names the blank as Qt's placeholder for unfilled
    // places. An empty mask gets no such suffix, because QLineEdit takes an empty input mask as no
    // mask at all.
    void qtMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("qt");
        QTest::newRow("date") << kDateMask << "99/99/9999; ";
        QTest::newRow("time") << kTimeMask << "99:99; ";
        QTest::newRow("cnpj") << kCnpjMask << "99999999999999; ";
        QTest::newRow("letters upper") << ">?" "?-&&" << ">aa-xx; ";
        QTest::newRow("alphanumeric") << "AAa" << "nnn; ";
        // N is a mask letter to Qt but plain text here, so it comes out escaped, while # becomes
        // the digit place 9.
        QTest::newRow("literal Qt meta") << "N.#" << "\\N.9; ";
        // In the source this is backslash, #, #. The escaped # stays a literal and needs its
        // backslash in Qt too, and the second # becomes 9.
        QTest::newRow("escaped") << "\\##" << "\\#9; ";
        QTest::newRow("none") << "" << "";
    }
    void qtMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, qt);
        QCOMPARE(toQtInputMask(mask), qt);
    }

    void dateField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QDate>("date");
        // An untouched field reads as an empty string, without the slashes of the mask. As soon as
        // something is typed they count as text: 0503 below reads 05/03/.
        QTest::newRow("nothing") << "" << "" << "" << true << QDate();
        QTest::newRow("full") << "05032024" << "05/03/2024" << "05032024" << false << QDate(2024, 3, 5);
        QTest::newRow("partial") << "0503" << "05/03/" << "0503" << false << QDate();
        QTest::newRow("letters refused") << "0a5b032024" << "05/03/2024" << "05032024" << false << QDate(2024, 3, 5);
        // The mask checks digits, not the calendar: 31/02/2024 stays in the field as typed and
        // only date() comes back null.
        QTest::newRow("not a day") << "31022024" << "31/02/2024" << "31022024" << false << QDate();
    }
    void dateField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, digits);
        QFETCH(bool, blank);
        QFETCH(QDate, date);
        MaskedEdit edit(kDateMask);
        // Typing goes in at the cursor, so it is put on the first place of the mask before the
        // keys are sent.
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, typed);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.digits(), digits);
        QCOMPARE(edit.isBlank(), blank);
        QCOMPARE(edit.date(), date);
        QCOMPARE(edit.maxLength(), 10);       // selection of the whole mask
    }

    void setTextAndDate()
    {
        MaskedEdit edit(kDateMask);
        edit.setText("05/03/2024");
        QCOMPARE(edit.text(), "05/03/2024");
        // Bare digits are spread around the separators, so both spellings of a date can be set.
        edit.setText("06042025");
        QCOMPARE(edit.text(), "06/04/2025");
        edit.setDate(QDate(2023, 12, 31));
        QCOMPARE(edit.text(), "31/12/2023");
        edit.setDate(QDate());
        QVERIFY(edit.isBlank());
        QCOMPARE(edit.text(), QString());
        edit.setText("01012020");
        edit.setMask(kCnpjMask);   // a new mask keeps what fits
        QCOMPARE(edit.mask(), QString(kCnpjMask));
        QCOMPARE(edit.maxLength(), 14);
    }

    // The mask has 14 digit places and no separators, so the dots, slash and dash typed are
    // refused and 13 digits remain. Without a mask the length limit does the cutting, and blank
    // simply means empty.
    void cnpjAndPlain()
    {
        MaskedEdit cnpj(kCnpjMask);
        cnpj.setCursorPosition(0);
        QTest::keyClicks(&cnpj, "12.345.678/0001-9");
        QCOMPARE(cnpj.digits(), "1234567800019");
        QCOMPARE(cnpj.text(), "1234567800019");

        MaskedEdit plain;
        plain.setMaxLength(5);
        QTest::keyClicks(&plain, "abcdefg");
        QCOMPARE(plain.text(), "abcde");
        QVERIFY(!plain.isBlank());
        plain.clear();
        QVERIFY(plain.isBlank());
    }

    // Control characters never enter a field, whichever way they come; the
    // rest of the entry does, and the cursor stays after it.
    void controlCharactersNeverEnter_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("how");      // insert, paste, set
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        // Built character by character, since a conversion from a plain C string would end at the
        // NUL and lose the c. The value has four characters, three of which may remain.
        const QString nul = QString(u'a') + u'b' + QChar(0) + u'c';
        // Three ways in times four entries give twelve rows, and the way is part of the row name,
        // so a failure tells which path let a character through.
        for (const char* how : {"insert", "paste", "set"}) {
            QTest::addRow("plain, NUL, %s", how) << "" << how << nul << "abc";
            QTest::addRow("plain, tab, %s", how) << "" << how << "\t" << "";
            // Besides CR and LF this covers the Unicode line separator and the next-line control,
            // so a filter for ASCII controls alone would fail here.
            QTest::addRow("plain, line breaks, %s", how) << "" << how << "x\r\ny\u2028z\u0085" << "xyz";
            QTest::addRow("masked, NUL, %s", how) << ">AAAA" << how << nul << "ABC";
        }
    }

    void controlCharactersNeverEnter()
    {
        QFETCH(QString, mask);
        QFETCH(QString, how);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        MaskedEdit edit(mask);
        edit.setCursorPosition(0);
        if (how == "insert") {
            edit.insert(entry);
        } else if (how == "paste") {
            QApplication::clipboard()->setText(entry);
            edit.paste();
        } else {
            edit.setText(entry);
        }
        QCOMPARE(edit.text(), text);
        // The masked rows also turn letters to upper case, so the bare filter, which leaves abc as
        // it is, can be compared with the expected text only when there is no mask.
        if (mask.isEmpty()) {
            QCOMPARE(WithoutControlCharacters(entry), text);
            if (how != "set")
                QCOMPARE(edit.cursorPosition(), int(text.size()));
        }
    }

    // A fitted field asks for the room its widest text needs in its own font,
    // and follows a font change; an unfitted one keeps QLineEdit's sizes.
    void fitsItsContent()
    {
        MaskedEdit date(kDateMask);
        QCOMPARE(date.widestMaskText(), "00/00/0000");
        // Having a mask does not change the size by itself; fitToContent has to be called.
        QCOMPARE(date.sizeHint(), QLineEdit().sizeHint());
        date.fitToContent();
        // Called without samples, the field takes the widest text of its mask as the only one.
        QCOMPARE(date.contentSamples(), QStringList{"00/00/0000"});

        MaskedEdit code;
        code.fitToContent({"ZZZZZZZZZZZZZZZ", "ABC"});
        const int small = code.sizeHint().width();
        // The comparison is strict because the frame and margins need room besides the text.
        QVERIFY(small > code.fontMetrics().horizontalAdvance("ZZZZZZZZZZZZZZZ"));
        QCOMPARE(code.minimumSizeHint().width(), small);
        QFont larger = code.font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        code.setFont(larger);
        // The metrics are read again after setFont, so a width kept from the smaller font would
        // fail.
        QVERIFY(code.sizeHint().width() > code.fontMetrics().horizontalAdvance("ZZZZZZZZZZZZZZZ"));
        // The text doubles but the frame and margins need not, hence the bound of one and a half:
        // a width of 120 must grow beyond 180, not to 240.
        QVERIFY(code.sizeHint().width() > small * 3 / 2);
        QCOMPARE(code.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
};

// Widgets and the clipboard need the QApplication this main creates. The moc file is included
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMaskedEdit)
#include "tst_maskededit.moc"
