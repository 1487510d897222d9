#pragma once

#include "print/core/report_data.h"

// Right-aligns the columns whose filled cells all hold a number (the grid pads its numbers
// with blanks on the left, which a proportional font does not line up).
void AlignNumberColumns(FoodListReport& report);
