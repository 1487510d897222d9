#include "db/transaction.h"

#include "db/check_result.h"
#include "db/engine_loader.h"

#include <utility>

Transaction::Transaction(TableCursor& table) : Transaction(table, CheckResult) {}

Transaction::Transaction(TableCursor& table, Check check) : m_table(table), m_check(check) {
    m_result = zdb::DbiBeginTran(table.cursor(), &m_xact);
    if (m_check)
        m_check(m_result, "BeginTran");
    if (m_result != 0)
        m_xact = nullptr;
}

Transaction::~Transaction() {
    Abort();
}

void Transaction::Abort() {
    if (m_xact != nullptr)
        zdb::DbiEndTran(m_table.cursor(), std::exchange(m_xact, nullptr), xendABORT);
}

bool Transaction::Commit() {
    if (m_xact == nullptr)
        return false;
    m_result = zdb::DbiEndTran(m_table.cursor(), std::exchange(m_xact, nullptr), xendCOMMIT);
    if (m_check)
        m_check(m_result, "EndTran");
    if (m_result != 0)
        return false;
    m_table.CountCommit();
    return true;
}
