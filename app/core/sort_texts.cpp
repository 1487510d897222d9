/*
 * Builds the status texts for a sort by putting fixed wording around the name that SortKeyName
 * gives for the key.
 */
#include "app/core/sort_texts.h"

#include "ingredients/core/ingredient_sort.h"

std::string AlreadySortedText(int key) {
    return std::string("Already Sorted by ") + SortKeyName(key);
}

std::string SortingText(int key) {
    return std::string("Sorting Ingredients by ") + SortKeyName(key) + "..........";
}

std::string SortedText(int key) {
    return std::string("Sorted Ingredients by ") + SortKeyName(key);
}
