/*
 * Turns a split percentage into pane extents and rectangles, and a released bar position back into
 * a percentage. No state is kept: the caller passes the extent of pane 1 into the layout.
 */
#include "app/core/split_layout.h"

#include <algorithm>
#include <cstdint>

namespace {

// The division drops the fraction: 33 per cent of 101 gives 33.
int PerCent(int split, int extent) {
    return static_cast<int>(int64_t{split} * extent / 100);
}

} // namespace

int ProportionalExtent(int split, int extent) {
    return PerCent(split, extent);
}

int FixedExtent(int split, int parentClientExtent) {
    return PerCent(split, parentClientExtent);
}

SplitPanes LayOutSplitPanes(bool sideBySide, int pane1Extent, int width, int height, int bar) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    pane1Extent = std::max(pane1Extent, 0);
    SplitPanes panes;
    if (sideBySide) {
        panes.pane1 = {0, 0, pane1Extent, height};
        // Pane 1 keeps its extent even in too small a window, and pane 2 gives way: extent 120 and
        // bar 4 in a width of 100 leave pane 2 a width of 0.
        const int left = pane1Extent + bar;
        panes.pane2 = {left, 0, std::max(width - left, 0), height};
    } else {
        panes.pane1 = {0, 0, width, pane1Extent};
        const int top = pane1Extent + bar;
        panes.pane2 = {0, top, width, std::max(height - top, 0)};
    }
    return panes;
}

int ClampSplitCoordinate(int coordinate, int extent) {
    // A window narrower than both margins has no room between them: the low margin wins.
    return std::max(std::min(coordinate, extent - kSplitMargin), kSplitMargin);
}

int SplitFromRelease(int coordinate, int extent) {
    if (extent <= 0)
        return 0;
    // Clamped before it becomes a percentage: a release at 2 in an extent of 200 counts as 5 and
    // gives 2.
    return static_cast<int>(int64_t{ClampSplitCoordinate(coordinate, extent)} * 100 / extent);
}
