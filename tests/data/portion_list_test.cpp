/*
 * Checks how the weights of a food's measures become the portion text of its category. Most tests
 * build a category of five unit names, a food and its measures by hand, pass pointers to the
 * measures through PortionsOf and compare what PortionListText makes of the result with a literal.
 * Separate tables check single steps: the writing of grams, how far a measure is from a unit's
 * name, and whether a food is a liquid. No test leaves state for another.
 */
#include "tools/make_ingredients/portion_list.h"

#include <gtest/gtest.h>

using zeba::data::FoodCategory;
using zeba::data::FormatGrams;
using zeba::data::IsLiquid;
using zeba::data::MeasureMismatch;
using zeba::data::PortionListText;
using zeba::data::PortionsOf;
using zeba::data::UsdaFood;
using zeba::data::UsdaMeasure;

namespace {

// A solid and a liquid. Some tests hand them measures with other food numbers, such as 01077, and
// these are used all the same, so matching measures to a food is the caller's part.
const UsdaFood kCheese{"01009", "0100", "Cheese, cheddar", {}, "", ""};
const UsdaFood kMilk{"01078", "0100", "Milk, producer, fluid, 3.7% milkfat", {}, "", ""};

} // namespace

// The limit is on the written text: six characters hold 100000 but not 1234567, which gives an
// empty text, as do zero, negative amounts and what rounds to nothing.
TEST(FormatGrams, AtMostSixCharactersOfGrams) {
    const struct {
        double grams;
        const char* text;
    } cases[] = {
        {227, "227"},        {14.2, "14.2"},       {247.9, "247.9"}, {5.0, "5"},  {113.4, "113.4"},
        {28.35, "28.4"},     {0.7, "0.7"},         {0.05, "0.05"},   {0.004, ""}, {8399, "8399"},
        {12345.67, "12346"}, {99999.95, "100000"}, {1234567, ""},    {0, ""},     {-3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGrams(c.grams), c.text) << c.grams;
    }
}

// The text has five places, each closed by a comma. Weights are for one unit, so half a tablespoon
// of 7.1 g gives 7.1 / 0.5 = 14.2, and the stick, no unit of this category, must not show.
TEST(PortionListText, EachMeasureKeepsItsPlace) {
    const FoodCategory category{"0100", "CHEESE", {"CUP", "OZ", "CU IN", "TBSP", "SLICE"}};
    const UsdaMeasure cup{"01009", 1, 1, "cup, diced", 132};
    const UsdaMeasure cup2{"01009", 2, 1, "cup, shredded", 113};
    const UsdaMeasure half{"01009", 3, 0.5, "tbsp", 7.1};
    const UsdaMeasure stick{"01009", 4, 1, "stick", 113};
    // CU IN and SLICE are missing: each leaves a single blank. The first cup counts, the
    // food's own tablespoon comes before the one its cup would give, and an ounce is by
    // weight.
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {&cup, &cup2, &half, &stick})),
              "132 ,28.4 , ,14.2 , ,");
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {})), " ,28.4 , , , ,");
}

TEST(PortionListText, OneVolumeGivesTheOthers) {
    const FoodCategory category{"0100", "DAIRY", {"CUP", "TBSP", "TSP", "FL OZ", "QUART"}};
    const UsdaMeasure cup{"01077", 1, 1, "cup", 244};
    EXPECT_EQ(PortionListText(category, PortionsOf(kMilk, {&cup})), "244 ,15.3 ,5.1 ,30.5 ,976 ,");
    // Without a cup, the first volume the food has: two tablespoons of 14 g.
    const UsdaMeasure tbsp{"01077", 1, 2, "tbsp", 28};
    // Its own 40 g must win over the 28 g that two tablespoons would give. With this measure the
    // cheese counts as a liquid, so it gets a quart too: 14 * 16 * 4 = 896.
    const UsdaMeasure floz{"01077", 2, 1, "fl oz", 40};
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {&tbsp, &floz})),
              "224 ,14 ,4.7 ,40 ,896 ,");
    // A solid has no fluid ounce or quart but those of its own measures.
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {&cup})), "244 ,15.3 ,5.1 , , ,");
    const UsdaFood butter{"01001", "0100", "Butter, salted", {}, "", ""};
    // The tablespoon is the butter's own, 28 / 2 = 14, but the teaspoon comes from the cup, 244 /
    // 48 = 5.08; from the tablespoon it would be 4.7.
    EXPECT_EQ(PortionListText(category, PortionsOf(butter, {&cup, &tbsp})), "244 ,14 ,5.1 , , ,");
}

