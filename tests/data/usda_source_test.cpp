/*
 * Checks the reader of a USDA food release, from splitting one line to joining the foods,
 * nutrients and measures of three files. The SplitSourceLine tests work on literal lines. The
 * others use a fixture that writes a folder of valid one-line files before each test; a failure
 * test then spoils a file, and ErrorOf turns the exception into text that is compared whole. File
 * name, line number and field number are therefore part of what is checked, and rewording a
 * message in the reader means changing it here too.
 */
#include "tools/make_ingredients/usda_source.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using zeba::data::ReadUsdaRelease;
using zeba::data::SourceError;
using zeba::data::SplitSourceLine;

namespace {

// The three lines agree on food 01001, so a test that spoils one of them causes just the fault it
// means to.
const std::string kDesc =
    "~01001~^~0100~^~Butter, salted~^~BUTTER,WITH SALT~^~~^~~^~Y~^~~^0^~~^6.38^4.27^8.79^3.87";
const std::string kAbbrev =
    "~01001~^~BUTTER,WITH SALT~^15.87^717^0.85^81.11^2.11^0.06^0^0.06^24^0.02^2^24^24^643^0.09^"
    "0^0^1.0^0^0.005^0.034^0.042^0.110^0.003^3^0^3^3^18.8^0.17^2499^684^671^0^158^0^0^0^2.32^"
    "7.0^51.368^21.021^3.043^215^227^~1 cup~^14.2^~1 tbsp~^0";
const std::string kWeight = "~01001~^1^1^~cup~^227^^";

// A release folder of three small files, written fresh for each test.
class UsdaReleaseFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is in the path, so tests of this fixture running at the same time do not
        // share a folder. Removing it first clears what an interrupted run may have left.
        m_dir = std::filesystem::temp_directory_path() /
                ("zeba-usda-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        Write("FOOD_DES.txt", kDesc);
        Write("ABBREV.txt", kAbbrev);
        Write("WEIGHT.txt", kWeight);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    void Write(const std::string& name, const std::string& lines) {
        // Opening truncates, so a second Write of a name replaces the file. The unnamed stream is
        // closed at the end of the statement, before the reader opens the file.
        std::ofstream(m_dir / name, std::ios::binary) << lines << "\r\n";
    }
    // An exception other than SourceError is not caught here and fails the test.
    std::string ErrorOf() {
        try {
            ReadUsdaRelease(m_dir);
        } catch (const SourceError& e) {
            return e.what();
        }
        return "no error";
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

} // namespace

TEST(SplitSourceLine, TextMarksAreRemovedAndEmptyFieldsKept) {
    EXPECT_EQ(SplitSourceLine("~01001~^1^^~cup, chopped~", 4, "W", 1),
              (std::vector<std::string>{"01001", "1", "", "cup, chopped"}));
    // An empty pair of marks and nothing at all after the last '^' both count as an empty field.
    EXPECT_EQ(SplitSourceLine("~~^", 2, "W", 1), (std::vector<std::string>{"", ""}));
}

TEST(SplitSourceLine, BadLinesNameFileAndLine) {
    // The first two cases fail on the number of fields; the last two have the right four, so it is
    // their marks that are refused.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"~01001~^1^1", "W.txt:7: expected 4 fields separated by '^', found 3"},
        {"~01001~^1^1^2^3", "W.txt:7: expected 4 fields separated by '^', found 5"},
        {"~01001^1^1^2", "W.txt:7: field 1 has an unbalanced text mark '~'"},
        {"01~001^1^1^2", "W.txt:7: field 1 has a stray text mark '~'"},
    };
    for (const auto& c : cases) {
        try {
            SplitSourceLine(c.line, 4, "W.txt", 7);
            ADD_FAILURE() << c.line;
        } catch (const SourceError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.line;
        }
    }
}

TEST_F(UsdaReleaseFolder, ReadsFoodsWithTheirNutrientsAndMeasures) {
    const auto release = ReadUsdaRelease(m_dir);
    ASSERT_EQ(release.foods.size(), 1u);
    const auto& butter = release.foods[0];
    EXPECT_EQ(butter.ndb, "01001");
    EXPECT_EQ(butter.group, "0100");
    EXPECT_EQ(butter.longDesc, "Butter, salted");
    EXPECT_EQ(zeba::data::AbbrevNumber(butter, zeba::data::abbrev::kFat), 81.11);
    EXPECT_EQ(zeba::data::AbbrevNumber(butter, zeba::data::abbrev::kCarbohydrate), 0.06);
    EXPECT_EQ(zeba::data::AbbrevNumber(butter, zeba::data::abbrev::kProtein), 0.85);
    ASSERT_EQ(release.measures.size(), 1u);
    EXPECT_EQ(release.measures[0].description, "cup");
    EXPECT_EQ(release.measures[0].grams, 227);
}

TEST_F(UsdaReleaseFolder, MissingFileIsNamed) {
    std::filesystem::remove(m_dir / "WEIGHT.txt");
    EXPECT_EQ(ErrorOf(), Path("WEIGHT.txt") + ": cannot open the file (No such file or directory)");
}

TEST_F(UsdaReleaseFolder, LineWithoutItsFieldsIsNamed) {
    // Dropping the last '^' and the 0 after it leaves 50 of the 51 fields.
    Write("ABBREV.txt", kAbbrev.substr(0, kAbbrev.rfind('^')));
    EXPECT_EQ(ErrorOf(), Path("ABBREV.txt") + ":1: expected 51 fields separated by '^', found 50");
}

TEST_F(UsdaReleaseFolder, SecondLineIsCounted) {
    Write("WEIGHT.txt", kWeight + "\r\n~01001~^2^1^~tbsp~^x14^^");
    EXPECT_EQ(ErrorOf(), Path("WEIGHT.txt") + ":2: field 5 (Gm_Wgt) is not a number: \"x14\"");
}

TEST_F(UsdaReleaseFolder, FieldsThatMustBeNumbersOrCodes) {
    std::string fat = kAbbrev;
    // A decimal comma must be refused, not read as 81 with the rest ignored.
    fat.replace(fat.find("81.11"), 5, "81,11");
    Write("ABBREV.txt", fat);
    EXPECT_EQ(ErrorOf(),
              Path("ABBREV.txt") + ":1: field 6 (nutrient amount) is not a number: \"81,11\"");

    // The nutrient line is made good again, so that the error can come only from the four-digit
    // code.
    Write("ABBREV.txt", kAbbrev);
    Write("FOOD_DES.txt", "~1001~" + kDesc.substr(7));
    EXPECT_EQ(ErrorOf(),
              Path("FOOD_DES.txt") + ":1: field 1 (NDB_No) is not a 5-digit code: \"1001\"");
}

TEST_F(UsdaReleaseFolder, FoodsMustMatchAcrossTheFiles) {
    Write("WEIGHT.txt", "~01002~^1^1^~cup~^227^^");
    EXPECT_EQ(ErrorOf(),
              Path("WEIGHT.txt") + ":1: field 1 (NDB_No) is not in FOOD_DES.txt: \"01002\"");

    Write("WEIGHT.txt", kWeight);
    // substr(7) drops the seven characters of ~01001~ and keeps the rest, which gives a second
    // food that differs only in its code.
    Write("FOOD_DES.txt", kDesc + "\r\n~01002~" + kDesc.substr(7));
    EXPECT_EQ(ErrorOf(), Path("FOOD_DES.txt") + ":2: food 01002 has no line in ABBREV.txt");

    Write("FOOD_DES.txt", kDesc + "\r\n" + kDesc);
    EXPECT_EQ(ErrorOf(),
              Path("FOOD_DES.txt") + ":2: field 1 (NDB_No) repeats an earlier food: \"01001\"");
}

TEST_F(UsdaReleaseFolder, MeasureOfNoAmount) {
    Write("WEIGHT.txt", "~01001~^1^0^~cup~^227^^");
    EXPECT_EQ(ErrorOf(), Path("WEIGHT.txt") + ":1: field 3 (Amount) is not greater than 0: \"0\"");
}
