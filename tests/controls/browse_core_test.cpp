/*
 * Tests the browse control's logic without any window: the geometry of its column headers, the
 * data it is filled from, and its rows with their selection. The column tests share one set of
 * three headers, and LayoutColumns has to run first, because hit testing and resizing work from
 * the rectangles it stores. The row tests cover what holds for each selection style, then the
 * clicks and caret moves that differ between them.
 */
#include "controls/browse/core/browse_rows.h"
#include "controls/browse/core/column_layout.h"
#include "controls/browse/core/t_browse_data.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using column_layout::HitTestColumnEdge;
using column_layout::LayoutColumns;
using column_layout::ResizedWidth;
using column_layout::ScrollOffset;
using column_layout::UpdateExtent;

std::vector<THeader> threeColumns() {
    // Widths in pixels of a 22-, 8- and 6-character column at 8 pixels a character; the
    // middle one hidden.
    return {THeader(2, "Name", 176, true), THeader(1, "Type", 8, false),
            THeader(3, "Category", 64, true)};
}

// The first column takes 176 + 5 = 181 pixels, from 0 to 180, and the next visible one 64 + 5 =
// 69, from 181 to 249. The right edge is the column's last pixel, one less than where the next
// begins.
TEST(LayoutColumnsTest, EachVisibleColumnTakesItsWidthPlusFive) {
    auto headers = threeColumns();
    EXPECT_EQ(LayoutColumns(headers, 20), 181 + 69);
    EXPECT_EQ(headers[0].rect, (TRect{0, 0, 180, 20}));
    EXPECT_EQ(headers[2].rect, (TRect{181, 0, 249, 20}));
    EXPECT_EQ(headers[1].rect, (TRect{})); // hidden: never laid out
}

TEST(LayoutColumnsTest, NoVisibleColumnsGiveNoWidth) {
    std::vector<THeader> headers{THeader(1, "Type", 8, false)};
    EXPECT_EQ(LayoutColumns(headers, 20), 0);
    // A total of zero fits in any client area, so the scroll is reset here too.
    EXPECT_EQ(UpdateExtent(0, 300, 0).resetScroll, true);
}

// The first three numbers go in: the list's present extent, the width of its client area and the
// total width of the columns. The rest is what UpdateExtent must answer.
struct ExtentCase {
    const char* name;
    int listExtent, clientWidth, total;
    int extent;
    bool setExtent, resetScroll;
};

class ExtentTest : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(ExtentTest, FollowsTheExtentRules) {
    const auto& c = GetParam();
    const auto u = UpdateExtent(c.listExtent, c.clientWidth, c.total);
    EXPECT_EQ(u.extent, c.extent);
    EXPECT_EQ(u.setExtent, c.setExtent);
    EXPECT_EQ(u.resetScroll, c.resetScroll);
}

// The extent follows the total when the columns outgrow it or all fit, and only a fit, the exact
// one included, resets the scroll. In the last case 700 is below the old 900 but still wider than
// 400, so 900 stays.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExtentTest,
    ::testing::Values(ExtentCase{"GrowsWhenColumnsStopFitting", 500, 400, 700, 700, true, false},
                      ExtentCase{"GrowsEvenIfItStillFits", 100, 400, 300, 300, true, false},
                      ExtentCase{"AllFitResetsTheScroll", 700, 800, 650, 650, true, true},
                      ExtentCase{"ExactFitResetsTheScroll", 700, 700, 700, 700, true, true},
                      ExtentCase{"NarrowedButNotFittingKeepsTheOldExtent", 900, 400, 700, 900,
                                 false, false}),
    [](const auto& test) { return test.param.name; });

TEST(ScrollOffsetTest, IsThePercentOfTheWidthThatDoesNotFit) {
    EXPECT_EQ(ScrollOffset(1000, 600, 50), 200);
    EXPECT_EQ(ScrollOffset(1000, 600, 0), 0);
    EXPECT_EQ(ScrollOffset(1000, 600, 100), 400);
    EXPECT_EQ(ScrollOffset(1001, 600, 33), 132); // 132.33 truncated
}

