#pragma once

#include "zeba_engine.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the fuzz targets of the engine share: a started engine with an open database, a
// scratch directory of the process, and one pass over a table file as the program uses
// tables: open, scan every record and field, look up, lock, modify, insert, delete, a
// transaction, a copy.
namespace zeba::fuzz {

hDBIDb database();
// A file of the scratch directory (made on first use, removed at exit).
std::string scratchPath(const char* name);
void writeBytes(const std::string& path, const uint8_t* data, size_t size);

// Opens the table at path and works through it; every result is only checked for sense, and
// a broken promise of the engine (a record inserted and then not found) aborts.
void exercise(const std::string& path);

// The bytes of a small valid table: kind 0 a log, otherwise an ingredient table.
const std::string& validTable(int kind);

} // namespace zeba::fuzz
