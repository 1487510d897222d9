#pragma once

#include "zeba_engine.h"

#include <string>

// A food log of many years for benchmarks and trials: `days` days from firstDay, each with a
// Breakfast, a Lunch and a Supper heading and food entries under them, `records` records in
// all (as near as the shape allows), every heading's and day's totals the sum of what lies
// under it. Made with the engine in one transaction; the table must not exist yet.
struct SampleLog {
    DBIDATE firstDay = 0;
    int days = 3650;
    long records = 60000;
};

// The engine's result; 0 when the log was made whole.
DBIResult WriteSampleLog(hDBIDb database, const std::string& name, const SampleLog& shape);

// The engine's day number of 1 January of a year.
DBIDATE FirstOfJanuary(int year);
