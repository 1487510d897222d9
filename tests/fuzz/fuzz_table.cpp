/*
 * Puts one table file through the engine's Dbi calls and aborts the process when a result
 * contradicts what went before. exercise opens the file, reads it with scan, then modifies,
 * inserts, rolls back and deletes, and ends by reopening it from its fingerprint and copying it.
 * putValue turns a seed into field values, both for the records exercise writes and for the small
 * tables validTable builds. The database handle and the scratch directory are function statics,
 * made on first use and shared by the calls after that. A file the engine refuses to open is an
 * ordinary outcome.
 */
#include "tests/fuzz/fuzz_table.h"

#include "log/core/log_layout.h"
#include "tests/engine/fault_vfs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace zeba::fuzz {
namespace {

// abort raises a signal that a fuzzer counts as a crash, so the input that led here is kept. It
// also skips static destructors, which leaves the scratch directory on disk.
[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "engine broke its promise: %s\n", promise);
    std::abort();
}

struct Scratch {
    fs::path dir;
    Scratch() {
        // In memory when possible: the tables are files the engine reaches by name.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // mkdtemp replaces the six X in place, so the string has to be writable and holds the real
        // name afterwards.
        std::string pattern = (base / "zeba-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        dir = pattern;
    }
    ~Scratch() {
        // With an error code a failed removal stays silent; a throw out of a destructor would end
        // the process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// A value of the field's type, different for each seed.
void putValue(hDBICur cursor, const DbiFieldDesc& field, uint8_t* record, int seed) {
    char text[256] = {};
    // The cast wraps: seed 100003 gives 700021, which is stored as -20875.
    const int16_t i16 = static_cast<int16_t>(seed * 7);
    const int32_t i32 = seed * 7919;
    const double d = seed * 0.5;
    const DBIDATE date = 728659 + seed;
    // The remainder keeps the time below the milliseconds of one day: seed 100003 gives 100003000,
    // which becomes 13603000.
    const DBITIME time = seed * 1000 % 86400000;
    // LL makes the product 64 bits wide; it would overflow an int.
    const DBITIMESTAMP stamp = 729000LL * 86400000 + seed;
    const void* value = text;
    switch (field.type) {
    case ZDB_FLD_TEXT:
        std::snprintf(text, sizeof text, "fuzz %d", seed);
        break;
    case ZDB_FLD_INT16:
        value = &i16;
        break;
    case ZDB_FLD_INT32:
        value = &i32;
        break;
    case ZDB_FLD_DOUBLE:
        value = &d;
        break;
    case ZDB_FLD_DATE:
        value = &date;
        break;
    case ZDB_FLD_TIME:
        value = &time;
        break;
    case ZDB_FLD_TIMESTAMP:
        value = &stamp;
        break;
    // A type without a case here is given a null pointer instead of a value.
    default:
        value = nullptr;
    }
    DbiPutField(cursor, field.fieldNumber, record, value);
}

// Reads every field of up to 2000 records. first receives the first record read and keeps its old
// content when there is none, so after the opening scan in exercise an empty first means that no
// record could be read.
void scan(hDBICur cursor, const std::vector<DbiFieldDesc>& fields, std::vector<uint8_t>& record,
          std::vector<uint8_t>& first) {
    DbiSetToBegin(cursor);
    // The limit ends the pass even on a damaged table that never stops giving records; a read
    // error ends it just like the end of the table.
    for (int n = 0; n < 2000; ++n) {
        if (DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr) != DBIERR_NONE) {
            break;
        }
        for (const DbiFieldDesc& f : fields) {
            unsigned char value[512];
            int blank = 0;
            if (DbiGetField(cursor, f.fieldNumber, record.data(), value, &blank) != DBIERR_NONE) {
                broken("a field of a record read cannot be read");
            }
        }
        if (n == 0) {
            first = record;
        }
    }
}

} // namespace

hDBIDb database() {
    static hDBIDb db = [] {
        // Nothing here needs to outlive a power cut: syncs that do nothing and journals in
        // memory make a run many times cheaper, and the engine does the same work otherwise.
        fault_vfs::install();
        fault_vfs::skipDurability(true);
        hDBIDb opened = nullptr;
        DbiInit(nullptr);
        DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &opened);
        return opened;
    }();
    return db;
}

