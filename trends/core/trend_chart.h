#pragma once

#include "trends/core/trend_data.h"
#include "trends/core/trend_range.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A trends chart in plain geometry, inside a plot area whose top left is (0, 0) and whose y
// grows downwards: a slot per calendar day of the range, a bar in the slots of the days that
// have a value (the others stay empty: gaps), the moving mean as lines, the target as a
// level line, grid lines and date ticks.

// A part of a stacked bar: the kcal of one heading kind, or (kind kHeadingKinds) what lies
// under the day itself.
struct BarSegment {
    int kind = 0;
    double top = 0.0;
    double height = 0.0;
};

struct TrendBar {
    int32_t date = 0;
    double x = 0.0; // left edge
    double width = 0.0;
    double top = 0.0;    // the bar ends on the base line
    double height = 0.0; // 0 for a value of 0 or below
    double value = 0.0;
    bool over = false;                // at or above the target
    std::vector<BarSegment> segments; // bottom up, when the bars are stacked
};

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
};

struct DateTick {
    double x = 0.0;
    std::string text;
};

struct TrendChart {
    DateSpan span;
    double width = 0.0;
    double height = 0.0;
    double slot = 0.0; // width of a day
    std::vector<TrendBar> bars;
    // The moving mean, one line per run of points less than seven days apart.
    std::vector<std::vector<ChartPoint>> average;
    std::optional<double> targetY;
    double scale = 1.0;    // the value at the top of the plot, a round number above every bar
    double gridStep = 1.0; // value between grid lines
    std::vector<DateTick> ticks;
};

// What a stacked bar is made of: the kcal of each heading kind on the date, then the rest.
struct MealStack {
    int32_t date = 0;
    std::array<double, kHeadingKinds + 1> parts{};
};

// The stacks of the days: each heading kind's kcal, and the day's kcal less all of them.
std::vector<MealStack> MealStacksOf(const std::vector<TrendDay>& days);

// Lays out the points and means of the span (others are left out) against the target, in a
// plot of width by height. Stacks, when given, split the bars of their dates.
TrendChart LayoutTrendChart(DateSpan span, const std::vector<TrendPoint>& points,
                            const std::vector<TrendPoint>& means, std::optional<double> target,
                            double width, double height,
                            const std::vector<MealStack>* stacks = nullptr);

// The y of a value on the chart's scale.
double ValueY(const TrendChart& chart, double value);

// The date whose slot holds x; none outside the plot.
std::optional<int32_t> DateAtX(const TrendChart& chart, double x);

// The bar of a date, or null when the date is a gap.
const TrendBar* BarOfDate(const TrendChart& chart, int32_t date);

// Ticks along the date axis at least minSpacing apart: days, weeks, months or years, each at
// the left edge of its first day's slot.
std::vector<DateTick> DateTicks(DateSpan span, double width, double minSpacing);

// A round step of 1, 2 or 5 times a power of ten that gives about four grid lines up to value.
double GridStep(double value);
