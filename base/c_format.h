#pragma once

#include <string>

// printf formatting into a string of whatever length the result needs. Numbers are written
// in the C locale (a point before the decimals) whatever the process's locale.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
