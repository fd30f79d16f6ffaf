// The grid model: typed columns, the row builder, hidden values, colours, display texts and sorting.
#include "platform/Grid.h"

#include "db/DaySerial.h"
#include "platform/Masks.h"

#include <QBrush>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QMetaObject>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace fin {

using namespace Qt::StringLiterals;

namespace {

// A cell is one 64-bit word: the bits of a double, a tag with an index into the column's text
// pool, or the empty mark. Test for empty and text before reading a cell as a number.
constexpr quint64 kTagMask = CellStore::kTagMask;
constexpr quint64 kTextTag = CellStore::kTextTag;
constexpr quint64 kEmpty = CellStore::kEmpty;

bool isText(quint64 cell) { return (cell & kTagMask) == kTextTag; }
bool isNumber(quint64 cell) { return cell != kEmpty && !isText(cell); }
quint32 textIndex(quint64 cell) { return quint32(cell); }
double number(quint64 cell) { return std::bit_cast<double>(cell); }
// NaN is never stored as a number but becomes an empty cell, which is why the date setters pass
// NAN to clear one.
quint64 numberCell(double v) { return std::isnan(v) ? kEmpty : std::bit_cast<quint64>(v); }

constexpr quint8 kTotalFlag = 1;

// A number a text column without mask shows as a whole number.
bool shownAsWhole(double v) { return v == std::trunc(v) && std::fabs(v) < 1e15; }

double daySerial(const QDate& date)
{
    return serial::make(date);
}

double daySerial(const QDateTime& dateTime)
{
    return serial::make(dateTime.date(), dateTime.time().msecsSinceStartOfDay() / 1000.0);
}

QDateTime dateTimeOf(double value)
{
    // An invalid date from the split gives a null QDateTime, which callers can test with
    // isValid().
    const serial::Stamp s = serial::split(value);
    if (!s.date.isValid())
        return {};
    return QDateTime(s.date, QTime::fromMSecsSinceStartOfDay(s.seconds * 1000));
}

QString defaultMask(CellKind kind)
{
    // Used where a column names no mask of its own. Text has none, and appendNumberText() relies
    // on that empty mask to choose its plain number form.
    switch (kind) {
    case CellKind::Number: return QStringLiteral("#,###,###,##0.00");
    case CellKind::Integer: return QStringLiteral("#,###,###,##0");
    case CellKind::Date: return QStringLiteral("DD/MM/YYYY");
    case CellKind::DateTime: return QStringLiteral("DD/MM/YYYY HH:MM");
    case CellKind::Text: break;
    }
    return {};
}

// Civil date of a day count from 1970-01-01 (proleptic Gregorian, year 0 = 1 BC).
struct Civil {
    qint64 year;
    int month, day;
};

Civil civilFromDays(qint64 z)
{
    // Moves the origin to 0000-03-01. With years starting in March the leap day comes last, so
    // month lengths follow one formula. Day 0 becomes 719468: era 4, year of era 369, day of year
    // 306, which ends as 1970-01-01.
    z += 719468;
    // An era is 400 years or 146097 days. The subtraction makes the division round down for days
    // before the origin, so doe stays within 0 to 146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February. These belong to the
    // next civil year, hence the added one in the result.
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

constexpr qint64 kSerialToUnixDays = -25569;   // 1899-12-30 counted from 1970-01-01

// A text in a typed column read as its value for sorting: Brazilian numbers and dates.
bool parseTyped(QStringView text, CellKind kind, double* out)
{
    text = text.trimmed();
    if (text.isEmpty())
        return false;
    bool ok = false;
    if (kind == CellKind::Date || kind == CellKind::DateTime) {
        const QString s = text.toString();
        // The whole text must match a format, so "15/03/2023" fails the two forms with a time and
        // is read by the last one as midnight.
        for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
            const QDateTime dt = QDateTime::fromString(s, QLatin1StringView(f));
            if (dt.isValid()) {
                *out = daySerial(dt);
                return true;
            }
        }
        return false;
    }
    QString s = text.toString();
    // The grouping dots must go before the comma turns into the decimal point: "1.234,56" becomes
    // "1234,56" and then "1234.56". In the other order the decimal point would be removed too.
    s.remove(u'.').replace(u',', u'.');
    *out = s.toDouble(&ok);
    return ok;
}

} // namespace

// ---------------------------------------------------------------- model

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Derives the parsed number mask or the date parts from the column's kind and mask. It must run
// again whenever either changes, because formatting reads only the derived fields; they are
// cleared first so that nothing of the former kind remains.
void GridModel::prepare(Column& c)
{
    const QString mask = c.def.mask.isEmpty() ? defaultMask(c.def.kind) : c.def.mask;
    c.number = {};
    c.dateFormat.clear();
    c.dateParts.clear();
    if (c.def.kind == CellKind::Date || c.def.kind == CellKind::DateTime) {
        c.dateFormat = MaskToQtDateFormat(mask);
        // The Qt form element by element, for formatting without QDateTime.
        const QString& f = c.dateFormat;
        for (qsizetype i = 0; i < f.size();) {
            const QStringView rest = QStringView(f).mid(i);
            // The order matters: "yyyy" stands before "yy", or a four-digit year would be read as
            // two short ones. The match respects case, which keeps the month "MM" apart from the
            // minute "mm".
            static const struct { QLatin1StringView token; DatePart::Kind kind; } elements[] = {
                {"yyyy"_L1, DatePart::Year}, {"yy"_L1, DatePart::Year2}, {"dd"_L1, DatePart::Day},
                {"MM"_L1, DatePart::Month}, {"HH"_L1, DatePart::Hour}, {"mm"_L1, DatePart::Minute},
                {"ss"_L1, DatePart::Second}};
            const auto* e = std::find_if(std::begin(elements), std::end(elements),
                                         [&](const auto& x) { return rest.startsWith(x.token); });
            if (e != std::end(elements)) {
                c.dateParts.push_back({e->kind, {}});
                i += e->token.size();
            } else if (f.at(i) == u'\'' && i + 2 < f.size()) {   // a quoted letter
                c.dateParts.push_back({DatePart::Literal, f.mid(i + 1, 1)});
                // Steps over the opening quote, the letter and the closing quote.
                i += 3;
            } else {
                c.dateParts.push_back({DatePart::Literal, f.mid(i, 1)});
                ++i;
            }
        }
    } else if (!mask.isEmpty())
        c.number = NumberMask::parse(mask);
}

