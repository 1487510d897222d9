// The shipped data made from the real USDA files, checked through the program's own readers
// of the list, vitae and portion texts.
#include "ingredients/core/code_list_files.h"
#include "ingredients/core/portion_list.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/entry_values.h"
#include "tools/make_ingredients/name_checks.h"
#include "tools/make_ingredients/portion_checks.h"
#include "tools/make_ingredients/shipped_data.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

using zeba::data::Ingredient;
using UsdaFoodList = std::vector<zeba::data::UsdaFood>;
using zeba::data::ShippedData;

namespace {

// Built on first use and then shared by the tests, since reading and converting the whole release
// for each of them would be slow. The object lives until the program ends, so references into it,
// as Food and FoodNumber return them, stay valid. Tests must treat it as read-only, which the
// const return enforces.
const ShippedData& Shipped() {
    static const ShippedData shipped =
        zeba::data::BuildShippedData(zeba::data::ReadUsdaRelease(ZEBA_USDA_DIR));
    return shipped;
}

// Looks for the exact shipped name, case and punctuation included. A missing name throws, which
// GoogleTest reports as a failure of the calling test, so callers can use the reference without a
// check.
const Ingredient& Food(const std::string& name) {
    const auto& all = Shipped().ingredients;
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Ingredient& i) { return i.name == name; });
    if (found == all.end()) {
        throw std::runtime_error("no food named " + name);
    }
    return *found;
}

// True when no lower-case letter occurs, so digits, blanks and an empty text pass too: a unit such
// as 100G is upper case here. The cast is needed because islower is undefined for negative char
// values.
bool IsUpper(const std::string& text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// Gives the lines to the readers as a stream, as if they came from a file. Reading uses a stream
// up, so a test makes a new one for each reading instead of passing the same one twice.
std::istringstream ListFile(const std::vector<std::string>& lines) {
    return std::istringstream(CodeListText(lines));
}

} // namespace

// Exact counts, so a food, category or vitamin that is lost or added by a change of the rules or
// the source shows up here first. The other tests walk over these lists and would not notice a
// missing entry.
TEST(ShippedContent, EveryFoodOfTheReleaseIsShipped) {
    EXPECT_EQ(Shipped().ingredients.size(), 7413u);
    EXPECT_EQ(Shipped().categoryLines.size(), 42u);
    EXPECT_EQ(Shipped().vitaminLines.size(), 32u);
}

// The numbers are compared exactly, without a tolerance: a value must come out as the same double
// that the literal gives, so any rounding or scaling on the way fails here.
TEST(ShippedContent, KnownFoodsHaveTheSourceValues) {
    const Ingredient& butter = Food("Butter, salted");
    EXPECT_EQ(butter.category, "BUTTER");
    EXPECT_EQ(butter.fat, 81.11);
    EXPECT_EQ(butter.carb, 0.06);
    EXPECT_EQ(butter.protein, 0.85);
    EXPECT_EQ(butter.pencePerKcal, 0);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // these items, in this order; what follows them is left open.
    EXPECT_EQ(butter.vitae.rfind("CA 24,FE 0.02,MG 2,P 24,K 24,NA 576,ZN 0.09,", 0), 0u)
        << butter.vitae;
    // TBSP, CUP, TSP, STICK, OZ: its own but the teaspoon, which its cup gives; no quart.
    EXPECT_EQ(butter.pqList, "14.2 ,227 ,4.7 ,113 ,28.4 ,");

    const Ingredient& apple = Food("Apples, raw, with skin");
    EXPECT_EQ(apple.category, "FRUIT");
    EXPECT_EQ(apple.fat, 0.17);
    EXPECT_EQ(apple.carb, 13.81);
    EXPECT_EQ(apple.protein, 0.26);
    // The two apples differ in one word of their names. Equal vitae would mean that one had been
    // given the other's record.
    EXPECT_NE(Food("Apples, raw, without skin").vitae, apple.vitae);
}

