/*
 * Plans a copy by playing it through on an in-memory image of the target day. PlanCopy walks the
 * source in order and remembers the current parent line; headings and days move that parent,
 * entries are added under it and counted into its totals and the day's. Only when every entry has
 * found a place are the touched lines read out of the image, so they carry their final totals. A
 * refusal returns earlier, with no inserts or updates in the plan.
 */
#include "log/core/log_copy.h"

#include "base/text_fields.h"
#include "log/core/log_keys.h"
#include "log/core/log_limits.h"
#include "log/core/log_totals.h"
#include "log/core/rda_text.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace {

struct Planner {
    std::map<int64_t, LogRecord> day; // the target day as it will be
    std::set<int64_t> made;           // keys of lines the plan makes
    std::set<int64_t> changed;        // keys of lines there were whose totals change
    int16_t targetKcal = 0;
    CopyPlan plan;

    // The line at key, made like `model` (a heading) or as an empty day when it is missing.
    void ensure(int64_t key, int16_t level, std::string_view name) {
        // A line that is there keeps its name and totals; a new one gets no totals from the
        // source, since add builds them up entry by entry.
        if (day.contains(key))
            return;
        LogRecord line;
        line.FDateTime = key;
        line.level = level;
        CopyToField(line.name, level == kLevelDay ? RdaText(0, targetKcal) : std::string(name));
        day.emplace(key, line);
        made.insert(key);
    }

    // The next free key of the place of `parent`, after every line there.
    std::optional<int64_t> nextKey(int64_t parent) {
        // Under a 10:00 heading the slot ends at 15:00: with a last line at 10:00 plus 3 ms the
        // new key is 10:00 plus 4 ms.
        const int64_t end = EntrySlotEnd(parent);
        auto it = day.lower_bound(end);
        const int64_t last = it == day.begin() ? parent : std::prev(it)->first;
        return NextEntryStamp(std::max(last, parent), end);
    }

    // Both parent and dayKey must be in the image already, or day.at throws; PlanCopy calls ensure
    // for them first.
    bool add(const LogRecord& source, int64_t parent, int64_t dayKey) {
        const std::optional<int64_t> key = nextKey(parent);
        if (!key) {
            plan.refusal = CopyRefusal::NoTimeLeft;
            plan.refusedAt = parent;
            return false;
        }
        LogRecord entry = source;
        entry.FDateTime = *key;
        std::vector<int64_t> ancestors{parent};
        // An entry directly under the day has one ancestor; listing the day twice would count it
        // twice.
        if (parent != dayKey)
            ancestors.push_back(dayKey);
        for (const int64_t ancestor : ancestors) {
            LogRecord& total = day.at(ancestor);
            // Checked before this total is changed. The heading may already be updated when the
            // day refuses, which does no harm because the image is then dropped.
            if (const std::string_view unit = AncestorOverflow(total, entry, VitaeMode::Add);
                !unit.empty()) {
                plan.refusal = CopyRefusal::TotalTooLarge;
                plan.refusedAt = ancestor;
                plan.unit = unit;
                return false;
            }
            DroppedVitae dropped =
                UpdateAncestor(total, entry, VitaeMode::Add, {}, targetKcal).droppedVitae;
            ClearResidues(total);
            // Noted per entry, so one ancestor can appear several times.
            if (!dropped.empty())
                plan.leftOut.emplace_back(ancestor, std::move(dropped));
            // A line made by this plan goes out as an insert with its totals, never as an update
            // too.
            if (!made.contains(ancestor))
                changed.insert(ancestor);
        }
        day.emplace(entry.FDateTime, entry);
        made.insert(entry.FDateTime);
        if (plan.landing == 0)
            plan.landing = entry.FDateTime;
        return true;
    }
};

} // namespace

CopyPlan PlanCopy(const std::vector<LogRecord>& source, int32_t targetDate,
                  const std::vector<LogRecord>& target, int16_t targetKcal, int32_t entryParentMs) {
    Planner p;
    p.targetKcal = targetKcal;
    for (const LogRecord& line : target)
        p.day.emplace(line.FDateTime, line);
    const int64_t dayKey = MakeTimestamp(targetDate, 0);
    p.ensure(dayKey, kLevelDay, {});
    int64_t parent = dayKey;
    bool landed = false;
    for (const LogRecord& line : source) {
        if (IsEntryLevel(line.level)) {
            // The given parent counts only when the source starts with an entry.
            if (!landed && entryParentMs != 0) {
                parent = MakeTimestamp(targetDate, entryParentMs);
                // 36000000 ms is hour 10, index 1, Lunch; an hour that is no heading hour gives an
                // empty name.
                const int kind = int(std::find(kHeadingHours.begin(), kHeadingHours.end(),
                                               entryParentMs / kMsPerHour) -
                                     kHeadingHours.begin());
                p.ensure(parent, kLevelHeading,
                         kind < kHeadingKinds ? kHeadingNames.at(std::size_t(kind)) : "");
            }
            if (!p.add(line, parent, dayKey))
                return std::move(p.plan);
        } else if (line.level == kLevelDay) {
            parent = dayKey;
            p.plan.landing = dayKey;
        } else {
            // The heading keeps its time of day and changes only its date.
            parent = MakeTimestamp(targetDate, TimestampMsOfDay(line.FDateTime));
            p.ensure(parent, kLevelHeading, FieldText(line.name));
            if (!landed)
                p.plan.landing = parent;
        }
        landed = true;
    }
    // Reached with an empty source: the plan then lands on the day.
    if (p.plan.landing == 0)
        p.plan.landing = parent;
    // The set is ordered by key, so the day precedes its headings and each heading its entries.
    for (const int64_t key : p.made)
        p.plan.inserts.push_back(p.day.at(key));
    for (const int64_t key : p.changed)
        p.plan.updates.push_back(p.day.at(key));
    return std::move(p.plan);
}
