#include "csv/core/csv_checks.h"

#include "csv/core/csv_values.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace {

constexpr int kFirstEntryLevel = 32766;

struct LogSequence {
    int64_t lastKey = 0;
    int lastLine = 0;
    int current = -1; // level of the last day or heading; -1 before the first day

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
        if (level < kFirstEntryLevel) {
            if (level > current + 1)
                return "level " + std::to_string(level) + " is out of sequence after level " +
                       std::to_string(current);
            current = level;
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
