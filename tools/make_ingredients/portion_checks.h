#pragma once

#include "tools/make_ingredients/food_categories.h"
#include "tools/make_ingredients/usda_source.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zeba::data {

// A food's portions as a user reads them: its category and the grams of each of the
// category's units that the food has, in the category's order.
struct NamedPortions {
    std::string category;
    std::vector<std::pair<std::string, double>> grams;
};

// The portions of a food's portion list text under its category's units.
NamedPortions NamePortions(const FoodCategory& category, const std::string& pqList);

// As one line reads them: "BUTTER: TBSP 14.2, CUP 227, OZ 28.4".
std::string PortionsText(const NamedPortions& portions);

// The reverse of PortionsText; throws SourceError naming `where` for a text that is none.
NamedPortions ReadPortionsText(const std::string& text, const std::string& where);

// What a food's portions offer that its own measures say is not so, counted in foods for the
// generator's summary and checked by the tests.
struct PortionFaults {
    std::size_t solidByLiquidVolume = 0; // a fluid ounce or quart of butter, a powder
    std::size_t otherState = 0;          // a volume from "cup, whipped" where a plain one is
    std::size_t sizedForPlain = 0;       // "slice, large" where a plain slice is
    std::size_t notTheMedium = 0;        // the smallest or largest of several as MEDIUM
    std::size_t wholeMissed = 0;         // a whole by its size in the source, offered none
    std::size_t yieldForPart = 0;        // a bird's part by what a pound gives, not the part
};

PortionFaults& operator+=(PortionFaults& sum, const PortionFaults& one);

// The faults of one food's portions.
PortionFaults FindPortionFaults(const UsdaFood& food,
                                const std::vector<const UsdaMeasure*>& measures,
                                const NamedPortions& portions);

// One line of the list of foods whose portions the reworked portion rules changed, kept beside
// the generator: food number, the portions before and after, as PortionsText writes them.
struct ReportionedFood {
    std::string ndb;
    std::string before;
    std::string after;
};

// Reads the list: "food number<TAB>name<TAB>before<TAB>after" a line, "#" lines are remarks.
// Throws SourceError naming the file and line for a line without its four fields.
std::vector<ReportionedFood> ReadReportionedFoods(const std::string& path);

} // namespace zeba::data
