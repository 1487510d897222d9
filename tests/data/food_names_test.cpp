#include "tools/make_ingredients/food_names.h"

#include <gtest/gtest.h>
#include <set>

using zeba::data::AbbreviateName;
using zeba::data::kNameMax;
using zeba::data::MakeFoodNames;

struct NameCase {
    const char* label;
    const char* description;
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.description;
}

class AbbreviateNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(AbbreviateNameTest, ShortensOnlyAsFarAsNeeded) {
    EXPECT_EQ(AbbreviateName(GetParam().description), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, AbbreviateNameTest,
    ::testing::Values(
        // Short enough: kept as the source writes it, blanks tidied.
        NameCase{"Untouched", "Apples, raw, with skin", "Apples, raw, with skin"},
        NameCase{"BlanksTidied", "Game meat , bison,  raw", "Game meat, bison, raw"},
        // Wordy phrases.
        NameCase{"WordyPhrases", "Peas and onions, canned, solids and liquids",
                 "Peas & onions, canned, solids & liquids"},
        // Then abbreviations of cooking and state.
        NameCase{"Abbreviations", "Beans, snap, green, canned, with salt, drained",
                 "Beans, snap, green, cnd, w/ salt, drnd"},
        // Then the defaults and long words of meat cuts.
        NameCase{"MeatCuts",
                 "Beef, round, top round, separable lean and fat, trimmed to 1/8\" fat, select, "
                 "cooked, braised",
                 "Beef, rnd, top rnd, 1/8\", sel, ckd, brsd"},
        // Then no blanks after commas.
        NameCase{"NoBlankAfterCommas", "Beans, snap, green, canned, regular pack, with salt",
                 "Beans,snap,green,cnd,reg pack,w/ salt"},
        // Then remarks in parentheses opened into parts of their own.
        NameCase{"Parentheses", "OSCAR MAYER, Wieners (beef franks, fat free)",
                 "OSCAR MAYER,Wieners,beef franks,fat free"},
        // Still too long: left to MakeFoodNames, which sees the other foods.
        NameCase{"StillTooLong",
                 "Cowpeas, common (blackeyes, crowder, southern), mature seeds, cooked, boiled, "
                 "without salt",
                 "Cowpeas,common,blackeyes,crowder,southern,mature,ckd,bld,w/o salt"}),
    [](const ::testing::TestParamInfo<NameCase>& test) { return std::string(test.param.label); });

TEST(MakeFoodNames, SimilarFoodsStayApart) {
    const auto names = MakeFoodNames({"Apples, raw, with skin", "Apples, raw, without skin"});
    EXPECT_EQ(names,
              (std::vector<std::string>{"Apples, raw, with skin", "Apples, raw, without skin"}));
}

TEST(MakeFoodNames, LongNamesKeepWhatTellsThemApart) {
    // Only the maker's line is shared; each soup's own part is what must survive.
    const std::vector<std::string> descriptions = {
        "CAMPBELL Soup Company, CAMPBELL'S SELECT Microwaveable Bowls, Mexican Style Chicken "
        "Tortilla Soup",
        "CAMPBELL Soup Company, CAMPBELL'S SELECT Microwaveable Bowls, HEALTHY REQUEST Italian "
        "Wedding Soup",
        "KENTUCKY FRIED CHICKEN, Fried Chicken, EXTRA CRISPY, Breast, meat only, skin and "
        "breading removed, analyzed prior to January 2007",
        "KENTUCKY FRIED CHICKEN, Fried Chicken, ORIGINAL RECIPE, Breast, meat only, skin and "
        "breading removed, analyzed prior to January 2007",
    };
    const auto names = MakeFoodNames(descriptions);
    ASSERT_EQ(names.size(), 4u);
    for (const auto& name : names) {
        EXPECT_LE(name.size(), kNameMax) << name;
        EXPECT_EQ(name.find('#'), std::string::npos) << name;
    }
    EXPECT_NE(names[0].find("Mexican Style Chicken"), std::string::npos) << names[0];
    EXPECT_NE(names[1].find("Italian Wedding"), std::string::npos) << names[1];
    EXPECT_NE(names[2].find("EXTRA CRISPY"), std::string::npos) << names[2];
    EXPECT_NE(names[3].find("ORIGINAL RECIPE"), std::string::npos) << names[3];
}

TEST(MakeFoodNames, PartsThatMadeNamesMeetAreKeptOnTheNextRound) {
    // Dropping the varieties first makes all four meet; keeping them then makes the salted
    // and unsalted ones meet; the third round keeps both.
    const std::vector<std::string> descriptions = {
        "Squash, summer, all varieties, cooked, boiled, drained, without salt",
        "Squash, summer, all varieties, cooked, boiled, drained, with salt",
        "Squash, summer, crookneck and straightneck, cooked, boiled, drained, without salt",
        "Squash, summer, crookneck and straightneck, cooked, boiled, drained, with salt",
        "Squash, summer, all varieties, raw",
    };
    const auto names = MakeFoodNames(descriptions);
    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_LE(names[i].size(), kNameMax) << names[i];
        EXPECT_EQ(names[i].find('#'), std::string::npos) << names[i];
        const bool salted = descriptions[i].ends_with("with salt");
        EXPECT_EQ(names[i].ends_with("w/ salt"), salted) << names[i];
    }
    EXPECT_NE(names[0].find("all varieties"), std::string::npos) << names[0];
    EXPECT_NE(names[2].find("crookneck"), std::string::npos) << names[2];
}

