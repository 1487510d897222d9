#include "tools/make_ingredients/food_categories.h"

#include <algorithm>
#include <gtest/gtest.h>

using zeba::data::CategoryLine;
using zeba::data::ChooseCategories;
using zeba::data::MeasureUnit;
using zeba::data::UsdaFood;
using zeba::data::UsdaMeasure;
using zeba::data::UsdaRelease;

TEST(MeasureUnit, HouseholdMeasuresBecomeShortUpperCaseUnits) {
    const struct {
        const char* description;
        const char* unit;
    } cases[] = {
        {"cup", "CUP"},
        {"cup, chopped", "CUP"},
        {"cup slices", "CUP"},
        {"tbsp", "TBSP"},
        {"tablespoon", "TBSP"},
        {"slices", "SLICE"},
        {"pat (1\" sq, 1/3\" high)", "PAT"},
        {"fl oz", "FL OZ"},
        {"fl oz cup large", "FL OZ"},
        {"cubic inch, boneless", "CU IN"},
        {"serving 1/2 cup", "SERVNG"},
        {"nlea serving", "SERVNG"},
        {"leaves", "LEAF"},
        {"glass", "GLASS"},
        {"chicken", "CHICKN"},
        {"medallion", "MEDALL"},
        // The grams are of the whole container, not of one ounce.
        {"8 oz container", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeasureUnit(c.description), c.unit) << c.description;
    }
}

TEST(ChooseCategories, MostCommonMeasuresOfEachGroupComeFirst) {
    UsdaRelease release;
    for (const char* ndb : {"09001", "09002", "09003"}) {
        release.foods.push_back(UsdaFood{ndb, "0900", "Fruit", {}, "D:1: ", "A:1: "});
    }
    const auto measure = [&](const char* ndb, const char* description) {
        release.measures.push_back(UsdaMeasure{ndb, 1, 1, description, 100});
    };
    // CUP: three foods (one of them twice), SMALL: two, LARGE: one.
    measure("09001", "cup, sliced");
    measure("09001", "cup, chopped");
    measure("09002", "cup");
    measure("09003", "cup");
    measure("09001", "small");
    measure("09002", "small");
    measure("09003", "large");
    const auto categories = ChooseCategories(release);
    ASSERT_EQ(categories.size(), 24u);
    const auto fruit = std::find_if(categories.begin(), categories.end(),
                                    [](const auto& c) { return c.usdaGroup == "0900"; });
    ASSERT_NE(fruit, categories.end());
    EXPECT_EQ(CategoryLine(*fruit), "FRUIT,CUP,SMALL,LARGE,,");
    EXPECT_EQ(CategoryLine(categories.front()), "DAIRY,,,,,");
}

TEST(ChooseCategories, FoodOfAnUnknownGroupIsReported) {
    UsdaRelease release;
    release.foods.push_back(UsdaFood{"99001", "9900", "Mystery", {}, "FOOD_DES.txt:3: ", ""});
    try {
        ChooseCategories(release);
        FAIL();
    } catch (const zeba::data::SourceError& e) {
        EXPECT_STREQ(e.what(), "FOOD_DES.txt:3: food group 9900 has no category code");
    }
}
