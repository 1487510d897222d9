#include "tools/make_ingredients/food_categories.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

namespace zeba::data {

namespace {

struct GroupCode {
    const char* usdaGroup;
    const char* code;
};

// In the order of the USDA food group codes; this is also the order of FCATS.LST.
constexpr GroupCode kGroups[] = {
    {"0100", "DAIRY"},   {"0200", "SPICES"}, {"0300", "BABY"},    {"0400", "FATS"},
    {"0500", "POULTRY"}, {"0600", "SOUPS"},  {"0700", "SAUSAGE"}, {"0800", "CEREAL"},
    {"0900", "FRUIT"},   {"1000", "PORK"},   {"1100", "VEG"},     {"1200", "NUTS"},
    {"1300", "BEEF"},    {"1400", "DRINKS"}, {"1500", "FISH"},    {"1600", "LEGUMES"},
    {"1700", "LAMB"},    {"1800", "BAKED"},  {"1900", "SWEETS"},  {"2000", "GRAINS"},
    {"2100", "FASTFD"},  {"2200", "MEALS"},  {"2500", "SNACKS"},  {"3500", "ETHNIC"},
};

// Measures that do not read well when merely cut to six characters.
const std::map<std::string, std::string> kShortUnits = {
    {"tablespoon", "TBSP"},  {"teaspoon", "TSP"},     {"serving", "SERVNG"},
    {"package", "PKG"},      {"container", "CONTNR"}, {"frankfurter", "FRANK"},
    {"drumstick", "DRUMST"}, {"sandwich", "SANDWH"},  {"cracker", "CRACKR"},
    {"doughnut", "DONUT"},   {"croissant", "CRSANT"}, {"tortilla", "TORTLA"},
    {"leaves", "LEAF"},      {"ounce", "OZ"},         {"pound", "LB"},
    {"chicken", "CHICKN"},
};

// Leading phrases that name one unit in more than one word.
const std::pair<const char*, const char*> kPhrases[] = {
    {"fl oz", "FL OZ"},         {"fluid ounce", "FL OZ"},  {"cubic inch", "CU IN"},
    {"nlea serving", "SERVNG"}, {"extra large", "XLARGE"}, {"extra small", "XSMALL"},
};

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

std::string CategoryCodeOf(const std::string& usdaGroup) {
    for (const GroupCode& g : kGroups) {
        if (usdaGroup == g.usdaGroup) {
            return g.code;
        }
    }
    return {};
}

std::string MeasureUnit(const std::string& description) {
    std::string text;
    for (char c : description) {
        if (c == ',' || c == '(') {
            break;
        }
        text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    text.erase(0, first);
    for (const auto& [phrase, unit] : kPhrases) {
        const std::string p = phrase;
        if (text.compare(0, p.size(), p) == 0 &&
            (text.size() == p.size() || text[p.size()] == ' ')) {
            return unit;
        }
    }
    std::string word = text.substr(0, text.find(' '));
    if (!std::all_of(word.begin(), word.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
        return {}; // "8 oz container": the grams are of the container, not of an ounce
    }
    if (const auto found = kShortUnits.find(word); found != kShortUnits.end()) {
        return found->second;
    }
    // One unit is one unit: "slices" counts with "slice".
    if (word.size() > 3 && word.back() == 's' && word[word.size() - 2] != 's') {
        word.pop_back();
        if (const auto found = kShortUnits.find(word); found != kShortUnits.end()) {
            return found->second;
        }
    }
    return Upper(word.substr(0, 6));
}

std::vector<FoodCategory> ChooseCategories(const UsdaRelease& release) {
    std::map<std::string, std::string> groupOf;
    for (const UsdaFood& food : release.foods) {
        if (CategoryCodeOf(food.group).empty()) {
            throw SourceError(food.descWhere + "food group " + food.group +
                              " has no category code");
        }
        groupOf[food.ndb] = food.group;
    }
    // group -> unit -> the foods that have a measure in it
    std::map<std::string, std::map<std::string, std::set<std::string>>> foodsWithUnit;
    for (const UsdaMeasure& m : release.measures) {
        const std::string unit = MeasureUnit(m.description);
        if (!unit.empty()) {
            foodsWithUnit[groupOf.at(m.ndb)][unit].insert(m.ndb);
        }
    }
    std::vector<FoodCategory> categories;
    for (const GroupCode& g : kGroups) {
        FoodCategory category{g.usdaGroup, g.code, {}};
        std::vector<std::pair<std::size_t, std::string>> ranked;
        for (const auto& [unit, foods] : foodsWithUnit[g.usdaGroup]) {
            ranked.emplace_back(foods.size(), unit);
        }
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        for (std::size_t i = 0; i < ranked.size() && i < category.portions.size(); ++i) {
            category.portions[i] = ranked[i].second;
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

std::string CategoryLine(const FoodCategory& category) {
    std::string line = category.code;
    for (const std::string& portion : category.portions) {
        line += ',';
        line += portion;
    }
    return line;
}

} // namespace zeba::data
