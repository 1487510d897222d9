/*
 * Checks the CSV code from the bottom up: splitting text into rows, turning single values into
 * text and back, then reading whole log and food records. Text goes through ParseCsv or a
 * CsvRecordReader into CsvRecord values, which RecordOf turns into LogRecord or IngRec and
 * CsvRecordText turns back into a row. Refusals are checked by the line they name and by what
 * their reason says, so rewording a message can fail a test here. The tests share no mutable state
 * and can run in any order; the log tests have their header, their reading helper and a few sample
 * rows in common.
 */
#include "csv/core/csv_checks.h"
#include "csv/core/csv_table.h"
#include "csv/core/csv_text.h"
#include "csv/core/csv_values.h"
#include "ingredients/core/ingredient_layout.h"
#include "log/core/log_layout.h"
#include "tests/support/decimal_comma_locale.h"

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <unistd.h>

namespace {

using Fields = std::vector<std::string>;

// Drops the line numbers, so that a test can compare the fields of a whole parse at once and check
// the lines separately.
std::vector<Fields> FieldsOf(const CsvParse& parse) {
    std::vector<Fields> rows;
    for (const CsvRow& row : parse.rows)
        rows.push_back(row.fields);
    return rows;
}

TEST(CsvText, QuotesOnlyWhereNeededAndReadsItBack) {
    // One field for each quoting rule: a comma, a quote, a CR LF, a lone LF and outer blanks each
    // bring quotes, while a plain or empty field stays bare. A quote inside is doubled, and the
    // row ends in CR LF whatever line ends its fields hold.
    const Fields fields = {"plain", "a, b", "say \"hi\"", "two\r\nlines", "", "lone\nLF", " x "};
    std::string text;
    AppendCsvRow(text, fields);
    EXPECT_EQ(text, "plain,\"a, b\",\"say \"\"hi\"\"\",\"two\r\nlines\",,\"lone\nLF\",\" x \"\r\n");
    const CsvParse parse = ParseCsv(text);
    ASSERT_FALSE(parse.error);
    ASSERT_EQ(parse.rows.size(), 1u);
    EXPECT_EQ(parse.rows[0].fields, fields);
}

TEST(CsvText, LineNumbersCountThePhysicalLinesOfQuotedFields) {
    const CsvParse parse = ParseCsv("\xEF\xBB\xBF"
                                    "h1,h2\r\n"
                                    "\"a\r\nb\r\nc\",d\n"
                                    "\n"
                                    "e,f");
    ASSERT_FALSE(parse.error);
    EXPECT_EQ(FieldsOf(parse),
              (std::vector<Fields>{{"h1", "h2"}, {"a\r\nb\r\nc", "d"}, {"e", "f"}}));
    ASSERT_EQ(parse.rows.size(), 3u);
    EXPECT_EQ(parse.rows[0].line, 1);
    EXPECT_EQ(parse.rows[1].line, 2);
    EXPECT_EQ(parse.rows[2].line, 6);
}

struct BadText {
    const char* name;
    const char* text;
    int line;
    const char* reasonPart;
    // GoogleTest finds this by argument lookup and prints the case's name; without it a failure
    // would show the struct in a generic form.
    friend void PrintTo(const BadText& bad, std::ostream* out) { *out << bad.name; }
};

class CsvTextRefused : public testing::TestWithParam<BadText> {};

TEST_P(CsvTextRefused, WithTheLineOfTheRecord) {
    const CsvParse parse = ParseCsv(GetParam().text);
    // Fatal, because the lines below dereference the error.
    ASSERT_TRUE(parse.error);
    EXPECT_EQ(parse.error->line, GetParam().line);
    EXPECT_NE(parse.error->reason.find(GetParam().reasonPart), std::string::npos)
        << parse.error->reason;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvTextRefused,
    testing::Values(BadText{"QuoteInsideUnquoted", "a,b\r\nc,d\"e\r\n", 2, "quote inside"},
                    BadText{"TextAfterClosingQuote", "a\r\n\"b\"c,d\r\n", 2, "closing quote"},
                    BadText{"UnclosedQuote", "a\r\nb\r\n\"c\r\nd\r\n", 3, "not closed"},
                    BadText{"Latin1", "a\r\nb\r\nK\xE4se\r\n", 3, "UTF-8"},
                    BadText{"Overlong", "\xC0\xAF", 1, "UTF-8"},
                    BadText{"Surrogate", "x\n\xED\xA0\x80", 2, "UTF-8"}),
    [](const auto& test) { return std::string(test.param.name); });

using CommaLocale = DecimalCommaLocale;

// Numbers must be written with a point and read back bit for bit, whatever decimal sign the C
// locale uses. The fixed values cover both zeros, subnormals and the ends of the range.
TEST_F(CommaLocale, DoublesReadBackExactly) {
    // A fixed seed, so a failure comes back on the next run with the same values.
    std::mt19937_64 random(15);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1,
                                  1.0 / 3.0,
                                  123.456,
                                  1e-310,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min()};
    for (int k = 0; k < 2000; ++k) {
        // Random bits rather than a random number in a range, so that tiny and huge exponents come
        // up as often as ordinary ones. Patterns that are NaN or infinite are dropped, since
        // ReadDouble refuses those.
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (const double value : values) {
        const std::string text = DoubleText(value);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        const auto back = ReadDouble(text);
        ASSERT_TRUE(back) << text;
        // Compared as bits because 0.0 == -0.0 would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(value)) << text;
    }
    EXPECT_EQ(DoubleText(0.1), "0.1");
    EXPECT_EQ(DoubleText(2.5), "2.5");
    // A whole row: the comma stays the field separator only.
    const CsvRecord row = {int64_t{728659} * kCsvMsPerDay,
                           int16_t{32767},
                           std::string("Egg"),
                           int16_t{50},
                           int16_t{70},
                           5.25,
                           0.1,
                           6.5,
                           CsvValue{}};
    EXPECT_EQ(CsvRecordText(LogCsvColumns(), row),
              "1996-01-01 00:00:00.000,32767,Egg,50,70,5.25,0.1,6.5,\r\n");
    // The comma is refused even here, where the locale itself would take it as the decimal sign.
    EXPECT_EQ(ReadDouble("5,25"), std::nullopt);
}

TEST(CsvValues, NumbersAreRefusedUnlessWhollyNumbers) {
    // Refused are trailing text, a second sign, hexadecimal, the words for NaN and infinity, and
    // 1e999, which is past the largest double. A single leading plus and blanks around the number
    // are accepted, as the checks further down show.
    for (const char* text : {"", "abc", "1,5", "12.5g", "nan", "inf", "-inf", "1e999", "0x10",
                             "1 2", "+-5", "-+5", "++5", "--5"})
        EXPECT_FALSE(ReadDouble(text)) << text;
    // A negative zero keeps its sign through a write and a read.
    EXPECT_EQ(DoubleText(-0.0), "-0");
    // signbit is asked because comparing with -0.0 would also pass for a plain zero.
    EXPECT_TRUE(std::signbit(*ReadDouble(DoubleText(-0.0))));
    EXPECT_EQ(ReadDouble(" 12.5 "), 12.5);
    EXPECT_EQ(ReadDouble("+.5"), 0.5);
    EXPECT_EQ(ReadDouble("-1e3"), -1000.0);
    // Beside the values one past each end of the range, "1.0" and "1e2" are refused although they
    // are whole in value: only a sign and digits make an integer here.
    for (const char* text : {"", "32768", "-32769", "1.0", "1e2", "7x", "+-5", "-+5"})
        EXPECT_FALSE(ReadInt16(text)) << text;
    EXPECT_EQ(ReadInt16("-32768"), int16_t{-32768});
    EXPECT_EQ(ReadInt16(" 32767"), int16_t{32767});
}

TEST(CsvValues, TimestampsToTheMillisecond) {
    // 1 January 1996 is the engine's day 728659.
    EXPECT_EQ(DayNumberOf(1996, 1, 1), 728659);
    // Day numbers count from 1 for 1 January of year 1, so no valid date has day number 0.
    EXPECT_EQ(DayNumberOf(1, 1, 1), 1);
    // 22 hours are 1320 minutes or 79200 seconds; with 7 seconds and 42 ms that makes 79207042 ms
    // after midnight, which is 22:00:07.042.
    const int64_t stamp = int64_t{728659} * kCsvMsPerDay + ((22 * 60 + 0) * 60 + 7) * 1000 + 42;
    EXPECT_EQ(TimestampText(stamp), "1996-01-01 22:00:07.042");
    EXPECT_EQ(ReadTimestamp("1996-01-01 22:00:07.042"), stamp);
    std::mt19937 random(3);
    // From the first millisecond of day 1 to the last of 31 December 9999, the span that a
    // four-digit year can write.
    std::uniform_int_distribution<int64_t> any(
        kCsvMsPerDay, int64_t{DayNumberOf(9999, 12, 31)} * kCsvMsPerDay + kCsvMsPerDay - 1);
    for (int k = 0; k < 1000; ++k) {
        const int64_t s = any(random);
        EXPECT_EQ(ReadTimestamp(TimestampText(s)), s) << TimestampText(s);
    }
    // The form is strict: a date that does not exist, hour 24, a T between date and time, a
    // missing leading zero, year 0, absent milliseconds and another date order are each refused.
    for (const char* text :
         {"1996-02-30 00:00:00.000", "1996-01-01 24:00:00.000", "1996-01-01T00:00:00.000",
          "1996-1-01 00:00:00.000", "0000-01-01 00:00:00.000", "1996-01-01 00:00:00", "01/01/96"})
        EXPECT_FALSE(ReadTimestamp(text)) << text;
}

const char kLogHeader[] = "FDateTime,Level,Name,Grams,Kcal,Fat,Carb,Protein,Vitae\r\n";

CsvRead ReadLog(const std::string& rows) {
    return ReadCsvRecords(kLogHeader + rows, LogCsvColumns(), LogRecordCheck());
}

// A blank field and a zero are kept apart: the entry's blank grams are held as no value while its
// kcal of 0 is a number, and writing the record again gives the same text, blanks included. The
// quoted vitae keeps its inner and its trailing comma.
TEST(CsvRecords, ALogRowReadsIntoItsKinds) {
    const CsvRead read = ReadLog("1996-01-01 00:00:00.000,0,RDA under by 11kc,500,2500,"
                                 "12.5,300,80.25,\"CA 60.00,FE 1.00,\"\r\n"
                                 "1996-01-01 00:00:00.001,32767,\"Bread \"\"wholemeal\"\"\",,0,"
                                 "0.1,,,\r\n");
    ASSERT_FALSE(read.error) << read.error->reason;
    ASSERT_EQ(read.records.size(), 2u);
    const CsvRecord& day = read.records[0].values;
    EXPECT_EQ(TimestampOf(day[0]), int64_t{728659} * kCsvMsPerDay);
    EXPECT_EQ(Int16Of(day[1]), 0);
    EXPECT_EQ(TextOf(day[2]), "RDA under by 11kc");
    EXPECT_EQ(Int16Of(day[4]), 2500);
    EXPECT_EQ(DoubleOf(day[7]), 80.25);
    EXPECT_EQ(TextOf(day[8]), "CA 60.00,FE 1.00,");
    const CsvRecord& entry = read.records[1].values;
    EXPECT_EQ(TextOf(entry[2]), "Bread \"wholemeal\"");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(entry[3])); // blank grams stay blank
    EXPECT_TRUE(std::holds_alternative<std::monostate>(entry[8]));
    EXPECT_EQ(CsvRecordText(LogCsvColumns(), entry),
              "1996-01-01 00:00:00.001,32767,\"Bread \"\"wholemeal\"\"\",,0,0.1,,,\r\n");
    EXPECT_EQ(CsvHeaderText(LogCsvColumns()), kLogHeader);
}

