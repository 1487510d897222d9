#pragma once

#include "engine/src/connection.h"

#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace zeba::engine {

// A prepared statement, reset after each use so that no read lock outlives an operation.
class Statement {
public:
    Statement() = default;
    Statement(const Connection& connection, const std::string& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    bool prepared() const { return m_stmt != nullptr; }
    sqlite3_stmt* handle() const { return m_stmt; }

    void bind(int index, int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text); // the text must outlive the step
    void bindNull(int index);

    // True while there is a row; throws on errors.
    bool step();
    void reset();

    int64_t int64At(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string textAt(int column) const;
    bool nullAt(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    void check(int rc);

    sqlite3_stmt* m_stmt = nullptr;
    const Connection* m_connection = nullptr;
};

// A statement of the connection's cache (Connection::cached), reset when this goes out of
// scope, so that it holds no read lock and no bindings after the operation.
class CachedStatement {
public:
    CachedStatement(Connection& connection, const char* sql) : m_st(connection.cached(sql)) {}
    ~CachedStatement() { m_st.reset(); }
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    Statement& operator*() const { return m_st; }
    Statement* operator->() const { return &m_st; }

private:
    Statement& m_st;
};

} // namespace zeba::engine
