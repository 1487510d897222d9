/*
 * Checks how a day's totals and its "code amount," list become a panel of named nutrients with
 * targets, a line of readable text, a mean over several days, and a row of comma-separated values.
 * The tests share a small code list, a profile, a set of group targets and a day, with numbers
 * picked so that the percentages can be worked out by hand. Rows are checked by index, so a change
 * to the code list moves the expected positions in several tests.
 */
#include "base/text_fields.h"
#include "log/core/log_record.h"
#include "nutrients/core/daily_nutrients.h"
#include "nutrients/core/nutrient_panel.h"
#include "tests/support/case_printer.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Eight lines give seven codes, since the second FE is dropped. The list is read once and shared
// by reference.
const std::vector<VitaeCode>& Codes() {
    static const std::vector<VitaeCode> codes = ReadVitaeCodes({
        "ALC,Alcohol,G", "CA,Calcium,MG", "FE,Iron,MG", "VITC,Vitamin C,MG", "SAT,Saturated fat,G",
        "B12,Vitamin B12,UG",
        "FE,Iron again,MG", // a second line of a code: the first counts
        "XYZ,,UG",          // no description: the unit moves forward, as every reader reads it
    });
    return codes;
}

// The energy, protein, fat and carbohydrate targets are each twice what Day() holds, such as 2510
// against 1255, so each of them comes to 50 percent.
RdaProfile Profile() {
    RdaProfile profile{};
    profile.targetKcal = 2510;
    profile.proteinGrams = 62;
    profile.fatGrams = 82;
    profile.carbGrams = 404;
    profile.fatPercent = 30;
    return profile;
}

// After the code and the group come the target and the upper limit. B12 has no limit, and codes
// without a line, such as SAT, get no target.
GroupTargets Targets() {
    std::istringstream in("CA,M,9,1000,2500\nFE,M,9,8,45\nVITC,M,9,90,2000\nB12,M,9,2.4\n");
    return ReferenceIntakes::Read(in).For(ProfileGroup{'M', "9"});
}

// Only the nutrient list varies between days; the energy and the other totals are fixed.
LogRecord Day(const char* vitae) {
    LogRecord day;
    day.level = kLevelDay;
    day.kcal = 1255;
    day.protein = 31;
    day.carb = 202;
    day.fat = 41;
    CopyToField(day.vitae, vitae);
    return day;
}

TEST(NutrientPanelTest, EveryListedCodeInItsGroupAgainstItsTargetAndUnlistedCodesLast) {
    const GroupTargets targets = Targets();
    // The items are given out of order to show that rows follow the groups, and within a group the
    // code list: VITC before B12, CA before FE.
    const NutrientPanel panel = BuildNutrientPanel(
        Day("CA 500.00,FE 50.00,QQ 3.00,VITC 45.00,B12 2.40,"), Codes(), &targets, Profile());

    ASSERT_EQ(panel.macros.size(), 5u);
    EXPECT_EQ(panel.macros[0].name, "Energy");
    EXPECT_DOUBLE_EQ(*panel.macros[0].Percent(), 50.0);
    EXPECT_EQ(panel.macros[1].name, "Protein");
    EXPECT_DOUBLE_EQ(*panel.macros[1].Percent(), 50.0);
    EXPECT_DOUBLE_EQ(*panel.macros[2].Percent(), 50.0);
    EXPECT_DOUBLE_EQ(*panel.macros[3].Percent(), 50.0);
    EXPECT_EQ(panel.macros[4].name, "Energy from fat");
    EXPECT_EQ(*panel.macros[4].target, 30.0);

    struct Want {
        const char* code;
        NutrientGroup group;
        double amount;
        std::optional<double> percent;
        bool overUpperLimit;
    };
    // Percentages are the amount over the target: iron is 50 / 8 = 625, calcium 500 / 1000 = 50.
    // Listed codes the day lacks still get a row with amount 0.
    const Want want[] = {
        {"VITC", NutrientGroup::Vitamins, 45, 50, false},
        {"B12", NutrientGroup::Vitamins, 2.4, 100, false},
        {"CA", NutrientGroup::Minerals, 500, 50, false},
        {"FE", NutrientGroup::Minerals, 50, 625, true}, // above its UL of 45 mg
        {"SAT", NutrientGroup::Lipids, 0, std::nullopt, false},
        {"ALC", NutrientGroup::Other, 0, std::nullopt, false},
        {"XYZ", NutrientGroup::Other, 0, std::nullopt, false},
        {"QQ", NutrientGroup::Unlisted, 3, std::nullopt, false},
    };
    ASSERT_EQ(panel.rows.size(), std::size(want));
    for (std::size_t k = 0; k < std::size(want); ++k) {
        const NutrientRow& row = panel.rows[k];
        SCOPED_TRACE(want[k].code);
        EXPECT_EQ(row.code, want[k].code);
        EXPECT_EQ(row.group, want[k].group);
        EXPECT_NEAR(row.amount, want[k].amount, 1e-9);
        // Has to stop the test on a mismatch, because the percentage is dereferenced next.
        ASSERT_EQ(row.Percent().has_value(), want[k].percent.has_value());
        if (want[k].percent) {
            EXPECT_NEAR(*row.Percent(), *want[k].percent, 1e-9);
        }
        EXPECT_EQ(row.OverUpperLimit(), want[k].overUpperLimit);
    }
    EXPECT_EQ(panel.rows[3].name, "Iron");
    EXPECT_EQ(panel.rows[3].unit, "mg");
    EXPECT_EQ(panel.rows[1].unit, "\u00b5g");
    EXPECT_EQ(panel.rows[6].name, "UG"); // as the reading rules give it
    EXPECT_EQ(panel.rows[7].name, "QQ");
}

