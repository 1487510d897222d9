/*
 * Turns doubles, 16-bit integers and engine time stamps into the text of CSV fields and back. The
 * readers take a whole field or nothing: text left over or a value out of range gives an empty
 * optional, not a partial result. Time stamps go through a day number, which DayNumberOf and
 * CivilOfDayNumber exchange with a year, month and day by way of std::chrono. No state is kept
 * between calls.
 */
#include "csv/core/csv_values.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// 1 January 1970 as an engine day number.
constexpr int32_t kEpochDayNumber = 719163;

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Digits only, exactly count of them.
std::optional<unsigned> ReadDigits(std::string_view text, std::size_t count) {
    if (text.size() != count)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

} // namespace

std::string DoubleText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

std::optional<double> ReadDouble(std::string_view text) {
    text = TrimBlanks(text);
    // One sign at most: from_chars would take the "-5" of "+-5".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    // from_chars would also take "inf" and "nan"; only decimal numbers are numbers here.
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    // A lone "-" is its own first character and is refused here; "-.5" passes on its '.', and
    // "-inf" fails on its 'i'.
    if (!(first >= '0' && first <= '9') && first != '.')
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three tests count: "1e999" is out of range, and "1.5x" stops before its end.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int16_t> ReadInt16(std::string_view text) {
    text = TrimBlanks(text);
    // One sign at most: from_chars would take the "-5" of "+-5".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return std::nullopt;
    }
    int16_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int32_t DayNumberOf(int year, unsigned month, unsigned day) {
    const std::chrono::sys_days days{std::chrono::year{year} / std::chrono::month{month} /
                                     std::chrono::day{day}};
    // 1 January 1970 is day 0 of sys_days and so becomes 719163; 1 January of the year 1 becomes
    // 1.
    return static_cast<int32_t>(days.time_since_epoch().count() + kEpochDayNumber);
}

void CivilOfDayNumber(int32_t dayNumber, int& year, unsigned& month, unsigned& day) {
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{dayNumber - kEpochDayNumber}}};
    year = static_cast<int>(date.year());
    month = static_cast<unsigned>(date.month());
    day = static_cast<unsigned>(date.day());
}

std::string TimestampText(int64_t stamp) {
    // The lower bound is midnight of day 1. It also keeps the stamp positive, so the division and
    // remainder below never give a negative part, and the upper bound keeps the year to four
    // digits.
    if (stamp < kCsvMsPerDay || stamp >= (int64_t{DayNumberOf(10000, 1, 1)}) * kCsvMsPerDay)
        return {};
    const auto dayNumber = static_cast<int32_t>(stamp / kCsvMsPerDay);
    const auto ms = static_cast<int32_t>(stamp % kCsvMsPerDay);
    int year = 0;
    unsigned month = 0, day = 0;
    CivilOfDayNumber(dayNumber, year, month, day);
    char text[32];
    // With 3723004 ms of the day: 3723004 / 3600000 is 1 hour, 62 % 60 is 2 minutes, 3723 % 60 is
    // 3 seconds and 4 ms remain, written 01:02:03.004.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%03d", year, month, day,
                  ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return text;
}

std::optional<int64_t> ReadTimestamp(std::string_view text) {
    // 0123456789012345678901
    // YYYY-MM-DD HH:MM:SS.mmm
    if (text.size() != 23 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':' || text[19] != '.')
        return std::nullopt;
    // The length test above makes these fixed positions valid. ReadDigits lets no sign or blank
    // through, so " 1" is not a month.
    const auto year = ReadDigits(text.substr(0, 4), 4);
    const auto month = ReadDigits(text.substr(5, 2), 2);
    const auto day = ReadDigits(text.substr(8, 2), 2);
    const auto hour = ReadDigits(text.substr(11, 2), 2);
    const auto minute = ReadDigits(text.substr(14, 2), 2);
    const auto second = ReadDigits(text.substr(17, 2), 2);
    const auto ms = ReadDigits(text.substr(20, 3), 3);
    if (!year || !month || !day || !hour || !minute || !second || !ms)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(*year)},
                                           std::chrono::month{*month}, std::chrono::day{*day}};
    // ok() refuses a date such as 2023-02-29 or a month 13. It accepts the year 0, hence the
    // separate test; a leap second, 23:59:60, is refused too.
    if (*year < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    const int64_t msOfDay = ((*hour * 60 + *minute) * 60 + *second) * 1000 + *ms;
    return int64_t{DayNumberOf(static_cast<int>(*year), *month, *day)} * kCsvMsPerDay + msOfDay;
}
