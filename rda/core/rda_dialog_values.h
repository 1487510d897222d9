#pragma once

#include "rda/core/rda_profile.h"

#include <cstdint>
#include <string>

// The values the RDA settings dialog works on: copies of the profile's, written back only on
// OK. Pure logic, so the scroll rules are tested without the dialog.
struct RdaDialogValues {
    int16_t targetKcal = 0;
    int16_t fatPercent = 0;
    int16_t proteinGrams = 0;
    std::string description;
    int16_t sex = 0;
    int16_t lifestyle = 0;
    int16_t ageBand = 0;
};

// Ranges and arrow steps of the three scroll bars.
struct RdaBarRange {
    int minimum;
    int maximum;
    int step;
};
inline constexpr RdaBarRange kEnergyBar{500, 5000, 100};
inline constexpr RdaBarRange kFatBar{15, 40, 5};
inline constexpr RdaBarRange kProteinBar{5, 500, 5};

RdaDialogValues DialogValuesOf(const RdaProfile& profile);

// After any scroll: takes a moved energy or fat position; a protein move of d grams adds
// 4 × d kcal to the energy target, kept within the energy bar's range. Returns true when the
// energy target had to be held at a limit of that range.
bool TakeScrollPositions(RdaDialogValues& values, int energyPos, int fatPos, int proteinPos);

// "Default": the standard targets for the dialog's sex, lifestyle and age band, with the fat
// share set to 30 whether or not there is an entry. Returns the lookup's message ("No
// Lifestyle Set", "No Age Set"), empty when an entry was taken.
std::string ApplyStandardTargets(RdaDialogValues& values);

// "OK": the bar positions, the description cut to 29 characters and the three indices go into
// the profile, and its gram targets are derived.
void WriteDialogValues(RdaProfile& profile, int energyPos, int fatPos, int proteinPos,
                       const std::string& description, int16_t sex, int16_t lifestyle,
                       int16_t ageBand);
