#include "app/core/sort_texts.h"

#include <array>

namespace {

constexpr std::array<const char*, 5> kSortNames = {"Name", "Protein", "Carbohydrate", "Fat",
                                                   "Cost per Kc"};

} // namespace

std::string SortKeyName(int key) {
    return key >= 0 && key < int(kSortNames.size()) ? kSortNames[key] : "";
}

std::string AlreadySortedText(int key) {
    return "Already Sorted by " + SortKeyName(key);
}

std::string SortingText(int key) {
    return "Sorting Ingredients by " + SortKeyName(key) + "..........";
}

std::string SortedText(int key) {
    return "Sorted Ingredients by " + SortKeyName(key);
}