TEST(MakeFoodNames, NamesThatStillMeetAreNumbered) {
    // Equal but for letter case: the key must not hold both.
    const auto names =
        MakeFoodNames({"Lard", "LARD", "lard", std::string(60, 'x'), std::string(60, 'x')});
    EXPECT_EQ(names[0], "Lard");
    EXPECT_EQ(names[1], "LARD#2");
    EXPECT_EQ(names[2], "lard#3");
    EXPECT_EQ(names[3], std::string(40, 'x'));
    EXPECT_EQ(names[4], std::string(38, 'x') + "#2");
}

TEST(MakeFoodNames, FoodsOwnNameStaysAndWithoutIsNeverCutToWith) {
    // The six apple juices of the release: the shared "Apple juice" says what they are and must
    // not be cut to "Apple" (another food), and a cut "w/o" must not read as "w/".
    const std::vector<std::string> descriptions = {
        "Apple juice, canned or bottled, unsweetened, without added ascorbic acid",
        "Apple juice, frozen concentrate, unsweetened, undiluted, without added ascorbic acid",
        "Apple juice, frozen concentrate, unsweetened, diluted with 3 volume water without "
        "added ascorbic acid",
        "Apple juice, canned or bottled, unsweetened, with added ascorbic acid",
        "Apple juice, frozen concentrate, unsweetened, undiluted, with added ascorbic acid",
        "Apple juice, frozen concentrate, unsweetened, diluted with 3 volume water, with added "
        "ascorbic acid",
    };
    const auto names = MakeFoodNames(descriptions);
    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_LE(names[i].size(), kNameMax) << names[i];
        EXPECT_TRUE(names[i].starts_with("Apple juice,")) << names[i];
        EXPECT_FALSE(names[i].ends_with("w/")) << names[i];
        const bool without = i < 3;
        EXPECT_EQ(names[i].find("w/o") != std::string::npos, without) << names[i];
    }
}

TEST(MakeFoodNames, ADroppedPartComesBackWhereThereIsRoom) {
    // Dropping the two shared long parts leaves far more room than was needed: the food's
    // own fruit must come back, not leave "Baby,junior".
    const std::vector<std::string> descriptions = {
        "Babyfood, fruit, bananas and pineapple with tapioca, junior",
        "Babyfood, fruit, bananas and pineapple with tapioca, strained",
        "Babyfood, fruit, pears, junior",
        "Babyfood, fruit, pears, strained",
    };
    const auto names = MakeFoodNames(descriptions);
    EXPECT_EQ(names[0], "Baby,fruit,bananas & pineapple,junior");
    EXPECT_EQ(names[1], "Baby,fruit,bananas & pineapple,strained");
    EXPECT_EQ(names[2], "Baby, fruit, pears, junior");
}

