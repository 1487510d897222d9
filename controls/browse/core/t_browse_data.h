#pragma once

#include "controls/browse/core/t_column.h"

#include <cstdint>
#include <string>
#include <vector>

// The record a grid exchanges with its owner: every row with its cells and the indices of the
// selected rows.
class TBrowseData {
public:
    TBrowseData();

    // Appends an empty row with room for `columns` + 1 cells, optionally selected.
    void AddRow(bool select = false);
    // Sets the cell of the last row with this id, appending the cell if the row has none; does
    // nothing when there is no row.
    void SetCell(int id, const std::string& text);
    // Marks a row selected; -1 is ignored.
    void Select(int row);
    void Clear();

    std::int16_t columns = 0;
    std::vector<TColumnArray> rows;
    std::vector<int> selIndices;
};
