#pragma once

#include <functional>
#include <string>
#include <string_view>

// The find text as the search compares it: only the letters a to z are put in upper case.
std::string FindFolded(std::string_view text);

// Whether a name contains the folded find text, the name folded the same way.
bool NameMatches(std::string_view name, std::string_view foldedText);

// The first row from `start` to count - 1 whose name matches, or -1; no wrap-around.
int FindMatchingRow(const std::function<std::string_view(int)>& nameOfRow, int count, int start,
                    std::string_view foldedText);
