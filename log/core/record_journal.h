#pragma once

#include "log/core/log_record.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The records one action changed, each as it was before the action and as the action left it
// (none: not there). What undoes the action is writing every `before` back, but only where the
// table still holds the `after`.
struct RecordChange {
    int64_t key = 0;
    std::optional<LogRecord> before;
    std::optional<LogRecord> after;
};

// Every field equal, the texts up to their terminators and the numbers bit for bit as the
// table gives them back.
bool SameRecord(const LogRecord& a, const LogRecord& b);
bool SameRecord(const std::optional<LogRecord>& a, const std::optional<LogRecord>& b);

// Collects the changes of the writes of one action: the first before-image of a key and its
// last after-image. A record written back as it was, or added and then deleted, is no change.
class RecordJournal {
public:
    // A record written over `before` (none for an insert).
    void Wrote(const std::optional<LogRecord>& before, const LogRecord& after);
    void Deleted(const LogRecord& before);
    void Clear() { m_changes.clear(); }

    // The changes in key order.
    std::vector<RecordChange> Changes() const;

private:
    void note(int64_t key, const std::optional<LogRecord>& before,
              const std::optional<LogRecord>& after);

    std::map<int64_t, RecordChange> m_changes;
};
