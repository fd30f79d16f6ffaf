// Enter on a focused button presses it, once, wherever the button is; the
// keyboard goes back to the window a dialog came from when it closes.
#include "platform/ButtonKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace fin;

class TestButtonKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        installEnterPressesButtons();
        installEnterPressesButtons();   // a second call adds no second filter: one press per key
        installFocusReturnsToOpener();
        installFocusReturnsToOpener();
    }

    void enterPressesOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoDefault");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("presses");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << true << 1;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true << 1;
        QTest::newRow("shift return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << true << 1;
        // Qt presses an auto-default button itself: still one press.
        QTest::newRow("auto-default") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << true << 1;
        QTest::newRow("disabled") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << false << 0;
        QTest::newRow("ctrl return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << true << 0;
        QTest::newRow("space still presses") << int(Qt::Key_Space) << int(Qt::NoModifier) << false << true << 1;
    }
    void enterPressesOnce()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, autoDefault);
        QFETCH(bool, enabled);
        QDialog dialog;
        auto* field = new QLineEdit(&dialog);
        auto* button = new QPushButton(QStringLiteral("&Confirma"), &dialog);
        auto* other = new QPushButton(QStringLiteral("&Fim"), &dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        layout->addWidget(button);
        layout->addWidget(other);
        button->setAutoDefault(autoDefault);
        other->setAutoDefault(false);
        button->setEnabled(enabled);
        int presses = 0, otherPresses = 0;
        connect(button, &QPushButton::clicked, this, [&] { ++presses; });
        connect(other, &QPushButton::clicked, this, [&] { ++otherPresses; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTEST(presses, "presses");
        QCOMPARE(otherPresses, 0);
        QVERIFY(dialog.isVisible());
    }

    void toolButtonsToo()
    {
        QWidget window;
        auto* tool = new QToolButton(&window);
        int presses = 0;
        connect(tool, &QToolButton::clicked, this, [&] { ++presses; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(tool, Qt::Key_Return);
        QCOMPARE(presses, 1);
    }

    // Enter in a field is left to the field and its window.
    void fieldsKeepTheirEnter()
    {
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* box = new QCheckBox(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(box);
        int entered = 0;
        connect(field, &QLineEdit::returnPressed, this, [&] { ++entered; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(entered, 1);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isChecked());
    }

    // Without a window manager no shown window is active once a dialog has
    // gone: the dialog's own window, or the program's one window for a dialog
    // opened without a window, takes the keyboard back.
    void keyboardReturnsWhenADialogCloses_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("the dialog's window") << "window";
        QTest::newRow("no window given") << "none";
    }
    void keyboardReturnsWhenADialogCloses()
    {
        QFETCH(QString, opener);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QDialog box(opener == QLatin1String("none") ? nullptr : &window);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.hide();
        QTRY_COMPARE(QApplication::activeWindow(), &window);
    }

    // A window already active when the dialog goes keeps the keyboard.
    void anotherActiveWindowKeepsTheKeyboard()
    {
        QWidget window, other;
        window.show();
        other.show();
        QDialog box(&window);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        box.hide();
        QTest::qWait(20);
        QCOMPARE(QApplication::activeWindow(), &other);
    }
};

QTEST_MAIN(TestButtonKeys)
#include "tst_buttonkeys.moc"
