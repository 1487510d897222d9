#include "db/engine_loader.h"
#include "db/known_tables.h"
#include "db/session.h"
#include "db/table_cursor.h"
#include "db/transaction.h"
#include "platform/file_names.h"
#include "tests/engine/fault_vfs.h"
#include "tests/support/report_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

bool operator==(const DBIFingerprint& a, const DBIFingerprint& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

inline constexpr DbiFieldSpec kFoodFields[] = {{"Name", ZDB_FLD_TEXT, 240},
                                               {"Grams", ZDB_FLD_INT16, 0}};

} // namespace

TEST(KnownTablesTextTest, LinesThatDoNotParseAreNeverUsed) {
    const DBIFingerprint f{11, 22, 33, 44, 55, 66, 0};
    const std::string good = zdb::FingerprintText(f).toStdString();
    const std::map<std::string, DBIFingerprint> tables = KnownTables::Parse(
        good + "\t/data/FEATEN.DB\n" +        // as written
        good + "\t/data/with\ttab.DB\r\n" +   // the name runs to the end; CR LF read too
        "11 22 33 44 55\t/data/SHORT.DB\n" +  // a member missing
        "11 22 33 44 55 x\t/data/WORD.DB\n" + // not a number
        good + " 7\t/data/LONG.DB\n" +        // a member too many
        good + "\t\n" +                       // no name
        good + " /data/NOTAB.DB\n" + "\n");
    ASSERT_EQ(tables.size(), 2u);
    ASSERT_TRUE(tables.contains("/data/FEATEN.DB"));
    EXPECT_TRUE(tables.at("/data/FEATEN.DB") == f);
    EXPECT_TRUE(tables.contains("/data/with\ttab.DB"));
    EXPECT_EQ(KnownTables::Parse(KnownTables::Format(tables)).size(), 2u);
    EXPECT_TRUE(KnownTables::Parse(KnownTables::Format(tables)).at("/data/with\ttab.DB") == f);
}

// Opening tables by the fingerprints kept beside the settings, on the engine built beside the
// tests. The pages an open reads tell a whole check from one that trusted the fingerprint.
class KnownTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
            GTEST_SKIP() << "the engine library has not been built";
        ASSERT_TRUE(zdb::LoadEngineFrom(ProgramDirectory()));
        ASSERT_TRUE(dir.isValid());
        fault_vfs::install();
        folder = fs::canonical(dir.path().toStdString());
        table = (folder / "FOODS.DB").string();
        kept = folder / KnownTablesFileName;
        ASSERT_EQ(open_database(session, boxes), 0);
        ASSERT_EQ(
            zdb::DbiCreateTable(session.database, 0, table.c_str(), "PARADOX", 2, kFoodFields, 1),
            0);
        NextRun();
        {
            TableCursor foods = TableCursor::Open(session.database, table.c_str(), boxes);
            ASSERT_TRUE(foods);
            Transaction transaction(foods, &boxes);
            for (int k = 0; k < 6000; ++k) {
                // Long names make a file of many pages.
                const std::string name =
                    "Food number " + std::to_string(100000 + k) + std::string(200, '.');
                ASSERT_EQ(foods.InitRecord(), 0);
                ASSERT_EQ(zdb::DbiPutField(foods.cursor(), 1, foods.buffer(), name.c_str()), 0);
                ASSERT_EQ(zdb::DbiInsertRecord(foods.cursor(), dbiNOLOCK, foods.buffer()), 0);
            }
            ASSERT_TRUE(transaction.Commit());
        }
        // Reads of a whole check of the table as filled, with nothing kept.
        SetKnownTables(nullptr);
        whole = ReadsOfOpen();
        SetKnownTables(known.get());
    }

    void TearDown() override {
        SetKnownTables(nullptr);
        if (!folder.empty()) {
            EXPECT_EQ(close_database(session, boxes), 0);
            EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front().toStdString();
        }
        fault_vfs::uninstall();
        zdb::UnloadEngine();
    }

    // The next run of the program: nothing noted, only what the file kept.
    void NextRun() {
        known = std::make_unique<KnownTables>(kept);
        known->SetFailureService([this](const std::string& error) { failures.push_back(error); });
        SetKnownTables(known.get());
    }

    // Pages read by a table open of the program and whether it succeeded.
    uint64_t ReadsOfOpen(bool readOnly = false, bool* opened = nullptr) {
        fault_vfs::resetCounts();
        std::string error;
        TableCursor foods = readOnly
                                ? TableCursor::OpenUnreported(session.database, table, true, error)
                                : TableCursor::Open(session.database, table.c_str(), boxes);
        const uint64_t reads = fault_vfs::counts().reads;
        if (opened)
            *opened = static_cast<bool>(foods);
        return reads;
    }

    bool Trusted(uint64_t reads) const { return reads * 4 < whole; }

    ReportRecorder boxes;
    QTemporaryDir dir;
    DbSession session;
    fs::path folder;
    std::string table;
    fs::path kept;
    std::unique_ptr<KnownTables> known;
    std::vector<std::string> failures;
    uint64_t whole = 0;
};