// Starts collecting appended rows and notes how many the views already know. The queued flush()
// runs once control returns to the event loop, so a fill of thousands of rows reaches the views as
// one insertion.
void GridModel::beginBatch()
{
    if (m_batch)
        return;
    m_batch = true;
    m_announced = quint32(m_order.size());
    QMetaObject::invokeMethod(this, &GridModel::flush, Qt::QueuedConnection);
}

void GridModel::flush()
{
    // A queued call can arrive after a reset or a direct flush() has already ended the batch; it
    // then has nothing to announce.
    if (!m_batch)
        return;
    m_batch = false;
    // The rows appended since the last announcement, as one insertion at the
    // end: the views keep their current cell, selection and scroll position,
    // and a view whose visible rows are all older need not repaint them.
    if (m_order.size() > m_announced) {
        // Must be read before m_announcing is set, since rowCount() then answers with the old
        // count. With 100 rows announced and 250 stored, the insertion covers rows 100 to 249.
        const int last = rowCount() - 1;
        // Until the insertion is under way the views count the rows they know of.
        m_announcing = true;
        beginInsertRows({}, int(m_announced), last);
        m_announcing = false;
        endInsertRows();
    }
}

int GridModel::announcedRows() const
{
    // During a batch rowCount() already includes the pending rows, but signals may name only those
    // the views have been told about.
    return m_batch ? int(m_announced) : rowCount();
}

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    m_batch = false;   // the reset announces every row
    beginResetModel();
    m_columns.clear();
    for (const GridColumn& def : columns) {
        Column c{def, {}, {}, {}, {}, {}, {}};
        prepare(c);
        m_columns.push_back(std::move(c));
    }
    // Hidden keys go together with the columns, so numbers obtained from hiddenKey() before this
    // call no longer hold. clear() by contrast keeps both columns and keys.
    m_hidden.clear();
    m_order.clear();
    m_color.clear();
    m_flags.clear();
    m_palette.clear();
    m_totalRows = 0;
    m_sortColumn = -1;
    m_building = false;
    endResetModel();
}

int GridModel::addColumn(const GridColumn& def)
{
    // Pending rows are announced first, so that the row insertion and the column insertion stay
    // separate steps for the views.
    flush();
    const int at = int(m_columns.size());
    beginInsertColumns({}, at, at);
    Column c{def, {}, {}, {}, {}, {}, {}};
    // Every column holds one cell per stored row, so a late column starts with empty cells for the
    // rows already there.
    c.cells.resize(m_color.size(), kEmpty);
    prepare(c);
    m_columns.push_back(std::move(c));
    endInsertColumns();
    return at;
}

int GridModel::addColumn(const QString& title, Qt::Alignment alignment, CellKind kind, const QString& mask)
{
    return addColumn(GridColumn{title, alignment, kind, mask});
}

void GridModel::setColumnKind(int column, CellKind kind, const QString& mask)
{
    if (column < 0 || column >= cols())
        return;
    Column& c = m_columns[column];
    // Only the reading of the cells changes, not the cells: a text stays a text under a numeric
    // kind, and sort() tries to parse it.
    c.def.kind = kind;
    c.def.mask = mask;
    prepare(c);
    // With no announced row the last index would be row -1, so no signal is sent.
    if (announcedRows() > 0)
        emit dataChanged(index(0, column), index(announcedRows() - 1, column));
}

void GridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= cols())
        return;
    m_columns[column].def.alignment = alignment;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (announcedRows() > 0)
        emit dataChanged(index(0, column), index(announcedRows() - 1, column), {Qt::TextAlignmentRole});
}

