/*
 * Finds foods by the beginnings of the words typed and ranks them by fit, then by use. Names and
 * queries go through the same steps: text is folded to plain characters, split into word keys, and
 * each key is linked to its aliases. The index files every food under the keys and aliases of its
 * name, so a query needs only its typed keys. A food's id is its position in both m_foods and
 * m_words, and m_lists points at the lists held in m_starts, so these must change together. Use
 * counts and row order reach only foods already added.
 */
#include "ingredients/core/food_search.h"

#include "ingredients/core/name_abbreviations.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace {

// Accented Latin letters and the letters they are read as.
struct Fold {
    // Both ends belong to the range, and the replacement is already in lower case because nothing
    // lowers it later.
    char32_t first;
    char32_t last;
    const char* as; // nullptr: a mark that only separates words
};

// Capital and small letters share their replacements, so folding also removes the case. A code
// point in none of the ranges keeps its bytes.
constexpr Fold kFolds[] = {
    {0x00A0, 0x00BF, nullptr}, {0x00C0, 0x00C5, "a"},     {0x00C6, 0x00C6, "ae"},
    {0x00C7, 0x00C7, "c"},     {0x00C8, 0x00CB, "e"},     {0x00CC, 0x00CF, "i"},
    {0x00D0, 0x00D0, "d"},     {0x00D1, 0x00D1, "n"},     {0x00D2, 0x00D6, "o"},
    {0x00D7, 0x00D7, nullptr}, {0x00D8, 0x00D8, "o"},     {0x00D9, 0x00DC, "u"},
    {0x00DD, 0x00DD, "y"},     {0x00DE, 0x00DE, "th"},    {0x00DF, 0x00DF, "ss"},
    {0x00E0, 0x00E5, "a"},     {0x00E6, 0x00E6, "ae"},    {0x00E7, 0x00E7, "c"},
    {0x00E8, 0x00EB, "e"},     {0x00EC, 0x00EF, "i"},     {0x00F0, 0x00F0, "d"},
    {0x00F1, 0x00F1, "n"},     {0x00F2, 0x00F6, "o"},     {0x00F7, 0x00F7, nullptr},
    {0x00F8, 0x00F8, "o"},     {0x00F9, 0x00FC, "u"},     {0x00FD, 0x00FD, "y"},
    {0x00FE, 0x00FE, "th"},    {0x00FF, 0x00FF, "y"},     {0x0100, 0x0105, "a"},
    {0x0106, 0x010D, "c"},     {0x010E, 0x0111, "d"},     {0x0112, 0x011B, "e"},
    {0x011C, 0x0123, "g"},     {0x0124, 0x0127, "h"},     {0x0128, 0x0131, "i"},
    {0x0132, 0x0133, "ij"},    {0x0134, 0x0135, "j"},     {0x0136, 0x0138, "k"},
    {0x0139, 0x0142, "l"},     {0x0143, 0x014B, "n"},     {0x014C, 0x0151, "o"},
    {0x0152, 0x0153, "oe"},    {0x0154, 0x0159, "r"},     {0x015A, 0x0161, "s"},
    {0x0162, 0x0167, "t"},     {0x0168, 0x0173, "u"},     {0x0174, 0x0175, "w"},
    {0x0176, 0x0178, "y"},     {0x0179, 0x017E, "z"},     {0x017F, 0x017F, "s"},
    {0x2000, 0x206F, nullptr}, {0x3000, 0x3000, nullptr}, {0xFEFF, 0xFEFF, nullptr},
};

// The length of the UTF-8 sequence at `at` and its code point; 0 for bytes that are none.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t min = 0;
    // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin an overlong one,
    // and anything above 0xF4 would pass 0x10FFFF; all of these are refused as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text must be refused before its missing bytes are read.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u)
            return 0;
        // Each further byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9, which folds to "e".
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    // The minimum refuses a character written with more bytes than it needs; surrogate values are
    // not characters in UTF-8. The code may hold a partial value when 0 is returned, so callers
    // must test the length first.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Lower-case ASCII letters and digits, ASCII punctuation as it is, accented letters as their
