/*
 * Runs a session of table changes while reads, writes or syncs fail or the disk fills up, and
 * checks that completed changes survive and a failed one is there whole or not at all. SetUp()
 * builds a table and keeps its bytes; in the fault trials restore() puts them back, a fault is
 * armed, session() makes changes and predicts the permitted contents, and checkAfter() compares
 * them with the table as reopened. The fault must be cleared before that comparison, because it
 * reads through the same engine. The full disk test follows the same course with its own loop of
 * inserts.
 */
#include "log/core/log_layout.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/fault_vfs.h"

#include <functional>
#include <map>
#include <optional>
#include <ostream>

namespace fs = std::filesystem;

namespace {

// Midnight of day 729000 in milliseconds. The keys of this file are this value plus small offsets,
// so neighbouring records are one millisecond apart.
constexpr DBITIMESTAMP kDay = 729000LL * 86400000;

// The log as the test expects it: grams by key.
using Log = std::map<DBITIMESTAMP, int16_t>;

// One failure lets the engine's own recovery work on a healthy disk again, while a persistent one
// makes the recovery fail too. The label becomes part of the test's name, so it may hold only
// letters and digits.
struct Fault {
    const char* label;
    fault_vfs::Kind kind;
    bool persistent;
};

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.label;
}

class EngineIoErrorTest : public EngineTest {
protected:
    // The fault layer is installed last, so that building the table is neither counted nor
    // disturbed. The cursor is closed before the file's bytes are taken, and the record size is
    // noted while the cursor is still open.
    void SetUp() override {
        EngineTest::SetUp();
        createLog("FEATEN.DB");
        hDBICur cursor = open("FEATEN.DB");
        for (int i = 0; i < 40; ++i) {
            ASSERT_EQ(insertLog(cursor, kDay + i, "a food with a longish name"), DBIERR_NONE);
            m_start[kDay + i] = 0;
        }
        m_recordSize = buffer(cursor).size();
        close(cursor);
        m_pristine = fileBytes(path("FEATEN.DB"));
        fault_vfs::install();
    }
    // Faults are cleared first, so that the closing work of the base class does not run into them.
    void TearDown() override {
        fault_vfs::clear();
        fault_vfs::uninstall();
        EngineTest::TearDown();
    }

    // A record buffer without asking the engine, whose reads may be failing.
    std::vector<uint8_t> record() const { return std::vector<uint8_t>(m_recordSize); }

    // Leaves grams unset, which reads back as 0; the expected logs therefore hold 0 for a new key.
    DBIResult insert(hDBICur cursor, DBITIMESTAMP key) {
        std::vector<uint8_t> r = record();
        DbiPutField(cursor, 1, r.data(), &key);
        DbiPutField(cursor, 3, r.data(), "new");
        return DbiInsertRecord(cursor, dbiNOLOCK, r.data());
    }

    // Only moves the cursor to the record: without a buffer nothing is copied out. The change that
    // follows acts on that position.
    DBIResult find(hDBICur cursor, DBITIMESTAMP key) {
        return DbiGetRecordForKey(cursor, 1, 0, 0, &key, nullptr);
    }

    // Finds the record, reads it under a write lock, changes it and releases the lock. Each step
    // runs only if the one before succeeded, as DBIERR_NONE is zero and other results count as
    // true.
    DBIResult setGrams(hDBICur cursor, DBITIMESTAMP key, int16_t grams) {
        std::vector<uint8_t> buffer = record();
        if (DBIResult r = find(cursor, key)) {
            return r;
        }
        if (DBIResult r = DbiGetRecord(cursor, dbiWRITELOCK, buffer.data(), nullptr)) {
            return r;
        }
        DbiPutField(cursor, 4, buffer.data(), &grams);
        if (DBIResult r = DbiModifyRecord(cursor, buffer.data(), 0)) {
            // The result of the release is dropped in favour of the first error. session()
            // compares that error with DbiGetErrorInfo, so the release must not replace the
            // recorded error either.
            DbiRelRecordLock(cursor, 0);
            return r;
        }
        return DbiRelRecordLock(cursor, 0);
    }

    // The deletion takes the cursor's current record, so it must not run when the search failed,
    // or another record could go.
    DBIResult remove(hDBICur cursor, DBITIMESTAMP key) {
        if (DBIResult r = find(cursor, key)) {
            return r;
        }
        return DbiDeleteRecord(cursor, nullptr);
    }

