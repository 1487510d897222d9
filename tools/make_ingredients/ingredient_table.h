#pragma once

#include "tools/make_ingredients/shipped_data.h"

#include <filesystem>
#include <vector>

namespace zeba::data {

// The ingredient table's fields in their stored order; the program reads them by number.
enum IngredientField : unsigned short {
    kFieldName = 1,
    kFieldCategory,
    kFieldFat,
    kFieldCarb,
    kFieldProtein,
    kFieldVitae,
    kFieldPQList,
    kFieldPencePerKcal,
};

// Creates the ingredient table at `path` through the engine, holding `ingredients`, Name its
// primary key. The table is made under a temporary name and renamed into place only when
// complete; on failure it throws OutputError and leaves any older table untouched.
void WriteIngredientTable(const std::filesystem::path& path,
                          const std::vector<Ingredient>& ingredients);

} // namespace zeba::data
