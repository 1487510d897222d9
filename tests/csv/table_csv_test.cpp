/*
 * Runs CSV export and import of logs and foods against the real engine library, in a scratch
 * directory that is the current one while a test runs. Tables are made there, written out, read
 * back and compared as raw field bytes, so a value that changes on the way shows up. The table
 * functions are tested first; the menu commands follow, with recorders answering the file dialogs
 * and message boxes. The fixtures build on each other: the first loads the engine and opens the
 * shared session, and the food fixture adds a table that already holds one food. Refused imports
 * are also checked for what they leave on disk.
 */
#include "csv/core/csv_text.h"
#include "csv/core/csv_values.h"
#include "csv/csv_commands.h"
#include "csv/table_csv.h"
#include "db/engine_loader.h"
#include "db/session.h"
#include "log/core/log_layout.h"
#include "platform/file_dialog.h"
#include "platform/file_names.h"
#include "platform/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF line ends as they are, so two files can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, closed and flushed at the end of the statement, so the next call can
// read the file at once. Text already in the file is replaced.
void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// One record as the engine holds it: each field's blank flag and its native bytes.
using RawRecord = std::vector<std::pair<int, std::string>>;

// Gives each test an open database in its own empty directory. Tests name their tables and files
// without a path, which works because SetUp makes that directory the current one.
class CsvTableTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip returns from here with previous still empty and db still null. TearDown and the
        // derived SetUp look at these two to see that nothing was opened.
        if (!QFileInfo::exists(QDir(ProgramDirectory()).filePath("libzebaengine.so")))
            GTEST_SKIP() << "the engine library has not been built";
        ASSERT_TRUE(zdb::LoadEngineFrom(ProgramDirectory()));
        // Every write of the engine is flushed; in memory that costs nothing.
        const QString base = QFileInfo("/dev/shm").isDir() ? "/dev/shm" : QDir::tempPath();
        dir = std::make_unique<QTemporaryDir>(base + "/zeba-csv-test-XXXXXX");
        ASSERT_TRUE(dir->isValid());
        // Set just before the directory changes. From here on a non-empty previous tells TearDown
        // that there is a session to close and a directory to go back to, even if opening the
        // database then fails.
        previous = QDir::currentPath();
        QDir::setCurrent(dir->path());
        ASSERT_EQ(open_database(session, reporter), 0);
        db = session.database;
    }

    void TearDown() override {
        // SetUp stopped before it changed directory, so there is nothing to undo.
        if (previous.isEmpty())
            return;
        // The order matters: the database is closed while its engine is still loaded and its
        // directory still current, then the directory is left so that it can be deleted with the
        // fixture.
        EXPECT_EQ(close_database(session, reporter), 0);
        QDir::setCurrent(previous);
        zdb::UnloadEngine();
        // A box that a test did not expect fails it here, so tests that do expect boxes clear the
        // recorder at their end. The text after << is evaluated on failure only, when there is a
        // first box to show.
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Texts().front().toStdString();
    }

    // An ASSERT in a helper leaves the helper, not the test that called it: the test is marked as
    // failed but runs on.
    void CopyShipped(const char* shipped, const char* table) {
        ASSERT_EQ(zdb::DbiCopyTable(db, 0, (std::string(ZEBA_SHIPPED_DIR) + "/" + shipped).c_str(),
                                    "PARADOX", table),
                  0);
    }

    // Reads the whole table through its own read-only cursor. The result compares with == against
    // another table's, blank flags included, which tells a blank number from a zero.
    std::vector<RawRecord> Records(const std::string& table) {
        hDBICur cursor = nullptr;
        EXPECT_EQ(zdb::DbiOpenTable(db, table.c_str(), "PARADOX", nullptr, dbiREADONLY,
                                    dbiOPENSHARED, 1, 0, &cursor),
                  0);
        DbiCursorProps props{};
        zdb::DbiGetCursorProps(cursor, &props);
        std::vector<DbiFieldDesc> fields(props.fieldCount);
        zdb::DbiGetFieldDescs(cursor, fields.data());
        std::vector<unsigned char> buffer(props.recordBufferSize);
        std::vector<RawRecord> records;
        // A newly opened cursor stands before the first record, so the first call fetches that
        // one. Any result other than 0 ends the loop.
        while (zdb::DbiGetNextRecord(cursor, dbiNOLOCK, buffer.data(), nullptr) == 0) {
            RawRecord record;
            for (const DbiFieldDesc& field : fields) {
                // Text needs its size plus a terminator, so a 40-byte name gets 41 bytes; other
                // types get 8. The zero fill makes the bytes behind a short text equal in two
                // reads, which the comparison of whole strings relies on.
                std::string value(field.type == ZDB_FLD_TEXT ? field.size + 1u : 8u, '\0');
                int blank = 0;
                EXPECT_EQ(zdb::DbiGetField(cursor, field.fieldNumber, buffer.data(), value.data(),
                                           &blank),
                          0);
                // A 16-bit number fills two of the eight bytes; the rest is cut off.
                if (field.type == ZDB_FLD_INT16)
                    value.resize(2);
                record.emplace_back(blank, value);
            }
            records.push_back(std::move(record));
        }
        zdb::DbiCloseCursor(&cursor);
        return records;
    }

    void MakeLog(const char* name) {
        ASSERT_EQ(
            zdb::DbiCreateTable(db, 0, name, "PARADOX", kLogFieldCount, kLogFields, kLogKeyFields),
            0);
    }

    // A log of random days: headings, entries under days and headings, any finite double in
    // the nutrients, blank fields, and texts with commas, quotes, line ends and UTF-8.
    void MakeRandomLog(const char* name, int days, unsigned seed) {
        // The seed fixes the sequence of random numbers, so a failing log can be made again by
        // running the same test.
        MakeLog(name);
        hDBICur cursor = nullptr;
        ASSERT_EQ(zdb::DbiOpenTable(db, name, "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 1, 0,
                                    &cursor),
                  0);
        DbiCursorProps props{};
        zdb::DbiGetCursorProps(cursor, &props);
        std::vector<unsigned char> buffer(props.recordBufferSize);
        std::mt19937_64 random(seed);
        // Gives 0 to n - 1; n must be above 0.
        const auto pick = [&](int n) { return static_cast<int>(random() % n); };
        // Each name tries something the CSV form must carry: quotes, commas, a line end, outer
        // spaces, an empty text, and first characters that a spreadsheet takes for a formula. The
        // last one starts with an apostrophe of its own, which must come back too. The literal
        // with \xAE is split because the c of "che" is a hex digit and would otherwise be read as
        // part of the escape.
        const char* names[] = {"Egg",
                               "Bread, \"wholemeal\"",
                               "Cr\xC3\xA8me fra\xC3\xAE"
                               "che",
                               "Two\r\nlines",
                               " padded ",
                               "Milk,semi",
                               "",
                               "=HYPERLINK(\"http://x\",\"Egg\")",
                               "@SUM(A1:A2)",
                               "-fried",
                               "'=quoted already"};
        constexpr int kNames = static_cast<int>(std::size(names));
        // One value in three is a random bit pattern, drawn again if it is infinite or not a
        // number; these need all their digits to come back exactly. The others are thousandths
        // from 0 to 99.999.
        const auto anyDouble = [&] {
            for (;;) {
                const double d =
                    pick(3) == 0 ? std::bit_cast<double>(random()) : (random() % 100000) / 1000.0;
                if (std::isfinite(d))
                    return d;
            }
        };
        // Writes one record through the shared buffer. Fields are numbered from 1, in the order of
        // the CSV columns.
        const auto put = [&](int64_t stamp, int16_t level, const std::string& nameText) {
            // Clears the previous record from the buffer, so a field not put below stays blank
            // instead of keeping its old value.
            zdb::DbiInitRecord(cursor, buffer.data());
            zdb::DbiPutField(cursor, 1, buffer.data(), &stamp);
            zdb::DbiPutField(cursor, 2, buffer.data(), &level);
            zdb::DbiPutField(cursor, 3, buffer.data(), nameText.c_str());
            // One record in five leaves its grams blank. The others take any 16-bit value,
            // negative ones too.
            if (pick(5)) {
                const int16_t grams = static_cast<int16_t>(random());
                zdb::DbiPutField(cursor, 4, buffer.data(), &grams);
            }
            const int16_t kcal = static_cast<int16_t>(random());
            zdb::DbiPutField(cursor, 5, buffer.data(), &kcal);
            // Fat, Carb and Protein, each left blank one time in six.
            for (uint16_t f = 6; f <= 8; ++f) {
                if (pick(6)) {
                    const double value = anyDouble();
                    zdb::DbiPutField(cursor, f, buffer.data(), &value);
                }
            }
            const std::string vitae = pick(2) ? "CA 60.00,FE 1.00,C 0.25," : "";
            zdb::DbiPutField(cursor, 9, buffer.data(), vitae.c_str());
            ASSERT_EQ(zdb::DbiInsertRecord(cursor, dbiNOLOCK, buffer.data()), 0);
        };
        int32_t date = DayNumberOf(1996, 1, 1);
        // Moves on by one to three days, so keys rise and no day comes twice.
        for (int d = 0; d < days; ++d, date += 1 + pick(3)) {
            // Time stamps are milliseconds, so a day's own record lies exactly at its midnight, as
            // the import demands of level 0.
            const int64_t day = int64_t{date} * kCsvMsPerDay;
            put(day, 0, "RDA under by " + std::to_string(pick(2000)) + "kc");
            // The limit is drawn again at each test. For e = 2 it cannot be above 2, so a day has
            // at most two entries, at 00:00:00.001 and 00:00:00.002.
            for (int e = 0; e < pick(3); ++e)
                put(day + 1 + e, 32767, names[pick(kNames)]);
            // The hours at which the import accepts a meal heading; about half are left out of
            // each day.
            for (const int hour : {5, 10, 15, 20, 22}) {
                if (pick(2))
                    continue;
                // For 5 o'clock this adds 18,000,000 ms to midnight. At most three entries follow,
                // 1 to 3 ms later, well before the next heading.
                const int64_t heading = day + hour * 3600000LL;
                put(heading, 1, "Heading");
                for (int e = 0; e < pick(4); ++e)
                    put(heading + 1 + e, pick(8) ? 32767 : 32766, names[pick(kNames)]);
            }
        }
        zdb::DbiCloseCursor(&cursor);
    }

    MessageBoxRecorder boxes;
    MessageBoxReporter reporter;
    // Deletes the directory when the fixture is destroyed, which is after TearDown has left it.
    std::unique_ptr<QTemporaryDir> dir;
    QString previous;
    DbSession& session = TheDbSession(); // the commands use the session of the run
    hDBIDb db = nullptr;
};

