#pragma once

#include "ingredients/core/ing_rec.h"
#include "log/core/log_record.h"
#include "log/core/vitae_sums.h"

#include <string>
#include <string_view>
#include <vector>

// A line of the log (a day, a heading or one entry) as a new food: its totals scaled to
// 100 g, and the whole line's grams as one of the category's portions.

inline constexpr std::size_t kFoodNameMax = sizeof(IngRec::name) - 1;
inline constexpr std::size_t kFoodVitaeMax = sizeof(IngRec::vitae) - 1;
inline constexpr int kPortionPlaces = 5;
// The portion description a recipe's grams go to when its category has one.
inline constexpr const char* kServingDescription = "SERVNG";

struct Recipe {
    IngRec food;
    // Codes of the per-100 g vitae text that did not fit into the food's field.
    DroppedVitae leftOut;
    // The portion place (0 to 4) that holds the line's grams, -1 when the category has no
    // free place; its description, empty for a place the category does not describe.
    int portionPlace = -1;
    std::string portionDescription;
};

// Why a name cannot be a food's, or the empty text: blank, longer than the name field, or
// with a comma (which would split the name in the lists that hold it).
std::string FoodNameProblem(std::string_view name);

// The vitae items scaled by factor, each written with two decimals as the log writes them;
// items that come to 0.00 are dropped.
std::string ScaleVitaeBy(std::string_view vitae, double factor);

// The items in the order of the code list (codes it does not hold after them, as they came),
// cut to limit characters from the end. Alcohol is kept before any other item is dropped:
// without it the food's energy would be wrong.
DroppedVitae FitVitaeInListOrder(std::string& vitae, const std::vector<std::string>& codeOrder,
                                 std::size_t limit);

// The food of a line with grams above 0: protein, carbohydrate and fat per 100 g, its vitae
// (the merged text of its entries, which may be longer than the line's record holds) scaled
// to 100 g, no cost, the line's grams in the first portion place described "SERVNG" or else
// the first place the category leaves undescribed.
Recipe MakeRecipe(const LogRecord& line, std::string_view vitae, std::string_view name,
                  std::string_view category, const std::vector<std::string>& portionDescriptions,
                  const std::vector<std::string>& vitaeCodeOrder);

// "1 SERVNG = 640 g", "portion 4 = 640 g", or what is said when no place is free.
std::string RecipePortionText(const Recipe& recipe, int16_t grams);
