#pragma once

#include "log/core/entry_values.h"
#include "log/core/log_record.h"
#include "log/core/rda_text.h"
#include "log/core/vitae_sums.h"

#include <cstddef>
#include <string>
#include <string_view>

// The change to one ancestor (heading or day) of an added or removed entry.
struct AncestorUpdate {
    std::string rowText;
    DroppedVitae droppedVitae;
};

// Adds the entry's values to an ancestor's record, or subtracts them: the nutrients as
// doubles, kcal and grams as wrapping 16-bit integers, the vitae merged. A day (level 0)
// gets the RDA text of its new kcal against targetKcal as its name. Gives the ancestor's new
// row text, with dateText in column 1 for a day and blanks otherwise. The merged vitae are cut
// to vitaeLimit characters, the open log's field.
AncestorUpdate UpdateAncestor(LogRecord& ancestor, const LogRecord& entry, VitaeMode mode,
                              std::string_view dateText, int16_t targetKcal,
                              std::size_t vitaeLimit = kLogVitaeSize);
