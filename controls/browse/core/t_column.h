#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One cell of a grid row: the column it belongs to and its text (UTF-8).
struct TColumn {
    std::int16_t id = 0;
    std::string text;

    bool operator==(const TColumn&) const = default;
};

// A row as the transfer record holds it: cells in column order. The first cell with a given id
// is the one read and written.
using TColumnArray = std::vector<TColumn>;

TColumn* FindCell(TColumnArray& row, int id);
const TColumn* FindCell(const TColumnArray& row, int id);
