#pragma once

#include <cstddef>
#include <istream>
#include <string>

// Reads one line of a text file of either line end (LF or CR LF) and keeps at most maxChars
// characters of it; the rest of an over-long line is skipped, never taken as the next line.
// False only at the end of the input, when there was no line left to read.
bool ReadLimitedLine(std::istream& in, std::string& line, std::size_t maxChars);

// Writes text to fileName so that the file is either replaced completely or left as it was:
// the text goes to a temporary file beside it, which then takes its name. A file marked
// read-only is left alone. False on failure.
bool ReplaceFileContents(const std::string& fileName, const std::string& text);
