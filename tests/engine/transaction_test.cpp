/*
 * Tests of transactions on one table file: what commits, what is undone, which cursors take part
 * and what other processes see meanwhile. Each test starts from the three records that SetUp
 * writes, changes them through cursors, and then compares the keys, gram values, record locks and
 * the commit counter in the file's header. Other viewpoints come from a read-only cursor, from a
 * forked child that reports through a pipe, and from a plain SQLite connection. A handle from a
 * begin call stays valid until the transaction ends or the last cursor closes, and the tests check
 * that using it afterwards is refused.
 */
#include "tests/engine/engine_fixture.h"

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 729000 days of 86400000 milliseconds each, 62985600000000 in all, so the LL suffix is needed to
// keep the product out of 32-bit arithmetic. kDay + 1 and kDay + 2 are distinct keys one
// millisecond apart.
constexpr DBITIMESTAMP kDay = 729000LL * 86400000;

// What another process finds in the table: its record count, and the result of locking the
// record with key kDay when asked to try.
struct OtherView {
    // Stays -1 when the child cannot open the table, which no real record count can equal. The
    // struct crosses the pipe as raw bytes, so its members must stay trivially copyable.
    int records = -1;
    DBIResult lock = DBIERR_NONE;
};

class EngineTransactionTest : public EngineTest {
protected:
    // The cursor is closed again so that a test begins with no cursor on the table; the tests on
    // closing and on the killed process depend on that.
    void SetUp() override {
        EngineTest::SetUp();
        createLog("FEATEN.DB");
        hDBICur cursor = open("FEATEN.DB");
        for (DBITIMESTAMP key : {kDay, kDay + 1, kDay + 2}) {
            ASSERT_EQ(insertLog(cursor, key, "food"), DBIERR_NONE);
        }
        close(cursor);
    }

    // Makes the record with this key the cursor's current one without reading it out; the lock,
    // read, delete and release calls then act on that current record.
    DBIResult find(hDBICur cursor, DBITIMESTAMP key) {
        return DbiGetRecordForKey(cursor, 1, 0, 0, &key, nullptr);
    }

    // The lock stays with this cursor after the return. A failed find is reported with EXPECT
    // because the ASSERT macros only work in functions that return void.
    DBIResult lock(hDBICur cursor, DBITIMESTAMP key) {
        std::vector<uint8_t> record = buffer(cursor);
        EXPECT_EQ(find(cursor, key), DBIERR_NONE);
        return DbiGetRecord(cursor, dbiWRITELOCK, record.data(), nullptr);
    }

    // The save of the log: lock, modify, release.
    DBIResult setGrams(hDBICur cursor, DBITIMESTAMP key, int16_t grams) {
        std::vector<uint8_t> record = buffer(cursor);
        EXPECT_EQ(find(cursor, key), DBIERR_NONE);
        // DBIERR_NONE is zero, so any refusal enters the branch and is returned before the record
        // is touched. This is how a test sees DBIERR_ACTIVE_TRAN from a save inside a read
        // transaction.
        if (DBIResult r = DbiGetRecord(cursor, dbiWRITELOCK, record.data(), nullptr)) {
            return r;
        }
        DbiPutField(cursor, 4, record.data(), &grams);
        // The last argument asks for the lock taken above to be released along with the change.
        return DbiModifyRecord(cursor, record.data(), 1);
    }

