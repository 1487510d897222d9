/*
 * Checks how USDA foods and their measures become category lines. MeasureUnit turns a measure's
 * text, optionally with its food, into a short unit, and CategoryCodeOf turns a food into a
 * category code. ChooseCategories works on a whole release: it ranks the units found for the foods
 * of each category and adds the weights. Tests for it fill a local UsdaRelease with foods first
 * and measures that name those foods by number, then compare the text from CategoryLine. No state
 * is shared between tests.
 */
#include "tools/make_ingredients/food_categories.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using zeba::data::CategoryCodeOf;
using zeba::data::CategoryLine;
using zeba::data::ChooseCategories;
using zeba::data::FoodCategory;
using zeba::data::MeasureUnit;
using zeba::data::UsdaFood;
using zeba::data::UsdaMeasure;
using zeba::data::UsdaRelease;

namespace {

// The last two strings are fixed placeholders, so a test that checks the place named in an error
// has to build its UsdaFood itself.
UsdaFood Food(const char* ndb, const char* group, const char* description) {
    return UsdaFood{ndb, group, description, {}, "D:1: ", "A:1: "};
}

// The result refers into `all`, so the vector must outlive it; pass a named vector, not the
// temporary returned by ChooseCategories.
const FoodCategory& Category(const std::vector<FoodCategory>& all, const std::string& code) {
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const auto& c) { return c.code == code; });
    // Throwing makes a missing code fail the test with that code in the message, where
    // dereferencing end() would be undefined.
    if (found == all.end()) {
        throw std::runtime_error("no category " + code);
    }
    return *found;
}

} // namespace

