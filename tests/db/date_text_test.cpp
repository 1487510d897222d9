/*
 * Checks how dates become text, first the formatting alone, then the whole path from a time stamp
 * or day number through the engine's format and decoding. The parametrised cases call
 * FormatDateText with a format they fill in themselves; the DateText tests let FakeEngine supply
 * the format or fail chosen operations. A failure to get the format or to decode the date is put
 * in a box, but a text is still produced.
 */
#include "db/date_text.h"
#include "tests/support/fake_engine.h"
#include "tests/support/report_recorder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* name;
    const char* separator;
    uint8_t order, fourDigitYear, monthZero, dayZero;
    uint16_t month, day;
    int16_t year;
    const char* expected;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatDateTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(FormatDateTextTest, Formats) {
    const DateCase& c = GetParam();
    FMTDate format{};
    std::strcpy(format.separator, c.separator);
    format.order = c.order;
    format.fourDigitYear = c.fourDigitYear;
    format.monthLeadingZero = c.monthZero;
    format.dayLeadingZero = c.dayZero;
    std::string text = "untouched";
    // An order above 2 is refused, and the text must then keep what it held.
    EXPECT_EQ(FormatDateText(format, c.month, c.day, c.year, text), c.order <= 2);
    EXPECT_EQ(text, c.expected);
}

// The result has at most 15 characters: in CutToFifteen the full text -32000---65535---65535 has
// 22 and is cut within the second separator. Without fourDigitYear the last two digits of the year
// are shown, padded, so 2003 gives 03.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDateTextTest,
    ::testing::Values(DateCase{"MonthFirst", "/", 0, 0, 0, 0, 3, 5, 1996, "3/5/96"},
                      DateCase{"DayFirst", "/", 1, 0, 0, 0, 3, 5, 1996, "5/3/96"},
                      DateCase{"YearFirst", "/", 2, 0, 0, 0, 3, 5, 1996, "96/3/5"},
                      DateCase{"LeadingZeros", "/", 1, 0, 1, 1, 3, 5, 1996, "05/03/96"},
                      DateCase{"MonthZeroOnly", "-", 0, 0, 1, 0, 3, 5, 1996, "03-5-96"},
                      DateCase{"FourDigitYear", "/", 0, 1, 0, 0, 3, 5, 1996, "3/5/1996"},
                      DateCase{"TwoDigitYear2003", "/", 0, 0, 0, 0, 12, 25, 2003, "12/25/03"},
                      DateCase{"TwoDigitYear2000", ".", 1, 0, 1, 1, 1, 1, 2000, "01.01.00"},
                      DateCase{"BackslashShownAsSlash", "\\", 1, 0, 0, 0, 3, 5, 1996, "5/3/96"},
                      DateCase{"LongSeparator", ". ", 2, 1, 1, 1, 3, 5, 1996, "1996. 03. 05"},
                      DateCase{"CutToFifteen", "---", 2, 1, 0, 0, 65535, 65535, -32000,
                               "-32000---65535-"},
                      DateCase{"OtherOrderUntouched", "/", 3, 0, 0, 0, 3, 5, 1996, "untouched"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DateText, TimeStampGivesTheDateOfItsDayInTheEngineFormat) {
    FakeEngine engine;
    engine.dateFormat = FMTDate{"\\", 1, 0, 0, 1, 1};
    ReportRecorder boxes;
    std::string text;
    // The product, 62985600000000, is too large for a 32-bit int, so the first factor is cast. The
    // hour added to it must not change the day.
    const DBITIMESTAMP stamp = DBITIMESTAMP(729000) * 86400000 + 3600000;
    EXPECT_EQ(timestamp_to_date_text(stamp, text, boxes), 0);
    EXPECT_EQ(engine.decodedDate, 729000);
    EXPECT_EQ(text, "05/03/96");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DateText, FailuresAreReportedUnderTheirNames) {
    FakeEngine engine;
    engine.results["DbiGetDateFormat"] = DBIERR_INVALID_PARAM;
    engine.results["DbiDateDecode"] = DBIERR_INVALID_DATE;
    engine.errorString = "bad";
    ReportRecorder boxes;
    std::string text;
    // Both operations fail. The value returned is that of the decode, though the missing format is
    // reported first.
    EXPECT_EQ(date_to_text(-5, text, boxes), DBIERR_INVALID_DATE);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith("        ERROR -     GetDateFormat  Cat:Code"));
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith("        ERROR - DateDecode  Cat:Code [28h:4h]"));
    EXPECT_EQ(text, "0/0/00") << "the usual format with whatever the decode left";

    engine.results.clear();
    engine.results["DbiTimeStampDecode"] = DBIERR_INVALID_PARAM;
    // Emptied so that the first box below belongs to the time stamp.
    boxes.Clear();
    EXPECT_EQ(timestamp_to_date_text(1, text, boxes), DBIERR_INVALID_PARAM);
    ASSERT_GE(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("TimeStampDecode  Cat:Code [28h:2h]"));
}

} // namespace
