#pragma once

#include <cstddef>
#include <istream>
#include <string>

// Reads one line of a text file of either line end (LF or CR LF) and keeps at most maxChars
// characters of it; the rest of an over-long line is skipped, never taken as the next line.
// False only at the end of the input, when there was no line left to read.
bool ReadLimitedLine(std::istream& in, std::string& line, std::size_t maxChars);
