#include "tools/make_ingredients/vitae_codes.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>

using zeba::data::AmountText;
using zeba::data::UsdaFood;
using zeba::data::VitaeText;
using zeba::data::VitaminCode;
using zeba::data::VitaminCodes;

TEST(VitaminCodes, FitTheListAndTheDetailsDialog) {
    std::set<std::string> seen;
    for (const VitaminCode& v : VitaminCodes()) {
        const std::string code = v.code;
        EXPECT_GE(code.size(), 1u);
        EXPECT_LE(code.size(), 4u) << code;
        EXPECT_TRUE(seen.insert(code).second) << code << " twice";
        EXPECT_LE(std::string(v.description).size(), 19u) << code;
        EXPECT_LE(std::string(v.unit).size(), 6u) << code;
        const std::string line = zeba::data::VitaminLine(v);
        // Exactly the two commas that separate code, description and unit.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 2) << line;
        for (char c : code + v.unit) {
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << line;
        }
        // Alcohol is what the source's carbohydrate by difference leaves; the rest are fields.
        if (v.abbrevField != zeba::data::kAlcoholByDifference) {
            EXPECT_GE(v.abbrevField, 9);
            EXPECT_LE(v.abbrevField, 46);
        } else {
            EXPECT_EQ(code, "ALC");
        }
    }
}

TEST(VitaminCodes, NoCodeEndsAnother) {
    // The log finds an amount by searching for the code and a blank anywhere in a text: with
    // FE and E both codes, "E " would be found inside "FE 1.2,".
    for (const VitaminCode& a : VitaminCodes()) {
        for (const VitaminCode& b : VitaminCodes()) {
            const std::string longer = std::string(b.code) + " ";
            const std::string shorter = std::string(a.code) + " ";
            if (longer != shorter) {
                EXPECT_EQ(longer.find(shorter), std::string::npos) << a.code << " in " << b.code;
            }
        }
    }
}

TEST(AmountText, AsTheSourceHasItInAtMostSixCharacters) {
    const struct {
        const char* source;
        bool micro;
        const char* text;
    } cases[] = {
        {"", false, ""},
        {"0", false, ""},
        {"0.000", false, ""},
        {"1.50", false, "1.50"},
        {"247.90", false, "247.90"},
        {"16982", false, "16982"},
        // Milligrams shipped as micrograms: only the decimal point moves.
        {"0.051", true, "51"},
        {"1.5", true, "1500"},
        {"14.283", true, "14283"},
        {"133.000", true, "133000"},
        {"0.0005", true, "0.5"},
        {"0.000", true, ""},
        // Longer than six: zeros of the fraction go first, then rounded decimals.
        {"133.000", false, "133"},
        {"12.34567", false, "12.346"},
        {"0.0000001", false, ""},
    };
    for (const auto& c : cases) {
        const auto text = AmountText(c.source, c.micro);
        ASSERT_TRUE(text.has_value()) << c.source;
        EXPECT_EQ(*text, c.text) << c.source;
    }
    EXPECT_FALSE(AmountText("1234567", false).has_value());
    EXPECT_FALSE(AmountText("1234.5678", true).has_value());
}

namespace {

UsdaFood FoodWithAll(const std::string& amount) {
    UsdaFood food{"01001", "0100", "Test", std::vector<std::string>(51, ""), "", "ABBREV.txt:9: "};
    for (const VitaminCode& v : VitaminCodes()) {
        if (v.abbrevField != zeba::data::kAlcoholByDifference) {
            food.abbrev[v.abbrevField - 1] = amount;
        }
    }
    return food;
}

} // namespace

TEST(VitaeText, NonZeroAmountsInPriorityOrder) {
    UsdaFood food = FoodWithAll("");
    food.abbrev[10] = "24";    // calcium
    food.abbrev[11] = "0";     // iron: zero, left out
    food.abbrev[17] = "0.016"; // copper, in micrograms
    food.abbrev[8] = "2.4";    // fibre, after the minerals though earlier in the source
    EXPECT_EQ(VitaeText(food), "CA 24,CU 16,FIB 2.4,");
}

TEST(VitaeText, ATextThatWouldBeTooLongLosesItsLastCodes) {
    const std::string text = VitaeText(FoodWithAll("123.45"));
    EXPECT_LE(text.size(), zeba::data::kVitaeTextMax);
    ASSERT_GT(text.size(), zeba::data::kVitaeTextMax - 12); // stopped only for want of room
    EXPECT_EQ(text.rfind("CA 123.45,FE 123.45,", 0), 0u);
    EXPECT_EQ(text.back(), ',');
    EXPECT_EQ(text.find(std::string(VitaminCodes().back().code) + " "), std::string::npos);
}

TEST(VitaeText, AmountThatCannotBeWrittenIsReported) {
    UsdaFood food = FoodWithAll("");
    food.abbrev[10] = "1234567";
    try {
        VitaeText(food);
        FAIL();
    } catch (const zeba::data::SourceError& e) {
        EXPECT_STREQ(e.what(), "ABBREV.txt:9: field 11 (Calcium) is too large: \"1234567\"");
    }
}
