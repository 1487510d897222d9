#pragma once

#include <string_view>

// The number at the start of a text, by C atof rules: leading white space is skipped and
// the longest prefix that forms a decimal floating-point number is converted; anything
// else gives 0. Never fails, and does not depend on the process's locale.
double ParseNumber(std::string_view text);
