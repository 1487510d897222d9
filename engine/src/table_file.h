#pragma once

#include "engine/src/record_layout.h"

#include <string>

namespace zeba::engine {

// The file format of a table: an SQLite database marked with our application id, holding
// zeba_fields (the field descriptors), zeba_records (the records, one column per field and
// a unique index zeba_primary on the key fields) and zeba_locks (record locks).
class TableFile {
public:
    static constexpr int32_t kApplicationId = 0x5A656261; // "Zeba"
    static constexpr int32_t kFormatVersion = 1;

    // Checks that the file at fullName is a sound table of this engine, without writing to
    // it, and gives its layout. Throws DBIERR_NO_SUCH_TABLE, DBIERR_NOT_A_TABLE or
    // DBIERR_CORRUPT_TABLE with a message naming the problem.
    static RecordLayout check(const std::string& fullName);

    // Creates the table complete in a new file beside fullName, then moves it into place;
    // without overwrite an existing file gives DBIERR_TABLE_EXISTS.
    static void create(const std::string& fullName, const RecordLayout& layout, bool overwrite);

    // Copies a table through SQLite's backup, leaving its record locks behind.
    static void copy(const std::string& source, const std::string& destination, bool overwrite);

    // SELECT list of the record columns, "f1, f2, ..."
    static std::string columnList(uint16_t count);
};

} // namespace zeba::engine
