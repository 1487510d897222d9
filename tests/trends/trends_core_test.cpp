// The trends window's data and geometry without a window: measures and targets, the moving
// mean, the summary, the range choices and the chart's bars, gaps, lines and ticks.
#include "trends/core/trend_chart.h"
#include "trends/core/trend_data.h"
#include "trends/core/trend_range.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// 1 March 2025, as the engine numbers days.
const int32_t kDay0 = DayOfCalDate(TCalDate(1, 3, 2025));

// A small log: ten days, one of them (day 2) without entries.
std::vector<TrendPoint> FixturePoints() {
    // The sum is 8600, so the mean of the four days is 2150. Tests below rely on the gap at day 2,
    // and on 2000 and 2200 lying on the edges of a comparison with a target of 2000.
    return {{kDay0, 2000}, {kDay0 + 1, 2200}, {kDay0 + 3, 2600}, {kDay0 + 4, 1800}};
}

// Changes only the energy target of the default profile. Zero and negative values are passed on as
// they are, to ask for a profile without a usable target.
RdaProfile Profile(int16_t kcal) {
    RdaProfile p = DefaultRdaProfile();
    p.targetKcal = kcal;
    return p;
}

// Checks the conversion in both directions, and that day 0 and the invalid date stand for each
// other, so that a missing date survives the trip either way.
TEST(TrendDates, EngineDaysAndCalendarDatesAgree) {
    // 1 January 1996 is day 728659 of the engine.
    EXPECT_EQ(DayOfCalDate(TCalDate(1, 1, 1996)), 728659);
    EXPECT_EQ(CalDateOfDay(728659), TCalDate(1, 1, 1996));
    EXPECT_EQ(DayText(kDay0), "Sa 1 Mar 2025");
    EXPECT_FALSE(CalDateOfDay(0).IsValid());
    EXPECT_EQ(DayOfCalDate(TCalDate()), 0);
}

TEST(TrendRanges, EachChoiceGivesItsDays) {
    const DateSpan log{kDay0 - 500, kDay0 + 9};
    // The choices of a number of days count back from end, Between uses a and b instead, and All
    // takes logDays; the fields a choice does not use are mostly zero in the table.
    struct Case {
        TrendRange range;
        int32_t end, a, b;
        std::optional<DateSpan> logDays;
        std::optional<DateSpan> expected;
    };
    // Both ends belong to a span: seven days up to kDay0 + 9 start at kDay0 + 3, and thirty days
    // start 29 before their end. An end of 0 is no date and gives no span, and so does a Between
    // with days below 1.
    const Case cases[] = {
        {TrendRange::Days7, kDay0 + 9, 0, 0, log, DateSpan{kDay0 + 3, kDay0 + 9}},
        {TrendRange::Days30, kDay0, 0, 0, log, DateSpan{kDay0 - 29, kDay0}},
        {TrendRange::Days90, kDay0, 0, 0, log, DateSpan{kDay0 - 89, kDay0}},
        {TrendRange::Days365, kDay0, 0, 0, log, DateSpan{kDay0 - 364, kDay0}},
        // Never before day 1.
        {TrendRange::Days365, 100, 0, 0, log, DateSpan{1, 100}},
        {TrendRange::Days7, 0, 0, 0, log, std::nullopt},
        {TrendRange::All, kDay0, 0, 0, log, log},
        {TrendRange::All, kDay0, 0, 0, std::nullopt, std::nullopt},
        // Either order.
        {TrendRange::Between, 0, kDay0 + 5, kDay0, log, DateSpan{kDay0, kDay0 + 5}},
        {TrendRange::Between, 0, kDay0, kDay0, log, DateSpan{kDay0, kDay0}},
        {TrendRange::Between, 0, -3, 0, log, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RangeCaption(c.range)) + " " + std::to_string(c.end));
        EXPECT_EQ(RangeSpan(c.range, c.end, c.logDays, c.a, c.b), c.expected);
    }
    EXPECT_EQ(RangeCaption(TrendRange::Between), "Between dates");
}

// A day's record exists even when nothing was eaten, so its presence proves nothing; the amounts
// decide. Water has grams but no kcal and must still count as an entry.
TEST(TrendData, DaysWithoutEntriesAreGaps) {
    LogRecord empty;
    empty.FDateTime = MakeTimestamp(kDay0, 0);
    std::strcpy(empty.name, "Under RDA by 2511");
    EXPECT_FALSE(DayHasEntries(empty));
    LogRecord water = empty;
    water.grams = 250;
    EXPECT_TRUE(DayHasEntries(water));
    LogRecord food = empty;
    food.kcal = 120;
    food.protein = 3.5;
    std::strcpy(food.vitae, "CA 12.00,");
    EXPECT_TRUE(DayHasEntries(food));
    const TrendDay day = TrendDayOf(food);
    EXPECT_EQ(day.date, kDay0);
    EXPECT_EQ(day.kcal, 120);
    EXPECT_EQ(day.vitae, "CA 12.00,");
}

