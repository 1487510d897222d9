// Number texts under a locale whose decimal separator is a comma, as the application
// object sets it from the environment.
#include "base/c_format.h"
#include "base/parse_number.h"
#include "ingredients/core/ingredient_values.h"
#include "log/core/log_totals.h"
#include "tests/support/decimal_comma_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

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
