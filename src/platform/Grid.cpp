/*
 * Stores and shows a table whose cells are 64-bit words: a number or day serial as a double's
 * bits, a text as a tagged index into its column's string pool, or the empty mark. Rows stay where
 * they were stored; m_order maps shown rows to stored ones, so a sort rewrites that list and moves
 * no cell. A fill calls beginRow(), the setters and endRow(), and the new rows reach the views
 * through a model reset that flush() ends. Text is made from a cell on demand by its column's
 * prepared mask. The view adds header sorting, selection ranges, copy requests and column widths.
 */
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

constexpr quint64 kTagMask = CellStore::kTagMask;
constexpr quint64 kTextTag = CellStore::kTextTag;
constexpr quint64 kEmpty = CellStore::kEmpty;

bool isText(quint64 cell) { return (cell & kTagMask) == kTextTag; }
bool isNumber(quint64 cell) { return cell != kEmpty && !isText(cell); }
// The low 32 bits hold the pool index; the cast drops the tag above them.
quint32 textIndex(quint64 cell) { return quint32(cell); }
double number(quint64 cell) { return std::bit_cast<double>(cell); }
// A NaN becomes the empty mark, which is why the date setters pass NAN for an invalid date: the
// cell then reads as empty.
quint64 numberCell(double v) { return std::isnan(v) ? kEmpty : std::bit_cast<quint64>(v); }

constexpr quint8 kTotalFlag = 1;

// A number a text column without mask shows as a whole number.
bool shownAsWhole(double v) { return v == std::trunc(v) && std::fabs(v) < 1e15; }

double daySerial(const QDate& date)
{
    return serial::make(date);
}

// Takes the date and clock time as they read, without converting to UTC, so the serial is a
// wall-clock value; milliseconds enter as a fraction of a second.
double daySerial(const QDateTime& dateTime)
{
    return serial::make(dateTime.date(), dateTime.time().msecsSinceStartOfDay() / 1000.0);
}

// The way back from daySerial(), to whole seconds. A serial without a valid date gives an invalid
// QDateTime, which appendDate() tests before it formats.
QDateTime dateTimeOf(double value)
{
    const serial::Stamp s = serial::split(value);
    if (!s.date.isValid())
        return {};
    return QDateTime(s.date, QTime::fromMSecsSinceStartOfDay(s.seconds * 1000));
}

// Masks for columns that name none, used by prepare(). Text has none, since a number in such a
// column is written without a mask.
QString defaultMask(CellKind kind)
{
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

// Counts in years that begin on 1 March, so the leap day ends a year and the month lengths follow
// one formula. Day 0 becomes 719468, counted from 0000-03-01; era 4 leaves day-of-era 135080,
// year-of-era 369 and day-of-year 306, hence month index 10, which is January, day 1, and 369 +
// 1600 + 1 = 1970.
Civil civilFromDays(qint64 z)
{
    z += 719468;
    // Integer division truncates towards zero, so a negative count is first lowered by 146096 to
    // make it round down: day -1 falls in era -1, not 0, and doe stays within 0..146096.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    // The three terms take out the leap days met so far (one in 4 years, not in 100, again in
    // 400), so that dividing by 365 gives 0..399 even on the last day of the era.
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they add one.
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
        // fromString() must match the whole text, so the three forms exclude one another; a date
        // without a time gets midnight.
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
    // A dot is read as grouping and the comma as the decimal sign: "1.234,56" becomes "1234.56",
    // and "1.5" reads as 15.
    s.remove(u'.').replace(u',', u'.');
    *out = s.toDouble(&ok);
    return ok;
}

} // namespace

// ---------------------------------------------------------------- helpers

QList<GridColumn> parseGridFormat(const QString& format)
{
    QList<GridColumn> out;
    if (format.isEmpty())
        return out;
    // Empty entries are kept, so two bars in a row still make a column and later positions do not
    // shift. "^Data|>Valor" gives a centred column Data and a right-aligned column Valor; an entry
    // without a mark keeps the default alignment of GridColumn.
    for (const QString& entry : format.split(u'|')) {
        GridColumn c;
        QString title = entry;
        if (!title.isEmpty()) {
            switch (title.front().unicode()) {
            case '<': c.alignment = Qt::AlignLeft; title.remove(0, 1); break;
            case '^': c.alignment = Qt::AlignHCenter; title.remove(0, 1); break;
            case '>': c.alignment = Qt::AlignRight; title.remove(0, 1); break;
            default: break;
            }
        }
        c.title = title;
        out.append(c);
    }
    return out;
}

// Takes the run from the first to the last of # 0 comma and dot as the number and the text around
// it as prefix and suffix, then counts within the run. "R$ #,##0.0#" gives prefix "R$ ", grouping,
// minInteger 1, decimals 2 and minDecimals 1. The mask has a dot for decimals and a comma for
// grouping; the formatting methods write them the other way round.
NumberMask NumberMask::parse(const QString& mask)
{
    NumberMask m;
    const auto isDigitChar = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    qsizetype first = 0;
    while (first < mask.size() && !isDigitChar(mask.at(first)))
        ++first;
    qsizetype last = mask.size();
    while (last > first && !isDigitChar(mask.at(last - 1)))
        --last;
    m.prefix = mask.left(first);
    m.suffix = mask.mid(last);
    bool fraction = false;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = mask.at(i);
        if (c == u'.') {
            fraction = true;
        } else if (c == u',') {
            if (!fraction)
                m.grouping = true;
        } else if (fraction) {
            ++m.decimals;
            // The last 0 fixes how many decimals must show: in "0.0#" the first place sets
            // minDecimals to 1, and the second is one that may vanish.
            if (c == u'0')
                m.minDecimals = m.decimals;
        } else if (c == u'0') {
            ++m.minInteger;
        }
    }
    return m;
}

QString NumberMask::format(double value) const
{
    QString out;
    appendTo(value, out);
    return out;
}

