/*
 * Checks the date arithmetic under the calendar without any window: day numbers, weekdays,
 * conversion to and from text, the popup's key steps and its grid of cells. Most checks are tables
 * whose rows hold plain numbers and become dates only when a test runs, so a row can also name a
 * day that does not exist. The invalid date, with day number 0, is the expected answer wherever no
 * date can result, and later groups compare against dates built by the constructor that the first
 * group pins to known day numbers.
 */
#include "controls/calendar/core/cal_steps.h"
#include "base/cal_date.h"
#include "tests/support/case_printer.h"

#include <gtest/gtest.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

struct Ymd {
    // Same order as the constructor of TCalDate: day first, then month, then year.
    int day, month, year;
};

TCalDate D(int day, int month, int year) {
    return TCalDate(day, month, year);
}

// --- Day numbers and validity ----------------------------------------------------------

struct DayNumberCase {
    const char* name;
    Ymd date;
    // 0 marks a row whose day, month or year the constructor must refuse.
    uint32_t number;
};

class DayNumberTest : public testing::TestWithParam<DayNumberCase> {};

// Goes both ways, from the three numbers to the day number and back, so an error in one direction
// cannot be hidden by the other.
TEST_P(DayNumberTest, GivesJulianDayNumberAndBack) {
    const DayNumberCase& c = GetParam();
    const TCalDate date = D(c.date.day, c.date.month, c.date.year);
    EXPECT_EQ(date.Number(), c.number);
    // An invalid date has no day, month and year to convert back to.
    if (c.number == 0)
        return;
    int day, month, year;
    date.ToDayMonthYear(day, month, year);
    const int y = c.date.year;
    // A year from 0 to 99 comes back in full: 26 becomes 2026 and 96 becomes 1996, with the change
    // between 68 and 69. A negative year is outside this rule and gives no date.
    const int expectedYear = y >= 0 && y < 100 ? y + (y < 69 ? 2000 : 1900) : y;
    EXPECT_EQ(day, c.date.day);
    EXPECT_EQ(month, c.date.month);
    EXPECT_EQ(year, expectedYear);
}

