/*
 * Keeps the selection, caret, anchor and top row in step with the rows as rows come and go and as
 * clicks and keys arrive. The single style records its row in m_single; the others use one flag
 * per row in m_selected, which must stay as long as m_rows. Click and MoveCaret choose by style
 * between selecting one row, selecting a range and toggling a flag, and move the caret last.
 */
#include "controls/browse/core/browse_rows.h"

#include <algorithm>
#include <climits>
#include <new>

BrowseRows::BrowseRows(SelectionStyle style) : m_style(style) {}

// Drops the whole selection, since the two ways of recording it do not carry over; the caret and
// anchor stay.
void BrowseRows::SetStyle(SelectionStyle style) {
    m_style = style;
    m_single = -1;
    m_selected.assign(style == SelectionStyle::Single ? 0 : m_rows.size(), 0);
}

int BrowseRows::AddRow(BrowseRow row) {
    // Row indexes are ints, so the count must fit in one.
    if (m_rows.size() >= std::size_t(INT_MAX))
        return -1;
    try {
        if (m_style != SelectionStyle::Single)
            m_selected.push_back(0);
        m_rows.push_back(std::move(row));
    } catch (const std::bad_alloc&) {
        // The flag goes in before the row, so a failed row leaves one flag too many; if the flag
        // itself failed, the sizes still match.
        if (m_selected.size() > m_rows.size())
            m_selected.pop_back();
        return -1;
    }
    return Count() - 1;
}

int BrowseRows::DeleteRow(int row) {
    if (!IsRow(row))
        return -1;
    m_rows.erase(m_rows.begin() + row);
    if (m_style != SelectionStyle::Single)
        m_selected.erase(m_selected.begin() + row);
    // Keeps an index on its own row: with row 2 deleted, 5 becomes 4, 1 stays and 2 becomes -1.
    auto shift = [row](int& index) {
        if (index == row)
            index = -1;
        else if (index > row)
            --index;
    };
    shift(m_single);
    shift(m_anchor);
    // A caret on the deleted row passes to the row that takes its place, and steps back only if
    // that was the last one. Deleting the only row takes it from 0 to -1.
    if (m_caret > row || (m_caret == row && m_caret >= Count()))
        --m_caret;
    // Clamps the top row again, as it may now lie past the end.
    SetTopIndex(m_top);
    return Count();
}

void BrowseRows::Clear() {
    m_rows.clear();
    m_selected.clear();
    m_single = m_caret = m_anchor = -1;
    m_top = 0;
}

int BrowseRows::GetSelIndex() const {
    if (m_style == SelectionStyle::Single)
        return m_single;
    if (IsRow(m_caret) && m_selected[m_caret])
        return m_caret;
    auto it = std::find(m_selected.begin(), m_selected.end(), 1);
    return it == m_selected.end() ? -1 : int(it - m_selected.begin());
}

int BrowseRows::SetSelIndex(int row) {
    if (!IsRow(row))
        row = -1;
    // Row -1 matches nothing, so this clears the selection; the caret and anchor then stay where
    // they are.
    selectOnly(row);
    if (row >= 0)
        m_caret = m_anchor = row;
    return row;
}

bool BrowseRows::GetSel(int row) const {
    if (!IsRow(row))
        return false;
    return m_style == SelectionStyle::Single ? m_single == row : m_selected[row] != 0;
}

bool BrowseRows::SetSel(int row, bool selected) {
    if (m_style == SelectionStyle::Single)
        return false;
    if (row == -1) {
        std::fill(m_selected.begin(), m_selected.end(), selected ? 1 : 0);
        return true;
    }
    if (!IsRow(row))
        return false;
    m_selected[row] = selected ? 1 : 0;
    return true;
}

int BrowseRows::GetSelCount() const {
    if (m_style == SelectionStyle::Single)
        return m_single >= 0 ? 1 : 0;
    return int(std::count(m_selected.begin(), m_selected.end(), 1));
}

std::vector<int> BrowseRows::GetSelIndexes(int maximum) const {
    std::vector<int> out;
    if (m_style == SelectionStyle::Single) {
        if (m_single >= 0 && maximum > 0)
            out.push_back(m_single);
        return out;
    }
    // A maximum of 0 or less gives an empty list.
    for (int i = 0; i < Count() && int(out.size()) < maximum; ++i) {
        if (m_selected[i])
            out.push_back(i);
    }
    return out;
}

void BrowseRows::SetTopIndex(int row) {
    // The inner max keeps the upper bound at 0 for an empty list, as clamp needs bounds in order.
    m_top = std::clamp(row, 0, std::max(0, Count() - 1));
}

bool BrowseRows::selectOnly(int row) {
    if (m_style == SelectionStyle::Single) {
        const bool changed = m_single != row;
        m_single = row;
        return changed;
    }
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
        const std::uint8_t want = i == row ? 1 : 0;
        if (m_selected[i] != want) {
            m_selected[i] = want;
            changed = true;
        }
    }
    return changed;
}

bool BrowseRows::selectRange(int from, int to, bool keepOthers) {
    if (from > to)
        std::swap(from, to);
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
        const bool inside = i >= from && i <= to;
        if (!inside && keepOthers)
            continue;
        const std::uint8_t want = inside ? 1 : 0;
        if (m_selected[i] != want) {
            m_selected[i] = want;
            changed = true;
        }
    }
    return changed;
}

bool BrowseRows::Click(int row, bool shift, bool control) {
    if (!IsRow(row))
        return false;
    bool changed = false;
    switch (m_style) {
    case SelectionStyle::Single:
        changed = selectOnly(row);
        break;
    case SelectionStyle::Multiple:
        m_selected[row] ^= 1;
        changed = true;
        break;
    case SelectionStyle::Extended:
        // The anchor is not moved here, so a later shift click spans from the same row: with the
        // anchor at 2, clicking 5 and then 3 leaves 2 to 3 selected.
        if (shift && IsRow(m_anchor)) {
            changed = selectRange(m_anchor, row, control);
        } else if (control) {
            m_selected[row] ^= 1;
            changed = true;
            m_anchor = row;
        } else {
            changed = selectOnly(row);
            m_anchor = row;
        }
        break;
    }
    if (m_style != SelectionStyle::Extended || !shift || !IsRow(m_anchor))
        m_anchor = row;
    m_caret = row;
    return changed;
}

bool BrowseRows::MoveCaret(int row, bool shift, bool control) {
    if (Count() == 0)
        return false;
    row = std::clamp(row, 0, Count() - 1);
    bool changed = false;
    switch (m_style) {
    case SelectionStyle::Single:
        changed = selectOnly(row);
        break;
    // Only the caret moves; ToggleCaret does the selecting in this style.
    case SelectionStyle::Multiple:
        break;
    case SelectionStyle::Extended:
        if (shift) {
            // Without an anchor the range starts at the row the caret is leaving, so m_caret must
            // not be set before this.
            if (!IsRow(m_anchor))
                m_anchor = IsRow(m_caret) ? m_caret : row;
            changed = selectRange(m_anchor, row, control);
        } else if (!control) {
            changed = selectOnly(row);
            m_anchor = row;
        }
        break;
    }
    m_caret = row;
    return changed;
}

bool BrowseRows::ToggleCaret() {
    // The single style has no flags to toggle.
    if (m_style == SelectionStyle::Single || !IsRow(m_caret))
        return false;
    m_selected[m_caret] ^= 1;
    m_anchor = m_caret;
    return true;
}
