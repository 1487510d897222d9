/*
 * Computes column geometry from the values passed in and keeps no state of its own. LayoutColumns
 * fills the rectangles that the hit test and the resize read, so it must run again after a width
 * or visibility changes. Those two subtract the scroll offset because the rectangles are
 * unscrolled.
 */
#include "controls/browse/core/column_layout.h"

#include "controls/rows/core/row_span.h"

#include <cstdlib>

namespace column_layout {

int LayoutColumns(std::vector<THeader>& headers, int headerHeight) {
    TRect r{0, 0, 0, headerHeight};
    int total = 0;
    for (auto& header : headers) {
        if (!header.visible)
            continue;
        // A width of 50 from left 0 gives right 54, adds 55 to the total and starts the next
        // column at 55.
        r.right = header.width + r.left + 4;
        header.rect = r;
        total += r.right - r.left + 1;
        r.left = r.right + 1;
    }
    return total;
}

ExtentUpdate UpdateExtent(int listExtent, int clientWidth, int total) {
    if (listExtent < total)
        return {total, true, false};
    // With extent 300, client 200 and total 250 neither test holds, and 300 stays.
    if (clientWidth >= total)
        return {total, true, true};
    return {listExtent, false, false};
}

int ScrollOffset(int extent, int clientWidth, int position) {
    return PercentScrollOffset(extent, clientWidth, position);
}

int HitTestColumnEdge(const std::vector<THeader>& headers, int scrollOffset, int x, int y) {
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const THeader& h = headers[i];
        if (!h.visible)
            continue;
        const int edge = h.rect.right - scrollOffset;
        if (edge - 1 <= x && x <= edge + 1 && h.rect.top <= y && y <= h.rect.bottom)
            return int(i);
    }
    return -1;
}

std::optional<int> ResizedWidth(const THeader& header, int scrollOffset, int x) {
    const int xr = header.rect.right - scrollOffset;
    if (std::abs(x - xr) <= 1)
        return std::nullopt;
    const int xl = header.rect.left - scrollOffset;
    if (x < xl)
        x = xl;
    // Takes off the 4 that LayoutColumns adds, so a release at the left edge gives -4.
    return x - xl - 4;
}

} // namespace column_layout
