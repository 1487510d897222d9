/*
 * Runs the external tool that creates an empty log table, then examines the file from two sides.
 * The engine must open it and report the expected fields and no records, and SQLite, reading the
 * same file directly, must find its structure sound.
 */
#include "log/core/log_record.h"
#include "tests/engine/engine_fixture.h"

#include <cstdlib>
#include <sqlite3.h>
#include <string>

namespace {

class EngineEmptyLogTest : public EngineTest {};

TEST_F(EngineEmptyLogTest, ToolMakesAnEmptyNineFieldLogThatPassesIntegrityCheck) {
    const std::string target = path("FEATEN.DB");
    // The single quotes keep a scratch path with spaces together as one shell argument.
    const std::string command = std::string(ZEBA_EMPTY_LOG_TOOL) + " '" + target + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    hDBICur cursor = nullptr;
    ASSERT_EQ(DbiOpenTable(m_db, target.c_str(), "PARADOX", nullptr, dbiREADONLY, dbiOPENSHARED, 1,
                           1, &cursor),
              DBIERR_NONE)
        << lastErrorText();
    DbiCursorProps props{};
    ASSERT_EQ(DbiGetCursorProps(cursor, &props), DBIERR_NONE);
    EXPECT_EQ(props.fieldCount, 9);
    EXPECT_EQ(props.keyFieldCount, 1);
    EXPECT_EQ(props.recordCount, 0u);
    // DbiGetFieldDescs is given no length, so the array must first be sized from the reported
    // field count.
    std::vector<DbiFieldDesc> descs(props.fieldCount);
    ASSERT_EQ(DbiGetFieldDescs(cursor, descs.data()), DBIERR_NONE);
    EXPECT_STREQ(descs[0].name, "FDateTime");
    const uint16_t types[] = {ZDB_FLD_TIMESTAMP, ZDB_FLD_INT16,  ZDB_FLD_TEXT,
                              ZDB_FLD_INT16,     ZDB_FLD_INT16,  ZDB_FLD_DOUBLE,
                              ZDB_FLD_DOUBLE,    ZDB_FLD_DOUBLE, ZDB_FLD_TEXT};
    for (size_t i = 0; i < descs.size(); ++i) {
        EXPECT_EQ(descs[i].type, types[i]) << "field " << i + 1;
    }
    EXPECT_EQ(descs[2].size, 40);
    EXPECT_EQ(descs[8].size, kLogVitaeSize);
    // This cursor did not come from open(), so TearDown does not know it and the test must close
    // it itself.
    EXPECT_EQ(DbiCloseCursor(&cursor), DBIERR_NONE);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    // A sound file gives one row reading "ok" and a damaged one gives rows of problems, so the
    // first row decides.
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace
