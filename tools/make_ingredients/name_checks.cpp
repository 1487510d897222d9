/*
 * Judges shortened food names against the descriptions they came from and counts the ways in which
 * they mislead. Texts are cut into lower-case words, and short forms are spelled out through the
 * abbreviation tables, so that a name and a description can be compared word by word. Some checks
 * look at one name with its own description; others look at two foods, where the shorter name
 * could be read as the other food. CountNameFaults runs them over parallel lists, and a reader for
 * the list of former names lets a caller count before and after. Nothing is kept between calls but
 * constant word sets.
 */
#include "tools/make_ingredients/name_checks.h"

#include "ingredients/core/name_abbreviations.h"
#include "tools/make_ingredients/usda_source.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace zeba::data {

namespace {

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative char values other than EOF.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Hyphens and slashes are no gaps, so "low-fat" and "w/o" stay single words, as the word sets
// below expect.
bool IsGap(char c) {
    return c == ' ' || c == ',' || c == ';' || c == '(' || c == ')';
}

// The words of a text in lower case, as the blanks, commas, semicolons and parentheses
// separate them.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (IsGap(c)) {
            // Two gaps in a row, as in ", ", must not give an empty word.
            if (!word.empty()) {
                words.push_back(Lower(word));
            }
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no gap after it, so the loop has not stored it yet.
    if (!word.empty()) {
        words.push_back(Lower(word));
    }
    return words;
}

// Takes off a closing "#" with digits: "Milk #2" becomes "Milk ", whose blank Words ignores. A "#"
// that ends the name, or has anything but digits after it, is left alone. The result is a view
// into the caller's text.
std::string_view WithoutNumber(std::string_view name) {
    const std::size_t mark = name.rfind('#');
    if (mark == std::string_view::npos || mark + 1 == name.size() ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark) + 1, name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return name;
    }
    return name.substr(0, mark);
}

// Words that say how a food is, not which: states, classes, grades and origins. A word ending
// in "ed" ("cured", "mashed") is one too.
bool IsNoKindWord(const std::string& word) {
    static const std::set<std::string> words = {
        "raw", "fresh", "dry", "sweet", "white", "yellow", "red", "green", "brown", "black",
        "plain", "regular", "natural", "instant", "whole", "ground", "frozen", "concentrate",
        "powder", "liquid", "fluid", "all", "classes", "types", "varieties", "grades", "broilers",
        "fryers", "fryer", "roasters", "fryer-roasters", "young", "hen", "tom", "or", "and", "&",
        "of", "domestic", "imported", "australian", "new", "zealand", "commercial", "industrial",
        "homemade", "home-prepared", "mature", "immature", "seeds", "low", "fat", "nonfat",
        "lowfat", "low-fat", "fat-free", "free", "light", "dark", "calorie", "sodium", "sugar",
        "reduced", "full-fat", "standard-type", "type", "common", "mixed", "pasteurized", "process",
        "protein-fortified", "uncooked", "bottled", "pre-cooked", "freeze-dried", "dry mix", "mix",
        "composite", "trimmed", "retail", "cuts", "variety", "meats", "by-products", "large",
        "small", "medium", "soft", "hard", "crude", "formulated", "imitation", "original", "tap",
        "distilled", "ready-to-eat", "ready-to-drink", "ready-to-serve", "breakfast", "rtl",
        "range", "entree",
        // A beef cut's primal is where it was cut; the cut itself ("porterhouse steak") says
        // which it is.
        "chuck", "short", "loin", "rib", "plate", "flank", "shank", "sirloin", "bottom", "top"};
    // The length limit keeps four-letter words such as "seed" from passing as states by their
    // ending.
    if (words.contains(word) || (word.size() > 4 && word.ends_with("ed"))) {
        return true;
    }
    // "dried-frozen", "reduced-calorie": of such words only.
    if (const std::size_t hyphen = word.find('-');
        hyphen != std::string::npos && hyphen > 0 && hyphen + 1 < word.size()) {
        // Only the first hyphen is split here; the call on the rest splits the others. Both sides
        // must pass, so one word that does tell the kind makes the whole word tell it.
        return IsNoKindWord(word.substr(0, hyphen)) && IsNoKindWord(word.substr(hyphen + 1));
    }
    // A short form passes when one of its full forms is a single word that would pass itself. Full
    // forms of several words are not considered.
    const std::vector<std::string_view> full = FullWordsOf(word);
    return std::any_of(full.begin(), full.end(), [](std::string_view f) {
        const std::string lower = Lower(f);
        return lower.find(' ') == std::string::npos &&
               (words.contains(lower) || (lower.size() > 4 && lower.ends_with("ed")));
    });
}

// The release writes makers' names in upper case ("KELLOGG", "MEAD JOHNSON").
bool IsUpperCaseWord(std::string_view word) {
    // Needs one capital and no small letter. Digits and signs do not matter, so "M&M'S" passes,
    // while "100%" has no capital and does not.
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return std::isupper(static_cast<unsigned char>(c)); }) &&
           std::none_of(word.begin(), word.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// Drops everything in parentheses, nested ones too: "Milk (skim), dry" gives "Milk , dry". An
// opening one that is never closed drops the rest of the text; a closing one without a partner is
// kept.
std::string WithoutRemarks(std::string_view text) {
    std::string out;
    int depth = 0;
    for (char c : text) {
        depth += c == '(' ? 1 : 0;
        if (depth == 0) {
            out += c;
        }
        // Lowered only after the test above, so that the closing parenthesis itself is dropped as
        // well.
        depth -= c == ')' && depth > 0 ? 1 : 0;
    }
    return out;
}

// The forms of a word a name may hold it in: itself, its short forms, singular and plural.
std::vector<std::string> FormsOf(const std::string& word) {
    // Made by spelling alone, so some forms are no words: "cookies" also gives "cooki". The word
    // must be in lower case, as the forms are compared with lower-case words.
    std::vector<std::string> forms = {word, word + "s", word + "es"};
    if (word.ends_with('s')) {
        forms.push_back(word.substr(0, word.size() - 1));
    }
    if (word.ends_with("es")) {
        forms.push_back(word.substr(0, word.size() - 2));
    }
    for (std::string_view form : ShortFormsOf(word)) {
        forms.push_back(Lower(form));
    }
    return forms;
}

// Whether a word of a short description is a word of the long one, as the release shortens
// them: the same, its beginning ("MAYO"), or its letters in order ("UNCRMD").
bool ShortensTo(const std::string& word, const std::string& shortWord) {
    if (shortWord.empty() || word.empty() || shortWord.front() != word.front()) {
        return false;
    }
    // With one or two letters, the test by letters in order would fit far too many words, so these
    // must be equal.
    if (shortWord.size() < 3) {
        return shortWord == word;
    }
    // Counts the letters of the short word found so far. For "uncreamed" and "uncrmd" it takes u,
    // n, c, r, passes over "ea", takes m, passes over "e" and takes d: 6 of 6. The bound check
    // stops the reading once all are found.
    std::size_t at = 0;
    for (char c : word) {
        at += at < shortWord.size() && shortWord[at] == c ? 1 : 0;
    }
    return at == shortWord.size();
}

} // namespace

// Tells whether a part of a description leaves open which food it is. An empty part, or one that
// is only a remark in parentheses, does. Otherwise a maker's name or a leading word such as "with"
// decides alone; failing these, each of its words must be a no-kind word.
bool SaysNoKind(std::string_view part) {
    const std::vector<std::string> words = Words(WithoutRemarks(part));
    if (words.empty()) {
        return true;
    }
    // Taken from the part itself, because Words has already lost the capitals that mark a maker's
    // name.
    const std::string first(part.substr(
        part.find_first_not_of(' ') == std::string_view::npos ? 0 : part.find_first_not_of(' ')));
    if (IsUpperCaseWord(first.substr(0, first.find(' ')))) {
        return true;
    }
    // "with salt", "made from dried potatoes", "prepared from recipe": how it is made.
    static const std::set<std::string> leading = {"with", "without",  "w/",   "w/o",
                                                  "made", "prepared", "prep", "from",
                                                  "in",   "no",       "not",  "ready-to-bake"};
    return leading.contains(words.front()) || std::all_of(words.begin(), words.end(), IsNoKindWord);
}

// Gives the second part of a description when it tells the kind, else an empty text. Of "Soup,
// tomato, dry" only "tomato" is tested; later parts are never tried. Remarks go first, so that a
// comma inside parentheses does not split the text.
std::string KindOf(std::string_view longDescription) {
    const std::string text = WithoutRemarks(longDescription);
    const std::size_t comma = text.find_first_of(",;");
    if (comma == std::string::npos) {
        return {};
    }
    const std::vector<std::string> lead = Words(std::string_view(text).substr(0, comma));
    const std::string leadText(text.substr(0, comma));
    const std::size_t start = leadText.find_first_not_of(' ');
    // A description that begins with a maker's name has no kind by this rule. If the beginning is
    // one word, the find gives npos and the count comes out too large, which substr cuts at the
    // end of the text.
    if (lead.empty() || start == std::string::npos ||
        IsUpperCaseWord(leadText.substr(start, leadText.find(' ', start) - start))) {
        return {};
    }
    const std::size_t end = text.find_first_of(",;", comma + 1);
    // The count leaves out both separators: in "Soup, tomato, dry" they stand at 4 and 12, so 7
    // characters are taken, " tomato", and the blanks are trimmed next.
    std::string part = text.substr(comma + 1, end == std::string::npos ? end : end - comma - 1);
    while (!part.empty() && part.front() == ' ') {
        part.erase(0, 1);
    }
    while (!part.empty() && part.back() == ' ') {
        part.pop_back();
    }
    return SaysNoKind(part) ? std::string() : part;
}

// True when the release's own short description keeps some word of the kind and the name keeps
// none. If the short description drops the kind as well, the name is not blamed. One kept word is
// enough, in any of its forms.
bool LostTheKind(std::string_view name, std::string_view longDescription,
                 std::string_view shortDescription) {
    const std::string kind = KindOf(longDescription);
    if (kind.empty()) {
        return false;
    }
    const std::vector<std::string> named = Words(name);
    const std::vector<std::string> shortWords = Words(shortDescription);
    static const std::set<std::string> joiners = {"and", "&", "or", "with", "w/", "of", "in"};
    bool kept = false;
    bool inShort = false;
    // The name's words spelled out, also each piece of a word with hyphens ("whl-wheat").
    std::set<std::string> spelled;
    for (const std::string& word : named) {
        std::string out;
        // Without a further hyphen, min turns npos into the word's length, and the next start lies
        // past it and ends the loop. For "whl-wheat" the pieces end at 3 and 9, and start becomes
        // 10.
        for (std::size_t start = 0; start <= word.size();) {
            const std::size_t end = std::min(word.find('-', start), word.size());
            const std::string piece = word.substr(start, end - start);
            const std::vector<std::string_view> full = FullWordsOf(piece);
            out += (start == 0 ? "" : "-") + (full.empty() ? piece : Lower(full.front()));
            start = end + 1;
        }
        // Both spellings go in, since a form of the kind may match the name as written or as
        // spelled out.
        spelled.insert(word);
        spelled.insert(out);
    }
    for (const std::string& word : Words(kind)) {
        // A joiner shared by chance, such as "and", would otherwise count as a word of the kind
        // that was kept.
        if (joiners.contains(word)) {
            continue;
        }
        for (const std::string& form : FormsOf(word)) {
            kept = kept || spelled.contains(form);
        }
        inShort = inShort || std::any_of(shortWords.begin(), shortWords.end(),
                                         [&](const std::string& s) { return ShortensTo(word, s); });
    }
    return inShort && !kept;
}

// Two names with the same key look alike to a reader: case, gaps and the choice between short and
// full form are gone, but the order of words counts. A number such as "#2" is not taken off first
// and stays in the key.
std::string LookAlikeKey(std::string_view name) {
    std::string key;
    for (const std::string& word : Words(name)) {
        const std::vector<std::string_view> full = FullWordsOf(word);
        std::string spelled = full.empty() ? word : Lower(full.front());
        spelled.erase(std::remove(spelled.begin(), spelled.end(), ' '), spelled.end());
        key += spelled;
    }
    return key;
}

// The number is taken off first, so "Beans w/ #2" counts as ending in "w/".
bool EndsDangling(std::string_view name) {
    static const std::set<std::string> joiners = {"w/",   "&",   "and",  "or", "of",  "in",
                                                  "to",   "for", "from", "by", "as",  "-",
                                                  "with", "the", "on",   "at", "made"};
    const std::vector<std::string> words = Words(WithoutNumber(name));
    return !words.empty() && joiners.contains(words.back());
}

// True when the name's last word is only the beginning of a word in the description. Words that
// are whole or known short forms are ruled out first; a last word that begins no word of the
// description does not count either.
bool EndsInsideAWord(std::string_view name, std::string_view longDescription) {
    const std::vector<std::string> words = Words(WithoutNumber(name));
    if (words.empty()) {
        return false;
    }
    const std::string& last = words.back();
    // Of "home-prep" the "prep" is a short form, of "vit C" both words.
    const std::string piece = last.substr(last.rfind('-') + 1);
    const std::vector<std::string> own = Words(longDescription);
    // The last test looks up the final two words together, because a short form may itself consist
    // of two words.
    if (std::find(own.begin(), own.end(), last) != own.end() || !FullWordsOf(piece).empty() ||
        (words.size() > 1 && !FullWordsOf(words[words.size() - 2] + " " + last).empty())) {
        return false;
    }
    return std::any_of(own.begin(), own.end(),
                       [&](const std::string& word) { return word.starts_with(last); });
}

// Finds names that say a food lacks what its description goes on to say it has. For "Peas, without
// salt, salt added" the name "Peas, w/o salt" is such a case: the description says "salt" again
// after "without salt", and the name does not.
bool SaysTheOpposite(std::string_view name, std::string_view longDescription) {
    const std::vector<std::string> words = Words(name);
    const std::vector<std::string> own = Words(longDescription);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "w/o" && words[i] != "without") {
            continue;
        }
        const std::string& what = words[i + 1];
        const std::string without[] = {"without", what};
        const auto found =
            std::search(own.begin(), own.end(), std::begin(without), std::end(without));
        // Steps from "without" to the word after it, so that the search below starts behind that
        // first mention. When nothing was found, the end must stay as it is.
        const auto at = found == own.end() ? found : found + 1;
        // The word is said again after the "without", and the name does not say it again.
        const bool saidAgain = at != own.end() && std::find(at + 1, own.end(), what) != own.end();
        const bool nameSaysIt = std::find(words.begin() + static_cast<std::ptrdiff_t>(i) + 2,
                                          words.end(), what) != words.end();
        if (saidAgain && !nameSaysIt) {
            return true;
        }
    }
    return false;
}

// If the description has a "#" of its own, the name's number may come from there, so it is not
// counted as one added to tell equal names apart.
bool IsNumbered(std::string_view name, std::string_view longDescription) {
    return WithoutNumber(name).size() != name.size() &&
           longDescription.find('#') == std::string_view::npos;
}

namespace {

// A name's words as spelled out, so that "enr" and "enriched" are one word; a short form of
// several words gives each ("vit C" of "ascorbic acid" stays two).
std::vector<std::string> SpelledWords(std::string_view name) {
    // Unlike LookAlikeKey this keeps the words apart, so that callers can compare them one by one
    // and in order. Where a word has several full forms, the first is used.
    std::vector<std::string> spelled;
    for (const std::string& word : Words(WithoutNumber(name))) {
        const std::vector<std::string_view> full = FullWordsOf(word);
        for (const std::string& piece : Words(full.empty() ? word : Lower(full.front()))) {
            spelled.push_back(piece);
        }
    }
    return spelled;
}

// A name's parts, as a comma or semicolon ends them.
std::vector<std::string> Parts(std::string_view text) {
    // Parentheses end a part as well. Empty parts are kept and blanks are not trimmed; even an
    // empty text gives one part, so a caller may take front() of the result.
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == ',' || c == ';' || c == '(' || c == ')') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

} // namespace

// Compares the sets of words, looking only at those which one description has and the other lacks.
// The order of the arguments matters: "not", "no" and "without" count only in the first, so "peas,
// without salt" opposes "peas, salt" but not the other way round. Prefixes such as "un" count in
// both directions.
bool DescriptionsOppose(std::string_view description, std::string_view other) {
    const std::vector<std::string> own = Words(description);
    const std::vector<std::string> theirs = Words(other);
    const std::set<std::string> ownSet(own.begin(), own.end());
    const std::set<std::string> otherSet(theirs.begin(), theirs.end());
    static const std::set<std::string> negations = {"not", "no", "without"};
    static const std::set<std::string> counts = {"single", "double", "triple"};
    const auto negates = [](const std::string& word, const std::set<std::string>& words) {
        // Takes the prefix off and looks for the rest among the other's words: "unsalted" against
        // "salted", "nonfat" against "fat", "non-dairy" against "dairy".
        for (const char* prefix : {"un", "non", "non-"}) {
            if (word.starts_with(prefix) && words.contains(word.substr(std::strlen(prefix)))) {
                return true;
            }
        }
        return false;
    };
    for (const std::string& word : ownSet) {
        if (otherSet.contains(word)) {
            continue;
        }
        if (negations.contains(word) || negates(word, otherSet)) {
            return true;
        }
        // The word itself is known to be missing from the other description, so a count found
        // there is a different one, as "single" against "double".
        if (counts.contains(word) &&
            std::any_of(counts.begin(), counts.end(),
                        [&](const std::string& c) { return otherSet.contains(c); })) {
            return true;
        }
    }
    // "enriched" beside "unenriched" says as much as the other way round.
    return std::any_of(otherSet.begin(), otherSet.end(), [&](const std::string& word) {
        return !ownSet.contains(word) && negates(word, ownSet);
    });
}

// True when all words of the name occur in the other name in the same order, with others allowed
// between them: "Milk, dry" reads as a shorter form of "Milk, whole, dry". Equal names pass too,
// an empty one does not. Taking the first match for each word is enough, since an earlier match
// leaves more words for the rest.
bool ReadsAsAShorterForm(std::string_view name, std::string_view otherName) {
    const std::vector<std::string> words = SpelledWords(name);
    const std::vector<std::string> other = SpelledWords(otherName);
    std::size_t at = 0;
    for (const std::string& word : other) {
        at += at < words.size() && words[at] == word ? 1 : 0;
    }
    return !words.empty() && at == words.size();
}

// The first food is the one with the shorter name; both tests depend on the order, so swapping the
// foods can change the answer.
bool HidesAnOpposite(std::string_view name, std::string_view description,
                     std::string_view otherName, std::string_view otherDescription) {
    return ReadsAsAShorterForm(name, otherName) &&
           DescriptionsOppose(description, otherDescription);
}

