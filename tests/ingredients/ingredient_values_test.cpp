/*
 * Checks the ingredient calculations and text formats as plain functions, with no engine, table or
 * file. Numbers are read from text, turned into energy, fat share and cost, and formatted for the
 * grid or the dialog; portion lists and vitae texts are split and written back. Most groups are
 * tables of named cases run by one short test body. The nutrient arguments change places between
 * functions: KcFatPercent takes fat before carbohydrate, while KcalPerKilo, PencePerKcal and
 * CostPerKilo take carbohydrate first.
 */
#include "base/parse_number.h"
#include "ingredients/core/ingredient_values.h"
#include "ingredients/core/portion_list.h"
#include "ingredients/core/vitae_text.h"
#include "tests/support/case_printer.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

// --- ParseNumber -------------------------------------------------------------------------

struct ParseCase {
    const char* name;
    const char* text;
    double value;
};

class ParseNumberTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, FollowsAtofRules) {
    EXPECT_DOUBLE_EQ(ParseNumber(GetParam().text), GetParam().value);
}

// The longest decimal number at the start counts, after any white space, and the rest is ignored.
// An exponent without digits is given back, so "3e+x" is 3. "0x1A" stops at the x and gives 0, and
// "inf" and "nan" give 0 too, although the C library's strtod accepts all three.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTest,
    testing::Values(
        ParseCase{"UnitAfterNumber", "12.5g", 12.5}, ParseCase{"Letters", "abc", 0.0},
        ParseCase{"Empty", "", 0.0}, ParseCase{"LeadingWhiteSpace", " \t\n 7.25", 7.25},
        ParseCase{"Sign", "-3.5,", -3.5}, ParseCase{"PlusSign", "+2", 2.0},
        ParseCase{"LeadingPoint", ".5", 0.5}, ParseCase{"TrailingPoint", "5.", 5.0},
        ParseCase{"Exponent", "1.5e2kg", 150.0}, ParseCase{"ExponentWithoutDigits", "3e", 3.0},
        ParseCase{"ExponentSignWithoutDigits", "3e+x", 3.0},
        ParseCase{"SecondPointStops", "1.2.3", 1.2}, ParseCase{"CommaIsNotAPoint", "1,5", 1.0},
        ParseCase{"SignAlone", "-", 0.0}, ParseCase{"PointAlone", ".", 0.0},
        ParseCase{"BlankInsideStops", "1 2", 1.0}, ParseCase{"HexIsNotDecimal", "0x1A", 0.0},
        ParseCase{"InfinityIsNotDecimal", "inf", 0.0}, ParseCase{"NanIsNotDecimal", "nan", 0.0},
        ParseCase{"Underflow", "1e-400", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

// 1e400 is beyond the largest double, about 1.8e308, so the result is infinity with the sign kept.
TEST(ParseNumberTest, OverflowGivesHugeValueAsAtofDoes) {
    EXPECT_EQ(ParseNumber("1e400"), HUGE_VAL);
    EXPECT_EQ(ParseNumber("-1e400"), -HUGE_VAL);
}

TEST(ParseNumberTest, LongAndBinaryTextsNeverFail) {
    // The long run of zeros must not use up any limit on digits before the 12.5 is reached.
    EXPECT_DOUBLE_EQ(ParseNumber(std::string(100000, '0') + "12.5x"), 12.5);
    EXPECT_GT(ParseNumber(std::string(100000, '9')), 1e300);
    // The explicit length of 4 keeps the zero byte and the 5 behind it in the string. The literal
    // is split because "\x005" would be read as a single escape.
    EXPECT_DOUBLE_EQ(ParseNumber(std::string("\x80\xff\x00"
                                             "5",
                                             4)),
                     0.0);
    EXPECT_DOUBLE_EQ(ParseNumber(std::string_view("42xyz", 2)), 42.0);
}

TEST(ParseNumberTest, DecimalPointWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the text that the pointer refers to.
    const std::string saved = old ? old : "C";
    // A locale whose decimal separator is a comma, when the machine has one.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    const double value = ParseNumber("12.5");
    // The locale belongs to the whole process, so it is put back before the check. The skip above
    // needs no such step, since a failed setlocale changes nothing.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(value, 12.5);
}

// --- Derived values ----------------------------------------------------------------------

TEST(KcFatPercentTest, WorkedExample) {
    // Fat gives 3.5 * 9 = 31.5 kcal of 75 + 31.5 + 10 = 116.5, and the divisor is a hundredth of
    // that total.
    const double percent = KcFatPercent(3.5, 20, 2.5);
    // 31.5 / float(1.165) = 31.5 / 1.16499996185...
    EXPECT_NEAR(percent, 27.03862, 1e-5);
    // The tolerance above is too wide to notice the divisor's rounding to float, so this line and
    // the next pin it down: equal to the float division, different from the one in double.
    EXPECT_DOUBLE_EQ(percent, static_cast<double>(31.5L / static_cast<float>(1.165L)));
    EXPECT_NE(percent, 31.5 / 1.165);
    EXPECT_EQ(KcFatPercentText(percent), " 27.0");
}

struct FatShareCase {
    const char* name;
    double fat, carb, protein;
    const char* text;
};

class KcFatPercentTextTest : public testing::TestWithParam<FatShareCase> {};

TEST_P(KcFatPercentTextTest, Shows) {
    const FatShareCase& c = GetParam();
    EXPECT_EQ(KcFatPercentText(KcFatPercent(c.fat, c.carb, c.protein)), c.text);
}

// The text is five wide with one decimal. NegativeEnergy has 9 - 37.5 = -28.5 kcal and shows zero
// instead of a negative share; HalfEnergy has 9 kcal from fat and 2.25 * 4 = 9 from protein, so
// 50.
INSTANTIATE_TEST_SUITE_P(Rows, KcFatPercentTextTest,
                         testing::Values(FatShareCase{"AllZero", 0, 0, 0, "  0.0"},
                                         FatShareCase{"PureFat", 99.9, 0, 0, "100.0"},
                                         FatShareCase{"NoFat", 0, 50, 10, "  0.0"},
                                         FatShareCase{"NegativeEnergy", 1, -10, 0, "  0.0"},
                                         FatShareCase{"HalfEnergy", 1, 0, 2.25, " 50.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KcalPerKiloTest, AddsCarbohydrateFatProteinThenTimesTen) {
    EXPECT_EQ(KcalPerKilo(20, 3.5, 2.5), 1165.0L);
    EXPECT_EQ(KcalPerKilo(0, 0, 0), 0.0L);
    // One gram of each gives 3.75 + 9 + 4 = 16.75 kcal, times ten 167.5. These values are exact in
    // binary, so EXPECT_EQ can be used.
    EXPECT_EQ(KcalPerKilo(1, 1, 1), 167.5L);
}

TEST(AlcoholTest, CountsToTheEnergyAtSevenKcalAGram) {
    EXPECT_DOUBLE_EQ(AlcoholOf("ALC 33.4,K 1,"), 33.4);
    EXPECT_DOUBLE_EQ(AlcoholOf("CA 24,ALC 3.87,"), 3.87);
    // The code has to match as a whole: "XALC" ends in ALC but does not count.
    EXPECT_EQ(AlcoholOf("CA 24,XALC 3,"), 0.0);
    EXPECT_EQ(AlcoholOf(""), 0.0);
    // Vodka: all its energy is alcohol's; wine's a share of fat beside it.
    EXPECT_EQ(KcalPerKilo(0, 0, 0, 33.4), static_cast<long double>(33.4) * 7 * 10);
    EXPECT_EQ(KcFatPercentText(KcFatPercent(1, 2, 0, 10)), " 10.4"); // 9 of 86.5 kcal
    // The three nutrients are zero here, so without the alcohol there would be no energy to divide
    // by and the price would be 0. With it the energy is 33.4 * 7 * 10 = 2338 kcal, about 0.43
    // pence each.
    EXPECT_GT(PencePerKcal(10, 0, 0, 0, 33.4), 0.0f);
    EXPECT_FLOAT_EQ(CostPerKilo(PencePerKcal(10, 0, 0, 0, 33.4), 0, 0, 0, 33.4), 10.0f);
    // Without alcohol, exactly as from the three nutrients alone.
    EXPECT_EQ(KcalPerKilo(20, 3.5, 2.5, 0), KcalPerKilo(20, 3.5, 2.5));
    EXPECT_EQ(KcFatPercent(3.5, 20, 2.5, 0), KcFatPercent(3.5, 20, 2.5));
}

TEST(PencePerKcalTest, WorkedExample) {
    const float pence = PencePerKcal(2.00, 20, 3.5, 2.5);
    EXPECT_NEAR(pence, 0.171673f, 1e-6f);
    // The sum stays in long double and is rounded to float once, at the end; rounding earlier
    // could change the last bit.
    EXPECT_EQ(pence, static_cast<float>(2.00L / 1165.0L * 100));
    EXPECT_EQ(DialogPencePerKcalText(pence), "0.17167");
    EXPECT_EQ(GridPencePerKcalText(pence), "0.17167");
}

TEST(CostPerKiloTest, WorkedExampleTurnsPenceBack) {
    // Starts from the price as shown, with five decimals: 0.17167 / 100 * 1165 is about 1.99996,
    // and two decimals bring back the 2.00 that was entered.
    const float pounds = CostPerKilo(0.17167, 20, 3.5, 2.5);
    EXPECT_NEAR(pounds, 1.99995f, 1e-5f);
    EXPECT_EQ(pounds, static_cast<float>(0.17167L / 100 * 1165.0L));
    EXPECT_EQ(DialogCostPerKiloText(pounds), "2.00 ");
}

struct PenceCase {
    const char* name;
    double cost, carb, fat, protein;
};

class PencePerKcalZeroTest : public testing::TestWithParam<PenceCase> {};

// Where no price can be worked out the result is exactly zero. The dialog shows that as a number,
// while the grid leaves the cell empty.
TEST_P(PencePerKcalZeroTest, IsZero) {
    const PenceCase& c = GetParam();
    const float pence = PencePerKcal(c.cost, c.carb, c.fat, c.protein);
    EXPECT_EQ(pence, 0.0f);
    EXPECT_EQ(DialogPencePerKcalText(pence), "0.00000");
    EXPECT_EQ(GridPencePerKcalText(pence), "");
}

// The cost and the energy must both be above zero. NoEnergy has -4 * 3.75 + 1 * 9 = -6 kcal, which
// would otherwise give a negative price.
INSTANTIATE_TEST_SUITE_P(Inputs, PencePerKcalZeroTest,
                         testing::Values(PenceCase{"NoCost", 0, 20, 3.5, 2.5},
                                         PenceCase{"NegativeCost", -1, 20, 3.5, 2.5},
                                         PenceCase{"NoNutrients", 2, 0, 0, 0},
                                         PenceCase{"NegativeNutrients", 2, -1, -2, 0},
                                         // Positive fat, but no energy left to divide by.
                                         PenceCase{"NoEnergy", 2, -4, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text goes through number parsing first, so a word such as "cheap" reads as 0, and a negative
// number is raised to 0.
TEST(StoredPencePerKcalTest, NegativeBecomesZero) {
    EXPECT_DOUBLE_EQ(StoredPencePerKcal("0.0123"), 0.0123);
    EXPECT_DOUBLE_EQ(StoredPencePerKcal("-0.5"), 0.0);
    EXPECT_DOUBLE_EQ(StoredPencePerKcal("cheap"), 0.0);
    EXPECT_EQ(GridPencePerKcalText(StoredPencePerKcal("-0.5")), "");
}

struct TextCase {
    const char* name;
    // Holds the finished text: the formatting call runs while the case list is built, and the test
    // body only compares.
    std::string text;
    const char* expected;
};

class DisplayTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(DisplayTextTest, Formats) {
    EXPECT_EQ(GetParam().text, GetParam().expected);
}

// Nutrients are right-justified to six places with two decimals. The width is a minimum, so
// 12345.68 takes eight places and is not cut. Pence round to five decimals, so 0.0123456 becomes
// 0.01235.
INSTANTIATE_TEST_SUITE_P(
    Grid, DisplayTextTest,
    testing::Values(TextCase{"NutrientPadded", NutrientText(3.5), "  3.50"},
                    TextCase{"NutrientRounded", NutrientText(123.456), "123.46"},
                    TextCase{"NutrientWiderThanSix", NutrientText(12345.678), "12345.68"},
                    TextCase{"PenceFiveDecimals", GridPencePerKcalText(0.0123456), "0.01235"},
                    TextCase{"PenceZeroEmpty", GridPencePerKcalText(0), ""},
                    TextCase{"PenceNegativeEmpty", GridPencePerKcalText(-1), ""},
                    TextCase{"DialogPenceLeftJustified", DialogPencePerKcalText(12.5), "12.50000"},
                    TextCase{"DialogCostPadded", DialogCostPerKiloText(2), "2.00 "}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Portion lists -------------------------------------------------------------------------

struct PortionCase {
    const char* name;
    const char* text;
    PortionSizes sizes;
};

class PortionListTest : public testing::TestWithParam<PortionCase> {};

TEST_P(PortionListTest, ReadsBack) {
    EXPECT_EQ(ReadPortionList(GetParam().text), GetParam().sizes);
}

// An empty piece between commas is skipped, but a piece holding just a blank counts as a size.
// Hence "30,,60" puts 60 second and "30 , ,60" puts it third. Places left over stay empty, and
// anything after the fifth size is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lists, PortionListTest,
    testing::Values(
        // Written by a modify: the empty sizes vanish and 60 moves up.
        PortionCase{"ModifyFormMovesUp", "30,,60,,,", {"30", "60", "", "", ""}},
        // Written by an insert: every size keeps its place, with its blank.
        PortionCase{"InsertFormKeepsPlaces", "30 , ,60 , , ,", {"30 ", " ", "60 ", " ", " "}},
        PortionCase{"AllFive", "1,2,3,4,5,", {"1", "2", "3", "4", "5"}},
        PortionCase{"BeyondFifthIgnored", "1,2,3,4,5,6,7", {"1", "2", "3", "4", "5"}},
        PortionCase{"NoTrailingComma", "100", {"100", "", "", "", ""}},
        PortionCase{"Empty", "", {"", "", "", "", ""}},
        PortionCase{"OnlyCommas", ",,,,,", {"", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortionListTest, WritesBothForms) {
    const PortionSizes sizes = {"30", "", "60", "", ""};
    // An empty size keeps its place in both forms.
    EXPECT_EQ(WritePortionList(sizes, PortionSeparator::Modify), "30, ,60, , ,");
    // Reading back finds 60 still third, because the blank written for the empty size keeps the
    // reader from skipping it.
    EXPECT_EQ(ReadPortionList(WritePortionList(sizes, PortionSeparator::Modify))[2], "60");
    EXPECT_EQ(WritePortionList(sizes, PortionSeparator::Insert), "30 , ,60 , , ,");
    const PortionSizes full = {"1234567", "1234567", "1234567", "1234567", "1234567"};
    // Five sizes of seven characters, each followed by a blank and a comma, come to 5 * 9 = 45.
    EXPECT_LE(WritePortionList(full, PortionSeparator::Insert).size(), 49u);
}

// --- Vitae texts -------------------------------------------------------------------------

TEST(VitaeTextTest, ReadsItemsInOrder) {
    const std::vector<VitaeItem> items = ReadVitae("B1 0.12,C 25,");
    // Two and not three: the comma at the end closes the last item and starts no new one. The
    // ASSERT guards the indexing below.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, "B1");
    EXPECT_EQ(items[0].amount, "0.12");
    EXPECT_EQ(items[1].code, "C");
    EXPECT_EQ(items[1].amount, "25");
}

TEST(VitaeTextTest, OddPieces) {
    // The two leading commas enclose nothing and yield no items, while "FE" has no blank and so
    // becomes a code with an empty amount.
    const std::vector<VitaeItem> items = ReadVitae(",,FE,A 1 2,");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].code, "FE");
    EXPECT_EQ(items[0].amount, "");
    EXPECT_EQ(items[1].code, "A");
    EXPECT_EQ(items[1].amount, "1 2"); // split at the first blank only
    EXPECT_TRUE(ReadVitae("").empty());
}

TEST(VitaeTextTest, WritesWhatItReads) {
    const std::string text = "B1 0.12,C 25,";
    // The writer ends each item with a comma, the last one included, which is what makes the text
    // come back unchanged.
    EXPECT_EQ(WriteVitae(ReadVitae(text)), text);
}

} // namespace
