#pragma once

#include "log/core/log_record.h"

#include <cstdint>
#include <map>
#include <string>

// Whether the vitae of a day or heading must also be the sums of its parts' (to the hundredth
// each is kept to); not where a test fills a vitae text to its end on purpose.
enum class TotalsCheck { WithoutVitae, WithVitae };

// Every day's and heading's totals in the table are the sums of the entries that the key
// scheme puts under it (a heading's totals count towards its day); gives the first that is
// not, in words, or the empty text.
std::string TotalsMismatch(const std::map<int64_t, LogRecord>& records,
                           TotalsCheck check = TotalsCheck::WithoutVitae);
