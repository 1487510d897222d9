/*
 * Creates, copies and checks table files, each an SQLite database with a field list, the records,
 * their unique primary index and the record locks. A check goes from cheap to costly: file kind,
 * raw header, structure, then the pages and a comparison of index and records, the last two left
 * out for a known fingerprint. Creation and copying work on a scratch file beside the target and
 * move it into place when it is complete, so the target's name never shows half a table. What
 * schemaSql writes and what the check functions expect must change together.
 */
#include "engine/src/table_file.h"

#include "engine/src/connection.h"
#include "engine/src/error_info.h"
#include "engine/src/statement.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zeba::engine {
namespace {

[[noreturn]] void corrupt(const std::string& what, const std::string& detail = {}) {
    fail(DBIERR_CORRUPT_TABLE, "The table file is damaged: " + what, {}, detail);
}

// For queries that yield one number; no row at all counts as damage.
int64_t scalar(const Connection& c, const char* sql) {
    Statement st(c, sql);
    if (!st.step()) {
        corrupt(std::string("no answer to ") + sql);
    }
    return st.int64At(0);
}

// The first query on a file is where SQLite finds out what the file is.
void classify(const Connection& c, const std::string& fullName) {
    // The plain C calls keep the result code at hand for the cases below, where Statement would
    // throw at once.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(c.handle(), "PRAGMA application_id", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) {
        return;
    }
    const std::string detail = sqlite3_errmsg(c.handle());
    // The low byte of an extended result code is its basic code: 261, a kind of busy, gives 261 &
    // 0xFF = 5, which is SQLITE_BUSY.
    if ((rc & 0xFF) == SQLITE_NOTADB) {
        fail(DBIERR_NOT_A_TABLE, "The file is not a table: its contents are of another kind", {},
             detail);
    }
    if ((rc & 0xFF) == SQLITE_CORRUPT) {
        corrupt("it is truncated or its header is overwritten", detail);
    }
    if ((rc & 0xFF) == SQLITE_BUSY) {
        fail(DBIERR_BUSY, "The table is busy: another program is writing to it", {}, detail);
    }
    fail(resultForSqlite(rc), "The table file cannot be read", {}, detail + " " + fullName);
}

// An INT32 key and a TEXT give the record columns "id INTEGER PRIMARY KEY, f1 INTEGER NOT NULL, f2
// TEXT" and an index on f1. Columns are named by position, so field names are mere data in
// zeba_fields and need no quoting in SQL.
std::string schemaSql(const RecordLayout& layout) {
    std::string sql = "CREATE TABLE zeba_fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                      " type INTEGER NOT NULL, size INTEGER NOT NULL, in_key INTEGER NOT NULL)"
                      " STRICT;\n"
                      "CREATE TABLE zeba_records(id INTEGER PRIMARY KEY";
    for (uint16_t i = 0; i < layout.fieldCount(); ++i) {
        sql += ", f" + std::to_string(i + 1) + " " + RecordLayout::sqlType(layout.field(i).type);
        if (i < layout.keyCount()) {
            sql += " NOT NULL";
        }
    }
    sql += ") STRICT;\nCREATE UNIQUE INDEX zeba_primary ON zeba_records(" +
           TableFile::columnList(layout.keyCount()) +
           ");\n"
           "CREATE TABLE zeba_locks(record INTEGER PRIMARY KEY, pid INTEGER NOT NULL,"
           " started INTEGER NOT NULL, cursor INTEGER NOT NULL) STRICT;\n";
    return sql;
}

void checkObjects(const Connection& c) {
    // Exactly our objects: a file carrying triggers or views of its own is not ours.
    std::set<std::string> objects;
    // The statistics tables that ANALYZE adds are left out. Automatic indexes do not turn up,
    // because each primary key is an INTEGER PRIMARY KEY and needs none.
    Statement st(c, "SELECT type || ' ' || name FROM sqlite_schema "
                    "WHERE name NOT LIKE 'sqlite_stat%'");
    while (st.step()) {
        objects.insert(st.textAt(0));
    }
    const std::set<std::string> expected = {"table zeba_fields", "table zeba_records",
                                            "table zeba_locks", "index zeba_primary"};
    if (objects != expected) {
        corrupt("its structure is not that of a table");
    }
}

