/*
 * Tests the arithmetic of a food log: from an ingredient and its grams to an entry, from an entry
 * to the totals of its heading or day, and from a record to its row text. Vitae texts are lists of
 * a code and an amount, each item closed by a comma, and they are scaled, merged and cut to the
 * field's width along that same path. Many expected numbers depend on truncation, single precision
 * or 16-bit wrapping, so exact arithmetic would not give them.
 */
#include "log/core/entry_values.h"
#include "log/core/log_limits.h"
#include "log/core/log_row_text.h"
#include "log/core/log_totals.h"
#include "rda/core/rda_profile.h"
#include "tests/support/case_printer.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

IngRec Ingredient(double fat, double protein, double carb, const char* vitae = "") {
    // The arguments come as fat, protein, carb, while Record below takes fat, carb, protein.
    // Swapping them compiles without a warning.
    IngRec ing;
    std::strcpy(ing.name, "Test food");
    ing.fat = fat;
    ing.protein = protein;
    ing.carb = carb;
    // A text that is longer than the field is cut to one character less than its size.
    std::strncpy(ing.vitae, vitae, sizeof ing.vitae - 1);
    return ing;
}

LogRecord Record(int16_t level, int16_t grams, int16_t kcal, double fat, double carb,
                 double protein, const char* vitae, const char* name = "") {
    LogRecord r;
    r.level = level;
    r.grams = grams;
    r.kcal = kcal;
    r.fat = fat;
    r.carb = carb;
    r.protein = protein;
    std::strncpy(r.vitae, vitae, sizeof r.vitae - 1);
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// --- Entry values ----------------------------------------------------------------------------

TEST(EntryValuesTest, WorkedExample) {
    LogRecord entry;
    // Set beforehand to show that EntryValues fills in the amounts but leaves the key alone.
    entry.FDateTime = 12345;
    const DroppedVitae dropped =
        EntryValues(Ingredient(10, 20, 30, "CA 120.00,FE 2.00,"), 150, entry);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(entry.grams, 150);
    // Per 100 g it is 10 × 9 + 20 × 4 + 30 × 3.75 = 282.5 kcal, and 150 g make one and a half
    // times that.
    EXPECT_EQ(entry.kcal, 423); // 423.75 truncated
    EXPECT_DOUBLE_EQ(entry.fat, 15);
    EXPECT_DOUBLE_EQ(entry.protein, 30);
    EXPECT_DOUBLE_EQ(entry.carb, 45);
    EXPECT_STREQ(entry.vitae, "CA 180.00,FE 3.00,");
    EXPECT_EQ(entry.FDateTime, 12345);
}

TEST(EntryValuesTest, AlcoholCountsAtSevenKcalAGram) {
    // 100 g of vodka: no fat, carbohydrate or protein, 33.4 g of alcohol.
    LogRecord vodka;
    EntryValues(Ingredient(0, 0, 0, "ALC 33.4,K 1,"), 100, vodka);
    EXPECT_EQ(vodka.kcal, 233); // 233.8 truncated
    EXPECT_EQ(EntryKcalExact(Ingredient(0, 0, 0, "ALC 33.4,K 1,"), 100), 33.4 * 7);
    // Beer: a third of its energy is not alcohol; 7 kcal a gram beside 3.75 and 4.
    LogRecord beer;
    EntryValues(Ingredient(0, 0.46, 3.55, "ALC 3.87,"), 356, beer);
    // 1.84 + 13.3125 + 27.09 = 42.2425 kcal per 100 g, so 356 g come to about 150.4, stored as
    // 150.
    EXPECT_EQ(beer.kcal, static_cast<int16_t>((0.46 * 4 + 3.55 * 3.75 + 3.87 * 7) * 3.56));
    // Its share of energy from fat counts the alcohol too, from the entry's own vitae.
    LogRecord wine = Record(3, 100, 0, 1, 2, 0, "ALC 10.00,");
    // 1 g of fat gives 9 kcal, 2 g of carbohydrate 7.5 and 10 g of alcohol 70. The record's own
    // kcal is 0 here, so the share must come from the nutrients and the vitae text.
    EXPECT_EQ(FatEnergyPercent(wine), 10); // 9 of 86.5 kcal
    // A code that merely ends in ALC is no alcohol.
    LogRecord other;
    EntryValues(Ingredient(0, 0, 10, "XALC 50,"), 100, other);
    // 10 g of carbohydrate give 37.5 kcal, truncated. Counting XALC as alcohol would add 350.
    EXPECT_EQ(other.kcal, 37);
}

TEST(EntryValuesTest, FoodsWithoutAlcoholComputeAsBefore) {
    const struct {
        double fat, protein, carb;
        int16_t grams;
    } foods[] = {{10, 20, 30, 150}, {81.11, 0.85, 0.06, 14}, {0.17, 0.26, 13.81, 182}};
    for (const auto& f : foods) {
        LogRecord entry;
        EntryValues(Ingredient(f.fat, f.protein, f.carb, "CA 5,"), f.grams, entry);
        // The second food, for instance, has 729.99 + 3.4 + 0.225 = 733.615 kcal per 100 g; 14 g
        // of it give 102.7, stored as 102.
        EXPECT_EQ(entry.kcal,
                  static_cast<int16_t>(std::trunc(
                      (f.fat * 9.0f + f.protein * 4.0f + f.carb * 3.75f) * (f.grams / 100.0))));
        // Without an ALC item, the share taken from the record must equal the one taken from the
        // three nutrients alone.
        EXPECT_EQ(FatEnergyPercent(entry), FatEnergyPercent(entry.fat, entry.carb, entry.protein));
    }
}

// The unnamed namespace keeps this apart from the different struct of the same name in
// log_keys_test.cpp.
struct EntryCase {
    const char* name;
    int16_t grams;
    int16_t kcal;
    double fat;
    const char* vitae;
};

class EntryValuesGramsTest : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryValuesGramsTest, Computes) {
    const EntryCase& c = GetParam();
    LogRecord entry;
    EntryValues(Ingredient(10, 20, 30, "C 25,"), c.grams, entry);
    EXPECT_EQ(entry.kcal, c.kcal);
    EXPECT_DOUBLE_EQ(entry.fat, c.fat);
    EXPECT_STREQ(entry.vitae, c.vitae);
}