TEST_F(CsvTableTest, ShippedFoodTableComesBackByteForByte) {
    CopyShipped("FINGRED.DB", "SHIPPED.DB");
    const CsvOutcome exported = ExportFoodsCsv(db, "SHIPPED.DB", "foods.csv");
    ASSERT_TRUE(exported.ok) << exported.error;
    const std::vector<RawRecord> shipped = Records("SHIPPED.DB");
    EXPECT_EQ(exported.records, shipped.size());
    // Guards against a comparison that passes because both tables are empty.
    EXPECT_GT(shipped.size(), 7000u);

    // Into an empty table of the same fields: every food is new.
    CopyShipped("FINGRED.DB", "EMPTY.DB");
    // Emptying a copy keeps the fields of the shipped table, so the records can be compared byte
    // for byte.
    ASSERT_EQ(zdb::DbiEmptyTable(db, nullptr, "EMPTY.DB", "PARADOX"), 0);
    int asked = 0;
    // The question is put only when a name is taken already. If it were asked here, Cancel would
    // make the import fail the check below.
    const FoodImport imported = ImportFoodsCsv(db, "EMPTY.DB", "foods.csv", [&](const auto&) {
        ++asked;
        return ReplaceChoice::Cancel;
    });
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(imported.added.size(), shipped.size());
    // Compared inside EXPECT_TRUE, so a difference does not print thousands of records.
    EXPECT_TRUE(Records("EMPTY.DB") == shipped);
    ASSERT_TRUE(ExportFoodsCsv(db, "EMPTY.DB", "again.csv").ok);
    EXPECT_EQ(ReadFile("again.csv"), ReadFile("foods.csv"));
    EXPECT_TRUE(ReadFile("foods.csv")
                    .starts_with("Name,Category,Fat,Carb,Protein,Vitae,PQList,PencePerKcal\r\n"));
}

