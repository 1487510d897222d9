/*
 * Reads days out of real log tables through the engine library and checks them in each form that
 * printing uses: the whole log, a range of dates, the list without lines, and the print sources.
 * The single test builds its tables by CSV import in a temporary folder, and takes the whole read
 * as the measure for the others. It works on state of the process: the loaded engine, the database
 * session, the current folder and an environment variable. So the setup runs from engine to
 * database to tables, and the end of the test closes the database before the engine is unloaded.
 */
#include "base/text_fields.h"
#include "csv/table_csv.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "log/core/log_layout.h"
#include "log/log_table.h"
#include "platform/file_names.h"
#include "print/core/report_summary.h"
#include "print/log_days.h"
#include "print/print_sources.h"
#include "tests/support/report_recorder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(LogDays, DaysWithTheirLinesAndDateTexts) {
    // Without the library beside the program there is nothing to read with, so the test is skipped
    // and not failed.
    if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
        GTEST_SKIP() << "the engine library has not been built";
    ASSERT_TRUE(zdb::LoadEngineFrom(ProgramDirectory()));
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // The table and CSV names below are relative, so they land in the temporary folder. The old
    // folder is kept to go back to at the end.
    QDir::setCurrent(dir.path());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a date pattern is read from it.
    std::ofstream(dir.filePath("win.ini").toStdString(), std::ios::binary)
        << "[intl]\r\nsShortDate=dd/MM/yy\r\n";
    ::setenv("ZEBA_WIN_INI", qPrintable(dir.filePath("win.ini")), 1);
    ReportRecorder boxes;
    ASSERT_EQ(open_database(TheDbSession(), boxes), 0);
    hDBIDb db = TheDbSession().database;
    // An empty table with the log's fields. Both imports below are given its name beside that of
    // the table they fill.
    ASSERT_EQ(
        zdb::DbiCreateTable(db, 0, "OPEN.DB", "PARADOX", kLogFieldCount, kLogFields, kLogKeyFields),
        0);
    // Level 0 is a day, 1 a heading and 32767 an entry, and the time gives the order: the day at
    // midnight, its direct entries from one millisecond after, headings on their hour. The Vitae
    // text is quoted because it contains a comma. 4 March has no lines.
    std::ofstream("in.csv", std::ios::binary)
        << "FDateTime,Level,Name,Grams,Kcal,Fat,Carb,Protein,Vitae\r\n"
           "1996-03-01 00:00:00.000,0,RDA under by 2000kc,150,511,1,2,3,\r\n"
           "1996-03-01 00:00:00.001,32767,Apple,150,75,0.3,21,0.5,\"C 6.90,\"\r\n"
           "1996-03-01 05:00:00.000,1,Breakfast,40,436,0.7,2,2.5,\r\n"
           "1996-03-01 05:00:00.001,32767,Oats,40,436,0.7,2,2.5,\r\n"
           "1996-03-04 00:00:00.000,0,RDA under by 2511kc,0,0,0,0,0,\r\n";
    // Days on 1, 4 and 6 March, which leaves gaps for the ranges below to start and end in.
    std::ofstream("more.csv", std::ios::binary)
        << "FDateTime,Level,Name,Grams,Kcal,Fat,Carb,Protein,Vitae\r\n"
           "1996-03-01 00:00:00.000,0,RDA under by 2000kc,150,511,1,2,3,\r\n"
           "1996-03-01 00:00:00.001,32767,Apple,150,75,0.3,21,0.5,\r\n"
           "1996-03-04 00:00:00.000,0,RDA under by 2511kc,0,0,0,0,0,\r\n"
           "1996-03-06 00:00:00.000,0,RDA under by 2400kc,100,111,0,0,0,\r\n"
           "1996-03-06 00:00:00.001,32767,Plum,100,111,0,0,0,\r\n";
    const CsvOutcome imported = ImportLogCsv(db, "OPEN.DB", "in.csv", "LOG.DB");
    ASSERT_TRUE(imported.ok) << imported.error;

    std::vector<ReportDay> days;
    std::string error;
    ASSERT_TRUE(ReadLogDays(db, "LOG.DB", days, error, boxes)) << error;
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].dateText, "1/3/96"); // the engine's order from the pattern
    EXPECT_STREQ(days[0].day.name, "RDA under by 2000kc");
    EXPECT_EQ(days[0].day.kcal, 511);
    // The lines are one flat list in time order, with headings among the entries: Apple,
    // Breakfast, Oats.
    ASSERT_EQ(days[0].lines.size(), 3u);
    EXPECT_STREQ(days[0].lines[0].name, "Apple");
    EXPECT_EQ(days[0].lines[0].carb, 21.0);
    EXPECT_STREQ(days[0].lines[0].vitae, "C 6.90,");
    EXPECT_EQ(days[0].lines[1].level, 1);
    EXPECT_EQ(days[1].dateText, "4/3/96");
    EXPECT_TRUE(days[1].lines.empty());

    // The sources of the print command: the selected line's day is found by its date.
    PrintSources sources;
    // The stamp is that of the 05:00 heading and not of the day's own record, so the day has to be
    // found by date alone.
    const int64_t breakfast = days[0].lines[1].FDateTime;
    ASSERT_TRUE(MakePrintSources(db, "LOG.DB", breakfast, FoodListReport{}, DefaultRdaProfile(),
                                 sources, error, boxes))
        << error;
    EXPECT_EQ(sources.log.days.size(), 2u);
    EXPECT_EQ(sources.selectedDay, std::optional<std::size_t>(0));
    // The target comes from the profile passed in and not from the 2000 kcal in the first day's
    // text.
    EXPECT_EQ(sources.log.profile.targetKcal, 2511);
    // Five milliseconds past midnight is still 4 March, index 1.
    EXPECT_EQ(DayOfStamp(sources.log.days, days[1].day.FDateTime + 5),
              std::optional<std::size_t>(1));
    EXPECT_EQ(DayOfStamp(sources.log.days, days[1].day.FDateTime - kMsPerDay),
              std::nullopt); // no day on 3 March
    // No log open: the food list only.
    ASSERT_TRUE(MakePrintSources(db, "", std::nullopt, FoodListReport{}, DefaultRdaProfile(),
                                 sources, error, boxes));
    EXPECT_TRUE(sources.log.days.empty());

    // A range of dates reads the days of those dates with their lines, as the whole read has
    // them; the list of days has every day without its lines.
    const CsvOutcome more = ImportLogCsv(db, "OPEN.DB", "more.csv", "MORE.DB");
    ASSERT_TRUE(more.ok) << more.error;
    {
        // Import refuses a line outside its day, so it is written as an older program left it.
        LogTable table{boxes};
        ASSERT_TRUE(table.Open(db, "MORE.DB"));
        DBIDATE date = 0;
        DBITIME time = 0;
        LogRecord pear;
        // The month comes before the day: 3, 5, 1996 is 5 March.
        ASSERT_EQ(zdb::DbiDateEncode(3, 5, 1996, &date), 0);
        ASSERT_EQ(zdb::DbiTimeEncode(10, 0, 1, &time), 0);
        ASSERT_EQ(zdb::DbiTimeStampEncode(date, time, &pear.FDateTime), 0);
        pear.level = 32767;
        CopyToField(pear.name, "Pear");
        pear.grams = 10;
        pear.kcal = 5;
        pear.carb = 1;
        ASSERT_EQ(table.SaveLogRecord(pear), 0);
        table.Close();
    }
    std::vector<ReportDay> all;
    ASSERT_TRUE(ReadLogDays(db, "MORE.DB", all, error, boxes)) << error;
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(all[1].lines.size(), 1u); // 5 March's entry, which has no day of its own
    // The ranges below are offsets from 1 March, so 3 is 4 March, 4 is the Pear's 5 March and 5 is
    // 6 March.
    const int32_t march1 = DayDate(all[0]);
    struct Range {
        int32_t first, last;
        std::size_t days;
    };
    // Both ends belong to the range. Offsets 1 to 2 fall in the gap and give no day; 4 to 5 gives
    // only 6 March, because 5 March has an entry but no day record.
    for (const Range range : {Range{0, 0, 1}, Range{1, 2, 0}, Range{1, 3, 1}, Range{3, 4, 1},
                              Range{-400, 400, 3}, Range{4, 5, 1}, Range{6, 9, 0}}) {
        const int32_t first = march1 + range.first, last = march1 + range.last;
        std::vector<ReportDay> expected;
        // Each day is taken as a copy, so that dropping lines leaves the whole read intact for the
        // next range.
        for (ReportDay day : all) {
            // A line counts by its own date and not by the day it is listed under. For 1 to 3 the
            // Pear at offset 4 is dropped and 4 March has no lines; for 3 to 4 it stays.
            std::erase_if(day.lines, [&](const LogRecord& line) {
                return TimestampDate(line.FDateTime) > last;
            });
            if (DayDate(day) >= first && DayDate(day) <= last)
                expected.push_back(day);
        }
        // The vector still holds the days of the previous read, so a range without days has to
        // leave it empty: offsets 1 to 2 come right after a range that gave one day.
        ASSERT_TRUE(ReadLogDays(db, "MORE.DB", first, last, days, error, boxes)) << error;
        ASSERT_EQ(days.size(), range.days) << range.first << ".." << range.last;
        ASSERT_EQ(days.size(), expected.size());
        for (std::size_t d = 0; d < days.size(); ++d) {
            EXPECT_EQ(days[d].day.FDateTime, expected[d].day.FDateTime);
            EXPECT_EQ(days[d].dateText, expected[d].dateText);
            ASSERT_EQ(days[d].lines.size(), expected[d].lines.size()) << range.first;
            for (std::size_t k = 0; k < days[d].lines.size(); ++k)
                EXPECT_EQ(days[d].lines[k].FDateTime, expected[d].lines[k].FDateTime);
        }
    }
    ASSERT_TRUE(ReadLogDayList(db, "MORE.DB", days, error, boxes)) << error;
    ASSERT_EQ(days.size(), all.size());
    for (std::size_t d = 0; d < days.size(); ++d) {
        EXPECT_EQ(days[d].day.FDateTime, all[d].day.FDateTime);
        EXPECT_EQ(days[d].dateText, all[d].dateText);
        EXPECT_TRUE(days[d].lines.empty());
    }
    // The chosen days read again with their lines, through the print sources.
    ASSERT_TRUE(MakePrintSources(db, "MORE.DB", std::nullopt, FoodListReport{}, DefaultRdaProfile(),
                                 sources, error, boxes));
    // Leaves out 1 March, so the days chosen are 4 and 6 March. Their lines are filled in place.
    std::vector<ReportDay> chosen(sources.log.days.begin() + 1, sources.log.days.end());
    ASSERT_TRUE(sources.readLines(chosen, error)) << error;
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].lines.size(), 1u);
    EXPECT_STREQ(chosen[1].lines[0].name, "Plum");

    // A table that isn't there makes each of the reads return false with its name in the error
    // text. No box is shown, which the check on the recorder below confirms.
    EXPECT_FALSE(ReadLogDays(db, "NONE.DB", days, error, boxes));
    EXPECT_FALSE(ReadLogDays(db, "NONE.DB", 0, 1, days, error, boxes));
    EXPECT_NE(error.find("Opening NONE.DB"), std::string::npos) << error;
    EXPECT_FALSE(ReadLogDayList(db, "NONE.DB", days, error, boxes));
    EXPECT_NE(error.find("Opening NONE.DB"), std::string::npos) << error;
    EXPECT_FALSE(ReadLogDays(db, "NONE.DB", days, error, boxes));
    EXPECT_NE(error.find("Opening NONE.DB"), std::string::npos) << error;
    EXPECT_TRUE(boxes.Boxes().empty());

    // The database is closed while its engine is still loaded, and the temporary folder is left
    // before it is removed at the end of the test.
    EXPECT_EQ(close_database(TheDbSession(), boxes), 0);
    ::unsetenv("ZEBA_WIN_INI");
    QDir::setCurrent(previous);
    zdb::UnloadEngine();
}

} // namespace
