/*
 * Runs a log through the real table engine to show what the width of the vitae field changes. The
 * fixture starts the engine and connects a LogBook to a model outline and to recorders for message
 * boxes and status texts. LogTheDay then enters ten shipped foods under one day. The tests read
 * the stored records back and check the day's totals, the messages shown for a narrow log, the
 * copy into a wide log, the width of new logs and the daily export.
 */
#include "base/text_fields.h"
#include "db/engine_loader.h"
#include "db/table_cursor.h"
#include "ingredients/core/ingredient_layout.h"
#include "ingredients/core/vitae_text.h"
#include "log/core/log_limits.h"
#include "log/log_dates.h"
#include "log/log_widen.h"
#include "nutrients/daily_export.h"
#include "tests/support/log_fixture.h"
#include "tests/support/report_recorder.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

// Ten foods of the shipped table, of many kinds, and the grams of each eaten.
const std::pair<const char*, long> kDayOfFoods[] = {
    {"Bananas, raw", 118},
    {"Milk, whole, 3.25% milkfat", 244},
    {"Egg, whole, raw, fresh", 50},
    {"Broccoli, raw", 91},
    {"Carrots, raw", 61},
    {"Fish, salmon, Atlantic, wild, raw", 154},
    {"Cheese, cheddar", 28},
    {"Bread, whole-wheat, commercial", 64},
    {"Oranges, raw, California, valencias", 121},
    {"Lentils, mature, ckd, bld, w/o salt", 198},
};

// Picks the foods of kDayOfFoods out of the shipped table by exact name. If the table can't be
// opened the map is empty, and a read error leaves it incomplete; LogTheDay catches both by
// counting.
std::map<std::string, IngRec> ShippedFoods() {
    std::map<std::string, IngRec> foods;
    std::string error;
    TableCursor table = TableCursor::OpenUnreported(TheDbSession().database,
                                                    ZEBA_SHIPPED_DIR "/FINGRED.DB", true, error);
    if (!table)
        return foods;
    IngRec food;
    // A result of 0 means a record was read. Anything else, the end of the table included, ends
    // the loop.
    while (zdb::DbiGetNextRecord(table.cursor(), dbiNOLOCK, table.buffer(), nullptr) == 0) {
        if (table.GetRecord(food) != 0)
            break;
        for (const auto& [name, grams] : kDayOfFoods) {
            if (std::string(FieldText(food.name)) == name)
                foods[name] = food;
        }
    }
    return foods;
}

// Turns a vitae text into amounts by code, adding up a code that occurs twice. An amount that
// isn't a number makes std::stod throw, which fails the test.
std::map<std::string, double> Amounts(std::string_view vitae) {
    std::map<std::string, double> amounts;
    for (const VitaeItem& item : ReadVitae(vitae))
        amounts[item.code] += std::stod(item.amount);
    return amounts;
}

std::string Bytes(const std::string& path) {
    // Binary mode keeps line ends as they are stored, which both the table comparison and the
    // search for "\r\n" depend on. A file that can't be opened gives an empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class WideVitaeTest : public testing::Test {
protected:
    void SetUp() override {
        engine.reporter = &boxes;
        // A skipped SetUp means the test body doesn't run, but TearDown still does, so it must
        // work with a book that was never given a database.
        if (!engine.Start())
            GTEST_SKIP() << "the engine library has not been built";
        book.SetDatabase(engine.session.database);
        book.SetTargetKcal([] { return int16_t{2511}; });
        book.SetStatusService([this](const std::string& text) { status.push_back(text); });
    }
    void TearDown() override {
        // The log is closed while the engine that owns its database is still running.
        book.CloseLog();
        outline.Clear();
        engine.Stop();
    }

    // The ten foods, each under the day, in the log named.
    void LogTheDay(const std::string& log, int64_t day) {
        const std::map<std::string, IngRec> foods = ShippedFoods();
        // A failed ASSERT in here ends only this method; the calling test goes on with its own
        // checks.
        ASSERT_EQ(foods.size(), std::size(kDayOfFoods));
        ASSERT_TRUE(book.OpenLog(log));
        book.AddDay(DateOfStamp(day, boxes));
        for (const auto& [name, grams] : kDayOfFoods) {
            // AddFood isn't told which day to use, so the day's row is looked up and selected
            // again before each food.
            ASSERT_TRUE(outline.SetSelIndex(book.RowOfTimestamp(day)));
            ASSERT_TRUE(book.AddFood(foods.at(name), grams)) << name;
        }
    }

    // The book holds references to the outline and the boxes. They are declared before it, so they
    // are built earlier and destroyed later.
    ReportRecorder boxes;
    LogEngineFixture engine;
    ModelLogOutline outline;
    LogBook book{outline, boxes};
    std::vector<std::string> status;
};

