#pragma once
// The row reader of a column table: each column's reader resolved once per
// run (field indexes, grid column or hidden key, total), then one switch per
// cell and row; texts reach the grid as views of the engine's bytes.
#include "queries/ColumnTable.h"
#include "queries/RowFill.h"

#include "db/Cents.h"
#include "platform/Grid.h"

#include <QStringList>
#include <QVarLengthArray>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fin {

namespace tablereader {

// Codes are shown without their blank padding: a view of the field's bytes, no text built.
inline QUtf8StringView chopped(QUtf8StringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text.data()[n - 1] == ' ')
        --n;
    return text.first(n);
}

} // namespace tablereader

// Each column's reader resolved once per run: field indexes, grid column or
// hidden key, the total it feeds. The row loop then switches on the reader
// kind; texts go to the grid as views of the engine's bytes.
class TableReader {
    static QUtf8StringView chopped(QUtf8StringView text) { return tablereader::chopped(text); }

public:
    // What one cell does, decided once per run: shown or kept with the row.
    enum class Op : quint8 { Text, HiddenText, Joined, Date, Number, HiddenNumber, Amount, HiddenAmount, Raw, HiddenRaw };
    struct Cell {
        Op op = Op::Text;
        ColumnRead read = ColumnRead::Text;
        int field = -1, field2 = -1;
        int target = -1;          // the grid column, or the hidden key
        int column = -1;          // the grid column; -1 for a hidden value
        int total = -1;
        QString emptyText;        // Date: shown when the field is NULL
    };
    // A row colour by a date or a flag, applied after the cells.
    struct Color {
        int field = -1, openField = -1;   // the column's field (a date or the flag)
        QColor before, from;
        std::string flag;         // WhenFlag: the field's bytes that colour the row; empty: by date
    };


    void resolve(const ColumnTable& table, const Recordset& rs, GridModel& model)
    {
        m_cells.clear();
        m_colors.clear();
        m_cells.reserve(size_t(table.columns.size()));
        int shown = 0;
        for (const ScreenColumn& c : table.columns) {
            Cell cell;
            cell.read = c.read;
            cell.field = RowFill::field(rs, c.field);
            if (c.read == ColumnRead::Joined)
                cell.field2 = RowFill::field(rs, c.joinField);
            if (c.hidden)
                cell.target = model.hiddenKey(c.title);
            else
                cell.target = cell.column = shown++;
            cell.total = c.total;
            cell.emptyText = c.emptyText;
            const bool h = c.hidden;
            switch (c.read) {
            case ColumnRead::Text: cell.op = h ? Op::HiddenText : Op::Text; break;
            case ColumnRead::Joined: cell.op = Op::Joined; break;
            case ColumnRead::Date: cell.op = Op::Date; break;
            case ColumnRead::Integer:
            case ColumnRead::Number: cell.op = h ? Op::HiddenNumber : Op::Number; break;
            case ColumnRead::Amount: cell.op = h ? Op::HiddenAmount : Op::Amount; break;
            case ColumnRead::RawAmount: cell.op = h ? Op::HiddenRaw : Op::Raw; break;
            }
            if (c.color.kind == ColorRule::Kind::ByDate)
                m_colors.push_back({cell.field, RowFill::field(rs, c.color.openField), c.color.before, c.color.from, {}});
            else if (c.color.kind == ColorRule::Kind::WhenFlag)
                m_colors.push_back({cell.field, -1, {}, c.color.from, c.color.flag.trimmed().toStdString()});
            m_cells.push_back(cell);
        }
        m_currencyField = table.currencyField.isEmpty() ? -1 : RowFill::field(rs, table.currencyField);
        m_conversion = table.conversion;
        m_conversionField = table.conversion == ConversionDate::Query ? -1 : RowFill::field(rs, table.conversionField);
        m_conversionFallback = m_conversionField < 0 || table.conversionFallback.isEmpty()
                                   ? -1 : RowFill::field(rs, table.conversionFallback);
        m_currencyBytes.clear();
        m_currency = QString();
        m_levelFields.clear();
        m_levelBytes.assign(size_t(table.levels.size()), std::string());
        m_keys = QStringList(table.levels.size());
        for (const SubtotalLevel& level : table.levels)
            m_levelFields.push_back(RowFill::field(rs, level.field));
        m_amountCells.clear();
        for (size_t i = 0; i < m_cells.size(); ++i)
            if ((m_cells[i].op == Op::Amount || m_cells[i].op == Op::HiddenAmount) && m_cells[i].total >= 0)
                m_amountCells.push_back(int(i));
        m_amounts = QList<std::optional<double>>(qsizetype(m_amountCells.size()));
        m_groupFields.clear();
        m_groupDays.clear();
        for (const QString& field : table.groupBy) {
            m_groupFields.push_back(RowFill::field(rs, field));
            bool day = false;
            for (const ScreenColumn& c : table.columns)
                day = day || (c.read == ColumnRead::Date && c.field.compare(field, Qt::CaseInsensitive) == 0);
            m_groupDays.push_back(day);
        }
    }

