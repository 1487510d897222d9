#pragma once

#include "tools/make_ingredients/shipped_data.h"

#include <filesystem>
#include <vector>

namespace zeba::data {

// Creates the ingredient table at `path` through the engine, holding `ingredients`, Name its
// primary key. The table is made under a temporary name and renamed into place only when
// complete; on failure it throws OutputError and leaves any older table untouched.
void WriteIngredientTable(const std::filesystem::path& path,
                          const std::vector<Ingredient>& ingredients);

} // namespace zeba::data