void GridModel::setColumnTitle(int column, const QString& title)
{
    if (column < 0 || column >= cols())
        return;
    m_columns[column].def.title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void GridModel::setAlignByContent(bool on)
{
    // When on, cellAlignment() ignores the columns' own alignment and goes by whether each cell
    // holds a number.
    m_alignByContent = on;
    if (announcedRows() > 0 && !m_columns.empty())
        emit dataChanged(index(0, 0), index(announcedRows() - 1, columnCount() - 1), {Qt::TextAlignmentRole});
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // While flush() opens the insertion the views must still see the old count, as Qt expects the
    // new rows to appear only between the begin and end calls.
    return parent.isValid() ? 0 : int(m_announcing ? m_announced : m_order.size());
}

void GridModel::reserve(qsizetype rows)
{
    // Cells grow by blocks and need no reservation.
    const size_t n = size_t(std::max<qsizetype>(rows, 0));
    m_order.reserve(n);
    m_color.reserve(n);
    m_flags.reserve(n);
}

void GridModel::clear()
{
    m_batch = false;   // the reset announces every row
    beginResetModel();
    for (Column& c : m_columns) {
        c.cells.release();
        // The recent texts remember cells with pool indices, so they must be forgotten together
        // with the pool; a later hit would otherwise point to a text that is gone.
        c.recent.reset();
        c.pool.clear();
    }
    for (HiddenKey& k : m_hidden) {
        k.cells.release();
        k.recent.reset();
        k.pool.clear();
    }
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<quint32>().swap(m_order);
    std::vector<quint8>().swap(m_color);
    std::vector<quint8>().swap(m_flags);
    m_palette.clear();
    m_totalRows = 0;
    m_sortColumn = -1;
    m_building = false;
    endResetModel();
}

bool GridModel::beginRow()
{
    // Closes any open row first. If the grid is full, the setters that follow find no open row and
    // do nothing, instead of overwriting the last one.
    m_building = false;
    if (isFull())
        return false;
    appendRow();
    m_building = true;
    return true;
}

int GridModel::appendRow()
{
    // Must come before the row is added, because it records the row count the views know.
    beginBatch();
    // The storage row is the place in the cell, colour and flag arrays and stays the same for the
    // row's life. m_order maps shown rows to storage rows, so sorting moves only these numbers.
    const quint32 srow = quint32(m_color.size());
    for (Column& c : m_columns)
        c.cells.append(kEmpty);
    // A key without cells is left alone; hiddenSlot() fills in all rows when the key is first
    // used.
    for (HiddenKey& k : m_hidden)
        if (!k.cells.empty())
            k.cells.append(kEmpty);
    m_color.push_back(0);
    m_flags.push_back(0);
    // The new row is shown last, even if the grid was sorted before.
    m_order.push_back(srow);
    // The builder's setters stay shut for a plain appended row, which is filled by its row number;
    // beginRow() opens them afterwards.
    m_building = false;
    return rowCount() - 1;
}

void GridModel::endRow()
{
    m_building = false;
}

quint64 GridModel::textCell(const QString& text, StringPool& pool)
{
    // An empty text and a missing value are stored alike, as the empty cell.
    return text.isEmpty() ? kEmpty : (kTextTag | pool.intern(text));
}

size_t GridModel::RecentTexts::slotOf(QUtf8StringView text)
{
    // Length and the first and last bytes tell most codes apart.
    const auto* b = reinterpret_cast<const uchar*>(text.data());
    const size_t n = size_t(text.size());
    // The text must not be empty, since its last byte is read. "A1" gives 2*31 + 65*7 + 49*13 + 49
    // = 1203, which is slot 3.
    const size_t h = n * 31 + b[0] * 7 + b[n - 1] * 13 + b[n / 2];
    return h % 16;
}

size_t GridModel::RecentTexts::longSlotOf(QUtf8StringView text)
{
    // Length and the first and last eight bytes: paths and sentences that
    // differ near their end (a file's number) fall apart.
    const size_t n = size_t(text.size());
    // Eight bytes are read from each end, so the text needs at least eight; textCell() comes here
    // only for texts longer than kLength. The copy avoids unaligned reads.
    quint64 head, tail;
    std::memcpy(&head, text.data(), 8);
    std::memcpy(&tail, text.data() + n - 8, 8);
    quint64 h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    return size_t(h >> 40) % 16;
}

// Each text has two places, its slot and the slot's neighbour: two texts that
// alternate down a column and share a slot both stay.
bool GridModel::RecentTexts::find(QUtf8StringView text, size_t slot, quint64* cell) const
{
    // Flipping the lowest bit pairs slots 0 and 1, 2 and 3 and so on, so both texts of a pair look
    // in the same two places.
    for (const size_t s : {slot, slot ^ 1}) {
        const Entry& e = m_entries[s];
        // The length is compared first, so the bytes are read only for an entry of equal size.
        // Length 0xFF marks a free place.
        if (e.length == text.size() && std::memcmp(e.bytes, text.data(), size_t(text.size())) == 0) {
            *cell = e.cell;
            return true;
        }
    }
    return false;
}

void GridModel::RecentTexts::keep(QUtf8StringView text, size_t slot, quint64 cell)
{
    // The free place of the two, else the one not filled last.
    quint8& last = m_lastKept[slot / 2];   // 0 or 1: which of the pair was filled last
    // With both places of pair 6 and 7 taken and 7 filled last, last is 1 and the new text goes to
    // 6.
    const size_t s = m_entries[slot].length == 0xFF       ? slot
                     : m_entries[slot ^ 1].length == 0xFF ? slot ^ 1
                                                          : (slot & ~size_t(1)) | (last ^ 1u);
    last = quint8(s & 1);
    Entry& e = m_entries[s];
    e.length = quint8(text.size());
    std::memcpy(e.bytes, text.data(), size_t(text.size()));
    e.cell = cell;
}

bool GridModel::RecentTexts::findLong(QUtf8StringView text, size_t slot, quint64* cell) const
{
    for (const size_t s : {slot, slot ^ 1}) {
        const LongEntry& e = m_long[s];
        if (e.used && e.bytes.size() == size_t(text.size())
            && std::memcmp(e.bytes.data(), text.data(), e.bytes.size()) == 0) {
            *cell = e.cell;
            return true;
        }
    }
    return false;
}

void GridModel::RecentTexts::keepLong(QUtf8StringView text, size_t slot, quint64 cell)
{
    quint8& last = m_lastKeptLong[slot / 2];
    // The same choice of place as in keep(), with the used flag in place of the special length.
    const size_t s = !m_long[slot].used ? slot : !m_long[slot ^ 1].used ? slot ^ 1 : (slot & ~size_t(1)) | (last ^ 1u);
    last = quint8(s & 1);
    LongEntry& e = m_long[s];
    e.bytes.assign(text.data(), size_t(text.size()));
    e.cell = cell;
    e.used = true;
}

quint64 GridModel::RecentTexts::poolCell(QUtf8StringView text, StringPool& pool)
{
    // Past the limit a text is appended without searching the pool. The same text can then stand
    // there more than once, so equal cells do not follow from equal texts; compare the texts, not
    // the indices.
    return kTextTag | (pool.size() > kLookupLimit ? pool.append(text) : pool.intern(text));
}

quint64 GridModel::textCell(QUtf8StringView text, RecentTexts& recent, StringPool& pool)
{
    if (text.isEmpty())
        return kEmpty;
    quint64 cell;
    // Short and long texts have separate tables and hashes, but the same course: look among the
    // recent ones, else take a cell from the pool and remember it. Repeated values down a column
    // so skip the pool.
    if (size_t(text.size()) > RecentTexts::kLength) {
        const size_t slot = RecentTexts::longSlotOf(text);
        if (!recent.findLong(text, slot, &cell)) {
            cell = recent.poolCell(text, pool);
            recent.keepLong(text, slot, cell);
        }
        return cell;
    }
    const size_t slot = RecentTexts::slotOf(text);
    if (!recent.find(text, slot, &cell)) {
        cell = recent.poolCell(text, pool);
        recent.keep(text, slot, cell);
    }
    return cell;
}

void GridModel::putCell(quint32 srow, int column, quint64 cell)
{
    // Only stores the cell. Telling the views is left to the callers that edit shown rows.
    m_columns[column].cells.set(srow, cell);
}

void GridModel::setText(int column, const QString& text)
{
    // Works only between beginRow() and endRow(), on the last storage row; a call outside or with
    // a wrong column is ignored.
    if (m_building && column >= 0 && column < cols())
        putCell(quint32(m_color.size() - 1), column, textCell(text, m_columns[column].pool));
}

void GridModel::setTextUtf8(int column, QUtf8StringView text)
{
    if (m_building && column >= 0 && column < cols())
        putCell(quint32(m_color.size() - 1), column, textCell(text, m_columns[column].recent, m_columns[column].pool));
}

void GridModel::setNumber(int column, double value)
{
    if (m_building && column >= 0 && column < cols())
        putCell(quint32(m_color.size() - 1), column, numberCell(value));
}

void GridModel::setDate(int column, const QDate& date)
{
    // An invalid date becomes NAN and so empties the cell.
    setDateSerial(column, date.isValid() ? daySerial(date) : NAN);
}

void GridModel::setDate(int column, const QDateTime& dateTime)
{
    setDateSerial(column, dateTime.isValid() ? daySerial(dateTime) : NAN);
}

void GridModel::setDateSerial(int column, double value)
{
    // A date is stored as an ordinary number of days. Only the column's kind makes it appear and
    // sort as a date.
    setNumber(column, value);
}

void GridModel::setRowColor(const QColor& color)
{
    if (m_building)
        m_color.back() = paletteIndex(color);
}

void GridModel::setHidden(int key, const QVariant& value)
{
    if (m_building)
        putHidden(quint32(m_color.size() - 1), key, value);
}

void GridModel::setHidden(const QString& key, const QVariant& value)
{
    // Searches the keys by name on each call and creates a missing one. Loops over many rows do
    // better to fetch the number once with hiddenKey().
    setHidden(hiddenKey(key), value);
}

void GridModel::setHiddenUtf8(int key, QUtf8StringView text)
{
    if (!m_building)
        return;
    // hiddenSlot() has given the key a cell for every stored row, so the last cell belongs to the
    // row being built.
    if (HiddenKey* k = hiddenSlot(key, CellKind::Text))
        k->cells.set(k->cells.size() - 1, textCell(text, k->recent, k->pool));   // texts stay texts whatever the key's kind
}

void GridModel::setHiddenNumber(int key, double value)
{
    if (!m_building)
        return;
    // The first value settles the key's kind, so this call makes an untyped key numeric.
    HiddenKey* k = hiddenSlot(key, CellKind::Number);
    if (k && k->kind == CellKind::Text)
        putHidden(quint32(m_color.size() - 1), key, value);   // a text key keeps numbers as texts
    else if (k)
        k->cells.set(k->cells.size() - 1, numberCell(value));
}

void GridModel::setTotal(bool total)
{
    if (!m_building)
        return;
    quint8& f = m_flags.back();
    // The counter moves only when the flag really flips, so marking a row twice counts it once and
    // dataRowCount() stays right.
    if (bool(f & kTotalFlag) != total) {
        m_totalRows += total ? 1 : -1;
        f ^= kTotalFlag;
    }
}

int GridModel::appendTotalRow(const QString& firstCell)
{
    const int row = appendRow();
    // appendRow() leaves the builder shut, so it is opened by hand for the two setters and closed
    // again.
    m_building = true;
    setText(0, firstCell);
    setTotal(true);
    m_building = false;
    return row;
}

quint8 GridModel::paletteIndex(const QColor& color)
{
    // Entries are numbered from 1 because 0 means no colour; the first colour gets 1. With at most
    // 255 colours the number fits the one byte kept per row.
    if (!color.isValid())
        return 0;
    const QRgb rgb = color.rgb();
    qsizetype at = m_palette.indexOf(rgb);
    if (at < 0) {
        if (m_palette.size() >= 255)
            return 0;   // more distinct colours than a grid uses: shown without one
        m_palette.append(rgb);
        at = m_palette.size() - 1;
    }
    return quint8(at + 1);
}

// Returns the key's number and creates the key on first request. It holds no cells until a value
// is set, so merely asking for a key costs little.
int GridModel::hiddenKey(const QString& name)
{
    for (size_t i = 0; i < m_hidden.size(); ++i)
        if (m_hidden[i].name == name)
            return int(i);
    m_hidden.push_back(HiddenKey{name, CellKind::Text, false, {}, {}, {}});
    return int(m_hidden.size() - 1);
}

// The key's cells, allocated on first use; a key not yet typed takes the kind of
// its first value (none for an invalid one).
GridModel::HiddenKey* GridModel::hiddenSlot(int key, std::optional<CellKind> firstKind)
{
    // The bound stops a stray key number from creating a huge list of keys. Callers receive null
    // and drop the value.
    if (key < 0 || key > 1024)
        return nullptr;
    // Lower numbers not used so far are created too, without name or cells. The reference is taken
    // only after the list has grown.
    while (int(m_hidden.size()) <= key)
        m_hidden.push_back(HiddenKey{});
    HiddenKey& k = m_hidden[key];
    // Gives rows stored before the key's first use an empty cell, which keeps cell numbers equal
    // to storage rows.
    if (k.cells.empty())
        k.cells.resize(m_color.size(), kEmpty);
    if (!k.typed && firstKind) {
        k.typed = true;
        k.kind = *firstKind;
    }
    return &k;
}

void GridModel::putHidden(quint32 srow, int key, const QVariant& value)
{
    const int type = value.metaType().id();
    std::optional<CellKind> kind;
    // An invalid variant leaves the key untyped, so that a leading missing value does not decide
    // its kind.
    if (value.isValid()) {
        switch (type) {
        case QMetaType::Double: case QMetaType::Float: kind = CellKind::Number; break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Long: case QMetaType::Bool: kind = CellKind::Integer; break;
        case QMetaType::QDate: kind = CellKind::Date; break;
        case QMetaType::QDateTime: kind = CellKind::DateTime; break;
        default: kind = CellKind::Text; break;
        }
    }
    HiddenKey* slot = hiddenSlot(key, kind);
    if (!slot)
        return;
    HiddenKey& k = *slot;
    quint64 cell = kEmpty;
    // From here the order of the tests matters: nulls first, then dates as day serials, then
    // numbers for keys that are not text. What remains becomes text, so a string put into a
    // numeric key stays a string, and 5 put into a text key becomes "5".
    if (!value.isValid() || value.isNull())
        cell = kEmpty;
    else if (type == QMetaType::QDate)
        cell = numberCell(daySerial(value.toDate()));
    else if (type == QMetaType::QDateTime)
        cell = numberCell(daySerial(value.toDateTime()));
    else if (k.kind != CellKind::Text && type != QMetaType::QString && type != QMetaType::QByteArray
             && value.canConvert<double>())
        cell = numberCell(value.toDouble());
    else
        cell = textCell(value.toString(), k.pool);
    k.cells.set(srow, cell);
}

QVariant GridModel::hiddenCellValue(const HiddenKey& key, quint64 cell) const
{
    if (cell == kEmpty)
        return {};
    if (isText(cell))
        return key.pool.text(textIndex(cell));
    const double v = number(cell);
    switch (key.kind) {
    // The cell holds a double even for whole numbers, so it is rounded back to an integer. A bool
    // set as a hidden value also comes back this way, as 0 or 1.
    case CellKind::Integer: return qlonglong(std::llround(v));
    case CellKind::Date: return dateTimeOf(v).date();
    case CellKind::DateTime: return dateTimeOf(v);
    case CellKind::Number: case CellKind::Text: break;
    }
    return v;
}

bool GridModel::validCell(int row, int column) const
{
    // Rows still waiting to be announced count as valid, so they can be edited right after
    // appendRow().
    return row >= 0 && size_t(row) < m_order.size() && column >= 0 && column < cols();
}

void GridModel::changed(int row, int firstColumn, int lastColumn)
{
    // A row not yet announced is shown with its cells as they are then.
    if (row < announcedRows() && firstColumn <= lastColumn)
        emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

void GridModel::setCellText(int row, int column, const QString& text)
{
    if (!validCell(row, column))
        return;
    // The row given is a shown row; it must be translated to its storage row before any cell,
    // colour or flag is touched.
    putCell(storageRow(row), column, textCell(text, m_columns[column].pool));
    changed(row, column, column);
}

void GridModel::setCellNumber(int row, int column, double value)
{
    if (!validCell(row, column))
        return;
    putCell(storageRow(row), column, numberCell(value));
    changed(row, column, column);
}

void GridModel::setCellDate(int row, int column, const QDateTime& dateTime)
{
    setCellNumber(row, column, dateTime.isValid() ? daySerial(dateTime) : NAN);
}

void GridModel::setRowColor(int row, const QColor& color)
{
    if (row < 0 || row >= rowCount())
        return;
    m_color[storageRow(row)] = paletteIndex(color);
    changed(row, 0, columnCount() - 1);
}

void GridModel::setHiddenValue(int row, int key, const QVariant& value)
{
    // No signal is sent, since data() does not give out hidden values.
    if (row >= 0 && row < rowCount())
        putHidden(storageRow(row), key, value);
}

void GridModel::setHiddenValue(int row, const QString& key, const QVariant& value)
{
    setHiddenValue(row, hiddenKey(key), value);
}

void GridModel::setTotalRow(int row, bool total)
{
    if (row < 0 || row >= rowCount())
        return;
    quint8& f = m_flags[storageRow(row)];
    if (bool(f & kTotalFlag) != total) {
        m_totalRows += total ? 1 : -1;
        f ^= kTotalFlag;
    }
}

QString GridModel::formatCell(const Column& c, quint64 cell) const
{
    if (cell == kEmpty)
        return {};
    if (isText(cell))
        return c.pool.text(textIndex(cell));
    QString out;
    appendNumberText(c, number(cell), out);
    return out;
}

void GridModel::appendNumberText(const Column& c, double v, QString& out)
{
    switch (c.def.kind) {
    case CellKind::Date:
    case CellKind::DateTime: return appendDate(c, v, out);
    case CellKind::Text:
        // Without a mask a text column shows 1500 as "1500" and 0.1 as "0,1"; up to 15 significant
        // digits hide the binary noise of the double. With a mask it formats like a number column.
        if (c.def.mask.isEmpty()) {
            if (shownAsWhole(v))
                out += QString::number(qint64(v));
            else
                out += QString::number(v, 'g', 15).replace(u'.', u',');
            return;
        }
        break;
    case CellKind::Number: case CellKind::Integer: break;
    }
    c.number.appendTo(v, out);
}

// A day serial written by the column's mask, by calendar arithmetic: the
// cell is a wall-clock value, so no time zone takes part. Each unit of the
// text goes to `put`; false (nothing put) for a year beyond four digits,
// which Qt's rules write instead.
template <class Put>
bool GridModel::putDate(const Column& c, double value, Put&& put)
{
    // Returns true with nothing put, so such a value shows as an empty text and the caller does
    // not turn to Qt. The bound also keeps the conversion to whole days in range.
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        return true;
    // Rounded to the second as serial::split does.
    const double day = std::floor(value);
    qint64 days = qint64(day);
    // 45000.75 gives day 45000 and 64800 seconds, which is 15/03/2023 18:00. Because the day was
    // rounded down, a negative serial also has a time counted forward from midnight.
    qint64 seconds = std::llround((value - day) * serial::kSecondsPerDay);
    // Rounding can fill the day: 0.999999 of a day rounds to 86400 seconds, which must become
    // 00:00:00 of the next day and not hour 24.
    if (seconds >= serial::kSecondsPerDay) {
        ++days;
        seconds -= serial::kSecondsPerDay;
    }
    const Civil d = civilFromDays(days + kSerialToUnixDays);
    // Decided before the first unit is put, so the caller can start afresh with Qt's form without
    // having to remove anything.
    if (d.year < 1 || d.year > 9999)
        return false;
    const auto digits = [&put](int v, int width) {
        // Holds the widest part, the four-digit year. The digits are found from the right and then
        // put from the left, with leading zeros.
        char16_t buffer[4];
        for (int i = width - 1; i >= 0; --i, v /= 10)
            buffer[i] = char16_t(u'0' + v % 10);
        for (int i = 0; i < width; ++i)
            put(buffer[i]);
    };
    for (const DatePart& p : c.dateParts) {
        switch (p.kind) {
        case DatePart::Day: digits(d.day, 2); break;
        case DatePart::Month: digits(d.month, 2); break;
        case DatePart::Year: digits(int(d.year), 4); break;
        case DatePart::Year2: digits(int(d.year % 100), 2); break;
        case DatePart::Hour: digits(int(seconds / 3600), 2); break;
        case DatePart::Minute: digits(int(seconds / 60 % 60), 2); break;
        case DatePart::Second: digits(int(seconds % 60), 2); break;
        case DatePart::Literal:
            for (QChar u : p.text)
                put(u.unicode());
            break;
        }
    }
    return true;
}

void GridModel::appendDate(const Column& c, double value, QString& out)
{
    // Room for a full date and time, which takes 19 characters such as "15/03/2023 18:00:00", in
    // one allocation.
    if (out.capacity() < out.size() + 20)
        out.reserve(out.size() + 20);
    if (!putDate(c, value, [&out](char16_t u) { out += QChar(u); })) {
        const QDateTime dt = dateTimeOf(value);
        if (dt.isValid())
            out += dt.toString(c.dateFormat);
    }
}

int GridModel::numberTextAscii(int column, double value, char* out) const
{
    // The column is not checked here, so it must be valid, and the buffer must have room for
    // kMaxAsciiBytes. A result of -1 means the text has to be made as a QString, and what the
    // buffer then holds is of no use.
    const Column& c = m_columns[size_t(column)];
    switch (c.def.kind) {
    case CellKind::Date:
    case CellKind::DateTime: {
        int length = 0;
        bool ascii = true;
        const bool written = putDate(c, value, [&](char16_t u) {
            // A character outside ASCII or a full buffer only marks the attempt as failed; the
            // rest of the date runs through without spoiling anything.
            if (u >= 0x80 || length == NumberMask::kMaxAsciiBytes)
                ascii = false;
            else
                out[length++] = char(u);
        });
        return written && ascii ? length : -1;
    }
    case CellKind::Text:
        if (c.def.mask.isEmpty()) {
            if (shownAsWhole(value)) {
                const auto r = std::to_chars(out, out + NumberMask::kMaxAsciiBytes, qint64(value));
                return int(r.ptr - out);
            }
            return -1;
        }
        break;
    case CellKind::Number: case CellKind::Integer: break;
    }
    return c.number.writeAscii(value, out);
}

QString GridModel::cellText(int row, int column) const
{
    if (!validCell(row, column))
        return {};
    const Column& c = m_columns[column];
    return formatCell(c, c.cells.get(storageRow(row)));
}

QStringView GridModel::cellTextView(int row, int column, QString& buffer) const
{
    // The view points into the column's pool or into the caller's buffer, so it must be used
    // before the buffer is filled again or the model changes.
    return validCell(row, column) ? storedCellTextView(int(storageRow(row)), column, buffer) : QStringView();
}

QStringView GridModel::storedCellTextView(int storageRow, int column, QString& buffer) const
{
    // Storage rows run from 0 to the row count less one, because m_order holds each of them once.
    // The row can therefore be checked against its size.
    if (storageRow < 0 || size_t(storageRow) >= m_order.size() || column < 0 || column >= cols())
        return {};
    const Column& c = m_columns[column];
    const quint64 cell = c.cells.get(size_t(storageRow));
    // A text is shown straight from the pool without a copy, and the buffer stays as it was.
    if (isText(cell))
        return c.pool.view(textIndex(cell));
    buffer.resize(0);   // keeps its capacity: no allocation from cell to cell
    if (cell != kEmpty)
        appendNumberText(c, number(cell), buffer);
    return buffer;
}

Qt::Alignment GridModel::cellAlignment(int row, int column) const
{
    if (!validCell(row, column))
        return Qt::AlignLeft;
    if (m_alignByContent)
        return cellIsNumber(row, column) ? Qt::AlignRight : Qt::AlignLeft;
    // Only the horizontal part is returned; data() adds the vertical centring.
    return m_columns[column].def.alignment & Qt::AlignHorizontal_Mask;
}

void GridModel::readingAhead(int column, const quint32* storageRows, size_t count, size_t at) const
{
    // Three steps, each a few cells nearer: the cell, where its text lies, the text.
    constexpr size_t kCells = 48, kPlaces = 24, kTexts = 8;
    // These are hints to the processor and change no result. Each step needs what the one before
    // has fetched: the cell loaded 48 places ahead is read at 24 to find the text's place, and
    // that is used at 8 to load the text.
    const Column& c = m_columns[size_t(column)];
    if (at + kCells < count)
        c.cells.prefetch(storageRows[at + kCells]);
    if (at + kPlaces < count)
        if (const quint64 cell = c.cells.get(storageRows[at + kPlaces]); isText(cell))
            c.pool.prefetchPlace(textIndex(cell));
    if (at + kTexts < count)
        if (const quint64 cell = c.cells.get(storageRows[at + kTexts]); isText(cell))
            c.pool.prefetchText(textIndex(cell));
}

QVariant GridModel::cellValue(int row, int column) const
{
    if (!validCell(row, column))
        return {};
    const Column& c = m_columns[column];
    const quint64 cell = c.cells.get(storageRow(row));
    if (cell == kEmpty)
        return {};
    // A text in a typed column comes back as a string, so callers cannot count on the column's
    // kind alone.
    if (isText(cell))
        return c.pool.text(textIndex(cell));
    const double v = number(cell);
    switch (c.def.kind) {
    case CellKind::Integer: return qlonglong(std::llround(v));
    case CellKind::Date: return dateTimeOf(v).date();
    case CellKind::DateTime: return dateTimeOf(v);
    case CellKind::Number: case CellKind::Text: break;
    }
    return v;
}

bool GridModel::cellIsNumber(int row, int column) const
{
    return validCell(row, column) && isNumber(m_columns[column].cells.get(storageRow(row)));
}

bool GridModel::cellIsEmpty(int row, int column) const
{
    // A place outside the grid counts as empty.
    return !validCell(row, column) || m_columns[column].cells.get(storageRow(row)) == kEmpty;
}

QColor GridModel::rowColor(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const quint8 i = m_color[storageRow(row)];
    // Undoes the numbering from 1 in paletteIndex(); 0 gives an invalid colour, for which data()
    // returns no background.
    return i ? QColor(m_palette[i - 1]) : QColor();
}

bool GridModel::isTotalRow(int row) const
{
    return row >= 0 && row < rowCount() && (m_flags[storageRow(row)] & kTotalFlag);
}

int GridModel::dataRowCount() const
{
    return int(qsizetype(m_order.size()) - m_totalRows);
}

QVariant GridModel::hiddenValue(int row, int key) const
{
    if (row < 0 || row >= rowCount() || key < 0 || key >= int(m_hidden.size()))
        return {};
    const HiddenKey& k = m_hidden[key];
    const quint32 srow = storageRow(row);
    // A key that never received a value has no cells at all, so its size must be tested before
    // reading.
    return srow < k.cells.size() ? hiddenCellValue(k, k.cells.get(srow)) : QVariant();
}

int GridModel::rowOfStorage(int storageRow) const
{
    if (storageRow < 0)
        return -1;
    // Searches the rows one by one, as no reverse map is kept. Calling it for every row would take
    // quadratic time.
    const auto it = std::find(m_order.begin(), m_order.end(), quint32(storageRow));
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}

QVariant GridModel::hiddenValue(int row, const QString& key) const
{
    // Unlike hiddenKey() this does not create a missing key; an unknown name simply has no value.
    for (size_t i = 0; i < m_hidden.size(); ++i)
        if (m_hidden[i].name == key)
            return hiddenValue(row, int(i));
    return {};
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= cols())
        return;
    // Ends an open batch, so that no pending insertion is left to describe rows the reset below
    // has already covered.
    flush();
    const Column& c = m_columns[column];
    const bool typed = c.def.kind != CellKind::Text;
    const bool descending = order == Qt::DescendingOrder;

    // Cells fall in three classes, empty < number < text (reversed when
    // descending); within a class they sort by value, numbers as numbers and
    // texts by their rank among the column's texts compared without regard to
    // case; equal values keep their order (each key ends with the row's place).
    std::vector<quint32> empties, totals;
    struct NumberKey {
        quint64 value;   // the double's bits, made to sort as unsigned numbers
        quint32 place;
        quint32 srow;
    };
    std::vector<NumberKey> numbers;
    std::vector<std::pair<quint32, quint32>> texts;   // pool index, storage row
    for (quint32 srow : m_order) {
        // Total rows take no part in the comparison. They keep their order among themselves and go
        // to the bottom in both directions.
        if (m_flags[srow] & kTotalFlag) {
            totals.push_back(srow);
            continue;
        }
        const quint64 cell = c.cells.get(srow);
        double v = 0;
        if (cell == kEmpty)
            empties.push_back(srow);
        else if (!isText(cell) || (typed && parseTyped(c.pool.view(textIndex(cell)), c.def.kind, &v))) {
            if (!isText(cell))
                v = number(cell);
            quint64 bits = std::bit_cast<quint64>(v == 0 ? 0.0 : v);   // -0 equals 0
            // Makes the bits of doubles sort as unsigned integers: positive values get the top bit
            // set, negative ones are inverted. So -2, -1 and 1 begin with 3FFF, 400F and BFF0 in
            // hex, in rising order.
            bits = bits >> 63 ? ~bits : bits | (quint64(1) << 63);
            // Descending order inverts the value but not the place, so equal numbers keep their
            // order in both directions.
            numbers.push_back({descending ? ~bits : bits, quint32(numbers.size()), srow});
        } else
            texts.push_back({textIndex(cell), srow});
    }
    std::sort(numbers.begin(), numbers.end(), [](const NumberKey& a, const NumberKey& b) {
        return a.value != b.value ? a.value < b.value : a.place < b.place;
    });

    // Texts compare as their case-folded forms do, unit by unit. Each text is
    // folded once; texts with the same folded form (one text stored more than
    // once, or differing in case only) share a rank.
    std::vector<quint64> textKeys;   // rank << 32 | place
    if (!texts.empty()) {
        StringPool folded;
        constexpr quint32 kUsed = ~quint32(0);
        // Indexed by the text's place in the pool. It first marks the texts the sorted rows use,
        // then holds the number of each one's folded form.
        std::vector<quint32> group(c.pool.size() + 1, 0);
        for (const auto& text : texts)
            group[text.first] = kUsed;
        std::vector<char16_t> scratch;
        for (quint32 t = 0; t < group.size(); ++t) {   // in the pool's order, which is the memory's
            if (group[t] != kUsed)
                continue;
            const QStringView text = c.pool.view(t);
            // Plain ASCII is lowered by hand in a reused buffer, which gives the same as case
            // folding without a new string per text.
            if (std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; })) {
                scratch.resize(size_t(text.size()));
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const char16_t u = text[i].unicode();
                    scratch[size_t(i)] = u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
                }
                group[t] = folded.intern(QStringView(scratch.data(), qsizetype(scratch.size())));
            } else {
                group[t] = folded.intern(QStringView(text.toString().toCaseFolded()));
            }
        }
        // Only the distinct folded forms are sorted by comparing characters. The rows then need
        // integer comparisons alone, however often a text repeats.
        std::vector<quint32> byText(folded.size());
        for (quint32 g = 0; g < folded.size(); ++g)
            byText[g] = g;
        std::sort(byText.begin(), byText.end(),
                  [&folded](quint32 a, quint32 b) { return folded.view(a).compare(folded.view(b)) < 0; });
        std::vector<quint32> rank(folded.size());
        // With three forms the ranks are 0, 1, 2 ascending and 3, 2, 1 descending. Reversing the
        // rank and not the finished list keeps equal texts in their order.
        for (quint32 r = 0; r < byText.size(); ++r)
            rank[byText[r]] = descending ? quint32(byText.size()) - r : r;
        textKeys.reserve(texts.size());
        for (size_t place = 0; place < texts.size(); ++place)
            textKeys.push_back(quint64(rank[group[texts[place].first]]) << 32 | place);
        // The place in the low half makes every key different, so a sort that is not stable still
        // gives a fixed order. Rank 2 at place 5 is 0x0000000200000005.
        std::sort(textKeys.begin(), textKeys.end());
    }

    // The new order is announced as a reset: a layout change would have every
    // view keep a persistent index per row (the row header does, one for each
    // of its sections) and move each of them, which costs a hundred times the
    // sort. The grid view keeps its current cell and scroll position itself.
    beginResetModel();
    // m_order is overwritten only now, after all lists have been built from it. Together they hold
    // each storage row exactly once, so the writing ends at its last entry.
    size_t at = 0;
    const auto putEmpties = [&] {
        for (quint32 srow : empties)
            m_order[at++] = srow;
    };
    const auto putNumbers = [&] {
        for (const NumberKey& k : numbers)
            m_order[at++] = k.srow;
    };
    const auto putTexts = [&] {
        // The low 32 bits of the key lead back to the place in texts, whose second member is the
        // storage row.
        for (quint64 k : textKeys)
            m_order[at++] = texts[size_t(quint32(k))].second;
    };
    if (descending) {
        putTexts();
        putNumbers();
        putEmpties();
    } else {
        putEmpties();
        putNumbers();
        putTexts();
    }
    for (quint32 srow : totals)
        m_order[at++] = srow;
    m_sortColumn = column;
    m_sortOrder = order;
    endResetModel();
}

