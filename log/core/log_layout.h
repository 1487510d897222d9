#pragma once

#include "zeba_engine.h"

#include <cstdint>

// The fields of a food log table, in the order the log reads them by number; LogRecord holds
// one record of it in memory.
inline constexpr DbiFieldSpec kLogFields[] = {
    {"FDateTime", ZDB_FLD_TIMESTAMP, 0}, // primary key
    {"Level", ZDB_FLD_INT16, 0},         {"Name", ZDB_FLD_TEXT, 40},   {"Grams", ZDB_FLD_INT16, 0},
    {"Kcal", ZDB_FLD_INT16, 0},          {"Fat", ZDB_FLD_DOUBLE, 0},   {"Carb", ZDB_FLD_DOUBLE, 0},
    {"Protein", ZDB_FLD_DOUBLE, 0},      {"Vitae", ZDB_FLD_TEXT, 255},
};
inline constexpr uint16_t kLogFieldCount = sizeof kLogFields / sizeof kLogFields[0];
inline constexpr uint16_t kLogKeyFields = 1;
