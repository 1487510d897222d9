// The arithmetic of the log's editing actions: a line as a food, copying lines into a day,
// an entry at other grams, and the journal of an action's records.
#include "base/int16.h"
#include "base/parse_number.h"
#include "base/text_fields.h"
#include "ingredients/core/portion_list.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/entry_change.h"
#include "log/core/entry_values.h"
#include "log/core/log_copy.h"
#include "log/core/log_keys.h"
#include "log/core/recipe.h"
#include "log/core/record_journal.h"
#include "tests/support/case_printer.h"
#include "tests/support/food.h"

#include <gtest/gtest.h>
#include <map>

namespace {

ZEBA_PRINT_CASES_BY_NAME

constexpr int32_t kDate = 9000;
// A different date from kDate, so a copied line that kept its source date would miss the keys the
// copy tests look up.
constexpr int32_t kOther = 9001;
// The kcal target that a day's name is measured against: with 440 kcal logged, a day reads "under
// by 1560kc".
constexpr int16_t kTarget = 2000;

// A line's key is its time in milliseconds. The day line and the headings sit on the full hour,
// and the entries under them follow at 1, 2 and so on, so ms keeps lines of one hour apart and in
// order.
int64_t At(int32_t date, int hour, int ms = 0) {
    return MakeTimestamp(date, hour * kMsPerHour + ms);
}

// Nothing is calculated here: the totals of a day or heading are whatever the caller passes, so
// they must be kept in step by hand with the entries below them.
LogRecord Rec(int64_t key, int16_t level, const char* name, int16_t grams = 0, int16_t kcal = 0,
              double fat = 0, double carb = 0, double protein = 0, const char* vitae = "") {
    LogRecord r;
    r.FDateTime = key;
    r.level = level;
    CopyToField(r.name, name);
    r.grams = grams;
    r.kcal = kcal;
    r.fat = fat;
    r.carb = carb;
    r.protein = protein;
    CopyToField(r.vitae, vitae);
    return r;
}

// --- Food names ------------------------------------------------------------------------------

struct NameCase {
    const char* name;
    std::string text;
    bool refused;
};

class FoodNameTest : public testing::TestWithParam<NameCase> {};

// FoodNameProblem answers with a text, and an empty text means the name is accepted. Only whether
// there is a problem is checked, not its wording.
TEST_P(FoodNameTest, RefusesWhatTheFoodListCannotHold) {
    EXPECT_EQ(!FoodNameProblem(GetParam().text).empty(), GetParam().refused);
}

// The limits on both sides: 40 characters pass and 41 do not. Blanks alone count as no name, and a
// comma is refused wherever the rest of the name would pass.
INSTANTIATE_TEST_SUITE_P(Names, FoodNameTest,
                         testing::Values(NameCase{"plain", "Sunday stew", false},
                                         NameCase{"empty", "", true},
                                         NameCase{"blanks", "   ", true},
                                         NameCase{"comma", "Stew, beef", true},
                                         NameCase{"forty", std::string(40, 'a'), false},
                                         NameCase{"forty_one", std::string(41, 'a'), true}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Vitae of a food -------------------------------------------------------------------------

TEST(RecipeVitaeTest, ScalesEachItemAndDropsWhatComesToNothing) {
    // 0.01 * 0.25 = 0.0025, which is 0.00 at two decimals, so B1 disappears instead of staying as
    // a zero item. The comma after the last item stays.
    EXPECT_EQ(ScaleVitaeBy("CA 120.00,FE 2.00,B1 0.01,", 0.25), "CA 30.00,FE 0.50,");
    EXPECT_EQ(ScaleVitaeBy("", 3), "");
}

TEST(RecipeVitaeTest, ALongTextKeepsListOrderAndTellsWhatWasLeftOut) {
    // Fifty codes of 5 characters each "Cnn 1.00," (9 characters): 450 characters in all.
    std::vector<std::string> order;
    order.reserve(51);
    std::string text;
    // The codes are written backwards, C59 first, while the list runs from C10 up. Simply cutting
    // off the end of the text would keep C59 and lose C10, and the checks below would fail.
    for (int i = 49; i >= 0; --i) {
        const std::string code = "C" + std::to_string(10 + i);
        text += code + " 1.00,";
    }
    for (int i = 0; i < 50; ++i)
        order.push_back("C" + std::to_string(10 + i));
    text += "ALC 4.00,";
    order.push_back("ALC"); // last in the list, kept all the same
    std::string fitted = text;
    // The text is shortened in place and the codes that had to go are returned. The text is 459
    // characters long with ALC, so kFoodVitaeMax must be smaller than that for anything to be
    // dropped and for dropped.front() to be valid.
    const DroppedVitae dropped = FitVitaeInListOrder(fitted, order, kFoodVitaeMax);
    ASSERT_LE(fitted.size(), kFoodVitaeMax);
    const std::vector<VitaeItem> kept = ReadVitae(fitted);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.front().code, "C10");
    EXPECT_EQ(kept.back().code, "ALC");
    // One is taken off for ALC, so kept and dropped codes together must give the fifty numbered
    // ones, none lost or counted twice. If 20 items were kept, 19 of them would be C10 to C28, and
    // the first one dropped would be C29.
    EXPECT_EQ(kept.size() - 1 + dropped.size(), 50u);
    // What was left out is the end of the list, in its order.
    EXPECT_EQ(dropped.front(), "C" + std::to_string(10 + int(kept.size()) - 1));
    EXPECT_EQ(dropped.back(), "C59");
    EXPECT_EQ(AlcoholOf(fitted), 4.0);
}

// --- A line as a food ------------------------------------------------------------------------

TEST(RecipeTest, ValuesPer100GramsOfTheLinesTotals) {
    // 640 g make the factor 100 / 640 = 0.15625, which gives round results: fat 32 becomes 5, carb
    // 128 becomes 20, protein 64 becomes 10, CA 320 becomes 50 and ALC 6.40 becomes 1.
    const LogRecord meal = Rec(At(kDate, 5), kLevelHeading, "Breakfast", 640, 1100, 32, 128, 64,
                               "CA 320.00,ALC 6.40,");
    const Recipe recipe = MakeRecipe(meal, FieldText(meal.vitae), "Porridge", "CEREAL",
                                     {"BOWL", "SERVNG"}, {"CA", "ALC"});
    EXPECT_STREQ(recipe.food.name, "Porridge");
    EXPECT_STREQ(recipe.food.category, "CEREAL");
    EXPECT_DOUBLE_EQ(recipe.food.fat, 5);
    EXPECT_DOUBLE_EQ(recipe.food.carb, 20);
    EXPECT_DOUBLE_EQ(recipe.food.protein, 10);
    EXPECT_STREQ(recipe.food.vitae, "CA 50.00,ALC 1.00,");
    EXPECT_EQ(recipe.food.pencePerKcal, 0);
    EXPECT_TRUE(recipe.leftOut.empty());
}

struct PortionCase {
    const char* name;
    std::vector<std::string> descriptions;
    // Counted from 0, with -1 for no place at all. The text shown to the user counts from 1, so
    // place 2 reads "portion 3".
    int place;
    std::string text;
};

class RecipePortionTest : public testing::TestWithParam<PortionCase> {};

TEST_P(RecipePortionTest, TheWholeLineIsOnePortion) {
    const LogRecord meal = Rec(At(kDate, 0), kLevelDay, "", 640, 900, 10, 10, 10);
    const Recipe recipe =
        MakeRecipe(meal, FieldText(meal.vitae), "Stew", "MEAL", GetParam().descriptions, {});
    EXPECT_EQ(recipe.portionPlace, GetParam().place);
    EXPECT_EQ(RecipePortionText(recipe, meal.grams), GetParam().text);
    // The stored list is read back to show that the 640 g stand in the chosen place and 0 in every
    // other. With place -1 no index matches, so all places must be 0.
    const PortionSizes sizes = ReadPortionList(FieldText(recipe.food.pqList));
    for (int i = 0; i < kPortionPlaces; ++i)
        EXPECT_EQ(ParseIntClamped(sizes.at(std::size_t(i))), i == GetParam().place ? 640 : 0) << i;
}

// A place described as SERVNG is taken first, even though places behind it are empty. Otherwise
// the first place without a description is used: CUP and PLATE fill 0 and 1, which leaves 2. With
// no descriptions that is place 0, and with all five described there is none.
INSTANTIATE_TEST_SUITE_P(
    Places, RecipePortionTest,
    testing::Values(PortionCase{"serving_named", {"CUP", "SERVNG", "PLATE"}, 1, "1 SERVNG = 640 g"},
                    PortionCase{"first_empty_place", {"CUP", "PLATE"}, 2, "portion 3 = 640 g"},
                    PortionCase{"no_category_line", {}, 0, "portion 1 = 640 g"},
                    PortionCase{
                        "all_places_described",
                        {"A", "B", "C", "D", "E"},
                        -1,
                        "no portion place of category MEAL is free: the 640 g are not stored as a "
                        "portion"}),
    [](const auto& test) { return std::string(test.param.name); });

// A round trip: three entries are summed to a meal, the meal is made into a food per 100 g, and
// that food is logged at the meal's own weight. The result must be the meal again, within
// rounding.
TEST(RecipeTest, LoggedByWeightAnEntryHasTheMealsValuesPerGram) {
    // Three foods' entries summed as the log sums them.
    const IngRec foods[] = {Food("Oats", 13, 60, 7, 0, "", "FE 4.00,B1 0.40,"),
                            Food("Milk", 3.4, 4.8, 3.6, 0, "", "CA 120.00,"),
                            Food("Beer", 0.5, 3.6, 0, 0, "", "ALC 4.00,")};
    const int16_t grams[] = {80, 250, 330};
    LogRecord meal = Rec(At(kDate, 5), kLevelHeading, "Breakfast");
    for (int i = 0; i < 3; ++i) {
        LogRecord entry;
        EntryValues(foods[i], grams[i], entry);
        // Adding two int16_t values gives an int, hence the cast back. The sums stay far inside
        // the range: 80 + 250 + 330 = 660 g.
        meal.grams = int16_t(meal.grams + entry.grams);
        meal.kcal = int16_t(meal.kcal + entry.kcal);
        meal.fat += entry.fat;
        meal.carb += entry.carb;
        meal.protein += entry.protein;
        // The field has a fixed size, so the merge works on a string copy that is then written
        // back. Add mode sums amounts of the same code; here each food brings its own codes, so
        // the list just grows.
        std::string vitae(FieldText(meal.vitae));
        MergeVitae(vitae, FieldText(entry.vitae), VitaeMode::Add);
        CopyToField(meal.vitae, vitae);
    }
    const Recipe recipe = MakeRecipe(meal, FieldText(meal.vitae), "Breakfast", "", {}, {});
    LogRecord logged;
    EntryValues(recipe.food, meal.grams, logged);
    // Each entry's kcal was cut to a whole number: at most one kcal per entry apart.
    EXPECT_NEAR(logged.kcal, meal.kcal, 3);
    // Fat, carb and protein are kept as doubles and not rounded on the way, so only floating point
    // noise is allowed, unlike kcal and vitae.
    EXPECT_NEAR(logged.fat, meal.fat, 1e-9);
    EXPECT_NEAR(logged.carb, meal.carb, 1e-9);
    EXPECT_NEAR(logged.protein, meal.protein, 1e-9);
    const std::vector<VitaeItem> mealItems = ReadVitae(FieldText(meal.vitae));
    const std::vector<VitaeItem> loggedItems = ReadVitae(FieldText(logged.vitae));
    // The loop below indexes both lists with one counter, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(mealItems.size(), loggedItems.size());
    // The allowed gap at 660 g is 0.005 * 6.6 + 0.01 = 0.043: a rounding error of up to 0.005 per
    // 100 g grows with the weight, and the amounts are rounded once more when logged.
    for (std::size_t i = 0; i < mealItems.size(); ++i) {
        EXPECT_EQ(loggedItems[i].code, mealItems[i].code);
        // Two decimals per 100 g, then per the meal's grams.
        EXPECT_NEAR(ParseNumber(loggedItems[i].amount), ParseNumber(mealItems[i].amount),
                    0.005 * meal.grams / 100 + 0.01)
            << mealItems[i].code;
    }
}

// --- An entry at other grams -----------------------------------------------------------------

struct QuantityCase {
    const char* name;
    int16_t grams;
};

class ChangedEntryTest : public testing::TestWithParam<QuantityCase> {};

// ChangedEntry gets only the entry, not the food, so it has to work from the values stored at 150
// g. The same food entered directly at the new grams is the measure.
TEST_P(ChangedEntryTest, ValuesAreThoseOfAddingTheFoodAtTheNewGrams) {
    const IngRec food = Food("Test food", 20, 30, 10, 0, "", "CA 120.00,FE 2.00,ALC 3.00,");
    LogRecord entry = Rec(At(kDate, 10, 1), kLevelEntry, "Test food");
    EntryValues(food, 150, entry);
    DroppedVitae dropped;
    const LogRecord changed = ChangedEntry(entry, GetParam().grams, dropped);
    // Starts as a copy of the entry and then has its values replaced by those of the food at the
    // new grams.
    LogRecord fresh = entry;
    EntryValues(food, GetParam().grams, fresh);
    EXPECT_EQ(changed.FDateTime, entry.FDateTime);
    EXPECT_STREQ(changed.name, "Test food");
    EXPECT_EQ(changed.level, kLevelEntry);
    EXPECT_EQ(changed.grams, GetParam().grams);
    EXPECT_NEAR(changed.kcal, fresh.kcal, 1);
    EXPECT_NEAR(changed.fat, fresh.fat, 1e-9);
    EXPECT_NEAR(changed.carb, fresh.carb, 1e-9);
    EXPECT_NEAR(changed.protein, fresh.protein, 1e-9);
    // The texts can match exactly because the amounts at 150 g, CA 180, FE 3 and ALC 4.5, have no
    // lost decimals. Even at 1 g they give 1.20, 0.02 and 0.03, which two decimals can hold.
    EXPECT_STREQ(changed.vitae, fresh.vitae);
    EXPECT_TRUE(dropped.empty());
}

INSTANTIATE_TEST_SUITE_P(Grams, ChangedEntryTest,
                         testing::Values(QuantityCase{"up", 400}, QuantityCase{"down", 50},
                                         QuantityCase{"one_gram", 1}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Copying lines into a day ----------------------------------------------------------------

// A day with 120 g directly under it and a Lunch of two entries.
std::vector<LogRecord> SourceDay(int32_t date) {
    // The totals follow from the entries: Lunch is 100 + 200 = 300 g and 240 + 200 = 440 kcal, the
    // day adds the Apple for 420 g and 500 kcal, and 2000 - 500 gives the 1500 in its name. Tests
    // pick lines by position, Lunch at 2 and Bread at 3, so the order must stay.
    return {Rec(At(date, 0), kLevelDay, "RDA under by 1500kc", 420, 500, 12, 30, 9, "CA 30.00,"),
            Rec(At(date, 0, 1), kLevelEntry, "Apple", 120, 60, 0, 14, 0, "C 7.00,"),
            Rec(At(date, 10), kLevelHeading, "Lunch", 300, 440, 12, 16, 9, "CA 30.00,"),
            Rec(At(date, 10, 1), kLevelEntry, "Bread", 100, 240, 2, 16, 9, "CA 30.00,"),
            Rec(At(date, 10, 2), kLevelEntry, "Oil", 200, 200, 10, 0, 0)};
}

// Plays a plan onto the target as a log would, checking that inserts only use free keys and
// updates only hit lines that are there. The map sorts by key, so the result reads in the order of
// the day.
std::map<int64_t, LogRecord> Applied(const std::vector<LogRecord>& target, const CopyPlan& plan) {
    std::map<int64_t, LogRecord> day;
    for (const LogRecord& r : target)
        day[r.FDateTime] = r;
    for (const LogRecord& r : plan.inserts) {
        EXPECT_FALSE(day.count(r.FDateTime)) << "insert over a line there: " << r.FDateTime;
        day[r.FDateTime] = r;
    }
    // Updates come after the inserts and replace the whole record, so an updated line must carry
    // its full new totals, not just what was added.
    for (const LogRecord& r : plan.updates) {
        EXPECT_TRUE(day.count(r.FDateTime)) << "update of a line not there: " << r.FDateTime;
        day[r.FDateTime] = r;
    }
    return day;
}

TEST(CopyPlanTest, AHeadingIntoAnEmptyLogMakesItsDayAndHeading) {
    const std::vector<LogRecord> whole = SourceDay(kDate);
    // Skips the day line and the Apple, so the source starts at the Lunch heading. The plan has to
    // supply the day line itself.
    const std::vector<LogRecord> source(whole.begin() + 2, whole.end());
    const CopyPlan plan = PlanCopy(source, kOther, {}, kTarget);
    ASSERT_EQ(plan.refusal, CopyRefusal::None);
    EXPECT_TRUE(plan.updates.empty());
    const std::map<int64_t, LogRecord> day = Applied({}, plan);
    std::vector<int64_t> keys;
    keys.reserve(day.size());
    for (const auto& [key, r] : day)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<int64_t>{At(kOther, 0), At(kOther, 10), At(kOther, 10, 1),
                                          At(kOther, 10, 2)}));
    EXPECT_EQ(plan.landing, At(kOther, 10));
    const LogRecord& lunch = day.at(At(kOther, 10));
    EXPECT_STREQ(lunch.name, "Lunch");
    EXPECT_EQ(lunch.grams, 300);
    EXPECT_EQ(lunch.kcal, 440);
    EXPECT_STREQ(lunch.vitae, "CA 30.00,");
    const LogRecord& dayLine = day.at(At(kOther, 0));
    // Only Lunch was copied, so the new day line has its 300 g and 440 kcal and not the source
    // day's 420 and 500.
    EXPECT_EQ(dayLine.grams, 300);
    EXPECT_EQ(dayLine.kcal, 440);
    EXPECT_STREQ(dayLine.name, "RDA under by 1560kc");
    EXPECT_STREQ(day.at(At(kOther, 10, 2)).name, "Oil");
}

TEST(CopyPlanTest, ADayIntoAFullDayMergesBehindItsOwnLines) {
    const std::vector<LogRecord> target = SourceDay(kOther);
    // Source and target hold the same lines on different dates, so every copied entry finds its
    // first choice of key already taken.
    const CopyPlan plan = PlanCopy(SourceDay(kDate), kOther, target, kTarget);
    ASSERT_EQ(plan.refusal, CopyRefusal::None);
    EXPECT_EQ(plan.landing, At(kOther, 0));
    const std::map<int64_t, LogRecord> day = Applied(target, plan);
    // The copied lines follow the target's own in each place: no heading made twice.
    EXPECT_EQ(plan.inserts.size(), 3u);
    // Under the day, 1 ms is taken by the target's own Apple, so the copy goes to 2. Under Lunch 1
    // and 2 are taken, so Bread and Oil go to 3 and 4.
    EXPECT_STREQ(day.at(At(kOther, 0, 2)).name, "Apple");
    EXPECT_STREQ(day.at(At(kOther, 10, 3)).name, "Bread");
    EXPECT_STREQ(day.at(At(kOther, 10, 4)).name, "Oil");
    EXPECT_EQ(day.at(At(kOther, 10)).grams, 600);
    EXPECT_EQ(day.at(At(kOther, 10)).kcal, 880);
    EXPECT_EQ(day.at(At(kOther, 0)).grams, 840);
    EXPECT_EQ(day.at(At(kOther, 0)).kcal, 1000);
    // The target's day line starts with CA 30.00; the copied Bread brings it to 60.00 and the
    // copied Apple adds C 7.00.
    EXPECT_STREQ(day.at(At(kOther, 0)).vitae, "CA 60.00,C 7.00,");
    EXPECT_STREQ(day.at(At(kOther, 0)).name, "RDA under by 1000kc");
}

TEST(CopyPlanTest, AnEntryByItselfLandsUnderTheHeadingOfItsPlace) {
    const std::vector<LogRecord> source = {SourceDay(kDate)[3]};
    // The last argument is the time of day the entry goes to, here 20:00, in place of the 10:00 it
    // had in the source.
    const CopyPlan plan = PlanCopy(source, kOther, {}, kTarget, 20 * kMsPerHour);
    ASSERT_EQ(plan.refusal, CopyRefusal::None);
    const std::map<int64_t, LogRecord> day = Applied({}, plan);
    // The full hour belongs to the heading, so the entry itself lands 1 ms after it.
    EXPECT_EQ(plan.landing, At(kOther, 20, 1));
    // The source has no heading to copy, so this name comes from the place in the day.
    EXPECT_STREQ(day.at(At(kOther, 20)).name, "Supper");
    EXPECT_EQ(day.at(At(kOther, 20)).kcal, 240);
    EXPECT_EQ(day.at(At(kOther, 0)).kcal, 240);
}

TEST(CopyPlanTest, TotalsBeyondTheirFieldsRefuseTheWholeCopy) {
    std::vector<LogRecord> target = SourceDay(kOther);
    // Totals are int16_t, at most 32767. The day with the Apple is 32600 + 60 = 32660, which fits;
    // Lunch with the Bread would be 32700 + 240 = 32940, which does not.
    target[0].kcal = 32600; // the Apple still fits
    target[2].kcal = 32700; // the Bread does not
    const CopyPlan plan = PlanCopy(SourceDay(kDate), kOther, target, kTarget);
    EXPECT_EQ(plan.refusal, CopyRefusal::TotalTooLarge);
    // The day line would also be too large with the Bread, 32660 + 240 = 32900, but the heading is
    // the line reported.
    EXPECT_EQ(plan.refusedAt, At(kOther, 10));
    EXPECT_EQ(plan.unit, "kcal");
}

TEST(CopyPlanTest, APlaceWithoutTimeLeftRefusesTheCopy) {
    // The last entry sits on the final millisecond before midnight. A line placed behind it would
    // get a key of the next day, so there is no room although the place holds just one entry.
    std::vector<LogRecord> target = {Rec(At(kOther, 0), kLevelDay, ""),
                                     Rec(At(kOther, 22), kLevelHeading, "Snack"),
                                     Rec(MakeTimestamp(kOther + 1, 0) - 1, kLevelEntry, "Late")};
    const std::vector<LogRecord> source = {Rec(At(kDate, 22), kLevelHeading, "Snack", 10, 10),
                                           Rec(At(kDate, 22, 1), kLevelEntry, "Nut", 10, 10)};
    const CopyPlan plan = PlanCopy(source, kOther, target, kTarget);
    EXPECT_EQ(plan.refusal, CopyRefusal::NoTimeLeft);
    EXPECT_EQ(plan.refusedAt, At(kOther, 22));
}

// --- The journal of an action ----------------------------------------------------------------

TEST(RecordJournalTest, KeepsTheFirstBeforeAndTheLastAfterOfEachKey) {
    RecordJournal journal;
    const LogRecord day = Rec(At(kDate, 0), kLevelDay, "RDA under by 2000kc");
    LogRecord day2 = day;
    day2.kcal = 100;
    LogRecord day3 = day;
    day3.kcal = 300;
    // Two writes to one key become a single change from day to day3; the state between them, day2,
    // must not show up.
    journal.Wrote(day, day2);
    journal.Wrote(day2, day3);
    const LogRecord entry = Rec(At(kDate, 0, 1), kLevelEntry, "Apple", 100, 50);
    // An empty before means that the line did not exist until this write.
    journal.Wrote(std::nullopt, entry);
    journal.Deleted(entry); // added and deleted: no change
    const LogRecord lunch = Rec(At(kDate, 10), kLevelHeading, "Lunch");
    journal.Wrote(lunch, lunch); // written back as it was: no change
    journal.Deleted(Rec(At(kDate, 5), kLevelHeading, "Breakfast"));
    const std::vector<RecordChange> changes = journal.Changes();
    // Four keys were touched, but the Apple and Lunch cancel out. The size is asserted first
    // because the checks below index the list.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].key, At(kDate, 0));
    EXPECT_TRUE(SameRecord(changes[0].before, day));
    EXPECT_TRUE(SameRecord(changes[0].after, day3));
    EXPECT_EQ(changes[1].key, At(kDate, 5));
    // A deletion without an earlier write has a before but no after.
    EXPECT_FALSE(changes[1].after.has_value());
}

TEST(RecordJournalTest, SameRecordComparesEveryField) {
    const LogRecord a =
        Rec(At(kDate, 0, 1), kLevelEntry, "Apple", 100, 50, 0.1, 12, 0.3, "C 6.00,");
    // Nine copies of one record, each then changed in exactly one field, so a field left out of
    // the comparison shows up by its index. A new field in LogRecord needs a copy of its own here.
    std::vector<LogRecord> others(9, a);
    others[0].FDateTime += 1;
    others[1].level = kLevelHeading;
    CopyToField(others[2].name, "Apples");
    others[3].grams = 101;
    others[4].kcal = 51;
    // The doubles must be compared exactly, without a tolerance: this sum is only about 1e-16
    // above 0.1, and the protein below is the very next double after 0.3.
    others[5].fat = 0.1 + 1e-17 + 1e-16;
    others[6].carb = -12;
    others[7].protein = 0.30000000000000004;
    CopyToField(others[8].vitae, "C 6.01,");
    EXPECT_TRUE(SameRecord(a, a));
    for (std::size_t i = 0; i < others.size(); ++i)
        EXPECT_FALSE(SameRecord(a, others[i])) << i;
    // A record that is there never equals one that is not, while two missing ones are equal.
    EXPECT_FALSE(SameRecord(std::optional<LogRecord>(a), std::nullopt));
    EXPECT_TRUE(SameRecord(std::optional<LogRecord>(), std::nullopt));
}

} // namespace
