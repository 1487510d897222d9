/*
 * Works out the figures and the chart geometry of the log report, and the range of days to print.
 * The summary is gathered in one pass over the days and then turned into text. The chart is laid
 * out from bare kcal values in the caller's units, with one factor from kcal to height shared by
 * the bars and the target line. The range functions work on engine dates and rely on the days
 * being in date order.
 */
#include "print/core/report_summary.h"

#include "base/c_format.h"
#include "log/core/entry_values.h"

#include <algorithm>
#include <cmath>

LogSummary SummariseLog(const LogReport& report) {
    LogSummary summary;
    summary.targetKcal = report.profile.targetKcal;
    summary.fatPercentTarget = report.profile.fatPercent;
    summary.days = static_cast<int>(report.days.size());
    double kcal = 0.0, fat = 0.0;
    for (const ReportDay& day : report.days) {
        kcal += day.day.kcal;
        if (day.day.kcal < summary.targetKcal)
            ++summary.daysUnder;
        else
            ++summary.daysOver;
        // A day without nutrients still counts in the energy mean but is left out of both the sum
        // and the divisor of the fat mean.
        if (day.day.fat + day.day.carb + day.day.protein > 0) {
            fat += FatEnergyPercent(day.day);
            ++summary.fatDays;
        }
    }
    if (summary.days > 0)
        summary.meanKcal = kcal / summary.days;
    // The divisor is the number of days with nutrients, not of all days; with none the mean stays
    // 0 and SummaryLines prints other words for it.
    if (summary.fatDays > 0)
        summary.meanFatPercent = fat / summary.fatDays;
    return summary;
}

std::vector<std::string> SummaryLines(const LogSummary& s) {
    std::vector<std::string> lines;
    lines.push_back(CFormat("Days: %d", s.days));
    // The last figure is signed: a mean of 1850 against a target of 2000 prints -150.
    lines.push_back(CFormat("Mean energy: %.0f kcal a day against a target of %d kcal (%+.0f kcal)",
                            s.meanKcal, s.targetKcal, s.meanKcal - s.targetKcal));
    if (s.fatDays > 0)
        lines.push_back(CFormat("Mean share of energy from fat: %.1f%% against a target of %d%%",
                                s.meanFatPercent, s.fatPercentTarget));
    else
        lines.push_back(CFormat("Mean share of energy from fat: no food logged; target %d%%",
                                s.fatPercentTarget));
    lines.push_back(
        CFormat("Days under the target: %d; days at or over it: %d", s.daysUnder, s.daysOver));
    return lines;
}

namespace {

// A step of 1, 2 or 5 times a power of ten that gives about four grid lines up to value.
int GridStep(int value) {
    // For 2000 the raw step is 500, the power 100 and the factor 5, giving 500; for 2300 the raw
    // step 575 goes up to 1000. The floor of 1 keeps the logarithm from going negative and the
    // step from becoming 0, by which the caller divides.
    const double raw = std::max(1.0, value / 4.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return static_cast<int>(factor * power);
    }
    return static_cast<int>(10 * power);
}

} // namespace

KcalChart LayoutKcalChart(const std::vector<int16_t>& kcal, int16_t targetKcal, double width,
                          double height) {
    KcalChart chart;
    int highest = std::max<int>(targetKcal, 0);
    for (const int16_t k : kcal)
        highest = std::max<int>(highest, k);
    highest = std::max(highest, 1);
    // With a highest value of 2000 the step is 500 and the scale 2500; the added step applies even
    // when the value is an exact multiple.
    chart.gridStepKcal = GridStep(highest);
    // A round scale strictly above the highest value, so the target line never lies on the
    // frame.
    chart.scaleKcal = (highest / chart.gridStepKcal + 1) * chart.gridStepKcal;
    chart.baseY = height;
    const double perKcal = height / chart.scaleKcal;
    // At a height of 250 and a scale of 2500, a target of 2000 lies at y 50. A negative target is
    // drawn on the base line.
    chart.targetY = height - std::max<int>(targetKcal, 0) * perKcal;
    // An empty log still gets its scale and target line; the slot width below needs at least one
    // day to divide by.
    if (kcal.empty())
        return chart;
    // Seven days over a width of 700 have slots of 100 and gaps of 20: the first bar starts at 10
    // and is 80 wide.
    const double slot = width / static_cast<double>(kcal.size());
    // A gap of a fifth of the slot between bars, none when the bars get too thin to show it.
    const double gap = slot >= 4.0 ? slot / 5.0 : 0.0;
    for (std::size_t k = 0; k < kcal.size(); ++k) {
        ChartBar bar;
        bar.x = k * slot + gap / 2;
        bar.width = slot - gap;
        bar.height = std::max<int>(kcal[k], 0) * perKcal;
        bar.top = height - bar.height;
        bar.over = kcal[k] >= targetKcal;
        chart.bars.push_back(bar);
    }
    return chart;
}

int32_t DayDate(const ReportDay& day) {
    return TimestampDate(day.day.FDateTime);
}

// Both searches are binary and need ascending dates. For days 10, 12 and 15, the dates 14 and 11
// give first 1 and count 1. When no day falls in the range the count is 0 and first is where such
// a day would stand.
DayRange DaysBetween(const std::vector<ReportDay>& days, int32_t dateA, int32_t dateB) {
    const int32_t from = std::min(dateA, dateB), to = std::max(dateA, dateB);
    const auto begin =
        std::lower_bound(days.begin(), days.end(), from,
                         [](const ReportDay& d, int32_t v) { return DayDate(d) < v; });
    const auto end = std::upper_bound(days.begin(), days.end(), to,
                                      [](int32_t v, const ReportDay& d) { return v < DayDate(d); });
    return DayRange{static_cast<std::size_t>(begin - days.begin()),
                    static_cast<std::size_t>(end - begin)};
}

std::size_t DefaultRangeStart(const std::vector<ReportDay>& days, std::size_t selected) {
    if (days.empty())
        return 0;
    selected = std::min(selected, days.size() - 1);
    // The limit is in dates, not entries: with days 10, 14, 17 and 20 and the last one selected,
    // the earliest date is 14 and the result is index 1.
    const int32_t earliest = DayDate(days[selected]) - 6;
    std::size_t k = selected;
    while (k > 0 && DayDate(days[k - 1]) >= earliest)
        --k;
    return k;
}
