/*
 * Answers geometry questions about a list from four inputs: row count, top row, viewport height
 * and row heights. Each question has two routes, a division when all rows are equally high and a
 * running sum of heights otherwise. Nothing is cached or changed, so an object describes the list
 * only as it stood when built.
 */
#include "controls/rows/core/row_span.h"

#include <algorithm>
#include <utility>

// The clamp to 1 also selects the mode: a positive m_uniform means uniform, while the other
// constructor leaves it 0 and uses m_heightOf.
RowSpan::RowSpan(int count, int top, int viewportHeight, int uniform)
    : m_count(count), m_top(top), m_viewport(viewportHeight), m_uniform(std::max(1, uniform)) {}

RowSpan::RowSpan(int count, int top, int viewportHeight, HeightOf heightOf)
    : m_count(count), m_top(top), m_viewport(viewportHeight), m_heightOf(std::move(heightOf)) {}

int RowSpan::Height(int row) const {
    return uniform() ? m_uniform : m_heightOf(row);
}

int RowSpan::FittingFrom(int top) const {
    if (uniform())
        return std::max(1, std::min(m_count - top, m_viewport / m_uniform));
    int y = 0;
    int n = 0;
    for (int row = top; row < m_count; ++row) {
        y += Height(row);
        if (y > m_viewport)
            break;
        ++n;
    }
    // A row taller than the viewport still counts as one, so callers never get a page of 0 rows.
    return std::max(1, n);
}

int RowSpan::MaxTop() const {
    if (uniform())
        return std::max(0, m_count - std::max(1, m_viewport / m_uniform));
    int y = 0;
    for (int row = m_count - 1; row >= 0; --row) {
        y += Height(row);
        // With heights 20, 30, 40, 50 and a viewport of 100, the sums from the end are 50, 90 and
        // 120, so row 1 no longer fits and the top is 2. The min covers a last row that is itself
        // too tall.
        if (y > m_viewport)
            return std::min(m_count - 1, row + 1);
    }
    return 0;
}

int RowSpan::TopShowing(int row) const {
    if (row < m_top)
        return row;
    if (row < m_top + FittingFrom(m_top))
        return m_top;
    if (uniform())
        return std::max(m_top, row - std::max(1, m_viewport / m_uniform) + 1);
    // Found upwards from the row, so a jump to the end of a long list measures only the rows
    // that end up on screen.
    int first = row;
    int y = Height(row);
    while (first > m_top && y + Height(first - 1) <= m_viewport) {
        --first;
        y += Height(first);
    }
    return first;
}

int RowSpan::RowAt(int y) const {
    if (y < 0 || y >= m_viewport)
        return -1;
    if (uniform()) {
        const int row = m_top + y / m_uniform;
        return row < m_count ? row : -1;
    }
    int bottom = 0;
    for (int row = m_top; row < m_count; ++row) {
        bottom += Height(row);
        if (y < bottom)
            return row;
    }
    return -1;
}

std::optional<RowSpan::Band> RowSpan::BandOf(int row) const {
    if (row < m_top || row >= m_count)
        return std::nullopt;
    int y = 0;
    if (uniform()) {
        y = (row - m_top) * m_uniform;
    } else {
        // Stops at the viewport's bottom, so asking about a row far below does not measure all
        // those in between.
        for (int r = m_top; r < row && y < m_viewport; ++r)
            y += Height(r);
    }
    if (y >= m_viewport)
        return std::nullopt;
    return Band{y, Height(row)};
}

RowSpan::Slot RowSpan::FirstReaching(int y) const {
    if (uniform()) {
        // With rows of 30 and top row 4, y = 65 skips 2 rows and gives row 6 at y = 60.
        const int skipped = std::max(0, y) / m_uniform;
        const int row = std::min(m_count, m_top + skipped);
        return {row, (row - m_top) * m_uniform};
    }
    int top = 0;
    int row = m_top;
    for (; row < m_count; ++row) {
        // A row ending exactly at y is passed over, as its last pixel lies above y.
        const int h = Height(row);
        if (top + h > y)
            break;
        top += h;
    }
    return {row, top};
}

int PercentScrollOffset(int extent, int clientWidth, int position) {
    // An extent of 500 in a width of 300 leaves 200 pixels, so position 50 shifts by 100;
    // fractions are cut off.
    const long double factor = (extent - clientWidth) / 100.0L;
    return int(position * factor);
}
