/*
 * Drives a LogBook over a model outline and a running table engine, and compares the outline's
 * rows, the table's records and the boxes caught by the recorder. A test usually puts records in,
 * opens the log, selects a line by its time stamp and acts on it. A second cursor, table or book
 * plays another copy of the program. Records are keyed by millisecond time stamps: midnight for a
 * day, 5:00, 10:00 and 20:00 for Breakfast, Lunch and Supper, and the milliseconds after the
 * parent's key for its entries. TotalsMismatch gives an empty text when headings and days add up.
 */
#include "base/c_format.h"
#include "base/text_fields.h"
#include "db/engine_loader.h"
#include "db/open_filerw.h"
#include "log/core/log_keys.h"
#include "log/core/log_layout.h"
#include "log/core/log_row_text.h"
#include "log/log_dates.h"
#include "tests/support/food.h"
#include "tests/support/log_fixture.h"
#include "tests/support/report_recorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

// 150 g of it are 423 kcal; 279 g of Oil are the target of 2511 kcal.
const IngRec kTestFood = Food("Test food", 20, 30, 10, 0, "", "CA 120.00,FE 2.00,");
// Pure fat, so the kcal are nine times the grams: 279 g give 2511 and 3000 g give 27000. The tests
// of limits and of the RDA text rest on this.
const IngRec kOil = Food("Oil", 0, 0, 100);

// Starts an engine for each test and hands its database to the book, but opens no log: a test does
// that itself, often after putting records in. TearDown goes the other way round, closing the log
// and clearing the outline while the engine still runs, and stopping the engine last.
class LogBookTest : public testing::Test {
protected:
    void SetUp() override {
        engine.reporter = &boxes;
        // A skip in SetUp leaves out the test body but not TearDown, so the calls there also run
        // for a book that was never given a database.
        if (!engine.Start())
            GTEST_SKIP() << "the engine library has not been built";
        book.SetDatabase(engine.session.database);
        // The target is passed as a function, so the book can ask for it again; one test changes
        // what it returns while the log is open.
        book.SetTargetKcal([] { return int16_t{2511}; });
        book.SetCaptionService([this](const std::string& name) { captions.push_back(name); });
    }
    void TearDown() override {
        book.CloseLog();
        outline.Clear();
        engine.Stop();
    }

    // Gives the engine's day number, so d + 1 is the next date, over month ends too. The engine
    // takes the month first, then the day, then the year.
    static DBIDATE Date(int year, int month, int day) {
        DBIDATE date = 0;
        zdb::DbiDateEncode(uint16_t(month), uint16_t(day), int16_t(year), &date);
        return date;
    }
    // Builds a key from a date and a time of day: At(d, 10, 0, 1) is one millisecond past 10:00,
    // the first entry key under Lunch. ms may exceed a second, as in 59999 for the last
    // millisecond of a minute.
    static int64_t At(DBIDATE date, int hour, int minute = 0, int ms = 0) {
        return MakeTimestamp(date, hour * 3600000 + minute * 60000 + ms);
    }
    static int64_t Day(int year, int month, int day) { return At(Date(year, month, day), 0); }

    bool Open() { return book.OpenLog("FEATEN.DB"); }
    // Shows every line and selects the one with this key.
    void Select(int64_t stamp) {
        // A line under a folded day, or one whose lines were not read yet, has no row. Everything
        // is therefore opened before the key is looked up.
        ShowAllLines(outline);
        // A failed assertion leaves only this helper, not the calling test, which would go on with
        // the former selection.
        ASSERT_TRUE(outline.SetSelIndex(book.RowOfTimestamp(stamp))) << stamp;
    }
    // Returns an empty text when no row has this key, which a test can use to show that a line is
    // gone.
    std::string TextOf(int64_t stamp) {
        ShowAllLines(outline);
        const int row = book.RowOfTimestamp(stamp);
        return row < 0 ? std::string()
                       : book.RowText(*static_cast<TZebaNode*>(outline.NodeOfRow(row)));
    }
    // Lists the keys of the rows as they stand, top to bottom. Lines under folded days are left
    // out unless ShowAllLines was called before.
    std::vector<int64_t> RowStamps() {
        std::vector<int64_t> stamps;
        stamps.reserve(std::size_t(outline.RowCount()));
        for (int row = 0; row < outline.RowCount(); ++row)
            stamps.push_back(static_cast<TZebaNode*>(outline.NodeOfRow(row))->FDateTime);
        return stamps;
    }
    // A day with a Lunch heading, selected.
    void DayWithLunch(int64_t day) {
        book.AddDay(DateOfStamp(day, boxes));
        Select(day);
        ASSERT_TRUE(book.AddHeading(1));
    }

    ReportRecorder boxes;
    LogEngineFixture engine;
    ModelLogOutline outline;
    // Built from outline and boxes, so both must be declared above it; members are destroyed in
    // reverse order, which lets the book go first.
    LogBook book{outline, boxes};
    std::vector<std::string> captions;
};

// --- Opening and creating ------------------------------------------------------------------

TEST_F(LogBookTest, OpeningTheOpenLogUnderAnotherSpellingSaysItIsOpen) {
    ASSERT_TRUE(Open());
    const std::string full = book.LogFileName();
    EXPECT_EQ(captions, std::vector<std::string>{full});
    boxes.Clear();
    // Both the path and the letter case differ from the name used before, so comparing the two
    // names as plain texts would not notice that they are one file.
    EXPECT_FALSE(book.OpenLog("./feaTEN.db"));
    ASSERT_EQ(boxes.Texts(), std::vector<QString>{"File Is Already Open"});
    EXPECT_EQ(boxes.Captions().front().toStdString(), full);
    EXPECT_EQ(book.LogFileName(), full);
}

TEST_F(LogBookTest, TableWhoseOtherFieldsDifferIsNoLogAndTheOpenLogStays) {
    ASSERT_TRUE(Open());
    const std::string full = book.LogFileName();
    // FDateTime first, but a name too long for the record's buffer.
    DbiFieldSpec fields[kLogFieldCount];
    std::copy(std::begin(kLogFields), std::end(kLogFields), fields);
    // Index 2 is Name, for which the log layout has 40 characters. It is set back to 40 further
    // down, so that the second table differs in index 5 alone, where Fat becomes a 16-bit integer
    // instead of a double.
    fields[2].size = 60;
    ASSERT_EQ(zdb::DbiCreateTable(engine.session.database, 0, "WIDE.DB", "PARADOX", kLogFieldCount,
                                  fields, 1),
              0);
    fields[2].size = 40;
    fields[5].type = ZDB_FLD_INT16;
    ASSERT_EQ(zdb::DbiCreateTable(engine.session.database, 0, "INTS.DB", "PARADOX", kLogFieldCount,
                                  fields, 1),
              0);
    for (const char* name : {"WIDE.DB", "INTS.DB"}) {
        SCOPED_TRACE(name);
        boxes.Clear();
        EXPECT_FALSE(book.OpenLog(name));
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Table is not a Zeba Log"});
        // The name of the first log is unchanged, so the candidate was turned down without giving
        // up the log that was open.
        EXPECT_EQ(book.LogFileName(), full);
    }
}

TEST_F(LogBookTest, FilesThatAreNoTablesAreReportedAndNothingIsWrittenToThem) {
    ASSERT_TRUE(engine.Put({Line(Day(2025, 3, 5), kLevelDay, "RDA under by 2511kc")}));
    QByteArray log;
    {
        // The inner block closes this file again before the book opens the same table.
        QFile whole("FEATEN.DB");
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        log = whole.readAll();
    }
    ASSERT_TRUE(Open());
    const std::string full = book.LogFileName();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // JUNK.DB fails from its first byte, while HALF.DB begins as a true table and is cut off in
    // the middle, so a look at the start alone would not turn it down.
    for (const Case& c :
         {Case{"JUNK.DB", "not a table\n"}, Case{"HALF.DB", log.left(log.size() / 2)}}) {
        SCOPED_TRACE(c.name);
        QFile file(c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        boxes.Clear();
        EXPECT_FALSE(book.OpenLog(c.name));
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(book.LogFileName(), full);
        // The one day put in at the start is still shown: a failed open must not clear the rows of
        // the log that stays open.
        EXPECT_EQ(outline.RowCount(), 1);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes);
    }
}

