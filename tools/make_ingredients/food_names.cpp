#include "tools/make_ingredients/food_names.h"

#include "ingredients/core/name_abbreviations.h"
#include "tools/make_ingredients/name_checks.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

namespace zeba::data {

namespace {

struct Rule {
    int stage;
    std::string from;
    std::string to;
};

// The generator's own phrases, around the shared shortenings: the defaults a phrase can drop,
// and a maker's name given twice.
struct Phrase {
    int stage;
    const char* from;
    const char* to;
};

constexpr Phrase kPhrasesBefore[] = {
    {1, "separable lean and fat", "lean & fat"},
    {1, "separable lean only", "lean"},
    {1, "separable fat", "fat"},
    {1, "trimmed to ", ""},
    {1, "composite of trimmed retail cuts", "retail cuts"},
    {1, "broilers or fryers", "broiler"},
    {1, "CAMPBELL Soup Company, CAMPBELL'S", "CAMPBELL'S"},
    {1, "CAMPBELL Soup Company", "CAMPBELL"},
    {1, "KELLOGG, KELLOGG'S", "KELLOGG'S"},
    {1, "QUAKER, QUAKER", "QUAKER"},
    {1, "Cereals ready-to-eat", "Cereal RTE"},
    {1, "analyzed prior to January 2007", "pre-2007"},
    {1, "analyzed prior to November 2006", "pre-2006"},
    // Made from a product without milk, with milk added: the "without" alone would say the
    // opposite of what the food is.
    {1, "without milk, whole milk and butter added", ", whole milk & butter added"},
    {1, "without milk, whole milk and margarine", ", whole milk & margarine"},
    {1, "prepared with equal volume water", "w/ water"},
    {1, "prepared with equal volume milk", "w/ milk"},
    {1, "prepared with water", "w/ water"},
    {1, "prepared with whole milk", "w/ whole milk"},
    {1, "Microwaveable Bowls", "Bowls"},
    {1, "Microwavable Bowls", "Bowls"},
    // Cuts of meat, where most of the long names are.
    {3, "lean & fat", ""},
    {3, "1/8\" fat", "1/8\""},
    {3, "1/4\" fat", "1/4\""},
    {3, "0\" fat", "0\""},
};

// Applied in this order, whole words only; a stage is used only while the name is too long.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> all;
        for (int stage = 1; stage <= 3; ++stage) {
            for (const Phrase& p : kPhrasesBefore) {
                if (p.stage == stage) {
                    all.push_back({stage, p.from, p.to});
                }
            }
            for (const NameAbbreviation& a : NameAbbreviations()) {
                if (a.stage == stage) {
                    all.push_back({stage, std::string(a.word), std::string(a.shortForm)});
                }
            }
        }
        return all;
    }();
    return rules;
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Replaces every occurrence of `from` that is not part of a longer word and begins before
// `limit`.
void ReplaceWords(std::string& text, const std::string& from, const std::string& to,
                  std::size_t limit = std::string::npos) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos && at < limit) {
        const std::size_t end = at + from.size();
        const bool startsWord = !IsWordChar(from.front()) || at == 0 || !IsWordChar(text[at - 1]);
        const bool endsWord =
            !IsWordChar(from.back()) || end == text.size() || !IsWordChar(text[end]);
        if (startsWord && endsWord) {
            text.replace(at, from.size(), to);
            at += to.size();
        } else {
            at = end;
        }
    }
}

void CollapseBlanks(std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) {
            continue;
        }
        if ((c == ',' || c == ')' || c == ';') && !out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    text = out;
}

// A semicolon parts a name as a comma does ("hamburger; single"); one kind of part is easier
// to drop and keep.
void DropBlanksAfterCommas(std::string& text) {
    ReplaceWords(text, ", ", ",");
    ReplaceWords(text, "; ", ",");
    ReplaceWords(text, ";", ",");
}

// A phrase replaced by nothing leaves ", ," behind.
void DropEmptySegments(std::string& text) {
    ReplaceWords(text, ", ,", ",");
    ReplaceWords(text, ",,", ",");
    while (!text.empty() && (text.back() == ',' || text.back() == ' ')) {
        text.pop_back();
    }
}

// "Wieners (beef franks, fat free)" becomes "Wieners,beef franks,fat free": a remark's parts
// are then parts of the name like any other, to be dropped or kept.
void OpenParentheses(std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '(') {
            out += ',';
        } else if (c != ')') {
            out += c;
        }
    }
    CollapseBlanks(out);
    DropBlanksAfterCommas(out);
    ReplaceWords(out, " ,", ",");
    DropEmptySegments(out);
    while (!out.empty() && (out.front() == ',' || out.front() == ' ')) {
        out.erase(0, 1);
    }
    text = out;
}

std::vector<std::string> Split(const std::string& name) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = name.find(',', start);
        segments.push_back(name.substr(start, comma - start));
        if (comma == std::string::npos) {
            return segments;
        }
        start = comma + 1;
    }
}

std::string Join(const std::vector<std::string>& segments) {
    std::string name;
    for (const std::string& segment : segments) {
        name += (name.empty() ? "" : ",") + segment;
    }
    return name;
}

// "w/o" is one word: cut after its "w/", it would say the opposite; so is 1/8" (inches).
bool InWord(char c) {
    return IsWordChar(c) || c == '\'' || c == '/' || c == '-' || c == '%' || c == '"';
}

