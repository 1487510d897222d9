/*
 * Turns a series of dated values into the geometry of a bar chart and answers which date or bar
 * lies at a place in it. LayoutTrendChart first fixes the scale with GridStep, because ValueY
 * divides by it, and then places target, bars, mean lines and ticks on day slots of equal width.
 * DateAtX and BarOfDate read the finished chart. Points and stacks must come in ascending date
 * order: the stack lookup only moves forward, and BarOfDate is a binary search.
 */
#include "trends/core/trend_chart.h"

#include "base/c_format.h"

#include <algorithm>
#include <cmath>

std::vector<MealStack> MealStacksOf(const std::vector<TrendDay>& days) {
    std::vector<MealStack> stacks;
    stacks.reserve(days.size());
    for (const TrendDay& day : days) {
        MealStack stack;
        stack.date = day.date;
        double meals = 0.0;
        for (int kind = 0; kind < kHeadingKinds; ++kind) {
            const double kcal = day.mealKcal[static_cast<std::size_t>(kind)];
            stack.parts[static_cast<std::size_t>(kind)] = kcal;
            meals += kcal;
        }
        // What the headings leave of the day's kcal: 2000 less 1800 in meals gives 200. It is
        // negative when the headings hold more than the day, and the layout then makes no segment
        // of it.
        stack.parts[kHeadingKinds] = day.kcal - meals;
        stacks.push_back(stack);
    }
    return stacks;
}

double GridStep(double value) {
    // Written as a negation so that NaN lands here too; the step stays above 0 and can be divided
    // by.
    if (!(value > 0.0) || !std::isfinite(value))
        return 1.0;
    const double raw = value / 4.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Takes the smallest round step not below a quarter of the value. 80 gives 20; 2511 needs
    // 627.75, which is above 500, so its step is 1000.
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10.0 * power;
}

double ValueY(const TrendChart& chart, double value) {
    return chart.height - std::max(value, 0.0) / chart.scale * chart.height;
}

namespace {

bool InSpan(const DateSpan& span, int32_t date) {
    return date >= span.first && date <= span.last;
}

} // namespace

TrendChart LayoutTrendChart(DateSpan span, const std::vector<TrendPoint>& points,
                            const std::vector<TrendPoint>& means, std::optional<double> target,
                            double width, double height, const std::vector<MealStack>* stacks) {
    TrendChart chart;
    chart.span = span;
    chart.width = std::max(width, 0.0);
    chart.height = std::max(height, 0.0);
    if (span.last < span.first)
        return chart;
    double highest = target.value_or(0.0);
    for (const TrendPoint& p : points) {
        if (InSpan(span, p.date) && std::isfinite(p.value))
            highest = std::max(highest, p.value);
    }
    // A highest value of 2000 gives a step of 500 and a scale of 2500, not 2000.
    chart.gridStep = GridStep(highest);
    // A round scale above the highest value, so that neither a bar nor the target line lies on
    // the frame.
    chart.scale = (std::floor(highest / chart.gridStep) + 1.0) * chart.gridStep;
    if (target)
        chart.targetY = ValueY(chart, *target);
    chart.slot = chart.width / span.Days();
    // A fifth of the slot between bars, none once that would be under a pixel; and a bar is
    // never thinner than a pixel, however many days share one.
    const double gap = chart.slot >= 5.0 ? chart.slot / 5.0 : 0.0;
    const double barWidth = std::max(chart.slot - gap, 1.0);
    std::size_t stack = 0;
    for (const TrendPoint& p : points) {
        if (!InSpan(span, p.date))
            continue;
        TrendBar bar;
        bar.date = p.date;
        bar.value = p.value;
        // Half the gap on either side centres the bar: a slot of 10 has a gap of 2 and a bar of 8
        // that starts 1 in.
        bar.x = (p.date - span.first) * chart.slot + gap / 2;
        bar.width = barWidth;
        bar.top = ValueY(chart, p.value);
        bar.height = chart.height - bar.top;
        bar.over = target && p.value >= *target;
        if (stacks) {
            // One pass serves all points, as the index never goes back; a date without a stack
            // leaves its bar without segments.
            while (stack < stacks->size() && (*stacks)[stack].date < p.date)
                ++stack;
            if (stack < stacks->size() && (*stacks)[stack].date == p.date) {
                double base = 0.0;
                for (std::size_t kind = 0; kind < (*stacks)[stack].parts.size(); ++kind) {
                    const double part = (*stacks)[stack].parts[kind];
                    // Parts of 0 or less must not move the base. bar.top comes from the point's
                    // value, so the segments end level with it only when no part is negative and
                    // the point is the day's kcal.
                    if (!(part > 0.0))
                        continue;
                    const double top = ValueY(chart, base + part);
                    bar.segments.push_back(
                        {static_cast<int>(kind), top, ValueY(chart, base) - top});
                    base += part;
                }
            }
        }
        chart.bars.push_back(std::move(bar));
    }
    int32_t previous = 0;
    for (const TrendPoint& m : means) {
        if (!InSpan(span, m.date))
            continue;
        // Dates 1 and 7 share a line, 1 and 8 do not. previous means nothing until a line exists,
        // hence the empty test first.
        if (chart.average.empty() || int64_t{m.date} - previous >= 7)
            chart.average.emplace_back();
        chart.average.back().push_back(
            {(m.date - span.first + 0.5) * chart.slot, ValueY(chart, m.value)});
        previous = m.date;
    }
    chart.ticks = DateTicks(span, chart.width, 60.0);
    return chart;
}

