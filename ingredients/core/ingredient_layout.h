#pragma once

#include "zeba_engine.h"

#include <cstdint>

// The fields of the ingredient table, in the order the grid reads them by number; IngRec
// holds one record of it in memory.
inline constexpr DbiFieldSpec kIngredientFields[] = {
    {"Name", ZDB_FLD_TEXT, 40},   {"Category", ZDB_FLD_TEXT, 7},       {"Fat", ZDB_FLD_DOUBLE, 0},
    {"Carb", ZDB_FLD_DOUBLE, 0},  {"Protein", ZDB_FLD_DOUBLE, 0},      {"Vitae", ZDB_FLD_TEXT, 255},
    {"PQList", ZDB_FLD_TEXT, 49}, {"PencePerKcal", ZDB_FLD_DOUBLE, 0},
};
inline constexpr uint16_t kIngredientFieldCount =
    sizeof kIngredientFields / sizeof kIngredientFields[0];
inline constexpr uint16_t kIngredientKeyFields = 1;
