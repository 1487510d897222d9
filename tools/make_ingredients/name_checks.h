#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeba::data {

// What a shortened name can lose that a user needs to tell foods apart, counted over all
// names for the generator's summary and checked by the tests.
struct NameFaults {
    std::size_t lookAlikePairs = 0; // two names that read the same
    std::size_t inverted = 0;       // a "w/o" that the cut part said was then added
    std::size_t dangling = 0;       // ending in a word that leads to what was cut ("w/", "&")
    std::size_t midWord = 0;        // cut inside a word ("cholesterol-f")
    std::size_t numbered = 0;       // told apart only by "#2", "#3", ...
    std::size_t lostKind = 0; // without the food it is ("Cheese,nonfat,..." of cottage cheese)
    std::size_t hiddenOpposite = 0; // reads as a shorter form of one it is the opposite of
    std::size_t cutPhrase = 0;      // a "w/" phrase cut before its noun ("w/ whl" of whole milk)
};

// A name as it reads: lower case, without blanks, each short form as its word ("ckd" as
// "cooked"); two names of one key read the same, unless a number ("#2") tells them apart.
std::string LookAlikeKey(std::string_view name);

// Whether a name ends in a word that leads to more ("w/", "&", "or", "from").
bool EndsDangling(std::string_view name);

// Whether a name ends in part of a word of its long description: neither a word of it nor a
// short form.
bool EndsInsideAWord(std::string_view name, std::string_view longDescription);

// Whether a name says "w/o" something that its long description, further on, says was added
// ("without milk, whole milk and butter added").
bool SaysTheOpposite(std::string_view name, std::string_view longDescription);

// Whether a name ends in "#2", "#3", ... that its long description does not have.
bool IsNumbered(std::string_view name, std::string_view longDescription);

// Whether a part of a description says how a food is, not which food it is: its state,
// class, origin or grade ("raw", "cured", "broilers or fryers", "New Zealand", "all types"),
// or its maker ("KELLOGG"). Short forms count as their words ("ckd").
bool SaysNoKind(std::string_view part);

// What food a long description names beyond its first part: the part after it, where that
// names a food ("cottage" of "Cheese, cottage, nonfat, ...", "burrito" of "Fast foods,
// burrito, with beans"); empty where it says no kind or the first part is a maker's.
std::string KindOf(std::string_view longDescription);

// Whether a name lost the kind of food its long description names, which the release's own
// short description (at most 60 characters) keeps: "Cheese,nonfat,uncreamed,dry,lg sm curd"
// of "CHEESE,COTTAGE,NONFAT,...". A kind is kept where one of its words is in the name, as
// it stands, shortened or as the other of singular and plural.
bool LostTheKind(std::string_view name, std::string_view longDescription,
                 std::string_view shortDescription);

// Whether one description says the opposite of the other in a word: "unenriched" against
// "enriched" (a word and itself with "un" or "non" before it), "not", "no" or "without" that
// the other does not have, "single" against "double" or "triple".
bool DescriptionsOppose(std::string_view description, std::string_view other);

// Whether a name reads as another's with words removed, or as the same: its words, as spelled
// out ("enr" as "enriched"), are among the other's in the same order.
bool ReadsAsAShorterForm(std::string_view name, std::string_view otherName);

// Whether a name hides what tells it from another food: it reads as a shorter form of the
// other's name though the descriptions say the opposite in a word ("Cereal,corn grits,white,
// reg,w/ salt" of unenriched grits beside "...,reg,enr,w/ salt").
bool HidesAnOpposite(std::string_view name, std::string_view description,
                     std::string_view otherName, std::string_view otherDescription);

// The pairs (by place) of names of one beginning (the part before the first comma) where the
// first hides an opposite of the second.
std::vector<std::pair<std::size_t, std::size_t>>
HiddenOpposites(const std::vector<std::string>& names,
                const std::vector<std::string>& longDescriptions);

// Whether a part of a name says "w/" or "w/o" something and stops before the end of the
// thing its description names: "w/ whl" of "prepared with whole milk".
bool CutsAPhrase(std::string_view name, std::string_view longDescription);

// One line of the list of renamed foods kept beside the generator: a food whose shipped name
// was changed by the rework of the name rules, with its name before and after.
struct RenamedFood {
    std::string ndb;
    std::string before;
    std::string after;
};

// Reads the list: a line "food number<TAB>before<TAB>after" a food, "#" lines are remarks.
// Throws SourceError naming the file and line for a line without its three fields.
std::vector<RenamedFood> ReadRenamedFoods(const std::string& path);

// The faults of names, given in the order of their long descriptions; a lost kind is
// counted only where the short descriptions are given too.
NameFaults CountNameFaults(const std::vector<std::string>& names,
                           const std::vector<std::string>& longDescriptions,
                           const std::vector<std::string>& shortDescriptions = {});

} // namespace zeba::data