// Each column lands in the member its field is bound to: a binding with two fields swapped
// fails here, as the rows hold a different value in every column.
TEST(CsvRecords, RowsBecomeRecordsThroughTheirBinding) {
    // The second row leaves grams and vitae blank to show what becomes of them: a record member
    // has no way to say "blank", so the difference kept in CsvRecord ends at RecordOf.
    const CsvRead read = ReadLog("1996-01-01 00:00:00.000,0,RDA under by 11kc,500,2500,"
                                 "12.5,300,80.25,\"CA 60.00,FE 1.00,\"\r\n"
                                 "1996-01-01 00:00:00.001,32767,Bread,,7,,,,\r\n");
    ASSERT_FALSE(read.error) << read.error->reason;
    const LogRecord day = RecordOf<LogRecord>(read.records[0].values);
    EXPECT_EQ(day.FDateTime, int64_t{728659} * kCsvMsPerDay);
    EXPECT_EQ(day.level, 0);
    EXPECT_STREQ(day.name, "RDA under by 11kc");
    EXPECT_EQ(day.grams, 500);
    EXPECT_EQ(day.kcal, 2500);
    EXPECT_EQ(day.fat, 12.5);
    EXPECT_EQ(day.carb, 300);
    EXPECT_EQ(day.protein, 80.25);
    EXPECT_STREQ(day.vitae, "CA 60.00,FE 1.00,");
    const LogRecord entry = RecordOf<LogRecord>(read.records[1].values);
    EXPECT_EQ(entry.level, 32767);
    EXPECT_EQ(entry.grams, 0); // blank is the zero of its kind
    EXPECT_EQ(entry.kcal, 7);
    EXPECT_STREQ(entry.vitae, "");

    // The fractions used, such as 66.25 and 0.125, are exact in binary, so plain equality is
    // enough.
    const CsvRead foods =
        ReadCsvRecords("Name,Category,Fat,Carb,Protein,Vitae,PQList,PencePerKcal\r\n"
                       "Oats,CER,7.5,66.25,11.5,\"FE 4.00,\",\"1 cup=80,\",0.125\r\n",
                       FoodCsvColumns(), FoodRecordCheck());
    ASSERT_FALSE(foods.error) << foods.error->reason;
    const IngRec oats = RecordOf<IngRec>(foods.records[0].values);
    EXPECT_STREQ(oats.name, "Oats");
    EXPECT_STREQ(oats.category, "CER");
    EXPECT_EQ(oats.fat, 7.5);
    EXPECT_EQ(oats.carb, 66.25);
    EXPECT_EQ(oats.protein, 11.5);
    EXPECT_STREQ(oats.vitae, "FE 4.00,");
    EXPECT_STREQ(oats.pqList, "1 cup=80,");
    EXPECT_EQ(oats.pencePerKcal, 0.125);
}