// Compares the real record columns and index with what schemaSql makes of this layout. Column 0 is
// the id and column n belongs to field n-1 of the layout.
void checkSchema(const Connection& c, const RecordLayout& layout) {
    Statement columns(c, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('zeba_records')"
                         " ORDER BY cid");
    int index = 0;
    while (columns.step()) {
        const std::string name = columns.textAt(0);
        const std::string type = columns.textAt(1);
        if (index == 0) {
            if (name != "id" || type != "INTEGER" || columns.int64At(3) != 1) {
                corrupt("its record structure is wrong");
            }
        } else {
            // Has to come before layout.field(), which does not check its index.
            if (index > layout.fieldCount()) {
                corrupt("it has more record columns than fields");
            }
            const Field& f = layout.field(static_cast<uint16_t>(index - 1));
            const bool notNull = columns.int64At(2) != 0;
            if (name != "f" + std::to_string(index) || type != RecordLayout::sqlType(f.type) ||
                notNull != (index <= layout.keyCount())) {
                corrupt("record column " + std::to_string(index) + " does not match its field");
            }
        }
        ++index;
    }
    // The count includes the id column: three fields end at 4.
    if (index != layout.fieldCount() + 1) {
        corrupt("it has fewer record columns than fields");
    }
    Statement unique(c, "SELECT \"unique\" FROM pragma_index_list('zeba_records') "
                        "WHERE name = 'zeba_primary'");
    if (!unique.step() || unique.int64At(0) != 1) {
        corrupt("its primary index is not unique");
    }
    Statement keys(c, "SELECT name FROM pragma_index_info('zeba_primary') ORDER BY seqno");
    std::string keyColumns;
    // Joined in the form of columnList, so a wrong order of the key columns is found as well as a
    // wrong set.
    while (keys.step()) {
        keyColumns += (keyColumns.empty() ? "" : ", ") + keys.textAt(0);
    }
    if (keyColumns != TableFile::columnList(layout.keyCount())) {
        corrupt("its primary index does not match its key fields");
    }
}

RecordLayout readLayout(const Connection& c) {
    Statement st(c, "SELECT position, name, type, size, in_key FROM zeba_fields ORDER BY position");
    std::vector<Field> fields;
    uint16_t keyCount = 0;
    bool keyEnded = false;
    while (st.step()) {
        // Positions must run 1, 2, 3 without a gap. The limit is tested in the loop, so an endless
        // list is not read to its end.
        if (st.int64At(0) != static_cast<int64_t>(fields.size()) + 1 ||
            fields.size() >= RecordLayout::kMaxFields) {
            corrupt("its field list is out of order");
        }
        Field f;
        f.name = st.textAt(1);
        const int64_t type = st.int64At(2);
        const int64_t size = st.int64At(3);
        // The range is tested before the casts: a type of 65537 would otherwise be cut to 1 and
        // could pass for a known one.
        if (type < 1 || type > 0xFFFF || size < 0 || size > 0xFFFF) {
            corrupt("field " + std::to_string(fields.size() + 1) + " has an unknown type");
        }
        f.type = static_cast<uint16_t>(type);
        f.size = static_cast<uint16_t>(size);
        if (st.int64At(4) != 0) {
            // Key flags of 1, 1, 0, 1 are refused at the fourth field; a layout knows its key only
            // as a number of leading fields.
            if (keyEnded) {
                corrupt("its key fields are not the first fields");
            }
            ++keyCount;
        } else {
            keyEnded = true;
        }
        fields.push_back(std::move(f));
    }
    // The constructor reports bad fields as a wrong parameter. Here they come from the file, so
    // the failure is turned into one of damage; a list without key fields ends here too.
    try {
        return RecordLayout(std::move(fields), keyCount);
    } catch (const Failure& failure) {
        corrupt("its field list is invalid", failure.message + " " + failure.field);
    }
}

[[noreturn]] void foreignDatabase() {
    fail(DBIERR_NOT_A_TABLE, "The file is not a table: it is a database of another application");
}

void run(const Connection& c, const char* sql) {
    const int rc = sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        c.raise(rc, sql);
    }
}