// At most `length` characters, ended at a whole word where one ends late enough, or always
// when `wholeWords` (then possibly empty).
std::string Cut(const std::string& text, std::size_t length, bool wholeWords = false) {
    if (text.size() <= length) {
        return text;
    }
    std::string cut = text.substr(0, length);
    const bool midWord = InWord(text[length - 1]) && InWord(text[length]);
    const std::size_t end = cut.find_last_of(" ,;");
    if (midWord && (wholeWords || (end != std::string::npos && end >= length * 3 / 4))) {
        cut.resize(end == std::string::npos ? 0 : end);
    }
    while (!cut.empty() && (cut.back() == ' ' || cut.back() == ',' || cut.back() == ';')) {
        cut.pop_back();
    }
    return cut;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Words that lead to what a cut took away. A negation ("w/o", "no") is kept: it still says
// what the food is not.
bool IsDangling(const std::string& word) {
    static const std::set<std::string> words = {"w/",   "&",   "and",  "or",   "of",   "in",
                                                "to",   "for", "from", "by",   "as",   "-",
                                                "with", "a",   "the",  "made", "using"};
    return words.contains(Lower(word));
}

// A name cut short without the words at its end that led to what was cut away.
std::string WithoutDanglingEnd(std::string name) {
    while (true) {
        const std::size_t gap = name.find_last_of(" ,;");
        // "vit A" ends in no article.
        const std::string last = name.substr(gap == std::string::npos ? 0 : gap + 1);
        if (gap == std::string::npos || !IsDangling(last) || last == "A") {
            return name;
        }
        name.resize(gap);
        while (!name.empty() && (name.back() == ' ' || name.back() == ',' || name.back() == ';')) {
            name.pop_back();
        }
    }
}

std::vector<std::string> SplitWords(const std::string& part);
std::size_t PhraseEnd(const std::vector<std::string>& words);

// As many whole words of a part as fit in `room`, without a last word that leads nowhere
// ("w/", "&", "from"); empty unless at least two words are left, as one alone ("EXTRA" of
// "EXTRA CRISPY", "made" of "made from dried potatoes") rarely says what the part said.
std::string FirstWords(const std::string& part, std::size_t room) {

    if (part.size() <= room) {
        return part;
    }
    std::vector<std::string> words;
    std::size_t used = 0;
    for (std::size_t start = 0; start < part.size();) {
        const std::size_t end = std::min(part.find(' ', start), part.size());
        const std::size_t length = end - start + (words.empty() ? 0 : 1);
        if (used + length > room) {
            break;
        }
        words.push_back(part.substr(start, end - start));
        used += length;
        start = end + 1;
    }
    while (!words.empty() && IsDangling(words.back())) {
        words.pop_back();
    }
    if (words.size() < PhraseEnd(SplitWords(part))) {
        return {};
    }
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return words.size() >= 2 ? text : std::string();
}

// The release writes makers' names in upper case ("CAMPBELL'S", "KRAFT").
bool IsMakerName(const std::string& word) {
    return std::any_of(word.begin(), word.end(),
                       [](char c) { return std::isupper(static_cast<unsigned char>(c)); }) &&
           std::none_of(word.begin(), word.end(),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

using SharedCounts = std::map<std::string, std::map<std::string, int>>;

// What a food has or lacks ("w/ salt", "w/o milk", "prep w/ water") is never dropped: the
// food beside it differs by just that.
bool SaysWithOrWithout(const std::string& segment) {
    const std::string padded = " " + segment + " ";
    return padded.find(" w/o ") != std::string::npos || segment.starts_with("w/ ");
}

std::vector<std::string> SplitWords(const std::string& part) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= part.size()) {
        const std::size_t end = std::min(part.find(' ', start), part.size());
        if (end > start) {
            words.push_back(part.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// Words leading to the next, which may not end a part once that is gone.
bool IsJoiner(const std::string& word) {
    static const std::set<std::string> joiners = {"w/",   "&",   "and",  "or", "of",   "in",
                                                  "to",   "for", "from", "by", "as",   "-",
                                                  "with", "the", "on",   "at", "made", "using"};
    return joiners.contains(Lower(word));
}

// How many words of a "w/" or "w/o" part name the thing it has or lacks, up to the first
// joiner after them ("w/ whl milk" all three, "w/ apple & orange" two); none of another part.
std::size_t PhraseEnd(const std::vector<std::string>& words) {
    if (words.empty() || (words.front() != "w/" && words.front() != "w/o")) {
        return 0;
    }
    std::size_t end = 1;
    while (end < words.size() && !IsJoiner(words[end])) {
        ++end;
    }
    return end;
}

// Shortens a name still too long by dropping single words from its parts after the first,
// the words most of its kind share first (they tell least), never the first part (what the
// food is), a telling word in `keepWords`, nor a "w/", "w/o" or "no" and the word after it; a
// word left leading to nothing goes too. Gives up (and gives what it has) when no word is left
// to drop.
std::vector<std::string> DropMiddleWords(std::vector<std::string> s,
                                         const std::map<std::string, int>& wordCounts,
                                         const std::set<std::string>& keepWords,
                                         const std::string& kind, bool wholePhrases) {
    std::vector<std::vector<std::string>> parts;
    parts.reserve(s.size());
    for (const std::string& segment : s) {
        parts.push_back(SplitWords(segment));
    }
    const auto length = [&] {
        std::size_t n = parts.size() - 1;
        for (const auto& words : parts) {
            n += JoinWords(words).size();
        }
        return n;
    };
    while (length() > kNameMax) {
        std::size_t bestPart = 0;
        std::size_t bestWord = 0;
        std::tuple<int, std::size_t, std::size_t> best{-1, 0, 0};
        for (std::size_t p = 1; p < parts.size(); ++p) {
            if (s[p] == kind) {
                continue;
            }
            const auto& words = parts[p];
            // What a product is made with needs the product ("Grits" of "Inst Grits Product w/
            // Redeye Gravy"): the word before "Product w/" stays.
            const std::vector<std::string> original = SplitWords(s[p]);
            std::string head;
            for (std::size_t w = 1; w + 1 < original.size(); ++w) {
                if (Lower(original[w]) == "product" && original[w + 1] == "w/") {
                    head = original[w - 1];
                }
            }
            for (std::size_t w = 0; w < words.size(); ++w) {
                if (!head.empty() && words[w] == head) {
                    continue;
                }
                const bool negation = words[w] == "w/o" || words[w] == "w/" || words[w] == "no";
                // What a recipe is made "using" is what tells it ("using margarine"), as is what a
                // "type of" is.
                // "salt not added" is what it says only whole.
                const bool nearNot = (w > 0 && words[w - 1] == "not") ||
                                     (w + 1 < words.size() && words[w + 1] == "not") ||
                                     words[w] == "not";
                // A second "w/" of a part says more of what the first named ("w/ high vit C w/
                // other add vitamins"), so its thing may go.
                const bool secondWith = w > 1 && words.front() == "w/" && words[w - 1] == "w/";
                const bool negated = nearNot || (w > 0 && !secondWith &&
                                                 (words[w - 1] == "w/o" || words[w - 1] == "w/" ||
                                                  words[w - 1] == "no" || words[w - 1] == "using" ||
                                                  words[w - 1] == "of"));
                // A part of one word is what the part said ("single", "cheeseburger").
                // Nor is "vit" of "vit C".
                const bool ofALetter =
                    words[w].size() == 1 || (w + 1 < words.size() && words[w + 1].size() == 1);
                // A part of two words is a phrase ("low cal", "red fat"), kept or dropped whole.
                // "w/ whl" of "w/ whl milk" would end inside what the food has.
                const bool inPhrase = wholePhrases && w < PhraseEnd(words);
                if (negation || negated || ofALetter || inPhrase || words.size() <= 2 ||
                    keepWords.contains(words[w])) {
                    continue;
                }
                const auto found = wordCounts.find(words[w]);
                const int count = found == wordCounts.end() ? 0 : found->second;
                const auto score = std::tuple(count, words[w].size(), p * 100 + w);
                if (score > best) {
                    best = score;
                    bestPart = p;
                    bestWord = w;
                }
            }
        }
        if (std::get<0>(best) < 0) {
            break;
        }
        auto& words = parts[bestPart];
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(bestWord));
        // "bananas & pineapple" without "pineapple" is not "bananas &".
        while (!words.empty() && IsJoiner(words.back())) {
            words.pop_back();
        }
        for (std::size_t w = 0; w + 1 < words.size(); ++w) {
            if (IsJoiner(words[w]) && IsJoiner(words[w + 1])) {
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(w));
            }
        }
        while (!words.empty() && IsJoiner(words.front()) && words.front() != "w/") {
            words.erase(words.begin());
        }
        if (words.empty()) {
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bestPart));
            s.erase(s.begin() + static_cast<std::ptrdiff_t>(bestPart));
        }
    }
    std::vector<std::string> out;
    out.reserve(parts.size());
    for (const auto& words : parts) {
        out.push_back(JoinWords(words));
    }
    return out;
}

// A name too long cut after a word; where that leaves the start of a part of more than one
// word ("ground" of "ground beef", "lg" of "lg or sm curd"), without that part, unless it is
// one of the first two (what the food is) or a "w/o" part. Never inside a word, unless the name
// is one word too long for any name.
std::string CutToParts(const std::string& whole, std::size_t parts) {
    const std::string wordsCut = Cut(whole, kNameMax, true);
    std::string cut = wordsCut.empty() ? Cut(whole, kNameMax) : wordsCut;
    const std::size_t comma = cut.rfind(',');
    const bool partial = whole.size() > cut.size() && whole[cut.size()] == ' ';
    // Nor a "w/" part cut before the end of what it names ("w/ whl" of "w/ whl milk").
    const std::size_t start = comma == std::string::npos ? 0 : comma + 1;
    const std::size_t wholeEnd = std::min(whole.find(',', start), whole.size());
    const bool cutPhrase = whole.size() > cut.size() &&
                           SplitWords(cut.substr(start)).size() <
                               PhraseEnd(SplitWords(whole.substr(start, wholeEnd - start)));
    if (comma != std::string::npos &&
        ((partial && parts > 2 && std::count(cut.begin(), cut.end(), ',') >= 2) || cutPhrase)) {
        cut.resize(comma);
    } else if (partial) {
        // A later item of what a food has goes whole ("w/ beef", not "w/ beef & red").
        std::vector<std::string> words = SplitWords(cut.substr(start));
        const std::vector<std::string> wholeWords =
            SplitWords(whole.substr(start, wholeEnd - start));
        if (PhraseEnd(wholeWords) > 0 && words.size() < wholeWords.size() &&
            !IsJoiner(wholeWords[words.size()])) {
            while (!words.empty() && !IsJoiner(words.back())) {
                words.pop_back();
            }
            cut = cut.substr(0, start) + JoinWords(words);
        }
    }
    const std::string tidy = WithoutDanglingEnd(cut);
    return tidy.empty() ? cut : tidy;
}

// Drops whole parts of a name until it fits: what many of its kind have in common tells a
// food least from the others, so it goes first; a short part ("raw", "ckd") costs little
// room, so it goes last; a part no other food of its kind has, or one in `keep`, is what
// tells it apart and stays.
std::string FitNameOnce(std::vector<std::string> s, const SharedCounts& shared,
                        const SharedCounts& sharedWords, const std::set<std::string>& keep,
                        const std::set<std::string>& keepWords, const std::string& kind,
                        bool wholePhrases = true) {
    const std::map<std::string, int>& counts = shared.at(s.front());
    const std::map<std::string, int>& wordCounts = sharedWords.at(s.front());
    const auto worth = [&](const std::string& segment) {
        return std::tuple(segment.size() > 4, counts.at(segment), segment.size());
    };
    // Parts dropped, by their place in the name, the most telling (the last dropped) last.
    std::vector<std::pair<std::size_t, std::string>> dropped;
    std::vector<std::size_t> place(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        place[i] = i;
    }
    // Where the beginning is what tells foods apart that came out alike (a maker's products
    // "MORNINGSTAR FARMS Veggie Bacon Strips" and "... Sausage Links", both "frz,unprep"), the
    // short parts they share ("frz", "unprep", "frz entree") go before any of the beginning
    // does, however few other foods have them; a longer one (the soup of "CAMPBELL'S CHUNKY
    // Soups") says too much to go.
    const bool toldByBeginning = keep.contains(s.front());
    const auto droppable = [&](const std::string& segment) {
        return !keep.contains(segment) && !SaysWithOrWithout(segment) &&
               (counts.at(segment) > 1 || (toldByBeginning && segment.size() <= 10));
    };
    while (Join(s).size() > kNameMax) {
        std::size_t drop = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            // The part that says which food it is ("Cheese, cottage", "Fast foods,
            // burrito"): shared by all of its kind, it would otherwise go first.
            if (s[i] == kind) {
                continue;
            }
            if (droppable(s[i]) && (drop == 0 || worth(s[i]) >= worth(s[drop]))) {
                drop = i;
            }
        }
        if (drop == 0) {
            break;
        }
        dropped.emplace_back(place[drop], s[drop]);
        s.erase(s.begin() + static_cast<std::ptrdiff_t>(drop));
        place.erase(place.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    // A long part dropped for a few characters too many leaves room ("Baby,junior" for the
    // bananas and pineapple with tapioca): the most telling of the dropped parts come back in
    // their places, whole where they fit, else their first words.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
        const std::size_t length = Join(s).size();
        if (length + 1 >= kNameMax) {
            break;
        }
        const std::string part = FirstWords(it->second, kNameMax - length - 1);
        if (part.empty()) {
            continue;
        }
        const auto at = std::upper_bound(place.begin(), place.end(), it->first) - place.begin();
        s.insert(s.begin() + at, part);
        place.insert(place.begin() + at, it->first);
    }
    // A long beginning shared by many (a maker's product line) gives way to the rest, down to
    // the maker's name. The beginning of any other name says what the food is ("Pineapple
    // juice", "Ice Creams"): cut to its first words it would name another, so the end goes,
    // unless that end is what tells the food from one whose name came out the same.
    const std::size_t rest = Join(s).size() - s.front().size();
    const std::string firstWord = s.front().substr(0, s.front().find(' '));
    if (s.size() > 1 && rest < kNameMax && Join(s).size() > kNameMax &&
        (IsMakerName(firstWord) || !keep.empty())) {
        // Words of the beginning that tell it from a like one ("CHUNKY", "SELECT") stay; the
        // others go from the end.
        std::vector<std::string> words = SplitWords(s.front());
        // Any other beginning keeps two words ("Malted drink", not "Malted").
        const std::size_t least = IsMakerName(firstWord) ? 1 : 2;
        for (std::size_t w = words.size();
             w-- > 1 && words.size() > least && JoinWords(words).size() + rest > kNameMax;) {
            if (!keepWords.contains(words[w])) {
                words.erase(words.begin() + static_cast<std::ptrdiff_t>(w));
            }
        }
        while (words.size() > 1 && IsJoiner(words.back())) {
            words.pop_back();
        }
        const std::string start = JoinWords(words).size() + rest <= kNameMax || least > 1
                                      ? JoinWords(words)
                                      : Cut(s.front(), kNameMax - rest, true);
        s.front() = start.empty() ? firstWord : start;
    }
    if (Join(s).size() > kNameMax) {
        s = DropMiddleWords(s, wordCounts, keepWords, kind, wholePhrases);
    }

    const std::string whole = Join(s);
    if (whole.size() <= kNameMax) {
        return whole;
    }
    return CutToParts(whole, s.size());
}

// FitNameOnce keeping the part that says which food it is (`kind`, or none), unless 40
// characters cannot hold it beside what the food has or lacks ("w/ salt"): then the kind
// gives way.
std::string FitName(const std::vector<std::string>& s, const SharedCounts& shared,
                    const SharedCounts& sharedWords, const std::set<std::string>& keep,
                    const std::set<std::string>& keepWords, const std::string& kind) {
    // Lost, not shortened: no part begins as it does ("w/ beans" of "w/ beans & chili").
    const auto keepsWith = [&](const std::string& name) {
        const std::vector<std::string> parts = Split(name);
        return std::all_of(s.begin(), s.end(), [&](const std::string& segment) {
            const std::vector<std::string> words = SplitWords(segment);
            const std::string start = JoinWords(
                {words.begin(), words.begin() + std::min<std::ptrdiff_t>(2, std::ssize(words))});
            return !SaysWithOrWithout(segment) ||
                   std::any_of(parts.begin(), parts.end(),
                               [&](const std::string& part) { return part.starts_with(start); });
        });
    };
    const std::string withKind = FitNameOnce(s, shared, sharedWords, keep, keepWords, kind);
    if (kind.empty() || keepsWith(withKind)) {
        return withKind;
    }
    // The kind stays before a "w/" phrase is kept whole ("submarine sandwich,w/ cold").
    const std::string cutPhrase = FitNameOnce(s, shared, sharedWords, keep, keepWords, kind, false);
    if (keepsWith(cutPhrase)) {
        return cutPhrase;
    }
    const std::string without = FitNameOnce(s, shared, sharedWords, keep, keepWords, {});
    return keepsWith(without) ? without : withKind;
}

// Names for a food whose name still reads as another's, the best first: its beginning, its
// kind and the parts with a word in `telling` (what it has that one of the others has not),
// without some of the parts that tell nothing, the fewest characters dropped first; where
// that is still too long, each part without the words the others share ("w/ condiments &
// veg" is "w/ veg" beside "w/ condiments"), a maker's product line cut down to the maker and
// its telling words, then a cut after a word. Names that needed the cut come last.
std::vector<std::string> TellApart(const std::vector<std::string>& s,
                                   const std::set<std::string>& telling,
                                   const std::map<std::string, int>& counts,
                                   const std::string& kind) {
    const auto tells = [&](const std::string& part) {
        const std::vector<std::string> words = SplitWords(part);
        return std::any_of(words.begin(), words.end(),
                           [&](const std::string& w) { return telling.contains(w); });
    };
    const auto withoutShared = [&](const std::string& part) {
        const std::vector<std::string> words = SplitWords(part);
        std::vector<std::string> out;
        for (std::size_t w = 0; w < words.size(); ++w) {
            const bool leads =
                w == 0 && (words[w] == "w/" || words[w] == "w/o" || words[w] == "no");
            // "not" says what it negates only beside it ("salt not add").
            const bool byNot =
                (w > 0 && words[w - 1] == "not" && telling.contains("not")) ||
                (w + 1 < words.size() && words[w + 1] == "not" && telling.contains("not"));
            if (leads || byNot || telling.contains(words[w]) || IsJoiner(words[w])) {
                out.push_back(words[w]);
            }
        }
        // What a product is made with says what it is only beside its head ("Grits" of
        // "Inst Grits Product w/ Redeye Gravy"): a head of shared words keeps the first that
        // names a food. Not an item of a list ("veg" of "veg & mayonnaise").
        const auto joiner = std::find(words.begin(), words.end(), std::string("w/"));
        if (joiner != words.begin() && joiner != words.end() && !out.empty() &&
            IsJoiner(out.front())) {
            const auto head = std::find_if(words.begin(), joiner,
                                           [](const std::string& w) { return !SaysNoKind(w); });
            if (head != joiner) {
                out.insert(out.begin(), *head);
            }
        }
        // No joiner left at either end or after another ("w/ & veg" is "w/ veg").
        while (!out.empty() && IsJoiner(out.back())) {
            out.pop_back();
        }
        while (!out.empty() && IsJoiner(out.front()) && out.front() != "w/") {
            out.erase(out.begin());
        }
        for (std::size_t w = 1; w < out.size();) {
            if (IsJoiner(out[w]) && (IsJoiner(out[w - 1]) || out[w - 1] == "w/o")) {
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(w));
            } else {
                ++w;
            }
        }
        return JoinWords(out);
    };
    const auto shorten = [&](std::vector<std::string> parts) {
        while (Join(parts).size() > kNameMax) {
            std::size_t longest = 0;
            for (std::size_t i = 1; i < parts.size(); ++i) {
                if (tells(parts[i]) && withoutShared(parts[i]) != parts[i] &&
                    (longest == 0 || parts[i].size() > parts[longest].size())) {
                    longest = i;
                }
            }
            if (longest == 0) {
                break;
            }
            parts[longest] = withoutShared(parts[longest]);
        }
        // A long kind keeps what it names before its joiners ("sugar wafers" of "sugar wafers
        // w/ creme filling"), else its last words ("oil spread").
        const auto at = std::find(parts.begin() + 1, parts.end(), kind);
        if (!kind.empty() && at != parts.end() && Join(parts).size() > kNameMax) {
            std::vector<std::string> words = SplitWords(*at);
            const auto joiner = std::find_if(words.begin(), words.end(), IsJoiner);
            if (joiner != words.begin() && joiner != words.end()) {
                words.erase(joiner, words.end());
            }
            while (words.size() > 1 &&
                   Join(parts).size() - at->size() + JoinWords(words).size() > kNameMax) {
                words.erase(words.begin());
            }
            *at = JoinWords(words);
        }
        // A part kept though it tells nothing says what it names before its joiners
        // ("prunes" of "prunes w/ tapioca").
        while (Join(parts).size() > kNameMax) {
            std::size_t longest = 0;
            std::size_t joinerAt = 0;
            for (std::size_t i = 1; i < parts.size(); ++i) {
                const std::vector<std::string> words = SplitWords(parts[i]);
                const auto joiner = std::find_if(words.begin() + 1, words.end(), IsJoiner);
                if (!words.empty() && parts[i] != kind && !tells(parts[i]) &&
                    joiner != words.end() &&
                    (longest == 0 || parts[i].size() > parts[longest].size())) {
                    longest = i;
                    joinerAt = static_cast<std::size_t>(joiner - words.begin());
                }
            }
            if (longest == 0) {
                break;
            }
            std::vector<std::string> words = SplitWords(parts[longest]);
            words.resize(joinerAt);
            parts[longest] = JoinWords(words);
        }
        // A maker's product line loses the words it shares with the others, first those of
        // the line after the maker ("LEAN CUISINE"), then from its end.
        std::vector<std::string> lead = SplitWords(parts.front());
        if (lead.size() > 1 && IsMakerName(lead.front())) {
            for (std::size_t w = 1; w < lead.size() && Join(parts).size() > kNameMax;) {
                if (!IsMakerName(lead[w]) || telling.contains(lead[w])) {
                    break;
                }
                lead.erase(lead.begin() + static_cast<std::ptrdiff_t>(w));
                parts.front() = JoinWords(lead);
            }
            for (std::size_t w = lead.size(); w-- > 1 && Join(parts).size() > kNameMax;) {
                if (!telling.contains(lead[w])) {
                    lead.erase(lead.begin() + static_cast<std::ptrdiff_t>(w));
                    while (lead.size() > 1 && IsJoiner(lead.back())) {
                        lead.pop_back();
                    }
                    w = std::min(w, lead.size());
                    parts.front() = JoinWords(lead);
                }
            }
        }
        return Join(parts);
    };
    // The parts that tell nothing, of which a dozen at most are tried.
    std::vector<std::size_t> idle;
    for (std::size_t i = 1; i < s.size() && idle.size() < 12; ++i) {
        const auto count = counts.find(s[i]);
        // A long part only this food of its beginning has is its product ("Chicken &
        // Dumplings Soup"); a short one ("frz entree") may go.
        const bool own = count == counts.end() || (count->second < 2 && s[i].size() > 10);
        const bool negation =
            (" " + s[i] + " ").find(" w/o ") != std::string::npos ||
            (SaysWithOrWithout(s[i]) && (count == counts.end() || count->second < 2));
        if (s[i] != kind && !tells(s[i]) && !own && !negation) {
            idle.push_back(i);
        }
    }
    std::vector<std::tuple<bool, std::size_t, std::string>> found; // cut, characters lost, name
    for (std::size_t mask = 0; mask < (std::size_t{1} << idle.size()); ++mask) {
        std::vector<std::string> parts;
        for (std::size_t i = 0, d = 0; i < s.size(); ++i) {
            const bool isIdle = d < idle.size() && idle[d] == i;
            if (!isIdle || ((mask >> d) & 1U) == 0) {
                parts.push_back(s[i]);
            }
            d += isIdle ? 1 : 0;
        }
        const std::string whole = shorten(parts);
        const bool cut = whole.size() > kNameMax;
        std::string name = whole;
        if (cut) {
            name = CutToParts(whole, parts.size());
        }
        found.emplace_back(cut, Join(s).size() - name.size(), name);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    std::vector<std::string> names;
    for (const auto& candidate : found) {
        if (std::find(names.begin(), names.end(), std::get<2>(candidate)) == names.end()) {
            names.push_back(std::get<2>(candidate));
        }
    }
    return names;
}

// The words of a text as spelled out ("enr" as "enriched"), each once.
std::set<std::string> SpelledWordsOf(std::string text) {
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return c == ',' || c == ';' || c == '(' || c == ')'; }, ' ');
    std::set<std::string> spelled;
    for (const std::string& word : SplitWords(text)) {
        spelled.insert(LookAlikeKey(word));
    }
    return spelled;
}

