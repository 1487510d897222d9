#include "engine/src/write_transaction.h"

#include "engine/src/error_info.h"

namespace zeba::engine {

WriteTransaction::WriteTransaction(Connection& connection) : m_connection(connection) {
    const int rc = sqlite3_exec(connection.handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        connection.raise(rc, "begin");
    }
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    if (m_open) {
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void WriteTransaction::commit() {
    const int rc = sqlite3_exec(m_connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A failed COMMIT may leave the transaction open; the destructor rolls it back.
        m_connection.raise(rc, "commit");
    }
    m_open = false;
}

} // namespace zeba::engine
