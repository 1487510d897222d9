#include "tools/make_ingredients/name_checks.h"

#include "ingredients/core/name_abbreviations.h"
#include "tools/make_ingredients/usda_source.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>

namespace zeba::data {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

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
            if (!word.empty()) {
                words.push_back(Lower(word));
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(Lower(word));
    }
    return words;
}

std::string_view WithoutNumber(std::string_view name) {
    const std::size_t mark = name.rfind('#');
    if (mark == std::string_view::npos || mark + 1 == name.size() ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(mark) + 1, name.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return name;
    }
    return name.substr(0, mark);
}

} // namespace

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

bool EndsDangling(std::string_view name) {
    static const std::set<std::string> joiners = {"w/",   "&",   "and",  "or", "of",  "in",
                                                  "to",   "for", "from", "by", "as",  "-",
                                                  "with", "the", "on",   "at", "made"};
    const std::vector<std::string> words = Words(WithoutNumber(name));
    return !words.empty() && joiners.contains(words.back());
}

bool EndsInsideAWord(std::string_view name, std::string_view longDescription) {
    const std::vector<std::string> words = Words(WithoutNumber(name));
    if (words.empty()) {
        return false;
    }
    const std::string& last = words.back();
    // Of "home-prep" the "prep" is a short form, of "vit C" both words.
    const std::string piece = last.substr(last.rfind('-') + 1);
    const std::vector<std::string> own = Words(longDescription);
    if (std::find(own.begin(), own.end(), last) != own.end() || !FullWordsOf(piece).empty() ||
        (words.size() > 1 && !FullWordsOf(words[words.size() - 2] + " " + last).empty())) {
        return false;
    }
    return std::any_of(own.begin(), own.end(),
                       [&](const std::string& word) { return word.starts_with(last); });
}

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

bool IsNumbered(std::string_view name, std::string_view longDescription) {
    return WithoutNumber(name).size() != name.size() &&
           longDescription.find('#') == std::string_view::npos;
}

std::vector<RenamedFood> ReadRenamedFoods(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw SourceError(path + ": cannot open the file");
    }
    std::vector<RenamedFood> foods;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t first = line.find('\t');
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos) {
            throw SourceError(path + ":" + std::to_string(number) +
                              ": expected a food number, the name before and the name after, "
                              "separated by tabs");
        }
        foods.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                         line.substr(second + 1)});
    }
    return foods;
}

NameFaults CountNameFaults(const std::vector<std::string>& names,
                           const std::vector<std::string>& longDescriptions) {
    NameFaults faults;
    std::map<std::string, std::size_t> alike;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string& description = longDescriptions.at(i);
        faults.lookAlikePairs += alike[LookAlikeKey(name)]++;
        faults.inverted += SaysTheOpposite(name, description) ? 1 : 0;
        faults.dangling += EndsDangling(name) ? 1 : 0;
        faults.midWord += EndsInsideAWord(name, description) ? 1 : 0;
        faults.numbered += IsNumbered(name, description) ? 1 : 0;
    }
    return faults;
}

} // namespace zeba::data
