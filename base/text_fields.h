#pragma once

#include <string>
#include <string_view>
#include <vector>

// The pieces of a text split at each comma, empty pieces skipped: two commas in a row, or a
// comma at the start or end, give no piece.
std::vector<std::string> SplitAtCommas(std::string_view text);

// The text before the first comma, or the whole text when it has none.
std::string_view TextBeforeFirstComma(std::string_view text);

// True when the text is empty or holds only blanks.
bool IsBlank(std::string_view text);

// Upper case of the ASCII letters; other bytes are kept.
std::string ToUpperAscii(std::string_view text);

// Equality without regard to the case of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Copies text into a fixed buffer of N bytes, cut to N - 1 characters and terminated.
template <std::size_t N>
void CopyToField(char (&field)[N], std::string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, n);
    field[n] = '\0';
}

// The text of a fixed buffer, up to its terminator or its end.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return std::string_view(field, n);
}
