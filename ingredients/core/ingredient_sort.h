#pragma once

#include "ingredients/core/ing_rec.h"

#include <vector>

// The orders of the ingredient grid, numbered as the sort dialog's radio buttons.
enum class SortKey { Name = 0, Protein = 1, Carbohydrate = 2, Fat = 3, Cost = 4 };
inline constexpr int kSortKeyCount = 5;
// The sort dialog's key when no radio button is checked.
inline constexpr int kNoSortKey = 5;

// The name of a key in the main window's sort messages ("Name", ..., "Cost per Kc"); empty for
// a number that is no key.
const char* SortKeyName(int key);

// The new place of every row: order[c] is the row that goes to place c. Ascending by the key,
// names compared byte by byte as strcmp does, equal keys kept in row order (stable). Empty
// for a key that is not 0 to 4.
std::vector<int> SortedRowOrder(const std::vector<IngRec>& rows, int key);
