#pragma once

#include "tools/make_ingredients/food_categories.h"
#include "tools/make_ingredients/usda_source.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zeba::data {

// The grams of one portion as the portion list holds them: one decimal (two below 1 g),
// trailing zeros dropped, at most 6 characters so that the log's quantity field reads all of
// it; the empty text when the amount does not fit or is not positive.
std::string FormatGrams(double grams);

// The portions a food can be given, as grams of one unit each.
struct FoodPortions {
    std::map<std::string, double> grams;
    std::set<std::string> own; // the units of the food's own measures (not derived)
};

// A food's portions: the first of its measures in each unit that has a weight (in WEIGHT.txt
// order); every other volume (CUP, TBSP, TSP, FL OZ, ...) from its first volume, as a cup
// holds 16 tablespoons; and OZ, LB and 100G by weight.
FoodPortions PortionsOf(const UsdaFood& food, const std::vector<const UsdaMeasure*>& measures);

// The least a portion weighs: a log entry holds whole grams.
inline constexpr double kPortionMin = 1.0;

// The portion list text of a food: the grams of one unit of each of its category's five
// measures, each followed by " ,", so that a missing portion is a single blank and keeps its
// place; a portion under 1 g leaves its place empty.
std::string PortionListText(const FoodCategory& category, const FoodPortions& portions);

} // namespace zeba::data
