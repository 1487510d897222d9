/*
 * Checks that a short date pattern is brought to a form in which a written date can be read back
 * as the same date. A table of patterns is normalised and each result is tried on every day of a
 * long span. A second group goes the way of the program, writing a value to a scratch WIN.INI and
 * asking for the pattern, which also covers the length limit and the fall back to the locale.
 */
#include "base/cal_date.h"
#include "platform/profile_file.h"
#include "platform/short_date_pattern.h"
#include "tests/support/case_printer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

struct PatternCase {
    const char* name;
    const char* taken; // as WIN.INI or a locale gives it
    const char* used;  // after normalising
};

class PatternRoundTripTest : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternRoundTripTest, NormalisedPatternReadsBackEveryDate) {
    const PatternCase& c = GetParam();
    const std::string pattern = NormaliseShortDatePattern(c.taken);
    EXPECT_EQ(pattern, c.used);
    // A two-digit year reads back within the window of the two-digit rule only.
    const bool shortYear = pattern.find("yyyy") == std::string::npos;
    // The two-digit rule reads 69 as 1969 and 68 as 2068, so these hundred years are the whole
    // span that "yy" can give back.
    const TCalDate first = shortYear ? TCalDate(1, 1, 1969) : TCalDate(1, 1, 1900);
    const TCalDate last = shortYear ? TCalDate(31, 12, 2068) : TCalDate(31, 12, 2100);
    for (TCalDate d = first; d <= last; d += 1) {
        const std::string text = DateToText(d, pattern);
        // ASSERT ends the run at the first day that fails instead of printing thousands of lines.
        ASSERT_EQ(DateFromText(text, pattern), d) << text;
    }
}

// Fields that run into each other need a fixed width: under "dMyyyy" both 1 November and 11
// January 1996 would be "1111996". A digit as separator has the same effect. A short year followed
// directly by digits becomes "yyyy", since reading a year can take up to four digits.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternRoundTripTest,
    testing::Values(PatternCase{"Default", "MM/dd/yy", "MM/dd/yy"},
                    PatternCase{"UsShort", "M/d/yy", "M/d/yy"},
                    PatternCase{"German", "dd.MM.yyyy", "dd.MM.yyyy"},
                    PatternCase{"SingleLetters", "d.M.yyyy", "d.M.yyyy"},
                    PatternCase{"Iso", "yyyy-MM-dd", "yyyy-MM-dd"},
                    PatternCase{"DayMonthYearDashes", "dd-MM-yyyy", "dd-MM-yyyy"},
                    PatternCase{"SingleY", "d/M/y", "d/M/yyyy"},
                    PatternCase{"ThreeY", "dd/MM/yyy", "dd/MM/yyyy"},
                    PatternCase{"FiveY", "dd/MM/yyyyy", "dd/MM/yyyy"},
                    PatternCase{"ThreeDAndM", "ddd/MMM/yy", "dd/MM/yy"},
                    PatternCase{"UpperCase", "DD/mm/YY", "dd/MM/yy"},
                    PatternCase{"NoSeparators", "yyyyMMdd", "yyyyMMdd"},
                    PatternCase{"ShortYearRunsIntoMonth", "yyMMdd", "yyyyMMdd"},
                    PatternCase{"SingleDayRunsIntoMonth", "dMyyyy", "ddMMyyyy"},
                    PatternCase{"DigitLiteral", "d1M1yy", "dd1MM1yy"}));

TEST(PatternNamesFieldsTest, NeedsDayMonthAndYear) {
    EXPECT_TRUE(NamesDayMonthAndYear("MM/dd/yy"));
    EXPECT_TRUE(NamesDayMonthAndYear("D.m.Y"));
    EXPECT_FALSE(NamesDayMonthAndYear("MM/dd"));
    EXPECT_FALSE(NamesDayMonthAndYear("hello"));
    EXPECT_FALSE(NamesDayMonthAndYear(""));
}

// The pattern as the program takes it from WIN.INI.
class TakenPatternTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        qputenv("ZEBA_WIN_INI", QFile::encodeName(dir_.filePath("win.ini")));
    }
    // Takes the variable back so that it does not reach other tests in the same process.
    void TearDown() override { qunsetenv("ZEBA_WIN_INI"); }
    // Each call overwrites the entry, so several patterns can be tried in one test. The US locale
    // passed here is the source of the fallback "M/d/yy".
    std::string Taken(const char* value) {
        ProfileFile(dir_.filePath("win.ini")).WriteString("intl", "sShortDate", value);
        return ShortDatePattern(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    QTemporaryDir dir_;
};

TEST_F(TakenPatternTest, OddWinIniPatternsAreNormalisedOrReplaced) {
    EXPECT_EQ(Taken("d/M/y"), "d/M/yyyy");
    EXPECT_EQ(Taken("ddd.MMM.y"), "dd.MM.yyyy");
    // The first ten characters are "ddd/MMM/yy", so the year stays short; uncut, five y's would
    // have become "yyyy".
    EXPECT_EQ(Taken("ddd/MMM/yyyyy"), "dd/MM/yy") << "cut to ten, then normalised";
    // Without a year (or any field) no date could be read back: the locale's pattern instead.
    EXPECT_EQ(Taken("dd/MM"), "M/d/yy");
    EXPECT_EQ(Taken("\x01\x02zz"), "M/d/yy");
}

} // namespace
