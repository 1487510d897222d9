#include "controls/browse/core/t_column.h"

TColumn* FindCell(TBrowseRow& row, int id) {
    for (auto& cell : row) {
        if (cell.id == id)
            return &cell;
    }
    return nullptr;
}

const TColumn* FindCell(const TBrowseRow& row, int id) {
    return FindCell(const_cast<TBrowseRow&>(row), id);
}
