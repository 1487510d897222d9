/*
 * Holds the table of standard protein, energy and fat targets and turns a profile's targets into
 * grams of fat and carbohydrate. LookUpStandardTargets branches on sex to Male or Female, which
 * pick a row by age band and, for some adult bands, by lifestyle. Each path ends in Found or
 * NotFound, so a result has either an entry or a message. DeriveGramTargets does not use the
 * table: it works on whatever targets the profile holds.
 */
#include "rda/core/standard_targets.h"

#include "base/int16.h"

#include <array>

namespace {

constexpr int16_t kStandardFatPercent = 30;

struct Row {
    std::string_view description;
    int16_t proteinGrams;
    int16_t targetKcal;
};

// Age bands 0 to 8, where the lifestyle does not matter.
constexpr std::array<Row, 9> kBoys = {{
    {"Boy under 1 year old", 19, 780},
    {"Boy 1 year old", 30, 1200},
    {"Boy 2 years old", 35, 1400},
    {"Boy 3-4 years old", 39, 1560},
    {"Boy 5-6 years old", 43, 1740},
    {"Boy 7-8 years old", 49, 1980},
    {"Boy 9-11 years old", 56, 2280},
    {"Boy 12-14 years old", 66, 2640},
    {"Boy 15-17 years old", 72, 2880},
}};

// Lifestyles 0 to 2 of age bands 9 and 10.
constexpr std::array<Row, 3> kMen18To34 = {{
    {"Male 18-34 years Sedentary", 62, 2510},
    {"Male 18-34 years Mod. Active", 72, 2900},
    {"Male 18-34 years Very Active", 84, 3350},
}};
// Kept in the order of the lifestyle index, as ByLifestyle uses that index directly.
constexpr std::array<Row, 3> kMen35To64 = {{
    {"Male 35-64 years Sedentary", 60, 2400},
    {"Male 35-64 years Mod. Active", 69, 2750},
    {"Male 35-64 years Very Active", 84, 3350},
}};
constexpr Row kMen65To74 = {"Male 65-74", 60, 2400};
constexpr Row kMen75AndOver = {"Male 75 and Over", 54, 2150};

constexpr Row kPregnant = {"Female Pregnant", 60, 2400};
constexpr Row kLactating = {"Female Lactating", 69, 2750};

constexpr std::array<Row, 9> kGirls = {{
    {"Girl under 1 year old", 18, 720},
    {"Girl 1 year old", 27, 1100},
    {"Girl 2 years old", 32, 1300},
    {"Girl 3-4 years old", 37, 1500},
    {"Girl 5-6 years old", 42, 1680},
    {"Girl 7-8 years old", 48, 1900},
    {"Girl 9-11 years old", 51, 2050},
    {"Girl 12-14 years old", 53, 2150},
    {"Girl 15-17 years old", 53, 2150},
}};
// Lifestyles 0 and 1 of age band 9.
constexpr std::array<Row, 2> kWomen18To54 = {{
    {"Female 18-54 years Average", 54, 2150},
    {"Female 18-54 years Very Active", 62, 2500},
}};
constexpr Row kWomen55To74 = {"Female 55-74 years", 47, 1900};
constexpr Row kWomen75AndOver = {"Female 75 and Over", 42, 1680};

// The description is a view of a string literal, so it stays valid after the lookup returns.
StandardTargetsLookup Found(const Row& row) {
    return {
        StandardRdaTargets{row.description, row.proteinGrams, row.targetKcal, kStandardFatPercent},
        {}};
}

StandardTargetsLookup NotFound(std::string_view message) {
    return {std::nullopt, message};
}

template <std::size_t N>
StandardTargetsLookup ByLifestyle(const std::array<Row, N>& rows, int16_t lifestyle) {
    // The array's length sets the limit: lifestyle 3 for a male of band 9 or 10 gives
    // kNoLifestyleSet. The sign is tested before the cast to an unsigned type.
    if (lifestyle < 0 || static_cast<std::size_t>(lifestyle) >= N)
        return NotFound(kNoLifestyleSet);
    return Found(rows[lifestyle]);
}

StandardTargetsLookup Male(int16_t lifestyle, int16_t ageBand) {
    // For the children's bands a row is found even when the lifestyle is out of range.
    if (ageBand >= 0 && ageBand < static_cast<int16_t>(kBoys.size()))
        return Found(kBoys[ageBand]);
    switch (ageBand) {
    case 9:
        return ByLifestyle(kMen18To34, lifestyle);
    case 10:
        return ByLifestyle(kMen35To64, lifestyle);
    case 11:
        return Found(kMen65To74);
    case 12:
        return Found(kMen75AndOver);
    default:
        return NotFound(kNoAgeSet);
    }
}

StandardTargetsLookup Female(int16_t lifestyle, int16_t ageBand) {
    // Tested before the age, so these two lifestyles give a row for any age band. It also leaves
    // ByLifestyle just 0 and 1 as valid values for band 9.
    if (lifestyle == 2)
        return Found(kPregnant);
    if (lifestyle == 3)
        return Found(kLactating);
    if (ageBand >= 0 && ageBand < static_cast<int16_t>(kGirls.size()))
        return Found(kGirls[ageBand]);
    switch (ageBand) {
    case 9:
        return ByLifestyle(kWomen18To54, lifestyle);
    case 10:
        return Found(kWomen55To74);
    case 11:
        return Found(kWomen75AndOver);
    // Band 12 exists for males alone and ends here for a female.
    default:
        return NotFound(kNoAgeSet);
    }
}

} // namespace

StandardTargetsLookup LookUpStandardTargets(int16_t sex, int16_t lifestyle, int16_t ageBand) {
    // Any sex other than 0 is looked up as female.
    return sex == 0 ? Male(lifestyle, ageBand) : Female(lifestyle, ageBand);
}

void DeriveGramTargets(RdaProfile& profile) {
    // Whole kcal per percent of the energy target, with the fraction dropped: 2510 kcal gives 25.
    const int16_t kcalPerPercent = static_cast<int16_t>(profile.targetKcal / 100);
    // Targets below 100 would make the divisor below 0, so the method ends here.
    if (kcalPerPercent <= 0) {
        profile.fatGrams = 0;
        profile.carbGrams = 0;
        return;
    }
    // Protein counts 4 kcal per gram. The integer steps here drop fractions, and doing them in
    // floating point would change the resulting grams.
    const int16_t proteinKcal = static_cast<int16_t>(profile.proteinGrams * 4);
    const int16_t proteinShare = static_cast<int16_t>(proteinKcal / kcalPerPercent);
    const double nonProteinKcal = static_cast<int16_t>(profile.targetKcal - proteinKcal);
    const int16_t restShare = static_cast<int16_t>(100 - proteinShare);
    // Only a protein share of exactly 100 % leaves nothing to divide by; beyond it the
    // quotient is defined and is taken as it comes.
    const float fatKcal =
        restShare != 0 ? static_cast<float>(profile.fatPercent * (nonProteinKcal / restShare))
                       : 0.0f;
    // For 2510 kcal, 62 g protein and 30 % fat: protein is 248 kcal or 9 %, which leaves 2262 kcal
    // over 91 %. Fat gets about 745.7 kcal, or 82.86 g, and carbohydrate about 1516.3 kcal, or
    // 404.3 g, before TruncToInt16.
    profile.fatGrams = TruncToInt16(fatKcal / 9.0);
    profile.carbGrams = TruncToInt16((nonProteinKcal - fatKcal) / 3.75);
}