TEST_F(LogBookTest, CreatingOverAnotherSpellingOfTheOpenLogWipesNothing) {
    ASSERT_TRUE(engine.Put({Line(Day(2025, 3, 5), kLevelDay, "RDA under by 2511kc")}));
    ASSERT_TRUE(Open());
    boxes.Clear();
    // Creating a table under this name would replace the open log with an empty one, so the book
    // has to see that both spellings mean the same file before it writes.
    EXPECT_FALSE(book.CreateLog("feaTEN.DB"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(engine.Records().size(), 1u);
    EXPECT_TRUE(book.IsLogOpen());
    EXPECT_EQ(outline.RowCount(), 1);
}

TEST_F(LogBookTest, CreatedLogHasTheStructureAndNoRecords) {
    ASSERT_TRUE(engine.Put({Line(Day(2025, 3, 5), kLevelDay, "RDA under by 2511kc")}));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(book.CreateLog("NEW.DB"));
    EXPECT_EQ(book.LogFileName(), engine.Path("NEW.DB"));
    EXPECT_EQ(captions.back(), engine.Path("NEW.DB"));
    EXPECT_EQ(outline.RowCount(), 0);
    EXPECT_TRUE(engine.Records("NEW.DB").empty());
    // The former log keeps its one record, and the day added next goes to the new log only.
    EXPECT_EQ(engine.Records().size(), 1u);
    book.AddDay(TCalDate(6, 3, 2025));
    EXPECT_EQ(engine.Records("NEW.DB").size(), 1u);
}

TEST_F(LogBookTest, CreatingWithNoLogOpenSaysSo) {
    EXPECT_FALSE(book.CreateLog("NEW.DB"));
    EXPECT_EQ(boxes.Texts(),
              std::vector<QString>{"Need to have a Log already open to do this...."});
    EXPECT_FALSE(QFileInfo::exists("NEW.DB"));
}

int g_allocations = 0;
// Allocate fails the calls numbered g_failFrom to g_failTo, counted from 1. With both at 0 no call
// fails. The count goes on from one use to the next, so a test sets it back to 0 before installing
// Allocate.
int g_failFrom = 0;
int g_failTo = 0;
// Stands in for the buffer allocator so that an open can fail at a chosen point. Its only
// parameter is the size, hence the counters outside it. A buffer it does give is zeroed by the
// trailing parentheses.
RecordBuffer Allocate(std::size_t size) {
    ++g_allocations;
    if (g_allocations >= g_failFrom && g_allocations <= g_failTo)
        return nullptr;
    return RecordBuffer(new unsigned char[size]());
}

TEST_F(LogBookTest, AFailedCreateReopensThePreviousLogOrClearsTheRows) {
    ASSERT_TRUE(engine.Put({Line(Day(2025, 3, 5), kLevelDay, "RDA under by 2511kc")}));
    ASSERT_TRUE(Open());
    const std::string first = book.LogFileName();
    struct Case {
        const char* name;
        int failTo;
        bool reopened;
    };
    // The new log's open takes the first buffer, the reopening of the previous one the second.
    for (const Case c : {Case{"NEW1.DB", 1, true}, Case{"NEW2.DB", 99, false}}) {
        // With failTo 1 only the new log's open fails and the former log comes back. With 99 the
        // reopening fails as well, and the book is left with no log, no name and no rows.
        SCOPED_TRACE(c.name);
        g_allocations = 0;
        g_failFrom = 1;
        g_failTo = c.failTo;
        const RecordBufferAllocator previous = SetRecordBufferAllocator(Allocate);
        captions.clear();
        EXPECT_FALSE(book.CreateLog(c.name));
        // The allocator outlives this test, so it is put back before anything else opens a table.
        SetRecordBufferAllocator(previous);
        EXPECT_EQ(book.IsLogOpen(), c.reopened);
        EXPECT_EQ(book.LogFileName(), c.reopened ? first : std::string());
        EXPECT_EQ(outline.RowCount(), c.reopened ? 1 : 0);
        // Coming back to the former log sends no caption, while losing it sends one empty name, so
        // a window title would not go on naming a closed log.
        EXPECT_EQ(captions, c.reopened ? std::vector<std::string>{}
                                       : std::vector<std::string>{std::string()});
    }
    EXPECT_EQ(engine.Records().size(), 1u);
}

TEST_F(LogBookTest, AnOpenThatFailsLeavesTheOpenLogOpen) {
    ASSERT_TRUE(engine.Put({Line(Day(2025, 3, 5), kLevelDay, "RDA under by 2511kc")}));
    ASSERT_TRUE(engine.CreateLogFile("SECOND.DB"));
    ASSERT_TRUE(Open());
    const std::string first = book.LogFileName();
    g_allocations = 0;
    g_failFrom = 1;
    g_failTo = 99;
    const RecordBufferAllocator previous = SetRecordBufferAllocator(Allocate);
    boxes.Clear();
    // SECOND.DB is a sound log, so it is the missing record buffer alone that makes this open
    // fail.
    EXPECT_FALSE(book.OpenLog("SECOND.DB"));
    SetRecordBufferAllocator(previous);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(book.LogFileName(), first);
    // The row of the first log is still there: the second must be open in full before the first is
    // given up.
    EXPECT_EQ(outline.RowCount(), 1);
}

// --- Loading -------------------------------------------------------------------------------

TEST_F(LogBookTest, EmptyLogGivesNoRowsAndNoSelection) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(outline.RowCount(), 0);
    EXPECT_EQ(book.SelectedZebaNode(), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LogBookTest, LoadShowsDaysInDateOrderAndLinesInKeyOrder) {
    const DBIDATE d = Date(2025, 3, 5);
    ASSERT_TRUE(engine.Put(
        {Line(At(d + 2, 0), kLevelDay, "c"), Line(At(d, 0), kLevelDay, "a"),
         Line(At(d + 1, 0), kLevelDay, "b"), Line(At(d, 20), kLevelHeading, "Supper"),
         Line(At(d, 5), kLevelHeading, "Breakfast"), Line(At(d, 0, 0, 1), 32766, "Direct"),
         Line(At(d, 5, 0, 1), kLevelEntry, "Toast")}));
    ASSERT_TRUE(Open());
    // Opening selects the first row, whereas an empty log has no row to select.
    EXPECT_EQ(outline.SelIndex(), 0);
    ShowAllLines(outline);
    EXPECT_EQ(RowStamps(), (std::vector<int64_t>{At(d, 0), At(d, 0, 0, 1), At(d, 5), At(d, 5, 0, 1),
                                                 At(d, 20), At(d + 1, 0), At(d + 2, 0)}));
    // The date fills eight characters before the tab, so 3/5/25 is followed by two spaces.
    EXPECT_EQ(TextOf(At(d, 0)).substr(0, 9), "3/5/25  \t");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(LogBookTest, RecordsOutOfSequenceAreReportedAndLinesWithoutADayShownUnderOne) {
    // Two different faults are mixed here. Three records have no day record on their date:
    // Breakfast and its toast on the day before, and Lunch on the day after. Two others do have a
    // day, but levels that cannot stand directly under it: 2 without a heading above it, and -3.
    const DBIDATE d = Date(2025, 3, 5);
    ASSERT_TRUE(engine.Put(
        {Line(At(d - 1, 5), kLevelHeading, "Breakfast", 100, 300, 10, 0, 5, "CA 20.00,"),
         Line(At(d - 1, 5, 0, 1), kLevelEntry, "Early toast", 100, 300, 10, 0, 5, "CA 20.00,"),
         Line(At(d, 0), kLevelDay, "Day"), Line(At(d, 1), 2, "Oops"),
         Line(At(d, 2), -3, "Negative"),
         Line(At(d + 1, 10), kLevelHeading, "Lunch", 50, 120, 0, 30, 0)}));
    ASSERT_TRUE(Open());
    const QString told = "3 records of the log belong to no day of it. They are shown under days "
                         "made for their dates, the first of 3/4/25; such a day is saved once "
                         "something under it changes.";
    // The lines without a day are known at once; those out of sequence when their day's lines
    // are first read.
    ASSERT_EQ(boxes.Texts(), (std::vector<QString>{told}));
    EXPECT_EQ(boxes.Captions()[0], "Records Without a Day");
    ShowAllLines(outline);
    ASSERT_EQ(boxes.Texts(), (std::vector<QString>{told, "2, Oops", "-3, Negative"}));
    EXPECT_EQ(boxes.Captions()[1], "Error out of sequence");
    EXPECT_EQ(boxes.Captions()[2], "Error out of sequence");
    // The Lunch of 3/6 is not shown under 3/5 but under a day of its own date.
    EXPECT_EQ(RowStamps(), (std::vector<int64_t>{At(d - 1, 0), At(d - 1, 5), At(d - 1, 5, 0, 1),
                                                 At(d, 0), At(d + 1, 0), At(d + 1, 10)}));
    // A day made for stray lines exists in the outline only, until something under it changes.
    EXPECT_TRUE(book.IsUnsavedDay(At(d - 1, 0)));
    EXPECT_TRUE(book.IsUnsavedDay(At(d + 1, 0)));
    EXPECT_FALSE(book.IsUnsavedDay(At(d, 0)));
    // The made days total their lines, as a day of the log would.
    EXPECT_EQ(TextOf(At(d - 1, 0)),
              "3/4/25  \tRDA under by 2211kc \t 100g\t  5g\t 300kc\t 81%\tCA 20.00,");
    // The total is the heading's own 120 kcal, and 2511 - 120 gives 2391. On the other made day,
    // Breakfast's 300 kcal count once, not again through the toast below it: 2511 - 300 is 2211.
    EXPECT_EQ(TextOf(At(d + 1, 0)), "3/6/25  \tRDA under by 2391kc \t  50g\t  0g\t 120kc\t  0%\t");
    // Nothing was written for them; read again, they are told of no more.
    EXPECT_EQ(engine.Records().count(At(d - 1, 0)), 0u);
    boxes.Clear();
    // The notice about stray lines is not repeated when the same log is read again, even though
    // the days are still unsaved.
    EXPECT_TRUE(book.ReloadLog());
    ShowAllLines(outline);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(book.RowOfTimestamp(At(d + 1, 10)) >= 0, true);
}

TEST_F(LogBookTest, AChangedTargetRewritesEveryDaysRdaTextInOneCommit) {
    const DBIDATE d = Date(2026, 12, 20);
    int16_t goal = 2511;
    // Captured by reference, so setting goal further down changes the target without another call
    // to the book.
    book.SetTargetKcal([&goal] { return goal; });
    ASSERT_TRUE(engine.Put({Line(At(d, 0), kLevelDay, "RDA under by 2511kc"),
                            Line(At(d + 1, 0), kLevelDay, "RDA under by 39kc", 100, 2472),
                            Line(At(d + 1, 0, 0, 1), kLevelEntry, "Cake", 100, 2472),
                            Line(At(d + 2, 0), kLevelDay, "RDA over by 0kc", 100, 2511),
                            Line(At(d + 2, 0, 0, 1), kLevelEntry, "Pie", 100, 2511),
                            // A line without a day: its made day follows the target too.
                            Line(At(d + 3, 0, 0, 1), kLevelEntry, "Tart", 100, 1000)}));
    ASSERT_TRUE(Open());
    book.AddDay(DateOfStamp(At(d + 4, 0), boxes)); // added by date: its text still last
    goal = 1940;
    const int commits = book.Table().Commits();
    ASSERT_TRUE(book.RecomputeRdaTexts());
    // All days are rewritten within one transaction, so a failure cannot leave some days on the
    // old target and some on the new one.
    EXPECT_EQ(book.Table().Commits(), commits + 1);
    const auto records = engine.Records();
    const std::vector<std::pair<int64_t, std::string>> expected = {
        {At(d, 0), "RDA under by 1940kc"},
        {At(d + 1, 0), "RDA over by 532kc"},
        {At(d + 2, 0), "RDA over by 571kc"},
        {At(d + 3, 0), "RDA under by 940kc"},
        {At(d + 4, 0), "RDA under by 1940kc"}};
    for (const auto& [stamp, text] : expected) {
        const std::string row = TextOf(stamp);
        // The second column starts after the first tab. With the target at 1940, the day with 2472
        // kcal reads over by 532, the one with 2511 over by 571, and the made day with 1000 under
        // by 940.
        EXPECT_EQ(row.substr(row.find('\t') + 1, text.size()), text) << row;
        // The made day shows the new text but has no record to compare: a changed target does not
        // save it.
        if (!book.IsUnsavedDay(stamp)) {
            ASSERT_EQ(records.count(stamp), 1u) << stamp;
            EXPECT_EQ(std::string(records.at(stamp).name), text);
        }
    }
    EXPECT_TRUE(book.IsUnsavedDay(At(d + 3, 0)));
    // Nothing to change: nothing is written.
    const auto before = engine.Records();
    ASSERT_TRUE(book.RecomputeRdaTexts());
    // The second call still ends in a commit, so the count goes up by one more although no text
    // differs.
    EXPECT_EQ(book.Table().Commits(), commits + 2);
    EXPECT_EQ(engine.Records().size(), before.size());
}

TEST_F(LogBookTest, LinesWithoutADayCanBeAddedToAndDeleted) {
    const DBIDATE d = Date(2025, 3, 5);
    ASSERT_TRUE(engine.Put(
        {Line(At(d, 5), kLevelHeading, "Breakfast", 150, 423, 15, 45, 30, "CA 180.00,FE 3.00,"),
         Line(At(d, 5, 0, 1), kLevelEntry, "Test food", 150, 423, 15, 45, 30, "CA 180.00,FE 3.00,"),
         Line(At(d + 1, 0, 0, 1), kLevelEntry, "Stray", 10, 20, 0, 0, 5)}));
    ASSERT_TRUE(Open());
    ShowAllLines(outline);
    EXPECT_EQ(RowStamps(), (std::vector<int64_t>{At(d, 0), At(d, 5), At(d, 5, 0, 1), At(d + 1, 0),
                                                 At(d + 1, 0, 0, 1)}));
    // A food under the heading writes the day, with the totals of what it holds.
    Select(At(d, 5));
    // The heading already holds 423 kcal and the same food is added once more, so the day is saved
    // with 846. A day written with the new entry alone would have 423 and not match its lines.
    ASSERT_TRUE(book.AddFood(kTestFood, 150));
    EXPECT_FALSE(book.IsUnsavedDay(At(d, 0)));
    auto records = engine.Records();
    ASSERT_EQ(records.count(At(d, 0)), 1u);
    EXPECT_EQ(records.at(At(d, 0)).kcal, 846);
    EXPECT_EQ(records.at(At(d, 0)).level, kLevelDay);
    // The stray entry can be deleted on its own; its day is then written with nothing in it.
    Select(At(d + 1, 0, 0, 1));
    boxes.Answer(MsgButton::Ok);
    ASSERT_TRUE(book.DeleteSelected());
    records = engine.Records();
    EXPECT_EQ(records.count(At(d + 1, 0, 0, 1)), 0u);
    // The stray entry was the day's only line. Its 20 kcal go with it, and the day is saved as an
    // ordinary empty one rather than vanishing.
    EXPECT_EQ(records.at(At(d + 1, 0)).kcal, 0);
    EXPECT_EQ(TotalsMismatch(records), std::string());
    // A made day is deleted with every line of its date.
    ASSERT_TRUE(engine.Put({Line(At(d + 2, 10), kLevelHeading, "Lunch")}));
    ASSERT_TRUE(book.ReloadLog());
    // The heading was put in behind the book's back, so the log had to be reloaded before a made
    // day for it could appear.
    ASSERT_TRUE(book.IsUnsavedDay(At(d + 2, 0)));
    Select(At(d + 2, 0));
    boxes.Answer(MsgButton::Ok);
    ASSERT_TRUE(book.DeleteSelected());
    records = engine.Records();
    EXPECT_EQ(records.count(At(d + 2, 10)), 0u);
    // The made day never had a record, so deleting it means deleting the lines of its date and
    // leaving no day record behind.
    EXPECT_EQ(records.count(At(d + 2, 0)), 0u);
    EXPECT_EQ(book.RowOfTimestamp(At(d + 2, 0)), -1);
}

TEST_F(LogBookTest, AReadThatFailsMidwayIsReportedAndTheRowsReadStay) {
    const DBIDATE d = Date(2025, 3, 5);
    ASSERT_TRUE(engine.Put({Line(At(d, 0), kLevelDay, "a"), Line(At(d + 1, 0), kLevelDay, "b"),
                            Line(At(d + 2, 0), kLevelDay, "c")}));
    // The engine itself, but its third read of a record fails.
    zdb::EngineFunctions direct;
// Fills the table of entry points with the engine's own functions, one assignment per operation,
// so that only the two replaced below behave differently.
#define ZEBA_DIRECT_OPERATION(name, params, args) direct.name = ::name;
    ZEBA_ENGINE_OPERATIONS(ZEBA_DIRECT_OPERATION)
#undef ZEBA_DIRECT_OPERATION
    // The days are found by seeks and steps: the fourth read of either kind fails, after two
    // days were read.
    int reads = 0;
    direct.DbiGetNextRecord = [&reads](hDBICur c, uint16_t lock, void* record, void* reserved) {
        return ++reads == 4 ? DBIResult{DBIERR_IO} : ::DbiGetNextRecord(c, lock, record, reserved);
    };
    // Shares the counter with the replacement above, because the book may use either call to reach
    // the next day. The test on exactly 4 is met once, so later reads work again.
    direct.DbiGetRecordForKey = [&reads](hDBICur c, int mode, uint16_t fields, uint16_t len,
                                         const void* key, void* record) {
        return ++reads == 4 ? DBIResult{DBIERR_IO}
                            : ::DbiGetRecordForKey(c, mode, fields, len, key, record);
    };
    zdb::InstallEngineFunctions(direct);
    // The open still succeeds: a read error costs the days not reached, is told in one box, and
    // leaves the two days already read on show.
    ASSERT_TRUE(Open());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Texts()[0].contains("GetRecForKey") ||
                boxes.Texts()[0].contains("GetNextRecord"))
        << boxes.Texts()[0].toStdString();
    EXPECT_EQ(RowStamps(), (std::vector<int64_t>{At(d, 0), At(d + 1, 0)}));
}

TEST_F(LogBookTest, LevelTwoAfterAHeadingIsItsChild) {
    const DBIDATE d = Date(2025, 3, 5);
    ASSERT_TRUE(engine.Put({Line(At(d, 0), kLevelDay, "Day"),
                            Line(At(d, 5), kLevelHeading, "Breakfast"), Line(At(d, 6), 2, "Sub")}));
    ASSERT_TRUE(Open());
    ShowAllLines(outline);
    // The same level 2 directly under a day is out of sequence; after a heading it is accepted.
    EXPECT_TRUE(boxes.Boxes().empty());
    const TNode& breakfast = *outline.Root().children->front()->children->front();
    ASSERT_EQ(breakfast.children->size(), 1u);
    // The level makes this line a folder of its own, although nothing stands below it.
    EXPECT_TRUE(breakfast.children->front()->HasChildren());
}

// --- Days ----------------------------------------------------------------------------------

TEST_F(LogBookTest, DaysOfThreeCenturiesGoByTheirDatesNotTheirTexts) {
    ASSERT_TRUE(Open());
    // The constructor takes day, month, year. The days are added out of order, and sorted as texts
    // 1/1/00 would come before 12/31/99, so only a comparison of dates gives the expected order.
    book.AddDay(TCalDate(5, 3, 2026));
    book.AddDay(TCalDate(31, 12, 1999));
    book.AddDay(TCalDate(1, 1, 2000));
    const std::vector<int64_t> days = {Day(1999, 12, 31), Day(2000, 1, 1), Day(2026, 3, 5)};
    EXPECT_EQ(RowStamps(), days);
    std::vector<int64_t> stored;
    for (const auto& [stamp, r] : engine.Records())
        stored.push_back(stamp);
    EXPECT_EQ(stored, days);
    EXPECT_EQ(DateOfStamp(days[2], boxes), TCalDate(5, 3, 2026));
    // A day just added has 20 blanks in its second column and the RDA text at the end of the row.
    // A day read from the table shows that text in the second column.
    EXPECT_EQ(TextOf(days[0]), "12/31/99\t                    \t   0g\t  0g\t   0kc\t  0%\t"
                               "RDA under by 2511kc");

    // The day that is there is selected, nothing added.
    book.AddDay(TCalDate(1, 1, 2000));
    EXPECT_EQ(outline.SelIndex(), 1);
    EXPECT_EQ(engine.Records().size(), 3u);

    // A heading of the 2026 day is keyed in 2026.
    Select(days[2]);
    // The row text has only two digits for the year, so the heading's key has to come from the
    // day's key and not from what is shown.
    ASSERT_TRUE(book.AddHeading(0));
    EXPECT_EQ(engine.Records().count(At(Date(2026, 3, 5), 5)), 1u);
}

TEST_F(LogBookTest, WithNoLogOpenAddingDoesNothingOrSaysSo) {
    book.AddDay(TCalDate(5, 3, 2025));
    EXPECT_EQ(outline.RowCount(), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Asking whether an entry can be added explains the refusal in a box, whereas AddDay with no
    // log open stays silent.
    EXPECT_FALSE(book.CanAddEntry());
    EXPECT_EQ(boxes.Texts(),
              std::vector<QString>{"Need to have a Log already open to do this...."});
}

TEST_F(LogBookTest, NothingSelectedCannotInsert) {
    ASSERT_TRUE(Open());
    EXPECT_FALSE(book.CanAddEntry());
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"Select or Insert a Day Node before inserting"});
    EXPECT_EQ(boxes.Captions(), std::vector<QString>{"Cannot Insert"});
}

TEST_F(LogBookTest, ADayOrHeadingAnotherCopySavedIsKeptNotReset) {
    ASSERT_TRUE(Open());
    const int64_t day = Day(2025, 3, 5);
    const int64_t lunch = At(Date(2025, 3, 5), 10);
    ASSERT_TRUE(engine.Put({Line(day, kLevelDay, "RDA under by 2111kc", 100, 400, 0, 0, 100),
                            Line(lunch, kLevelHeading, "Lunch", 100, 400, 0, 0, 100)}));
    // The book read an empty table, so it does not know this day. It finds the key taken when
    // saving and must take over the stored record; writing a fresh day would set the 400 kcal back
    // to 0.
    book.AddDay(TCalDate(5, 3, 2025));
    Select(day);
    ASSERT_TRUE(book.AddHeading(1));
    const auto records = engine.Records();
    EXPECT_EQ(records.at(day).kcal, 400);
    EXPECT_EQ(records.at(lunch).kcal, 400);
    EXPECT_NE(TextOf(day).find(" 400kc"), std::string::npos);
    EXPECT_NE(TextOf(lunch).find(" 400kc"), std::string::npos);
}

// --- Headings and entries ------------------------------------------------------------------

TEST_F(LogBookTest, EntryKeysFollowTheNewestEntryOfTheirParent) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    book.AddDay(TCalDate(5, 3, 2025));
    Select(At(d, 0));
    ASSERT_TRUE(book.AddHeading(0));
    Select(At(d, 0));
    // With the day itself selected, the food goes directly under it at midnight plus 1 ms. Such
    // entries sort above Breakfast at 5:00, whatever the order in which they were added.
    ASSERT_TRUE(book.AddFood(kTestFood, 10));
    Select(At(d, 0));
    ASSERT_TRUE(book.AddFood(kTestFood, 20));
    // Shown above Breakfast, the second below the first.
    EXPECT_EQ(RowStamps(),
              (std::vector<int64_t>{At(d, 0), At(d, 0, 0, 1), At(d, 0, 0, 2), At(d, 5)}));

    Select(At(d, 0));
    ASSERT_TRUE(book.AddHeading(3));
    for (int i = 0; i < 3; ++i) {
        Select(At(d, 20));
        ASSERT_TRUE(book.AddFood(kTestFood, 10));
    }
    EXPECT_EQ(engine.Records().count(At(d, 20, 0, 3)), 1u);
    // A selected entry adds to its parent.
    Select(At(d, 20, 0, 3));
    // Three entries took 1 to 3 ms past 20:00, so the next one gets 4. It becomes a sibling of the
    // selected entry, not its child.
    ASSERT_TRUE(book.AddFood(kTestFood, 10));
    EXPECT_EQ(engine.Records().count(At(d, 20, 0, 4)), 1u);
    EXPECT_EQ(TotalsMismatch(engine.Records()), "");
}