    int16_t grams(hDBICur cursor, DBITIMESTAMP key) {
        std::vector<uint8_t> record = buffer(cursor);
        EXPECT_EQ(find(cursor, key), DBIERR_NONE);
        EXPECT_EQ(DbiGetRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
        // A value the tests never store, so a field read that writes nothing shows up as a
        // mismatch.
        int16_t value = -1;
        DbiGetField(cursor, 4, record.data(), &value, nullptr);
        return value;
    }

    hDBICur openReadOnly() { return open("FEATEN.DB", dbiREADONLY); }

    // Forks a child that opens the table for itself and sends back one OtherView. The child is
    // reaped before the return, so it is no longer running when the test goes on.
    OtherView otherProcess(bool tryLock) {
        int answer[2];
        EXPECT_EQ(pipe(answer), 0);
        const pid_t child = fork();
        if (child == 0) {
            ::close(answer[0]);
            OtherView view;
            hDBICur cursor = nullptr;
            if (DbiOpenTable(m_db, path("FEATEN.DB").c_str(), nullptr, nullptr, dbiREADWRITE,
                             dbiOPENSHARED, 1, 1, &cursor) == DBIERR_NONE) {
                DbiCursorProps props{};
                DbiGetCursorProps(cursor, &props);
                view.records = static_cast<int>(props.recordCount);
                if (tryLock) {
                    view.lock = lock(cursor, kDay);
                }
            }
            (void)!write(answer[1], &view, sizeof view);
            // Leaves without running destructors or exit handlers, so the child neither goes on
            // with the test nor tears down the state copied from the parent.
            _exit(0);
        }
        ::close(answer[1]);
        OtherView view;
        // Blocks until the child has answered. The parent's own write end is closed first;
        // otherwise a child that died without answering would leave this read waiting forever
        // instead of returning 0.
        EXPECT_EQ(read(answer[0], &view, sizeof view), static_cast<ssize_t>(sizeof view));
        ::close(answer[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return view;
    }

    // The file change counter of the header: one more for every commit that changed the file.
    uint32_t commits() {
        const std::string header = fileBytes(path("FEATEN.DB")).substr(24, 4);
        uint32_t counter = 0;
        // The counter is stored with its high byte first: bytes 0, 0, 1, 2 give 1 << 8 | 2 = 258.
        // The unsigned type keeps bytes from 0x80 up from being sign-extended into the higher
        // bits.
        for (unsigned char byte : header) {
            counter = counter << 8 | byte;
        }
        return counter;
    }
};

TEST_F(EngineTransactionTest, CommitMakesEveryChangeOneDurableCommit) {
    hDBICur cursor = open("FEATEN.DB");
    hDBICur reader = openReadOnly();
    // Taken after both cursors are open, so that nothing an open may write is counted.
    const uint32_t before = commits();
    hDBIXact xact = nullptr;
    ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(insertLog(cursor, kDay + 10, "entry"), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(setGrams(cursor, kDay, 100), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(setGrams(cursor, kDay + 1, 200), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(find(cursor, kDay + 2), DBIERR_NONE);
    ASSERT_EQ(DbiDeleteRecord(cursor, nullptr), DBIERR_NONE) << lastErrorText();

    EXPECT_EQ(grams(cursor, kDay), 100) << "the transaction does not see its own change";
    // The read-only cursor does not join the transaction, although it belongs to the same process
    // and table; it still finds the old keys.
    EXPECT_EQ(logKeys(reader), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 2}));
    EXPECT_EQ(otherProcess(false).records, 3);
    EXPECT_EQ(commits(), before);

    ASSERT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_NONE) << lastErrorText();
    // One insert, two saves with their locks and one delete together raise the counter by exactly
    // one.
    EXPECT_EQ(commits(), before + 1);
    EXPECT_EQ(logKeys(reader), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 10}));
    EXPECT_EQ(grams(reader, kDay + 1), 200);
    EXPECT_EQ(otherProcess(true).lock, DBIERR_NONE) << "a released lock outlived the commit";
    EXPECT_EQ(integrity(path("FEATEN.DB")), "ok");
}

TEST_F(EngineTransactionTest, RollbackUndoesChangesAndLocksOfEveryCursorOfTheTable) {
    hDBICur cursor = open("FEATEN.DB");
    hDBICur other = open("FEATEN.DB");
    ASSERT_EQ(lock(cursor, kDay + 2), DBIERR_NONE);
    // Read after the first lock, so that only writes from the transaction itself could move it.
    const uint32_t before = commits();
    hDBIXact xact = nullptr;
    ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(setGrams(cursor, kDay, 100), DBIERR_NONE);
    ASSERT_EQ(lock(cursor, kDay + 1), DBIERR_NONE);
    // The lock held from before is released inside and must come back with the rollback.
    ASSERT_EQ(find(cursor, kDay + 2), DBIERR_NONE);
    ASSERT_EQ(DbiRelRecordLock(cursor, 0), DBIERR_NONE);
    // A second cursor of the table joins: it sees the change and its own change is undone too.
    EXPECT_EQ(grams(other, kDay), 100);
    ASSERT_EQ(insertLog(other, kDay + 20, "joined"), DBIERR_NONE) << lastErrorText();
    // Locks belong to a cursor, not to the transaction: the second cursor is refused even though
    // both work inside the same one.
    EXPECT_EQ(lock(other, kDay + 1), DBIERR_LOCKED);

    // The transaction belongs to the table, so a cursor other than the one that began it may end
    // it.
    ASSERT_EQ(DbiEndTran(other, xact, xendABORT), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(commits(), before);
    EXPECT_EQ(logKeys(cursor), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 2}));
    EXPECT_EQ(grams(other, kDay), 0);
    EXPECT_EQ(lock(other, kDay + 1), DBIERR_NONE) << "a lock taken inside survived the rollback";
    EXPECT_EQ(lock(other, kDay + 2), DBIERR_LOCKED) << "a lock released inside was not restored";
    // The restored lock must also belong to its first owner again, which is shown by that cursor
    // being able to release it.
    ASSERT_EQ(find(cursor, kDay + 2), DBIERR_NONE);
    EXPECT_EQ(DbiRelRecordLock(cursor, 0), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(integrity(path("FEATEN.DB")), "ok");
}

TEST_F(EngineTransactionTest, FailedOperationInsideChangesNothingAndTheRestCommits) {
    hDBICur cursor = open("FEATEN.DB");
    hDBIXact xact = nullptr;
    ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE);
    ASSERT_EQ(insertLog(cursor, kDay + 5, "new"), DBIERR_NONE);
    // The duplicate key fails this one insert only; the record added before it and the save after
    // it are both committed.
    EXPECT_EQ(insertLog(cursor, kDay, "twice"), DBIERR_KEY_VIOLATION);
    ASSERT_EQ(setGrams(cursor, kDay + 1, 7), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(logKeys(cursor), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 2, kDay + 5}));
    EXPECT_EQ(grams(cursor, kDay + 1), 7);
}