class LogRowsRefused : public testing::TestWithParam<BadText> {};

// Covers the checks on field count, number form, level order and keys. Each refused text has a
// single line to blame, and reading stops there.
TEST_P(LogRowsRefused, AtTheFirstBadRow) {
    const CsvRead read = ReadLog(GetParam().text);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, GetParam().line);
    EXPECT_NE(read.error->reason.find(GetParam().reasonPart), std::string::npos)
        << read.error->reason;
}

#define DAY1 "1996-01-01 00:00:00.000,0,RDA under by 11kc,0,0,0,0,0,\r\n"
#define HEAD1 "1996-01-01 05:00:00.000,1,Breakfast,0,0,0,0,0,\r\n"
#define ENTRY1 "1996-01-01 05:00:00.001,32767,Egg,50,70,5,0,6,\r\n"

// An entry's key must lie after the line it belongs to and before the next heading hour or
// midnight. Directly under the day that is up to 05:00, so 07:00 is refused; under the 05:00
// heading it is up to 10:00, with 10:00 itself refused; under 22:00 it is up to the next midnight.
// Keys must also rise strictly: the entry at 05:00:00.000 repeats its heading's key, and the one
// at 04:00 comes before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogRowsRefused,
    testing::Values(
        BadText{"MissingColumn", DAY1 "1996-01-01 05:00:00.000,1,Breakfast,0,0,0,0,0\r\n", 3,
                "has 8 fields; it must have 9"},
        BadText{"BadNumber", DAY1 HEAD1 "1996-01-01 05:00:00.001,32767,Egg,50,70,5;5,0,6,\r\n", 4,
                "Fat \"5;5\" is not a number"},
        BadText{"GramsOutOfRange", DAY1 "1996-01-01 00:00:00.001,32767,Egg,40000,70,5,0,6,\r\n", 3,
                "Grams \"40000\""},
        BadText{"LevelOutOfSequence", DAY1 "1996-01-01 05:00:00.000,2,Breakfast,0,0,0,0,0,\r\n", 3,
                "level 2 is out of sequence after level 0"},
        BadText{"EntryBeforeFirstDay", ENTRY1, 2, "before the first day"},
        BadText{"NegativeLevel", DAY1 "1996-01-01 05:00:00.000,-1,X,0,0,0,0,0,\r\n", 3, "level -1"},
        BadText{"DuplicateKey", DAY1 HEAD1 "1996-01-01 05:00:00.000,32767,Egg,1,1,1,1,1,\r\n", 4,
                "also the key of line 3"},
        BadText{"KeysOutOfOrder", DAY1 HEAD1 "1996-01-01 04:00:00.000,32767,Egg,1,1,1,1,1,\r\n", 4,
                "comes before the key of line 3"},
        BadText{"BlankKey", DAY1 ",32767,Egg,1,1,1,1,1,\r\n", 3, "FDateTime is empty"},
        BadText{"NameTooLong",
                DAY1 "1996-01-01 00:00:00.001,32767,"
                     "12345678901234567890123456789012345678901,1,1,1,1,1,\r\n",
                3, "41 bytes long; the field holds 40"},
        BadText{"DayOffMidnight", "1996-01-01 02:00:00.000,0,RDA under by 11kc,0,0,0,0,0,\r\n", 2,
                "the key 1996-01-01 02:00:00.000 of a day is not its date at 00:00:00.000"},
        BadText{"HeadingOffItsHour", DAY1 "1996-01-01 06:00:00.000,1,Breakfast,0,0,0,0,0,\r\n", 3,
                "of a meal heading is not its day's 1996-01-01 at 05:00, 10:00, 15:00, 20:00 or "
                "22:00"},
        BadText{"HeadingOfAnotherDate", DAY1 "1996-01-02 05:00:00.000,1,Breakfast,0,0,0,0,0,\r\n",
                3, "the key 1996-01-02 05:00:00.000 of a meal heading is not its day's 1996-01-01"},
        BadText{"EntryPastTheDaysOwnSpan", DAY1 "1996-01-01 07:00:00.000,32767,Egg,1,1,1,1,1,\r\n",
                3,
                "of a food entry is not after the key 1996-01-01 00:00:00.000 of the line it "
                "belongs to and before 1996-01-01 05:00:00.000"},
        BadText{"EntryPastItsHeading",
                DAY1 HEAD1 "1996-01-01 10:00:00.000,32767,Egg,1,1,1,1,1,\r\n", 4,
                "before 1996-01-01 10:00:00.000"},
        BadText{"EntryOfTheNextDate",
                DAY1 "1996-01-01 22:00:00.000,1,Snack,0,0,0,0,0,\r\n"
                     "1996-01-02 00:00:00.001,32767,Egg,1,1,1,1,1,\r\n",
                4, "before 1996-01-02 00:00:00.000"},
        // The first bad row counts, even when a later one fails an earlier kind of check.
        BadText{"FirstBadRowWins",
                DAY1 HEAD1 "1996-01-01 05:00:00.000,32767,Egg,1,1,1,1,1,\r\nx,y\r\n", 4,
                "also the key"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CsvRecords, AHeaderOfOtherColumnsIsRefused) {
    const CsvRead read = ReadCsvRecords("Name,Fat\r\nEgg,1\r\n", FoodCsvColumns());
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->line, 1);
    EXPECT_NE(read.error->reason.find("Name,Category,Fat,Carb,Protein,Vitae,PQList,PencePerKcal"),
              std::string::npos);
    // Letter case of the header does not matter.
    EXPECT_FALSE(ReadCsvRecords("name,category,fat,carb,protein,vitae,pqlist,pencePerKcal\r\n",
                                FoodCsvColumns())
                     .error);
}

