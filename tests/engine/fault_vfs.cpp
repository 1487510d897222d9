/*
 * Places a layer in front of SQLite's default file system that counts operations, makes chosen
 * ones fail and can limit file size. install() makes it the default, so connections opened
 * afterwards go through xOpen, which gives each file either forwarding methods or, for a main
 * journal while durability is skipped, methods working in memory. Counters, fault plan and
 * in-memory journals are shared state guarded by g_mutex. That mutex is not recursive, so helpers
 * that lock it must not be called while it is held.
 */
#include "tests/engine/fault_vfs.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace fault_vfs {
namespace {

// SQLite sees only the base, which must stay the first member for the casts between the two
// pointer types to work.
struct File {
    sqlite3_file base;
    sqlite3_file* real; // follows this struct in the same allocation
};

// A journal kept in memory: the bytes, shared between the open file and the list of names.
struct MemoryFile {
    sqlite3_file base;
    std::shared_ptr<std::string> bytes;
};

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
bool g_installed = false;

// The engine reads from a thread of its own while it checks a file: the counts and the plan
// are shared with it.
std::mutex g_mutex;
Counts g_counts;

// The fault to produce next. The flag failed records that an injected error or the size limit has
// struck, and stays set until failAt, limitFileSize or clear resets it.
struct Plan {
    Kind kind = Kind::Read;
    uint64_t at = 0; // 0: none
    uint64_t seen = 0;
    bool persistent = false;
    int64_t sizeLimit = 0;
    bool failed = false;
    bool skipDurability = false;
} g_plan;

// Journals by path. An open file shares ownership of its bytes, so deleting the name here does not
// pull them away from a handle still in use.
std::map<std::string, std::shared_ptr<std::string>, std::less<>> g_journals;

void count(uint64_t Counts::*counter) {
    std::lock_guard lock(g_mutex);
    ++(g_counts.*counter);
}

// Only operations of the planned kind advance the count. With at = 3, the first two pass and the
// third fails; the fourth passes again unless the plan is persistent, in which case it and all
// later ones fail.
bool inject(Kind kind) {
    std::lock_guard lock(g_mutex);
    if (g_plan.at == 0 || g_plan.kind != kind) {
        return false;
    }
    ++g_plan.seen;
    if (g_plan.seen == g_plan.at || (g_plan.persistent && g_plan.seen > g_plan.at)) {
        g_plan.failed = true;
        return true;
    }
    return false;
}

// Takes the offset just past the write, and reaching the limit exactly is allowed. With a limit of
// 8192, 4096 bytes at offset 4096 end at 8192 and pass, while the same amount at 8192 would end at
// 12288 and is refused.
bool beyondLimit(int64_t end) {
    std::lock_guard lock(g_mutex);
    if (g_plan.sizeLimit > 0 && end > g_plan.sizeLimit) {
        g_plan.failed = true;
        return true;
    }
    return false;
}

bool skippingDurability() {
    std::lock_guard lock(g_mutex);
    return g_plan.skipDurability;
}

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    // The real file has no methods if its open failed, and then there is nothing to close.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}

int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    count(&Counts::reads);
    if (inject(Kind::Read)) {
        return SQLITE_IOERR_READ;
    }
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Counting comes first, so writes that are made to fail are included. A planned failure also
    // takes precedence over the size limit.
    count(&Counts::writes);
    if (inject(Kind::Write)) {
        return SQLITE_IOERR_WRITE;
    }
    if (beyondLimit(offset + amount)) {
        return SQLITE_FULL;
    }
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}

int xSync(sqlite3_file* f, int flags) {
    count(&Counts::syncs);
    // Planned sync failures still happen while durability is skipped; only the real sync is left
    // out.
    if (inject(Kind::Sync)) {
        return SQLITE_IOERR_FSYNC;
    }
    if (skippingDurability()) {
        return SQLITE_OK;
    }
    return real(f)->pMethods->xSync(real(f), flags);
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}

int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}

int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}

int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}

int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}

int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}

int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}

void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}

int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}

int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

