/*
 * Reads chosen records by seeking to computed keys: the midnight record of each date in a range,
 * or the headings of one day. Both functions take the end of the table as success and hand back
 * the result of a read that failed.
 */
#include "log/log_day_records.h"

#include <algorithm>

DBIResult ForEachDayRecord(LogTable& table, int32_t firstDate, int32_t lastDate,
                           const std::function<void(const LogRecord&)>& visit) {
    LogRecord record;
    // 64 bits, so that one past the largest lastDate still ends the loop.
    int64_t date = std::max<int64_t>(firstDate, 0);
    while (date <= lastDate) {
        const DBIResult result = table.ReadLogRecordFrom(date * kMsPerDay, record);
        if (result == DBIERR_EOF)
            return 0;
        if (result != 0)
            return result;
        // The seek may land on a later date: from day 10, a record found on day 14 makes 15 the
        // next.
        const int32_t found = TimestampDate(record.FDateTime);
        if (found > lastDate)
            return 0;
        if (TimestampMsOfDay(record.FDateTime) == 0 && record.level == kLevelDay)
            visit(record);
        // A record before midnight of the next date cannot be: keys only grow.
        date = int64_t{found} + 1;
    }
    return 0;
}

DBIResult ReadDayHeadings(LogTable& table, int32_t date, DayHeadings& out) {
    out = {};
    LogRecord record;
    for (int kind = 0; kind < kHeadingKinds; ++kind) {
        const int64_t stamp = HeadingStamp(date, kind);
        const DBIResult result = table.ReadLogRecordFrom(stamp, record);
        if (result == DBIERR_EOF)
            return 0;
        if (result != 0)
            return result;
        if (record.FDateTime == stamp && record.level == kLevelHeading)
            out[static_cast<std::size_t>(kind)] = record;
    }
    return 0;
}