// What the header of the file says, read through SQLite's own handle as SQLite itself does on
// opening, before its first query can change anything beside the file or in it: that query
// makes -wal and -shm files beside a file whose header says write-ahead log, and rolls back an
// unfinished change of another application's writer, which is that application's to do.
void checkHeader(const Connection& c, off_t fileSize) {
    // Opening the file a second time would not do: on POSIX systems, closing any descriptor of a
    // file drops all the locks this process holds on it, SQLite's included.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(c.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr) {
        fail(DBIERR_IO, "The table file cannot be read");
    }
    static constexpr char kMagic[] = "SQLite format 3"; // and its terminator: 16 bytes
    unsigned char header[100] = {};
    const size_t length = std::min<off_t>(fileSize, sizeof header);
    const int rc = file->pMethods->xRead(file, header, static_cast<int>(length), 0);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
        fail(DBIERR_IO, "The table file cannot be read", {}, sqlite3_errstr(rc));
    }
    // Of a very short file only the bytes it has are compared. Ten bytes that begin like a
    // database are reported as cut short below, ten others as a file of another kind.
    if (std::memcmp(header, kMagic, std::min<size_t>(length, sizeof kMagic)) != 0) {
        fail(DBIERR_NOT_A_TABLE, "The file is not a table: its contents are of another kind");
    }
    if (length < sizeof header) {
        corrupt("it is cut short", std::to_string(fileSize) + " bytes");
    }
    // Numbers in the header are stored with the highest byte first, whatever the machine's own
    // order.
    const auto word = [&](size_t at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
               uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
    };
    if (word(68) != static_cast<uint32_t>(TableFile::kApplicationId)) {
        foreignDatabase();
    }
    const uint32_t version = word(60);
    if (version > static_cast<uint32_t>(TableFile::kFormatVersion)) {
        fail(DBIERR_NOT_A_TABLE, "The table was made by a newer version of the program", {},
             "format " + std::to_string(version));
    }
    // Bytes 18 and 19 are the write and read versions: 1 for a rollback journal, 2 for a
    // write-ahead log. This test has to precede the one below, which would call a 2 damage.
    if (header[18] == 2 || header[19] == 2) {
        fail(DBIERR_NOT_A_TABLE,
             "The table was made by another version of the program: it keeps a write-ahead log");
    }
    // The size has 16 bits, so 65536 is stored as 1. The bytes 0x10 and 0x00 give 4096.
    const uint32_t pageSize = (uint32_t{header[16]} << 8 | header[17]) == 1
                                  ? 65536
                                  : uint32_t{header[16]} << 8 | header[17];
    const uint32_t schemaFormat = word(44);
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0. Offset 44 holds the
    // schema format, 1 to 4, and offset 56 the text encoding, where 1 is UTF-8.
    if (header[18] != 1 || header[19] != 1 || pageSize < 512 || (pageSize & (pageSize - 1)) != 0 ||
        schemaFormat < 1 || schemaFormat > 4 || (word(56) != 1 && word(56) != 0)) {
        corrupt("its header is overwritten");
    }
}

// A 31-bit hash of a value of any type, so that a sum of them over any table stays exact.
void valueHash(sqlite3_context* context, int, sqlite3_value** values) {
    // This is 64-bit FNV-1a over the type and the bytes of the value.
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](const void* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
        }
    };
    // With the type mixed in first, a text and a blob of the same bytes differ.
    const unsigned char type = static_cast<unsigned char>(sqlite3_value_type(values[0]));
    mix(&type, 1);
    // A double is hashed by its own eight bytes; sqlite3_value_blob would turn it into text first,
    // and that may round.
    if (type == SQLITE_FLOAT) {
        const double v = sqlite3_value_double(values[0]);
        mix(&v, sizeof v);
    } else if (type != SQLITE_NULL) {
        const void* bytes = sqlite3_value_blob(values[0]);
        mix(bytes, static_cast<size_t>(sqlite3_value_bytes(values[0])));
    }
    // The shift leaves the upper 64-33=31 bits, so each result is below 2^31.
    sqlite3_result_int64(context, static_cast<int64_t>(hash >> 33));
}

