#pragma once

#include "print/core/report_data.h"

#include <string>

class TBrowse;

// The food list report of a grid as it is shown: its visible columns in their order, with
// their captions and widths in characters, and every row's cell texts in the grid's order;
// columns of numbers are right-aligned.
FoodListReport FoodListOfGrid(const TBrowse& grid, const std::string& tableName);
