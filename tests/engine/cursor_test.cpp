/*
 * Runs the engine's cursor operations on real tables: reading in key order, lookup by whole or
 * partial key, insert, modify, delete and record locks. The EngineTest fixture supplies the
 * database and the helpers that create, open and fill tables. A cursor has a position and perhaps
 * a current record, and most tests check both, since a lookup, a delete or a miss decides what the
 * next read or change applies to. Several cursors on one table show what they see of each other's
 * changes and locks.
 */
#include "tests/engine/engine_fixture.h"

#include <algorithm>
#include <numeric>
#include <ostream>
#include <random>

namespace {

// Timestamps count milliseconds, 86400000 to a day, so kDay + 1 is a distinct key one millisecond
// later. The LL suffix matters because the product, 62985600000000, does not fit in 32 bits.
constexpr DBITIMESTAMP kDay = 729000LL * 86400000;

class EngineCursorTest : public EngineTest {};

TEST_F(EngineCursorTest, ReadsInKeyOrderAfterInsertsInRandomOrder) {
    createLog("FEATEN.DB");
    hDBICur cursor = open("FEATEN.DB");
    std::vector<DBITIMESTAMP> keys(300);
    std::iota(keys.begin(), keys.end(), kDay);
    // The fixed seed makes the order repeatable, so a failure can be run again with the same
    // inserts.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    for (DBITIMESTAMP key : keys) {
        ASSERT_EQ(insertLog(cursor, key, "food"), DBIERR_NONE) << lastErrorText();
    }
    // The keys are 300 neighbouring milliseconds, so reading them back in sorted order also shows
    // that no precision was lost in storing them.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(logKeys(cursor), keys);
    DbiCursorProps props{};
    ASSERT_EQ(DbiGetCursorProps(cursor, &props), DBIERR_NONE);
    EXPECT_EQ(props.recordCount, keys.size());
    EXPECT_EQ(props.fieldCount, 9);
    EXPECT_EQ(props.keyFieldCount, 1);
}