// A better fit beats an earlier place. Of the bagels of 57, 71, 89 and 110 g the upper of the two
// middle ones is taken, with the mini left out of the count. The fluid cream's cup gives 239 / 8 =
// 29.875 and 239 * 4 = 956, while its own tablespoon stays at 15.
TEST(PortionListText, TheMeasureClosestToTheUnitsName) {
    const struct {
        const char* food;
        std::vector<UsdaMeasure> measures;
        FoodCategory category;
        const char* text;
    } cases[] = {
        // The plain slice before a large one that comes first.
        {"Bread, raisin, enriched",
         {{"18047", 1, 1, "slice, large", 32},
          {"18047", 2, 1, "slice", 26},
          {"18047", 3, 1, "slice, thin", 23}},
         {"1800", "BREAD", {"SLICE", "OZ", "", "", ""}},
         "26 ,28.4 , , , ,"},
        // Of sizes only, the medium one.
        {"Bread, italian",
         {{"18033", 1, 1, "slice, large (4-1/2\" x 3-1/4\" x 3/4\")", 30},
          {"18033", 2, 1, "slice, medium", 20}},
         {"1800", "BREAD", {"SLICE", "", "", "", ""}},
         "20 , , , , ,"},
        // The fluid cream's cup, and the volumes from it, not from the whipped one's.
        {"Cream, fluid, light whipping",
         {{"01052", 1, 1, "cup, whipped", 120},
          {"01052", 2, 1, "cup, fluid (yields 2 cups whipped)", 239},
          {"01052", 3, 1, "tbsp", 15}},
         {"0100", "DAIRY", {"CUP", "FL OZ", "QUART", "TBSP", "OZ"}},
         "239 ,29.9 ,956 ,15 ,28.4 ,"},
        // The middle of several wholes by no size, an explicit medium before them.
        {"Bagels, oat bran",
         {{"18007", 1, 1, "bagel (3\" dia)", 57},
          {"18007", 2, 1, "bagel (3-1/2\" dia)", 71},
          {"18007", 3, 1, "bagel (4\" dia)", 89},
          {"18007", 4, 1, "bagel (4-1/2\" dia)", 110},
          {"18007", 5, 1, "bagel, mini (2-1/2\" dia)", 26}},
         {"1800", "BREAD", {"MEDIUM", "MINI", "", "", ""}},
         "89 ,26 , , , ,"},
        {"Bagels, egg",
         {{"18003", 1, 1, "bagel (3\" dia)", 57},
          {"18003", 2, 1, "bagel (3-1/2\" dia)", 71},
          {"18003", 3, 1, "bagel (4\" dia)", 89},
          {"18003", 4, 1, "medium bagel", 105}},
         {"1800", "BREAD", {"MEDIUM", "", "", "", ""}},
         "105 , , , , ,"},
        // A thigh is a piece, and what a pound of the bird gives of it is no portion; a half
        // breast is one piece.
        {"Chicken, broilers or fryers, thigh, meat only, cooked, fried",
         {{"05097", 1, 1, "unit (yield from 1 lb ready-to-cook chicken)", 31},
          {"05097", 2, 1, "thigh, bone and skin removed", 52}},
         {"0500", "POULTRY", {"LB RAW", "PIECE", "OZ", "", ""}},
         " ,52 ,28.4 , , ,"},
        {"Chicken, broilers or fryers, breast, meat only, cooked, roasted",
         {{"05064", 1, 1, "unit (yield from 1 lb ready-to-cook chicken)", 52},
          {"05064", 2, 0.5, "breast, bone and skin removed", 86}},
         {"0500", "POULTRY", {"LB RAW", "PIECE", "", "", ""}},
         " ,86 , , , ,"},
        {"Chicken, broilers or fryers, meat only, roasted",
         {{"05013", 1, 1, "unit (yield from 1 lb ready-to-cook chicken)", 146}},
         {"0500", "POULTRY", {"LB RAW", "PIECE", "", "", ""}},
         "146 , , , , ,"},
    };
    for (const auto& c : cases) {
        const UsdaFood food{c.measures.front().ndb, c.category.usdaGroup, c.food, {}, "", ""};
        std::vector<const UsdaMeasure*> measures;
        measures.reserve(c.measures.size());
        for (const UsdaMeasure& m : c.measures) {
            // The address is that of the element in the table; a loop variable held by value would
            // leave dangling pointers.
            measures.push_back(&m);
        }
        // For the half breast the text holds the 86 g as measured, not 86 / 0.5 = 172, unlike the
        // half tablespoon in the first portion test.
        EXPECT_EQ(PortionListText(c.category, PortionsOf(food, measures)), c.text) << c.food;
    }
}

