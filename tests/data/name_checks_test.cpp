/*
 * Checks the rules that find faults in short food names by setting each name against the long
 * description it stands for. Three parameterized suites run tables of cases, where a row holds the
 * texts and the expected verdicts, so a new case is a new row. Plain tests cover the look-alike
 * key, the cut phrase and the totals of CountNameFaults, which runs the single checks over whole
 * lists. Names and descriptions in those lists belong together by position. The tests share no
 * state and can run in any order.
 */
#include "tools/make_ingredients/name_checks.h"

#include <algorithm>
#include <gtest/gtest.h>

using zeba::data::CountNameFaults;
using zeba::data::EndsDangling;
using zeba::data::EndsInsideAWord;
using zeba::data::IsNumbered;
using zeba::data::KindOf;
using zeba::data::LookAlikeKey;
using zeba::data::LostTheKind;
using zeba::data::SaysTheOpposite;

// The label becomes part of the test's name, so it must be unique in the table and made of letters
// and digits only. The four flags stand in the order in which the test checks them, and since they
// are all bool, two swapped flags would still compile.
struct FaultCase {
    const char* label;
    const char* name;
    const char* description;
    bool dangling;
    bool midWord;
    bool opposite;
    bool numbered;
};

// Found by gtest through argument lookup, so it has to stay in the namespace of FaultCase. Without
// it a failure would print the bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class NameFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Every row goes through all four checks. A row for one fault thereby also proves that the other
// three stay quiet, and no row expects more than one.
TEST_P(NameFaultTest, IsFoundWhereItIs) {
    const FaultCase& c = GetParam();
    // This check sees the name alone. The other three need the description to tell a fault from
    // wording that is right for the food.
    EXPECT_EQ(EndsDangling(c.name), c.dangling);
    EXPECT_EQ(EndsInsideAWord(c.name, c.description), c.midWord);
    EXPECT_EQ(SaysTheOpposite(c.name, c.description), c.opposite);
    EXPECT_EQ(IsNumbered(c.name, c.description), c.numbered);
}

// The rows come in opposing pairs. "cholesterol-f" breaks off inside "free", and "sliced,50"
// inside "50% less sodium", but "restaurant-prep" is an accepted short form. "w/o milk" turns the
// sense round when the description goes on to add whole milk; the flakes row says "whl milk" after
// it and is fine. "recipe#2" has a number the description lacks, while "#2266" stands in the
// description too.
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
    [](const ::testing::TestParamInfo<FaultCase>& test) { return std::string(test.param.label); });

// Keys are compared with each other and not with a fixed text, so the form of the key may change
// as long as the same names meet.
TEST(LookAlikeKey, NamesThatReadTheSameMeet) {
    // These two differ only in the blanks after the commas.
    EXPECT_EQ(LookAlikeKey("Cheese, mozzarella, part skim milk"),
              LookAlikeKey("Cheese,mozzarella,part skim milk"));
    // Short and full forms have to give one key: "cal" and "calorie", "w/" and "with", "pwd" and
    // "powder".
    EXPECT_EQ(LookAlikeKey("Lemonade, low cal, w/ aspartame, pwd"),
              LookAlikeKey("Lemonade,low calorie,with aspartame,powder"));
    // Parentheses drop out, and "incl" meets "including".
    EXPECT_EQ(LookAlikeKey("Bread, french (incl sourdough)"),
              LookAlikeKey("Bread,french,including sourdough"));
    // "w/" and "w/o" are a character apart but mean opposite things, so the key must keep them
    // apart.
    EXPECT_NE(LookAlikeKey("Beans, w/ salt"), LookAlikeKey("Beans, w/o salt"));
    // A number tells names apart; counting those is IsNumbered's.
    EXPECT_NE(LookAlikeKey("Turkey,light meat"), LookAlikeKey("Turkey,light meat#2"));
}

// The three butterscotch names share a key whatever their case, spacing or descriptions, and n
// names make n(n-1)/2 pairs, here 3. "Fudge,w/" is the dangling one. "Fudge#2" is the numbered
// one, as "Fudge, plain" has no number. The zeros prove that neither is counted under a second
// heading as well.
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