// The list opens with four fixed measures, protein, carbohydrate, fat and the fat share, and the
// coded ones follow from index 4 in the order given. Of the six texts here three remain: the
// second CA, the text without commas and the one with a blank code are dropped, which makes seven.
// A code without a name is captioned with the code twice.
TEST(TrendData, TheMeasureListAndItsValues) {
    const std::vector<Measure> list =
        MeasureList({"CA,Calcium,mg", "FE,Iron,mg", "CA,Calcium again,mg", "no code here",
                     ",blank code,x", "B12,,ug"});
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].kind, MeasureKind::Protein);
    EXPECT_EQ(list[3].kind, MeasureKind::FatShare);
    EXPECT_EQ(list[4].code, "CA");
    EXPECT_EQ(list[4].caption, "CA Calcium");
    EXPECT_EQ(list[4].unit, "mg");
    EXPECT_EQ(list[5].code, "FE");
    EXPECT_EQ(list[6].caption, "B12 B12");
    EXPECT_EQ(list[6].unit, "ug");

    TrendDay day;
    // Differs on purpose from the 884 kcal that the grams give (160 + 400 + 324): a share taken of
    // 900 would come out as 36, not the 37 expected below.
    day.kcal = 900;
    day.protein = 40;
    day.carb = 100;
    day.fat = 36;
    // The codes stand in another order than in the measure list, so the amount has to be found by
    // its code and not by its place.
    day.vitae = "FE 3.50,CA 120.25,";
    EXPECT_EQ(MeasureValue(day, KcalMeasure()), 900.0);
    EXPECT_EQ(MeasureValue(day, list[0]), 40.0);
    EXPECT_EQ(MeasureValue(day, list[1]), 100.0);
    EXPECT_EQ(MeasureValue(day, list[2]), 36.0);
    // 36 g of fat is 324 of 884 kcal.
    EXPECT_EQ(MeasureValue(day, list[3]), 37.0);
    EXPECT_EQ(MeasureValue(day, list[4]), 120.25);
    // "CA" never takes a code that only ends in it, and a code the day lacks is none of it.
    day.vitae = "NCA 9.00,";
    EXPECT_EQ(MeasureValue(day, list[4]), 0.0);
    TrendDay water;
    // Without any energy there is nothing to take a share of, so the answer is no value, where a
    // code the day lacks gives 0.
    EXPECT_EQ(MeasureValue(water, list[3]), std::nullopt);
}

// A target of zero or less means no target, and the result is then empty rather than 0, so nobody
// compares or divides by it. Coded measures look in the intakes by code: CA has no target while
// the intakes are empty, and FE has none although it is listed, because its amount is 0.
TEST(TrendData, TargetsComeFromTheProfileAndAreNeverZero) {
    const std::vector<Measure> list = MeasureList({"CA,Calcium,mg", "FE,Iron,mg"});
    RdaProfile p = Profile(2400);
    p.proteinGrams = 55;
    p.carbGrams = 300;
    p.fatGrams = 0;
    p.fatPercent = 30;
    const CodeTargets none;
    EXPECT_EQ(MeasureTarget(KcalMeasure(), p, none), 2400.0);
    EXPECT_EQ(MeasureTarget(list[0], p, none), 55.0);
    EXPECT_EQ(MeasureTarget(list[1], p, none), 300.0);
    EXPECT_EQ(MeasureTarget(list[2], p, none), std::nullopt);
    EXPECT_EQ(MeasureTarget(list[3], p, none), 30.0);
    EXPECT_EQ(MeasureTarget(list[4], p, none), std::nullopt);
    const CodeTargets intakes = {{"CA", 700.0}, {"FE", 0.0}};
    EXPECT_EQ(MeasureTarget(list[4], p, intakes), 700.0);
    EXPECT_EQ(MeasureTarget(list[5], p, intakes), std::nullopt);
    EXPECT_EQ(MeasureTarget(KcalMeasure(), Profile(0), none), std::nullopt);
    EXPECT_EQ(MeasureTarget(KcalMeasure(), Profile(-5), none), std::nullopt);
}