std::optional<int32_t> DateAtX(const TrendChart& chart, double x) {
    if (chart.slot <= 0.0 || x < 0.0 || x >= chart.width)
        return std::nullopt;
    // Rounding in the division can give one past the last day for an x just inside the right edge,
    // which the next test catches.
    const int64_t date = chart.span.first + static_cast<int64_t>(std::floor(x / chart.slot));
    if (date > chart.span.last)
        return std::nullopt;
    return static_cast<int32_t>(date);
}

const TrendBar* BarOfDate(const TrendChart& chart, int32_t date) {
    const auto it = std::lower_bound(chart.bars.begin(), chart.bars.end(), date,
                                     [](const TrendBar& b, int32_t d) { return b.date < d; });
    // The pointer is into chart.bars and lasts only as long as they stay unchanged.
    return it != chart.bars.end() && it->date == date ? &*it : nullptr;
}

namespace {

enum class TickUnit { Day, Month, Year };

struct TickStep {
    TickUnit unit;
    int count;
};

std::string MonthText(const TCalDate& day) {
    return std::string(TCalDate::MonthName(day.Month())).substr(0, 3);
}

} // namespace

std::vector<DateTick> DateTicks(DateSpan span, double width, double minSpacing) {
    std::vector<DateTick> ticks;
    if (span.last < span.first || width <= 0.0)
        return ticks;
    const double slot = width / span.Days();
    static constexpr TickStep kSteps[] = {
        {TickUnit::Day, 1},   {TickUnit::Day, 2},   {TickUnit::Day, 7},    {TickUnit::Day, 14},
        {TickUnit::Month, 1}, {TickUnit::Month, 2}, {TickUnit::Month, 3},  {TickUnit::Month, 6},
        {TickUnit::Year, 1},  {TickUnit::Year, 2},  {TickUnit::Year, 5},   {TickUnit::Year, 10},
        {TickUnit::Year, 25}, {TickUnit::Year, 50}, {TickUnit::Year, 100}, {TickUnit::Year, 1000}};
    // Mean lengths in days, in the order of TickUnit, whose values index them.
    constexpr double kDaysOf[] = {1.0, 30.44, 365.25};
    TickStep step = kSteps[std::size(kSteps) - 1];
    // Finest step first: 30 days across a width of 600 give a slot of 20, so for a spacing of 60
    // the steps of 1 and 2 days fall short and 7 days, at 140, is taken. If none is wide enough,
    // the 1000 years set above remain.
    for (const TickStep& s : kSteps) {
        if (s.count * kDaysOf[static_cast<int>(s.unit)] * slot >= minSpacing) {
            step = s;
            break;
        }
    }
    const TCalDate first = CalDateOfDay(span.first);
    const TCalDate last = CalDateOfDay(span.last);
    if (!first.IsValid() || !last.IsValid())
        return ticks;
    auto add = [&](TCalDate day, std::string text) {
        ticks.push_back({(DayOfCalDate(day) - span.first) * slot, std::move(text)});
    };
    if (step.unit == TickUnit::Day) {
        for (int32_t d = span.first; d <= span.last; d += step.count) {
            const TCalDate day = CalDateOfDay(d);
            add(day, CFormat("%d %s", day.Day(), MonthText(day).c_str()));
        }
        return ticks;
    }
    if (step.unit == TickUnit::Month) {
        // From the first whole month of the span, on months that the step divides.
        int month = first.Month(), year = first.Year();
        if (first.Day() != 1 && ++month > 12) {
            month = 1;
            ++year;
        }
        // Months line up with January, so a step of 3 gives January, April, July and October
        // wherever the span starts.
        while ((month - 1) % step.count != 0) {
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        for (TCalDate day(1, month, year); day.IsValid() && day <= last;) {
            add(day, month == 1 || ticks.empty() ? CFormat("%s %d", MonthText(day).c_str(), year)
                                                 : MonthText(day));
            month += step.count;
            if (month > 12) {
                month -= 12;
                ++year;
            }
            day = TCalDate(1, month, year);
        }
        return ticks;
    }
    int year = first.Year() + (first.Day() == 1 && first.Month() == 1 ? 0 : 1);
    // Rounds up to a multiple of the step: 2017 with a step of 5 gives 2020.
    year = (year + step.count - 1) / step.count * step.count;
    for (; year <= last.Year(); year += step.count) {
        const TCalDate day(1, 1, year);
        if (day.IsValid())
            add(day, CFormat("%d", year));
    }
    return ticks;
}
