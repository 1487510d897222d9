#pragma once

#include "ingredients/core/ing_rec.h"
#include "log/core/log_record.h"
#include "log/core/vitae_sums.h"

#include <cstdint>

// The values of a food entry of grams eaten of an ingredient: grams, kcal, fat, carb,
// protein and vitae of entry. Other fields of entry are left alone.
DroppedVitae EntryValues(const IngRec& ingredient, int16_t grams, LogRecord& entry);

// The whole-number share of energy from fat of a row's own grams; a row's alcohol is the ALC
// item of its vitae text.
int16_t FatEnergyPercent(const LogRecord& record);
int16_t FatEnergyPercent(double fat, double carb, double protein, double alcohol = 0);