// Each point gets the mean of the seven days that end on it, divided by the days that have
// entries. The result has one mean for each point, on the same date, so gaps get none.
TEST(TrendData, TheMovingMeanSkipsGaps) {
    const std::vector<TrendPoint> points = {{kDay0, 2000},     {kDay0 + 1, 2200},
                                            {kDay0 + 3, 2600}, {kDay0 + 6, 1000},
                                            {kDay0 + 7, 3000}, {kDay0 + 20, 500}};
    const std::vector<TrendPoint> means = MovingAverage(points);
    ASSERT_EQ(means.size(), points.size());
    EXPECT_DOUBLE_EQ(means[0].value, 2000);
    EXPECT_DOUBLE_EQ(means[1].value, 2100);
    // Three days with entries among the four: their mean, not a mean with a zero in it.
    EXPECT_DOUBLE_EQ(means[2].value, 6800.0 / 3);
    // Day 6 still reaches back to day 0: 2000 + 2200 + 2600 + 1000 = 7800 over four days.
    EXPECT_DOUBLE_EQ(means[3].value, 7800.0 / 4);
    // Day 0 has left the window of day 7.
    EXPECT_DOUBLE_EQ(means[4].value, 8800.0 / 4);
    // The nearest earlier point is 13 days back, so this day is alone in its window.
    EXPECT_DOUBLE_EQ(means[5].value, 500);
    EXPECT_EQ(means[5].date, kDay0 + 20);
    EXPECT_TRUE(MovingAverage({}).empty());
}

// The run of two is days 0 and 1. Day 2 has no entries, 2600 on day 3 is too far off, and 1800 on
// day 4 fits but stands alone.
TEST(TrendSummary, FiguresOfAFixture) {
    const TrendSummary s = SummariseTrend(FixturePoints(), 2000.0);
    EXPECT_EQ(s.days, 4);
    EXPECT_DOUBLE_EQ(s.mean, 2150);
    EXPECT_EQ(s.daysOver, 3); // at the target counts as over, as the day texts say
    EXPECT_EQ(s.daysUnder, 1);
    EXPECT_EQ(s.longestRun, 2); // 2200 is just within 10 %; 2600 is not
    EXPECT_EQ(SummaryText(s, KcalMeasure()),
              "Energy: mean 2150 kcal a day over 4 days with entries; target 2000 kcal: 3 days at "
              "or over it, 1 under; longest run within \u00b110 % of it: 2 days.");
}

// Against a target of 2000 the band is 1800 to 2200 with both edges inside. That is why 1799 ends
// a run while 1800 lengthens the last one to three days. Days must also follow each other on the
// calendar, not just in the list.
TEST(TrendSummary, LongestRunsWithinTenPercent) {
    struct Case {
        const char* name;
        std::vector<TrendPoint> points;
        int longest;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"one day", {{kDay0, 1950}}, 1},
        {"a gap ends a run", {{kDay0, 2000}, {kDay0 + 1, 2000}, {kDay0 + 3, 2000}}, 2},
        {"a day outside ends it",
         {{kDay0, 2000},
          {kDay0 + 1, 1799},
          {kDay0 + 2, 2000},
          {kDay0 + 3, 2000},
          {kDay0 + 4, 1800}},
         3},
        {"far below and above", {{kDay0, 100}, {kDay0 + 1, 5000}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SummariseTrend(c.points, 2000.0).longestRun, c.longest);
    }
}

// Without a target the mean still holds and the comparisons stay at zero. Without points the mean
// is 0 instead of a division by no days, and the text says so in place of showing figures.
TEST(TrendSummary, NothingToMeasureAgainst) {
    const TrendSummary none = SummariseTrend(FixturePoints(), std::nullopt);
    EXPECT_EQ(none.daysOver + none.daysUnder + none.longestRun, 0);
    EXPECT_DOUBLE_EQ(none.mean, 2150);
    EXPECT_EQ(SummaryText(none, KcalMeasure()),
              "Energy: mean 2150 kcal a day over 4 days with entries; no target to compare with.");
    const TrendSummary empty = SummariseTrend({}, 2000.0);
    EXPECT_EQ(empty.days, 0);
    EXPECT_EQ(empty.mean, 0.0);
    EXPECT_EQ(SummaryText(empty, KcalMeasure()), "No entries on these days.");
}

