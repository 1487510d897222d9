#pragma once

#include "zeba_engine.h"

namespace zeba::engine {

constexpr int64_t kMsPerDay = 86400000;

// Day numbers count from 1 = 1 January of the year 1 (proleptic Gregorian). The functions
// throw DBIERR_INVALID_DATE or DBIERR_INVALID_TIME for values out of range.
DBIDATE encodeDate(unsigned month, unsigned day, int year);
void decodeDate(DBIDATE date, unsigned& month, unsigned& day, int& year);
DBITIME encodeTime(unsigned hour, unsigned minute, unsigned milliseconds);
void decodeTime(DBITIME time, unsigned& hour, unsigned& minute, unsigned& milliseconds);
DBITIMESTAMP encodeTimeStamp(DBIDATE date, DBITIME time);
void decodeTimeStamp(DBITIMESTAMP stamp, DBIDATE& date, DBITIME& time);

// The engine's date format, process-wide.
FMTDate dateFormat();
void setDateFormat(const FMTDate& format);

} // namespace zeba::engine