// Appends nothing for an infinity or NaN. Otherwise rounding comes first, and sign, padding and
// grouping work on the rounded digits: -1234.5 by "R$ #,##0.00" gives "-R$ 1.234,50", with the
// sign ahead of the prefix.
void NumberMask::appendTo(double value, QString& out) const
{
    if (!std::isfinite(value))
        return;
    // The digits once, then the text in one piece: this runs for every amount shown or exported.
    const QString digits = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype point = digits.indexOf(u'.');
    QStringView whole = point < 0 ? QStringView(digits) : QStringView(digits).left(point);
    QStringView frac = point < 0 ? QStringView() : QStringView(digits).mid(point + 1);
    // A value that rounds to zero shows no minus: -0.001 at two decimals has the digits "0.00",
    // none of them 1 to 9.
    const bool negative = value < 0 && std::any_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c >= u'1' && c <= u'9';
    });
    while (frac.size() > minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    // A mask without a 0 before the point shows no lone zero: 0.5 by "#.00" gives ",50".
    if (whole == u"0" && minInteger == 0)
        whole = {};
    // Padding zeros count for grouping too: 7 by "0,000" has minInteger 4, so three zeros come
    // first and the text is "0.007".
    const qsizetype zeros = std::max<qsizetype>(0, minInteger - whole.size());
    const qsizetype length = zeros + whole.size();
    // Room is taken once for sign, prefix, digits, dots, comma and suffix, so the appends below do
    // not reallocate.
    if (const qsizetype needed = out.size() + 1 + prefix.size() + length + length / 3 + 1 + frac.size() + suffix.size();
        out.capacity() < needed)
        out.reserve(needed);
    if (negative)
        out += u'-';
    out += prefix;
    for (qsizetype i = 0; i < length; ++i) {
        // A dot goes wherever a multiple of three digits remains: with 7 digits, before the second
        // and the fifth, as in 1.234.567.
        if (grouping && i > 0 && (length - i) % 3 == 0)
            out += u'.';
        out += i < zeros ? QChar(u'0') : whole[i - zeros];
    }
    if (!frac.isEmpty()) {
        out += u',';
        out += frac;
    }
    out += suffix;
}

// The byte form of appendTo(). Returns the length written, 0 for an infinity or NaN, and -1 when
// the value or mask is beyond what it handles; nothing has been written then, and the caller must
// format another way. No terminator is added.
int NumberMask::writeAscii(double value, char* out) const
{
    if (!std::isfinite(value))
        return 0;
    const auto ascii = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    // Nine decimals is the end of kPowers. Within these limits the text has at most 53 bytes: a
    // sign, 16 for prefix and suffix, 20 digits, 6 dots, a comma and 9 decimals.
    if (decimals > 9 || minInteger > 20 || prefix.size() + suffix.size() > 16 || !ascii(prefix) || !ascii(suffix))
        return -1;
    static constexpr quint64 kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    const quint64 scale = kPowers[decimals];
    const double v = std::fabs(value);
    // Keeps v * scale below 2^63, so the rounded result fits 64 bits and the whole part has at
    // most 19 digits, which wholeDigits can hold.
    if (v >= 9.2e18 / double(scale))
        return -1;
    // v = mantissa * 2^exponent exactly; v * scale rounded half up in integers.
    const quint64 bits = std::bit_cast<quint64>(v);
    quint64 mantissa = bits & ((quint64(1) << 52) - 1);
    int exponent = int(bits >> 52);
    // An exponent field of 0 marks zero and the subnormals, which lack the implied leading bit.
    // For the rest the bit is added, and 1075 is the bias 1023 plus the 52 fraction bits.
    if (exponent == 0) {
        exponent = -1074;
    } else {
        mantissa |= quint64(1) << 52;
        exponent -= 1075;
    }
    quint64 scaled = 0;
    // Here v is 2^52 or more and has no fraction. The limit above keeps the exponent at 10 or
    // less, so the shift loses no bit.
    if (exponent >= 0) {
        scaled = (mantissa << exponent) * scale;
    } else if (exponent > -128) {
        using Wide = unsigned __int128;
        const int shift = -exponent;
        // The product of a 53-bit mantissa and at most 10^9 needs up to 83 bits, hence the wide
        // type.
        const Wide n = Wide(mantissa) * scale;
        scaled = quint64(n >> shift);
        // The bits shifted out are compared with one half. 0.125 at two decimals is 2^52 * 2^-55:
        // 100 * 2^52 shifted by 55 gives 12, the rest of 2^54 is exactly half, and the result is
        // 13.
        if ((n & ((Wide(1) << shift) - 1)) >= (Wide(1) << (shift - 1)))
            ++scaled;
    }   // else below 2^-75: rounds to zero
    const quint64 whole = scaled / scale;
    quint64 fraction = scaled % scale;
    int fractionDigits = decimals;
    // Optional zeros go one digit at a time: 1.50 with minDecimals 1 turns fraction 50 over two
    // digits into 5 over one.
    while (fractionDigits > minDecimals && fraction % 10 == 0) {
        fraction /= 10;
        --fractionDigits;
    }
    char wholeDigits[20];
    int wholeLength = 0;
    if (whole != 0 || minInteger > 0)
        wholeLength = int(std::to_chars(wholeDigits, wholeDigits + sizeof wholeDigits, whole).ptr - wholeDigits);
    const int zeros = std::max(0, minInteger - wholeLength);
    const int length = zeros + wholeLength;
    char* p = out;
    // Tests the rounded value, so a negative amount that became zero has no minus, as in
    // appendTo().
    if (value < 0 && scaled != 0)
        *p++ = '-';
    for (QChar c : prefix)
        *p++ = char(c.unicode());
    for (int i = 0; i < length; ++i) {
        if (grouping && i > 0 && (length - i) % 3 == 0)
            *p++ = '.';
        *p++ = i < zeros ? '0' : wholeDigits[i - zeros];
    }
    if (fractionDigits > 0) {
        *p++ = ',';
        // Filled from the right so that leading zeros survive: fraction 5 over two digits writes
        // 05.
        for (int i = fractionDigits - 1; i >= 0; --i, fraction /= 10)
            p[i] = char('0' + fraction % 10);
        p += fractionDigits;
    }
    for (QChar c : suffix)
        *p++ = char(c.unicode());
    return int(p - out);
}

// Parses the mask on each call. For many values keep the parsed NumberMask, as prepare() does for
// a column.
QString formatMaskedNumber(double value, const QString& mask)
{
    return NumberMask::parse(mask).format(value);
}

// ---------------------------------------------------------------- string pool

StringPool::StringPool()
{
    clear();
}

