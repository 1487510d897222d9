/*
 * Keeps one fixed table of words and their short forms and answers lookups in both directions from
 * it. The first call in a direction turns the table into a hash map keyed by the lower-cased text;
 * later calls only lower the query and copy out the list found. The maps and the results hold
 * views of the table's string literals, which last as long as the program, so no text is copied or
 * owned. Lookups take no account of the stage, so they also find rows of stage 0.
 */
#include "ingredients/core/name_abbreviations.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

namespace {

// Where the release's own short descriptions (ABBREV.txt) shorten a word, the same short
// form is used, so that one spelling is learnt for both.
constexpr NameAbbreviation kAbbreviations[] = {
    {"without", "w/o", 1},
    {"with", "w/", 1},
    {"and", "&", 1},
    {"ready-to-eat", "RTE", 1},
    {"ready-to-serve", "RTS", 1},
    {"ready-to-drink", "RTD", 1},
    {"ready-to-feed", "RTF", 1},
    {"ready-to-cook", "RTC", 1},
    {"prepared-from-recipe", "recipe", 1},
    {"commercially prepared", "commercial", 1},
    {"all grades", "all grd", 1},
    {"mature seeds", "mature", 1},
    {"Alaska Native", "AK Native", 1},
    {"Infant formula", "Inf formula", 2},
    {"Red and White", "R&W", 2},
    {"Red & White", "R&W", 2},
    {"HEALTHY REQUEST", "HLTHY REQ", 2},
    {"KENTUCKY FRIED CHICKEN", "KFC", 2},
    {"MEAD JOHNSON", "MJ", 2},
    {"ABBOTT NUTRITION", "ABBOTT", 2},
    {"Babyfood", "Baby", 2},
    {"uncooked", "unckd", 2},
    {"cooked", "ckd", 2},
    {"canned", "cnd", 2},
    {"frozen", "frz", 2},
    {"unprepared", "unprep", 2},
    {"prepared", "prep", 2},
    {"reconstituted", "recon", 2},
    {"boiled", "bld", 2},
    {"drained", "drnd", 2},
    {"roasted", "rstd", 2},
    {"braised", "brsd", 2},
    {"broiled", "brld", 2},
    {"simmered", "smrd", 2},
    {"stewed", "stwd", 2},
    {"unheated", "unhtd", 2},
    {"heated", "htd", 2},
    {"concentrate", "conc", 2},
    {"condensed", "cond", 2},
    {"vegetables", "veg", 2},
    {"vegetable", "veg", 2},
    {"regular", "reg", 2},
    {"unenriched", "unenr", 2},
    {"enriched", "enr", 2},
    {"chocolate", "choc", 2},
    {"Chocolate", "Choc", 2},
    {"beverage", "bev", 2},
    {"including", "incl", 2},
    {"includes", "incl", 2},
    {"boneless", "bnless", 2},
    {"unsweetened", "unswtnd", 2},
    {"sweetened", "swtnd", 2},
    {"dehydrated", "dehyd", 2},
    {"commercial", "comm", 2},
    {"industrial", "indust", 2},
    {"imported", "imp", 2},
    {"domestic", "dom", 2},
    {"Australian", "Aus", 2},
    {"New Zealand", "NZ", 2},
    {"hydrogenated", "hydr", 2},
    {"pasteurized process", "past proc", 2},
    {"partially", "part", 2},
    {"reduced", "red", 2},
    {"Reduced", "Red", 2},
    {"sodium", "Na", 2},
    {"calorie", "cal", 2},
    {"protein", "prot", 2},
    {"vitamin", "vit", 2},
    {"added", "add", 2},
    {"instant", "inst", 2},
    {"Instant", "Inst", 2},
    {"original", "orig", 2},
    {"by-products", "by-prods", 2},
    {"products", "prods", 2},
    {"dressing", "drsng", 2},
    {"Dressing", "Drsng", 2},
    {"variety", "var", 2},
    {"formerly", "was", 2},
    {"moist heat", "moist", 2},
    {"equal volume", "eq vol", 2},
    {"volume", "vol", 2},
    {"ascorbic acid", "vit C", 2},
    {"solids & liquids", "solids & liq", 2},
    {"Fast foods", "Fast food", 2},
    {"Cereals", "Cereal", 2},
    {"Beverages", "Bev", 2},
    {"Snacks", "Snack", 2},
    {"Candies", "Candy", 2},
    {"Restaurant", "Rest.", 2},
    {"medium", "med", 2},
    {"large", "lg", 2},
    {"small", "sm", 2},
    {"whole", "whl", 2},
    {"fresh", "frsh", 2},
    {"powder", "pwd", 2},
    {"flavored", "flav", 2},
    {"chicken", "chkn", 2},
    {"sirloin", "sirln", 3},
    {"tenderloin", "tndrln", 3},
    {"shoulder", "shldr", 3},
    {"bottom", "btm", 3},
    {"center", "ctr", 3},
    {"round", "rnd", 3},
    {"brisket", "brskt", 3},
    {"retail cuts", "rtl cuts", 3},
    {"select", "sel", 3},
    {"meat & skin", "meat+skin", 3},
    // The release's short descriptions only.
    {"cheese", "chs", 0},
    {"sauce", "sau", 0},
    {"cereal", "crl", 0},
    {"cream", "crm", 0},
    {"water", "H2O", 0},
    {"lean", "ln", 0},
    {"skin", "skn", 0},
    {"choice", "choic", 0},
    {"grades", "grds", 0},
    {"retail", "rtl", 0},
    {"breakfast", "brkfst", 0},
    {"sandwich", "sndwch", 0},
    {"peanut", "pnut", 0},
    {"butter", "btr", 0},
    {"margarine", "marg", 0},
    {"spread", "sprd", 0},
    {"junior", "jr", 0},
    {"strained", "str", 0},
    {"toddler", "todd", 0},
    {"fortified", "fort", 0},
    {"sweet", "swt", 0},
    {"mixed", "mxd", 0},
    {"species", "sp", 0},
    {"bottled", "btld", 0},
    {"solids", "sol", 0},
    {"liquids", "liq", 0},
    {"short", "shrt", 0},
    {"low", "lo", 0},
    {"powder", "pdr", 0},
    {"chicken", "chick", 0},
    {"imitation", "imitn", 0},
    {"nonfat milk solids", "NFMS", 0},
    {"without", "wo/", 0},
};

// Works byte by byte and keeps the length. The cast to unsigned char is needed because
// std::tolower is undefined for negative values, which a plain char above 127 can have.
std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

using Lookup = std::unordered_map<std::string, std::vector<std::string_view>>;

// Each text's counterparts in the dictionary's order, once each without regard to case: the
// name generator asks for every word of every name.
Lookup MakeLookup(std::string_view NameAbbreviation::*key,
                  std::string_view NameAbbreviation::*value) {
    // The two member pointers pick the direction, so one loop serves both maps. Keyed by short
    // form, "veg" collects "vegetables" and "vegetable"; keyed by word, "powder" collects "pwd"
    // and then "pdr".
    Lookup lookup;
    for (const NameAbbreviation& a : kAbbreviations) {
        // The first row with a key creates its empty list here. The reference stays good for the
        // rest of the pass, as nothing else is inserted into the map before the next row.
        std::vector<std::string_view>& found = lookup[Lowered(a.*key)];
        const std::string lower = Lowered(a.*value);
        // Rows that differ only in case share a key and would repeat a value. For "choc" the row
        // "chocolate" comes first and is kept, and "Chocolate" is dropped, so the spelling
        // returned is that of the earlier row.
        if (std::none_of(found.begin(), found.end(),
                         [&](std::string_view known) { return Lowered(known) == lower; }))
            found.push_back(a.*value);
    }
    return lookup;
}

// Matches the whole text after lowering it as the keys were lowered; nothing is trimmed or split,
// so "ckd," with its comma finds nothing.
std::vector<std::string_view> Find(const Lookup& lookup, std::string_view text) {
    const auto found = lookup.find(Lowered(text));
    // The list is returned by value, so a caller may sort or change it without touching the shared
    // map. An unknown text gives an empty list, not an error.
    return found == lookup.end() ? std::vector<std::string_view>{} : found->second;
}

} // namespace

// The span covers the whole table, stage 0 included, so a caller that shortens names has to look
// at the stage itself.
std::span<const NameAbbreviation> NameAbbreviations() {
    return kAbbreviations;
}

// The map is built at the first call, and the language makes that initialisation happen once even
// with several threads. One text can be a key in both directions: "commercial" is the short form
// of "commercially prepared" here, while ShortFormsOf gives "comm" for it.
std::vector<std::string_view> FullWordsOf(std::string_view shortForm) {
    static const Lookup words = MakeLookup(&NameAbbreviation::shortForm, &NameAbbreviation::word);
    return Find(words, shortForm);
}

// Can give several forms in table order: "without" gives "w/o" and then "wo/", the second from a
// stage 0 row.
std::vector<std::string_view> ShortFormsOf(std::string_view word) {
    static const Lookup forms = MakeLookup(&NameAbbreviation::word, &NameAbbreviation::shortForm);
    return Find(forms, word);
}
