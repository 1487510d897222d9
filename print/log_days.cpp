#include "print/log_days.h"

#include "db/date_text.h"
#include "db/engine_failure.h"
#include "log/log_table.h"

bool ReadLogDays(hDBIDb db, const std::string& logTable, std::vector<ReportDay>& days,
                 std::string& error, Reporter& reporter) {
    days.clear();
    LogTable table{reporter};
    if (!table.OpenForReading(db, logTable, error))
        return false;
    LogRecord record;
    for (std::size_t n = 1;; ++n) {
        const DBIResult r = table.NextLogRecord(record);
        if (r == DBIERR_EOF)
            return true;
        if (r != 0) {
            error = EngineFailure("Reading record " + std::to_string(n) + " of " + logTable, r);
            return false;
        }
        if (record.level == kLevelDay) {
            ReportDay day;
            day.day = record;
            timestamp_to_date_text(record.FDateTime, day.dateText, reporter);
            days.push_back(std::move(day));
        } else if (!days.empty()) {
            days.back().lines.push_back(record);
        }
    }
}
