#pragma once

#include "base/replace_file.h"

#include <cstdint>
#include <istream>
#include <string>

// The user's recommended daily allowance: one shared instance for the whole run.
struct RdaProfile {
    int16_t sex; // 0 male, any other value female
    int16_t lifestyle;
    int16_t ageBand;
    char description[31]; // at most 29 characters are ever stored
    int16_t fatPercent;
    int16_t targetKcal;
    int16_t proteinGrams;
    int16_t fatGrams;
    int16_t carbGrams;
};

// Longest description that is read, stored or written.
inline constexpr int kRdaDescriptionMax = 29;

// The one shared instance, zero until loaded.
RdaProfile& TheRdaProfile();

// "Male 18-34 Sedentary", whose energy target (2511 kcal) comes from its gram targets.
RdaProfile DefaultRdaProfile();

// Reads the nine-line profile text into profile. Lines 1 to 4 are taken up to their line end
// (at most 29 characters each, the rest of a longer line skipped), then five integers
// separated by any white space. A value that cannot be read keeps what profile held.
void ReadRdaProfile(std::istream& in, RdaProfile& profile);

// The nine lines of the profile file, each ended by CR LF.
std::string RdaProfileText(const RdaProfile& profile);

// Fills TheRdaProfile() from the file, or with the default when the file cannot be opened.
// Reports nothing and never creates the file.
void LoadRdaProfile(const std::string& fileName = "zeba.rda");

// Replaces the file with the profile. The old file stays whole if the new one cannot be
// written completely; a failure comes back with its text, for the caller to report.
ReplaceResult SaveRdaProfile(const RdaProfile& profile, const std::string& fileName = "zeba.rda");
