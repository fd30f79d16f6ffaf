#pragma once
// What the result viewers share beyond their base class: reading the caller's
// fields by name, hidden fields that a caller fills, amount and date texts,
// and the print run of a viewer (page header, page breaks, end).
#include "platform/PrintJob.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace fin {

class GridModel;

// Masks of the viewers' amounts and day counts.
inline const QString kViewerAmountMask = QStringLiteral("###,###,##0.00");
inline const QString kViewerDaysMask = QStringLiteral("###,###,##0");

// Text without its trailing blanks (codes read from CHAR columns).
QString rightTrimmed(const QString& text);
// Writes `text` into a print line at `column`, over what stands there, padding the line as needed.
void place(QString& line, int column, const QString& text);
// An amount with the viewers' mask.
QString amountText(double value);

// The caller's window name (its object name: "frmGridallUnidade", "frmConRecAbc" ...).
QString CallerName(const QWidget* caller);
// The text of the caller's field of that name (line edit, masked edit, combo
// box or label), trimmed; empty when the caller has no such field.
QString CallerFieldText(const QWidget* caller, const QString& fieldName);

// A hidden field of a viewer, found by name as the callers fill it.
QLineEdit* addHiddenField(QWidget* window, const QString& name);
void setHiddenField(QWidget* window, const QString& name, const QString& value);

// A cell as a number: the number stored, else its text read by ToNumber (0 when empty).
double cellNumber(const GridModel& model, int row, int column);
// "YYYYMMDD" of a cell holding a date (empty when it holds none): the conversion date.
QString cellDay(const GridModel& model, int row, int column);

// One print run of a viewer. begin() checks the orientation, opens the job and
// prints the first page header: `companyPrefix` + SessionParams.CompanyName and
// "PÁGINA :" with the page number; `title` and "DATA :" with the date and time
// ("DD/MM/YYYY HH:MM"); a blank line, the column headings and a blank line.
// line() starts a new page with its header when the page is full; end() sends
// the job. Errors go to ShowError; every path leaves no run open.
// Between lines the run repaints the window and reads Esc (PollPrintRun): once
// the user stops it, the interruption line is printed, every later line (totals
// included) is left out, and end() sends what was printed.
class ViewerPrint {
public:
    ViewerPrint(QWidget* window, QString reportName, QString companyPrefix, QString title,
                QStringList headings, PageOrientation orientation = PageOrientation::Landscape);
    ~ViewerPrint();
    ViewerPrint(const ViewerPrint&) = delete;
    ViewerPrint& operator=(const ViewerPrint&) = delete;

    bool begin();
    void line(const QString& text = {});
    // Keeps the next `count` lines on one page.
    void keep(int count);
    bool end();
    // True once the user stopped the run (the caller may leave its loop).
    bool stopped() const { return m_stopped; }

private:
    void header();

    QWidget* m_window;
    QString m_reportName;
    QString m_companyLine;
    QString m_title;
    QStringList m_headings;
    PageOrientation m_orientation;
    QDateTime m_time;
    bool m_open = false;
    bool m_stopped = false;
};

// Text cut or blank-padded to `width` (left), or right-aligned in it.
QString FitText(const QString& text, int width);
QString FitTextRight(const QString& text, int width);

} // namespace fin
