#pragma once

#include "base/cal_date.h"
#include "base/reporter.h"
#include "zeba_engine.h"

#include <cstdint>
#include <string>

// Dates of the log's own time stamps, decoded by the engine into date values. Texts of dates
// are for the user only: "3/5/25" read back would be 1925.

// The date of a time stamp; the invalid date (and a report) when the engine cannot split it.
TCalDate DateOfStamp(DBITIMESTAMP stamp, Reporter& reporter);

// The engine's day number of a date; 0 (and a report) when it cannot encode it.
DBIDATE EngineDateOf(TCalDate date, Reporter& reporter);

// The date part of a stamp in the short date pattern the date edit uses, as the rows show it;
// with the pattern passed, it is not read again (a load writes thousands).
std::string DateTextOfStamp(DBITIMESTAMP stamp, Reporter& reporter);
std::string DateTextOfStamp(DBITIMESTAMP stamp, const std::string& pattern, Reporter& reporter);
