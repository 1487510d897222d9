/*
 * Checks the small helpers that read numbers from text and replace a file's contents. The number
 * tests are tables of named cases, each run through a single test body. The file tests work on a
 * scratch file and look at both the result and what is left on disk, since a failed replacement
 * must keep the old contents.
 */
#include "base/int16.h"
#include "base/parse_number.h"
#include "base/replace_file.h"
#include "tests/support/case_printer.h"
#include "tests/support/scratch_file.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

namespace fs = std::filesystem;

// `wrapped` is the value kept to 16 bits, `clamped` the value held within int, and `length` the
// characters used, with leading blanks and sign included: " \t-17x" gives 5.
struct IntCase {
    const char* name;
    const char* text;
    int16_t wrapped;
    int clamped;
    std::size_t length;
};

class IntegerParseTest : public testing::TestWithParam<IntCase> {};

TEST_P(IntegerParseTest, OneScanGivesEveryResult) {
    EXPECT_EQ(ParseInt16(GetParam().text), GetParam().wrapped);
    EXPECT_EQ(ParseIntClamped(GetParam().text), GetParam().clamped);
    EXPECT_EQ(IntegerPrefixLength(GetParam().text), GetParam().length);
}

// 65537 - 65536 is 1, and -32769 + 65536 is 32767. The huge number is one less than 10^20, a
// multiple of 65536, so it wraps to -1 and its negative to 1. Blanks or a sign without digits
// count as length 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerParseTest,
    testing::Values(IntCase{"Plain", "42", 42, 42, 2},
                    IntCase{"SpaceAndSign", " \t-17x", -17, -17, 5},
                    IntCase{"PlusSign", "+9", 9, 9, 2}, IntCase{"NoDigits", "-x", 0, 0, 0},
                    IntCase{"Empty", "", 0, 0, 0}, IntCase{"WrapsPast16Bits", "65537", 1, 65537, 5},
                    IntCase{"NegativeWraps", "-32769", 32767, -32769, 6},
                    IntCase{"HugeClampsAndWraps", "99999999999999999999", -1, INT_MAX, 20},
                    IntCase{"HugeNegativeClamps", "-99999999999999999999", 1, INT_MIN, 21}),
    [](const auto& test) { return std::string(test.param.name); });

struct NumberCase {
    const char* name;
    const char* text;
    std::optional<double> value; // nothing: refused
};

class ReadNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, TakesOnlyAWholeFiniteNumberInRange) {
    // The limits are inclusive: "-99999" is taken, while "-1e5" lies one below the range and "1e6"
    // one above it.
    const std::optional<double> read = ReadNumber(GetParam().text, -99999, 999999);
    ASSERT_EQ(read.has_value(), GetParam().value.has_value()) << GetParam().text;
    if (read) {
        EXPECT_EQ(*read, *GetParam().value);
        // 0.0 and -0.0 compare equal, so only the sign bit shows that "-0" kept its sign.
        EXPECT_EQ(std::signbit(*read), std::signbit(*GetParam().value));
    }
}

// Unlike the integer scan, which stops at the first foreign character, this reader refuses the
// whole text for any leftover, as in "5g" or "5e". Blanks around the number are allowed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumberTest,
    testing::Values(
        NumberCase{"Plain", "12.5", 12.5}, NumberCase{"Blanks", " 7 ", 7.0},
        NumberCase{"PointFirst", ".25", 0.25}, NumberCase{"PlusSign", "+3", 3.0},
        NumberCase{"Exponent", "1e3", 1000.0}, NumberCase{"NegativeZeroKeepsItsSign", "-0", -0.0},
        NumberCase{"Lowest", "-99999", -99999.0}, NumberCase{"Overflow", "1e309", std::nullopt},
        NumberCase{"BeyondTheField", "1e6", std::nullopt},
        NumberCase{"BelowTheField", "-1e5", std::nullopt},
        NumberCase{"TwoSigns", "+-5", std::nullopt},
        NumberCase{"SignsTheOtherWay", "-+5", std::nullopt},
        NumberCase{"Infinity", "inf", std::nullopt}, NumberCase{"NotANumber", "nan", std::nullopt},
        NumberCase{"Hex", "0x10", std::nullopt}, NumberCase{"Comma", "1,5", std::nullopt},
        NumberCase{"TrailingText", "5g", std::nullopt},
        NumberCase{"HalfAnExponent", "5e", std::nullopt}, NumberCase{"Empty", "", std::nullopt},
        NumberCase{"Sign", "-", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

class ReplaceFileTest : public ScratchFileTest {
protected:
    ReplaceFileTest() : ScratchFileTest("replaced.txt") {}
};

TEST_F(ReplaceFileTest, ReplacesWholeKeepingPermissionsAndLeavesNoTemporary) {
    // The old text is far longer than the new, so any remainder of it would show in the comparison
    // below.
    Write(std::string(5000, 'x'));
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ReplaceResult result = ReplaceFileContents(file_, "new\r\n");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(Read(), "new\r\n");
    EXPECT_EQ(fs::status(file_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One entry in the folder means that only the file itself is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ReplaceFileTest, CreatesAMissingFile) {
    ASSERT_TRUE(ReplaceFileContents(file_, "first"));
    EXPECT_EQ(Read(), "first");
}

// On POSIX systems a rename over a file needs write permission on the folder, not on the file, so
// the file's own mode would not stop a replacement made that way. The refusal must also come
// before a temporary file is left.
TEST_F(ReplaceFileTest, ReadOnlyFileIsRefusedAndNamed) {
    Write("old");
    fs::permissions(file_, fs::perms::owner_read);
    const ReplaceResult result = ReplaceFileContents(file_, "new");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(file_), std::string::npos);
    EXPECT_NE(result.error.find("read-only"), std::string::npos);
    EXPECT_EQ(Read(), "old");
    EXPECT_FALSE(fs::exists(file_ + ".tmp"));
}

TEST_F(ReplaceFileTest, FailureLeavesTheOldFileAndSaysWhy) {
    Write("old");
    fs::create_directories(file_ + ".tmp"); // where the temporary file would go
    const ReplaceResult result = ReplaceFileContents(file_, "new");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("temporary"), std::string::npos) << result.error;
    EXPECT_EQ(Read(), "old");

    // A missing parent folder is an error with a message; it is not created.
    const ReplaceResult nowhere = ReplaceFileContents(dir_ / "missing" / "x.txt", "new");
    EXPECT_FALSE(nowhere);
    EXPECT_FALSE(nowhere.error.empty());
}

TEST_F(ReplaceFileTest, AFolderIsNeverReplaced) {
    fs::create_directories(file_);
    EXPECT_FALSE(ReplaceFileContents(file_, "new"));
    EXPECT_TRUE(fs::is_directory(file_));
}

} // namespace
