#pragma once

#include "log/core/log_record.h"
#include "nutrients/core/nutrient_panel.h"
#include "rda/core/rda_profile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the reports print, as plain data: the printing code reads nothing else.

// One day of a log: its own record (totals, RDA text in its name), the date as the log shows
// it, and the headings and entries below it in outline order (oldest first).
struct ReportDay {
    LogRecord day;
    std::string dateText;
    std::vector<LogRecord> lines;
};

// The log report: the log's file name, its days in date order, and the profile the days are
// measured against.
struct LogReport {
    std::string fileName;
    std::vector<ReportDay> days;
    RdaProfile profile{};
    // The codes of FVITS.LST, which name the vitae of the day tables, and the profile's daily
    // targets of FDRI.LST (none without the file), for the nutrient summary.
    std::vector<VitaeCode> codes;
    std::optional<GroupTargets> targets;
};

// One column of the food grid as it is shown: caption, width in characters, and whether its
// numbers are right-aligned.
struct FoodColumn {
    std::string caption;
    int widthChars = 0;
    bool alignRight = false;
};

// The food list report: the grid's visible columns and rows in the grid's order, the cells in
// the grid's own texts.
struct FoodListReport {
    std::string tableName;
    std::vector<FoodColumn> columns;
    std::vector<std::vector<std::string>> rows;
};
