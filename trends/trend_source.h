#pragma once

#include "log/log_table.h"
#include "trends/core/trend_data.h"
#include "trends/core/trend_range.h"

#include <optional>
#include <vector>

// The days of a span as the trends window needs them, read from the open log's day records
// only (and each day's headings when meals is set). False when a read failed; it was reported.
bool ReadTrendDays(LogTable& table, DateSpan span, bool meals, std::vector<TrendDay>& out);

// The dates of the log's first and last day with entries; none when it has none.
std::optional<DateSpan> LogDaySpan(const std::vector<TrendDay>& everyDay);

// What the window asks for: the range, the dates it needs, the second chart's measure and
// whether the energy bars are split by meal kind.
struct TrendsRequest {
    TrendRange range = TrendRange::Days30;
    int32_t endDate = 0; // the last day of a range of a number of days
    int32_t dateA = 0;   // the two dates of TrendRange::Between
    int32_t dateB = 0;
    Measure measure;
    bool stacked = false;
    RdaProfile profile{};
    CodeTargets codeTargets;
};

struct TrendsPicture;

// Reads the days the request needs (six more before the range, for its first means) and
// makes the picture, or a picture that says why nothing can be drawn.
TrendsPicture BuildTrendsPicture(LogTable* table, const TrendsRequest& request);
