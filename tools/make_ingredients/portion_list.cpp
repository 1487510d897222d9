#include "tools/make_ingredients/portion_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace zeba::data {

namespace {

// Millilitres of each volume, US measures.
const std::pair<const char*, double> kVolumes[] = {
    {"CUP", 236.588},   {"FL OZ", 29.5735}, {"TBSP", 14.7868}, {"TSP", 4.92892},
    {"QUART", 946.353}, {"PINT", 473.176},  {"LITER", 1000},   {"ML", 1},
};

// Sizes a measure can name besides the plain one ("regular", "medium").
const std::set<std::string> kOtherSizes = {"small", "large",  "thin",       "thick",
                                           "mini",  "jumbo",  "miniature",  "extra",
                                           "big",   "little", "snack-size", "very"};

// The size words of each size unit.
const std::map<std::string, std::set<std::string>> kSizeWords = {
    {"SMALL", {"small"}},           {"MEDIUM", {"medium"}},         {"LARGE", {"large"}},
    {"XLARGE", {"extra", "large"}}, {"XSMALL", {"extra", "small"}}, {"MINI", {"mini", "miniature"}},
    {"JUMBO", {"jumbo"}},
};

// Words that leave a measure plain.
const std::set<std::string> kPlainWords = {
    "regular", "medium", "nlea",  "serving", "of",    "or",   "and",   "a",      "an",   "each",
    "fl",      "oz",     "fluid", "ounce",   "cubic", "inch", "whole", "yields", "yield"};

// Of a measure, the words of state a liquid has.
const std::set<std::string> kLiquidMeasureWords = {
    "fl", "fluid", "quart", "quarts", "pint", "pints", "liter", "liters", "litre", "ml", "gallon"};

// Of a description, the words that say a food is a liquid, and those that say it is not.
const std::set<std::string> kLiquidWords = {
    "fluid",  "liquid",   "juice",     "juices", "nectar", "nectars", "drink",
    "drinks", "beverage", "beverages", "broth",  "soup",   "soups",   "chowder",
    "bisque", "gravy",    "gravies",   "sauce",  "sauces", "syrup",   "syrups"};
// A dry mix prepared with water or milk is a liquid again.
const std::set<std::string> kPreparedWords = {"prepared", "reconstituted"};
const std::set<std::string> kDryWords = {"dry",      "dried",    "powder",     "powdered",
                                         "crystals", "granules", "dehydrated", "solid"};

std::vector<std::string> LowerWords(const std::string& text) {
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

// A measure's description without its remarks in parentheses ("cup, fluid (yields 2 cups
// whipped)" is a cup of the fluid cream).
std::string WithoutRemarks(const std::string& description) {
    std::string text;
    int depth = 0;
    for (char c : description) {
        depth += c == '(' ? 1 : 0;
        if (depth == 0) {
            text += c;
        }
        depth -= c == ')' && depth > 0 ? 1 : 0;
    }
    return text;
}

} // namespace

double Millilitres(const std::string& unit) {
    for (const auto& [volume, millilitres] : kVolumes) {
        if (unit == volume) {
            return millilitres;
        }
    }
    return 0;
}

bool IsLiquidVolume(const std::string& unit) {
    return Millilitres(unit) > 0 && unit != "CUP" && unit != "TBSP" && unit != "TSP";
}

int MeasureMismatch(const std::string& description, const std::string& unit, const UsdaFood& food) {
    const auto sized = kSizeWords.find(unit);
    // A word of the food's name is its plain state ("cup, fluid" of fluid cream), but not one
    // of a remark on what else it includes ("saltines (includes oyster, soda, soup)").
    UsdaFood plainFood = food;
    plainFood.longDesc = WithoutRemarks(food.longDesc);
    const std::vector<std::string> words = LowerWords(WithoutRemarks(description));
    bool otherSize = false;
    bool otherState = false;
    bool namesItsSize = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (sized != kSizeWords.end() && sized->second.contains(word)) {
            namesItsSize = true;
        } else if (kOtherSizes.contains(word)) {
            otherSize = true;
        } else if (i > 0 && !kPlainWords.contains(word) &&
                   std::none_of(
                       word.begin(), word.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
                   !FoodNamesWord(plainFood, word)) {
            otherState = true; // the first word is the unit's own
        }
    }
    return (otherSize ? 2 : 0) + (otherState ? 1 : 0) +
           (sized != kSizeWords.end() && !namesItsSize ? 1 : 0);
}

bool IsLiquid(const UsdaFood& food, const std::vector<const UsdaMeasure*>& measures) {
    for (const UsdaMeasure* m : measures) {
        for (const std::string& word : LowerWords(m->description)) {
            if (kLiquidMeasureWords.contains(word)) {
                return true;
            }
        }
    }
    const std::vector<std::string> words = LowerWords(food.longDesc);
    const auto any = [&](const std::set<std::string>& set) {
        return std::any_of(words.begin(), words.end(),
                           [&](const std::string& w) { return set.contains(w); });
    };
    return (!any(kDryWords) || any(kPreparedWords)) && any(kLiquidWords);
}

std::string FormatGrams(double grams) {
    if (!(grams > 0) || !std::isfinite(grams)) {
        return {};
    }
    char text[32];
    for (int decimals = grams < 1 ? 2 : 1; decimals >= 0; --decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, grams);
        std::string result = text;
        if (result.find('.') != std::string::npos) {
            while (result.back() == '0') {
                result.pop_back();
            }
            if (result.back() == '.') {
                result.pop_back();
            }
        }
        if (result.size() <= 6 && result != "0") {
            return result;
        }
    }
    return {};
}