// Version 3 announces the shared memory and fetch methods too, so forwarding them relies on the
// real file's table providing them.
const sqlite3_io_methods g_methods = {3,
                                      xClose,
                                      xRead,
                                      xWrite,
                                      xTruncate,
                                      xSync,
                                      xFileSize,
                                      xLock,
                                      xUnlock,
                                      xCheckReservedLock,
                                      xFileControl,
                                      xSectorSize,
                                      xDeviceCharacteristics,
                                      xShmMap,
                                      xShmLock,
                                      xShmBarrier,
                                      xShmUnmap,
                                      xFetch,
                                      xUnfetch};

std::string& bytesOf(sqlite3_file* f) {
    return *reinterpret_cast<MemoryFile*>(f)->bytes;
}

int memoryClose(sqlite3_file* f) {
    // SQLite releases the file's memory without running destructors, so the pointer constructed in
    // xOpen is destroyed by hand. The bytes live on while g_journals still lists them.
    reinterpret_cast<MemoryFile*>(f)->bytes.~shared_ptr();
    f->pMethods = nullptr;
    return SQLITE_OK;
}

// SQLite requires the unread rest of the buffer to be zeroed on a short read. With 10 bytes
// stored, reading 8 at offset 6 copies 4, zeroes 4 and reports the short read. The planned faults
// do not apply to journals in memory, though their operations are counted.
int memoryRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    count(&Counts::reads);
    std::lock_guard lock(g_mutex);
    const std::string& bytes = bytesOf(f);
    const size_t at = std::min(static_cast<size_t>(offset), bytes.size());
    const size_t n = std::min(static_cast<size_t>(amount), bytes.size() - at);
    std::memcpy(buffer, bytes.data() + at, n);
    if (n < static_cast<size_t>(amount)) {
        std::memset(static_cast<char*>(buffer) + n, 0, static_cast<size_t>(amount) - n);
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int memoryWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    count(&Counts::writes);
    std::lock_guard lock(g_mutex);
    std::string& bytes = bytesOf(f);
    const size_t end = static_cast<size_t>(offset) + static_cast<size_t>(amount);
    if (bytes.size() < end) {
        // Growing fills any gap between the old end and the write's offset with zeros.
        bytes.resize(end);
    }
    std::memcpy(bytes.data() + offset, buffer, static_cast<size_t>(amount));
    return SQLITE_OK;
}

int memoryTruncate(sqlite3_file* f, sqlite3_int64 size) {
    std::lock_guard lock(g_mutex);
    std::string& bytes = bytesOf(f);
    // The minimum lets this only shrink the journal, never extend it.
    bytes.resize(std::min(bytes.size(), static_cast<size_t>(size)));
    return SQLITE_OK;
}

int memorySync(sqlite3_file*, int) {
    count(&Counts::syncs);
    return SQLITE_OK;
}

int memoryFileSize(sqlite3_file* f, sqlite3_int64* size) {
    std::lock_guard lock(g_mutex);
    *size = static_cast<sqlite3_int64>(bytesOf(f).size());
    return SQLITE_OK;
}

// Serves as both lock and unlock: the journal in memory has no locks to take.
int memoryLock(sqlite3_file*, int) {
    return SQLITE_OK;
}

int memoryCheckReservedLock(sqlite3_file*, int* out) {
    *out = 0;
    return SQLITE_OK;
}

int memoryFileControl(sqlite3_file*, int, void*) {
    // Tells SQLite that the request is not handled here, so it falls back on its default behavior.
    return SQLITE_NOTFOUND;
}

int memorySectorSize(sqlite3_file*) {
    return 512;
}

int memoryDeviceCharacteristics(sqlite3_file*) {
    return 0;
}