TEST(TrendChartGeometry, BarsGapsMeanAndTargetOfAFixture) {
    const DateSpan span{kDay0, kDay0 + 9};
    const std::vector<TrendPoint> points = FixturePoints();
    const TrendChart c =
        LayoutTrendChart(span, points, MovingAverage(points), 2000.0, 100.0, 300.0);
    // Ten days share a width of 100. The largest value, 2600, is rounded up to an axis of 3000 in
    // steps of 1000, so over the height of 300 one unit of height is worth 10 kcal.
    EXPECT_DOUBLE_EQ(c.slot, 10.0);
    EXPECT_DOUBLE_EQ(c.gridStep, 1000.0);
    EXPECT_DOUBLE_EQ(c.scale, 3000.0);
    ASSERT_EQ(c.bars.size(), 4u);
    // A bar a day with entries, a fifth of the slot between bars; day 2 is an empty slot.
    const double xs[] = {1, 11, 31, 41};
    const double values[] = {2000, 2200, 2600, 1800};
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(c.bars[k].x, xs[k]);
        EXPECT_DOUBLE_EQ(c.bars[k].width, 8.0);
        EXPECT_DOUBLE_EQ(c.bars[k].height, values[k] / 10.0);
        EXPECT_DOUBLE_EQ(c.bars[k].top + c.bars[k].height, 300.0);
    }
    // A bar exactly at the target counts as over, in line with the summary.
    EXPECT_TRUE(c.bars[0].over);
    EXPECT_FALSE(c.bars[3].over);
    EXPECT_EQ(BarOfDate(c, kDay0 + 2), nullptr);
    ASSERT_NE(BarOfDate(c, kDay0 + 3), nullptr);
    EXPECT_EQ(BarOfDate(c, kDay0 + 3)->value, 2600);
    // The position is looked up by slot and not by bar, so the empty day 2 is found as well. The
    // right edge, 100, already lies outside.
    EXPECT_EQ(DateAtX(c, 25.0), kDay0 + 2);
    EXPECT_EQ(DateAtX(c, 99.9), kDay0 + 9);
    EXPECT_EQ(DateAtX(c, 100.0), std::nullopt);
    EXPECT_EQ(DateAtX(c, -0.1), std::nullopt);
    ASSERT_TRUE(c.targetY.has_value());
    EXPECT_DOUBLE_EQ(*c.targetY, 100.0);
    // One line through the middles of the days with entries, at their means.
    ASSERT_EQ(c.average.size(), 1u);
    ASSERT_EQ(c.average[0].size(), 4u);
    EXPECT_DOUBLE_EQ(c.average[0][2].x, 35.0);
    EXPECT_DOUBLE_EQ(c.average[0][2].y, 300.0 - (6800.0 / 3) / 10.0);
}

// The means are worked out over all the points, including the one before the range, and only then
// cut to the span. Passing just the visible points would change the first means.
TEST(TrendChartGeometry, TheMeanBreaksAtAWeekWithoutEntriesAndStartsBeforeTheRange) {
    const std::vector<TrendPoint> points = {
        {kDay0 - 3, 1000}, {kDay0, 3000}, {kDay0 + 1, 2000}, {kDay0 + 9, 2000}};
    const TrendChart c = LayoutTrendChart({kDay0, kDay0 + 9}, points, MovingAverage(points),
                                          std::nullopt, 100.0, 100.0);
    EXPECT_EQ(c.bars.size(), 3u);
    EXPECT_FALSE(c.targetY.has_value());
    // Days 2 to 8 are a full week without entries, so the line stops at day 1 and day 9 begins a
    // second one of a single point. The one-day gap of the fixture does not break its line.
    ASSERT_EQ(c.average.size(), 2u);
    EXPECT_EQ(c.average[0].size(), 2u);
    // The first day's mean includes the day before the range.
    EXPECT_DOUBLE_EQ(c.average[0][0].y, ValueY(c, 2000.0));
    EXPECT_EQ(c.average[1].size(), 1u);
}

// The day has 1000 kcal but its meal kinds explain only 700, so the remaining 300 go into a sixth
// part, index 5. Kinds with no kcal get no segment, which leaves three.
TEST(TrendChartGeometry, StackedBarsByMealKind) {
    TrendDay day;
    day.date = kDay0;
    day.kcal = 1000;
    day.mealKcal = {300, 400, 0, 0, 0};
    const std::vector<MealStack> stacks = MealStacksOf({day});
    ASSERT_EQ(stacks.size(), 1u);
    EXPECT_EQ(stacks[0].parts[5], 300.0);
    const TrendChart c =
        LayoutTrendChart({kDay0, kDay0}, {{kDay0, 1000}}, {}, std::nullopt, 10.0, 100.0, &stacks);
    ASSERT_EQ(c.bars.size(), 1u);
    const std::vector<BarSegment>& s = c.bars[0].segments;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, 0);
    EXPECT_EQ(s[1].kind, 1);
    EXPECT_EQ(s[2].kind, 5);
    // Bottom up, and together the whole bar.
    EXPECT_DOUBLE_EQ(s[0].top + s[0].height, 100.0);
    EXPECT_DOUBLE_EQ(s[1].top + s[1].height, s[0].top);
    EXPECT_DOUBLE_EQ(s[2].top, c.bars[0].top);
}

