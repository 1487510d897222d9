#pragma once

#include <string>

// printf formatting into a string of whatever length the result needs.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
