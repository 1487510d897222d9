#include "db/table_cursor.h"

#include "db/engine_loader.h"

#include <utility>

TableCursor::~TableCursor() {
    Close();
}

TableCursor::TableCursor(TableCursor&& other) noexcept
    : m_cursor(std::exchange(other.m_cursor, nullptr))
    , m_props(std::exchange(other.m_props, {}))
    , m_buffer(std::move(other.m_buffer)) {}

TableCursor& TableCursor::operator=(TableCursor&& other) noexcept {
    if (this != &other) {
        Close();
        m_cursor = std::exchange(other.m_cursor, nullptr);
        m_props = std::exchange(other.m_props, {});
        m_buffer = std::move(other.m_buffer);
    }
    return *this;
}

TableCursor TableCursor::Open(hDBIDb database, const char* tableName, Reporter& reporter) {
    TableCursor table;
    if (open_filerw(database, tableName, table.m_cursor, table.m_props, table.m_buffer, reporter) !=
        1) {
        table.m_cursor = nullptr;
        table.m_buffer.reset();
    }
    return table;
}

void TableCursor::Close() {
    if (m_cursor != nullptr)
        zdb::DbiCloseCursor(&m_cursor);
    m_cursor = nullptr;
    m_props = DbiCursorProps{};
    m_buffer.reset();
}