// plain ones, other letters as their bytes; a blank for everything that cannot be read.
std::string Normalised(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            out += (c >= 'A' && c <= 'Z')    ? static_cast<char>(c - 'A' + 'a')
                   : (c < 0x20 || c == 0x7F) ? ' '
                                             : static_cast<char>(c);
            ++at;
            continue;
        }
        char32_t code = 0;
        const std::size_t length = DecodeUtf8(text, at, code);
        if (length == 0) {
            out += ' ';
            // Only one byte is skipped, so a readable character right after a broken one is still
            // found.
            ++at;
            continue;
        }
        const auto fold = std::find_if(std::begin(kFolds), std::end(kFolds), [code](const Fold& f) {
            return code >= f.first && code <= f.last;
        });
        // Letters outside the table are not lowered, so they match only in the case in which they
        // were written.
        if (fold == std::end(kFolds))
            out.append(text.substr(at, length));
        else
            out += fold->as ? fold->as : " ";
        at += length;
    }
    return out;
}

// Expects normalised text: capitals do not count as word characters here. Bytes from 0x80 up
// belong to letters kept as their bytes, since unreadable ones are blanks by now.
bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || u >= 0x80;
}

// Dropping the marks turns "w/o" into "wo" and leaves "&" with an empty key, which is why index()
// and Find() test for empty keys.
std::string KeyOf(std::string_view normalised) {
    std::string key;
    std::copy_if(normalised.begin(), normalised.end(), std::back_inserter(key), IsWordChar);
    return key;
}

// Shortenings whose marks are all that tells them apart ("w/o", "w/", "&"): read as one word
// each, longest first.
const std::vector<std::string>& MarkedForms() {
    static const std::vector<std::string> forms = [] {
        std::vector<std::string> list;
        for (const NameAbbreviation& a : NameAbbreviations()) {
            const std::string form = Normalised(a.shortForm);
            const bool marked = form.find_first_of("/&") != std::string::npos;
            // A form with a blank in it would span several words, so it is left to the normal
            // splitting.
            if (marked && form.find(' ') == std::string::npos &&
                std::find(list.begin(), list.end(), form) == list.end())
                list.push_back(form);
        }
        // WordKeys takes the first form that fits, so "w/" must not come before "w/o".
        std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
            return a.size() > b.size();
        });
        return list;
    }();
    return forms;
}