TEST_F(EngineTransactionTest, FailedModifyInsideChangesNothingAndTheRestCommits) {
    hDBICur cursor = open("FEATEN.DB");
    hDBIXact xact = nullptr;
    ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE);
    ASSERT_EQ(setGrams(cursor, kDay, 5), DBIERR_NONE) << lastErrorText();
    // The key of kDay + 1 moved onto that of kDay + 2: refused, and the record is as it was.
    std::vector<uint8_t> record = buffer(cursor);
    ASSERT_EQ(find(cursor, kDay + 1), DBIERR_NONE);
    ASSERT_EQ(DbiGetRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
    const DBITIMESTAMP taken = kDay + 2;
    // This local hides the method of the same name, hence this->grams below.
    const int16_t grams = 9;
    DbiPutField(cursor, 1, record.data(), &taken);
    DbiPutField(cursor, 4, record.data(), &grams);
    // The last argument is 0 because the record was read with dbiNOLOCK and there is no lock to
    // release. Both fields are refused together: the 9 must not be stored either, so the grams are
    // still 0 after the commit.
    EXPECT_EQ(DbiModifyRecord(cursor, record.data(), 0), DBIERR_KEY_VIOLATION);
    ASSERT_EQ(setGrams(cursor, kDay + 2, 7), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(logKeys(cursor), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 2}));
    EXPECT_EQ(this->grams(cursor, kDay), 5);
    EXPECT_EQ(this->grams(cursor, kDay + 1), 0);
    EXPECT_EQ(this->grams(cursor, kDay + 2), 7);
    EXPECT_EQ(otherProcess(true).lock, DBIERR_NONE) << "a lock outlived its release";
}