INSTANTIATE_TEST_SUITE_P(Dates, DayNumberTest,
                         testing::Values(DayNumberCase{"Jan1st2000", {1, 1, 2000}, 2451545},
                                         DayNumberCase{"Feb29th2000", {29, 2, 2000}, 2451604},
                                         DayNumberCase{"Mar1st2000", {1, 3, 2000}, 2451605},
                                         DayNumberCase{"Dec31st1999", {31, 12, 1999}, 2451544},
                                         DayNumberCase{"TwoDigitYear96Is1996", {5, 3, 96}, 2450148},
                                         DayNumberCase{
                                             "TwoDigitYear26Is2026", {21, 12, 26}, 2461396},
                                         DayNumberCase{"TwoDigitYear68Is2068", {1, 1, 68}, 2476382},
                                         DayNumberCase{"TwoDigitYear69Is1969", {1, 1, 69}, 2440223},
                                         DayNumberCase{"TwoDigitYear00Is2000", {1, 1, 0}, 2451545},
                                         DayNumberCase{"Gregorian1582", {15, 10, 1582}, 2299161},
                                         DayNumberCase{"Feb29th1900NotLeap", {29, 2, 1900}, 0},
                                         DayNumberCase{"Feb30th1996", {30, 2, 1996}, 0},
                                         DayNumberCase{"Month13", {1, 13, 1996}, 0},
                                         DayNumberCase{"Month0", {1, 0, 1996}, 0},
                                         DayNumberCase{"Day0", {0, 1, 1996}, 0},
                                         DayNumberCase{"April31st", {31, 4, 1996}, 0},
                                         DayNumberCase{"NegativeYear", {1, 1, -5}, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CalDateTest, WeekdayRunsMondayOneToSundaySeven) {
    EXPECT_EQ(D(1, 1, 2000).Weekday(), 6); // a Saturday
    EXPECT_EQ(D(2, 1, 2000).Weekday(), 7);
    EXPECT_EQ(D(3, 1, 2000).Weekday(), 1);
    EXPECT_EQ(D(21, 12, 2026).Weekday(), 1);
    // WeekdayOf gives the weekday of another day in the same month; from Monday the 21st, twenty
    // days back is a Tuesday.
    EXPECT_EQ(D(21, 12, 2026).WeekdayOf(1), 2); // 1 December 2026 is a Tuesday
}

// The years 1900 and 2100 are divisible by 100 but not by 400, so they have no leap day, while
// 2000 has one. The last check uses the form that takes month and year from the date itself.
TEST(CalDateTest, MonthLengthsAndLeapYears) {
    EXPECT_EQ(TCalDate::DaysInMonth(2, 1996), 29);
    EXPECT_EQ(TCalDate::DaysInMonth(2, 1997), 28);
    EXPECT_EQ(TCalDate::DaysInMonth(2, 1900), 28);
    EXPECT_EQ(TCalDate::DaysInMonth(2, 2000), 29);
    EXPECT_EQ(TCalDate::DaysInMonth(4, 1997), 30);
    EXPECT_EQ(TCalDate::DaysInMonth(12, 1997), 31);
    EXPECT_TRUE(D(1, 1, 2000).IsLeapYear());
    EXPECT_FALSE(D(1, 1, 2100).IsLeapYear());
    EXPECT_EQ(D(10, 2, 2024).DaysInMonth(), 29);
}

// Months and weekdays count from 1, and a number outside the range gives an empty name instead of
// failing.
TEST(CalDateTest, Names) {
    EXPECT_EQ(TCalDate::MonthName(1), "January");
    EXPECT_EQ(TCalDate::MonthName(9), "September");
    EXPECT_EQ(TCalDate::MonthName(12), "December");
    EXPECT_EQ(TCalDate::MonthName(13), "");
    EXPECT_EQ(TCalDate::WeekdayName(1), "Mo");
    EXPECT_EQ(TCalDate::WeekdayName(4), "Th");
    EXPECT_EQ(TCalDate::WeekdayName(7), "Su");
    EXPECT_EQ(TCalDate::WeekdayName(0), "");
}

TEST(CalDateTest, DayArithmeticAndComparison) {
    EXPECT_EQ(D(28, 2, 1996) + 1, D(29, 2, 1996));
    EXPECT_EQ(D(1, 3, 1996) - 1, D(29, 2, 1996));
    EXPECT_EQ(D(31, 12, 1999) + 1, D(1, 1, 2000));
    EXPECT_LT(D(31, 12, 1999), D(1, 1, 2000));
    // The invalid date never turns into a date by arithmetic.
    EXPECT_FALSE((TCalDate() + 1).IsValid());
    EXPECT_FALSE((TCalDate() - 1).IsValid());
    // TCalDate(1) is built from a day number. Taking away 5 goes below zero, and the result must
    // be invalid, not a huge unsigned number.
    EXPECT_FALSE((TCalDate(1) - 5).IsValid());
}

// Depends on the machine's clock, so the year can only be given a lower bound.
TEST(CalDateTest, TodayIsAValidDate) {
    const TCalDate today = TCalDate::Today();
    EXPECT_TRUE(today.IsValid());
    EXPECT_GE(today.Year(), 2024);
}

// --- Texts -------------------------------------------------------------------------------

struct ToTextCase {
    const char* name;
    Ymd date;
    const char* pattern;
    const char* text;
};

class DateToTextTest : public testing::TestWithParam<ToTextCase> {};

TEST_P(DateToTextTest, WritesByPattern) {
    const ToTextCase& c = GetParam();
    EXPECT_EQ(DateToText(D(c.date.day, c.date.month, c.date.year), c.pattern), c.text);
}

// Only a run of exactly two y's writes the year modulo 100; one or three write it whole. Runs of d
// and M set a minimum width, so "ddd" gives "005" for the 5th. Quotes have no special meaning and
// are copied like other characters.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateToTextTest,
    testing::Values(ToTextCase{"UsShort", {5, 3, 1996}, "MM/dd/yy", "03/05/96"},
                    ToTextCase{"ShortRunsNoPadding", {5, 3, 1996}, "d.M.yyyy", "5.3.1996"},
                    ToTextCase{"EndOfCentury", {31, 12, 1999}, "MM/dd/yy", "12/31/99"},
                    ToTextCase{"YearModulo100Padded", {1, 1, 2005}, "MM/dd/yy", "01/01/05"},
                    ToTextCase{"UpperCaseLetters", {5, 3, 1996}, "DD-MM-YYYY", "05-03-1996"},
                    ToTextCase{"OneYLetterWholeYear", {5, 3, 1996}, "d/M/y", "5/3/1996"},
                    ToTextCase{"ThreeYLettersWholeYear", {5, 3, 1996}, "yyy", "1996"},
                    ToTextCase{"LongRunPads", {5, 3, 1996}, "ddd", "005"},
                    ToTextCase{"OtherCharactersCopied", {5, 3, 1996}, "yyyy'x'MM", "1996'x'03"},
                    ToTextCase{"Iso", {9, 11, 2026}, "yyyy-MM-dd", "2026-11-09"}),
    [](const auto& test) { return std::string(test.param.name); });

// Forty letters must give 39 zeros and the 5, so the width of a run may not be cut to some fixed
// length.
TEST(DateToTextTest, LongRunsPadFully) {
    EXPECT_EQ(DateToText(D(5, 3, 1996), std::string(40, 'd')), std::string(39, '0') + "5");
}

TEST(DateToTextTest, InvalidDateGivesEmptyText) {
    EXPECT_EQ(DateToText(TCalDate(), "MM/dd/yy"), "");
}

struct FromTextCase {
    const char* name;
    const char* text;
    const char* pattern;
    Ymd date; // day 0: no date
};

class DateFromTextTest : public testing::TestWithParam<FromTextCase> {};

TEST_P(DateFromTextTest, ReadsByPattern) {
    const FromTextCase& c = GetParam();
    // Day 0 in a row stands for a text that gives no date; the invalid date compares equal to
    // another invalid one.
    const TCalDate expected =
        c.date.day == 0 ? TCalDate() : D(c.date.day, c.date.month, c.date.year);
    EXPECT_EQ(DateFromText(c.text, c.pattern), expected);
}

// The pattern sets the order of the fields, not the exact form: separators may differ, leading
// zeros may be missing and a year may have four digits under "yy". Further digits are ignored, so
// "19961234" reads as 1996. A missing year counts as 00 and gives 2000, but a missing day or month
// gives no date.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateFromTextTest,
    testing::Values(FromTextCase{"ShortDigits", "3/5/96", "MM/dd/yy", {5, 3, 1996}},
                    FromTextCase{"FourDigitYear", "03/05/1996", "MM/dd/yy", {5, 3, 1996}},
                    FromTextCase{"Month13", "13/5/96", "MM/dd/yy", {0, 0, 0}},
                    FromTextCase{"Feb30th", "2/30/96", "MM/dd/yy", {0, 0, 0}},
                    FromTextCase{"DayFirstPattern", "5.3.1996", "d.M.yyyy", {5, 3, 1996}},
                    FromTextCase{"TwoDigitsUnderFourY", "5.3.96", "d.M.yyyy", {5, 3, 1996}},
                    FromTextCase{"AnySeparatorSkipped", "03-05-96", "MM/dd/yy", {5, 3, 1996}},
                    FromTextCase{"Letters", "abc", "MM/dd/yy", {0, 0, 0}},
                    FromTextCase{"Empty", "", "MM/dd/yy", {0, 0, 0}},
                    FromTextCase{"EmptyPattern", "03/05/96", "", {0, 0, 0}},
                    FromTextCase{"NoYearIsYear00", "03/05", "MM/dd/yy", {5, 3, 2000}},
                    FromTextCase{"TextEndsInYear", "03/05/9", "MM/dd/yy", {5, 3, 2009}},
                    FromTextCase{"TodayIn2026", "12/21/26", "MM/dd/yy", {21, 12, 2026}},
                    FromTextCase{"LastOfThePivot", "12/31/68", "MM/dd/yy", {31, 12, 2068}},
                    FromTextCase{"FirstOfThePivot", "1/1/69", "MM/dd/yy", {1, 1, 1969}},
                    FromTextCase{"IsoWritten", "2026-11-09", "yyyy-MM-dd", {9, 11, 2026}},
                    FromTextCase{
                        "DigitsBeyondFieldsIgnored", "03/05/19961234", "MM/dd/yy", {5, 3, 1996}}),
    [](const auto& test) { return std::string(test.param.name); });

