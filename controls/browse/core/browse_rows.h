#pragma once

#include "controls/browse/core/browse_row.h"

#include <cstdint>
#include <vector>

enum class SelectionStyle {
    Single,   // one row at a time
    Multiple, // each click toggles a row
    Extended, // shift extends from the anchor, control toggles
};

// The rows of a grid in insertion order, with the selection, caret and top row of a list.
class BrowseRows {
public:
    explicit BrowseRows(SelectionStyle style = SelectionStyle::Single);

    SelectionStyle Style() const { return m_style; }
    void SetStyle(SelectionStyle style);

    // Appends a row; gives its index, or -1 when no more rows can be held.
    int AddRow(BrowseRow row);
    // Gives the number of rows left, or -1 for an index that is not a row.
    int DeleteRow(int row);
    void Clear();
    int Count() const { return int(m_rows.size()); }
    bool IsRow(int row) const { return row >= 0 && row < Count(); }
    BrowseRow* Row(int row) { return IsRow(row) ? &m_rows[row] : nullptr; }
    const BrowseRow* Row(int row) const { return IsRow(row) ? &m_rows[row] : nullptr; }

    // The selected row, or -1. With several selected, the caret row if it is one of them,
    // else the first.
    int GetSelIndex() const;
    // Makes `row` the only selected row and the caret; an index that is not a row clears the
    // selection. Gives the row, or -1.
    int SetSelIndex(int row);
    bool GetSel(int row) const;
    // Selects or deselects one row (-1: every row); only for multiple and extended selection.
    // Returns false when the style does not allow it or the index is bad.
    bool SetSel(int row, bool selected);
    int GetSelCount() const;
    std::vector<int> GetSelIndexes(int maximum) const;

    int Caret() const { return m_caret; }
    int TopIndex() const { return m_top; }
    void SetTopIndex(int row);

    // A click on a row with the modifier keys held; gives whether the selection changed.
    bool Click(int row, bool shift, bool control);
    // Moves the caret as the arrow keys do; gives whether the selection changed.
    bool MoveCaret(int row, bool shift, bool control);
    // The space bar: toggles the caret row in the multiple styles.
    bool ToggleCaret();

private:
    bool selectOnly(int row);
    bool selectRange(int from, int to, bool keepOthers);

    SelectionStyle m_style;
    std::vector<BrowseRow> m_rows;
    std::vector<std::uint8_t> m_selected; // per row, in the multiple styles
    int m_single = -1;                    // the selected row in the single style
    int m_caret = -1;
    int m_anchor = -1;
    int m_top = 0;
};
