#include "tools/make_ingredients/portion_list.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace zeba::data {

namespace {

// Millilitres of each volume, US measures.
const std::pair<const char*, double> kVolumes[] = {
    {"CUP", 236.588},   {"FL OZ", 29.5735}, {"TBSP", 14.7868}, {"TSP", 4.92892},
    {"QUART", 946.353}, {"PINT", 473.176},  {"LITER", 1000},   {"ML", 1},
};

double Millilitres(const std::string& unit) {
    for (const auto& [volume, millilitres] : kVolumes) {
        if (unit == volume) {
            return millilitres;
        }
    }
    return 0;
}

} // namespace

std::string FormatGrams(double grams) {
    if (!(grams > 0) || !std::isfinite(grams)) {
        return {};
    }
    char text[32];
    for (int decimals = grams < 1 ? 2 : 1; decimals >= 0; --decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, grams);
        std::string result = text;
        if (result.find('.') != std::string::npos) {
            while (result.back() == '0') {
                result.pop_back();
            }
            if (result.back() == '.') {
                result.pop_back();
            }
        }
        if (result.size() <= 6 && result != "0") {
            return result;
        }
    }
    return {};
}

FoodPortions PortionsOf(const UsdaFood& food, const std::vector<const UsdaMeasure*>& measures) {
    FoodPortions portions;
    std::string firstVolume;
    for (const UsdaMeasure* m : measures) {
        const std::string unit = MeasureUnit(m->description, food);
        const double grams = m->grams / m->amount;
        if (!unit.empty() && !FormatGrams(grams).empty() && portions.own.insert(unit).second) {
            portions.grams[unit] = grams;
            if (firstVolume.empty() && Millilitres(unit) > 0) {
                firstVolume = unit;
            }
        }
    }
    // One volume of the food tells the others: its cup, the measure most often weighed, or
    // else the first volume it has.
    const std::string base = portions.own.contains("CUP") ? "CUP" : firstVolume;
    if (!base.empty()) {
        const double perMillilitre = portions.grams.at(base) / Millilitres(base);
        for (const auto& [volume, millilitres] : kVolumes) {
            portions.grams.emplace(volume, perMillilitre * millilitres);
        }
    }
    portions.grams[kOunce] = 28.35;
    portions.grams[kPound] = 453.6;
    portions.grams[kHundredGrams] = 100;
    return portions;
}

std::string PortionListText(const FoodCategory& category, const FoodPortions& portions) {
    std::string text;
    for (const std::string& unit : category.portions) {
        // An entry holds whole grams: a teaspoon of a dried herb would enter as 0 g.
        if (const auto found = portions.grams.find(unit);
            found != portions.grams.end() && found->second >= kPortionMin) {
            text += FormatGrams(found->second);
        }
        text += " ,";
    }
    return text;
}

} // namespace zeba::data