// Names that tell a food from every other of its beginning by what tells them apart, shared
// words dropped: starting from `telling`, each round adds the words that tell the food from
// the one its best name so far still reads as a shorter form of ("reg" where "single,w/ veg"
// is also the large patty's). The most telling come first.
std::vector<std::string> TellFromAll(std::size_t i, std::set<std::string> telling,
                                     const std::vector<std::vector<std::string>>& segments,
                                     const SharedCounts& shared, const SharedCounts& sharedWords,
                                     const std::vector<std::string>& kinds,
                                     const std::vector<std::size_t>& neighbours) {
    const auto wordsOf = [](const std::vector<std::string>& s) {
        std::set<std::string> words;
        for (std::size_t p = 1; p < s.size(); ++p) {
            for (const std::string& word : SplitWords(s[p])) {
                if (!IsJoiner(word)) {
                    words.insert(word);
                }
            }
        }
        return words;
    };
    const std::set<std::string> own = wordsOf(segments[i]);
    std::vector<std::vector<std::string>> rounds;
    for (int round = 0; round < 6; ++round) {
        rounds.push_back(TellApart(segments[i], telling, shared.at(segments[i].front()), kinds[i]));
        const auto best =
            std::find_if(rounds.back().begin(), rounds.back().end(),
                         [](const std::string& name) { return name.size() <= kNameMax; });
        if (best == rounds.back().end()) {
            break;
        }
        const auto like = std::find_if(neighbours.begin(), neighbours.end(), [&](std::size_t j) {
            return j != i && ReadsAsAShorterForm(*best, Join(segments[j]));
        });
        if (like == neighbours.end()) {
            break;
        }
        // The word fewest of its beginning have says most ("mayonnaise", not "veg").
        const std::set<std::string> theirs = wordsOf(segments[*like]);
        const std::map<std::string, int>& counts = sharedWords.at(segments[i].front());
        std::string rarest;
        for (const std::string& word : own) {
            if (!theirs.contains(word) && !telling.contains(word) &&
                (rarest.empty() || counts.at(word) < counts.at(rarest))) {
                rarest = word;
            }
        }
        if (rarest.empty()) {
            break;
        }
        telling.insert(rarest);
    }
    std::vector<std::string> names;
    for (auto round = rounds.rbegin(); round != rounds.rend(); ++round) {
        names.insert(names.end(), round->begin(), round->end());
    }
    return names;
}