// Gives pairs of indexes, first the food whose name reads as a shorter form, then the food it
// could be taken for. Only names whose first parts have the same key are compared, which spares
// trying all pairs. So a pair with different beginnings is not found here, though HidesAnOpposite
// may accept it.
std::vector<std::pair<std::size_t, std::size_t>>
HiddenOpposites(const std::vector<std::string>& names,
                const std::vector<std::string>& longDescriptions) {
    std::map<std::string, std::vector<std::size_t>> byBeginning;
    std::vector<std::vector<std::string>> spelled;
    for (std::size_t i = 0; i < names.size(); ++i) {
        byBeginning[LookAlikeKey(Parts(names[i]).front())].push_back(i);
        // Spelled once for each name, as the loops below use the words again for each pair.
        spelled.push_back(SpelledWords(names[i]));
    }
    // The test of ReadsAsAShorterForm on the words already spelled out.
    const auto shorter = [&](std::size_t i, std::size_t j) {
        std::size_t at = 0;
        for (const std::string& word : spelled[j]) {
            at += at < spelled[i].size() && spelled[i][at] == word ? 1 : 0;
        }
        return !spelled[i].empty() && at == spelled[i].size();
    };
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (const auto& [beginning, foods] : byBeginning) {
        for (std::size_t i : foods) {
            // Runs over the whole group again, not just the later foods, because the test has a
            // direction. Two equal names can thus give both (i, j) and (j, i).
            for (std::size_t j : foods) {
                if (i != j && shorter(i, j) &&
                    DescriptionsOppose(longDescriptions.at(i), longDescriptions.at(j))) {
                    pairs.emplace_back(i, j);
                }
            }
        }
    }
    // The map goes by key, so the pairs come in the order of the beginnings; sorting puts them in
    // the order of the foods.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Looks for a part of the name beginning with "with" or "without" that stops before its phrase
// does: "Beans, with tomato" for "Beans, with tomato sauce". A joiner as the next word ends the
// phrase properly, so "with salt" for "with salt added" is no cut.
bool CutsAPhrase(std::string_view name, std::string_view longDescription) {
    static const std::set<std::string> joiners = {"and", "&",  "or", "with", "without", "w/",
                                                  "w/o", "of", "in", "to",   "for",     "from",
                                                  "by",  "as", "on", "at",   "added"};
    // The description is split first, so that the word after a comma is not taken for the rest of
    // the phrase.
    std::vector<std::vector<std::string>> phrases;
    for (const std::string& part : Parts(longDescription)) {
        phrases.push_back(SpelledWords(part));
    }
    for (const std::string& part : Parts(WithoutNumber(name))) {
        const std::vector<std::string> words = SpelledWords(part);
        // A "with" that stands alone has lost its whole phrase; EndsDangling reports it when it
        // ends the name.
        if (words.size() < 2 || (words.front() != "with" && words.front() != "without")) {
            continue;
        }
        for (const auto& phrase : phrases) {
            // Goes on after a match that is no cut, because the same words may occur again in the
            // phrase with more behind them.
            for (auto at = std::search(phrase.begin(), phrase.end(), words.begin(), words.end());
                 at != phrase.end();
                 at = std::search(at + 1, phrase.end(), words.begin(), words.end())) {
                const auto next = at + static_cast<std::ptrdiff_t>(words.size());
                if (next != phrase.end() && !joiners.contains(*next)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Reads one food a line: its number, the name before and the name after, with exactly two tabs
// between them. Empty lines and those starting with "#" are skipped; one bad line throws and gives
// up the whole list.
std::vector<RenamedFood> ReadRenamedFoods(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw SourceError(path + ": cannot open the file");
    }
    std::vector<RenamedFood> foods;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the skipping, so that the number in a message is the line's place in the
        // file.
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t first = line.find('\t');
        // Without a first tab the second is npos too, so the one test below catches both cases.
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos) {
            throw SourceError(path + ":" + std::to_string(number) +
                              ": expected a food number, the name before and the name after, "
                              "separated by tabs");
        }
        // With tabs at 2 and 4 the middle field is 4 - 2 - 1 = 1 character long. Fields are taken
        // as they stand and may be empty.
        foods.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                         line.substr(second + 1)});
    }
    return foods;
}

// The lists run parallel by index. There must be a long description for each name, or at() throws;
// short descriptions may be fewer, and names beyond their end are not checked for a lost kind.
NameFaults CountNameFaults(const std::vector<std::string>& names,
                           const std::vector<std::string>& longDescriptions,
                           const std::vector<std::string>& shortDescriptions) {
    NameFaults faults;
    std::map<std::string, std::size_t> alike;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string& description = longDescriptions.at(i);
        // Adds the number of earlier names with the same key, which counts pairs: three names
        // alike add 0, 1 and 2, together 3.
        faults.lookAlikePairs += alike[LookAlikeKey(name)]++;
        faults.cutPhrase += CutsAPhrase(name, description) ? 1 : 0;
        faults.inverted += SaysTheOpposite(name, description) ? 1 : 0;
        faults.dangling += EndsDangling(name) ? 1 : 0;
        faults.midWord += EndsInsideAWord(name, description) ? 1 : 0;
        faults.numbered += IsNumbered(name, description) ? 1 : 0;
        faults.lostKind +=
            i < shortDescriptions.size() && LostTheKind(name, description, shortDescriptions[i])
                ? 1
                : 0;
    }
    // Needs the whole list at once, as it compares foods with each other. It counts pairs, so one
    // name can add several.
    faults.hiddenOpposite = HiddenOpposites(names, longDescriptions).size();
    return faults;
}

} // namespace zeba::data
