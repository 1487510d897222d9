/*
 * Turns LogRecords into engine records and back through one cursor and one record buffer, which
 * the operations share. A read moves the cursor and fills the buffer; getFields unpacks it,
 * putFields packs a record over it, and the writes send it to the engine. Stepping on with
 * NextLogRecord or replacing the current record therefore depends on where the last call left the
 * cursor. With a journal set, saving, inserting and deleting note their change once the engine has
 * accepted it.
 */
#include "log/log_table.h"

#include "db/check_result.h"
#include "db/engine_loader.h"

#include <array>

bool LogTable::Open(hDBIDb database, const std::string& name) {
    m_table = TableCursor::Open(database, name.c_str(), reporter());
    return static_cast<bool>(m_table);
}

bool LogTable::OpenForReading(hDBIDb database, const std::string& name, std::string& error) {
    m_table = TableCursor::OpenUnreported(database, name, true, error);
    if (!m_table)
        return false;
    // Text sizes may differ: texts are read by the table's own sizes and cut to the record's.
    const std::vector<DbiFieldDesc>& fields = m_table.fields();
    bool matches = fields.size() == kLogFieldCount;
    for (std::size_t k = 0; matches && k < fields.size(); ++k)
        matches = fields[k].type == kLogFields[k].type;
    if (!matches) {
        error = name + " does not have the " + std::to_string(kLogFieldCount) +
                " fields this file needs";
        // Closed again so that IsOpen does not tell of a table whose fields would not fit a
        // LogRecord.
        m_table.Close();
        return false;
    }
    return true;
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
    DBIResult result = m_table.InitRecord();
    if (result == 0)
        result = m_table.PutRecord(r);
    return CheckResult(result, "PutField", reporter());
}

DBIResult LogTable::getFields(LogRecord& out) {
    // The layout was checked when the table was opened, so every field fits its member, and
    // every field is written (a blank one as zero or the empty text).
    const DBIResult result = m_table.GetRecord(out);
    if (result != 0)
        out.Clear();
    return CheckResult(result, "GetField", reporter());
}

// Must run while the buffer still holds the old record, since putFields writes over it. Without a
// journal it gives 0 and leaves out untouched.
DBIResult LogTable::buffered(std::optional<LogRecord>& out) const {
    if (!m_journal)
        return 0;
    LogRecord record;
    const DBIResult result = m_table.GetRecord(record);
    if (result == 0)
        out = record;
    return CheckResult(result, "GetField", reporter());
}

DBIResult LogTable::SaveLogRecord(const LogRecord& record) {
    hDBICur c = m_table.cursor();
    // Only places the cursor: with a null buffer nothing is read yet. A missing key is the insert
    // case, so it is handled before CheckResult could report it.
    DBIResult result = zdb::DbiGetRecordForKey(c, 1, 0, 0, &record.FDateTime, nullptr);
    if (result == DBIERR_REC_NOT_FOUND) {
        result = putFields(record);
        if (result != 0)
            return result;
        result = CheckResult(zdb::DbiInsertRecord(c, dbiNOLOCK, m_table.buffer()), "InsertRecord",
                             reporter());
        if (result == 0 && m_journal)
            m_journal->Wrote(std::nullopt, record);
        return result;
    }
    if (CheckResult(result, "GetRecForKey", reporter()) != 0)
        return result;
    // Read under a write lock, so that the record noted as the old one is the very one replaced.
    // Once this succeeds, each way out has to release the lock.
    result = CheckResult(zdb::DbiGetRecord(c, dbiWRITELOCK, m_table.buffer(), nullptr), "GetRecord",
                         reporter());
    if (result != 0)
        return result;
    std::optional<LogRecord> before;
    if (const DBIResult got = buffered(before); got != 0) {
        zdb::DbiRelRecordLock(c, 0);
        return got;
    }
    // A failure here does not return at once, because the lock must still be released below.
    result = putFields(record);
    if (result == 0)
        result =
            CheckResult(zdb::DbiModifyRecord(c, m_table.buffer(), 0), "ModifyRecord", reporter());
    if (result == 0 && m_journal)
        m_journal->Wrote(before, record);
    const DBIResult released =
        CheckResult(zdb::DbiRelRecordLock(c, 0), "RelRecordLock", reporter());
    return result != 0 ? result : released;
}