TEST(CsvRecords, FoodsWithACommaInVitaeAndANameTwice) {
    const std::string header = CsvHeaderText(FoodCsvColumns());
    const CsvRead good = ReadCsvRecords(header + "\"Pie, apple\",BAKED,12.5,30,2,\"C 4,FE 0.5,\","
                                                 "\"1 ,2 ,\",0.01\r\n",
                                        FoodCsvColumns(), FoodRecordCheck());
    ASSERT_FALSE(good.error) << good.error->reason;
    EXPECT_EQ(TextOf(good.records[0].values[0]), "Pie, apple");
    EXPECT_EQ(TextOf(good.records[0].values[5]), "C 4,FE 0.5,");
    EXPECT_EQ(TextOf(good.records[0].values[6]), "1 ,2 ,");

    const CsvRead twice =
        ReadCsvRecords(header + "Egg,,1,1,1,,,\r\nMilk,,1,1,1,,,\r\nEgg,,2,2,2,,,\r\n",
                       FoodCsvColumns(), FoodRecordCheck());
    ASSERT_TRUE(twice.error);
    EXPECT_EQ(twice.error->line, 4);
    EXPECT_EQ(twice.error->reason, "the food \"Egg\" is also on line 2");

    const CsvRead category =
        ReadCsvRecords(header + "Egg,TOOLONG8,1,1,1,,,\r\n", FoodCsvColumns(), FoodRecordCheck());
    ASSERT_TRUE(category.error);
    EXPECT_NE(category.error->reason.find("Category"), std::string::npos);
}