TEST_F(LogBookTest, AnEntryPastTheEndOfAMinuteCarriesIntoTheNext) {
    const DBIDATE d = Date(2025, 3, 5);
    ASSERT_TRUE(engine.Put({Line(At(d, 0), kLevelDay, "RDA under by 2511kc"),
                            Line(At(d, 10), kLevelHeading, "Lunch"),
                            Line(At(d, 10, 0, 59999), kLevelEntry, "Last of the minute")}));
    ASSERT_TRUE(Open());
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kTestFood, 10));
    // The newest key is 10:00:59.999, and one millisecond more gives 10:01:00.000. Keys are
    // counted in whole milliseconds of the day, so nothing starts over within the minute.
    EXPECT_EQ(engine.Records().count(At(d, 10, 1, 0)), 1u);
    EXPECT_EQ(RowStamps().back(), At(d, 10, 1, 0));
}

TEST_F(LogBookTest, LunchAddedTwiceIsSelectedNotSavedAgain) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kTestFood, 150));
    Select(At(d, 0));
    ASSERT_TRUE(book.AddHeading(1));
    // Adding a heading that is there counts as success and moves the selection to it. Its 423 kcal
    // stay, and the table keeps its three records: day, Lunch and entry.
    EXPECT_EQ(book.SelectedZebaNode()->FDateTime, At(d, 10));
    EXPECT_EQ(engine.Records().at(At(d, 10)).kcal, 423);
    EXPECT_EQ(engine.Records().size(), 3u);
}