TEST_F(CsvTableTest, RandomLogComesBackByteForByteInANewLog) {
    MakeRandomLog("RANDOM.DB", 60, 15);
    const std::vector<RawRecord> original = Records("RANDOM.DB");
    ASSERT_GT(original.size(), 150u);
    const CsvOutcome exported = ExportLogCsv(db, "RANDOM.DB", "log.csv");
    ASSERT_TRUE(exported.ok) << exported.error;
    EXPECT_EQ(exported.records, original.size());

    const CsvOutcome imported = ImportLogCsv(db, "RANDOM.DB", "log.csv", "COPY.DB");
    ASSERT_TRUE(imported.ok) << imported.error;
    EXPECT_EQ(imported.records, original.size());
    EXPECT_TRUE(Records("COPY.DB") == original);
    // A second export from the copy must give the same text, which shows that the written form is
    // stable as well as the stored one.
    ASSERT_TRUE(ExportLogCsv(db, "COPY.DB", "again.csv").ok);
    EXPECT_EQ(ReadFile("again.csv"), ReadFile("log.csv"));
    // No name cell of the file is one a spreadsheet runs as a formula.
    const CsvParse cells = ParseCsv(ReadFile("log.csv"));
    ASSERT_FALSE(cells.error);
    int escaped = 0;
    for (const CsvRow& row : cells.rows) {
        // Field 2, counted from 0, is the Name column.
        const std::string& name = row.fields.at(2);
        EXPECT_TRUE(name.empty() || std::string_view("=+-@\t\r").find(name[0]) == std::string::npos)
            << name;
        escaped += name.starts_with('\'');
    }
    EXPECT_GT(escaped, 0);
    // The open log is only read, and the scratch table is gone.
    EXPECT_TRUE(Records("RANDOM.DB") == original);
    for (const auto& entry : fs::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".import-"), std::string::npos)
            << entry.path();
}

