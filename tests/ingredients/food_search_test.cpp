// The quick search of the food list: its words, its ranking on small lists made to tie, the
// counts of a log, and the first hits of typical queries on the shipped foods.
#include "ingredients/core/food_search.h"
#include "tests/support/shipped_foods.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Empty keys are kept, because a mark such as & is a word with no key of its own.
std::vector<std::string> Keys(std::string_view text) {
    std::vector<std::string> keys;
    for (const SearchWord& word : SearchWords(text))
        keys.push_back(word.key);
    return keys;
}

// The pointer is null for a word without aliases, so it is checked before use. An alias must match
// as a whole, and one on any word of the text is enough.
bool HasAlias(std::string_view text, std::string_view alias) {
    for (const SearchWord& word : SearchWords(text)) {
        if (word.aliases &&
            std::find(word.aliases->begin(), word.aliases->end(), alias) != word.aliases->end())
            return true;
    }
    return false;
}

// Keeps the order of the hits, so comparing the names also compares the ranking.
std::vector<std::string> Names(const FoodSearchIndex& index, const std::vector<int>& foods) {
    std::vector<std::string> names;
    names.reserve(foods.size());
    for (int food : foods)
        names.push_back(index.FoodAt(food).name);
    return names;
}

// The position in the list becomes the food's place in the grid, which settles the last ties.
// Category and calories are the same for each food, so that only the names can make a difference.
FoodSearchIndex IndexOf(const std::vector<std::string>& names) {
    FoodSearchIndex index;
    for (std::size_t i = 0; i < names.size(); ++i)
        index.Add(names[i], "VEG", 50.0, static_cast<int>(i));
    return index;
}

} // namespace

