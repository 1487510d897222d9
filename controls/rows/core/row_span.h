#pragma once

#include <functional>
#include <optional>

// The vertical geometry of a list of rows shown from a top row in a viewport of a given height:
// which rows fit, where a row lies, which row is under a point and where to scroll to show one.
// Rows have one height (uniform) or each its own (heightOf); only the rows on screen, or the
// rows of one screen's height, are ever measured.
class RowSpan {
public:
    using HeightOf = std::function<int(int row)>;

    // Rows 0 to count - 1 of `uniform` pixels each; a uniform height below 1 counts as 1.
    RowSpan(int count, int top, int viewportHeight, int uniform);
    // Rows 0 to count - 1 of the heights `heightOf` gives.
    RowSpan(int count, int top, int viewportHeight, HeightOf heightOf);

    int Count() const { return m_count; }
    int Top() const { return m_top; }
    int Height(int row) const;

    // Rows wholly shown from `top` down, at least 1.
    int FittingFrom(int top) const;
    // The smallest top row from which the last rows fill the viewport.
    int MaxTop() const;
    // The top row that shows `row` whole and moves the rows as little as possible.
    int TopShowing(int row) const;

    // The row under viewport point y, or -1 outside the viewport or below the last row.
    int RowAt(int y) const;
    struct Band {
        int y = 0;
        int height = 0;
    };
    // Where a row lies on the viewport; nothing when it lies above the top row, at or below
    // the viewport's bottom, or is not a row.
    std::optional<Band> BandOf(int row) const;
    struct Slot {
        int row = 0;
        int y = 0;
    };
    // The first row from the top whose bottom lies below viewport y, and the y of its top: where
    // painting an area from y down starts. Its row is Count() when no row reaches that far.
    Slot FirstReaching(int y) const;

private:
    bool uniform() const { return m_uniform > 0; }

    int m_count;
    int m_top;
    int m_viewport;
    int m_uniform = 0;
    HeightOf m_heightOf;
};

// A horizontal position of 0 to 100 per cent of the width that does not fit, in pixels.
int PercentScrollOffset(int extent, int clientWidth, int position);
