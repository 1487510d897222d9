#include "rda/core/rda_profile.h"

#include "app/core/int16_math.h"
#include "app/core/text_lines.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

void SetDescription(RdaProfile& profile, std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), kRdaDescriptionMax);
    text.copy(profile.description, n);
    profile.description[n] = '\0';
}

// One decimal integer after any white space, by the rules of scanf's %d; false when the
// next characters do not start one.
bool ReadInteger(std::istream& in, int16_t& value) {
    std::streambuf* buf = in.rdbuf();
    if (buf == nullptr || !in.good())
        return false;
    const int eof = std::char_traits<char>::eof();
    int c = buf->sgetc();
    while (c != eof && std::isspace(c))
        c = buf->snextc();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = buf->snextc();
    }
    // Kept modulo 65536: only the low 16 bits survive, and no digit count can overflow.
    uint32_t wrapped = 0;
    bool any = false;
    while (c != eof && std::isdigit(c)) {
        wrapped = (wrapped * 10 + static_cast<uint32_t>(c - '0')) & 0xFFFFu;
        any = true;
        c = buf->snextc();
    }
    if (c == eof)
        in.setstate(std::ios::eofbit);
    if (!any)
        return false;
    if (negative)
        wrapped = (0x10000u - wrapped) & 0xFFFFu;
    value = static_cast<int16_t>(static_cast<uint16_t>(wrapped));
    return true;
}

} // namespace

RdaProfile& TheRdaProfile() {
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
    profile.targetKcal = TruncToInt16(profile.fatGrams * 9.0f + profile.carbGrams * 3.75f +
                                      profile.proteinGrams * 4.0f);
    return profile;
}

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
    std::ifstream in(fileName, std::ios::binary);
    // A folder of that name opens but is no profile file.
    if (!in || std::filesystem::is_directory(fileName, ec)) {
        TheRdaProfile() = DefaultRdaProfile();
        return;
    }
    ReadRdaProfile(in, TheRdaProfile());
}

bool SaveRdaProfile(const RdaProfile& profile, const std::string& fileName) {
    return ReplaceFileContents(fileName, RdaProfileText(profile));
}
