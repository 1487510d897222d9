#pragma once

#include "base/reporter.h"
#include "print/core/report_data.h"
#include "zeba_engine.h"

#include <string>
#include <vector>

// Every day of a log table in key order, each with its headings and entries and its date in
// the engine's date format (as the outline shows it). Lines before the first day belong to
// no day and are left out. False with the reason in error when the table cannot be read; a
// date the engine cannot write is told to the reporter.
bool ReadLogDays(hDBIDb db, const std::string& logTable, std::vector<ReportDay>& days,
                 std::string& error, Reporter& reporter);