// A writer of its own (another connection, as another process would be) that does not wait.
class RawWriter {
public:
    // No busy timeout is set, so a blocked statement returns SQLITE_BUSY at once. Without the
    // create flag, the file must already exist.
    explicit RawWriter(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    // Ends a transaction that a failed assertion left open. After a successful commit the ROLLBACK
    // merely returns an error, which is ignored.
    ~RawWriter() {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    // A copy would close the same connection twice.
    RawWriter(const RawWriter&) = delete;
    RawWriter& operator=(const RawWriter&) = delete;
    int exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

TEST_F(EngineTransactionTest, ReadTransactionHoldsOneStateOfTheFileUntilItEnds) {
    // The update of the first pass stays in the file, so each pass compares with the values it
    // read itself.
    for (const uint16_t mode : {uint16_t{dbiREADWRITE}, uint16_t{dbiREADONLY}}) {
        SCOPED_TRACE(mode == dbiREADWRITE ? "read-write cursor" : "read-only cursor");
        hDBICur cursor = open("FEATEN.DB", mode);
        hDBIXact xact = nullptr;
        ASSERT_EQ(DbiBeginReadTran(cursor, &xact), DBIERR_NONE) << lastErrorText();
        const std::vector<DBITIMESTAMP> before = logKeys(cursor);
        const int16_t was = grams(cursor, kDay);
        RawWriter writer(path("FEATEN.DB"));
        // BEGIN IMMEDIATE reserves the right to write, which SQLite allows beside a reader; only
        // the commit needs the file to itself.
        ASSERT_EQ(writer.exec("BEGIN IMMEDIATE; UPDATE zeba_records SET f4 = f4 + 1"), SQLITE_OK);
        // The mask reduces an extended result code to its primary one. A commit refused as busy
        // leaves the writer's transaction open, so the same COMMIT can be repeated below.
        EXPECT_EQ(writer.exec("COMMIT") & 0xFF, SQLITE_BUSY) << "a commit went past the read lock";
        EXPECT_EQ(logKeys(cursor), before);
        EXPECT_EQ(grams(cursor, kDay), was);
        // Nothing was changed, so both ways of ending are accepted; each pass tries one of them.
        ASSERT_EQ(DbiEndTran(cursor, xact, mode == dbiREADWRITE ? xendCOMMIT : xendABORT),
                  DBIERR_NONE)
            << lastErrorText();
        EXPECT_EQ(writer.exec("COMMIT"), SQLITE_OK) << "the read lock outlived the transaction";
        EXPECT_EQ(grams(cursor, kDay), was + 1);
        EXPECT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_INVALID_HANDLE);
        close(cursor);
    }
}

TEST_F(EngineTransactionTest, ReadTransactionRefusesChangesAndOtherTransactions) {
    hDBICur cursor = open("FEATEN.DB");
    hDBICur other = open("FEATEN.DB");
    hDBIXact xact = nullptr;
    hDBIXact second = nullptr;
    EXPECT_EQ(DbiBeginReadTran(cursor, nullptr), DBIERR_INVALID_PARAM);
    ASSERT_EQ(DbiBeginReadTran(cursor, &xact), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(DbiBeginReadTran(other, &second), DBIERR_ACTIVE_TRAN);
    EXPECT_EQ(DbiBeginTran(other, &second), DBIERR_ACTIVE_TRAN);
    // A refused begin leaves the caller's handle as it was.
    EXPECT_EQ(second, nullptr);
    DBIFingerprint fingerprint{};
    EXPECT_EQ(DbiGetTableFingerprint(cursor, &fingerprint), DBIERR_ACTIVE_TRAN);
    // Every kind of change, through either cursor of the table, and nothing of them is kept.
    EXPECT_EQ(insertLog(other, kDay + 5, "refused"), DBIERR_ACTIVE_TRAN);
    // Taking a record lock counts as a change and is refused, while finding and reading still
    // work.
    EXPECT_EQ(lock(cursor, kDay), DBIERR_ACTIVE_TRAN);
    EXPECT_EQ(setGrams(other, kDay + 1, 3), DBIERR_ACTIVE_TRAN);
    ASSERT_EQ(find(other, kDay + 2), DBIERR_NONE);
    EXPECT_EQ(DbiDeleteRecord(other, nullptr), DBIERR_ACTIVE_TRAN);
    EXPECT_EQ(DbiEmptyTable(m_db, cursor, nullptr, nullptr), DBIERR_ACTIVE_TRAN);
    EXPECT_EQ(logKeys(other), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 2}));
    ASSERT_EQ(DbiEndTran(other, xact, xendABORT), DBIERR_NONE) << lastErrorText();
    // Once ended, changes and transactions of both kinds work again.
    EXPECT_EQ(setGrams(other, kDay + 1, 3), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(DbiBeginTran(cursor, &second), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(DbiBeginReadTran(other, &xact), DBIERR_ACTIVE_TRAN);
    ASSERT_EQ(insertLog(cursor, kDay + 5, "kept"), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(DbiEndTran(cursor, second, xendCOMMIT), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(logKeys(other), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 2, kDay + 5}));
    EXPECT_EQ(grams(other, kDay + 1), 3);
    EXPECT_EQ(DbiGetTableFingerprint(cursor, &fingerprint), DBIERR_NONE) << lastErrorText();
}

TEST_F(EngineTransactionTest, LockTakenInsideIsSeenByOthersOnlyAfterTheCommit) {
    hDBICur cursor = open("FEATEN.DB");
    const uint32_t before = commits();
    hDBIXact xact = nullptr;
    ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE);
    ASSERT_EQ(lock(cursor, kDay), DBIERR_NONE);
    EXPECT_EQ(commits(), before) << "the lock cost a commit of its own";
    ASSERT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_NONE);
    // The commit ends the transaction but not the lock: the cursor holds it until it is released,
    // and now another process runs into it.
    EXPECT_EQ(otherProcess(true).lock, DBIERR_LOCKED);
    ASSERT_EQ(find(cursor, kDay), DBIERR_NONE);
    ASSERT_EQ(DbiRelRecordLock(cursor, 0), DBIERR_NONE);
    EXPECT_EQ(otherProcess(true).lock, DBIERR_NONE);
}

TEST_F(EngineTransactionTest, SecondBeginAndWrongEndsAreRefused) {
    hDBICur cursor = open("FEATEN.DB");
    hDBICur other = open("FEATEN.DB");
    hDBICur reader = openReadOnly();
    hDBIXact xact = nullptr;
    hDBIXact second = nullptr;
    EXPECT_EQ(DbiBeginTran(reader, &second), DBIERR_READ_ONLY);
    EXPECT_EQ(DbiBeginTran(cursor, nullptr), DBIERR_INVALID_PARAM);
    ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE);
    EXPECT_EQ(DbiBeginTran(cursor, &second), DBIERR_ACTIVE_TRAN);
    EXPECT_EQ(DbiBeginTran(other, &second), DBIERR_ACTIVE_TRAN);
    EXPECT_EQ(second, nullptr);
    // A refused end leaves the transaction open, as the insert and the valid commit below show.
    EXPECT_EQ(DbiEndTran(cursor, xact, 1), DBIERR_INVALID_PARAM);
    // The read-only cursor is no part of the transaction, so the handle means nothing through it.
    EXPECT_EQ(DbiEndTran(reader, xact, xendCOMMIT), DBIERR_INVALID_HANDLE);
    EXPECT_EQ(DbiEndTran(cursor, nullptr, xendCOMMIT), DBIERR_INVALID_HANDLE);
    ASSERT_EQ(insertLog(cursor, kDay + 5, "kept"), DBIERR_NONE);
    EXPECT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_INVALID_HANDLE);
    EXPECT_EQ(logKeys(reader).size(), 4u);
    // Once ended, a new transaction may begin.
    EXPECT_EQ(DbiBeginTran(other, &second), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(DbiEndTran(other, second, xendABORT), DBIERR_NONE);
}

