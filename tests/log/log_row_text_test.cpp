/*
 * Compares the row text built by LogRowText with what a printf format gives for the same values.
 * Printed is the reference, and the test feeds both sides fixed edge values, then random ones,
 * then a name too long for its column.
 */
#include "base/c_format.h"
#include "log/core/log_row_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

std::string Printed(const char* date, const char* name, int grams, double protein, int kcal,
                    int fat, const char* vitae) {
    return CFormat("%-8s\t%-20s\t%4dg\t%3.0fg\t%4dkc\t%3d%%\t%s", date, name, grams, protein, kcal,
                   fat, vitae);
}

// The row is written field by field; it must be what the format gives, rounding included.
TEST(LogRowTextTest, WritesWhatTheRowFormatPrints) {
    // Halves such as 0.5 and 2.5 show how ties are rounded, and tiny negative values print as
    // "-0". 1e300 is far wider than its column.
    const double edges[] = {0.0,   -0.0,  0.5,   1.5,      2.5,      -0.5,  -1e-16,
                            1e-16, 99.49, 999.5, 12345.67, -32768.4, 1e300, std::nan("")};
    for (const double protein : edges) {
        SCOPED_TRACE(protein);
        EXPECT_EQ(LogRowText("3/5/25", "Lunch", 150, protein, 423, 31, "CA 1.00,"),
                  Printed("3/5/25", "Lunch", 150, protein, 423, 31, "CA 1.00,"));
    }
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> grams(-2000.0, 40000.0);
    for (int i = 0; i < 2000; ++i) {
        const auto g = static_cast<int16_t>(random());
        const auto k = static_cast<int16_t>(random());
        // Ranges from -50 to 149, so negative shares and three-digit ones both occur.
        const auto f = static_cast<int16_t>(random() % 200 - 50);
        const double p = grams(random);
        ASSERT_EQ(LogRowText("12/31/99", "Bread, wholemeal", g, p, k, f, ""),
                  Printed("12/31/99", "Bread, wholemeal", g, p, k, f, ""));
    }
    // The name has 25 characters. A width of 20 is a minimum, so nothing is cut.
    EXPECT_EQ(LogRowText("", "A name longer than twenty", 1, 1, 1, 1, "x"),
              Printed("", "A name longer than twenty", 1, 1, 1, 1, "x"));
}

} // namespace