TEST_F(KnownTablesTest, UnchangedFileOpensWithoutTheWholeCheckInThisRunAndTheNext) {
    EXPECT_GT(whole, 40u);
    // The commit above left a note this run's later opens use, read-write or not.
    EXPECT_TRUE(Trusted(ReadsOfOpen())) << whole;
    EXPECT_TRUE(Trusted(ReadsOfOpen(true))) << whole;
    // The clean close kept it in the file beside the settings.
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_NE(Bytes(kept).find(table), std::string::npos) << Bytes(kept);
    NextRun();
    EXPECT_TRUE(Trusted(ReadsOfOpen())) << whole;
    EXPECT_TRUE(failures.empty());
}

TEST_F(KnownTablesTest, OwnCommitsKeepTheFileKnownAndAnotherWritersDoNot) {
    {
        TableCursor foods = TableCursor::Open(session.database, table.c_str(), boxes);
        ASSERT_TRUE(foods);
        Transaction transaction(foods, &boxes);
        ASSERT_EQ(foods.InitRecord(), 0);
        ASSERT_EQ(zdb::DbiPutField(foods.cursor(), 1, foods.buffer(), "Added"), 0);
        ASSERT_EQ(zdb::DbiInsertRecord(foods.cursor(), dbiNOLOCK, foods.buffer()), 0);
        ASSERT_TRUE(transaction.Commit());
        // A report's open while the log stays open.
        EXPECT_TRUE(Trusted(ReadsOfOpen(true))) << whole;
    }
    NextRun();
    EXPECT_TRUE(Trusted(ReadsOfOpen())) << whole;

    // Another program's change while the table is open: the close keeps nothing it cannot
    // vouch for, and the next run checks the file whole.
    {
        TableCursor foods = TableCursor::Open(session.database, table.c_str(), boxes);
        ASSERT_TRUE(foods);
        Sql(table, "UPDATE zeba_records SET f2 = 5 WHERE rowid = 7");
    }
    NextRun();
    EXPECT_GE(ReadsOfOpen(), whole);
    EXPECT_TRUE(failures.empty());
}

struct LaterChange {
    const char* label;
    bool damaged; // the open must refuse the file
    std::function<void(const std::string& table, const std::string& before)> make;
};

void PrintTo(const LaterChange& c, std::ostream* os) {
    *os << c.label;
}

class KnownTablesChangeTest : public KnownTablesTest,
                              public ::testing::WithParamInterface<LaterChange> {};

// Every change after the last clean close brings the whole check back, which refuses damage.
TEST_P(KnownTablesChangeTest, ChangedFileIsCheckedWholeAndDamageRefused) {
    const std::string before = Bytes(table);
    NextRun();
    ASSERT_TRUE(Trusted(ReadsOfOpen())) << "the file was not kept as sound";
    // A change within the file system's clock tick of the last write would keep the times.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    GetParam().make(table, before);
    NextRun();
    bool opened = false;
    const uint64_t reads = ReadsOfOpen(false, &opened);
    EXPECT_EQ(opened, !GetParam().damaged);
    // Damage is refused by no check but the whole one; a sound file shows its reads.
    if (!GetParam().damaged)
        EXPECT_GE(reads * 10, whole * 9) << "the change went unchecked";
    else {
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains("FOODS.DB")) << boxes.Texts()[0].toStdString();
        boxes.Clear();
        // The refusal kept nothing, so the next run refuses it again.
        NextRun();
        ReadsOfOpen(true, &opened);
        EXPECT_FALSE(opened);
    }
}