    // The table as the next opening reads it (which puts right what a failed write left),
    // or nothing when it cannot be read.
    std::optional<Log> stored() {
        hDBICur cursor = nullptr;
        if (DbiOpenTable(m_db, path("FEATEN.DB").c_str(), nullptr, nullptr, dbiREADWRITE,
                         dbiOPENSHARED, 1, 1, &cursor) != DBIERR_NONE) {
            ADD_FAILURE() << "the table no longer opens: " << lastErrorText();
            return std::nullopt;
        }
        Log log;
        std::vector<uint8_t> record = buffer(cursor);
        // Any result but success ends the loop, so a record that cannot be read shows up as
        // missing when the logs are compared.
        while (DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr) == DBIERR_NONE) {
            DBITIMESTAMP key = 0;
            int16_t grams = 0;
            DbiGetField(cursor, 1, record.data(), &key, nullptr);
            DbiGetField(cursor, 4, record.data(), &grams, nullptr);
            log[key] = grams;
        }
        DbiCloseCursor(&cursor);
        return log;
    }

    // One user's session of changes, each applied to the expected log once it has returned
    // complete. Stops at the first failure, which must come with a message; gives the log as
    // it must be unless the failed change happened whole, and that log.
    struct Outcome {
        // The log after the steps that returned success.
        Log acknowledged;
        std::optional<Log> whole; // the failed change complete
        bool failed = false;
    };

    Outcome session() {
        Outcome out{m_start, std::nullopt, false};
        // The cursor is passed by reference because the first step opens it for the others. Steps
        // that do not change FEATEN.DB have an empty effect.
        struct Step {
            std::function<DBIResult(hDBICur&)> run;
            std::function<void(Log&)> effect;
        };
        hDBICur cursor = nullptr;
        const std::vector<Step> steps = {
            {[&](hDBICur& c) {
                 return DbiOpenTable(m_db, path("FEATEN.DB").c_str(), nullptr, nullptr,
                                     dbiREADWRITE, dbiOPENSHARED, 1, 1, &c);
             },
             [](Log&) {}},
            {[&](hDBICur& c) { return insert(c, kDay + 100); }, [](Log& l) { l[kDay + 100] = 0; }},
            {[&](hDBICur& c) { return setGrams(c, kDay + 1, 11); },
             [](Log& l) { l[kDay + 1] = 11; }},
            {[&](hDBICur& c) { return remove(c, kDay + 2); }, [](Log& l) { l.erase(kDay + 2); }},
            {[&](hDBICur& c) {
                 // Three changes in one transaction have one common effect, so a log with just one
                 // or two of them matches neither permitted state.
                 hDBIXact xact = nullptr;
                 if (DBIResult r = DbiBeginTran(c, &xact)) {
                     return r;
                 }
                 DBIResult r = insert(c, kDay + 101);
                 // Keeps the first error and skips the remaining changes once there is one.
                 r = r ? r : setGrams(c, kDay + 3, 33);
                 r = r ? r : remove(c, kDay + 4);
                 if (r) {
                     // The result of the abort is ignored, as the error that caused it is the one
                     // to report, and DbiGetErrorInfo must still give that one afterwards.
                     DbiEndTran(c, xact, xendABORT);
                     return r;
                 }
                 return DbiEndTran(c, xact, xendCOMMIT);
             },
             [](Log& l) {
                 l[kDay + 101] = 0;
                 l[kDay + 3] = 33;
                 l.erase(kDay + 4);
             }},
            {[&](hDBICur&) {
                 return DbiCopyTable(m_db, 1, path("FEATEN.DB").c_str(), nullptr,
                                     path("COPY.DB").c_str());
             },
             [](Log&) {}},
            {[&](hDBICur&) {
                 return DbiCreateTable(m_db, 1, path("NEW.DB").c_str(), nullptr, kLogFieldCount,
                                       kLogFields, kLogKeyFields);
             },
             [](Log&) {}},
            {[&](hDBICur&) {
                 // Works on the file made by the copy step, which exists here because the session
                 // stops at the first failure.
                 return DbiEmptyTable(m_db, nullptr, path("COPY.DB").c_str(), nullptr);
             },
             [](Log&) {}},
        };
        for (const Step& step : steps) {
            const DBIResult result = step.run(cursor);
            if (result != DBIERR_NONE) {
                // Read before another engine call can replace it.
                DBIErrInfo info{};
                DbiGetErrorInfo(1, &info);
                EXPECT_EQ(info.code, result);
                EXPECT_NE(info.message[0], '\0') << "a failure without a message";
                EXPECT_EQ(std::string(info.message).find("damaged"), std::string::npos)
                    << "a failing disk reported as a damaged table: " << info.message;
                out.failed = true;
                // A step can report failure although its change reached the file, so both results
                // are permitted. If setting grams to 11 fails, acknowledged has 0 for that key and
                // whole has 11; another value is an error.
                out.whole = out.acknowledged;
                step.effect(*out.whole);
                break;
            }
            step.effect(out.acknowledged);
        }
        // Still null when the opening itself failed.
        if (cursor != nullptr) {
            DbiCloseCursor(&cursor);
        }
        return out;
    }

    // stored() has to run before the directory is listed: its opening repairs what the failed
    // write left, and a journal found after that is a real leftover. The ASSERT returns from this
    // function alone, so the caller looks at HasFailure() itself.
    void checkAfter(const Outcome& out, const std::string& trial) {
        const std::optional<Log> now = stored();
        ASSERT_TRUE(now) << trial;
        const bool asAcknowledged = *now == out.acknowledged;
        // Without a failed step there is no second permitted state, and the table must match
        // acknowledged exactly.
        const bool whole = out.whole && *now == *out.whole;
        EXPECT_TRUE(asAcknowledged || whole)
            << trial << ": the table lost an acknowledged change or holds part of a failed one";
        EXPECT_EQ(integrity(path("FEATEN.DB")), "ok") << trial;
        for (const char* other : {"COPY.DB", "NEW.DB"}) {
            // The session may have stopped before these files were made; if they exist, they must
            // be sound databases.
            if (fs::exists(path(other))) {
                EXPECT_EQ(integrity(path(other)), "ok") << trial << " " << other;
            }
        }
        for (const auto& entry : fs::directory_iterator(dir())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "FEATEN.DB" || name == "COPY.DB" || name == "NEW.DB")
                << trial << ": left " << name;
        }
    }

    // Every trial starts from the same table.
    void restore() {
        // Overwrites the file directly, so no cursor may be open on it; session() and stored()
        // both close theirs.
        writeFile(path("FEATEN.DB"), m_pristine);
        fs::remove(path("COPY.DB"));
        fs::remove(path("NEW.DB"));
    }

    Log m_start;
    std::string m_pristine;
    size_t m_recordSize = 0;
};