TEST_F(EngineCursorTest, NewCursorStartsBeforeFirstRecordAndEndsWithEof) {
    createLog("FEATEN.DB");
    hDBICur writer = open("FEATEN.DB");
    // The later key goes in first, so reading in order of insertion would give "second" before
    // "first".
    ASSERT_EQ(insertLog(writer, kDay + 5, "second"), DBIERR_NONE);
    ASSERT_EQ(insertLog(writer, kDay + 1, "first"), DBIERR_NONE);
    // A cursor of its own has not been moved by the inserts. It is read without DbiSetToBegin to
    // show that a new cursor already stands before the first record.
    hDBICur reader = open("FEATEN.DB");
    std::vector<uint8_t> record = buffer(reader);
    ASSERT_EQ(DbiGetNextRecord(reader, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
    EXPECT_EQ(textField(reader, record, 3), "first");
    ASSERT_EQ(DbiGetNextRecord(reader, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
    EXPECT_EQ(textField(reader, record, 3), "second");
    EXPECT_EQ(DbiGetNextRecord(reader, dbiNOLOCK, record.data(), nullptr), DBIERR_EOF);
    // The end is a lasting state: reading again neither wraps round to the first record nor gives
    // another error.
    EXPECT_EQ(DbiGetNextRecord(reader, dbiNOLOCK, record.data(), nullptr), DBIERR_EOF);
}

TEST_F(EngineCursorTest, KeyViolationOnInsertAddsNothing) {
    createLog("FEATEN.DB");
    hDBICur cursor = open("FEATEN.DB");
    ASSERT_EQ(insertLog(cursor, kDay, "original"), DBIERR_NONE);
    EXPECT_EQ(insertLog(cursor, kDay, "intruder"), DBIERR_KEY_VIOLATION);
    DBIErrInfo info{};
    // The details belong to the latest error, so they are read before any further engine call. The
    // first context names the table and the second the key field.
    DbiGetErrorInfo(1, &info);
    EXPECT_EQ(info.code, DBIERR_KEY_VIOLATION);
    EXPECT_NE(std::string(info.context[0]).find("FEATEN.DB"), std::string::npos);
    EXPECT_STREQ(info.context[1], "Field: FDateTime");

    // Reading from the beginning must give the first record with its old text and then the end, so
    // the refused insert neither replaced nor added a record.
    std::vector<uint8_t> record = buffer(cursor);
    ASSERT_EQ(DbiSetToBegin(cursor), DBIERR_NONE);
    ASSERT_EQ(DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
    EXPECT_EQ(textField(cursor, record, 3), "original");
    EXPECT_EQ(DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_EOF);
}

TEST_F(EngineCursorTest, BlankKeyIsRefused) {
    createLog("FEATEN.DB");
    hDBICur cursor = open("FEATEN.DB");
    std::vector<uint8_t> record = buffer(cursor);
    // Only field 3 is filled. The key in field 1 stays blank, which is an error of its own and not
    // a key of value zero.
    DbiPutField(cursor, 3, record.data(), "no key");
    EXPECT_EQ(DbiInsertRecord(cursor, dbiNOLOCK, record.data()), DBIERR_KEY_BLANK);
    EXPECT_TRUE(logKeys(cursor).empty());
}

// With direct 0 the key is passed inside a record buffer, otherwise as the bare value.
// partialLength is the number of leading characters to compare, and 0 asks for the whole key.
struct LookupCase {
    const char* label;
    int direct;
    uint16_t partialLength;
    const char* key;
    DBIResult result;
    const char* expected; // the record found, or the one DbiGetNextRecord gives after a miss
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.key;
}

class EngineLookupTest : public EngineTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(EngineLookupTest, FindsFirstMatchInKeyOrder) {
    const LookupCase& c = GetParam();
    createIngredients("FINGRED.DB");
    hDBICur cursor = open("FINGRED.DB");
    // Capitals sort before small letters, so the key order is Apple, Apple pie, Apricot, Banana,
    // apple. The names go in out of order, so the first match in the table is not simply the first
    // one inserted.
    for (const char* name : {"Banana", "apple", "Apricot", "Apple pie", "Apple"}) {
        ASSERT_EQ(insertIngredient(cursor, name), DBIERR_NONE);
    }
    std::vector<uint8_t> key = buffer(cursor);
    const void* keyArg = c.key;
    if (!c.direct) {
        // A key that is not direct has to be laid out as the table's records are, so it is put in
        // its field first.
        DbiPutField(cursor, 1, key.data(), c.key);
        keyArg = key.data();
    }
    std::vector<uint8_t> record = buffer(cursor);
    EXPECT_EQ(DbiGetRecordForKey(cursor, c.direct, 0, c.partialLength, keyArg, record.data()),
              c.result)
        << lastErrorText();
    if (c.result == DBIERR_NONE) {
        EXPECT_EQ(textField(cursor, record, 1), c.expected);
        // The lookup must also make the found record current, not just copy it out, because modify
        // and delete work on the current record.
        std::vector<uint8_t> current = buffer(cursor);
        ASSERT_EQ(DbiGetRecord(cursor, dbiNOLOCK, current.data(), nullptr), DBIERR_NONE);
        EXPECT_EQ(textField(cursor, current, 1), c.expected);
    } else {
        // A miss leaves no current record, so a following modify cannot hit another one.
        EXPECT_EQ(DbiGetRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NO_CURRENT);
        // After a miss the cursor stands just before the first greater key. "Apples" sorts after
        // "Apple pie", as a blank is less than "s", so the next record is "Apricot".
        ASSERT_EQ(DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
        EXPECT_EQ(textField(cursor, record, 1), c.expected);
    }
}

// The cases cover both ways to pass a key and the edges of the partial length. "Aprxyz" cut to 3
// compares only "Apr" and finds "Apricot", while a length of 30 for the six letters of "Banana"
// still finds that record.
INSTANTIATE_TEST_SUITE_P(
    Keys, EngineLookupTest,
    ::testing::Values(LookupCase{"WholeKeyHit", 0, 0, "Apple", DBIERR_NONE, "Apple"},
                      LookupCase{"WholeKeyCaseMatters", 0, 0, "apple", DBIERR_NONE, "apple"},
                      LookupCase{"WholeKeyMiss", 0, 0, "Apples", DBIERR_REC_NOT_FOUND, "Apricot"},
                      LookupCase{"DirectWholeKey", 1, 0, "Apple pie", DBIERR_NONE, "Apple pie"},
                      LookupCase{"PrefixOfSeveralGivesFirst", 1, 2, "Ap", DBIERR_NONE, "Apple"},
                      LookupCase{"PrefixCutToLength", 1, 3, "Aprxyz", DBIERR_NONE, "Apricot"},
                      LookupCase{"PrefixWithBlank", 1, 7, "Apple p", DBIERR_NONE, "Apple pie"},
                      LookupCase{"PrefixWholeName", 1, 5, "Apple", DBIERR_NONE, "Apple"},
                      LookupCase{"PrefixCaseMatters", 1, 2, "ap", DBIERR_NONE, "apple"},
                      LookupCase{"PrefixMiss", 1, 2, "Ch", DBIERR_REC_NOT_FOUND, "apple"},
                      LookupCase{"PrefixLongerThanKeyText", 1, 30, "Banana", DBIERR_NONE,
                                 "Banana"}),
    [](const auto& test) { return std::string(test.param.label); });

TEST_F(EngineCursorTest, ModifyMayChangeTheKey) {
    createIngredients("FINGRED.DB");
    hDBICur cursor = open("FINGRED.DB");
    for (const char* name : {"Apple", "Banana", "Cherry"}) {
        ASSERT_EQ(insertIngredient(cursor, name), DBIERR_NONE);
    }
    std::vector<uint8_t> record = buffer(cursor);
    // The length 6 covers the whole of "Banana". No buffer is passed, so this only places the
    // cursor, and the record is read with its lock in the next call.
    ASSERT_EQ(DbiGetRecordForKey(cursor, 1, 0, 6, "Banana", nullptr), DBIERR_NONE);
    ASSERT_EQ(DbiGetRecord(cursor, dbiWRITELOCK, record.data(), nullptr), DBIERR_NONE);
    DbiPutField(cursor, 1, record.data(), "Date");
    // The last argument 0 keeps the lock, even though the record now has another key. That is why
    // the first release below succeeds and the second finds nothing to release.
    ASSERT_EQ(DbiModifyRecord(cursor, record.data(), 0), DBIERR_NONE) << lastErrorText();
    ASSERT_EQ(DbiRelRecordLock(cursor, 0), DBIERR_NONE) << lastErrorText();
    EXPECT_EQ(DbiRelRecordLock(cursor, 0), DBIERR_NOT_LOCKED);
    // The record moved to its new place in the order and the old key is gone, so this was not a
    // copy under a second key.
    EXPECT_EQ(ingredientNames(cursor), (std::vector<std::string>{"Apple", "Cherry", "Date"}));
    EXPECT_EQ(DbiGetRecordForKey(cursor, 1, 0, 0, "Banana", nullptr), DBIERR_REC_NOT_FOUND);
}

TEST_F(EngineCursorTest, ModifyOntoAnotherKeyChangesNothing) {
    createIngredients("FINGRED.DB");
    hDBICur cursor = open("FINGRED.DB");
    ASSERT_EQ(insertIngredient(cursor, "Apple", 1.5), DBIERR_NONE);
    ASSERT_EQ(insertIngredient(cursor, "Banana", 2.5), DBIERR_NONE);
    std::vector<uint8_t> record = buffer(cursor);
    ASSERT_EQ(DbiGetRecordForKey(cursor, 1, 0, 0, "Banana", record.data()), DBIERR_NONE);
    const double fat = 9.0;
    // Key and fat are both changed in the buffer. The key is already taken, so the modify must be
    // refused as a whole and the fat must not be stored either.
    DbiPutField(cursor, 1, record.data(), "Apple");
    DbiPutField(cursor, 3, record.data(), &fat);
    EXPECT_EQ(DbiModifyRecord(cursor, record.data(), 1), DBIERR_KEY_VIOLATION);
    EXPECT_EQ(ingredientNames(cursor), (std::vector<std::string>{"Apple", "Banana"}));
    // Reads both records again: Apple must not have been overwritten, and Banana must keep 2.5
    // instead of the 9.0 from the buffer.
    for (auto [name, expected] : {std::pair{"Apple", 1.5}, std::pair{"Banana", 2.5}}) {
        ASSERT_EQ(DbiGetRecordForKey(cursor, 1, 0, 0, name, record.data()), DBIERR_NONE);
        double stored = 0;
        DbiGetField(cursor, 3, record.data(), &stored, nullptr);
        EXPECT_EQ(stored, expected) << name;
    }
}

TEST_F(EngineCursorTest, DeleteByKeyRemovesOnlyThatRecord) {
    createLog("FEATEN.DB");
    hDBICur cursor = open("FEATEN.DB");
    for (DBITIMESTAMP key : {kDay, kDay + 1, kDay + 2}) {
        ASSERT_EQ(insertLog(cursor, key, "food"), DBIERR_NONE);
    }
    std::vector<uint8_t> record = buffer(cursor);
    const DBITIMESTAMP key = kDay + 1;
    DbiPutField(cursor, 1, record.data(), &key);
    ASSERT_EQ(DbiGetRecordForKey(cursor, 0, 0, 0, record.data(), nullptr), DBIERR_NONE);
    ASSERT_EQ(DbiDeleteRecord(cursor, nullptr), DBIERR_NONE) << lastErrorText();
    // A delete leaves no current record, so repeating it cannot remove the neighbour by mistake.
    EXPECT_EQ(DbiDeleteRecord(cursor, nullptr), DBIERR_NO_CURRENT);
    // The cursor stays in the gap where the record was. The next read gives kDay + 2, so a scan
    // that deletes records skips none.
    ASSERT_EQ(DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
    DBITIMESTAMP next = 0;
    DbiGetField(cursor, 1, record.data(), &next, nullptr);
    EXPECT_EQ(next, kDay + 2);
    EXPECT_EQ(logKeys(cursor), (std::vector<DBITIMESTAMP>{kDay, kDay + 2}));
}

// Modifies each record while walking through the table, as a batch update would. The changes must
// not make the scan repeat or miss a record.
TEST_F(EngineCursorTest, ChangesDuringAScanAreSeenOnce) {
    createLog("FEATEN.DB");
    hDBICur cursor = open("FEATEN.DB");
    hDBICur other = open("FEATEN.DB");
    for (int i = 0; i < 100; ++i) {
        // The keys are two apart, from kDay to kDay + 198, which leaves odd values free for a
        // record added during the scan.
        ASSERT_EQ(insertLog(cursor, kDay + 2 * i, "food"), DBIERR_NONE);
    }
    std::vector<uint8_t> record = buffer(cursor);
    ASSERT_EQ(DbiSetToBegin(cursor), DBIERR_NONE);
    int seen = 0;
    while (DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr) == DBIERR_NONE) {
        DBITIMESTAMP key = 0;
        DbiGetField(cursor, 1, record.data(), &key, nullptr);
        const int16_t grams = 50;
        // Only a field outside the key changes, so the record keeps its place in the order.
        DbiPutField(cursor, 4, record.data(), &grams);
        ASSERT_EQ(DbiModifyRecord(cursor, record.data(), 1), DBIERR_NONE) << lastErrorText();
        // At this point the scan is at kDay + 20, far before the new key kDay + 151. The insert
        // goes through the other cursor so that it does not move this one.
        if (seen == 10) {
            // Another cursor adds a record ahead of the scan: the scan must reach it.
            ASSERT_EQ(insertLog(other, kDay + 151, "late"), DBIERR_NONE);
        }
        ++seen;
    }
    // The 100 records from the start and the one added ahead of the scan, each counted once.
    EXPECT_EQ(seen, 101);
}

TEST_F(EngineCursorTest, WriteLockOfOneCursorStopsAnother) {
    createLog("FEATEN.DB");
    hDBICur first = open("FEATEN.DB");
    hDBICur second = open("FEATEN.DB");
    ASSERT_EQ(insertLog(first, kDay, "locked"), DBIERR_NONE);
    ASSERT_EQ(insertLog(first, kDay + 1, "free"), DBIERR_NONE);
    std::vector<uint8_t> record = buffer(first);
    DBITIMESTAMP key = kDay;
    ASSERT_EQ(DbiGetRecordForKey(first, 1, 0, 0, &key, nullptr), DBIERR_NONE);
    ASSERT_EQ(DbiGetRecord(first, dbiWRITELOCK, record.data(), nullptr), DBIERR_NONE);

    // The lookup and its copy of the record succeed, since a write lock stops other cursors from
    // locking or changing the record but not from reading it.
    ASSERT_EQ(DbiGetRecordForKey(second, 1, 0, 0, &key, record.data()), DBIERR_NONE);
    EXPECT_EQ(DbiGetRecord(second, dbiWRITELOCK, record.data(), nullptr), DBIERR_LOCKED);
    EXPECT_EQ(DbiModifyRecord(second, record.data(), 0), DBIERR_LOCKED);
    EXPECT_EQ(DbiDeleteRecord(second, nullptr), DBIERR_LOCKED);
    // Emptying the table would remove the locked record too, so one lock held by another cursor is
    // enough to refuse it.
    EXPECT_EQ(DbiEmptyTable(m_db, second, nullptr, nullptr), DBIERR_LOCKED);
    // Locks are held for single records, so the neighbour can still be locked while the first
    // cursor keeps its own.
    key = kDay + 1;
    ASSERT_EQ(DbiGetRecordForKey(second, 1, 0, 0, &key, nullptr), DBIERR_NONE);
    EXPECT_EQ(DbiGetRecord(second, dbiWRITELOCK, record.data(), nullptr), DBIERR_NONE);

    // Closing a cursor gives up its locks. The same request that was refused above must now
    // succeed.
    close(first);
    key = kDay;
    ASSERT_EQ(DbiGetRecordForKey(second, 1, 0, 0, &key, nullptr), DBIERR_NONE);
    EXPECT_EQ(DbiGetRecord(second, dbiWRITELOCK, record.data(), nullptr), DBIERR_NONE);
    EXPECT_EQ(DbiRelRecordLock(second, 1), DBIERR_NONE);
}

TEST_F(EngineCursorTest, ReadOnlyCursorRefusesChanges) {
    createLog("FEATEN.DB");
    hDBICur cursor = nullptr;
    // The name is given without its extension and must still lead to the table created as
    // FEATEN.DB.
    ASSERT_EQ(DbiOpenTable(m_db, path("FEATEN").c_str(), nullptr, nullptr, dbiREADONLY,
                           dbiOPENSHARED, 1, 1, &cursor),
              DBIERR_NONE);
    EXPECT_EQ(insertLog(cursor, kDay, "food"), DBIERR_READ_ONLY);
    // Closing takes the address of the handle and sets it to null, so the caller is not left with
    // a handle that is no longer valid.
    EXPECT_EQ(DbiCloseCursor(&cursor), DBIERR_NONE);
    EXPECT_EQ(cursor, nullptr);
}

TEST_F(EngineCursorTest, TwoFieldKeyOrdersByBothAndMatchesLeadingField) {
    const DbiFieldSpec fields[] = {
        {"Day", ZDB_FLD_DATE, 0}, {"Seq", ZDB_FLD_INT16, 0}, {"Note", ZDB_FLD_TEXT, 20}};
    // Of the three fields the first two form the key, as the last argument says. Key fields are
    // the leading fields of the table.
    ASSERT_EQ(DbiCreateTable(m_db, 0, path("PAIRS").c_str(), nullptr, 3, fields, 2), DBIERR_NONE);
    hDBICur cursor = open("PAIRS");
    std::vector<uint8_t> record = buffer(cursor);
    // Days repeat, so only the pair is unique. The negative number has to sort before 5, which
    // needs a signed comparison.
    const std::pair<DBIDATE, int16_t> keys[] = {{20, 2}, {10, 5}, {20, 1}, {10, -3}, {30, 0}};
    for (auto [day, seq] : keys) {
        DbiInitRecord(cursor, record.data());
        DbiPutField(cursor, 1, record.data(), &day);
        DbiPutField(cursor, 2, record.data(), &seq);
        ASSERT_EQ(DbiInsertRecord(cursor, dbiNOLOCK, record.data()), DBIERR_NONE);
    }
    DbiInitRecord(cursor, record.data());
    const DBIDATE day = 10;
    const int16_t seq = 5;
    DbiPutField(cursor, 1, record.data(), &day);
    DbiPutField(cursor, 2, record.data(), &seq);
    // Both key fields equal those of a stored record. Sharing only the day, as {20, 2} and {20, 1}
    // do, was accepted above.
    EXPECT_EQ(DbiInsertRecord(cursor, dbiNOLOCK, record.data()), DBIERR_KEY_VIOLATION);

    std::vector<std::pair<DBIDATE, int16_t>> read;
    DbiSetToBegin(cursor);
    while (DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr) == DBIERR_NONE) {
        std::pair<DBIDATE, int16_t> key;
        DbiGetField(cursor, 1, record.data(), &key.first, nullptr);
        DbiGetField(cursor, 2, record.data(), &key.second, nullptr);
        read.push_back(key);
    }
    EXPECT_EQ(read, (std::vector<std::pair<DBIDATE, int16_t>>{
                        {10, -3}, {10, 5}, {20, 1}, {20, 2}, {30, 0}}));

    // One key field of two: the first record of that day.
    const DBIDATE sought = 20;
    // The third argument limits the comparison to one key field, so the bare day is enough. Of
    // {20, 1} and {20, 2} the lookup must give the lower one, although the other was inserted
    // first.
    ASSERT_EQ(DbiGetRecordForKey(cursor, 1, 1, 0, &sought, record.data()), DBIERR_NONE);
    int16_t first = 0;
    DbiGetField(cursor, 2, record.data(), &first, nullptr);
    EXPECT_EQ(first, 1);
    const DBIDATE missing = 25;
    EXPECT_EQ(DbiGetRecordForKey(cursor, 1, 1, 0, &missing, nullptr), DBIERR_REC_NOT_FOUND);
    // Day 25 lies between 20 and 30. As with a miss on a whole key, the next read gives the first
    // record after the place sought, here day 30.
    ASSERT_EQ(DbiGetNextRecord(cursor, dbiNOLOCK, record.data(), nullptr), DBIERR_NONE);
    DBIDATE next = 0;
    DbiGetField(cursor, 1, record.data(), &next, nullptr);
    EXPECT_EQ(next, 30);
}

} // namespace
