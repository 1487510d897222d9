/*
 * Checks the arithmetic and text rules behind the shell and the RDA dialog by calling plain
 * functions, with no window opened. Where one rule has many inputs, a struct holds a case with its
 * expected result and a parameterised test runs through the table; the other rules have tests of
 * their own. The placement tests share the screen made by OneScreen() and alter their own copy of
 * it, and the RDA tests start from Values(). Expected numbers are mostly whole-number results with
 * the fraction dropped, so the order of multiplying and dividing matters.
 */
#include "app/core/log_name.h"
#include "app/core/sort_texts.h"
#include "app/core/split_layout.h"
#include "app/core/window_placement.h"
#include "ingredients/core/ingredient_sort.h"
#include "rda/core/rda_dialog_values.h"
#include "tests/support/case_printer.h"

#include <gtest/gtest.h>

namespace {

ZEBA_PRINT_CASES_BY_NAME

// --- Split window arithmetic ------------------------------------------------------------

struct ReleaseCase {
    const char* name;
    // The release point and the window's size are both measured along the axis being split; split
    // is the whole per cent expected.
    int coordinate;
    int extent;
    int split;
};

class SplitReleaseTest : public testing::TestWithParam<ReleaseCase> {};

// The coordinate is first held at least 5 pixels from either end, then turned into per cent. So
// 5000 in 800 becomes 795, and 795 × 100 ÷ 800 gives 99. An extent of 0 must give 0 and not a
// division by zero.
TEST_P(SplitReleaseTest, GivesSplitOfClampedCoordinate) {
    const ReleaseCase& c = GetParam();
    EXPECT_EQ(SplitFromRelease(c.coordinate, c.extent), c.split);
}

INSTANTIATE_TEST_SUITE_P(
    Split, SplitReleaseTest,
    testing::Values(
        // The margin of 5 at the far left: 5 × 100 ÷ W, 0 beyond 500 pixels.
        ReleaseCase{"FarLeftWide", -40, 800, 0}, ReleaseCase{"FarLeftNarrow", 0, 400, 1},
        ReleaseCase{"FarRight", 5000, 800, 99}, ReleaseCase{"Middle", 400, 800, 50},
        // 16-bit products would wrap here: 328 × 100 and a 4K screen.
        ReleaseCase{"BeyondSixteenBits", 328, 400, 82}, ReleaseCase{"FourK", 2880, 3840, 75},
        ReleaseCase{"EightK", 7000, 7680, 91}, ReleaseCase{"NoWidth", 10, 0, 0}));

// 30 per cent of 1000 is 300. The bar takes the next 6 pixels, so pane 2 starts at 306 and gets
// the remaining 694.
TEST(SplitLayoutTest, PanesSideBySideLeaveTheBarBetweenThem) {
    const SplitPanes panes = LayOutSplitPanes(true, ProportionalExtent(30, 1000), 1000, 600, 6);
    EXPECT_EQ(panes.pane1, (SplitRect{0, 0, 300, 600}));
    EXPECT_EQ(panes.pane2, (SplitRect{306, 0, 694, 600}));
}

// Now the height is divided: 30 per cent of 600 is 180, pane 2 starts at 186 and is 414 high, and
// both panes keep the full width.
TEST(SplitLayoutTest, PanesTopAndBottomTakeTheSplitOfTheHeight) {
    const SplitPanes panes = LayOutSplitPanes(false, ProportionalExtent(30, 600), 1000, 600, 6);
    EXPECT_EQ(panes.pane1, (SplitRect{0, 0, 1000, 180}));
    EXPECT_EQ(panes.pane2, (SplitRect{0, 186, 1000, 414}));
}

// A fixed extent is worked out from the parent's size at one moment, here 1500, and may exceed the
// window's later size. Pane 1 is not cut down; only the remainder for pane 2 is held at 0.
TEST(SplitLayoutTest, FixedPaneWiderThanWindowLeavesPaneTwoEmptyNotNegative) {
    const SplitPanes panes = LayOutSplitPanes(true, FixedExtent(50, 3000), 1000, 600, 6);
    EXPECT_EQ(panes.pane1.width, 1500);
    EXPECT_EQ(panes.pane2.width, 0);
}

// The products 99 × 40000 and 100 × 65535 go far beyond 16 bits before they are divided by 100.
TEST(SplitLayoutTest, FixedExtentOfLargeParentDoesNotOverflow) {
    EXPECT_EQ(FixedExtent(99, 40000), 39600);
    EXPECT_EQ(ProportionalExtent(100, 65535), 65535);
}

// --- Window placement -------------------------------------------------------------------

ScreenLayout OneScreen() {
    ScreenLayout s;
    // The usable area is 30 lower than the full screen height below. Tests that expect 1050 or 787
    // work from the usable area, those with 1080 from the whole screen.
    s.screens = {{0, 0, 1920, 1050}}; // a panel of 30 at the bottom
    s.screenWidth = 1920;
    s.screenHeight = 1080;
    s.iconHeight = 32;
    s.captionHeight = 24;
    return s;
}

TEST(PlacementTest, FreshInstallationFillsTheUsableAreaWithItsFrame) {
    ScreenLayout screens = OneScreen();
    screens.screens = {{0, 30, 1920, 1020}}; // a panel of 30 at the top
    screens.frameWidth = 8;
    screens.frameHeight = 32;
    // An empty StoredPlacement stands for settings never saved. The frame is taken off the usable
    // area, giving 1912 by 988, so that the window with its frame just fits below the panel.
    const StartPlacement start = PlaceAtStart({}, false, screens);
    EXPECT_FALSE(start.byWindowManager);
    EXPECT_FALSE(start.maximised);
    EXPECT_EQ(start.rect, (PlaceRect{0, 30, 1920 - 8, 1020 - 32}));
}

TEST(PlacementTest, AKeyOfTheSizeMissingTakesTheScreensDefault) {
    // Width and height are left at their defaults, which must be distinguishable from stored
    // numbers. The height becomes 1080 − 32 − 48 = 1000. The window then reaches 100 pixels past
    // the right edge and still keeps its stored x.
    StoredPlacement stored;
    stored.x = 100;
    stored.y = 50;
    const StartPlacement start = PlaceAtStart(stored, false, OneScreen());
    EXPECT_EQ(start.rect, (PlaceRect{100, 50, 1920, 1080 - 32 - 2 * 24}));
}

struct DefaultSizeCase {
    const char* name;
    int contentWidth;
    int expectedWidth;
};

class DefaultSizeTest : public testing::TestWithParam<DefaultSizeCase> {};

// Three quarters of 1920 is 1440, and three quarters of 1050 is 787 with the half dropped. A wider
// control bar raises the width to its own 1600, but never beyond the screen less the frame, 1920 −
// 8 = 1912.
TEST_P(DefaultSizeTest, ThreeQuartersButWideEnoughForTheControlBarWithinTheScreen) {
    ScreenLayout screens = OneScreen();
    screens.frameWidth = 8;
    screens.frameHeight = 32;
    screens.contentWidth = GetParam().contentWidth;
    EXPECT_EQ(DefaultWindowSize(screens), (PlaceRect{0, 0, GetParam().expectedWidth, 787}));
    // The fifth value is how the window was closed, numbered as in ReopenValue(): 0 normal, 1
    // minimised, 2 maximised. After 1 the stored 800 by 600 is passed over for the default size.
    StoredPlacement minimised{100, 50, 800, 600, 1};
    EXPECT_EQ(PlaceAtStart(minimised, false, screens).rect.width, GetParam().expectedWidth);
}

INSTANTIATE_TEST_SUITE_P(Placement, DefaultSizeTest,
                         testing::Values(DefaultSizeCase{"NarrowBar", 900, 1440},
                                         DefaultSizeCase{"WideBar", 1600, 1600},
                                         DefaultSizeCase{"BarWiderThanTheScreen", 2500, 1912}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(PlacementTest, StoredRectangleOnScreenIsKept) {
    StoredPlacement stored{100, 50, 800, 600, 0};
    const StartPlacement start = PlaceAtStart(stored, false, OneScreen());
    EXPECT_EQ(start.rect, (PlaceRect{100, 50, 800, 600}));
    EXPECT_FALSE(start.byWindowManager);
}

TEST(PlacementTest, ClosedMaximisedStartsMaximised) {
    StoredPlacement stored{100, 50, 800, 600, 2};
    const StartPlacement start = PlaceAtStart(stored, false, OneScreen());
    EXPECT_TRUE(start.maximised);
    // The stored rectangle is still returned, as the size to go back to when the window is no
    // longer maximised.
    EXPECT_EQ(start.rect, (PlaceRect{100, 50, 800, 600}));
}

TEST(PlacementTest, ClosedMinimisedOrSecondCopyIsPlacedByWindowManagerWithRealSize) {
    StoredPlacement minimised{100, 50, 800, 600, 1};
    StoredPlacement maximised{100, 50, 800, 600, 2};
    // The second pair is a further copy of the program: although it was stored as maximised, it
    // must not start so.
    for (const auto& [stored, another] :
         {std::pair{minimised, false}, std::pair{maximised, true}}) {
        const StartPlacement start = PlaceAtStart(stored, another, OneScreen());
        EXPECT_TRUE(start.byWindowManager);
        EXPECT_FALSE(start.maximised);
        // Not the literal y and height of 0: a size a user can work with.
        EXPECT_EQ(start.rect.width, 1440);
        EXPECT_EQ(start.rect.height, 787);
    }
}

struct OffScreenCase {
    const char* name;
    StoredPlacement stored;
    PlaceRect expected;
};

class OffScreenTest : public testing::TestWithParam<OffScreenCase> {};

TEST_P(OffScreenTest, BroughtBackWhereUserCanReachIt) {
    const OffScreenCase& c = GetParam();
    const StartPlacement start = PlaceAtStart(c.stored, false, OneScreen());
    EXPECT_EQ(start.rect, c.expected);
}

// A window too far right is moved until its right edge meets the screen's: 1920 − 800 = 1120.
// Sizes of zero or less take the default size. In the last case the extremes of int must not
// overflow when added; the size is cut to the usable area and the position goes to 0, 0. The
// lowest int is written as a subtraction because its digits alone do not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Placement, OffScreenTest,
    testing::Values(
        // The second monitor, right of the first, was unplugged.
        OffScreenCase{"UnpluggedMonitor", {2200, 100, 800, 600, 0}, {1120, 100, 800, 600}},
        OffScreenCase{"AboveTheScreen", {100, -900, 800, 600, 0}, {100, 0, 800, 600}},
        OffScreenCase{"OnlyAnEdgeShows", {1900, 100, 800, 600, 0}, {1120, 100, 800, 600}},
        OffScreenCase{"ZeroSize", {10, 10, 0, -5, 0}, {10, 10, 1440, 787}},
        OffScreenCase{"AbsurdNumbers",
                      {-2147483647 - 1, 2147483647, 2147483647, 2147483647, 0},
                      {0, 0, 1920, 1050}}));

// The same rectangle as in the UnpluggedMonitor case, but here a second screen covers x from 1920
// to 4479, so nothing is moved.
TEST(PlacementTest, WindowOnSecondScreenStaysThere) {
    ScreenLayout two = OneScreen();
    two.screens.push_back({1920, 0, 2560, 1440});
    StoredPlacement stored{2200, 100, 800, 600, 0};
    EXPECT_EQ(PlaceAtStart(stored, false, two).rect, (PlaceRect{2200, 100, 800, 600}));
}

TEST(PlacementTest, ReopenValueMinimisedWinsOverMaximised) {
    EXPECT_EQ(ReopenValue(false, false), 0);
    EXPECT_EQ(ReopenValue(true, true), 1);
    EXPECT_EQ(ReopenValue(false, true), 2);
}

// Everything after the last slash is replaced by zeba.ini. Without a slash the folder is unknown,
// and the result is nullopt rather than a path relative to the current folder.
TEST(SettingsPathTest, BesideTheProgramWhateverItsLength) {
    EXPECT_EQ(SettingsPathFor("/home/ann/ZEBA2/zeba2"), "/home/ann/ZEBA2/zeba.ini");
    const std::string deep = "/" + std::string(600, 'd') + "/zeba2";
    EXPECT_EQ(SettingsPathFor(deep), "/" + std::string(600, 'd') + "/zeba.ini");
    EXPECT_EQ(SettingsPathFor("/zeba2"), "/zeba.ini");
    EXPECT_EQ(SettingsPathFor("zeba2"), std::nullopt);
    EXPECT_EQ(SettingsPathFor(""), std::nullopt);
}

// --- Open New Log's name ----------------------------------------------------------------

struct LogNameCase {
    const char* name;
    const char* chosen;
    const char* used;
};

class LogNameTest : public testing::TestWithParam<LogNameCase> {};

// Only dots after the last slash count, so "diet.2026" stays whole while "MAY.96.DB" is cut to
// "MAY". The ending is then ".DB" in capitals whatever was typed, and the case of the name itself
// is kept.
TEST_P(LogNameTest, CutsFileNameAtItsFirstDot) {
    EXPECT_EQ(LogNameFromChosenPath(GetParam().chosen), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(
    OpenNewLog, LogNameTest,
    testing::Values(LogNameCase{"TwoDots", "C:\\LOGS\\MAY.96.DB", "C:\\LOGS\\MAY.DB"},
                    LogNameCase{"PosixTwoDots", "/logs/MAY.96.DB", "/logs/MAY.DB"},
                    LogNameCase{"DotInFolder", "/home/ann/.local/share/zeba/MAY.DB",
                                "/home/ann/.local/share/zeba/MAY.DB"},
                    LogNameCase{"DotInFolderLowerCase", "/home/ann/diet.2026/log.db",
                                "/home/ann/diet.2026/log.DB"},
                    LogNameCase{"NoDot", "/logs/JUNE", "/logs/JUNE.DB"},
                    LogNameCase{"BareName", "feaTen.db", "feaTen.DB"}));

TEST(SortTextsTest, NamesTheKey) {
    EXPECT_EQ(AlreadySortedText(1), "Already Sorted by Protein");
    EXPECT_EQ(SortingText(4), "Sorting Ingredients by Cost per Kc..........");
    EXPECT_EQ(SortedText(2), "Sorted Ingredients by Carbohydrate");
    // A key outside the known ones gives an empty text, not a null pointer, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(SortKeyName(5), "");
}

// --- RDA dialog values ------------------------------------------------------------------

RdaDialogValues Values(int kcal, int fat, int protein) {
    RdaDialogValues v;
    v.targetKcal = static_cast<int16_t>(kcal);
    v.fatPercent = static_cast<int16_t>(fat);
    v.proteinGrams = static_cast<int16_t>(protein);
    return v;
}

TEST(RdaDialogValuesTest, ProteinUpTenGramsRaisesEnergyByForty) {
    RdaDialogValues v = Values(2510, 30, 62);
    // Ten grams more protein at 4 kcal a gram add 40 kcal to the 2510. The result is false because
    // the sum stays within the range of the energy bar.
    EXPECT_FALSE(TakeScrollPositions(v, 2510, 30, 72));
    EXPECT_EQ(v.targetKcal, 2550);
    EXPECT_EQ(v.proteinGrams, 72);
    EXPECT_EQ(v.fatPercent, 30);
}

TEST(RdaDialogValuesTest, EnergyOrFatMovesNothingElse) {
    RdaDialogValues v = Values(2510, 30, 62);
    // Energy is adjusted only by the change in protein, which is 62 both times, so the new
    // positions are taken as they are.
    TakeScrollPositions(v, 3000, 35, 62);
    EXPECT_EQ(v.targetKcal, 3000);
    EXPECT_EQ(v.fatPercent, 35);
    EXPECT_EQ(v.proteinGrams, 62);
}

TEST(RdaDialogValuesTest, ProteinCannotPushEnergyPastTheBarsRange) {
    RdaDialogValues high = Values(4900, 30, 5);
    // 495 g more would add 1980 kcal to 4900, so energy stops at 5000 and the result is true. The
    // protein is still taken in full. The second half does the same downwards and stops at 500.
    EXPECT_TRUE(TakeScrollPositions(high, 4900, 30, 500));
    EXPECT_EQ(high.targetKcal, 5000);
    EXPECT_EQ(high.proteinGrams, 500);
    RdaDialogValues low = Values(600, 30, 500);
    EXPECT_TRUE(TakeScrollPositions(low, 600, 30, 5));
    EXPECT_EQ(low.targetKcal, 500);
}

TEST(RdaDialogValuesTest, DefaultForMaleAdultSedentary) {
    RdaDialogValues v = Values(1000, 20, 10);
    v.sex = 0;
    v.lifestyle = 0;
    v.ageBand = 9;
    // An empty result means an entry was found for this sex, lifestyle and age band; it then
    // replaces the targets and the description.
    EXPECT_EQ(ApplyStandardTargets(v), "");
    EXPECT_EQ(v.targetKcal, 2510);
    EXPECT_EQ(v.proteinGrams, 62);
    EXPECT_EQ(v.fatPercent, 30);
    EXPECT_EQ(v.description, "Male 18-34 years Sedentary");
}

TEST(RdaDialogValuesTest, DefaultWithoutEntryKeepsValuesButResetsFat) {
    RdaDialogValues v = Values(1000, 20, 10);
    v.description = "mine";
    v.sex = 0;
    v.lifestyle = 3;
    v.ageBand = 9;
    // Without an entry the result is the message for the user. The fat share is set to 30 even so,
    // while the other values stay.
    EXPECT_EQ(ApplyStandardTargets(v), "No Lifestyle Set");
    EXPECT_EQ(v.targetKcal, 1000);
    EXPECT_EQ(v.proteinGrams, 10);
    EXPECT_EQ(v.fatPercent, 30);
    EXPECT_EQ(v.description, "mine");
}

TEST(RdaDialogValuesTest, OkCutsDescriptionAndDerivesGrams) {
    RdaProfile profile{};
    WriteDialogValues(profile, 2510, 30, 62, std::string(30, 'x'), 0, 0, 9);
    // The field keeps 29 of the 30 characters and must end in a null, since it is read back here
    // as a C string.
    EXPECT_EQ(std::string(profile.description), std::string(29, 'x'));
    EXPECT_EQ(profile.fatGrams, 82);
    EXPECT_EQ(profile.carbGrams, 404);
    EXPECT_EQ(profile.targetKcal, 2510);
    EXPECT_EQ(profile.ageBand, 9);
}

} // namespace
