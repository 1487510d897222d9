// The engine against plain SQLite on the same 60,000-record log: a full scan, key lookups,
// durable single-record changes and whole user actions (with the commits and fsyncs each
// costs), inserts inside a transaction as an import makes them; and the open of sample logs
// of 60,000 and 600,000 records with the whole check and by a known-clean fingerprint. Prints
// the ratios at the end.
//   engine_bench [benchmark options]; ZEBA_BENCH_DIR chooses where the table lies (default:
//   the working directory, so that durable writes meet a real disk).
#include "log/core/log_layout.h"
#include "tests/engine/fault_vfs.h"
#include "zeba_engine.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRecords = 60000;
// Day 729000 expressed in milliseconds. The LL suffix matters, since the product,
// 62,985,600,000,000, does not fit in 32 bits.
constexpr DBITIMESTAMP kFirstKey = 729000LL * 86400000;

// What the log reads out of each record.
struct LogRecord {
    DBITIMESTAMP stamp;
    int16_t level;
    // Room for 40 bytes and the terminator; copyText cuts longer text to fit, going by the size of
    // this array.
    char name[41];
    int16_t grams;
    int16_t kcal;
    double fat;
    double carb;
    double protein;
    char vitae[256];
};

// Keys of the filled records lie one second apart and rise with i, so any index below kRecords
// names a record that fill() wrote: keyOf(0) is kFirstKey and keyOf(3) is kFirstKey + 3000.
DBITIMESTAMP keyOf(int i) {
    return kFirstKey + static_cast<DBITIMESTAMP>(i) * 1000;
}

// Ends the program on failure. It serves setup and transaction steps, without which later figures
// would mean nothing; failures inside most timed loops go to SkipWithError instead, which spoils
// only that benchmark.
void check(DBIResult result, const char* what) {
    if (result != DBIERR_NONE) {
        std::fprintf(stderr, "%s failed: %04x\n", what, result);
        std::exit(1);
    }
}

