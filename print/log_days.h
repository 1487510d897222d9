#pragma once

#include "base/reporter.h"
#include "print/core/report_data.h"
#include "zeba_engine.h"

#include <cstdint>
#include <string>
#include <vector>

// Every day of a log table in key order, each with its headings and entries and its date in
// the engine's date format (as the outline shows it). Lines before the first day belong to
// no day and are left out. False with the reason in error when the table cannot be read; a
// date the engine cannot write is told to the reporter.
bool ReadLogDays(hDBIDb db, const std::string& logTable, std::vector<ReportDay>& days,
                 std::string& error, Reporter& reporter);

// The days of the dates firstDate to lastDate (engine day numbers, both included) with their
// lines, as ReadLogDays gives them, read through that range of keys alone: the cost is that
// of the range, however long the log.
bool ReadLogDays(hDBIDb db, const std::string& logTable, int32_t firstDate, int32_t lastDate,
                 std::vector<ReportDay>& days, std::string& error, Reporter& reporter);

// Every day of a log with its date text but without its lines, one seek a day: the entries
// between the days are never read.
bool ReadLogDayList(hDBIDb db, const std::string& logTable, std::vector<ReportDay>& days,
                    std::string& error, Reporter& reporter);