FoodPortions PortionsOf(const UsdaFood& food, const std::vector<const UsdaMeasure*>& measures) {
    struct Candidate {
        double grams;
        int mismatch;
    };
    // unit -> its measures with a weight, in WEIGHT.txt order; units in the order first met
    std::map<std::string, std::vector<Candidate>> candidates;
    std::vector<std::string> units;
    for (const UsdaMeasure* m : measures) {
        const std::string unit = MeasureUnit(m->description, food);
        // A bird's half breast or half back is the piece it is sold and eaten as.
        const double grams = m->grams / (unit == kBirdPiece ? std::max(1.0, m->amount) : m->amount);
        if (unit.empty() || FormatGrams(grams).empty()) {
            continue;
        }
        if (!candidates.contains(unit)) {
            units.push_back(unit);
        }
        candidates[unit].push_back({grams, MeasureMismatch(m->description, unit, food)});
    }
    FoodPortions portions;
    for (const std::string& unit : units) {
        const std::vector<Candidate>& all = candidates.at(unit);
        int best = all.front().mismatch;
        for (const Candidate& c : all) {
            best = std::min(best, c.mismatch);
        }
        std::vector<double> closest;
        for (const Candidate& c : all) {
            if (c.mismatch == best) {
                closest.push_back(c.grams);
            }
        }
        double grams = closest.front();
        // Three or more wholes by no size (bagels of 3", 3-1/2", 4" and 4-1/2"): the middle
        // one is the medium one.
        if (unit == "MEDIUM" && best > 0 && closest.size() >= 3) {
            std::sort(closest.begin(), closest.end());
            grams = closest[closest.size() / 2];
        }
        portions.own.insert(unit);
        portions.grams[unit] = grams;
    }
    // A part of a bird is offered by the part: what a pound of the bird gives of it is none.
    if (portions.own.contains(kBirdPiece) && portions.own.erase(kPoundRaw) > 0) {
        portions.grams.erase(kPoundRaw);
    }
    // One volume of the food tells the others: its plainest, the cup (the measure most often
    // weighed) before others, so that a cup of whipped cream does not give the fluid one.
    std::string base;
    int baseMismatch = 0;
    for (const std::string& unit : units) {
        if (Millilitres(unit) == 0) {
            continue;
        }
        int mismatch = candidates.at(unit).front().mismatch;
        for (const Candidate& c : candidates.at(unit)) {
            mismatch = std::min(mismatch, c.mismatch);
        }
        if (base.empty() || mismatch < baseMismatch ||
            (mismatch == baseMismatch && unit == "CUP")) {
            base = unit;
            baseMismatch = mismatch;
        }
    }
    if (!base.empty()) {
        const bool liquid = IsLiquid(food, measures);
        const double perMillilitre = portions.grams.at(base) / Millilitres(base);
        for (const auto& [volume, millilitres] : kVolumes) {
            // A fluid ounce or a quart of butter or of a powder is no measure anyone takes.
            if (liquid || !IsLiquidVolume(volume)) {
                portions.grams.emplace(volume, perMillilitre * millilitres);
            }
        }
    }
    portions.grams[kOunce] = 28.35;
    portions.grams[kPound] = 453.6;
    portions.grams[kHundredGrams] = 100;
    return portions;
}

std::string PortionListText(const FoodCategory& category, const FoodPortions& portions) {
    std::string text;
    for (const std::string& unit : category.portions) {
        // An entry holds whole grams: a teaspoon of a dried herb would enter as 0 g.
        if (const auto found = portions.grams.find(unit);
            found != portions.grams.end() && found->second >= kPortionMin) {
            text += FormatGrams(found->second);
        }
        text += " ,";
    }
    return text;
}

} // namespace zeba::data
