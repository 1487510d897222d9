#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The category list "FCats.lst" holds lines "code,desc1,desc2,desc3,desc4,desc5"; the vitamin
// list "FVits.lst" holds lines "code,description,unit". Neither has a header or comments.

inline constexpr const char* kCategoryListFile = "FCats.lst";
inline constexpr const char* kVitaeListFile = "FVits.lst";

// Longest part of a line that each reader takes.
inline constexpr std::size_t kShortListLine = 48;
inline constexpr std::size_t kLongListLine = 99;

// The lines of a list, each cut to maxChars characters, LF or CR LF line ends.
std::vector<std::string> ReadListLines(std::istream& in, std::size_t maxChars);

// A code line has a comma within its first eight characters, so its code (the text before
// the first comma) has at most seven.
bool IsCodeLine(std::string_view line);

// The code of a code line.
std::string_view CodeOfLine(std::string_view line);

// Codes of the category lines (lines read up to 99 characters), in file order: the details
// dialog's category list.
std::vector<std::string> ReadCategoryCodes(std::istream& in);

// Portion descriptions of the first category line whose code equals category exactly, with
// regard to case (lines read up to 48 characters): the comma-separated pieces after the code,
// empty pieces skipped, at most five. None when no line has that code. Both the details
// dialog's portion descriptions and the new-entry dialog's portion captions come from here.
std::optional<std::vector<std::string>> ReadPortionDescriptions(std::istream& in,
                                                                std::string_view category);

// Vitamin codes for the details dialog (lines read up to 99 characters): the text before the
// first comma of every line where that text is not blank.
std::vector<std::string> ReadVitaeCodes(std::istream& in);

// The same readers on a file; a file that cannot be opened reads as empty.
std::vector<std::string> ReadCategoryCodesFile(const std::string& fileName);
std::optional<std::vector<std::string>> ReadPortionDescriptionsFile(const std::string& fileName,
                                                                    std::string_view category);
std::vector<std::string> ReadVitaeCodesFile(const std::string& fileName);

// The text of a list: every line followed by CR LF.
std::string CodeListText(const std::vector<std::string>& lines);

// Replaces the file with the lines, whole or not at all. False when it could not be written.
bool WriteCodeListFile(const std::string& fileName, const std::vector<std::string>& lines);
