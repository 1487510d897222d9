/*
 * Writes a made-up food log through the engine: a day record, its three headings and their entries
 * for each day of the shape. WriteSampleLog creates the table, opens it and then inserts within
 * one transaction. Totals run upward from entry to heading to day while records go in from the top
 * down, so each day is built in memory before its first record is inserted.
 */
#include "tools/make_log/log_generator.h"

#include "base/text_fields.h"
#include "db/engine_loader.h"
#include "db/table_cursor.h"
#include "db/transaction.h"
#include "ingredients/core/ing_rec.h"
#include "log/core/entry_values.h"
#include "log/core/log_keys.h"
#include "log/core/log_layout.h"
#include "log/core/log_record.h"
#include "log/core/log_totals.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t kTargetKcal = 2511;

IngRec Food(const char* name, double fat, double carb, double protein, const char* vitae) {
    IngRec food;
    CopyToField(food.name, name);
    food.fat = fat;
    food.carb = carb;
    food.protein = protein;
    CopyToField(food.vitae, vitae);
    return food;
}

const std::array<IngRec, 4>& Foods() {
    static const std::array<IngRec, 4> foods = {
        Food("Bread, wholemeal", 2.5, 41.6, 9.2, "CA 54.00,FE 2.70,B1 0.30,"),
        Food("Cheddar cheese", 34.4, 0.1, 25.5, "CA 720.00,A 325.00,"),
        Food("Apples, raw", 0.1, 11.8, 0.4, "C 6.00,K 120.00,"),
        Food("Milk, semi-skimmed", 1.6, 4.7, 3.4, "CA 120.00,B2 0.18,"),
    };
    return foods;
}

// Each step runs only when the one before gave 0, so the first error code is what comes back.
DBIResult Put(TableCursor& table, const LogRecord& record) {
    DBIResult result = table.InitRecord();
    if (result == 0)
        result = table.PutRecord(record);
    if (result == 0)
        result = zdb::DbiInsertRecord(table.cursor(), dbiNOLOCK, table.buffer());
    return result;
}

} // namespace

DBIDATE FirstOfJanuary(int year) {
    DBIDATE date = 0;
    zdb::DbiDateEncode(1, 1, static_cast<int16_t>(year), &date);
    return date;
}

DBIResult WriteSampleLog(hDBIDb database, const std::string& name, const SampleLog& shape) {
    DBIResult result = zdb::DbiCreateTable(database, 0, name.c_str(), "PARADOX", kLogFieldCount,
                                           kLogFields, kLogKeyFields);
    if (result != 0)
        return result;
    StderrReporter reports;
    TableCursor table = TableCursor::Open(database, name.c_str(), reports);
    if (!table)
        return DBIERR_NO_SUCH_TABLE;
    Transaction transaction(table, nullptr);
    if (!transaction.Begun())
        return transaction.Result();
    const int headings[] = {0, 1, 3}; // Breakfast, Lunch, Supper
    // Each day takes four records for itself and its headings. By default 60000 - 4 * 3650 leaves
    // 45400 entries: 12 a day, and one more on each of the first 1600 days. With fewer than four
    // records a day there are no entries, but the day and heading records are still written.
    const long entries = std::max(0L, shape.records - 4L * shape.days);
    const long perDay = shape.days > 0 ? entries / shape.days : 0;
    const long extra = shape.days > 0 ? entries % shape.days : 0;
    long food = 0;
    for (int d = 0; d < shape.days && result == 0; ++d) {
        const DBIDATE date = shape.firstDay + d;
        LogRecord day;
        day.FDateTime = MakeTimestamp(date, 0);
        day.level = kLevelDay;
        const long count = perDay + (d < extra ? 1 : 0);
        std::vector<LogRecord> lines;
        for (int h = 0; h < 3; ++h) {
            LogRecord heading;
            heading.FDateTime = HeadingStamp(date, headings[h]);
            heading.level = kLevelHeading;
            CopyToField(heading.name, kHeadingNames.at(std::size_t(headings[h])));
            std::vector<LogRecord> under;
            // Deals the day's entries out in turn: 13 become 5, 4 and 4.
            for (long e = h; e < count; e += 3) {
                LogRecord entry;
                // Stamps count up from the heading's own, +1, +2 and so on, so its entries stay
                // distinct and in order.
                entry.FDateTime = heading.FDateTime + 1 + static_cast<int64_t>(under.size());
                entry.level = kLevelEntry;
                const IngRec& ingredient = Foods().at(std::size_t(food++ % 4));
                CopyToField(entry.name, FieldText(ingredient.name));
                // food was already raised above, so the first entry gets 40 + 7 = 47; the amounts
                // stay between 40 and 99.
                EntryValues(ingredient, static_cast<int16_t>(40 + (food * 7) % 60), entry);
                UpdateAncestor(heading, entry, VitaeMode::Add, {}, kTargetKcal);
                under.push_back(entry);
            }
            // Only now does the heading hold all its entries; added to the day any earlier, it
            // would bring too little.
            UpdateAncestor(day, heading, VitaeMode::Add, {}, kTargetKcal);
            lines.push_back(heading);
            lines.insert(lines.end(), under.begin(), under.end());
        }
        result = Put(table, day);
        for (const LogRecord& line : lines) {
            if (result == 0)
                result = Put(table, line);
        }
    }
    if (result != 0)
        return result; // rolled back with the transaction
    transaction.Commit();
    return transaction.Result();
}
