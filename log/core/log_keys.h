#pragma once

#include "log/core/log_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Where new lines of a log go and which key they get. Children lists are newest first (the
// largest key at index 0); days are compared by their engine day numbers.

inline constexpr int kHeadingKinds = 5;
inline constexpr std::array<std::string_view, kHeadingKinds> kHeadingNames = {
    "Breakfast", "Lunch", "Tea", "Supper", "Snack"};
inline constexpr std::array<int, kHeadingKinds> kHeadingHours = {5, 10, 15, 20, 22};
inline constexpr int32_t kMsPerHour = 3600000;

inline int StampHour(int64_t stamp) {
    return TimestampMsOfDay(stamp) / kMsPerHour;
}

// The key of a heading kind (0 Breakfast ... 4 Snack) on a day.
int64_t HeadingStamp(int32_t date, int headingIndex);

// Where a new day goes in the root's list, given the dates of the days there (newest first):
// before the first day that is not later than it, or at the end; `exists` when a day of that
// date is at `index` already.
struct DayPlace {
    int index = 0;
    bool exists = false;
};
DayPlace PlaceDay(std::span<const int32_t> dayDates, int32_t date);

// The index of a new heading in its day's list: one past the last child whose key is later.
int PlaceHeading(std::span<const int64_t> children, int64_t headingStamp);

// The key a new food entry follows and its index in the target's list. Under a day: the
// newest child before the first heading hour, else the day's own key, at the index past the
// headings; under a heading: its newest child, else the heading itself, at index 0.
struct EntryPlace {
    int64_t after = 0;
    int index = 0;
};
EntryPlace PlaceEntryUnderDay(int64_t dayStamp, std::span<const int64_t> children);
EntryPlace PlaceEntryUnderHeading(int64_t headingStamp, std::span<const int64_t> children);

// The first key the entries of a target at that key may not reach: the next heading's hour
// on the same day, or the end of the day.
int64_t EntrySlotEnd(int64_t targetStamp);

// One millisecond after `after`; a millisecond count that passes the end of its minute
// carries into the next minute (and hour). None when that reaches slotEnd.
std::optional<int64_t> NextEntryStamp(int64_t after, int64_t slotEnd);