TEST_F(LogBookTest, ATakenEntryKeyMovesOnToTheNextFreeMillisecond) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    // Another copy of the program adds an entry and carries it up.
    ASSERT_TRUE(engine.Put({Line(At(d, 10, 0, 1), kLevelEntry, "Theirs", 10, 40, 0, 0, 10),
                            Line(At(d, 10), kLevelHeading, "Lunch", 10, 40, 0, 0, 10),
                            Line(At(d, 0), kLevelDay, "RDA under by 2471kc", 10, 40, 0, 0, 10)}));
    Select(At(d, 10));
    // The outline shows Lunch as empty, so 1 ms is the first key to try. The table has that key
    // already, and the entry must move on to 2 ms instead of overwriting the other one.
    ASSERT_TRUE(book.AddFood(kTestFood, 150));
    const auto records = engine.Records();
    EXPECT_EQ(std::string(records.at(At(d, 10, 0, 1)).name), "Theirs");
    EXPECT_EQ(std::string(records.at(At(d, 10, 0, 2)).name), "Test food");
    // The other copy's 40 kcal are kept: 40 + 423 = 463. Totals are therefore raised from the
    // stored record, not from the older one in the outline.
    EXPECT_EQ(records.at(At(d, 0)).kcal, 463);
    EXPECT_EQ(TotalsMismatch(records), "");
}