// Texts a spreadsheet would run as formulas are written with an apostrophe before them, and
// read back to exactly what was written out; so is a text that begins with the apostrophe.
TEST(CsvRecords, FormulaTextsAreNeutralisedAndReadBackExactly) {
    // escaped tells whether the written cell must have an apostrophe in front.
    struct Case {
        const char* text;
        bool escaped;
    };
    // Only the first character decides, so "Egg = boiled" stays as it is. A text that already
    // begins with an apostrophe gets one more: '' is written as ''' and reading takes one off,
    // which would otherwise remove a character of the text itself.
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\",\"click\")", true},
        {"+44 1234", true},
        {"-fat spread", true},
        {"@SUM(A1:A9)", true},
        {"\tindented", true},
        {"\rreturn", true},
        {"'=already escaped", true},
        {"'plain apostrophe", true},
        {"''", true},
        {"'", true},
        {"Egg = boiled", false},
        {"Milk", false},
    };
    for (const Case& c : cases) {
        // The price of -0.5 begins with a minus, which would be escaped in a text column, and so
        // shows that number columns are left alone.
        const CsvRecord record = {std::string(c.text), std::string("CAT"), 1.0, 2.0, 3.0,
                                  CsvValue{},          CsvValue{},         -0.5};
        const std::string row = CsvRecordText(FoodCsvColumns(), record);
        // The cell as a spreadsheet sees it, quotes taken off.
        const CsvParse cells = ParseCsv(row);
        ASSERT_FALSE(cells.error) << c.text;
        const std::string& cell = cells.rows.at(0).fields.at(0);
        EXPECT_EQ(cell.front() == '\'', c.escaped) << cell;
        if (c.escaped) {
            EXPECT_EQ(cell.substr(1), c.text);
        }
        EXPECT_EQ(cells.rows[0].fields[7], "-0.5"); // numbers are never escaped
        // ParseCsv above leaves the apostrophe in place; it is the record reader that takes it
        // off, so this second reading is what proves the round trip.
        const CsvRead read = ReadCsvRecords(CsvHeaderText(FoodCsvColumns()) + row, FoodCsvColumns(),
                                            FoodRecordCheck());
        ASSERT_FALSE(read.error) << c.text << ": " << read.error->reason;
        EXPECT_EQ(TextOf(read.records.at(0).values[0]), c.text);
    }
    // A file written elsewhere with an apostrophe before ordinary text keeps it.
    const CsvRead other =
        ReadCsvRecords(CsvHeaderText(FoodCsvColumns()) + "'Tis,,1,1,1,,,\r\n", FoodCsvColumns());
    // Reading removes an apostrophe only where writing could have added it, before a formula
    // character or another apostrophe. T is neither, so 'Tis keeps its own.
    ASSERT_FALSE(other.error);
    EXPECT_EQ(TextOf(other.records[0].values[0]), "'Tis");
}

