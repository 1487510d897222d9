#pragma once

#include "ingredients/core/ing_rec.h"
#include "log/core/log_record.h"
#include "log/core/vitae_sums.h"

#include <cstdint>

// A food entry's own values per gram, for changing its quantity when the food it came from
// has since been edited or deleted.

// The food an entry of more than 0 g was made from, as far as the entry tells: its name and
// its protein, carbohydrate and fat per 100 g. The vitae are left empty: they are scaled from
// the entry's own text, which is kept to two decimals of the eaten amount.
IngRec FoodOfEntry(const LogRecord& entry);

// The entry with grams eaten instead of its own (which must be above 0): the values computed
// as adding grams of its food computes them, the vitae scaled from its own. The key, level and
// name stay.
LogRecord ChangedEntry(const LogRecord& entry, int16_t grams, DroppedVitae& dropped);

// The energy of grams of the entry's food before it is cut to a whole 16-bit number.
double ChangedEntryKcalExact(const LogRecord& entry, long grams);