// Three codes count as success because the helper serves open and prepare, which return SQLITE_OK,
// as well as step, which returns SQLITE_ROW or SQLITE_DONE.
void checkSqlite(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s failed: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The table, the engine's cursor on it and a plain SQLite connection to the same file.
struct Fixture {
    fs::path dir;
    std::string table;
    hDBIDb db = nullptr;
    hDBICur cursor = nullptr;
    sqlite3* plain = nullptr;
    // One record buffer shared by all the engine benchmarks. Its contents survive from one call to
    // the next, so code that builds a new record has to clear it with DbiInitRecord first.
    std::vector<uint8_t> record;

    // The order matters: the engine creates the table, fill() writes the rows through a connection
    // of its own and closes it, and only then are the lasting cursor and the plain connection
    // opened on the finished file.
    Fixture() {
        const char* base = std::getenv("ZEBA_BENCH_DIR");
        std::string pattern = (fs::path(base ? base : ".") / "zeba-engine-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string,
        // and afterwards it holds the real directory name.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        // Made absolute and free of symbolic links, so that the engine, SQLite and the log-making
        // command all use the same full path.
        dir = fs::canonical(pattern);
        table = (dir / "FEATEN.DB").string();
        check(DbiInit(nullptr), "DbiInit");
        check(DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &db),
              "DbiOpenDatabase");
        check(DbiCreateTable(db, 0, table.c_str(), "PARADOX", kLogFieldCount, kLogFields,
                             kLogKeyFields),
              "DbiCreateTable");
        fill();
        check(DbiOpenTable(db, table.c_str(), "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 1, 1,
                           &cursor),
              "DbiOpenTable");
        DbiCursorProps props{};
        check(DbiGetCursorProps(cursor, &props), "DbiGetCursorProps");
        // The size comes from the cursor, not from LogRecord: the buffer holds the engine's own
        // record layout, which is read and written through DbiGetField and DbiPutField.
        record.resize(props.recordBufferSize);
        checkSqlite(sqlite3_open_v2(table.c_str(), &plain, SQLITE_OPEN_READWRITE, nullptr), plain,
                    "open");
        // The setting belongs to this connection only. It makes each plain commit wait for the
        // disk, so that the durable comparisons do not set synced engine writes against unsynced
        // ones.
        sqlite3_exec(plain, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    }

    // Both handles to the table are closed before the directory goes. The error_code form of
    // remove_all is used because an exception leaving a destructor would end the program.
    ~Fixture() {
        sqlite3_close(plain);
        DbiCloseCursor(&cursor);
        DbiCloseDatabase(&db);
        DbiExit();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The rows go in through SQLite in one transaction: 60,000 durable single inserts would
    // take minutes and measure nothing new.
    void fill() const {
        sqlite3* s = nullptr;
        checkSqlite(sqlite3_open_v2(table.c_str(), &s, SQLITE_OPEN_READWRITE, nullptr), s, "open");
        sqlite3_exec(s, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        checkSqlite(sqlite3_prepare_v2(s,
                                       "INSERT INTO zeba_records(f1, f2, f3, f4, f5, f6, f7, f8, "
                                       "f9) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                       -1, &insert, nullptr),
                    s, "prepare");
        // A fixed seed gives the same names and amounts in every run, so results from different
        // runs rest on the same data.
        std::mt19937 random(42);
        const std::string vitae = "B1 0.12,C 25,FE 1.4,CA 120,";
        for (int i = 0; i < kRecords; ++i) {
            const std::string name = "Food number " + std::to_string(random() % 5000);
            sqlite3_bind_int64(insert, 1, keyOf(i));
            // Every tenth record gets level 0 and the others 32767, so 6,000 of the 60,000 have
            // level 0.
            sqlite3_bind_int(insert, 2, i % 10 == 0 ? 0 : 32767);
            // SQLITE_TRANSIENT makes SQLite copy the name, which is destroyed at the end of each
            // round; vitae outlives the statement, so SQLITE_STATIC saves the copy.
            sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 4, static_cast<int>(random() % 500));
            sqlite3_bind_int(insert, 5, static_cast<int>(random() % 900));
            // Gives 0.0 to 99.9 in steps of a tenth; a draw of 1234 becomes 234 and then 23.4.
            sqlite3_bind_double(insert, 6, (random() % 1000) / 10.0);
            sqlite3_bind_double(insert, 7, (random() % 1000) / 10.0);
            sqlite3_bind_double(insert, 8, (random() % 1000) / 10.0);
            sqlite3_bind_text(insert, 9, vitae.c_str(), -1, SQLITE_STATIC);
            checkSqlite(sqlite3_step(insert), s, "insert");
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert);
        }
        // Finalized before the close below, because sqlite3_close refuses to close a connection
        // that still has statements.
        sqlite3_finalize(insert);
        sqlite3_exec(s, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(s);
    }
};

// Built on the first call, which comes from a running benchmark and so after main has called
// fault_vfs::install. Later calls share the same table, so changes made by one benchmark are seen
// by those that follow.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Engine fields are numbered from 1, while readRow counts columns from 0. Both fill the same nine
// members, so that the two sides of a comparison do equal work on each record.
void readRecord(hDBICur cursor, const uint8_t* record, LogRecord& out) {
    DbiGetField(cursor, 1, record, &out.stamp, nullptr);
    DbiGetField(cursor, 2, record, &out.level, nullptr);
    DbiGetField(cursor, 3, record, out.name, nullptr);
    DbiGetField(cursor, 4, record, &out.grams, nullptr);
    DbiGetField(cursor, 5, record, &out.kcal, nullptr);
    DbiGetField(cursor, 6, record, &out.fat, nullptr);
    DbiGetField(cursor, 7, record, &out.carb, nullptr);
    DbiGetField(cursor, 8, record, &out.protein, nullptr);
    DbiGetField(cursor, 9, record, out.vitae, nullptr);
}

void copyText(sqlite3_stmt* st, int column, char* out, size_t size) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    // The text is fetched before its length, the order SQLite asks for, since fetching may convert
    // the value. A NULL column gives n = 0 and so an empty string; 50 bytes for a 41-byte buffer
    // give n = 40, with the terminator at out[40].
    const size_t n = text ? std::min<size_t>(sqlite3_column_bytes(st, column), size - 1) : 0;
    if (n > 0) {
        std::memcpy(out, text, n);
    }
    out[n] = '\0';
}

// Columns are taken by position, so a query used with this must select f1 to f9 in that order. The
// texts are copied, because SQLite's pointers end with the next step or reset.
void readRow(sqlite3_stmt* st, LogRecord& out) {
    out.stamp = sqlite3_column_int64(st, 0);
    out.level = static_cast<int16_t>(sqlite3_column_int(st, 1));
    copyText(st, 2, out.name, sizeof out.name);
    out.grams = static_cast<int16_t>(sqlite3_column_int(st, 3));
    out.kcal = static_cast<int16_t>(sqlite3_column_int(st, 4));
    out.fat = sqlite3_column_double(st, 5);
    out.carb = sqlite3_column_double(st, 6);
    out.protein = sqlite3_column_double(st, 7);
    copyText(st, 8, out.vitae, sizeof out.vitae);
}

void BM_ScanEngine(benchmark::State& state) {
    Fixture& f = fixture();
    LogRecord out{};
    for (auto _ : state) {
        int count = 0;
        DbiSetToBegin(f.cursor);
        // The loop ends on any result other than success, an error as well as the end of the
        // table, and the count check below tells a full scan from one cut short.
        while (DbiGetNextRecord(f.cursor, dbiNOLOCK, f.record.data(), nullptr) == DBIERR_NONE) {
            readRecord(f.cursor, f.record.data(), out);
            ++count;
        }
        benchmark::DoNotOptimize(out);
        if (count != kRecords) {
            state.SkipWithError("wrong record count");
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ScanSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    // Ordered by the key to visit the records in the same order as the engine's cursor. It is
    // prepared once outside the loop, so parsing is not part of the scan time.
    sqlite3_prepare_v2(f.plain,
                       "SELECT f1, f2, f3, f4, f5, f6, f7, f8, f9 FROM zeba_records ORDER BY f1",
                       -1, &st, nullptr);
    LogRecord out{};
    for (auto _ : state) {
        int count = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            readRow(st, out);
            ++count;
        }
        // Rewinds the query; the next round then starts again at the first row.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(out);
        if (count != kRecords) {
            state.SkipWithError("wrong record count");
        }
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_LookupEngine(benchmark::State& state) {
    Fixture& f = fixture();
    // The same seed as in BM_LookupSqlite, with one draw per round in both, so the two sides look
    // up the same sequence of keys.
    std::mt19937 random(1);
    LogRecord out{};
    for (auto _ : state) {
        const DBITIMESTAMP key = keyOf(static_cast<int>(random() % kRecords));
        // The key travels in field 1 of the shared buffer, and the lookup is given that buffer
        // both as the source of the key and as the place for the record it finds.
        DbiPutField(f.cursor, 1, f.record.data(), &key);
        if (DbiGetRecordForKey(f.cursor, 0, 0, 0, f.record.data(), f.record.data()) !=
            DBIERR_NONE) {
            state.SkipWithError("key not found");
        }
        readRecord(f.cursor, f.record.data(), out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LookupSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain,
                       "SELECT f1, f2, f3, f4, f5, f6, f7, f8, f9 FROM zeba_records WHERE f1 = ?",
                       -1, &st, nullptr);
    std::mt19937 random(1);
    LogRecord out{};
    for (auto _ : state) {
        sqlite3_bind_int64(st, 1, keyOf(static_cast<int>(random() % kRecords)));
        if (sqlite3_step(st) != SQLITE_ROW) {
            state.SkipWithError("key not found");
        }
        readRow(st, out);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(out);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

// New keys lie after all others, one millisecond apart, as the log adds entries.
DBITIMESTAMP g_nextKey = keyOf(kRecords) + 1;

void BM_InsertEngine(benchmark::State& state) {
    Fixture& f = fixture();
    const int16_t grams = 100;
    // Reset after fixture() has run, so that the commits and syncs of building the table are not
    // counted as those of the inserts.
    fault_vfs::resetCounts();
    for (auto _ : state) {
        // The counter is global and never set back: the library may call this function several
        // times while settling the number of iterations, and other insert benchmarks share the
        // table, so a restarted counter would repeat keys.
        const DBITIMESTAMP key = g_nextKey++;
        // Clears what the previous record left in the buffer; only fields 1, 3 and 4 are set
        // afterwards.
        DbiInitRecord(f.cursor, f.record.data());
        DbiPutField(f.cursor, 1, f.record.data(), &key);
        DbiPutField(f.cursor, 3, f.record.data(), "Porridge oats");
        DbiPutField(f.cursor, 4, f.record.data(), &grams);
        if (DbiInsertRecord(f.cursor, dbiNOLOCK, f.record.data()) != DBIERR_NONE) {
            state.SkipWithError("insert failed");
        }
    }
    const double n = static_cast<double>(state.iterations());
    // The counts cover the whole loop, so they are divided to give the cost of one insert: 500
    // commits in 500 rounds show as 1.
    state.counters["commits"] = static_cast<double>(fault_vfs::counts().commits) / n;
    state.counters["fsyncs"] = static_cast<double>(fault_vfs::counts().syncs) / n;
    state.SetItemsProcessed(state.iterations());
}

void BM_InsertSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain, "INSERT INTO zeba_records(f1, f3, f4) VALUES (?, ?, ?)", -1, &st,
                       nullptr);
    fault_vfs::resetCounts();
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at once instead of at the first write. With the COMMIT
        // below, each round is one durable transaction of a single insert.
        sqlite3_exec(f.plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(st, 1, g_nextKey++);
        sqlite3_bind_text(st, 2, "Porridge oats", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, 100);
        if (sqlite3_step(st) != SQLITE_DONE) {
            state.SkipWithError("insert failed");
        }
        sqlite3_reset(st);
        sqlite3_exec(f.plain, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    const double n = static_cast<double>(state.iterations());
    state.counters["commits"] = static_cast<double>(fault_vfs::counts().commits) / n;
    state.counters["fsyncs"] = static_cast<double>(fault_vfs::counts().syncs) / n;
    state.SetItemsProcessed(state.iterations());
}

// Look a record up and replace it, as the log saves a changed total.
void BM_ModifyEngine(benchmark::State& state) {
    Fixture& f = fixture();
    std::mt19937 random(2);
    for (auto _ : state) {
        const DBITIMESTAMP key = keyOf(static_cast<int>(random() % kRecords));
        DbiPutField(f.cursor, 1, f.record.data(), &key);
        // Besides filling the buffer, the lookup makes this the cursor's current record, which is
        // the one DbiModifyRecord replaces. The whole record has to be read first, since only
        // field 5 is changed before it is written back.
        DbiGetRecordForKey(f.cursor, 0, 0, 0, f.record.data(), f.record.data());
        const int16_t kcal = static_cast<int16_t>(random() % 900);
        DbiPutField(f.cursor, 5, f.record.data(), &kcal);
        if (DbiModifyRecord(f.cursor, f.record.data(), 0) != DBIERR_NONE) {
            state.SkipWithError("modify failed");
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole save of an existing record: lookup, lock, modify, release.
void BM_SaveLockedEngine(benchmark::State& state) {
    Fixture& f = fixture();
    std::mt19937 random(3);
    for (auto _ : state) {
        const DBITIMESTAMP key = keyOf(static_cast<int>(random() % kRecords));
        DbiPutField(f.cursor, 1, f.record.data(), &key);
        // No buffer is passed for the record, so this call only positions the cursor. The record
        // is read by the next call, together with taking the write lock, so the values written
        // back are those read under the lock.
        DbiGetRecordForKey(f.cursor, 0, 0, 0, f.record.data(), nullptr);
        DbiGetRecord(f.cursor, dbiWRITELOCK, f.record.data(), nullptr);
        const int16_t kcal = static_cast<int16_t>(random() % 900);
        DbiPutField(f.cursor, 5, f.record.data(), &kcal);
        if (DbiModifyRecord(f.cursor, f.record.data(), 0) != DBIERR_NONE ||
            DbiRelRecordLock(f.cursor, 0) != DBIERR_NONE) {
            state.SkipWithError("save failed");
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ModifySqlite(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.plain, "UPDATE zeba_records SET f5 = ? WHERE f1 = ?", -1, &st, nullptr);
    std::mt19937 random(2);
    for (auto _ : state) {
        sqlite3_exec(f.plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // The key is drawn before the new value, as in BM_ModifyEngine, and with the same seed;
        // swapping these two binds would make the two sides update different records.
        sqlite3_bind_int64(st, 2, keyOf(static_cast<int>(random() % kRecords)));
        sqlite3_bind_int(st, 1, static_cast<int>(random() % 900));
        if (sqlite3_step(st) != SQLITE_DONE) {
            state.SkipWithError("update failed");
        }
        sqlite3_reset(st);
        sqlite3_exec(f.plain, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

// A whole record replaced, as DbiModifyRecord does.
void BM_ModifySqliteWholeRecord(benchmark::State& state) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    // Numbered parameters let one bound key serve both the SET and the WHERE, so the record keeps
    // its key while all nine columns are written.
    sqlite3_prepare_v2(f.plain,
                       "UPDATE zeba_records SET f1 = ?1, f2 = ?2, f3 = ?3, f4 = ?4, f5 = ?5, "
                       "f6 = ?6, f7 = ?7, f8 = ?8, f9 = ?9 WHERE f1 = ?1",
                       -1, &st, nullptr);
    std::mt19937 random(2);
    for (auto _ : state) {
        sqlite3_exec(f.plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(st, 1, keyOf(static_cast<int>(random() % kRecords)));
        sqlite3_bind_int(st, 2, 32767);
        sqlite3_bind_text(st, 3, "Food number 12", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 4, 100);
        sqlite3_bind_int(st, 5, static_cast<int>(random() % 900));
        sqlite3_bind_double(st, 6, 1.5);
        sqlite3_bind_double(st, 7, 2.5);
        sqlite3_bind_double(st, 8, 3.5);
        sqlite3_bind_text(st, 9, "B1 0.12,C 25,FE 1.4,CA 120,", -1, SQLITE_STATIC);
        if (sqlite3_step(st) != SQLITE_DONE) {
            state.SkipWithError("update failed");
        }
        sqlite3_reset(st);
        sqlite3_exec(f.plain, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

// A user action of the log as separate operations, or in one transaction: an entry added (or
// deleted) and the totals of its two ancestors saved, each a lookup, lock, modify, release.
// The ancestors are the first records; deleted entries come from the records after them.
constexpr int kAncestors = 100;
// Global for the same reason as g_nextKey: a record can be deleted only once. Indexes 100 to
// 59,999 provide 59,900 deletes for the two delete benchmarks together, and the 100 ancestors are
// left in place for saveAncestor.
int g_nextDeleted = kAncestors;

// Each step depends on the one before, so the chain stops at the first failure: the lookup sets
// the current record, the locked read fills the buffer, and only then is field 5 replaced and the
// record written.
bool saveAncestor(Fixture& f, DBITIMESTAMP key, int16_t kcal) {
    DbiPutField(f.cursor, 1, f.record.data(), &key);
    return DbiGetRecordForKey(f.cursor, 0, 0, 0, f.record.data(), nullptr) == DBIERR_NONE &&
           DbiGetRecord(f.cursor, dbiWRITELOCK, f.record.data(), nullptr) == DBIERR_NONE &&
           DbiPutField(f.cursor, 5, f.record.data(), &kcal) == DBIERR_NONE &&
           DbiModifyRecord(f.cursor, f.record.data(), 0) == DBIERR_NONE &&
           DbiRelRecordLock(f.cursor, 0) == DBIERR_NONE;
}

bool addEntry(Fixture& f, std::mt19937& random) {
    const DBITIMESTAMP key = g_nextKey++;
    const int16_t grams = 100;
    DbiInitRecord(f.cursor, f.record.data());
    DbiPutField(f.cursor, 1, f.record.data(), &key);
    DbiPutField(f.cursor, 3, f.record.data(), "Porridge oats");
    DbiPutField(f.cursor, 4, f.record.data(), &grams);
    const int16_t kcal = static_cast<int16_t>(random() % 900);
    // The insert comes first, since saveAncestor reuses the same buffer and would overwrite the
    // new entry. The two ancestors are drawn independently, so they may turn out to be the same
    // record, which is then saved twice.
    return DbiInsertRecord(f.cursor, dbiNOLOCK, f.record.data()) == DBIERR_NONE &&
           saveAncestor(f, keyOf(static_cast<int>(random() % kAncestors)), kcal) &&
           saveAncestor(f, keyOf(static_cast<int>(random() % kAncestors)), kcal);
}

bool deleteEntry(Fixture& f, std::mt19937& random) {
    const DBITIMESTAMP key = keyOf(g_nextDeleted++);
    DbiPutField(f.cursor, 1, f.record.data(), &key);
    const int16_t kcal = static_cast<int16_t>(random() % 900);
    // The lookup places the cursor on the entry, and DbiDeleteRecord removes whatever record is
    // current.
    return DbiGetRecordForKey(f.cursor, 0, 0, 0, f.record.data(), nullptr) == DBIERR_NONE &&
           DbiDeleteRecord(f.cursor, nullptr) == DBIERR_NONE &&
           saveAncestor(f, keyOf(static_cast<int>(random() % kAncestors)), kcal) &&
           saveAncestor(f, keyOf(static_cast<int>(random() % kAncestors)), kcal);
}

// Runs one whole action per round, either with each write standing alone or with all three between
// DbiBeginTran and DbiEndTran. The counters are averages per action, so the two forms can be
// compared directly in commits and syncs.
template <bool (*Action)(Fixture&, std::mt19937&)>
void BM_Action(benchmark::State& state, bool inTransaction) {
    Fixture& f = fixture();
    std::mt19937 random(5);
    fault_vfs::resetCounts();
    for (auto _ : state) {
        hDBIXact xact = nullptr;
        // Without a transaction the test stops at inTransaction, so DbiBeginTran is not called and
        // xact stays null.
        if (inTransaction && DbiBeginTran(f.cursor, &xact) != DBIERR_NONE) {
            state.SkipWithError("begin failed");
            break;
        }
        if (!Action(f, random)) {
            state.SkipWithError("action failed");
            break;
        }
        if (inTransaction && DbiEndTran(f.cursor, xact, xendCOMMIT) != DBIERR_NONE) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    const fault_vfs::Counts counts = fault_vfs::counts();
    const double n = static_cast<double>(state.iterations());
    state.counters["commits"] = static_cast<double>(counts.commits) / n;
    state.counters["fsyncs"] = static_cast<double>(counts.syncs) / n;
}

// These wrappers give each case a plain function name, which is what printRatio uses to find its
// time.
void BM_AddEntryEngine(benchmark::State& state) {
    BM_Action<addEntry>(state, false);
}
void BM_AddEntryEngineTransaction(benchmark::State& state) {
    BM_Action<addEntry>(state, true);
}
void BM_DeleteEntryEngine(benchmark::State& state) {
    BM_Action<deleteEntry>(state, false);
}
void BM_DeleteEntryEngineTransaction(benchmark::State& state) {
    BM_Action<deleteEntry>(state, true);
}

// Opening checks the whole file (its pages and its structure) before anything is read.
void BM_OpenTable(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // A second cursor on the fixture's table, whose own cursor stays open throughout. It is
        // closed in the same round, so the time covers both opening and closing.
        hDBICur cursor = nullptr;
        if (DbiOpenTable(f.db, f.table.c_str(), "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 1,
                         1, &cursor) != DBIERR_NONE) {
            state.SkipWithError("open failed");
        }
        DbiCloseCursor(&cursor);
    }
}

// Inserts inside one transaction, as an import makes them: what each costs beside the commit.
// The transaction is committed every kBatch inserts, outside the timing.
constexpr int kBatch = 2000;

void BM_InsertEngineInTransaction(benchmark::State& state) {
    Fixture& f = fixture();
    const int16_t grams = 100;
    hDBIXact xact = nullptr;
    int inBatch = 0;
    // Opened before timing starts, so the loop always runs inside a transaction and the first
    // insert does not pay for the begin.
    check(DbiBeginTran(f.cursor, &xact), "DbiBeginTran");
    for (auto _ : state) {
        const DBITIMESTAMP key = g_nextKey++;
        DbiInitRecord(f.cursor, f.record.data());
        DbiPutField(f.cursor, 1, f.record.data(), &key);
        DbiPutField(f.cursor, 3, f.record.data(), "Porridge oats");
        DbiPutField(f.cursor, 4, f.record.data(), &grams);
        if (DbiInsertRecord(f.cursor, dbiNOLOCK, f.record.data()) != DBIERR_NONE) {
            state.SkipWithError("insert failed");
            break;
        }
        // Keeps a transaction to 2,000 inserts however many rounds the library chooses: 5,000
        // rounds commit after 2,000 and 4,000, and the last 1,000 are committed after the loop.
        if (++inBatch == kBatch) {
            state.PauseTiming();
            check(DbiEndTran(f.cursor, xact, xendCOMMIT), "DbiEndTran");
            check(DbiBeginTran(f.cursor, &xact), "DbiBeginTran");
            inBatch = 0;
            state.ResumeTiming();
        }
    }
    // Also reached when an insert fails and the loop breaks. The cursor is shared, so a
    // transaction left open here would take in the writes of later benchmarks.
    check(DbiEndTran(f.cursor, xact, xendCOMMIT), "DbiEndTran");
    state.SetItemsProcessed(state.iterations());
}

// The same in plain SQLite: each insert alone, inside a savepoint whose two statements are
// parsed for every insert (as the engine did), or prepared once.
enum class Savepoint { None, Parsed, Prepared };

// The three modes differ only in what surrounds the insert, so the difference from Savepoint::None
// is the price of a savepoint, and the difference between the other two is the price of parsing
// its statements.
void BM_InsertSqliteInTransaction(benchmark::State& state, Savepoint savepoint) {
    Fixture& f = fixture();
    sqlite3_stmt* st = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* release = nullptr;
    sqlite3_prepare_v2(f.plain, "INSERT INTO zeba_records(f1, f3, f4) VALUES (?, ?, ?)", -1, &st,
                       nullptr);
    sqlite3_prepare_v2(f.plain, "SAVEPOINT s", -1, &begin, nullptr);
    sqlite3_prepare_v2(f.plain, "RELEASE s", -1, &release, nullptr);
    // The reset readies the statement to run again in the next round.
    const auto run = [](sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    };
    int inBatch = 0;
    sqlite3_exec(f.plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        if (savepoint == Savepoint::Parsed) {
            // sqlite3_exec parses its text on every call, which is the cost this mode is meant to
            // show.
            sqlite3_exec(f.plain, "SAVEPOINT s", nullptr, nullptr, nullptr);
        } else if (savepoint == Savepoint::Prepared) {
            run(begin);
        }
        sqlite3_bind_int64(st, 1, g_nextKey++);
        sqlite3_bind_text(st, 2, "Porridge oats", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, 100);
        if (sqlite3_step(st) != SQLITE_DONE) {
            state.SkipWithError("insert failed");
            break;
        }
        // The insert is reset before the savepoint is released and before the batch is committed,
        // so no statement is still active at either point.
        sqlite3_reset(st);
        if (savepoint == Savepoint::Parsed) {
            sqlite3_exec(f.plain, "RELEASE s", nullptr, nullptr, nullptr);
        } else if (savepoint == Savepoint::Prepared) {
            run(release);
        }
        if (++inBatch == kBatch) {
            state.PauseTiming();
            // One call runs both statements, so the next round is inside a fresh transaction
            // again, as the loop expects.
            sqlite3_exec(f.plain, "COMMIT; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            inBatch = 0;
            state.ResumeTiming();
        }
    }
    sqlite3_exec(f.plain, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    sqlite3_finalize(begin);
    sqlite3_finalize(release);
    state.SetItemsProcessed(state.iterations());
}

void BM_InsertSqliteInTransactionNoSavepoint(benchmark::State& state) {
    BM_InsertSqliteInTransaction(state, Savepoint::None);
}
void BM_InsertSqliteInTransactionSavepointParsed(benchmark::State& state) {
    BM_InsertSqliteInTransaction(state, Savepoint::Parsed);
}
void BM_InsertSqliteInTransactionSavepointPrepared(benchmark::State& state) {
    BM_InsertSqliteInTransaction(state, Savepoint::Prepared);
}

// Sample logs of the tool, made once beside the fixture's table.
const std::string& sampleLog(int64_t records) {
    static std::map<int64_t, std::string> made;
    // Indexing adds an empty name on first use, which marks a log still to be made. The returned
    // reference stays good when other sizes are added, because std::map does not move its
    // elements.
    std::string& name = made[records];
    if (name.empty()) {
        name = (fixture().dir / ("LOG" + std::to_string(records) + ".DB")).string();
        // Ten years of 60,000 records; larger logs keep about as many records a day.
        const int64_t days = 3650 * std::max<int64_t>(1, records / 60000);
        // For 60,000 records the tool is given 2006, 3650 and 60000, and for 600,000 it is given
        // 1916, 36500 and 600000. Fewer than 60,000 records would still be spread over 3650 days.
        const std::string command = std::string(ZEBA_MAKE_LOG) + " '" + name + "' " +
                                    std::to_string(2016 - days / 365) + " " + std::to_string(days) +
                                    " " + std::to_string(records) + " >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "%s failed\n", command.c_str());
            std::exit(1);
        }
    }
    return name;
}

// Opens the log through DbiOpenTable, with its whole check, and takes the fingerprint from that
// cursor. BM_OpenLog calls this before its loop, so neither the check nor the making of the log is
// timed.
DBIFingerprint cleanFingerprint(const std::string& table) {
    hDBICur cursor = nullptr;
    check(DbiOpenTable(fixture().db, table.c_str(), "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED,
                       1, 1, &cursor),
          "DbiOpenTable");
    DBIFingerprint f{};
    check(DbiGetTableFingerprint(cursor, &f), "DbiGetTableFingerprint");
    DbiCloseCursor(&cursor);
    return f;
}

// The open of a sample log as the program opens its log (read-write), checked whole or
// known clean by the fingerprint of its last check.
void BM_OpenLog(benchmark::State& state, bool known) {
    const std::string& table = sampleLog(state.range(0));
    // Taken in both modes, so that each starts after the same preparation; the loop itself only
    // opens and closes the log.
    const DBIFingerprint clean = cleanFingerprint(table);
    for (auto _ : state) {
        hDBICur cursor = nullptr;
        // A null fingerprint is how the checked mode tells the engine that nothing is known about
        // the file.
        if (DbiOpenTableKnown(fixture().db, table.c_str(), "PARADOX", dbiREADWRITE, dbiOPENSHARED,
                              known ? &clean : nullptr, &cursor) != DBIERR_NONE) {
            state.SkipWithError("open failed");
            break;
        }
        DbiCloseCursor(&cursor);
    }
}

void BM_OpenLogChecked(benchmark::State& state) {
    BM_OpenLog(state, false);
}
void BM_OpenLogKnownClean(benchmark::State& state) {
    BM_OpenLog(state, true);
}

// Registration order is running order and matters here. The scans expect exactly kRecords records,
// so they come before the inserts and deletes; the lookups and modifies draw on all the filled
// keys, so they come before the deletes.
BENCHMARK(BM_ScanEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupSqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);
// Durable writes spend much of their time waiting for the disk, which processor time leaves out,
// so the real clock decides how many rounds are run.
BENCHMARK(BM_InsertEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertSqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModifyEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveLockedEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModifySqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModifySqliteWholeRecord)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddEntryEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddEntryEngineTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteEntryEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteEntryEngineTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertEngineInTransaction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertSqliteInTransactionNoSavepoint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertSqliteInTransactionSavepointParsed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertSqliteInTransactionSavepointPrepared)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenLogChecked)->Arg(60000)->Arg(600000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenLogKnownClean)
    ->Arg(60000)
    ->Arg(600000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Keeps each benchmark's time per iteration for the ratios: the median when the runs are
// repeated (--benchmark_repetitions), otherwise the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints the counters, such as commits and fsyncs, in columns of their own; naming this one
    // option also leaves colour off.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Built from the function name and arguments alone, because the full run name also
            // carries suffixes such as "/real_time". The result is a key like
            // "BM_OpenLogChecked/60000", as main passes it to printRatio.
            const std::string name =
                run.run_name.function_name +
                (run.run_name.args.empty() ? std::string() : "/" + run.run_name.args);
            // Failed runs leave no time behind, so their ratios are dropped, and a count of zero
            // must not reach the division below.
            if (run.error_occurred || run.iterations == 0) {
                continue;
            }
            const double perIteration = run.real_accumulated_time / run.iterations;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // The adjusted time is in the benchmark's display unit, so dividing by the
                // multiplier brings it back to seconds, the unit used in `times`: 5 ms / 1000 =
                // 0.005.
                medians[name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            } else if (run.run_type == Run::RT_Iteration) {
                // With repetitions each run overwrites the last, but time() then prefers the
                // median.
                times[name] = perIteration;
            }
        }
        // The base class still prints the usual table; without this call only the ratios would
        // appear.
        ConsoleReporter::ReportRuns(runs);
    }
    // Returns seconds per iteration, or 0 for a benchmark that was filtered out or failed, which
    // printRatio takes as a reason to print nothing.
    double time(const std::string& name) const {
        if (const auto m = medians.find(name); m != medians.end()) {
            return m->second;
        }
        const auto t = times.find(name);
        return t == times.end() ? 0 : t->second;
    }

private:
    std::map<std::string, double> times;
    std::map<std::string, double> medians;
};

// Times arrive in seconds and are printed in microseconds: 0.002 against 0.001 prints 2000 us,
// 1000 us and ratio 2.00, so a figure above 1 means the first benchmark is the slower one.
void printRatio(const RatioReporter& r, const char* what, const char* engine, const char* plain) {
    const double e = r.time(engine);
    const double p = r.time(plain);
    if (e <= 0 || p <= 0) {
        return;
    }
    std::printf("%-42s engine %10.3f us, SQLite %10.3f us, ratio %.2f\n", what, e * 1e6, p * 1e6,
                e / p);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the options it knows, so anything left is a mistake, and the program
    // stops before a directory or table is made.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Counts the syncs and commits of the engine's connections and of plain SQLite alike.
    fault_vfs::install();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nEngine against plain SQLite (%d records):\n", kRecords);
    printRatio(reporter, "full scan, 9 fields per record", "BM_ScanEngine", "BM_ScanSqlite");
    printRatio(reporter, "primary-key lookup", "BM_LookupEngine", "BM_LookupSqlite");
    printRatio(reporter, "durable insert", "BM_InsertEngine", "BM_InsertSqlite");
    printRatio(reporter, "durable modify, one column", "BM_ModifyEngine", "BM_ModifySqlite");
    printRatio(reporter, "durable modify, whole record", "BM_ModifyEngine",
               "BM_ModifySqliteWholeRecord");
    printRatio(reporter, "save: lookup, lock, modify, release", "BM_SaveLockedEngine",
               "BM_ModifySqlite");
    // A whole action of three writes is set against one plain insert, so the ratio reads as the
    // number of durable SQLite inserts the action costs; 3.00 would equal three of them.
    printRatio(reporter, "add entry + 2 ancestors, separately", "BM_AddEntryEngine",
               "BM_InsertSqlite");
    printRatio(reporter, "add entry + 2 ancestors, transaction", "BM_AddEntryEngineTransaction",
               "BM_InsertSqlite");
    printRatio(reporter, "delete entry + 2 ancestors, separately", "BM_DeleteEntryEngine",
               "BM_InsertSqlite");
    printRatio(reporter, "delete entry + 2 ancestors, transaction",
               "BM_DeleteEntryEngineTransaction", "BM_InsertSqlite");
    printRatio(reporter, "insert in a transaction", "BM_InsertEngineInTransaction",
               "BM_InsertSqliteInTransactionNoSavepoint");
    // Both sides are plain SQLite here and in the next call, so the first figure printed is the
    // insert with a savepoint and the second the one without.
    printRatio(reporter, "insert in a transaction, parsed savepoint",
               "BM_InsertSqliteInTransactionSavepointParsed",
               "BM_InsertSqliteInTransactionNoSavepoint");
    printRatio(reporter, "insert in a transaction, prepared savepoint",
               "BM_InsertSqliteInTransactionSavepointPrepared",
               "BM_InsertSqliteInTransactionNoSavepoint");
    // Both figures are the engine's own: first the open with a fingerprint, then the checked open.
    // A ratio of 0.10 would mean that the fingerprint saves nine tenths of the time.
    printRatio(reporter, "open 60,000 records: known clean / checked", "BM_OpenLogKnownClean/60000",
               "BM_OpenLogChecked/60000");
    printRatio(reporter, "open 600,000 records: known clean / checked",
               "BM_OpenLogKnownClean/600000", "BM_OpenLogChecked/600000");
    benchmark::Shutdown();
    // The fixture is a function static, so its destructor runs after this return and removes the
    // directory, including the sample logs placed in it.
    return 0;
}
