/*
 * Moves RDA settings between a profile and an editable copy. DialogValuesOf makes the copy, scroll
 * moves and standard targets change only that copy, and WriteDialogValues puts the final values
 * into the profile and then has its gram targets derived. The copy also serves as the last known
 * bar positions, against which the next scroll is compared.
 */
#include "rda/core/rda_dialog_values.h"

#include "rda/core/standard_targets.h"

#include <algorithm>
#include <cstring>

RdaDialogValues DialogValuesOf(const RdaProfile& profile) {
    RdaDialogValues values;
    values.targetKcal = profile.targetKcal;
    values.fatPercent = profile.fatPercent;
    values.proteinGrams = profile.proteinGrams;
    // strnlen stops at the field's size, so a description that fills it without a terminator is
    // not read past its end.
    values.description.assign(profile.description,
                              strnlen(profile.description, sizeof profile.description));
    values.sex = profile.sex;
    values.lifestyle = profile.lifestyle;
    values.ageBand = profile.ageBand;
    return values;
}

// The caller must set the energy bar to values.targetKcal afterwards; a stale energyPos would
// count as a move in the next call and undo the shift. Energy is taken first, so a protein move
// adds to the new position.
bool TakeScrollPositions(RdaDialogValues& values, int energyPos, int fatPos, int proteinPos) {
    bool held = false;
    if (energyPos != values.targetKcal)
        values.targetKcal = static_cast<int16_t>(energyPos);
    if (fatPos != values.fatPercent)
        values.fatPercent = static_cast<int16_t>(fatPos);
    if (proteinPos != values.proteinGrams) {
        const int kcal = values.targetKcal + 4 * (proteinPos - values.proteinGrams);
        // With 4900 kcal, protein going from 60 to 100 g gives 5060, which is held at 5000 and
        // returns true.
        const int kept = std::clamp(kcal, kEnergyBar.minimum, kEnergyBar.maximum);
        held = kept != kcal;
        values.targetKcal = static_cast<int16_t>(kept);
        values.proteinGrams = static_cast<int16_t>(proteinPos);
    }
    return held;
}

std::string ApplyStandardTargets(RdaDialogValues& values) {
    const StandardTargetsLookup lookup =
        LookUpStandardTargets(values.sex, values.lifestyle, values.ageBand);
    // Without an entry the description, protein and energy stay as they were.
    if (lookup.entry) {
        values.description = std::string(lookup.entry->description);
        values.proteinGrams = lookup.entry->proteinGrams;
        values.targetKcal = lookup.entry->targetKcal;
    }
    values.fatPercent = 30;
    return std::string(lookup.message);
}

void WriteDialogValues(RdaProfile& profile, int energyPos, int fatPos, int proteinPos,
                       const std::string& description, int16_t sex, int16_t lifestyle,
                       int16_t ageBand) {
    profile.fatPercent = static_cast<int16_t>(fatPos);
    profile.targetKcal = static_cast<int16_t>(energyPos);
    profile.proteinGrams = static_cast<int16_t>(proteinPos);
    const std::size_t n = std::min<std::size_t>(description.size(), kRdaDescriptionMax);
    // copy writes no terminator; n is at most 29, so the one added below stays inside the
    // 31-character field.
    description.copy(profile.description, n);
    profile.description[n] = '\0';
    profile.sex = sex;
    profile.lifestyle = lifestyle;
    profile.ageBand = ageBand;
    DeriveGramTargets(profile);
}
