#pragma once

#include <cstdint>

// Levels as written: a day, a meal heading, a food entry. Any level of 32766 or more is
// read as a food entry.
inline constexpr int16_t kLevelDay = 0;
inline constexpr int16_t kLevelHeading = 1;
inline constexpr int16_t kLevelEntry = 32767;

inline bool IsEntryLevel(int16_t level) {
    return level >= 32766;
}

// Milliseconds in a day; a time stamp is date (engine day number) * kMsPerDay + milliseconds
// of the day.
inline constexpr int64_t kMsPerDay = 86400000;

inline int64_t MakeTimestamp(int32_t date, int32_t msOfDay) {
    return int64_t{date} * kMsPerDay + msOfDay;
}
inline int32_t TimestampDate(int64_t stamp) {
    return static_cast<int32_t>(stamp / kMsPerDay);
}
inline int32_t TimestampMsOfDay(int64_t stamp) {
    return static_cast<int32_t>(stamp % kMsPerDay);
}

// One record of a log table in memory, fields in table order.
struct LogRecord {
    int64_t FDateTime = 0; // the engine's time stamp, the table's key
    char name[41] = {};    // food or heading name; for a day its RDA text
    int16_t level = 0;
    int16_t grams = 0;
    int16_t kcal = 0;
    double fat = 0.0;
    double carb = 0.0;
    double protein = 0.0;
    char vitae[256] = {};

    void Clear() { *this = LogRecord{}; }
};
