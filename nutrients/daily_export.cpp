/*
 * Builds the whole CSV text in memory, a header and then one row for each day record, and only
 * then replaces the target file in a single call. Each failure returns early with the error filled
 * in and ok still false.
 */
#include "nutrients/daily_export.h"

#include "base/replace_file.h"
#include "base/reporter.h"
#include "db/engine_failure.h"
#include "log/log_day_records.h"
#include "log/log_table.h"
#include "nutrients/core/daily_nutrients.h"

#include <limits>

namespace {

// The reads report nothing of their own: the export words its one message from the engine's
// account, which EngineFailure reads.
class SilentReporter final : public Reporter {
public:
    using Reporter::Tell;
    MsgButton Tell(const Report&) override { return MsgButton::Ok; }
};

} // namespace

DailyExport ExportDailyNutrientsCsv(hDBIDb database, const std::string& log,
                                    const std::vector<VitaeCode>& codes,
                                    const std::string& csvFile) {
    DailyExport outcome;
    SilentReporter silent;
    LogTable table(silent);
    if (!table.OpenForReading(database, log, outcome.error))
        return outcome;
    std::string text = DailyNutrientsHeader(codes);
    const DBIResult result =
        ForEachDayRecord(table, 0, std::numeric_limits<int32_t>::max(), [&](const LogRecord& day) {
            text += DailyNutrientsRow(day, codes);
            ++outcome.days;
        });
    // A read that fails halfway returns before the file is touched, so an earlier CSV keeps its
    // contents; days then still counts the rows read up to the failure.
    if (result != 0) {
        outcome.error = EngineFailure("Reading the days of " + log, result);
        return outcome;
    }
    if (const ReplaceResult written = ReplaceFileContents(csvFile, text); !written) {
        outcome.error = written.error;
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}
