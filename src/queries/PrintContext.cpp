/*
 * Composes fixed-width text lines and sends them to the current print job, breaking pages as
 * needed. PrintLine and the Fit functions place text by character column; the period and range
 * functions word the selection for printing. PrintContext checks the space left before output, and
 * a new page goes through newPage(), which has the screen print its header. A missing job or a
 * page that cannot start ends the run with a DbError.
 */
#include "queries/PrintContext.h"

#include "db/Clock.h"
#include "platform/PrintJob.h"
#include "queries/ScreenLogic.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"

#include <algorithm>

namespace fin {

// ---- printed lines ------------------------------------------------------------------

PrintLine& PrintLine::at(int column, const QString& text)
{
    return fit(column, text, int(text.size()));
}

// Overwrites exactly `width` characters, cutting longer text and blanking the rest of the field:
// "abc" at column 10 with width 5 fills 10 to 12 and clears 13 and 14. A negative column counts as
// 0.
PrintLine& PrintLine::fit(int column, QStringView text, int width)
{
    column = qMax(column, 0);
    width = qMax(width, 0);
    const qsizetype end = column + width;
    if (m_text.size() < end) {
        // Room for a whole printed line at once, so that the texts placed
        // after this one do not grow the line again.
        if (m_text.capacity() < end)
            m_text.reserve(qMax<qsizetype>(end, 256));
        m_text.resize(end, u' ');
    }
    if (width == 0)
        return *this;
    const qsizetype shown = qMin<qsizetype>(text.size(), width);
    QChar* const into = m_text.data() + column;
    std::copy(text.cbegin(), text.cbegin() + shown, into);
    std::fill(into + shown, into + width, u' ');
    return *this;
}

PrintLine& PrintLine::right(int endColumn, const QString& text)
{
    // endColumn is the column of the last character: five characters ending at 20 start at 16.
    return at(endColumn - int(text.size()) + 1, text);
}

PrintLine& PrintLine::pad(int width)
{
    if (m_text.size() < width)
        m_text += QString(width - m_text.size(), u' ');
    return *this;
}

QString Fit(const QString& text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

QString FitRight(const QString& text, int width)
{
    // Keeps the end of a text that is too long, where Fit keeps its start: "12345" in width 3
    // gives "345".
    return text.right(width).rightJustified(width, u' ');
}

QString PeriodPrintLine(const QString& printedName, const QDate& lower, const QDate& upper)
{
    if (lower.isValid() && upper.isValid())
        return printedName + QStringLiteral(" DE: ") + FormatDate(lower) + QStringLiteral(" ATÉ ") + FormatDate(upper);
    if (lower.isValid())
        return printedName + QStringLiteral(" A PARTIR DE: ") + FormatDate(lower);
    if (upper.isValid())
        return printedName + QStringLiteral(" ATÉ: ") + FormatDate(upper);
    return printedName + QStringLiteral(": TODOS OS REGISTROS");
}

QString RangePrintLine(const ScreenDefinition& d, const ScreenParams& p, const QString& stem)
{
    const RangePair* r = d.range(stem);
    if (!r)
        return {};
    // No separator is added after the label, so printLabel must bring its own. An undeclared stem
    // gives an empty line.
    return r->printLabel + RangeLower(d, p, stem) + QStringLiteral(" ATÉ ") + RangeUpper(d, p, stem);
}

// ---- print context -----------------------------------------------------------------------

PrintContext::PrintContext(ScreenLogic& screen, const ScreenParams& params, QWidget* window)
    : m_screen(screen), m_params(params), m_window(window)
{
    // The server's clock, else the workstation's (GetServerDateTime has said why).
    m_time = GetServerDateTime();
    if (!m_time.isValid())
        m_time = clockNow();
}

PrintJob& PrintContext::job() const
{
    // Looked up on each call instead of being kept, so line() asks again after a page change.
    PrintJob* job = CurrentPrintJob();
    if (!job)
        throw DbError(LastPrintError());
    return *job;
}

void PrintContext::line(const QString& text)
{
    // Breaking before the line, not after it, avoids a blank last page when the text ends exactly
    // at the bottom.
    if (job().linesLeft() < 1)
        newPage();
    job().printLine(text);
}

// Call before the first line of a block that must stay together: with 2 lines left, keep(3) starts
// a new page.
void PrintContext::keep(int count)
{
    if (job().linesLeft() < count)
        newPage();
}

bool PrintContext::stopRequested()
{
    // Polled on every screen, so that the window repaints and shows its page.
    const bool stop = PollPrintRun();
    return stop && m_screen.definition().printStoppable;
}

int PrintContext::page() const
{
    return job().pageNumber();
}

void PrintContext::newPage()
{
    if (!StartPrintPage(m_window))
        throw DbError(LastPrintError());
    header();
}

void PrintContext::header()
{
    m_screen.printPageHeader(*this);
}

void PrintContext::keepHeader(const PageHeader& header)
{
    m_header = std::make_shared<const PageHeader>(header);
}

} // namespace fin