void StringPool::clear()
{
    // Swapping with a fresh vector gives the memory back, which the vector's own clear() would not
    // do.
    std::vector<char16_t>().swap(m_chars);
    // Index 0 is the empty text, from 0 to 0. Each text added pushes its end, so text i spans
    // m_offsets[i] to m_offsets[i + 1]. The constructor calls clear() to set this up.
    m_offsets = {0, 0};
    std::vector<quint64>().swap(m_slots);
}

void StringPool::reserve(qsizetype texts)
{
    m_offsets.reserve(size_t(texts) + 1);
}

// The view points into m_chars, so it lasts only until a text is added or the pool is cleared. An
// index past the end gives a null view.
QStringView StringPool::view(quint32 index) const
{
    if (index + 1 >= m_offsets.size())
        return {};
    const quint32 from = m_offsets[index];
    return QStringView(m_chars.data() + from, qsizetype(m_offsets[index + 1] - from));
}

// Doubles the table, from 64 slots at first; the count stays a power of two so that & mask can
// stand for a remainder. A slot holds the hash in its high half and the index plus one in its low
// half, so 0 means free, and entries are placed again from the stored hash without reading the
// texts.
void StringPool::grow()
{
    std::vector<quint64> old(std::max<size_t>(64, m_slots.size() * 2), 0);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (quint64 slot : old) {
        if (!slot)
            continue;
        size_t h = size_t(slot >> 32) & mask;
        while (m_slots[h])
            h = (h + 1) & mask;
        m_slots[h] = slot;
    }
}

namespace {

// A hash of code units, four a step, that reads the same from UTF-16 as from
// the bytes of an ASCII text: a text gets one hash whatever form it came in.
template <class Unit>
quint32 unitHash(const Unit* p, size_t n)
{
    constexpr quint64 k = 0x9E3779B97F4A7C15ull;
    // Starting from the length tells apart texts that differ only in trailing zero units, since
    // the last partial group is padded with zeros.
    quint64 h = k ^ n;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // An ASCII byte and its UTF-16 unit have the same number, so both forms build the same
        // word. UTF-8 beyond ASCII must be decoded before it is hashed.
        const quint64 w = quint64(p[i]) | quint64(p[i + 1]) << 16 | quint64(p[i + 2]) << 32 | quint64(p[i + 3]) << 48;
        h = std::rotl((h ^ w) * k, 29);
    }
    quint64 w = 0;
    for (int shift = 0; i < n; ++i, shift += 16)
        w |= quint64(p[i]) << shift;
    h = (h ^ w) * k;
    h ^= h >> 33;   // the final mix of the 64-bit Murmur hash
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return quint32(h);
}

template <class Unit>
bool sameUnits(QStringView stored, const Unit* p, size_t n)
{
    if (size_t(stored.size()) != n)
        return false;
    const char16_t* q = stored.utf16();
    for (size_t i = 0; i < n; ++i)
        if (q[i] != char16_t(p[i]))
            return false;
    return true;
}

// Joins all bytes with OR and tests the top bit once, without an early exit; an empty text counts
// as ASCII.
bool isAscii(QUtf8StringView text)
{
    const auto* p = reinterpret_cast<const uchar*>(text.data());
    uchar any = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        any |= p[i];
    return any < 0x80;
}

} // namespace

// Adds a text without looking for an equal one. Bytes become UTF-16 units one for one, so byte
// input must be ASCII. The units must not lie in this pool, because the insert may move m_chars.
template <class Unit>
quint32 StringPool::appendUnits(const Unit* units, qsizetype length)
{
    if (length == 0)
        return 0;
    const quint32 index = size();
    m_chars.insert(m_chars.end(), units, units + length);
    m_offsets.push_back(quint32(m_chars.size()));
    return index;
}

// Returns the index of an equal text or adds the text. The free slot where the probe stops is the
// one the new text takes, so nothing may grow the table between the loop and the write to
// m_slots[h].
template <class Unit>
quint32 StringPool::internUnits(const Unit* units, qsizetype length)
{
    if (length == 0)
        return 0;
    // Growing at three quarters full leaves free slots, on which the loop below depends to end.
    // The first call finds no slots at all and makes the 64.
    if ((size_t(size()) + 1) * 4 > m_slots.size() * 3)
        grow();
    const size_t n = size_t(length);
    const size_t mask = m_slots.size() - 1;
    const quint32 hash = unitHash(units, n);
    size_t h = hash & mask;
    while (const quint64 slot = m_slots[h]) {
        // Comparing the stored hash first rejects most other texts without reading their
        // characters. The index was stored plus one, so one comes off.
        if (quint32(slot >> 32) == hash && sameUnits(view(quint32(slot) - 1), units, n))
            return quint32(slot) - 1;
        h = (h + 1) & mask;
    }
    const quint32 index = appendUnits(units, length);
    m_slots[h] = (quint64(hash) << 32) | (index + 1);
    return index;
}

quint32 StringPool::intern(QStringView text)
{
    return internUnits(text.utf16(), text.size());
}

// ASCII bytes go in as they are and other text is decoded first, so a text finds the same entry
// from either overload.
quint32 StringPool::intern(QUtf8StringView text)
{
    if (isAscii(text))
        return internUnits(reinterpret_cast<const uchar*>(text.data()), text.size());
    const QString decoded = QString::fromUtf8(text);
    return intern(QStringView(decoded));
}

// Skips the lookup and makes no slot entry: equal texts get separate indexes, and a later intern()
// does not find this one.
quint32 StringPool::append(QUtf8StringView text)
{
    if (isAscii(text))
        return appendUnits(reinterpret_cast<const uchar*>(text.data()), text.size());
    const QString decoded = QString::fromUtf8(text);
    return appendUnits(decoded.utf16(), decoded.size());
}

namespace {

void prefetchMemory(const void* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    Q_UNUSED(p);
#endif
}

} // namespace

// A hint that changes no state. It brings in the offset that prefetchText() has to read, so it is
// of use only when called some rows earlier.
void StringPool::prefetchPlace(quint32 index) const
{
    if (index + 1 < m_offsets.size())
        prefetchMemory(&m_offsets[index]);
}

void StringPool::prefetchText(quint32 index) const
{
    if (index + 1 < m_offsets.size())
        prefetchMemory(m_chars.data() + m_offsets[index]);
}

qsizetype StringPool::memoryBytes() const
{
    return qsizetype(m_chars.capacity() * sizeof(char16_t) + m_offsets.capacity() * sizeof(quint32)
                     + m_slots.capacity() * sizeof(quint64));
}

