/*
 * Finds a cell by searching from the front and gives null when no id matches; the pointer goes
 * stale if the row's vector reallocates.
 */
#include "controls/browse/core/t_column.h"

TColumn* FindCell(TColumnArray& row, int id) {
    for (auto& cell : row) {
        if (cell.id == id)
            return &cell;
    }
    return nullptr;
}

const TColumn* FindCell(const TColumnArray& row, int id) {
    return FindCell(const_cast<TColumnArray&>(row), id);
}
