#include "engine/src/write_transaction.h"

#include "engine/src/error_info.h"

namespace zeba::engine {

WriteTransaction::WriteTransaction(Connection& connection) : m_connection(connection) {
    m_nested = connection.transaction() != nullptr;
    if (m_nested && connection.transactionLost()) {
        fail(DBIERR_TRAN_ROLLED_BACK,
             "A failed write rolled the transaction back; end it before the next change");
    }
    const int rc =
        sqlite3_exec(connection.handle(), m_nested ? "SAVEPOINT zeba_operation" : "BEGIN IMMEDIATE",
                     nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        connection.raise(rc, "begin");
    }
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    if (!m_open) {
        return;
    }
    sqlite3* db = m_connection.handle();
    if (!m_nested) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if (sqlite3_get_autocommit(db) == 0) {
        // Undoes this operation only; the program's transaction goes on.
        sqlite3_exec(db, "ROLLBACK TO zeba_operation; RELEASE zeba_operation", nullptr, nullptr,
                     nullptr);
    }
}

void WriteTransaction::commit() {
    const int rc =
        sqlite3_exec(m_connection.handle(), m_nested ? "RELEASE zeba_operation" : "COMMIT", nullptr,
                     nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // A failed COMMIT may leave the transaction open; the destructor rolls it back.
        m_connection.raise(rc, "commit");
    }
    m_open = false;
}

} // namespace zeba::engine