// Sums of the ids and keys over the records or over the index: the same unless the index lost
// or changed entries. Integers are summed modulo a prime above 2^32, which no change of a byte
// can leave alike, and so that no sum overflows.
std::string keySumsSql(const RecordLayout& layout, const char* source) {
    const auto residues = [](const std::string& column) {
        return ", sum(" + column + " % 4294967311)";
    };
    // An INT32 and a TEXT as key give "SELECT count(*), sum(id % 4294967311), sum(f1 %
    // 4294967311), sum(zeba_hash(f2)) FROM zeba_records" and then the source.
    std::string sql = "SELECT count(*)" + residues("id");
    for (uint16_t i = 0; i < layout.keyCount(); ++i) {
        const std::string column = "f" + std::to_string(i + 1);
        const uint16_t type = layout.field(i).type;
        sql += type == ZDB_FLD_TEXT || type == ZDB_FLD_DOUBLE ? ", sum(zeba_hash(" + column + "))"
                                                              : residues(column);
    }
    // NOT INDEXED makes SQLite read the records themselves. The primary index holds all the
    // columns asked for, as each entry carries the id too, so INDEXED BY is answered from the
    // index alone.
    return sql + " FROM zeba_records " + source;
}

std::vector<int64_t> keySums(const Connection& c, const std::string& sql) {
    // SQL functions belong to one connection, so each connection that sums has to register this
    // one before the query is prepared.
    if (sqlite3_create_function(c.handle(), "zeba_hash", 1,
                                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                valueHash, nullptr, nullptr) != SQLITE_OK) {
        c.raise(sqlite3_errcode(c.handle()), "check");
    }
    Statement st(c, sql);
    std::vector<int64_t> sums;
    if (st.step()) {
        for (int i = 0; i < sqlite3_column_count(st.handle()); ++i) {
            sums.push_back(st.int64At(i));
        }
    }
    return sums;
}

// The same on a connection of its own, in a thread of its own. It sees what the caller's
// connection sees: that one's read lock keeps every writer out meanwhile, and other
// connections of this process share it at once, even while a writer waits for it.
std::future<std::vector<int64_t>> keySumsApart(const std::string& fullName, std::string sql) {
    // Both strings are held by the lambda itself, because it runs on after this call has returned.
    auto sums = [fullName, sql = std::move(sql)] {
        Connection c(fullName, Connection::Mode::ReadOnly);
        return keySums(c, sql);
    };
    try {
        // Passed as a copy, so that the lambda is still whole for the second attempt if no thread
        // can be started. A deferred call runs inside get().
        return std::async(std::launch::async, sums);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, sums); // no thread to be had: in turn, then
    }
}

// What the page check found: a page that could not be read is a fault of the disk or of
// memory, not damage of the file.
[[noreturn]] void pageFault(std::string found) {
    std::replace(found.begin(), found.end(), '\n', ' ');
    static constexpr std::string_view kUnreadable = "unable to get the page. error code=";
    if (const size_t at = found.find(kUnreadable); at != std::string::npos) {
        // The number follows the marker directly: 266 gives 266 & 0xFF = 10, which is
        // SQLITE_IOERR.
        const int rc = std::atoi(found.c_str() + at + kUnreadable.size());
        if ((rc & 0xFF) == SQLITE_IOERR) {
            fail(DBIERR_IO, "The table file cannot be read", {}, found);
        }
        if ((rc & 0xFF) == SQLITE_NOMEM) {
            fail(DBIERR_NO_MEMORY, "Out of memory", {}, found);
        }
    }
    corrupt("its pages are inconsistent", found);
}

// The columns of a table of our own, as "name type notnull pk; ...".
std::string columnsOf(const Connection& c, const char* table) {
    Statement st(c, std::string("SELECT name, type, \"notnull\", pk FROM pragma_table_info('") +
                        table + "') ORDER BY cid");
    std::string columns;
    while (st.step()) {
        columns += st.textAt(0) + " " + st.textAt(1) + " " + std::to_string(st.int64At(2)) + " " +
                   std::to_string(st.int64At(3)) + "; ";
    }
    return columns;
}

