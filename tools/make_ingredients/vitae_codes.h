#pragma once

#include "tools/make_ingredients/usda_source.h"

#include <optional>
#include <string>
#include <vector>

namespace zeba::data {

// One vitamin, mineral or other code of FVITS.LST and the ABBREV.txt field it is taken from.
struct VitaminCode {
    const char* code;        // at most 4 characters: the details dialog keeps four
    const char* description; // at most 19 characters, no comma
    const char* unit;        // at most 6 upper-case characters
    int abbrevField;         // from 1, or kAlcoholByDifference
    bool milliToMicro;       // the source gives mg, shipped in micrograms
};

// The field of alcohol, which ABBREV.txt has not: see AlcoholText.
inline constexpr int kAlcoholByDifference = 0;

// Every code, in priority order: when a food's vitae text would grow beyond its 255
// characters, the codes at the end are left out first. No code is the end of another, so a
// search for a code followed by a blank never finds a different one.
const std::vector<VitaminCode>& VitaminCodes();

// The FVITS.LST line of a code: code, description and unit separated by commas.
std::string VitaminLine(const VitaminCode& code);

// An amount as the vitae text holds it: the source's text, with the decimal point moved three
// places for micrograms, in at most 6 characters (trailing fraction zeros are dropped and
// then decimals rounded away only when it would be longer). The empty text for a missing or
// zero amount; no value when even the whole number needs more than 6 characters.
std::optional<std::string> AmountText(const std::string& source, bool milliToMicro);

// The vitae text of a food: "code amount," for each non-zero amount, in priority order, up
// to 255 characters; `cut`, when given, tells whether codes were left out for want of room.
// Throws SourceError for an amount that cannot be written in 6 characters.
std::string VitaeText(const UsdaFood& food, bool* cut = nullptr);

constexpr std::size_t kVitaeTextMax = 255;

} // namespace zeba::data