// A source of a header and then endless bytes, counting what was taken from it.
struct EndlessSource {
    std::string header;
    char fill;
    std::size_t taken = 0;
    // The returned function holds a pointer to this object, which must stay alive and in place as
    // long as the reader uses it.
    CsvReader::Source Source() {
        return [this](char* buffer, std::size_t size) -> std::ptrdiff_t {
            // taken + k is the position in the whole stream, so the header comes out right even if
            // it is spread over several calls. The buffer is filled each time and the end is never
            // reported: a reader that waited for the end of a row before checking it would not
            // return.
            for (std::size_t k = 0; k < size; ++k)
                buffer[k] = taken + k < header.size() ? header[taken + k] : fill;
            taken += size;
            return static_cast<std::ptrdiff_t>(size);
        };
    }
};

// A row is refused as soon as it has one field too many or one field too long, whatever
// follows: a file of commas or of one endless field is never held whole.
TEST(CsvRecords, ARowIsRefusedWhileItIsRead) {
    // Commas make a row of endlessly many fields, x a single field without end; each must meet its
    // own limit.
    for (const char fill : {',', 'x'}) {
        EndlessSource source{kLogHeader, fill};
        CsvRecordReader reader(source.Source(), LogCsvColumns(), LogRecordCheck());
        CsvLine line;
        EXPECT_FALSE(reader.Next(line));
        ASSERT_TRUE(reader.error());
        EXPECT_EQ(reader.error()->line, 2);
        EXPECT_NE(reader.error()->reason.find(fill == ',' ? "more than 9 fields" : "longer than"),
                  std::string::npos)
            << reader.error()->reason;
        // Bounds what was read before the refusal: 131072 bytes plus one chunk, since the source
        // is asked for more than the reader has yet looked at.
        EXPECT_LE(source.taken, 2 * 64 * 1024 + CsvReader::kChunkBytes);
    }
    // Without a header the commas fall into the first row, which must be cut short in the same
    // way.
    EndlessSource header{"", ','};
    CsvRecordReader reader(header.Source(), LogCsvColumns());
    CsvLine line;
    EXPECT_FALSE(reader.Next(line));
    ASSERT_TRUE(reader.error());
    EXPECT_NE(reader.error()->reason.find("first row must name"), std::string::npos);
}

