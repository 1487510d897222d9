#pragma once

#include "ingredients/core/ing_rec.h"
#include "log/core/log_record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class VitaeMode { Add, Subtract };

// Codes of vitae items that did not fit into a record's 255-character vitae field. A text
// that would be longer keeps its leading items whole and drops the trailing ones, and the
// caller is told which, so that no amount disappears without the user being told.
using DroppedVitae = std::vector<std::string>;

// The values of a food entry of grams eaten of an ingredient: grams, kcal, fat, carb,
// protein and vitae of entry. Other fields of entry are left alone.
DroppedVitae EntryValues(const IngRec& ingredient, int16_t grams, LogRecord& entry);

// The whole-number share of energy from fat of a row's own grams.
int16_t FatEnergyPercent(const LogRecord& record);
int16_t FatEnergyPercent(double fat, double carb, double protein);

// An ingredient's vitae text for grams eaten: every amount times grams / 100, written with
// two decimals; items that come to 0.00 are dropped, and no grams give the empty text.
std::string ScaleVitae(std::string_view vitae, int16_t grams);

// Adds an entry's vitae text to a total, or subtracts it. A code of the total is matched in
// the entry only where an item starts, so "A" never takes the amount of "CA".
void MergeVitae(std::string& total, std::string_view entry, VitaeMode mode);

// Cuts a vitae text to at most limit characters by dropping whole items from its end, and
// gives their codes.
DroppedVitae FitVitae(std::string& text, std::size_t limit);

// "RDA under by %dkc" or "RDA over by %dkc" for a day's kcal against a target; exactly on
// target is over by 0.
std::string RdaText(int16_t kcal, int16_t targetKcal);
// The same against the shared RDA profile's target.
std::string RdaText(int16_t kcal);

// The change to one ancestor (heading or day) of an added or removed entry.
struct AncestorUpdate {
    std::string rowText;
    DroppedVitae droppedVitae;
};

// Adds the entry's values to an ancestor's record, or subtracts them: the nutrients as
// doubles, kcal and grams as wrapping 16-bit integers, the vitae merged. A day (level 0)
// gets the RDA text of its new kcal against targetKcal as its name. Gives the ancestor's new
// row text, with dateText in column 1 for a day and blanks otherwise.
AncestorUpdate UpdateAncestor(LogRecord& ancestor, const LogRecord& entry, VitaeMode mode,
                              std::string_view dateText, int16_t targetKcal);
