#pragma once

#include "engine/src/connection.h"

namespace zeba::engine {

// BEGIN IMMEDIATE ... COMMIT, rolled back by the destructor unless committed. Taking the
// write lock at the start means a busy file is found before anything is changed. Inside the
// program's transaction it is a savepoint instead: the operation is all or nothing, and the
// commit waits for the end of the transaction. An operation of a single statement needs no
// savepoint there: SQLite undoes a failed statement whole by itself.
class WriteTransaction {
public:
    enum class Size { Statements, OneStatement };

    explicit WriteTransaction(Connection& connection, Size size = Size::Statements);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_open = false;
    bool m_nested = false;
    bool m_savepoint = false;
};

} // namespace zeba::engine