// Each case would upset a plain division or scaling: no largest value, no width, a value below
// zero, or far more days than pixels.
TEST(TrendChartGeometry, BadInputIsDrawnWithoutDividingByZero) {
    struct Case {
        const char* name;
        DateSpan span;
        std::vector<TrendPoint> points;
        std::optional<double> target;
        double width;
    };
    const int32_t y1925 = DayOfCalDate(TCalDate(1, 1, 1925));
    const int32_t y2075 = DayOfCalDate(TCalDate(31, 12, 2075));
    const Case cases[] = {
        {"no days", {kDay0, kDay0 + 6}, {}, std::nullopt, 500},
        {"only zeros", {kDay0, kDay0 + 6}, {{kDay0, 0}, {kDay0 + 1, 0}}, std::nullopt, 500},
        {"negative kcal", {kDay0, kDay0}, {{kDay0, -200}}, 2000.0, 500},
        {"no width", {kDay0, kDay0 + 6}, {{kDay0, 100}}, 100.0, 0},
        {"1925 and 2075", {y1925, y2075}, {{y1925, 1800}, {y2075, 2200}}, 2000.0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrendChart chart =
            LayoutTrendChart(c.span, c.points, MovingAverage(c.points), c.target, c.width, 200);
        EXPECT_GT(chart.scale, 0.0);
        EXPECT_TRUE(std::isfinite(chart.slot));
        // Zero and negative values keep their bars, so bars and points still match one to one.
        EXPECT_EQ(chart.bars.size(), c.points.size());
        for (const TrendBar& bar : chart.bars) {
            // Some 55,000 days on a width of 800 leave each slot about 0.015 wide; the least width
            // of 1 keeps such a bar visible.
            EXPECT_GE(bar.width, 1.0);
            EXPECT_GE(bar.height, 0.0);
            EXPECT_TRUE(std::isfinite(bar.x) && std::isfinite(bar.top));
            EXPECT_LE(bar.x, std::max(c.width, 0.0));
        }
        for (const auto& run : chart.average)
            for (const ChartPoint& p : run)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // The far apart days are at both ends, and the axis is in years.
    const TrendChart far =
        LayoutTrendChart({y1925, y2075}, {{y1925, 1800}, {y2075, 2200}}, {}, 2000.0, 800, 200);
    EXPECT_LT(far.bars.front().x, 1.0);
    EXPECT_GT(far.bars.back().x, 798.0);
    ASSERT_FALSE(far.ticks.empty());
    EXPECT_EQ(far.ticks.front().text.size(), 4u);
}

// The step grows until ticks have room for 60: seven days on 700 get one a day, thirty days on 600
// get one a week. The last span starts on 4 January 2015, so its first year tick is 2016.
TEST(TrendChartGeometry, DateTicksPickDaysMonthsOrYears) {
    struct Case {
        DateSpan span;
        double width;
        std::string first;
        std::string second;
    };
    const int32_t jan1 = DayOfCalDate(TCalDate(1, 1, 2025));
    const Case cases[] = {
        {{kDay0, kDay0 + 6}, 700, "1 Mar", "2 Mar"},
        {{kDay0, kDay0 + 29}, 600, "1 Mar", "8 Mar"},
        {{jan1 - 10, jan1 + 364}, 800, "Jan 2025", "Feb"},
        {{jan1 - 3650, jan1}, 800, "2016", "2017"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const std::vector<DateTick> ticks = DateTicks(c.span, c.width, 60);
        ASSERT_GE(ticks.size(), 2u);
        EXPECT_EQ(ticks[0].text, c.first);
        EXPECT_EQ(ticks[1].text, c.second);
        // Months differ in length, so a tenth less is allowed: at 800 for 375 days, February takes
        // only 59.7.
        for (std::size_t k = 1; k < ticks.size(); ++k)
            EXPECT_GE(ticks[k].x - ticks[k - 1].x, 60.0 * 0.9);
    }
    // A span that ends before it starts has no days and so no ticks.
    EXPECT_TRUE(DateTicks({kDay0, kDay0 - 1}, 100, 60).empty());
}

} // namespace