// A leap year brings in 29 February, and the two patterns cover padded and unpadded fields. 1996
// lies within the two-digit window, so "yy" loses nothing.
TEST(DateFromTextTest, RoundTripsEveryDayOfALeapYear) {
    for (TCalDate d = D(1, 1, 1996); d <= D(31, 12, 1996); d += 1) {
        ASSERT_EQ(DateFromText(DateToText(d, "MM/dd/yy"), "MM/dd/yy"), d);
        ASSERT_EQ(DateFromText(DateToText(d, "d.M.yyyy"), "d.M.yyyy"), d);
    }
}

TEST(DateFromTextTest, LongOrBinaryTextNeverFails) {
    // The length is given because the bytes include a zero, at which a plain C string would end.
    const std::string binary("\x01\xff\x00\x7f/\x80", 6);
    EXPECT_FALSE(DateFromText(binary, "MM/dd/yy").IsValid());
    EXPECT_FALSE(DateFromText(std::string(10000, '9'), "MM/dd/yy").IsValid());
    EXPECT_FALSE(DateFromText("1/1/96", std::string(1000, 'y')).IsValid());
    // Here the year field and its digits are both far longer than any number type can hold; the
    // call still has to return, with no date.
    EXPECT_FALSE(DateFromText(std::string(2000, '1'), std::string(1000, 'y')).IsValid());
}

