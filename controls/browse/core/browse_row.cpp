/*
 * Reads and edits a row held as one heap block, reaching the count, ids, text ends and texts by
 * byte offset. Only the ends are stored: a cell starts where the one before it ends, and its
 * length is the difference. A row without cells owns no block, and Count() then gives 0. Once a
 * row is built, SetText is what changes its texts, and it needs a new block whenever a text's
 * length changes.
 */
#include "controls/browse/core/browse_row.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// Bytes before the texts: 2 for the count and 6 per cell, so 3 cells take 2 + 3 * 6 = 20.
std::size_t headerFor(std::size_t count) {
    return sizeof(std::uint16_t) + count * (sizeof(std::int16_t) + sizeof(std::uint32_t));
}

// Copies with memcpy because the ends need not be aligned for a uint32: with two cells they start
// at byte 6.
template <typename T>
T readAt(const char* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
void writeAt(char* p, T value) {
    std::memcpy(p, &value, sizeof value);
}

} // namespace

BrowseRow::BrowseRow(const std::vector<std::int16_t>& ids) {
    if (ids.empty())
        return;
    // The count is stored in 16 bits and would wrap beyond 65535.
    if (ids.size() > std::numeric_limits<std::uint16_t>::max())
        throw std::length_error("too many cells in a row");
    const std::size_t n = ids.size();
    m_data = std::make_unique<char[]>(headerFor(n));
    char* p = m_data.get();
    writeAt(p, std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        writeAt(p + 2 + 2 * i, ids[i]);
        writeAt(p + 2 + 2 * n + 4 * i, std::uint32_t(0));
    }
}

BrowseRow::BrowseRow(const TColumnArray& cells) {
    std::vector<std::int16_t> ids;
    ids.reserve(cells.size());
    for (const auto& c : cells)
        ids.push_back(c.id);
    *this = BrowseRow(ids);
    for (std::size_t i = 0; i < cells.size(); ++i)
        SetText(int(i), cells[i].text);
}

BrowseRow::BrowseRow(const BrowseRow& other) {
    if (other.m_data) {
        const std::size_t size = other.Size();
        m_data = std::make_unique<char[]>(size);
        std::memcpy(m_data.get(), other.m_data.get(), size);
    }
}

BrowseRow& BrowseRow::operator=(const BrowseRow& other) {
    // The copy is complete before it is moved in, so a failed allocation leaves this row as it
    // was.
    if (this != &other)
        *this = BrowseRow(other);
    return *this;
}

int BrowseRow::Count() const {
    return m_data ? readAt<std::uint16_t>(m_data.get()) : 0;
}

std::size_t BrowseRow::headerSize() const {
    return headerFor(std::size_t(Count()));
}

std::size_t BrowseRow::Size() const {
    const int n = Count();
    // The last cell's end is also the length of all the texts together.
    return n == 0 ? 0 : headerSize() + endAt(n - 1);
}

// Does no range check: `cell` must be one of the row's, and an empty row has no block to read.
int BrowseRow::IdAt(int cell) const {
    return readAt<std::int16_t>(m_data.get() + 2 + 2 * cell);
}

std::uint32_t BrowseRow::endAt(int cell) const {
    return readAt<std::uint32_t>(m_data.get() + 2 + 2 * Count() + 4 * cell);
}

std::string_view BrowseRow::TextAt(int cell) const {
    if (cell < 0 || cell >= Count())
        return {};
    const std::uint32_t start = startAt(cell);
    // The view points into the block, so it ends when SetText changes a length or the row is
    // destroyed.
    return std::string_view(m_data.get() + headerSize() + start, endAt(cell) - start);
}

int BrowseRow::Find(int id) const {
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        if (IdAt(i) == id)
            return i;
    }
    return -1;
}

bool BrowseRow::SetText(int cell, std::string_view text) {
    const int n = Count();
    if (cell < 0 || cell >= n)
        return false;
    const std::size_t header = headerFor(std::size_t(n));
    char* p = m_data.get();
    const char* ends = p + 2 + 2 * n;
    const std::uint32_t start = cell == 0 ? 0 : readAt<std::uint32_t>(ends + 4 * (cell - 1));
    const std::uint32_t end = readAt<std::uint32_t>(ends + 4 * cell);
    if (text.size() == end - start) {
        std::memcpy(p + header + start, text.data(), text.size());
        return true;
    }
    const std::uint32_t total = readAt<std::uint32_t>(ends + 4 * (n - 1));
    const std::size_t newTotal = std::size_t(total) - (end - start) + text.size();
    if (newTotal > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("row text too long");
    // The new block is filled before it replaces the old one, so a throw leaves the row unchanged.
    auto data = std::make_unique<char[]>(header + newTotal);
    char* q = data.get();
    std::memcpy(q, p, header);
    // Wrapping lets a text shrink: going from 5 bytes to 2 gives 2^32 - 3, and an end of 9 plus
    // that is 6.
    const std::uint32_t delta = std::uint32_t(text.size()) - (end - start); // modulo 2^32
    char* newEnds = q + 2 + 2 * n;
    for (int i = cell; i < n; ++i)
        writeAt(newEnds + 4 * i, std::uint32_t(readAt<std::uint32_t>(ends + 4 * i) + delta));
    std::memcpy(q + header, p + header, start);
    std::memcpy(q + header + start, text.data(), text.size());
    std::memcpy(q + header + start + text.size(), p + header + end, total - end);
    m_data = std::move(data);
    return true;
}

TColumnArray BrowseRow::Cells() const {
    TColumnArray cells;
    const int n = Count();
    cells.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i)
        cells.push_back(TColumn{std::int16_t(IdAt(i)), std::string(TextAt(i))});
    return cells;
}