class HitTestTest : public ::testing::Test {
protected:
    void SetUp() override { LayoutColumns(headers, 20); }
    std::vector<THeader> headers = threeColumns();
};

// The zone is the right edge and one pixel on either side, here 180 and its neighbours. The answer
// is an index into all the headers, so the second visible column is 2, not 1; -1 means no edge.
TEST_F(HitTestTest, GrabZoneIsThreePixelsWide) {
    for (int x : {179, 180, 181})
        EXPECT_EQ(HitTestColumnEdge(headers, 0, x, 5), 0) << x;
    EXPECT_EQ(HitTestColumnEdge(headers, 0, 178, 5), -1);
    EXPECT_EQ(HitTestColumnEdge(headers, 0, 182, 5), -1);
    EXPECT_EQ(HitTestColumnEdge(headers, 0, 249, 5), 2);
}

// The offset is added to the pointer: 80 + 100 hits the edge at 180, while 180 + 100 is past both
// edges. The strip is 20 high, so y of 21 or -1 misses.
TEST_F(HitTestTest, SubtractsTheScrollOffsetAndStaysInTheStrip) {
    EXPECT_EQ(HitTestColumnEdge(headers, 100, 80, 0), 0);
    EXPECT_EQ(HitTestColumnEdge(headers, 100, 180, 10), -1);
    EXPECT_EQ(HitTestColumnEdge(headers, 0, 180, 21), -1);
    EXPECT_EQ(HitTestColumnEdge(headers, 0, 180, -1), -1);
}

TEST_F(HitTestTest, ZeroWidthColumnIsGrabbedAsTheLeftmostEdge) {
    // -4 + 5 leaves a column one pixel wide, from 0 to 0, so it can still be grabbed and widened
    // again.
    headers[0].width = -4; // dragged left of its own left edge
    LayoutColumns(headers, 20);
    EXPECT_EQ(headers[0].rect.right, 0);
    EXPECT_EQ(headers[2].rect.left, 1);
    EXPECT_EQ(HitTestColumnEdge(headers, 0, 0, 5), 0);
    EXPECT_EQ(HitTestColumnEdge(headers, 0, 1, 5), 0);
}

