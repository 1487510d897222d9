#pragma once

#include "engine/src/connection.h"

#include <cstdint>

namespace zeba::engine {

// Who holds a record lock: a cursor of a process, the process told apart from a later one
// with the same id by its start time.
struct LockOwner {
    int64_t pid = 0;
    int64_t started = 0;
    int64_t cursor = 0;
    bool operator==(const LockOwner&) const = default;
};

// Record locks kept in the table file itself (table zeba_locks), so that every process that
// opens the file sees them. A lock whose process has ended, or whose cursor this process has
// closed, counts as released and is removed when met. Every function here runs inside the
// caller's write transaction.
class RecordLocks {
public:
    // A new owner for a cursor that is opening; forget() when it closes.
    static LockOwner newOwner();
    static void forget(const LockOwner& owner);

    // Throws DBIERR_LOCKED when a live owner other than me holds the record's lock.
    static void checkFree(Connection& connection, int64_t record, const LockOwner& me);
    // Throws DBIERR_LOCKED when any live owner other than me holds a lock in the table.
    static void checkNoneHeld(Connection& connection, const LockOwner& me);

    static void take(Connection& connection, int64_t record, const LockOwner& me);
    static void release(Connection& connection, int64_t record);
    static void releaseAll(Connection& connection, const LockOwner& me);

    static bool alive(const LockOwner& owner);
};

} // namespace zeba::engine