// Uses the parameter interface alone, since the base already derives from GoogleTest's Test class
// and TestWithParam would bring in a second one.
class EngineFaultTest : public EngineIoErrorTest, public ::testing::WithParamInterface<Fault> {};

// The n-th operation of the kind fails, for every n up to 20 and for ever wider steps after,
// until a whole session runs past all of them.
TEST_P(EngineFaultTest, EveryFailureIsReportedAndLeavesAcknowledgedChangesWhole) {
    const Fault& fault = GetParam();
    int failures = 0;
    uint64_t n = 1;
    // After 20 the step is a quarter of n: 20, 25, 31, 38, 47. High counts are reached in few
    // trials, while the early operations are tried one by one.
    for (; n < 2000; n += n < 20 ? 1 : n / 4) {
        restore();
        fault_vfs::failAt(fault.kind, n, fault.persistent);
        const Outcome out = session();
        // Asked before clear(), and clear() in turn comes before checkAfter(), whose reads must
        // not fail.
        const bool injected = fault_vfs::failed();
        fault_vfs::clear();
        const std::string trial = std::string(fault.label) + " " + std::to_string(n);
        // A single failure may be overcome without the caller noticing, so success is accepted
        // there. With a persistent fault that was hit, some step must have reported it.
        EXPECT_TRUE(out.failed || !injected || !fault.persistent)
            << trial << ": a failed operation was reported as done";
        failures += out.failed;
        checkAfter(out, trial);
        // The session had fewer than n operations of this kind, so larger values would test
        // nothing new. This last, undisturbed session has been checked as well.
        if (!injected) {
            break;
        }
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_LT(n, 2000u) << "the session never ran past the failures";
    // Guards against a fault layer that is not in use, with which the trials would pass without
    // testing anything.
    EXPECT_GT(failures, 0) << "no failure reached the engine";
}

INSTANTIATE_TEST_SUITE_P(Faults, EngineFaultTest,
                         ::testing::Values(Fault{"Read", fault_vfs::Kind::Read, false},
                                           Fault{"ReadPersistent", fault_vfs::Kind::Read, true},
                                           Fault{"Write", fault_vfs::Kind::Write, false},
                                           Fault{"WritePersistent", fault_vfs::Kind::Write, true},
                                           Fault{"Sync", fault_vfs::Kind::Sync, false},
                                           Fault{"SyncPersistent", fault_vfs::Kind::Sync, true}),
                         [](const auto& test) { return std::string(test.param.label); });

// A disk that fills up in the middle of an action: the action is all or nothing, and every
// change before it stays.
TEST_F(EngineIoErrorTest, FullDiskFailsTheChangeThatDoesNotFitAndKeepsTheRest) {
    const auto size = static_cast<int64_t>(fs::file_size(path("FEATEN.DB")));
    // Leaves room for 12288 more bytes, enough for some inserts but far from enough for the 400
    // the loop allows.
    fault_vfs::limitFileSize(size + 3 * 4096);
    hDBICur cursor = open("FEATEN.DB");
    Log expected = m_start;
    const std::string vitae(250, 'v');
    DBIResult result = DBIERR_NONE;
    DBITIMESTAMP key = kDay + 1000;
    // The key is advanced after the failed insert too, so the transaction below starts with a key
    // that was not tried before.
    for (; key < kDay + 1400 && result == DBIERR_NONE; ++key) {
        std::vector<uint8_t> record = buffer(cursor);
        DbiPutField(cursor, 1, record.data(), &key);
        DbiPutField(cursor, 9, record.data(), vitae.c_str());
        result = DbiInsertRecord(cursor, dbiNOLOCK, record.data());
        if (result == DBIERR_NONE) {
            expected[key] = 0;
        }
    }
    ASSERT_NE(result, DBIERR_NONE) << "the disk never filled";
    // Shows that the insert failed through the injected limit and not for another reason.
    EXPECT_TRUE(fault_vfs::failed());
    EXPECT_NE(lastErrorText().find("disk is full"), std::string::npos) << lastErrorText();

    // A transaction that does not fit: nothing of it.
    hDBIXact xact = nullptr;
    ASSERT_EQ(DbiBeginTran(cursor, &xact), DBIERR_NONE) << lastErrorText();
    result = DBIERR_NONE;
    // The expected log is not touched here, since nothing of this transaction may remain.
    for (int i = 0; i < 100 && result == DBIERR_NONE; ++i, ++key) {
        std::vector<uint8_t> record = buffer(cursor);
        DbiPutField(cursor, 1, record.data(), &key);
        DbiPutField(cursor, 9, record.data(), vitae.c_str());
        result = DbiInsertRecord(cursor, dbiNOLOCK, record.data());
    }
    // Changed pages can wait in memory, so the lack of space may appear at an insert or not until
    // the commit. Both ways are accepted, but the commit must not succeed.
    if (result == DBIERR_NONE) {
        EXPECT_NE(DbiEndTran(cursor, xact, xendCOMMIT), DBIERR_NONE)
            << "a transaction beyond the limit was committed";
        DBIErrInfo info{};
        DbiGetErrorInfo(1, &info);
        EXPECT_NE(info.message[0], '\0');
    } else {
        // As a user action ends when one of its changes fails.
        EXPECT_EQ(DbiEndTran(cursor, xact, xendABORT), DBIERR_NONE) << lastErrorText();
    }
    close(cursor);

    // The limit is lifted before the check, so that the reopening has room for whatever it must
    // put right.
    fault_vfs::clear();
    const std::optional<Log> now = stored();
    ASSERT_TRUE(now);
    EXPECT_TRUE(*now == expected) << now->size() << " records, " << expected.size() << " expected";
    EXPECT_EQ(integrity(path("FEATEN.DB")), "ok");
    // With room again, the same cursor's table takes changes.
    cursor = open("FEATEN.DB");
    EXPECT_EQ(insertLog(cursor, kDay + 5000, "after"), DBIERR_NONE) << lastErrorText();
}

} // namespace
