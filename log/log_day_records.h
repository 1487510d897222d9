#pragma once

#include "log/core/log_keys.h"
#include "log/core/log_record.h"
#include "log/log_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The day records of the dates firstDate to lastDate (engine day numbers, both included), in
// date order. Each read seeks the next midnight key, so the entries between days are never
// read: a day costs one seek however much was eaten on it. Ends with 0 past lastDate or the
// end of the table, or with the (reported) result of a read that failed.
DBIResult ForEachDayRecord(LogTable& table, int32_t firstDate, int32_t lastDate,
                           const std::function<void(const LogRecord&)>& visit);

// The heading records of a day by kind (0 Breakfast ... 4 Snack), each read at its own key;
// a kind the day has no heading of stays empty.
using DayHeadings = std::array<std::optional<LogRecord>, kHeadingKinds>;
DBIResult ReadDayHeadings(LogTable& table, int32_t date, DayHeadings& out);