std::string scratchPath(const char* name) {
    return (scratch().dir / name).string();
}

// Truncating drops what an earlier, longer input left under the same name.
void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void exercise(const std::string& path) {
    hDBIDb db = database();
    hDBICur cursor = nullptr;
    if (DbiOpenTable(db, path.c_str(), nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, 1, 1,
                     &cursor) != DBIERR_NONE) {
        // Arbitrary bytes may be refused, but then the cursor has to stay null.
        if (cursor != nullptr) {
            broken("a refused open gave a cursor");
        }
        return;
    }
    DbiCursorProps props{};
    if (DbiGetCursorProps(cursor, &props) != DBIERR_NONE) {
        DbiCloseCursor(&cursor);
        return;
    }
    std::vector<DbiFieldDesc> fields(props.fieldCount);
    // The rest relies on these: an empty record buffer would make first look as if nothing had
    // been read, and the key count is used as an index into fields.
    if (props.fieldCount == 0 || props.keyFieldCount == 0 || props.recordBufferSize == 0 ||
        DbiGetFieldDescs(cursor, fields.data()) != DBIERR_NONE) {
        broken("an opened table has no fields, no key or no descriptors");
    }
    std::vector<uint8_t> record(props.recordBufferSize);
    std::vector<uint8_t> first;
    scan(cursor, fields, record, first);

    // Each step needs the one before it: the key look-up places the cursor, the write lock is
    // taken on that record, and only then is it changed.
    if (!first.empty() &&
        DbiGetRecordForKey(cursor, 0, 0, 0, first.data(), record.data()) == DBIERR_NONE &&
        DbiGetRecord(cursor, dbiWRITELOCK, record.data(), nullptr) == DBIERR_NONE) {
        // The key fields come first, so the index equal to their count is the first field outside
        // the key. In an ingredient table that is fields[1], Category, which is given the text
        // fuzz 3.
        if (fields.size() > props.keyFieldCount) {
            putValue(cursor, fields[props.keyFieldCount], record.data(), 3);
        }
        DbiModifyRecord(cursor, record.data(), 1);
    }

    // A new record, found again by its key, then deleted inside a transaction rolled back.
    DbiInitRecord(cursor, record.data());
    for (const DbiFieldDesc& f : fields) {
        putValue(cursor, f, record.data(), 100003);
    }
    // Inside a read transaction the same record cannot be added.
    hDBIXact reading = nullptr;
    if (DbiBeginReadTran(cursor, &reading) == DBIERR_NONE) {
        if (!first.empty()) {
            DbiGetRecordForKey(cursor, 0, 0, 0, first.data(), nullptr);
        }
        if (DbiInsertRecord(cursor, dbiNOLOCK, record.data()) != DBIERR_ACTIVE_TRAN) {
            broken("a change inside a read transaction was not refused");
        }
        if (DbiEndTran(cursor, reading, xendCOMMIT) != DBIERR_NONE) {
            broken("a read transaction did not end");
        }
    }
    if (DbiInsertRecord(cursor, dbiNOLOCK, record.data()) == DBIERR_NONE) {
        // A buffer of its own, because record still supplies the key for the look-ups below.
        std::vector<uint8_t> found(record.size());
        if (DbiGetRecordForKey(cursor, 0, 0, 0, record.data(), found.data()) != DBIERR_NONE) {
            broken("a record inserted is not found by its key");
        }
        hDBIXact xact = nullptr;
        if (DbiBeginTran(cursor, &xact) == DBIERR_NONE) {
            // Deletes the record the look-up above left the cursor on.
            DbiDeleteRecord(cursor, nullptr);
            if (DbiEndTran(cursor, xact, xendABORT) != DBIERR_NONE) {
                broken("a rollback failed");
            }
            if (DbiGetRecordForKey(cursor, 0, 0, 0, record.data(), nullptr) != DBIERR_NONE) {
                broken("a rolled-back delete was kept");
            }
        }
        // Looked up afresh after the rollback, so that the cursor is on the record again, then
        // deleted outside a transaction.
        if (DbiGetRecordForKey(cursor, 0, 0, 0, record.data(), nullptr) == DBIERR_NONE) {
            DbiDeleteRecord(cursor, nullptr);
        }
    }
    scan(cursor, fields, record, first);
    // Changed by this cursor alone since its check: known clean, and opened by that again.
    DBIFingerprint clean{};
    if (DbiGetTableFingerprint(cursor, &clean) != DBIERR_NONE) {
        broken("a table changed by its own cursor alone has no fingerprint");
    }
    DbiCloseCursor(&cursor);
    if (DbiOpenTableKnown(db, path.c_str(), nullptr, dbiREADONLY, dbiOPENSHARED, &clean, &cursor) !=
        DBIERR_NONE) {
        broken("a table does not open by the fingerprint it gave");
    }
    scan(cursor, fields, record, first);
    DbiCloseCursor(&cursor);

    const std::string copy = scratchPath("COPY.DB");
    if (DbiCopyTable(db, 1, path.c_str(), nullptr, copy.c_str()) == DBIERR_NONE) {
        if (DbiOpenTable(db, copy.c_str(), nullptr, nullptr, dbiREADONLY, dbiOPENSHARED, 1, 1,
                         &cursor) != DBIERR_NONE) {
            broken("a copy of a table that opened does not open");
        }
        DbiCloseCursor(&cursor);
    }
}