// A file beyond the stated size is refused before a byte of it is read.
TEST_F(CsvTableTest, AFileBeyondTheLimitIsRefusedBeforeItIsRead) {
    MakeLog("OPEN.DB");
    CopyShipped("FINGRED.DB", "FOODS.DB");
    const std::vector<RawRecord> foods = Records("FOODS.DB");
    // One byte over each limit. The log import is tried with the first size and the food import
    // with the second.
    for (const std::uintmax_t size : {kMaxLogCsvBytes + 1, kMaxFoodCsvBytes + 1}) {
        { std::ofstream("big.csv"); }
        fs::resize_file("big.csv", size); // sparse: nothing of it is ever written
        const bool log = size == kMaxLogCsvBytes + 1;
        // The food import gets an empty choice function; the refusal comes before any question.
        const std::string error = log ? ImportLogCsv(db, "OPEN.DB", "big.csv", "NEW.DB").error
                                      : ImportFoodsCsv(db, "FOODS.DB", "big.csv", {}).error;
        EXPECT_NE(error.find(log ? "Import Log reads files of at most 512 MB"
                                 : "Import Foods reads files of at most 64 MB"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find("Nothing was imported."), std::string::npos);
    }
    EXPECT_FALSE(fs::exists("NEW.DB"));
    EXPECT_TRUE(Records("FOODS.DB") == foods);
}

TEST_F(CsvTableTest, ALogIsNeverImportedOverAnExistingFile) {
    MakeRandomLog("OPEN.DB", 3, 1);
    ASSERT_TRUE(ExportLogCsv(db, "OPEN.DB", "log.csv").ok);
    const std::string before = ReadFile("OPEN.DB");
    // Neither into the open log itself nor into another file that exists.
    for (const char* target : {"OPEN.DB", "open.db"}) {
        const CsvOutcome outcome = ImportLogCsv(db, "OPEN.DB", "log.csv", target);
        EXPECT_FALSE(outcome.ok);
        EXPECT_NE(outcome.error.find("exists already"), std::string::npos) << outcome.error;
    }
    // The file is not even a table: that the name is taken is enough to refuse it.
    WriteFile("OTHER.DB", "not a table");
    EXPECT_FALSE(ImportLogCsv(db, "OPEN.DB", "log.csv", "OTHER.DB").ok);
    EXPECT_EQ(ReadFile("OTHER.DB"), "not a table");
    EXPECT_EQ(ReadFile("OPEN.DB"), before);
}

TEST_F(CsvTableTest, ALogImportedWhileALogMadeBeforeIsOpenHoldsWideVitae) {
    DbiFieldSpec fields[kLogFieldCount];
    std::copy(std::begin(kLogFields), std::end(kLogFields), fields);
    // Field numbers start at 1 and the array at 0. The open log is thus one with a narrower Vitae
    // field than kLogFields has.
    fields[kLogVitaeField - 1].size = kNarrowLogVitaeSize;
    ASSERT_EQ(zdb::DbiCreateTable(db, 0, "OLD.DB", "PARADOX", kLogFieldCount, fields, 1), 0);
    std::string vitae;
    // Ten items of 11 bytes and thirty of 12 make 470 bytes. They fit only if the new log takes
    // its Vitae size from the current layout and not from the open log.
    for (int k = 0; k < 40; ++k)
        vitae += "C" + std::to_string(k) + " 1234.56,";
    ASSERT_GT(vitae.size(), 255u);
    WriteFile("in.csv", "FDateTime,Level,Name,Grams,Kcal,Fat,Carb,Protein,Vitae\r\n"
                        "1996-03-01 00:00:00.000,0,RDA under by 5kc,0,0,0,0,0,\"" +
                            vitae + "\"\r\n");
    const CsvOutcome outcome = ImportLogCsv(db, "OLD.DB", "in.csv", "NEW.DB");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    const std::vector<RawRecord> records = Records("NEW.DB");
    ASSERT_EQ(records.size(), 1u);
    // The stored value is padded with zeros to the field's size, so it is compared as a C string,
    // up to its terminator.
    EXPECT_STREQ(records[0][8].second.c_str(), vitae.c_str());
}

// One import file and what must become of it. The expected name counts only for accepted files,
// the line and error part only for refused ones.
struct LogCase {
    const char* name;
    const char* rows; // after the header
    int refusedLine;  // 0: accepted
    const char* errorPart;
    const char* storedName; // the name of the second record, when accepted
    // Found by the test framework through the argument's type, so a failure shows the case's name
    // and not its bytes.
    friend void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }
};

