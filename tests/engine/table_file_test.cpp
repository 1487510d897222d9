/*
 * Runs the table engine's C interface against table files on disk, each of which is an SQLite
 * database, and checks results, error details and the files left behind. Helpers fill tables
 * through the engine, then change their bytes or schema behind its back, so that parameterised
 * tests can demand a given refusal and an untouched file. Further tests cover creating, copying,
 * emptying, leftover scratch files and the canonical form of names. The last group takes a
 * fingerprint of a table that passed the full check and reopens with it, counting page reads to
 * show when the check is skipped and when it must run again.
 */
#include "tests/engine/engine_fixture.h"
#include "tests/engine/fault_vfs.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A whole number of days in milliseconds, used as the first record key. Its low 13 bits are zero,
// so adding up to 8191 changes just the last two bytes of the key; the largest offset used here is
// 5000.
constexpr DBITIMESTAMP kDay = 729000LL * 86400000;

// Gives bare names without descending into subdirectories, so a directory counts as one entry.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order. Sorting by byte value puts names with a leading
    // dot first and capitals before small letters, the order in which the expected lists are
    // written.
    std::sort(names.begin(), names.end());
    return names;
}

// Plays the part of another program: it goes to SQLite directly, past the engine. The open creates
// a missing file and accepts an existing one, so the same helper builds foreign databases and
// alters the engine's own tables. A null or failed step ends the helper through ASSERT, which is
// possible because it returns void.
void makeSqlite(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A writer that dies in the middle of a change: a tiny cache makes SQLite write changed pages
// before the commit, and the journal that can undo them stays behind.
void killedMidChange(const std::string& path, const std::string& change) {
    // The change needs a process of its own, because its death has to drop the file locks while
    // the journal remains. The parent waits for that death before it looks for the journal.
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, ("PRAGMA cache_size=1; BEGIN IMMEDIATE; " + change).c_str(), nullptr,
                     nullptr, nullptr);
        // Leaving by _exit without COMMIT or sqlite3_close means nothing rolls the change back,
        // and no exit handlers or destructors inherited from the test process run in the child.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(path + "-journal"));
}

// Overwrites bytes of a file in place.
void patch(const std::string& path, size_t offset, const std::string& bytes) {
    std::string content = fileBytes(path);
    // The replacement has to lie inside the file, so the length stays the same and a later refusal
    // cannot come from a changed size.
    ASSERT_LE(offset + bytes.size(), content.size());
    content.replace(offset, bytes.size(), bytes);
    writeFile(path, content);
}

