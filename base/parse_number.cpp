/*
 * Turns text into doubles by a number grammar written out here, leaving only the conversion to
 * strtod_l. DecimalPrefix measures how much of a text is a decimal number; ParseNumber converts
 * that much of it, while ReadNumber accepts the text only when the measured length is all of it.
 * Both convert through the one locale object that CLocale keeps.
 */
#include "base/parse_number.h"

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Length of the decimal number at the start of text (sign, digits, point, exponent), or 0.
std::size_t DecimalPrefix(std::string_view text) {
    std::size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    std::size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        ++pos;
        ++digits;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
            ++digits;
        }
    }
    // Digits on either side of the point count together, so "5." and ".5" are numbers, but "." and
    // "-" alone are not.
    if (digits == 0)
        return 0;
    // The exponent is taken only when a digit follows it: "2e+" has length 1 and reads as 2,
    // "2e+3" has length 4.
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exp = pos + 1;
        if (exp < text.size() && (text[exp] == '+' || text[exp] == '-'))
            ++exp;
        if (exp < text.size() && IsDigit(text[exp])) {
            while (exp < text.size() && IsDigit(text[exp]))
                ++exp;
            pos = exp;
        }
    }
    return pos;
}

// The "C" locale, so that a point is the decimal separator whatever the user's locale.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

double ParseNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    text.remove_prefix(start);
    const std::size_t length = DecimalPrefix(text);
    if (length == 0)
        return 0.0;
    // strtod_l needs a terminated string, which a view need not be. The cut also keeps it from
    // reading further than the grammar allows: "0x10" is cut to "0", not read as hexadecimal.
    const std::string number(text.substr(0, length));
    return strtod_l(number.c_str(), nullptr, CLocale());
}

std::optional<double> ReadNumber(std::string_view text, double minimum, double maximum) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // The prefix rule of ParseNumber, but it must take the whole text.
    if (text.empty() || DecimalPrefix(text) != text.size())
        return std::nullopt;
    const std::string number(text);
    const double value = strtod_l(number.c_str(), nullptr, CLocale());
    // A number too large for a double, such as "1e999", converts to infinity and is refused here.
    if (!std::isfinite(value) || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}
