/*
 * Checks the profile and target code without a window: the text form, loading and saving, the
 * lookup of standard targets and the derivation of fat and carbohydrate grams. RdaProfileText()
 * and ReadRdaProfile() are tried on strings, SaveRdaProfile() and LoadRdaProfile() on a scratch
 * file. LoadRdaProfile() puts its result in the shared TheRdaProfile(), which the file fixture
 * clears before each test. Expected profiles are built with Profile() and compared field by field
 * with ExpectSame().
 */
#include "rda/core/rda_profile.h"
#include "rda/core/standard_targets.h"
#include "tests/support/case_printer.h"
#include "tests/support/scratch_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

namespace fs = std::filesystem;

// A private folder for the profile files of one test.
class RdaFileTest : public ScratchFileTest {
protected:
    RdaFileTest() : ScratchFileTest("zeba.rda") {}
    // The profile behind TheRdaProfile() outlives a test. Zeroing it makes sure that what a test
    // finds there comes from its own load.
    void SetUp() override {
        ScratchFileTest::SetUp();
        TheRdaProfile() = RdaProfile{};
    }
};

// The numbers come in another order than in the file, which has fat grams, carbohydrate grams,
// protein, energy and then fat percent. All are int16_t, so the compiler does not notice two that
// are swapped.
RdaProfile Profile(int16_t sex, int16_t lifestyle, int16_t ageBand, const char* description,
                   int16_t fatPercent, int16_t targetKcal, int16_t proteinGrams, int16_t fatGrams,
                   int16_t carbGrams) {
    RdaProfile p{};
    p.sex = sex;
    p.lifestyle = lifestyle;
    p.ageBand = ageBand;
    // strncpy adds no terminator when it fills its limit. The last byte is left out of the copy
    // and is still zero from p{}, so the text always ends.
    std::strncpy(p.description, description, sizeof p.description - 1);
    p.fatPercent = fatPercent;
    p.targetKcal = targetKcal;
    p.proteinGrams = proteinGrams;
    p.fatGrams = fatGrams;
    p.carbGrams = carbGrams;
    return p;
}

// EXPECT and not ASSERT, so one run reports every field that differs. A field added to RdaProfile
// has to be added here, or the tests will not see it.
void ExpectSame(const RdaProfile& a, const RdaProfile& b) {
    EXPECT_EQ(a.sex, b.sex);
    EXPECT_EQ(a.lifestyle, b.lifestyle);
    EXPECT_EQ(a.ageBand, b.ageBand);
    EXPECT_STREQ(a.description, b.description);
    EXPECT_EQ(a.fatPercent, b.fatPercent);
    EXPECT_EQ(a.targetKcal, b.targetKcal);
    EXPECT_EQ(a.proteinGrams, b.proteinGrams);
    EXPECT_EQ(a.fatGrams, b.fatGrams);
    EXPECT_EQ(a.carbGrams, b.carbGrams);
}

TEST(RdaProfileTest, DefaultTakesItsEnergyFromTheGramTargets) {
    const RdaProfile p = DefaultRdaProfile();
    // 62 g x 4 + 84 g x 9 + 402 g x 3.75 = 248 + 756 + 1507.5 = 2511.5 kcal, kept as 2511.
    ExpectSame(p, Profile(0, 0, 9, "Male 18-34 Sedentary", 30, 2511, 62, 84, 402));
}

TEST(RdaProfileTest, DefaultIsWrittenAsItsNineLines) {
    EXPECT_EQ(RdaProfileText(DefaultRdaProfile()),
              "0\r\n0\r\n9\r\nMale 18-34 Sedentary\r\n84\r\n402\r\n62\r\n2511\r\n30\r\n");
}