// ---------------------------------------------------------------- cell store

void CellStore::toWide()
{
    m_wideBlocks.reserve(m_narrowBlocks.size());
    // Each narrow block is freed as soon as its copy is made, so at most one block exists in both
    // forms at a time.
    for (size_t b = 0; b < m_narrowBlocks.size(); ++b) {
        auto block = std::make_unique<quint64[]>(kBlock);
        // The last block may be partly filled and the rest of it never written, so only cells
        // below m_size are widened.
        const size_t used = std::min(kBlock, m_size - b * kBlock);
        for (size_t i = 0; i < used; ++i)
            block[i] = widen(m_narrowBlocks[b][i]);
        m_narrowBlocks[b].reset();
        m_wideBlocks.push_back(std::move(block));
    }
    m_narrowBlocks.clear();
    m_narrowBlocks.shrink_to_fit();
    m_wide = true;
}

// Adds one block in the current width. Its cells are left uninitialised; m_size tells which ones
// have been written.
void CellStore::grow()
{
    if (m_wide)
        m_wideBlocks.push_back(std::make_unique_for_overwrite<quint64[]>(kBlock));
    else
        m_narrowBlocks.push_back(std::make_unique_for_overwrite<quint32[]>(kBlock));
}

// One cell that needs 64 bits turns the whole store wide. The change must come before the lookup,
// since the wide blocks do not exist until then.
void CellStore::setWide(size_t row, quint64 cell)
{
    if (!m_wide)
        toWide();
    m_wideBlocks[row >> kShift][row & kMask] = cell;
}

void CellStore::resize(size_t rows, quint64 cell)
{
    while (m_size < rows)
        append(cell);
    m_size = std::min(m_size, rows);
}

void CellStore::prefetch(size_t row) const
{
    if (row >= m_size)
        return;
    if (m_wide)
        prefetchMemory(&m_wideBlocks[row >> kShift][row & kMask]);
    else
        prefetchMemory(&m_narrowBlocks[row >> kShift][row & kMask]);
}

// Frees the blocks and goes back to the narrow form, so a refill pays for 64-bit cells only when
// it needs them.
void CellStore::release()
{
    m_narrowBlocks.clear();
    m_narrowBlocks.shrink_to_fit();
    m_wideBlocks.clear();
    m_wideBlocks.shrink_to_fit();
    m_size = 0;
    m_wide = false;
}

qsizetype CellStore::memoryBytes() const
{
    return qsizetype(m_narrowBlocks.size() * kBlock * sizeof(quint32) + m_wideBlocks.size() * kBlock * sizeof(quint64)
                     + (m_narrowBlocks.capacity() + m_wideBlocks.capacity()) * sizeof(void*));
}

// ---------------------------------------------------------------- model

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// Derives the number mask or the date parts from the column's kind and mask. Nothing else keeps
// them in step, so code that changes def.kind or def.mask must call this again, as setColumnKind()
// does.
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
            // Tried in this order, so yyyy must stand before yy or a four-digit year would be read
            // as two short ones. "dd/MM/yyyy" gives Day, a slash, Month, a slash and Year; a
            // character that starts no element is kept as a literal.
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
                i += 3;
            } else {
                c.dateParts.push_back({DatePart::Literal, f.mid(i, 1)});
                ++i;
            }
        }
    } else if (!mask.isEmpty())
        c.number = NumberMask::parse(mask);
}

// Opens one model reset for all rows added until flush(). The queued call ends it once control is
// back in the event loop, so a fill of many rows tells the views once. If flush() was called by
// hand before that, the queued call finds nothing to do or ends a newer batch.
void GridModel::beginBatch()
{
    if (m_batch)
        return;
    m_batch = true;
    beginResetModel();
    QMetaObject::invokeMethod(this, &GridModel::flush, Qt::QueuedConnection);
}

// Ends an open batch and does nothing otherwise. The flag is cleared before endResetModel(), so a
// slot of modelReset that adds rows can start a batch of its own.
void GridModel::flush()
{
    if (!m_batch)
        return;
    m_batch = false;
    endResetModel();
}

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    // An open batch must end first, or its reset would still be pending when the next one begins.
    // addColumn(), clear() and sort() flush for the same reason.
    flush();
    beginResetModel();
    m_columns.clear();
    for (const GridColumn& def : columns) {
        Column c{def, {}, {}, {}, {}, {}, {}};
        prepare(c);
        m_columns.push_back(std::move(c));
    }
    // The row lists are emptied as well, because the new columns have no cells for the old rows.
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
    flush();
    const int at = int(m_columns.size());
    beginInsertColumns({}, at, at);
    Column c{def, {}, {}, {}, {}, {}, {}};
    // m_color has one entry per stored row, so the new column gets an empty cell for each and is
    // as long as the others.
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

// Cells keep their bits and are only read in another way: 45292 in a Number column shows as
// 45.292,00 and, once the column is a Date, as 01/01/2024.
void GridModel::setColumnKind(int column, CellKind kind, const QString& mask)
{
    if (column < 0 || column >= cols())
        return;
    Column& c = m_columns[column];
    c.def.kind = kind;
    c.def.mask = mask;
    prepare(c);
    // During a batch no signal is needed, since the end of the open reset makes the views read
    // everything again. Without rows there would be no valid index to send.
    if (!m_order.empty() && !m_batch)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void GridModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= cols())
        return;
    m_columns[column].def.alignment = alignment;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (!m_order.empty() && !m_batch)
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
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
    m_alignByContent = on;
    if (!m_order.empty() && !m_batch && !m_columns.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::TextAlignmentRole});
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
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
    flush();
    beginResetModel();
    for (Column& c : m_columns) {
        c.cells.release();
        // The recent texts hold pool indexes, so they must be forgotten together with the pool or
        // they would name texts that are no longer there.
        c.recent.reset();
        c.pool.clear();
    }
    // Hidden keys lose their cells but keep name, number and kind, so key numbers taken from
    // hiddenKey() still hold for the next fill.
    for (HiddenKey& k : m_hidden) {
        k.cells.release();
        k.recent.reset();
        k.pool.clear();
    }
    std::vector<quint32>().swap(m_order);
    std::vector<quint8>().swap(m_color);
    std::vector<quint8>().swap(m_flags);
    m_palette.clear();
    m_totalRows = 0;
    m_sortColumn = -1;
    m_building = false;
    endResetModel();
}

