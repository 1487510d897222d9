#pragma once

#include <string>
#include <vector>

namespace zeba::data {

constexpr std::size_t kNameMax = 40;

// A food's USDA long description shortened in stages, each applied only when the previous
// one left it longer than 40 characters: (1) wordy phrases ("separable lean and fat" to
// "lean & fat", "with" to "w/"), (2) common abbreviations of cooking and state ("cooked" to
// "ckd"), (3) the defaults and long words of meat cuts ("lean & fat" dropped, "sirloin" to
// "sirln"), (4) no blank after commas, (5) remarks in parentheses opened into parts of their
// own. It may still be too long.
std::string AbbreviateName(const std::string& longDescription);

// The names of all foods, in the order given, each at most 40 characters and unique without
// regard to case. A name still too long after AbbreviateName loses whole comma-separated
// parts, first the one most shared by the foods whose names begin as its does (so what tells
// it from them stays), gets back what the drops left room for, and is then cut after a word
// (a maker's long product line first, down to the maker's name); foods whose names came out
// equal try again keeping the parts that differ between them. Names that begin alike (the part
// before the first comma) have that beginning shortened alike, by as many stages of rules as
// the one of them that needed the most. Where two names still meet, the later
// ones end in "#2", "#3", ... in place of their last characters.
// A maker's product line whose last word is a food other foods of its USDA group (`groups`,
// one a food, or none) begin with goes after that food ("Cookies, ARCHWAY Home Style, ...").
std::vector<std::string> MakeFoodNames(const std::vector<std::string>& longDescriptions,
                                       const std::vector<std::string>& groups = {});

} // namespace zeba::data
