#pragma once

#include <sqlite3.h>
#include <string>

namespace zeba::engine {

// One SQLite connection to a table file, set up for durable, shared use: rollback journal,
// synchronisation of the file and its directory at each commit, and a bounded wait for other
// writers.
class Connection {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    Connection(const std::string& path, Mode mode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }
    const std::string& path() const { return m_path; }

    // Runs statements that return no rows needed by the caller.
    void exec(const char* sql);
    bool readOnly() const;

    // Throws the Failure that matches an SQLite result of this connection.
    [[noreturn]] void raise(int rc, const char* what) const;

private:
    sqlite3* m_db = nullptr;
    std::string m_path;
};

// Waits for another writer at most this long before giving up with DBIERR_BUSY.
constexpr int kBusyTimeoutMs = 3000;

// The result code for an SQLite result.
unsigned short resultForSqlite(int rc);

} // namespace zeba::engine