TEST_F(LogBookTest, QuantitiesAndTotalsBeyondSixteenBitsAreRefused) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kOil, 3000)); // 27000 kcal
    const auto before = engine.Records();
    struct Case {
        const char* name;
        IngRec food;
        long grams;
        const char* limit;
    };
    // Each case breaks a different limit. 40000 g do not fit the quantity; 3700 g of Oil are 33300
    // kcal, too much for the entry alone; 1000 g are 9000 kcal, which fit by themselves but would
    // raise the day to 36000.
    for (const Case& c : {Case{"quantity", kTestFood, 40000, "32767 g"},
                          Case{"entry kcal", kOil, 3700, "32767 kcal"},
                          Case{"day kcal", kOil, 1000, "32767 kcal"}}) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        Select(At(d, 10));
        EXPECT_FALSE(book.AddFood(c.food, c.grams));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Texts()[0].contains(c.limit)) << boxes.Texts()[0].toStdString();
        EXPECT_EQ(engine.Records().size(), before.size());
        EXPECT_EQ(engine.Records().at(At(d, 0)).kcal, 27000);
        EXPECT_EQ(TotalsMismatch(engine.Records()), "");
    }
    // Lunch still has the single accepted entry, so no refused line was left in the outline.
    EXPECT_EQ(outline.Root().children->front()->children->front()->children->size(), 1u);

    // The refusal is shown once the log is no longer held for writing.
    bool heldDuringBox = true;
    // While the box is up, a second cursor tries to begin a transaction, which fails if the book
    // still holds its own. A box waits for the user, and other copies must be able to write
    // meanwhile. The flag starts as true, so the test also fails if this handler never gets that
    // far.
    boxes.OnBox([&](const Report&) {
        hDBICur other = nullptr;
        DbiCursorProps props{};
        RecordBuffer buffer;
        if (open_filerw(engine.session.database, "FEATEN.DB", other, props, buffer, boxes) != 1)
            return;
        hDBIXact xact = nullptr;
        heldDuringBox = zdb::DbiBeginTran(other, &xact) != 0;
        // Ends the probe's own transaction again without a change, so the probe does not itself
        // keep the log held.
        if (!heldDuringBox)
            zdb::DbiEndTran(other, xact, xendABORT);
        zdb::DbiCloseCursor(&other);
    });
    Select(At(d, 10));
    EXPECT_FALSE(book.AddFood(kOil, 1000));
    EXPECT_FALSE(heldDuringBox);
}

TEST_F(LogBookTest, ALineDeletedElsewhereIsNotWrittenAndTheLogIsReadAgain) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kTestFood, 150));
    // Another copy deleted the heading, then the day of the next date.
    book.AddDay(DateOfStamp(At(d + 1, 0), boxes));
    {
        LogTable other(boxes);
        ASSERT_TRUE(other.Open(engine.session.database, "FEATEN.DB"));
        // Only the heading's record goes; its entry and the day's totals stay as they were. This
        // leaves an entry with no heading above it.
        ASSERT_EQ(other.DeleteLogRecord(At(d, 10)), 0);
        ASSERT_EQ(other.DeleteLogRecord(At(d + 1, 0)), 0);
    }
    const auto before = engine.Records();
    boxes.Clear();
    Select(At(d, 10));
    EXPECT_FALSE(book.AddFood(kTestFood, 150));
    // The line above the one that is gone is selected.
    ASSERT_NE(book.SelectedZebaNode(), nullptr);
    EXPECT_EQ(book.SelectedZebaNode()->FDateTime, At(d, 0));
    ASSERT_EQ(boxes.Texts(), std::vector<QString>{"The meal Lunch of 3/5/25 was deleted in another "
                                                  "copy of Zeba; the log has been read again."});
    EXPECT_EQ(engine.Records().size(), before.size());
    // The day keeps its 423 kcal: the refused add wrote nothing, and reading the log again does
    // not recompute stored totals.
    EXPECT_EQ(engine.Records().at(At(d, 0)).kcal, 423);
    EXPECT_EQ(TextOf(At(d, 10)), std::string());
    EXPECT_EQ(book.RowOfTimestamp(At(d, 10, 0, 2)), -1);
    // Read again, the outline shows the day of 3/6 no more; the Lunch's entry is still shown.
    EXPECT_EQ(book.RowOfTimestamp(At(d + 1, 0)), -1);
    // With its heading gone, the entry is shown directly under the day, whose record still exists.
    EXPECT_GE(book.RowOfTimestamp(At(d, 10, 0, 1)), 0);

    // The same for a delete of a line that is gone, and a heading on a day that is gone.
    {
        LogTable other(boxes);
        ASSERT_TRUE(other.Open(engine.session.database, "FEATEN.DB"));
        // Removes the whole date at once, the day and its remaining entry. The book's outline
        // still shows both.
        ASSERT_EQ(other.DeleteLogRecords(At(d, 0), At(d + 1, 0)), 0);
    }
    boxes.Clear();
    Select(At(d, 10, 0, 1));
    boxes.Answer(MsgButton::Ok);
    EXPECT_FALSE(book.DeleteSelected());
    // The first box is the confirmation, the second tells that the line is gone. That can only be
    // found out after the user has agreed.
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "The entry Test food of 3/5/25 was deleted in another copy of "
                                "Zeba; the log has been read again.");
    EXPECT_EQ(outline.RowCount(), 0);
}

TEST_F(LogBookTest, ALockedDayLeavesNoHalfAppliedEntry) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    hDBICur other = nullptr;
    DbiCursorProps props{};
    RecordBuffer buffer;
    ASSERT_EQ(open_filerw(engine.session.database, "FEATEN.DB", other, props, buffer, boxes), 1);
    const int64_t day = At(d, 0);
    // Places the second cursor on the day's record by its key; the call after it locks the record
    // found there. An add must also raise the day's totals, so this lock blocks its last step
    // rather than the entry.
    ASSERT_EQ(zdb::DbiGetRecordForKey(other, 1, 0, 0, &day, nullptr), 0);
    ASSERT_EQ(zdb::DbiGetRecord(other, dbiWRITELOCK, buffer.get(), nullptr), 0);
    boxes.Clear();
    Select(At(d, 10));
    EXPECT_FALSE(book.AddFood(kTestFood, 150));
    EXPECT_FALSE(boxes.Boxes().empty());
    const auto records = engine.Records();
    EXPECT_EQ(records.size(), 2u);
    // Neither the entry nor the heading's new total remains: the add is one transaction, undone as
    // a whole when the day cannot be written.
    EXPECT_EQ(records.at(At(d, 10)).kcal, 0);
    EXPECT_EQ(TotalsMismatch(records), "");
    EXPECT_EQ(book.RowOfTimestamp(At(d, 10, 0, 1)), -1);
    zdb::DbiCloseCursor(&other);
}

TEST_F(LogBookTest, AFullVitaeTotalNamesTheCodesLeftOut) {
    std::string many;
    std::string others;
    for (int i = 0; i < 20; ++i) {
        // Each item takes 11 characters, so 20 of them make 220 and fit into 255. Both foods
        // together would need 440, of which at most 23 items, or 253 characters, can be kept.
        many += CFormat("A%02d 100.00,", i);
        others += CFormat("B%02d 100.00,", i);
    }
    // Only a log made before, with its 255 characters, is ever too narrow.
    ASSERT_TRUE(engine.CreateNarrowLogFile("OLD.DB"));
    ASSERT_TRUE(book.OpenLog("OLD.DB"));
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(Food("Many", 1, 1, 1, 0, "", many.c_str()), 100));
    boxes.Clear();
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(Food("Others", 1, 1, 1, 0, "", others.c_str()), 100));
    // The entry itself fits, but both totals above it overflow. No status service is set in this
    // test, so each of them gets a box of its own.
    ASSERT_EQ(boxes.Boxes().size(), 2u); // Lunch and its day
    EXPECT_EQ(boxes.Captions()[0], "Vitae Text Full");
    EXPECT_TRUE(boxes.Texts()[0].contains("Lunch of 3/5/25"));
    EXPECT_TRUE(boxes.Texts()[0].contains("B19")) << boxes.Texts()[0].toStdString();
    EXPECT_TRUE(boxes.Texts()[1].contains("the day of 3/5/25"));
    EXPECT_LE(std::strlen(engine.Records("OLD.DB").at(At(d, 10)).vitae), 255u);
}

