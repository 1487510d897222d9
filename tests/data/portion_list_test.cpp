#include "tools/make_ingredients/portion_list.h"

#include <gtest/gtest.h>

using zeba::data::FoodCategory;
using zeba::data::FormatGrams;
using zeba::data::PortionListText;
using zeba::data::UsdaMeasure;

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
    const FoodCategory category{"0100", "DAIRY", {"CUP", "OZ", "CU IN", "TBSP", "SLICE"}};
    const UsdaMeasure cup{"01001", 1, 1, "cup, diced", 132};
    const UsdaMeasure cup2{"01001", 2, 1, "cup, shredded", 113};
    const UsdaMeasure half{"01001", 3, 0.5, "tbsp", 7.1};
    const UsdaMeasure stick{"01001", 4, 1, "stick", 113};
    // OZ, CU IN and SLICE are missing: each leaves a single blank, and the first cup counts.
    EXPECT_EQ(PortionListText(category, {&cup, &cup2, &half, &stick}), "132 , , ,14.2 , ,");
    EXPECT_EQ(PortionListText(category, {}), " , , , , ,");
}

TEST(PortionListText, MeasureWithoutWeightIsPassedOver) {
    const FoodCategory category{"1100", "VEG", {"CUP", "", "", "", ""}};
    const UsdaMeasure none{"11001", 1, 1, "cup", 0};
    const UsdaMeasure cup{"11001", 2, 1, "cup, chopped", 91};
    EXPECT_EQ(PortionListText(category, {&none, &cup}), "91 , , , , ,");
}
