/*
 * Builds a food's vitae text, a run of "code amount," entries, from a fixed table of codes and the
 * food's ABBREV.txt row. VitaeText walks the table in order, so a row's place decides what
 * survives when room runs out. Each amount passes through AmountText, which works on the source's
 * digits as text and turns to floating point only to round. VitaminLine writes the list line of a
 * row from the same table type.
 */
#include "tools/make_ingredients/vitae_codes.h"

#include <charconv>
#include <cstdio>

namespace zeba::data {

namespace {

constexpr std::size_t kAmountMax = 6;

// Touches only text with a decimal point, so the zeros of "120" stay. "54.00" becomes "54": the
// point itself ends the loop before any whole digit is reached.
std::string StripFractionZeros(std::string text) {
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text.empty() ? "0" : text;
}

// "0.051" mg is "51" micrograms: the digits stay as the source has them.
std::string MilliToMicro(const std::string& text) {
    const std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Three decimals must exist before they can cross the point: "1.5" is padded to "1.500" and
    // gives "1500".
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    whole += fraction.substr(0, 3);
    fraction.erase(0, 3);
    // Drops leading zeros but keeps the last digit: when every digit is 0 the search gives npos,
    // size - 1 is taken instead, and "0" remains.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    return StripFractionZeros(fraction.empty() ? whole : whole + "." + fraction);
}

} // namespace

// A row with milliToMicro set carries the unit UG, since its amount is moved three places: copper
// of "0.051" mg goes out as "51". The table is built on the first call, and the reference stays
// good for the rest of the program.
const std::vector<VitaminCode>& VitaminCodes() {
    // Minerals, then vitamins, then the fats, fibre and the rest: what a diary is most often
    // kept for comes first.
    static const std::vector<VitaminCode> codes = {
        // First, so that no food's text and no entry's loses it: it counts to the energy.
        {"ALC", "Alcohol", "G", kAlcoholByDifference, false},
        {"CA", "Calcium", "MG", 11, false},
        {"FE", "Iron", "MG", 12, false},
        {"MG", "Magnesium", "MG", 13, false},
        {"P", "Phosphorus", "MG", 14, false},
        {"K", "Potassium", "MG", 15, false},
        {"NA", "Sodium", "MG", 16, false},
        {"ZN", "Zinc", "MG", 17, false},
        {"CU", "Copper", "UG", 18, true},
        {"MN", "Manganese", "UG", 19, true},
        {"SE", "Selenium", "UG", 20, false},
        {"VITA", "Vitamin A (RAE)", "UG", 34, false},
        {"B1", "Thiamin", "UG", 22, true},
        {"B2", "Riboflavin", "UG", 23, true},
        {"B3", "Niacin", "MG", 24, false},
        {"B5", "Pantothenic acid", "UG", 25, true},
        {"B6", "Vitamin B6", "UG", 26, true},
        {"FOL", "Folate (DFE)", "UG", 30, false},
        {"B12", "Vitamin B12", "UG", 32, false},
        {"VITC", "Vitamin C", "MG", 21, false},
        {"VITE", "Vitamin E", "UG", 41, true},
        {"K1", "Vitamin K", "UG", 42, false},
        {"FIB", "Fibre", "G", 9, false},
        {"SUG", "Sugars", "G", 10, false},
        {"SAT", "Saturated fat", "G", 43, false},
        {"MONO", "Monounsat. fat", "G", 44, false},
        {"POLY", "Polyunsat. fat", "G", 45, false},
        {"CHOL", "Cholesterol", "MG", 46, false},
        {"CHLN", "Choline", "MG", 31, false},
        {"BCAR", "Beta-carotene", "UG", 37, false},
        {"LYCO", "Lycopene", "UG", 39, false},
        {"LUTZ", "Lutein+zeaxanthin", "UG", 40, false},
    };
    return codes;
}

std::string VitaminLine(const VitaminCode& code) {
    return std::string(code.code) + "," + code.description + "," + code.unit;
}

std::optional<std::string> AmountText(const std::string& source, bool milliToMicro) {
    if (source.empty()) {
        return std::string();
    }
    const std::string text = milliToMicro ? MilliToMicro(source) : source;
    // No digit but 0 means a zero amount, so "0.00" is left out like a missing one.
    if (text.find_first_not_of("0.") == std::string::npos) {
        return std::string();
    }
    if (text.size() <= kAmountMax) {
        return text;
    }
    std::string shorter = StripFractionZeros(text);
    if (shorter.size() <= kAmountMax) {
        return shorter;
    }
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    const std::size_t point = shorter.find('.');
    if (point == std::string::npos || point > kAmountMax) {
        return std::nullopt;
    }
    // Round away the decimals that do not fit.
    const int decimals = point + 1 >= kAmountMax ? 0 : static_cast<int>(kAmountMax - point - 1);
    char rounded[32];
    // "123.4567" has its point at 3, which leaves 6 - 3 - 1 = 2 decimals and gives "123.46". With
    // five or six whole digits no decimals are left.
    std::snprintf(rounded, sizeof rounded, "%.*f", decimals, value);
    shorter = StripFractionZeros(rounded);
    if (shorter == "0") {
        return std::string(); // too small to show at all
    }
    // Rounding can add a digit: "999999.9" becomes "1000000", which no longer fits.
    return shorter.size() <= kAmountMax ? std::optional(shorter) : std::nullopt;
}

std::string VitaeText(const UsdaFood& food, bool* cut) {
    std::string text;
    if (cut) {
        *cut = false;
    }
    for (const VitaminCode& code : VitaminCodes()) {
        const std::optional<std::string> amount =
            code.abbrevField == kAlcoholByDifference
                ? AmountText(AlcoholText(food), false)
                : AmountText(food.abbrev.at(code.abbrevField - 1), code.milliToMicro);
        if (!amount) {
            throw SourceError(food.abbrevWhere + "field " + std::to_string(code.abbrevField) +
                              " (" + code.description + ") is too large: \"" +
                              food.abbrev.at(code.abbrevField - 1) + "\"");
        }
        if (amount->empty()) {
            continue;
        }
        const std::string entry = std::string(code.code) + " " + *amount + ",";
        if (text.size() + entry.size() > kVitaeTextMax) {
            if (cut) {
                *cut = true;
            }
            // Stops at the first entry without room, even if a later one is shorter, so that what
            // is left out is the end of the table.
            break;
        }
        text += entry;
    }
    return text;
}

} // namespace zeba::data
