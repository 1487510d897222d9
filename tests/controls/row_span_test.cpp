#include "controls/rows/core/row_span.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Rows of the heights given, in a viewport of 50 pixels, from top row `top`.
RowSpan Varied(const std::vector<int>& heights, int top, int viewport = 50) {
    return RowSpan(int(heights.size()), top, viewport,
                   [heights](int row) { return heights.at(std::size_t(row)); });
}

// The same rows as one list of uniform height and as a list that measures each row: both
// must give the same geometry.
struct UniformCase {
    const char* name;
    int count, top, viewport, height;
};

class UniformTest : public ::testing::TestWithParam<UniformCase> {};

TEST_P(UniformTest, MeasuredRowsOfOneHeightGiveTheSameGeometry) {
    const UniformCase& c = GetParam();
    const RowSpan uniform(c.count, c.top, c.viewport, c.height);
    const RowSpan measured(c.count, c.top, c.viewport, [&c](int) { return c.height; });
    EXPECT_EQ(uniform.MaxTop(), measured.MaxTop());
    EXPECT_EQ(uniform.FittingFrom(c.top), measured.FittingFrom(c.top));
    for (int row = 0; row < c.count + 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(uniform.TopShowing(row), measured.TopShowing(row));
        const auto a = uniform.BandOf(row);
        const auto b = measured.BandOf(row);
        ASSERT_EQ(a.has_value(), b.has_value());
        if (a) {
            EXPECT_EQ(a->y, b->y);
            EXPECT_EQ(a->height, b->height);
        }
    }
    for (int y = -2; y < c.viewport + 3; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(uniform.RowAt(y), measured.RowAt(y));
        EXPECT_EQ(uniform.FirstReaching(y).row, measured.FirstReaching(y).row);
        EXPECT_EQ(uniform.FirstReaching(y).y, measured.FirstReaching(y).y);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, UniformTest,
                         ::testing::Values(UniformCase{"Empty", 0, 0, 50, 10},
                                           UniformCase{"FewerThanAPage", 3, 0, 50, 10},
                                           UniformCase{"ExactPage", 5, 0, 50, 10},
                                           UniformCase{"LongFromTheTop", 40, 0, 50, 10},
                                           UniformCase{"LongScrolled", 40, 12, 55, 10},
                                           UniformCase{"RowTallerThanTheViewport", 6, 2, 8, 10}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RowSpanTest, PagesCountWholeRowsOnly) {
    const RowSpan span = Varied({20, 20, 20, 20}, 0);
    EXPECT_EQ(span.FittingFrom(0), 2); // the third row would end at 60
    EXPECT_EQ(span.FittingFrom(3), 1);
    EXPECT_EQ(Varied({80, 20}, 0).FittingFrom(0), 1); // never less than one
}

TEST(RowSpanTest, MaxTopLetsTheLastRowsFillTheViewport) {
    EXPECT_EQ(Varied({10, 10, 10, 30, 20}, 0).MaxTop(), 3);
    EXPECT_EQ(Varied({10, 10, 10}, 0).MaxTop(), 0);
    EXPECT_EQ(Varied({10, 60}, 0).MaxTop(), 1); // a last row taller than the viewport
    EXPECT_EQ(Varied({}, 0).MaxTop(), 0);
}

TEST(RowSpanTest, ShowingARowScrollsAsLittleAsNeeded) {
    const std::vector<int> heights{10, 10, 10, 10, 10, 30, 10, 10};
    EXPECT_EQ(Varied(heights, 3).TopShowing(1), 1); // above: it becomes the top
    EXPECT_EQ(Varied(heights, 3).TopShowing(4), 3); // on screen: no scroll
    EXPECT_EQ(Varied(heights, 0).TopShowing(5), 3); // 10 + 10 + 30 fill it exactly
    EXPECT_EQ(Varied(heights, 0).TopShowing(7), 5); // 30 + 10 + 10; one more would not fit
}

TEST(RowSpanTest, HitTestsAndBandsFollowTheHeights) {
    const RowSpan span = Varied({10, 25, 10, 10}, 1);
    EXPECT_EQ(span.RowAt(-1), -1);
    EXPECT_EQ(span.RowAt(0), 1);
    EXPECT_EQ(span.RowAt(24), 1);
    EXPECT_EQ(span.RowAt(25), 2);
    EXPECT_EQ(span.RowAt(44), 3);
    EXPECT_EQ(span.RowAt(45), -1);            // below the last row
    EXPECT_EQ(span.RowAt(50), -1);            // outside the viewport
    EXPECT_FALSE(span.BandOf(0).has_value()); // above the top row
    ASSERT_TRUE(span.BandOf(2).has_value());
    EXPECT_EQ(span.BandOf(2)->y, 25);
    EXPECT_EQ(span.BandOf(2)->height, 10);
    EXPECT_FALSE(Varied({30, 30, 30}, 0).BandOf(2).has_value()); // starts below the viewport
    EXPECT_EQ(span.FirstReaching(30).row, 2);
    EXPECT_EQ(span.FirstReaching(30).y, 25);
    EXPECT_EQ(span.FirstReaching(100).row, 4); // nothing reaches that far
}

TEST(RowSpanTest, PercentOffsetIsAShareOfTheWidthThatDoesNotFit) {
    EXPECT_EQ(PercentScrollOffset(1000, 600, 0), 0);
    EXPECT_EQ(PercentScrollOffset(1000, 600, 50), 200);
    EXPECT_EQ(PercentScrollOffset(1000, 600, 100), 400);
}

} // namespace
