/*
 * Checks the choice of the short date pattern: the value in win.ini first, then the format of the
 * locale, then MM/dd/yy. The conversion of a Qt format is tested by itself with a table. The other
 * tests point ZEBA_WIN_INI at a temporary file, so the user's own win.ini has no say.
 */
#include "platform/short_date_pattern.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

struct FormatCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must be unique
    // in the table.
    const char* name;
    // UTF-16, because one case holds direction marks, which are not ASCII.
    const char16_t* qtFormat;
    const char* expected; // nullptr: does not convert
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class QtFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(QtFormatTest, Converts) {
    const auto result = PatternFromQtDateFormat(QString::fromUtf16(GetParam().qtFormat));
    if (GetParam().expected) {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, GetParam().expected);
    } else {
        // The value is read only when the check fails, and then there is one.
        EXPECT_FALSE(result.has_value()) << *result;
    }
}

// Quotes around a literal are dropped, a doubled quote stands for one, and direction marks vanish.
// Names of months or days, letters as literals, a missing or repeated field and a year of three
// letters give no pattern at all.
INSTANTIATE_TEST_SUITE_P(Formats, QtFormatTest,
                         ::testing::Values(FormatCase{"UsShort", u"M/d/yy", "M/d/yy"},
                                           FormatCase{"German", u"dd.MM.yy", "dd.MM.yy"},
                                           FormatCase{"Iso", u"yyyy-MM-dd", "yyyy-MM-dd"},
                                           FormatCase{"QuotedLiteral", u"dd'/'MM'/'yy", "dd/MM/yy"},
                                           FormatCase{"QuotedQuote", u"d''M''yy", "d'M'yy"},
                                           FormatCase{"DirectionMarks", u"d\u200F/M\u200F/yyyy",
                                                      "d/M/yyyy"},
                                           FormatCase{"MonthName", u"d MMM yyyy", nullptr},
                                           FormatCase{"WeekdayName", u"ddd d/M/yy", nullptr},
                                           FormatCase{"LiteralLetters", u"d.MM.yy 'r'.", nullptr},
                                           FormatCase{"MissingYear", u"dd/MM", nullptr},
                                           FormatCase{"TwoDays", u"d/d/yy", nullptr},
                                           FormatCase{"OddYear", u"d/M/yyy", nullptr},
                                           FormatCase{"Era", u"d/M/yy G", nullptr}),
                         [](const auto& test) { return std::string(test.param.name); });

class ShortDatePatternTest : public ::testing::Test {
protected:
    // Only the path is set; the file does not exist until winIni writes it, so a test can begin
    // without one.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ::setenv("ZEBA_WIN_INI", qPrintable(dir.filePath("win.ini")), 1);
    }
    void TearDown() override { ::unsetenv("ZEBA_WIN_INI"); }

    void winIni(const char* content) {
        QFile file(dir.filePath("win.ini"));
        // Opening for writing empties the file, so each call replaces the content of the one
        // before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
};

TEST_F(ShortDatePatternTest, WinIniValueWins) {
    winIni("[intl]\r\nsShortDate=dd/MM/yyyy\r\n");
    EXPECT_EQ(ShortDatePattern(QLocale(QLocale::English, QLocale::UnitedStates)), "dd/MM/yyyy");
    winIni("[INTL]\r\nSSHORTDATE=yyyy-MM-dd-extra\r\n");
    // The section and key are found in capitals too. The first ten characters of yyyy-MM-dd-extra
    // are yyyy-MM-dd.
    EXPECT_EQ(ShortDatePattern(QLocale::c()), "yyyy-MM-dd") << "cut to 10 characters";
}

TEST_F(ShortDatePatternTest, LocaleWhenWinIniHasNoValue) {
    // No win.ini has been written at this point, so the locale decides; below, the file exists but
    // its value is empty.
    EXPECT_EQ(ShortDatePattern(QLocale(QLocale::German, QLocale::Germany)), "dd.MM.yy");
    winIni("[intl]\r\nsShortDate=\r\n");
    EXPECT_EQ(ShortDatePattern(QLocale(QLocale::English, QLocale::UnitedStates)), "M/d/yy")
        << "an empty value counts as unset";
}

// A value from win.ini is cut to ten characters, but a locale's format that is too long is given
// up for the default. The Hungarian one has 13, and its first ten end before dd.
TEST_F(ShortDatePatternTest, DefaultForCLocaleAndUnconvertibleOrTooLongFormats) {
    EXPECT_EQ(ShortDatePattern(QLocale::c()), "MM/dd/yy");
    EXPECT_EQ(ShortDatePattern(QLocale(QLocale::Bulgarian, QLocale::Bulgaria)), "MM/dd/yy");
    // "yyyy. MM. dd." would lose its day when cut to ten characters.
    EXPECT_EQ(ShortDatePattern(QLocale(QLocale::Hungarian, QLocale::Hungary)), "MM/dd/yy");
}

} // namespace
