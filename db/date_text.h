#pragma once

#include "base/reporter.h"
#include "zeba_engine.h"

#include <cstdint>
#include <string>

// Stored dates as the log shows them, in the engine's date format (whose field order
// open_database took from the user's short date pattern).

// Longest date text; longer results are cut.
inline constexpr std::size_t MaxDateTextLength = 15;

// Writes month, day and year in the format's order with its separator ("\" shows as "/"): a
// two-digit year unless the four-digit flag is on, month and day zero-padded to two digits
// when their leading-zero flags are on. An order other than 0, 1 or 2 leaves `text` untouched
// and returns false.
bool FormatDateText(const FMTDate& format, uint16_t month, uint16_t day, int16_t year,
                    std::string& text);

// An engine date as text. Failures to read the format or to decode the date are reported;
// returns the result of decoding the date.
DBIResult date_to_text(DBIDATE date, std::string& text, Reporter& reporter);

// The date of a time stamp as text; a failure to split the stamp is reported. Returns the
// result of splitting the stamp.
DBIResult timestamp_to_date_text(DBITIMESTAMP stamp, std::string& text, Reporter& reporter);
