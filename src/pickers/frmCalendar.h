#pragma once
// The month calendar of the date fields: opened beside the focused date field
// on a start date; a double-click on a day (or Enter) writes it into the field
// as "DD/MM/YYYY" and moves on; closing the window leaves the field alone.
#include "pickers/DialogConventions.h"

#include <QDate>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class QCalendarWidget;
class QLabel;
class QToolButton;

namespace fin {

inline const QString kCalendarTitle = QStringLiteral("Calendário");

// Where the calendar goes: below the field (above it when there is no room
// below), aligned with the field's left edge, moved inside `screen` and never
// over the field. All rectangles in global coordinates.
QPoint calendarPosition(const QRect& field, const QSize& calendar, const QRect& screen);
// "mmmm yyyy" in the program's language ("fevereiro 2024").
QString calendarMonthText(const QDate& date);

class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget* caller = nullptr, QWidget* parent = nullptr);

    // Selects `start` (the server's date when invalid), places the calendar at
    // the caller's focused field and shows it modally.
    void GetDate(const QDate& start);

    QDate selectedDate() const;
    void setSelectedDate(const QDate& date);
    // "<<" and ">>": one month back or forward (the 31st goes to the last day of a shorter month).
    void moveMonths(int months);
    // A double-click on the selected day: writes it into the field and closes.
    void pick();

    QCalendarWidget* month() const { return m_month; }
    QLabel* monthLabel() const { return m_monthLabel; }
    QToolButton* previousButton() const { return m_prev; }
    QToolButton* nextButton() const { return m_next; }
    QWidget* callerField() const { return m_field; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMonth();

    QWidget* m_caller;
    QWidget* m_field;
    QCalendarWidget* m_month;
    QLabel* m_monthLabel;
    QToolButton* m_prev;
    QToolButton* m_next;
    QDate m_today;
};

// The calendar over `caller` (CallerForm when null), as F2 on a date field opens it.
void GetDate(const QDate& start, QWidget* caller = nullptr);
void OpenCalendar(const LookupRequest& request);

} // namespace fin