// Whether a name holds a word of its kind ("hamburger" of "Fast food,hamburger,...").
bool HoldsTheKind(const std::string& name, const std::string& kind) {
    if (kind.empty()) {
        return true;
    }
    std::string spaced = Lower(name);
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    const std::vector<std::string> words = SplitWords(spaced);
    const std::vector<std::string> kindWords = SplitWords(Lower(kind));
    return std::any_of(kindWords.begin(), kindWords.end(), [&](const std::string& word) {
        return !IsJoiner(word) && std::find(words.begin(), words.end(), word) != words.end();
    });
}

// Whether a name in place of `before` keeps what that said against the food's neighbours
// ("w/o", "no", "not", "unenr") and says something in each part ("w/ add" of "w/ salt add"
// does not), and ends no part inside a list ("vitamins A" of "vitamins A & D").
bool SaysAsMuch(const std::string& name, const std::string& before,
                const std::vector<std::string>& segments) {
    const auto words = [](std::string text) {
        std::replace(text.begin(), text.end(), ',', ' ');
        return SplitWords(text);
    };
    const std::vector<std::string> nameWords = words(name);
    for (const std::string& word : words(before)) {
        const bool negates = word == "w/o" || word == "no" || word == "not" ||
                             word.starts_with("un") || word.starts_with("non");
        if (negates && std::find(nameWords.begin(), nameWords.end(), word) == nameWords.end()) {
            return false;
        }
    }
    for (const std::string& part : Split(name)) {
        const std::vector<std::string> partWords = SplitWords(part);
        const bool says = std::any_of(partWords.begin(), partWords.end(), [](const std::string& w) {
            return !IsJoiner(w) && w != "w/" && w != "w/o" && w != "no" && w != "add";
        });
        if (!says) {
            return false;
        }
        for (const std::string& segment : segments) {
            const std::vector<std::string> whole = SplitWords(segment);
            if (whole.size() > partWords.size() &&
                std::equal(partWords.begin(), partWords.end(), whole.begin()) &&
                IsJoiner(whole[partWords.size()])) {
                return false;
            }
        }
    }
    return true;
}

