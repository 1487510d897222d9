#include "tests/engine/engine_fixture.h"

#include <sqlite3.h>
#include <utility>

namespace {

constexpr DBITIMESTAMP kDay = 729000LL * 86400000;

// Puts a copy of SQLite's default file system layer in front of it that notes every file
// deletion and whether the directory was to be synced after it. The engine shares this
// process's SQLite, so the tables it opens meanwhile go through the copy.
class DeletionRecorder {
public:
    DeletionRecorder() {
        s_real = sqlite3_vfs_find(nullptr);
        s_shim = *s_real;
        s_shim.zName = "zeba-deletion-recorder";
        s_shim.xDelete = [](sqlite3_vfs*, const char* path, int syncDirectory) {
            s_deletions.emplace_back(path, syncDirectory);
            return s_real->xDelete(s_real, path, syncDirectory);
        };
        s_deletions.clear();
        EXPECT_EQ(sqlite3_vfs_register(&s_shim, 1), SQLITE_OK);
    }
    ~DeletionRecorder() {
        // Connections opened through the copy keep using it; it stays valid (static).
        sqlite3_vfs_register(s_real, 1);
    }

    static const std::vector<std::pair<std::string, int>>& deletions() { return s_deletions; }

private:
    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_vfs s_shim{};
    static inline std::vector<std::pair<std::string, int>> s_deletions;
};

class EngineDurabilityTest : public EngineTest {};

// The journal's deletion is what commits a change; unless the directory is synced after it, a
// power cut can bring the journal back and the next open rolls the returned change away.
TEST_F(EngineDurabilityTest, CommitSyncsTheDirectoryAfterRemovingTheJournal) {
    createLog("FEATEN.DB");
    DeletionRecorder recorder;
    hDBICur cursor = open("FEATEN.DB");
    ASSERT_EQ(insertLog(cursor, kDay, "saved"), DBIERR_NONE) << lastErrorText();

    const std::string journal = path("FEATEN.DB") + "-journal";
    int journalDeletions = 0;
    for (const auto& [file, syncDirectory] : DeletionRecorder::deletions()) {
        if (file == journal) {
            ++journalDeletions;
            EXPECT_NE(syncDirectory, 0) << "the directory is not synced after the commit";
        }
    }
    EXPECT_GE(journalDeletions, 1) << "no journal was committed through the recorder";
}

} // namespace
