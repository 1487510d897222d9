#include "ingredients/core/ingredient_find.h"

#include "base/text_fields.h"

#include <algorithm>

std::string FindFolded(std::string_view text) {
    return ToUpperAscii(text);
}

namespace {

char FoldChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool NameMatches(std::string_view name, std::string_view foldedText) {
    // Searching without a folded copy of every name keeps a pass over a large grid cheap.
    const auto found = std::search(name.begin(), name.end(), foldedText.begin(), foldedText.end(),
                                   [](char n, char t) { return FoldChar(n) == t; });
    return found != name.end() || foldedText.empty();
}