struct ResizeCase {
    const char* name;
    int x;
    int expected; // -100: unchanged
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

// The new width is the pointer's x less the left edge and 4: 300 - 181 - 4 = 115. It never goes
// below -4, even at x = 20, and a release within one pixel of the old edge changes nothing.
TEST_P(ResizeTest, PutsTheRightEdgeUnderThePointer) {
    auto headers = threeColumns();
    LayoutColumns(headers, 20);
    const THeader& category = headers[2]; // rect 181..249
    const auto width = ResizedWidth(category, 0, GetParam().x);
    // -100 can stand for "unchanged" because no width in the table falls below -4.
    if (GetParam().expected == -100) {
        EXPECT_FALSE(width.has_value());
    } else {
        ASSERT_TRUE(width.has_value());
        EXPECT_EQ(*width, GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, ResizeTest,
                         ::testing::Values(ResizeCase{"ReleasedOnTheEdge", 249, -100},
                                           ResizeCase{"ReleasedAPixelLeft", 248, -100},
                                           ResizeCase{"ReleasedAPixelRight", 250, -100},
                                           ResizeCase{"Widened", 300, 115},
                                           ResizeCase{"Narrowed", 200, 15},
                                           ResizeCase{"OntoTheLeftEdge", 181, -4},
                                           ResizeCase{"PastTheLeftEdge", 20, -4}),
                         [](const auto& test) { return test.param.name; });

// With an offset of 100, x = 80 is the edge at 180 itself, so there is no change; x = 120 is 220,
// which gives 220 - 0 - 4 = 216.
TEST(ResizeScrolledTest, WorksInScrolledCoordinates) {
    auto headers = threeColumns();
    LayoutColumns(headers, 20);
    EXPECT_FALSE(ResizedWidth(headers[0], 100, 80).has_value());
    EXPECT_EQ(*ResizedWidth(headers[0], 100, 120), 216);
}

// SetCell works on the last row and does nothing without one. A new id is appended and a known one
// has its text replaced, so the row stays in order of first use: id 2 with "B", then id 1.
TEST(BrowseDataTest, SetsCellsOfTheLastRowAndKeepsSelection) {
    TBrowseData data;
    data.SetCell(1, "ignored"); // no row yet
    EXPECT_TRUE(data.rows.empty());
    data.AddRow();
    data.SetCell(2, "b");
    data.SetCell(1, "a");
    data.SetCell(2, "B");
    data.AddRow(true);
    data.Select(-1);
    ASSERT_EQ(data.rows.size(), 2u);
    ASSERT_EQ(data.rows[0].size(), 2u);
    EXPECT_EQ(data.rows[0][0].text, "B");
    EXPECT_EQ(data.rows[0][1].id, 1);
    EXPECT_EQ(data.selIndices, std::vector<int>{1});
    data.Clear();
    EXPECT_TRUE(data.rows.empty() && data.selIndices.empty());
}

// The texts grow, shrink and keep their length in turn, and after each change the neighbouring
// cells must be unharmed. An index outside the row is refused by SetText and read as empty by
// TextAt.
TEST(BrowseRowTest, CellsKeepTheirOrderIdsAndTexts) {
    BrowseRow row(std::vector<std::int16_t>{4, 2, 9});
    EXPECT_EQ(row.Count(), 3);
    EXPECT_EQ(row.TextAt(1), "");
    EXPECT_TRUE(row.SetText(1, "middle"));
    EXPECT_TRUE(row.SetText(0, "a much longer first cell"));
    EXPECT_TRUE(row.SetText(2, "last"));
    EXPECT_TRUE(row.SetText(1, "m"));    // shorter
    EXPECT_TRUE(row.SetText(2, "LAST")); // same length, in place
    EXPECT_FALSE(row.SetText(3, "none"));
    EXPECT_FALSE(row.SetText(-1, "none"));
    EXPECT_EQ(row.Cells(), (TColumnArray{{4, "a much longer first cell"}, {2, "m"}, {9, "LAST"}}));
    EXPECT_EQ(row.Find(9), 2);
    EXPECT_EQ(row.Find(5), -1);
    EXPECT_EQ(row.TextAt(7), "");
    // The copy must hold its own text, so emptying the cell in `row` may not show in it.
    const BrowseRow copy = row;
    row.SetText(0, "");
    EXPECT_EQ(copy.TextAt(0), "a much longer first cell");
    EXPECT_EQ(row.TextAt(0), "");
    EXPECT_EQ(row.TextAt(1), "m");
}

TEST(BrowseRowTest, FirstCellWithAnIdIsTheOneFound) {
    const BrowseRow row(TColumnArray{{1, "first"}, {1, "second"}});
    EXPECT_EQ(row.Find(1), 0);
    EXPECT_EQ(row.TextAt(row.Find(1)), "first");
    const BrowseRow empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Find(1), -1);
    EXPECT_EQ(empty.Size(), 0u);
}

class RowsTest : public ::testing::TestWithParam<SelectionStyle> {
protected:
    // Each row's text is its original number, which still identifies the row after others have
    // been deleted.
    void fill(BrowseRows& rows, int n) {
        for (int i = 0; i < n; ++i)
            rows.AddRow(BrowseRow(TColumnArray{TColumn{1, std::to_string(i)}}));
    }
};

// Deleting row 1 moves the selected row from 3 to 2, and its text is still "3". Deleting the
// selected row itself clears the selection. Three rows are then left, so index 3 is out of range
// and gives -1, as does -1 itself.
TEST_P(RowsTest, DeletingRowsKeepsTheSelectionOnItsRow) {
    BrowseRows rows(GetParam());
    fill(rows, 5);
    rows.SetSelIndex(3);
    EXPECT_EQ(rows.DeleteRow(1), 4);
    EXPECT_EQ(rows.GetSelIndex(), 2);
    EXPECT_EQ(rows.Row(2)->TextAt(0), "3");
    EXPECT_EQ(rows.DeleteRow(2), 3);
    EXPECT_EQ(rows.GetSelIndex(), -1);
    EXPECT_EQ(rows.DeleteRow(3), -1);
    EXPECT_EQ(rows.DeleteRow(-1), -1);
}

// SetSelIndex returns the index now selected, so -1 tells that an index past the end cleared the
// selection and did not keep the old one.
TEST_P(RowsTest, SetSelIndexOutOfRangeClears) {
    BrowseRows rows(GetParam());
    fill(rows, 3);
    EXPECT_EQ(rows.SetSelIndex(1), 1);
    EXPECT_EQ(rows.GetSelCount(), 1);
    EXPECT_EQ(rows.SetSelIndex(7), -1);
    EXPECT_EQ(rows.GetSelIndex(), -1);
    EXPECT_EQ(rows.GetSelCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Styles, RowsTest,
                         ::testing::Values(SelectionStyle::Single, SelectionStyle::Multiple,
                                           SelectionStyle::Extended));

// Click returns whether the selection changed. In this style shift and control make no difference,
// and SetSel is refused.
TEST(RowsSelectionTest, SingleClickMovesTheOneSelection) {
    BrowseRows rows(SelectionStyle::Single);
    for (int i = 0; i < 4; ++i)
        rows.AddRow({});
    EXPECT_TRUE(rows.Click(1, false, false));
    EXPECT_FALSE(rows.Click(1, true, true));
    EXPECT_TRUE(rows.Click(2, true, true));
    EXPECT_EQ(rows.GetSelIndexes(10), std::vector<int>{2});
    EXPECT_FALSE(rows.SetSel(1, true));
}

TEST(RowsSelectionTest, MultipleClicksToggle) {
    BrowseRows rows(SelectionStyle::Multiple);
    for (int i = 0; i < 4; ++i)
        rows.AddRow({});
    rows.Click(1, false, false);
    rows.Click(3, false, false);
    EXPECT_EQ(rows.GetSelIndexes(10), (std::vector<int>{1, 3}));
    rows.Click(1, false, false);
    EXPECT_EQ(rows.GetSelIndexes(10), std::vector<int>{3});
    // With several rows selected, GetSelIndex gives one index; here only row 3 is left.
    EXPECT_EQ(rows.GetSelIndex(), 3);
    EXPECT_FALSE(rows.MoveCaret(0, false, false)); // arrows move only the caret
    EXPECT_TRUE(rows.ToggleCaret());
    // Rows 0 and 3 are both selected now, but the argument limits the answer to one index.
    EXPECT_EQ(rows.GetSelIndexes(1), std::vector<int>{0});
}

// A plain click or caret move selects one row and sets the anchor, and so does a control click,
// which keeps the other rows. Shift replaces the selection with the range from the anchor, so
// after control on 5, shift on 4 leaves just 4 and 5.
TEST(RowsSelectionTest, ExtendedShiftSelectsFromTheAnchorAndControlToggles) {
    BrowseRows rows(SelectionStyle::Extended);
    for (int i = 0; i < 6; ++i)
        rows.AddRow({});
    rows.Click(1, false, false);
    rows.Click(3, true, false);
    EXPECT_EQ(rows.GetSelIndexes(10), (std::vector<int>{1, 2, 3}));
    rows.Click(5, false, true);
    EXPECT_EQ(rows.GetSelIndexes(10), (std::vector<int>{1, 2, 3, 5}));
    rows.Click(4, true, false); // anchor now 5
    EXPECT_EQ(rows.GetSelIndexes(10), (std::vector<int>{4, 5}));
    rows.MoveCaret(0, false, false);
    EXPECT_EQ(rows.GetSelIndexes(10), std::vector<int>{0});
    rows.MoveCaret(2, true, false);
    EXPECT_EQ(rows.GetSelIndexes(10), (std::vector<int>{0, 1, 2}));
    // An index of -1 applies to all rows.
    EXPECT_TRUE(rows.SetSel(-1, false));
    EXPECT_EQ(rows.GetSelCount(), 0);
}

} // namespace
