/*
 * Wraps SQLite's prepared statements: the constructor prepares, bind and step work on the handle,
 * and the destructor finalizes it. Errors go to the raise of the connection, which therefore has
 * to outlive the statement. A moved-from statement holds a null handle, which sqlite3_finalize
 * accepts.
 */
#include "engine/src/statement.h"

#include <utility>

namespace zeba::engine {

Statement::Statement(const Connection& connection, const std::string& sql)
    : m_connection(&connection) {
    const int rc = sqlite3_prepare_v3(connection.handle(), sql.c_str(), -1,
                                      SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        connection.raise(rc, "prepare");
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_connection(other.m_connection) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_connection = other.m_connection;
    }
    return *this;
}

// Serves the bind calls only; their errors include an index out of range.
void Statement::check(int rc) {
    if (rc != SQLITE_OK) {
        m_connection->raise(rc, "bind");
    }
}

void Statement::bind(int index, int64_t value) {
    check(sqlite3_bind_int64(m_stmt, index, value));
}

void Statement::bind(int index, double value) {
    check(sqlite3_bind_double(m_stmt, index, value));
}

void Statement::bind(int index, std::string_view text) {
    check(sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_STATIC));
}

void Statement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index));
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Reset comes before the throw, so a failed statement keeps neither a lock nor pointers to the
    // caller's text.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_connection->raise(rc, "step");
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// NULL becomes an empty string. The text is fetched before its length, as fetching may convert the
// value; the explicit length keeps zero bytes inside the text.
std::string Statement::textAt(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? std::string(text, sqlite3_column_bytes(m_stmt, column)) : std::string();
}

} // namespace zeba::engine
