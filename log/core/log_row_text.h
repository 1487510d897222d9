#pragma once

#include "log/core/log_record.h"

#include <cstdint>
#include <string>
#include <string_view>

// The seven tab-separated columns of a log row: date (days only, else blanks), name, grams,
// protein, kcal, share of energy from fat, vitae.
std::string LogRowText(std::string_view dateText, std::string_view name, int16_t grams,
                       double protein, int16_t kcal, int16_t fatPercent, std::string_view vitae);

// The row of a record; column 6 is its FatEnergyPercent. dateText is the date text for a day
// row and empty for every other row.
std::string LogRowText(const LogRecord& record, std::string_view dateText);

// The row of a day just added by date: its date, an empty name, zero values and its RDA text
// in the last column.
std::string NewDayRowText(std::string_view dateText, std::string_view rdaText);