// Even iron, which the day contains, has no target here, while energy keeps the one from the
// profile.
TEST(NutrientPanelTest, WithoutTheListOfTargetsOnlyTheProfilesTargetsAreShown) {
    const NutrientPanel panel = BuildNutrientPanel(Day("FE 9.00,"), Codes(), nullptr, Profile());
    for (const NutrientRow& row : panel.rows)
        EXPECT_FALSE(row.target) << row.code;
    EXPECT_TRUE(panel.macros[0].target);
}

TEST(NutrientPanelTest, NamedVitaeGiveEachItemItsNameAndUnit) {
    // 103.34 is shortened to 103 while 2.32 and 0.50 keep their decimals. An unlisted code stands
    // as its own name without a unit, and the trailing comma adds no empty item.
    EXPECT_EQ(NamedVitae("CA 103.34,FE 2.32,QQ 7,B12 0.50,", Codes(), ", "),
              "Calcium 103 mg, Iron 2.32 mg, QQ 7, Vitamin B12 0.50 \u00b5g");
    EXPECT_EQ(NamedVitae("", Codes(), "\n"), "");
}

// The third day has no energy and no nutrients but still counts, so iron is (6 + 0 + 0) / 3 = 2,
// which is 25 percent of 8.
TEST(NutrientPanelTest, TheMeanDayDividesEachCodeByEveryDayEvenThoseWithoutIt) {
    std::vector<LogRecord> days = {Day("CA 300.00,FE 6.00,"), Day("CA 100.00,"), Day("")};
    days[2].kcal = 0;
    const GroupTargets targets = Targets();
    const NutrientPanel mean = MeanNutrientPanel(days, Codes(), &targets, Profile());
    EXPECT_NEAR(mean.macros[0].amount, 1255.0 * 2 / 3, 1e-9);
    EXPECT_NEAR(mean.rows[2].amount, 400.0 / 3, 1e-9); // CA
    EXPECT_NEAR(mean.rows[3].amount, 2.0, 1e-9);       // FE
    EXPECT_NEAR(*mean.rows[3].Percent(), 25.0, 1e-9);
    // No days at all must still give the seven listed rows.
    EXPECT_TRUE(MeanNutrientPanel({}, Codes(), &targets, Profile()).rows.size() == 7u);
}

TEST(DailyNutrientsTest, AHeaderWithUnitsAndARowPerDayReadBackExactly) {
    // Columns follow the code list, not the panel's groups. The last one has a name but no unit,
    // so it has no brackets.
    EXPECT_EQ(DailyNutrientsHeader(Codes()),
              "Date,Energy (KCAL),Protein (G),Carbohydrate (G),Fat (G),Alcohol (G),Calcium (MG),"
              "Iron (MG),Vitamin C (MG),Saturated fat (G),Vitamin B12 (UG),UG\r\n");
    LogRecord day = Day("FE 2.32,CA 103.34,QQ 1.00,");
    day.FDateTime = MakeTimestamp(739241, 0); // 21 December 2024
    day.protein = 0.1;
    // QQ has no column and is left out, and a listed code the day lacks is written as 0, so each
    // row has as many fields as the header.
    EXPECT_EQ(DailyNutrientsRow(day, Codes()),
              "2024-12-21,1255,0.1,202,41,0,103.34,2.32,0,0,0,0\r\n");
}

} // namespace
