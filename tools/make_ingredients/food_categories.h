#pragma once

#include "tools/make_ingredients/usda_source.h"

#include <array>
#include <string>
#include <vector>

namespace zeba::data {

// One shipped category: a USDA food group under a short code, with the five household
// measures that name its foods' portion sizes. Empty measures come last, so that a reader
// that skips empty pieces still finds the others in place.
struct FoodCategory {
    std::string usdaGroup;               // FdGrp_Cd
    std::string code;                    // at most 7 upper-case characters
    std::array<std::string, 5> portions; // each at most 6 upper-case characters
};

// The category code of a USDA food group, or the empty text for a group not known.
std::string CategoryCodeOf(const std::string& usdaGroup);

// The household measure that a WEIGHT.txt description counts in, as a portion description
// of at most 6 upper-case characters ("cup, chopped" is CUP, "fl oz" FL OZ), or the empty text
// when the description names no unit of its own ("8 oz container").
std::string MeasureUnit(const std::string& description);

// Every known food group in a fixed order with the five measures that the most of its foods
// have (ties by name). Throws SourceError for a food of a group that has no code.
std::vector<FoodCategory> ChooseCategories(const UsdaRelease& release);

// The FCATS.LST line of a category: code and the five descriptions, separated by commas.
std::string CategoryLine(const FoodCategory& category);

} // namespace zeba::data
