#include "engine/src/connection.h"

#include "engine/src/error_info.h"
#include "engine/src/statement.h"

#include <chrono>
#include <iterator>
#include <map>
#include <thread>
#include <unistd.h>

namespace zeba::engine {

namespace {

// Waits for another process's lock in short steps up to kBusyTimeoutMs. A writer that commits
// again and again frees the file only for moments, which waits of many milliseconds (or the
// whole seconds SQLite's own wait may sleep) keep missing.
int waitForLock(void* start, int attempt) {
    using Clock = std::chrono::steady_clock;
    auto& since = *static_cast<Clock::time_point*>(start);
    if (attempt == 0) {
        since = Clock::now();
    }
    if (Clock::now() - since >= std::chrono::milliseconds(kBusyTimeoutMs)) {
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(attempt < 10 ? 200 : 1000));
    return 1;
}

} // namespace

unsigned short resultForSqlite(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DBIERR_BUSY;
    case SQLITE_READONLY:
        return DBIERR_READ_ONLY;
    case SQLITE_CORRUPT:
        return DBIERR_CORRUPT_TABLE;
    case SQLITE_NOTADB:
        return DBIERR_NOT_A_TABLE;
    case SQLITE_CONSTRAINT:
        return DBIERR_KEY_VIOLATION;
    case SQLITE_NOMEM:
        return DBIERR_NO_MEMORY;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTFOUND:
        return DBIERR_NO_SUCH_TABLE;
    default:
        return DBIERR_IO;
    }
}

Connection::Connection(const std::string& path, Mode mode) : m_path(path) {
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string detail = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        fail(resultForSqlite(rc), "The table file cannot be opened", {}, detail);
    }
    sqlite3_extended_result_codes(m_db, 1);
    waitForLocks(true);
    // Table files come from users: nothing in them may run functions with side effects.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (mode != Mode::ReadOnly) {
        // A change commits when its journal is deleted; EXTRA also syncs the directory then,
        // so that a power cut right after an operation returned cannot bring the journal back
        // and roll the change away.
        try {
            exec("PRAGMA synchronous=EXTRA");
        } catch (...) {
            sqlite3_close_v2(m_db); // no destructor for an unfinished constructor
            throw;
        }
    }
}

void Connection::widenCache(bool wide) {
    // SQLite's default of 2 MiB holds a few years of a log at most: a change of every day
    // then spills pages to the file mid-transaction, with a sync of the journal each time.
    // The cache takes memory only for the pages used, and gives them back when narrowed.
    // Without it the engine works as well, only slower.
    sqlite3_exec(m_db, wide ? "PRAGMA cache_size=-32768" : "PRAGMA cache_size=-2000", nullptr,
                 nullptr, nullptr);
}

void Connection::waitForLocks(bool wait) {
    sqlite3_busy_handler(m_db, wait ? waitForLock : nullptr, &m_waitStart);
}

Connection::~Connection() {
    m_cache.clear();
    for (sqlite3_stmt* st : m_verbs) {
        sqlite3_finalize(st);
    }
    // An open transaction is rolled back by the close.
    sqlite3_close_v2(m_db);
}

Statement& Connection::cached(const char* sql) {
    auto found = m_cache.find(std::string_view(sql));
    if (found == m_cache.end()) {
        found = m_cache.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
    }
    return *found->second;
}

