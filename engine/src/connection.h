#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace zeba::engine {

class Statement;

// One SQLite connection to a table file, set up for durable, shared use: rollback journal,
// synchronisation of the file and its directory at each commit, and a bounded wait for other
// writers.
class Connection {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    Connection(const std::string& path, Mode mode);
    // The read-write connection that every read-write cursor of this process on the file
    // shares, so that they all join a transaction on it; fresh is set when it was made now.
    static std::shared_ptr<Connection> shared(const std::string& path, bool& fresh);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }
    const std::string& path() const { return m_path; }

    // Runs statements that return no rows needed by the caller.
    void exec(const char* sql);

    // The statements that begin and end the engine's own writes, prepared once for the
    // connection: a change pays for their parsing only once.
    enum class Verb { Begin, BeginRead, Commit, Rollback, Savepoint, Release, RollbackTo, Count };
    // SQLite's result of running one.
    int run(Verb verb);
    // A statement of a fixed text prepared on first use and kept for the connection; the
    // user resets it when done (see CachedStatement).
    Statement& cached(const char* sql);
    bool readOnly() const;
    // Whether an operation waits (at most kBusyTimeoutMs) for another process's lock.
    void waitForLocks(bool wait);
    // A page cache that holds a whole table of ordinary size while the program's write
    // transaction is open, and SQLite's default otherwise, so that reading a large table
    // keeps no more memory than before; best effort. Only for a connection whose file has
    // been checked (the pragma reads the schema).
    void widenCache(bool wide);

    // Throws the Failure that matches an SQLite result of this connection.
    [[noreturn]] void raise(int rc, const char* what) const;

    // The transaction the program opened (DbiBeginTran), identified by its handle; null
    // when there is none.
    const void* transaction() const { return m_transaction; }
    void beginTransaction(const void* owner);
    // A transaction that only reads (DbiBeginReadTran): one read lock and one state of the
    // file for every statement until it ends; a change meanwhile is refused.
    void beginReadTransaction(const void* owner);
    bool readTransaction() const { return m_transaction != nullptr && m_readOnlyTransaction; }
    // Commits (or rolls back) and ends the transaction; a failed commit rolls back.
    void endTransaction(bool commit);
    // True while the program's transaction is open but SQLite rolled it back after a failure.
    bool transactionLost() const;
    // Counts the rollbacks of the program's transactions, so that state kept outside the
    // file (a cursor's locks) can be read again.
    uint64_t rollbacks() const { return m_rollbacks; }

private:
    sqlite3* m_db = nullptr;
    std::string m_path;
    std::chrono::steady_clock::time_point m_waitStart;
    const void* m_transaction = nullptr;
    bool m_readOnlyTransaction = false;
    uint64_t m_rollbacks = 0;
    sqlite3_stmt* m_verbs[static_cast<int>(Verb::Count)] = {};
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> m_cache;
};

// Waits for another writer at most this long before giving up with DBIERR_BUSY.
constexpr int kBusyTimeoutMs = 3000;

// The result code for an SQLite result.
unsigned short resultForSqlite(int rc);

} // namespace zeba::engine