// The bytes of the page of an object (table or index) of an SQLite file: where it starts and
// how long it is. The objects here are small enough to lie on their root page alone.
std::pair<size_t, size_t> pageOf(const std::string& path, const char* object) {
    sqlite3* db = nullptr;
    // Read-only, so that looking up the page leaves the file as it is.
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                       "sqlite_schema WHERE name = ?",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, object, -1, SQLITE_STATIC);
    size_t page = 0;
    size_t size = 0;
    if (sqlite3_step(st) == SQLITE_ROW) {
        // Page numbers start at 1, hence the subtraction in the result: root page 5 with 4096-byte
        // pages starts at byte 16384. If no object has this name, both values stay 0, the
        // expectation below fails and the result is an empty range at 0.
        page = static_cast<size_t>(sqlite3_column_int64(st, 0));
        size = static_cast<size_t>(sqlite3_column_int64(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_GT(page, 0u) << object;
    return {(page - 1) * size, size};
}

// The fill helpers are public because the case tables further down call them from lambdas that are
// not members and get the fixture by reference.
class EngineTableFileTest : public EngineTest {
public:
    // A log with enough records to span many pages.
    void fillLog(const std::string& name, int count) {
        createLog(name);
        hDBICur cursor = open(name);
        // Keys run from kDay to kDay + count - 1 in rising order without duplicates, so each
        // insert must succeed and a test can work out the key of the n-th record.
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(insertLog(cursor, kDay + i, "a food with a longish name"), DBIERR_NONE);
        }
        close(cursor);
    }

    // A small ingredient table whose index lies on one page.
    void fillIngredients(const std::string& name, const std::vector<const char*>& names) {
        createIngredients(name);
        hDBICur cursor = open(name);
        for (const char* food : names) {
            ASSERT_EQ(insertIngredient(cursor, food), DBIERR_NONE);
        }
        close(cursor);
    }
};

// One way for a file to be unusable and the refusal it must meet. The label becomes part of the
// test's name, so it may hold letters, digits and underscores but no spaces.
struct BadFile {
    const char* label;
    // Gets the path of BAD.DB and leaves the bad file there, or nothing at all for the missing
    // table. It may use other names on the way.
    std::function<void(EngineTableFileTest&, const std::string&)> make;
    DBIResult result;
    // Looked for as a part of the message, so the rest of the wording is free to change. It also
    // separates cases that share a result code, such as "truncated" and "damaged".
    const char* words; // in the message
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.label;
}

class EngineRefusedFileTest : public EngineTableFileTest,
                              public ::testing::WithParamInterface<BadFile> {};

TEST_P(EngineRefusedFileTest, OpenRefusesAndLeavesFileAsItWas) {
    const BadFile& c = GetParam();
    const std::string target = path("BAD.DB");
    c.make(*this, target);
    // A missing file and a directory have no bytes to compare; for those two the directory listing
    // alone shows that nothing changed.
    const bool isFile = fs::is_regular_file(target);
    const std::string before = isFile ? fileBytes(target) : "";
    // Taken after the bad file is made, so whatever came with it, such as the journal of a killed
    // writer, has to be there afterwards as well.
    const std::vector<std::string> filesBefore = listing(dir());

    // A value that is not null shows that the failing open itself sets the cursor to null, rather
    // than leaving what the caller had in it.
    hDBICur cursor = reinterpret_cast<hDBICur>(1);
    EXPECT_EQ(DbiOpenTable(m_db, target.c_str(), "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 1,
                           1, &cursor),
              c.result);
    EXPECT_EQ(cursor, nullptr);
    DBIErrInfo info{};
    DbiGetErrorInfo(1, &info);
    EXPECT_EQ(info.code, c.result);
    EXPECT_NE(std::string(info.message).find(c.words), std::string::npos) << info.message;
    EXPECT_NE(std::string(info.context[0]).find("BAD.DB"), std::string::npos);
    if (isFile) {
        // Compared inside EXPECT_TRUE so that a failure prints the short text and not two whole
        // binary files.
        EXPECT_TRUE(fileBytes(target) == before) << "the file was changed";
    }
    // Catches both directions: a side file the open left behind, and a journal it removed by
    // recovering someone else's database.
    EXPECT_EQ(listing(dir()), filesBefore);

    // A backup of it would be as bad: the copy refuses it alike.
    EXPECT_EQ(DbiCopyTable(m_db, 0, target.c_str(), nullptr, path("COPY.DB").c_str()), c.result);
    DbiGetErrorInfo(1, &info);
    EXPECT_NE(std::string(info.message).find(c.words), std::string::npos) << info.message;
    if (isFile) {
        EXPECT_TRUE(fileBytes(target) == before) << "the copy changed the file";
    }
    // Neither COPY.DB nor a scratch file of the refused copy may remain.
    EXPECT_EQ(listing(dir()), filesBefore);
}

// The expected codes draw a line. A path with nothing there is no such table; a directory, foreign
// content or a format of another version is not a table; a file that is recognisably ours but
// broken is corrupt. The lambda at the end turns each label into the test name.
INSTANTIATE_TEST_SUITE_P(
    Files, EngineRefusedFileTest,
    ::
        testing::
            Values(BadFile{"Missing", [](EngineTableFileTest&, const std::string&) {},
                           DBIERR_NO_SUCH_TABLE, "does not exist"},
                   BadFile{
                       "Directory",
                       [](EngineTableFileTest&, const std::string& p) { fs::create_directory(p); },
                       DBIERR_NOT_A_TABLE, "directory"},
                   BadFile{"EmptyFile",
                           [](EngineTableFileTest&, const std::string& p) { writeFile(p, ""); },
                           DBIERR_NOT_A_TABLE, "empty"},
                   BadFile{"TextFile",
                           [](EngineTableFileTest&, const std::string& p) {
                               std::string text;
                               // 200 lines of 42 bytes make 8400 bytes, far more than the 100-byte
                               // SQLite header, so the content is the ground for refusal and not a
                               // short length.
                               for (int i = 0; i < 200; ++i) {
                                   text += "Breakfast, 30 g of oats and a cup of tea\r\n";
                               }
                               writeFile(p, text);
                           },
                           DBIERR_NOT_A_TABLE, "not a table"},
                   BadFile{"OtherApplication",
                           [](EngineTableFileTest&, const std::string& p) {
                               makeSqlite(p, "CREATE TABLE notes(t TEXT); INSERT INTO "
                                             "notes VALUES('x');");
                           },
                           DBIERR_NOT_A_TABLE, "another application"},
                   BadFile{"OtherApplicationInWalMode",
                           [](EngineTableFileTest&, const std::string& p) {
                               // The mode is kept in the file header after the connection closes.
                               // Reading such a file through SQLite normally puts -wal and -shm
                               // files beside it, which the listing comparison would show.
                               makeSqlite(p, "PRAGMA journal_mode=WAL; CREATE TABLE notes(t TEXT);"
                                             " INSERT INTO notes VALUES('x');");
                           },
                           DBIERR_NOT_A_TABLE, "another application"},
                   BadFile{"OtherApplicationWithUnfinishedChange",
                           [](EngineTableFileTest&, const std::string& p) {
                               // The recursion yields 300 rows of 200 characters, about 60000
                               // bytes, so the update that follows touches far more pages than a
                               // one-page cache can hold.
                               makeSqlite(
                                   p, "CREATE TABLE notes(t TEXT); WITH RECURSIVE n(i) AS "
                                      "(SELECT 1"
                                      " UNION ALL SELECT i + 1 FROM n WHERE i < 300) INSERT INTO"
                                      " notes SELECT printf('%.200c', 'a') FROM n;");
                               // An ordinary SQLite read of this file would roll the change back,
                               // rewriting the database and deleting its journal. The file belongs
                               // to another application, so the test demands that both stay
                               // exactly as they are.
                               killedMidChange(p, "UPDATE notes SET t = printf('%.200c', 'b');");
                           },
                           DBIERR_NOT_A_TABLE, "another application"},
                   BadFile{"OurMarkButNoTables",
                           [](EngineTableFileTest&, const std::string& p) {
                               // The application id alone claims the file as the engine's. With
                               // that claim in place the lack of the expected tables counts as
                               // damage, whereas the same file without it would belong to another
                               // application.
                               makeSqlite(p,
                                          "PRAGMA application_id=1516593761; CREATE TABLE x(a);");
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"Truncated",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("FULL.DB", 400);
                               const std::string bytes = fileBytes(fixture.path("FULL.DB"));
                               fs::remove(fixture.path("FULL.DB"));
                               // The first half still holds the header, so the file is recognised,
                               // while the page count in that header promises more than is there.
                               // That earns the more exact word "truncated".
                               writeFile(p, bytes.substr(0, bytes.size() / 2));
                           },
                           DBIERR_CORRUPT_TABLE, "truncated"},
                   BadFile{"OverwrittenInTheMiddle",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("FULL.DB", 400);
                               std::string bytes = fileBytes(fixture.path("FULL.DB"));
                               fs::remove(fixture.path("FULL.DB"));
                               // The middle third is replaced while header and length stay right:
                               // of 30000 bytes, numbers 10000 to 19999 would go. The filler is
                               // the same on each run and steps by 138 modulo 251, so it does not
                               // line up with page boundaries.
                               for (size_t i = bytes.size() / 3; i < 2 * bytes.size() / 3; ++i) {
                                   bytes[i] = static_cast<char>(i * 7919 % 251);
                               }
                               writeFile(p, bytes);
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"OursInWriteAheadMode",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 20);
                               // Bytes 18 and 19 of an SQLite header are the write and read format
                               // versions, where 2 means write-ahead logging. The content is
                               // otherwise intact, so the table is refused as coming from another
                               // version and not as damaged.
                               patch(p, 18, "\x02\x02");
                           },
                           DBIERR_NOT_A_TABLE, "another version"},
                   BadFile{"NewerVersion",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 20);
                               // Offset 60 holds the user version as four big-endian bytes, here
                               // set to 2. The explicit length matters: the literal begins with a
                               // zero byte, and without the 4 the string would be empty and the
                               // patch would change nothing.
                               patch(p, 60, std::string("\0\0\0\x02", 4));
                           },
                           DBIERR_NOT_A_TABLE, "newer version"},
                   BadFile{"NewerVersionInWriteAheadMode",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 20);
                               patch(p, 18, "\x02\x02");
                               // With both marks set, either reason is a fair one to report. The
                               // expected word "version" occurs in both messages, so the order of
                               // the two checks is left open.
                               patch(p, 60, std::string("\0\0\0\x02", 4));
                           },
                           DBIERR_NOT_A_TABLE, "version"},
                   BadFile{"UnknownSchemaFormat",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 20);
                               // Offset 44 is the schema format number, for which SQLite knows the
                               // values 1 to 4. A 9 makes SQLite itself reject the database.
                               patch(p, 44, std::string("\0\0\0\x09", 4));
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"CutToAFewBytes",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 20);
                               // Ten bytes are less than the 16-byte SQLite signature, yet they
                               // match its beginning. The file must therefore count as a damaged
                               // table and not as foreign content like the text file above.
                               writeFile(p, fileBytes(p).substr(0, 10));
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"CutInsideTheHeader",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 20);
                               // Eighty bytes keep the signature and the application id at offset
                               // 68 but cut the 100-byte header short, so the file can be known as
                               // ours and still not be read.
                               writeFile(p, fileBytes(p).substr(0, 80));
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"FieldListColumnRenamed",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 20);
                               // SQLite makes this change itself, so pages, header and indexes all
                               // stay valid. What gives the file away is a column that no longer
                               // has the expected name.
                               makeSqlite(p,
                                          "ALTER TABLE zeba_fields RENAME COLUMN name TO title;");
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"LockTableColumnRenamed",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 20);
                               makeSqlite(p,
                                          "ALTER TABLE zeba_locks RENAME COLUMN pid TO process;");
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"IndexByteChanged",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillIngredients("BAD.DB",
                                                       {"Apple", "Bread", "Cheese", "Dates"});
                               const auto [start, size] = pageOf(p, "zeba_primary");
                               // The search is confined to the index page because the record
                               // itself holds the same text on another page. Changing that copy
                               // would test something else.
                               const size_t at = fileBytes(p).substr(start, size).find("Cheese");
                               ASSERT_NE(at, std::string::npos);
                               // "Cheese" becomes "CXeese", which still sorts between "Bread" and
                               // "Dates". The index page stays well formed and in order, so the
                               // damage shows up when entries are compared with their records.
                               patch(p, start + at + 1, "X");
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"LogIndexByteChanged",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillLog("BAD.DB", 4);
                               // The third record's key as the index holds it: six
                               // bytes, big-endian.
                               std::string key;
                               // Shifts of 40, 32, 24, 16, 8 and 0 give the bytes from high to
                               // low. Six are enough because the key is below 2 to the power 46.
                               // The shift binds tighter than the mask, so each step yields a
                               // single byte.
                               for (int shift = 40; shift >= 0; shift -= 8) {
                                   key += static_cast<char>((kDay + 2) >> shift & 0xFF);
                               }
                               const auto [start, size] = pageOf(p, "zeba_primary");
                               const size_t at = fileBytes(p).substr(start, size).find(key);
                               ASSERT_NE(at, std::string::npos);
                               // The last key byte goes from 2 to 7, so the index reads kDay, kDay
                               // + 1, kDay + 7, kDay + 3: it is out of order and names a key that
                               // no record has.
                               patch(p, start + at + 5, "\x07");
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"},
                   BadFile{"IndexEntriesMissing",
                           [](EngineTableFileTest& fixture, const std::string& p) {
                               fixture.fillIngredients("BAD.DB", {"Apple", "Bread"});
                               const auto [start, size] = pageOf(p, "zeba_primary");
                               // The index page is saved while it lists two foods and put back
                               // after two more are stored. Both pages are then well formed by
                               // themselves, but four records face two index entries. The table is
                               // small enough for the index to keep its root page, so the old
                               // offset still holds.
                               const std::string oldIndex = fileBytes(p).substr(start, size);
                               hDBICur cursor = fixture.open("BAD.DB");
                               ASSERT_EQ(fixture.insertIngredient(cursor, "Cheese"), DBIERR_NONE);
                               ASSERT_EQ(fixture.insertIngredient(cursor, "Dates"), DBIERR_NONE);
                               fixture.close(cursor);
                               patch(p, start, oldIndex);
                           },
                           DBIERR_CORRUPT_TABLE, "damaged"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(EngineTableFileTest, NameWithoutExtensionGetsDb) {
    createLog("Diary");
    EXPECT_TRUE(fs::exists(path("Diary.DB")));
    // Opening has to add the extension by the same rule as creating, or the bare name would not
    // find the file.
    hDBICur cursor = open("Diary");
    EXPECT_NE(cursor, nullptr);
}

TEST_F(EngineTableFileTest, CreateWithoutOverwriteKeepsTheExistingFile) {
    // The existing file is not even a table, so the refusal must rest on the name being taken,
    // whatever the content is.
    writeFile(path("FEATEN.DB"), "precious");
    const DbiFieldSpec field{"FDateTime", ZDB_FLD_TIMESTAMP, 0};
    EXPECT_EQ(DbiCreateTable(m_db, 0, path("FEATEN.DB").c_str(), nullptr, 1, &field, 1),
              DBIERR_TABLE_EXISTS);
    EXPECT_EQ(fileBytes(path("FEATEN.DB")), "precious");
}

TEST_F(EngineTableFileTest, CreateRefusesBadFieldLists) {
    // The two names differ in case alone, which is enough to make them duplicates.
    const DbiFieldSpec duplicate[] = {{"A", ZDB_FLD_INT16, 0}, {"a", ZDB_FLD_INT16, 0}};
    const DbiFieldSpec noSize[] = {{"Name", ZDB_FLD_TEXT, 0}};
    const DbiFieldSpec badType[] = {{"Name", 99, 0}};
    EXPECT_EQ(DbiCreateTable(m_db, 0, path("T1").c_str(), nullptr, 2, duplicate, 1),
              DBIERR_INVALID_PARAM);
    EXPECT_EQ(DbiCreateTable(m_db, 0, path("T2").c_str(), nullptr, 1, noSize, 1),
              DBIERR_INVALID_PARAM);
    EXPECT_EQ(DbiCreateTable(m_db, 0, path("T3").c_str(), nullptr, 1, badType, 1),
              DBIERR_INVALID_PARAM);
    EXPECT_EQ(DbiCreateTable(m_db, 0, path("T4").c_str(), nullptr, 2, duplicate, 0),
              DBIERR_INVALID_PARAM);
    // The lists must be refused before anything is written: not even an empty file may remain.
    EXPECT_TRUE(listing(dir()).empty());
}

TEST_F(EngineTableFileTest, TextSizesAreBoundByTheFieldAndTheWholeRecord) {
    struct Case {
        const char* table;
        uint16_t size;
        uint16_t count;
        DBIResult result;
    };
    // A record buffer is 16 bits long: 16 texts of 4000 characters fit it, 17 do not.
    const Case cases[] = {
        {"W1", 4000, 1, DBIERR_NONE},
        {"W2", 4001, 1, DBIERR_INVALID_PARAM},
        {"W3", 4000, 16, DBIERR_NONE},
        {"W4", 4000, 17, DBIERR_INVALID_PARAM},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        std::vector<DbiFieldSpec> fields;
        names.reserve(c.count);
        fields.reserve(c.count);
        // All names exist before the first c_str() is taken below, and the space is reserved, so
        // no string moves while a field description may still point to it.
        for (uint16_t k = 0; k < c.count; ++k)
            names.push_back("T" + std::to_string(k));
        for (const std::string& name : names)
            fields.push_back({name.c_str(), ZDB_FLD_TEXT, c.size});
        EXPECT_EQ(
            DbiCreateTable(m_db, 0, path(c.table).c_str(), nullptr, c.count, fields.data(), 1),
            c.result)
            << c.table;
        // The file has to exist exactly when the create succeeded, so a refused size leaves
        // nothing on disk.
        EXPECT_EQ(fs::exists(path(std::string(c.table) + ".DB")), c.result == DBIERR_NONE)
            << c.table;
    }
    // The widest text reads back whole.
    hDBICur cursor = nullptr;
    ASSERT_EQ(DbiOpenTable(m_db, path("W1.DB").c_str(), nullptr, nullptr, dbiREADWRITE,
                           dbiOPENSHARED, 1, 0, &cursor),
              DBIERR_NONE);
    DbiCursorProps props{};
    ASSERT_EQ(DbiGetCursorProps(cursor, &props), DBIERR_NONE);
    std::vector<uint8_t> record(props.recordBufferSize);
    const std::string text(4000, 'w');
    // Field numbers start at 1 in these calls, unlike the array of field descriptions, where the
    // first field is element 0.
    ASSERT_EQ(DbiPutField(cursor, 1, record.data(), text.c_str()), DBIERR_NONE);
    ASSERT_EQ(DbiInsertRecord(cursor, dbiNOLOCK, record.data()), DBIERR_NONE);
    ASSERT_EQ(DbiSetToBegin(cursor), DBIERR_NONE);
    ASSERT_EQ(DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
    // Room for 4000 characters and the terminator. The filler is not zero, so a terminator that
    // was not written would make the comparison fail.
    std::vector<char> read(4001, 'x');
    ASSERT_EQ(DbiGetField(cursor, 1, record.data(), read.data(), nullptr), DBIERR_NONE);
    EXPECT_EQ(std::string(read.data()), text);
    EXPECT_EQ(DbiCloseCursor(&cursor), DBIERR_NONE);
}

TEST_F(EngineTableFileTest, CopyThenEmptyGivesSameFieldsAndKeyWithoutRecords) {
    fillLog("FEATEN.DB", 50);
    ASSERT_EQ(DbiCopyTable(m_db, 0, path("FEATEN.DB").c_str(), "PARADOX", path("NEW").c_str()),
              DBIERR_NONE)
        << lastErrorText();
    ASSERT_EQ(DbiEmptyTable(m_db, nullptr, path("NEW.DB").c_str(), "PARADOX"), DBIERR_NONE)
        << lastErrorText();

    hDBICur source = open("FEATEN.DB");
    hDBICur copy = open("NEW.DB");
    // The source still has its 50 records, so emptying the copy did not reach back to the table it
    // was made from.
    EXPECT_EQ(logKeys(source).size(), 50u);
    EXPECT_TRUE(logKeys(copy).empty());
    DbiCursorProps a{};
    DbiCursorProps b{};
    DbiGetCursorProps(source, &a);
    DbiGetCursorProps(copy, &b);
    // This has to stop the test on a mismatch, because the loop below uses one index for both
    // arrays.
    ASSERT_EQ(a.fieldCount, b.fieldCount);
    EXPECT_EQ(a.keyFieldCount, b.keyFieldCount);
    std::vector<DbiFieldDesc> da(a.fieldCount);
    std::vector<DbiFieldDesc> db(b.fieldCount);
    DbiGetFieldDescs(source, da.data());
    DbiGetFieldDescs(copy, db.data());
    for (size_t i = 0; i < da.size(); ++i) {
        EXPECT_STREQ(da[i].name, db[i].name);
        EXPECT_EQ(da[i].type, db[i].type);
        EXPECT_EQ(da[i].size, db[i].size);
    }
    EXPECT_STREQ(db[0].name, "FDateTime");
    // The key must still be enforced after emptying, not merely reported in the properties: the
    // first record goes in and the second with the same key is turned away.
    ASSERT_EQ(insertLog(copy, kDay, "one"), DBIERR_NONE);
    EXPECT_EQ(insertLog(copy, kDay, "two"), DBIERR_KEY_VIOLATION);
    EXPECT_EQ(integrity(path("NEW.DB")), "ok");
}

TEST_F(EngineTableFileTest, CopyDoesNotOverwrite) {
    fillLog("FEATEN.DB", 3);
    writeFile(path("OTHER.DB"), "keep me");
    EXPECT_EQ(DbiCopyTable(m_db, 0, path("FEATEN.DB").c_str(), nullptr, path("OTHER.DB").c_str()),
              DBIERR_TABLE_EXISTS);
    EXPECT_EQ(fileBytes(path("OTHER.DB")), "keep me");
    // The refused copy must not leave a scratch file beside the two tables either.
    EXPECT_EQ(listing(dir()), (std::vector<std::string>{"FEATEN.DB", "OTHER.DB"}));
}

TEST_F(EngineTableFileTest, CopyLeavesRecordLocksBehind) {
    fillLog("FEATEN.DB", 3);
    hDBICur holder = open("FEATEN.DB");
    std::vector<uint8_t> record = buffer(holder);
    // A fresh cursor's first step reaches the first record. The later reads through new cursors do
    // the same, so all three compete for the same key.
    ASSERT_EQ(DbiGetNextRecord(holder, dbiWRITELOCK, record.data(), nullptr), DBIERR_NONE);
    ASSERT_EQ(DbiCopyTable(m_db, 0, path("FEATEN.DB").c_str(), nullptr, path("COPY").c_str()),
              DBIERR_NONE);
    hDBICur copy = open("COPY.DB");
    EXPECT_EQ(DbiGetNextRecord(copy, dbiWRITELOCK, record.data(), nullptr), DBIERR_NONE);
    hDBICur other = open("FEATEN.DB");
    // The lock on the source still stands after the copy. It is refused to another cursor even
    // within the same process, so locks belong to the cursor and not to the process.
    EXPECT_EQ(DbiGetNextRecord(other, dbiWRITELOCK, record.data(), nullptr), DBIERR_LOCKED);
}

// What a copy killed midway leaves: its full-size scratch file and the scratch's journal.
TEST_F(EngineTableFileTest, ScratchFilesOfADeadCopyAreRemovedAtTheNextOpenOrCopy) {
    fillLog("FEATEN.DB", 20);
    fs::create_directory(path("backup"));
    // Builds the scratch name from a leading dot, the table name, a process id and a counter. The
    // prefix chooses the directory, so "backup/" leaves the pair where the later copy will write.
    const auto leftBy = [&](pid_t pid, const std::string& into) {
        const std::string scratch = path(into + ".FEATEN.DB.new-" + std::to_string(pid) + "-1");
        fs::copy_file(path("FEATEN.DB"), scratch);
        writeFile(scratch + "-journal", "unfinished");
    };
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    // Waiting does more than ensure the child has ended: until it is reaped, its id still counts
    // as an existing process and the scratch files could pass for a live copy.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    leftBy(child, "");
    leftBy(child, "backup/");
    leftBy(1, ""); // a live process's copy in progress
    // Looks much like a scratch file but ends in a letter where the counter belongs, so the
    // clean-up has to leave it alone.
    writeFile(path(".notes.new-12-x"), "not ours");

    hDBICur cursor = open("FEATEN.DB");
    ASSERT_NE(cursor, nullptr);
    // Opening clears the dead process's pair from the table's own directory and keeps the other
    // three names. The backup directory shows up as one entry here; its content is checked after
    // the copy.
    EXPECT_EQ(listing(dir()),
              (std::vector<std::string>{".FEATEN.DB.new-1-1", ".FEATEN.DB.new-1-1-journal",
                                        ".notes.new-12-x", "FEATEN.DB", "backup"}));
    ASSERT_EQ(
        DbiCopyTable(m_db, 0, path("FEATEN.DB").c_str(), nullptr, path("backup/FEATEN.DB").c_str()),
        DBIERR_NONE)
        << lastErrorText();
    EXPECT_EQ(listing(path("backup")), std::vector<std::string>{"FEATEN.DB"});
}

TEST_F(EngineTableFileTest, NoSideFilesBetweenOperationsOrAfterClose) {
    createLog("FEATEN.DB");
    hDBICur cursor = open("FEATEN.DB");
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(insertLog(cursor, kDay + i, "food"), DBIERR_NONE);
        // Checked while the cursor is still open, so each insert has to finish with its journal
        // gone and not leave that to the close.
        EXPECT_EQ(listing(dir()), std::vector<std::string>{"FEATEN.DB"});
    }
    close(cursor);
    EXPECT_EQ(listing(dir()), std::vector<std::string>{"FEATEN.DB"});
    EXPECT_EQ(integrity(path("FEATEN.DB")), "ok");
}

struct Spelling {
    const char* label;
    const char* name; // relative to the scratch directory, which is the working directory
};

void PrintTo(const Spelling& c, std::ostream* os) {
    *os << c.name;
}

class EngineFullNameTest : public EngineTableFileTest,
                           public ::testing::WithParamInterface<Spelling> {
protected:
    // The base set-up comes first because it provides the scratch directory. The old working
    // directory is noted before the change, since the relative spellings resolve against the
    // process's current directory. The two links give a second way to the directory and to the
    // file.
    void SetUp() override {
        EngineTableFileTest::SetUp();
        m_oldDir = fs::current_path();
        fs::create_directories(path("logs/sub"));
        fs::current_path(dir());
        createLog("logs/Diary.DB");
        fs::create_directory_symlink(path("logs"), path("link"));
        fs::create_symlink(path("logs/Diary.DB"), path("alias.DB"));
    }
    void TearDown() override {
        // The working directory is shared by the whole process, so it is put back before the base
        // class tears down, and later tests start where this one did.
        fs::current_path(m_oldDir);
        EngineTableFileTest::TearDown();
    }
    fs::path m_oldDir;
};

TEST_P(EngineFullNameTest, EverySpellingGivesTheCursorsName) {
    // The plain name opened here gives the reference. Each parameter then has to come out as the
    // very string the cursor reports.
    hDBICur cursor = open("logs/Diary.DB");
    char opened[DBIMAXPATHLEN + 1] = "";
    uint16_t length = 0;
    ASSERT_EQ(DbiGetProp(cursor, curFILENAME, opened, sizeof opened, &length), DBIERR_NONE);
    EXPECT_EQ(std::string(opened), path("logs/Diary.DB"));
    // The reported length leaves out the terminating zero.
    EXPECT_EQ(length, std::string(opened).size());

    // In place, as the log forms the name it was given.
    char formed[DBIMAXPATHLEN + 1] = "";
    std::snprintf(formed, sizeof formed, "%s", GetParam().name);
    // Input and output are the same buffer, so the engine must have finished with the given name
    // before it writes the full one.
    ASSERT_EQ(DbiFormFullName(m_db, formed, "PARADOX", formed, sizeof formed), DBIERR_NONE)
        << lastErrorText();
    EXPECT_STREQ(formed, opened);
}

INSTANTIATE_TEST_SUITE_P(Spellings, EngineFullNameTest,
                         ::testing::Values(Spelling{"Relative", "logs/Diary.DB"},
                                           Spelling{"DotDot", "logs/sub/../Diary.DB"},
                                           Spelling{"Dot", "./logs/./Diary.DB"},
                                           Spelling{"NoExtension", "logs/Diary"},
                                           Spelling{"OtherCase", "logs/DIARY.db"},
                                           Spelling{"OtherCaseNoExtension", "logs/diary"},
                                           Spelling{"DirectoryLink", "link/Diary.DB"},
                                           Spelling{"FileLink", "alias.DB"}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(EngineFullNameTest, NewNameKeepsItsSpellingInTheCanonicalDirectory) {
    char formed[DBIMAXPATHLEN + 1] = "";
    // The link leads to logs, sub goes one level down and the two dots come back, giving logs. No
    // file called New exists whose spelling could be taken over, so the name stays as typed and
    // gains the extension.
    ASSERT_EQ(DbiFormFullName(m_db, "link/sub/../New", nullptr, formed, sizeof formed),
              DBIERR_NONE);
    EXPECT_EQ(std::string(formed), path("logs/New.DB"));
}

TEST_F(EngineFullNameTest, TooSmallBufferIsAnErrorNotAnOverrun) {
    hDBICur cursor = open("logs/Diary.DB");
    // The array has 12 bytes but the calls are told 10. The last two keep their filler and act as
    // a guard: a write past the stated size would change small[10].
    char small[12];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(DbiGetProp(cursor, curFILENAME, small, 10, nullptr), DBIERR_NAME_TOO_LONG);
    // On failure the buffer holds an empty string and not a cut-off path that might be taken for a
    // real one.
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(small[10], 'x');
    EXPECT_EQ(DbiFormFullName(m_db, "logs/Diary", nullptr, small, 10), DBIERR_NAME_TOO_LONG);
    EXPECT_EQ(small[10], 'x');
}

// Opening by a known-clean fingerprint: the pages and the index go unread while the file is as
// it was, and any change brings the whole check back.
class EngineKnownCleanTest : public EngineTableFileTest {
public:
    void SetUp() override {
        EngineTableFileTest::SetUp();
        // The installed layer counts file reads, which is how the tests tell a skipped check from
        // a full one.
        fault_vfs::install();
    }
    void TearDown() override {
        fault_vfs::uninstall();
        EngineTableFileTest::TearDown();
    }

    // A null fingerprint means nothing is known about the file, which the tests use to measure the
    // full check.
    DBIResult openKnown(const std::string& name, const DBIFingerprint* known, hDBICur& cursor,
                        uint16_t mode = dbiREADWRITE) {
        cursor = nullptr;
        return DbiOpenTableKnown(m_db, path(name).c_str(), nullptr, mode, dbiOPENSHARED, known,
                                 &cursor);
    }

    DBIFingerprint fingerprintOf(const std::string& name) {
        hDBICur cursor = open(name);
        DBIFingerprint f{};
        // EXPECT and not ASSERT, as the function returns a value. After a failure the caller gets
        // the zeroed fingerprint.
        EXPECT_EQ(DbiGetTableFingerprint(cursor, &f), DBIERR_NONE) << lastErrorText();
        close(cursor);
        return f;
    }

    // Pages read by an open, known clean or not.
    uint64_t readsOfOpen(const std::string& name, const DBIFingerprint* known) {
        // The counter is reset just before the open and read before the close, so the number
        // covers the open alone.
        fault_vfs::resetCounts();
        hDBICur cursor = nullptr;
        EXPECT_EQ(openKnown(name, known, cursor), DBIERR_NONE) << lastErrorText();
        const uint64_t reads = fault_vfs::counts().reads;
        DbiCloseCursor(&cursor);
        return reads;
    }
};

bool operator==(const DBIFingerprint& a, const DBIFingerprint& b) {
    // Compares raw bytes, so each field of the struct takes part without being named here, and so
    // would any padding.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(EngineKnownCleanTest, KnownFileSkipsItsPagesAndOwnWritesKeepItKnown) {
    createLog("LOG.DB");
    {
        hDBICur cursor = open("LOG.DB");
        // A single transaction holds all 3000 inserts, so they cost one commit instead of 3000.
        hDBIXact xact = nullptr;
        ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(insertLog(cursor, kDay + i, "a food with a longish name"), DBIERR_NONE);
        }
        ASSERT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_NONE);
        close(cursor);
    }
    const DBIFingerprint first = fingerprintOf("LOG.DB");
    const uint64_t whole = readsOfOpen("LOG.DB", nullptr);
    const uint64_t known = readsOfOpen("LOG.DB", &first);
    // The full check has to read a fair number of pages, or the ratio below would say little. With
    // 80 reads for the full check, the known open may use at most 19.
    EXPECT_GT(whole, 40u);
    EXPECT_LT(known * 4, whole) << known << " reads known, " << whole << " checked whole";
    EXPECT_TRUE(fingerprintOf("LOG.DB") == first) << "an open without changes changed it";

    // Changes through the engine's own cursor leave a file it can vouch for.
    hDBICur cursor = nullptr;
    ASSERT_EQ(openKnown("LOG.DB", &first, cursor), DBIERR_NONE) << lastErrorText();
    // The key lies beyond the 3000 stored ones, which end at kDay + 2999, so it cannot collide.
    ASSERT_EQ(insertLog(cursor, kDay + 5000, "added"), DBIERR_NONE);
    DBIFingerprint after{};
    ASSERT_EQ(DbiGetTableFingerprint(cursor, &after), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(DbiCloseCursor(&cursor), DBIERR_NONE);
    EXPECT_FALSE(after == first);
    // One insert outside a transaction is one commit, and SQLite raises the counter in the file
    // header once for it.
    EXPECT_EQ(after.changeCounter, first.changeCounter + 1);
    // The fingerprint was taken with the cursor still open, so this also shows that the close did
    // not alter the file.
    EXPECT_LT(readsOfOpen("LOG.DB", &after) * 4, whole);
    // The old fingerprint no longer matches: the whole check runs.
    EXPECT_GE(readsOfOpen("LOG.DB", &first), whole);
}

TEST_F(EngineKnownCleanTest, NoFingerprintWhileAnotherWriterOrATransactionMayHaveChangedIt) {
    fillIngredients("FOODS.DB", {"Apple", "Bread"});
    hDBICur writer = open("FOODS.DB");
    hDBICur reader = open("FOODS.DB", dbiREADONLY);
    DBIFingerprint f{};
    EXPECT_EQ(DbiGetTableFingerprint(writer, nullptr), DBIERR_INVALID_PARAM);
    EXPECT_EQ(DbiGetTableFingerprint(reader, &f), DBIERR_NONE) << lastErrorText();

    hDBIXact xact = nullptr;
    ASSERT_EQ(DbiBeginTran(writer, &xact), DBIERR_NONE);
    ASSERT_EQ(insertIngredient(writer, "Cheese"), DBIERR_NONE);
    // Inside the transaction the cursor sees a change that may still be rolled back, so there is
    // no settled state to describe. After the commit the same call succeeds.
    EXPECT_EQ(DbiGetTableFingerprint(writer, &f), DBIERR_ACTIVE_TRAN);
    ASSERT_EQ(DbiEndTran(writer, xact, xendCOMMIT), DBIERR_NONE);
    EXPECT_EQ(DbiGetTableFingerprint(writer, &f), DBIERR_NONE) << lastErrorText();
    // The read-only cursor has a connection of its own, which the writer's commit passed by.
    EXPECT_EQ(DbiGetTableFingerprint(reader, &f), DBIERR_NOT_KNOWN_CLEAN);

    // A perfectly valid insert, with the index kept up by SQLite. The fingerprint is refused all
    // the same, because the engine did not make this change itself and has not checked the result.
    makeSqlite(path("FOODS.DB"), "INSERT INTO zeba_records(f1) VALUES('Dates');");
    EXPECT_EQ(DbiGetTableFingerprint(writer, &f), DBIERR_NOT_KNOWN_CLEAN);
    DBIErrInfo info{};
    DbiGetErrorInfo(1, &info);
    EXPECT_NE(std::string(info.message).find("another program"), std::string::npos) << info.message;
    EXPECT_NE(std::string(info.context[0]).find("FOODS.DB"), std::string::npos);
}

struct LaterChange {
    const char* label;
    // Damages the file that was known clean, in a way only the whole check sees.
    std::function<void(EngineKnownCleanTest&, const std::string&)> make;
};

// Prints the label in place of the raw bytes of the struct when a case fails.
void PrintTo(const LaterChange& c, std::ostream* os) {
    *os << c.label;
}

class EngineKnownCleanChangeTest : public EngineKnownCleanTest,
                                   public ::testing::WithParamInterface<LaterChange> {};

// A changed index entry: the header, structure and field list are still right.
std::string damagedIndex(const std::string& p) {
    // Returns the changed content without writing it, so each case can choose how it reaches the
    // disk. "Cheese" turns into "CXeese" and the size stays the same.
    std::string bytes = fileBytes(p);
    const auto [start, size] = pageOf(p, "zeba_primary");
    const size_t at = bytes.substr(start, size).find("Cheese");
    EXPECT_NE(at, std::string::npos);
    bytes[start + at + 1] = 'X';
    return bytes;
}

void setModified(const std::string& p, const timespec& modified) {
    // The first entry is the access time, the second the modification time. The call cannot set
    // the status-change time, which moves to the present as the call is made.
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

timespec modifiedOf(const std::string& p) {
    // The struct keyword is needed because a function has the same name. The time comes back with
    // its nanoseconds, so it can be restored exactly.
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    return st.st_mtim;
}

TEST_P(EngineKnownCleanChangeTest, OldFingerprintGivesTheWholeCheck) {
    const std::string table = path("FOODS.DB");
    fillIngredients("FOODS.DB", {"Apple", "Bread", "Cheese", "Dates"});
    const DBIFingerprint known = fingerprintOf("FOODS.DB");
    // The file system's clock steps in ticks of a few milliseconds: a change within the tick
    // of the last commit would keep the times.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    GetParam().make(*this, table);

    hDBICur cursor = nullptr;
    // The control: an ordinary open must find the damage first. Without this, the refusal below
    // would not show that the old fingerprint led to the full check.
    ASSERT_EQ(DbiOpenTable(m_db, table.c_str(), nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, 1, 1,
                           &cursor),
              DBIERR_CORRUPT_TABLE)
        << "the change is not damage the whole check finds";
    // Had the old fingerprint still been accepted, the index would have gone unread and the
    // damaged table would have opened.
    EXPECT_EQ(openKnown("FOODS.DB", &known, cursor), DBIERR_CORRUPT_TABLE);
    EXPECT_EQ(cursor, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EngineKnownCleanChangeTest,
    ::testing::Values(LaterChange{"Overwritten",
                                  [](EngineKnownCleanTest&, const std::string& p) {
                                      writeFile(p, damagedIndex(p));
                                  }},
                      LaterChange{"OverwrittenKeepingItsTime",
                                  [](EngineKnownCleanTest&, const std::string& p) {
                                      // The time has to be read before the write moves it.
                                      // Afterwards size and modification time are the same as when
                                      // the fingerprint was taken, so those two cannot give the
                                      // change away.
                                      const timespec modified = modifiedOf(p);
                                      writeFile(p, damagedIndex(p));
                                      setModified(p, modified);
                                  }},
                      LaterChange{"ReplacedByACopyWithItsTime",
                                  [](EngineKnownCleanTest& fixture, const std::string& p) {
                                      const timespec modified = modifiedOf(p);
                                      const std::string other = fixture.path("OTHER.DB");
                                      writeFile(other, damagedIndex(p));
                                      setModified(other, modified);
                                      // The rename puts a different file under the old name, with
                                      // equal size and modification time. The path is the same,
                                      // but the file behind it is not the one that was checked.
                                      ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0);
                                  }},
                      LaterChange{"WrittenByAnotherProgramThenOverwritten",
                                  [](EngineKnownCleanTest&, const std::string& p) {
                                      // The update is a proper commit, so it moves the change
                                      // counter in the header on, and it leaves the "Cheese" entry
                                      // in place. The damage is then built from the updated bytes,
                                      // so the file differs from the fingerprint in its counter as
                                      // well.
                                      makeSqlite(
                                          p, "UPDATE zeba_records SET f3 = 2 WHERE f1 = 'Apple';");
                                      writeFile(p, damagedIndex(p));
                                  }}),
    [](const auto& test) { return std::string(test.param.label); });

} // namespace
