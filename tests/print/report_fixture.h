#pragma once

#include "print/core/report_data.h"

// A week of a food log, 1 to 7 January 1996, measured against the default profile; the third
// day holds more entries than one page takes.
LogReport FixtureLogReport();

// The number of entries of the fixture's long day, and its index.
inline constexpr int kFixtureLongDayEntries = 70;
inline constexpr std::size_t kFixtureLongDay = 2;

// A food list of a few rows in the grid's columns and formats.
FoodListReport FixtureFoodList();
