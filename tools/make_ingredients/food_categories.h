#pragma once

#include "tools/make_ingredients/usda_source.h"

#include <array>
#include <string>
#include <vector>

namespace zeba::data {

// One shipped category: a USDA food group, or the part of one whose foods are measured
// alike, under a short code, with the five household measures that name its foods' portion
// sizes. Empty measures come last, so that a reader that skips empty pieces still finds the
// others in place.
struct FoodCategory {
    std::string usdaGroup;               // FdGrp_Cd
    std::string code;                    // at most 7 upper-case characters
    std::array<std::string, 5> portions; // each at most 6 upper-case characters
};

// Units that every food has, by its weight alone.
inline constexpr const char* kOunce = "OZ";
inline constexpr const char* kPound = "LB";
inline constexpr const char* kHundredGrams = "100G";
// One whole of a bird's part (a thigh, a half breast) of a food that is that part.
inline constexpr const char* kBirdPiece = "PIECE";
// What one pound of the raw meat or bird gives.
inline constexpr const char* kPoundRaw = "LB RAW";

// The category code of a food: its food group's, or that of the part of the group its
// description belongs to ("Apple juice, canned" is JUICE, not FRUIT); the empty text for a
// group not known.
std::string CategoryCodeOf(const UsdaFood& food);

// Whether a word of the food's long description is `word` (lower case), singular or plural
// alike ("potatoes" names "potato").
bool FoodNamesWord(const UsdaFood& food, const std::string& word);

// The household measure that a WEIGHT.txt description counts in, as a portion description
// of at most 6 upper-case characters ("cup, chopped" is CUP, "fl oz" FL OZ, "packet" PKG), or
// the empty text when the description names no unit of its own ("8 oz container").
std::string MeasureUnit(const std::string& description);

// The same for a measure of `food`: in the categories of fruit, vegetables and breads a
// measure named by the food itself ("fruit" of apples, "potato large" of potatoes, "bagel" of
// bagels) is one whole, by the size it names or else MEDIUM.
std::string MeasureUnit(const std::string& description, const UsdaFood& food);

// Every category in a fixed order with its five measures: the measures of the data that the
// most of its foods have (each at least 5 % of them, ties by name), then OZ, then 100G where
// a place is left. Throws SourceError for a food of a group that has no code.
std::vector<FoodCategory> ChooseCategories(const UsdaRelease& release);

// The FCATS.LST line of a category: code and the five descriptions, separated by commas.
std::string CategoryLine(const FoodCategory& category);

} // namespace zeba::data
