#pragma once

// One ingredient in memory, copied by value between the grid, the sort and the log.
struct IngRec {
    char name[41] = {};
    char category[8] = {};
    double fat = 0.0; // grams per 100 g, likewise carb and protein
    double carb = 0.0;
    double protein = 0.0;
    char vitae[256] = {};
    char pqList[50] = {};
    double pencePerKcal = 0.0;
};

// Energy per gram of each nutrient. All three are exact in single precision.
inline constexpr float kFatKcalPerGram = 9.0f;
inline constexpr float kCarbKcalPerGram = 3.75f;
inline constexpr float kProteinKcalPerGram = 4.0f;
// Alcohol is no field of the record but an item of its vitae text, under this code.
inline constexpr float kAlcoholKcalPerGram = 7.0f;
inline constexpr const char* kAlcoholCode = "ALC";
