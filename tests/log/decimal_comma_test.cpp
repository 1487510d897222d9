// Number texts under a locale whose decimal separator is a comma, as the application
// object sets it from the environment.
#include "base/c_format.h"
#include "base/parse_number.h"
#include "ingredients/core/ingredient_values.h"
#include "log/core/log_totals.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Switches the process to a German locale, made into a private folder when the machine has
// none; skips the tests only when it cannot be had at all.
class DecimalCommaLocale : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr)
                return;
        }
        folder_ = fs::temp_directory_path() / ("zeba-locale-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                    (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
            missing_ = "localedef is not installed, so no decimal-comma locale can be made";
            return;
        }
        // localedef warns (and exits non-zero) over small faults in the source it still
        // compiles, so the locale itself is what counts.
        [[maybe_unused]] const int made = std::system(command.c_str());
        ::setenv("LOCPATH", folder_.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            missing_ = "localedef could not make de_DE.UTF-8";
    }
    static void TearDownTestSuite() {
        std::setlocale(LC_ALL, "C");
        if (!folder_.empty()) {
            std::error_code ignored;
            fs::remove_all(folder_, ignored);
        }
    }
    void SetUp() override {
        if (!missing_.empty())
            GTEST_SKIP() << missing_;
        // Without a comma here the tests below could not fail.
        char plain[16];
        std::snprintf(plain, sizeof plain, "%.2f", 3.5);
        ASSERT_STREQ(plain, "3,50");
    }

    static inline fs::path folder_;
    static inline std::string missing_;
};

TEST_F(DecimalCommaLocale, CFormatWritesAPoint) {
    EXPECT_EQ(CFormat("%6.2f|%-6.5f|%g", 3.5, 0.5, 1.25), "  3.50|0.50000|1.25");
    // The process keeps its own locale afterwards.
    char plain[16];
    std::snprintf(plain, sizeof plain, "%.1f", 0.5);
    EXPECT_STREQ(plain, "0,5");
}

TEST_F(DecimalCommaLocale, VitaeScaleAndMergeKeepOneAmountPerItem) {
    EXPECT_EQ(ScaleVitae("CA 120.00,FE 2.00,", 50), "CA 60.00,FE 1.00,");
    std::string total = "CA 60.00,";
    MergeVitae(total, "CA 40.00,FE 1.00,", VitaeMode::Add);
    EXPECT_EQ(total, "CA 100.00,FE 1.00,");
    MergeVitae(total, "CA 60.00,", VitaeMode::Subtract);
    EXPECT_EQ(total, "CA 40.00,FE 1.00,");
}

TEST_F(DecimalCommaLocale, GridAndDialogTextsReadBackWhole) {
    struct Case {
        std::string text;
        const char* expected;
        double value;
    };
    const Case cases[] = {
        {NutrientText(3.5), "  3.50", 3.5},           {KcFatPercentText(12.5), " 12.5", 12.5},
        {GridPencePerKcalText(0.5), "0.50000", 0.5},  {DialogPencePerKcalText(0.5), "0.50000", 0.5},
        {DialogCostPerKiloText(2.25), "2.25 ", 2.25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
        EXPECT_DOUBLE_EQ(ParseNumber(c.text), c.value) << c.text;
    }
    // A comma is never taken for the decimal separator on reading either.
    EXPECT_DOUBLE_EQ(ParseNumber("3,50"), 3.0);
}

} // namespace
