/*
 * Tests the engine against other processes that use the same table: record locks, a process killed
 * while writing, a file that grows and a writer that holds it. The other side is either the helper
 * program, driven through pipes by Helper, or a forked child. In the lock and busy tests a line or
 * a byte from it says that it is ready, and closing the pipe to it tells it to finish, so no test
 * depends on sleeping for some time. The parent waits for the process to end before it checks what
 * was left behind.
 */
#include "tests/engine/engine_fixture.h"

#include <csignal>
#include <cstdio>
#include <set>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Midnight of day 729000 in milliseconds; keys are this value plus small offsets.
constexpr DBITIMESTAMP kDay = 729000LL * 86400000;

// The helper program as a child process, with pipes to its input and from its output.
class Helper {
public:
    // Starts the helper with mode, table and key as arguments, its standard input and output
    // joined to two pipes.
    Helper(const std::string& mode, const std::string& table, DBITIMESTAMP key) {
        int in[2];
        int out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child must not keep the parent's ends. With its own copy of the write end open, it
        // would not see the end of its input after closeInput().
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // A named variable, because argv points into its text and must stay valid until the spawn
        // has returned.
        const std::string keyText = std::to_string(key);
        std::vector<char*> argv = {
            const_cast<char*>(ZEBA_ENGINE_HELPER), const_cast<char*>(mode.c_str()),
            const_cast<char*>(table.c_str()), const_cast<char*>(keyText.c_str()), nullptr};
        // posix_spawn returns the error number itself and not -1, so 0 is the one good result.
        EXPECT_EQ(posix_spawn(&m_pid, ZEBA_ENGINE_HELPER, &actions, nullptr, argv.data(), environ),
                  0);
        // The child's ends are closed here once it has its copies. Otherwise line() would wait for
        // ever after the helper had gone, because a write end would still be open in this process.
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_input = in[1];
        m_output = fdopen(out[0], "r");
    }
    // Ends a helper that a failed assertion left running. After wait() or kill() the process
    // number is -1, so nothing is killed twice.
    ~Helper() {
        if (m_pid > 0) {
            kill();
        }
        closeInput();
        if (m_output) {
            fclose(m_output);
        }
    }

    // The next line the helper wrote, or empty at its end.
    std::string line() {
        // Blocks until a line arrives. A line of more than 63 characters would come back in
        // pieces.
        char text[64];
        if (fgets(text, sizeof text, m_output) == nullptr) {
            return {};
        }
        std::string s(text);
        if (!s.empty() && s.back() == '\n') {
            s.pop_back();
        }
        return s;
    }
    // May be called more than once. The helper takes the end of its input as the sign to finish.
    void closeInput() {
        if (m_input >= 0) {
            ::close(m_input);
            m_input = -1;
        }
    }
    // Gives the raw status for WIFEXITED and WEXITSTATUS. The number is forgotten afterwards, as
    // the system may give it to another process.
    int wait() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return status;
    }
    // SIGKILL cannot be caught, so the helper has no chance to release locks or finish a write.
    // The wait makes sure that it is gone before the test goes on.
    void kill() {
        ::kill(m_pid, SIGKILL);
        wait();
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    FILE* m_output = nullptr;
};

class EngineProcessTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        createLog("FEATEN.DB");
        hDBICur cursor = open("FEATEN.DB");
        for (DBITIMESTAMP key : {kDay, kDay + 1}) {
            ASSERT_EQ(insertLog(cursor, key, "food"), DBIERR_NONE);
        }
        close(cursor);
    }

    // Leaves the cursor on the record even when the lock is refused, which the first test relies
    // on to read and change that record.
    DBIResult lockRecord(hDBICur cursor, DBITIMESTAMP key) {
        std::vector<uint8_t> record = buffer(cursor);
        EXPECT_EQ(DbiGetRecordForKey(cursor, 1, 0, 0, &key, nullptr), DBIERR_NONE);
        return DbiGetRecord(cursor, dbiWRITELOCK, record.data(), nullptr);
    }
};

