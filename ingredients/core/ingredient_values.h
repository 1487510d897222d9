#pragma once

#include <string>
#include <string_view>

// Alcohol (grams per 100 g, from the vitae text: AlcoholOf) counts to the energy at 7 kcal a
// gram; without it the values are those of fat, carbohydrate and protein alone.

// Share of the energy that comes from fat, in per cent (the grid's "%Kc Fat").
double KcFatPercent(double fat, double carb, double protein, double alcohol = 0);

// Energy of one kilogram, in kcal, in extended precision.
long double KcalPerKilo(double carb, double fat, double protein, double alcohol = 0);

// Pence per kcal from a cost in pounds per kilogram; 0 unless the cost and at least one
// nutrient are positive, and 0 when the energy of the food is not positive.
float PencePerKcal(double costPerKilo, double carb, double fat, double protein, double alcohol = 0);

// Pounds per kilogram from pence per kcal.
float CostPerKilo(double pencePerKcal, double carb, double fat, double protein, double alcohol = 0);

// The pence per kcal that is stored for the text typed in the details dialog: negative
// values become 0.
double StoredPencePerKcal(std::string_view typed);

// Display texts of the grid and the details dialog.
std::string NutrientText(double grams);           // "%6.2f"
std::string KcFatPercentText(double percent);     // "%5.1f"
std::string GridPencePerKcalText(double pence);   // "%6.5f", empty when not positive
std::string DialogPencePerKcalText(double pence); // "%-6.5f"
std::string DialogCostPerKiloText(double pounds); // "%-5.2f"
