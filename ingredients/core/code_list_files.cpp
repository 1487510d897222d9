/*
 * Reads and writes the code lists as plain comma-separated lines. Each reader works on a stream
 * and has a wrapper that opens the file, and all of them get their lines from ReadListLines,
 * differing in the length they take and the lines they keep. Writing builds the whole text first
 * and then replaces the file in one call.
 */
#include "ingredients/core/code_list_files.h"

#include "base/replace_file.h"
#include "base/text_fields.h"
#include "base/text_lines.h"

#include <fstream>

std::vector<std::string> ReadListLines(std::istream& in, std::size_t maxChars) {
    std::vector<std::string> lines;
    std::string line;
    while (ReadLimitedLine(in, line, maxChars))
        lines.push_back(line);
    return lines;
}

// A comma at index 0 passes too, so callers must expect a blank code.
bool IsCodeLine(std::string_view line) {
    const std::size_t comma = line.find(',');
    return comma != std::string_view::npos && comma < 8;
}

std::string_view CodeOfLine(std::string_view line) {
    return TextBeforeFirstComma(line);
}

std::vector<std::string> ReadCategoryCodes(std::istream& in) {
    std::vector<std::string> codes;
    for (const std::string& line : ReadListLines(in, kLongListLine)) {
        if (IsCodeLine(line))
            codes.emplace_back(CodeOfLine(line));
    }
    return codes;
}

std::optional<std::vector<std::string>> ReadPortionDescriptions(std::istream& in,
                                                                std::string_view category) {
    for (const std::string& line : ReadListLines(in, kShortListLine)) {
        if (!IsCodeLine(line) || CodeOfLine(line) != category)
            continue;
        std::vector<std::string> descriptions =
            SplitAtCommas(std::string_view(line).substr(line.find(',') + 1));
        if (descriptions.size() > 5)
            descriptions.resize(5);
        // The first matching line ends the search, even if a later line repeats the code.
        return descriptions;
    }
    return std::nullopt;
}

std::vector<std::string> ReadVitaeCodes(std::istream& in) {
    std::vector<std::string> codes;
    for (const std::string& line : ReadListLines(in, kLongListLine)) {
        // IsCodeLine is not asked here, so a code longer than seven characters is returned as
        // well.
        const std::string_view code = TextBeforeFirstComma(line);
        if (!IsBlank(code))
            codes.emplace_back(code);
    }
    return codes;
}

std::vector<std::string> ReadCategoryCodesFile(const std::string& fileName) {
    // Binary mode hands the line reader the file's own line ends, with no translation by the
    // runtime.
    std::ifstream in(fileName, std::ios::binary);
    return in ? ReadCategoryCodes(in) : std::vector<std::string>();
}

std::optional<std::vector<std::string>> ReadPortionDescriptionsFile(const std::string& fileName,
                                                                    std::string_view category) {
    std::ifstream in(fileName, std::ios::binary);
    // The caller gets the same result for an unopened file as for a category that is not listed.
    if (!in)
        return std::nullopt;
    return ReadPortionDescriptions(in, category);
}

std::vector<std::string> ReadVitaeCodesFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return in ? ReadVitaeCodes(in) : std::vector<std::string>();
}

// The last line gets its CR LF too; an empty list gives an empty text, so writing it empties the
// file.
std::string CodeListText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

bool WriteCodeListFile(const std::string& fileName, const std::vector<std::string>& lines) {
    return ReplaceFileContents(fileName, CodeListText(lines)).ok;
}