TEST_F(EngineTransactionTest, ClosingTheLastCursorRollsTheTransactionBack) {
    hDBICur cursor = open("FEATEN.DB");
    hDBIXact xact = nullptr;
    ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE);
    ASSERT_EQ(insertLog(cursor, kDay + 5, "lost"), DBIERR_NONE);
    // This is the table's only cursor, so nothing is left that could end the transaction, and
    // closing it discards the insert.
    close(cursor);
    cursor = open("FEATEN.DB");
    // The handle does not come back to life when the same table is opened again.
    EXPECT_EQ(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_INVALID_HANDLE);
    EXPECT_EQ(logKeys(cursor).size(), 3u);
}

TEST_F(EngineTransactionTest, ProcessKilledInsideATransactionLeavesNothingOfIt) {
    // The size before the child starts; growth beyond it proves that uncommitted pages have
    // reached the file.
    const auto sizeBefore = std::filesystem::file_size(path("FEATEN.DB"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        ::close(ready[0]);
        hDBICur cursor = nullptr;
        hDBIXact xact = nullptr;
        char c = 'f';
        if (DbiOpenTable(m_db, path("FEATEN.DB").c_str(), nullptr, nullptr, dbiREADWRITE,
                         dbiOPENSHARED, 1, 1, &cursor) == DBIERR_NONE &&
            DbiBeginTran(cursor, &xact) == DBIERR_NONE) {
            bool done = true;
            // More than SQLite's page cache holds, so that changed pages go into the file
            // before the commit: records are added until the file has grown.
            std::vector<uint8_t> record = buffer(cursor);
            const std::string vitae(1000, 'v');
            for (DBITIMESTAMP key = kDay + 100; done; ++key) {
                // The size is looked at only once in 1000 keys. Keys start at kDay + 100, so the
                // first look comes after 900 inserts.
                if ((key - kDay) % 1000 == 0 &&
                    std::filesystem::file_size(path("FEATEN.DB")) > sizeBefore) {
                    break;
                }
                DbiInitRecord(cursor, record.data());
                DbiPutField(cursor, 1, record.data(), &key);
                DbiPutField(cursor, 9, record.data(), vitae.c_str());
                // If the file has still not grown by key kDay + 200000, done turns false, the loop
                // ends and the child reports 'f'.
                done = DbiInsertRecord(cursor, dbiNOLOCK, record.data()) == DBIERR_NONE &&
                       key < kDay + 200000;
            }
            // Also changes a record that existed before, so recovery has to restore old content
            // and not just drop new records.
            done = done && setGrams(cursor, kDay, 500) == DBIERR_NONE;
            c = done ? 'd' : 'f';
        }
        (void)!write(ready[1], &c, 1);
        // Keeps the transaction open until the parent's kill arrives.
        pause();
        _exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    // SIGKILL cannot be caught, so no code in the child gets to roll back or clean up.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before the file is
    // examined and opened.
    waitpid(child, &status, 0);
    ASSERT_EQ(c, 'd') << "the child's transaction failed";
    // The journal left behind holds what is needed to undo the pages already written. Together
    // with the size check below, it ensures that the open has something to recover.
    ASSERT_TRUE(std::filesystem::exists(path("FEATEN.DB-journal")));
    ASSERT_GT(std::filesystem::file_size(path("FEATEN.DB")), sizeBefore)
        << "the child wrote nothing of its transaction into the file";

    hDBICur cursor = open("FEATEN.DB");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(logKeys(cursor), (std::vector<DBITIMESTAMP>{kDay, kDay + 1, kDay + 2}));
    EXPECT_EQ(grams(cursor, kDay), 0);
    // The child's save had locked this record too; that lock must vanish with the rest of its
    // transaction.
    EXPECT_EQ(lock(cursor, kDay), DBIERR_NONE) << lastErrorText();
    close(cursor);
    EXPECT_FALSE(std::filesystem::exists(path("FEATEN.DB-journal")));
    EXPECT_EQ(integrity(path("FEATEN.DB")), "ok");
}

} // namespace
