#pragma once

#include "print/core/report_data.h"

#include <string>
#include <vector>

// A log of ten years of days from 1 January 2015, each with a few entries directly under it
// and under four meal headings, the totals carried up as the program carries them, cut at
// `records` records in all.
std::vector<ReportDay> TenYearLog(std::size_t records = 60000);

// The records of the days in key order.
std::vector<LogRecord> LogRecordsOf(const std::vector<ReportDay>& days);