qsizetype GridModel::memoryBytes() const
{
    // An estimate: titles and key names count two bytes per character, while the characters of the
    // masks are left out.
    qsizetype bytes = sizeof(*this);
    for (const Column& c : m_columns)
        bytes += sizeof(Column) + c.cells.memoryBytes() + c.pool.memoryBytes() + c.def.title.size() * 2;
    for (const HiddenKey& k : m_hidden)
        bytes += sizeof(HiddenKey) + k.cells.memoryBytes() + k.pool.memoryBytes() + k.name.size() * 2;
    bytes += qsizetype(m_order.capacity() * sizeof(quint32) + m_color.capacity() + m_flags.capacity());
    return bytes + m_palette.capacity() * qsizetype(sizeof(QRgb));
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validCell(index.row(), index.column()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cellAlignment(index.row(), index.column()) | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor color = rowColor(index.row());
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::UserRole:
        // The typed value behind the text, so a reader of this role gets a number or date where
        // the display role gives the formatted string.
        return cellValue(index.row(), index.column());
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows are numbered from 1 by their shown position, so the numbers stay in sequence after a
    // sort.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= cols())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns[section].def.title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue((m_columns[section].def.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    case Qt::InitialSortOrderRole:
        return int(Qt::AscendingOrder);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // Cells are not editable through the views; changes go through the model's own setters.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace fin
