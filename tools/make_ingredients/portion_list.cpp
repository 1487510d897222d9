#include "tools/make_ingredients/portion_list.h"

#include <cmath>
#include <cstdio>

namespace zeba::data {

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

std::string PortionListText(const FoodCategory& category,
                            const std::vector<const UsdaMeasure*>& foodMeasures) {
    std::string text;
    for (const std::string& unit : category.portions) {
        if (!unit.empty()) {
            for (const UsdaMeasure* m : foodMeasures) {
                const std::string grams = FormatGrams(m->grams / m->amount);
                if (!grams.empty() && MeasureUnit(m->description) == unit) {
                    text += grams;
                    break;
                }
            }
        }
        text += " ,";
    }
    return text;
}

} // namespace zeba::data