const std::string& validTable(int kind) {
    static std::string tables[2];
    std::string& bytes = tables[kind == 0 ? 0 : 1];
    // Each table is built once and its bytes are kept for the life of the process.
    if (!bytes.empty()) {
        return bytes;
    }
    const std::string path = scratchPath(kind == 0 ? "LOG.DB" : "INGRED.DB");
    static const DbiFieldSpec ingredientFields[] = {{"Name", ZDB_FLD_TEXT, 40},
                                                    {"Category", ZDB_FLD_TEXT, 7},
                                                    {"Fat", ZDB_FLD_DOUBLE, 0},
                                                    {"Kcal", ZDB_FLD_INT16, 0},
                                                    {"Vitae", ZDB_FLD_TEXT, 255}};
    const DBIResult made =
        kind == 0 ? DbiCreateTable(database(), 1, path.c_str(), nullptr, kLogFieldCount, kLogFields,
                                   kLogKeyFields)
                  : DbiCreateTable(database(), 1, path.c_str(), nullptr, 5, ingredientFields, 1);
    hDBICur cursor = nullptr;
    if (made != DBIERR_NONE || DbiOpenTable(database(), path.c_str(), nullptr, nullptr,
                                            dbiREADWRITE, dbiOPENSHARED, 1, 1, &cursor)) {
        broken("a valid table cannot be made");
    }
    DbiCursorProps props{};
    DbiGetCursorProps(cursor, &props);
    std::vector<DbiFieldDesc> fields(props.fieldCount);
    DbiGetFieldDescs(cursor, fields.data());
    std::vector<uint8_t> record(props.recordBufferSize);
    for (int seed = 0; seed < 6; ++seed) {
        DbiInitRecord(cursor, record.data());
        for (const DbiFieldDesc& f : fields) {
            putValue(cursor, f, record.data(), seed);
        }
        DbiInsertRecord(cursor, dbiNOLOCK, record.data());
    }
    // Closed before the file is read back through a separate stream.
    DbiCloseCursor(&cursor);
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

} // namespace zeba::fuzz
