#pragma once

#include "base/cal_date.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The range of days the trends window shows, and the dates along its axis. Dates are engine
// day numbers (1 = 1 January of the year 1).

enum class TrendRange { Days7, Days30, Days90, Days365, All, Between };
inline constexpr std::array<TrendRange, 6> kTrendRanges = {TrendRange::Days7,  TrendRange::Days30,
                                                           TrendRange::Days90, TrendRange::Days365,
                                                           TrendRange::All,    TrendRange::Between};

std::string_view RangeCaption(TrendRange range);

struct DateSpan {
    int32_t first = 0;
    int32_t last = 0;
    int32_t Days() const { return last - first + 1; }
    friend bool operator==(const DateSpan&, const DateSpan&) = default;
};

// The days a choice covers: the 7, 30, 90 or 365 days ending on endDate; All: the log's days
// (logDays), none when the log has none; Between: from one date to the other, in either
// order. Never reaches before day 1.
std::optional<DateSpan> RangeSpan(TrendRange range, int32_t endDate,
                                  std::optional<DateSpan> logDays, int32_t dateA, int32_t dateB);

// Calendar dates of engine day numbers and back (the calendar date is a Julian day number).
TCalDate CalDateOfDay(int32_t date);
int32_t DayOfCalDate(TCalDate date);

// "Mo 3 Mar 2025".
std::string DayText(int32_t date);
