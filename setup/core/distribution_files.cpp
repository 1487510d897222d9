#include "setup/core/distribution_files.h"

const std::vector<DistributionFile>& DistributionFiles() {
    static const std::vector<DistributionFile> files = {
        {"FEATEN.DB", 1, FileRole::Data},
        {"FINGRED.DB", 18, FileRole::Data},
        {"FCATS.LST", 1, FileRole::Data},
        {"FVITS.LST", 1, FileRole::Data},
        {"libzebaengine.so", 30, FileRole::Program},
        {kProgramFile, 48, FileRole::Program},
        {"zeba.hlp", 0, FileRole::Program},
    };
    return files;
}

std::string CompressedName(std::string_view name) {
    std::string compressed(name);
    const std::size_t dot = name.find('.');
    const std::size_t extension = dot == std::string_view::npos ? 0 : name.size() - dot;
    if (extension < 4 || compressed.empty())
        compressed += '_';
    else
        compressed.back() = '_';
    return compressed;
}
