#pragma once

#include "log/core/log_keys.h"
#include "log/core/log_record.h"
#include "rda/core/rda_profile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the trends window draws, as plain data: the log's days as their day records hold
// them, the measures a chart can show, and each measure's values and target.

// One day of the log from its day record (and, when asked for, its headings). Dates are engine
// day numbers.
struct TrendDay {
    int32_t date = 0;
    int16_t kcal = 0;
    double protein = 0.0;
    double carb = 0.0;
    double fat = 0.0;
    std::string vitae;
    // kcal of each heading kind (0 Breakfast ... 4 Snack), when the headings were read.
    std::array<int16_t, kHeadingKinds> mealKcal{};
};

// A day record with no entries under it holds nothing but zeros (its totals come back to
// them when the last entry goes); such a day is a gap in the charts, not a zero.
bool DayHasEntries(const LogRecord& day);
TrendDay TrendDayOf(const LogRecord& day);

enum class MeasureKind { Kcal, Protein, Carb, Fat, FatShare, Vitae };

struct Measure {
    MeasureKind kind = MeasureKind::Kcal;
    std::string code; // the vitae code, for MeasureKind::Vitae
    std::string caption;
    std::string unit;
};

Measure KcalMeasure();

// The second chart's choices: protein, carbohydrate and fat in grams, the share of energy from
// fat, then each code of the vitamin list's lines ("code,description,unit") in file order;
// lines without a code are left out, and a code listed twice is offered once.
std::vector<Measure> MeasureList(const std::vector<std::string>& vitaeListLines);

// The measure's value on a day; none when it has no value there (a share of energy of a day
// without protein, carbohydrate or fat).
std::optional<double> MeasureValue(const TrendDay& day, const Measure& measure);

// Daily targets of vitae codes, by code: those the reference intakes file FDRI.LST gives the
// RDA profile.
using CodeTargets = std::map<std::string, double, std::less<>>;

// The target of a measure: the profile's for energy and the macro measures, the code's for a
// vitae code. None where there is none or it is not above 0, so nothing is ever measured
// against a target of 0.
std::optional<double> MeasureTarget(const Measure& measure, const RdaProfile& profile,
                                    const CodeTargets& codeTargets);

// A value of a measure on a date.
struct TrendPoint {
    int32_t date = 0;
    double value = 0.0;
    friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

// The values of a measure on the days that have any, in date order (days in date order).
std::vector<TrendPoint> SeriesOf(const std::vector<TrendDay>& days, const Measure& measure);

// The moving mean at each point: the mean of the points that lie within the `days` days
// ending on its date. Gaps are skipped, never counted as zeros.
std::vector<TrendPoint> MovingAverage(const std::vector<TrendPoint>& points, int days = 7);

// The figures under the charts, over the points of a range.
struct TrendSummary {
    int days = 0; // days with a value
    double mean = 0.0;
    std::optional<double> target;
    // As the day texts say: under when below the target, over when at it or above.
    int daysOver = 0;
    int daysUnder = 0;
    // The most days in a row (calendar days, so a gap ends a run) within 10 % of the target.
    int longestRun = 0;
};

TrendSummary SummariseTrend(const std::vector<TrendPoint>& points, std::optional<double> target);

// The summary line as shown, values in the measure's unit.
std::string SummaryText(const TrendSummary& summary, const Measure& measure);

// A value as the charts write it: whole numbers from 100 up, otherwise one or two decimals.
std::string ValueText(double value);
