#pragma once

#include <span>
#include <string_view>
#include <vector>

// The shortenings of the shipped food names, shared by the generator that makes the names and
// by anything that matches words typed by a user against them.
struct NameAbbreviation {
    std::string_view word;      // as the long descriptions write it: "cooked", "ready-to-eat"
    std::string_view shortForm; // as a shortened name writes it: "ckd", "RTE"
    // When the generator resorts to it: 1 joiners and wordy phrases, 2 words of cooking and
    // state, 3 the words of meat cuts; 0 never (a shortening only the release's own short
    // descriptions use, "chs" for cheese).
    int stage;
};

// Every shortening, each stage's in the order the generator applies them (a phrase before
// the words it holds).
std::span<const NameAbbreviation> NameAbbreviations();

// The words a short form stands for, matched without regard to letter case ("CKD" and "ckd"
// are "cooked"); empty for a text that is no short form.
std::vector<std::string_view> FullWordsOf(std::string_view shortForm);

// The short forms of a word or phrase, matched without regard to letter case.
std::vector<std::string_view> ShortFormsOf(std::string_view word);
