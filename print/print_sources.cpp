/*
 * Gathers what the print command works from: the food list, the profile, the vitae codes and
 * targets, and the days of the open log. MakePrintSources fills these in that order and leaves
 * readLines behind, a closure that fetches the lines of the chosen days later. DayOfStamp turns
 * the selected line's time stamp into an index among the days.
 */
#include "print/print_sources.h"

#include "ingredients/core/code_list_files.h"
#include "platform/file_names.h"
#include "print/core/report_summary.h"
#include "print/log_days.h"
#include "rda/core/reference_intakes.h"

#include <algorithm>
#include <fstream>

std::optional<std::size_t> DayOfStamp(const std::vector<ReportDay>& days, int64_t stamp) {
    const int32_t date = TimestampDate(stamp);
    // The binary search needs the days in ascending date order. It stops at the first day not
    // before the date, which may be a later day, hence the comparison that follows.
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
    // The lists as the Nutrients pane reads them; without them the vitae keep their codes and
    // the summary has no targets.
    if (std::ifstream vitae(ResolveFileName(std::string(kVitaeListFile)), std::ios::binary); vitae)
        sources.log.codes = ReadVitaeCodes(ReadListLines(vitae, kLongListLine));
    if (const std::optional<ReferenceIntakes> intakes =
            ReferenceIntakes::ReadFile(ResolveFileName(std::string(kReferenceIntakesFile))))
        sources.log.targets = intakes->For(profile);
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
        // The chosen days are one unbroken run, so their first and last dates bound the read. days
        // must not be empty, and it is replaced only once the read has succeeded.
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
