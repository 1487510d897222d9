#pragma once

#include "base/reporter.h"
#include "db/table_cursor.h"
#include "zeba_engine.h"

// One engine transaction on an open table: begun on construction, rolled back on destruction
// unless committed, so one user action or one import is one commit or nothing. A failure to
// begin or to commit is told to `reporter` through CheckResult under "BeginTran" and "EndTran";
// with no reporter nothing is reported and the caller words its own message from Result().
class Transaction {
public:
    Transaction(TableCursor& table, Reporter* reporter);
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
    Reporter* m_reporter;
    hDBIXact m_xact = nullptr;
    DBIResult m_result = 0;
};

// Reads inside one read transaction where one can be had, so that the file is locked once for
// a batch of reads rather than once for each, and no writer waits longer than the batch.
// Without one (another copy committing, a transaction of this copy open) the same reads are
// made one by one, which is why failing to begin is not an error.
class ReadBatch {
public:
    explicit ReadBatch(TableCursor& table);
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

private:
    hDBICur m_cursor;
    hDBIXact m_xact = nullptr;
};