    // The row's grouping key (ColumnTable::groupBy): the fields' bytes without
    // their blank padding, each closed by a byte no text holds; a date column's
    // field by its day, so that times of one day make one key.
    const std::string& groupKey(const Recordset& rs)
    {
        m_groupKey.clear();
        for (size_t i = 0; i < m_groupFields.size(); ++i) {
            const int f = m_groupFields[i];
            if (rs.isNull(f)) {
                m_groupKey += '\x01';
            } else if (m_groupDays[i]) {
                const std::optional<double> serial = rs.daySerial(f);
                m_groupKey += std::to_string(serial ? qint64(std::floor(*serial)) : 0);
            } else {
                const QUtf8StringView v = chopped(rs.utf8(f));
                m_groupKey.append(v.data(), size_t(v.size()));
            }
            m_groupKey += '\0';
        }
        return m_groupKey;
    }

    // A later row of a key already on the grid: its amounts, converted as read()
    // converts them, added to the cells of grid row `row` and to the totals.
    void addTo(int row, const Recordset& rs, RowFill& fill)
    {
        GridModel& m = fill.model();
        readCurrency(rs);
        const QDate day = conversionDay(rs);
        for (const Cell& c : m_cells) {
            std::optional<double> amount;
            switch (c.op) {
            case Op::Amount:
            case Op::HiddenAmount:
                amount = converted(rs, fill, c, day);
                fill.add(c.total, amount);
                break;
            case Op::Raw:
            case Op::HiddenRaw:
                amount = roundCents(rs.number(c.field));
                break;
            default:
                continue;
            }
            if (!amount)
                continue;
            if (c.column >= 0)
                m.setCellNumber(row, c.column, roundCents(m.cellValue(row, c.column).toDouble() + *amount));
            else
                m.setHiddenValue(row, c.target, roundCents(m.hiddenValue(row, c.target).toDouble() + *amount));
        }
    }

    // The grid columns of the amounts the subtotals add, in the engine's order
    // (-1 for a hidden amount: added, not shown).
    QList<int> amountColumns() const
    {
        QList<int> columns;
        for (int i : m_amountCells)
            columns << m_cells[size_t(i)].column;
        return columns;
    }
    // The position in the engine's order of the totalled amount read from
    // table column `tableIndex`; -1 when it is none.
    int amountPosition(int tableIndex) const
    {
        for (size_t i = 0; i < m_amountCells.size(); ++i)
            if (m_amountCells[i] == tableIndex)
                return int(i);
        return -1;
    }

    // The row's level keys (rebuilt only when their bytes change) and its
    // converted amounts, for the level-break engine before the row is added.
    const QStringList& keys(const Recordset& rs)
    {
        for (size_t i = 0; i < m_levelFields.size(); ++i) {
            const QUtf8StringView v = chopped(rs.utf8(m_levelFields[i]));
            if (std::string_view(v.data(), size_t(v.size())) != m_levelBytes[i]) {
                m_levelBytes[i].assign(v.data(), size_t(v.size()));
                m_keys[qsizetype(i)] = QString::fromUtf8(v.data(), v.size());
            }
        }
        return m_keys;
    }

    const QList<std::optional<double>>& amounts(const Recordset& rs, RowFill& fill)
    {
        readCurrency(rs);
        const QDate day = conversionDay(rs);
        for (size_t i = 0; i < m_amountCells.size(); ++i)
            m_amounts[qsizetype(i)] = converted(rs, fill, m_cells[size_t(m_amountCells[i])], day);
        return m_amounts;
    }