TEST(MakeFoodNames, NamesThatBeginAlikeKeepOneBeginning) {
    // Only the long names need "Babyfood" shortened, but all of that beginning have it; a
    // beginning no long name shares is left as it is.
    const auto names = MakeFoodNames({
        "Babyfood, dinner, vegetables and turkey, strained",
        "Babyfood, fruit, pears, junior",
        "Babyfood",
        "Babyfoods, fruit, pears, junior",
        "Cereals, corn grits, white, regular and quick, enriched, dry",
        "Cereals, MAYPO, dry",
    });
    EXPECT_EQ(names[0], "Baby, dinner, veg & turkey, strained");
    EXPECT_EQ(names[1], "Baby, fruit, pears, junior");
    EXPECT_EQ(names[2], "Babyfood");
    EXPECT_EQ(names[3], "Babyfoods, fruit, pears, junior");
    EXPECT_TRUE(names[4].starts_with("Cereal,")) << names[4];
    EXPECT_EQ(names[5], "Cereal, MAYPO, dry");
}

TEST(MakeFoodNames, ACutNameDoesNotEndInAWordThatLeadsNowhere) {
    const auto names = MakeFoodNames({
        "Shortening bread, soybean (hydrogenated) and cottonseed",
        "Fast foods, ice milk, vanilla, soft-serve, with cone",
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Shortening bread,soybean,hydr",
                                               "Fast food,ice milk,vanilla,soft-serve"}));
}

TEST(MakeFoodNames, AMakersProductsKeepTheirOwnNamesOverSharedStates) {
    // Each product is its own kind, so "frz" and "unprep" are no other food's of that kind;
    // cutting the products' names instead would make them all "Veggie,frz,unprep".
    const std::vector<std::string> descriptions = {
        "MORNINGSTAR FARMS Veggie Bacon Strips, frozen, unprepared",
        "MORNINGSTAR FARMS Veggie Sausage Links, frozen, unprepared",
        "MORNINGSTAR FARMS Veggie Bites Spinach Artichoke, frozen, unprepared",
        "MORNINGSTAR FARMS Veggie Cakes Ginger Teriyaki, frozen, unprepared",
    };
    const auto names = MakeFoodNames(descriptions);
    for (const std::string& name : names) {
        EXPECT_LE(name.size(), kNameMax) << name;
        EXPECT_EQ(name.find('#'), std::string::npos) << name;
    }
    EXPECT_EQ(names[0], "MORNINGSTAR FARMS Veggie Bacon Strips");
    EXPECT_EQ(names[1], "MORNINGSTAR FARMS Veggie Sausage Links");
    EXPECT_TRUE(names[2].starts_with("MORNINGSTAR FARMS Veggie Bites Spinach")) << names[2];
    EXPECT_TRUE(names[3].starts_with("MORNINGSTAR FARMS Veggie Cakes Ginger")) << names[3];
}

TEST(MakeFoodNames, TheKindAfterTheFirstPartStaysThoughAllOfTheirsShareIt) {
    // Shared by all, the kind would go first of the parts; it is what the food is.
    const struct {
        const char* kind;
        std::vector<std::string> descriptions;
    } groups[] = {
        {"burrito",
         {"Fast foods, burrito, with beans", "Fast foods, burrito, with beans and chili peppers",
          "Fast foods, burrito, with beans, cheese, and chili peppers",
          "Fast foods, burrito, with beef, cheese, and chili peppers",
          "Fast foods, burrito, with fruit (apple or cherry)"}},
        {"cottage",
         {"Cheese, cottage, creamed, large or small curd",
          "Cheese, cottage, nonfat, uncreamed, dry, large or small curd",
          "Cheese, cottage, lowfat, 2% milkfat", "Cheese, cottage, lowfat, 1% milkfat"}},
        {"corn grits",
         {"Cereals, corn grits, white, regular and quick, enriched, dry",
          "Cereals, corn grits, white, regular and quick, enriched, cooked with water, without "
          "salt",
          "Cereals, corn grits, yellow, regular and quick, unenriched, dry"}},
    };
    for (const auto& group : groups) {
        const auto names = MakeFoodNames(group.descriptions);
        const std::set<std::string> distinct(names.begin(), names.end());
        EXPECT_EQ(distinct.size(), names.size());
        for (const std::string& name : names) {
            EXPECT_LE(name.size(), kNameMax) << name;
            EXPECT_NE(name.find(group.kind), std::string::npos) << name;
            EXPECT_EQ(name.find('#'), std::string::npos) << name;
        }
    }
}

