/*
 * Tests the portions of foods: their text form, the check that holds them against the measures of
 * the source, and the reader for the list of reportioned foods. The fault tests write portions as
 * text, which Faults parses and passes on with a food and its measures. Total adds up the
 * counters, so a test can show that one fault was raised and no other. Only the last test touches
 * the disk.
 */
#include "tools/make_ingredients/portion_checks.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using zeba::data::FindPortionFaults;
using zeba::data::NamedPortions;
using zeba::data::PortionFaults;
using zeba::data::ReadPortionsText;
using zeba::data::UsdaFood;
using zeba::data::UsdaMeasure;

namespace {

// The faults of a food's portions as a line of the list of reportioned foods gives them.
PortionFaults Faults(const char* group, const char* description,
                     const std::vector<UsdaMeasure>& measures, const char* portions) {
    // The food number is the "1" that M gives its measures. Only the group and the description
    // vary between cases.
    const UsdaFood food{"1", group, description, {}, "", ""};
    std::vector<const UsdaMeasure*> pointers;
    pointers.reserve(measures.size());
    for (const UsdaMeasure& m : measures) {
        pointers.push_back(&m);
    }
    return FindPortionFaults(food, pointers, ReadPortionsText(portions, "test: "));
}

// A new counter has to be added here too, or the sound portions below would pass in spite of it.
std::size_t Total(const PortionFaults& f) {
    return f.solidByLiquidVolume + f.otherState + f.sizedForPlain + f.notTheMedium + f.wholeMissed +
           f.yieldForPart;
}

// The grams are the weight of the whole amount: 86 g for 0.5 breast makes 172 g for one. The
// amount comes last here so that it can default to 1, while the struct has it before the
// description.
UsdaMeasure M(const char* description, double grams, double amount = 1) {
    return UsdaMeasure{"1", 1, amount, description, grams};
}

} // namespace

TEST(PortionsText, ReadsBackWhatItWrites) {
    const NamedPortions named{"DAIRY", {{"CUP", 227}, {"FL OZ", 28.4}, {"LB RAW", 31}}};
    // A unit may contain a blank, as in "FL OZ 28.4", so the grams are what follows the last one.
    EXPECT_EQ(zeba::data::PortionsText(named), "DAIRY: CUP 227, FL OZ 28.4, LB RAW 31");
    const NamedPortions back = ReadPortionsText(zeba::data::PortionsText(named), "");
    EXPECT_EQ(back.category, "DAIRY");
    EXPECT_EQ(back.grams, named.grams);
    // A category without portions is valid.
    EXPECT_TRUE(ReadPortionsText("ETHNIC:", "").grams.empty());
    // In turn: no colon, no category, no grams, and grams that are not a number.
    for (const char* bad : {"no category", ": CUP 3", "FRUIT: CUP", "FRUIT: CUP many"}) {
        EXPECT_THROW(ReadPortionsText(bad, "list:3: "), zeba::data::SourceError) << bad;
    }
    // Grams belong to units by position, and an empty place is skipped: 227 goes to CUP, nothing
    // to FL OZ, 908 to QUART.
    const zeba::data::FoodCategory category{"0100", "DAIRY", {"CUP", "FL OZ", "QUART", "", ""}};
    EXPECT_EQ(zeba::data::PortionsText(zeba::data::NamePortions(category, "227 , ,908 , , ,")),
              "DAIRY: CUP 227, QUART 908");
}

