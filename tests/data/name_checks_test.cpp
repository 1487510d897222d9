#include "tools/make_ingredients/name_checks.h"

#include <gtest/gtest.h>

using zeba::data::CountNameFaults;
using zeba::data::EndsDangling;
using zeba::data::EndsInsideAWord;
using zeba::data::IsNumbered;
using zeba::data::LookAlikeKey;
using zeba::data::SaysTheOpposite;

struct FaultCase {
    const char* label;
    const char* name;
    const char* description;
    bool dangling;
    bool midWord;
    bool opposite;
    bool numbered;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class NameFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NameFaultTest, IsFoundWhereItIs) {
    const FaultCase& c = GetParam();
    EXPECT_EQ(EndsDangling(c.name), c.dangling);
    EXPECT_EQ(EndsInsideAWord(c.name, c.description), c.midWord);
    EXPECT_EQ(SaysTheOpposite(c.name, c.description), c.opposite);
    EXPECT_EQ(IsNumbered(c.name, c.description), c.numbered);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameFaultTest,
    ::testing::Values(
        FaultCase{"Sound", "Apples, raw, w/o skin", "Apples, raw, without skin", false, false,
                  false, false},
        FaultCase{"DanglingWith", "Fast food,hamburger;single,reg patty;w/",
                  "Fast foods, hamburger; single, regular patty; with condiments", true, false,
                  false, false},
        FaultCase{"DanglingInCapitals", "Cereal,QUAKER Inst Oatmeal,NUTRITION FOR",
                  "Cereals, QUAKER, Instant Oatmeal, NUTRITION FOR WOMEN", true, false, false,
                  false},
        FaultCase{"MidWord", "Mayonnaise,red-cal or diet,cholesterol-f",
                  "Mayonnaise, reduced-calorie or diet, cholesterol-free", false, true, false,
                  false},
        FaultCase{"MidNumber", "Salami,Italian,pork & beef,dry,sliced,50",
                  "Salami, Italian, pork and beef, dry, sliced, 50% less sodium", false, true,
                  false, false},
        // A short form ends a word of its own, also after a hyphen and as "vit C".
        FaultCase{"ShortForms", "Coffee,brewed,espresso,restaurant-prep",
                  "Coffee, brewed, espresso, restaurant-prepared", false, false, false, false},
        FaultCase{"VitC", "Apple juice,cnd,w/o add vit C",
                  "Apple juice, canned, without added ascorbic acid", false, false, false, false},
        FaultCase{"Inverted", "Potatoes,prep from granules w/o milk",
                  "Potatoes, mashed, dehydrated, prepared from granules without milk, whole milk "
                  "and butter added",
                  false, false, true, false},
        // What follows the "without" says it again, but the name says it too.
        FaultCase{"NotInverted", "Potatoes,flakes w/o milk,whl milk & butter",
                  "Potatoes, mashed, prepared from flakes without milk, whole milk and butter "
                  "added",
                  false, false, false, false},
        FaultCase{"FatEarlierIsNoRevision", "Tortilla chips, low fat, baked w/o fat",
                  "Tortilla chips, low fat, baked without fat", false, false, false, false},
        FaultCase{"Numbered", "Potatoes,home-prep from recipe#2",
                  "Potatoes, mashed, home-prepared, whole milk and margarine added", false, false,
                  false, true},
        FaultCase{"OwnNumber", "TYSON Chicken,Product Code #2266",
                  "TYSON Chicken, Product Code #2266", false, false, false, false}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.label); });

TEST(LookAlikeKey, NamesThatReadTheSameMeet) {
    EXPECT_EQ(LookAlikeKey("Cheese, mozzarella, part skim milk"),
              LookAlikeKey("Cheese,mozzarella,part skim milk"));
    EXPECT_EQ(LookAlikeKey("Lemonade, low cal, w/ aspartame, pwd"),
              LookAlikeKey("Lemonade,low calorie,with aspartame,powder"));
    EXPECT_EQ(LookAlikeKey("Bread, french (incl sourdough)"),
              LookAlikeKey("Bread,french,including sourdough"));
    EXPECT_NE(LookAlikeKey("Beans, w/ salt"), LookAlikeKey("Beans, w/o salt"));
    // A number tells names apart; counting those is IsNumbered's.
    EXPECT_NE(LookAlikeKey("Turkey,light meat"), LookAlikeKey("Turkey,light meat#2"));
}

TEST(CountNameFaults, CountsPairsAndEachFault) {
    const auto faults = CountNameFaults(
        {"Candy, butterscotch", "Candy,butterscotch", "CANDY, BUTTERSCOTCH", "Fudge,w/", "Fudge#2"},
        {"Candies, butterscotch", "Candies, confectioner's coating, butterscotch", "x",
         "Fudge, with nuts", "Fudge, plain"});
    EXPECT_EQ(faults.lookAlikePairs, 3u); // three names, three pairs
    EXPECT_EQ(faults.dangling, 1u);
    EXPECT_EQ(faults.numbered, 1u);
    EXPECT_EQ(faults.inverted, 0u);
    EXPECT_EQ(faults.midWord, 0u);
}