// A slash splits words except in "w/o", which becomes the single word "wo", so "without" stays
// apart from "with". The & alone gives an empty key, but inside R&W it vanishes. Bytes that are
// not valid UTF-8, overlong forms and surrogates included, separate words, while a valid character
// with no folding stays as it is. Some literals are split because a following b or d would be read
// as part of the hex escape.
TEST(SearchWordsTest, FoldCaseAccentsAndPunctuation) {
    const struct {
        std::string text;
        std::vector<std::string> keys;
    } cases[] = {
        {"Apples,raw,w/skin", {"apples", "raw", "w", "skin"}},
        {"Apples, raw, w/o skin", {"apples", "raw", "wo", "skin"}},
        {"Milk,whl,3.25% milkfat", {"milk", "whl", "3", "25", "milkfat"}},
        {"Crème Brûlée", {"creme", "brulee"}},
        {"ÆBLESKIVER Œufs Straße", {"aebleskiver", "oeufs", "strasse"}},
        {"Beans & franks", {"beans", "", "franks"}},
        {"Soup,R&W,cnd", {"soup", "rw", "cnd"}},
        {"  \"quoted\",,,;;--", {"quoted"}},
        {"bad\xff\xfe"
         "bytes\xc3",
         {"bad", "bytes"}},
        {"over\xc0\xaflong \xed\xa0\x80surrogate", {"over", "long", "surrogate"}},
        {"\xe2\x80\x94"
         "dash\xc2\xa0nbsp",
         {"dash", "nbsp"}},
        {"Kiwi\xe5\xbe\x97", {"kiwi\xe5\xbe\x97"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Keys(c.text), c.keys) << testing::PrintToString(c.text);
}

// The table runs both ways for ckd and cooked, so either may be typed or stand in the name. One
// shortening can have several aliases: RTE has both "ready" and "eat".
TEST(SearchWordsTest, ShorteningsStandForTheirWordsBothWays) {
    const struct {
        std::string text;
        std::string alias;
    } cases[] = {
        {"ckd", "cooked"},   {"cooked", "ckd"},        {"w/o", "without"}, {"w/", "with"},
        {"&", "and"},        {"RTE", "ready"},         {"RTE", "eat"},     {"whl", "whole"},
        {"chkn", "chicken"}, {"rstd", "roasted"},      {"lg", "large"},    {"KFC", "kentucky"},
        {"grd", "grades"},   {"by-prods", "products"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(HasAlias(c.text, c.alias)) << c.text << " " << c.alias;
    EXPECT_FALSE(HasAlias("apples", "a"));
}

// Lists made to tie on every rule but one: the rule decides.
TEST(FoodSearchTest, EachRuleBreaksTheTiesOfTheOnesBefore) {
    // Where a rule other than the grid's order ranks two foods, the expected winner stands second
    // in the grid, so falling back to that order would fail the case. For "milk whole", the
    // six-word name has nothing between the two words and beats the three-word name with "dry"
    // between them: closeness counts before length.
    const struct {
        // Only printed when a case fails, to name the rule that broke.
        std::string rule;
        std::vector<std::string> grid; // in grid order
        std::string query;
        // The complete list of hits, so a food missing here must not match at all.
        std::vector<std::string> expected;
    } cases[] = {
        {"in order before out of order",
         {"Raw bar,apple", "Apple,raw"},
         "apple raw",
         {"Apple,raw", "Raw bar,apple"}},
        {"at the start before later",
         {"Baby,apple,raw", "Apple,raw,baby"},
         "apple raw",
         {"Apple,raw,baby", "Baby,apple,raw"}},
        {"fewer extra words before more",
         {"Apples,raw,with skin", "Apples,raw"},
         "appl raw",
         {"Apples,raw", "Apples,raw,with skin"}},
        {"then the grid's order",
         {"Egg,white", "Egg,yolk", "Egg,whole"},
         "egg",
         {"Egg,white", "Egg,yolk", "Egg,whole"}},
        {"every word must begin a word",
         {"Pineapple,raw", "Apple,raw", "Crabapples,raw"},
         "apple",
         {"Apple,raw"}},
        {"shortenings match their words",
         {"Rice,white,ckd", "Rice,white,raw", "Rice,brown,cooked"},
         "rice cooked",
         {"Rice,white,ckd", "Rice,brown,cooked"}},
        {"and words their shortenings",
         {"Rice,brown,cooked", "Rice,white,raw", "Rice,white,ckd"},
         "rice ckd",
         {"Rice,brown,cooked", "Rice,white,ckd"}},
        {"whole words before word starts",
         {"Beerwurst,pork", "Beverage,beer"},
         "beer",
         {"Beverage,beer", "Beerwurst,pork"}},
        {"fewer words between the typed ones before fewer in all",
         {"Milk,dry,whole", "Milk,whole,fluid,3.25% fat"},
         "milk whole",
         {"Milk,whole,fluid,3.25% fat", "Milk,dry,whole"}},
        {"w/o is without, not with",
         {"Apples,raw,w/skin", "Apples,raw,w/o skin"},
         "apples without",
         {"Apples,raw,w/o skin"}},
        {"nothing for a query of marks", {"Apples,raw"}, ",,, \"\" ;", {}},
        {"nothing for a word no name has", {"Apples,raw"}, "apples zzz", {}},
    };
    // Each case gets its own index, since foods of another case would add hits and change the
    // ties.
    for (const auto& c : cases) {
        const FoodSearchIndex index = IndexOf(c.grid);
        EXPECT_EQ(Names(index, index.Find(c.query)), c.expected) << c.rule;
    }
}

// Use ranks below the match of the words. "Egg,dried,whole" has six recent entries, more than any
// other food, and still comes last because its name has an extra word.
TEST(FoodSearchTest, LoggedOftenAndLatelyBeforeTheGridsOrder) {
    const FoodSearchIndex base =
        IndexOf({"Egg,white", "Egg,yolk", "Egg,whole", "Egg,raw", "Egg,dried,whole"});
    // The argument is today as a day number; the entries are counted back from it.
    FoodUseCounts use(1000);
    // Yolk twice lately, raw once lately, whole three times long ago; the longer name is
    // logged most lately but has a word more.
    use.Add("Egg,yolk", 999);
    use.Add("Egg,yolk", 990);
    use.Add("Egg,raw", 1000);
    // Three entries from long ago lose to the single recent one of "Egg,raw", but still win over
    // "Egg,white", which was never logged.
    use.Add("Egg,whole", 100);
    use.Add("Egg,whole", 101);
    use.Add("Egg,whole", 102);
    for (int day = 995; day <= 1000; ++day)
        use.Add("Egg,dried,whole", day);
    // A copy is ranked, so that the untouched base can serve as the comparison below.
    FoodSearchIndex index = base;
    index.SetUse(use);
    EXPECT_EQ(Names(index, index.Find("egg")),
              (std::vector<std::string>{"Egg,yolk", "Egg,raw", "Egg,whole", "Egg,white",
                                        "Egg,dried,whole"}));
    // SetUse replaces the earlier counts and does not add to them, so empty counts must bring back
    // the plain grid order.
    index.SetUse(FoodUseCounts(1000));
    EXPECT_EQ(Names(index, index.Find("egg")), Names(base, base.Find("egg")));
    EXPECT_EQ(Names(base, base.Find("egg")).front(), "Egg,white");
}

// The index follows the grid through three calls, Add, Replace and SetOrder, with no rebuild
// between them. Old words have to disappear as well as new ones appear.
TEST(FoodSearchTest, KeptCurrentOnInsertEditAndSort) {
    FoodSearchIndex index = IndexOf({"Apples,raw", "Bananas,raw"});
    index.Add("Cherries,raw", "FRT", 63.0, 2);
    EXPECT_EQ(Names(index, index.Find("cher")), (std::vector<std::string>{"Cherries,raw"}));
    // The food is found by its old name. Its former words must stop matching, and the old name no
    // longer has an id, which IdOf reports as -1.
    index.Replace("Bananas,raw", "Plantains,raw", "FRT", 122.0, 1);
    EXPECT_TRUE(index.Find("banan").empty());
    ASSERT_EQ(index.Find("plant").size(), 1u);
    EXPECT_EQ(index.FoodAt(index.Find("plant")[0]).kcalPer100g, 122.0);
    EXPECT_EQ(index.IdOf("Bananas,raw"), -1);
    EXPECT_EQ(Names(index, index.Find("raw")),
              (std::vector<std::string>{"Apples,raw", "Plantains,raw", "Cherries,raw"}));
    // Sorted the other way round: the grid's new order breaks the ties.
    const std::vector<std::string> rows = {"Cherries,raw", "Plantains,raw", "Apples,raw"};
    // The callback gives the name in each row of the sorted grid, and the foods take their new
    // order from it. The views point into rows, which must stay alive during the call.
    index.SetOrder([&](int row) { return std::string_view(rows[std::size_t(row)]); }, 3);
    EXPECT_EQ(Names(index, index.Find("raw")), rows);
    EXPECT_EQ(index.FoodAt(index.IdOf("Apples,raw")).order, 2);
}

// Fifty names match "soup", more than the limit, so a full result shows that the cut was made and
// not that the foods ran out.
TEST(FoodSearchTest, AtMostTwentyHitsAndAnyInputIsSafe) {
    std::vector<std::string> names;
    names.reserve(50);
    for (int i = 0; i < 50; ++i)
        names.push_back("Soup,number " + std::to_string(i));
    const FoodSearchIndex index = IndexOf(names);
    EXPECT_EQ(index.Find("soup").size(), FoodSearchIndex::kMaxHits);
    EXPECT_EQ(index.Find("soup", 3).size(), 3u);
    // The third text is built with its length, as the zero byte in it would otherwise end it after
    // the "s".
    const std::string inputs[] = {
        std::string(100, 's'),
        std::string(5000, ' ') + "soup",
        std::string("s\0up", 4),
        "\xff\xff\xff soup \xe2\x82",
        "soup soup soup soup soup soup soup soup soup soup soup soup soup soup soup soup soup",
        "\"soup\",'number'",
    };
    // Only the upper bound is checked, because some of these texts need not match anything.
    for (const std::string& input : inputs)
        EXPECT_LE(index.Find(input).size(), FoodSearchIndex::kMaxHits)
            << testing::PrintToString(input);
    // The broken bytes act as separators, so what is left is a plain search for "soup" with a full
    // list of hits.
    EXPECT_EQ(index.Find("\xff\xff\xff soup \xe2\x82").size(), FoodSearchIndex::kMaxHits);
}

// Day 4970 lies one day before the window, so Banana has no recent use although its total is 4.
// Its last day stays 4970 even though older days are added afterwards, so entries may come in any
// order.
TEST(FoodUseTest, RecentFoodsOfAFixtureLog) {
    // Today is day 5000; the last 30 days are 4971 to 5000.
    FoodUseCounts use(5000);
    const struct {
        std::string food;
        int32_t day;
    } log[] = {
        {"Milk,whole", 5000},  {"Milk,whole", 4999}, {"Milk,whole", 4990}, {"Bread,wheat", 4980},
        {"Bread,wheat", 4971}, {"Banana,raw", 4970}, {"Banana,raw", 4000}, {"Banana,raw", 4001},
        {"Banana,raw", 4002},  {"Apples,raw", 4995}, {"Gone food", 5000},  {"Eggs,boiled", 5001},
    };
    for (const auto& entry : log)
        use.Add(entry.food, entry.day);
    EXPECT_EQ(use.Of("Milk,whole").recent, 3);
    EXPECT_EQ(use.Of("Banana,raw").recent, 0);
    EXPECT_EQ(use.Of("Banana,raw").total, 4);
    EXPECT_EQ(use.Of("Banana,raw").lastDay, 4970);
    EXPECT_EQ(use.Of("Eggs,boiled").recent, 0) << "a day after today is not logged yet";
    EXPECT_EQ(use.Of("Nothing").total, 0);

    // "Gone food" is in the log but not in this list, and Rice is in the list but not in the log;
    // neither may show up among the most logged.
    FoodSearchIndex index =
        IndexOf({"Apples,raw", "Banana,raw", "Bread,wheat", "Eggs,boiled", "Milk,whole", "Rice"});
    // Inside the window Milk counts 3, Bread 2 and Apples 1. Banana has the highest total but
    // nothing recent, so it is left out altogether.
    index.SetUse(use);
    // Most first; Bread and Apples were logged as often, Apples later.
    EXPECT_EQ(Names(index, index.MostLogged()),
              (std::vector<std::string>{"Milk,whole", "Bread,wheat", "Apples,raw"}));
    EXPECT_EQ(Names(index, index.MostLogged(1)), (std::vector<std::string>{"Milk,whole"}));
}

// The food a user means by typical words comes first among the shipped foods, and how many
// keys it takes: the letters typed until it first comes first, then Enter.
TEST(ShippedFoodSearchTest, TypicalQueriesFindTheFoodMeantFirst) {
    const std::vector<ShippedFood> foods = ReadFoodTable(ZEBA_SHIPPED_DIR "/FINGRED.DB");
    // Stops here if the table could not be read in full; otherwise each query below would fail and
    // hide the cause.
    ASSERT_GT(foods.size(), 7000u);
    // No use counts are set, so the expected first foods come from the names and the table's order
    // alone.
    FoodSearchIndex index;
    IndexFoods(index, foods);
    // No shipped name of a hen's egg says "large", a portion of it: every typed word must begin
    // a word of the name, so that query finds nothing, and "egg whole raw" finds the egg.
    const struct {
        std::string query;
        std::string first; // empty: no food matches
        // An upper bound that includes Enter, so a better ranking may need fewer keys without
        // failing.
        std::size_t keys;
    } cases[] = {
        {"apple raw", "Apples, raw, with skin", 8},
        {"milk whole", "Milk, whole, 3.25% milkfat", 8},
        {"egg large", "", 0},
        {"egg whole raw", "Egg, whole, raw, fresh", 12},
        {"bread whole wheat", "Bread, whole-wheat, commercial", 10},
        {"banana", "Bananas, raw", 4},
        {"cheddar", "Cheese, cheddar", 4},
        {"beer", "Alcoholic bev, beer, light", 5},
        {"olive oil", "Oil, olive, salad or cooking", 9},
        {"rice white cooked", "Rice, white, glutinous, cooked", 8},
        {"chicken breast roasted", "Chicken breast,oven-rstd,fat-free,sliced", 17},
    };
    for (const auto& c : cases) {
        const std::vector<int> hits = index.Find(c.query);
        // A query meant to find nothing has no first hit, so the checks that read hits.front() are
        // skipped.
        if (c.first.empty()) {
            EXPECT_EQ(Names(index, hits), std::vector<std::string>()) << c.query;
            continue;
        }
        ASSERT_FALSE(hits.empty()) << c.query;
        // At most five hits, taken only for the failure message. The minimum is computed in signed
        // numbers because std::ssize is signed.
        const std::vector<int> top(hits.begin(),
                                   hits.begin() + std::min<std::ptrdiff_t>(5, std::ssize(hits)));
        EXPECT_EQ(index.FoodAt(hits.front()).name, c.first)
            << c.query << ": " << testing::PrintToString(Names(index, top));
        // The fewest letters of the query after which the food is first, and Enter.
        std::size_t typed = 1;
        // If no shorter start brings the food first, the loop ends with typed at the full length,
        // which the check above has already covered. For "banana", a limit of 4 means that "ban"
        // and Enter must be enough.
        for (; typed < c.query.size(); ++typed) {
            // One hit is asked for, as only the first place matters here.
            const std::vector<int> sofar = index.Find(c.query.substr(0, typed), 1);
            if (!sofar.empty() && index.FoodAt(sofar[0]).name == c.first)
                break;
        }
        EXPECT_LE(typed + 1, c.keys) << c.query;
    }
}
