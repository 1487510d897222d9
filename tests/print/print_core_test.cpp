/*
 * Checks the calculations behind the log report without a page or a database: the summary's means
 * and its text lines, the layout of the energy chart, and the choice of a range of days. The days
 * are made by one helper from a day number and totals, since these functions are tested on the day
 * records alone. Expected values are worked out in the tests from the same inputs.
 */
#include "print/core/report_summary.h"

#include <gtest/gtest.h>

namespace {

// The date is a plain day number and the time is midnight. The day has no lines and no date text.
ReportDay Day(int32_t date, int16_t kcal, double fat = 0, double carb = 0, double protein = 0) {
    ReportDay day;
    day.day.FDateTime = MakeTimestamp(date, 0);
    day.day.kcal = kcal;
    day.day.fat = fat;
    day.day.carb = carb;
    day.day.protein = protein;
    return day;
}

TEST(LogSummary, MeansAndDaysAgainstTheProfile) {
    LogReport report;
    report.profile = DefaultRdaProfile(); // 2511 kcal, 30 % fat
    // 15 g fat, 45 g carbohydrate, 30 g protein is 31 % fat; 10 g fat alone is 100 %.
    report.days = {Day(1, 2000, 15, 45, 30), Day(2, 2511, 10, 0, 0), Day(3, 3000), Day(4, 0)};
    const LogSummary s = SummariseLog(report);
    EXPECT_EQ(s.days, 4);
    // The day with 0 kcal counts in the mean: 7511 / 4 is 1877.75, which the text below shows as
    // 1878, and the difference of -633.25 as -633.
    EXPECT_DOUBLE_EQ(s.meanKcal, (2000 + 2511 + 3000 + 0) / 4.0);
    EXPECT_EQ(s.fatDays, 2); // days without nutrients have no fat share
    // The share of a single day is a whole percentage, but the mean of the shares keeps its
    // fraction: 65.5.
    EXPECT_DOUBLE_EQ(s.meanFatPercent, (31 + 100) / 2.0);
    EXPECT_EQ(s.daysUnder, 2); // 2000 and 0
    EXPECT_EQ(s.daysOver, 2);  // exactly on target counts as over, like "RDA over by 0kc"
    const std::vector<std::string> lines = SummaryLines(s);
    EXPECT_EQ(lines[1], "Mean energy: 1878 kcal a day against a target of 2511 kcal (-633 kcal)");
    EXPECT_EQ(lines[2], "Mean share of energy from fat: 65.5% against a target of 30%");
    EXPECT_EQ(lines[3], "Days under the target: 2; days at or over it: 2");
}

TEST(LogSummary, NoDays) {
    LogReport report;
    report.profile = DefaultRdaProfile();
    const LogSummary s = SummariseLog(report);
    EXPECT_EQ(s.days, 0);
    // The mean of no days is 0 and not the result of a division by zero.
    EXPECT_EQ(s.meanKcal, 0.0);
    EXPECT_EQ(SummaryLines(s)[2], "Mean share of energy from fat: no food logged; target 30%");
}

TEST(KcalChart, ScaleAboveEveryBarAndTheTarget) {
    struct Case {
        std::vector<int16_t> kcal;
        int16_t target;
        int scale, step;
    };
    // The scale is a multiple of the grid step and lies above the largest value, even when that
    // value is itself a multiple: 3000 gives 4000. With no bars and no target it is 2, so heights
    // are never divided by zero.
    for (const Case& c : {Case{{1000, 2511, 3000}, 2511, 4000, 1000},
                          Case{{100, 200}, 2511, 3000, 1000}, // the target sets the scale
                          Case{{}, 0, 2, 1}, Case{{-50, 40}, 0, 50, 10}}) {
        const KcalChart chart = LayoutKcalChart(c.kcal, c.target, 300, 100);
        EXPECT_EQ(chart.scaleKcal, c.scale);
        EXPECT_EQ(chart.gridStepKcal, c.step);
        ASSERT_EQ(chart.bars.size(), c.kcal.size());
        for (std::size_t k = 0; k < c.kcal.size(); ++k) {
            const ChartBar& bar = chart.bars[k];
            // A negative day gets a bar of no height: -50 is drawn as 0, while 40 on a scale of 50
            // is 80 high.
            EXPECT_DOUBLE_EQ(bar.height, std::max<int>(c.kcal[k], 0) * 100.0 / c.scale);
            // Y runs downwards, so bars stand on the bottom edge at 100.
            EXPECT_DOUBLE_EQ(bar.top + bar.height, 100.0);
            EXPECT_EQ(bar.over, c.kcal[k] >= c.target);
            // Each bar stays in its equal share of the width: with three bars the second lies
            // between 100 and 200.
            EXPECT_GE(bar.x, k * 300.0 / c.kcal.size());
            EXPECT_LE(bar.x + bar.width, (k + 1) * 300.0 / c.kcal.size());
        }
        EXPECT_DOUBLE_EQ(chart.targetY, 100.0 - std::max<int>(c.target, 0) * 100.0 / c.scale);
    }
}

// A bar's share is only about 1.37 units here, yet it must keep some width and the last one must
// end at the chart's edge.
TEST(KcalChart, BarsOfAYearStillFillTheWidth) {
    const KcalChart chart = LayoutKcalChart(std::vector<int16_t>(365, 2000), 2511, 500, 100);
    ASSERT_EQ(chart.bars.size(), 365u);
    EXPECT_GT(chart.bars.back().width, 0.0);
    EXPECT_NEAR(chart.bars.back().x + chart.bars.back().width, 500.0, 1e-9);
}

TEST(DayRange, BetweenTwoDatesInEitherOrder) {
    const std::vector<ReportDay> days = {Day(10, 0), Day(12, 0), Day(13, 0), Day(20, 0)};
    struct Case {
        int32_t a, b;
        std::size_t first, count;
    };
    // Both dates are included. Where no day matches, the first index is where the range would
    // start: 1 for day 11, and 4, one past the end, for 21 to 30.
    for (const Case& c : {Case{12, 20, 1, 3}, Case{20, 12, 1, 3}, Case{11, 11, 1, 0},
                          Case{1, 100, 0, 4}, Case{13, 13, 2, 1}, Case{21, 30, 4, 0}}) {
        const DayRange range = DaysBetween(days, c.a, c.b);
        EXPECT_EQ(range.first, c.first) << c.a << ".." << c.b;
        EXPECT_EQ(range.count, c.count) << c.a << ".." << c.b;
    }
}

TEST(DayRange, DefaultIsTheLastSevenDaysUpToTheSelectedOne) {
    std::vector<ReportDay> days;
    for (int32_t d = 100; d < 120; ++d)
        days.push_back(Day(d, 0));
    // Index 19 is day 119, and six days back is 113, which is index 13.
    EXPECT_EQ(DefaultRangeStart(days, 19), 13u); // days 113..119
    EXPECT_EQ(DefaultRangeStart(days, 3), 0u);   // fewer than seven before it
    // Gaps in the log: only days within six calendar days count.
    const std::vector<ReportDay> sparse = {Day(1, 0), Day(5, 0), Day(9, 0), Day(10, 0)};
    EXPECT_EQ(DefaultRangeStart(sparse, 3), 1u); // day 4 is the earliest: 5 is in
    // With no days index 0 doesn't exist either, so the list must not be read.
    EXPECT_EQ(DefaultRangeStart({}, 0), 0u);
}

} // namespace
