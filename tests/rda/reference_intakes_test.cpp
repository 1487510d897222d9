/*
 * Checks how a comma-separated list of daily targets is read into groups by code, sex and band,
 * and how faulty lines are reported. The shipped data file is parsed once into a shared object,
 * and the tests look up profiles in it by group and then by code. The faulty lines are fed from
 * strings instead, so that each expected reason, line number and message can be compared exactly.
 * A bad line must cost nothing but itself, while a file that can't be opened gives an empty
 * optional.
 */
#include "rda/core/reference_intakes.h"
#include "tests/support/case_printer.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

ZEBA_PRINT_CASES_BY_NAME

RdaProfile Profile(int16_t sex, int16_t lifestyle, int16_t ageBand) {
    RdaProfile profile{};
    profile.sex = sex;
    profile.lifestyle = lifestyle;
    profile.ageBand = ageBand;
    return profile;
}

// Reads the file on the first call and hands the same object to later ones. The optional is
// dereferenced unchecked, so the file must be readable; the first test asserts a read of its own
// before it comes here.
const ReferenceIntakes& Shipped() {
    static const std::optional<ReferenceIntakes> intakes =
        ReferenceIntakes::ReadFile(ZEBA_SOURCE_DIR "/data/dri/FDRI.LST");
    return *intakes;
}

TEST(ReferenceIntakesTest, TheShippedFileReadsWholeWithALineForEveryGroupOfEachCode) {
    ASSERT_TRUE(ReferenceIntakes::ReadFile(ZEBA_SOURCE_DIR "/data/dri/FDRI.LST"));
    EXPECT_TRUE(Shipped().Skipped().empty())
        << SkippedLinesMessage("FDRI.LST", Shipped().Skipped());
    // 22 codes in all 27 groups, fibre in all but the two of infants.
    EXPECT_EQ(Shipped().Count(), 22u * 27u + 25u);
    // Men have bands 0 to 12 and women 0 to 11, which with P and L makes 13 + 12 + 2 = 27 groups,
    // and 594 + 25 = 619 lines. Band 0 is the infants' group, one code short for want of fibre.
    for (int16_t band = 0; band <= 12; ++band)
        EXPECT_EQ(Shipped().For(Profile(0, 0, band)).size(), band == 0 ? 22u : 23u) << band;
    for (int16_t band = 0; band <= 11; ++band)
        EXPECT_EQ(Shipped().For(Profile(1, 0, band)).size(), band == 0 ? 22u : 23u) << band;
    // One band past the end gives an empty map, not a neighbour's values. The end differs by sex:
    // 12 is still a group for men but not for women.
    EXPECT_TRUE(Shipped().For(Profile(0, 0, 13)).empty());
    EXPECT_TRUE(Shipped().For(Profile(1, 0, 12)).empty());
}

struct KnownCase {
    const char* name;
    RdaProfile profile;
    const char* code;
    CodeTarget target;
};

class KnownGroupsTest : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownGroupsTest, TheShippedFileGivesTheTablesValue) {
    const KnownCase& c = GetParam();
    const GroupTargets& targets = Shipped().For(c.profile);
    const auto it = targets.find(c.code);
    // Must stop the test here, since the iterator is dereferenced next.
    ASSERT_NE(it, targets.end()) << c.code;
    EXPECT_DOUBLE_EQ(it->second.target, c.target.target);
    // Compared as an optional, so a case with nullopt fails if the file gives any upper level.
    EXPECT_EQ(it->second.upperLimit, c.target.upperLimit);
}

// Lifestyle 2 picks pregnancy and 3 lactation for women whatever the band: band 0 with lifestyle 2
// still has fibre, which infants lack. For a man lifestyle 2 changes nothing. The fibre values
// agree with 14 g per 1000 kcal: 2400 gives 33.6, and 2510 gives 35.14, held as 35.1.
INSTANTIATE_TEST_SUITE_P(
    Groups, KnownGroupsTest,
    testing::Values(
        KnownCase{"iron of men 19 to 30", Profile(0, 0, 9), "FE", {8, 45}},
        KnownCase{"iron of women 31 to 50", Profile(1, 0, 9), "FE", {18, 45}},
        KnownCase{"iron in pregnancy, whatever the band", Profile(1, 2, 4), "FE", {27, 45}},
        KnownCase{"calcium of women 51 to 70", Profile(1, 1, 10), "CA", {1200, 2000}},
        KnownCase{"vitamin C of men", Profile(0, 2, 10), "VITC", {90, 2000}},
        KnownCase{"vitamin C in lactation", Profile(1, 3, 9), "VITC", {120, 2000}},
        KnownCase{"B12 of infants", Profile(0, 0, 0), "B12", {0.5, std::nullopt}},
        KnownCase{"magnesium has no UL from food", Profile(0, 0, 11), "MG", {420, std::nullopt}},
        KnownCase{"thiamin in micrograms", Profile(1, 0, 11), "B1", {1100, std::nullopt}},
        KnownCase{"manganese in micrograms", Profile(0, 0, 8), "MN", {2200, 9000}},
        KnownCase{"sodium of children 4 to 8", Profile(1, 0, 5), "NA", {1000, 1500}},
        KnownCase{"the 3-4 band is 1-3 years", Profile(0, 0, 3), "ZN", {3, 7}},
        KnownCase{"fibre for 2510 kcal", Profile(0, 0, 9), "FIB", {35.1, std::nullopt}},
        KnownCase{
            "fibre for 2400 kcal in pregnancy", Profile(1, 2, 0), "FIB", {33.6, std::nullopt}}));

