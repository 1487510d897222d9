/*
 * Fills the record from the front: SetCell writes to the last row only, so a row's cells must be
 * set before the next AddRow. Selected indices are kept in call order, with no check for range or
 * duplicates.
 */
#include "controls/browse/core/t_browse_data.h"

TBrowseData::TBrowseData() {
    rows.reserve(10);
    selIndices.reserve(10);
}

void TBrowseData::AddRow(bool select) {
    TColumnArray& row = rows.emplace_back();
    // A negative `columns` counts as 0; this only reserves room.
    row.reserve(std::size_t(columns < 0 ? 0 : columns) + 1);
    if (select)
        Select(int(rows.size()) - 1);
}

void TBrowseData::SetCell(int id, const std::string& text) {
    if (rows.empty())
        return;
    TColumnArray& row = rows.back();
    if (TColumn* cell = FindCell(row, id))
        cell->text = text;
    else
        row.push_back(TColumn{std::int16_t(id), text});
}

void TBrowseData::Select(int row) {
    if (row != -1)
        selIndices.push_back(row);
}

void TBrowseData::Clear() {
    rows.clear();
    selIndices.clear();
}