TEST_F(WideVitaeTest, ADayOfTenShippedFoodsKeepsEveryCodeOfItsEntriesInAWideLog) {
    const int64_t day = MakeTimestamp(739241, 0);
    LogTheDay("FEATEN.DB", day);
    // The text of the first box is read only when the check fails, and then there is at least one.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front().toStdString();
    EXPECT_TRUE(status.empty());

    const std::map<int64_t, LogRecord> records = engine.Records();
    // One record for the day and one for each of the ten foods, with no headings.
    ASSERT_EQ(records.size(), 11u);
    std::map<std::string, double> sums;
    for (const auto& [stamp, record] : records) {
        // The day's record is the total under test, so it stays out of the sums it is compared
        // with.
        if (stamp == day)
            continue;
        for (const auto& [code, amount] : Amounts(record.vitae))
            sums[code] += amount;
    }
    const std::map<std::string, double> total = Amounts(records.at(day).vitae);
    // Every code of FVITS.LST comes in one of these foods or another.
    EXPECT_EQ(total.size(), sums.size());
    EXPECT_GE(total.size(), 30u);
    // Shows that the day really needs the wide field; a total that fitted the narrow one would
    // make this test pointless.
    EXPECT_GT(std::strlen(records.at(day).vitae), std::size_t{kNarrowLogVitaeSize});
    for (const auto& [code, sum] : sums) {
        ASSERT_TRUE(total.count(code)) << code << " left out of the day's total";
        // Each merge writes two decimals, in single precision: within a hundredth or so.
        EXPECT_NEAR(total.at(code), sum, 0.011 + sum * 1e-6) << code;
    }
    EXPECT_EQ(TotalsMismatch(records, TotalsCheck::WithVitae), "");
}

TEST_F(WideVitaeTest, TheSameDayInALogMadeBeforeIsToldOnceAndThenInTheStatusBar) {
    ASSERT_TRUE(engine.CreateNarrowLogFile("OLD.DB"));
    LogTheDay("OLD.DB", MakeTimestamp(739241, 0));
    // Several foods can overflow the field, but only one box may appear. The later cases go to the
    // status bar.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Captions()[0], "Vitae Text Full");
    EXPECT_TRUE(boxes.Texts()[0].contains("status bar"));
    EXPECT_FALSE(status.empty());
    for (const auto& [stamp, record] : engine.Records("OLD.DB"))
        EXPECT_LE(std::strlen(record.vitae), std::size_t{kNarrowLogVitaeSize}) << stamp;
}