class CsvLogImportCase : public CsvTableTest, public testing::WithParamInterface<LogCase> {};

#define DAY "1996-03-01 00:00:00.000,0,RDA under by 5kc,0,0,0,0,0,\r\n"

TEST_P(CsvLogImportCase, IsHandledAsItShouldBe) {
    MakeLog("OPEN.DB");
    const LogCase& c = GetParam();
    WriteFile("in.csv",
              std::string("FDateTime,Level,Name,Grams,Kcal,Fat,Carb,Protein,Vitae\r\n") + c.rows);
    const CsvOutcome outcome = ImportLogCsv(db, "OPEN.DB", "in.csv", "NEW.DB");
    // An accepted case has two records, the day and the row under test, which is why index 1 is
    // checked.
    if (c.refusedLine == 0) {
        ASSERT_TRUE(outcome.ok) << outcome.error;
        const std::vector<RawRecord> records = Records("NEW.DB");
        ASSERT_EQ(records.size(), 2u);
        EXPECT_STREQ(records[1][2].second.c_str(), c.storedName);
        return;
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("in.csv, line " + std::to_string(c.refusedLine) + ": "),
              std::string::npos)
        << outcome.error;
    EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("Nothing was imported."), std::string::npos);
    EXPECT_FALSE(fs::exists("NEW.DB"));
}

// Each refused case breaks one rule. An entry at 16:00 under the 10:00 heading is past 15:00,
// where the next heading's time begins; a row without its last comma has 8 fields. Name length
// counts bytes, not letters: 21 letters of two bytes make 42, over the 40 allowed. The function at
// the end makes test names from the case names, which must therefore be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvLogImportCase,
    testing::Values(
        LogCase{"QuoteInsideName",
                DAY "1996-03-01 00:00:00.001,32767,\"Bread \"\"wholemeal\"\"\",50,120,1,20,4,\r\n",
                0, "", "Bread \"wholemeal\""},
        LogCase{"CommaInsideVitae",
                DAY "1996-03-01 00:00:00.001,32767,Egg,50,70,5,0,6,\"CA 25.00,"
                    "FE 1.00,\"\r\n",
                0, "", "Egg"},
        LogCase{"CrLfInsideQuotedName",
                DAY "1996-03-01 00:00:00.001,32767,\"Egg\r\nboiled\",50,70,5,0,6,\r\n", 0, "",
                "Egg\r\nboiled"},
        LogCase{"MissingColumn", DAY "1996-03-01 00:00:00.001,32767,Egg,50,70,5,0,6\r\n", 3,
                "the row has 8 fields; it must have 9", ""},
        LogCase{"BadNumber", DAY "1996-03-01 00:00:00.001,32767,Egg,50,70,5.0.1,0,6,\r\n", 3,
                "Fat \"5.0.1\" is not a number", ""},
        LogCase{"LevelOutOfSequence", DAY "1996-03-01 05:00:00.000,2,Breakfast,0,0,0,0,0,\r\n", 3,
                "level 2 is out of sequence after level 0", ""},
        LogCase{"DuplicateKey", DAY "1996-03-01 00:00:00.000,32767,Egg,50,70,5,0,6,\r\n", 3,
                "is also the key of line 2", ""},
        // Lines off the key scheme: new entries would be written before their day, or under
        // a heading whose total leaves them out.
        LogCase{"DayOffMidnight",
                "1996-03-01 09:00:00.000,0,RDA under by 5kc,0,0,0,0,0,\r\n"
                "1996-03-01 09:00:00.001,32767,Egg,50,70,5,0,6,\r\n",
                2, "of a day is not its date at 00:00:00.000", ""},
        LogCase{"HeadingOffItsHour", DAY "1996-03-01 11:30:00.000,1,Lunch,0,0,0,0,0,\r\n", 3,
                "of a meal heading is not its day's 1996-03-01 at 05:00", ""},
        LogCase{"EntryOutsideItsHeading",
                DAY "1996-03-01 10:00:00.000,1,Lunch,0,0,0,0,0,\r\n"
                    "1996-03-01 16:00:00.000,32767,Egg,50,70,5,0,6,\r\n",
                4, "before 1996-03-01 15:00:00.000", ""},
        LogCase{"NameLongerThanTheField",
                DAY "1996-03-01 00:00:00.001,32767,"
                    "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3"
                    "\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                    "\xC3\xA9\xC3\xA9,1,1,1,1,1,\r\n",
                3, "42 bytes long; the field holds 40", ""}),
    [](const auto& test) { return std::string(test.param.name); });

