#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One cell of a grid row: the column it belongs to and its text (UTF-8).
struct TColumn {
    std::int16_t id = 0;
    std::string text;
};

// A row: one cell per column that existed when the row was added, in column order. The first
// cell with a given id is the one read and written.
using TBrowseRow = std::vector<TColumn>;

TColumn* FindCell(TBrowseRow& row, int id);
const TColumn* FindCell(const TBrowseRow& row, int id);