// --- Popup calendar steps ------------------------------------------------------------------

struct StepCase {
    const char* name;
    Ymd from;
    CalKey key;
    // Ctrl widens some steps, such as a month to a year, but makes no difference to the arrow down
    // or the keypad star.
    bool ctrl;
    Ymd to;
};

class CalStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(CalStepTest, MovesDate) {
    const StepCase& c = GetParam();
    // A fixed today keeps the rows for the keypad star independent of the clock.
    const TCalDate today = D(21, 12, 2026);
    EXPECT_EQ(StepCalDate(D(c.from.day, c.from.month, c.from.year), c.key, c.ctrl, today),
              D(c.to.day, c.to.month, c.to.year));
}

// Steps by month or year keep the day where they can and otherwise take the last of the month, so
// 31 March goes to 28 February 1997. Home and End stay put once there, but with Ctrl they go on to
// the next year's end or the previous year's start. A week down from 28 February 1996 is 6 March,
// as that February has 29 days.
INSTANTIATE_TEST_SUITE_P(
    Keys, CalStepTest,
    testing::Values(
        StepCase{"LeftDayBack", {1, 3, 1996}, CalKey::Left, false, {29, 2, 1996}},
        StepCase{"RightDayOn", {31, 12, 1996}, CalKey::Right, false, {1, 1, 1997}},
        StepCase{"UpWeekBack", {3, 3, 1996}, CalKey::Up, false, {25, 2, 1996}},
        StepCase{"DownWeekOn", {28, 2, 1996}, CalKey::Down, true, {6, 3, 1996}},
        StepCase{"PageDownToLeapFebruary", {31, 1, 1996}, CalKey::PageDown, false, {29, 2, 1996}},
        StepCase{"PageDownToFebruary", {31, 1, 1997}, CalKey::PageDown, false, {28, 2, 1997}},
        StepCase{"PageDownToApril", {31, 3, 1997}, CalKey::PageDown, false, {30, 4, 1997}},
        StepCase{"PageDownIntoNextYear", {15, 12, 1996}, CalKey::PageDown, false, {15, 1, 1997}},
        StepCase{"PageUpIntoLastYear", {31, 1, 1997}, CalKey::PageUp, false, {31, 12, 1996}},
        StepCase{"PageUpShorterMonth", {31, 3, 1997}, CalKey::PageUp, false, {28, 2, 1997}},
        StepCase{"CtrlPageUpFromLeapDay", {29, 2, 1996}, CalKey::PageUp, true, {28, 2, 1995}},
        StepCase{"CtrlPageDownFromLeapDay", {29, 2, 1996}, CalKey::PageDown, true, {28, 2, 1997}},
        StepCase{"CtrlPageUpSameDay", {5, 3, 1996}, CalKey::PageUp, true, {5, 3, 1995}},
        StepCase{"HomeToFirst", {17, 6, 1996}, CalKey::Home, false, {1, 6, 1996}},
        StepCase{"HomeOnFirstStays", {1, 6, 1996}, CalKey::Home, false, {1, 6, 1996}},
        StepCase{"CtrlHomeToJanuary1st", {17, 6, 1996}, CalKey::Home, true, {1, 1, 1996}},
        StepCase{"CtrlHomeOnJanuary1st", {1, 1, 1996}, CalKey::Home, true, {1, 1, 1995}},
        StepCase{"EndToLast", {17, 2, 1996}, CalKey::End, false, {29, 2, 1996}},
        StepCase{"EndOnLastStays", {31, 3, 1996}, CalKey::End, false, {31, 3, 1996}},
        StepCase{"CtrlEndToDecember31st", {17, 6, 1996}, CalKey::End, true, {31, 12, 1996}},
        StepCase{"CtrlEndOnDecember31st", {31, 12, 1996}, CalKey::End, true, {31, 12, 1997}},
        StepCase{"KeypadStarToday", {5, 3, 1996}, CalKey::KeypadStar, false, {21, 12, 2026}},
        StepCase{"CtrlKeypadStarToday", {5, 3, 1996}, CalKey::KeypadStar, true, {21, 12, 2026}}),
    [](const auto& test) { return std::string(test.param.name); });

