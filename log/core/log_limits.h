#pragma once

#include "ingredients/core/ing_rec.h"
#include "log/core/log_record.h"
#include "log/core/vitae_sums.h"
#include "zeba_engine.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the table's fields can hold, checked before anything is written.

inline constexpr int kInt16Limit = 32767;

inline bool FitsInt16(long long value) {
    return value >= -32768 && value <= kInt16Limit;
}

// The least and the most grams a new entry may be given.
inline constexpr int kMinGramsEaten = 1;
inline constexpr int kMaxGramsEaten = kInt16Limit;

// The grams of a quantity the user typed: a whole number from kMinGramsEaten to
// kMaxGramsEaten, blanks around it allowed; none for anything else (empty, "abc", "12.5",
// "0", "-5", "40000").
std::optional<int16_t> ParseGramsEaten(std::string_view text);

// The energy of grams of an ingredient before it is cut to a whole 16-bit number.
double EntryKcalExact(const IngRec& ingredient, long grams);

// The unit ("g" or "kcal") of an ancestor's 16-bit total that adding or subtracting the entry
// would carry past what the field holds; empty when both fit.
std::string_view AncestorOverflow(const LogRecord& ancestor, const LogRecord& entry,
                                  VitaeMode mode);

// Nutrient totals that adding and then subtracting the same amounts leave a rounding error
// away from zero are made zero, so an emptied total shows and stores 0, not -0 g or 100 % fat.
void ClearResidues(LogRecord& record);

// Whether a table's fields are those of a log, each of the type and text size the record
// reads it into: a log whose first field is "FDateTime" but whose other fields differ would
// otherwise be read into buffers it does not fit. The vitae field may be as narrow as the
// logs made before (255 characters) and as wide as the record's.
bool FitsLogLayout(std::span<const DbiFieldDesc> fields, uint16_t keyFieldCount);

// The fields of a log made from another one (a new log, an import, the wide copy of a log made
// before): the same names, kinds and sizes, except that the vitae field is at least as wide as
// the record's, so that no total of the new log ever drops a code.
void WidenLogFields(std::vector<DbiFieldDesc>& fields);

// The field list a new table is made with, from these fields; the names point into them.
std::vector<DbiFieldSpec> SpecsOfFields(std::span<const DbiFieldDesc> fields);

// The name of the wide copy of a log beside it: "/d/FEATEN.DB" gives "/d/FEATEN-WIDE.DB".
std::string WideLogName(std::string_view fullName);
