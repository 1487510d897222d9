#pragma once

#include "print/core/report_data.h"

#include <cstdint>
#include <string>
#include <vector>

// The figures at the end of the log report.
struct LogSummary {
    int days = 0;
    double meanKcal = 0.0; // over every day of the report
    int16_t targetKcal = 0;
    // Mean of the days' shares of energy from fat, over the days that have any nutrient.
    double meanFatPercent = 0.0;
    int fatDays = 0;
    int16_t fatPercentTarget = 0;
    // As the day texts say: under when below the target, over when at it or above.
    int daysOver = 0;
    int daysUnder = 0;
};

LogSummary SummariseLog(const LogReport& report);

// The lines of the summary as printed, in order.
std::vector<std::string> SummaryLines(const LogSummary& summary);

// The kcal chart in plain geometry: a bar per day from the base line, and the target line,
// inside a plot area whose top left is (0, 0) and whose y grows downwards.
struct ChartBar {
    double x = 0.0; // left edge
    double width = 0.0;
    double top = 0.0;    // y of the bar's top; the bar ends on the base line
    double height = 0.0; // 0 for a day of no or negative kcal
    bool over = false;   // at or above the target
};

struct KcalChart {
    std::vector<ChartBar> bars;
    double targetY = 0.0; // y of the target line
    double baseY = 0.0;   // y of 0 kcal: the bottom of the plot
    int scaleKcal = 0;    // kcal at the top of the plot, a round number above every bar
    int gridStepKcal = 0; // kcal between grid lines
};

// Bars of equal width with a gap between them fill the width; the scale leaves room above the
// highest bar and the target.
KcalChart LayoutKcalChart(const std::vector<int16_t>& kcal, int16_t targetKcal, double width,
                          double height);

// The range of days between two dates, both included and in either order: indexes into
// report.days, which is in date order.
struct DayRange {
    std::size_t first = 0;
    std::size_t count = 0;
};
DayRange DaysBetween(const std::vector<ReportDay>& days, int32_t dateA, int32_t dateB);

// The engine date (day number) of a day.
int32_t DayDate(const ReportDay& day);

// The index of the day that the print dialog offers as the other end of the range from
// the selected day: the earliest day no more than six days before it, so that seven days
// are printed when the log has them.
std::size_t DefaultRangeStart(const std::vector<ReportDay>& days, std::size_t selected);
