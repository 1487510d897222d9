#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A floating-point value truncated toward zero into a 16-bit integer that wraps on
// overflow, as the program's 16-bit arithmetic does. NaN and values beyond every integer
// range give 0 rather than undefined behaviour.
int16_t TruncToInt16(double value);

// Sum and difference of two 16-bit integers, wrapping on overflow.
int16_t AddInt16(int16_t a, int16_t b);
int16_t SubInt16(int16_t a, int16_t b);

// C atoi rules (leading white space, optional sign, decimal digits; no digits gives 0),
// wrapping into 16 bits. Never overflows, however many digits follow.
int16_t ParseInt16(std::string_view text);

// The same scan, clamped into int's range instead of wrapped.
int ParseIntClamped(std::string_view text);

// How many characters of text the scan takes (white space, sign, digits); 0 when no digit
// follows, which is where scanf's %d fails.
std::size_t IntegerPrefixLength(std::string_view text);