// Must run before readLayout, which relies on these columns. The first column of each shows 0 for
// "not null", since an INTEGER PRIMARY KEY is declared without it.
void checkOwnTables(const Connection& c) {
    if (columnsOf(c, "zeba_fields") != "position INTEGER 0 1; name TEXT 1 0; type INTEGER 1 0; "
                                       "size INTEGER 1 0; in_key INTEGER 1 0; ") {
        corrupt("its field list is not that of a table");
    }
    if (columnsOf(c, "zeba_locks") != "record INTEGER 0 1; pid INTEGER 1 0; "
                                      "started INTEGER 1 0; cursor INTEGER 1 0; ") {
        corrupt("its lock list is not that of a table");
    }
}

int64_t fileSizeOf(const Connection& c) {
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(c.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr ||
        file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
        fail(DBIERR_IO, "The size of the table file cannot be read");
    }
    return size;
}

// Files at most this large are checked on the caller's connection alone: for them, the
// threads and connections of the key sums would cost more than they save.
constexpr int64_t kSumsApartFrom = 1 << 20;

// The checks build on each other: header before the first query, objects before their columns,
// layout before the record schema. A throw leaves the transaction open, and it ends with the
// connection, which is local to check().
TableFile::Checked checkOpenFile(const Connection& c, const std::string& fullName, off_t fileSize,
                                 const DBIFingerprint* knownClean) {
    checkHeader(c, fileSize);
    // One read transaction for the whole check: no other process can commit meanwhile, so
    // the file is the same for every query, however much it grows before and after.
    run(c, "BEGIN");
    // BEGIN alone takes no lock; this first read does, and so it is also where a busy file shows.
    classify(c, fullName);
    // Asked again although checkHeader has looked, because that read was made before the lock.
    if (scalar(c, "PRAGMA application_id") != TableFile::kApplicationId) {
        foreignDatabase();
    }
    if (scalar(c, "PRAGMA user_version") > TableFile::kFormatVersion) {
        fail(DBIERR_NOT_A_TABLE, "The table was made by a newer version of the program");
    }
    const int64_t pages = scalar(c, "PRAGMA page_count");
    const int64_t pageSize = scalar(c, "PRAGMA page_size");
    const int64_t size = fileSizeOf(c);
    // Ten pages of 4096 bytes need 40960, so a file of 36864 bytes has lost its end. A longer file
    // passes.
    if (pages * pageSize > size) {
        corrupt("it is truncated",
                std::to_string(size) + " of " + std::to_string(pages * pageSize) + " bytes");
    }
    checkObjects(c);
    checkOwnTables(c);
    // The fingerprint is taken under the read lock, so it belongs to the very contents being
    // checked.
    TableFile::Checked checked{readLayout(c), TableFile::fingerprint(c)};
    const RecordLayout& layout = checked.layout;
    checkSchema(c, layout);
    // With an equal fingerprint the page check and the key sums are skipped; the structure has
    // been checked by now in any case.
    if (knownClean != nullptr &&
        std::memcmp(knownClean, &checked.fingerprint, sizeof checked.fingerprint) == 0) {
        run(c, "COMMIT");
        return checked;
    }
    // The index must hold exactly the records' keys: the page check does not compare the two,
    // and a lookup through an index that lost or changed entries misses records or finds
    // wrong ones. In a large file both sums run beside the page check, which takes as long
    // as both.
    const bool apart = size > kSumsApartFrom;
    // A future of std::async waits for its thread when destroyed, so even a throw from here leaves
    // no thread running past the caller's read lock.
    std::future<std::vector<int64_t>> records;
    std::future<std::vector<int64_t>> index;
    if (apart) {
        records = keySumsApart(fullName, keySumsSql(layout, "NOT INDEXED"));
        index = keySumsApart(fullName, keySumsSql(layout, "INDEXED BY zeba_primary"));
    }
    std::string pageCheck;
    // The argument 1 stops the check at the first finding. An error of the query itself is kept as
    // the finding, and pageFault sorts it out below.
    try {
        Statement quick(c, "PRAGMA quick_check(1)");
        pageCheck = quick.step() ? quick.textAt(0) : "no answer";
    } catch (const Failure& failure) {
        pageCheck = failure.detail;
    }
    std::optional<Failure> failed;
    std::vector<int64_t> sums[2];
    // Both sums are collected even if the first one fails. In a small file they are only computed
    // after a good page check, as sums over damaged pages would tell nothing more.
    for (int i = 0; i < 2; ++i) {
        try {
            if (apart) {
                sums[i] = (i == 0 ? records : index).get();
            } else if (pageCheck == "ok") {
                sums[i] = keySums(
                    c, keySumsSql(layout, i == 0 ? "NOT INDEXED" : "INDEXED BY zeba_primary"));
            }
        } catch (const Failure& failure) {
            failed = failure;
        }
    }
    // The page finding comes first, because a bad page is the likelier cause when a sum has failed
    // too.
    if (pageCheck != "ok") {
        pageFault(pageCheck);
    }
    if (failed) {
        throw Failure(*failed);
    }
    // The first number is the count, so an index with 2 entries for 3 records differs there
    // already; an entry with a changed key differs in the later sums.
    if (sums[0].empty() || sums[0] != sums[1]) {
        corrupt("its primary index does not match its records");
    }
    run(c, "COMMIT");
    return checked;
}