    void read(const Recordset& rs, RowFill& fill)
    {
        GridModel& m = fill.model();
        readCurrency(rs);
        const QDate day = conversionDay(rs);
        for (const Cell& c : m_cells) {
            switch (c.op) {
            case Op::Text:
                m.setTextUtf8(c.target, chopped(rs.utf8(c.field)));
                break;
            case Op::HiddenText:
                m.setHiddenUtf8(c.target, chopped(rs.utf8(c.field)));
                break;
            case Op::Joined:
                joined(m, c.target, rs.utf8(c.field), rs.utf8(c.field2));
                break;
            case Op::Date:
                if (!c.emptyText.isEmpty() && !rs.daySerial(c.field))
                    m.setText(c.target, c.emptyText);
                else
                    fill.setDate(c.target, rs, c.field);
                break;
            case Op::Number:
                if (!rs.isNull(c.field))
                    m.setNumber(c.target, rs.number(c.field));
                break;
            case Op::HiddenNumber:
                if (!rs.isNull(c.field))
                    m.setHiddenNumber(c.target, rs.number(c.field));
                break;
            case Op::Amount: {
                const std::optional<double> amount = converted(rs, fill, c, day);
                fill.setAmount(c.target, amount);
                fill.add(c.total, amount);
                break;
            }
            case Op::HiddenAmount: {
                const std::optional<double> amount = converted(rs, fill, c, day);
                if (amount)
                    m.setHiddenNumber(c.target, *amount);
                fill.add(c.total, amount);
                break;
            }
            case Op::Raw:
                m.setNumber(c.target, roundCents(rs.number(c.field)));
                break;
            case Op::HiddenRaw:
                m.setHiddenNumber(c.target, roundCents(rs.number(c.field)));
                break;
            }
        }
        for (const Color& c : m_colors) {
            if (!c.flag.empty()) {
                const QUtf8StringView value = chopped(rs.utf8(c.field));
                if (std::string_view(value.data(), size_t(value.size())) == c.flag)
                    m.setRowColor(c.from);
            } else if (rs.isNull(c.openField)) {
                fill.colorByDate(rs, c.field, c.before, c.from);
            }
        }
    }

private:

    void readCurrency(const Recordset& rs)
    {
        if (m_currencyField < 0)
            return;
        // The currency text is made only when the rows change currency.
        const QUtf8StringView bytes = rs.utf8(m_currencyField);
        if (bytes.isEmpty() || std::string_view(bytes.data(), size_t(bytes.size())) != m_currencyBytes) {
            m_currency = rs.text(m_currencyField);
            m_currencyBytes.assign(bytes.data(), size_t(bytes.size()));
        }
    }

    QDate conversionDay(const Recordset& rs) const
    {
        if (m_conversionField < 0)
            return {};
        std::optional<double> serial = rs.daySerial(m_conversionField);
        if (!serial && m_conversionFallback >= 0)
            serial = rs.daySerial(m_conversionFallback);
        if (!serial)
            return {};
        const QDate day = QDate(1899, 12, 30).addDays(qint64(std::floor(*serial)));
        if (m_conversion == ConversionDate::MonthStart)
            return QDate(day.year(), day.month(), 1);
        return m_conversion == ConversionDate::MonthEnd ? QDate(day.year(), day.month(), day.daysInMonth()) : day;
    }

    // Amounts to their cents as the servers' decimals give them (a sum of doubles may not).
    std::optional<double> converted(const Recordset& rs, RowFill& fill, const Cell& c, const QDate& day) const
    {
        const double value = roundCents(rs.number(c.field));
        if (m_currencyField < 0)
            return value;
        return day.isValid() ? fill.convertAt(value, m_currency, day) : fill.convert(value, m_currency);
    }

    // A cell of two fields: both without padding, a blank between them when neither is empty.
    static void joined(GridModel& m, int column, QUtf8StringView a, QUtf8StringView b)
    {
        const QUtf8StringView x = chopped(a), y = chopped(b);
        if (x.isEmpty() || y.isEmpty())
            return m.setTextUtf8(column, x.isEmpty() ? y : x);
        QVarLengthArray<char, 64> both;
        both.append(x.data(), x.size());
        both.append(' ');
        both.append(y.data(), y.size());
        m.setTextUtf8(column, QUtf8StringView(both.data(), both.size()));
    }

    std::vector<Cell> m_cells;
    std::vector<Color> m_colors;
    int m_currencyField = -1;
    int m_conversionField = -1;
    int m_conversionFallback = -1;
    ConversionDate m_conversion = ConversionDate::Query;
    std::string m_currencyBytes;
    QString m_currency;
    std::vector<int> m_levelFields;
    std::vector<std::string> m_levelBytes;
    QStringList m_keys;
    std::vector<int> m_amountCells;           // indexes into m_cells of the totalled amounts
    QList<std::optional<double>> m_amounts;
    std::vector<int> m_groupFields;
    std::vector<bool> m_groupDays;
    std::string m_groupKey;
};

} // namespace fin