// A name that came out without its kind ("Fast food,single,lg patty,..." of a hamburger)
// takes the first name of what tells it from the foods of its beginning that holds the kind,
// meets no other name and hides no opposite.
void KeepKinds(std::vector<std::string>& names, const std::vector<std::string>& descriptions,
               const std::vector<std::vector<std::string>>& segments, const SharedCounts& shared,
               const SharedCounts& sharedWords, const std::vector<std::string>& kinds) {
    std::map<std::string, std::vector<std::size_t>> neighbours;
    std::map<std::string, int> uses;
    for (std::size_t i = 0; i < names.size(); ++i) {
        neighbours[LookAlikeKey(segments[i].front())].push_back(i);
        ++uses[LookAlikeKey(names[i])];
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (HoldsTheKind(names[i], kinds[i])) {
            continue;
        }
        const auto& near = neighbours[LookAlikeKey(segments[i].front())];
        const std::string key = LookAlikeKey(names[i]);
        for (const std::string& name :
             TellFromAll(i, {}, segments, shared, sharedWords, kinds, near)) {
            const std::string nameKey = LookAlikeKey(name);
            if (name.size() > kNameMax || !HoldsTheKind(name, kinds[i]) ||
                (nameKey != key && uses[nameKey] > 0) || !SaysAsMuch(name, names[i], segments[i])) {
                continue;
            }
            // Nor one that reads as a shorter form of another food ("Squash,summer,ckd" of
            // crookneck beside zucchini).
            const bool hides = std::any_of(near.begin(), near.end(), [&](std::size_t j) {
                return j != i &&
                       (ReadsAsAShorterForm(name, names[j]) ||
                        ReadsAsAShorterForm(name, Join(segments[j])) ||
                        HidesAnOpposite(names[j], descriptions[j], name, descriptions[i]));
            });
            if (!hides) {
                --uses[key];
                ++uses[nameKey];
                names[i] = name;
                break;
            }
        }
    }
}

