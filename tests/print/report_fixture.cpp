/*
 * Builds the reports that the print tests share: a week's log and a food list, both from one table
 * of foods. A builder makes each day of the log line by line and adds each entry to its heading
 * and to its day with the log's own functions, so that the totals agree with the lines. The
 * amounts follow from the day's number, so each run gives the same report.
 */
#include "tests/print/report_fixture.h"

#include "base/c_format.h"
#include "base/text_fields.h"
#include "ingredients/core/ingredient_values.h"
#include "log/core/log_row_text.h"
#include "log/core/log_totals.h"

#include <cstring>
#include <optional>

namespace {

struct Food {
    const char* name;
    double fat, carb, protein; // per 100 g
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
    {"Yoghurt, plain", 3.3, 4.7, 3.5, "CA 121,"},
    {"Orange juice", 0.2, 10.4, 0.7, "C 50,K 200,"},
};

// Makes a food into the record that the log's calculation takes. Names and vitae are copied into
// the record's own text fields.
IngRec Ingredient(const Food& food) {
    IngRec rec;
    CopyToField(rec.name, food.name);
    rec.fat = food.fat;
    rec.carb = food.carb;
    rec.protein = food.protein;
    CopyToField(rec.vitae, food.vitae);
    return rec;
}

// The month comes first: 5 gives "01/05/96".
std::string DateText(int day) {
    return CFormat("01/%02d/96", day);
}

// Collects one day's record and its lines in time order. The current heading is kept as an index
// and not as a pointer, because the list of lines moves in memory as it grows.
class DayBuilder {
public:
    // 728659 is the day number of 1 January 1996, so day 5 is 728663. The day's name starts as the
    // text for 0 kcal, before any entry has been added.
    DayBuilder(int dayOfMonth, int16_t target)
        : m_target(target), m_date(728659 + dayOfMonth - 1), m_dateText(DateText(dayOfMonth)) {
        m_day.day.FDateTime = MakeTimestamp(m_date, 0);
        m_day.day.level = kLevelDay;
        m_day.dateText = m_dateText;
        CopyToField(m_day.day.name, RdaText(0, target));
        m_nextDirect = m_day.day.FDateTime + 1;
    }

    // The hour is turned into milliseconds: 5 gives 18000000, which is 05:00. Entries that follow
    // count up from one millisecond after the heading, so headings have to be added in the order
    // of their hours.
    void Heading(const char* name, int hour) {
        LogRecord heading;
        heading.FDateTime = MakeTimestamp(m_date, hour * 3600000);
        heading.level = kLevelHeading;
        CopyToField(heading.name, name);
        m_day.lines.push_back(heading);
        m_heading = m_day.lines.size() - 1;
        m_nextUnderHeading = heading.FDateTime + 1;
    }

    void Entry(const Food& food, int16_t grams, bool underHeading = true) {
        LogRecord entry;
        entry.level = kLevelEntry;
        CopyToField(entry.name, food.name);
        EntryValues(Ingredient(food), grams, entry);
        if (underHeading && m_heading) {
            entry.FDateTime = m_nextUnderHeading++;
            // The heading is updated before the entry is appended, since appending can move the
            // lines.
            UpdateAncestor(m_day.lines[*m_heading], entry, VitaeMode::Add, "", m_target);
            m_day.lines.push_back(entry);
        } else {
            entry.FDateTime = m_nextDirect++;
            // Entries directly under a day come before its headings.
            std::size_t at = 0;
            while (at < m_day.lines.size() && IsEntryLevel(m_day.lines[at].level))
                ++at;
            // The new line goes in front of the heading and pushes it one place on, so its index
            // has to follow, or later entries would be added to the wrong line.
            m_day.lines.insert(m_day.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
            if (m_heading)
                ++*m_heading;
        }
        // The day gets each entry once, whether it has a heading or not; headings are not added to
        // it.
        UpdateAncestor(m_day.day, entry, VitaeMode::Add, m_dateText, m_target);
    }

    // Moves the day out, so the builder is not to be used afterwards.
    ReportDay Take() { return std::move(m_day); }

private:
    int16_t m_target;
    int32_t m_date;
    std::string m_dateText;
    ReportDay m_day;
    std::optional<std::size_t> m_heading;
    int64_t m_nextUnderHeading = 0;
    int64_t m_nextDirect = 0;
};

} // namespace

LogReport FixtureLogReport() {
    LogReport report;
    report.fileName = "/home/user/ZEBA2/FEATEN.DB";
    report.profile = DefaultRdaProfile();
    const int16_t target = report.profile.targetKcal;
    for (int d = 1; d <= 7; ++d) {
        DayBuilder day(d, target);
        // Orange juice directly under the day, 160 g on the first day and 220 g on the seventh. It
        // is added before any heading.
        day.Entry(kFoods[11], static_cast<int16_t>(150 + 10 * d), false);
        day.Heading("Breakfast", 5);
        day.Entry(kFoods[0], static_cast<int16_t>(40 + 5 * (d % 3)));
        day.Entry(kFoods[1], 200);
        day.Entry(kFoods[2], 120);
        day.Heading("Lunch", 10);
        day.Entry(kFoods[3], static_cast<int16_t>(80 + 20 * (d % 2)));
        day.Entry(kFoods[4], static_cast<int16_t>(30 + 10 * (d % 4)));
        day.Entry(kFoods[5], 150);
        day.Heading("Supper", 20);
        day.Entry(kFoods[6], static_cast<int16_t>(120 + 15 * d));
        day.Entry(kFoods[7], 180);
        day.Entry(kFoods[8], 90);
        day.Heading("Snack", 22);
        // The long day is an index from 0, so 2 is the third day, d = 3.
        if (static_cast<std::size_t>(d - 1) == kFixtureLongDay) {
            // Two foods take turns with 10 to 16 g, so the same name comes back many times in one
            // day.
            for (int k = 0; k < kFixtureLongDayEntries; ++k)
                day.Entry(kFoods[k % 2 == 0 ? 9 : 10], static_cast<int16_t>(10 + k % 7));
        } else {
            // On the sixth day this is 0 g, an entry without any weight.
            day.Entry(kFoods[9], static_cast<int16_t>(25 * (d % 3)));
            day.Entry(kFoods[10], 125);
        }
        report.days.push_back(day.Take());
    }
    return report;
}

FoodListReport FixtureFoodList() {
    FoodListReport report;
    report.tableName = "fingred.db";
    // The captions keep the grid's leading blanks, as in " Fat %". The number is the width in
    // characters and the flag sets right alignment.
    report.columns = {{"Name", 22, false}, {"Category", 8, false}, {"Prot %", 6, true},
                      {"Carb %", 6, true}, {" Fat %", 6, true},    {"%Kc Fat", 5, true},
                      {" p/Cal", 7, true}, {"Vitae", 50, false},   {"PQList", 15, false}};
    for (const Food& food : kFoods) {
        // The cells stand in the order of the columns, so protein comes before carbohydrate and
        // fat, unlike in the table of foods.
        report.rows.push_back({food.name, "VEG", NutrientText(food.protein),
                               NutrientText(food.carb), NutrientText(food.fat),
                               KcFatPercentText(KcFatPercent(food.fat, food.carb, food.protein)),
                               GridPencePerKcalText(0.0123), food.vitae, "30,60,120,"});
    }
    return report;
}