// Follows the way from a food to a portion: its category selects a line of the list, the place of
// the unit in that line is the index into the food's own portion text. A shift in either of the
// two shows as a wrong weight.
TEST(ShippedContent, PortionsReadAsAUserWouldNameThem) {
    const struct {
        const char* food;
        const char* category;
        const char* portion;
        const char* grams;
    } cases[] = {
        {"Apples, raw, with skin", "FRUIT", "MEDIUM", "182 "},
        {"Bananas, raw", "FRUIT", "MEDIUM", "118 "},
        {"Orange juice, raw", "JUICE", "FL OZ", "31 "},
        {"Bagels, egg", "BREAD", "MEDIUM", "105 "},
        {"Carrots, raw", "VEG", "MEDIUM", "61 "},
        {"Egg, whole, raw, fresh", "EGG", "LARGE", "50 "},
        {"Butter, salted", "BUTTER", "STICK", "113 "},
    };
    for (const auto& c : cases) {
        const Ingredient& food = Food(c.food);
        EXPECT_EQ(food.category, c.category) << c.food;
        auto list = ListFile(Shipped().categoryLines);
        const auto descriptions = ReadPortionDescriptions(list, food.category);
        // Must stop the test, not just note the failure, because the next line dereferences the
        // optional.
        ASSERT_TRUE(descriptions.has_value()) << c.food;
        const auto at = std::find(descriptions->begin(), descriptions->end(), c.portion);
        ASSERT_NE(at, descriptions->end()) << c.food << ": " << c.portion;
        // The descriptions and the sizes are joined by their place alone. For butter, STICK is
        // fourth after TBSP, CUP and TSP, so index 3 picks the fourth size, 113 and its blank.
        EXPECT_EQ(ReadPortionList(food.pqList)[at - descriptions->begin()], c.grams)
            << c.food << ": " << food.pqList;
    }
}

TEST(ShippedContent, EveryFoodHasAPortionAndEachPortionItsCategorysDescription) {
    std::map<std::string, std::vector<std::string>> descriptionsOf;
    // The lambda runs once and returns the codes by value, and the loop keeps that vector alive.
    // It is there to give the stream a name of its own while the codes are read.
    for (const std::string& code : [] {
             auto list = ListFile(Shipped().categoryLines);
             return ReadCategoryCodes(list);
         }()) {
        auto list = ListFile(Shipped().categoryLines);
        // value() throws for a code without descriptions, so a category that can be listed but not
        // read back ends the test here. The at() further down does the same for a food whose
        // category is not in the list.
        descriptionsOf[code] = ReadPortionDescriptions(list, code).value();
    }
    std::size_t portions = 0;
    for (const Ingredient& food : Shipped().ingredients) {
        const std::vector<std::string>& descriptions = descriptionsOf.at(food.category);
        const PortionSizes sizes = ReadPortionList(food.pqList);
        std::size_t own = 0;
        for (std::size_t p = 0; p < sizes.size(); ++p) {
            // A lone blank marks a place without a portion, and it must be skipped rather than
            // counted, or each food would seem to have a portion.
            if (sizes[p] != " ") {
                // A size the new-entry dialog would offer under no caption is lost to the user.
                EXPECT_LT(p, descriptions.size()) << food.name << ": " << food.pqList;
                ++own;
            }
        }
        EXPECT_GE(own, 1u) << food.name << " (" << food.category << ")";
        portions += own;
    }
    // Guards the average as well as the minimum of one: with 7413 foods, 2.5 each means at least
    // 18533 portions in all, so a rule that quietly drops many of them fails even if each food
    // keeps its ounce.
    EXPECT_GE(static_cast<double>(portions) / static_cast<double>(Shipped().ingredients.size()),
              2.5);
}

// Names are compared without regard to case, so two that differ only in capitals count as the same
// key. The limit of 40 is in bytes, as size() counts them.
TEST(ShippedContent, NamesAreUniqueKeysOfAtMostFortyCharacters) {
    std::set<std::string> seen;
    for (const Ingredient& food : Shipped().ingredients) {
        std::string key = food.name;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_TRUE(seen.insert(key).second) << food.name;
        EXPECT_FALSE(food.name.empty());
        EXPECT_LE(food.name.size(), 40u) << food.name;
        EXPECT_NE(food.name.front(), ' ') << food.name;
        EXPECT_NE(food.name.back(), ' ') << food.name;
    }
}

