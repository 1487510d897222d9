/*
 * Turns the day records of a food log into a series for one chosen measure, then into moving
 * means, a summary and its sentence. SeriesOf asks MeasureValue for each day and drops days
 * without a value, so a gap is a missing point and not a zero. MovingAverage and SummariseTrend
 * take such a series and depend on ascending dates. A target is either a positive finite number or
 * absent, as MeasureTarget gives it.
 */
#include "trends/core/trend_data.h"

#include "base/c_format.h"
#include "base/parse_number.h"
#include "ingredients/core/code_list_files.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/entry_values.h"

#include <cmath>
#include <deque>
#include <set>

// Judged by the totals alone: a day whose entries add nothing to any of them counts as empty.
bool DayHasEntries(const LogRecord& day) {
    return day.kcal != 0 || day.grams != 0 || day.fat != 0.0 || day.carb != 0.0 ||
           day.protein != 0.0 || day.vitae[0] != '\0';
}

TrendDay TrendDayOf(const LogRecord& day) {
    TrendDay out;
    out.date = TimestampDate(day.FDateTime);
    out.kcal = day.kcal;
    out.protein = day.protein;
    out.carb = day.carb;
    out.fat = day.fat;
    out.vitae = day.vitae;
    return out;
}

Measure KcalMeasure() {
    return {MeasureKind::Kcal, {}, "Energy", "kcal"};
}

std::vector<Measure> MeasureList(const std::vector<std::string>& vitaeListLines) {
    std::vector<Measure> list = {
        {MeasureKind::Protein, {}, "Protein", "g"},
        {MeasureKind::Carb, {}, "Carbohydrate", "g"},
        {MeasureKind::Fat, {}, "Fat", "g"},
        {MeasureKind::FatShare, {}, "Share of energy from fat", "%"},
    };
    std::set<std::string, std::less<>> seen;
    for (const std::string& line : vitaeListLines) {
        if (!IsCodeLine(line))
            continue;
        const std::string code(CodeOfLine(line));
        // Blank codes are passed over, and of lines with the same code the first wins.
        if (code.find_first_not_of(' ') == std::string::npos || !seen.insert(code).second)
            continue;
        // Skips the code and the character after it: "CU,Copper,UG" with the code CU gives the
        // description Copper, the unit UG and the caption "CU Copper". With no further comma, all
        // of the rest is the description and the unit is empty.
        const std::string rest = line.substr(code.size() + 1);
        const std::size_t comma = rest.find(',');
        std::string description = rest.substr(0, comma);
        std::string unit = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        if (description.empty())
            description = code;
        list.push_back({MeasureKind::Vitae, code, code + " " + description, unit});
    }
    return list;
}

std::optional<double> MeasureValue(const TrendDay& day, const Measure& measure) {
    switch (measure.kind) {
    case MeasureKind::Kcal:
        return day.kcal;
    case MeasureKind::Protein:
        return day.protein;
    case MeasureKind::Carb:
        return day.carb;
    case MeasureKind::Fat:
        return day.fat;
    case MeasureKind::FatShare:
        // Without fat, carbohydrate or protein there is no energy to take a share of, so the day
        // becomes a gap.
        if (day.fat + day.carb + day.protein <= 0.0)
            return std::nullopt;
        return FatEnergyPercent(day.fat, day.carb, day.protein);
    case MeasureKind::Vitae:
        for (const VitaeItem& item : ReadVitae(day.vitae)) {
            if (item.code == measure.code)
                return ParseNumber(item.amount);
        }
        // Eaten on the day but in none of its foods: none of it.
        return 0.0;
    }
    return std::nullopt;
}

std::optional<double> MeasureTarget(const Measure& measure, const RdaProfile& profile,
                                    const CodeTargets& codeTargets) {
    double target = 0.0;
    switch (measure.kind) {
    case MeasureKind::Kcal:
        target = profile.targetKcal;
        break;
    case MeasureKind::Protein:
        target = profile.proteinGrams;
        break;
    case MeasureKind::Carb:
        target = profile.carbGrams;
        break;
    case MeasureKind::Fat:
        target = profile.fatGrams;
        break;
    case MeasureKind::FatShare:
        target = profile.fatPercent;
        break;
    case MeasureKind::Vitae: {
        const auto it = codeTargets.find(measure.code);
        if (it != codeTargets.end())
            target = it->second;
        break;
    }
    }
    // Catches a target left at 0 by a code without one, and NaN too, which fails the comparison.
    if (!(target > 0.0) || !std::isfinite(target))
        return std::nullopt;
    return target;
}

