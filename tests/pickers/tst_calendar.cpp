// The calendar: placement beside the field, month moves, the hand-back of the
// picked date and closing without a choice.
#include "pickers/DialogConventions.h"
#include "pickers/PickerRegistration.h"
#include "pickers/frmCalendar.h"
#include "platform/MaskedEdit.h"
#include "support/Fixture.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

using namespace fin;

namespace {

void whenOpen(std::function<void(frmCalendar*)> step)
{
    QTimer::singleShot(0, [step] {
        QTRY_VERIFY(qobject_cast<frmCalendar*>(QApplication::activeModalWidget()));
        QPointer<frmCalendar> calendar = qobject_cast<frmCalendar*>(QApplication::activeModalWidget());
        step(calendar);
        if (calendar && calendar->isVisible())
            calendar->reject();
    });
}

// A database whose clock can be read (the clock query reads the company table).
struct ClockDatabase : test::TempDatabase {
    ClockDatabase() { insert(QStringLiteral("EMPRESA"), {{"Codigo", "01"}, {"Nome", "Empresa"}}); }
};

} // namespace

class TestCalendar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterPickers(); }
    void placement_data();
    void placement();
    void monthMoves();
    void f2OnEmptyFieldStartsOnServerDate();
    void pickWritesTheDayAndCloseLeavesTheField();
};

void TestCalendar::placement_data()
{
    QTest::addColumn<QRect>("field");
    QTest::addColumn<QPoint>("expected");
    // Calendar 300 x 200 on a 1000 x 800 screen.
    QTest::newRow("below") << QRect(100, 100, 80, 20) << QPoint(100, 120);
    QTest::newRow("above near the bottom") << QRect(100, 700, 80, 20) << QPoint(100, 500);
    QTest::newRow("moved left at the right edge") << QRect(900, 100, 80, 20) << QPoint(700, 120);
    QTest::newRow("below, just fits") << QRect(0, 580, 80, 20) << QPoint(0, 600);
}

void TestCalendar::placement()
{
    QFETCH(QRect, field);
    QFETCH(QPoint, expected);
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 200);
    const QPoint p = calendarPosition(field, size, screen);
    QCOMPARE(p, expected);
    const QRect placed(p, size);
    QVERIFY(screen.contains(placed));
    QVERIFY(!placed.intersects(field));
    // A screen too short for above or below: beside the field, inside the screen.
    const QRect tall(400, 150, 100, 20);
    const QRect shortScreen(0, 0, 1000, 300);
    const QRect beside(calendarPosition(tall, QSize(300, 250), shortScreen), QSize(300, 250));
    QVERIFY(shortScreen.contains(beside));
    QVERIFY(!beside.intersects(tall));
}

void TestCalendar::monthMoves()
{
    ClockDatabase t;
    test::MessageRecorder messages;
    QWidget caller;
    frmCalendar calendar(&caller);
    calendar.setSelectedDate(QDate(2024, 1, 31));
    QCOMPARE(calendar.monthLabel()->text(), QStringLiteral("janeiro 2024"));
    calendar.moveMonths(1);
    QCOMPARE(calendar.selectedDate(), QDate(2024, 2, 29));
    QCOMPARE(calendar.monthLabel()->text(), QStringLiteral("fevereiro 2024"));
    QCOMPARE(calendar.month()->monthShown(), 2);
    // Each click counts: a double-click on "<<" (press, release, double-click event) moves two months.
    QTest::mouseClick(calendar.previousButton(), Qt::LeftButton);
    QTest::mouseDClick(calendar.previousButton(), Qt::LeftButton);
    QCOMPARE(calendar.selectedDate(), QDate(2023, 12, 29));
    QCOMPARE(calendar.month()->yearShown(), 2023);
    // Keys move the day; leaving the month changes the month shown.
    calendar.setSelectedDate(QDate(2024, 3, 31));
    calendar.month()->setFocus();
    QTest::keyClick(calendar.month()->findChild<QAbstractItemView*>(), Qt::Key_Right);
    QCOMPARE(calendar.selectedDate(), QDate(2024, 4, 1));
    QCOMPARE(calendar.monthLabel()->text(), QStringLiteral("abril 2024"));
}

void TestCalendar::f2OnEmptyFieldStartsOnServerDate()
{
    ClockDatabase t;
    test::MessageRecorder messages;
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmConRecPos"));
    auto* layout = new QVBoxLayout(&screen);
    auto* date = new MaskedEdit(QString::fromLatin1(kDateMask), &screen);
    date->setObjectName(QStringLiteral("txtDataInicial"));
    layout->addWidget(date);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    date->setFocus();
    QTRY_COMPARE(screen.focusWidget(), date);
    QDate shown;
    QRect placed;
    whenOpen([&](frmCalendar* c) {
        shown = c->selectedDate();
        placed = c->frameGeometry();
        c->reject();
    });
    QVERIFY(F2Lookup(&screen));
    QCOMPARE(shown, QDate::currentDate());
    QVERIFY(!placed.intersects(QRect(date->mapToGlobal(QPoint(0, 0)), date->size())));
    QVERIFY(date->isBlank());
}

void TestCalendar::pickWritesTheDayAndCloseLeavesTheField()
{
    ClockDatabase t;
    test::MessageRecorder messages;
    QWidget screen;
    screen.setObjectName(QStringLiteral("frmConRecPos"));
    auto* layout = new QVBoxLayout(&screen);
    auto* date = new MaskedEdit(QString::fromLatin1(kDateMask), &screen);
    date->setObjectName(QStringLiteral("txtDataFinal"));
    auto* next = new QLineEdit(&screen);
    layout->addWidget(date);
    layout->addWidget(next);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    date->setText(QStringLiteral("31/01/2024"));
    date->setFocus();
    QTRY_COMPARE(screen.focusWidget(), date);

    // Closed without a choice: the text stays.
    whenOpen([](frmCalendar* c) { c->close(); });
    QVERIFY(F2Lookup(&screen));
    QCOMPARE(date->text(), QStringLiteral("31/01/2024"));

    // ">>" then a double-click on a day of February.
    whenOpen([](frmCalendar* c) {
        QCOMPARE(c->selectedDate(), QDate(2024, 1, 31));
        QTest::mouseClick(c->nextButton(), Qt::LeftButton);
        c->setSelectedDate(QDate(2024, 2, 14));
        c->pick();
    });
    QVERIFY(F2Lookup(&screen));
    QCOMPARE(date->text(), QStringLiteral("14/02/2024"));
    QTRY_COMPARE(screen.focusWidget(), next);
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
