#pragma once

#include "tools/make_ingredients/food_categories.h"
#include "tools/make_ingredients/usda_source.h"

#include <string>
#include <vector>

namespace zeba::data {

// The grams of one portion as the portion list holds them: one decimal (two below 1 g),
// trailing zeros dropped, at most 6 characters so that the log's quantity field reads all of
// it; the empty text when the amount does not fit or is not positive.
std::string FormatGrams(double grams);

// The portion list text of a food: for each of its category's five measures the grams of one
// unit (from the food's first measure of that unit with a weight, in WEIGHT.txt order), each
// followed by " ,", so that a missing portion is a single blank and keeps its place.
std::string PortionListText(const FoodCategory& category,
                            const std::vector<const UsdaMeasure*>& foodMeasures);

} // namespace zeba::data
