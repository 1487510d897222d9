/*
 * Computes the energy, fat share and cost of an ingredient from grams per 100 g, and formats the
 * results for the grid and the dialog. PencePerKcal and CostPerKilo convert in opposite directions
 * over the same KcalPerKilo, so a change there shifts both. The grid texts go through FixedText,
 * the dialog's through CFormat.
 */
#include "ingredients/core/ingredient_values.h"

#include "base/c_format.h"
#include "base/parse_number.h"
#include "ingredients/core/ing_rec.h"

#include <algorithm>
#include <charconv>

double KcFatPercent(double fat, double carb, double protein, double alcohol) {
    const long double energy = static_cast<long double>(fat) * kFatKcalPerGram +
                               static_cast<long double>(carb) * kCarbKcalPerGram +
                               static_cast<long double>(protein) * kProteinKcalPerGram +
                               static_cast<long double>(alcohol) * kAlcoholKcalPerGram;
    // Dividing by 100 here makes the quotient below a percentage: fat 10, carb 20 and protein 5
    // give 185 kcal, so 1.85, and 90 / 1.85 is about 48.6.
    const float kcalPerGram = static_cast<float>(energy / 100);
    // Written as a negation so that NaN also gives 0.
    if (!(kcalPerGram > 0))
        return 0.0;
    return static_cast<double>(static_cast<long double>(fat) * kFatKcalPerGram / kcalPerGram);
}

// Ten times the energy of 100 g. Carb comes before fat here, unlike in KcFatPercent, and a swap
// would still compile.
long double KcalPerKilo(double carb, double fat, double protein, double alcohol) {
    return (static_cast<long double>(carb) * kCarbKcalPerGram +
            static_cast<long double>(fat) * kFatKcalPerGram +
            static_cast<long double>(protein) * kProteinKcalPerGram +
            static_cast<long double>(alcohol) * kAlcoholKcalPerGram) *
           10;
}

float PencePerKcal(double costPerKilo, double carb, double fat, double protein, double alcohol) {
    if (!(costPerKilo > 0) || !(carb > 0 || fat > 0 || protein > 0 || alcohol > 0))
        return 0.0f;
    const long double kcal = KcalPerKilo(carb, fat, protein, alcohol);
    // Negative values typed for other nutrients can leave no energy to divide by.
    if (!(kcal > 0))
        return 0.0f;
    // The 100 turns pounds into pence: 3.70 a kilo at 1850 kcal is 0.2 pence per kcal.
    return static_cast<float>(costPerKilo / kcal * 100);
}

float CostPerKilo(double pencePerKcal, double carb, double fat, double protein, double alcohol) {
    return static_cast<float>(pencePerKcal / 100 * KcalPerKilo(carb, fat, protein, alcohol));
}

double StoredPencePerKcal(std::string_view typed) {
    const double value = ParseNumber(typed);
    return value < 0 ? 0.0 : value;
}

namespace {

// printf's "%<width>.<precision>f" in the C locale, without printf's cost: the grid formats
// every number of every row on each load and sort. to_chars rounds exactly as printf does.
std::string FixedText(double value, int width, int precision) {
    // The largest double has 309 digits before the point, so 400 leaves room for the sign, the
    // point and the decimals.
    char buf[400];
    const std::to_chars_result end =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    const auto n = static_cast<std::size_t>(end.ptr - buf);
    // Shorter texts get blanks in front, longer ones are kept whole.
    const auto padded = std::max(n, static_cast<std::size_t>(width));
    std::string text(padded - n, ' ');
    text.append(buf, n);
    return text;
}

} // namespace

std::string NutrientText(double grams) {
    return FixedText(grams, 6, 2);
}

std::string KcFatPercentText(double percent) {
    return FixedText(percent, 5, 1);
}

std::string GridPencePerKcalText(double pence) {
    return pence > 0 ? FixedText(pence, 6, 5) : std::string();
}

std::string DialogPencePerKcalText(double pence) {
    return CFormat("%-6.5f", pence);
}

std::string DialogCostPerKiloText(double pounds) {
    return CFormat("%-5.2f", pounds);
}
