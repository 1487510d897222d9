#include "print/log_days.h"

#include "base/text_fields.h"
#include "csv/engine_table.h"
#include "db/date_text.h"
#include "db/engine_loader.h"

namespace {

LogRecord LogRecordOf(const CsvRecord& values) {
    LogRecord record;
    record.FDateTime = TimestampOf(values[0]);
    record.level = Int16Of(values[1]);
    CopyToField(record.name, TextOf(values[2]));
    record.grams = Int16Of(values[3]);
    record.kcal = Int16Of(values[4]);
    record.fat = DoubleOf(values[5]);
    record.carb = DoubleOf(values[6]);
    record.protein = DoubleOf(values[7]);
    CopyToField(record.vitae, TextOf(values[8]));
    return record;
}

} // namespace

bool ReadLogDays(hDBIDb db, const std::string& logTable, std::vector<ReportDay>& days,
                 std::string& error, Reporter& reporter) {
    days.clear();
    EngineTable table;
    if (!table.Open(db, logTable, true, LogCsvColumns(), error))
        return false;
    CsvRecord values;
    for (std::size_t n = 1;; ++n) {
        DBIResult r = zdb::DbiGetNextRecord(table.Cursor(), dbiNOLOCK, table.Buffer(), nullptr);
        if (r == DBIERR_EOF)
            return true;
        if (!r)
            r = table.GetValues(values);
        if (!r) {
            LogRecord record = LogRecordOf(values);
            if (record.level == kLevelDay) {
                ReportDay day;
                day.day = record;
                timestamp_to_date_text(record.FDateTime, day.dateText, reporter);
                days.push_back(std::move(day));
            } else if (!days.empty()) {
                days.back().lines.push_back(record);
            }
            continue;
        }
        error = EngineFailure("Reading record " + std::to_string(n) + " of " + logTable, r);
        return false;
    }
}
