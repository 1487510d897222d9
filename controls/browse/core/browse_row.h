#pragma once

#include "controls/browse/core/t_column.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The cells of one grid row, packed into a single block: a grid holds every row of a large
// table, so a row costs its texts and a few bytes per cell, not an object per cell.
// Cells keep the order and ids they were made with; the first cell with an id is the one
// found.
class BrowseRow {
public:
    BrowseRow() = default;
    // One empty cell per id, in order.
    explicit BrowseRow(const std::vector<std::int16_t>& ids);
    explicit BrowseRow(const TColumnArray& cells);

    BrowseRow(BrowseRow&&) noexcept = default;
    BrowseRow& operator=(BrowseRow&&) noexcept = default;
    BrowseRow(const BrowseRow& other);
    BrowseRow& operator=(const BrowseRow& other);

    int Count() const;
    int IdAt(int cell) const;
    std::string_view TextAt(int cell) const;
    // Index of the first cell with this id, or -1.
    int Find(int id) const;
    // Replaces a cell's text; false for a cell index that is not one of the row's.
    bool SetText(int cell, std::string_view text);
    TColumnArray Cells() const;
    // Bytes held, for measurements.
    std::size_t Size() const;

private:
    // Layout: uint16 count, count int16 ids, count uint32 text ends, then the texts.
    std::size_t headerSize() const;
    std::uint32_t endAt(int cell) const;
    std::uint32_t startAt(int cell) const { return cell == 0 ? 0 : endAt(cell - 1); }

    std::unique_ptr<char[]> m_data;
};
