#pragma once

#include "db/table_cursor.h"
#include "zeba_engine.h"

// One engine transaction on an open table: begun on construction, rolled back on destruction
// unless committed, so one user action or one import is one commit or nothing. A failure to
// begin or to commit is reported through `check` under "BeginTran" and "EndTran"
// (CheckResult, unless told otherwise); with no check nothing is reported and the caller
// words its own message from Result().
class Transaction {
public:
    using Check = DBIResult (*)(DBIResult result, const char* name);

    explicit Transaction(TableCursor& table);
    Transaction(TableCursor& table, Check check);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Begun() const { return m_xact != nullptr; }
    // Makes every change one durable commit; false when it failed and nothing changed. The
    // transaction is over either way.
    bool Commit();
    // Undoes every change now; nothing to do when it is over already.
    void Abort();
    // The result of beginning, or of the commit once tried.
    DBIResult Result() const { return m_result; }

private:
    TableCursor& m_table;
    Check m_check;
    hDBIXact m_xact = nullptr;
    DBIResult m_result = 0;
};
