#pragma once

#include <string>
#include <string_view>
#include <vector>

// Longest vitae text a record holds.
inline constexpr std::size_t kVitaeMax = 255;

// One item of a vitae text: a code, one blank, an amount and a comma.
struct VitaeItem {
    std::string code;
    std::string amount; // as typed or written
};

// The items of a vitae text in order. Each comma-separated piece is split at its first
// blank; a piece without a blank is a code with an empty amount.
std::vector<VitaeItem> ReadVitae(std::string_view text);

// The grams of alcohol that a vitae text holds (its item "ALC"), 0 when it has none.
double AlcoholOf(std::string_view text);

// The text of items, each as code, blank, amount and comma.
std::string WriteVitae(const std::vector<VitaeItem>& items);
