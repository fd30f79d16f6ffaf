/*
 * Shows a modal month calendar at a date field and writes the picked day back into it.
 * OpenCalendar and the free GetDate build the dialog for a caller, and the member GetDate selects
 * the start day, places the window and blocks in exec(). The arrows move the selected date itself
 * rather than only the page, and showMonth brings the page and the heading into line with it.
 * pick() is the one path that writes to the field.
 */
#include "pickers/frmCalendar.h"

#include "platform/AppLocale.h"
#include "services/ModRemonta.h"
#include "services/ModSistema.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace fin {

QPoint calendarPosition(const QRect& field, const QSize& calendar, const QRect& screen)
{
    // The inner max keeps the upper bound from falling below the lower one when the calendar is
    // wider than the screen; std::clamp is undefined for reversed bounds. Such a calendar sits at
    // the screen's left edge.
    const auto clampX = [&](int x) { return std::clamp(x, screen.left(), std::max(screen.left(), screen.right() - calendar.width() + 1)); };
    const auto clampY = [&](int y) { return std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() - calendar.height() + 1)); };
    // QRect::bottom() is the last row inside the rectangle, hence the ones. On a screen with rows
    // 0 to 1079, a field ending at row 519 and a calendar 200 high give y = 520; a field ending at
    // row 900 fails, since 900 + 200 is not below 1080.
    if (field.bottom() + calendar.height() < screen.bottom() + 1)
        return {clampX(field.left()), field.bottom() + 1};
    if (field.top() - calendar.height() >= screen.top())
        return {clampX(field.left()), field.top() - calendar.height()};
    // Neither below nor above: beside the field, on the side with room.
    const int right = field.right() + 1;
    const int x = right + calendar.width() <= screen.right() + 1 ? right : field.left() - calendar.width();
    return {std::max(x, screen.left()), clampY(field.top())};
}

QString calendarMonthText(const QDate& date)
{
    // The standalone form is the month name used without a day, which some languages inflect
    // differently.
    return programLocale().standaloneMonthName(date.month(), QLocale::LongFormat).toLower() + u' '
        + QString::number(date.year());
}

// m_field is initialised from m_caller, so m_caller must stay declared before it in the class.
frmCalendar::frmCalendar(QWidget* caller, QWidget* parent)
    : QDialog(parent), m_caller(CallerForm(caller)), m_field(FocusedField(m_caller)),
      m_month(new QCalendarWidget(this)), m_monthLabel(new QLabel(this)),
      m_prev(new QToolButton(this)), m_next(new QToolButton(this))
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(kCalendarTitle);
    setModal(true);
    m_month->setObjectName(QStringLiteral("picMonth"));
    m_month->setNavigationBarVisible(false);
    m_month->setLocale(programLocale());
    m_month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_monthLabel->setObjectName(QStringLiteral("lblMonth"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_prev->setObjectName(QStringLiteral("lblPrev"));
    m_prev->setText(QStringLiteral("<<"));
    m_next->setObjectName(QStringLiteral("lblNext"));
    m_next->setText(QStringLiteral(">>"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_prev);
    bar->addWidget(m_monthLabel, 1);
    bar->addWidget(m_next);
    auto* root = new QVBoxLayout(this);
    root->addLayout(bar);
    root->addWidget(m_month);

    // The server's date is marked when it falls in the month shown.
    m_today = GetServerDateTime().date();
    if (m_today.isValid()) {
        QTextCharFormat mark;
        mark.setFontWeight(QFont::Bold);
        mark.setForeground(Qt::red);
        m_month->setDateTextFormat(m_today, mark);
    }
    // Every press counts, the second of a double-click too (eventFilter).
    for (QToolButton* b : {m_prev, m_next}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->installEventFilter(this);
    }
    connect(m_month, &QCalendarWidget::selectionChanged, this, &frmCalendar::showMonth);
    connect(m_month, &QCalendarWidget::activated, this, [this] { pick(); });
    // Nothing has emitted selectionChanged yet, so the heading gets its first text here.
    showMonth();
}

bool frmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    // Qt delivers the second press of a double-click as MouseButtonDblClick, so both types are
    // counted: two quick clicks on ">>" move two months.
    if ((watched == m_prev || watched == m_next)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        moveMonths(watched == m_prev ? -1 : 1);
    return QDialog::eventFilter(watched, event);
}

void frmCalendar::GetDate(const QDate& start)
{
    RescaleForm(this);
    // Start day by preference: the caller's date, the server's date, the local date.
    setSelectedDate(start.isValid() ? start : m_today.isValid() ? m_today : QDate::currentDate());
    // The size must be settled before calendarPosition uses it. Without a field the window is not
    // moved.
    adjustSize();
    if (m_field) {
        const QRect field(m_field->mapToGlobal(QPoint(0, 0)), m_field->size());
        const QScreen* screen = m_field->screen();
        move(calendarPosition(field, frameGeometry().size(), screen ? screen->availableGeometry() : QRect()));
    }
    exec();
}

QDate frmCalendar::selectedDate() const
{
    return m_month->selectedDate();
}

void frmCalendar::setSelectedDate(const QDate& date)
{
    m_month->setSelectedDate(date);
    m_month->setCurrentPage(date.year(), date.month());
    // Selecting the day already selected emits no signal, so the heading is refreshed directly.
    showMonth();
}

void frmCalendar::moveMonths(int months)
{
    // QDate::addMonths shortens the day when needed and does not restore it: 31/01/2024 goes
    // forward to 29/02/2024, and back from there to 29/01/2024.
    setSelectedDate(selectedDate().addMonths(months));
}

void frmCalendar::pick()
{
    // The window closes only when the write succeeds; otherwise it stays open on the same day.
    if (LookupWriteBack(m_field, selectedDate().toString(QString::fromLatin1(kShortDateFormat))))
        accept();
}

void frmCalendar::showMonth()
{
    const QDate d = selectedDate();
    if (m_month->yearShown() != d.year() || m_month->monthShown() != d.month())
        m_month->setCurrentPage(d.year(), d.month());
    m_monthLabel->setText(calendarMonthText(d));
}

void GetDate(const QDate& start, QWidget* caller)
{
    // The dialog lives on the stack because GetDate returns only after the modal loop has ended.
    frmCalendar calendar(caller);
    calendar.GetDate(start);
}

void OpenCalendar(const LookupRequest& request)
{
    GetDate(request.date, request.caller);
}

} // namespace fin
