// The grid model's storage: the string pool of a column and the cell store.
#include "platform/Grid.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace fin {

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- string pool

StringPool::StringPool()
{
    clear();
}

void StringPool::clear()
{
    std::vector<char16_t>().swap(m_chars);
    m_offsets = {0, 0};
    std::vector<quint64>().swap(m_slots);
}

void StringPool::reserve(qsizetype texts)
{
    m_offsets.reserve(size_t(texts) + 1);
}

QStringView StringPool::view(quint32 index) const
{
    if (index + 1 >= m_offsets.size())
        return {};
    const quint32 from = m_offsets[index];
    return QStringView(m_chars.data() + from, qsizetype(m_offsets[index + 1] - from));
}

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
    quint64 h = k ^ n;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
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

bool isAscii(QUtf8StringView text)
{
    const auto* p = reinterpret_cast<const uchar*>(text.data());
    uchar any = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        any |= p[i];
    return any < 0x80;
}

} // namespace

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

template <class Unit>
quint32 StringPool::internUnits(const Unit* units, qsizetype length)
{
    if (length == 0)
        return 0;
    if ((size_t(size()) + 1) * 4 > m_slots.size() * 3)
        grow();
    const size_t n = size_t(length);
    const size_t mask = m_slots.size() - 1;
    const quint32 hash = unitHash(units, n);
    size_t h = hash & mask;
    while (const quint64 slot = m_slots[h]) {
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

quint32 StringPool::intern(QUtf8StringView text)
{
    if (isAscii(text))
        return internUnits(reinterpret_cast<const uchar*>(text.data()), text.size());
    const QString decoded = QString::fromUtf8(text);
    return intern(QStringView(decoded));
}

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
    for (size_t b = 0; b < m_narrowBlocks.size(); ++b) {
        auto block = std::make_unique<quint64[]>(kBlock);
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

void CellStore::grow()
{
    if (m_wide)
        m_wideBlocks.push_back(std::make_unique_for_overwrite<quint64[]>(kBlock));
    else
        m_narrowBlocks.push_back(std::make_unique_for_overwrite<quint32[]>(kBlock));
}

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

} // namespace fin
