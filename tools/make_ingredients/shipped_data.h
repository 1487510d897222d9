#pragma once

#include "tools/make_ingredients/portion_checks.h"
#include "tools/make_ingredients/usda_source.h"

#include <string>
#include <vector>

namespace zeba::data {

// One record of the shipped ingredient table, field by field.
struct Ingredient {
    std::string name;     // at most 40 characters, unique
    std::string category; // a code of FCATS.LST
    double fat = 0;       // g per 100 g
    double carb = 0;
    double protein = 0;
    std::string vitae;  // at most 255 characters
    std::string pqList; // at most 49 characters
    double pencePerKcal = 0;
};

// Everything the build ships from the release: the ingredient records in food number
// order, and the lines of FCATS.LST and FVITS.LST.
struct ShippedData {
    std::vector<Ingredient> ingredients;
    std::vector<std::string> categoryLines;
    std::vector<std::string> vitaminLines;
    std::vector<NamedPortions> portions; // of each ingredient, as a user reads them

    // How often the rules had to give way, for the generator's summary.
    std::size_t namesShortened = 0;
    std::size_t namesNumbered = 0; // ended in "#2", "#3", ...
    std::size_t vitaeCut = 0;      // lost their last codes for want of room
    std::size_t withoutPortions = 0;
    std::size_t portionsFilled = 0;       // over all foods, of their five places
    std::size_t portionsUnderOneGram = 0; // left empty, as an entry holds whole grams
};

ShippedData BuildShippedData(const UsdaRelease& release);

// The portions of a portion list text that weigh under 1 g.
std::size_t PortionsUnderOneGram(const std::string& pqList);

} // namespace zeba::data