TEST_F(LogBookTest, ANarrowLogTellsOneBoxAndThenTheStatusBarAWideOneNeverDrops) {
    // 180 characters per 100 g, 270 once written with two decimals.
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += CFormat("A%02d 9,", i);
    struct Case {
        const char* log;
        bool narrow;
    };
    for (const Case c : {Case{"OLD.DB", true}, Case{"FEATEN.DB", false}}) {
        SCOPED_TRACE(c.log);
        // Uses the fixture's outline with a book of its own for each log, so that whatever a book
        // remembers about a notice already given starts afresh.
        LogBook fresh(outline, boxes);
        fresh.SetDatabase(engine.session.database);
        fresh.SetTargetKcal([] { return int16_t{2511}; });
        std::vector<std::string> status;
        fresh.SetStatusService([&](const std::string& text) { status.push_back(text); });
        if (c.narrow) {
            ASSERT_TRUE(engine.CreateNarrowLogFile(c.log));
        }
        ASSERT_TRUE(fresh.OpenLog(c.log));
        const DBIDATE d = Date(2025, 3, 5);
        fresh.AddDay(DateOfStamp(At(d, 0), boxes));
        boxes.Clear();
        for (int food = 0; food < 3; ++food) {
            ShowAllLines(outline);
            ASSERT_TRUE(outline.SetSelIndex(fresh.RowOfTimestamp(At(d, 0))));
            // At two decimals an item takes 9 characters, so 28 of the 30 fit into 255. The day
            // takes the first food's 28 whole; from the second on, amounts such as 18.00 make
            // items of 10 characters and only 25 fit.
            ASSERT_TRUE(fresh.AddFood(Food("Many", 1, 1, 1, 0, "", many.c_str()), 100));
        }
        // In the old log each entry loses codes, and so does the day's total from the second
        // food on, whose items grow by a digit: one box of the five, the other four in the
        // status bar.
        EXPECT_EQ(boxes.Boxes().size(), c.narrow ? 1u : 0u);
        // Three entries and two day totals lose codes, five notices in all: one box and four texts
        // for the status bar.
        EXPECT_EQ(status.size(), c.narrow ? 4u : 0u);
        const auto records = engine.Records(c.log);
        EXPECT_EQ(records.size(), 4u);
        for (const auto& [stamp, record] : records) {
            const std::string vitae = record.vitae;
            if (c.narrow) {
                EXPECT_LE(vitae.size(), 255u) << stamp;
            } else {
                // One comma ends each item, so 30 commas mean that no code was dropped, in the
                // entries and in the day's total alike.
                EXPECT_EQ(std::count(vitae.begin(), vitae.end(), ','), 30) << stamp;
            }
        }
        fresh.CloseLog();
    }
}

// --- Deleting ------------------------------------------------------------------------------

TEST_F(LogBookTest, DeletingThe423KcalEntryLowersLunchAndTheDayAndItsRdaText) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kOil, 279));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kTestFood, 150));
    // Oil brings exactly the target of 2511 kcal and the food 423 more. Once that food is deleted
    // the day stands at the target, which reads as over by 0 and not as under.
    EXPECT_EQ(std::string(engine.Records().at(At(d, 0)).name), "RDA over by 423kc");
    Select(At(d, 10, 0, 2));
    boxes.Clear();
    boxes.Answer(MsgButton::Ok);
    ASSERT_TRUE(book.DeleteSelected());
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"    Delete Selected Item and Children"});
    EXPECT_EQ(boxes.Captions(), std::vector<QString>{"3/5/25"});
    const auto records = engine.Records();
    EXPECT_EQ(records.count(At(d, 10, 0, 2)), 0u);
    EXPECT_EQ(records.at(At(d, 10)).kcal, 2511);
    EXPECT_EQ(std::string(records.at(At(d, 0)).name), "RDA over by 0kc");
    EXPECT_NE(TextOf(At(d, 0)).find("RDA over by 0kc"), std::string::npos);
    EXPECT_EQ(TotalsMismatch(records), "");
}

TEST_F(LogBookTest, DeletingAHeadingTakesItsTotalsOffTheDayAndRemovesItsEntries) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    for (int i = 0; i < 2; ++i) {
        Select(At(d, 10));
        ASSERT_TRUE(book.AddFood(kTestFood, 150));
    }
    Select(At(d, 0));
    ASSERT_TRUE(book.AddFood(kOil, 10));
    Select(At(d, 10));
    // No answer was set, and the delete still goes ahead: the recorder agrees to a confirmation
    // unless told otherwise.
    ASSERT_TRUE(book.DeleteSelected());
    const auto records = engine.Records();
    EXPECT_EQ(records.size(), 2u);
    // The two foods under Lunch go with the heading, and what remains is the 10 g of Oil directly
    // under the day, at 9 kcal a gram.
    EXPECT_EQ(records.at(At(d, 0)).kcal, 90);
    EXPECT_EQ(std::string(records.at(At(d, 0)).vitae), "");
    EXPECT_EQ(TotalsMismatch(records), "");
    EXPECT_EQ(book.RowOfTimestamp(At(d, 10)), -1);
}

TEST_F(LogBookTest, DeletingEverythingUnderAHeadingLeavesExactZeros) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    // Tenths such as 0.3 and 0.7 have no exact binary form, so adding and then subtracting the
    // amounts of 7, 13 and 29 g could leave a tiny remainder.
    const IngRec odd = Food("Odd", 0.3, 0.1, 0.7);
    for (const long grams : {7L, 13L, 29L}) {
        Select(At(d, 10));
        ASSERT_TRUE(book.AddFood(odd, grams));
    }
    for (int ms = 1; ms <= 3; ++ms) {
        Select(At(d, 10, 0, ms));
        ASSERT_TRUE(book.DeleteSelected());
    }
    // The emptied heading is a closed folder still.
    const TNode& lunch = *outline.Root().children->front()->children->front();
    EXPECT_TRUE(lunch.HasChildren());
    EXPECT_EQ(lunch.expanded, 0);
    for (const int64_t stamp : {At(d, 0), At(d, 10)}) {
        const LogRecord r = engine.Records().at(stamp);
        // Compared exactly on purpose: an emptied heading or day must hold true zeros, not a
        // remainder from subtracting.
        EXPECT_EQ(r.fat, 0.0);
        EXPECT_EQ(r.carb, 0.0);
        EXPECT_EQ(r.protein, 0.0);
        // A remainder just below zero would be printed as -0 in the row.
        EXPECT_EQ(TextOf(stamp).find("-0"), std::string::npos) << TextOf(stamp);
        EXPECT_NE(TextOf(stamp).find("   0g\t  0g\t   0kc\t  0%"), std::string::npos)
            << TextOf(stamp);
    }
}

TEST_F(LogBookTest, DeletingADayRemovesItsLinesOnlyAndRowZeroLeavesNoSelection) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kTestFood, 150));
    book.AddDay(TCalDate(6, 3, 2025));
    Select(At(d, 0));
    ASSERT_EQ(outline.SelIndex(), 0);
    ASSERT_TRUE(book.DeleteSelected());
    // No row lies above row 0, so nothing is selected after it is deleted, although the next day
    // is still shown.
    EXPECT_EQ(outline.SelIndex(), -1);
    const auto records = engine.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.begin()->first, At(d + 1, 0));
}

// Another copy of the program added a Snack entry (with its totals) under the lunch heading
// and the day after this outline was read; deleting the heading or the day takes it too, so
// nothing is left that belongs to no line or counts towards another heading.
TEST_F(LogBookTest, DeletingALineTakesWhatAnotherCopyAddedUnderItSinceTheLogWasRead) {
    const DBIDATE d = Date(2025, 3, 5);
    // The same situation is run twice, deleting first the heading and then the whole day.
    for (const int64_t deleted : {At(d, 10), At(d, 0)}) {
        SCOPED_TRACE(deleted);
        book.CloseLog();
        outline.Clear();
        engine.Put({Line(At(d + 1, 0), kLevelDay, "")}); // a day after it stays
        ASSERT_TRUE(Open());
        DayWithLunch(At(d, 0));
        // Supper is on the far side of the Lunch range. It must survive when Lunch is deleted,
        // which shows where the range of deleted keys ends.
        ASSERT_TRUE(book.AddHeading(3)); // Supper, after the lunch slot
        Select(At(d, 10));
        ASSERT_TRUE(book.AddFood(kTestFood, 150));
        std::map<int64_t, LogRecord> records = engine.Records();
        LogRecord day = records.at(At(d, 0));
        LogRecord lunch = records.at(At(d, 10));
        const LogRecord other = Line(At(d, 10, 0, 2), kLevelEntry, "Oil", 10, 90, 10);
        // Raises the heading and the day by the new entry's 10 g, 90 kcal and 10 g of fat, as the
        // other copy would have done, so that the table adds up before the delete.
        for (LogRecord* total : {&day, &lunch}) {
            total->grams = int16_t(total->grams + other.grams);
            total->kcal = int16_t(total->kcal + other.kcal);
            total->fat += other.fat;
        }
        // Written past the book, whose outline still shows one entry under Lunch.
        ASSERT_TRUE(engine.Put({other, lunch, day}));
        ASSERT_EQ(TotalsMismatch(engine.Records()), "");

        Select(deleted);
        ASSERT_TRUE(book.DeleteSelected());
        records = engine.Records();
        EXPECT_EQ(records.count(other.FDateTime), 0u);
        EXPECT_EQ(records.count(At(d + 1, 0)), 1u);
        EXPECT_EQ(records.count(At(d, 20)), deleted == At(d, 10) ? 1u : 0u);
        EXPECT_EQ(TotalsMismatch(records), "");
        if (deleted == At(d, 10)) {
            // Zero shows that the other copy's share was taken off too. Subtracting only the 150 g
            // this outline knows of would leave 10 g on the day.
            EXPECT_EQ(records.at(At(d, 0)).grams, 0);
            EXPECT_EQ(records.at(At(d, 0)).kcal, 0);
        }
        boxes.Clear();
        book.CloseLog();
        ASSERT_TRUE(Open());
        // Opening afresh would report any record left without a day, so an empty list means that
        // none was left.
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{});
        // Empty the log for the next case.
        book.CloseLog();
        // Deletes record by record through a table of its own, as the book has no log open at this
        // point.
        LogTable table(boxes);
        ASSERT_TRUE(table.Open(engine.session.database, "FEATEN.DB"));
        for (const auto& [stamp, r] : engine.Records())
            ASSERT_EQ(table.DeleteLogRecord(stamp), 0);
    }
}