// A name that reads as a shorter form of another of its beginning, though the release says the
// opposite of that food in a word ("unenriched" beside "enriched", "single" beside "double",
// "salt not added" beside "salt added"), shows the words that tell it from that food: first
// keeping the parts that hold them, then by a name of what tells it apart. Its neighbours are
// all the foods of its beginning, not only those whose names it met; a name is taken only
// where it meets no other and hides no opposite either way.
void ShowOpposites(std::vector<std::string>& names, const std::vector<std::string>& descriptions,
                   const std::vector<std::vector<std::string>>& segments,
                   const SharedCounts& shared, const SharedCounts& sharedWords,
                   std::vector<std::set<std::string>>& kept,
                   std::vector<std::set<std::string>>& keptWords,
                   const std::vector<std::string>& kinds) {
    const auto beginning = [&](std::size_t i) {
        return LookAlikeKey(names[i].substr(0, names[i].find(',')));
    };
    for (int round = 0; round < 3; ++round) {
        const auto hidden = HiddenOpposites(names, descriptions);
        if (hidden.empty()) {
            return;
        }
        std::map<std::string, std::vector<std::size_t>> neighbours;
        std::map<std::string, int> uses;
        for (std::size_t i = 0; i < names.size(); ++i) {
            neighbours[beginning(i)].push_back(i);
            ++uses[LookAlikeKey(names[i])];
        }
        std::map<std::size_t, std::set<std::string>> tellingOf;
        for (const auto& [i, j] : hidden) {
            const std::set<std::string> own = SpelledWordsOf(descriptions[i]);
            const std::set<std::string> theirs = SpelledWordsOf(descriptions[j]);
            for (const std::string& segment : segments[i]) {
                for (const std::string& word : SplitWords(segment)) {
                    const std::string key = LookAlikeKey(word);
                    if (!IsJoiner(word) && own.contains(key) && !theirs.contains(key)) {
                        tellingOf[i].insert(word);
                    }
                }
            }
        }
        bool changed = false;
        for (const auto& entry : tellingOf) {
            // Named, not bound: lambdas below capture them.
            const std::size_t i = entry.first;
            const std::set<std::string>& telling = entry.second;
            if (telling.empty()) {
                continue;
            }
            for (const std::string& segment : segments[i]) {
                for (const std::string& word : SplitWords(segment)) {
                    if (telling.contains(word)) {
                        kept[i].insert(segment);
                        keptWords[i].insert(word);
                    }
                }
            }
            std::vector<std::string> tries = {
                FitName(segments[i], shared, sharedWords, kept[i], keptWords[i], kinds[i])};
            const std::vector<std::string> apart = TellFromAll(
                i, telling, segments, shared, sharedWords, kinds, neighbours[beginning(i)]);
            tries.insert(tries.end(), apart.begin(), apart.end());
            // Whole parts kept, those that hold a telling word and the kind always, the
            // others by choice: of a dozen parts a few thousand names to weigh.
            std::vector<std::size_t> optional;
            for (std::size_t p = 1; p < segments[i].size(); ++p) {
                const std::vector<std::string> words = SplitWords(segments[i][p]);
                const bool tellsIt =
                    std::any_of(words.begin(), words.end(),
                                [&](const std::string& w) { return telling.contains(w); });
                if (segments[i][p] != kinds[i] && !tellsIt) {
                    optional.push_back(p);
                }
            }
            if (optional.size() <= 12) {
                for (std::size_t mask = 0; mask < (std::size_t{1} << optional.size()); ++mask) {
                    std::vector<std::string> parts;
                    for (std::size_t p = 0, o = 0; p < segments[i].size(); ++p) {
                        const bool isOptional = o < optional.size() && optional[o] == p;
                        if (!isOptional || ((mask >> o) & 1U) != 0) {
                            parts.push_back(segments[i][p]);
                        }
                        o += isOptional ? 1 : 0;
                    }
                    if (Join(parts).size() <= kNameMax) {
                        tries.push_back(Join(parts));
                    }
                }
            }
            // The fewer neighbours, as their descriptions read, a name is a shorter form of
            // ("Cereal,corn grits,reg" of white and yellow grits alike), the more it tells;
            // the kind stays, and of those alike the longest says most.
            const auto& others = neighbours[beginning(i)];
            const auto vague = [&](const std::string& name) {
                const bool lostKind = !kinds[i].empty() && name.find(kinds[i]) == std::string::npos;
                const auto alike = std::count_if(others.begin(), others.end(), [&](std::size_t j) {
                    return j != i && ReadsAsAShorterForm(name, Join(segments[j]));
                });
                return std::tuple(lostKind, alike, kNameMax - std::min(kNameMax, name.size()));
            };
            std::vector<std::pair<decltype(vague(names[i])), std::string>> ranked;
            std::set<std::string> seen;
            for (const std::string& name : tries) {
                if (seen.insert(name).second) {
                    ranked.emplace_back(vague(name), name);
                }
            }
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            tries.clear();
            for (const auto& [score, name] : ranked) {
                tries.push_back(name);
            }
            const std::string key = LookAlikeKey(names[i]);
            for (const std::string& name : tries) {
                const std::string nameKey = LookAlikeKey(name);
                if (name == names[i] || (nameKey != key && uses[nameKey] > 0)) {
                    continue;
                }
                const auto& near = neighbours[beginning(i)];
                const bool hides = std::any_of(near.begin(), near.end(), [&](std::size_t j) {
                    return j != i &&
                           (HidesAnOpposite(name, descriptions[i], names[j], descriptions[j]) ||
                            HidesAnOpposite(names[j], descriptions[j], name, descriptions[i]));
                });
                if (!hides) {
                    --uses[key];
                    ++uses[nameKey];
                    names[i] = name;
                    changed = true;
                    break;
                }
            }
        }
        if (!changed) {
            return;
        }
    }
}