std::vector<TrendPoint> SeriesOf(const std::vector<TrendDay>& days, const Measure& measure) {
    std::vector<TrendPoint> points;
    points.reserve(days.size());
    for (const TrendDay& day : days) {
        if (const std::optional<double> value = MeasureValue(day, measure))
            points.push_back({day.date, *value});
    }
    return points;
}

// Keeps a running sum over a sliding window and divides by the points in it, not by days. With 7
// days, and values 10, 20 and 30 on dates 1, 2 and 8, the last mean is (20 + 30) / 2 = 25. days
// must be at least 1, or the window would drop the point just added.
std::vector<TrendPoint> MovingAverage(const std::vector<TrendPoint>& points, int days) {
    std::vector<TrendPoint> means;
    means.reserve(points.size());
    std::size_t first = 0;
    double sum = 0.0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        sum += points[k].value;
        // Points from `days` days back or earlier are out of the window.
        while (int64_t{points[first].date} <= int64_t{points[k].date} - days) {
            sum -= points[first].value;
            ++first;
        }
        means.push_back({points[k].date, sum / static_cast<double>(k - first + 1)});
    }
    return means;
}

TrendSummary SummariseTrend(const std::vector<TrendPoint>& points, std::optional<double> target) {
    TrendSummary s;
    s.target = target;
    s.days = static_cast<int>(points.size());
    double sum = 0.0;
    int run = 0;
    int32_t previous = 0;
    for (const TrendPoint& p : points) {
        sum += p.value;
        if (!target)
            continue;
        if (p.value < *target)
            ++s.daysUnder;
        else
            ++s.daysOver;
        // For a target of 2000 this takes in 1800 to 2200.
        const bool within = std::fabs(p.value - *target) <= 0.1 * *target;
        // A run needs neighbouring dates as well: days within reach on dates 1, 2 and 4 make a
        // longest run of 2, since date 4 starts again at 1.
        if (!within)
            run = 0;
        else if (run > 0 && int64_t{p.date} == int64_t{previous} + 1)
            ++run;
        else
            run = 1;
        previous = p.date;
        s.longestRun = std::max(s.longestRun, run);
    }
    if (s.days > 0)
        s.mean = sum / s.days;
    return s;
}

std::string ValueText(double value) {
    // The number of decimals is chosen before rounding: 250.4 gives "250", 12.34 gives "12.3" and
    // 1.5 gives "1.50". Zero is written as a plain "0".
    const double size = std::fabs(value);
    if (size >= 100.0 || size == 0.0)
        return CFormat("%.0f", value);
    return CFormat(size >= 10.0 ? "%.1f" : "%.2f", value);
}

std::string SummaryText(const TrendSummary& s, const Measure& measure) {
    if (s.days == 0)
        return "No entries on these days.";
    // Carries its own leading blank, so a measure without a unit leaves no stray one. As it is
    // passed as an argument, the "%" of the fat share is not read as a format.
    const std::string unit = measure.unit.empty() ? std::string() : " " + measure.unit;
    std::string text =
        CFormat("%s: mean %s%s a day over %d day%s with entries", measure.caption.c_str(),
                ValueText(s.mean).c_str(), unit.c_str(), s.days, s.days == 1 ? "" : "s");
    if (!s.target)
        return text + "; no target to compare with.";
    return text + CFormat("; target %s%s: %d day%s at or over it, %d under; longest run within "
                          "\u00b110 %% of it: %d day%s.",
                          ValueText(*s.target).c_str(), unit.c_str(), s.daysOver,
                          s.daysOver == 1 ? "" : "s", s.daysUnder, s.longestRun,
                          s.longestRun == 1 ? "" : "s");
}