// Truncation goes toward zero on both sides: -423.75 becomes -423, and 2.825 for one gram becomes
// 2. The wrapped case stores 84750 - 65536 = 19214. Vitae are left empty for zero and for negative
// grams, although fat does turn negative.
INSTANTIATE_TEST_SUITE_P(
    Grams, EntryValuesGramsTest,
    testing::Values(EntryCase{"Zero", 0, 0, 0, ""},
                    EntryCase{"NegativeTruncatesTowardZero", -150, -423, -15, ""},
                    EntryCase{"OneGram", 1, 2, 0.1, "C 0.25,"},
                    // 282.5 kcal per 100 g: 30000 g is 84750, which wraps in 16 bits.
                    EntryCase{"KcalWraps", 30000, 84750 - 65536, 3000, "C 7500.00,"}),
    [](const auto& test) { return std::string(test.param.name); });

// --- Fat share ----------------------------------------------------------------------------

struct FatShareCase {
    const char* name;
    double fat, carb, protein;
    int16_t percent;
};

class FatEnergyPercentTest : public testing::TestWithParam<FatShareCase> {};

TEST_P(FatEnergyPercentTest, Computes) {
    const FatShareCase& c = GetParam();
    EXPECT_EQ(FatEnergyPercent(c.fat, c.carb, c.protein), c.percent);
    // The record has grams and kcal of 0, which shows that the share is worked out from the
    // nutrients and not from the stored energy.
    EXPECT_EQ(FatEnergyPercent(Record(0, 0, 0, c.fat, c.carb, c.protein, "")), c.percent);
}

// Each gram counts 9 kcal for fat, 3.75 for carbohydrate and 4 for protein. The worked example is
// 135 of 423.75. When the energy sum is zero or negative the answer is 0, even for NegativeTotal,
// where the plain quotient of -45 and -48.75 would be positive.
INSTANTIATE_TEST_SUITE_P(Rows, FatEnergyPercentTest,
                         testing::Values(FatShareCase{"WorkedExample", 15, 45, 30, 31}, // 31.86...
                                         FatShareCase{"AllZero", 0, 0, 0, 0},
                                         FatShareCase{"PureFat", 12, 0, 0, 100},
                                         FatShareCase{"NoFat", 0, 20, 5, 0},
                                         FatShareCase{"NegativeTotal", -5, -1, 0, 0},
                                         FatShareCase{"NegativeEnergy", 1, -10, 0, 0},
                                         FatShareCase{"HalfFromFat", 4, 0, 9, 50},
                                         // Exactly 25 %, but the single-precision steps
                                         // come to 24.99... and truncate to 24.
                                         FatShareCase{"SinglePrecisionSteps", 0.1, 0.4, 0.3, 24}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- Vitae texts ---------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    const char* vitae;
    int16_t grams;
    const char* scaled;
};

class ScaleVitaeTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleVitaeTest, Scales) {
    EXPECT_EQ(ScaleVitae(GetParam().vitae, GetParam().grams), GetParam().scaled);
}

