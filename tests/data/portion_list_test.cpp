#include "tools/make_ingredients/portion_list.h"

#include <gtest/gtest.h>

using zeba::data::FoodCategory;
using zeba::data::FormatGrams;
using zeba::data::PortionListText;
using zeba::data::PortionsOf;
using zeba::data::UsdaFood;
using zeba::data::UsdaMeasure;

namespace {

const UsdaFood kCheese{"01009", "0100", "Cheese, cheddar", {}, "", ""};

} // namespace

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
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {&cup})),
              "244 ,15.3 ,5.1 ,30.5 ,976 ,");
    // Without a cup, the first volume the food has: two tablespoons of 14 g.
    const UsdaMeasure tbsp{"01077", 1, 2, "tbsp", 28};
    const UsdaMeasure floz{"01077", 2, 1, "fl oz", 40};
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {&tbsp, &floz})),
              "224 ,14 ,4.7 ,40 ,896 ,");
}

TEST(PortionListText, EveryFoodHasTheWeights) {
    const FoodCategory category{"3500", "ETHNIC", {"OZ", "LB", "100G", "", ""}};
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {})), "28.4 ,453.6 ,100 , , ,");
}

TEST(PortionListText, MeasureWithoutWeightIsPassedOver) {
    const FoodCategory category{"1100", "VEG", {"CUP", "", "", "", ""}};
    const UsdaMeasure none{"11001", 1, 1, "cup", 0};
    const UsdaMeasure cup{"11001", 2, 1, "cup, chopped", 91};
    EXPECT_EQ(PortionListText(category, PortionsOf(kCheese, {&none, &cup})), "91 , , , , ,");
    EXPECT_EQ(PortionsOf(kCheese, {&none}).own.count("CUP"), 0u);
}
