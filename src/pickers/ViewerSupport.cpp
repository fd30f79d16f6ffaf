/*
 * Gives the result viewers their text, cell and caller-field helpers, and drives a print run over
 * the current print job. A run goes from begin() through line() and keep() to end(). Two flags
 * steer it: m_open says that a job is live and must be ended or aborted, m_stopped that the user
 * broke it off.
 */
#include "pickers/ViewerSupport.h"

#include "platform/Grid.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/SessionParams.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace fin {

QString rightTrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

void place(QString& line, int column, const QString& text)
{
    if (line.size() < column)
        line = line.leftJustified(column, u' ');
    // Overwrites rather than inserts: "xy" at column 2 of "ABCDEF" gives "ABxyEF". Text reaching
    // past the old end simply lengthens the line.
    line = line.left(column) + text + line.mid(column + text.size());
}

QString amountText(double value)
{
    return FormatNumber(value, kViewerAmountMask);
}

QString CallerName(const QWidget* caller)
{
    return caller ? caller->objectName() : QString();
}

QString CallerFieldText(const QWidget* caller, const QString& fieldName)
{
    if (!caller)
        return {};
    // A missing field gives null, which fails the three casts below and ends in the empty result.
    const QWidget* field = caller->findChild<QWidget*>(fieldName);
    if (auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text().trimmed();
    if (auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->currentText().trimmed();
    if (auto* label = qobject_cast<const QLabel*>(field))
        return label->text().trimmed();
    return {};
}

QLineEdit* addHiddenField(QWidget* window, const QString& name)
{
    auto* field = new QLineEdit(window);
    field->setObjectName(name);
    field->hide();
    return field;
}

void setHiddenField(QWidget* window, const QString& name, const QString& value)
{
    // A window without such a field is left as it is, with no error.
    if (auto* field = window->findChild<QLineEdit*>(name))
        field->setText(value);
}

double cellNumber(const GridModel& model, int row, int column)
{
    const QVariant v = model.cellValue(row, column);
    return model.cellIsNumber(row, column) ? v.toDouble() : ToNumber(v);
}

QString cellDay(const GridModel& model, int row, int column)
{
    const QVariant v = model.cellValue(row, column);
    if (v.typeId() == QMetaType::QDate)
        return FormatDate(v.toDate(), QStringLiteral("YYYYMMDD"));
    if (v.typeId() == QMetaType::QDateTime)
        return FormatDate(v.toDateTime(), QStringLiteral("YYYYMMDD"));
    return {};
}

QString FitText(const QString& text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

QString FitTextRight(const QString& text, int width)
{
    // Keeps the end of a text that is too long, where FitText keeps its start: at width 5,
    // "1234567" becomes "34567" here and "12345" there.
    return text.right(width).rightJustified(width, u' ');
}

// ---- print run --------------------------------------------------------------------

ViewerPrint::ViewerPrint(QWidget* window, QString reportName, QString companyPrefix, QString title,
                         QStringList headings, PageOrientation orientation)
    : m_window(window), m_reportName(std::move(reportName)),
      m_companyLine(std::move(companyPrefix) + session().CompanyName), m_title(std::move(title)),
      m_headings(std::move(headings)), m_orientation(orientation)
{
}

ViewerPrint::~ViewerPrint()
{
    // Covers a run left before end(), for instance by an early return of the caller.
    if (m_open)
        AbortPrint();
}

bool ViewerPrint::begin()
{
    // The PDF and the printer's queue show the printed title.
    if (!CheckPrinterOrientation(m_orientation, m_title.trimmed().isEmpty() ? m_reportName : m_title))
        return false;
    if (!StartPrintPage(m_window)) {
        ShowError(LastPrintError());
        return false;
    }
    m_open = true;
    // Read once per run, so that the header of each page shows the same time. The local clock
    // stands in when the server gives no valid time.
    m_time = GetServerDateTime();
    if (!m_time.isValid())
        m_time = QDateTime::currentDateTime();
    header();
    return true;
}

void ViewerPrint::header()
{
    PrintPageHeader(*CurrentPrintJob(), {m_companyLine, m_title, m_time, {}, m_headings, PageHeaderLayout::Viewer});
}

void ViewerPrint::keep(int count)
{
    if (!m_open || m_stopped)
        return;
    if (CurrentPrintJob()->linesLeft() < count) {
        if (!StartPrintPage(m_window)) {
            // With m_open cleared, the lines that follow are dropped and end() reports the error.
            m_open = false;
            return;
        }
        header();
    }
}

void ViewerPrint::line(const QString& text)
{
    if (!m_open || m_stopped)
        return;
    if (PollPrintRun()) {
        // The interruption line may itself need a new page, and that page can fail, hence the
        // second look at m_open.
        keep(1);
        if (m_open)
            CurrentPrintJob()->printLine(PrintInterruptedLine);
        m_stopped = true;
        return;
    }
    keep(1);
    if (m_open)
        CurrentPrintJob()->printLine(text);
}

bool ViewerPrint::end()
{
    if (!m_open) {
        ShowError(LastPrintError());
        return false;
    }
    // Cleared before EndPrint, so that the destructor does not abort a job whose end was already
    // tried.
    m_open = false;
    if (!EndPrint()) {
        ShowError(LastPrintError());
        return false;
    }
    return true;
}

} // namespace fin