// The stages of AbbreviateName; `stagesRun` tells how many of the three stages of rules the
// name needed.
std::string Abbreviate(const std::string& longDescription, int& stagesRun) {
    std::string name = longDescription;
    CollapseBlanks(name);
    stagesRun = 0;
    for (int stage = 1; stage <= 3 && name.size() > kNameMax; ++stage) {
        for (const Rule& rule : Rules()) {
            if (rule.stage == stage) {
                ReplaceWords(name, rule.from, rule.to);
            }
        }
        CollapseBlanks(name);
        DropEmptySegments(name);
        stagesRun = stage;
    }
    if (name.size() > kNameMax) {
        DropBlanksAfterCommas(name);
    }
    if (name.size() > kNameMax) {
        OpenParentheses(name);
    }
    return name;
}

// What a name begins with: the part before its first comma ("Babyfood" of "Babyfood, fruit,
// pears"), or the empty text for a name of one part.
std::string LeadOf(std::string description) {
    CollapseBlanks(description);
    const std::size_t comma = description.find(',');
    return comma == std::string::npos ? std::string() : description.substr(0, comma);
}

// The rules of the first `stages` stages applied to the beginning of a name alone, as a long
// name of the same beginning has them.
std::string AbbreviateLead(std::string name, int stages) {
    CollapseBlanks(name);
    for (int stage = 1; stage <= stages; ++stage) {
        for (const Rule& rule : Rules()) {
            if (rule.stage == stage) {
                ReplaceWords(name, rule.from, rule.to, name.find(','));
            }
        }
        CollapseBlanks(name);
        DropEmptySegments(name);
    }
    return name;
}

// A maker's product line names the maker before the food ("ARCHWAY Home Style Cookies,
// Oatmeal"); the food goes first, as in the names of the other foods of its kind, so that the
// grid shows a maker's cookies among the cookies ("Cookies, ARCHWAY Home Style, Oatmeal").
// The food is the line's last word where other foods of the group begin with it; a line that
// joins words ("Spaghetti with Meat Sauce") is left as it is.
std::vector<std::string> KindFirst(const std::vector<std::string>& descriptions,
                                   const std::vector<std::string>& groups) {
    std::map<std::pair<std::string, std::string>, int> leads;
    const auto groupOf = [&](std::size_t i) { return i < groups.size() ? groups[i] : ""; };
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        std::string lead = descriptions[i].substr(0, descriptions[i].find(','));
        CollapseBlanks(lead);
        ++leads[{groupOf(i), Lower(lead)}];
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        std::string description = descriptions[i];
        CollapseBlanks(description);
        const std::size_t comma = std::min(description.find(','), description.size());
        std::vector<std::string> words = SplitWords(description.substr(0, comma));
        const bool joins = std::any_of(words.begin(), words.end(), [](const std::string& w) {
            return IsJoiner(w) || w.find('/') != std::string::npos;
        });
        if (words.size() < 2 || !IsMakerName(words.front()) || IsMakerName(words.back()) || joins) {
            out.push_back(description);
            continue;
        }
        const std::string kind = Lower(words.back());
        const std::string forms[] = {kind, kind + "s",
                                     kind.ends_with('s') ? kind.substr(0, kind.size() - 1) : kind};
        const bool known = std::any_of(std::begin(forms), std::end(forms), [&](const auto& f) {
            const auto found = leads.find({groupOf(i), f});
            return found != leads.end() && found->second >= 3;
        });
        if (!known) {
            out.push_back(description);
            continue;
        }
        std::string first = words.back();
        first.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(first.front())));
        words.pop_back();
        out.push_back(first + ", " + JoinWords(words) + description.substr(comma));
    }
    return out;
}

} // namespace

std::string AbbreviateName(const std::string& longDescription) {
    int stagesRun = 0;
    return Abbreviate(longDescription, stagesRun);
}

