#pragma once

// The arithmetic of the split window: where its two panes and the bar between them go, and
// where a drag of the bar ends. All products are formed in 64 bits, so no screen size or
// pointer position can overflow them.

struct SplitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const SplitRect&, const SplitRect&) = default;
};

struct SplitPanes {
    SplitRect pane1;
    SplitRect pane2;
    friend bool operator==(const SplitPanes&, const SplitPanes&) = default;
};

// The bar cannot be dragged closer than this to either edge.
inline constexpr int kSplitMargin = 5;

// The extent of pane 1 across the bar: split per cent of the split window's extent
// (proportional), or the fixed extent taken when the layout was last asked for.
int ProportionalExtent(int split, int extent);
// split per cent of the parent's client extent: what fixed sizing pins pane 1 to.
int FixedExtent(int split, int parentClientExtent);

// Pane 1 from the top left with the given extent across the bar, the bar of thickness
// `bar`, pane 2 to the far edges. Side by side the extent is a width, else a height. Neither
// pane is ever given a negative size.
SplitPanes LayOutSplitPanes(bool sideBySide, int pane1Extent, int width, int height, int bar);

// A drag coordinate across the bar kept at least the margin from both edges of extent.
int ClampSplitCoordinate(int coordinate, int extent);

// The split value, in per cent, that releasing the bar at `coordinate` gives.
int SplitFromRelease(int coordinate, int extent);
