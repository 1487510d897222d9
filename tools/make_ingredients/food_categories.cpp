#include "tools/make_ingredients/food_categories.h"

#include "tools/make_ingredients/portion_list.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace zeba::data {

namespace {

struct GroupCode {
    const char* usdaGroup;
    const char* code;
};

// In the order of the USDA food group codes; this is also the order of FCATS.LST, each
// group's own code before the codes of its parts.
constexpr GroupCode kGroups[] = {
    {"0100", "DAIRY"},   {"0200", "SPICES"}, {"0300", "BABY"},    {"0400", "FATS"},
    {"0500", "POULTRY"}, {"0600", "SOUPS"},  {"0700", "SAUSAGE"}, {"0800", "CEREAL"},
    {"0900", "FRUIT"},   {"1000", "PORK"},   {"1100", "VEG"},     {"1200", "NUTS"},
    {"1300", "BEEF"},    {"1400", "DRINKS"}, {"1500", "FISH"},    {"1600", "LEGUMES"},
    {"1700", "LAMB"},    {"1800", "BAKED"},  {"1900", "SWEETS"},  {"2000", "GRAINS"},
    {"2100", "FASTFD"},  {"2200", "MEALS"},  {"2500", "SNACKS"},  {"3500", "ETHNIC"},
};

// Where in a long description the words of a part's rule are looked for.
enum class Where {
    FirstWord, // the first word ("Cookies, ...", "English muffins, ...")
    Lead,      // any word before the first comma ("Apple juice, canned")
    Part,      // a whole comma-separated part ("..., raw")
    Anywhere,  // any word
};

struct GroupPart {
    const char* usdaGroup;
    const char* code;
    Where where;
    const char* words; // lower case, separated by blanks
};

// Foods of one group that are measured differently from the rest; the first that matches
// takes a food, the others stay in the group's own category. A code may take foods of more
// than one group; it is listed with the first.
constexpr GroupPart kParts[] = {
    {"0100", "CHEESE", Where::FirstWord, "cheese"},
    {"0100", "EGG", Where::FirstWord, "egg eggs"},
    // Butter and the spreads like it are measured by the pat and the stick, not the quart.
    {"0100", "BUTTER", Where::FirstWord, "butter"},
    {"0400", "BUTTER", Where::FirstWord,
     "butter butter-margarine margarine margarine-butter margarine-like"},
    {"0400", "BUTTER", Where::Lead, "oil-butter"},
    {"0500", "RAWBIRD", Where::Part, "raw"},
    {"0900", "JUICE", Where::Lead, "juice juices nectar nectars"},
    {"1000", "RAWPORK", Where::Part, "raw"},
    {"1100", "VEGCAN", Where::Anywhere, "canned"},
    {"1100", "VEGFRZ", Where::Anywhere, "frozen"},
    {"1300", "RAWBEEF", Where::Part, "raw"},
    {"1700", "RAWLAMB", Where::Part, "raw"},
    {"1800", "BREAD", Where::FirstWord, "bread rolls bagels english tortillas pita croutons"},
    {"1800", "COOKIE", Where::FirstWord, "cookies archway"},
    {"1800", "CRACKER", Where::FirstWord, "crackers"},
    {"1800", "CAKE", Where::FirstWord,
     "cake cakes pie coffeecake doughnuts danish toaster sweet cheesecake cream puff"},
    {"1900", "CANDY", Where::FirstWord, "candies chewing baking"},
    {"1900", "SUGARS", Where::FirstWord,
     "syrups sugars sweeteners honey molasses jams jellies marmalade toppings frostings fruit"},
    {"2100", "PIZZA", Where::Anywhere, "pizza"},
    {"2500", "BARS", Where::Anywhere, "bar bars"},
};

// Measures that do not read well when merely cut to six characters, and measures that are
// one unit under several names.
const std::map<std::string, std::string> kShortUnits = {
    {"tablespoon", "TBSP"},
    {"teaspoon", "TSP"},
    {"serving", "SERVNG"},
    {"portion", "SERVNG"},
    {"package", "PKG"},
    {"packet", "PKG"},
    {"pack", "PKG"},
    {"envelope", "PKG"},
    {"pouch", "PKG"},
    {"box", "PKG"},
    {"bag", "PKG"},
    {"container", "CONTNR"},
    {"frankfurter", "FRANK"},
    {"drumstick", "DRUMST"},
    {"sandwich", "SANDWH"},
    {"cracker", "CRACKR"},
    {"doughnut", "DONUT"},
    {"croissant", "CRSANT"},
    {"tortilla", "TORTLA"},
    {"leaves", "LEAF"},
    {"ounce", "OZ"},
    {"pound", "LB"},
    {"each", "ITEM"},
    {"individual", "ITEM"},
    {"pieces", "PIECE"},
    {"slices", "SLICE"},
    {"links", "LINK"},
    // A bird's measure is the whole bird (of a part, such as its skin, all that one has).
    {"chicken", "WHOLE"},
    {"turkey", "WHOLE"},
    {"duck", "WHOLE"},
    {"goose", "WHOLE"},
    {"capon", "WHOLE"},
    {"squab", "WHOLE"},
    {"quail", "WHOLE"},
    {"pheasant", "WHOLE"},
    {"bird", "WHOLE"},
};

// The sizes of a whole one.
const std::map<std::string, std::string> kSizes = {
    {"small", "SMALL"}, {"medium", "MEDIUM"},  {"large", "LARGE"},
    {"mini", "MINI"},   {"miniature", "MINI"}, {"jumbo", "JUMBO"},
};

// Leading phrases that name one unit in more than one word.
const std::pair<const char*, const char*> kPhrases[] = {
    {"fl oz", "FL OZ"},         {"fluid ounce", "FL OZ"},  {"cubic inch", "CU IN"},
    {"nlea serving", "SERVNG"}, {"extra large", "XLARGE"}, {"extra small", "XSMALL"},
};

// Words that stay a unit of their own where the food's name has them too ("Lettuce, green
// leaf" is measured by the leaf, not as a whole lettuce).
const std::set<std::string> kPartWords = {
    "cup", "tbsp", "tsp", "slice", "piece", "leaf",   "stalk",    "spear",  "strip", "sprig",
    "pod", "head", "ear", "stick", "wedge", "ring",   "cube",     "half",   "clove", "bunch",
    "can", "jar",  "oz",  "lb",    "seed",  "kernel", "floweret", "flower", "nut"};

// The parts of a bird that a measure of a food of that part names: one thigh of thigh meat.
const std::set<std::string> kBirdParts = {"back",    "breast", "drumstick", "giblet",
                                          "gizzard", "heart",  "leg",       "liver",
                                          "neck",    "thigh",  "wing"};

// Where a whole one is named by its size: fruit, vegetables, breads and rolls (a whole pie
// or cake would not be "medium").
const std::set<std::string> kWholeSized = {"FRUIT",  "JUICE", "VEG",  "VEGCAN",
                                           "VEGFRZ", "BREAD", "BAKED"};

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text + ' ') {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || c == '-') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// "potatoes" and "potato", "cherries" and "cherry", "apples" and "apple" are one word.
std::string Singular(std::string word) {
    if (word.size() > 4 && word.ends_with("ies")) {
        return word.substr(0, word.size() - 3) + "y";
    }
    if (word.size() > 4 && word.ends_with("oes")) {
        return word.substr(0, word.size() - 2);
    }
    if (word.size() > 3 && word.back() == 's' && !word.ends_with("ss")) {
        word.pop_back();
    }
    return word;
}

