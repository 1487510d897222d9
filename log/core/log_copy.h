#pragma once

#include "log/core/log_record.h"
#include "log/core/vitae_sums.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

// Copying a line of the log with everything under it into another day: where each copied
// line goes and which key it gets, and the totals of the lines it lands under. Logic only: the
// caller reads the records and writes the plan in one transaction.

enum class CopyRefusal { None, NoTimeLeft, TotalTooLarge };

struct CopyPlan {
    // New lines: the copied entries, and the headings and the day that had to be made.
    std::vector<LogRecord> inserts;
    // Lines of the target day that were there and whose totals changed.
    std::vector<LogRecord> updates;
    // The key the copied line landed on: the target day or heading, or the copied entry.
    int64_t landing = 0;
    CopyRefusal refusal = CopyRefusal::None;
    // The line that has no time left or whose total would be too large, and the total's unit.
    int64_t refusedAt = 0;
    std::string_view unit;
    // Lines whose vitae total did not hold every item: the codes left out.
    std::vector<std::pair<int64_t, DroppedVitae>> leftOut;
};

// Plans the copy of `source` (a day, a heading or an entry with, in key order after it,
// everything under it) into the day of targetDate whose records (day, headings, entries, in
// any order; none when the day is not in the log) are `target`. A heading lands under the
// target's heading of its kind, a day's lines under the target day's own; an entry copied by
// itself lands under the target line at entryParentMs (0: the day itself, else a heading
// hour). Lines that are missing are made; each entry takes the next free millisecond after
// the newest line of its place. Days get the RDA text of their new energy against targetKcal.
CopyPlan PlanCopy(const std::vector<LogRecord>& source, int32_t targetDate,
                  const std::vector<LogRecord>& target, int16_t targetKcal,
                  int32_t entryParentMs = 0);