// Lower is better, and the parts add up: 1 for another state and 2 for another size, so a thin
// slice without crust gets 3. Remarks in brackets cost nothing, nor does a word the food's own
// name bears out, as fluid for this cream, nor a size that the unit itself asks for.
TEST(MeasureMismatch, PlainBeforeAnotherStateBeforeAnotherSize) {
    const UsdaFood cream{"01053", "0100", "Cream, fluid, heavy whipping", {}, "", ""};
    const UsdaFood saltines{"18228", "1800", "Crackers, saltines (includes oyster, soda, soup)",
                            {},      "",     ""};
    const struct {
        const UsdaFood& food;
        const char* description;
        const char* unit;
        int mismatch;
    } cases[] = {
        {cream, "cup", "CUP", 0},
        {cream, "cup, fluid (yields 2 cups whipped)", "CUP", 0},
        {cream, "cup (8 fl oz)", "CUP", 0},
        {cream, "slice, regular", "SLICE", 0},
        {cream, "tbsp (1 NLEA serving)", "TBSP", 0},
        {cream, "cup, whipped", "CUP", 1},
        {cream, "slice regular, crust not eaten", "SLICE", 1},
        {cream, "slice, large", "SLICE", 2},
        {cream, "slice thin, crust not eaten", "SLICE", 3},
        {cream, "medium (3\" dia)", "MEDIUM", 0},
        {cream, "fruit (3\" dia)", "MEDIUM", 1},
        {cream, "large (3-1/4\" dia)", "LARGE", 0},
        // A remark on what else the food includes is no plain state of it.
        {saltines, "cracker, oyster", "CRACKR", 1},
        {saltines, "cracker, square", "CRACKR", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeasureMismatch(c.description, c.unit, c.food), c.mismatch) << c.description;
    }
}

// A cup stands on both sides of the table, so there the name has to decide. Its words are weighed
// together: dry makes milk a solid, but a dry soup mix prepared with water is a liquid again.
TEST(IsLiquid, ByItsMeasuresOrByWhatItsNameSays) {
    const struct {
        const char* food;
        const char* measure;
        bool liquid;
    } cases[] = {
        {"Milk, sheep, fluid", "cup", true},
        {"Milk, canned, evaporated, with added vitamin A", "fl oz", true},
        {"Milk, filled, fluid, with lauric acid oil", "quart", true},
        {"Cream, fluid, light whipping", "cup, whipped", true},
        {"Blackberry juice, canned", "cup", true},
        {"Soup, oxtail, dry, mix, prepared with water", "cup", true},
        {"Butter, salted", "cup", false},
        {"Cream, sour, cultured", "cup", false},
        {"Milk, dry, whole", "cup", false},
        {"Coffee, instant, regular, powder", "tsp", false},
        {"Soup, onion, dry, mix", "packet", false},
        {"Babyfood, meat, beef, strained", "tbsp", false},
    };
    for (const auto& c : cases) {
        const UsdaFood food{"1", "0100", c.food, {}, "", ""};
        const UsdaMeasure measure{"1", 1, 1, c.measure, 100};
        EXPECT_EQ(IsLiquid(food, {&measure}), c.liquid) << c.food;
    }
}

// These units are weights, so they need no measure of the food: the list is empty and three places
// are still filled.
TEST(PortionListText, EveryFoodHasTheWeights) {
    const FoodCategory category{"3500", "ETHNIC", {"OZ", "LB", "100G", "", ""}};
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {})), "28.4 ,453.6 ,100 , , ,");
}

// The weightless cup comes first and has the plainer description, yet it must not keep the chopped
// one of 91 g from the unit.
TEST(PortionListText, MeasureWithoutWeightIsPassedOver) {
    const FoodCategory category{"1100", "VEG", {"CUP", "", "", "", ""}};
    const UsdaMeasure none{"11001", 1, 1, "cup", 0};
    const UsdaMeasure cup{"11001", 2, 1, "cup, chopped", 91};
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {&none, &cup})), "91 , , , , ,");
    // A unit with nothing but a weightless measure has no entry at all, rather than one of zero
    // grams.
    EXPECT_EQ(PortionsOf(kCheese, {&none}).own.count("CUP"), 0u);
}
