#pragma once

#include <string>

// The status bar texts of a sort by a key of the ingredient list, named as SortKeyName of
// ingredients/core names it.
std::string AlreadySortedText(int key); // "Already Sorted by Protein"
std::string SortingText(int key);       // "Sorting Ingredients by Protein.........."
std::string SortedText(int key);        // "Sorted Ingredients by Protein"
