#pragma once

#include "print/print_command.h"
#include "zeba_engine.h"

#include <cstdint>
#include <optional>
#include <string>

// What the print command needs, from what the panes hold: the open log's file name (empty
// when none is open) and the key of its selected line, the food list as the grid shows it,
// and the profile. The log's days are read from its table, without their lines: the sources'
// readLines reads them for the days chosen (through the reporter given here, which must
// outlive the sources). False with the reason in error when the log cannot be read; the
// sources then hold the food list only.
bool MakePrintSources(hDBIDb db, const std::string& logFile, std::optional<int64_t> selectedStamp,
                      FoodListReport foods, const RdaProfile& profile, PrintSources& sources,
                      std::string& error, Reporter& reporter);

// The index of the day a time stamp falls on, or none when the log has no such day.
std::optional<std::size_t> DayOfStamp(const std::vector<ReportDay>& days, int64_t stamp);
