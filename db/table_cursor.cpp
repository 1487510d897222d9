/*
 * Owns an open table as one unit of cursor, properties, field list and record buffer. Both ways of
 * opening fill an empty owner step by step and hand it back empty if a step fails. Close is the
 * common end for the destructor, assignment and failed opens, and it keeps the file's fingerprint
 * on the way. Field reads go through GetField, which protects members narrower than the table's
 * field.
 */
#include "db/table_cursor.h"

#include "db/check_result.h"
#include "db/engine_failure.h"
#include "db/engine_loader.h"
#include "db/known_tables.h"

#include <cstring>
#include <new>
#include <utility>

TableCursor::~TableCursor() {
    Close();
}

// The source is left with a null cursor, so its destructor neither closes the moved cursor nor
// keeps a fingerprint for it.
TableCursor::TableCursor(TableCursor&& other) noexcept
    : m_cursor(std::exchange(other.m_cursor, nullptr))
    , m_props(std::exchange(other.m_props, {}))
    , m_fields(std::exchange(other.m_fields, {}))
    , m_buffer(std::move(other.m_buffer))
    , m_commits(std::exchange(other.m_commits, 0)) {}

// Call this only once the transaction has ended: inside one the engine refuses a fingerprint. The
// note comes before the service, so a listener that opens the table again already finds the new
// fingerprint.
void TableCursor::CountCommit() {
    ++m_commits;
    // The file as this commit left it, for the later opens of this run.
    NoteFingerprintOf(m_cursor, m_props.tableName);
    if (m_committed)
        m_committed();
}

TableCursor& TableCursor::operator=(TableCursor&& other) noexcept {
    // Without this test, assigning an owner to itself would close its own table.
    if (this != &other) {
        // The old cursor must be closed before its handle is overwritten, or nothing could close
        // it any more. The commit service is not taken over: the target keeps its own.
        Close();
        m_cursor = std::exchange(other.m_cursor, nullptr);
        m_props = std::exchange(other.m_props, {});
        m_fields = std::exchange(other.m_fields, {});
        m_buffer = std::move(other.m_buffer);
        m_commits = std::exchange(other.m_commits, 0);
    }
    return *this;
}

TableCursor TableCursor::Open(hDBIDb database, const char* tableName, Reporter& reporter) {
    TableCursor table;
    if (open_filerw(database, tableName, table.m_cursor, table.m_props, table.m_buffer, reporter) !=
        1) {
        table.m_cursor = nullptr;
        table.m_buffer.reset();
        return table;
    }
    // DbiGetFieldDescs writes fieldCount entries, so the vector must have that size before the
    // call.
    table.m_fields.assign(table.m_props.fieldCount, DbiFieldDesc{});
    if (CheckResult(zdb::DbiGetFieldDescs(table.m_cursor, table.m_fields.data()), "GetFieldDescs",
                    reporter) != 0)
        table.Close();
    return table;
}

TableCursor TableCursor::OpenUnreported(hDBIDb database, const std::string& tableName,
                                        bool readOnly, std::string& error) {
    TableCursor table;
    if (const DBIResult r = OpenTableByKnown(
            database, tableName, readOnly ? dbiREADONLY : dbiREADWRITE, 0, &table.m_cursor)) {
        table.m_cursor = nullptr;
        error = EngineFailure("Opening " + tableName, r);
        return table;
    }
    // The engine's account of a failure is read before the cursor is closed.
    if (const DBIResult r = zdb::DbiGetCursorProps(table.m_cursor, &table.m_props)) {
        error = EngineFailure("Reading the properties of " + tableName, r);
        table.Close();
        return table;
    }
    table.m_fields.assign(table.m_props.fieldCount, DbiFieldDesc{});
    if (const DBIResult r = zdb::DbiGetFieldDescs(table.m_cursor, table.m_fields.data())) {
        error = EngineFailure("Reading the fields of " + tableName, r);
        table.Close();
        return table;
    }
    table.m_buffer =
        RecordBuffer(new (std::nothrow) unsigned char[table.m_props.recordBufferSize]());
    if (!table.m_buffer) {
        error = "Opening " + tableName + ": out of memory for its record buffer";
        table.Close();
    }
    return table;
}

void TableCursor::Close() {
    if (m_cursor != nullptr) {
        // What the engine vouches for now spares the next open its whole-file check.
        KeepFingerprintOf(m_cursor, m_props.tableName);
        zdb::DbiCloseCursor(&m_cursor);
    }
    m_cursor = nullptr;
    m_props = DbiCursorProps{};
    m_fields.clear();
    m_buffer.reset();
}

DBIResult TableCursor::InitRecord() {
    return zdb::DbiInitRecord(m_cursor, m_buffer.get());
}

// Bytes is the whole size of the member, terminator included. A text field of size 30 needs 31
// bytes, so a member of 21 is filled through a temporary buffer, while one of 31 or more is
// written directly. An out-of-range number skips the lookup in m_fields and is left to the engine
// to refuse.
DBIResult TableCursor::GetField(uint16_t number, uint16_t type, std::size_t bytes,
                                void* value) const {
    const bool wider = type == ZDB_FLD_TEXT && number >= 1 && number <= m_fields.size() &&
                       std::size_t{m_fields[number - 1].size} + 1 > bytes;
    if (!wider)
        return zdb::DbiGetField(m_cursor, number, m_buffer.get(), value, nullptr);
    // The engine writes as many characters as the table's field holds.
    std::vector<char> text(std::size_t{m_fields[number - 1].size} + 1, '\0');
    const DBIResult result =
        zdb::DbiGetField(m_cursor, number, m_buffer.get(), text.data(), nullptr);
    if (result != 0)
        return result;
    std::size_t n = std::strlen(text.data());
    if (n > bytes - 1) {
        n = bytes - 1;
        // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back to the
        // character's start. With 4 bytes for "ab€" (61 62 E2 82 AC), n starts at 3, finds 82,
        // steps to 2, finds E2 and stops, leaving "ab".
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n; // never inside a character
    }
    auto* out = static_cast<char*>(value);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return 0;
}

DBIResult TableCursor::PutField(uint16_t number, const void* value) {
    return zdb::DbiPutField(m_cursor, number, m_buffer.get(), value);
}
