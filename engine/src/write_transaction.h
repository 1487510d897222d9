#pragma once

#include "engine/src/connection.h"

namespace zeba::engine {

// BEGIN IMMEDIATE ... COMMIT, rolled back by the destructor unless committed. Taking the
// write lock at the start means a busy file is found before anything is changed. Inside the
// program's transaction it is a savepoint instead: the operation is all or nothing, and the
// commit waits for the end of the transaction.
class WriteTransaction {
public:
    explicit WriteTransaction(Connection& connection);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_open = false;
    bool m_nested = false;
};

} // namespace zeba::engine