TEST(ShippedContent, CategoriesAndTheirPortionDescriptionsReadBack) {
    const auto& lines = Shipped().categoryLines;
    auto list = ListFile(lines);
    const std::vector<std::string> codes = ReadCategoryCodes(list);
    // As many codes as lines means that the reader skipped none, which the loop needs, since it
    // uses one index for both.
    ASSERT_EQ(codes.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(codes[i].size(), 7u);
        EXPECT_TRUE(IsUpper(codes[i])) << codes[i];
        auto again = ListFile(lines);
        const auto portions = ReadPortionDescriptions(again, codes[i]);
        ASSERT_TRUE(portions.has_value()) << codes[i];
        // Empty descriptions only at the end, so that the others keep their places when read.
        std::vector<std::string> fields;
        // Splits the raw line at its commas without the program's reader, so that what was written
        // and what is read back are found in two independent ways.
        std::stringstream line(lines[i]);
        for (std::string field; std::getline(line, field, ',');) {
            fields.push_back(field);
        }
        // getline yields no field after a final comma, so a line that ends in empty descriptions
        // comes out short. Filling up to the code and five descriptions makes the copy from the
        // second field on and the five comparisons below valid.
        fields.resize(6);
        const std::vector<std::string> written(fields.begin() + 1, fields.end());
        ASSERT_LE(portions->size(), 5u);
        for (std::size_t p = 0; p < 5; ++p) {
            // Past the end of what was read the written field has to be empty. With three
            // descriptions read, places 0 to 2 must match and places 3 and 4 must hold nothing.
            EXPECT_EQ(written[p], p < portions->size() ? (*portions)[p] : "") << lines[i];
        }
        for (const std::string& p : *portions) {
            EXPECT_LE(p.size(), 6u) << lines[i];
            EXPECT_TRUE(IsUpper(p)) << lines[i];
        }
    }
    const std::set<std::string> known(codes.begin(), codes.end());
    for (const Ingredient& food : Shipped().ingredients) {
        EXPECT_TRUE(known.contains(food.category)) << food.name << ": " << food.category;
    }
}

// Checks the texts from both sides: the codes must be in the shipped vitamin list, and the lengths
// must stay within the limits on the whole text, the code and the amount.
TEST(ShippedContent, VitaeTextsUseListedCodesWithinTheirLimits) {
    auto list = ListFile(Shipped().vitaminLines);
    const std::vector<std::string> codes = ReadVitaeCodes(list);
    ASSERT_EQ(codes.size(), Shipped().vitaminLines.size());
    const std::set<std::string> known(codes.begin(), codes.end());
    std::size_t withVitae = 0;
    for (const Ingredient& food : Shipped().ingredients) {
        EXPECT_LE(food.vitae.size(), 255u) << food.name;
        withVitae += food.vitae.empty() ? 0 : 1;
        for (const VitaeItem& item : ReadVitae(food.vitae)) {
            EXPECT_TRUE(known.contains(item.code)) << food.name << ": " << item.code;
            EXPECT_LE(item.code.size(), 4u);
            EXPECT_FALSE(item.amount.empty()) << food.name;
            EXPECT_LE(item.amount.size(), 6u) << food.name << ": " << item.amount;
            // A nutrient with no amount has to be left out, not written as zero. stod throws on a
            // text that is no number, which also fails the test.
            EXPECT_GT(std::stod(item.amount), 0) << food.name << ": " << item.code;
        }
    }
    // A food with an empty text passes the checks above without being tested, so this makes sure
    // that most of the 7413 foods do have one.
    EXPECT_GT(withVitae, 7000u);
}