// A rename is only sure to survive a power cut once its directory has been synced. A directory
// that cannot be opened is passed over, for the file is in place by then.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A name for a new file beside target, which no one else uses.
std::string scratchName(const std::string& target) {
    static unsigned counter = 0;
    // In process 4711 the first name for /data/orders.DB is /data/.orders.DB.new-4711-1. The same
    // directory means the same file system, which rename needs. removeDeadScratchFiles reads the
    // process id out of this form, so both must change together.
    const fs::path path(target);
    for (;;) {
        const fs::path candidate =
            path.parent_path() / ("." + path.filename().string() + ".new-" +
                                  std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            return candidate.string();
        }
    }
}

// Removes the scratch files (see scratchName) and their journals that a process killed in the
// middle of a copy or creation left in a directory. Those of a live process are its own.
void removeDeadScratchFiles(const fs::path& dir) {
    // Errors are swallowed throughout: tidying up must not make the caller's own operation fail.
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() < 2 || name[0] != '.') {
            continue;
        }
        if (name.ends_with("-journal")) {
            name.resize(name.size() - 8);
        }
        // In ".orders.DB.new-4711-1" mark is the dot of ".new-", the digits start 5 further on,
        // and dash is the hyphen behind 4711. Both numbers must be there, with nothing but digits
        // in them and no third hyphen, or the file is left alone.
        const size_t mark = name.rfind(".new-");
        const size_t dash = mark == std::string::npos ? mark : name.find('-', mark + 5);
        if (dash == std::string::npos || dash == mark + 5 || dash + 1 == name.size() ||
            name.find_first_not_of("0123456789-", mark + 5) != std::string::npos ||
            name.find('-', dash + 1) != std::string::npos) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + mark + 5, nullptr, 10);
        // Only ESRCH proves that the process is gone; a kill refused for lack of rights means that
        // it lives under another user.
        if (pid <= 0 || pid == getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
            errno != ESRCH) {
            continue;
        }
        std::error_code kind;
        if (it->is_regular_file(kind) && !it->is_symlink(kind)) {
            std::error_code removed;
            fs::remove(it->path(), removed);
        }
    }
}

void checkTargetDirectory(const std::string& target) {
    const fs::path dir = fs::path(target).parent_path();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fail(DBIERR_NO_SUCH_TABLE, "The directory of the table does not exist", {}, dir.string());
    }
    // Holds even with overwrite, since a rename cannot put a file in the place of a directory.
    if (fs::is_directory(target, ec)) {
        fail(DBIERR_TABLE_EXISTS, "A directory of that name exists");
    }
}

// Moves a finished scratch file into place; without overwrite, atomically refuses an
// existing target.
void place(const std::string& scratch, const std::string& target, bool overwrite) {
    int rc = 0;
    if (overwrite) {
        rc = ::rename(scratch.c_str(), target.c_str());
    } else {
        // The kernel tests and renames in one step, so a file that appears after refuseExisting is
        // still not overwritten. EINVAL or ENOSYS says that the file system or kernel lacks the
        // flag.
        rc = ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // The file system cannot refuse atomically; a hard link does the same job.
            rc = ::link(scratch.c_str(), target.c_str());
            if (rc == 0) {
                ::unlink(scratch.c_str());
            }
        }
    }
    // Saved at once, because the unlink below may overwrite errno.
    const int error = errno;
    if (rc != 0) {
        ::unlink(scratch.c_str());
        if (error == EEXIST) {
            fail(DBIERR_TABLE_EXISTS, "A file of that name exists already");
        }
        fail(DBIERR_IO, "The table file cannot be put in place", {}, std::strerror(error));
    }
    syncDirectory(fs::path(target).parent_path());
}