// Returns false and leaves m_building off when the model is full. The row setters then do nothing,
// so values meant for the refused row do not land in the one before it.
bool GridModel::beginRow()
{
    m_building = false;
    if (isFull())
        return false;
    appendRow();
    m_building = true;
    return true;
}

// Adds an empty cell to each column and an entry to m_color, m_flags and m_order, which must stay
// equally long. The new row is shown last, even after a sort, and its stored number is the row
// count before the call.
int GridModel::appendRow()
{
    beginBatch();
    const quint32 srow = quint32(m_color.size());
    for (Column& c : m_columns)
        c.cells.append(kEmpty);
    // A key without cells has not been used yet; hiddenSlot() makes them for all rows at its first
    // use.
    for (HiddenKey& k : m_hidden)
        if (!k.cells.empty())
            k.cells.append(kEmpty);
    m_color.push_back(0);
    m_flags.push_back(0);
    m_order.push_back(srow);
    // The row setters stay off after a bare appendRow(); beginRow() and appendTotalRow() turn them
    // on afterwards.
    m_building = false;
    return rowCount() - 1;
}

void GridModel::endRow()
{
    m_building = false;
}

// An empty text and a missing value give the same cell, so they cannot be told apart later.
quint64 GridModel::textCell(const QString& text, StringPool& pool)
{
    return text.isEmpty() ? kEmpty : (kTextTag | pool.intern(text));
}

// The text must not be empty, since b[n - 1] is read; textCell() sees to that. "SP" gives 2 * 31 +
// 83 * 7 + 80 * 13 + 80 = 1763, which is slot 3.
size_t GridModel::RecentTexts::slotOf(QUtf8StringView text)
{
    // Length and the first and last bytes tell most codes apart.
    const auto* b = reinterpret_cast<const uchar*>(text.data());
    const size_t n = size_t(text.size());
    const size_t h = n * 31 + b[0] * 7 + b[n - 1] * 13 + b[n / 2];
    return h % 16;
}

bool GridModel::RecentTexts::find(QUtf8StringView text, size_t slot, quint64* cell) const
{
    const Entry& e = m_entries[slot];
    if (e.length != text.size() || std::memcmp(e.bytes, text.data(), size_t(text.size())) != 0)
        return false;
    *cell = e.cell;
    return true;
}

// Replaces whatever the slot held. The text must have at most kLength bytes to fit the entry,
// which textCell() checks beforehand.
void GridModel::RecentTexts::keep(QUtf8StringView text, size_t slot, quint64 cell)
{
    Entry& e = m_entries[slot];
    e.length = quint8(text.size());
    std::memcpy(e.bytes, text.data(), size_t(text.size()));
    e.cell = cell;
}

// Past kLookupLimit the pool is no longer searched, so equal texts may then be stored more than
// once. Two cells with the same text can thus have different indexes, and comparing indexes is no
// test for equal texts.
quint64 GridModel::RecentTexts::poolCell(QUtf8StringView text, StringPool& pool)
{
    return kTextTag | (pool.size() > kLookupLimit ? pool.append(text) : pool.intern(text));
}

// Short texts are looked for among the 16 recent ones first, which spares a column of repeated
// codes the hashing and probing of the pool. Longer texts go straight to the pool.
quint64 GridModel::textCell(QUtf8StringView text, RecentTexts& recent, StringPool& pool)
{
    if (text.isEmpty())
        return kEmpty;
    if (size_t(text.size()) > RecentTexts::kLength)
        return recent.poolCell(text, pool);
    const size_t slot = RecentTexts::slotOf(text);
    quint64 cell;
    if (!recent.find(text, slot, &cell)) {
        cell = recent.poolCell(text, pool);
        recent.keep(text, slot, cell);
    }
    return cell;
}

// srow is a stored row, not a shown one. Neither it nor the column is checked here; the callers
// have done so.
void GridModel::putCell(quint32 srow, int column, quint64 cell)
{
    m_columns[column].cells.set(srow, cell);
}

// Writes to the row being built, which is the last stored one. While no row is open, or for an
// unknown column, the call is ignored; the other cell setters for the open row follow the same
// rule.
void GridModel::setText(int column, const QString& text)
{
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
    // An invalid date travels on as NAN, which numberCell() turns into an empty cell.
    setDateSerial(column, date.isValid() ? daySerial(date) : NAN);
}

void GridModel::setDate(int column, const QDateTime& dateTime)
{
    setDateSerial(column, dateTime.isValid() ? daySerial(dateTime) : NAN);
}