// The amounts are per 100 g, so 50 g halve them. An item is left out when its scaled amount prints
// as 0.00, as 0.004 does, or when it is negative or not a number. The other items keep their order
// and get two decimals and a closing comma, even if the input lacked one.
INSTANTIATE_TEST_SUITE_P(
    Texts, ScaleVitaeTest,
    testing::Values(ScaleCase{"HalfInOrder", "CA 120.00,FE 2.00,", 50, "CA 60.00,FE 1.00,"},
                    ScaleCase{"ZeroGramsEmpty", "CA 120.00,FE 2.00,", 0, ""},
                    ScaleCase{"NegativeGramsEmpty", "CA 120.00,", -50, ""},
                    ScaleCase{"PrintsAsZeroDropped", "CA 120.00,B12 0.004,FE 2.00,", 100,
                              "CA 120.00,FE 2.00,"},
                    ScaleCase{"AsTyped", "B1 0.12,C 25,", 150, "B1 0.18,C 37.50,"},
                    ScaleCase{"NoBlankIsZero", "FE,C 1,", 100, "C 1.00,"},
                    ScaleCase{"NoTrailingComma", "C 10", 100, "C 10.00,"},
                    ScaleCase{"EmptyPiecesSkipped", ",,C 10,,", 100, "C 10.00,"},
                    ScaleCase{"NegativeAmountDropped", "C -10,", 100, ""},
                    ScaleCase{"LettersAsAmount", "C lots,", 100, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ScaleVitaeTest, AmountsInSinglePrecision) {
    // 0.01 held as a float is 0.0099999998, so half of it prints as 0.00 and is dropped;
    // in double precision it would be 0.005 and print as 0.01.
    EXPECT_EQ(ScaleVitae("A 0.01,C 2,", 50), "C 1.00,");
    // 0.025f is 0.0250000004: six tenths print as 0.02 (0.015 in double prints as 0.01).
    EXPECT_EQ(ScaleVitae("A 0.025,", 60), "A 0.02,");
}

struct MergeCase {
    const char* name;
    const char* total;
    const char* entry;
    VitaeMode mode;
    const char* merged;
};

class MergeVitaeTest : public testing::TestWithParam<MergeCase> {};

TEST_P(MergeVitaeTest, Merges) {
    // MergeVitae changes its first argument in place, so the case's text is copied into a string
    // first.
    std::string total = GetParam().total;
    MergeVitae(total, GetParam().entry, GetParam().mode);
    EXPECT_EQ(total, GetParam().merged);
}

// A summed item keeps its place in the total and is rewritten with two decimals. A new one goes to
// the end with its amount as written, so "2.5" stays "2.5". In AddBothToBoth the entry names CA
// first, yet the result keeps the total's order. Subtracting removes items that reach zero or less
// and never brings in a code the total lacks.
INSTANTIATE_TEST_SUITE_P(
    Texts, MergeVitaeTest,
    testing::Values(
        MergeCase{"AddSumsThenAppendsNew", "CA 60.00,", "CA 40.00,FE 1.00,", VitaeMode::Add,
                  "CA 100.00,FE 1.00,"},
        MergeCase{"SubtractDropsWhatComesToZero", "CA 60.00,FE 1.00,", "CA 60.00,",
                  VitaeMode::Subtract, "FE 1.00,"},
        MergeCase{"EmptyEntryChangesNothing", "CA 60.00,", "", VitaeMode::Add, "CA 60.00,"},
        MergeCase{"EmptyTotalTakesEntry", "", "CA 1.5,FE 2,", VitaeMode::Add, "CA 1.5,FE 2,"},
        MergeCase{"EmptyTotalStaysEmpty", "", "CA 1.00,", VitaeMode::Subtract, ""},
        MergeCase{"SubtractBelowZeroDrops", "CA 1.00,", "CA 2.00,", VitaeMode::Subtract, ""},
        MergeCase{"NewItemKeepsItsAmountText", "C 1.00,", "FE 2.5,", VitaeMode::Add,
                  "C 1.00,FE 2.5,"},
        MergeCase{"SubtractIgnoresNewCodes", "C 1.00,", "FE 2.00,", VitaeMode::Subtract, "C 1.00,"},
        // A code is matched only where an item starts: vitamin A is not calcium's "A ".
        MergeCase{"AddCalciumToVitaminA", "A 1.00,", "CA 40.00,", VitaeMode::Add,
                  "A 1.00,CA 40.00,"},
        MergeCase{"AddVitaminAToCalcium", "CA 40.00,", "A 1.00,", VitaeMode::Add,
                  "CA 40.00,A 1.00,"},
        MergeCase{"AddBothToBoth", "A 1.00,CA 40.00,", "CA 10.00,A 2.00,", VitaeMode::Add,
                  "A 3.00,CA 50.00,"},
        MergeCase{"SubtractCalciumLeavesVitaminA", "A 5.00,CA 40.00,", "CA 40.00,",
                  VitaeMode::Subtract, "A 5.00,"},
        MergeCase{"SubtractVitaminALeavesCalcium", "A 5.00,CA 40.00,", "A 5.00,",
                  VitaeMode::Subtract, "CA 40.00,"}),
    [](const auto& test) { return std::string(test.param.name); });

// The items take 7, 7 and 8 characters. A limit of 14 holds the first two exactly, and 13 leaves
// room for just one, because an item is never cut in the middle.
TEST(FitVitaeTest, DropsWholeTrailingItemsAndNamesThem) {
    std::string text = "A 1.00,B 2.00,CA 3.00,";
    EXPECT_EQ(FitVitae(text, 14), (DroppedVitae{"CA"}));
    EXPECT_EQ(text, "A 1.00,B 2.00,");
    EXPECT_EQ(FitVitae(text, 13), (DroppedVitae{"B"}));
    EXPECT_EQ(text, "A 1.00,");
    EXPECT_TRUE(FitVitae(text, 255).empty());
    EXPECT_EQ(text, "A 1.00,");
    std::string two = "A 1.00,B 2.00,";
    // Even the first item is too long for 3 characters, so the text ends up empty. The dropped
    // codes come in the order of the text, not in the order of removal from its end.
    EXPECT_EQ(FitVitae(two, 3), (DroppedVitae{"A", "B"}));
    EXPECT_EQ(two, "");
}

// --- RDA text ---------------------------------------------------------------------------------

struct RdaCase {
    const char* name;
    int16_t kcal;
    const char* text;
};

class RdaTextTest : public testing::TestWithParam<RdaCase> {};

TEST_P(RdaTextTest, AgainstTarget2511) {
    EXPECT_EQ(RdaText(GetParam().kcal, 2511), GetParam().text);
}

// The text shows the distance between kcal and target without a sign. 2000 is 511 short, and -89
// is 89 + 2511 = 2600 short. Meeting the target exactly counts as over.
INSTANTIATE_TEST_SUITE_P(Days, RdaTextTest,
                         testing::Values(RdaCase{"OnTargetIsOverByZero", 2511, "RDA over by 0kc"},
                                         RdaCase{"Under", 2000, "RDA under by 511kc"},
                                         RdaCase{"Over", 3000, "RDA over by 489kc"},
                                         RdaCase{"NewDay", 0, "RDA under by 2511kc"},
                                         RdaCase{"NegativeDay", -89, "RDA under by 2600kc"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(RdaTextTest, AgainstTheSharedProfilesTarget) {
    // The profile is shared by the whole process, so it is put back at the end for the tests that
    // follow. A failed EXPECT doesn't leave the test, so that last line is still reached.
    const RdaProfile saved = TheRdaProfile();
    TheRdaProfile() = DefaultRdaProfile();
    EXPECT_EQ(RdaText(2000, TheRdaProfile().targetKcal), "RDA under by 511kc");
    TheRdaProfile().targetKcal = 1800;
    EXPECT_EQ(RdaText(2000, TheRdaProfile().targetKcal), "RDA over by 200kc");
    TheRdaProfile() = saved;
}

// --- Ancestors ----------------------------------------------------------------------------

TEST(UpdateAncestorTest, HeadingAddsEntry) {
    LogRecord heading = Record(kLevelHeading, 100, 200, 5, 10, 2, "CA 60.00,", "Lunch");
    const LogRecord entry = Record(kLevelEntry, 150, 423, 15, 45, 30, "CA 40.00,FE 1.00,");
    const AncestorUpdate update = UpdateAncestor(heading, entry, VitaeMode::Add, "12/21/26", 2511);
    EXPECT_EQ(heading.grams, 250);
    // The energy is the sum of the two stored values, 200 + 423. It isn't worked out again from
    // the nutrients, which would give 514.25.
    EXPECT_EQ(heading.kcal, 623);
    EXPECT_DOUBLE_EQ(heading.fat, 20);
    EXPECT_DOUBLE_EQ(heading.carb, 55);
    EXPECT_DOUBLE_EQ(heading.protein, 32);
    EXPECT_STREQ(heading.vitae, "CA 100.00,FE 1.00,");
    EXPECT_STREQ(heading.name, "Lunch");
    EXPECT_TRUE(update.droppedVitae.empty());
    // The date passed in doesn't appear: a heading's row has eight blanks in that column. The fat
    // share is 180 of 514.25 kcal, just over 35 %.
    EXPECT_EQ(update.rowText, "        \tLunch               \t 250g\t 32g\t 623kc\t 35%\t"
                              "CA 100.00,FE 1.00,");
}

TEST(UpdateAncestorTest, DayGetsNewRdaTextAndDateColumn) {
    LogRecord day = Record(kLevelDay, 0, 0, 0, 0, 0, "", "RDA under by 2511kc");
    const LogRecord entry = Record(kLevelEntry, 150, 423, 15, 45, 30, "CA 60.00,");
    AncestorUpdate update = UpdateAncestor(day, entry, VitaeMode::Add, "12/21/26", 2511);
    // A day keeps its RDA text in the name field, and each update writes it anew from the new
    // total: 2511 - 423 = 2088.
    EXPECT_STREQ(day.name, "RDA under by 2088kc");
    EXPECT_EQ(update.rowText,
              "12/21/26\tRDA under by 2088kc \t 150g\t 30g\t 423kc\t 31%\tCA 60.00,");
    // Taking the same entry away must bring back the empty day, with no vitae item left at zero.
    update = UpdateAncestor(day, entry, VitaeMode::Subtract, "12/21/26", 2511);
    EXPECT_STREQ(day.name, "RDA under by 2511kc");
    EXPECT_EQ(day.grams, 0);
    EXPECT_EQ(day.kcal, 0);
    EXPECT_STREQ(day.vitae, "");
    EXPECT_EQ(update.rowText, "12/21/26\tRDA under by 2511kc \t   0g\t  0g\t   0kc\t  0%\t");
}

// UpdateAncestor itself lets the 16-bit fields wrap: 32767 + 1 becomes -32768, and 32000 + 1000
// becomes -32536. Refusing such an entry is a separate check, AncestorOverflow.
TEST(UpdateAncestorTest, SixteenBitTotalsWrap) {
    LogRecord heading = Record(kLevelHeading, 32767, 32000, 0, 0, 0, "");
    const LogRecord entry = Record(kLevelEntry, 1, 1000, 0, 0, 0, "");
    UpdateAncestor(heading, entry, VitaeMode::Add, "", 2511);
    EXPECT_EQ(heading.grams, -32768);
    EXPECT_EQ(heading.kcal, 33000 - 65536);
}

TEST(UpdateAncestorTest, FullVitaeFieldNeverOverrunsAndSaysWhatWasLeftOut) {
    // 25 items of ten characters: 250 of the 255 characters.
    std::string full;
    for (int i = 0; i < 25; ++i)
        full += "V" + std::string(1, static_cast<char>('A' + i)) + " 100.00,";
    ASSERT_EQ(full.size(), 250u);
    LogRecord heading = Record(kLevelHeading, 0, 0, 0, 0, 0, full.c_str());
    // VA is already in the total and grows to 101.00 without getting longer. ZN is new and needs 8
    // characters, but after 250 only 5 are left.
    const LogRecord entry = Record(kLevelEntry, 10, 10, 1, 1, 1, "VA 1.00,ZN 3.00,");
    const AncestorUpdate update =
        UpdateAncestor(heading, entry, VitaeMode::Add, "", 2511, kNarrowLogVitaeSize);
    // Reading the field as a C string also relies on its terminating zero still being there.
    const std::string stored = heading.vitae;
    EXPECT_LE(stored.size(), 255u);
    EXPECT_EQ(stored.substr(0, 10), "VA 101.00,");
    EXPECT_EQ(update.droppedVitae, (DroppedVitae{"ZN"}));
    // The text ends with a whole item, not with one cut at the limit.
    EXPECT_EQ(stored.back(), ',');
}

TEST(EntryValuesTest, ScaledVitaeBeyondTheFieldSaysWhatWasLeftOut) {
    // 51 items of five characters fill 255; scaled by 100 g each grows to eight.
    std::string vitae;
    for (int i = 0; i < 51; ++i)
        vitae += std::string(1, static_cast<char>('A' + i % 26)) +
                 std::string(1, static_cast<char>('a' + i / 26)) + " 1,";
    ASSERT_EQ(vitae.size(), 255u);
    LogRecord entry;
    const DroppedVitae dropped =
        EntryValues(Ingredient(1, 1, 1, vitae.c_str()), 100, entry, kNarrowLogVitaeSize);
    // 31 items of eight characters fit into 255.
    EXPECT_EQ(std::strlen(entry.vitae), 248u);
    EXPECT_EQ(dropped.size(), 51u - 31u);
    // Item 31, counted from zero, is the first that doesn't fit: 31 % 26 = 5 gives F, and 31 / 26
    // = 1 gives b.
    EXPECT_EQ(dropped.front(), "Fb");
    // A log of the wide field keeps them all.
    LogRecord wide;
    // Called without a size, EntryValues uses the wide field, which takes all 408 characters.
    EXPECT_TRUE(EntryValues(Ingredient(1, 1, 1, vitae.c_str()), 100, wide).empty());
    EXPECT_EQ(std::strlen(wide.vitae), 51u * 8u);
}

TEST(UpdateAncestorTest, WideFieldHoldsEveryCodeAtTheLargestDayTotal) {
    // 47 codes of seven characters, each at the most a day of 32767 g of six-character amounts
    // per 100 g can reach.
    std::string vitae;
    // The amount is 999999 × 327.67. With its code, blank and comma, each item takes 7 + 1 + 12 +
    // 1 = 21 characters, 987 in all.
    for (int i = 0; i < 47; ++i)
        vitae += "CODE" + std::string(1, static_cast<char>('A' + i / 26)) +
                 std::string(1, static_cast<char>('A' + i % 26)) + "X 327669672.33,";
    ASSERT_EQ(vitae.size(), 47u * 21u);
    LogRecord day = Record(kLevelDay, 0, 0, 0, 0, 0, "");
    const LogRecord entry = Record(kLevelEntry, 10, 10, 1, 1, 1, vitae.c_str());
    // The day starts with an empty total, which takes over the entry's text as it stands. The
    // comparison can therefore ask for the same characters, with no rounding in between.
    const AncestorUpdate update = UpdateAncestor(day, entry, VitaeMode::Add, "", 2511);
    EXPECT_TRUE(update.droppedVitae.empty());
    EXPECT_EQ(std::string(day.vitae), vitae);
}

// --- Row texts ---------------------------------------------------------------------------

TEST(LogRowTextTest, EntryRow) {
    const LogRecord entry = Record(kLevelEntry, 150, 423, 15, 45, 30, "CA 60.00,", "Apple");
    EXPECT_EQ(LogRowText(entry, ""),
              "        \tApple               \t 150g\t 30g\t 423kc\t 31%\tCA 60.00,");
}

TEST(LogRowTextTest, ColumnsWiderThanTheirFormatAreNotCut) {
    const std::string name(40, 'N');
    // 1234.5 lies halfway between two whole numbers and prints as the even one, 1234. Values wider
    // than their column push the rest of the row to the right.
    EXPECT_EQ(LogRowText("", name, -1234, 1234.5, -32768, 100, ""),
              "        \t" + name + "\t-1234g\t1234g\t-32768kc\t100%\t");
}

TEST(LogRowTextTest, NewDayRowHasRdaTextInLastColumn) {
    // A new day's row has an empty name column and its RDA text at the end. Once UpdateAncestor
    // has run, the row shows that text in the name column instead.
    EXPECT_EQ(NewDayRowText("12/21/26", "RDA under by 2511kc"),
              "12/21/26\t                    \t   0g\t  0g\t   0kc\t  0%\tRDA under by 2511kc");
}

} // namespace
