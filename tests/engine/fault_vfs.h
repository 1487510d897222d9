#pragma once

#include <cstdint>

// A layer in front of SQLite's default file system layer, made the default while installed,
// that counts reads, writes, syncs and commits (deletions of a rollback journal) and can
// fail the n-th read, write or sync, or every write that would make a file larger than a
// limit (a full disk). The engine shares this process's SQLite, so the tables it opens
// meanwhile go through it.
namespace fault_vfs {

enum class Kind { Read, Write, Sync };

struct Counts {
    uint64_t reads = 0;
    uint64_t writes = 0;
    uint64_t syncs = 0;
    uint64_t commits = 0;
};

// Idempotent; connections opened before keep their own layer.
void install();
// Back to SQLite's own layer as the default; connections opened meanwhile stay valid.
void uninstall();

Counts counts();
void resetCounts();

// From now on, the n-th operation of that kind (from 1) fails with an I/O error, and with
// persistent so does every later one, until clear().
void failAt(Kind kind, uint64_t n, bool persistent);
// A write that would end beyond bytes fails as on a full disk (0: no limit).
void limitFileSize(int64_t bytes);
void clear();
// Whether an injected failure has happened since the last failAt or limitFileSize.
bool failed();

// From now on, syncs (of files, and of the directory after a deletion) succeed without
// reaching the disk, and journals are kept in memory: changes are no longer durable, which
// fuzzing needs no more than a power cut does. Kept until clear().
void skipDurability(bool skip);

} // namespace fault_vfs
