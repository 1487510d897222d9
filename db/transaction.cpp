/*
 * Ties engine transactions to C++ scopes, one class for changes and one for batches of reads. A
 * null handle means that none is open. Both use the table's cursor in their destructors, so the
 * table must stay open longer than they live.
 */
#include "db/transaction.h"

#include "db/check_result.h"
#include "db/engine_loader.h"

#include <utility>

Transaction::Transaction(TableCursor& table, Reporter* reporter)
    : m_table(table), m_reporter(reporter) {
    m_result = zdb::DbiBeginTran(table.cursor(), &m_xact);
    if (m_reporter)
        CheckResult(m_result, "BeginTran", *m_reporter);
    if (m_result != 0)
        m_xact = nullptr;
}

Transaction::~Transaction() {
    Abort();
}

void Transaction::Abort() {
    // The handle is cleared as it is passed on, so a later Abort or the destructor cannot end the
    // transaction twice.
    if (m_xact != nullptr)
        zdb::DbiEndTran(m_table.cursor(), std::exchange(m_xact, nullptr), xendABORT);
}

bool Transaction::Commit() {
    if (m_xact == nullptr)
        return false;
    m_result = zdb::DbiEndTran(m_table.cursor(), std::exchange(m_xact, nullptr), xendCOMMIT);
    if (m_reporter)
        CheckResult(m_result, "EndTran", *m_reporter);
    if (m_result != 0)
        return false;
    // Reached only after a successful commit, so failed ones are neither counted nor announced.
    m_table.CountCommit();
    return true;
}

ReadBatch::ReadBatch(TableCursor& table) : m_cursor(table.cursor()) {
    if (m_cursor && zdb::DbiBeginReadTran(m_cursor, &m_xact) != 0)
        m_xact = nullptr;
}

ReadBatch::~ReadBatch() {
    if (m_xact)
        zdb::DbiEndTran(m_cursor, m_xact, xendABORT);
}
