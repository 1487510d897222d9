/*
 * Compares log records and boils the writes of one action down to the net change of each key.
 * Wrote and Deleted both go through note, which keeps one RecordChange per key in an ordered map,
 * and Changes leaves out those whose two images are equal.
 */
#include "log/core/record_journal.h"

#include "base/text_fields.h"

#include <bit>
#include <cstdint>

namespace {

// Bit for bit: -0 is not 0, and a NaN read back is the NaN written.
bool SameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

bool SameRecord(const LogRecord& a, const LogRecord& b) {
    return a.FDateTime == b.FDateTime && a.level == b.level && a.grams == b.grams &&
           a.kcal == b.kcal && SameBits(a.fat, b.fat) && SameBits(a.carb, b.carb) &&
           SameBits(a.protein, b.protein) && FieldText(a.name) == FieldText(b.name) &&
           FieldText(a.vitae) == FieldText(b.vitae);
}

bool SameRecord(const std::optional<LogRecord>& a, const std::optional<LogRecord>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || SameRecord(*a, *b);
}

void RecordJournal::note(int64_t key, const std::optional<LogRecord>& before,
                         const std::optional<LogRecord>& after) {
    // For a known key try_emplace changes nothing, so the first before-image stays and only the
    // after-image moves on. A record added, changed and deleted ends with none on both sides, and
    // Changes skips it.
    const auto [it, added] = m_changes.try_emplace(key, RecordChange{key, before, after});
    if (!added)
        it->second.after = after;
}

void RecordJournal::Wrote(const std::optional<LogRecord>& before, const LogRecord& after) {
    note(after.FDateTime, before, after);
}

void RecordJournal::Deleted(const LogRecord& before) {
    note(before.FDateTime, before, std::nullopt);
}

std::vector<RecordChange> RecordJournal::Changes() const {
    std::vector<RecordChange> changes;
    changes.reserve(m_changes.size());
    for (const auto& [key, change] : m_changes) {
        if (!SameRecord(change.before, change.after))
            changes.push_back(change);
    }
    return changes;
}