// An empty kind means that the description names none, and such rows expect lost to be false: with
// no kind there is nothing to lose. The short description is a further source that shows whether
// the kind was kept when the text was shortened.
struct KindCase {
    const char* label;
    const char* name;
    const char* description;
    const char* shortDescription;
    const char* kind; // KindOf the description
    bool lost;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class KindTest : public ::testing::TestWithParam<KindCase> {};

// The kind is checked before the loss, so a failing row shows whether the description was misread
// or the comparison with the name went wrong.
TEST_P(KindTest, IsFoundAndMissedWhereItIs) {
    const KindCase& c = GetParam();
    EXPECT_EQ(KindOf(c.description), c.kind);
    EXPECT_EQ(LostTheKind(c.name, c.description, c.shortDescription), c.lost);
}

// In each row that has a kind, it is the second comma part of the description: "Cheese, cottage,
// nonfat" gives "cottage". The name loses it when neither the word nor a form of it is left;
// "nacho" still counts for "nachos", and "whl-wheat" for "whole-wheat". The rows with an empty
// kind hold second parts that look like one but are not, such as "cured", "broilers or fryers" and
// "short loin".
INSTANTIATE_TEST_SUITE_P(
    Names, KindTest,
    ::testing::Values(
        KindCase{"CottageLost", "Cheese,nonfat,uncreamed,dry,lg or sm",
                 "Cheese, cottage, nonfat, uncreamed, dry, large or small curd",
                 "CHEESE,COTTAGE,NONFAT,UNCRMD,DRY,LRG OR SML CURD", "cottage", true},
        KindCase{"CottageKept", "Cheese,cottage,nonfat,uncreamed,dry",
                 "Cheese, cottage, nonfat, uncreamed, dry, large or small curd",
                 "CHEESE,COTTAGE,NONFAT,UNCRMD,DRY,LRG OR SML CURD", "cottage", false},
        // The short description shortens it ("MAYO") and still keeps it.
        KindCase{"MayonnaiseLost", "Salad drsng,soybean oil,w/ salt",
                 "Salad dressing, mayonnaise, soybean oil, with salt",
                 "SALAD DRSNG,MAYO,SOYBN OIL,W/SALT", "mayonnaise", true},
        KindCase{"BurritoLost", "Fast food,w/ beans & chili peppers",
                 "Fast foods, burrito, with beans and chili peppers",
                 "FAST FOODS,BURRITO,W/BNS&CHILI PEPPERS", "burrito", true},
        // Singular for plural, a short form inside a word with hyphens.
        KindCase{"PluralKept", "Fast food,nacho,w/ cheese", "Fast foods, nachos, with cheese",
                 "FAST FOODS,NACHOS,W/CHS", "nachos", false},
        KindCase{"ShortFormInAHyphenedWord", "Bread,whl-wheat,prep from recipe,toasted",
                 "Bread, whole-wheat, prepared from recipe, toasted",
                 "BREAD,WHOLE-WHEAT,PREP FROM RECIPE,TOASTED", "whole-wheat", false},
        // A state, a class, a maker or a beef cut's primal is no kind.
        KindCase{"StateIsNoKind", "Pork,ham,bnless,rstd", "Pork, cured, ham, boneless, roasted",
                 "PORK,CURED,HAM,BNLESS,RSTD", "", false},
        KindCase{"ClassIsNoKind", "Chicken,breast,meat only,raw",
                 "Chicken, broilers or fryers, breast, meat only, raw",
                 "CHICKEN,BROILERS OR FRYERS,BREAST,MEAT ONLY,RAW", "", false},
        KindCase{"MakerIsNoKind", "Cereal RTE,RICE KRISPIES",
                 "Cereals ready-to-eat, KELLOGG, KELLOGG'S RICE KRISPIES",
                 "KELLOGG'S RICE KRISPIES", "", false},
        KindCase{"PrimalIsNoKind", "Beef,porterhouse steak,0\",all grd,brld",
                 "Beef, short loin, porterhouse steak, separable lean only, trimmed to 0\" fat, "
                 "all grades, cooked, broiled",
                 "BEEF,SHRT LOIN,PRTRHS STK,LN,0\" FAT,ALL GRDS,CKD,BRLD", "", false},
        KindCase{"HowItIsMadeIsNoKind", "Potatoes,flakes w/o milk,whl milk & butter",
                 "Potatoes, made from flakes without milk", "POTATOES,FLAKES", "", false},
        // A maker's product line has its product where a kind would be.
        KindCase{"MakersLine", "CAMPBELL'S,Chicken & Dumplings Soup",
                 "CAMPBELL Soup Company, CAMPBELL'S CHUNKY Soups, Chicken and Dumplings Soup",
                 "CAMPBELL'S CHUNKY SOUPS,CHICK & DUMPLINGS SOUP", "", false},
        // A remark in parentheses is not the kind.
        KindCase{"RemarkIsNoKind", "Fruit cocktail,cnd,juice pack",
                 "Fruit cocktail, (peach and pineapple and pear and grape and cherry), canned, "
                 "juice pack",
                 "FRUIT COCKTAIL,(PEACH&PNAPPL&PEAR&GRAPE&CHERRY),CND,JUC PK", "", false}),
    [](const ::testing::TestParamInfo<KindCase>& test) { return std::string(test.param.label); });

TEST(CountNameFaults, CountsLostKindsOnlyGivenTheShortDescriptions) {
    const std::vector<std::string> names = {"Fast food,w/ beans", "Fast food,burrito,w/ beef"};
    const std::vector<std::string> descriptions = {"Fast foods, burrito, with beans",
                                                   "Fast foods, burrito, with beef"};
    // Without the third list no loss is counted, although the first name has dropped "burrito".
    // With it the same names give 1: the second name still says "burrito".
    EXPECT_EQ(CountNameFaults(names, descriptions).lostKind, 0u);
    EXPECT_EQ(CountNameFaults(names, descriptions,
                              {"FAST FOODS,BURRITO,W/BNS", "FAST FOODS,BURRITO,W/BF"})
                  .lostKind,
              1u);
}

// The order of the two foods matters. The question is whether the first name hides what tells it
// from the second, and the answer can differ when they change places.
struct OppositeCase {
    const char* label;
    const char* name;
    const char* description;
    const char* otherName;
    const char* otherDescription;
    bool hides;
};

// Prints the label, since one name would not tell which pair failed.
void PrintTo(const OppositeCase& c, std::ostream* os) {
    *os << c.label;
}

class HiddenOppositeTest : public ::testing::TestWithParam<OppositeCase> {};

// Asks twice: once for the pair directly, and once through the search over whole lists, so the two
// cannot drift apart.
TEST_P(HiddenOppositeTest, IsFoundWhereANameHidesWhatTellsItFromAnother) {
    const OppositeCase& c = GetParam();
    EXPECT_EQ(zeba::data::HidesAnOpposite(c.name, c.description, c.otherName, c.otherDescription),
              c.hides);
    const auto pairs =
        zeba::data::HiddenOpposites({c.name, c.otherName}, {c.description, c.otherDescription});
    // The pair holds positions in the lists, with the name that hides first. Only (0, 1) is looked
    // for; a reverse pair (1, 0) does not affect the result.
    EXPECT_EQ(std::find(pairs.begin(), pairs.end(), std::pair<std::size_t, std::size_t>(0, 1)) !=
                  pairs.end(),
              c.hides);
}

// No naming function is given, so gtest numbers these tests and the label shows only through
// PrintTo. In the first row the name is the other name less "enr", so a reader would take the
// unenriched grits for the enriched ones. The second row writes "unenr" and hides nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, HiddenOppositeTest,
    ::testing::Values(
        OppositeCase{"UnenrichedAsEnrichedLessAWord", "Cereal,corn grits,white,reg,w/ salt",
                     "Cereals, corn grits, white, regular, quick, unenriched, cooked with water, "
                     "with salt",
                     "Cereal,corn grits,white,reg,enr,w/ salt",
                     "Cereals, corn grits, white, regular, quick, enriched, cooked with water, "
                     "with salt",
                     true},
        OppositeCase{"UnenrichedSaysIt", "Cereal,corn grits,white,unenr,w/ salt",
                     "Cereals, corn grits, white, regular, quick, unenriched, cooked with water, "
                     "with salt",
                     "Cereal,corn grits,white,reg,enr,w/ salt",
                     "Cereals, corn grits, white, regular, quick, enriched, cooked with water, "
                     "with salt",
                     false},
        OppositeCase{"SingleAsDoubleLessAWord", "Fast food,cheeseburger,w/ veg",
                     "Fast foods, cheeseburger; single, regular patty, with condiments and "
                     "vegetables",
                     "Fast food,cheeseburger,reg patty,w/ veg",
                     "Fast foods, cheeseburger; double, regular patty, with condiments and "
                     "vegetables",
                     true},
        OppositeCase{"SaltNotAddedAsSaltAdded", "Potatoes,french fried,all types",
                     "Potatoes, french fried, all types, salt not added in processing, frozen",
                     "Potatoes,french fried,all types,frz",
                     "Potatoes, french fried, all types, salt added in processing, frozen", true},
        // The one that says less is not the one that hides: "salt added" reads as a part of
        // "salt not added" but says what it is.
        OppositeCase{"TheOtherWayRound", "Potatoes,french fried,salt add",
                     "Potatoes, french fried, salt added in processing",
                     "Potatoes,french fried,salt not add",
                     "Potatoes, french fried, salt not added in processing", false},
        // Different foods, no word of opposition: a shorter name is no fault.
        OppositeCase{"NoOpposition", "Cheese,cheddar", "Cheese, cheddar", "Cheese,cheddar,sharp",
                     "Cheese, cheddar, sharp", false},
        // A different beginning is another kind of food.
        OppositeCase{"OtherBeginning", "Milk,w/ salt", "Milk, unsalted butter, with salt",
                     "Milky,w/ salt,butter", "Milky, salted butter, with salt", false}));

