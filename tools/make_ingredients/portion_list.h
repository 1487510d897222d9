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

// How far a measure of `unit` is from the plain one the unit names: 0 for the plain one
// ("slice", "cup, fluid" of a fluid cream), 1 for one of another state ("cup, whipped",
// "slice, crust not eaten") or a whole by no size where the unit is a size, 2 or 3 for one of a
// size the unit does not name ("slice, large").
int MeasureMismatch(const std::string& description, const std::string& unit, const UsdaFood& food);

// Whether the unit is a volume that only a liquid is measured by (FL OZ, QUART, PINT, LITER,
// ML).
bool IsLiquidVolume(const std::string& unit);

// Millilitres of a volume unit, 0 for a unit that is none.
double Millilitres(const std::string& unit);

// Whether the food is a liquid: one of its measures is of a liquid ("fl oz", "quart", "cup,
// fluid"), or its description says so ("fluid", "juice", "broth", "sauce") and not that it is
// dry or a powder, unless prepared.
bool IsLiquid(const UsdaFood& food, const std::vector<const UsdaMeasure*>& measures);

// A food's portions: in each unit, of its measures that have a weight the one closest to the
// plain one the unit names (the first in WEIGHT.txt order of those alike; of three or more
// wholes by no size, the middle one by weight as MEDIUM); every other volume (CUP, TBSP, TSP,
// ...) from its plainest volume, the cup before others, as a cup holds 16 tablespoons, but a
// volume only a liquid is measured by only for a liquid; a part of a bird by the part, not by
// what a pound of the bird gives of it; and OZ, LB and 100G by weight.
FoodPortions PortionsOf(const UsdaFood& food, const std::vector<const UsdaMeasure*>& measures);

// The least a portion weighs: a log entry holds whole grams.
inline constexpr double kPortionMin = 1.0;

// The portion list text of a food: the grams of one unit of each of its category's five
// measures, each followed by " ,", so that a missing portion is a single blank and keeps its
// place; a portion under 1 g leaves its place empty.
std::string PortionListText(const FoodCategory& category, const FoodPortions& portions);

} // namespace zeba::data