std::vector<std::string> MakeFoodNames(const std::vector<std::string>& descriptions,
                                       const std::vector<std::string>& groups) {
    const std::vector<std::string> longDescriptions = KindFirst(descriptions, groups);
    std::vector<std::vector<std::string>> segments;
    // first segment -> segment -> how many of the foods beginning so have it
    SharedCounts shared;
    // Names that begin alike keep one beginning: where one of them needed a stage of rules
    // that shortened its beginning ("Babyfood" to "Baby"), all of them have it.
    std::vector<std::string> abbreviated;
    std::vector<int> stagesRun(longDescriptions.size());
    std::map<std::string, int> leadStages;
    for (std::size_t i = 0; i < longDescriptions.size(); ++i) {
        abbreviated.push_back(Abbreviate(longDescriptions[i], stagesRun[i]));
        int& stages = leadStages[LeadOf(longDescriptions[i])];
        stages = std::max(stages, stagesRun[i]);
    }
    for (std::size_t i = 0; i < longDescriptions.size(); ++i) {
        const std::string lead = LeadOf(longDescriptions[i]);
        const int stages = leadStages[lead];
        if (!lead.empty() && stagesRun[i] < stages) {
            abbreviated[i] = AbbreviateName(AbbreviateLead(longDescriptions[i], stages));
        }
    }
    SharedCounts sharedWords; // first segment -> word -> how many foods have it
    for (const std::string& name : abbreviated) {
        segments.push_back(Split(name));
        // The last of a list ("w/ beans, cheese, & chili peppers") may be kept without those
        // before it, so it does not begin with its "&".
        if (name.size() > kNameMax) {
            for (std::size_t i = 1; i < segments.back().size(); ++i) {
                std::string& part = segments.back()[i];
                if (part.starts_with("& ") && part.size() > 2) {
                    part.erase(0, 2);
                }
            }
        }
        const std::vector<std::string>& s = segments.back();
        shared[s.front()];
        for (const std::string& segment : std::set<std::string>(s.begin() + 1, s.end())) {
            ++shared[s.front()][segment];
        }
        std::set<std::string> words;
        for (std::size_t p = 1; p < s.size(); ++p) {
            for (const std::string& word : SplitWords(s[p])) {
                words.insert(word);
            }
        }
        auto& counts = sharedWords[s.front()];
        for (const std::string& word : words) {
            ++counts[word];
        }
    }
    // The part of each name that says which food it is ("cottage" of "Cheese, cottage, ..."),
    // as shortened, or none.
    std::vector<std::string> kinds;
    for (std::size_t i = 0; i < longDescriptions.size(); ++i) {
        const std::string kind = KindOf(longDescriptions[i]);
        std::string shortened = kind;
        for (const Rule& rule : Rules()) {
            ReplaceWords(shortened, rule.from, rule.to);
        }
        const auto& s = segments[i];
        const auto at = std::find_if(s.begin() + 1, s.end(), [&](const std::string& segment) {
            return !kind.empty() && (LookAlikeKey(segment) == LookAlikeKey(kind) ||
                                     Lower(segment) == Lower(shortened));
        });
        kinds.push_back(at == s.end() ? std::string() : *at);
    }
    std::vector<std::set<std::string>> kept(segments.size());
    std::vector<std::set<std::string>> keptWords(segments.size());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        names.push_back(FitName(segments[i], shared, sharedWords, kept[i], keptWords[i], kinds[i]));
    }
    // Foods whose names came out equal keep what tells them from each other and try again;
    // that may make other names meet, so a few rounds.
    for (int round = 0; round < 4; ++round) {
        std::map<std::string, std::vector<std::size_t>> alike;
        for (std::size_t i = 0; i < names.size(); ++i) {
            alike[LookAlikeKey(names[i])].push_back(i);
        }
        bool changed = false;
        for (const auto& [name, foods] : alike) {
            if (foods.size() < 2) {
                continue;
            }
            for (std::size_t i : foods) {
                for (const std::string& segment : segments[i]) {
                    for (std::size_t j : foods) {
                        const auto& other = segments[j];
                        if (std::find(other.begin(), other.end(), segment) == other.end()) {
                            kept[i].insert(segment);
                        }
                        const std::string words = " " + Join(other) + " ";
                        for (const std::string& word : SplitWords(segment)) {
                            if (words.find(" " + word + " ") == std::string::npos &&
                                words.find("," + word + " ") == std::string::npos &&
                                words.find(" " + word + ",") == std::string::npos &&
                                words.find("," + word + ",") == std::string::npos) {
                                keptWords[i].insert(word);
                            }
                        }
                    }
                }
                const std::string again =
                    FitName(segments[i], shared, sharedWords, kept[i], keptWords[i], kinds[i]);
                changed = changed || again != names[i];
                names[i] = again;
            }
        }
        if (!changed) {
            break;
        }
    }
    // Foods still alike: each tries a name of what tells it from the others, kept where it
    // meets no other name.
    {
        std::map<std::string, std::vector<std::size_t>> alike;
        for (std::size_t i = 0; i < names.size(); ++i) {
            alike[LookAlikeKey(names[i])].push_back(i);
        }
        std::map<std::string, int> uses;
        for (const std::string& name : names) {
            ++uses[LookAlikeKey(name)];
        }
        for (const auto& [key, foods] : alike) {
            if (foods.size() < 2) {
                continue;
            }
            std::vector<std::set<std::string>> wordsOf;
            for (std::size_t i : foods) {
                std::set<std::string> words;
                for (const std::string& segment : segments[i]) {
                    for (const std::string& word : SplitWords(segment)) {
                        words.insert(word);
                    }
                }
                wordsOf.push_back(std::move(words));
            }
            for (std::size_t m = 0; m < foods.size(); ++m) {
                std::set<std::string> telling;
                for (std::size_t o = 0; o < foods.size(); ++o) {
                    for (const std::string& word : wordsOf[m]) {
                        if (!wordsOf[o].contains(word) && !IsJoiner(word)) {
                            telling.insert(word);
                        }
                    }
                }
                const std::size_t i = foods[m];
                // The last of them left alike is alike no more.
                if (telling.empty() || uses[key] < 2) {
                    continue;
                }
                // The kind never gives way to what tells the food apart.
                const std::vector<std::string> tries =
                    TellApart(segments[i], telling, shared.at(segments[i].front()), kinds[i]);
                for (const std::string& apart : tries) {
                    const std::string apartKey = LookAlikeKey(apart);
                    if (apartKey != key && uses[apartKey] == 0) {
                        --uses[key];
                        ++uses[apartKey];
                        names[i] = apart;
                        break;
                    }
                }
            }
        }
    }
    KeepKinds(names, descriptions, segments, shared, sharedWords, kinds);
    ShowOpposites(names, descriptions, segments, shared, sharedWords, kept, keptWords, kinds);
    std::set<std::string> taken;
    for (std::string& name : names) {
        const std::string fitted = name;
        for (int n = 2; taken.contains(LookAlikeKey(name)); ++n) {
            const std::string mark = "#" + std::to_string(n);
            name = Cut(fitted, kNameMax - mark.size()) + mark;
        }
        taken.insert(LookAlikeKey(name));
    }
    return names;
}

} // namespace zeba::data
