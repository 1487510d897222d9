/*
 * Builds a sample food log in memory and can flatten it into one list of records. Days are made
 * one after another, each with its day record, sometimes an entry directly under it, then meal
 * headings with their entries. As an entry is made, its values are added to its heading, if it has
 * one, and to its day, so the totals are complete when the day is stored. The random generator has
 * a fixed seed, so the same record count gives the same log.
 */
#include "bench/print/ten_year_log.h"

#include "base/text_fields.h"
#include "csv/core/csv_values.h"
#include "log/core/log_totals.h"

#include <cstdio>
#include <random>

namespace {

struct Food {
    const char* name;
    double fat, carb, protein;
    const char* vitae;
};

const Food kFoods[] = {
    {"Oats, rolled", 7.0, 66.0, 13.0, "FE 4.2,MG 138,B1 0.46,"},
    {"Milk, semi-skimmed", 1.7, 4.8, 3.4, "CA 120,B2 0.18,"},
    {"Banana", 0.3, 23.0, 1.1, "K 358,C 8.7,"},
    {"Bread, wholemeal", 3.4, 41.0, 9.7, "FE 2.5,MG 76,"},
    {"Cheese, cheddar", 33.0, 1.3, 25.0, "CA 720,A 0.34,"},
    {"Apple", 0.2, 14.0, 0.3, "C 4.6,K 107,"},
    {"Chicken breast, roast", 3.6, 0.0, 31.0, "B3 14.8,B6 0.6,"},
    {"Rice, white, boiled", 0.3, 28.0, 2.7, "MG 12,"},
    {"Broccoli, boiled", 0.4, 7.0, 2.4, "C 65,CA 40,FE 0.7,"},
    {"Chocolate, milk", 30.0, 59.0, 7.6, "CA 189,FE 2.4,"},
};

} // namespace

std::vector<ReportDay> TenYearLog(std::size_t records) {
    std::vector<ReportDay> days;
    std::mt19937 random(2015);
    const int16_t target = 2511;
    std::size_t count = 0;
    // Day records, headings and entries all count towards the limit, and each is checked before it
    // is made, so the log holds exactly that many; 1 gives a single day without lines, 0 an empty
    // log.
    for (int32_t date = DayNumberOf(2015, 1, 1); count < records; ++date) {
        ReportDay day;
        day.day.FDateTime = MakeTimestamp(date, 0);
        day.day.level = kLevelDay;
        CopyToField(day.day.name, RdaText(0, target));
        int year = 0;
        unsigned month = 0, dayOfMonth = 0;
        CivilOfDayNumber(date, year, month, dayOfMonth);
        char text[16];
        std::snprintf(text, sizeof text, "%02u/%02u/%02d", month, dayOfMonth, year % 100);
        day.dateText = text;
        ++count;
        // Fills the line's values before adding them to its ancestors; a null heading means the
        // entry counts towards the day alone.
        const auto entry = [&](int64_t stamp, LogRecord* heading) {
            const Food& food = kFoods[random() % std::size(kFoods)];
            IngRec ingredient;
            CopyToField(ingredient.name, food.name);
            ingredient.fat = food.fat;
            ingredient.carb = food.carb;
            ingredient.protein = food.protein;
            CopyToField(ingredient.vitae, food.vitae);
            LogRecord line;
            line.FDateTime = stamp;
            line.level = kLevelEntry;
            CopyToField(line.name, food.name);
            // The amount runs from 30 to 229.
            EntryValues(ingredient, static_cast<int16_t>(30 + random() % 200), line);
            if (heading)
                UpdateAncestor(*heading, line, VitaeMode::Add, "", target);
            UpdateAncestor(day.day, line, VitaeMode::Add, day.dateText, target);
            day.lines.push_back(line);
            ++count;
        };
        // One millisecond after the day record, so the key sorts before the 05:00 heading.
        if (count < records && random() % 3 == 0)
            entry(day.day.FDateTime + 1, nullptr);
        const struct {
            const char* name;
            int hour;
        } meals[] = {{"Breakfast", 5}, {"Lunch", 10}, {"Supper", 20}, {"Snack", 22}};
        for (const auto& meal : meals) {
            if (count >= records)
                break;
            LogRecord heading;
            heading.FDateTime = MakeTimestamp(date, meal.hour * 3600000);
            heading.level = kLevelHeading;
            CopyToField(heading.name, meal.name);
            day.lines.push_back(heading);
            // An index stays valid when entry grows day.lines; a reference held across those calls
            // might not.
            const std::size_t at = day.lines.size() - 1;
            ++count;
            const int entries = 2 + static_cast<int>(random() % 2);
            for (int e = 0; e < entries && count < records; ++e) {
                LogRecord copy = day.lines[at];
                // Two or three entries follow at 1, 2 and 3 ms after the heading, keeping the
                // stamps unique and ascending.
                entry(heading.FDateTime + 1 + e, &copy);
                day.lines[at] = copy;
            }
        }
        days.push_back(std::move(day));
    }
    return days;
}

// Does no sorting: the key order comes from the order in which the days and their lines are given.
std::vector<LogRecord> LogRecordsOf(const std::vector<ReportDay>& days) {
    std::vector<LogRecord> records;
    for (const ReportDay& day : days) {
        records.push_back(day.day);
        records.insert(records.end(), day.lines.begin(), day.lines.end());
    }
    return records;
}
