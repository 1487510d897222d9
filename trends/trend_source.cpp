/*
 * Reads day records of the log into plain days and builds the finished picture from them.
 * BuildTrendsPicture settles the span, reads the days once and has SeriesOver make both charts'
 * series from that same list. A request that cannot be met returns early with a message in the
 * picture instead of an error code.
 */
#include "trends/trend_source.h"

#include "db/engine_loader.h"
#include "db/transaction.h"
#include "log/log_day_records.h"
#include "trends/trends_picture.h"

#include <algorithm>
#include <limits>

bool ReadTrendDays(LogTable& table, DateSpan span, bool meals, std::vector<TrendDay>& out) {
    out.clear();
    if (!table.IsOpen())
        return true;
    // Lives until the function returns, so it spans the heading reads below as well as the walk
    // over the day records.
    const ReadBatch batch(table.table());
    const DBIResult result =
        ForEachDayRecord(table, span.first, span.last, [&](const LogRecord& day) {
            if (DayHasEntries(day))
                out.push_back(TrendDayOf(day));
        });
    if (result != 0)
        return false;
    if (!meals)
        return true;
    DayHeadings headings;
    for (TrendDay& day : out) {
        if (ReadDayHeadings(table, day.date, headings) != 0)
            return false;
        for (std::size_t kind = 0; kind < headings.size(); ++kind)
            day.mealKcal[kind] = headings[kind] ? headings[kind]->kcal : int16_t{0};
    }
    return true;
}

// Needs the days in date order, since it takes the dates of the first and last elements.
std::optional<DateSpan> LogDaySpan(const std::vector<TrendDay>& everyDay) {
    if (everyDay.empty())
        return std::nullopt;
    return DateSpan{everyDay.front().date, everyDay.back().date};
}

namespace {

TrendsSeries SeriesOver(const std::vector<TrendDay>& days, DateSpan span, const Measure& measure,
                        std::optional<double> target) {
    TrendsSeries s;
    s.measure = measure;
    s.target = target;
    const std::vector<TrendPoint> all = SeriesOf(days, measure);
    // The means are taken before the cut to the span, so its first days still average over the
    // days read ahead of it; the summary sees the points of the span only.
    s.means = MovingAverage(all);
    for (const TrendPoint& p : all) {
        if (p.date >= span.first && p.date <= span.last)
            s.points.push_back(p);
    }
    s.summary = SummariseTrend(s.points, target);
    return s;
}

QString DateQText(int32_t date) {
    return QString::fromStdString(DayText(date));
}

} // namespace

TrendsPicture BuildTrendsPicture(LogTable* table, const TrendsRequest& request) {
    TrendsPicture picture;
    if (!table || !table->IsOpen()) {
        picture.message = QStringLiteral("No log is open, so there are no trends to draw.");
        return picture;
    }
    std::vector<TrendDay> days;
    std::optional<DateSpan> span;
    if (request.range == TrendRange::All) {
        // The log's own span is not known yet, so every possible day is asked for and the span is
        // taken from what was found.
        if (!ReadTrendDays(*table, DateSpan{1, std::numeric_limits<int32_t>::max()},
                           request.stacked, days)) {
            picture.message = QStringLiteral("The log could not be read.");
            return picture;
        }
        span = LogDaySpan(days);
        if (!span) {
            picture.message = QStringLiteral("The log has no days with entries to draw.");
            return picture;
        }
    } else {
        span =
            RangeSpan(request.range, request.endDate, std::nullopt, request.dateA, request.dateB);
        if (!span) {
            picture.message = QStringLiteral("These dates give no days to draw.");
            return picture;
        }
        // A 7-day mean reaches six days back: a span from 100 is read from 94, one from 3 is read
        // from 1.
        const DateSpan withLeadIn{std::max(span->first - 6, 1), span->last};
        if (!ReadTrendDays(*table, withLeadIn, request.stacked, days)) {
            picture.message = QStringLiteral("The log could not be read.");
            return picture;
        }
    }
    picture.span = *span;
    const Measure kcal = KcalMeasure();
    picture.energy = SeriesOver(days, *span, kcal, MeasureTarget(kcal, request.profile, {}));
    picture.measure =
        SeriesOver(days, *span, request.measure,
                   MeasureTarget(request.measure, request.profile, request.codeTargets));
    // Days read ahead of the span are not among these points, so entries there alone still end in
    // the message.
    if (picture.energy.points.empty()) {
        picture.message = QStringLiteral("No entries from %1 to %2: nothing to draw.")
                              .arg(DateQText(span->first), DateQText(span->last));
        return picture;
    }
    picture.stacked = request.stacked;
    if (request.stacked)
        picture.stacks = MealStacksOf(days);
    return picture;
}
