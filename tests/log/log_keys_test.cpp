/*
 * Tests of the rules for where days, headings and entries go in a log and which timestamps they
 * get, and of the limits a record must keep. The placement tests pass lists sorted newest first
 * and check both the index for the new row and its key. The rest cover 16-bit totals, rounding
 * residues, typed quantities and the table layouts accepted as a log. Value-parameterized cases
 * hold the variations, and plain tests hold the boundaries that need several steps.
 */
#include "log/core/log_keys.h"
#include "log/core/log_layout.h"
#include "log/core/log_limits.h"
#include "tests/support/case_printer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

ZEBA_PRINT_CASES_BY_NAME

constexpr int32_t kDay = 739000;

// Gives a key as a clock time, in milliseconds within the day. At(5) is five o'clock and At(0, 0,
// 1) is one millisecond past midnight.
int64_t At(int hour, int minute = 0, int ms = 0, int32_t date = kDay) {
    return MakeTimestamp(date, hour * kMsPerHour + minute * 60000 + ms);
}

struct DayCase {
    const char* name;
    std::vector<int32_t> days; // newest first
    int32_t date;
    // The place in the newest-first list. Date 25 among 30, 20 and 10 has one later day before it,
    // so it gets 1.
    int index;
    // When true, the index is that of the day already in the list, not of a place for a new one.
    bool exists;
};

class PlaceDayTest : public testing::TestWithParam<DayCase> {};

TEST_P(PlaceDayTest, GoesBeforeTheFirstDayNotLaterThanIt) {
    const DayCase& c = GetParam();
    const DayPlace place = PlaceDay(c.days, c.date);
    EXPECT_EQ(place.index, c.index);
    EXPECT_EQ(place.exists, c.exists);
}

INSTANTIATE_TEST_SUITE_P(
    Days, PlaceDayTest,
    testing::Values(DayCase{"empty", {}, 10, 0, false},
                    DayCase{"newest", {30, 20, 10}, 40, 0, false},
                    DayCase{"between", {30, 20, 10}, 25, 1, false},
                    DayCase{
                        "oldest goes last in the list, first on screen", {30, 20, 10}, 5, 3, false},
                    DayCase{"there already", {30, 20, 10}, 20, 1, true}));

// Expected result of placing one entry. The target is the key of the day or heading that receives
// it.
struct EntryCase {
    const char* name;
    bool underDay;
    int64_t target;
    std::vector<int64_t> children; // newest first
    int64_t next;
    int index;
};

class PlaceEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(PlaceEntryTest, TakesTheMillisecondAfterTheNewestEntry) {
    const EntryCase& c = GetParam();
    const EntryPlace place = c.underDay ? PlaceEntryUnderDay(c.target, c.children)
                                        : PlaceEntryUnderHeading(c.target, c.children);
    // Placement and stamping are two steps: the place names the stamp to follow, and
    // NextEntryStamp adds to it while staying below the slot's end.
    EXPECT_EQ(NextEntryStamp(place.after, EntrySlotEnd(c.target)), c.next);
    EXPECT_EQ(place.index, c.index);
}

// Under a day, headings among the children keep their place and don't count as the newest entry.
// With Breakfast at 5:00 and an entry at .001, the next entry gets .002 and index 1, right behind
// Breakfast and in front of the older entry. Under a heading, the newest entry goes to index 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, PlaceEntryTest,
    testing::Values(
        EntryCase{"first under a day with only Breakfast", true, At(0), {At(5)}, At(0, 0, 1), 1},
        EntryCase{"second under that day", true, At(0), {At(5), At(0, 0, 1)}, At(0, 0, 2), 1},
        EntryCase{"under a day without children", true, At(0), {}, At(0, 0, 1), 0},
        EntryCase{"under a day whose key is not midnight", true, At(2), {At(5)}, At(2, 0, 1), 1},
        EntryCase{"under Supper after .001 and .002",
                  false,
                  At(20),
                  {At(20, 0, 2), At(20, 0, 1)},
                  At(20, 0, 3),
                  0},
        EntryCase{"first under a heading", false, At(10), {}, At(10, 0, 1), 0},
        EntryCase{"past the end of a minute", false, At(10), {At(10, 0, 59999)}, At(10, 1, 0), 0},
        EntryCase{"past the end of an hour", false, At(10), {At(10, 59, 59999)}, At(11, 0, 0), 0}));

