/*
 * Opens a table for reading and writing in steps: resolve the name, open the cursor, read its
 * properties, allocate the record buffer. Each step needs the one before it, and a failure after
 * the open closes the cursor again. The allocator is a replaceable process-wide function pointer.
 */
#include "db/open_filerw.h"

#include "db/check_result.h"
#include "db/engine_loader.h"
#include "db/known_tables.h"
#include "platform/file_names.h"

#include <new>

namespace {

RecordBuffer allocateWithNew(std::size_t size) {
    // nothrow turns a lack of memory into a null buffer, which open_filerw tests for. The trailing
    // parentheses zero the bytes, so every field's flag byte starts as blank.
    return RecordBuffer(new (std::nothrow) unsigned char[size]());
}

RecordBufferAllocator& allocator() {
    static RecordBufferAllocator current = allocateWithNew;
    return current;
}

} // namespace

RecordBufferAllocator SetRecordBufferAllocator(RecordBufferAllocator replacement) {
    RecordBufferAllocator previous = allocator();
    // A null replacement brings the default back, so the stored pointer can be called without a
    // test.
    allocator() = replacement ? replacement : allocateWithNew;
    return previous;
}

int open_filerw(hDBIDb database, const char* tableName, hDBICur& cursor, DbiCursorProps& props,
                RecordBuffer& buffer, Reporter& reporter) {
    // Released before anything can fail, so a buffer from an earlier table never survives a failed
    // open.
    buffer.reset();
    const std::string name = tableName ? ResolveFileName(std::string(tableName)) : std::string();
    cursor = nullptr;
    if (CheckResult(OpenTableByKnown(database, name, dbiREADWRITE, 1, &cursor), "OpenTable",
                    reporter) != 0) {
        cursor = nullptr;
        return 0;
    }

    props = DbiCursorProps{};
    // Without the properties the record size is unknown, and a buffer of a guessed size would
    // be overrun by the first record read into it, so the table is not handed out.
    if (CheckResult(zdb::DbiGetCursorProps(cursor, &props), "GetCursorProps", reporter) != 0) {
        zdb::DbiCloseCursor(&cursor);
        cursor = nullptr;
        return 0;
    }

    buffer = allocator()(props.recordBufferSize);
    if (!buffer) {
        reporter.Tell(ProgramReport("open_filerw, allocate record buffer, Error-Out of memory",
                                    tableName ? tableName : ""));
        zdb::DbiCloseCursor(&cursor);
        cursor = nullptr;
        return 0;
    }

    zdb::DbiSetToBegin(cursor);
    return 1;
}
