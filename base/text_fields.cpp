/*
 * Small helpers that split, test and compare text byte by byte, without using the locale.
 * EqualsNoCase builds on ToUpperAscii, so both treat the same letters as having a case.
 */
#include "base/text_fields.h"

#include <algorithm>
#include <cctype>

std::vector<std::string> SplitAtCommas(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Each round handles the piece from start up to the next comma or the end: "a,,b" gives "a",
    // skips the empty piece at 2 and gives "b". After the last piece start is size + 1, which ends
    // the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string_view TextBeforeFirstComma(std::string_view text) {
    return text.substr(0, text.find(','));
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}