// Five portions of at most six characters of grams, a blank and a comma take 5 * 8 = 40
// characters, which is within the 49 allowed.
TEST(ShippedContent, PortionListsReadBackFivePortionsInPlace) {
    std::size_t withPortions = 0;
    for (const Ingredient& food : Shipped().ingredients) {
        EXPECT_LE(food.pqList.size(), 49u) << food.name;
        const PortionSizes sizes = ReadPortionList(food.pqList);
        for (const std::string& size : sizes) {
            // A portion is grams and a blank, or a lone blank where the food has none.
            ASSERT_FALSE(size.empty()) << food.name << ": " << food.pqList;
            EXPECT_EQ(size.back(), ' ') << food.name;
            EXPECT_LE(size.size(), 7u) << food.name;
            if (size != " ") {
                // stod reads up to the blank at the end, so "14.2 " gives 14.2.
                EXPECT_GT(std::stod(size), 0) << food.name << ": " << food.pqList;
                ++withPortions;
            }
        }
    }
    // Counts portions, not foods, and shows that the checks inside the condition were really
    // reached.
    EXPECT_GT(withPortions, 5000u);
}

namespace {

// The foods as the source has them, in the order in which they are shipped: entry i here and entry
// i of Shipped().ingredients are the same food. The tests below pair the two by index, so a build
// that sorted or dropped foods would break them.
const UsdaFoodList& Release() {
    static const UsdaFoodList release = zeba::data::ReadUsdaRelease(ZEBA_USDA_DIR).foods;
    return release;
}

// Finds a food by its number in the source, since shipped ingredients are looked up by position
// only. Returns the element itself and not a copy, which the test of the reportioned foods needs
// to work out its index.
const Ingredient& FoodNumber(const std::string& ndb) {
    for (std::size_t i = 0; i < Release().size(); ++i) {
        if (Release()[i].ndb == ndb) {
            return Shipped().ingredients.at(i);
        }
    }
    throw std::runtime_error("no food number " + ndb);
}

// Carries over the fields that the energy of a log entry is tested with. Vitae must be among them,
// because the alcohol of a drink is held in that text as an ALC item and not in a field of its
// own.
IngRec Record(const Ingredient& food) {
    IngRec rec;
    std::strncpy(rec.name, food.name.c_str(), sizeof rec.name - 1);
    rec.fat = food.fat;
    rec.carb = food.carb;
    rec.protein = food.protein;
    std::strncpy(rec.vitae, food.vitae.c_str(), sizeof rec.vitae - 1);
    return rec;
}

} // namespace

// Looks at each name against its own description first, then at all the names together. The three
// vectors run parallel to the release, so an index means the same food in each of them.
TEST(ShippedNames, NoneReadsLikeAnotherEndsShortOrSaysTheOpposite) {
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
    for (std::size_t i = 0; i < Release().size(); ++i) {
        names.push_back(Shipped().ingredients[i].name);
        descriptions.push_back(Release()[i].longDesc);
        EXPECT_FALSE(zeba::data::EndsDangling(names.back())) << names.back();
        EXPECT_FALSE(zeba::data::EndsInsideAWord(names.back(), descriptions.back()))
            << names.back() << " <= " << descriptions.back();
        EXPECT_FALSE(zeba::data::SaysTheOpposite(names.back(), descriptions.back()))
            << names.back() << " <= " << descriptions.back();
    }
    std::vector<std::string> shortDescriptions;
    std::map<std::string, int> sameDescription;
    for (const auto& food : Release()) {
        // The constant counts fields from 1 while the vector counts from 0, hence the minus one.
        // at() throws if a record is too short to have the field.
        shortDescriptions.push_back(food.abbrev.at(zeba::data::abbrev::kShortDescription - 1));
        ++sameDescription[food.longDesc];
    }
    const zeba::data::NameFaults faults =
        zeba::data::CountNameFaults(names, descriptions, shortDescriptions);
    EXPECT_EQ(faults.lookAlikePairs, 0u);
    // A number only where the release describes two foods alike, word for word.
    EXPECT_LE(faults.numbered, 21u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (zeba::data::IsNumbered(names[i], descriptions[i])) {
            // The count includes the food itself, so more than 1 means that another food has the
            // very same description and words alone could not tell them apart.
            EXPECT_GT(sameDescription[descriptions[i]], 1) << names[i];
        }
    }
    // The kind gives way only where 40 characters cannot hold it beside a "w/" or "w/o" part
    // ("Squash,crookneck & straightneck,w/ salt").
    EXPECT_LE(faults.lostKind, 8u);
}

