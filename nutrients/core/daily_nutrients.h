#pragma once

#include "log/core/log_record.h"
#include "nutrients/core/nutrient_panel.h"

#include <string>
#include <vector>

// "Export Daily Nutrients": a CSV file (RFC 4180, UTF-8) with a header row and one row per
// day: the date, kcal, protein, carbohydrate and fat, then a column per code of FVITS.LST, each
// header with its unit ("Iron (MG)"). Numbers are written as the other exports write them, so
// that they read back as the same values; a code the day has none of is 0.

// The header row, with its line end.
std::string DailyNutrientsHeader(const std::vector<VitaeCode>& codes);
// The row of a day record, with its line end.
std::string DailyNutrientsRow(const LogRecord& day, const std::vector<VitaeCode>& codes);