TEST_F(LogBookTest, AHeadingOnADayAnotherCopyDeletedIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    book.AddDay(DateOfStamp(At(d, 0), boxes));
    {
        LogTable other(boxes);
        ASSERT_TRUE(other.Open(engine.session.database, "FEATEN.DB"));
        ASSERT_EQ(other.DeleteLogRecord(At(d, 0)), 0);
    }
    Select(At(d, 0));
    boxes.Clear();
    // A heading written now would belong to no day, so the add has to make sure that the day's
    // record is still there before it saves anything.
    EXPECT_FALSE(book.AddHeading(1));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(engine.Records().empty());
    EXPECT_EQ(book.RowOfTimestamp(At(d, 10)), -1);
}

TEST_F(LogBookTest, CancelOrNothingSelectedDeletesNothing) {
    ASSERT_TRUE(Open());
    // Nothing is selected in an empty log, so the delete ends at once with false.
    EXPECT_FALSE(book.DeleteSelected());
    book.AddDay(TCalDate(5, 3, 2025));
    boxes.Answer(MsgButton::Cancel);
    EXPECT_FALSE(book.DeleteSelected());
    EXPECT_EQ(engine.Records().size(), 1u);
    EXPECT_EQ(outline.RowCount(), 1);
}

TEST_F(LogBookTest, ADeleteThatFailsChangesNothing) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kTestFood, 150));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kTestFood, 50));
    hDBICur other = nullptr;
    DbiCursorProps props{};
    RecordBuffer buffer;
    ASSERT_EQ(open_filerw(engine.session.database, "FEATEN.DB", other, props, buffer, boxes), 1);
    const int64_t entry = At(d, 10, 0, 1);
    // The lock is on the first of two entries, while the delete is asked for the heading above
    // them. One record that cannot be removed must keep the other entry, the heading and the day's
    // totals in place.
    ASSERT_EQ(zdb::DbiGetRecordForKey(other, 1, 0, 0, &entry, nullptr), 0);
    ASSERT_EQ(zdb::DbiGetRecord(other, dbiWRITELOCK, buffer.get(), nullptr), 0);
    const auto before = engine.Records();
    const auto lines = OutlineLines(book);
    // Taken before the attempt, so that the outline can be compared line by line afterwards: it
    // may change only once the table has.
    Select(At(d, 10));
    boxes.Clear();
    EXPECT_FALSE(book.DeleteSelected());
    EXPECT_EQ(boxes.Boxes().size(), 2u); // the confirmation and the failure
    const auto after = engine.Records();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.at(At(d, 0)).kcal, before.at(At(d, 0)).kcal);
    EXPECT_EQ(OutlineLines(book), lines);
    zdb::DbiCloseCursor(&other);
}

// --- Days read when shown --------------------------------------------------------------

class UnreadDayTest : public LogBookTest {
protected:
    // Three days; the middle one with a Lunch of two entries and one entry of its own.
    void PutDays() {
        // The local d is the first of the three dates; the member day is the middle one. Its
        // totals are the sum of what is under it: 30 + 60 + 40 = 130 g and 100 + 200 = 300 kcal.
        const DBIDATE d = Date(2025, 3, 5);
        day = At(d + 1, 0);
        ASSERT_TRUE(engine.Put(
            {Line(At(d, 0), kLevelDay, "RDA under by 2511kc"),
             Line(day, kLevelDay, "RDA under by 2211kc", 130, 300, 10, 20, 5, "CA 9.00,"),
             Line(At(d + 1, 0, 0, 1), kLevelEntry, "Tea", 30, 0),
             Line(At(d + 1, 10), kLevelHeading, "Lunch", 100, 300, 10, 20, 5, "CA 9.00,"),
             Line(At(d + 1, 10, 0, 1), kLevelEntry, "Soup", 60, 100, 5, 10, 2, "CA 4.00,"),
             Line(At(d + 1, 10, 0, 2), kLevelEntry, "Bread", 40, 200, 5, 10, 3, "CA 5.00,"),
             Line(At(d + 2, 0), kLevelDay, "RDA under by 2511kc")}));
        ASSERT_TRUE(Open());
    }
    // Row 1 is the middle day only while the first day is folded.
    TZebaNode& DayNode() { return *static_cast<TZebaNode*>(outline.NodeOfRow(1)); }
    // What a log opened afresh shows of the same table.
    std::vector<std::string> FreshLines() {
        // Reads the table into an outline of its own, untouched by what the fixture's book did, to
        // show what a restart of the program would display.
        ModelLogOutline fresh;
        LogBook reader(fresh, boxes);
        reader.SetDatabase(engine.session.database);
        reader.SetTargetKcal([] { return int16_t{2511}; });
        EXPECT_TRUE(reader.OpenLog("FEATEN.DB"));
        std::vector<std::string> lines = OutlineLines(reader);
        reader.CloseLog();
        return lines;
    }
    int64_t day = 0;
};

TEST_F(UnreadDayTest, AnOpenedLogHoldsItsDaysAndReadsALineOnlyWhenShown) {
    PutDays();
    ASSERT_EQ(outline.RowCount(), 3);
    for (const auto& node : *outline.Root().children) {
        const auto& shown = static_cast<const TZebaNode&>(*node);
        EXPECT_TRUE(shown.unread);
        // The list of children exists but is empty, which marks the row as a folder that can be
        // opened before its lines are known.
        EXPECT_TRUE(shown.children && shown.children->empty());
        EXPECT_TRUE(shown.text.empty()) << "a row text made before it was wanted";
    }
    // The day's row is made from its record.
    EXPECT_EQ(book.RowText(DayNode()), LogRowText(engine.Records().at(day), "3/6/25"));
    EXPECT_EQ(book.RowText(DayNode()).substr(0, 35), "3/6/25  \tRDA under by 2211kc \t 130g");
    // Expanding reads the day's lines, folded.
    outline.Expand(1);
    // Opening the row is what triggers the read, and the mark is taken off so that the lines are
    // not read in a second time.
    EXPECT_FALSE(DayNode().unread);
    EXPECT_EQ(RowStamps(),
              (std::vector<int64_t>{At(Date(2025, 3, 5), 0), day, day + 1, At(Date(2025, 3, 6), 10),
                                    At(Date(2025, 3, 7), 0)}));
    // Row 3 is Lunch, after the day and Tea. Its two entries are read along with the day but take
    // no rows, since the heading itself is still folded.
    EXPECT_EQ(outline.NodeOfRow(3)->children->size(), 2u);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Each action on a day whose lines were not read yet reads them first: what it writes and
// shows is what the same action on a day shown whole gives.
struct UnreadCase {
    // Names the case and holds the action as a plain function pointer, so the lambdas given below
    // cannot capture anything and get the book as their argument.
    const char* name;
    bool (*act)(LogBook& book);
};

// Joins the fixture with GoogleTest's parameter interface, since UnreadDayTest is already a test
// class and needs only GetParam added.
class UnreadDayActionTest : public UnreadDayTest, public testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadDayActionTest, ReadsTheDayFirst) {
    PutDays();
    // Selects by row and not through Select, which would open every day and so read the lines this
    // test needs unread.
    ASSERT_TRUE(outline.SetSelIndex(1));
    ASSERT_TRUE(DayNode().unread);
    boxes.Answer(MsgButton::Ok);
    ASSERT_TRUE(GetParam().act(book));
    EXPECT_EQ(TotalsMismatch(engine.Records()), "");
    // Every line of the day is still shown (or, deleted, gone from the table too).
    EXPECT_EQ(OutlineLines(book), FreshLines());
    const int row = outline.SelIndex();
    outline.Layout();
    outline.SetSelIndex(row);
    EXPECT_EQ(RowStamps().size(), std::size_t(outline.RowCount()));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, UnreadDayActionTest,
    testing::Values(UnreadCase{"add_food", [](LogBook& b) { return b.AddFood(kTestFood, 150); }},
                    UnreadCase{"add_heading", [](LogBook& b) { return b.AddHeading(3); }},
                    UnreadCase{"add_lunch_there", [](LogBook& b) { return b.AddHeading(1); }},
                    UnreadCase{"delete_day", [](LogBook& b) { return b.DeleteSelected(); }}),
    [](const testing::TestParamInfo<UnreadCase>& c) { return std::string(c.param.name); });