DBIResult LogTable::ReplaceCurrentLogRecord(const LogRecord& record) {
    const DBIResult result = putFields(record);
    if (result != 0)
        return result;
    return CheckResult(zdb::DbiModifyRecord(m_table.cursor(), m_table.buffer(), 0), "ModifyRecord",
                       reporter());
}

DBIResult LogTable::InsertLogRecord(const LogRecord& record) {
    DBIResult result = putFields(record);
    if (result != 0)
        return result;
    result = zdb::DbiInsertRecord(m_table.cursor(), dbiNOLOCK, m_table.buffer());
    // Returned before CheckResult, so a key already taken stays unreported.
    if (result == DBIERR_KEY_VIOLATION)
        return result;
    if (result == 0 && m_journal)
        m_journal->Wrote(std::nullopt, record);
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

DBIResult LogTable::FindLogRecord(DBITIMESTAMP stamp, LogRecord& out) {
    out.Clear();
    const DBIResult result =
        zdb::DbiGetRecordForKey(m_table.cursor(), 1, 0, 0, &stamp, m_table.buffer());
    if (result == DBIERR_REC_NOT_FOUND)
        return result;
    if (CheckResult(result, "GetRecForKey", reporter()) != 0)
        return result;
    return getFields(out);
}

// With keys 10 and 20, a stamp of 10 gives 10, 15 gives 20 and 25 gives DBIERR_EOF.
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

// The old record is unpacked before the delete. With a journal set, a 0 from buffered means that
// before is filled, which the dereference below relies on.
DBIResult LogTable::deleteCurrent() {
    std::optional<LogRecord> before;
    if (const DBIResult got = buffered(before); got != 0)
        return got;
    const DBIResult result =
        CheckResult(zdb::DbiDeleteRecord(m_table.cursor(), nullptr), "DeleteRecord", reporter());
    if (result == 0 && m_journal)
        m_journal->Deleted(*before);
    return result;
}

DBIResult LogTable::DeleteLogRecord(DBITIMESTAMP stamp) {
    hDBICur c = m_table.cursor();
    // The record is read only for the journal.
    const DBIResult result =
        zdb::DbiGetRecordForKey(c, 1, 0, 0, &stamp, m_journal ? m_table.buffer() : nullptr);
    if (result == DBIERR_REC_NOT_FOUND)
        return result;
    if (CheckResult(result, "GetRecForKey", reporter()) != 0)
        return result;
    return deleteCurrent();
}

// With keys 10, 20 and 30, first 10 and end 30, this deletes 10 and 20, reads 30 and stops with 30
// kept. The loop counts on the cursor standing in the gap after a delete, so that the next step
// gives the following record. first has to be below end, as the record at first is not compared
// with end.
DBIResult LogTable::DeleteLogRecords(DBITIMESTAMP first, DBITIMESTAMP end) {
    hDBICur c = m_table.cursor();
    DBIResult result =
        zdb::DbiGetRecordForKey(c, 1, 0, 0, &first, m_journal ? m_table.buffer() : nullptr);
    if (result == 0)
        result = deleteCurrent();
    else if (result == DBIERR_REC_NOT_FOUND)
        result = 0;
    else
        CheckResult(result, "GetRecForKey", reporter());
    // A failed search skips the loop and is returned after it. A missing first key enters with 0,
    // the cursor standing where that key would be.
    while (result == 0) {
        result = zdb::DbiGetNextRecord(c, dbiNOLOCK, m_table.buffer(), nullptr);
        if (result == DBIERR_EOF)
            return 0;
        if (CheckResult(result, "GetNextRecord", reporter()) != 0)
            return result;
        DBITIMESTAMP stamp = 0;
        result = CheckResult(zdb::DbiGetField(c, 1, m_table.buffer(), &stamp, nullptr), "GetField",
                             reporter());
        // At the end of the range result is 0, so stopping there counts as success.
        if (result != 0 || stamp >= end)
            return result;
        result = deleteCurrent();
    }
    return result;
}

// visit gets a reference to one record that the next turn overwrites, so it must copy what it
// keeps. It must also leave this table's cursor alone, since the next step goes on from there.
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

// Goes on from where the last call left the cursor, as after ReadLogRecordFrom. When no record can
// be fetched, out keeps what it held.
DBIResult LogTable::NextLogRecord(LogRecord& out) {
    DBIResult result =
        zdb::DbiGetNextRecord(m_table.cursor(), dbiNOLOCK, m_table.buffer(), nullptr);
    if (result == 0)
        result = m_table.GetRecord(out);
    return result;
}
