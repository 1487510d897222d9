#pragma once

#include <string>

// The names of the ingredient list's sort keys, 0 "Name" to 4 "Cost per Kc"; empty for any
// other key.
std::string SortKeyName(int key);

// The status bar texts of a sort by that key.
std::string AlreadySortedText(int key); // "Already Sorted by Protein"
std::string SortingText(int key);       // "Sorting Ingredients by Protein.........."
std::string SortedText(int key);        // "Sorted Ingredients by Protein"
