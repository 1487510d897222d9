/*
 * Keeps record locks as rows of zeba_locks, one for each locked record, and decides whether a
 * holder still exists. Holders in this process are looked up in a set of open cursors, others by
 * their process id and start time. checkFree has to come before take, because take replaces
 * whatever row is there.
 */
#include "engine/src/record_locks.h"

#include "engine/src/error_info.h"
#include "engine/src/statement.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace zeba::engine {
namespace {

// Start time of a process in clock ticks since boot (field 22 of /proc/<pid>/stat), or -1
// when it cannot be read.
int64_t processStartTime(int64_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) {
        return -1;
    }
    // The command name in parentheses may hold blanks; the fields after it do not.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    // Two characters on, behind ") ", field 3 begins. Each of the 19 turns moves on by one field,
    // so pos ends at the start of field 22.
    size_t pos = close + 2;
    for (int fieldNo = 3; fieldNo < 22 && pos != std::string::npos; ++fieldNo) {
        pos = stat.find(' ', pos);
        if (pos != std::string::npos) {
            ++pos;
        }
    }
    if (pos == std::string::npos) {
        return -1;
    }
    char* end = nullptr;
    const long long started = std::strtoll(stat.c_str() + pos, &end, 10);
    return end == stat.c_str() + pos ? -1 : started;
}

std::set<int64_t>& openCursors() {
    static std::set<int64_t> cursors;
    return cursors;
}

// Taken afresh in a child made by fork: its locks are its own, and the parent's cursors are
// not its cursors.
const LockOwner& self() {
    static LockOwner me;
    const int64_t pid = getpid();
    if (me.pid != pid) {
        me = LockOwner{pid, processStartTime(pid), 0};
        openCursors().clear();
    }
    return me;
}

LockOwner ownerOf(const Statement& st) {
    return LockOwner{st.int64At(0), st.int64At(1), st.int64At(2)};
}

} // namespace

// Serial numbers start at 1, so the 0 in self() belongs to no cursor.
LockOwner RecordLocks::newOwner() {
    static int64_t serial = 0;
    LockOwner owner = self();
    owner.cursor = ++serial;
    openCursors().insert(owner.cursor);
    return owner;
}

void RecordLocks::forget(const LockOwner& owner) {
    openCursors().erase(owner.cursor);
}

bool RecordLocks::alive(const LockOwner& owner) {
    const LockOwner& me = self();
    if (owner.pid == me.pid && owner.started == me.started) {
        return openCursors().contains(owner.cursor);
    }
    // Signal 0 only probes. A refusal for lack of rights still proves that the process exists, so
    // ESRCH alone counts as dead. Ids of 0 or less are kept away from kill, which would address
    // process groups.
    if (owner.pid <= 0 || (kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH)) {
        return false;
    }
    // A process with that id exists; it is the holder only if it started at the same time.
    const int64_t started = processStartTime(owner.pid);
    // An unreadable start time counts as alive: in doubt the lock stands.
    return started < 0 || started == owner.started;
}

void RecordLocks::checkFree(Connection& connection, int64_t record, const LockOwner& me) {
    LockOwner holder;
    {
        CachedStatement st(connection,
                           "SELECT pid, started, cursor FROM zeba_locks WHERE record = ?");
        st->bind(1, record);
        if (!st->step()) {
            return;
        }
        holder = ownerOf(*st);
    }
    // The block above has ended, so the select is reset before release() deletes the row.
    if (holder == me) {
        return;
    }
    if (alive(holder)) {
        fail(DBIERR_LOCKED, "The record is locked by another user", {},
             "Locked by process " + std::to_string(holder.pid));
    }
    release(connection, record);
}

// Dead holders are passed over here and their rows stay; checkFree removes one when it meets it.
void RecordLocks::checkNoneHeld(Connection& connection, const LockOwner& me) {
    CachedStatement st(connection, "SELECT pid, started, cursor FROM zeba_locks");
    while (st->step()) {
        const LockOwner holder = ownerOf(*st);
        if (!(holder == me) && alive(holder)) {
            fail(DBIERR_LOCKED, "A record of the table is locked by another user", {},
                 "Locked by process " + std::to_string(holder.pid));
        }
    }
}

// Replacing lets an owner take a lock again that it already holds.
void RecordLocks::take(Connection& connection, int64_t record, const LockOwner& me) {
    CachedStatement st(connection,
                       "INSERT OR REPLACE INTO zeba_locks(record, pid, started, cursor) "
                       "VALUES (?, ?, ?, ?)");
    st->bind(1, record);
    st->bind(2, me.pid);
    st->bind(3, me.started);
    st->bind(4, me.cursor);
    st->step();
}

// Deletes the row whoever holds it, so the caller must know that the lock is its own or that of a
// dead holder.
void RecordLocks::release(Connection& connection, int64_t record) {
    CachedStatement st(connection, "DELETE FROM zeba_locks WHERE record = ?");
    st->bind(1, record);
    st->step();
}

void RecordLocks::releaseAll(Connection& connection, const LockOwner& me) {
    CachedStatement st(connection,
                       "DELETE FROM zeba_locks WHERE pid = ? AND started = ? AND cursor = ?");
    st->bind(1, me.pid);
    st->bind(2, me.started);
    st->bind(3, me.cursor);
    st->step();
}

} // namespace zeba::engine
