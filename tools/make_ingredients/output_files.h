#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace zeba::data {

// An output file that could not be written; nothing half-made is left under its name.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a file is made before it is renamed into place: beside it, so that the rename is
// atomic, and with its extension kept ("FINGRED.DB" is made as "FINGRED.new.DB").
std::filesystem::path TemporaryPathFor(const std::filesystem::path& final);

// Moves a finished temporary file onto its final name, replacing an older one.
void MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& final);

// Writes a text file of lines, each ended by CR LF, through a temporary file.
void WriteListFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

} // namespace zeba::data