void GridModel::setDateSerial(int column, double value)
{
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

// Looks the name up on each call and registers it even when no row is open. In a fill of many
// rows, take the number from hiddenKey() once and use that.
void GridModel::setHidden(const QString& key, const QVariant& value)
{
    setHidden(hiddenKey(key), value);
}

void GridModel::setHiddenUtf8(int key, QUtf8StringView text)
{
    if (!m_building)
        return;
    // hiddenSlot() brings the key's cells up to the row count, so the last cell belongs to the row
    // being built.
    if (HiddenKey* k = hiddenSlot(key, CellKind::Text))
        k->cells.set(k->cells.size() - 1, textCell(text, k->recent, k->pool));   // texts stay texts whatever the key's kind
}

void GridModel::setHiddenNumber(int key, double value)
{
    if (!m_building)
        return;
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
    // The counter moves only when the flag changes, so marking a row twice does not count it twice
    // in dataRowCount().
    if (bool(f & kTotalFlag) != total) {
        m_totalRows += total ? 1 : -1;
        f ^= kTotalFlag;
    }
}

// Opens the new row just long enough for the two setters, which ignore calls outside a row.
// Further cells can be filled through the returned row number with setCellText() and its like.
int GridModel::appendTotalRow(const QString& firstCell)
{
    const int row = appendRow();
    m_building = true;
    setText(0, firstCell);
    setTotal(true);
    m_building = false;
    return row;
}

// Gives 1 to 255 for a colour and 0 for none, so a row needs one byte; rowColor() takes the one
// off again. rgb() leaves out transparency, so colours that differ in that alone share an entry.
quint8 GridModel::paletteIndex(const QColor& color)
{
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

// Finds a key by name or adds it. A new key counts as Text but is not yet typed, so its first
// value can still give it another kind.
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
    // Keys are made for all numbers up to the one asked for, so the bound keeps a stray number
    // from creating a vast list; 1024 itself is allowed.
    if (key < 0 || key > 1024)
        return nullptr;
    // Keys may be used in any order, the missing ones before this being added without a name. This
    // has to come before the reference below is taken, as adding keys may move the others.
    while (int(m_hidden.size()) <= key)
        m_hidden.push_back(HiddenKey{});
    HiddenKey& k = m_hidden[key];
    if (k.cells.empty())
        k.cells.resize(m_color.size(), kEmpty);
    if (!k.typed && firstKind) {
        k.typed = true;
        k.kind = *firstKind;
    }
    return &k;
}

// The type of the value chooses a kind only for a key that has none yet. A valid but null value
// sets the kind and leaves the cell empty. A text put into a number key is stored as text, not
// converted.
void GridModel::putHidden(quint32 srow, int key, const QVariant& value)
{
    const int type = value.metaType().id();
    std::optional<CellKind> kind;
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

// A cell that holds text comes back as text whatever the key's kind. A number takes the type of
// the kind: 3.0 is a qlonglong 3 under Integer and a double under Number.
QVariant GridModel::hiddenCellValue(const HiddenKey& key, quint64 cell) const
{
    if (cell == kEmpty)
        return {};
    if (isText(cell))
        return key.pool.text(textIndex(cell));
    const double v = number(cell);
    switch (key.kind) {
    case CellKind::Integer: return qlonglong(std::llround(v));
    case CellKind::Date: return dateTimeOf(v).date();
    case CellKind::DateTime: return dateTimeOf(v);
    case CellKind::Number: case CellKind::Text: break;
    }
    return v;
}

bool GridModel::validCell(int row, int column) const
{
    return row >= 0 && size_t(row) < m_order.size() && column >= 0 && column < cols();
}

// With no columns, setRowColor() passes a last column of -1; the comparison then keeps an invalid
// index out of the signal.
void GridModel::changed(int row, int firstColumn, int lastColumn)
{
    if (!m_batch && firstColumn <= lastColumn)
        emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

// Works on a shown row at any time, with or without a row being built. The row keeps its place
// even if the column is sorted, and the replaced text stays in the pool until that is cleared.
void GridModel::setCellText(int row, int column, const QString& text)
{
    if (!validCell(row, column))
        return;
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
        if (c.def.mask.isEmpty()) {
            // Without a mask a whole number has no decimals, 12 rather than 12,00. Others get 15
            // significant digits, so the sum of 0.1 and 0.2 reads 0,3.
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
    // Such a value has an empty text: the result is true with nothing put, so that appendDate()
    // does not try Qt's form either.
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        return true;
    // Rounded to the second as serial::split does.
    const double day = std::floor(value);
    qint64 days = qint64(day);
    // With floor() the time of day is not negative even before the first day: -0.25 is day -1 at
    // 18:00.
    qint64 seconds = std::llround((value - day) * serial::kSecondsPerDay);
    // Rounding may reach midnight: 0.999999 of a day is 86399.91 seconds, rounds to 86400 and
    // becomes 00:00:00 of the next day instead of 24:00:00.
    if (seconds >= serial::kSecondsPerDay) {
        ++days;
        seconds -= serial::kSecondsPerDay;
    }
    const Civil d = civilFromDays(days + kSerialToUnixDays);
    // This also keeps the year within the four places of the buffer in digits(). It stands before
    // the first put, so a caller that gets false can write the text in another way from the start.
    if (d.year < 1 || d.year > 9999)
        return false;
    // Fixed width, filled from the right: 7 at width 2 gives 07.
    const auto digits = [&put](int v, int width) {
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
    // Enough for a full date and time, so the text does not grow unit by unit.
    if (out.capacity() < out.size() + 20)
        out.reserve(out.size() + 20);
    if (!putDate(c, value, [&out](char16_t u) { out += QChar(u); })) {
        const QDateTime dt = dateTimeOf(value);
        if (dt.isValid())
            out += dt.toString(c.dateFormat);
    }
}

// The byte counterpart of appendNumberText(). The column must exist, and out needs room for
// NumberMask::kMaxAsciiBytes. A result of -1 sends the caller to the QString form; out may then
// hold part of a date.
int GridModel::numberTextAscii(int column, double value, char* out) const
{
    const Column& c = m_columns[size_t(column)];
    switch (c.def.kind) {
    case CellKind::Date:
    case CellKind::DateTime: {
        int length = 0;
        bool ascii = true;
        const bool written = putDate(c, value, [&](char16_t u) {
            // putDate() cannot be stopped midway, so a unit that is not ASCII or no longer fits
            // only clears the flag, and the text is refused at the end.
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

// Returns a stored text in place and writes only numbers and dates into buffer. The view lasts
// until buffer is used again or the column's pool changes; copy it to keep it longer.
QStringView GridModel::cellTextView(int row, int column, QString& buffer) const
{
    return validCell(row, column) ? storedCellTextView(int(storageRow(row)), column, buffer) : QStringView();
}

// Takes a stored row, so a walk through the numbers reads in storage order whatever the sort.
// There are as many stored rows as shown ones, hence the check against m_order.
QStringView GridModel::storedCellTextView(int storageRow, int column, QString& buffer) const
{
    if (storageRow < 0 || size_t(storageRow) >= m_order.size() || column < 0 || column >= cols())
        return {};
    const Column& c = m_columns[column];
    const quint64 cell = c.cells.get(size_t(storageRow));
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
    // Dates are stored as numbers and go right with them; texts and empty cells go left.
    if (m_alignByContent)
        return cellIsNumber(row, column) ? Qt::AlignRight : Qt::AlignLeft;
    return m_columns[column].def.alignment & Qt::AlignHorizontal_Mask;
}

// Meant to be called for each row while walking down the shown rows. A row whose cells are fetched
// now has its text places fetched 16 rows later and its texts 12 rows after that, each step
// reading what the one before brought in. After a sort the stored rows come in scattered order,
// where this helps most. Rows past the end are skipped.
void GridModel::readingAhead(int row) const
{
    // Three steps, each a few rows nearer: the cells, where their texts lie, the texts.
    constexpr int kCells = 32, kPlaces = 16, kTexts = 4;
    const auto ahead = [this](int r, auto&& step) {
        if (r >= 0 && size_t(r) < m_order.size())
            for (const Column& c : m_columns)
                step(c, m_order[size_t(r)]);
    };
    ahead(row + kCells, [](const Column& c, quint32 srow) { c.cells.prefetch(srow); });
    ahead(row + kPlaces, [](const Column& c, quint32 srow) {
        if (const quint64 cell = c.cells.get(srow); isText(cell))
            c.pool.prefetchPlace(textIndex(cell));
    });
    ahead(row + kTexts, [](const Column& c, quint32 srow) {
        if (const quint64 cell = c.cells.get(srow); isText(cell))
            c.pool.prefetchText(textIndex(cell));
    });
}

// Gives the value in the type of the column's kind, without the mask: a Date column leaves out the
// time of day, and an Integer one rounds a fraction away.
QVariant GridModel::cellValue(int row, int column) const
{
    if (!validCell(row, column))
        return {};
    const Column& c = m_columns[column];
    const quint64 cell = c.cells.get(storageRow(row));
    if (cell == kEmpty)
        return {};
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

// A cell outside the grid counts as empty.
bool GridModel::cellIsEmpty(int row, int column) const
{
    return !validCell(row, column) || m_columns[column].cells.get(storageRow(row)) == kEmpty;
}

QColor GridModel::rowColor(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const quint8 i = m_color[storageRow(row)];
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
    // A key that has not been written since clear() has no cells, so the row is compared with the
    // cells and not just with the row count.
    return srow < k.cells.size() ? hiddenCellValue(k, k.cells.get(srow)) : QVariant();
}

// Searches the whole order, so it suits a single lookup, such as finding the current cell after a
// sort, rather than a loop over rows.
int GridModel::rowOfStorage(int storageRow) const
{
    if (storageRow < 0)
        return -1;
    const auto it = std::find(m_order.begin(), m_order.end(), quint32(storageRow));
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}

// Looks the name up without adding it, unlike hiddenKey(), so reading an unknown key leaves the
// model as it was.
QVariant GridModel::hiddenValue(int row, const QString& key) const
{
    for (size_t i = 0; i < m_hidden.size(); ++i)
        if (m_hidden[i].name == key)
            return hiddenValue(row, int(i));
    return {};
}

// Rearranges m_order; cells, colours, flags and hidden values stay at their stored rows. Total
// rows take no part and remain last, in the order they had, for both directions.
void GridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= cols())
        return;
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
        if (m_flags[srow] & kTotalFlag) {
            totals.push_back(srow);
            continue;
        }
        const quint64 cell = c.cells.get(srow);
        double v = 0;
        if (cell == kEmpty)
            empties.push_back(srow);
        else if (!isText(cell) || (typed && parseTyped(c.pool.view(textIndex(cell)), c.def.kind, &v))) {
            // A text that reads as a value of the column's kind sorts among the numbers:
            // "1.234,50" in a Number column falls between 1234 and 1235. One that does not read
            // goes to the text class.
            if (!isText(cell))
                v = number(cell);
            quint64 bits = std::bit_cast<quint64>(v == 0 ? 0.0 : v);   // -0 equals 0
            // The bits of a double order by sign and magnitude. Inverting all bits of a negative
            // and setting the top bit of the others puts -2, -1, 0 and 1 in rising order as
            // unsigned numbers. A second inversion reverses that for descending, while place still
            // rises, so equal values keep their order.
            bits = bits >> 63 ? ~bits : bits | (quint64(1) << 63);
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
        // One entry per pool index. kUsed marks the texts that occur in the rows being sorted;
        // each mark then gives way to the text's index in folded. Texts left behind by replaced
        // cells keep 0 and are skipped.
        std::vector<quint32> group(c.pool.size() + 1, 0);
        for (const auto& text : texts)
            group[text.first] = kUsed;
        std::vector<char16_t> scratch;
        for (quint32 t = 0; t < group.size(); ++t) {   // in the pool's order, which is the memory's
            if (group[t] != kUsed)
                continue;
            const QStringView text = c.pool.view(t);
            if (std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; })) {
                scratch.resize(size_t(text.size()));
                // For ASCII, case folding is only A to Z, done here without making a QString for
                // each text.
                for (qsizetype i = 0; i < text.size(); ++i) {
                    const char16_t u = text[i].unicode();
                    scratch[size_t(i)] = u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
                }
                group[t] = folded.intern(QStringView(scratch.data(), qsizetype(scratch.size())));
            } else {
                group[t] = folded.intern(QStringView(text.toString().toCaseFolded()));
            }
        }
        std::vector<quint32> byText(folded.size());
        for (quint32 g = 0; g < folded.size(); ++g)
            byText[g] = g;
        // The entries of folded all differ, so the order is complete without a rule for ties. It
        // goes by code unit, not by language: é comes after z.
        std::sort(byText.begin(), byText.end(),
                  [&folded](quint32 a, quint32 b) { return folded.view(a).compare(folded.view(b)) < 0; });
        std::vector<quint32> rank(folded.size());
        // For descending the ranks run from the count down to 1, so one ascending sort of textKeys
        // serves both directions and rows with equal texts keep their order.
        for (quint32 r = 0; r < byText.size(); ++r)
            rank[byText[r]] = descending ? quint32(byText.size()) - r : r;
        textKeys.reserve(texts.size());
        for (size_t place = 0; place < texts.size(); ++place)
            textKeys.push_back(quint64(rank[group[texts[place].first]]) << 32 | place);
        std::sort(textKeys.begin(), textKeys.end());
    }

    // The new order is announced as a reset: a layout change would have every
    // view keep a persistent index per row (the row header does, one for each
    // of its sections) and move each of them, which costs a hundred times the
    // sort. The grid view keeps its current cell and scroll position itself.
    beginResetModel();
    // m_order can be overwritten in place, because each of its rows was copied into exactly one of
    // the lists above; at therefore ends at its size.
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
    // Set before endResetModel(), because Grid reads both in its modelReset slot to place the sort
    // arrow.
    m_sortColumn = column;
    m_sortOrder = order;
    endResetModel();
}

// An estimate that goes by allocated capacity, so reserved room counts as well as cells in use.
qsizetype GridModel::memoryBytes() const
{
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
    // The typed value, where DisplayRole gives the formatted text.
    case Qt::UserRole:
        return cellValue(index.row(), index.column());
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Rows are numbered from 1 in the order shown, so the numbers stay put when a sort moves the
    // rows.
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
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---------------------------------------------------------------- view

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectItems);
    setSelectionMode(ExtendedSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for all rows, taken from the font at this moment, so no row has to be
    // measured by its contents.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A click on the column already sorted ascending turns it round; any other click sorts
        // ascending.
        const bool flip = m_model->sortColumn() == column && m_model->sortOrder() == Qt::AscendingOrder;
        const Qt::SortOrder order = flip ? Qt::DescendingOrder : Qt::AscendingOrder;
        // Sorting resets the model: the current cell is found again by its
        // stored row, and the scroll bars are put back where they were.
        const QModelIndex current = currentIndex();
        // Taken before the sort, after which the same row number would mean another row. The
        // copied index still gives its column below.
        const int stored = current.isValid() ? m_model->storageRowOf(current.row()) : -1;
        const int top = verticalScrollBar()->value(), left = horizontalScrollBar()->value();
        m_model->sort(column, order);
        if (const int row = m_model->rowOfStorage(stored); row >= 0)
            selectionModel()->setCurrentIndex(m_model->index(row, current.column()), QItemSelectionModel::NoUpdate);
        // The scroll bars come after the current cell, because making a cell current may scroll to
        // it.
        verticalScrollBar()->setValue(top);
        horizontalScrollBar()->setValue(left);
        horizontalHeader()->setSortIndicatorShown(true);
        horizontalHeader()->setSortIndicator(column, order);
        emit headerClicked(column);
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // clear() and setColumns() set the sort column to -1, which takes the arrow away here.
        horizontalHeader()->setSortIndicatorShown(m_model->sortColumn() >= 0);
        if (m_model->sortColumn() >= 0)
            horizontalHeader()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
}

// The selection lists its parts in no useful order, so they are put from top to bottom and then
// from left to right. Rows are shown rows, and both ends belong to the range.
QList<GridRange> Grid::selectedRanges() const
{
    QList<GridRange> out;
    for (const QItemSelectionRange& r : selectionModel()->selection())
        out.append({r.top(), r.left(), r.bottom(), r.right()});
    std::sort(out.begin(), out.end(), [](const GridRange& a, const GridRange& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return out;
}

void Grid::selectRange(const GridRange& range)
{
    // A batch left open would end later with a reset that drops the selection made here.
    m_model->flush();
    const QModelIndex from = m_model->index(range.top, range.left);
    const QModelIndex to = m_model->index(range.bottom, range.right);
    if (!from.isValid() || !to.isValid())
        return;
    selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell without touching the selection just made.
    selectionModel()->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
}

int Grid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Finds the width in two passes: quick sums of character widths over a sample of rows, then the
// delegate's own measure for the widest candidates alone, since asking the delegate is the costly
// part.
int Grid::sizeHintForColumn(int column) const
{
    if (!m_model || column < 0 || column >= m_model->columnCount())
        return -1;
    ensurePolished();
    QHeaderView* rows = verticalHeader();
    // The rows the table view samples: those in view, then by turns above and
    // below until the header's precision is reached (none more at 0, all at -1).
    const int limit = horizontalHeader()->resizeContentsPrecision();
    const int last = m_model->rowCount() - 1;
    int top = std::max(0, rows->visualIndexAt(0));
    int bottom = rows->visualIndexAt(viewport()->height());
    // Before the grid is shown, or when the rows end above the lower edge, the range runs to the
    // last row.
    if (!isVisible() || bottom == -1)
        bottom = last;
    std::vector<int> sample;
    int row = top;
    for (; row <= bottom; ++row) {
        const int logical = rows->logicalIndex(row);
        if (rows->isSectionHidden(logical))
            continue;
        sample.push_back(logical);
        // A limit of -1 or 0 never equals the count here, so all rows in the range are taken.
        if (int(sample.size()) == limit)
            break;
    }
    int above = top, below = row - 1;
    if (limit != 0 && last >= 0) {
        while (int(sample.size()) != limit && (above > 0 || below < last)) {
            int logical = -1;
            // An odd count looks above and an even one below, until one side is used up. Hidden
            // rows are passed over, so a turn at the end may add nothing.
            if ((sample.size() % 2 && above > 0) || below == last) {
                while (above > 0 && logical < 0) {
                    const int l = rows->logicalIndex(--above);
                    logical = rows->isSectionHidden(l) ? -1 : l;
                }
            } else {
                while (below < last && logical < 0) {
                    const int l = rows->logicalIndex(++below);
                    logical = rows->isSectionHidden(l) ? -1 : l;
                }
            }
            if (logical >= 0)
                sample.push_back(logical);
        }
    }

    // Advance sums from a table of the font's characters; the delegate measures
    // every cell within a margin of the widest sum (kerning and the delegate's
    // own spacing stay well inside it).
    const QFontMetrics metrics(font());
    std::array<int, 0x300> advance;
    advance.fill(-1);
    QString buffer;
    std::vector<std::pair<int, int>> estimates;   // advance sum, row
    estimates.reserve(sample.size());
    int widest = 0;
    for (int r : sample) {
        const QStringView text = m_model->cellTextView(r, column, buffer);
        int sum = 0;
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            // Each character below 0x300 is measured once per call, with -1 marking those not yet
            // seen; the others are measured each time they occur.
            if (u < advance.size()) {
                if (advance[u] < 0)
                    advance[u] = metrics.horizontalAdvance(ch);
                sum += advance[u];
            } else {
                sum += metrics.horizontalAdvance(ch);
            }
        }
        estimates.emplace_back(sum, r);
        widest = std::max(widest, sum);
    }
    // With a widest sum of 400 and an average character of 7 the margin is 50 + 14 + 4 = 68, so
    // only cells with a sum of 332 or more reach the delegate.
    const int margin = widest / 8 + 2 * metrics.averageCharWidth() + 4;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    for (const auto& [sum, r] : estimates) {
        if (sum + margin < widest)
            continue;
        const QModelIndex index = m_model->index(r, column);
        QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
        hint = std::max(hint, delegate->sizeHint(option, index).width());
    }
    // One pixel more for the grid line, which takes its place within the column's width.
    return showGrid() ? hint + 1 : hint;
}

// F2 asks for a copy just as the Copy shortcut does. Returning here keeps the key from QTableView,
// whose own handling would copy the text of the current cell alone.
void Grid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2 || event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace fin