// Refuses early, before the work of building a file; place() makes the binding test. A symbolic
// link counts as existing even if it points nowhere.
void refuseExisting(const std::string& target) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) {
        fail(DBIERR_TABLE_EXISTS, "A file of that name exists already");
    }
}

// Removes a scratch file unless it was put in place.
struct ScratchGuard {
    // Set to empty by create and copy once place() has succeeded, which leaves the destructor
    // nothing to remove.
    std::string path;
    ~ScratchGuard() {
        if (!path.empty()) {
            ::unlink(path.c_str());
            ::unlink((path + "-journal").c_str());
        }
    }
};

} // namespace

// A count of 3 gives "f1, f2, f3". The text serves both as SQL and as the expected value in
// checkSchema, so its separator matters.
std::string TableFile::columnList(uint16_t count) {
    std::string list;
    for (uint16_t i = 1; i <= count; ++i) {
        list += (i > 1 ? ", f" : "f") + std::to_string(i);
    }
    return list;
}

// Device and inode tell a replaced file from the same one; size, times and change counter tell a
// changed one.
DBIFingerprint TableFile::fingerprint(const Connection& c) {
    struct stat st {};
    if (::stat(c.path().c_str(), &st) != 0) {
        fail(DBIERR_IO, "The table file cannot be reached", {}, std::strerror(errno));
    }
    // Bytes 24 to 27 of the header are SQLite's change counter, raised by transactions that change
    // the file. It shows a change that left the size alike and fell within one tick of the file
    // times.
    unsigned char counter[4] = {};
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(c.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr ||
        file->pMethods->xRead(file, counter, sizeof counter, 24) != SQLITE_OK) {
        fail(DBIERR_IO, "The table file cannot be read");
    }
    const auto nanoseconds = [](const timespec& t) {
        return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
    };
    DBIFingerprint f{};
    f.device = st.st_dev;
    f.inode = st.st_ino;
    f.size = st.st_size;
    f.modified = nanoseconds(st.st_mtim);
    f.changed = nanoseconds(st.st_ctim);
    f.changeCounter = uint32_t{counter[0]} << 24 | uint32_t{counter[1]} << 16 |
                      uint32_t{counter[2]} << 8 | uint32_t{counter[3]};
    return f;
}