int Connection::run(Verb verb) {
    static constexpr const char* kSql[] = {"BEGIN IMMEDIATE",
                                           "BEGIN",
                                           "COMMIT",
                                           "ROLLBACK",
                                           "SAVEPOINT zeba_operation",
                                           "RELEASE zeba_operation",
                                           "ROLLBACK TO zeba_operation"};
    static_assert(std::size(kSql) == static_cast<size_t>(Verb::Count));
    sqlite3_stmt*& st = m_verbs[static_cast<int>(verb)];
    if (st == nullptr) {
        const int rc = sqlite3_prepare_v3(m_db, kSql[static_cast<int>(verb)], -1,
                                          SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) {
            return rc;
        }
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::shared_ptr<Connection> Connection::shared(const std::string& path, bool& fresh) {
    static std::map<std::string, std::weak_ptr<Connection>> open;
    static pid_t owner = 0;
    if (owner != getpid()) {
        // A child made by fork must not share its parent's connections.
        open.clear();
        owner = getpid();
    }
    std::weak_ptr<Connection>& slot = open[path];
    if (auto existing = slot.lock()) {
        fresh = false;
        return existing;
    }
    std::erase_if(open,
                  [&](const auto& entry) { return entry.second.expired() && entry.first != path; });
    auto made = std::make_shared<Connection>(path, Mode::ReadWrite);
    slot = made;
    fresh = true;
    return made;
}

void Connection::beginTransaction(const void* owner) {
    if (m_transaction != nullptr) {
        fail(DBIERR_ACTIVE_TRAN, "A transaction is open on the table already");
    }
    const int rc = run(Verb::Begin);
    if (rc != SQLITE_OK) {
        raise(rc, "begin");
    }
    m_transaction = owner;
    m_readOnlyTransaction = false;
    widenCache(true);
}

void Connection::beginReadTransaction(const void* owner) {
    if (m_transaction != nullptr) {
        fail(DBIERR_ACTIVE_TRAN, "A transaction is open on the table already");
    }
    // The read lock is taken now, so that a busy file is found here and not at a later read.
    const int rc = run(Verb::BeginRead);
    if (rc != SQLITE_OK) {
        raise(rc, "begin");
    }
    {
        CachedStatement version(*this, "PRAGMA schema_version");
        version->step();
    }
    m_transaction = owner;
    m_readOnlyTransaction = true;
}

void Connection::endTransaction(bool commit) {
    if (readTransaction()) {
        // Nothing to keep or undo: the read lock is let go.
        m_transaction = nullptr;
        const int rc = run(Verb::Commit);
        if (rc != SQLITE_OK && sqlite3_get_autocommit(m_db) == 0) {
            run(Verb::Rollback);
        }
        return;
    }
    struct Narrow {
        Connection& connection;
        ~Narrow() { connection.widenCache(false); }
    } narrow{*this};
    const bool lost = transactionLost();
    m_transaction = nullptr;
    if (lost) {
        ++m_rollbacks;
        if (commit) {
            fail(DBIERR_TRAN_ROLLED_BACK,
                 "Nothing of the transaction was kept: a failed write rolled it back");
        }
        return;
    }
    if (commit) {
        const int rc = run(Verb::Commit);
        if (rc == SQLITE_OK) {
            return;
        }
        const std::string detail = sqlite3_errmsg(m_db);
        if (sqlite3_get_autocommit(m_db) == 0) {
            run(Verb::Rollback);
        }
        ++m_rollbacks;
        const unsigned short code = resultForSqlite(rc);
        fail(code, std::string(messageFor(code)) + " (commit): nothing of the transaction was kept",
             {}, detail);
    }
    ++m_rollbacks;
    const int rc = run(Verb::Rollback);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(m_db) == 0) {
        raise(rc, "rollback");
    }
}

bool Connection::transactionLost() const {
    return m_transaction != nullptr && sqlite3_get_autocommit(m_db) != 0;
}

void Connection::exec(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string detail = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        fail(resultForSqlite(rc), "The table file could not be read or written", {}, detail);
    }
}

bool Connection::readOnly() const {
    return sqlite3_db_readonly(m_db, "main") == 1;
}

void Connection::raise(int rc, const char* what) const {
    const unsigned short code = resultForSqlite(rc);
    std::string message = messageFor(code);
    if ((rc & 0xFF) == SQLITE_FULL) {
        message = "The table file could not be written: the disk is full";
    } else if (code == DBIERR_IO || code == DBIERR_CORRUPT_TABLE) {
        message += std::string(" (") + what + ")";
    }
    fail(code, message, {}, sqlite3_errmsg(m_db));
}

} // namespace zeba::engine