// A cut is a "with" part that stops in the middle of what it names: "w/ whl" lacks the milk of
// "whole milk", and "w/ cold" lacks the cuts. "w/ condiments" is whole, because the description
// goes on with "and".
TEST(CutPhrase, IsAWithPartStoppedBeforeWhatItNames) {
    const struct {
        const char* name;
        const char* description;
        bool cut;
    } cases[] = {
        {"Baby,cereal,w/ apple & orange,w/ whl",
         "Babyfood, cereal, high protein, with apple and orange, prepared with whole milk", true},
        {"Baby,cereal,w/ apple,w/ whl milk",
         "Babyfood, cereal, high protein, with apple and orange, prepared with whole milk", false},
        {"Fast food,submarine sandwich,w/ cold", "Fast foods, submarine sandwich, with cold cuts",
         true},
        // Before a joiner the phrase has said a whole thing.
        {"Fast food,cheeseburger,w/ condiments",
         "Fast foods, cheeseburger; single, regular patty, with condiments and vegetables", false},
        {"Apples,raw,w/o skin", "Apples, raw, without skin", false},
    };
    // The name goes into the message because all rows share one test and a failure would otherwise
    // not say which row it was.
    for (const auto& c : cases) {
        EXPECT_EQ(zeba::data::CutsAPhrase(c.name, c.description), c.cut) << c.name;
    }
}

// The first name leaves out "unenriched" beside a neighbour that says "enr", which makes one
// hidden opposite. The third ends at "w/ whl", which makes one cut phrase. The second name says
// what it is and adds to neither.
TEST(CutPhrase, AndHiddenOppositesAreCounted) {
    const zeba::data::NameFaults faults =
        CountNameFaults({"Cereal,corn grits,white,reg,w/ salt",
                         "Cereal,corn grits,white,reg,enr,w/ salt", "Baby,cereal,w/ whl"},
                        {"Cereals, corn grits, white, regular, unenriched, with salt",
                         "Cereals, corn grits, white, regular, enriched, with salt",
                         "Babyfood, cereal, prepared with whole milk"});
    EXPECT_EQ(faults.hiddenOpposite, 1u);
    EXPECT_EQ(faults.cutPhrase, 1u);
}
