#pragma once

#include "nutrients/core/nutrient_panel.h"
#include "zeba_engine.h"

#include <cstddef>
#include <string>
#include <vector>

struct DailyExport {
    bool ok = false;
    std::size_t days = 0;
    std::string error; // in the program's words, when not ok
};

// Writes the day records of the log (its file name) as the daily nutrients CSV file, whole or
// not at all, through a read-only cursor of its own.
DailyExport ExportDailyNutrientsCsv(hDBIDb database, const std::string& log,
                                    const std::vector<VitaeCode>& codes,
                                    const std::string& csvFile);
