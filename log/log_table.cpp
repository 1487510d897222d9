#include "log/log_table.h"

#include "db/check_result.h"
#include "db/engine_loader.h"

#include <array>

bool LogTable::Open(hDBIDb database, const std::string& name) {
    m_table = TableCursor::Open(database, name.c_str(), reporter());
    return static_cast<bool>(m_table);
}

std::string LogTable::FullName() const {
    if (!m_table)
        return {};
    std::array<char, DBIMAXPATHLEN + 1> name{};
    if (CheckResult(zdb::DbiGetProp(m_table.cursor(), curFILENAME, name.data(),
                                    static_cast<uint16_t>(name.size()), nullptr),
                    "GetProp", reporter()) != 0)
        return {};
    return name.data();
}

DBIResult LogTable::putFields(const LogRecord& r) {
    hDBICur c = m_table.cursor();
    void* buffer = m_table.buffer();
    DBIResult result = zdb::DbiInitRecord(c, buffer);
    if (result == 0)
        result = zdb::DbiPutField(c, 1, buffer, &r.FDateTime);
    if (result == 0)
        result = zdb::DbiPutField(c, 2, buffer, &r.level);
    if (result == 0)
        result = zdb::DbiPutField(c, 3, buffer, r.name);
    if (result == 0)
        result = zdb::DbiPutField(c, 4, buffer, &r.grams);
    if (result == 0)
        result = zdb::DbiPutField(c, 5, buffer, &r.kcal);
    if (result == 0)
        result = zdb::DbiPutField(c, 6, buffer, &r.fat);
    if (result == 0)
        result = zdb::DbiPutField(c, 7, buffer, &r.carb);
    if (result == 0)
        result = zdb::DbiPutField(c, 8, buffer, &r.protein);
    if (result == 0)
        result = zdb::DbiPutField(c, 9, buffer, r.vitae);
    return CheckResult(result, "PutField", reporter());
}

DBIResult LogTable::getFields(LogRecord& out) {
    hDBICur c = m_table.cursor();
    const void* buffer = m_table.buffer();
    // The layout was checked when the table was opened, so every field fits its member, and
    // every field is written (a blank one as zero or the empty text).
    DBIResult result = zdb::DbiGetField(c, 1, buffer, &out.FDateTime, nullptr);
    if (result == 0)
        result = zdb::DbiGetField(c, 2, buffer, &out.level, nullptr);
    if (result == 0)
        result = zdb::DbiGetField(c, 3, buffer, out.name, nullptr);
    if (result == 0)
        result = zdb::DbiGetField(c, 4, buffer, &out.grams, nullptr);
    if (result == 0)
        result = zdb::DbiGetField(c, 5, buffer, &out.kcal, nullptr);
    if (result == 0)
        result = zdb::DbiGetField(c, 6, buffer, &out.fat, nullptr);
    if (result == 0)
        result = zdb::DbiGetField(c, 7, buffer, &out.carb, nullptr);
    if (result == 0)
        result = zdb::DbiGetField(c, 8, buffer, &out.protein, nullptr);
    if (result == 0)
        result = zdb::DbiGetField(c, 9, buffer, out.vitae, nullptr);
    if (result != 0)
        out.Clear();
    return CheckResult(result, "GetField", reporter());
}

DBIResult LogTable::SaveLogRecord(const LogRecord& record) {
    hDBICur c = m_table.cursor();
    DBIResult result = zdb::DbiGetRecordForKey(c, 1, 0, 0, &record.FDateTime, nullptr);
    if (result == DBIERR_REC_NOT_FOUND) {
        result = putFields(record);
        if (result != 0)
            return result;
        return CheckResult(zdb::DbiInsertRecord(c, dbiNOLOCK, m_table.buffer()), "InsertRecord",
                           reporter());
    }
    if (CheckResult(result, "GetRecForKey", reporter()) != 0)
        return result;
    result = CheckResult(zdb::DbiGetRecord(c, dbiWRITELOCK, m_table.buffer(), nullptr), "GetRecord",
                         reporter());
    if (result != 0)
        return result;
    result = putFields(record);
    if (result == 0)
        result =
            CheckResult(zdb::DbiModifyRecord(c, m_table.buffer(), 0), "ModifyRecord", reporter());
    const DBIResult released =
        CheckResult(zdb::DbiRelRecordLock(c, 0), "RelRecordLock", reporter());
    return result != 0 ? result : released;
}

DBIResult LogTable::InsertLogRecord(const LogRecord& record) {
    DBIResult result = putFields(record);
    if (result != 0)
        return result;
    result = zdb::DbiInsertRecord(m_table.cursor(), dbiNOLOCK, m_table.buffer());
    if (result == DBIERR_KEY_VIOLATION)
        return result;
    return CheckResult(result, "InsertRecord", reporter());
}