TEST(FindPortionFaults, EachFaultOfTheOldPortionsAndNoneOfTheNew) {
    const std::vector<UsdaMeasure> butter = {M("cup", 227), M("tbsp", 14.2), M("stick", 113)};
    const std::vector<UsdaMeasure> cream = {
        M("cup, whipped", 120), M("cup, fluid (yields 2 cups whipped)", 239), M("tbsp", 15)};
    const std::vector<UsdaMeasure> bread = {M("slice, large", 32), M("slice", 26)};
    const std::vector<UsdaMeasure> bagel = {M("bagel (3\" dia)", 57), M("bagel (3-1/2\" dia)", 71),
                                            M("bagel (4\" dia)", 89),
                                            M("bagel (4-1/2\" dia)", 110)};
    const std::vector<UsdaMeasure> croissant = {M("oz", 28.35), M("croissant, medium", 57)};
    const std::vector<UsdaMeasure> thigh = {M("unit (yield from 1 lb ready-to-cook chicken)", 31),
                                            M("thigh, bone and skin removed", 52)};
    const std::vector<UsdaMeasure> breast = {M("unit (yield from 1 lb ready-to-cook chicken)", 52),
                                             M("breast, bone and skin removed", 86, 0.5)};
    const char* const kThigh = "Chicken, broilers or fryers, thigh, meat only, cooked, fried";
    const char* const kBreast = "Chicken, broilers or fryers, breast, meat only, cooked, roasted";

    // Butter is solid, yet its cup was divided and multiplied like a liquid: 227 / 8 is 28.4 and
    // 227 * 4 is 908. Both entries together count as one fault.
    PortionFaults f = Faults("0100", "Butter, salted", butter,
                             "DAIRY: CUP 227, FL OZ 28.4, QUART 908, TBSP 14.2, OZ 28.4");
    EXPECT_EQ(f.solidByLiquidVolume, 1u);
    EXPECT_EQ(Total(f), 1u);
    // All from the whipped cup: 120 / 8 is 15 and 120 * 4 is 480. The fluid cup of 239 gives the
    // 29.9 and 956 of the sound row.
    f = Faults("0100", "Cream, fluid, light whipping", cream,
               "DAIRY: CUP 120, FL OZ 15, QUART 480, TBSP 15, OZ 28.4");
    EXPECT_EQ(f.otherState, 1u);
    EXPECT_EQ(Total(f), 1u);
    // A fluid ounce taken from the whipped cup, where the food's cup is the fluid one.
    EXPECT_EQ(Faults("0100", "Cream, fluid, light whipping", cream, "DAIRY: FL OZ 15").otherState,
              1u);
    // 32 is the large slice, though the source has a plain one of 26.
    f = Faults("1800", "Bread, raisin, enriched", bread, "BREAD: SLICE 32, OZ 28.4");
    EXPECT_EQ(f.sizedForPlain, 1u);
    EXPECT_EQ(Total(f), 1u);
    // 57 is the smallest of four bagels; the sound row takes the 4 inch one, 89.
    f = Faults("1800", "Bagels, oat bran", bagel, "BREAD: MEDIUM 57, OZ 28.4");
    EXPECT_EQ(f.notTheMedium, 1u);
    EXPECT_EQ(Total(f), 1u);
    f = Faults("1800", "Croissants, butter", croissant, "BAKED: OZ 28.4");
    EXPECT_EQ(f.wholeMissed, 1u);
    EXPECT_EQ(Total(f), 1u);
    // 31 g is what a pound of chicken yields, while a thigh itself weighs 52.
    f = Faults("0500", kThigh, thigh, "POULTRY: LB RAW 31, OZ 28.4");
    EXPECT_EQ(f.yieldForPart, 1u);
    EXPECT_EQ(Total(f), 1u);

    // The rows refer to the vectors above without copying them, so those must outlive the loop.
    const struct {
        const char* group;
        const char* food;
        const std::vector<UsdaMeasure>& measures;
        const char* portions;
    } sound[] = {
        {"0100", "Butter, salted", butter, "BUTTER: TBSP 14.2, CUP 227, TSP 4.7, STICK 113"},
        {"0100", "Cream, fluid, light whipping", cream,
         "DAIRY: CUP 239, FL OZ 29.9, QUART 956, TBSP 15, OZ 28.4"},
        {"1800", "Bread, raisin, enriched", bread, "BREAD: SLICE 26, OZ 28.4"},
        {"1800", "Bagels, oat bran", bagel, "BREAD: MEDIUM 89, OZ 28.4"},
        {"1800", "Croissants, butter", croissant, "BAKED: MEDIUM 57, OZ 28.4"},
        {"0500", kThigh, thigh, "POULTRY: PIECE 52, OZ 28.4"},
        // A half breast is one piece; an old list's breast was two halves.
        {"0500", kBreast, breast, "POULTRY: PIECE 86, OZ 28.4"},
        {"0500", kBreast, breast, "RAWBIRD: LB RAW 52, BREAST 172, OZ 28.4"},
    };
    for (const auto& c : sound) {
        EXPECT_EQ(Total(Faults(c.group, c.food, c.measures, c.portions)), 0u)
            << c.food << ": " << c.portions;
    }
}

TEST(ReadReportionedFoods, FoodNumberNameBeforeAndAfter) {
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) / "reportioned_foods_test.txt";
    {
        std::ofstream out(path);
        out << "# remark\n01001\tButter, salted\tDAIRY: CUP 227\tBUTTER: TBSP 14.2\r\n"
            << "01002\tno after\tDAIRY: CUP 151\n";
    }
    try {
        zeba::data::ReadReportionedFoods(path.string());
        FAIL();
    } catch (const zeba::data::SourceError& e) {
        EXPECT_EQ(std::string(e.what()),
                  path.string() + ":3: expected food number, name, portions before and after");
    }
    {
        // Opening for writing empties the file, and the closing brace flushes it before it is
        // read.
        std::ofstream out(path);
        out << "# remark\n01001\tButter, salted\tDAIRY: CUP 227\tBUTTER: TBSP 14.2\r\n";
    }
    const auto foods = zeba::data::ReadReportionedFoods(path.string());
    ASSERT_EQ(foods.size(), 1u);
    EXPECT_EQ(foods[0].ndb, "01001");
    EXPECT_EQ(foods[0].before, "DAIRY: CUP 227");
    // The last field comes back without the CR of its line end.
    EXPECT_EQ(foods[0].after, "BUTTER: TBSP 14.2");
    EXPECT_THROW(zeba::data::ReadReportionedFoods((path.string() + ".none")),
                 zeba::data::SourceError);
    std::filesystem::remove(path);
}
