#include "csv/core/csv_checks.h"

#include "csv/core/csv_values.h"
#include "log/core/log_keys.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace {

constexpr int kFirstEntryLevel = 32766;

// The hours a meal heading may stand at, as the log's keys place them.
std::string HeadingHoursText() {
    std::string text;
    for (std::size_t i = 0; i < kHeadingHours.size(); ++i) {
        text += i == 0 ? "" : i + 1 == kHeadingHours.size() ? " or " : ", ";
        text += (kHeadingHours[i] < 10 ? "0" : "") + std::to_string(kHeadingHours[i]) + ":00";
    }
    return text;
}

struct LogSequence {
    int64_t lastKey = 0;
    int lastLine = 0;
    int current = -1; // level of the last day or heading; -1 before the first day
    // The key of the last day or grouping line, the parent of the entries that follow.
    int64_t parentKey = 0;
    int64_t dayKey = 0;

    // The key scheme the log's code places new lines by: a day at its date's midnight, a
    // heading at its hour on its day's date, an entry after its parent and before the next
    // heading's hour (or the next day). A line off it would make the log write entries before
    // their day or under a heading whose total leaves them out.
    std::optional<std::string> CheckKey(int level, int64_t key) const {
        if (level == 0) {
            if (TimestampMsOfDay(key) != 0)
                return "the key " + TimestampText(key) +
                       " of a day is not its date at 00:00:00.000";
            return std::nullopt;
        }
        if (level == 1) {
            bool onHour = TimestampDate(key) == TimestampDate(dayKey);
            if (onHour) {
                onHour = false;
                for (int kind = 0; kind < kHeadingKinds; ++kind)
                    onHour = onHour || key == HeadingStamp(TimestampDate(dayKey), kind);
            }
            if (!onHour)
                return "the key " + TimestampText(key) + " of a meal heading is not its day's " +
                       TimestampText(dayKey).substr(0, 10) + " at " + HeadingHoursText();
            return std::nullopt;
        }
        if (level >= kFirstEntryLevel) {
            // Under a day or a heading; a deeper grouping line keeps to its heading's span.
            const int64_t end = EntrySlotEnd(parentKey);
            if (key <= parentKey || key >= end)
                return "the key " + TimestampText(key) + " of a food entry is not after the key " +
                       TimestampText(parentKey) + " of the line it belongs to and before " +
                       TimestampText(end);
        }
        return std::nullopt;
    }

    std::optional<std::string> Check(const CsvLine& record) {
        const int64_t key = TimestampOf(record.values[0]);
        if (lastLine > 0 && key == lastKey)
            return "the key " + TimestampText(key) + " is also the key of line " +
                   std::to_string(lastLine);
        if (lastLine > 0 && key < lastKey)
            return "the key " + TimestampText(key) + " comes before the key of line " +
                   std::to_string(lastLine) + "; records must be in the order of their keys";
        if (std::holds_alternative<std::monostate>(record.values[1]))
            return std::string("Level is empty");
        const int level = Int16Of(record.values[1]);
        if (level < 0)
            return "level " + std::to_string(level) +
                   " is not a level of a log (0 day, 1 meal heading, 32767 food entry)";
        if (current < 0 && level != 0)
            return "level " + std::to_string(level) +
                   " comes before the first day; the first record must be a day (level 0)";
        if (level < kFirstEntryLevel && level > current + 1)
            return "level " + std::to_string(level) + " is out of sequence after level " +
                   std::to_string(current);
        if (auto off = CheckKey(level, key))
            return off;
        if (level < kFirstEntryLevel) {
            current = level;
            if (level == 0)
                dayKey = key;
            if (level <= 1)
                parentKey = key;
        }
        lastKey = key;
        lastLine = record.line;
        return std::nullopt;
    }
};

} // namespace

CsvRecordCheck LogRecordCheck() {
    auto sequence = std::make_shared<LogSequence>();
    return [sequence](const CsvLine& record) { return sequence->Check(record); };
}

CsvRecordCheck FoodRecordCheck() {
    auto lineOfName = std::make_shared<std::unordered_map<std::string, int>>();
    return [lineOfName](const CsvLine& record) -> std::optional<std::string> {
        const std::string name(TextOf(record.values[0]));
        const auto [where, added] = lineOfName->emplace(name, record.line);
        if (!added)
            return "the food \"" + name + "\" is also on line " + std::to_string(where->second);
        return std::nullopt;
    };
}
