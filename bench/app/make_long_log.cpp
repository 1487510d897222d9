// Makes a food log of many days for the start-up benchmark: each day has Breakfast, Lunch and
// Supper with four foods each, so a day is 16 records, with the totals of headings and days
// and the day's RDA text as the program writes them.
#include "ingredients/core/ing_rec.h"
#include "log/core/entry_values.h"
#include "log/core/log_layout.h"
#include "log/core/log_record.h"
#include "log/core/rda_text.h"
#include "zeba_engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Prints the engine's result as two hexadecimal bytes, high byte first, so 0x2206 shows as
// [22:06], with the message and first context text of error entry 1. It returns 1 so that main can
// use the call as its exit status.
int report(const char* operation, DBIResult result) {
    DBIErrInfo info{};
    DbiGetErrorInfo(1, &info);
    std::fprintf(stderr, "make_long_log: %s failed [%02x:%02x] %s %s\n", operation, result >> 8,
                 result & 0xFF, info.message, info.context[0]);
    return 1;
}

// snprintf cuts a name or vitae text that is too long for its array and still terminates it.
IngRec Food(const char* name, double fat, double carb, double protein, const char* vitae) {
    IngRec food;
    std::snprintf(food.name, sizeof food.name, "%s", name);
    food.fat = fat;
    food.carb = carb;
    food.protein = protein;
    std::snprintf(food.vitae, sizeof food.vitae, "%s", vitae);
    return food;
}

// The list is built on the first call and shared afterwards. Its length is the modulus that main
// uses to pick foods, so adding or removing one changes the log that is made.
const std::vector<IngRec>& Foods() {
    static const std::vector<IngRec> foods = {
        Food("Bread, whole-wheat", 3.4, 41.3, 12.9, "Ca 161,Fe 2.5,"),
        Food("Butter, salted", 81.1, 0.1, 0.9, "VitA 684,"),
        Food("Oats, rolled", 6.5, 67.7, 13.2, "Fe 4.3,Mg 138,"),
        Food("Milk, whole", 3.3, 4.8, 3.2, "Ca 113,VitD 1.3,"),
        Food("Banana, raw", 0.3, 22.8, 1.1, "K 358,VitC 8.7,"),
        Food("Egg, whole, boiled", 10.6, 1.1, 12.6, "VitA 149,Fe 1.2,"),
        Food("Chicken breast, roasted", 3.6, 0.0, 31.0, "Niac 13.7,"),
        Food("Rice, white, cooked", 0.3, 28.2, 2.7, "Fe 1.2,"),
        Food("Broccoli, boiled", 0.4, 7.2, 2.4, "VitC 64.9,Ca 40,"),
        Food("Apple, raw, with skin", 0.2, 13.8, 0.3, "VitC 4.6,"),
        Food("Cheese, cheddar", 33.1, 1.3, 24.9, "Ca 721,VitA 265,"),
        Food("Potatoes, baked", 0.1, 21.2, 2.5, "K 535,VitC 9.6,"),
        Food("Salmon, baked", 12.4, 0.0, 25.4, "VitD 13.1,"),
        Food("Yogurt, plain, low fat", 1.6, 7.0, 5.3, "Ca 183,"),
        Food("Orange juice", 0.2, 10.4, 0.7, "VitC 50,"),
        Food("Pasta, cooked", 0.9, 30.9, 5.8, "Fe 0.5,"),
    };
    return foods;
}

// Adds only the amounts; the date, level, name and vitae of the total stay as they were. Grams and
// kcal are summed as int and then narrowed to 16 bits, so a total above 32767 wraps, whereas the
// three doubles do not.
void Add(LogRecord& total, const LogRecord& part) {
    total.grams = static_cast<int16_t>(total.grams + part.grams);
    total.kcal = static_cast<int16_t>(total.kcal + part.kcal);
    total.fat += part.fat;
    total.carb += part.carb;
    total.protein += part.protein;
}

// Turns a LogRecord into an engine record and inserts it. The cursor must be open and the buffer
// sized to the cursor's record size before the first Put. The numbers 1 to 9 are field positions
// in the table, so they have to follow the order of kLogFields.
struct Writer {
    hDBICur cursor = nullptr;
    std::vector<char> buffer;

