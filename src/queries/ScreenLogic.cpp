/*
 * Holds a screen's parameter values and drives its print run, leaving the detail lines and the
 * totals' values to derived classes. print() takes its parameters from printParams(), opens the
 * page, and sends header, body and totals through one PrintContext before EndPrint(). The title,
 * parameter lines and headings are virtual and get the run's parameters as an argument, so
 * overrides should read that argument and not the panel's current values.
 */
#include "queries/ScreenLogic.h"

#include "platform/Messages.h"
#include "platform/PrintJob.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModSistema.h"
#include "services/ModSistemaPrint.h"
#include "services/SessionParams.h"

namespace fin {

// ---- the screen ---------------------------------------------------------------------------

ScreenLogic::ScreenLogic(ScreenDefinition definition) : m_def(std::move(definition))
{
    // Built from m_def because the argument has already been moved from.
    m_params = DefaultParams(m_def);
}

ScreenLogic::~ScreenLogic() = default;

QString ScreenLogic::caption() const
{
    return ScreenCaption(m_def.title);
}

void ScreenLogic::load()
{
    // Unlike clear(), this leaves the captured values of the last run in place.
    m_params = DefaultParams(m_def);
}

void ScreenLogic::clear()
{
    m_params = DefaultParams(m_def);
    forgetRun();
}

QString ScreenLogic::checkParams(const ScreenParams& params) const
{
    // m_failedField is mutable so that this const check can fill it; check() empties it first, a
    // direct call does not.
    return CheckParams(m_def, params, &m_failedField);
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
    // The run works on this member copy, so later writes to m_params do not reach it, and the
    // returned pointer outlives the call.
    m_printed = m_params;
    return &m_printed;
}

bool ScreenLogic::print()
{
    // One print run at a time: a request while one runs says so (when the
    // screen has the words) and prints nothing.
    if (m_printing) {
        if (!m_def.printBusyMessage.isEmpty())
            showMessage(m_def.printBusyMessage, MsgIcon::Information, {}, m_window);
        return false;
    }
    m_printing = true;
    // Lowers the flag on every return and on exceptions; without it one failed run would block all
    // later ones.
    const struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_printing};
    if (!CheckPrinterOrientation(m_def.orientation))
        return false;
    const ScreenParams* params = printParams();
    if (!params)
        return false;
    // The PDF and the printer's queue show the printed title.
    const QString title = printTitle(*params).trimmed();
    // A title of blanks only falls back to the definition's title.
    SetPrintReportName(title.isEmpty() ? m_def.title : title);
    // Buttons come back and an unfinished run is abandoned on every way out.
    BusyOperation busy(m_window);
    PrintRunGuard guard;
    try {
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
        // A stopped run is closed here too, so its interruption line is part of the document.
        if (!EndPrint()) {
            ShowError(LastPrintError());
            return false;
        }
        return finished;
    } catch (const DbError& e) {
        // Only database errors end here; other exceptions reach the caller after the guards have
        // unwound.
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
        // Without a date basis the line is labelled with the period's frame caption in capitals.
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
    if (const PageHeader* kept = context.keptHeader()) {
        PrintPageHeader(context.job(), *kept);
        return;
    }
    const ScreenParams& params = context.params();
    PageHeader header{session().CompanyName, printTitle(params), context.time(), parameterLines(params),
                      columnHeadings(params)};
    // Set before the header is kept, so that later pages reusing it number alike.
    header.pageNumber = m_def.pageNumbers;
    if (m_def.fixedPageHeader)
        context.keepHeader(header);
    PrintPageHeader(context.job(), header);
}

void ScreenLogic::printTotals(PrintContext& context)
{
    if (m_def.grandTotalCaption.isEmpty())
        return;
    const QList<double> values = printTotalsValues();
    PrintLine line(m_def.grandTotalCaption);
    // value(i) yields 0 when the derived class returns fewer values than the definition has
    // totals.
    for (int i = 0; i < m_def.totals.size(); ++i)
        line.right(totalPrintEnd(i), FormatNumber(values.value(i), m_def.totals[i].mask));
    // The 2 matches the two line() calls below; change them together.
    context.keep(2);
    context.line();
    context.line(line);
}

} // namespace fin
