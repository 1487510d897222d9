/*
 * Converts calendar dates and times of day to plain numbers and back, and keeps the date format of
 * the process. A date is a day count in which 1 January of year 1 is day 1, a time is the
 * milliseconds since midnight, and a time stamp joins the two in one number. Values out of range
 * throw a Failure in both directions, before any output is set.
 */
#include "engine/src/date_time.h"

#include "engine/src/error_info.h"

#include <chrono>
#include <cstring>

namespace zeba::engine {
namespace {

namespace chr = std::chrono;

// Day number of 1 January 1970, the epoch of sys_days.
constexpr int64_t kUnixEpochDay = 719163;
constexpr int kMaxYear = 9999;
// 31 December 9999 is day 3652059, the upper bound for the decoders.
const DBIDATE kMaxDate = static_cast<DBIDATE>(
    chr::sys_days(chr::year(kMaxYear) / 12 / 31).time_since_epoch().count() + kUnixEpochDay);

FMTDate makeDefaultFormat() {
    FMTDate format{};
    std::strcpy(format.separator, "/");
    format.order = 0;
    format.fourDigitYear = 0;
    format.yearBiased = 1;
    format.monthLeadingZero = 0;
    format.dayLeadingZero = 0;
    return format;
}

// One copy serves the whole process; callers get and set it by value.
FMTDate g_format = makeDefaultFormat();

} // namespace

// The year is tested as an int because chrono's year type holds a smaller range. ok() knows leap
// years: 29 February is accepted for 2024 and refused for 2023. 2 January 1970 gives 1 + 719163 =
// 719164.
DBIDATE encodeDate(unsigned month, unsigned day, int year) {
    const chr::year_month_day ymd{chr::year(year), chr::month(month), chr::day(day)};
    if (year < 1 || year > kMaxYear || !ymd.ok()) {
        fail(DBIERR_INVALID_DATE, "Invalid date: " + std::to_string(month) + "/" +
                                      std::to_string(day) + "/" + std::to_string(year));
    }
    return static_cast<DBIDATE>(chr::sys_days(ymd).time_since_epoch().count() + kUnixEpochDay);
}

void decodeDate(DBIDATE date, unsigned& month, unsigned& day, int& year) {
    if (date < 1 || date > kMaxDate) {
        fail(DBIERR_INVALID_DATE, "Invalid date number " + std::to_string(date));
    }
    const chr::year_month_day ymd{chr::sys_days(chr::days(date - kUnixEpochDay))};
    month = static_cast<unsigned>(ymd.month());
    day = static_cast<unsigned>(ymd.day());
    year = static_cast<int>(ymd.year());
}

// The last argument carries seconds and milliseconds together, hence the limit of 59999. 13:45
// with 30500 ms gives 825 * 60000 + 30500 = 49530500.
DBITIME encodeTime(unsigned hour, unsigned minute, unsigned milliseconds) {
    if (hour > 23 || minute > 59 || milliseconds > 59999) {
        fail(DBIERR_INVALID_TIME, "Invalid time: " + std::to_string(hour) + ":" +
                                      std::to_string(minute) + " and " +
                                      std::to_string(milliseconds) + " ms");
    }
    return static_cast<DBITIME>((hour * 60 + minute) * 60000 + milliseconds);
}

void decodeTime(DBITIME time, unsigned& hour, unsigned& minute, unsigned& milliseconds) {
    if (time < 0 || time >= kMsPerDay) {
        fail(DBIERR_INVALID_TIME, "Invalid time value " + std::to_string(time));
    }
    const auto t = static_cast<unsigned>(time);
    hour = t / 3600000;
    // For 49530500 the division gives 825 whole minutes, and 825 % 60 leaves 45.
    minute = t / 60000 % 60;
    milliseconds = t % 60000;
}

DBITIMESTAMP encodeTimeStamp(DBIDATE date, DBITIME time) {
    if (date < 1 || date > kMaxDate) {
        fail(DBIERR_INVALID_DATE, "Invalid date number " + std::to_string(date));
    }
    if (time < 0 || time >= kMsPerDay) {
        fail(DBIERR_INVALID_TIME, "Invalid time value " + std::to_string(time));
    }
    // The time is less than a day, so division and remainder recover both parts exactly.
    return static_cast<DBITIMESTAMP>(date) * kMsPerDay + time;
}

void decodeTimeStamp(DBITIMESTAMP stamp, DBIDATE& date, DBITIME& time) {
    // A stamp shorter than one day would mean day 0, which does not exist; negative stamps fail
    // here too.
    if (stamp < kMsPerDay || stamp / kMsPerDay > kMaxDate) {
        fail(DBIERR_INVALID_DATE, "Invalid time stamp " + std::to_string(stamp));
    }
    date = static_cast<DBIDATE>(stamp / kMsPerDay);
    time = static_cast<DBITIME>(stamp % kMsPerDay);
}

FMTDate dateFormat() {
    return g_format;
}

void setDateFormat(const FMTDate& format) {
    // The separator must have its terminating zero inside the array, or reading it as a string
    // would run past the end. A refused format leaves the current one in place.
    if (std::memchr(format.separator, '\0', sizeof format.separator) == nullptr) {
        fail(DBIERR_INVALID_PARAM, "The date separator has at most 3 characters");
    }
    if (format.order > 2) {
        fail(DBIERR_INVALID_PARAM, "The date order is 0, 1 or 2");
    }
    g_format = format;
}

} // namespace zeba::engine
