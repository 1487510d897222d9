/*
 * Reads a log table through the engine into days for the reports. A seek places the cursor on the
 * first key at or after a date. ReadLogDays then walks on record by record and hangs each line on
 * the day before it, while ReadLogDayList seeks again for each following date. Both rely on
 * ascending keys, take the end of the table as success, and may leave the days read so far in the
 * list when they fail.
 */
#include "print/log_days.h"

#include "db/date_text.h"
#include "db/engine_failure.h"
#include "db/engine_loader.h"
#include "log/log_table.h"

#include <limits>

namespace {

// The first record whose key is at least stamp: the engine stands where the key would be
// when no record has it, and the next record is the one after.
DBIResult SeekLogRecord(LogTable& table, DBITIMESTAMP stamp, LogRecord& out) {
    const DBIResult r =
        zdb::DbiGetRecordForKey(table.cursor(), 1, 0, 0, &stamp, table.table().buffer());
    // Only a missing key moves on to the next record; other failures go back to the caller. Past
    // the last key the result is DBIERR_EOF, which the callers take as a normal end.
    if (r == DBIERR_REC_NOT_FOUND)
        return table.NextLogRecord(out);
    return r != 0 ? r : table.table().GetRecord(out);
}

// The date of a key, also for keys before the engine's day 0.
int64_t DateOf(int64_t stamp) {
    // Rounds down where plain division would round towards zero: a stamp of -1 belongs to date -1,
    // not to date 0.
    return stamp >= 0 ? stamp / kMsPerDay : -((-stamp + kMsPerDay - 1) / kMsPerDay);
}

ReportDay DayOf(const LogRecord& record, Reporter& reporter) {
    ReportDay day;
    day.day = record;
    timestamp_to_date_text(record.FDateTime, day.dateText, reporter);
    return day;
}

std::string ReadFailure(const std::string& logTable, std::size_t n, DBIResult r) {
    return EngineFailure("Reading record " + std::to_string(n) + " of " + logTable, r);
}

} // namespace

bool ReadLogDays(hDBIDb db, const std::string& logTable, std::vector<ReportDay>& days,
                 std::string& error, Reporter& reporter) {
    // The full 32-bit range takes in every date; the bounds are widened to 64 bits before being
    // multiplied into stamps.
    return ReadLogDays(db, logTable, std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max(), days, error, reporter);
}

bool ReadLogDays(hDBIDb db, const std::string& logTable, int32_t firstDate, int32_t lastDate,
                 std::vector<ReportDay>& days, std::string& error, Reporter& reporter) {
    days.clear();
    LogTable table{reporter};
    if (!table.OpenForReading(db, logTable, error))
        return false;
    LogRecord record;
    DBIResult r = SeekLogRecord(table, int64_t{firstDate} * kMsPerDay, record);
    for (std::size_t n = 1; r == 0; ++n) {
        // Keys ascend, so the first record past the last date ends the read.
        if (DateOf(record.FDateTime) > lastDate)
            return true;
        // A line belongs to the last day read, so lines met before any day are dropped.
        if (record.level == kLevelDay)
            days.push_back(DayOf(record, reporter));
        else if (!days.empty())
            days.back().lines.push_back(record);
        r = table.NextLogRecord(record);
        if (r != 0 && r != DBIERR_EOF) {
            error = ReadFailure(logTable, n + 1, r);
            return false;
        }
    }
    if (r == DBIERR_EOF)
        return true;
    // Reached only when the very first seek fails; later failures return from inside the loop.
    error = ReadFailure(logTable, 1, r);
    return false;
}

bool ReadLogDayList(hDBIDb db, const std::string& logTable, std::vector<ReportDay>& days,
                    std::string& error, Reporter& reporter) {
    days.clear();
    LogTable table{reporter};
    if (!table.OpenForReading(db, logTable, error))
        return false;
    LogRecord record;
    // The date is 64 bits wide so that going one past the largest 32-bit date ends the loop
    // instead of overflowing. After a record of date 100 the next seek starts at 101, and a gap up
    // to 140 costs no extra seeks.
    for (int64_t date = std::numeric_limits<int32_t>::min();
         date <= std::numeric_limits<int32_t>::max();) {
        const DBIResult r = SeekLogRecord(table, date * kMsPerDay, record);
        if (r == DBIERR_EOF)
            return true;
        if (r != 0) {
            error = ReadFailure(logTable, days.size() + 1, r);
            return false;
        }
        if (record.level == kLevelDay)
            days.push_back(DayOf(record, reporter));
        // Keys only grow: the next day lies past this record's date.
        date = DateOf(record.FDateTime) + 1;
    }
    return true;
}