    DBIResult Put(const LogRecord& r) {
        // One buffer serves every record, so it is initialised anew before the fields are put.
        DbiInitRecord(cursor, buffer.data());
        DbiPutField(cursor, 1, buffer.data(), &r.FDateTime);
        DbiPutField(cursor, 2, buffer.data(), &r.level);
        DbiPutField(cursor, 3, buffer.data(), r.name);
        DbiPutField(cursor, 4, buffer.data(), &r.grams);
        DbiPutField(cursor, 5, buffer.data(), &r.kcal);
        DbiPutField(cursor, 6, buffer.data(), &r.fat);
        DbiPutField(cursor, 7, buffer.data(), &r.carb);
        DbiPutField(cursor, 8, buffer.data(), &r.protein);
        DbiPutField(cursor, 9, buffer.data(), r.vitae);
        return DbiInsertRecord(cursor, 0, buffer.data());
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_long_log <output file> <days> [target kcal]\n");
        return 2;
    }
    // atoi gives 0 for a text without digits; with 0 or fewer days the loop below does not run and
    // the table is left without records.
    const int days = std::atoi(argv[2]);
    const int16_t target = static_cast<int16_t>(argc > 3 ? std::atoi(argv[3]) : 2511);
    if (DBIResult r = DbiInit(nullptr))
        return report("DbiInit", r);
    hDBIDb db = nullptr;
    if (DBIResult r = DbiOpenDatabase(nullptr, nullptr, dbiREADWRITE, dbiOPENSHARED, nullptr, &db))
        return report("DbiOpenDatabase", r);
    if (DBIResult r =
            DbiCreateTable(db, 1, argv[1], "PARADOX", kLogFieldCount, kLogFields, kLogKeyFields))
        return report("DbiCreateTable", r);
    Writer w;
    if (DBIResult r = DbiOpenTable(db, argv[1], "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 0,
                                   0, &w.cursor))
        return report("DbiOpenTable", r);
    DbiCursorProps props{};
    DbiGetCursorProps(w.cursor, &props);
    // The record size comes from the open cursor, so the buffer can be allocated only after
    // DbiOpenTable.
    w.buffer.assign(props.recordBufferSize, 0);
    hDBIXact xact = nullptr;
    // Every insertion below runs inside this one transaction, which is committed only after the
    // last day; a failed insertion returns before the commit.
    if (DBIResult r = DbiBeginTran(w.cursor, &xact))
        return report("DbiBeginTran", r);

    // The last day is today, the first `days` - 1 before it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DBIDATE today = 0;
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions. The order of the
    // arguments is month, day, year.
    DbiDateEncode(uint16_t(local.tm_mon + 1), uint16_t(local.tm_mday),
                  int16_t(local.tm_year + 1900), &today);

    const struct {
        const char* name;
        int hour;
    } meals[] = {{"Breakfast", 5}, {"Lunch", 10}, {"Supper", 20}};
    const auto& foods = Foods();
    long records = 0;
    for (int d = 0; d < days; ++d) {
        // With 3 days, d = 0, 1, 2 gives today - 2, today - 1 and today, so the dates rise as the
        // records are written.
        const DBIDATE date = today - (days - 1) + d;
        LogRecord day;
        day.FDateTime = MakeTimestamp(date, 0);
        day.level = kLevelDay;
        // The day's record is written first but needs the totals of all its meals, so headings and
        // entries wait here until those are known.
        std::vector<LogRecord> lines;
        for (int m = 0; m < 3; ++m) {
            LogRecord heading;
            // The hour is turned into milliseconds since midnight: Breakfast at 5 gives 18000000.
            heading.FDateTime = MakeTimestamp(date, meals[m].hour * 3600000);
            heading.level = kLevelHeading;
            std::snprintf(heading.name, sizeof heading.name, "%s", meals[m].name);
            std::vector<LogRecord> entries;
            for (int e = 0; e < 4; ++e) {
                // Steps of 3 within a list of 16 give a meal four different foods, and the other
                // factors shift the choice by meal and day. On day 0 Breakfast takes foods 0, 3, 6
                // and 9, and Supper 10, 13, 0 and 3.
                const IngRec& food = foods[(d * 7 + m * 5 + e * 3) % foods.size()];
                LogRecord entry;
                // Entries get the heading's timestamp plus 1 to 4, which keeps them after their
                // heading and in order.
                entry.FDateTime = heading.FDateTime + e + 1;
                entry.level = kLevelEntry;
                std::snprintf(entry.name, sizeof entry.name, "%s", food.name);
                // The amount lies between 60 and 199 and depends only on the day and the entry's
                // place: day 0 gives 60, 97, 134 and 171 in each meal.
                EntryValues(food, static_cast<int16_t>(60 + (d * 13 + e * 37) % 140), entry);
                Add(heading, entry);
                entries.push_back(entry);
            }
            // The heading must already hold its four entries here, since the day sums the headings
            // and not the entries.
            Add(day, heading);
            lines.push_back(heading);
            lines.insert(lines.end(), entries.begin(), entries.end());
        }
        // The text is made from the day's kcal, so this has to come after the last meal is added.
        std::snprintf(day.name, sizeof day.name, "%s", RdaText(day.kcal, target).c_str());
        if (DBIResult r = w.Put(day))
            return report("DbiInsertRecord", r);
        for (const LogRecord& line : lines) {
            if (DBIResult r = w.Put(line))
                return report("DbiInsertRecord", r);
        }
        // One day record and three meals of a heading and four entries make 1 + 15 = 16, so 365
        // days count 5840.
        records += 1 + long(lines.size());
    }
    if (DBIResult r = DbiEndTran(w.cursor, xact, xendCOMMIT))
        return report("DbiEndTran", r);
    // Closed in the reverse order of opening: cursor, database, engine.
    DbiCloseCursor(&w.cursor);
    DbiCloseDatabase(&db);
    DbiExit();
    std::printf("%ld records of %d days in %s\n", records, days, argv[1]);
    return 0;
}
