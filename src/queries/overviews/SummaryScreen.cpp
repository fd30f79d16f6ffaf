/*
 * Turns the rows of a summary statement into grid lines, guided by the shape that the concrete
 * screen supplies. Reading runs in two passes: rows are first converted and gathered into one line
 * per combination of level codes, then the lines are written in code order with subtotals and
 * grand totals. Each grid line also carries its raw codes as hidden values, which lineCode reads
 * back. Nothing reaches the grid before reading ends, since a later row may still add to any line.
 */
#include "queries/overviews/SummaryScreen.h"

#include "db/Cents.h"
#include "platform/Grid.h"
#include "queries/PrintContext.h"
#include "queries/overviews/OverviewKit.h"
#include "services/ModSistema.h"

#include <cmath>
#include <map>

namespace fin {

QString SummaryKeyName(const SummaryLevel& level)
{
    // lineCode builds the same name by hand, so the prefix has to change in both places.
    return QStringLiteral("cod") + level.codeField;
}

QString SummaryScreen::lineCode(int row, const QString& codeField) const
{
    // Subtotal rows carry no codes, so they answer with empty text just as an invalid row number
    // does.
    if (row < 0 || row >= model().rowCount() || model().isTotalRow(row))
        return {};
    return model().hiddenValue(row, QStringLiteral("cod") + codeField).toString();
}

QList<GridColumn> SummaryScreen::columns(const QueryContext& context) const
{
    return shape(context).columns;
}

namespace {

QString shownLevel(const SummaryLevel& l, const QString& code, const QString& name)
{
    // Date codes are held as yyyyMMdd so that text order is date order: 20240305 sorts correctly
    // and is shown as 05/03/2024.
    if (l.date)
        return code.isEmpty() ? QString() : QDate::fromString(code, QStringLiteral("yyyyMMdd")).toString(QStringLiteral("dd/MM/yyyy"));
    return l.text ? l.text(code, name) : (code + u' ' + name).trimmed();
}

struct Line {
    QStringList codes;
    QStringList names;
    QString name;
    QList<double> amounts;
    double titles = 0;
    double days = 0;
};

} // namespace

bool SummaryScreen::readAllRows(Recordset& rs, const QueryContext& context, RowFill& fill,
                                const std::function<bool(int)>& stop)
{
    m_shape = shape(context);
    const SummaryShape& s = m_shape;
    // Splitting by sign always gives two amounts, one for positive and one for negative values,
    // however many fields are read. amountColumns must then hold two columns.
    const int nAmounts = s.splitBySign ? 2 : int(s.amountFields.size());
    QList<int> codeIdx, nameIdx, amountIdx;
    for (const SummaryLevel& l : s.levels) {
        codeIdx << RowFill::field(rs, l.codeField);
        // An index of -1 marks a field the shape does not use, and is tested before each read.
        nameIdx << (l.nameField.isEmpty() ? -1 : RowFill::field(rs, l.nameField));
    }
    for (const QString& f : s.amountFields)
        amountIdx << RowFill::field(rs, f);
    const int currency = RowFill::field(rs, s.currencyField);
    const int date = s.dateField.isEmpty() ? -1 : RowFill::field(rs, s.dateField);
    const int lineName = s.nameField.isEmpty() ? -1 : RowFill::field(rs, s.nameField);
    const int titles = s.titlesField.isEmpty() ? -1 : RowFill::field(rs, s.titlesField);
    const int days = s.daysField.isEmpty() ? -1 : RowFill::field(rs, s.daysField);

    // Lines in the order of their codes, whatever the order of the parts.
    std::map<QStringList, Line> lines;
    int read = 0;
    while (rs.next()) {
        // Stopping ends the reading only; the lines gathered so far are still written.
        if (stop(read++))
            break;
        QStringList key;
        for (int i = 0; i < codeIdx.size(); ++i)
            key << (s.levels[i].date ? (rs.isNull(codeIdx[i]) ? QString() : rs.dateTime(codeIdx[i]).date().toString(QStringLiteral("yyyyMMdd")))
                                     : rs.text(codeIdx[i]).trimmed());
        Line& line = lines[key];
        // Empty amounts mean the line has just been created. Its names come from this first row,
        // and later rows with the same codes add only figures.
        if (line.amounts.isEmpty()) {
            line.codes = key;
            for (int i : nameIdx)
                line.names << (i < 0 ? QString() : rs.text(i).trimmed());
            if (lineName >= 0)
                line.name = rs.text(lineName).trimmed();
            line.amounts = QList<double>(nAmounts, 0.0);
        }
        const QString from = rs.text(currency);
        for (int a = 0; a < amountIdx.size(); ++a) {
            const double value = roundCents(rs.number(amountIdx[a]));
            // A zero needs no rate, so it cannot cause a missing-rate report.
            if (value == 0)
                continue;
            std::optional<double> converted;
            // A row with a date is converted at that day's rate; without one, the general
            // conversion applies.
            if (date >= 0 && !rs.isNull(date))
                converted = fill.convertAt(value, from, rs.dateTime(date).date());
            else
                converted = fill.convert(value, from);
            if (!converted)
                continue;   // no rate: reported once, in no line or total
            // Rows of 100 and -30 with the same codes stay apart in slots 0 and 1, and the balance
            // column shows 70.
            const int slot = s.splitBySign ? (*converted >= 0 ? 0 : 1) : a;
            line.amounts[slot] += *converted;
        }
        // Counted even when the amount had no rate, so punctuality still covers those titles.
        if (titles >= 0)
            line.titles += rs.number(titles);
        if (days >= 0)
            line.days += rs.number(days);
    }

    GridModel& m = fill.model();
    const int nTotals = int(fill.totals().size());
    QList<double> group(nAmounts, 0.0);
    QString groupCode, groupText;
    bool subtotalsShown = false;
    const auto closeGroup = [&] {
        // With a single level each line would be its own group, so no subtotal is written. A null
        // code means that no group has been opened yet.
        if (!s.subtotals || s.levels.size() < 2 || groupCode.isNull())
            return;
        const int row = m.appendTotalRow(s.subtotalCaption + groupText);
        double balance = 0;
        for (int a = 0; a < nAmounts; ++a) {
            m.setCellNumber(row, s.amountColumns[a], roundCents(group[a]));
            balance += group[a];
        }
        if (s.balanceColumn >= 0)
            m.setCellNumber(row, s.balanceColumn, roundCents(balance));
        group = QList<double>(nAmounts, 0.0);
        subtotalsShown = true;
    };
    for (auto& [key, line] : lines) {
        const QString text0 = s.levels.isEmpty() ? QString() : shownLevel(s.levels[0], line.codes[0], line.names[0]);
        // The map's order keeps equal first codes together, so a changed code ends the group. Its
        // subtotal must be appended before the next group's row begins.
        if (!s.levels.isEmpty() && line.codes[0] != groupCode) {
            closeGroup();
            groupCode = line.codes[0];
            groupText = text0;
        }
        if (!m.beginRow()) {
            ShowError(ErrorInfo{0, definition().capacityMessage, definition().formName});
            break;
        }
        for (int i = 0; i < s.levels.size(); ++i) {
            const SummaryLevel& l = s.levels[i];
            m.setText(l.column, shownLevel(l, line.codes[i], line.names[i]));
            m.setHidden(SummaryKeyName(l), line.codes[i]);
        }
        double balance = 0;
        for (int a = 0; a < nAmounts; ++a) {
            // Subtotals and totals add the rounded figure, so they agree with the lines shown:
            // 10.004 and 20.004 appear as 10.00 and 20.00 and sum to 30.00, not 30.01.
            const double v = roundCents(line.amounts[a]);
            m.setNumber(s.amountColumns[a], v);
            balance += v;
            group[a] += v;
            // An amount with no entry in amountTotals, or one beyond the totals available, is
            // shown but not totalled.
            const int total = s.amountTotals.value(a, -1);
            if (total >= 0 && total < nTotals)
                fill.add(total, v);
        }
        if (s.balanceColumn >= 0)
            m.setNumber(s.balanceColumn, roundCents(balance));
        if (s.balanceTotal >= 0 && s.balanceTotal < nTotals)
            fill.add(s.balanceTotal, roundCents(balance));
        if (s.nameColumn >= 0)
            m.setText(s.nameColumn, line.name);
        // Average days per title, so 30 days over 4 titles give 7.5. Without titles the cell stays
        // unset, which avoids a division by zero.
        if (s.punctualityColumn >= 0 && line.titles > 0)
            m.setNumber(s.punctualityColumn, line.days / line.titles);
        m.endRow();
    }
    // The last group has no following code to close it.
    closeGroup();
    setSubtotalsShown(subtotalsShown);
    return true;
}

bool SummaryScreen::printBody(PrintContext& context)
{
    return printEveryRow(context);
}

} // namespace fin