TEST_F(WideVitaeTest, TheWideCopyOfALogMadeBeforeHoldsEqualRecordsAndLeavesItAsItWas) {
    ASSERT_TRUE(engine.CreateNarrowLogFile("OLD.DB"));
    LogTheDay("OLD.DB", MakeTimestamp(739241, 0));
    // The book lets go of the file before its bytes are read, so they can be compared with those
    // after the copy.
    book.CloseLog();
    const std::string old = engine.Path("OLD.DB");
    const std::string before = Bytes(old);
    const std::string wide = WideLogName(old);
    EXPECT_EQ(wide, engine.Path("OLD-WIDE.DB"));

    const WideCopy copy = CopyIntoWideLog(engine.session.database, old, wide);
    ASSERT_TRUE(copy.ok) << copy.error;
    EXPECT_EQ(copy.records, 11u);
    // Comparing the whole file also covers what lies outside the records.
    EXPECT_EQ(Bytes(old), before);
    const std::map<int64_t, LogRecord> from = engine.Records("OLD.DB");
    const std::map<int64_t, LogRecord> to = engine.Records("OLD-WIDE.DB");
    ASSERT_EQ(to.size(), from.size());
    for (const auto& [stamp, record] : from) {
        const LogRecord& copied = to.at(stamp);
        EXPECT_EQ(copied.FDateTime, record.FDateTime);
        EXPECT_EQ(copied.level, record.level) << stamp;
        EXPECT_STREQ(copied.name, record.name) << stamp;
        EXPECT_EQ(copied.grams, record.grams) << stamp;
        EXPECT_EQ(copied.kcal, record.kcal) << stamp;
        // Exact equality fits here, because the copy carries the values over and adds nothing up.
        EXPECT_EQ(copied.fat, record.fat) << stamp;
        EXPECT_EQ(copied.carb, record.carb) << stamp;
        EXPECT_EQ(copied.protein, record.protein) << stamp;
        EXPECT_STREQ(copied.vitae, record.vitae) << stamp;
    }
    ASSERT_TRUE(book.OpenLog("OLD-WIDE.DB"));
    // The width is taken from the table as opened, so it checks the layout on disk and not just
    // the text it holds.
    EXPECT_EQ(book.Table().VitaeSize(), std::size_t{kLogVitaeSize});

    // A second copy is never written over the first.
    const WideCopy again = CopyIntoWideLog(engine.session.database, old, wide);
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.error.find("exists already"), std::string::npos) << again.error;
    EXPECT_EQ(engine.Records("OLD-WIDE.DB").size(), 11u);
}

TEST_F(WideVitaeTest, NewLogsOfALogMadeBeforeAreWide) {
    ASSERT_TRUE(engine.CreateNarrowLogFile("OLD.DB"));
    ASSERT_TRUE(book.OpenLog("OLD.DB"));
    // Opening a narrow log keeps its width. The log created next must not inherit it from the one
    // that is open.
    EXPECT_EQ(book.Table().VitaeSize(), std::size_t{kNarrowLogVitaeSize});
    ASSERT_TRUE(book.CreateLog("NEW.DB"));
    EXPECT_EQ(book.Table().VitaeSize(), std::size_t{kLogVitaeSize});
}

TEST_F(WideVitaeTest, TheDailyNutrientsOfTheDayAreItsTotals) {
    const int64_t day = MakeTimestamp(739241, 0);
    LogTheDay("FEATEN.DB", day);
    // The order of these codes sets the order of the last two columns in the export.
    const std::vector<VitaeCode> codes = ReadVitaeCodes({"CA,Calcium,MG", "FE,Iron,MG"});
    const std::string csv = engine.Path("daily.csv");
    const DailyExport outcome =
        ExportDailyNutrientsCsv(engine.session.database, engine.Path("FEATEN.DB"), codes, csv);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.days, 1u);
    const LogRecord total = engine.Records().at(day);
    const std::map<std::string, double> amounts = Amounts(total.vitae);
    const std::string text = Bytes(csv);
    const std::size_t end = text.find("\r\n");
    EXPECT_EQ(text.substr(0, end),
              "Date,Energy (KCAL),Protein (G),Carbohydrate (G),Fat (G),Calcium (MG),Iron (MG)");
    std::vector<std::string> fields;
    // Cuts out the second line: it starts two characters after the first line end, to step over
    // "\r\n", and runs up to the next one.
    std::istringstream row(text.substr(end + 2, text.find("\r\n", end + 2) - end - 2));
    for (std::string field; std::getline(row, field, ',');)
        fields.push_back(field);
    ASSERT_EQ(fields.size(), 7u) << text;
    // Day number 739241 is written as a calendar date.
    EXPECT_EQ(fields[0], "2024-12-21");
    EXPECT_EQ(fields[1], std::to_string(total.kcal));
    EXPECT_EQ(std::stod(fields[2]), total.protein); // read back exactly
    EXPECT_EQ(std::stod(fields[5]), amounts.at("CA"));
    EXPECT_EQ(std::stod(fields[6]), amounts.at("FE"));

    // A file that cannot be written is a failure that names it.
    const DailyExport failed = ExportDailyNutrientsCsv(
        engine.session.database, engine.Path("FEATEN.DB"), codes, engine.Path("no/such/x.csv"));
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("x.csv"), std::string::npos) << failed.error;
}

} // namespace
