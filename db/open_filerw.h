#pragma once

#include "base/reporter.h"
#include "zeba_engine.h"

#include <cstddef>
#include <memory>
#include <string>

// A record buffer: exactly DbiCursorProps::recordBufferSize bytes, owned by whoever opened the
// table, and freed (reset) when it closes it.
using RecordBuffer = std::unique_ptr<unsigned char[]>;

// Opens a table read-write and shared, with field translation on, positioned before its first
// record; fills the cursor, its properties and a record buffer of the table's record size.
// The name is looked up in the working directory without regard to letter case when no file
// has exactly that name. Returns 1 when the table is ready, 0 when it is not: the failure has
// then been told to the reporter, and the caller is left with no cursor and no buffer.
int open_filerw(hDBIDb database, const char* tableName, hDBICur& cursor, DbiCursorProps& props,
                RecordBuffer& buffer, Reporter& reporter);

// How record buffers are allocated; a null buffer means out of memory. Tests replace it to
// provoke that path. Returns the allocator that was in place.
using RecordBufferAllocator = RecordBuffer (*)(std::size_t size);
RecordBufferAllocator SetRecordBufferAllocator(RecordBufferAllocator replacement);
