#pragma once

#include "controls/browse/core/t_header.h"

#include <optional>
#include <vector>

// The grid's column geometry: header rectangles, the list's horizontal extent, the scroll
// offset and the column edge under the pointer.
namespace column_layout {

// Each visible column takes width + 5 pixels: 2 of space either side of its text area and a
// 1-pixel gap. Sets every visible header's rect and gives back the total width.
int LayoutColumns(std::vector<THeader>& headers, int headerHeight);

struct ExtentUpdate {
    int extent = 0;           // the grid's extent afterwards
    bool setExtent = false;   // give the list this extent
    bool resetScroll = false; // everything fits: scroll to 0 and hide the bar
};

// The extent never shrinks while a horizontal scroll is needed.
ExtentUpdate UpdateExtent(int listExtent, int clientWidth, int total);

// The horizontal scroll position runs from 0 to 100 per cent of the width that does not fit.
int ScrollOffset(int extent, int clientWidth, int position);

// The first visible column, in column order, whose right edge (scrolled) is within one pixel
// of x, with y inside its header cell; -1 if none. Indices are into `headers`.
int HitTestColumnEdge(const std::vector<THeader>& headers, int scrollOffset, int x, int y);

// The width a column gets when its edge is released at x, or nothing when the edge did not
// really move (released within a pixel of where it was). Never left of the cell's left edge.
std::optional<int> ResizedWidth(const THeader& header, int scrollOffset, int x);

} // namespace column_layout
