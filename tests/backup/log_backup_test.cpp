/*
 * Backs up and restores a real log table through the real engine library, in a scratch folder.
 * SetUp loads the engine, opens the shared session and creates the log with one record; TearDown
 * closes the session before unloading the engine. The tests tell copies apart by their number of
 * records, which grows by one with each AddRecord, and compare the log's bytes to show that it was
 * left alone. All of them are skipped when the library is not beside the program.
 */
#include "backup/log_backup.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "log/core/log_layout.h"
#include "platform/file_names.h"
#include "platform/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogBackupTest : public testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
            GTEST_SKIP() << "the engine library has not been built";
        ASSERT_TRUE(zdb::LoadEngineFrom(ProgramDirectory()));
        // On Linux /dev/shm is held in memory, which suits the many table writes; elsewhere the
        // usual temporary folder serves.
        const QString base = QFileInfo("/dev/shm").isDir() ? "/dev/shm" : QDir::tempPath();
        dir = std::make_unique<QTemporaryDir>(base + "/zeba-backup-test-XXXXXX");
        ASSERT_TRUE(dir->isValid());
        ASSERT_EQ(open_database(session, reporter), 0);
        db = session.database;
        log = (fs::path(dir->path().toStdString()) / "FEATEN.DB").string();
        ASSERT_EQ(zdb::DbiCreateTable(db, 0, log.c_str(), "PARADOX", kLogFieldCount, kLogFields,
                                      kLogKeyFields),
                  0);
        AddRecord(1);
    }
    void TearDown() override {
        // TearDown runs even after a skipped or failed SetUp. A null `db` then means that no
        // session was opened, so there is nothing to close.
        if (!db)
            return;
        EXPECT_EQ(close_database(session, reporter), 0);
        zdb::UnloadEngine();
    }

    void AddRecord(int64_t stamp) {
        hDBICur cursor = nullptr;
        ASSERT_EQ(zdb::DbiOpenTable(db, log.c_str(), "PARADOX", nullptr, dbiREADWRITE,
                                    dbiOPENSHARED, 1, 0, &cursor),
                  0);
        DbiCursorProps props{};
        zdb::DbiGetCursorProps(cursor, &props);
        std::vector<unsigned char> buffer(props.recordBufferSize);
        zdb::DbiInitRecord(cursor, buffer.data());
        // Moves the small test number on by 730000 days in milliseconds, so 2 becomes
        // 63072000000002. The int64_t keeps the product from overflowing an int.
        stamp += int64_t{730000} * 86400000;
        zdb::DbiPutField(cursor, 1, buffer.data(), &stamp);
        EXPECT_EQ(zdb::DbiInsertRecord(cursor, dbiNOLOCK, buffer.data()), 0);
        zdb::DbiCloseCursor(&cursor);
    }

    // Counts by reading until the engine returns a non-zero code. A table that can't be opened
    // gives -1, which can't be mistaken for an empty one.
    int RecordsOf(const std::string& table) {
        hDBICur cursor = nullptr;
        if (zdb::DbiOpenTable(db, table.c_str(), "PARADOX", nullptr, dbiREADONLY, dbiOPENSHARED, 1,
                              0, &cursor))
            return -1;
        DbiCursorProps props{};
        zdb::DbiGetCursorProps(cursor, &props);
        std::vector<unsigned char> buffer(props.recordBufferSize);
        int n = 0;
        while (zdb::DbiGetNextRecord(cursor, dbiNOLOCK, buffer.data(), nullptr) == 0)
            ++n;
        zdb::DbiCloseCursor(&cursor);
        return n;
    }

    fs::path Folder() const { return fs::path(log).parent_path() / "backups"; }

    MessageBoxRecorder boxes;
    MessageBoxReporter reporter;
    std::unique_ptr<QTemporaryDir> dir;
    DbSession& session = TheDbSession();
    hDBIDb db = nullptr;
    std::string log;
};

// Opened on each of sixty days, twice on some: one copy a day, each a table of the log as it
// was that day, and no more than seven daily and four weekly copies afterwards.
TEST_F(LogBackupTest, OneCopyADayPrunedToSevenDaysAndFourWeeks) {
    const TCalDate first(1, 3, 2024);
    // The copy is taken before that day's record is added, so the copy of day 0 holds one record
    // and that of day 59 holds sixty. The second call on the same day must succeed without making
    // a copy.
    for (int day = 0; day < 60; ++day) {
        const BackupOutcome outcome = BackUpLog(db, log, first + day);
        ASSERT_TRUE(outcome.ok) << outcome.message;
        EXPECT_TRUE(outcome.made);
        EXPECT_NE(outcome.message.find("Backed up FEATEN.DB to backups/FEATEN-"), std::string::npos)
            << outcome.message;
        const BackupOutcome again = BackUpLog(db, log, first + day);
        EXPECT_TRUE(again.ok);
        EXPECT_FALSE(again.made);
        AddRecord(day + 2);
    }
    const std::vector<BackupFile> backups = ListBackups(log);
    ASSERT_EQ(backups.size(), 11u);
    // The list starts with the newest copy.
    EXPECT_EQ(backups.front().date, first + 59);
    for (const BackupFile& backup : backups) {
        EXPECT_GT(backup.bytes, 0u);
        // The copy of a day holds the records of that day's open.
        EXPECT_EQ(RecordsOf((Folder() / backup.fileName).string()),
                  static_cast<int>(backup.date.Number() - first.Number()) + 1)
            << backup.fileName;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        ++files;
        // A name with a leading dot would be an unfinished copy left behind.
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
    EXPECT_EQ(files, 11);
}

TEST_F(LogBackupTest, AFailedBackupIsToldAndLeavesTheLog) {
    const std::string before = ReadFile(log);
    // A plain file takes the folder's name, so the folder can't be created. The unnamed stream is
    // closed at the end of this statement, before the backup starts.
    std::ofstream(Folder()) << "a file where the folder would be";
    const BackupOutcome outcome = BackUpLog(db, log, TCalDate(1, 3, 2024));
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.message.find("The backup of FEATEN.DB failed: "), std::string::npos)
        << outcome.message;
    EXPECT_EQ(ReadFile(log), before);
}

TEST_F(LogBackupTest, ARestoreMakesANewLogBesideAndNeverWritesOverOne) {
    ASSERT_TRUE(BackUpLog(db, log, TCalDate(1, 3, 2024)).ok);
    AddRecord(50);
    const BackupFile backup = ListBackups(log).at(0);
    const std::string current = ReadFile(log);
    // Takes the name the restore would use first, which forces the "-2" name below.
    std::ofstream(fs::path(log).parent_path() / "FEATEN-2024-03-01.DB") << "someone's file";
    const RestoreOutcome restored = RestoreBackup(db, log, backup);
    ASSERT_TRUE(restored.ok) << restored.error;
    EXPECT_EQ(fs::path(restored.newLog).filename(), "FEATEN-2024-03-01-2.DB");
    // The backup was taken before AddRecord(50), so the restored log holds one record and the
    // current log two.
    EXPECT_EQ(RecordsOf(restored.newLog), 1);
    EXPECT_EQ(ReadFile(fs::path(log).parent_path() / "FEATEN-2024-03-01.DB"), "someone's file");
    EXPECT_EQ(ReadFile(log), current);
    EXPECT_EQ(RecordsOf(log), 2);
}

} // namespace
