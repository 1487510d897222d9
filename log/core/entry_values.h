#pragma once

#include "ingredients/core/ing_rec.h"
#include "log/core/log_record.h"
#include "log/core/vitae_sums.h"

#include <cstddef>
#include <cstdint>

// The values of a food entry of grams eaten of an ingredient: grams, kcal, fat, carb,
// protein and vitae of entry, the vitae cut to vitaeLimit characters (the open log's field).
// Other fields of entry are left alone.
DroppedVitae EntryValues(const IngRec& ingredient, int16_t grams, LogRecord& entry,
                         std::size_t vitaeLimit = kLogVitaeSize);

// The whole-number share of energy from fat of a row's own grams; a row's alcohol is the ALC
// item of its vitae text.
int16_t FatEnergyPercent(const LogRecord& record);
int16_t FatEnergyPercent(double fat, double carb, double protein, double alcohol = 0);
