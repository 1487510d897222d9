#include "base/int16.h"
#include "base/replace_file.h"
#include "tests/support/case_printer.h"
#include "tests/support/scratch_file.h"

#include <climits>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

namespace fs = std::filesystem;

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

class ReplaceFileTest : public ScratchFileTest {
protected:
    ReplaceFileTest() : ScratchFileTest("replaced.txt") {}
};

TEST_F(ReplaceFileTest, ReplacesWholeKeepingPermissionsAndLeavesNoTemporary) {
    Write(std::string(5000, 'x'));
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const ReplaceResult result = ReplaceFileContents(file_, "new\r\n");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(Read(), "new\r\n");
    EXPECT_EQ(fs::status(file_).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ReplaceFileTest, CreatesAMissingFile) {
    ASSERT_TRUE(ReplaceFileContents(file_, "first"));
    EXPECT_EQ(Read(), "first");
}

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
