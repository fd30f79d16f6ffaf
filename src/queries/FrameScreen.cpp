/*
 * Composes printed lines by column and drives the print run common to the screens. print() settles
 * the parameters, starts the first page and hands a PrintContext to the derived screen's
 * printBody(), which sends its lines through it; a full page calls back into printPageHeader().
 * Totals or the interruption line close the run before EndPrint(). A printing failure deep in the
 * body travels as a DbError up to print(), which shows it.
 */
#include "queries/FrameScreen.h"

#include "platform/Messages.h"
#include "platform/PrintJob.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/SessionParams.h"

namespace fin {

// ---- printed lines ------------------------------------------------------------------

PrintLine& PrintLine::at(int column, const QString& text)
{
    // A negative column becomes 0. Otherwise the line is padded up to the column and the text
    // replaces as many characters as it is long, leaving what follows in place.
    column = qMax(column, 0);
    if (m_text.size() < column)
        m_text += QString(column - m_text.size(), u' ');
    m_text = m_text.left(column) + text + m_text.mid(column + text.size());
    return *this;
}

PrintLine& PrintLine::right(int endColumn, const QString& text)
{
    // Columns count from 0 and endColumn is included: 8 characters ending at 79 start at 79 - 8 +
    // 1 = 72. A text too long for the space starts at 0 and runs past endColumn.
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
    // Cuts from the left, unlike Fit(): "12345" in width 3 gives "345" here and "123" there.
    return text.right(width).rightJustified(width, u' ');
}

QString PeriodPrintLine(const QString& printedName, const QDate& lower, const QDate& upper)
{
    // An invalid date stands for an open end of the period.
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
    return r->printLabel + RangeLower(d, p, stem) + QStringLiteral(" ATÉ ") + RangeUpper(d, p, stem);
}

// ---- print context -----------------------------------------------------------------------

PrintContext::PrintContext(ScreenLogic& screen, const ScreenParams& params, QWidget* window)
    : m_screen(screen), m_params(params), m_window(window)
{
    // The server's clock, else the workstation's (GetServerDateTime has said why).
    m_time = GetServerDateTime();
    if (!m_time.isValid())
        m_time = QDateTime::currentDateTime();
}

PrintJob& PrintContext::job() const
{
    // Looked up on each call instead of being kept, and thrown as a DbError when there is none, so
    // callers can use the reference without a test.
    PrintJob* job = CurrentPrintJob();
    if (!job)
        throw DbError(LastPrintError());
    return *job;
}

void PrintContext::line(const QString& text)
{
    if (job().linesLeft() < 1)
        newPage();
    job().printLine(text);
}

void PrintContext::keep(int count)
{
    // Only the space left is compared; a count larger than a whole page still starts just one new
    // page.
    if (job().linesLeft() < count)
        newPage();
}

bool PrintContext::stopRequested()
{
    // Polled on every screen, so that the window repaints and shows its page.
    const bool stop = PollPrintRun();
    // On a screen that is not stoppable the request is dropped and the run goes on.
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

// ---- the screen ---------------------------------------------------------------------------

ScreenLogic::ScreenLogic(ScreenDefinition definition) : m_def(std::move(definition))
{
    // Reads m_def, not the argument, which has been moved from by now.
    m_params = DefaultParams(m_def);
}

ScreenLogic::~ScreenLogic() = default;

QString ScreenLogic::caption() const
{
    return ScreenCaption(m_def.title);
}

void ScreenLogic::load()
{
    // Unlike clear(), this leaves the captured parameters and hasRun() as they are.
    m_params = DefaultParams(m_def);
}

void ScreenLogic::clear()
{
    m_params = DefaultParams(m_def);
    forgetRun();
}

QString ScreenLogic::checkParams(const ScreenParams& params) const
{
    return CheckParams(m_def, params);
}

QString ScreenLogic::basisCaption() const
{
    const DateBasis* b = basis(m_params);
    return b ? b->caption : QString();
}

const ScreenParams* ScreenLogic::printParams()
{
    const QString message = check();
    if (!message.isEmpty()) {
        showMessage(message, MsgIcon::Warning);
        return nullptr;
    }
    // The run reads this copy, so a change to the fields while printing does not reach the later
    // pages' headers.
    m_printed = m_params;
    return &m_printed;
}

bool ScreenLogic::print()
{
    if (!CheckPrinterOrientation(m_def.orientation))
        return false;
    const ScreenParams* params = printParams();
    if (!params)
        return false;
    // The PDF and the printer's queue show the printed title.
    const QString title = printTitle(*params).trimmed();
    SetPrintReportName(title.isEmpty() ? m_def.title : title);
    // Buttons come back and an unfinished run is abandoned on every way out.
    BusyOperation busy(m_window);
    // Declared after `busy`, so it is destroyed first: an unfinished run is abandoned before the
    // buttons come back.
    PrintRunGuard guard;
    try {
        // The first page is started here directly, because newPage() would throw and needs a
        // context; its header is printed once the context exists.
        if (!StartPrintPage(m_window)) {
            ShowError(LastPrintError());
            return false;
        }
        PrintContext context(*this, *params, m_window);
        context.header();
        const bool finished = printBody(context);
        if (finished)
            printTotals(context);
        else
            context.line(framemsg::PrintStopped);
        // A stopped run is closed as well, so the pages printed so far end with the interruption
        // line, yet print() returns false.
        if (!EndPrint()) {
            ShowError(LastPrintError());
            return false;
        }
        return finished;
    } catch (const DbError& e) {
        ShowError(e);
        return false;
    }
}

QString ScreenLogic::printTitle(const ScreenParams&) const
{
    return m_def.reportTitle;
}

QStringList ScreenLogic::parameterLines(const ScreenParams& params) const
{
    QStringList lines;
    if (m_def.period) {
        const DateBasis* b = basis(params);
        // Without a chosen basis the period is printed under its frame caption in capitals.
        lines << PeriodPrintLine(b ? b->printedName : m_def.period->frameCaption.toUpper(),
                                 params.date(m_def.period->lowerField), params.date(m_def.period->upperField));
    }
    for (const RangePair& r : m_def.ranges)
        if (!r.printLabel.isEmpty())
            lines << RangePrintLine(m_def, params, r.stem);
    if (m_def.currency && !m_def.currency->printLabel.isEmpty())
        lines << m_def.currency->printLabel + params.code(m_def.currency->field);
    return lines;
}

QStringList ScreenLogic::columnHeadings(const ScreenParams&) const
{
    return {};
}

void ScreenLogic::printPageHeader(PrintContext& context)
{
    PrintJob& job = context.job();
    // The last column counted from 0: with 80 columns per line, the page number and date end at
    // 79.
    const int margin = job.columnsPerLine() - 1;
    const ScreenParams& params = context.params();
    // The header writes to the job itself: context.line() on a full page would call newPage(),
    // which prints the header again.
    job.printLine(PrintLine(session().CompanyName)
                      .right(margin, QStringLiteral("PÁGINA : ") + FormatNumber(job.pageNumber(), QStringLiteral("#,###"))));
    job.printLine(PrintLine(printTitle(params))
                      .right(margin, QStringLiteral("DATA : ") + FormatDate(context.time(), QStringLiteral("DD/MM/YYYY HH:MM"))));
    job.printLine();
    for (const QString& l : parameterLines(params))
        job.printLine(l);
    job.printLine();
    for (const QString& l : columnHeadings(params))
        job.printLine(l);
}

void ScreenLogic::printTotals(PrintContext& context)
{
    const QList<double> values = printTotalsValues();
    PrintLine line(framemsg::GrandTotal);
    // A total for which the screen gives no value prints as 0, since value() returns a default
    // beyond the list's end.
    for (int i = 0; i < m_def.totals.size(); ++i)
        line.right(totalPrintEnd(i), FormatNumber(values.value(i), m_def.totals[i].mask));
    // Two lines are reserved so that the blank line and the totals stay on the same page.
    context.keep(2);
    context.line();
    context.line(line);
}

} // namespace fin
