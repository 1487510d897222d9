/*
 * Turns a choice of range into its first and last day, and engine day numbers into calendar dates
 * and back through a fixed Julian offset. Days count from 1. RangeSpan gives no span when its end
 * lies below that, and DayOfCalDate gives 0 for a date without a day number.
 */
#include "trends/core/trend_range.h"

#include "base/c_format.h"

#include <algorithm>

namespace {

// The Julian day number of the day before 1 January of the year 1.
constexpr int64_t kJulianOfDayZero = 1721425;

} // namespace

std::string_view RangeCaption(TrendRange range) {
    switch (range) {
    case TrendRange::Days7:
        return "7 days";
    case TrendRange::Days30:
        return "30 days";
    case TrendRange::Days90:
        return "90 days";
    case TrendRange::Days365:
        return "365 days";
    case TrendRange::All:
        return "All days";
    case TrendRange::Between:
        return "Between dates";
    }
    return {};
}

std::optional<DateSpan> RangeSpan(TrendRange range, int32_t endDate,
                                  std::optional<DateSpan> logDays, int32_t dateA, int32_t dateB) {
    int days = 0;
    switch (range) {
    case TrendRange::Days7:
        days = 7;
        break;
    case TrendRange::Days30:
        days = 30;
        break;
    case TrendRange::Days90:
        days = 90;
        break;
    case TrendRange::Days365:
        days = 365;
        break;
    case TrendRange::All:
        return logDays;
    case TrendRange::Between: {
        // Raising just the earlier date to 1 makes two dates below 1 end before they start, so
        // they give no span; 0 and 5 give 1 to 5.
        const int32_t first = std::max(std::min(dateA, dateB), 1);
        const int32_t last = std::max(dateA, dateB);
        if (last < first)
            return std::nullopt;
        return DateSpan{first, last};
    }
    }
    if (endDate < 1)
        return std::nullopt;
    // Both ends count, hence the + 1: 7 days ending on 100 run from 94, while 7 days ending on 3
    // run from 1.
    return DateSpan{std::max(endDate - days + 1, 1), endDate};
}

TCalDate CalDateOfDay(int32_t date) {
    if (date < 1)
        return TCalDate();
    // The sum is made in 64 bits; day 1 gives 1721426.
    return TCalDate(static_cast<uint32_t>(date + kJulianOfDayZero));
}

int32_t DayOfCalDate(TCalDate date) {
    if (!date.IsValid() || date.Number() <= kJulianOfDayZero)
        return 0;
    return static_cast<int32_t>(date.Number() - kJulianOfDayZero);
}

std::string DayText(int32_t date) {
    const TCalDate day = CalDateOfDay(date);
    if (!day.IsValid())
        return {};
    return CFormat("%s %d %.3s %d", std::string(TCalDate::WeekdayName(day.Weekday())).c_str(),
                   day.Day(), std::string(TCalDate::MonthName(day.Month())).c_str(), day.Year());
}
