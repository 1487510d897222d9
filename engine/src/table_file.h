#pragma once

#include "engine/src/record_layout.h"
#include "zeba_engine.h"

#include <string>

namespace zeba::engine {

class Connection;

// The file format of a table: an SQLite database marked with our application id, holding
// zeba_fields (the field descriptors), zeba_records (the records, one column per field and
// a unique index zeba_primary on the key fields) and zeba_locks (record locks).
class TableFile {
public:
    static constexpr int32_t kApplicationId = 0x5A656261; // "Zeba"
    static constexpr int32_t kFormatVersion = 1;

    struct Checked {
        RecordLayout layout;
        DBIFingerprint fingerprint; // of the file as it was checked
    };

    // Checks that the file at fullName is a sound table of this engine, without writing to
    // it, and gives its layout. Throws DBIERR_NO_SUCH_TABLE, DBIERR_NOT_A_TABLE or
    // DBIERR_CORRUPT_TABLE with a message naming the problem. A file whose fingerprint equals
    // knownClean has its header, structure and field list checked, not its pages and index.
    static Checked check(const std::string& fullName, const DBIFingerprint* knownClean = nullptr);

    // The fingerprint of the file a connection has open, read under its read lock.
    static DBIFingerprint fingerprint(const Connection& c);

    // Creates the table complete in a new file beside fullName, then moves it into place;
    // without overwrite an existing file gives DBIERR_TABLE_EXISTS.
    static void create(const std::string& fullName, const RecordLayout& layout, bool overwrite);

    // Copies a table through SQLite's backup, leaving its record locks behind.
    static void copy(const std::string& source, const std::string& destination, bool overwrite);

    // SELECT list of the record columns, "f1, f2, ..."
    static std::string columnList(uint16_t count);
};

} // namespace zeba::engine
