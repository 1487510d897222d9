#pragma once

#include "base/record_fields.h"
#include "db/open_filerw.h"
#include "zeba_engine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// An open table: its cursor, the cursor's properties and fields, and a record buffer of the
// table's record size, closed and freed when the owner goes. Records pass between the buffer
// and a record in memory through the record's field binding.
class TableCursor {
public:
    TableCursor() = default;
    ~TableCursor();
    TableCursor(TableCursor&& other) noexcept;
    TableCursor& operator=(TableCursor&& other) noexcept;
    TableCursor(const TableCursor&) = delete;
    TableCursor& operator=(const TableCursor&) = delete;

    // Opens the table read-write and shared, positioned before its first record, by
    // open_filerw: a table that cannot be opened has been told to the reporter and the owner
    // is empty.
    static TableCursor Open(hDBIDb database, const char* tableName, Reporter& reporter);

    // Opens the table as named (read-only or read-write, shared) for code that words its own
    // messages: nothing is reported, and an empty owner comes with the reason in error ("Opening
    // <name>: ..." and the like).
    static TableCursor OpenUnreported(hDBIDb database, const std::string& tableName, bool readOnly,
                                      std::string& error);

    explicit operator bool() const { return m_cursor != nullptr; }

    hDBICur cursor() const { return m_cursor; }
    const DbiCursorProps& props() const { return m_props; }
    const std::vector<DbiFieldDesc>& fields() const { return m_fields; }
    unsigned char* buffer() const { return m_buffer.get(); }

    // Closes the cursor and frees the buffer now; the owner is empty afterwards.
    void Close();

    // Clears every field of the buffer to blank.
    DBIResult InitRecord();
    // The record in the buffer into `out`, every bound field; a text wider than its member is
    // cut to it. Returns the first failure; the fields read before it stay.
    template <class Record>
    DBIResult GetRecord(Record& out) const {
        for (const FieldBinding<Record>& field : kRecordFields<Record>) {
            if (const DBIResult result =
                    GetField(field.number, field.type, field.bytes, field.In(out)))
                return result;
        }
        return DBIERR_NONE;
    }
    // Every bound field of the record into the buffer; the fields the binding leaves out keep
    // what the buffer had. Returns the first failure.
    template <class Record>
    DBIResult PutRecord(const Record& record) {
        return PutBoundFields(
            record, [this](uint16_t number, const void* value) { return PutField(number, value); });
    }

    // Durable commits made through transactions on this table.
    int Commits() const { return m_commits; }
    void CountCommit();
    // Told after every durable commit, for windows that show the table in other ways.
    void SetCommitService(std::function<void()> committed) { m_committed = std::move(committed); }

private:
    DBIResult GetField(uint16_t number, uint16_t type, std::size_t bytes, void* value) const;
    DBIResult PutField(uint16_t number, const void* value);

    hDBICur m_cursor = nullptr;
    DbiCursorProps m_props{};
    std::vector<DbiFieldDesc> m_fields;
    RecordBuffer m_buffer;
    int m_commits = 0;
    std::function<void()> m_committed;
};