// The start fixes the order of the parts, the word may stand anywhere after or within it. The pair
// 04025 and 04145 shares its start and differs in the salt; "w/ salt" does not occur in "w/o
// salt", so a mix-up of the two fails.
TEST(ShippedNames, KeepTheKindOfFoodFirstThenWhatTellsThemApart) {
    const struct {
        const char* ndb;
        const char* start; // the name begins so
        const char* word;  // and holds this
    } foods[] = {
        {"01014", "Cheese,cottage,", "nonfat"},
        {"04025", "Salad drsng,mayonnaise,", "w/ salt"},
        {"04145", "Salad drsng,mayonnaise,", "w/o salt"},
        {"12166", "Seeds,sesame butter,", "rstd"},
        {"12171", "Seeds,sesame butter,", "unroasted"},
        {"08090", "Cereal,corn grits,", "dry"},
        {"08091", "Cereal,corn grits,", "w/o salt"},
        {"21062", "Fast food,burrito,", "w/ beans"},
        {"21065", "Fast food,burrito,", "chili peppers"},
        {"21079", "Fast food,nachos,", "jalapeno"},
        {"21080", "Fast food,nachos,", "ground beef"},
        // Told apart by a number before, by their telling word now.
        {"11843", "Potatoes,au gratin,", "margarine"},
        {"11373", "Potatoes,au gratin,", "butter"},
        {"21091", "Fast food,cheeseburger,", "w/ veg"},
        {"21390", "Fast food,hamburger,", "mayonnaise"},
        {"05182", "Turkey,all classes,light meat,", "meat+skin"},
        {"14290", "Lemonade,low cal,", "w/ water"},
        {"19817", "Snack,rice cakes,", "unsalted"},
        {"22572", "STOUFFER'S ", "Meatballs"},
        {"06517", "CAMPBELL'S ", "Bowls"},
    };
    for (const auto& food : foods) {
        const std::string& name = FoodNumber(food.ndb).name;
        EXPECT_TRUE(name.starts_with(food.start)) << food.ndb << ": " << name;
        EXPECT_NE(name.find(food.word), std::string::npos) << food.ndb << ": " << name;
        EXPECT_EQ(name.find('#'), std::string::npos) << food.ndb << ": " << name;
    }
}

TEST(ShippedNames, FoodsThatReadAlikeBeforeAreToldApart) {
    // Pairs of the release whose names read the same when cut, by food number.
    const std::pair<const char*, const char*> pairs[] = {
        {"01028", "01029"}, // mozzarella, part skim, and its low moisture one
        {"04141", "04142"}, // french dressing, regular and reduced fat, both without salt
        {"05181", "05185"}, // turkey light meat with and without skin
        {"08065", "08288"}, // RICE KRISPIES and its TREATS
        {"14292", "14293"}, // lemonade concentrate and as prepared with water
        {"11378", "11380"}, // potatoes from flakes and from granules
    };
    for (const auto& [a, b] : pairs) {
        // Compares keys instead of names, because two names that are not equal can still read
        // alike.
        EXPECT_NE(zeba::data::LookAlikeKey(FoodNumber(a).name),
                  zeba::data::LookAlikeKey(FoodNumber(b).name))
            << FoodNumber(a).name << " / " << FoodNumber(b).name;
    }
    EXPECT_NE(FoodNumber("01029").name.find("low moisture"), std::string::npos);
    EXPECT_NE(FoodNumber("04145").name.find("w/o salt"), std::string::npos);
    EXPECT_NE(FoodNumber("14293").name.find("w/ water"), std::string::npos);
    // Made with whole milk: no "w/o milk" alone.
    for (const char* ndb : {"11379", "11381"}) {
        // FoodNumber gives only the shipped food, and the check needs the full description as
        // well, so the food is looked up again in the release.
        const auto at = std::find_if(Release().begin(), Release().end(),
                                     [&](const auto& food) { return food.ndb == ndb; });
        ASSERT_NE(at, Release().end());
        EXPECT_FALSE(zeba::data::SaysTheOpposite(FoodNumber(ndb).name, at->longDesc))
            << FoodNumber(ndb).name;
        EXPECT_NE(FoodNumber(ndb).name.find("milk"), std::string::npos);
    }
}

