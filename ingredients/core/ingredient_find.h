#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// The find text as the search compares it: only the letters a to z are put in upper case.
std::string FindFolded(std::string_view text);

// Whether a name contains the folded find text, the name folded the same way.
bool NameMatches(std::string_view name, std::string_view foldedText);

// The first row from `start` to count - 1 whose name (nameOfRow(row)) matches, or -1; no
// wrap-around.
template <typename NameOfRow>
int FindMatchingRow(const NameOfRow& nameOfRow, int count, int start, std::string_view foldedText) {
    for (int row = std::max(start, 0); row < count; ++row) {
        if (NameMatches(nameOfRow(row), foldedText))
            return row;
    }
    return -1;
}
