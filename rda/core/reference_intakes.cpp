/*
 * Parses a text list of daily intake targets into a map from a sex-and-band key to the targets of
 * that group by code, and answers lookups in it. Read passes each line that is not blank through
 * SplitAtCommas and Problem, then either stores it or records its number, text and reason.
 * SkippedLinesMessage turns that record into text for the user. Read and GroupOfProfile must write
 * bands alike, since For finds a group by exact key.
 */
#include "rda/core/reference_intakes.h"

#include "base/text_fields.h"
#include "base/text_lines.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

namespace {

// Longest part of a line that is read, as the longer list readers read theirs.
constexpr std::size_t kLineMax = 99;
constexpr std::size_t kCodeMax = 7;

// The sex takes exactly one character, so two different groups cannot share a key.
std::string Key(char sex, std::string_view band) {
    return std::string(1, sex) + std::string(band);
}

// A whole decimal number and nothing else: "12", "0.5", "2300".
std::optional<double> Number(std::string_view text) {
    double value = 0;
    // The fixed format takes no exponent: "1e3" stops at the "e" and fails the end test below.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // from_chars also reads "inf" and "nan", which isfinite turns away. A negative number passes
    // here and is refused by Problem.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool ValidBand(char sex, std::string_view band) {
    if (sex == 'F' && (band == "P" || band == "L"))
        return true;
    int value = -1;
    const auto [end, error] = std::from_chars(band.data(), band.data() + band.size(), value);
    if (error != std::errc() || end != band.data() + band.size())
        return false;
    // Males have one band more, so "12" is valid after M and refused after F.
    return value >= 0 && value <= (sex == 'M' ? 12 : 11);
}

// Why the pieces are no target line, or the empty text when they are one.
std::string Problem(const std::vector<std::string>& pieces) {
    // This test comes first because the checks below index pieces 0 to 3. The first check that
    // fails gives the reason.
    if (pieces.size() != 4 && pieces.size() != 5)
        return "it does not have the four or five parts CODE,SEX,BAND,TARGET,UL";
    const std::string& code = pieces[0];
    if (code.size() > kCodeMax)
        return "its code has more than 7 characters";
    for (const char c : code) {
        if (std::isspace(static_cast<unsigned char>(c)))
            return "its code has a blank";
    }
    if (pieces[1] != "M" && pieces[1] != "F")
        return "its sex is not M or F";
    // The sex was checked just above, so its first character is M or F.
    if (!ValidBand(pieces[1][0], pieces[2]))
        return pieces[1] == "M" ? "its band is not 0 to 12" : "its band is not 0 to 11, P or L";
    const std::optional<double> target = Number(pieces[3]);
    if (!target || *target <= 0)
        return "its target is not a number above 0";
    if (pieces.size() == 5) {
        const std::optional<double> ul = Number(pieces[4]);
        if (!ul || *ul <= 0)
            return "its upper level is not a number above 0";
    }
    return {};
}

} // namespace

ProfileGroup GroupOfProfile(const RdaProfile& profile) {
    // Lifestyle is ignored for males, for whom 2 is a degree of activity and not pregnancy.
    if (profile.sex == 0)
        return {'M', std::to_string(profile.ageBand)};
    // As the standard targets: pregnancy and lactation whatever the age band.
    if (profile.lifestyle == 2)
        return {'F', "P"};
    if (profile.lifestyle == 3)
        return {'F', "L"};
    return {'F', std::to_string(profile.ageBand)};
}

const GroupTargets& ReferenceIntakes::For(const ProfileGroup& group) const {
    // Static because a reference to it is returned and must outlive the call.
    static const GroupTargets none;
    const auto it = m_groups.find(Key(group.sex, group.band));
    return it == m_groups.end() ? none : it->second;
}

ReferenceIntakes ReferenceIntakes::Read(std::istream& in) {
    ReferenceIntakes intakes;
    std::string line;
    int number = 0;
    while (ReadLimitedLine(in, line, kLineMax)) {
        // Counted before the blank test, so blank lines keep their place in the reported numbers.
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue; // an empty line holds nothing to skip
        const std::vector<std::string> pieces = SplitAtCommas(line);
        std::string reason = Problem(pieces);
        if (reason.empty()) {
            // Reached only for a line without a problem, so a bad line does not create an empty
            // group.
            GroupTargets& group = intakes.m_groups[Key(pieces[1][0], pieces[2])];
            CodeTarget target;
            // Problem has already parsed this piece, so the optional holds a value.
            target.target = *Number(pieces[3]);
            if (pieces.size() == 5)
                target.upperLimit = Number(pieces[4]);
            // emplace leaves an existing entry alone: of two lines giving one code and group 10
            // and then 12, the 10 stays and the second line is listed as skipped.
            if (group.emplace(pieces[0], target).second)
                ++intakes.m_count;
            else
                reason = "an earlier line gives the same code and group";
        }
        if (!reason.empty())
            intakes.m_skipped.push_back({number, line, reason});
    }
    return intakes;
}

std::optional<ReferenceIntakes> ReferenceIntakes::ReadFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return std::nullopt;
    return Read(in);
}

std::string SkippedLinesMessage(std::string_view fileName, const std::vector<SkippedLine>& lines) {
    if (lines.empty())
        return {};
    std::string text = std::string(fileName) + ": " +
                       (lines.size() == 1 ? std::string("a line was")
                                          : std::to_string(lines.size()) + " lines were") +
                       " skipped.";
    // A file of many bad lines is named by its first few.
    constexpr std::size_t kNamed = 5;
    for (std::size_t k = 0; k < lines.size() && k < kNamed; ++k)
        text += "\nLine " + std::to_string(lines[k].line) + " \"" + lines[k].text +
                "\": " + lines[k].reason + ".";
    // With 7 skipped lines, five are named and the text ends in "...and 2 more."
    if (lines.size() > kNamed)
        text += "\n...and " + std::to_string(lines.size() - kNamed) + " more.";
    return text;
}