// Concerns names that are each correct alone but mislead next to a longer one: a name that lacks
// its telling word can be taken for the general case of the other food.
TEST(ShippedNames, NoneHidesWhatTellsItFromAFoodOfItsBeginning) {
    std::vector<std::string> names;
    std::vector<std::string> descriptions;
    for (std::size_t i = 0; i < Release().size(); ++i) {
        names.push_back(Shipped().ingredients[i].name);
        descriptions.push_back(Release()[i].longDesc);
    }
    // No name reads as another's with words removed where the release says the opposite of
    // that food in a word (unenriched, single, salt not added).
    for (const auto& [i, j] : zeba::data::HiddenOpposites(names, descriptions)) {
        // Does not stop the test, so one run lists all the pairs that are found, each with both
        // descriptions.
        ADD_FAILURE() << names[i] << " <= " << descriptions[i] << " reads as part of " << names[j]
                      << " <= " << descriptions[j];
    }
    // The cheeseburger 21091 is also in the table of the first words above. Its name must hold
    // both "w/ veg" and "single" in the 17 characters that its start of 23 leaves.
    const struct {
        const char* ndb;
        const char* start;
        const char* word;
    } foods[] = {
        {"08163", "Cereal,corn grits,white,", "unenr"},
        {"08167", "Cereal,corn grits,yellow,", "unenr"},
        {"08444", "Cereal,Grits ", "Redeye Gravy"},
        {"08448", "Cereal,Grits ", "Bacon Bits"},
        {"21091", "Fast food,cheeseburger,", "single"},
        {"43345", "Fruit-flav drink,", "w/ high vit C"},
        {"11842", "Potatoes,", "salt not add"},
        {"03711", "Baby,cereal,", "w/ whl milk"},
    };
    for (const auto& food : foods) {
        const std::string& name = FoodNumber(food.ndb).name;
        EXPECT_TRUE(name.starts_with(food.start)) << food.ndb << ": " << name;
        EXPECT_NE(name.find(food.word), std::string::npos) << food.ndb << ": " << name;
    }
}

TEST(ShippedNames, AMakersLineStartsWithTheFood) {
    std::size_t archway = 0;
    for (const Ingredient& food : Shipped().ingredients) {
        EXPECT_FALSE(food.name.starts_with("ARCHWAY")) << food.name;
        archway += food.name.starts_with("Cookies,ARCHWAY") ? 1 : 0;
    }
    // Without this the first check would also pass if the maker's name had vanished from the names
    // altogether.
    EXPECT_GT(archway, 0u);
}

// The list on disk has to agree with what the build makes, so a change of the naming rules that
// touches a listed food needs the list to be made anew. The size check catches a list that was
// read as empty.
TEST(ShippedNames, TheListOfRenamedFoodsIsThatOfTheShippedNames) {
    const auto renamed = zeba::data::ReadRenamedFoods(ZEBA_RENAMED_FOODS);
    EXPECT_GT(renamed.size(), 100u);
    for (const zeba::data::RenamedFood& food : renamed) {
        EXPECT_EQ(FoodNumber(food.ndb).name, food.after) << food.ndb;
        EXPECT_NE(food.before, food.after) << food.ndb;
    }
}

TEST(ShippedAlcohol, SpiritsAndBeerHaveTheirEnergy) {
    const struct {
        const char* ndb;
        const char* alcohol;
        int kcal; // of 100 g, as the source gives it
    } drinks[] = {{"14051", "33.4", 231}, {"14533", "42.5", 295}, {"14003", "3.87", 43}};
    for (const auto& d : drinks) {
        const Ingredient& food = FoodNumber(d.ndb);
        // The alcohol must be the first item of the text. The comma closes the amount, so 33.4
        // does not pass for 33.45.
        EXPECT_EQ(food.vitae.rfind(std::string("ALC ") + d.alcohol + ",", 0), 0u) << food.vitae;
        LogRecord entry;
        EntryValues(Record(food), 100, entry);
        // Within a few per cent of the source's own energy, where before a spirit had none.
        EXPECT_NEAR(entry.kcal, d.kcal, d.kcal * 0.03 + 1) << food.name;
    }
}