// An index entry changed: the header, structure and field list are still right.
void DamageIndex(const std::string& table, bool keepTimes) {
    struct stat st {};
    ASSERT_EQ(::stat(table.c_str(), &st), 0);
    std::string bytes = Bytes(table);
    const std::size_t at = bytes.rfind("Food number 101234");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 1] = 'X';
    WriteBytes(table, bytes);
    if (keepTimes) {
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, table.c_str(), times, 0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KnownTablesChangeTest,
    ::testing::Values(
        LaterChange{"WrittenByAnotherProgram", false,
                    [](const std::string& file, const std::string&) {
                        Sql(file, "UPDATE zeba_records SET f2 = 9 WHERE rowid = 3");
                    }},
        LaterChange{"EditedInPlace", true,
                    [](const std::string& file, const std::string&) { DamageIndex(file, false); }},
        LaterChange{"EditedWithItsTimesPutBack", true,
                    [](const std::string& file, const std::string&) { DamageIndex(file, true); }},
        LaterChange{"BackupRestoredOverIt", false,
                    [](const std::string& file, const std::string& before) {
                        Sql(file, "DELETE FROM zeba_records WHERE rowid > 2000");
                        WriteBytes(file, before);
                    }},
        LaterChange{"DamagedCopyPutInItsPlace", true,
                    [](const std::string& file, const std::string&) {
                        const std::string copy = file + ".copy";
                        fs::copy_file(file, copy);
                        DamageIndex(copy, true);
                        fs::rename(copy, file);
                    }}),
    [](const ::testing::TestParamInfo<LaterChange>& change) { return change.param.label; });

// What the file beside the settings holds for the table, each of which must give the whole
// check.
TEST_F(KnownTablesTest, StaleOrMalformedKeptFingerprintNeverSkipsTheCheck) {
    NextRun();
    ASSERT_TRUE(Trusted(ReadsOfOpen()));
    const std::string line = Bytes(kept);
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    DBIFingerprint f{};
    ASSERT_TRUE(zdb::FingerprintFromText(QString::fromStdString(line.substr(0, tab)), &f));
    const auto with = [&](auto change) {
        DBIFingerprint g = f;
        change(g);
        return zdb::FingerprintText(g).toStdString() + "\t" + table + "\n";
    };
    const struct {
        const char* label;
        std::string text;
    } cases[] = {
        {"an older commit", with([](DBIFingerprint& g) { --g.changeCounter; })},
        {"another size", with([](DBIFingerprint& g) { g.size += 4096; })},
        {"another modification time", with([](DBIFingerprint& g) { g.modified -= 1; })},
        {"another status change time", with([](DBIFingerprint& g) { g.changed += 1; })},
        {"another file", with([](DBIFingerprint& g) { ++g.inode; })},
        {"another disk", with([](DBIFingerprint& g) { ++g.device; })},
        {"a member cut off", line.substr(0, line.rfind(' ', tab)) + line.substr(tab)},
        {"a member not a number", "x" + line},
        {"another table's", line.substr(0, tab) + "\t" + table + "X\n"},
        {"no line ends", std::string(2 << 20, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes(kept, c.text);
        NextRun();
        EXPECT_GE(ReadsOfOpen(), whole);
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(KnownTablesTest, FailureToKeepIsToldAndCostsOnlyTheCheck) {
    ::unlink(kept.c_str());
    ASSERT_TRUE(fs::create_directory(kept)); // a folder where the file would go
    NextRun();
    EXPECT_GE(ReadsOfOpen(), whole);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(kept.string()), std::string::npos) << failures[0];
    NextRun();
    EXPECT_GE(ReadsOfOpen(), whole);
}