TEST_F(UnreadDayTest, ADeletedUnreadDayTakesEveryLineOfItsDate) {
    PutDays();
    ASSERT_TRUE(outline.SetSelIndex(1));
    boxes.Answer(MsgButton::Ok);
    ASSERT_TRUE(book.DeleteSelected());
    // The book had not read these lines, so the delete has to go by the date's range of keys and
    // not by the children it knows.
    for (const auto& [stamp, record] : engine.Records())
        EXPECT_NE(TimestampDate(stamp), TimestampDate(day)) << record.name;
    EXPECT_EQ(book.RowOfTimestamp(day), -1);
}

TEST_F(UnreadDayTest, ARereadKeepsTheOpenDaysOpenAndTheSelectedLine) {
    PutDays();
    outline.Expand(1);
    outline.Expand(3); // the Lunch
    // Ten hours and 2 ms after the day's key is Bread, the second entry under Lunch.
    ASSERT_TRUE(outline.SetSelIndex(book.RowOfTimestamp(day + 10 * 3600000 + 2)));
    ASSERT_TRUE(book.ReloadLog());
    EXPECT_EQ(book.SelectedZebaNode()->FDateTime, day + 10 * 3600000 + 2);
    // Three days, Tea, Lunch and its two entries make seven rows, so both the day and the heading
    // were opened again.
    EXPECT_EQ(outline.RowCount(), 7);
    // A day that was folded before is not read by the reload either.
    EXPECT_TRUE(static_cast<TZebaNode*>(outline.NodeOfRow(0))->unread);
}

TEST_F(UnreadDayTest, ASecondDayRecordOfADateIsShownAsADayOfItsOwnWhenRead) {
    const DBIDATE d = Date(2025, 3, 5);
    ASSERT_TRUE(
        engine.Put({Line(At(d, 0), kLevelDay, "First"), Line(At(d, 0, 0, 1), kLevelEntry, "A"),
                    Line(At(d, 12), kLevelDay, "Second"), Line(At(d, 12, 0, 1), kLevelEntry, "B"),
                    Line(At(d + 1, 0), kLevelDay, "Next")}));
    ASSERT_TRUE(Open());
    ShowAllLines(outline);
    EXPECT_EQ(RowStamps(), (std::vector<int64_t>{At(d, 0), At(d, 0, 0, 1), At(d, 12),
                                                 At(d, 12, 0, 1), At(d + 1, 0)}));
    // The record at 12:00 has the level of a day, so it becomes a third row at the top, and entry
    // B goes under it instead of under the first day of that date.
    EXPECT_EQ(outline.Root().children->size(), 3u);
}

// Adds and deletes anywhere, days open and shut: the rows each leaves are those a rebuild of
// the whole outline gives, and the new line is selected.
TEST_F(LogBookTest, RowsLeftByEachActionAreThoseOfARebuild) {
    ASSERT_TRUE(Open());
    for (int day = 1; day <= 5; ++day)
        book.AddDay(TCalDate(day * 3, 4, 2026));
    // A fixed seed gives the same steps on each run, so a failing step number can be reached
    // again.
    std::mt19937 random(7);
    for (int step = 0; step < 150; ++step) {
        // Days are never deleted in this test, so at least five rows remain and the remainder is
        // never taken by zero.
        const int row = int(random() % unsigned(outline.RowCount()));
        ASSERT_TRUE(outline.SetSelIndex(row));
        const unsigned action = random() % 10;
        // A row with children is opened or closed and the step ends. A row without any goes on and
        // gets a heading instead.
        if (action == 0 && outline.NodeOfRow(row)->HasChildren()) {
            if (outline.NodeOfRow(row)->expanded)
                outline.Collapse(row);
            else
                outline.Expand(row);
            continue;
        }
        bool done = false;
        if (action < 3) {
            done = book.AddHeading(int(random() % 5));
        } else if (action < 8) {
            // Between 1 and 50 g, so at most 450 kcal a step.
            done = book.AddFood(kOil, long(random() % 50) + 1);
        } else if (outline.NodeOfRow(row)->parent != &outline.Root()) {
            boxes.Answer(MsgButton::Ok);
            done = book.DeleteSelected();
        }
        // Also reached when a day was drawn for deletion, which is passed over, or when the book
        // turned the action down.
        if (!done)
            continue;
        const std::vector<int64_t> rows = RowStamps();
        const TZebaNode* selected = book.SelectedZebaNode();
        // A delete may leave nothing selected, but after an add the new line must be.
        ASSERT_TRUE(action >= 8 || selected != nullptr) << "step " << step;
        // Builds the rows anew from the tree. The list taken before came from the action's own
        // changes to the rows, and any difference means that these went wrong.
        outline.Layout();
        ASSERT_EQ(rows, RowStamps()) << "step " << step;
        // Every row is found by its key, the new line's too.
        for (std::size_t r = 0; r < rows.size(); ++r)
            ASSERT_EQ(book.RowOfTimestamp(rows[r]), int(r));
    }
    EXPECT_EQ(TotalsMismatch(engine.Records()), "");
}

// --- Everything at once --------------------------------------------------------------------

TEST_F(LogBookTest, RandomAddsAndDeletesReloadIntoTheSameOutlineWithTotalsThatAddUp) {
    ASSERT_TRUE(Open());
    std::mt19937 random(20261221);
    const IngRec foods[] = {kTestFood, kOil, Food("Odd", 0.3, 0.1, 0.7, 0, "", "CA 3.00,"),
                            Food("Bread", 9.2, 41.6, 2.5, 0, "", "FE 2.70,B1 0.30,")};
    // Gives each day an entry before the random steps begin, so there is something to open and
    // delete from the start.
    for (int day = 1; day <= 6; ++day) {
        book.AddDay(TCalDate(day * 4, 2, 2026));
        Select(Day(2026, 2, day * 4));
        ASSERT_TRUE(book.AddFood(foods[0], 10));
    }
    for (int step = 0; step < 200; ++step) {
        // Opens everything at each step, so that any line at any depth can be drawn, not just the
        // days.
        ShowAllLines(outline);
        const int row = int(random() % unsigned(outline.RowCount()));
        ASSERT_TRUE(outline.SetSelIndex(row));
        const unsigned action = random() % 10;
        if (action < 2) {
            ASSERT_TRUE(book.AddHeading(int(random() % 5)));
        } else if (action < 8) {
            // The amount runs from 0 to 199 g, so an entry of no weight can come up and must be
            // accepted like the others.
            ASSERT_TRUE(book.AddFood(foods[random() % 4], long(random() % 200)));
        } else if (outline.RowCount() > 8 || outline.NodeOfRow(row)->parent != &outline.Root()) {
            // Reached for a day only while more than eight rows are shown; with fewer, only lines
            // below a day are deleted.
            ASSERT_TRUE(book.DeleteSelected());
        }
    }
    EXPECT_TRUE(boxes.Boxes().size() > 10u);
    // Every box must be a delete confirmation, so no step ended in an error, a refusal or a notice
    // about stray lines.
    for (const auto& box : boxes.Boxes())
        ASSERT_EQ(box.text, "    Delete Selected Item and Children");
    EXPECT_EQ(TotalsMismatch(engine.Records()), "");

    ModelLogOutline again;
    LogBook reread(again, boxes);
    reread.SetDatabase(engine.session.database);
    ASSERT_TRUE(reread.OpenLog("FEATEN.DB"));
    // Row for row the same text: whatever the 200 steps changed in the first outline was saved in
    // the table as well.
    EXPECT_EQ(OutlineLines(reread), OutlineLines(book));
    reread.CloseLog();
}

} // namespace

namespace {

TEST_F(LogBookTest, AnActionStartedWhileTheBoxOfAnotherIsUpDoesNothing) {
    ASSERT_TRUE(Open());
    const DBIDATE d = Date(2025, 3, 5);
    DayWithLunch(At(d, 0));
    Select(At(d, 10));
    ASSERT_TRUE(book.AddFood(kOil, 3000)); // 27000 kcal: 1000 g more is refused
    Select(At(d, 10));
    // The refusal's box waits for the user; meanwhile its event loop delivers another action.
    bool busyDuringBox = false;
    // Runs inside AddFood, while its box is up. The book reports itself busy and turns the second
    // action away, as changing the outline here would pull it from under the first.
    boxes.OnBox([&](const Report&) {
        busyDuringBox = book.Busy();
        book.AddDay(TCalDate(6, 3, 2025));
    });
    boxes.Clear();
    EXPECT_FALSE(book.AddFood(kOil, 1000));
    EXPECT_TRUE(busyDuringBox);
    // Just the refusal itself: the action turned away adds no box of its own.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(engine.Records().count(At(d + 1, 0)), 0u);
    EXPECT_FALSE(book.Busy());
    // Once it has ended, the next action runs.
    boxes.OnBox({});
    // The same call now takes effect, so the busy state ends with the action even though that
    // action was refused.
    book.AddDay(TCalDate(6, 3, 2025));
    EXPECT_EQ(engine.Records().count(At(d + 1, 0)), 1u);
}

} // namespace