// The other keys count from the date given and so have nothing to start from; the star ignores it
// and returns today.
TEST(CalStepTest, InvalidDateStaysInvalidExceptForToday) {
    const TCalDate today = D(21, 12, 2026);
    EXPECT_FALSE(StepCalDate(TCalDate(), CalKey::Left, false, today).IsValid());
    EXPECT_FALSE(StepCalDate(TCalDate(), CalKey::PageDown, true, today).IsValid());
    EXPECT_EQ(StepCalDate(TCalDate(), CalKey::KeypadStar, false, today), today);
}

TEST(CalGridTest, CellOfDateAndDayOfCellAgree) {
    // December 2026 starts on a Tuesday: the 1st is in column 2 of row 1, the 7th (Monday)
    // in column 1 of row 2, the 31st (Thursday) in column 4 of row 5.
    const TCalDate december = D(21, 12, 2026);
    EXPECT_EQ(CellOfDate(D(1, 12, 2026)).column, 2);
    EXPECT_EQ(CellOfDate(D(1, 12, 2026)).row, 1);
    EXPECT_EQ(CellOfDate(D(7, 12, 2026)).column, 1);
    EXPECT_EQ(CellOfDate(D(7, 12, 2026)).row, 2);
    EXPECT_EQ(CellOfDate(D(31, 12, 2026)).row, 5);
    // DayOfCell takes any date of the month and gives 0 for a cell without a day. The Monday of
    // row 1 comes before the 1st, and column 5 of row 5 would be a 32nd.
    EXPECT_EQ(DayOfCell(december, 1, 1), 0);
    EXPECT_EQ(DayOfCell(december, 2, 1), 1);
    EXPECT_EQ(DayOfCell(december, 4, 5), 31);
    EXPECT_EQ(DayOfCell(december, 5, 5), 0);
    // Counting on from the 1st in column 2, an eighth column would come out as the 7th, which
    // really sits in column 1 of row 2. A column beyond Sunday must give 0 instead.
    EXPECT_EQ(DayOfCell(december, 8, 1), 0);
    // Checks that the two functions undo each other for every day of the month.
    for (int day = 1; day <= 31; ++day) {
        const CalCell cell = CellOfDate(D(day, 12, 2026));
        EXPECT_EQ(DayOfCell(december, cell.column, cell.row), day);
    }
}

TEST(CalGridTest, MonthStartingOnSundayUsesSixthRow) {
    // March 2026 starts on a Sunday, so its 30th and 31st fall into row 6.
    EXPECT_EQ(CellOfDate(D(1, 3, 2026)).column, 7);
    // Row 1 holds just the 1st and the next four rows end at the 29th, so a grid of five weeks
    // would lose the last two days.
    EXPECT_EQ(CellOfDate(D(31, 3, 2026)).row, 6);
    EXPECT_EQ(DayOfCell(D(1, 3, 2026), 2, 6), 31);
}

} // namespace