// The keys of a text's words, shortenings with marks read as one word.
std::vector<std::string> WordKeys(std::string_view text) {
    const std::string s = Normalised(text);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < s.size();) {
        // A form may begin only where a word begins; the end of "raw/" is not read as "w/".
        const bool wordStart = i == 0 || !IsWordChar(s[i - 1]);
        bool marked = false;
        if (wordStart) {
            for (const std::string& form : MarkedForms()) {
                const std::size_t end = i + form.size();
                if (s.compare(i, form.size(), form) != 0)
                    continue;
                // A form that ends in a letter must also end the word: in "w/onion" the form "w/o"
                // is passed over, and "w/" can then match and leave "onion" as a word of its own.
                if (IsWordChar(form.back()) && end < s.size() && IsWordChar(s[end]))
                    continue;
                keys.push_back(KeyOf(form));
                i = end;
                marked = true;
                break;
            }
        }
        if (marked)
            continue;
        if (!IsWordChar(s[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && IsWordChar(s[end]))
            ++end;
        keys.push_back(s.substr(i, end - i));
        i = end;
    }
    return keys;
}

using AliasMap = std::unordered_map<std::string, std::vector<std::string>>;

void AddAlias(AliasMap& map, const std::string& key, const std::string& alias) {
    // Returning before the map is touched keeps keys without an alias out of it.
    if (alias.empty() || alias == key)
        return;
    std::vector<std::string>& list = map[key];
    if (std::find(list.begin(), list.end(), alias) == list.end())
        list.push_back(alias);
}

// What each word's key may also be typed as: the words a shortening stands for and the
// shortenings of a word. Shortenings of several words pair word by word; a one-word shortening
// of a phrase stands for each word of it.
const AliasMap& Aliases() {
    static const AliasMap map = [] {
        AliasMap aliases;
        for (const NameAbbreviation& a : NameAbbreviations()) {
            const std::vector<std::string> words = WordKeys(a.word);
            const std::vector<std::string> shorts = WordKeys(a.shortForm);
            if (words.size() == shorts.size()) {
                for (std::size_t i = 0; i < words.size(); ++i) {
                    // In a shortening of several words, a part of one letter gets no alias, as the
                    // link would hold for that letter in every name. A shortening of a single word
                    // may be one letter.
                    if (words[i] == shorts[i] || (words.size() > 1 && shorts[i].size() < 2))
                        continue;
                    // Both directions are linked, but AddAlias refuses an empty alias: "&" can
                    // lead to its word, while the word does not get an empty key.
                    AddAlias(aliases, shorts[i], words[i]);
                    AddAlias(aliases, words[i], shorts[i]);
                }
            } else if (shorts.size() == 1) {
                // This link goes one way: a name with the shortening is found by each word of the
                // phrase, but those words do not get the shortening as an alias.
                for (const std::string& word : words)
                    AddAlias(aliases, shorts[0], word);
            }
        }
        for (auto it = aliases.begin(); it != aliases.end();)
            it = it->second.empty() ? aliases.erase(it) : std::next(it);
        return aliases;
    }();
    return map;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The order of the values matters, because HitOf takes the best hit with std::max.
enum class Hit { None, Start, Whole };

// A typed word that is a whole word, or one with a plural ending, hits it whole.
Hit KeyHit(std::string_view key, std::string_view typed) {
    if (!StartsWith(key, typed))
        return Hit::None;
    const std::string_view rest = key.substr(typed.size());
    // Typed "egg" hits "eggs" whole but only starts "eggplant". The reverse does not hold: typed
    // "eggs" does not hit "egg" at all.
    return rest.empty() || rest == "s" || rest == "es" ? Hit::Whole : Hit::Start;
}

Hit HitOf(const SearchWord& word, std::string_view typed) {
    Hit best = KeyHit(word.key, typed);
    // A whole hit cannot be bettered, so the aliases are looked at only without one.
    if (best != Hit::Whole && word.aliases) {
        for (const std::string& alias : *word.aliases)
            best = std::max(best, KeyHit(alias, typed));
    }
    return best;
}

// How well a food matches, smaller first.
struct Rank {
    bool outOfOrder;
    bool notWhole;   // some typed word only begins a word
    bool notAtStart; // the first typed word is not the name's first
    int between;     // words of the name between the typed ones
    int extra;       // words of the name not typed
    int recent;
    int total;
    int32_t lastDay;
    int order;
    int food;

    // Fields compare from left to right, false before true, and the negated ones put larger values
    // first. The food id comes last and differs for each food, so two ranks are never equal and
    // the result does not depend on how the sort treats ties.
    auto Key() const {
        return std::tuple(outOfOrder, notWhole, notAtStart, between, extra, -recent, -total,
                          -lastDay, order, food);
    }
    bool operator<(const Rank& other) const { return Key() < other.Key(); }
};

// A place is one bit of a 64-bit mask in Find(), so this limit cannot grow without wider masks.
constexpr int kMaxPlaces = 64; // words past the 64th share the last place

} // namespace

std::vector<SearchWord> SearchWords(std::string_view text) {
    std::vector<SearchWord> words;
    for (std::string& key : WordKeys(text)) {
        // The lookup has to come before the key is moved from. The alias pointer stays valid
        // because the map is static and does not change once built.
        const auto it = Aliases().find(key);
        words.push_back({std::move(key), it == Aliases().end() ? nullptr : &it->second});
    }
    return words;
}

void FoodUseCounts::Add(std::string_view name, int32_t day) {
    Use& use = m_uses[std::string(name)];
    ++use.total;
    // The first use sets the day whatever its value; after that only a later day replaces it, so
    // uses may be added in any order.
    if (use.total == 1 || day > use.lastDay)
        use.lastDay = day;
    // The window includes today and is kRecentDays long: with 30 days and today as day 100 it
    // covers days 71 to 100. A day after today counts in the total only.
    if (day <= m_today && day > m_today - kRecentDays)
        ++use.recent;
}

FoodUseCounts::Use FoodUseCounts::Of(std::string_view name) const {
    const auto it = m_uses.find(std::string(name));
    return it == m_uses.end() ? Use{} : it->second;
}

// All five go together, because the ids and postings are positions in the vectors emptied here.
void FoodSearchIndex::Clear() {
    m_foods.clear();
    m_words.clear();
    m_ids.clear();
    m_lists.clear();
    m_starts.clear();
}

int FoodSearchIndex::IdOf(std::string_view name) const {
    const auto it = m_ids.find(std::string(name));
    return it == m_ids.end() ? -1 : it->second;
}

int FoodSearchIndex::Add(const std::string& name, const std::string& category,
                         double kcalPer100g, int order) {
    const int food = Size();
    // A name already present is updated under its old id. Replace() comes back to Add() only for
    // an old name it does not know, so the two cannot call each other endlessly.
    if (!m_ids.try_emplace(name, food).second)
        return Replace(name, name, category, kcalPer100g, order);
    m_foods.push_back({name, category, kcalPer100g, order});
    m_words.push_back({SearchWords(name), {}});
    // Runs after the words are stored, as index() reads them from m_words.
    index(food);
    return food;
}

void FoodSearchIndex::Reserve(std::size_t foods) {
    m_foods.reserve(foods);
    m_words.reserve(foods);
    m_ids.reserve(foods);
}

// The food keeps its id and its use counts, even when renamed. An unknown old name makes this an
// Add().
int FoodSearchIndex::Replace(std::string_view oldName, const std::string& name,
                             const std::string& category, double kcalPer100g, int order) {
    const int food = IdOf(oldName);
    if (food < 0)
        return Add(name, category, kcalPer100g, order);
    Food& entry = m_foods[static_cast<std::size_t>(food)];
    if (entry.name != name) {
        // A rename onto another food's name leaves that food to the grid's next load.
        m_ids.erase(entry.name);
        m_ids[name] = food;
    }
    // The old postings are found through the old words, so they must be removed before those words
    // are overwritten.
    unindex(food);
    entry = {name, category, kcalPer100g, order};
    m_words[static_cast<std::size_t>(food)].words = SearchWords(name);
    index(food);
    return food;
}

void FoodSearchIndex::SetOrder(const std::function<std::string_view(int)>& nameOfRow,
                               int rowCount) {
    for (int row = 0; row < rowCount; ++row) {
        // Rows whose name is not indexed are passed over, and foods that appear in no row keep the
        // order they had.
        const int food = IdOf(nameOfRow(row));
        if (food >= 0)
            m_foods[static_cast<std::size_t>(food)].order = row;
    }
}

void FoodSearchIndex::SetUse(const FoodUseCounts& use) {
    // Counts are reset first so that a food missing from the new ones does not keep its old use.
    for (Indexed& words : m_words)
        words.use = {};
    for (const auto& [name, counts] : use.All()) {
        const int food = IdOf(name);
        if (food >= 0)
            m_words[static_cast<std::size_t>(food)].use = counts;
    }
}

void FoodSearchIndex::index(int food) {
    const std::vector<SearchWord>& words = m_words[static_cast<std::size_t>(food)].words;
    auto add = [&](const std::string& key, std::size_t place) {
        // A word such as "&" has no key of its own to file, but its aliases are still filed below.
        if (key.empty())
            return;
        auto it = m_lists.find(key);
        if (it == m_lists.end()) {
            // The list itself lives in m_starts, whose sorted keys serve prefix searches; m_lists
            // only gives a quick way to it for an exact key.
            const auto made = m_starts.try_emplace(key).first;
            it = m_lists.emplace(made->first, &made->second).first;
        }
        it->second->push_back(
            {food, static_cast<int>(std::min<std::size_t>(place, kMaxPlaces - 1))});
    };
    for (std::size_t p = 0; p < words.size(); ++p) {
        add(words[p].key, p);
        if (words[p].aliases) {
            // An alias takes the place of its word, so one typed through an alias counts as
            // standing where the word stands.
            for (const std::string& alias : *words[p].aliases)
                add(alias, p);
        }
    }
}

void FoodSearchIndex::unindex(int food) {
    auto drop = [&](const std::string& key) {
        const auto it = m_starts.find(key);
        if (it == m_starts.end())
            return;
        // This removes every posting of the food in the list, so a word repeated in the name finds
        // nothing more to remove on its second turn.
        std::erase_if(it->second, [food](const Posting& posting) { return posting.food == food; });
        if (it->second.empty()) {
            // The pointer in m_lists goes first: erasing from m_starts destroys both the list it
            // points to and the key used here.
            m_lists.erase(it->first);
            m_starts.erase(it);
        }
    };
    for (const SearchWord& word : m_words[static_cast<std::size_t>(food)].words) {
        drop(word.key);
        if (word.aliases)
            std::for_each(word.aliases->begin(), word.aliases->end(), drop);
    }
}

std::vector<int> FoodSearchIndex::Find(std::string_view query, std::size_t limit) const {
    std::vector<std::string> typed;
    // Only the keys of the typed words are used; their aliases are not needed, as the foods are
    // already filed under theirs.
    for (SearchWord& word : SearchWords(query)) {
        if (!word.key.empty())
            typed.push_back(std::move(word.key));
    }
    if (typed.empty() || limit == 0)
        return {};

    // The foods come from the typed word that begins the fewest words of the index; its places
    // come from the index too, the other words' from the food's words.
    using Range = std::pair<decltype(m_starts)::const_iterator, decltype(m_starts)::const_iterator>;
    Range narrowest;
    std::size_t narrow = 0;
    std::size_t fewest = SIZE_MAX;
    for (std::size_t q = 0; q < typed.size(); ++q) {
        // Keys with the same beginning stand together in sorted order, so the range starts at the
        // first key not below the typed word and ends at the first that does not begin with it.
        Range range{m_starts.lower_bound(typed[q]), m_starts.end()};
        std::size_t count = 0;
        for (range.second = range.first;
             range.second != m_starts.end() && StartsWith(range.second->first, typed[q]);
             ++range.second)
            count += range.second->second.size();
        // Every typed word must match, so one that begins no key settles the search.
        if (count == 0)
            return {};
        if (count < fewest) {
            fewest = count;
            narrowest = range;
            narrow = q;
        }
    }
    // Bit p stands for place p of the name: start for any hit there, whole for a whole one.
    struct Places {
        std::uint64_t start = 0;
        std::uint64_t whole = 0;
    };
    std::vector<Places> narrowPlaces(m_foods.size());
    std::vector<int> touched;
    for (auto it = narrowest.first; it != narrowest.second; ++it) {
        const bool whole = KeyHit(it->first, typed[narrow]) == Hit::Whole;
        for (const Posting& posting : it->second) {
            Places& places = narrowPlaces[static_cast<std::size_t>(posting.food)];
            // Each posting sets a bit in start, so zero means the food has not been met yet and it
            // enters touched only once.
            if (places.start == 0)
                touched.push_back(posting.food);
            const std::uint64_t bit = std::uint64_t{1} << posting.place;
            places.start |= bit;
            if (whole)
                places.whole |= bit;
        }
    }

    std::vector<Rank> ranks;
    ranks.reserve(touched.size());
    std::vector<std::uint64_t> places(typed.size());
    std::vector<std::uint64_t> wholes(typed.size());
    for (const int food : touched) {
        const Indexed& indexed = m_words[static_cast<std::size_t>(food)];
        std::fill(places.begin(), places.end(), 0);
        std::fill(wholes.begin(), wholes.end(), 0);
        places[narrow] = narrowPlaces[static_cast<std::size_t>(food)].start;
        wholes[narrow] = narrowPlaces[static_cast<std::size_t>(food)].whole;
        // With a single typed word the postings already give every place, and the name's words
        // need not be scanned.
        if (typed.size() > 1) {
            for (std::size_t p = 0; p < indexed.words.size(); ++p) {
                const SearchWord& word = indexed.words[p];
                const std::uint64_t bit = std::uint64_t{1}
                                          << std::min<std::size_t>(p, kMaxPlaces - 1);
                for (std::size_t q = 0; q < typed.size(); ++q) {
                    if (q == narrow)
                        continue;
                    const Hit hit = HitOf(word, typed[q]);
                    if (hit != Hit::None)
                        places[q] |= bit;
                    if (hit == Hit::Whole)
                        wholes[q] |= bit;
                }
            }
        }
        if (std::find(places.begin(), places.end(), 0) != places.end())
            continue;
        // In order: each word matches at or after the place of the word before it (a
        // shortening of a phrase holds all its words in one place).
        // Whole words, where every typed word is one, decide the places.
        const bool whole = std::find(wholes.begin(), wholes.end(), 0) == wholes.end();
        const std::vector<std::uint64_t>& used = whole ? wholes : places;
        std::uint64_t matched = 0;
        for (const std::uint64_t mask : used)
            matched |= mask;
        // In order: each word matches at or after the place of the word before it (a
        // shortening of a phrase holds all its words in one place).
        bool inOrder = true;
        int from = 0;
        std::uint64_t chosen = 0;
        for (const std::uint64_t mask : used) {
            // The shifts clear the places below from. For "milk rice" in "rice milk rice" the
            // masks are 010 and 101: milk takes place 1, which leaves 100 for rice, so it takes
            // place 2 and the words are in order.
            const std::uint64_t later = mask >> from << from;
            if (later == 0) {
                inOrder = false;
                break;
            }
            from = std::countr_zero(later);
            chosen |= std::uint64_t{1} << from;
        }
        if (!inOrder) {
            chosen = 0;
            // Without an order each typed word takes its earliest place: the expression keeps the
            // lowest set bit, so 110 gives 010.
            for (const std::uint64_t mask : used)
                chosen |= mask & (~mask + 1);
        }
        // Some bit is set in chosen, since no mask is zero at this point; both counts therefore
        // give a place from 0 to 63.
        const int first = std::countr_zero(chosen);
        const int last = kMaxPlaces - 1 - std::countl_zero(chosen);
        // Sets the bits from first to last: 1 and 3 give 1111, then 1110. Place 63 is handled
        // apart because a shift by 64 is undefined.
        const std::uint64_t span =
            (last == kMaxPlaces - 1 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1) >>
            first << first;
        const int wordCount = static_cast<int>(
            std::min<std::size_t>(indexed.words.size(), static_cast<std::size_t>(kMaxPlaces)));
        const FoodUseCounts::Use& use = indexed.use;
        // With four words matched at places 0 and 3, the span holds 4 places and 2 matches, so 2
        // words lie between and 2 are extra. Words inside the span that any typed word matches do
        // not count as between.
        ranks.push_back({!inOrder, !whole, (used[0] & 1u) == 0,
                         last - first + 1 - std::popcount(matched & span),
                         wordCount - std::popcount(matched), use.recent, use.total, use.lastDay,
                         m_foods[static_cast<std::size_t>(food)].order, food});
    }
    const std::size_t shown = std::min(limit, ranks.size());
    // Only the foods to be returned are put in order; the rest stay unsorted.
    std::partial_sort(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(shown),
                      ranks.end());
    std::vector<int> foods;
    foods.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i)
        foods.push_back(ranks[i].food);
    return foods;
}

// Uses the same ranking with the match fields all equal, so recent uses decide, then the latest
// day, then the row order. Foods without a recent use are left out, so fewer than limit may come
// back.
std::vector<int> FoodSearchIndex::MostLogged(std::size_t limit) const {
    std::vector<Rank> ranks;
    for (std::size_t food = 0; food < m_words.size(); ++food) {
        const FoodUseCounts::Use& use = m_words[food].use;
        if (use.recent > 0)
            ranks.push_back({false, false, false, 0, 0, use.recent, 0, use.lastDay,
                             m_foods[food].order, static_cast<int>(food)});
    }
    const std::size_t shown = std::min(limit, ranks.size());
    std::partial_sort(ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(shown),
                      ranks.end());
    std::vector<int> foods;
    foods.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i)
        foods.push_back(ranks[i].food);
    return foods;
}
