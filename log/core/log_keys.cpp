#include "log/core/log_keys.h"

int64_t HeadingStamp(int32_t date, int headingIndex) {
    return MakeTimestamp(date,
                         kHeadingHours.at(static_cast<std::size_t>(headingIndex)) * kMsPerHour);
}

DayPlace PlaceDay(std::span<const int32_t> dayDates, int32_t date) {
    for (std::size_t i = 0; i < dayDates.size(); ++i) {
        if (dayDates[i] <= date)
            return {static_cast<int>(i), dayDates[i] == date};
    }
    return {static_cast<int>(dayDates.size()), false};
}

int PlaceHeading(std::span<const int64_t> children, int64_t headingStamp) {
    int index = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] > headingStamp)
            index = static_cast<int>(i) + 1;
    }
    return index;
}

EntryPlace PlaceEntryUnderDay(int64_t dayStamp, std::span<const int64_t> children) {
    int skipped = 0;
    for (const int64_t child : children) {
        if (StampHour(child) < kHeadingHours[0])
            return {child, skipped};
        ++skipped;
    }
    // From the day's own key: a day that is not at midnight must not get entries before it.
    return {dayStamp, skipped};
}

EntryPlace PlaceEntryUnderHeading(int64_t headingStamp, std::span<const int64_t> children) {
    return {children.empty() ? headingStamp : children.front(), 0};
}

int64_t EntrySlotEnd(int64_t targetStamp) {
    const int32_t date = TimestampDate(targetStamp);
    const int32_t ms = TimestampMsOfDay(targetStamp);
    for (const int hour : kHeadingHours) {
        if (hour * kMsPerHour > ms)
            return MakeTimestamp(date, hour * kMsPerHour);
    }
    return MakeTimestamp(date + 1, 0);
}

std::optional<int64_t> NextEntryStamp(int64_t after, int64_t slotEnd) {
    // The time of day is hours, minutes and milliseconds within the minute laid end to end,
    // so the next millisecond with its carry is the next count.
    const int64_t next = after + 1;
    if (next >= slotEnd)
        return std::nullopt;
    return next;
}