// Starts each test with a food table holding just Egg and a file, second.csv, that brings a new
// food and another version of Egg.
class CsvFoodImportTest : public CsvTableTest {
protected:
    void SetUp() override {
        CsvTableTest::SetUp();
        // A skip or failed ASSERT in the base SetUp returns only from that function, so this one
        // has to stop by itself when no database was opened.
        if (!db)
            return;
        CopyShipped("FINGRED.DB", "FOODS.DB");
        ASSERT_EQ(zdb::DbiEmptyTable(db, nullptr, "FOODS.DB", "PARADOX"), 0);
        WriteFile("first.csv", std::string(kHeader) + "Egg,EGG,10,1,12,,,0\r\n");
        // The table is empty, so no name can clash and no choice function is needed.
        ASSERT_TRUE(ImportFoodsCsv(db, "FOODS.DB", "first.csv", nullptr).ok);
        // Egg has fat 11 and protein 13 here against 10 and 12 in the table, so a test can tell
        // which version was kept. Toast stands first, so an import that wrote row by row would add
        // it before it came to Egg.
        WriteFile("second.csv", std::string(kHeader) +
                                    "Toast,BREAD,3,48,9,\"FE 1.5,CA 20,\",\"1 ,2 ,\","
                                    "0.01\r\nEgg,EGG,11,1,13,,,0\r\n");
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const RawRecord& r : Records("FOODS.DB"))
            names.push_back(r[0].second.c_str());
        return names;
    }
    // Field 2 holds Fat as the eight bytes of a double, copied out because a string's data need
    // not be aligned for one. Without an Egg the result is -1, which neither file contains.
    double EggFat() {
        for (const RawRecord& r : Records("FOODS.DB")) {
            if (std::strcmp(r[0].second.c_str(), "Egg") == 0) {
                double fat = 0;
                std::memcpy(&fat, r[2].second.data(), sizeof fat);
                return fat;
            }
        }
        return -1;
    }
    static constexpr char kHeader[] =
        "Name,Category,Fat,Carb,Protein,Vitae,PQList,PencePerKcal\r\n";
};

TEST_F(CsvFoodImportTest, CancelWritesNothing) {
    std::vector<std::string> asked;
    const FoodImport outcome = ImportFoodsCsv(db, "FOODS.DB", "second.csv", [&](const auto& names) {
        asked = names;
        return ReplaceChoice::Cancel;
    });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(asked, std::vector<std::string>{"Egg"});
    // Toast was not in doubt, yet Cancel holds it back too: the answer counts for the whole file.
    EXPECT_EQ(Names(), std::vector<std::string>{"Egg"});
    EXPECT_EQ(EggFat(), 10.0);
}

TEST_F(CsvFoodImportTest, KeepingAddsOnlyTheNewNames) {
    const FoodImport outcome = ImportFoodsCsv(
        db, "FOODS.DB", "second.csv", [](const auto&) { return ReplaceChoice::KeepExisting; });
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Egg", "Toast"}));
    EXPECT_EQ(EggFat(), 10.0);
    ASSERT_EQ(outcome.added.size(), 1u);
    // Both lists keep their inner spaces and last comma exactly as the file has them.
    EXPECT_STREQ(outcome.added[0].vitae, "FE 1.5,CA 20,");
    EXPECT_STREQ(outcome.added[0].pqList, "1 ,2 ,");
    EXPECT_EQ(outcome.kept, std::vector<std::string>{"Egg"});
}

TEST_F(CsvFoodImportTest, ReplacingChangesTheFoodOfTheSameName) {
    const FoodImport outcome = ImportFoodsCsv(db, "FOODS.DB", "second.csv",
                                              [](const auto&) { return ReplaceChoice::Replace; });
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(EggFat(), 11.0);
    ASSERT_EQ(outcome.replaced.size(), 1u);
    // The outcome hands back the food with its new values, not the one it replaced.
    EXPECT_EQ(outcome.replaced[0].protein, 13.0);
    EXPECT_EQ(outcome.added.size(), 1u);
}

