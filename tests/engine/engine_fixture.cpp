/*
 * Gives each engine test its own scratch directory, started engine and open database, and wraps
 * the table calls the tests share. Cursors obtained through open() are remembered so that TearDown
 * can close those a test leaves open. The insert and read helpers build on buffer(), which
 * prepares a record sized for the cursor's table. The free functions work outside the fixture:
 * they format the engine's last error, copy raw file bytes and question SQLite directly.
 */
#include "tests/engine/engine_fixture.h"

#include "log/core/log_layout.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <sstream>

namespace fs = std::filesystem;

void EngineTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "zeba-engine-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable string, and
    // afterwards it holds the real name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Symbolic links are resolved so that path() gives names that can be compared with those
    // SQLite passes to its file system layer.
    m_dir = fs::canonical(pattern);
    ASSERT_EQ(DbiInit(nullptr), DBIERR_NONE);
    ASSERT_EQ(DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &m_db),
              DBIERR_NONE);
}

void EngineTest::TearDown() {
    // Teardown runs in reverse of SetUp: cursors, then database, then engine. Null entries are
    // failed opens or cursors already closed through close().
    for (hDBICur& cursor : m_cursors) {
        if (cursor != nullptr) {
            DbiCloseCursor(&cursor);
        }
    }
    EXPECT_EQ(DbiCloseDatabase(&m_db), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(DbiExit(), DBIERR_NONE) << lastErrorText();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot end the test run.
    fs::remove_all(m_dir, ec);
}

void EngineTest::createLog(const std::string& name) const {
    ASSERT_EQ(DbiCreateTable(m_db, 0, path(name).c_str(), "PARADOX", kLogFieldCount, kLogFields,
                             kLogKeyFields),
              DBIERR_NONE)
        << lastErrorText();
}

void EngineTest::createIngredients(const std::string& name) const {
    const DbiFieldSpec fields[] = {
        {"Name", ZDB_FLD_TEXT, 40},
        {"Category", ZDB_FLD_TEXT, 7},
        {"Fat", ZDB_FLD_DOUBLE, 0},
    };
    // The final 1 makes only the first field, Name, the key.
    ASSERT_EQ(DbiCreateTable(m_db, 0, path(name).c_str(), nullptr, 3, fields, 1), DBIERR_NONE)
        << lastErrorText();
}

// A failed open is recorded as a test failure but still returns, so a test that expects an open to
// fail must call DbiOpenTable itself.
hDBICur EngineTest::open(const std::string& name, uint16_t openMode) {
    hDBICur cursor = nullptr;
    const DBIResult result = DbiOpenTable(m_db, path(name).c_str(), "PARADOX", nullptr, openMode,
                                          dbiOPENSHARED, 1, 1, &cursor);
    EXPECT_EQ(result, DBIERR_NONE) << lastErrorText();
    m_cursors.push_back(cursor);
    return cursor;
}

void EngineTest::close(hDBICur& cursor) {
    // The remembered copy is cleared while the caller's handle is still there to compare with;
    // otherwise TearDown would close the same cursor a second time.
    for (hDBICur& kept : m_cursors) {
        if (kept == cursor) {
            kept = nullptr;
        }
    }
    EXPECT_EQ(DbiCloseCursor(&cursor), DBIERR_NONE) << lastErrorText();
}

std::vector<uint8_t> EngineTest::buffer(hDBICur cursor) {
    DbiCursorProps props{};
    EXPECT_EQ(DbiGetCursorProps(cursor, &props), DBIERR_NONE);
    std::vector<uint8_t> record(props.recordBufferSize);
    DbiInitRecord(cursor, record.data());
    return record;
}

// Fields after the fourth stay as DbiInitRecord left them. The insert's result is returned
// unchecked so that a test can also expect a refusal.
DBIResult EngineTest::insertLog(hDBICur cursor, DBITIMESTAMP key, const char* name, int16_t grams) {
    std::vector<uint8_t> record = buffer(cursor);
    const int16_t level = 32767;
    DbiPutField(cursor, 1, record.data(), &key);
    DbiPutField(cursor, 2, record.data(), &level);
    DbiPutField(cursor, 3, record.data(), name);
    DbiPutField(cursor, 4, record.data(), &grams);
    return DbiInsertRecord(cursor, dbiNOLOCK, record.data());
}

DBIResult EngineTest::insertIngredient(hDBICur cursor, const char* name, double fat) {
    std::vector<uint8_t> record = buffer(cursor);
    DbiPutField(cursor, 1, record.data(), name);
    DbiPutField(cursor, 2, record.data(), "VEG");
    DbiPutField(cursor, 3, record.data(), &fat);
    return DbiInsertRecord(cursor, dbiNOLOCK, record.data());
}

std::vector<DBITIMESTAMP> EngineTest::logKeys(hDBICur cursor) {
    std::vector<DBITIMESTAMP> keys;
    std::vector<uint8_t> record = buffer(cursor);
    // Reading starts from the beginning wherever the cursor stood, and leaves it at the end, so
    // callers must reposition it before relying on a current record.
    EXPECT_EQ(DbiSetToBegin(cursor), DBIERR_NONE);
    DBIResult result = DBIERR_NONE;
    while ((result = DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr)) == DBIERR_NONE) {
        DBITIMESTAMP key = 0;
        DbiGetField(cursor, 1, record.data(), &key, nullptr);
        keys.push_back(key);
    }
    // Any error ends the loop, so this check tells a complete reading from one that broke off.
    EXPECT_EQ(result, DBIERR_EOF);
    return keys;
}

std::string EngineTest::textField(hDBICur cursor, const std::vector<uint8_t>& record,
                                  uint16_t field) {
    // If the field cannot be read, "unset" appears in the test's comparison instead of stray
    // memory. The text must fit in 256 bytes with its terminator.
    char text[256] = "unset";
    EXPECT_EQ(DbiGetField(cursor, field, record.data(), text, nullptr), DBIERR_NONE);
    return text;
}

std::vector<std::string> EngineTest::ingredientNames(hDBICur cursor) {
    std::vector<std::string> names;
    std::vector<uint8_t> record = buffer(cursor);
    EXPECT_EQ(DbiSetToBegin(cursor), DBIERR_NONE);
    while (DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr) == DBIERR_NONE) {
        names.push_back(textField(cursor, record, 1));
    }
    return names;
}

std::string lastErrorText() {
    DBIErrInfo info{};
    DbiGetErrorInfo(1, &info);
    std::ostringstream out;
    out << std::hex << info.code << " " << info.message;
    for (const char* context : info.context) {
        if (context[0] != '\0') {
            out << " | " << context;
        }
    }
    return out.str();
}

std::string fileBytes(const std::string& path) {
    // A file that cannot be opened yields an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // This answer remains if the file cannot be opened or the check cannot start. The cleanup
    // below still holds then, since finalizing a null statement does nothing.
    std::string answer = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return answer;
}