TEST_F(RdaFileTest, MissingFileGivesDefaultAndCreatesNothing) {
    LoadRdaProfile(file_);
    // SetUp() left the profile zeroed, so the default values must have been put there by the load.
    ExpectSame(TheRdaProfile(), DefaultRdaProfile());
    EXPECT_EQ(TheRdaProfile().targetKcal, 2511);
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(RdaFileTest, FolderOfThatNameGivesDefault) {
    // The path exists but is no readable file, and is treated like a missing one.
    fs::create_directories(file_);
    LoadRdaProfile(file_);
    ExpectSame(TheRdaProfile(), DefaultRdaProfile());
}

TEST_F(RdaFileTest, SaveThenLoadGivesEveryFieldBack) {
    // Each field differs both from the default and from zero, so neither a fallback nor a field
    // left out can pass. The description has the full 29 characters, and the negative energy shows
    // that the sign survives.
    const RdaProfile saved =
        Profile(1, 3, 11, "12345678901234567890123456789", 35, -1200, 75, 66, 233);
    ASSERT_EQ(std::strlen(saved.description), 29u);
    SaveRdaProfile(saved, file_);
    LoadRdaProfile(file_);
    ExpectSame(TheRdaProfile(), saved);
    // Saving goes through a temporary file beside the real one, which must not be left behind.
    EXPECT_FALSE(fs::exists(file_ + ".tmp"));
}

TEST_F(RdaFileTest, SaveReplacesOldFile) {
    // Far longer than the new text, so any rest of the old file would show.
    Write(std::string(5000, 'x'));
    SaveRdaProfile(DefaultRdaProfile(), file_);
    EXPECT_EQ(Read(), RdaProfileText(DefaultRdaProfile()));
}

TEST_F(RdaFileTest, SaveThatCannotWriteLeavesOldFileWhole) {
    Write("1\r\n1\r\n4\r\nOld\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
    // A folder where the temporary file would go makes the write fail.
    fs::create_directories(file_ + ".tmp");
    SaveRdaProfile(DefaultRdaProfile(), file_);
    // The old file is replaced only after the temporary one has been written, so a failure before
    // that leaves it as it was.
    EXPECT_EQ(Read(), "1\r\n1\r\n4\r\nOld\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
}

TEST_F(RdaFileTest, UnwritableFolderLeavesProfileAlone) {
    // The folder "missing" is not created, so there is nowhere to put the file and the save has to
    // return without one.
    const std::string nowhere = (dir_ / "missing" / "zeba.rda").string();
    SaveRdaProfile(DefaultRdaProfile(), nowhere);
    EXPECT_FALSE(fs::exists(nowhere));
}

struct ReadCase {
    // Becomes part of the test's name, so it must be unique in its list and made of letters,
    // digits and underscores only.
    const char* name;
    std::string text;
    RdaProfile expected;
};

class RdaReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(RdaReadTest, ReadsFileText) {
    // Starts from zeros, so a 0 in the expected profile also stands for a value that was not read.
    RdaProfile p{};
    std::istringstream in(GetParam().text);
    ReadRdaProfile(in, p);
    ExpectSame(p, GetParam().expected);
}

// The first three lines are read one by one with the rules of atoi: " +1x" gives 1, "abc" gives 0.
// The fourth is the description, and the five numbers after it may be parted by any white space. A
// word such as "lots" ends the reading, so the numbers behind it are not used. Large values keep
// their low 16 bits: 65537 gives 1, 70000 gives 70000 - 65536 = 4464, and the 5000 nines end as
// -1.
INSTANTIATE_TEST_SUITE_P(
    Files, RdaReadTest,
    testing::Values(ReadCase{"OnlyFourLinesLeaveNumbersZero", "1\r\n0\r\n9\r\nFemale\r\n",
                             Profile(1, 0, 9, "Female", 0, 0, 0, 0, 0)},
                    ReadCase{"TargetUsedAsRead", "0\n0\n9\nMine\n84\n402\n62\n3000\n30\n",
                             Profile(0, 0, 9, "Mine", 30, 3000, 62, 84, 402)},
                    ReadCase{"NumbersSeparatedByAnyWhiteSpace",
                             "0\n1\n2\nSpaced out\n  84 402\t62\n\n\n2511   30",
                             Profile(0, 1, 2, "Spaced out", 30, 2511, 62, 84, 402)},
                    ReadCase{"LongDescriptionCutTo29AndRestSkipped",
                             "0\n0\n9\n" + std::string(40, 'D') + "\n1\n2\n3\n4\n5\n",
                             Profile(0, 0, 9, "DDDDDDDDDDDDDDDDDDDDDDDDDDDDD", 5, 4, 3, 1, 2)},
                    ReadCase{"AtoiRulesForFirstLines", " +1x\n-2\nabc\n\n7\n",
                             Profile(1, -2, 0, "", 0, 0, 0, 7, 0)},
                    ReadCase{"BadNumberStopsReading", "0\n0\n9\nD\n84\nlots\n62\n2511\n30\n",
                             Profile(0, 0, 9, "D", 0, 0, 0, 84, 0)},
                    ReadCase{"HugeNumbersWrapTo16Bits",
                             "65537\n0\n0\nD\n70000\n" + std::string(5000, '9') + "\n0\n0\n0\n",
                             Profile(1, 0, 0, "D", 0, 0, 0, 4464, -1)},
                    ReadCase{"EmptyFileChangesNothing", "", Profile(0, 0, 0, "", 0, 0, 0, 0, 0)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RdaReadTest, UnreadValuesKeepWhatTheProfileHeld) {
    RdaProfile p = DefaultRdaProfile();
    // Only the first line is there. Sex is replaced, and the fields checked below it keep their
    // default values, so a caller decides what a short file falls back on.
    std::istringstream in("1\n");
    ReadRdaProfile(in, p);
    EXPECT_EQ(p.sex, 1);
    EXPECT_EQ(p.ageBand, 9);
    EXPECT_STREQ(p.description, "Male 18-34 Sedentary");
    EXPECT_EQ(p.targetKcal, 2511);
}

TEST_F(RdaFileTest, BinaryOrVeryLongLinedFileNeverOverruns) {
    std::string binary;
    // 37 is odd, so every run of 256 bytes holds each byte value once, zero bytes and line breaks
    // among them.
    for (int i = 0; i < 200000; ++i)
        binary += static_cast<char>(i * 37 % 256);
    Write(binary);
    LoadRdaProfile(file_);
    EXPECT_LE(std::strlen(TheRdaProfile().description), 29u);

    TheRdaProfile() = RdaProfile{};
    // A number of 1 MiB of digits, then a line of 1 MiB of blanks: neither may run past a buffer.
    Write(std::string(1 << 20, '7') + "\n" + std::string(1 << 20, ' ') + "\n");
    LoadRdaProfile(file_);
    EXPECT_LE(std::strlen(TheRdaProfile().description), 29u);
}

TEST(RdaProfileTest, DescriptionIsWrittenUpToALineBreak) {
    RdaProfile p = DefaultRdaProfile();
    // Written in full, the break would add a line to the file. "lines" would then stand where the
    // first number belongs and stop the reading, leaving the energy at 0 instead of 2511.
    std::strcpy(p.description, "Two\r\nlines");
    RdaProfile back{};
    std::istringstream in(RdaProfileText(p));
    ReadRdaProfile(in, back);
    EXPECT_STREQ(back.description, "Two");
    EXPECT_EQ(back.targetKcal, 2511);
}

// --- Standard targets -----------------------------------------------------------------

struct LookupCase {
    const char* name;
    int16_t sex, lifestyle, ageBand;
    const char* description; // or the message when there is no entry
    int16_t protein, kcal;
    bool found;
};

// One lookup for each case. Where found is false, description holds the expected message, and
// protein and kcal are not looked at.
class StandardTargetsTest : public testing::TestWithParam<LookupCase> {};

TEST_P(StandardTargetsTest, LooksUp) {
    const LookupCase& c = GetParam();
    const StandardTargetsLookup r = LookUpStandardTargets(c.sex, c.lifestyle, c.ageBand);
    // ASSERT ends the test here on a mismatch, as the checks below read the entry. A lookup gives
    // either an entry or a message: the message is empty when an entry is found.
    ASSERT_EQ(r.entry.has_value(), c.found);
    if (!c.found) {
        EXPECT_EQ(r.message, c.description);
        return;
    }
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(r.entry->description, c.description);
    EXPECT_EQ(r.entry->proteinGrams, c.protein);
    EXPECT_EQ(r.entry->targetKcal, c.kcal);
    EXPECT_EQ(r.entry->fatPercent, 30);
}

// Any sex other than 0 counts as female, as 5 and -1 show. For women lifestyles 2 and 3 mean
// pregnant and lactating and are settled before the age, so even band 99 gets an entry. Otherwise
// lifestyle matters only for adults, in bands 9 and 10 for men and band 9 for women; elsewhere any
// value is accepted, such as 5 for a man in band 11. Bands run from 0 to 12 for men and to 11 for
// women.
INSTANTIATE_TEST_SUITE_P(
    Table, StandardTargetsTest,
    testing::Values(
        LookupCase{"BoyUnder1", 0, 2, 0, "Boy under 1 year old", 19, 780, true},
        LookupCase{"Boy15To17AnyLifestyle", 0, 7, 8, "Boy 15-17 years old", 72, 2880, true},
        LookupCase{"Male18To34Sedentary", 0, 0, 9, "Male 18-34 years Sedentary", 62, 2510, true},
        LookupCase{"Male18To34ModActive", 0, 1, 9, "Male 18-34 years Mod. Active", 72, 2900, true},
        LookupCase{"Male18To34VeryActive", 0, 2, 9, "Male 18-34 years Very Active", 84, 3350, true},
        LookupCase{"Male18To34Lifestyle3", 0, 3, 9, "No Lifestyle Set", 0, 0, false},
        LookupCase{"Male35To64NegativeLifestyle", 0, -1, 10, "No Lifestyle Set", 0, 0, false},
        LookupCase{"Male35To64ModActive", 0, 1, 10, "Male 35-64 years Mod. Active", 69, 2750, true},
        LookupCase{"Male65To74", 0, 5, 11, "Male 65-74", 60, 2400, true},
        LookupCase{"Male75", 0, 0, 12, "Male 75 and Over", 54, 2150, true},
        LookupCase{"MaleBand13", 0, 0, 13, "No Age Set", 0, 0, false},
        LookupCase{"MaleNegativeBand", 0, 0, -1, "No Age Set", 0, 0, false},
        LookupCase{"FemalePregnantAnyBand", 1, 2, 0, "Female Pregnant", 60, 2400, true},
        LookupCase{"FemalePregnantBand12", 1, 2, 12, "Female Pregnant", 60, 2400, true},
        LookupCase{"FemaleLactating", 5, 3, 99, "Female Lactating", 69, 2750, true},
        LookupCase{"Girl9To11", 1, 0, 6, "Girl 9-11 years old", 51, 2050, true},
        LookupCase{"Female18To54Average", 1, 0, 9, "Female 18-54 years Average", 54, 2150, true},
        LookupCase{"Female18To54VeryActive", 1, 1, 9, "Female 18-54 years Very Active", 62, 2500,
                   true},
        LookupCase{"Female18To54Lifestyle4", 1, 4, 9, "No Lifestyle Set", 0, 0, false},
        LookupCase{"Female55To74", 1, 1, 10, "Female 55-74 years", 47, 1900, true},
        LookupCase{"Female75", 1, 0, 11, "Female 75 and Over", 42, 1680, true},
        LookupCase{"FemaleBand12", 1, 0, 12, "No Age Set", 0, 0, false},
        LookupCase{"FemaleNegativeBand", -1, 1, -3, "No Age Set", 0, 0, false}),
    [](const auto& test) { return std::string(test.param.name); });

// The two differ by 1 kcal for the same choice, 2511 against 2510. Tests that tell the profile
// from the standard entry depend on that gap.
TEST(StandardTargetsTest, DefaultProfileIsNotTheStandardEntry) {
    const StandardTargetsLookup r = LookUpStandardTargets(0, 0, 9);
    ASSERT_TRUE(r.entry.has_value());
    EXPECT_EQ(r.entry->targetKcal, 2510);
    EXPECT_NE(r.entry->targetKcal, DefaultRdaProfile().targetKcal);
}

// --- Gram derivation --------------------------------------------------------------------

struct DeriveCase {
    const char* name;
    int16_t kcal, protein, fatPercent;
    int16_t fatGrams, carbGrams;
};

// Each case gives energy, protein and fat percent, and the two gram values that must follow from
// them.
class DeriveGramTargetsTest : public testing::TestWithParam<DeriveCase> {};

TEST_P(DeriveGramTargetsTest, Derives) {
    const DeriveCase& c = GetParam();
    // No case expects -7, so a gram value left unwritten fails even where the right answer is 0.
    RdaProfile p = Profile(0, 0, 9, "x", c.fatPercent, c.kcal, c.protein, -7, -7);
    DeriveGramTargets(p);
    EXPECT_EQ(p.fatGrams, c.fatGrams);
    EXPECT_EQ(p.carbGrams, c.carbGrams);
    EXPECT_EQ(p.targetKcal, c.kcal);
    EXPECT_EQ(p.proteinGrams, c.protein);
    EXPECT_EQ(p.fatPercent, c.fatPercent);
}

// For 2510 kcal, 62 g of protein is 248 kcal, and in whole numbers 2510 / 100 = 25 and 248 / 25 =
// 9 % for protein. Fat takes 30 of the other 91 parts of the 2262 kcal left, about 745.7 kcal,
// which at 9 kcal per gram is 82 g. The remaining 1516.3 kcal at 3.75 per gram make 404 g of
// carbohydrate. Fractions of a gram are dropped. Below 100 kcal the first division gives 0, which
// cannot be divided by, so both results are 0, as they are for a negative target.
INSTANTIATE_TEST_SUITE_P(
    Targets, DeriveGramTargetsTest,
    testing::Values(DeriveCase{"StandardMale", 2510, 62, 30, 82, 404},
                    DeriveCase{"LowerLimits", 500, 5, 15, 8, 108},
                    DeriveCase{"UpperLimits", 5000, 500, 40, 222, 266},
                    // 2511 / 100 = 25 and 248 / 25 = 9: the same share as 2510 kcal.
                    DeriveCase{"DefaultProfile", 2511, 62, 30, 82, 404},
                    DeriveCase{"TargetBelow100", 99, 5, 30, 0, 0},
                    DeriveCase{"TargetZero", 0, 0, 30, 0, 0},
                    DeriveCase{"NegativeTarget", -500, 5, 30, 0, 0},
                    // 3780 / 100 x 25 is just below 945 in double precision; the single
                    // precision fat energy is 945, which makes 105 g and not 104 g.
                    DeriveCase{"FatEnergyInSinglePrecision", 3800, 5, 25, 105, 756},
                    // 125 g of protein is the whole of 500 kcal: nothing is left for fat.
                    DeriveCase{"ProteinTakesAll", 500, 125, 30, 0, 0},
                    // 504 / 5 is a share of exactly 100 %: no fat, the 46 kcal left to
                    // carbohydrate.
                    DeriveCase{"ProteinShareOfExactly100", 550, 126, 30, 0, 12},
                    // A share beyond 100 % (160) still divides: 30 x (-300 / -60) = 150 kcal
                    // of fat, and carbohydrate takes the -450 kcal left.
                    DeriveCase{"ProteinBeyondAll", 500, 200, 30, 16, -120}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