// Sorts out by stat what is no regular file, then checks on a read-only connection. A second round
// follows only if the first ended with DBIERR_READ_ONLY.
TableFile::Checked TableFile::check(const std::string& fullName, const DBIFingerprint* knownClean) {
    removeDeadScratchFiles(fs::path(fullName).parent_path());
    struct stat st {};
    if (::stat(fullName.c_str(), &st) != 0) {
        // ENOTDIR means that a part of the path before the last is a file, so there can be no
        // table either.
        if (errno == ENOENT || errno == ENOTDIR) {
            fail(DBIERR_NO_SUCH_TABLE, "The table file does not exist");
        }
        fail(DBIERR_IO, "The table file cannot be reached", {}, std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        fail(DBIERR_NOT_A_TABLE, "The name is that of a directory, not of a table file");
    }
    // Found out before anything opens the name, as opening a pipe can wait for its other end.
    if (!S_ISREG(st.st_mode)) {
        fail(DBIERR_NOT_A_TABLE, "The name is that of a device or pipe, not of a table file");
    }
    // SQLite takes an empty file for a new, empty database, so it has to be refused here.
    if (st.st_size == 0) {
        fail(DBIERR_NOT_A_TABLE, "The file is empty, not a table");
    }
    if (::access(fullName.c_str(), R_OK) != 0) {
        fail(DBIERR_IO, "The table file cannot be read", {}, std::strerror(errno));
    }
    try {
        Connection reader(fullName, Connection::Mode::ReadOnly);
        return checkOpenFile(reader, fullName, st.st_size, knownClean);
    } catch (const Failure& failure) {
        if (failure.code != DBIERR_READ_ONLY) {
            throw;
        }
    }
    // A reader cannot roll back the journal that a writer killed mid-change left behind;
    // the first read of a writable connection does, and then the file is checked again.
    {
        Connection recoverer(fullName, Connection::Mode::ReadWrite);
        classify(recoverer, fullName);
    }
    ::stat(fullName.c_str(), &st);
    // The size was read anew above, since a rollback can change it and checkHeader goes by it. The
    // writable connection is closed by now, as its block has ended.
    Connection reader(fullName, Connection::Mode::ReadOnly);
    return checkOpenFile(reader, fullName, st.st_size, knownClean);
}

// Builds the whole table under a scratch name in one transaction. A failure on the way leaves an
// existing target as it was, and the guard removes the scratch file.
void TableFile::create(const std::string& fullName, const RecordLayout& layout, bool overwrite) {
    checkTargetDirectory(fullName);
    removeDeadScratchFiles(fs::path(fullName).parent_path());
    if (!overwrite) {
        refuseExisting(fullName);
    }
    ScratchGuard scratch{scratchName(fullName)};
    {
        Connection c(scratch.path, Connection::Mode::Create);
        // checkHeader refuses a file with a write-ahead log, so the journal mode is set outright.
        c.exec("PRAGMA journal_mode=DELETE");
        c.exec("BEGIN IMMEDIATE");
        c.exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        c.exec(("PRAGMA user_version=" + std::to_string(kFormatVersion)).c_str());
        c.exec(schemaSql(layout).c_str());
        Statement insert(c, "INSERT INTO zeba_fields(position, name, type, size, in_key) "
                            "VALUES (?, ?, ?, ?, ?)");
        for (uint16_t i = 0; i < layout.fieldCount(); ++i) {
            const Field& f = layout.field(i);
            // Positions start at 1, as readLayout demands.
            insert.bind(1, static_cast<int64_t>(i + 1));
            insert.bind(2, std::string_view(f.name));
            insert.bind(3, static_cast<int64_t>(f.type));
            insert.bind(4, static_cast<int64_t>(f.size));
            insert.bind(5, static_cast<int64_t>(i < layout.keyCount()));
            insert.step();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            insert.reset();
        }
        run(c, "COMMIT");
    }
    // The block above has closed the connection, so nothing has the file open when its name
    // changes.
    place(scratch.path, fullName, overwrite);
    scratch.path.clear();
}

// Copies page by page through SQLite's backup interface, which brings the application id, the
// version and the index along.
void TableFile::copy(const std::string& source, const std::string& destination, bool overwrite) {
    // Checked before anything is written, so a damaged source is refused and cannot take the place
    // of a good destination.
    check(source);
    checkTargetDirectory(destination);
    removeDeadScratchFiles(fs::path(destination).parent_path());
    if (!overwrite) {
        refuseExisting(destination);
    }
    ScratchGuard scratch{scratchName(destination)};
    {
        Connection from(source, Connection::Mode::ReadOnly);
        Connection to(scratch.path, Connection::Mode::Create);
        to.exec("PRAGMA journal_mode=DELETE");
        sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
        if (backup == nullptr) {
            to.raise(sqlite3_errcode(to.handle()), "backup");
        }
        // A writer in another process may hold the source for a moment; wait as for a write.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
        int rc = SQLITE_OK;
        do {
            // With -1 one step copies all the pages, so a single turn is normally enough. Busy and
            // locked are tried again every 20 milliseconds until the deadline; other errors end
            // the loop at once.
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
                 std::chrono::steady_clock::now() < deadline);
        // Comes before the raise, as it frees the backup and its hold on both connections. The
        // outcome is already in rc.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            // An rc of SQLITE_OK here means that time ran out with pages still to copy, which is
            // reported as busy.
            to.raise(rc == SQLITE_OK ? SQLITE_BUSY : rc, "backup");
        }
        // The copied lock rows belong to cursors on the source; nobody has the copy open yet, and
        // live holders would block its records.
        to.exec("DELETE FROM zeba_locks");
    }
    place(scratch.path, destination, overwrite);
    scratch.path.clear();
}

} // namespace zeba::engine