// Each record comes as soon as its row is read: a source that fails after the first row
// still gave that record, then the failure.
TEST(CsvRecords, RecordsComeOneRowAtATime) {
    const std::string text = std::string(kLogHeader) + DAY1;
    bool given = false;
    CsvRecordReader reader(
        [&](char* buffer, std::size_t size) -> std::ptrdiff_t {
            // A negative count tells the reader that the source failed, as opposed to having
            // ended.
            if (given)
                return -1;
            given = true;
            // The whole text must fit the buffer of this first call, because the next call fails
            // and a rest would never be delivered.
            return static_cast<std::ptrdiff_t>(text.copy(buffer, size));
        },
        LogCsvColumns(), LogRecordCheck());
    CsvLine line;
    // This would already fail if the reader wanted to see the end of the input before it gave out
    // a record.
    ASSERT_TRUE(reader.Next(line)) << reader.error()->reason;
    EXPECT_EQ(TextOf(line.values[2]), "RDA under by 11kc");
    // The record given before stays valid; the failure is told only now, through error().
    EXPECT_FALSE(reader.Next(line));
    ASSERT_TRUE(reader.error());
    EXPECT_NE(reader.error()->reason.find("could not be read"), std::string::npos);
}

// The excerpt a refusal quotes is whole characters of UTF-8 with control bytes shown, so a
// zero byte does not cut the message and a cut never splits a character.
TEST(CsvRecords, RefusalsQuoteASafeExcerpt) {
    // The zero byte is added as a std::string of length 1, because a literal holding it would end
    // there when converted.
    const std::string zero = std::string(kLogHeader) + DAY1 +
                             "1996-01-01 00:00:00.001,32767,Egg,5" + std::string(1, '\0') +
                             "0,1,1,1,1,\r\n";
    const CsvRead grams = ReadCsvRecords(zero, LogCsvColumns(), LogRecordCheck());
    ASSERT_TRUE(grams.error);
    // The field is the byte 5, a zero byte and the digit 0. The zero byte is shown as \0 and the
    // digit follows it, which gives 5\00.
    EXPECT_EQ(grams.error->reason, "Grams \"5\\00\" is not a whole number from -32768 to 32767");
    EXPECT_EQ(grams.error->reason.find('\0'), std::string::npos);

    // Two bytes over the 40 that the name field holds. The excerpt's limit of 40 bytes falls after
    // 20 whole characters, so the message quotes those and then three dots.
    std::string name;
    for (int k = 0; k < 21; ++k)
        name += "\xC3\xA9"; // é, two bytes: 42 bytes in all
    const CsvRead tooLong =
        ReadCsvRecords(std::string(kLogHeader) + DAY1 + "1996-01-01 00:00:00.001,32767," + name +
                           ",1,1,1,1,1,\r\n",
                       LogCsvColumns(), LogRecordCheck());
    ASSERT_TRUE(tooLong.error);
    EXPECT_TRUE(IsUtf8(tooLong.error->reason)) << tooLong.error->reason;
    EXPECT_NE(tooLong.error->reason.find("\"" + name.substr(0, 40) + "...\""), std::string::npos)
        << tooLong.error->reason;

    // max counts bytes of the text, and the dots come on top. The euro sign takes three bytes, so
    // with a limit of 4 the second one would be split and only the first is shown. Other control
    // bytes and bytes that are not UTF-8 appear as \x and two hexadecimal digits, while a zero
    // byte has the short form \0.
    const struct {
        std::string text;
        std::size_t max;
        std::string shown;
    } excerpts[] = {
        {"abc", 40, "abc"},
        {std::string("a\0b", 3), 40, "a\\0b"},
        {"tab\there\nnext", 40, "tab\\x09here\\x0Anext"},
        {"\xFF\xFE", 40, "\\xFF\\xFE"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 4, "\xE2\x82\xAC..."},
        {"abcdef", 3, "abc..."},
    };
    for (const auto& e : excerpts)
        EXPECT_EQ(SafeExcerpt(e.text, e.max), e.shown);
}

} // namespace
