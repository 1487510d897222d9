#pragma once

#include <cfloat>
#include <optional>
#include <string_view>

// The number at the start of a text, by C atof rules: leading white space is skipped and
// the longest prefix that forms a decimal floating-point number is converted; anything
// else gives 0. Never fails, and does not depend on the process's locale.
double ParseNumber(std::string_view text);

// A number typed or read as a whole text: blanks around it, at most one sign, decimal digits
// with an optional point and exponent. Nothing for any other text ("+-5", "1,5", "inf",
// "nan", "0x10"), for a value beyond a double and for one outside [minimum, maximum]. A
// negative zero keeps its sign.
std::optional<double> ReadNumber(std::string_view text, double minimum = -DBL_MAX,
                                 double maximum = DBL_MAX);