TEST(MakeFoodNames, NamesStillAlikeDifferByTheirTellingWordsNotANumber) {
    const struct {
        std::vector<std::string> descriptions;
        std::vector<std::string> telling; // the word that tells each from the other
    } cases[] = {
        // Only the product lines differ, and those are long.
        {{"CAMPBELL Soup Company, CAMPBELL'S CHUNKY Microwavable Bowls, Chicken and Dumplings "
          "Soup",
          "CAMPBELL Soup Company, CAMPBELL'S CHUNKY Soups, Chicken and Dumplings Soup"},
         {"Bowls", "Soups"}},
        // Only the end differs, past 40 characters.
        {{"Fast foods, cheeseburger; single, regular patty, with condiments",
          "Fast foods, cheeseburger; single, regular patty, with condiments and vegetables"},
         {"cheeseburger", "veg"}},
        {{"Potatoes, au gratin, home-prepared from recipe using butter",
          "Potatoes, au gratin, home-prepared from recipe using margarine"},
         {"butter", "margarine"}},
    };
    for (const auto& c : cases) {
        const auto names = MakeFoodNames(c.descriptions);
        ASSERT_EQ(names.size(), c.telling.size());
        EXPECT_NE(names[0], names[1]);
        // One may keep its name once the other reads differently.
        std::size_t told = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_LE(names[i].size(), kNameMax) << names[i];
            EXPECT_EQ(names[i].find('#'), std::string::npos) << names[i];
            told += names[i].find(c.telling[i]) != std::string::npos ? 1 : 0;
        }
        EXPECT_GE(told, 1u) << names[0] << " / " << names[1];
    }
}

TEST(MakeFoodNames, ANameKeepsItsKindTheProductAndWhatOnlyItHas) {
    const struct {
        std::vector<std::string> descriptions;
        std::size_t food;
        std::vector<std::string> words; // each in the name of `food`
    } cases[] = {
        // Not "Fast food,single,lg patty,w/ condiments": the kind stays with what tells it.
        {{"Fast foods, hamburger; double, large patty; with condiments, vegetables and mayonnaise",
          "Fast foods, hamburger; single, large patty; with condiments, vegetables and mayonnaise",
          "Fast foods, hamburger; single, large patty; with condiments",
          "Fast foods, hamburger; single, large patty; with condiments and vegetables",
          "Fast foods, hamburger; single, regular patty; with condiments"},
         1,
         {"hamburger", "single", "mayonnaise"}},
        // Single beside double, and the vegetables of the regular patty beside the large one's.
        {{"Fast foods, cheeseburger; single, regular patty, with condiments",
          "Fast foods, cheeseburger; single, regular patty, with condiments and vegetables",
          "Fast foods, cheeseburger; double, regular patty, with condiments and vegetables",
          "Fast foods, cheeseburger; single, large patty; with condiments and vegetables"},
         1,
         {"cheeseburger", "single", "reg", "w/ veg"}},
        // What a product is made with needs the product.
        {{"Cereals, QUAKER, Instant Grits Product with Redeye Gravy and Imitation Ham Bits, Dry",
          "Cereals, QUAKER, Instant Grits Product with Imitation Bacon Bits and Cheddar Flavor, "
          "Dry",
          "Cereals, QUAKER, Instant Grits Product with American Cheese Flavor, Dry"},
         0,
         {"Grits w/ Redeye Gravy"}},
        // A second "with" gives way before the first.
        {{"Fruit-flavored drink, powder, with high vitamin C with other added vitamins, low "
          "calorie",
          "Fruit-flavored drink, powder, with reduced sugar"},
         0,
         {"w/ high vit C"}},
    };
    for (const auto& c : cases) {
        const auto names = MakeFoodNames(c.descriptions);
        ASSERT_EQ(names.size(), c.descriptions.size());
        const std::string& name = names[c.food];
        EXPECT_LE(name.size(), kNameMax) << name;
        for (const std::string& word : c.words) {
            EXPECT_NE(name.find(word), std::string::npos) << word << " of " << name;
        }
    }
}
