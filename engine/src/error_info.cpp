/*
 * Carries an error from the place that notices it to the caller who asks about it later. A failure
 * is thrown by fail, caught at the interface and written by recordError into a record kept per
 * thread, from which lastError copies it out. Callers that do not throw use recordError directly.
 * The texts go into fixed buffers through copyText, which relies on utf8Cut to shorten them. The
 * fixed messages by code are a separate lookup and do not touch the record.
 */
#include "engine/src/error_info.h"

#include <cstring>

namespace zeba::engine {
namespace {

// One record per thread, so threads need no lock and do not see each other's errors; the caller
// has to ask on the thread that failed.
thread_local DBIErrInfo t_last{};

struct CodeText {
    DBIResult code;
    const char* text;
};

// Searched from the top, so the first entry for a code counts. A code without an entry yields
// nullptr, and DbiGetErrorString then prints its number.
constexpr CodeText kMessages[] = {
    {DBIERR_NONE, "Operation succeeded"},
    {DBIERR_NOT_INITIALIZED, "The database engine is not started"},
    {DBIERR_ALREADY_INITIALIZED, "The database engine is already started"},
    {DBIERR_OPEN_CURSORS, "Tables are still open"},
    {DBIERR_BOF, "At the beginning of the table"},
    {DBIERR_EOF, "At the end of the table"},
    {DBIERR_NO_CURRENT, "There is no current record"},
    {DBIERR_REC_NOT_FOUND, "Record not found"},
    {DBIERR_NO_SUCH_TABLE, "The table does not exist"},
    {DBIERR_NOT_A_TABLE, "The file is not a table"},
    {DBIERR_CORRUPT_TABLE, "The table file is damaged"},
    {DBIERR_TABLE_EXISTS, "The table exists already"},
    {DBIERR_IO, "The table file could not be read or written"},
    {DBIERR_NAME_TOO_LONG, "The name is too long for its buffer"},
    {DBIERR_READ_ONLY, "The table cannot be changed: it is open read-only"},
    {DBIERR_NOT_KNOWN_CLEAN, "The table file may have changed since it was checked"},
    {DBIERR_KEY_VIOLATION, "Key violation: a record with this key exists already"},
    {DBIERR_KEY_BLANK, "A key field is blank"},
    {DBIERR_LOCKED, "The record is locked by another user"},
    {DBIERR_NOT_LOCKED, "The record is not locked"},
    {DBIERR_BUSY, "The table is busy: another program is writing to it"},
    {DBIERR_INVALID_HANDLE, "Invalid handle"},
    {DBIERR_INVALID_PARAM, "Invalid parameter"},
    {DBIERR_INVALID_FIELD, "Invalid field number"},
    {DBIERR_INVALID_DATE, "Invalid date"},
    {DBIERR_INVALID_TIME, "Invalid time"},
    {DBIERR_INVALID_DRIVER, "Unknown driver type"},
    {DBIERR_UNSUPPORTED, "The operation is not supported"},
    {DBIERR_NO_MEMORY, "Out of memory"},
    {DBIERR_ACTIVE_TRAN, "A transaction is open on the table already"},
    {DBIERR_TRAN_ROLLED_BACK, "A failed write rolled the transaction back"},
    {DBIERR_NO_ENGINE, "The database engine library cannot be found"},
};

} // namespace

// The table is not part of a Failure; guard adds its name when it catches one.
void fail(DBIResult code, std::string message, std::string field, std::string detail) {
    throw Failure{code, std::move(message), std::move(field), std::move(detail)};
}

// For "aé", the bytes 61 C3 A9, and limit 2, text[2] is the continuation byte A9, so cut steps
// back to 1; C3 starts a character, and the result is 1. Reading text[cut] stays in range, as the
// text is longer than limit here.
size_t utf8Cut(std::string_view text, size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    size_t cut = limit;
    // Step back over continuation bytes so that a character is never split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

void copyText(char* out, size_t size, std::string_view text) {
    // One byte is kept for the terminator. A size of 0 would wrap around to a huge limit, hence
    // the rule that size is above 0.
    const size_t n = utf8Cut(text, size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

const char* messageFor(DBIResult code) {
    for (const CodeText& entry : kMessages) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return nullptr;
}

DBIResult recordError(DBIResult code, const std::string& message, const std::string& table,
                      const std::string& field, const std::string& detail) {
    // Filled from zero and stored whole at the end, so context lines without content are empty and
    // keep nothing of an earlier error.
    DBIErrInfo info{};
    info.code = code;
    copyText(info.message, sizeof info.message, message);
    // The file name is at the end of a path, so a long path keeps its end.
    if (!table.empty()) {
        std::string text = "Table: " + table;
        if (text.size() > DBIMAXMSGLEN) {
            // "Table: ..." takes 10 bytes, which leaves DBIMAXMSGLEN - 10 for the path: were the
            // limit 100, a 120-byte path would keep its last 90. The subtraction cannot wrap, as a
            // path that gets here is longer than DBIMAXMSGLEN - 7.
            text = "Table: ..." + table.substr(table.size() - (DBIMAXMSGLEN - 10));
        }
        copyText(info.context[0], sizeof info.context[0], text);
    }
    if (!field.empty()) {
        copyText(info.context[1], sizeof info.context[1], "Field: " + field);
    }
    if (!detail.empty()) {
        copyText(info.context[2], sizeof info.context[2], detail);
    }
    t_last = info;
    return code;
}

DBIResult recordError(const Failure& failure, const std::string& table) {
    return recordError(failure.code, failure.message, table, failure.field, failure.detail);
}

void lastError(DBIErrInfo& info) {
    info = t_last;
}

} // namespace zeba::engine