// A slot ends where the next heading's hour begins: midnight to 5:00, 20:00 to 22:00, and 22:00 to
// the next midnight. The end itself is excluded, so after 4:59:59.999 there is no stamp left,
// while 23:59:59.999 can still be given out.
TEST(EntrySlotTest, EntriesNeverReachTheNextHeadingOrDay) {
    EXPECT_EQ(EntrySlotEnd(At(0)), At(5));
    EXPECT_EQ(EntrySlotEnd(At(20)), At(22));
    EXPECT_EQ(EntrySlotEnd(At(22)), At(0, 0, 0, kDay + 1));
    EXPECT_EQ(NextEntryStamp(At(4, 59, 59999), At(5)), std::nullopt);
    EXPECT_EQ(NextEntryStamp(At(23, 59, 59998), EntrySlotEnd(At(22))), At(23, 59, 59999));
}

TEST(PlaceHeadingTest, GoesOnePastTheLastLaterChild) {
    const std::vector<int64_t> children = {At(20), At(5), At(0, 0, 1)};
    EXPECT_EQ(PlaceHeading(children, At(22)), 0);
    EXPECT_EQ(PlaceHeading(children, At(10)), 1);
    // One millisecond before 5:00, both At(20) and At(5) are later, so the place is 2, in front of
    // the loose entry at .001.
    EXPECT_EQ(PlaceHeading(children, At(5) - 1), 2);
    EXPECT_EQ(PlaceHeading({}, At(10)), 0);
    EXPECT_EQ(HeadingStamp(kDay, 3), At(20));
}

// --- Limits --------------------------------------------------------------------------------

TEST(AncestorOverflowTest, NamesTheTotalThatWouldPassSixteenBits) {
    LogRecord total;
    // The limits are those of a signed 16-bit number. 32000 + 700 = 32700 fits, while 32000 + 800
    // = 32800 passes 32767.
    total.grams = 32000;
    total.kcal = 30000;
    LogRecord entry;
    entry.grams = 700;
    entry.kcal = 100;
    EXPECT_EQ(AncestorOverflow(total, entry, VitaeMode::Add), "");
    entry.grams = 800;
    EXPECT_EQ(AncestorOverflow(total, entry, VitaeMode::Add), "g");
    entry.grams = 0;
    entry.kcal = 2800;
    EXPECT_EQ(AncestorOverflow(total, entry, VitaeMode::Add), "kcal");
    // Taking away is checked in its own direction: 30000 - 2800 fits, but -30000 - 2800 = -32800
    // falls below -32768.
    EXPECT_EQ(AncestorOverflow(total, entry, VitaeMode::Subtract), "");
    total.kcal = -30000;
    EXPECT_EQ(AncestorOverflow(total, entry, VitaeMode::Subtract), "kcal");
}

TEST(ClearResiduesTest, OnlyRoundingErrorsBecomeZero) {
    LogRecord r;
    r.fat = (0.1 + 0.2) - 0.3;
    r.carb = -1e-16;
    r.protein = 1e-4;
    // Makes sure the sum really leaves a residue in binary arithmetic; otherwise the check after
    // ClearResidues would prove nothing.
    ASSERT_NE(r.fat, 0.0);
    ClearResidues(r);
    EXPECT_EQ(r.fat, 0.0);
    EXPECT_EQ(r.carb, 0.0);
    EXPECT_EQ(r.protein, 1e-4);
}

// 100 g of fat per 100 g at 9 kcal a gram gives 900 kcal per 100 g, so 4000 g come to 36000, more
// than 16 bits hold.
TEST(EntryKcalExactTest, IsNotCutToSixteenBits) {
    IngRec oil;
    oil.fat = 100;
    EXPECT_DOUBLE_EQ(EntryKcalExact(oil, 4000), 36000.0);
}

struct GramsCase {
    const char* text;
    // Zero can stand for a refusal because the text "0" is itself refused.
    int grams; // 0: refused
};

class ParseGramsEatenTest : public testing::TestWithParam<GramsCase> {};

