#pragma once

#include "rda/core/rda_profile.h"

#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The daily targets of the vitae codes, shipped as the list FDRI.LST beside FVITS.LST: lines
// "CODE,SEX,BAND,TARGET,UL", SEX M or F, BAND the profile's age band (0 to 12 for males, 0 to
// 11 for females) or P or L for a pregnant or lactating female, TARGET the recommended or
// adequate intake and UL the tolerable upper intake level or nothing, both in the code's unit
// of FVITS.LST. Read like the other lists: split at commas, empty pieces skipped.

inline constexpr const char* kReferenceIntakesFile = "FDRI.LST";

// A code's target for one group.
struct CodeTarget {
    double target = 0.0;
    std::optional<double> upperLimit;
    friend bool operator==(const CodeTarget&, const CodeTarget&) = default;
};

// The targets of one group, by code.
using GroupTargets = std::map<std::string, CodeTarget, std::less<>>;

// A line that was skipped: its number from 1, its text and why.
struct SkippedLine {
    int line = 0;
    std::string text;
    std::string reason;
};

// The group of the profile: "M" and its band, or "F" and its band, "P" or "L".
struct ProfileGroup {
    char sex = 'M';
    std::string band;
    friend bool operator==(const ProfileGroup&, const ProfileGroup&) = default;
};
ProfileGroup GroupOfProfile(const RdaProfile& profile);

class ReferenceIntakes {
public:
    // The targets of a group; empty when the file has none for it.
    const GroupTargets& For(const ProfileGroup& group) const;
    const GroupTargets& For(const RdaProfile& profile) const {
        return For(GroupOfProfile(profile));
    }
    const std::vector<SkippedLine>& Skipped() const { return m_skipped; }
    // Lines read into targets.
    std::size_t Count() const { return m_count; }

    // Reads every line; a line that does not parse, or repeats a code and group, is skipped and
    // listed in Skipped.
    static ReferenceIntakes Read(std::istream& in);
    // None when the file cannot be opened.
    static std::optional<ReferenceIntakes> ReadFile(const std::string& fileName);

private:
    std::map<std::string, GroupTargets, std::less<>> m_groups; // "M9", "FP", ...
    std::vector<SkippedLine> m_skipped;
    std::size_t m_count = 0;
};

// The one message that names the skipped lines of a file, or the empty text when none was.
std::string SkippedLinesMessage(std::string_view fileName, const std::vector<SkippedLine>& lines);