DBIResult LogTable::ReadLogRecord(DBITIMESTAMP stamp, LogRecord& out) {
    out.Clear();
    const DBIResult result =
        CheckResult(zdb::DbiGetRecordForKey(m_table.cursor(), 1, 0, 0, &stamp, m_table.buffer()),
                    "GetRecForKey", reporter());
    if (result != 0)
        return result;
    return getFields(out);
}

DBIResult LogTable::ReadLogRecordFrom(DBITIMESTAMP stamp, LogRecord& out) {
    out.Clear();
    hDBICur c = m_table.cursor();
    DBIResult result = zdb::DbiGetRecordForKey(c, 1, 0, 0, &stamp, m_table.buffer());
    if (result == DBIERR_REC_NOT_FOUND) {
        // The cursor stands where the key would be: the next record is the one after it.
        result = zdb::DbiGetNextRecord(c, dbiNOLOCK, m_table.buffer(), nullptr);
        if (result == DBIERR_EOF)
            return result;
        if (CheckResult(result, "GetNextRecord", reporter()) != 0)
            return result;
    } else if (CheckResult(result, "GetRecForKey", reporter()) != 0) {
        return result;
    }
    return getFields(out);
}

DBIResult LogTable::DeleteLogRecord(DBITIMESTAMP stamp) {
    hDBICur c = m_table.cursor();
    const DBIResult result = zdb::DbiGetRecordForKey(c, 1, 0, 0, &stamp, nullptr);
    if (result == DBIERR_REC_NOT_FOUND)
        return result;
    if (CheckResult(result, "GetRecForKey", reporter()) != 0)
        return result;
    return CheckResult(zdb::DbiDeleteRecord(c, nullptr), "DeleteRecord", reporter());
}

DBIResult LogTable::DeleteLogRecords(DBITIMESTAMP first, DBITIMESTAMP end) {
    hDBICur c = m_table.cursor();
    DBIResult result = zdb::DbiGetRecordForKey(c, 1, 0, 0, &first, nullptr);
    if (result == 0)
        result = CheckResult(zdb::DbiDeleteRecord(c, nullptr), "DeleteRecord", reporter());
    else if (result == DBIERR_REC_NOT_FOUND)
        result = 0;
    else
        CheckResult(result, "GetRecForKey", reporter());
    while (result == 0) {
        result = zdb::DbiGetNextRecord(c, dbiNOLOCK, m_table.buffer(), nullptr);
        if (result == DBIERR_EOF)
            return 0;
        if (CheckResult(result, "GetNextRecord", reporter()) != 0)
            return result;
        DBITIMESTAMP stamp = 0;
        result = CheckResult(zdb::DbiGetField(c, 1, m_table.buffer(), &stamp, nullptr), "GetField",
                             reporter());
        if (result != 0 || stamp >= end)
            return result;
        result = CheckResult(zdb::DbiDeleteRecord(c, nullptr), "DeleteRecord", reporter());
    }
    return result;
}

DBIResult LogTable::ForEachLogRecord(const std::function<void(const LogRecord&)>& visit) {
    hDBICur c = m_table.cursor();
    if (CheckResult(zdb::DbiSetToBegin(c), "SetToBegin", reporter()) != 0)
        return DBIERR_BOF;
    LogRecord record;
    for (;;) {
        const DBIResult result = zdb::DbiGetNextRecord(c, dbiNOLOCK, m_table.buffer(), nullptr);
        if (result == DBIERR_EOF)
            return 0;
        if (CheckResult(result, "GetNextRecord", reporter()) != 0)
            return result;
        const DBIResult got = getFields(record);
        if (got != 0)
            return got;
        visit(record);
    }
}

LogTransaction::LogTransaction(LogTable& table) : m_table(table) {
    if (CheckResult(zdb::DbiBeginTran(table.cursor(), &m_xact), "BeginTran", table.reporter()) != 0)
        m_xact = nullptr;
}

LogTransaction::~LogTransaction() {
    if (m_xact != nullptr)
        zdb::DbiEndTran(m_table.cursor(), m_xact, xendABORT);
}

bool LogTransaction::Commit() {
    if (m_xact == nullptr)
        return false;
    hDBIXact xact = m_xact;
    m_xact = nullptr;
    if (CheckResult(zdb::DbiEndTran(m_table.cursor(), xact, xendCOMMIT), "EndTran",
                    m_table.reporter()) != 0)
        return false;
    m_table.CountCommit();
    return true;
}