TEST(MeasureUnit, HouseholdMeasuresBecomeShortUpperCaseUnits) {
    // Several texts name more than one measure, and the expected unit shows which word wins: "fl
    // oz cup large" is FL OZ, neither CUP nor LARGE, and "serving 1/2 cup" is SERVNG. No unit here
    // is longer than six characters. An empty unit means that the text gives no usable measure.
    const struct {
        const char* description;
        const char* unit;
    } cases[] = {
        {"cup", "CUP"},
        {"cup, chopped", "CUP"},
        {"cup slices", "CUP"},
        {"cup (1 NLEA serving)", "CUP"},
        {"tbsp", "TBSP"},
        {"tablespoon", "TBSP"},
        {"slices", "SLICE"},
        {"pieces", "PIECE"},
        {"pat (1\" sq, 1/3\" high)", "PAT"},
        {"fl oz", "FL OZ"},
        {"fl oz cup large", "FL OZ"},
        {"cubic inch, boneless", "CU IN"},
        {"serving 1/2 cup", "SERVNG"},
        {"nlea serving", "SERVNG"},
        {"portion, amount to make 1/2 cup", "SERVNG"},
        {"package (10 oz)", "PKG"},
        {"packet", "PKG"},
        {"envelope", "PKG"},
        {"leaves", "LEAF"},
        {"glass", "GLASS"},
        {"medallion", "MEDALL"},
        {"large (3-1/4\" dia)", "LARGE"},
        {"extra large", "XLARGE"},
        {"medium bagel (3-1/2\" to 4\" dia)", "MEDIUM"},
        // A bird's measure is the whole bird; "unit" and "piece" of a yield say what a pound
        // of it raw gives.
        {"chicken, bone removed", "WHOLE"},
        {"turkey, skin only", "WHOLE"},
        {"unit (yield from 1 lb ready-to-cook chicken)", "LB RAW"},
        {"piece, cooked, excluding refuse (yield from 1 lb raw meat with refuse)", "LB RAW"},
        // The grams are of the whole container, not of one ounce; grams are no portion.
        {"8 oz container", ""},
        {"grams", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The description is printed on failure because all rows share this one line; EXPECT lets
        // the remaining rows run.
        EXPECT_EQ(MeasureUnit(c.description), c.unit) << c.description;
    }
}

TEST(MeasureUnit, AWholeFruitOrVegetableIsMeasuredByItsSize) {
    // The food decides here as much as the measure's text. A breast measure is PIECE for a food
    // that is itself breast, but BREAST for one described only as "meat only".
    const struct {
        const char* group;
        const char* food;
        const char* description;
        const char* unit;
    } cases[] = {
        {"0900", "Apples, raw, with skin", "fruit, without refuse", "MEDIUM"},
        {"0900", "Apricots, raw", "apricot", "MEDIUM"},
        {"0900", "Bananas, raw", "extra large (9\" or longer)", "XLARGE"},
        {"1100", "Potatoes, baked, flesh and skin", "potato large (3\" to 4-1/4\" dia)", "LARGE"},
        {"1100", "Tomatoes, red, ripe, raw", "cherry", "CHERRY"},
        {"1800", "Bagels, egg", "bagel, mini (2-1/2\" dia)", "MINI"},
        {"1800", "Bagels, egg", "bagel", "MEDIUM"},
        // Parts keep their own names, and so do whole pies and cakes, which are no "medium".
        {"1100", "Lettuce, green leaf, raw", "leaf inner", "LEAF"},
        {"1100", "Corn, sweet, yellow, raw", "ear, small (5-1/2\" to 6-1/2\" long)", "EAR"},
        {"1800", "Pie, apple, commercially prepared", "pie (8\" dia)", "PIE"},
        // A croissant and a tortilla are wholes by their size too, not units of their own.
        {"1800", "Croissants, butter", "croissant, medium", "MEDIUM"},
        {"1800", "Tortillas, ready-to-bake or -fry, flour", "tortilla (approx 10\" dia)", "MEDIUM"},
        // A bird's part is a piece of the food that is that part, and stays a part of others.
        {"0500", "Chicken, broilers or fryers, thigh, meat only, cooked, fried",
         "thigh, bone and skin removed", "PIECE"},
        {"0500", "Chicken, broilers or fryers, breast, meat only, raw",
         "breast, bone and skin removed", "PIECE"},
        {"0500", "Chicken, broilers or fryers, meat only, raw", "breast, bone removed", "BREAST"},
        {"1300", "Beef, top sirloin, steak, cooked", "steak", "STEAK"},
    };
    for (const auto& c : cases) {
        // The food number is the same for all rows; only the group and the description vary.
        EXPECT_EQ(MeasureUnit(c.description, Food("1", c.group, c.food)), c.unit)
            << c.food << ": " << c.description;
    }
}

TEST(CategoryCodeOf, FoodsMeasuredAlikeShareACategory) {
    // Neither group nor a single word settles the code. Group 0100 alone yields BUTTER, DAIRY,
    // CHEESE and EGG, while BUTTER also comes from 0400. "Apple juice" is JUICE, yet peaches in
    // "juice pack" stay FRUIT.
    const struct {
        const char* group;
        const char* food;
        const char* code;
    } cases[] = {
        {"0100", "Butter, salted", "BUTTER"},
        {"0100", "Milk, whole, 3.25% milkfat", "DAIRY"},
        {"0400", "Margarine, regular, stick, composite, 80% fat, with salt", "BUTTER"},
        {"0400", "Vegetable oil-butter spread, tub, salted", "BUTTER"},
        {"0400", "Oil, olive, salad or cooking", "FATS"},
        {"0100", "Cheese, blue", "CHEESE"},
        {"0100", "Egg, whole, raw, fresh", "EGG"},
        {"0900", "Apples, raw, with skin", "FRUIT"},
        {"0900", "Apple juice, canned or bottled, unsweetened", "JUICE"},
        {"0900", "Peaches, canned, juice pack, solids and liquids", "FRUIT"},
        {"1300", "Beef, chuck, arm pot roast, separable lean only, raw", "RAWBEEF"},
        {"1300", "Beef, chuck, arm pot roast, separable lean only, cooked, braised", "BEEF"},
        {"1300", "Beef, ground, patties, frozen, cooked, broiled", "BEEF"},
        {"1100", "Beans, snap, green, canned, regular pack", "VEGCAN"},
        {"1100", "Beans, snap, green, raw", "VEG"},
        {"1800", "Bread, white, commercially prepared", "BREAD"},
        {"1800", "Cookies, oatmeal, commercially prepared", "COOKIE"},
        {"1800", "Pie, apple, commercially prepared", "CAKE"},
        {"1800", "Muffins, blueberry, commercially prepared", "BAKED"},
        {"3500", "Agutuk, fish/berry with seal oil (Alaska Native)", "ETHNIC"},
        {"9900", "Mystery", ""},
    };
    for (const auto& c : cases) {
        // An unknown group gives an empty code here and no exception; ChooseCategories is what
        // turns it into an error.
        EXPECT_EQ(CategoryCodeOf(Food("1", c.group, c.food)), c.code) << c.food;
    }
}

TEST(ChooseCategories, MeasuresThatCoverTheMostFoodsComeFirstThenWeights) {
    UsdaRelease release;
    // The foods share one description, so only their numbers tell them apart when measures are
    // matched to them.
    for (const char* ndb : {"09001", "09002", "09003"}) {
        release.foods.push_back(Food(ndb, "0900", "Kiwifruit"));
    }
    const auto measure = [&](const char* ndb, const char* description) {
        release.measures.push_back(UsdaMeasure{ndb, 1, 1, description, 100});
    };
    // CUP: three foods (one of them twice), SMALL: two, LARGE: one.
    measure("09001", "cup, sliced");
    // Both cup texts of this food shorten to CUP, which must appear just once in the line.
    measure("09001", "cup, chopped");
    measure("09002", "cup");
    measure("09003", "cup");
    measure("09001", "small");
    measure("09002", "small");
    measure("09003", "large");
    const auto categories = ChooseCategories(release);
    // ASSERT stops the test on a wrong count, before front() is called below. The release has
    // fruit only, so the categories listed do not depend on which foods are present.
    ASSERT_EQ(categories.size(), 42u);
    EXPECT_EQ(CategoryLine(Category(categories, "FRUIT")), "FRUIT,CUP,SMALL,LARGE,OZ,100G");
    // Every category has the ounce, also one without foods.
    EXPECT_EQ(CategoryLine(categories.front()), "DAIRY,OZ,100G,,,");
    // Looks for the ounce at any position, since the number of measures before it differs by
    // category.
    for (const FoodCategory& category : categories) {
        EXPECT_NE(std::find(category.portions.begin(), category.portions.end(), "OZ"),
                  category.portions.end())
            << category.code;
    }
}

TEST(ChooseCategories, FourMeasuresAtMostAndNoneThatFewFoodsHave) {
    UsdaRelease release;
    // 40 breads: every one has a slice and an ounce, half of them a cup, a quarter each a
    // piece, a roll and a loaf, and one alone a crumb, under the twentieth that earns a place.
    for (int i = 0; i < 40; ++i) {
        // Numbers run from 18000 to 18039, one per bread, so each counts as a separate food.
        const std::string ndb = std::to_string(18000 + i);
        release.foods.push_back(
            UsdaFood{ndb, "1800", "Bread, sort " + std::to_string(i), {}, "D:1: ", "A:1: "});
        // Declared inside the loop so that it captures the number of the current bread.
        const auto measure = [&](const char* description) {
            release.measures.push_back(UsdaMeasure{ndb, 1, 1, description, 30});
        };
        measure("oz");
        measure("slice");
        // Gives CUP 20 breads. The three conditions below pick i % 4 of 1, 2 and 3, which gives
        // PIECE, ROLL and LOAF 10 breads each.
        if (i % 2 == 0) {
            measure("cup");
        }
        if (i % 4 == 1) {
            measure("piece");
        }
        if (i % 4 == 2) {
            measure("roll");
        }
        if (i % 4 == 3) {
            measure("loaf");
        }
        // One bread in 40 is 2.5 percent; a twentieth would be two breads.
        if (i == 0) {
            measure("crumb");
        }
    }
    // SLICE with 40 and CUP with 20 take the first two places. LOAF, PIECE and ROLL tie at 10 for
    // the other two, and the expected line has them in alphabetical order, leaving ROLL out. With
    // four measures and the ounce all five places are taken, so 100G drops out.
    const auto categories = ChooseCategories(release);
    // The ounce is no measure of the data's: it has its place whatever the count.
    EXPECT_EQ(CategoryLine(Category(categories, "BREAD")), "BREAD,SLICE,CUP,LOAF,PIECE,OZ");
}

TEST(ChooseCategories, ACodeOfTwoGroupsIsOneCategory) {
    UsdaRelease release;
    release.foods.push_back(Food("01001", "0100", "Butter, salted"));
    release.foods.push_back(Food("04610", "0400", "Margarine, regular, stick"));
    release.measures.push_back(UsdaMeasure{"01001", 1, 1, "pat (1\" sq, 1/3\" high)", 5});
    release.measures.push_back(UsdaMeasure{"04610", 1, 1, "stick", 113});
    // With this, PAT is a measure of two foods, one from each group, and STICK of one, so the
    // merged category lists PAT first.
    release.measures.push_back(UsdaMeasure{"04610", 2, 1, "pat (1\" sq, 1/3\" high)", 5});
    const auto categories = ChooseCategories(release);
    // Counted explicitly because Category() returns the first match and would not notice a second
    // BUTTER.
    EXPECT_EQ(std::count_if(categories.begin(), categories.end(),
                            [](const FoodCategory& c) { return c.code == "BUTTER"; }),
              1);
    // Listed with its first group, after that group's own code.
    EXPECT_EQ(CategoryLine(categories.at(3)), "BUTTER,PAT,STICK,OZ,100G,");
}

TEST(ChooseCategories, FoodOfAnUnknownGroupIsReported) {
    UsdaRelease release;
    // Built directly to set the fifth string, the place in the source that must open the error
    // message. The release needs no measures, as the food alone causes the error.
    release.foods.push_back(UsdaFood{"99001", "9900", "Mystery", {}, "FOOD_DES.txt:3: ", ""});
    try {
        ChooseCategories(release);
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL();
    } catch (const zeba::data::SourceError& e) {
        // what() returns a C string, so STREQ is needed to compare the characters and not the
        // pointers.
        EXPECT_STREQ(e.what(), "FOOD_DES.txt:3: food group 9900 has no category code");
    }
}
