#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class VitaeMode { Add, Subtract };

// Codes of vitae items that did not fit into a record's vitae field. A text
// that would be longer keeps its leading items whole and drops the trailing ones, and the
// caller is told which, so that no amount disappears without the user being told.
using DroppedVitae = std::vector<std::string>;

// An ingredient's vitae text for grams eaten: every amount times grams / 100, written with
// two decimals; items that come to 0.00 are dropped, and no grams give the empty text.
std::string ScaleVitae(std::string_view vitae, int16_t grams);

// Adds an entry's vitae text to a total, or subtracts it. A code of the total is matched in
// the entry only where an item starts, so "A" never takes the amount of "CA".
void MergeVitae(std::string& total, std::string_view entry, VitaeMode mode);

// Cuts a vitae text to at most limit characters by dropping whole items from its end, and
// gives their codes.
DroppedVitae FitVitae(std::string& text, std::size_t limit);
