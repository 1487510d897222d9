#pragma once

#include "db/open_filerw.h"
#include "zeba_engine.h"

// An open table: its cursor, the cursor's properties and a record buffer of the table's
// record size, closed and freed when the owner goes. Opened by open_filerw, so a table that
// cannot be opened has been told to the reporter and the owner is empty.
class TableCursor {
public:
    TableCursor() = default;
    ~TableCursor();
    TableCursor(TableCursor&& other) noexcept;
    TableCursor& operator=(TableCursor&& other) noexcept;
    TableCursor(const TableCursor&) = delete;
    TableCursor& operator=(const TableCursor&) = delete;

    // Opens the table read-write and shared, positioned before its first record.
    static TableCursor Open(hDBIDb database, const char* tableName, Reporter& reporter);

    explicit operator bool() const { return m_cursor != nullptr; }

    hDBICur cursor() const { return m_cursor; }
    const DbiCursorProps& props() const { return m_props; }
    unsigned char* buffer() const { return m_buffer.get(); }

    // Closes the cursor and frees the buffer now; the owner is empty afterwards.
    void Close();

private:
    hDBICur m_cursor = nullptr;
    DbiCursorProps m_props{};
    RecordBuffer m_buffer;
};
