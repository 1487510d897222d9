#pragma once

#include "rda/core/rda_profile.h"

#include <cstdint>
#include <optional>
#include <string_view>

// One row of the table of standard targets.
struct StandardRdaTargets {
    std::string_view description;
    int16_t proteinGrams;
    int16_t targetKcal;
    int16_t fatPercent; // 30 for every standard entry
};

// Either an entry of the table, or none with the reason: "No Lifestyle Set" or "No Age Set".
struct StandardTargetsLookup {
    std::optional<StandardRdaTargets> entry;
    std::string_view message; // empty when an entry was found
};

inline constexpr std::string_view kNoLifestyleSet = "No Lifestyle Set";
inline constexpr std::string_view kNoAgeSet = "No Age Set";

StandardTargetsLookup LookUpStandardTargets(int16_t sex, int16_t lifestyle, int16_t ageBand);

// Sets fatGrams and carbGrams from targetKcal, proteinGrams and fatPercent with the
// program's mixed 16-bit and single-precision arithmetic. A target below 100 kcal has no
// protein share to divide by and gives fat and carbohydrate targets of 0; a protein share
// of exactly 100 % leaves no fat energy, and carbohydrate takes the rest.
void DeriveGramTargets(RdaProfile& profile);
