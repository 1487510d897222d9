/*
 * Holds the table of files to install and the two text rules that go with it: how an installed
 * name becomes its name on the disk, and how the checksum list becomes a map from file name to
 * digest.
 */
#include "setup/core/distribution_files.h"

const std::vector<DistributionFile>& DistributionFiles() {
    static const std::vector<DistributionFile> files = {
        {"FEATEN.DB", 1, FileRole::Data},      {"FINGRED.DB", 18, FileRole::Data},
        {"FCATS.LST", 1, FileRole::Data},      {"FVITS.LST", 1, FileRole::Data},
        {"FDRI.LST", 1, FileRole::Data},       {"libzebaengine.so", 30, FileRole::Program},
        {kProgramFile, 47, FileRole::Program}, {"zeba.hlp", 0, FileRole::Program},
    };
    return files;
}

std::string CompressedName(std::string_view name) {
    std::string compressed(name);
    const std::size_t dot = name.find('.');
    // Counted from the first dot on: libzebaengine.so gives 3 and becomes libzebaengine.so_, while
    // zeba.hlp gives 4 and becomes zeba.hl_.
    const std::size_t extension = dot == std::string_view::npos ? 0 : name.size() - dot;
    if (extension < 4 || compressed.empty())
        compressed += '_';
    else
        compressed.back() = '_';
    return compressed;
}

ChecksumList ParseChecksumList(std::string_view text) {
    ChecksumList list;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        constexpr std::size_t kDigits = 64;
        // Asking for more than 66 characters ensures a name that is not empty and keeps both
        // substr calls in range.
        if (line.size() <= kDigits + 2 || line.substr(kDigits, 2) != "  ")
            continue;
        const std::string_view digest = line.substr(0, kDigits);
        if (digest.find_first_not_of("0123456789abcdef") != std::string_view::npos)
            continue;
        // A name listed twice keeps its later digest.
        list[std::string(line.substr(kDigits + 2))] = std::string(digest);
    }
    return list;
}
