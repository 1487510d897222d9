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

// The vitae field of every log this program makes. An item is its code, a blank, the amount
// with two decimals and a comma. A day holds at most 32767 g, and an amount per 100 g has at
// most six characters (999999), so no total passes 327669672.33, twelve characters: an item
// of a code of seven characters takes at most 21. The 32 codes of the shipped FVITS.LST take
// at most 536 characters (672 were each of seven); 1000 holds 47 items of the widest kind,
// room for codes a user adds.
inline constexpr uint16_t kLogVitaeSize = 1000;
// What the logs made before hold; they are read and written by the size of their own field.
inline constexpr uint16_t kNarrowLogVitaeSize = 255;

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
    char vitae[kLogVitaeSize + 1] = {};

    void Clear() { *this = LogRecord{}; }
};