// The size a measure of a whole one names, MEDIUM where it names none.
std::string SizeOf(const std::string& lowerDescription) {
    if (lowerDescription.find("extra large") != std::string::npos) {
        return "XLARGE";
    }
    if (lowerDescription.find("extra small") != std::string::npos) {
        return "XSMALL";
    }
    for (const std::string& word : Words(lowerDescription)) {
        if (const auto found = kSizes.find(word); found != kSizes.end()) {
            return found->second;
        }
    }
    return "MEDIUM";
}

// The words of each of kParts, parsed once.
const std::set<std::string>& WordsOf(const GroupPart& part) {
    static const std::vector<std::set<std::string>> words = [] {
        std::vector<std::set<std::string>> all;
        for (const GroupPart& p : kParts) {
            std::istringstream list(p.words);
            all.emplace_back(std::istream_iterator<std::string>(list),
                             std::istream_iterator<std::string>());
        }
        return all;
    }();
    return words[static_cast<std::size_t>(&part - kParts)];
}

bool Matches(const GroupPart& part, const std::string& description) {
    const std::set<std::string>& words = WordsOf(part);
    const std::string lower = Lower(description);
    switch (part.where) {
    case Where::FirstWord: {
        const std::vector<std::string> all = Words(lower);
        return !all.empty() && words.contains(all.front());
    }
    case Where::Lead:
        for (const std::string& word : Words(lower.substr(0, lower.find(',')))) {
            if (words.contains(word)) {
                return true;
            }
        }
        return false;
    case Where::Part: {
        std::istringstream parts(lower);
        for (std::string p; std::getline(parts, p, ',');) {
            const std::size_t first = p.find_first_not_of(' ');
            const std::size_t last = p.find_last_not_of(' ');
            if (first != std::string::npos && words.contains(p.substr(first, last - first + 1))) {
                return true;
            }
        }
        return false;
    }
    case Where::Anywhere:
        for (const std::string& word : Words(lower)) {
            if (words.contains(word)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

std::string UnitOf(const std::string& description, const UsdaFood* food) {
    const std::string lower = Lower(description);
    // What one pound of the raw meat or bird, as bought, gives.
    if (lower.find("yield from 1 lb") != std::string::npos) {
        return kPoundRaw;
    }
    std::string text = lower.substr(0, lower.find_first_of(",("));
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
    if (word == "g" || word == "gram" || word == "grams") {
        return {}; // a weight, which every food has anyway
    }
    if (const auto found = kSizes.find(word); found != kSizes.end()) {
        return found->second;
    }
    const std::string code = food ? CategoryCodeOf(*food) : std::string();
    // Before the short names: "croissant, medium" of croissants is a medium one.
    if (kWholeSized.contains(code) && !kPartWords.contains(word) &&
        !kPartWords.contains(Singular(word)) &&
        (word == "fruit" || word == "fruits" || FoodNamesWord(*food, word))) {
        return SizeOf(lower);
    }
    // A bird's part measures the food that is that part: a thigh of thigh meat is a piece.
    if ((code == "POULTRY" || code == "RAWBIRD") && kBirdParts.contains(Singular(word)) &&
        FoodNamesWord(*food, word)) {
        return kBirdPiece;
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

} // namespace

bool FoodNamesWord(const UsdaFood& food, const std::string& word) {
    const std::vector<std::string> own = Words(food.longDesc);
    return std::any_of(own.begin(), own.end(),
                       [&](const std::string& w) { return Singular(w) == Singular(Lower(word)); });
}

std::string CategoryCodeOf(const UsdaFood& food) {
    for (const GroupPart& part : kParts) {
        if (food.group == part.usdaGroup && Matches(part, food.longDesc)) {
            return part.code;
        }
    }
    for (const GroupCode& g : kGroups) {
        if (food.group == g.usdaGroup) {
            return g.code;
        }
    }
    return {};
}

std::string MeasureUnit(const std::string& description) {
    return UnitOf(description, nullptr);
}

std::string MeasureUnit(const std::string& description, const UsdaFood& food) {
    return UnitOf(description, &food);
}

std::vector<FoodCategory> ChooseCategories(const UsdaRelease& release) {
    std::map<std::string, std::vector<const UsdaMeasure*>> measuresOf;
    for (const UsdaMeasure& m : release.measures) {
        measuresOf[m.ndb].push_back(&m);
    }
    // category -> how many foods; category -> unit -> how many foods have a measure in it
    std::map<std::string, std::size_t> foods;
    std::map<std::string, std::map<std::string, std::size_t>> foodsWithUnit;
    for (const UsdaFood& food : release.foods) {
        const std::string code = CategoryCodeOf(food);
        if (code.empty()) {
            throw SourceError(food.descWhere + "food group " + food.group +
                              " has no category code");
        }
        ++foods[code];
        for (const std::string& unit : PortionsOf(food, measuresOf[food.ndb]).own) {
            ++foodsWithUnit[code][unit];
        }
    }
    std::vector<FoodCategory> categories;
    std::set<std::string> added;
    const auto add = [&](const char* usdaGroup, const char* code) {
        if (!added.insert(code).second) {
            return; // a code of several groups, listed with the first
        }
        FoodCategory category{usdaGroup, code, {}};
        std::vector<std::pair<std::size_t, std::string>> ranked;
        for (const auto& [unit, count] : foodsWithUnit[code]) {
            // A measure few of its foods have would leave its place empty for the others.
            if (unit != kOunce && unit != kHundredGrams && count * 20 >= foods[code]) {
                ranked.emplace_back(count, unit);
            }
        }
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        std::vector<std::string> chosen;
        for (std::size_t i = 0; i < ranked.size() && chosen.size() < 4; ++i) {
            chosen.push_back(ranked[i].second);
        }
        chosen.push_back(kOunce);
        if (chosen.size() < category.portions.size()) {
            chosen.push_back(kHundredGrams);
        }
        std::copy(chosen.begin(), chosen.end(), category.portions.begin());
        categories.push_back(std::move(category));
    };
    for (const GroupCode& g : kGroups) {
        add(g.usdaGroup, g.code);
        for (const GroupPart& part : kParts) {
            if (std::string(part.usdaGroup) == g.usdaGroup) {
                add(part.usdaGroup, part.code);
            }
        }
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