// The search includes the blank between code and amount. The groups limit where alcohol may occur,
// and the exact count of 65 shows when a food gains or loses it within those groups.
TEST(ShippedAlcohol, OnlyDrinksAndWhatIsMadeWithThemHaveAlcohol) {
    std::size_t withAlcohol = 0;
    for (std::size_t i = 0; i < Release().size(); ++i) {
        const bool has = Shipped().ingredients[i].vitae.find("ALC ") != std::string::npos;
        withAlcohol += has ? 1 : 0;
        const std::string& group = Release()[i].group;
        if (has) {
            EXPECT_TRUE(group == "1400" || group == "0200" || group == "0100")
                << Release()[i].longDesc;
        }
    }
    EXPECT_EQ(withAlcohol, 65u);
    EXPECT_EQ(FoodNumber("02053").vitae.find("ALC"), std::string::npos); // vinegar
}

TEST(ShippedPortions, TheMeasureThatMatchesTheUnitsName) {
    // The grams have three meanings: a null pointer says that the category has no such unit, a
    // lone blank that the category has it but this food does not, and a number that the food has
    // this weight.
    const struct {
        const char* ndb;
        const char* category;
        const char* portion;
        const char* grams; // "" where the food has none
    } cases[] = {
        {"01001", "BUTTER", "QUART", nullptr}, // no such unit in its category
        {"04610", "BUTTER", "STICK", "113 "},  // margarine beside butter
        {"01090", "DAIRY", "QUART", " "},      // dry milk: no quart of powder
        {"01090", "DAIRY", "CUP", "128 "},
        {"01056", "DAIRY", "FL OZ", " "},    // sour cream
        {"01077", "DAIRY", "QUART", "976 "}, // milk
        {"01052", "DAIRY", "CUP", "239 "},   // light whipping cream: fluid, not whipped
        {"01052", "DAIRY", "FL OZ", "29.9 "},
        {"01052", "DAIRY", "QUART", "956 "},
        {"18239", "BAKED", "MEDIUM", "57 "},  // croissant, medium
        {"18364", "BREAD", "MEDIUM", "30 "},  // tortilla medium
        {"18001", "BREAD", "MEDIUM", "89 "},  // the middle of four bagels, not the 3-inch
        {"18003", "BREAD", "MEDIUM", "105 "}, // a medium bagel
        {"18025", "BREAD", "SLICE", "25 "},   // the plain slice, not "large or thick"
        {"18069", "BREAD", "SLICE", "25 "},
        {"18033", "BREAD", "SLICE", "20 "},     // of sizes only, the medium
        {"05097", "POULTRY", "PIECE", "52 "},   // a thigh
        {"05097", "POULTRY", "LB RAW", " "},    // and not what a pound of chicken gives of it
        {"05064", "POULTRY", "PIECE", "86 "},   // a half breast
        {"05013", "POULTRY", "LB RAW", "146 "}, // the meat of a pound of chicken
    };
    for (const auto& c : cases) {
        const Ingredient& food = FoodNumber(c.ndb);
        EXPECT_EQ(food.category, c.category) << c.ndb;
        auto list = ListFile(Shipped().categoryLines);
        const auto descriptions = ReadPortionDescriptions(list, food.category);
        ASSERT_TRUE(descriptions.has_value()) << c.ndb;
        const auto at = std::find(descriptions->begin(), descriptions->end(), c.portion);
        if (c.grams == nullptr) {
            EXPECT_EQ(at, descriptions->end()) << c.ndb << ": " << c.portion;
            // Has to come before the lookup of the size, as there is no place to look at when the
            // unit is not in the category.
            continue;
        }
        ASSERT_NE(at, descriptions->end()) << c.ndb << ": " << c.portion;
        EXPECT_EQ(ReadPortionList(food.pqList)[at - descriptions->begin()], c.grams)
            << food.name << ": " << food.pqList;
    }
}