TEST_F(EngineProcessTest, LockOfAnotherProcessGivesLockedAndBothKeepTheFileIntact) {
    Helper holder("lock", path("FEATEN.DB"), kDay);
    ASSERT_EQ(holder.line(), "locked");

    hDBICur cursor = open("FEATEN.DB");
    EXPECT_EQ(lockRecord(cursor, kDay), DBIERR_LOCKED);
    std::vector<uint8_t> record = buffer(cursor);
    // Another process's lock does not prevent reading; it stops the change and the deletion below,
    // though this cursor never asked for a lock for them. The lock covers one record, so the
    // neighbour can be locked and a new record inserted.
    ASSERT_EQ(DbiGetRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
    const int16_t grams = 99;
    DbiPutField(cursor, 4, record.data(), &grams);
    EXPECT_EQ(DbiModifyRecord(cursor, record.data(), 0), DBIERR_LOCKED);
    EXPECT_EQ(DbiDeleteRecord(cursor, nullptr), DBIERR_LOCKED);
    EXPECT_EQ(lockRecord(cursor, kDay + 1), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(insertLog(cursor, kDay + 2, "new"), DBIERR_NONE) << lastErrorText();

    // The helper must have ended before the lock is tried again, or the result would depend on
    // which process was faster.
    holder.closeInput();
    const int status = holder.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(lockRecord(cursor, kDay), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(logKeys(cursor), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 2}));
    EXPECT_EQ(integrity(path("FEATEN.DB")), "ok");
}

TEST_F(EngineProcessTest, LockOfAKilledProcessIsBroken) {
    Helper holder("lock", path("FEATEN.DB"), kDay);
    ASSERT_EQ(holder.line(), "locked");
    hDBICur cursor = open("FEATEN.DB");
    ASSERT_EQ(lockRecord(cursor, kDay), DBIERR_LOCKED);
    // The helper could not release its lock, so the next attempt succeeds only if the engine
    // notices that the owner no longer exists.
    holder.kill();
    EXPECT_EQ(lockRecord(cursor, kDay), DBIERR_NONE) << lastErrorText();
}

// The child inherits the engine's state, including m_db, from before the fork. A lock owner
// remembered in that state would name the parent, and the parent would then take the child's lock
// for its own.
TEST_F(EngineProcessTest, LockTakenInAForkedChildIsTheChildsNotTheParents) {
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        ::close(release[1]);
        ::close(ready[0]);
        hDBICur cursor = nullptr;
        DbiOpenTable(m_db, path("FEATEN.DB").c_str(), "PARADOX", nullptr, dbiREADWRITE,
                     dbiOPENSHARED, 1, 1, &cursor);
        // The child reports by one letter, because a failed assertion in it would not count in the
        // parent.
        char c = lockRecord(cursor, kDay) == DBIERR_NONE ? 'l' : 'f';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // Leaves without destructors or exit handlers, which would tidy up what the parent still
        // uses.
        _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    // If the child dies first, the read returns 0 and not 1, as the parent has closed its own copy
    // of the write end.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'l') << "the child could not lock the record";

    hDBICur cursor = open("FEATEN.DB");
    EXPECT_EQ(lockRecord(cursor, kDay), DBIERR_LOCKED);

    ::close(release[1]);
    // The child finishes when its read ends; once it has been waited for, its lock must be free.
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ::close(ready[0]);
    EXPECT_EQ(lockRecord(cursor, kDay), DBIERR_NONE) << lastErrorText();
}

TEST_F(EngineProcessTest, ProcessKilledDuringInsertsLosesNoReturnedInsert) {
    std::set<DBITIMESTAMP> returned;
    {
        Helper writer("insert", path("FEATEN.DB"), kDay + 100);
        // Collects 150 different keys reported by the writer, then kills it at whatever point it
        // has reached.
        while (returned.size() < 150) {
            const std::string key = writer.line();
            ASSERT_FALSE(key.empty()) << "the writer stopped early";
            returned.insert(std::stoll(key));
        }
        writer.kill();
    }
    hDBICur cursor = open("FEATEN.DB");
    ASSERT_NE(cursor, nullptr);
    const std::vector<DBITIMESTAMP> keys = logKeys(cursor);
    const std::set<DBITIMESTAMP> stored(keys.begin(), keys.end());
    // Checks one direction only: the table may hold more keys than were read, as the writer can be
    // ahead of this process or die between an insert and its report.
    for (DBITIMESTAMP key : returned) {
        EXPECT_TRUE(stored.contains(key)) << key;
    }
    EXPECT_TRUE(stored.contains(kDay) && stored.contains(kDay + 1));
    close(cursor);
    EXPECT_EQ(integrity(path("FEATEN.DB")), "ok");
    // The opening must have dealt with a journal left by the kill.
    EXPECT_FALSE(std::filesystem::exists(path("FEATEN.DB-journal")));
}

// A file that another process makes longer while the open checks it is not a short one.
TEST_F(EngineProcessTest, TableGrowingInAnotherProcessOpensAndCopies) {
    Helper writer("insert", path("FEATEN.DB"), kDay + 100);
    ASSERT_FALSE(writer.line().empty()) << "the writer did not start";
    // Twenty openings give many chances to meet the file in mid-growth. Copies are made at 0 and
    // 10, so the second one goes onto an existing COPY.DB.
    for (int i = 0; i < 20; ++i) {
        hDBICur cursor = nullptr;
        ASSERT_EQ(DbiOpenTable(m_db, path("FEATEN.DB").c_str(), nullptr, nullptr, dbiREADONLY,
                               dbiOPENSHARED, 1, 1, &cursor),
                  DBIERR_NONE)
            << "open " << i << ": " << lastErrorText();
        DbiCloseCursor(&cursor);
        if (i % 10 == 0) {
            ASSERT_EQ(
                DbiCopyTable(m_db, 1, path("FEATEN.DB").c_str(), nullptr, path("COPY.DB").c_str()),
                DBIERR_NONE)
                << "copy " << i << ": " << lastErrorText();
        }
    }
    ASSERT_FALSE(writer.line().empty()) << "the writer stopped";
    writer.kill();
    EXPECT_EQ(integrity(path("COPY.DB")), "ok");
}

TEST_F(EngineProcessTest, ChangeCutOffMidWayIsRolledBackOnOpen) {
    {
        hDBICur cursor = open("FEATEN.DB");
        // With the two records of SetUp() these 298 make 300, too many for the tiny cache of the
        // child to hold.
        for (int i = 2; i < 300; ++i) {
            ASSERT_EQ(insertLog(cursor, kDay + i, "a food with a longish name"), DBIERR_NONE);
        }
        close(cursor);
    }
    // A writer dies with half a change in the file: a tiny cache makes SQLite write changed
    // pages before the commit, and the journal that can undo them stays behind.
    const pid_t child = fork();
    if (child == 0) {
        // The child opens its own connection, since SQLite connections must not be carried across
        // a fork.
        sqlite3* db = nullptr;
        sqlite3_open_v2(path("FEATEN.DB").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db,
                     "PRAGMA cache_size=1; BEGIN IMMEDIATE; UPDATE zeba_records SET "
                     "f3 = 'overwritten', f9 = printf('%.200c', 'x');",
                     nullptr, nullptr, nullptr);
        // Ends without a rollback or a close, so the journal is not removed.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms the starting point: without a journal there would be nothing to undo, and the
    // checks below would prove nothing.
    ASSERT_TRUE(std::filesystem::exists(path("FEATEN.DB-journal")));

    hDBICur cursor = open("FEATEN.DB");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(logKeys(cursor).size(), 300u);
    std::vector<uint8_t> record = buffer(cursor);
    ASSERT_EQ(DbiSetToBegin(cursor), DBIERR_NONE);
    // The update touched each record, so a single page that was not restored would be counted
    // here.
    int overwritten = 0;
    while (DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr) == DBIERR_NONE) {
        overwritten += textField(cursor, record, 3) == "overwritten";
    }
    EXPECT_EQ(overwritten, 0);
    close(cursor);
    EXPECT_FALSE(std::filesystem::exists(path("FEATEN.DB-journal")));
    EXPECT_EQ(integrity(path("FEATEN.DB")), "ok");
}

TEST_F(EngineProcessTest, WriterHoldingTheFileGivesBusyNotAHang) {
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Only the parent may keep the write end open, or the read below never ends.
        ::close(release[1]);
        ::close(ready[0]);
        sqlite3* db = nullptr;
        sqlite3_open_v2(path("FEATEN.DB").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Takes SQLite's write lock at once, without changing anything, and keeps it until the
        // parent closes the release pipe.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char c = 'r';
        (void)!write(ready[1], &c, 1);
        (void)!read(release[0], &c, 1);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    // The byte arrives after the transaction has begun, so the insert below is sure to meet the
    // lock.
    ASSERT_EQ(read(ready[0], &c, 1), 1);

    hDBICur cursor = open("FEATEN.DB");
    // The child lets go only after this call has returned, so an engine that waited without limit
    // would hang here.
    EXPECT_EQ(insertLog(cursor, kDay + 5, "waits"), DBIERR_BUSY);

    ::close(release[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ::close(ready[0]);
    // Uses the same key again, which also shows that the refused insert left no record behind.
    EXPECT_EQ(insertLog(cursor, kDay + 5, "goes in"), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(logKeys(cursor), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 5}));
}

} // namespace
