#include "print/print_sources.h"

#include "print/core/report_summary.h"
#include "print/log_days.h"

#include <algorithm>

std::optional<std::size_t> DayOfStamp(const std::vector<ReportDay>& days, int64_t stamp) {
    const int32_t date = TimestampDate(stamp);
    const auto day = std::lower_bound(days.begin(), days.end(), date,
                                      [](const ReportDay& d, int32_t v) { return DayDate(d) < v; });
    if (day == days.end() || DayDate(*day) != date)
        return std::nullopt;
    return static_cast<std::size_t>(day - days.begin());
}

bool MakePrintSources(hDBIDb db, const std::string& logFile, std::optional<int64_t> selectedStamp,
                      FoodListReport foods, const RdaProfile& profile, PrintSources& sources,
                      std::string& error, Reporter& reporter) {
    sources = PrintSources{};
    sources.foods = std::move(foods);
    sources.log.profile = profile;
    if (logFile.empty())
        return true;
    sources.log.fileName = logFile;
    // The choice needs the days alone; the lines are read for the days chosen.
    if (!ReadLogDayList(db, logFile, sources.log.days, error, reporter)) {
        sources.log.days.clear();
        return false;
    }
    sources.readLines = [db, logFile, &reporter](std::vector<ReportDay>& days,
                                                 std::string& failure) {
        std::vector<ReportDay> read;
        if (!ReadLogDays(db, logFile, DayDate(days.front()), DayDate(days.back()), read, failure,
                         reporter))
            return false;
        days = std::move(read);
        return true;
    };
    if (selectedStamp)
        sources.selectedDay = DayOfStamp(sources.log.days, *selectedStamp);
    return true;
}
