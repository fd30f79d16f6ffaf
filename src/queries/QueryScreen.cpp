#include "queries/QueryScreen.h"

#include "pickers/DialogConventions.h"
#include "pickers/PickerDialog.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "services/ModCMDFoc.h"
#include "services/ModFormata.h"
#include "services/ModMoeda.h"
#include "services/ModSistema.h"
#include "services/SessionParams.h"

#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fin {

namespace {

// A large statement leaves the engine's temporary data (its sort of the rows)
// freed but scattered among the grid's cells, where the C library keeps it;
// handing the free pages back keeps the process to what the grid holds.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

QString runCurrency(const ScreenDefinition& d, const ScreenParams& p)
{
    return d.currency ? p.code(d.currency->field) : session().DefaultCurrency.trimmed();
}

} // namespace

QString RowsListedText(int rows)
{
    return rows == 1 ? QStringLiteral("1 linha listada")
                     : FormatNumber(rows, QStringLiteral("#,###,###,##0")) + QStringLiteral(" linhas listadas");
}

QString QueryContext::serverDay() const
{
    return FormatDate(serverNow.date(), QStringLiteral("YYYYMMDD"));
}

// ---- conversion -----------------------------------------------------------------------

AmountConverter::AmountConverter(const QString& currency, const QDate& day)
    : m_currency(currency), m_day(FormatDate(day, QStringLiteral("YYYYMMDD")))
{
}

std::optional<double> AmountConverter::factor(const QString& source)
{
    if (source == m_lastSource && !m_lastSource.isNull())
        return m_lastFactor;
    auto it = m_factors.constFind(source);
    if (it == m_factors.constEnd())
        it = m_factors.insert(source, ConversionFactor(source, m_currency, m_day));
    m_lastSource = source;
    m_lastFactor = *it;
    return m_lastFactor;
}

std::optional<double> AmountConverter::convert(double amount, const QString& sourceCurrency)
{
    const std::optional<double> f = factor(sourceCurrency);
    if (!f)
        return std::nullopt;
    return roundCents(*f == 1.0 ? amount : amount * *f);
}

// ---- row loop --------------------------------------------------------------------------

RowFill::RowFill(GridModel& model, const QString& currency, const QDate& serverDate, int totals)
    : m_model(model), m_converter(currency, serverDate), m_serverDate(serverDate),
      m_todaySerial(toDaySerial(serverDate)), m_totals(totals, 0.0)
{
}

int RowFill::field(const Recordset& rs, const QString& alias)
{
    const int i = rs.fieldIndex(alias);
    if (i < 0)
        throw DbError(ErrorInfo{-1, QStringLiteral("Campo não encontrado: ") + alias, QStringLiteral("QueryScreen")});
    return i;
}

void RowFill::add(int total, std::optional<double> amount)
{
    if (amount && total >= 0 && total < m_totals.size())
        m_totals[total] += *amount;
}

void RowFill::setDate(int column, const Recordset& rs, int field)
{
    if (const std::optional<double> serial = rs.daySerial(field))
        m_model.setDateSerial(column, *serial);
}

void RowFill::setAmount(int column, std::optional<double> amount)
{
    if (amount)
        m_model.setNumber(column, *amount);
}

void RowFill::colorOpen(const Recordset& rs, int dueField)
{
    if (const std::optional<double> due = rs.daySerial(dueField))
        m_model.setRowColor(std::floor(*due) < m_todaySerial ? rowcolor::Overdue : rowcolor::NotDue);
}

// ---- the screen ---------------------------------------------------------------------------

QueryScreen::QueryScreen(ScreenDefinition definition)
    : ScreenLogic(std::move(definition)), m_own(std::make_unique<GridModel>()), m_model(m_own.get()),
      m_totals(this->definition().totals.size(), 0.0)
{
}

QueryScreen::~QueryScreen() = default;

void QueryScreen::useModel(GridModel* model)
{
    m_model = model ? model : m_own.get();
}

QString QueryScreen::totalText(int index) const
{
    const QString mask = index >= 0 && index < definition().totals.size() ? definition().totals[index].mask
                                                                           : QStringLiteral("###,###,##0.00");
    return FormatNumber(m_totals.value(index), mask);
}

bool QueryScreen::query()
{
    BusyOperation busy(window());
    const QString message = check();
    if (!message.isEmpty()) {
        showMessage(message, MsgIcon::Warning);
        return false;
    }
    // The clock once: conversion date and row colours of the whole run.
    const QDateTime now = GetServerDateTime();
    if (!now.isValid())
        return false;
    const ScreenParams run = params();
    const QueryContext context{definition(), run, session().dialect(), now, runCurrency(definition(), run)};
    const int totalCount = int(definition().totals.size());

    ClearRateCache();
    m_truncated = false;
    m_totals = QList<double>(totalCount, 0.0);
    try {
        m_model->setColumns(columns(context));
        m_model->setCapacity(GridCapacity());
        Recordset rs = session().db().query(statement(context));
        prepareRows(rs, context);
        RowFill fill(*m_model, context.currency, now.date(), totalCount);
        while (rs.next()) {
            if (!m_model->beginRow()) {
                m_truncated = true;
                ShowError(ErrorInfo{0, definition().capacityMessage, definition().formName});
                break;
            }
            readRow(rs, fill);
            m_model->endRow();
        }
        m_model->flush();
        m_totals = fill.totals();
        releaseFreedMemory();
    } catch (const DbError& e) {
        // A run that failed half-way shows nothing as if it were complete.
        m_model->clear();
        m_model->flush();
        m_totals = QList<double>(totalCount, 0.0);
        forgetRun();
        ShowError(e);
        return false;
    }
    capture(run);
    m_runTime = now;
    ShowStatus(window(), RowsListedText(m_model->dataRowCount()));
    return true;
}

void QueryScreen::clear()
{
    ScreenLogic::clear();
    m_model->clear();
    m_model->flush();
    m_totals = QList<double>(definition().totals.size(), 0.0);
    m_truncated = false;
}

bool QueryScreen::exportGrid()
{
    if (m_model->dataRowCount() == 0) {
        showMessage(framemsg::NoExportData, MsgIcon::Warning);
        return false;
    }
    return OpenGridExport({window(), m_model, definition().formName, definition().title});
}

bool QueryScreen::drillDown(int)
{
    return false;
}

const ScreenParams* QueryScreen::printParams()
{
    // The rows on the grid are printed with the parameters that selected them.
    return hasRun() ? &captured() : ScreenLogic::printParams();
}

bool QueryScreen::printBody(PrintContext& context)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->isTotalRow(row))
            continue;
        if (context.stopRequested())
            return false;
        printRow(row, context);
    }
    return true;
}

void QueryScreen::printRow(int row, PrintContext& context)
{
    QStringList cells;
    for (int c = 0; c < m_model->columnCount(); ++c)
        cells << m_model->cellText(row, c);
    context.line(cells.join(u' '));
}

} // namespace fin