// Version 1 ends before the shared memory and fetch methods, so SQLite does not call the null
// entries.
const sqlite3_io_methods g_memoryMethods = {1,
                                            memoryClose,
                                            memoryRead,
                                            memoryWrite,
                                            memoryTruncate,
                                            memorySync,
                                            memoryFileSize,
                                            memoryLock,
                                            memoryLock,
                                            memoryCheckReservedLock,
                                            memoryFileControl,
                                            memorySectorSize,
                                            memoryDeviceCharacteristics,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    // Temporary files may come without a name and always go to the real layer.
    // skippingDurability() locks g_mutex itself, so it has to be asked before the lock below.
    if (name != nullptr && (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && skippingDurability()) {
        auto* file = reinterpret_cast<MemoryFile*>(f);
        std::lock_guard lock(g_mutex);
        // Opening a path again finds the bytes left by an earlier handle, as a file on disk would.
        auto& bytes = g_journals[name];
        if (!bytes) {
            bytes = std::make_shared<std::string>();
        }
        // SQLite hands over raw memory, so the shared pointer must be constructed in place;
        // assigning to it would treat garbage as an existing owner.
        new (&file->bytes) std::shared_ptr<std::string>(bytes);
        f->pMethods = &g_memoryMethods;
        if (outFlags != nullptr) {
            *outFlags = flags;
        }
        return SQLITE_OK;
    }
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Zeroing leaves pMethods null if the real open fails before setting it, which the test two
    // lines down depends on.
    std::memset(file->real, 0, g_real->szOsFile);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // SQLite calls xClose even after a failed open if methods are set, so they are set exactly
    // when the real file has something to close.
    f->pMethods = file->real->pMethods ? &g_methods : nullptr;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* path, int syncDirectory) {
    // Removing the rollback journal is what completes a transaction, so these deletions are
    // counted as commits. The count is taken before the deletion and does not depend on its
    // outcome.
    if (std::string_view(path).ends_with("-journal")) {
        count(&Counts::commits);
    }
    {
        std::lock_guard lock(g_mutex);
        // A journal in memory has no file behind it, so dropping its name finishes the deletion.
        if (g_journals.erase(path) != 0) {
            return SQLITE_OK;
        }
        if (g_plan.skipDurability) {
            syncDirectory = 0;
        }
    }
    return g_real->xDelete(g_real, path, syncDirectory);
}

int xAccess(sqlite3_vfs*, const char* path, int flags, int* out) {
    {
        std::lock_guard lock(g_mutex);
        // SQLite looks for a leftover journal this way when it decides whether to roll back. One
        // held in memory must be reported as existing, or it would be overlooked.
        if (g_journals.contains(path)) {
            *out = 1;
            return SQLITE_OK;
        }
    }
    return g_real->xAccess(g_real, path, flags, out);
}

} // namespace

void install() {
    // The default is captured only once. On a second call the default could be this layer itself,
    // and forwarding would then call itself without end.
    if (!g_installed) {
        g_real = sqlite3_vfs_find(nullptr);
        g_vfs = *g_real;
        g_vfs.zName = "zeba-fault-vfs";
        // SQLite allocates this many bytes per open file, so it must hold either form. On a 64-bit
        // system with a real size of 120, File needs 16 + 120 = 136 bytes and MemoryFile 24,
        // giving 136.
        g_vfs.szOsFile =
            static_cast<int>(std::max(sizeof(File) + g_real->szOsFile, sizeof(MemoryFile)));
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_installed = true;
    }
    sqlite3_vfs_register(&g_vfs, 1);
}

// Only the default changes. The layer stays registered, so connections already opened through it
// keep working.
void uninstall() {
    if (g_installed) {
        sqlite3_vfs_register(g_real, 1);
    }
}

Counts counts() {
    std::lock_guard lock(g_mutex);
    return g_counts;
}

void resetCounts() {
    std::lock_guard lock(g_mutex);
    g_counts = {};
}

// Restarts the counting, so n is relative to this call and 1 means the very next operation of that
// kind; 0 turns injection off. The size limit and the durability setting are kept.
void failAt(Kind kind, uint64_t n, bool persistent) {
    std::lock_guard lock(g_mutex);
    g_plan.kind = kind;
    g_plan.at = n;
    g_plan.seen = 0;
    g_plan.persistent = persistent;
    g_plan.failed = false;
}

// Zero or a negative value removes the limit.
void limitFileSize(int64_t bytes) {
    std::lock_guard lock(g_mutex);
    g_plan.sizeLimit = bytes;
    g_plan.failed = false;
}

// Also ends the skipping of durability, but leaves the counters and any journals in memory as they
// are.
void clear() {
    std::lock_guard lock(g_mutex);
    g_plan = Plan{};
}

// The choice between memory and disk is made when a journal is opened, so one already open keeps
// its kind. Syncs and directory syncs follow the new setting at once.
void skipDurability(bool skip) {
    std::lock_guard lock(g_mutex);
    g_plan.skipDurability = skip;
}

bool failed() {
    std::lock_guard lock(g_mutex);
    return g_plan.failed;
}

} // namespace fault_vfs