TEST(ShippedPortions, NoneOffersWhatItsOwnMeasuresSayIsNotSo) {
    // Read again in full because Release() keeps the foods only and the measures are needed here.
    // It must outlive measuresOf, which points into its measures.
    const auto release = zeba::data::ReadUsdaRelease(ZEBA_USDA_DIR);
    std::map<std::string, std::vector<const zeba::data::UsdaMeasure*>> measuresOf;
    for (const auto& m : release.measures) {
        measuresOf[m.ndb].push_back(&m);
    }
    std::map<std::string, std::string> before;
    for (const auto& food : zeba::data::ReadReportionedFoods(ZEBA_REPORTIONED_FOODS)) {
        before[food.ndb] = food.before;
    }
    zeba::data::PortionFaults was;
    zeba::data::PortionFaults is;
    for (std::size_t i = 0; i < release.foods.size(); ++i) {
        const auto& food = release.foods[i];
        const auto& now = Shipped().portions.at(i);
        const zeba::data::PortionFaults faults =
            zeba::data::FindPortionFaults(food, measuresOf[food.ndb], now);
        // These five kinds must not occur for any food, so they are checked one food at a time and
        // the message can name it. wholeMissed is not in the sum because one case of it is
        // accepted, and is counted after the loop.
        EXPECT_EQ(faults.solidByLiquidVolume + faults.otherState + faults.sizedForPlain +
                      faults.notTheMedium + faults.yieldForPart,
                  0u)
            << food.longDesc << ": " << zeba::data::PortionsText(now);
        is += faults;
        const auto found = before.find(food.ndb);
        // A food that is not in the list has the same portions before and now, so its present ones
        // stand in for both. Only listed foods have their former text read back.
        was += zeba::data::FindPortionFaults(
            food, measuresOf[food.ndb],
            found == before.end() ? now : zeba::data::ReadPortionsText(found->second, ""));
    }
    // Potato puffs by the puff: frozen vegetables are measured by no size.
    EXPECT_EQ(is.wholeMissed, 1u);
    // What the rules before offered, as the list of reportioned foods keeps it.
    EXPECT_EQ(was.solidByLiquidVolume, 170u);
    EXPECT_EQ(was.otherState, 24u);
    EXPECT_EQ(was.sizedForPlain, 13u);
    EXPECT_EQ(was.notTheMedium, 5u);
    EXPECT_EQ(was.wholeMissed, 10u);
    EXPECT_EQ(was.yieldForPart, 100u);
}

TEST(ShippedPortions, TheListOfReportionedFoodsIsThatOfTheShippedPortions) {
    const auto reportioned = zeba::data::ReadReportionedFoods(ZEBA_REPORTIONED_FOODS);
    EXPECT_GT(reportioned.size(), 100u);
    for (const auto& food : reportioned) {
        // Turns the reference back into an index by its distance from the start of the vector,
        // since portions are kept in a vector of their own in the same order. This holds only
        // while FoodNumber returns an element of Shipped().ingredients and not a copy.
        EXPECT_EQ(zeba::data::PortionsText(Shipped().portions.at(static_cast<std::size_t>(
                      &FoodNumber(food.ndb) - Shipped().ingredients.data()))),
                  food.after)
            << food.ndb;
        EXPECT_NE(food.before, food.after) << food.ndb;
    }
}

TEST(ShippedPortions, NoneWeighsUnderAGram) {
    for (const Ingredient& food : Shipped().ingredients) {
        EXPECT_EQ(zeba::data::PortionsUnderOneGram(food.pqList), 0u) << food.name;
    }
    // This counter comes from the build, not from the shipped lists, in which the loop has just
    // found none. A different number means that the rules now meet more or fewer such small
    // portions.
    EXPECT_EQ(Shipped().portionsUnderOneGram, 39u);
}
