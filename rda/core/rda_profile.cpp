/*
 * Keeps the shared RDA profile and converts it to and from its text file. Loading fills the shared
 * instance through ReadRdaProfile, or with the default profile when there is no file to read;
 * saving builds the whole text first and hands it to ReplaceFileContents. Reader and writer share
 * one field order, which differs from the order in the struct, so a change to one needs the same
 * change in the other.
 */
#include "rda/core/rda_profile.h"

#include "base/int16.h"
#include "base/replace_file.h"
#include "base/text_fields.h"
#include "base/text_lines.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void SetDescription(RdaProfile& profile, std::string_view text) {
    CopyToField(profile.description, text.substr(0, kRdaDescriptionMax));
}

// One decimal integer after any white space, by the rules of scanf's %d; false when the
// next characters do not start one.
bool ReadInteger(std::istream& in, int16_t& value) {
    // Works on the stream buffer directly: sgetc looks at a character without taking it and snextc
    // steps to the next, so the character that ends a number stays for the next read.
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr || !in.good())
        return false;
    const int eof = std::char_traits<char>::eof();
    int c = buf->sgetc();
    while (c != eof && std::isspace(c))
        c = buf->snextc();
    std::string sign;
    if (c == '+' || c == '-') {
        sign = static_cast<char>(c);
        c = buf->snextc();
    }
    // 10^16 is a multiple of 2^16, so the last sixteen digits fix the low 16 bits and a
    // number of any length is read in bounded space.
    std::string digits;
    while (c != eof && std::isdigit(c)) {
        // Dropping the oldest digit keeps the last sixteen: 12345678901234567 becomes
        // 2345678901234567.
        if (digits.size() == 16)
            digits.erase(0, 1);
        digits += static_cast<char>(c);
        c = buf->snextc();
    }
    // Buffer calls do not touch the stream's state, so the end is recorded here. A number that
    // ends the file still counts, and the next call fails at the good() check.
    if (c == eof)
        in.setstate(std::ios::eofbit);
    const std::string number = sign + digits;
    // Without digits value stays untouched, though white space and a sign already passed are used
    // up.
    if (IntegerPrefixLength(number) == 0)
        return false;
    value = ParseInt16(number);
    return true;
}

} // namespace

RdaProfile& TheRdaProfile() {
    // Built on the first call; every caller gets a reference to the same object, so a change is
    // seen by all.
    static RdaProfile profile{};
    return profile;
}

RdaProfile DefaultRdaProfile() {
    RdaProfile profile{};
    profile.sex = 0;
    profile.lifestyle = 0;
    profile.ageBand = 9;
    SetDescription(profile, "Male 18-34 Sedentary");
    profile.fatGrams = 84;
    profile.carbGrams = 402;
    profile.proteinGrams = 62;
    profile.fatPercent = 30;
    // 84 × 9 + 402 × 3.75 + 62 × 4 = 756 + 1507.5 + 248 = 2511.5, cut to 2511.
    profile.targetKcal = TruncToInt16(profile.fatGrams * 9.0f + profile.carbGrams * 3.75f +
                                      profile.proteinGrams * 4.0f);
    return profile;
}

// Stops at the first line or number that cannot be read, so the fields after it keep their earlier
// values while those before it are already replaced.
void ReadRdaProfile(std::istream& in, RdaProfile& profile) {
    std::string line;
    int16_t* const head[] = {&profile.sex, &profile.lifestyle, &profile.ageBand};
    for (int16_t* field : head) {
        if (!ReadLimitedLine(in, line, kRdaDescriptionMax))
            return;
        *field = ParseInt16(line);
    }
    if (!ReadLimitedLine(in, line, kRdaDescriptionMax))
        return;
    SetDescription(profile, line);
    int16_t* const numbers[] = {&profile.fatGrams, &profile.carbGrams, &profile.proteinGrams,
                                &profile.targetKcal, &profile.fatPercent};
    for (int16_t* field : numbers) {
        if (!ReadInteger(in, *field))
            return;
    }
}

std::string RdaProfileText(const RdaProfile& profile) {
    std::string description(profile.description, strnlen(profile.description, kRdaDescriptionMax));
    // A line break inside would shift every following line of the file.
    description = description.substr(0, description.find_first_of("\r\n"));
    std::string text;
    auto line = [&text](const std::string& value) { text += value + "\r\n"; };
    line(std::to_string(profile.sex));
    line(std::to_string(profile.lifestyle));
    line(std::to_string(profile.ageBand));
    line(description);
    line(std::to_string(profile.fatGrams));
    line(std::to_string(profile.carbGrams));
    line(std::to_string(profile.proteinGrams));
    line(std::to_string(profile.targetKcal));
    line(std::to_string(profile.fatPercent));
    return text;
}

void LoadRdaProfile(const std::string& fileName) {
    std::error_code ec;
    // Binary mode leaves the CR LF line ends as they are in the file.
    std::ifstream in(fileName, std::ios::binary);
    // A folder of that name opens but is no profile file.
    if (!in || std::filesystem::is_directory(fileName, ec)) {
        TheRdaProfile() = DefaultRdaProfile();
        return;
    }
    // Reads over the values already held, not over the defaults, so a file that ends early leaves
    // the remaining fields as they were.
    ReadRdaProfile(in, TheRdaProfile());
}

ReplaceResult SaveRdaProfile(const RdaProfile& profile, const std::string& fileName) {
    return ReplaceFileContents(fileName, RdaProfileText(profile));
}