TEST_F(CsvFoodImportTest, AFoodLockedElsewhereStopsTheImportBeforeAnyWrite) {
    hDBICur other = nullptr;
    ASSERT_EQ(zdb::DbiOpenTable(db, "FOODS.DB", "PARADOX", nullptr, dbiREADWRITE, dbiOPENSHARED, 1,
                                0, &other),
              0);
    // Places the second cursor on Egg; the next call locks the record the cursor stands on. The
    // lock then lasts until that cursor is closed.
    ASSERT_EQ(zdb::DbiGetRecordForKey(other, 1, 0, 0, "Egg", nullptr), 0);
    ASSERT_EQ(zdb::DbiGetRecord(other, dbiWRITELOCK, nullptr, nullptr), 0);
    const FoodImport outcome = ImportFoodsCsv(db, "FOODS.DB", "second.csv",
                                              [](const auto&) { return ReplaceChoice::Replace; });
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("Locking \"Egg\""), std::string::npos) << outcome.error;
    zdb::DbiCloseCursor(&other);
    // Toast comes before Egg in the file, so its absence shows that the locks are taken before the
    // first write.
    EXPECT_EQ(Names(), std::vector<std::string>{"Egg"});
}

TEST_F(CsvFoodImportTest, ABadRowRefusesTheWholeFile) {
    WriteFile("bad.csv", std::string(kHeader) + "Toast,BREAD,3,48,9,,,0\r\nJam,,1,x,0,,,0\r\n");
    const FoodImport bad = ImportFoodsCsv(db, "FOODS.DB", "bad.csv", nullptr);
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("bad.csv, line 3: Carb \"x\" is not a number"), std::string::npos)
        << bad.error;
    // The same name twice in one file is refused even though the table has no Toast; the message
    // names both lines.
    WriteFile("twice.csv", std::string(kHeader) + "Toast,,3,48,9,,,0\r\nToast,,1,1,0,,,0\r\n");
    const FoodImport twice = ImportFoodsCsv(db, "FOODS.DB", "twice.csv", nullptr);
    EXPECT_NE(twice.error.find("line 3: the food \"Toast\" is also on line 2"), std::string::npos)
        << twice.error;
    EXPECT_EQ(Names(), std::vector<std::string>{"Egg"});
}

// The menu commands, with their files chosen and their questions answered by the recorders.
class CsvCommandTest : public CsvFoodImportTest {};

TEST_F(CsvCommandTest, ExportLogAsksForAFileAndBeforeReplacingOne) {
    MakeRandomLog("FEATEN.DB", 2, 7);
    SaveFileRecorder files;
    // Answers are given before the command runs, since the command opens its dialog and waits for
    // the result inside the call.
    files.Answer(QString("week")); // the suffix is added
    const QString status = ExportLog(nullptr, reporter, "FEATEN.DB");
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_EQ(files.Requests()[0].fileName, QString("FEATEN.csv"));
    EXPECT_EQ(files.Requests()[0].defaultSuffix, QString("csv"));
    EXPECT_TRUE(status.startsWith("Exported ")) << status.toStdString();
    const std::string first = ReadFile("week.csv");
    EXPECT_TRUE(first.starts_with("FDateTime,"));

    // Other content under the same name shows whether the file is touched after the answer No.
    WriteFile("week.csv", "mine");
    files.Answer(QString("week.csv"));
    boxes.Answer(MsgButton::No);
    // An empty status means that nothing was exported.
    EXPECT_TRUE(ExportLog(nullptr, reporter, "FEATEN.DB").isEmpty());
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"week.csv exists already. Replace it?"});
    EXPECT_EQ(ReadFile("week.csv"), "mine");
    // No goes back to the save dialog, at the name given; cancelled there, nothing is written.
    ASSERT_EQ(files.Requests().size(), 3u);
    EXPECT_EQ(files.Requests()[2].fileName, QString("week.csv"));
    boxes.Clear();
}

TEST_F(CsvCommandTest, WithoutAnOpenLogNothingIsAsked) {
    OpenFileRecorder files;
    SaveFileRecorder saves;
    // An empty log name stands for no open log. The command must stop with its message before it
    // opens a file dialog.
    EXPECT_TRUE(ExportLog(nullptr, reporter, "").isEmpty());
    EXPECT_TRUE(ImportLog(nullptr, reporter, "").newLog.isEmpty());
    EXPECT_TRUE(files.Requests().empty());
    EXPECT_TRUE(saves.Requests().empty());
    EXPECT_EQ(boxes.Texts(),
              (std::vector<QString>{"Need to have a Log already open to do this....",
                                    "Need to have a Log already open to do this...."}));
    EXPECT_EQ(boxes.Captions(), (std::vector<QString>{"Export Log", "Import Log"}));
    boxes.Clear();
}