TEST_P(ParseGramsEatenTest, TakesOnlyWholeGramsFromOneTo32767) {
    const std::optional<int16_t> grams = ParseGramsEaten(GetParam().text);
    if (GetParam().grams == 0) {
        // The value is read only when the check fails, which is when there is one to read.
        EXPECT_FALSE(grams.has_value()) << *grams;
    } else {
        ASSERT_TRUE(grams.has_value());
        EXPECT_EQ(*grams, GetParam().grams);
    }
}

// Blanks around the number and leading zeros are accepted. A sign, a fraction or trailing letters
// refuse the whole text instead of being cut off.
INSTANTIATE_TEST_SUITE_P(
    Quantities, ParseGramsEatenTest,
    testing::Values(GramsCase{"150", 150}, GramsCase{" 61 ", 61}, GramsCase{"1", 1},
                    GramsCase{"32767", 32767}, GramsCase{"007", 7}, GramsCase{"", 0},
                    GramsCase{"   ", 0}, GramsCase{"abc", 0}, GramsCase{"12abc", 0},
                    GramsCase{"12.5", 0}, GramsCase{"0", 0}, GramsCase{"-5", 0}, GramsCase{"+5", 0},
                    GramsCase{"32768", 0}, GramsCase{"999999", 0}, GramsCase{"1000000", 0}));

struct LayoutCase {
    const char* name;
    int field; // 0-based; -1 changes nothing
    uint16_t type;
    uint16_t size;
    bool fits;
};

class FitsLogLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(FitsLogLayoutTest, ChecksEveryFieldsTypeAndTextSize) {
    const LayoutCase& c = GetParam();
    std::vector<DbiFieldDesc> fields;
    // Starts from a description that matches the log's own fields, so a case differs from it in
    // one field only.
    for (const DbiFieldSpec& spec : kLogFields) {
        DbiFieldDesc desc{};
        std::snprintf(desc.name, sizeof desc.name, "%s", spec.name);
        desc.type = spec.type;
        desc.size = spec.size;
        fields.push_back(desc);
    }
    if (c.field >= 0) {
        // The at() call throws on a field number past the end of the list, so a mistyped case
        // can't write outside it.
        fields.at(std::size_t(c.field)).type = c.type;
        fields.at(std::size_t(c.field)).size = c.size;
    }
    EXPECT_EQ(FitsLogLayout(fields, 1), c.fits);
}

// The vitae field may have any width from 255 up to kLogVitaeSize: 254 and kLogVitaeSize + 1 are
// the nearest sizes refused. The name field gets no such leeway, and its size must match.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FitsLogLayoutTest,
    testing::Values(LayoutCase{"the log's own", -1, 0, 0, true},
                    LayoutCase{"a longer name", 2, ZDB_FLD_TEXT, 60, false},
                    LayoutCase{"a shorter vitae", 8, ZDB_FLD_TEXT, 100, false},
                    LayoutCase{"a vitae of the logs made before", 8, ZDB_FLD_TEXT, 255, true},
                    LayoutCase{"a vitae between", 8, ZDB_FLD_TEXT, 600, true},
                    LayoutCase{"a vitae one short of old", 8, ZDB_FLD_TEXT, 254, false},
                    LayoutCase{"a vitae wider than the record", 8, ZDB_FLD_TEXT, kLogVitaeSize + 1,
                               false},
                    LayoutCase{"grams as double", 3, ZDB_FLD_DOUBLE, 0, false},
                    LayoutCase{"a text key", 0, ZDB_FLD_TEXT, 20, false}));

// Only the first field's name matters: with F1, F2 and so on left in place, naming field 0
// FDateTime is enough. A second argument of 2, or one field fewer, makes the same list unfit.
TEST(FitsLogLayoutTest, NeedsTheKeyNamedExactlyAndNineFields) {
    std::vector<DbiFieldDesc> fields(kLogFieldCount);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::snprintf(fields[i].name, sizeof fields[i].name, "F%zu", i);
        fields[i].type = kLogFields[i].type;
        fields[i].size = kLogFields[i].size;
    }
    EXPECT_FALSE(FitsLogLayout(fields, 1));
    std::snprintf(fields[0].name, sizeof fields[0].name, "FDateTime");
    EXPECT_TRUE(FitsLogLayout(fields, 1));
    EXPECT_FALSE(FitsLogLayout(fields, 2));
    fields.pop_back();
    EXPECT_FALSE(FitsLogLayout(fields, 1));
}

} // namespace
