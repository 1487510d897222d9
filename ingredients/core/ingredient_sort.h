#pragma once

#include "ingredients/core/ing_rec.h"

#include <span>
#include <string_view>
#include <vector>

// The orders of the ingredient grid, numbered as the sort dialog's radio buttons.
enum class SortKey { Name = 0, Protein = 1, Carbohydrate = 2, Fat = 3, Cost = 4 };
inline constexpr int kSortKeyCount = 5;
// The sort dialog's key when no radio button is checked.
inline constexpr int kNoSortKey = 5;

// The name of a key in the main window's sort messages ("Name", ..., "Cost per Kc"); empty for
// a number that is no key.
const char* SortKeyName(int key);

// The numbers a row is sorted by, at the precision its cells show them.
struct SortValues {
    double protein = 0;
    double carb = 0;
    double fat = 0;
    double pencePerKcal = 0;
};

// The number of a key other than Name.
double SortValueOf(const SortValues& values, SortKey key);

// The new place of every item: order[c] is the item that goes to place c. Ascending, equal
// keys kept in item order (stable).
std::vector<int> StableOrder(std::span<const double> keys);
// Names compared byte by byte as strcmp does (they hold no NUL character).
std::vector<int> StableOrder(std::span<const std::string_view> names);

// The new place of every row by key 0 to 4, as StableOrder gives it; empty for a key that is
// not 0 to 4.
std::vector<int> SortedRowOrder(const std::vector<IngRec>& rows, int key);
