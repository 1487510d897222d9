#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The quick search of the food list: every typed word must begin a word of a food's name.
// Letters are compared without case or accents, punctuation only separates words, and the
// shortenings of the shipped names stand for their words ("ckd" is "cooked", "w/o" is
// "without") both ways.

// One word of a name or query: `key` its letters and digits folded ("w/o" gives "wo", "&"
// nothing), `aliases` the keys of the words a shortening stands for, or of its shortenings.
struct SearchWord {
    std::string key;
    const std::vector<std::string>* aliases = nullptr; // null or a shared list, never empty
};

// The words of a name or a query in order. Any bytes are taken: invalid UTF-8 separates words.
std::vector<SearchWord> SearchWords(std::string_view text);

// How often and how lately each food was logged, counted from the log's entries by name.
class FoodUseCounts {
public:
    struct Use {
        int recent = 0; // entries on the 30 days up to today
        int total = 0;  // entries ever
        int32_t lastDay = 0;
    };
    static constexpr int kRecentDays = 30;

    // Days are the log's day numbers; `today` decides which entries are recent.
    explicit FoodUseCounts(int32_t today = 0) : m_today(today) {}
    void Add(std::string_view name, int32_t day);
    // The food's counts; all zero for a food never logged.
    Use Of(std::string_view name) const;
    const std::unordered_map<std::string, Use>& All() const { return m_uses; }

private:
    int32_t m_today;
    std::unordered_map<std::string, Use> m_uses;
};

// The foods of the grid with an index of the beginnings of their words. Built once, then kept
// current food by food; the grid's order is handed over after a sort.
class FoodSearchIndex {
public:
    struct Food {
        std::string name;
        std::string category;
        double kcalPer100g = 0.0;
        int order = 0; // the row in the grid
    };
    static constexpr std::size_t kMaxHits = 20;

    void Clear();
    // Room for this many foods, to be added.
    void Reserve(std::size_t foods);
    // A new food, shown in grid row `order`; a name already there replaces that food instead.
    // Returns the food's number.
    int Add(const std::string& name, const std::string& category, double kcalPer100g, int order);
    // The food named `oldName` (an edit may rename it) gets the new values; a name not there is
    // added. Returns the food's number.
    int Replace(std::string_view oldName, const std::string& name, const std::string& category,
                double kcalPer100g, int order);
    // The grid's rows after a sort: each named food takes the row of its name.
    void SetOrder(const std::function<std::string_view(int)>& nameOfRow, int rowCount);
    // The log's counts, used to rank foods logged often and lately before others.
    void SetUse(const FoodUseCounts& use);

    int Size() const { return static_cast<int>(m_foods.size()); }
    const Food& FoodAt(int food) const { return m_foods[static_cast<std::size_t>(food)]; }
    // The number of the food with exactly this name, or -1.
    int IdOf(std::string_view name) const;

    // The best matches of a query, best first, at most `limit`: all words in order before out
    // of order, the first word beginning the name before not, fewer words of the name left
    // over before more, foods logged more lately and often before others, then the grid's
    // order. A query without words matches nothing.
    std::vector<int> Find(std::string_view query, std::size_t limit = kMaxHits) const;
    // The foods logged most in the last 30 days, most first (then the latest, then grid order).
    std::vector<int> MostLogged(std::size_t limit = kMaxHits) const;

private:
    struct Indexed {
        std::vector<SearchWord> words;
        FoodUseCounts::Use use;
    };
    void index(int food);
    void unindex(int food);

    std::vector<Food> m_foods;
    std::vector<Indexed> m_words;
    std::unordered_map<std::string, int> m_ids;
    struct Posting {
        int food;
        int place; // the word's place in the name, the 64th for all after it
    };
    // Every key and alias of every word, with the foods and places that have it, in key order:
    // a typed word's foods are one range of this map. m_lists finds a key's list faster.
    std::map<std::string, std::vector<Posting>, std::less<>> m_starts;
    std::unordered_map<std::string_view, std::vector<Posting>*> m_lists;
};