struct BadLineCase {
    const char* name;
    const char* line;
    const char* reason;
};

class BadLinesTest : public testing::TestWithParam<BadLineCase> {};

TEST_P(BadLinesTest, IsSkippedAndNamedWhileTheOthersAreRead) {
    const BadLineCase& c = GetParam();
    // The bad line stands between two good ones, with a blank line after it that must be neither
    // counted nor reported. The last good line has four parts, as the upper level may be left out.
    std::istringstream in(std::string("FE,M,9,8,45\r\n") + c.line + "\r\n\r\nCA,F,P,1000\r\n");
    const ReferenceIntakes intakes = ReferenceIntakes::Read(in);
    EXPECT_EQ(intakes.Count(), 2u);
    ASSERT_EQ(intakes.Skipped().size(), 1u);
    // Lines are counted from 1, and the text is kept without its carriage return.
    EXPECT_EQ(intakes.Skipped()[0].line, 2);
    EXPECT_EQ(intakes.Skipped()[0].text, c.line);
    EXPECT_EQ(intakes.Skipped()[0].reason, c.reason);
    const std::string message = SkippedLinesMessage("FDRI.LST", intakes.Skipped());
    EXPECT_NE(message.find("Line 2 \"" + std::string(c.line) + "\""), std::string::npos) << message;
    // For the repeated code and group this shows that the first line wins: the target stays 8, not
    // the 9 of the later line.
    EXPECT_EQ(intakes.For(ProfileGroup{'M', "9"}).at("FE"), (CodeTarget{8, 45}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadLinesTest,
    testing::Values(
        BadLineCase{"too few parts", "FE,M,9",
                    "it does not have the four or five parts CODE,SEX,BAND,TARGET,UL"},
        BadLineCase{"a target left empty moves the UL forward", "ZN,M,9,,",
                    "it does not have the four or five parts CODE,SEX,BAND,TARGET,UL"},
        BadLineCase{"a sex of neither", "FE,X,9,8", "its sex is not M or F"},
        BadLineCase{"a male band past 12", "FE,M,13,8", "its band is not 0 to 12"},
        BadLineCase{"pregnancy of a male", "FE,M,P,27", "its band is not 0 to 12"},
        BadLineCase{"a female band past 11", "FE,F,12,8", "its band is not 0 to 11, P or L"},
        BadLineCase{"a target with a unit", "FE,F,9,18mg", "its target is not a number above 0"},
        BadLineCase{"a target of 0", "FE,F,9,0", "its target is not a number above 0"},
        BadLineCase{"an upper level of words", "FE,F,9,18,high",
                    "its upper level is not a number above 0"},
        BadLineCase{"a code too long", "CALCIUMS,F,9,18", "its code has more than 7 characters"},
        BadLineCase{"the same code and group again", "FE,M,9,9",
                    "an earlier line gives the same code and group"}));

TEST(ReferenceIntakesTest, AMissingFileIsNoneAndManyBadLinesAreNamedByTheFirstFive) {
    EXPECT_FALSE(ReferenceIntakes::ReadFile(ZEBA_SOURCE_DIR "/data/dri/NO-SUCH.LST"));
    std::string text;
    for (int k = 0; k < 7; ++k)
        text += "bad line " + std::to_string(k) + "\n";
    std::istringstream in(text);
    const ReferenceIntakes intakes = ReferenceIntakes::Read(in);
    const std::string message = SkippedLinesMessage("FDRI.LST", intakes.Skipped());
    // Searching backwards from position 0 can match only at the start, so this tests the message's
    // opening words.
    EXPECT_EQ(message.rfind("FDRI.LST: 7 lines were skipped.", 0), 0u) << message;
    EXPECT_NE(message.find("Line 5 \"bad line 4\""), std::string::npos);
    EXPECT_EQ(message.find("Line 6"), std::string::npos);
    EXPECT_NE(message.find("...and 2 more."), std::string::npos);
    EXPECT_TRUE(SkippedLinesMessage("FDRI.LST", {}).empty());
}

} // namespace
