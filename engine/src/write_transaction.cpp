/*
 * Opens and closes the SQL scope of one write through the verbs the connection runs. The
 * constructor picks one of three modes: its own transaction, a savepoint within a transaction
 * already open, or no SQL at all. commit() and the destructor branch on the same flags, so exactly
 * one of them ends the scope.
 */
#include "engine/src/write_transaction.h"

#include "engine/src/error_info.h"

namespace zeba::engine {

using Verb = Connection::Verb;

WriteTransaction::WriteTransaction(Connection& connection, Size size) : m_connection(connection) {
    if (connection.readTransaction()) {
        fail(DBIERR_ACTIVE_TRAN,
             "A read transaction is open on the table: end it before the next change");
    }
    m_nested = connection.transaction() != nullptr;
    if (m_nested && connection.transactionLost()) {
        fail(DBIERR_TRAN_ROLLED_BACK,
             "A failed write rolled the transaction back; end it before the next change");
    }
    m_savepoint = m_nested && size == Size::Statements;
    // Here m_open is only a flag: neither commit() nor the destructor runs any SQL in this mode.
    if (m_nested && !m_savepoint) {
        m_open = true;
        return;
    }
    const int rc = connection.run(m_nested ? Verb::Savepoint : Verb::Begin);
    if (rc != SQLITE_OK) {
        connection.raise(rc, "begin");
    }
    m_open = true;
}

WriteTransaction::~WriteTransaction() {
    if (!m_open) {
        return;
    }
    // With autocommit back on, SQLite has already ended the outer transaction and the savepoint
    // went with it, so there is nothing to roll back to.
    if (!m_nested) {
        m_connection.run(Verb::Rollback);
    } else if (m_savepoint && sqlite3_get_autocommit(m_connection.handle()) == 0) {
        // Undoes this operation only; the program's transaction goes on.
        m_connection.run(Verb::RollbackTo);
        // ROLLBACK TO undoes the changes but keeps the savepoint on the stack; RELEASE takes it
        // off.
        m_connection.run(Verb::Release);
    }
}

void WriteTransaction::commit() {
    if (m_nested && !m_savepoint) {
        m_open = false;
        return;
    }
    const int rc = m_connection.run(m_nested ? Verb::Release : Verb::Commit);
    if (rc != SQLITE_OK) {
        // A failed COMMIT may leave the transaction open; the destructor rolls it back.
        m_connection.raise(rc, "commit");
    }
    m_open = false;
}

} // namespace zeba::engine