TEST_F(CsvCommandTest, ImportLogMakesTheNamedLogAndOffersToOpenIt) {
    MakeRandomLog("FEATEN.DB", 4, 9);
    ASSERT_TRUE(ExportLogCsv(db, "FEATEN.DB", "diary.csv").ok);
    OpenFileRecorder files;
    SaveFileRecorder saves;
    files.Answer(QString("diary.csv"));
    saves.Answer(QString("restored")); // ".DB" is added
    boxes.Answer(MsgButton::Yes);
    const LogImportResult result = ImportLog(nullptr, reporter, "FEATEN.DB");
    ASSERT_EQ(files.Requests().size(), 1u);
    EXPECT_TRUE(files.Requests()[0].mustExist);
    ASSERT_EQ(saves.Requests().size(), 1u);
    // The name offered is that of the CSV file in capitals with .DB; the user's own "restored"
    // below keeps its case.
    EXPECT_EQ(saves.Requests()[0].fileName, QString("DIARY.DB"));
    EXPECT_EQ(result.newLog, QString("restored.DB"));
    EXPECT_TRUE(result.openNow);
    EXPECT_TRUE(Records("restored.DB") == Records("FEATEN.DB"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Texts()[0].endsWith("Open it now?"));
    boxes.Clear();

    // A refused file: its line and reason in a stop box, no log made.
    WriteFile("bad.csv", "FDateTime,Level,Name,Grams,Kcal,Fat,Carb,Protein,Vitae\r\n"
                         "1996-03-01 05:00:00.000,1,Lunch,0,0,0,0,0,\r\n");
    files.Answer(QString("bad.csv"));
    saves.Answer(QString("BAD.DB"));
    EXPECT_TRUE(ImportLog(nullptr, reporter, "FEATEN.DB").newLog.isEmpty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(boxes.Texts()[0].startsWith("bad.csv, line 2: level 1 comes before the first day"))
        << boxes.Texts()[0].toStdString();
    EXPECT_FALSE(fs::exists("BAD.DB"));
    boxes.Clear();

    // A log name that is taken is never offered for replacing: back to the dialog, the log kept.
    const std::string before = ReadFile("restored.DB");
    files.Answer(QString("diary.csv"));
    saves.Answer(QString("restored.DB"));
    EXPECT_TRUE(ImportLog(nullptr, reporter, "FEATEN.DB").newLog.isEmpty());
    EXPECT_EQ(boxes.Texts(),
              std::vector<QString>{"restored.DB exists already; choose a name for a new file."});
    // The dialog comes back with the refused name filled in. No second answer was given, so it
    // ends there as cancelled.
    EXPECT_EQ(saves.Requests().back().fileName, QString("restored.DB"));
    EXPECT_EQ(ReadFile("restored.DB"), before);
    boxes.Clear();
}

TEST_F(CsvCommandTest, ImportFoodsAsksOnceBeforeReplacing) {
    // The command takes no table name, so the test's foods are copied to the name it works on.
    ASSERT_EQ(zdb::DbiCopyTable(db, 0, "FOODS.DB", "PARADOX", "fingred.db"), 0);
    OpenFileRecorder files;
    files.Answer(QString("second.csv"));
    boxes.Answer(MsgButton::Cancel);
    FoodImportResult result = ImportFoods(nullptr, reporter);
    EXPECT_TRUE(result.added.empty());
    EXPECT_TRUE(result.status.isEmpty());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(
        boxes.Texts()[0].startsWith("The food table has a food named Egg already. Replace it?"));
    EXPECT_EQ(boxes.Boxes()[0].buttons, MsgButtons::YesNoCancel);
    boxes.Clear();

    // The same file again: it still has one new and one known food, because Cancel changed
    // nothing.
    files.Answer(QString("second.csv"));
    boxes.Answer(MsgButton::Yes);
    result = ImportFoods(nullptr, reporter);
    ASSERT_EQ(result.added.size(), 1u);
    EXPECT_STREQ(result.added[0].name, "Toast");
    ASSERT_EQ(result.replaced.size(), 1u);
    EXPECT_EQ(result.replaced[0].fat, 11.0);
    EXPECT_EQ(result.status,
              QString("Imported foods from second.csv: 1 added, 1 replaced, 0 kept"));
    boxes.Clear();
}

} // namespace
