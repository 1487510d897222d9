#include "ingredients/core/ingredient_values.h"

#include "base/c_format.h"
#include "base/parse_number.h"
#include "ingredients/core/ing_rec.h"

double KcFatPercent(double fat, double carb, double protein) {
    const long double energy = static_cast<long double>(fat) * kFatKcalPerGram +
                               static_cast<long double>(carb) * kCarbKcalPerGram +
                               static_cast<long double>(protein) * kProteinKcalPerGram;
    const float kcalPerGram = static_cast<float>(energy / 100);
    if (!(kcalPerGram > 0))
        return 0.0;
    return static_cast<double>(static_cast<long double>(fat) * kFatKcalPerGram / kcalPerGram);
}

long double KcalPerKilo(double carb, double fat, double protein) {
    return (static_cast<long double>(carb) * kCarbKcalPerGram +
            static_cast<long double>(fat) * kFatKcalPerGram +
            static_cast<long double>(protein) * kProteinKcalPerGram) *
           10;
}

float PencePerKcal(double costPerKilo, double carb, double fat, double protein) {
    if (!(costPerKilo > 0) || !(carb > 0 || fat > 0 || protein > 0))
        return 0.0f;
    const long double kcal = KcalPerKilo(carb, fat, protein);
    // Negative values typed for other nutrients can leave no energy to divide by.
    if (!(kcal > 0))
        return 0.0f;
    return static_cast<float>(costPerKilo / kcal * 100);
}

float CostPerKilo(double pencePerKcal, double carb, double fat, double protein) {
    return static_cast<float>(pencePerKcal / 100 * KcalPerKilo(carb, fat, protein));
}

double StoredPencePerKcal(std::string_view typed) {
    const double value = ParseNumber(typed);
    return value < 0 ? 0.0 : value;
}

std::string NutrientText(double grams) {
    return CFormat("%6.2f", grams);
}

std::string KcFatPercentText(double percent) {
    return CFormat("%5.1f", percent);
}

std::string GridPencePerKcalText(double pence) {
    return pence > 0 ? CFormat("%6.5f", pence) : std::string();
}

std::string DialogPencePerKcalText(double pence) {
    return CFormat("%-6.5f", pence);
}

std::string DialogCostPerKiloText(double pounds) {
    return CFormat("%-5.2f", pounds);
}
